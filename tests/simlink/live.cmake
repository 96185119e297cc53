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
# A flight recorded through the program's map window over the tiny sample world (needs the sample
# world tools): the plan's New and Open, a lost link and the program's end.
nvx_test(test_recording_kept
  SOURCES test_recording_kept.cpp
  LIBS nvx_program_hooks nvx_simpeer nvx_testsupport nvx_gui nvx_rt Qt6::Widgets Qt6::Test nvx_qt_test_app)
add_dependencies(test_recording_kept nvx-sampleworld nvx-import)
