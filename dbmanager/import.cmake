# The import run with the post-processing and the database writers (nvx_dbimport).
# Included from dbmanager/CMakeLists.txt.
add_library(nvx_dbimport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/postprocess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_writers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import_run.cpp
)
target_include_directories(nvx_dbimport PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_dbimport PUBLIC nvx_dbmanager nvx_dbangles nvx_rt)
