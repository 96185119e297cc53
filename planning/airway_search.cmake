# The airway route search. Included from planning/CMakeLists.txt.
add_library(nvx_airway_search STATIC
  airway_search.cpp
)
target_include_directories(nvx_airway_search PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_airway_search PUBLIC nvx_core nvx_gui nvx_rt)
