# The FSUIPC client and its transports (the real one talks to the stand-in peer over a socket).
add_library(nvx_fsuipc STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fsuipc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ipc_transport.cpp
)
target_include_directories(nvx_fsuipc PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nvx_fsuipc PUBLIC nvx_rt)
