# The coast layer on the sample world's real coastlines at the widest zooms, across 180 degrees.
nvx_test(test_render_world_coast
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_world_coast.cpp
  LIBS nvx_render nvx_sampleworld_lib nvx_core nvx_gui nvx_rt Qt6::Gui nvx_qt_test_app)
