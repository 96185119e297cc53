// Stand-in for the simulator's FSUIPC server: an in-memory offset table that answers request
// blocks as the server would, and a small socket server speaking the transport's wire format.
// Used by the nvx-simpeer program and by the simulator link's tests.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

namespace simpeer {

inline constexpr uint32_t kTableSize = 65536;
inline constexpr int32_t kDefaultFsuipcVersion = 0x39990000;
inline constexpr uint16_t kSimFs2004 = 7;
inline constexpr uint16_t kSimFsx = 8;

class SimPeer {
 public:
  // Seeds 0x3304 with the FSUIPC version and 0x3308 with 0xFADE in the high and the simulator
  // version in the low 16 bits.
  explicit SimPeer(uint16_t simVersion = kSimFs2004,
                   int32_t fsuipcVersion = kDefaultFsuipcVersion);

  // Processes a request block in place: reads fill their data from the table, writes store
  // theirs. Returns the answer value: 1, or 0 for a block it cannot walk.
  uint32_t ProcessBlock(std::span<uint8_t> block);

  // Zeroes every offset but the version fields.
  void Clear();
  void Poke(uint32_t offset, std::span<const uint8_t> bytes);
  void PokeU32(uint32_t offset, uint32_t value);
  uint32_t PeekU32(uint32_t offset) const;
  uint16_t PeekU16(uint32_t offset) const;
  // The version fields 0x3304..0x330B are read-only for clients; the client's library version
  // written to 0x330A is kept aside (-1 until one arrives).
  int32_t ClientLibraryVersion() const;

 private:
  mutable std::mutex mutex_;  // the socket server may run on its own thread
  std::array<uint8_t, kTableSize> table_{};
  int32_t clientLibraryVersion_ = -1;
};

// Serves one peer on a Unix domain socket, one connection at a time, until Stop().
class PeerServer {
 public:
  PeerServer(SimPeer& peer, std::string socketPath);
  ~PeerServer();
  PeerServer(const PeerServer&) = delete;
  PeerServer& operator=(const PeerServer&) = delete;

  // Binds and listens (replacing a stale socket file); false with a message on failure.
  bool Listen(std::string& error);
  // Runs until Stop() is called from another thread (or a signal handler).
  void Serve();
  void Stop() { stop_ = true; }

 private:
  void ServeConnection(int fd);

  SimPeer& peer_;
  std::string path_;
  int listenFd_ = -1;
  std::atomic<bool> stop_{false};
};

}  // namespace simpeer
