# The repaint frame, the declutter grid, focus and label font (no layer code linked).
nvx_test(test_render_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_frame.cpp ${CMAKE_CURRENT_LIST_DIR}/test_declutter.cpp
  LIBS nvx_render nvx_simlink nvx_testsupport nvx_gui nvx_rt Qt6::Widgets nvx_qt_test_app)
# The map window as the renderer's view: load, scale, font, back buffer on resize.
nvx_test(test_render_frame_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_frame_window.cpp
  LIBS nvx_mapwindow nvx_render nvx_gui nvx_rt Qt6::Widgets nvx_qt_test_app)
