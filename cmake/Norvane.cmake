# nvx_test(name SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
# Tests run headless. The environment is passed through an env prefix because CTest splits a
# list-valued ENVIRONMENT property of discovered tests.
function(nvx_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR "/usr/bin/env;QT_QPA_PLATFORM=offscreen;NVX_SOURCE_DIR=${CMAKE_SOURCE_DIR};NVX_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
