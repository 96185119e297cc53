# The SID and STAR files. Included from procedures/CMakeLists.txt.
add_library(nvx_sidstar_files STATIC
  sid_star_files.cpp
)
target_include_directories(nvx_sidstar_files PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_sidstar_files PUBLIC nvx_core nvx_state nvx_rt)

# The SID/STAR chooser window.
add_library(nvx_sidstar_chooser STATIC
  load_sid.cpp
)
target_include_directories(nvx_sidstar_chooser PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_sidstar_chooser PUBLIC nvx_sidstar_files nvx_routes nvx_mapwindow nvx_render nvx_core_settings
  nvx_core nvx_gui nvx_rt Qt6::Widgets)

# Route segment files and the route segment window.
add_library(nvx_segment_files STATIC
  segment_files.cpp
)
target_include_directories(nvx_segment_files PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_segment_files PUBLIC nvx_core nvx_rt)
add_library(nvx_segment_window STATIC
  save_segment.cpp
)
target_include_directories(nvx_segment_window PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_segment_window PUBLIC nvx_segment_files nvx_planning nvx_mapwindow nvx_render nvx_core_settings
  nvx_core nvx_gui nvx_rt Qt6::Widgets)
