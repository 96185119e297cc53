# Zoom, keyboard, layer switches and resizing of NvxMap.
nvx_test(test_mapwindow
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_map_zoom.cpp ${CMAKE_CURRENT_LIST_DIR}/test_map_keys.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_map_layers.cpp ${CMAKE_CURRENT_LIST_DIR}/test_map_resize.cpp
  LIBS nvx_mapwindow nvx_render nvx_core nvx_gui nvx_rt Qt6::Widgets nvx_qt_test_app)
# The mouse on the map, on a screen that holds a large maximised window.
nvx_test(test_mapwindow_mouse
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_map_mouse.cpp
  LIBS nvx_mapwindow nvx_render nvx_core nvx_gui nvx_rt Qt6::Widgets nvx_qt_test_app
  SCREEN 1920x1080)
