# Real-world geography for the sample world (land, coastlines, magnetic model, airports).
# Included by this folder's CMakeLists.txt and, when that has not defined it yet, by the tests.
if(TARGET nvx_realworld)
  return()
endif()

add_library(nvx_realworld STATIC ${CMAKE_CURRENT_LIST_DIR}/realworld.cpp)
target_include_directories(nvx_realworld PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# The committed data files are read where they lie in the source tree.
target_compile_definitions(nvx_realworld PUBLIC NVX_SAMPLEWORLD_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
