# nvx_test(name SOURCES ... LIBS ... [SCREEN WxH]): one GoogleTest executable registered with CTest.
# Tests run headless, on the offscreen platform's own screen or, with SCREEN, on one of that size
# (NVX_SCREEN, tests/support/qt_test_app.cpp). The environment is passed through an env prefix
# because CTest splits a list-valued ENVIRONMENT property of discovered tests.
function(nvx_test name)
  cmake_parse_arguments(T "" "SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} nvx_test_main GTest::gtest GTest::gmock)
  set(env "QT_QPA_PLATFORM=offscreen;NVX_SOURCE_DIR=${CMAKE_SOURCE_DIR};NVX_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(T_SCREEN)
    list(APPEND env "NVX_SCREEN=${T_SCREEN}")
  endif()
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR "/usr/bin/env;${env}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# nvx_fuzz(NAME x SOURCES ... LIBS ... [ITERATIONS n]): a fuzz target whose source defines
# LLVMFuzzerTestOneInput and NvxFuzzSeeds (tests/support/fuzz_seeds.h).
# - fuzz_x_driver (tests/): replays the seeds and n deterministic mutations; registered with CTest
#   as fuzz_x. `fuzz_x_driver --write-seeds DIR` writes the starting corpus.
# - Under Clang also fuzz_x (bin/), a libFuzzer executable; scripts/test.sh runs every one listed
#   in fuzz_targets.txt of the build folder for a bounded time.
function(nvx_fuzz)
  cmake_parse_arguments(F "" "NAME;ITERATIONS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_ITERATIONS)
    set(F_ITERATIONS 2000)
  endif()
  set(driver fuzz_${F_NAME}_driver)
  add_executable(${driver} ${F_SOURCES} $<TARGET_OBJECTS:nvx_fuzz_main>)
  target_include_directories(${driver} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${driver} PRIVATE ${F_LIBS})
  set_target_properties(${driver} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME fuzz_${F_NAME} COMMAND /usr/bin/env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:${driver}> ${F_ITERATIONS})
  set_tests_properties(fuzz_${F_NAME} PROPERTIES TIMEOUT 300)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_${F_NAME} ${F_SOURCES})
    target_include_directories(fuzz_${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(fuzz_${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${F_NAME} PRIVATE ${F_LIBS})
    set_property(GLOBAL APPEND PROPERTY NVX_FUZZ_TARGETS ${F_NAME})
  endif()
endfunction()

# Called once at the end of the top-level list: the fuzz targets' list file and one target that
# builds every libFuzzer executable with its driver.
function(nvx_fuzz_finish)
  get_property(names GLOBAL PROPERTY NVX_FUZZ_TARGETS)
  set(list "")
  add_custom_target(nvx_fuzzers)
  foreach(n IN LISTS names)
    string(APPEND list "${n}\n")
    add_dependencies(nvx_fuzzers fuzz_${n} fuzz_${n}_driver)
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${list}")
endfunction()
