nvx_test(test_live
  SOURCES test_live.cpp
  LIBS nvx_simlive nvx_simpeer nvx_qt_test_app)
add_dependencies(test_live nvx-simpeer)
