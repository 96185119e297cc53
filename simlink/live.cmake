# Connection, live tick, position update and the own aircraft with its trace.
add_library(nvx_simlive STATIC
  ${CMAKE_CURRENT_LIST_DIR}/live_link.cpp
)
target_include_directories(nvx_simlive PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_simlive PUBLIC nvx_simvalues nvx_hover nvx_render nvx_coreui nvx_core nvx_gui)

# Recording files, their dialogs, and the trace and replay commands.
target_sources(nvx_simlive PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/recording_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/traffic_hover.cpp
)
target_link_libraries(nvx_simlive PUBLIC Qt6::Widgets)

