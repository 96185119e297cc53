nvx_test(test_render_route
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_route.cpp
  LIBS nvx_render nvx_core nvx_state
       nvx_gui nvx_rt Qt6::Gui nvx_qt_test_app)
