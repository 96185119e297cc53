nvx_test(test_progress
  SOURCES test_flight_progress.cpp test_autopilot.cpp
  LIBS nvx_simprogress nvx_simpeer nvx_qt_test_app)
