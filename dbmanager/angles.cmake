# The database manager's copies of the angle functions (its own pi literals), a library of their
# own so that the manager and its tests link them without the NVX core.
# Included from dbmanager/CMakeLists.txt (and by tests that need it before that exists).
if(NOT TARGET nvx_dbangles)
  add_library(nvx_dbangles STATIC ${CMAKE_CURRENT_LIST_DIR}/angle_functions.cpp)
  target_include_directories(nvx_dbangles PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(nvx_dbangles PUBLIC nvx_rt)
endif()
