# The cross-built suites (label win32), included by runner/win32/CMakeLists.txt. Each program
# runs under wine64 through the wine-run wrapper; one Xvfb and one wineserver serve the whole
# run, started by win32_wine_up and stopped by win32_wine_down.
set(W32_TESTS ${MARVIK_SOURCE_DIR}/tests/win32/cross)

add_test(NAME win32_wine_up COMMAND ${CMAKE_BINARY_DIR}/wine-run --up WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME win32_wine_down COMMAND ${CMAKE_BINARY_DIR}/wine-run --down WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(win32_wine_up PROPERTIES FIXTURES_SETUP win32_wine LABELS win32 TIMEOUT 900)
set_tests_properties(win32_wine_down PROPERTIES FIXTURES_CLEANUP win32_wine LABELS win32 TIMEOUT 120)

add_library(w32_test_engine STATIC ${W32_TESTS}/test_engine.cpp ${W32_TESTS}/test_engine.h)
target_link_libraries(w32_test_engine PUBLIC marvik_host_win32)

# The host program as shipped (entry point, window, resources) with the test engine in place of
# the UI engine.
add_executable(marvik_test_host WIN32 main.cpp ${MARVIK_HOST_RESOURCES})
target_link_libraries(marvik_test_host PRIVATE marvik_host_win32 w32_test_engine)
target_link_options(marvik_test_host PRIVATE -municode)

# A program for the shell to start: it leaves "<its own path>.ran" behind.
add_executable(w32_shell_target WIN32 ${W32_TESTS}/shell_target.cpp)
target_link_options(w32_shell_target PRIVATE -municode)

# w32_suite(name SOURCES... [LOCK] [LIBS...]): one case program, one CTest test "win32_<name>".
# CASES: cases named "alone:<case>", each run as a test of its own.
# LOCK: it uses the shared desktop (foreground, pointer, DPI), so it runs alone on it.
function(w32_suite name)
    cmake_parse_arguments(S "LOCK" "" "SOURCES;LIBS;CASES" ${ARGN})
    add_executable(w32_${name} ${S_SOURCES})
    target_include_directories(w32_${name} PRIVATE ${W32_TESTS})
    target_link_libraries(w32_${name} PRIVATE ${S_LIBS})
    set(props LABELS win32 FIXTURES_REQUIRED win32_wine TIMEOUT 300 SKIP_RETURN_CODE 77)
    if(S_LOCK)
        list(APPEND props RESOURCE_LOCK win32_desktop)
    endif()
    add_test(NAME win32_${name} COMMAND w32_${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(win32_${name} PROPERTIES ${props})
    # A case that runs alone ("alone:<case>") is a test of its own, so that a skip shows.
    foreach(case ${S_CASES})
        string(MAKE_C_IDENTIFIER "win32_${name}_${case}" test)
        add_test(NAME ${test} COMMAND w32_${name} "alone:${case}" WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(${test} PROPERTIES ${props})
    endforeach()
endfunction()

w32_suite(text SOURCES ${W32_TESTS}/tst_text.cpp LIBS marvik_host_win32)
w32_suite(window LOCK SOURCES ${W32_TESTS}/tst_window.cpp LIBS marvik_host_win32)
w32_suite(bridge LOCK SOURCES ${W32_TESTS}/tst_bridge.cpp LIBS marvik_host_win32 w32_test_engine)
w32_suite(host_process LOCK SOURCES ${W32_TESTS}/tst_host_process.cpp LIBS marvik_host_win32)
add_dependencies(w32_host_process marvik_test_host)
w32_suite(resources SOURCES ${W32_TESTS}/tst_resources.cpp LIBS version)
add_dependencies(w32_resources marvik_test_host)

# Signed, tampered and revoked-signer copies of a test program, by a CA made at build time.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/signing/signed.exe ${CMAKE_BINARY_DIR}/signing/tampered.exe
                          ${CMAKE_BINARY_DIR}/signing/ca.der ${CMAKE_BINARY_DIR}/signing/revoked.exe
    COMMAND ${W32_TESTS}/sign-test-files $<TARGET_FILE:w32_shell_target> ${CMAKE_BINARY_DIR}/signing
    DEPENDS w32_shell_target ${W32_TESTS}/sign-test-files
    COMMENT "Signing the test program with a test CA")
add_custom_target(w32_signed_files ALL DEPENDS ${CMAKE_BINARY_DIR}/signing/signed.exe)
w32_suite(platform SOURCES ${W32_TESTS}/tst_platform.cpp CASES trusted revoked LIBS marvik_platform_win32)
add_dependencies(w32_platform w32_shell_target w32_signed_files)
