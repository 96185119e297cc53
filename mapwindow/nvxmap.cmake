# The map window NvxMap. Included from mapwindow/CMakeLists.txt.
add_library(nvx_mapwindow STATIC
  nvxmap.cpp
)
target_include_directories(nvx_mapwindow PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_mapwindow PUBLIC nvx_render nvx_mapview nvx_core_settings nvx_core_log nvx_airports nvx_gui nvx_rt
  Qt6::Widgets)
