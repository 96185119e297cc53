nvx_test(test_render_airspace
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_airspace.cpp
  LIBS nvx_render nvx_core nvx_state
       nvx_gui nvx_rt Qt6::Gui nvx_qt_test_app)
