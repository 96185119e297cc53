# The start-up database load: every database file into the in-memory tables, the ILS linking,
# the online sector boundaries, the user objects and the magnetic variation grid.
# Included from core/CMakeLists.txt.
add_library(nvx_core_loader STATIC
  database_loader.cpp
  airport_tables.cpp
  load_navaids.cpp
  load_airways.cpp
  load_airspace.cpp
  load_shapes.cpp
  load_airport_details.cpp
  ils_linking.cpp
  fir_boundaries.cpp
  user_objects.cpp
  magvar.cpp
)
target_include_directories(nvx_core_loader PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_core_loader PUBLIC nvx_core nvx_core_log nvx_core_settings nvx_gui nvx_rt)
