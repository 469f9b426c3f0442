# marvik_add_test(NAME n SOURCES s... LIBS l... LABELS a;b [TIMEOUT t] [RESOURCE_LOCK r] [WRAPPER w...])
# One Qt Test executable = one CTest test, run headless (or through WRAPPER, e.g. its own X server).
function(marvik_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;LABELS;ENV;WRAPPER" ${ARGN})
    # A suite names only targets: a renamed library fails configure here, not the link.
    foreach(lib ${T_LIBS})
        if(NOT TARGET ${lib})
            message(FATAL_ERROR "${T_NAME}: ${lib} is not a target")
        endif()
    endforeach()
    add_executable(${T_NAME} ${T_SOURCES})
    # Nothing a suite gives moc depends on the compiler's predefined macros, and reading them
    # costs one more compiler run a suite.
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC_COMPILER_PREDEFINES OFF)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    # Suites on the application's code share one precompiled header (tests/CMakeLists.txt), and
    # their widgets start with the program's look (tests/support/look), compiled once for all.
    marvik_links_app(on_app ${T_LIBS})
    if(on_app)
        marvik_reuse_pch(${T_NAME} marvik_test_pch)
        target_sources(${T_NAME} PRIVATE $<TARGET_OBJECTS:marvik_look_at_start>)
    endif()
    # A suite includes its own moc output, which leaves the moc file empty unless a fixture header
    # it lists needs moc; an empty file is cheaper to compile than the precompiled header is to load.
    set(moc_headers)
    foreach(src ${T_SOURCES})
        if(src MATCHES "\\.h$")
            file(STRINGS ${src} moc_macros REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
            list(APPEND moc_headers ${moc_macros})
        endif()
    endforeach()
    if(NOT moc_headers)
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_autogen/mocs_compilation.cpp
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MARVIK_SOURCE_DIR=${CMAKE_SOURCE_DIR};MARVIK_BINARY_DIR=${CMAKE_BINARY_DIR};MARVIK_SHARED_FIXTURES=${MARVIK_SHARED_FIXTURES};${T_ENV}")
    if(T_RESOURCE_LOCK)
        set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
endfunction()

# Precompiled headers: the Qt, JSON and standard headers that most files of a target include.
# Named in angle brackets so the generated header reads the same in every clone, which keeps
# ccache hits across folders (scripts/build sets the sloppiness ccache needs for them).
set(MARVIK_PCH_CORE <QByteArray> <QHash> <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer>
    <QUrl> <QVariant> <algorithm> <functional> <memory> <optional> <string> <vector>)
set(MARVIK_PCH_JSON ${MARVIK_PCH_CORE} <nlohmann/json.hpp>)
set(MARVIK_PCH_WIDGETS ${MARVIK_PCH_JSON} <QBoxLayout> <QColor> <QKeyEvent> <QLabel> <QMouseEvent> <QPainter>
    <QPixmap> <QWidget>)
set(MARVIK_PCH_TESTS ${MARVIK_PCH_WIDGETS} <QSignalSpy> <QTemporaryDir> <QTest>)

# marvik_pch_checksum(provider): writes the digest of the provider's precompiled header beside it
# (target <provider>_sum). ccache hashes that digest instead of the header (scripts/compiler-cache):
# the header is about 200 MB, hashing it is most of a cache hit, and hundreds of files reuse it.
# The provider compiles nothing else, so nothing of it reads the digest before it is written.
function(marvik_pch_checksum provider)
    set(pch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${provider}.dir/cmake_pch.hxx${CMAKE_PCH_EXTENSION})
    add_custom_command(OUTPUT ${pch}.sum
                       COMMAND ${CMAKE_COMMAND} -DFILE=${pch} -P ${CMAKE_SOURCE_DIR}/cmake/write_digest.cmake
                       DEPENDS ${pch} VERBATIM)
    add_custom_target(${provider}_sum DEPENDS ${pch}.sum)
endfunction()

# marvik_reuse_pch(target provider): target compiles with the provider's precompiled header, after
# its digest is written.
function(marvik_reuse_pch target provider)
    target_precompile_headers(${target} REUSE_FROM ${provider})
    add_dependencies(${target} ${provider}_sum)
endfunction()

# True in out when target links marvik_app, directly or through other targets of ours.
function(marvik_links_app out)
    set(found FALSE)
    set(pending ${ARGN})
    set(seen)
    while(pending)
        list(POP_FRONT pending lib)
        if(lib IN_LIST seen OR NOT TARGET ${lib})
            continue()
        endif()
        list(APPEND seen ${lib})
        if(lib STREQUAL "marvik_app")
            set(found TRUE)
            break()
        endif()
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
            get_target_property(deps ${lib} LINK_LIBRARIES)
            if(deps)
                list(APPEND pending ${deps})
            endif()
        endif()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# marvik_include_root(target folder...): the target's headers are included by their path below
# app/ ("core/rx.h"), but its users see only the folders named here, each through a link a
# header in the build tree. So a library cannot include the header of a layer above it: the
# compiler does not find it.
function(marvik_include_root target)
    set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
    file(REMOVE_RECURSE ${root})
    foreach(folder ${ARGN})
        file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/${folder}/*.h)
        file(MAKE_DIRECTORY ${root}/${folder})
        foreach(header ${headers})
            get_filename_component(name ${header} NAME)
            file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
        endforeach()
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# marvik_folder_sources(out folder...): every .cpp and .h of the folders below app/ and their
# subfolders; a library is the folders it is made of.
function(marvik_folder_sources out)
    set(sources)
    foreach(folder ${ARGN})
        if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/app/${folder})
            message(FATAL_ERROR "app/${folder} is not a folder")
        endif()
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/${folder}/*.cpp
             ${CMAKE_SOURCE_DIR}/app/${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()
