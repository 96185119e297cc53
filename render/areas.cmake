# Area layers: coastlines and rivers, user map objects, lat/lon grid, compass rose, MSA grid.
target_sources(nvx_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/layer_coast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_user_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_compass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_msa.cpp
)
# Map units to device pixels for the GDI-style point lists.
target_link_libraries(nvx_render PUBLIC nvx_coreui)
