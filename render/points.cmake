# Point layers: airports (aprons, taxiways, designators, runways, parking, ILS, symbols), VOR and
# NDB, markers, intersections, GPS fixes and user waypoints.
target_sources(nvx_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/layer_airports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_navaids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_points.cpp
)
