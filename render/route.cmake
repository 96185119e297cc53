# Route, airway and overlay layers of the map renderer.
target_sources(nvx_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/layer_airways.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/route_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp
)
