# marvik_add_test(NAME n SOURCES s... LIBS l... LABELS a;b [TIMEOUT t] [RESOURCE_LOCK r])
# One Qt Test executable = one CTest test, run headless.
function(marvik_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(${T_NAME} PRIVATE
        MARVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        MARVIK_BINARY_DIR="${CMAKE_BINARY_DIR}"
        MARVIK_SHARED_FIXTURES="${MARVIK_SHARED_FIXTURES}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
    if(T_RESOURCE_LOCK)
        set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
endfunction()
