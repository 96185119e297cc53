# The database manager's window, its settings file and the user waypoint merge.
# Included from dbmanager/CMakeLists.txt.
add_library(nvx_dbwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dbm_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_user_wp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_main.cpp
)
target_include_directories(nvx_dbwindow PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_dbwindow PUBLIC nvx_dbimport nvx_dbmanager nvx_gui nvx_rt Qt6::Widgets)
