# The airway route search. Included from planning/CMakeLists.txt.
add_library(nvx_airway_search STATIC
  airway_search.cpp
)
target_include_directories(nvx_airway_search PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_airway_search PUBLIC nvx_core nvx_gui nvx_rt)

# The route commands and the SID/STAR insertion, on the plan model.
add_library(nvx_routes STATIC
  airway_routes.cpp
  sid_star_insert.cpp
  routing_install.cpp
)
target_include_directories(nvx_routes PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_routes PUBLIC nvx_airway_search nvx_sidstar_files nvx_planning nvx_render nvx_state
  nvx_core_settings nvx_core nvx_gui nvx_rt nvx_mapwindow)
