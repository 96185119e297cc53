# Area layers: coastlines and rivers, user map objects, lat/lon grid, compass rose, MSA grid.
nvx_test(test_render_areas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_areas.cpp
  LIBS nvx_render nvx_core nvx_state nvx_gui nvx_rt Qt6::Gui nvx_qt_test_app)
