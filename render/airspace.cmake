# Airspace and online sector layer, control-zone checks, traffic symbols, level-off arc and GPS text.
target_sources(nvx_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/layer_airspace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_zones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/traffic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/altitude_arc.cpp
)
target_link_libraries(nvx_render PUBLIC nvx_coreui)
