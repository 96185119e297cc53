# Flight progress along the plan, autopilot heading steering, target waypoint, radio tuning.
add_library(nvx_simprogress STATIC
  ${CMAKE_CURRENT_LIST_DIR}/gps_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flight_progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/autopilot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gps_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gps_window.cpp
)
target_include_directories(nvx_simprogress PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_simprogress PUBLIC nvx_simlive nvx_planning nvx_procedures nvx_render nvx_state nvx_core
  nvx_coreui nvx_gui nvx_rt Qt6::Widgets)

# Plugs the above into the map window, the plan model and the logbook.
add_library(nvx_progress_hooks STATIC
  ${CMAKE_CURRENT_LIST_DIR}/progress_hooks.cpp
)
target_include_directories(nvx_progress_hooks PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_progress_hooks PUBLIC nvx_simprogress nvx_mapwindow nvx_logbook nvx_planning Qt6::Widgets)
