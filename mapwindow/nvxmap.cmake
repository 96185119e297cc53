# The map window NvxMap. Included from mapwindow/CMakeLists.txt.
# Hooks through which other subsystems plug their operations and windows into the map window.
add_library(nvx_maphooks STATIC
  map_hooks.cpp
)
target_include_directories(nvx_maphooks PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_maphooks PUBLIC nvx_core Qt6::Widgets)

add_library(nvx_mapwindow STATIC
  nvxmap.cpp
  map_menus.cpp
  map_controls.cpp
  map_commands.cpp
  map_display.cpp
  map_modes.cpp
  map_sector.cpp
  map_live.cpp
  map_zoom.cpp
  map_mouse.cpp
  map_keys.cpp
  map_layers.cpp
  map_wheel.cpp
  map_measure.cpp
  map_print.cpp
)
target_include_directories(nvx_mapwindow PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_mapwindow PUBLIC nvx_maphooks nvx_hover nvx_render nvx_state nvx_core nvx_coreui nvx_core_loader nvx_core_settings nvx_core_log
  nvx_airports nvx_simlive nvx_procedures nvx_gui nvx_rt Qt6::Widgets)
