# Whole repaints with the real layers on a small generated world, against stored pictures.
nvx_test(test_render_pictures
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_pictures.cpp
  LIBS nvx_render nvx_dbmanager nvx_sampleworld_lib nvx_core nvx_gui nvx_rt Qt6::Widgets nvx_qt_test_app)
target_compile_definitions(test_render_pictures PRIVATE NVX_PICTURE_DIR="${CMAKE_CURRENT_LIST_DIR}/pictures")
