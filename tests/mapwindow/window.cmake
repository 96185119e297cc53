# The main window's menus, controls, modes, display menus and commands.
nvx_test(test_mapwindow_main
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_map_window.cpp ${CMAKE_CURRENT_LIST_DIR}/test_map_commands.cpp
  LIBS nvx_mapwindow nvx_airports nvx_render nvx_core nvx_gui nvx_rt Qt6::Widgets nvx_qt_test_app)
