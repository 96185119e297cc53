# Wheel zoom, measuring and map printing of NvxMap.
nvx_test(test_mapwindow_extra
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_map_wheel.cpp ${CMAKE_CURRENT_LIST_DIR}/test_map_measure.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_map_print.cpp
  LIBS nvx_mapwindow nvx_render nvx_core nvx_gui nvx_rt Qt6::Widgets nvx_qt_test_app)
