# The symbol class clsNavaid (render/navaid.h) and its shared instance Nav.
nvx_test(test_render_symbols
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_symbols.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_symbols_airport.cpp
  LIBS nvx_render nvx_core nvx_qt_test_app)
