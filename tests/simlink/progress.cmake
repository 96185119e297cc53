nvx_test(test_progress
  SOURCES test_flight_progress.cpp test_autopilot.cpp test_gps_window.cpp
  LIBS nvx_simlink nvx_simpeer nvx_qt_test_app)
nvx_test(test_progress_flight
  SOURCES test_progress_flight.cpp
  LIBS nvx_simlink nvx_simpeer nvx_qt_test_app)
add_dependencies(test_progress_flight nvx-simpeer)
