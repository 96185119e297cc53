# Point layers: airports, VOR/NDB, markers, intersections, GPS fixes, user waypoints.
nvx_test(test_render_points
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_render_points.cpp
  LIBS nvx_render nvx_core nvx_state nvx_gui nvx_rt Qt6::Gui nvx_qt_test_app)
