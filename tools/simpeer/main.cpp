// nvx-simpeer: stands in for the simulator's FSUIPC server on a Unix domain socket.
//   nvx-simpeer [--socket PATH] [--sim VERSION]   (VERSION 7 = FS2004, 8 = FSX; default 7)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "simlink/ipc_transport.h"
#include "tools/simpeer/peer.h"

namespace {
simpeer::PeerServer* g_server = nullptr;
void OnSignal(int) {
  if (g_server) g_server->Stop();
}
}  // namespace

int main(int argc, char** argv) {
  std::string path = simlink::SimSocketPath();
  long sim = simpeer::kSimFs2004;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--socket") == 0 && i + 1 < argc) {
      path = argv[++i];
    } else if (std::strcmp(argv[i], "--sim") == 0 && i + 1 < argc) {
      char* end = nullptr;
      sim = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || sim < 1 || sim > 0xFFFF) {
        std::fprintf(stderr, "nvx-simpeer: bad simulator version %s\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: nvx-simpeer [--socket PATH] [--sim VERSION]\n");
      return 2;
    }
  }
  simpeer::SimPeer peer(static_cast<uint16_t>(sim));
  simpeer::PeerServer server(peer, path);
  std::string error;
  if (!server.Listen(error)) {
    std::fprintf(stderr, "nvx-simpeer: %s\n", error.c_str());
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("nvx-simpeer: serving on %s\n", path.c_str());
  std::fflush(stdout);
  server.Serve();
  return 0;
}
