# The briefing window and the printed briefing.
add_library(nvx_briefing_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmsid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/briefing_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/brief_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/brief_route_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/brief_print_maps.cpp
)
target_include_directories(nvx_briefing_window PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_briefing_window PUBLIC nvx_briefing nvx_maphooks nvx_render nvx_render_frame nvx_coreui nvx_core_settings nvx_core nvx_state nvx_gui nvx_rt
  Qt6::Widgets)
