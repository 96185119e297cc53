nvx_test(test_live
  SOURCES test_live.cpp
  LIBS nvx_simlink nvx_simpeer nvx_qt_test_app)
add_dependencies(test_live nvx-simpeer)
nvx_test(test_recording
  SOURCES test_recording.cpp
  LIBS nvx_simlink nvx_simpeer nvx_qt_test_app)
nvx_fuzz(NAME recording SOURCES fuzz_recording.cpp LIBS nvx_simlink nvx_simpeer)
nvx_test(test_scenario
  SOURCES test_scenario.cpp
  LIBS nvx_simpeer nvx_testsupport)
nvx_fuzz(NAME scenario SOURCES fuzz_scenario.cpp LIBS nvx_simpeer)
nvx_test(test_simpeer
  SOURCES test_simpeer.cpp
  LIBS nvx_simlink nvx_simpeer nvx_qt_test_app nvx_testsupport)
add_dependencies(test_simpeer nvx-simpeer)
