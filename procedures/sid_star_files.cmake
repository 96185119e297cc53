# The SID and STAR files. Included from procedures/CMakeLists.txt.
add_library(nvx_sidstar_files STATIC
  sid_star_files.cpp
)
target_include_directories(nvx_sidstar_files PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_sidstar_files PUBLIC nvx_core nvx_plantable nvx_rt)
