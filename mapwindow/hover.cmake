# The hover description of the map window (timer, search, box). Included by mapwindow/CMakeLists.txt.
add_library(nvx_hover STATIC
  ${CMAKE_CURRENT_LIST_DIR}/hover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hover_describe.cpp
)
target_include_directories(nvx_hover PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_hover PUBLIC nvx_render nvx_core nvx_gui nvx_online)
