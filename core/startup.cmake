# What the start-up reads and writes below the windows (the start window itself is in apps/nvx):
# the settings file, the aircraft and server lists, the start-up log. Included from
# core/CMakeLists.txt.

# The log, the table reset and the loaded-window collection: no window code, for the loaders.
add_library(nvx_core_log STATIC
  startup_log.cpp
  online_tables.cpp
  loaded_windows.cpp
  startup_state.cpp
)
target_include_directories(nvx_core_log PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_core_log PUBLIC nvx_core nvx_gui nvx_rt)

# Settings globals, nvx.ini, aircraft list, IVAO server list (message boxes only, no windows).
add_library(nvx_core_settings STATIC
  settings.cpp
  aircraft_list.cpp
  server_list.cpp
)
target_include_directories(nvx_core_settings PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_core_settings PUBLIC nvx_core nvx_state nvx_gui nvx_rt)
