// An in-process transport to the stand-in peer: the value table and the live code run against
// the peer's offset table without a socket. A send can be made to fail.
#pragma once

#include <span>

#include "simlink/ipc_transport.h"
#include "tools/simpeer/peer.h"

namespace simlink {

struct PeerTransport : IpcTransport {
  simpeer::SimPeer peer;
  bool serverPresent = true;
  bool failSends = false;
  uint8_t view[32768] = {};
  bool mapped = false;

  uintptr_t FindServer(std::string_view cls) override { return serverPresent && cls == "UIPCMAIN" ? 1 : 0; }
  void ForgetServer() override {}
  uint32_t RegisterMessage(std::string_view) override { return 0xC0DE; }
  uint32_t ProcessId() override { return 0x42; }
  uint16_t AddAtom(std::string_view) override { return 0xC001; }
  void DeleteAtom(uint16_t) override {}
  MappingResult CreateMapping(std::string_view, uint32_t) override {
    if (mapped) return {0, true};
    mapped = true;
    return {1, false};
  }
  uint8_t* MapView(uintptr_t) override { return view; }
  void UnmapView(uint8_t*) override {}
  void CloseMapping(uintptr_t) override { mapped = false; }
  SendResult Send(uintptr_t, uint32_t, int32_t, std::span<uint8_t> block, size_t used, uint32_t) override {
    if (failSends) return {false, 0, 0};
    return {true, peer.ProcessBlock(block.first(used)), 0};
  }
  void Sleep(uint32_t) override {}
};

}  // namespace simlink
