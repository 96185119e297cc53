# The symbol class clsNavaid and its shared instance Nav.
target_sources(nvx_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/navaid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbols_airport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbols_navaid.cpp
)
target_link_libraries(nvx_render PUBLIC nvx_coreui)
