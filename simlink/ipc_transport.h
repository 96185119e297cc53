// The platform side of the simulator link: the few window-system calls the FSUIPC client makes
// (server lookup, registered message, atom, named shared block, blocking message send), behind
// an interface so the client runs against the real socket transport or a test double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace simlink {

// Outcome of one blocking message send.
struct SendResult {
  bool sent = false;        // false: the send failed or timed out
  uint32_t answer = 0;      // the server's answer value when sent
  uint32_t lastError = 0;   // the system's last error after a failed send (0 = plain time-out)
};

// A created shared block: 0 handle = failure; alreadyExisted mirrors ERROR_ALREADY_EXISTS.
struct MappingResult {
  uintptr_t handle = 0;
  bool alreadyExisted = false;
};

class IpcTransport {
 public:
  virtual ~IpcTransport() = default;
  // Top-level server window of that class; 0 when there is none.
  virtual uintptr_t FindServer(std::string_view className) = 0;
  // The link is closed: nothing found by FindServer is used again (the socket transport hangs
  // up, so the peer sees the client gone and the next FindServer starts afresh).
  virtual void ForgetServer() = 0;
  // Registered message id; 0 on failure.
  virtual uint32_t RegisterMessage(std::string_view name) = 0;
  virtual uint32_t ProcessId() = 0;
  // Global atom for the name; 0 on failure.
  virtual uint16_t AddAtom(std::string_view name) = 0;
  virtual void DeleteAtom(uint16_t atom) = 0;
  virtual MappingResult CreateMapping(std::string_view name, uint32_t sizeBytes) = 0;
  // Whole mapping for writing; nullptr on failure.
  virtual uint8_t* MapView(uintptr_t mapping) = 0;
  virtual void UnmapView(uint8_t* view) = 0;
  virtual void CloseMapping(uintptr_t mapping) = 0;
  // Sends the message with wParam (the atom) and lParam 0, blocking up to timeoutMs. The block is
  // the mapped view; usedBytes is the queued part including the terminator. The server may
  // rewrite the block before answering.
  virtual SendResult Send(uintptr_t window, uint32_t message, int32_t wParam,
                          std::span<uint8_t> block, size_t usedBytes, uint32_t timeoutMs) = 0;
  virtual void Sleep(uint32_t ms) = 0;
};

// Wire format between SocketTransport and the stand-in peer, little-endian:
//   request: u32 message, i32 wParam, u32 length, length block bytes
//   answer:  u32 answer value, u32 length, length block bytes (the block as the server left it)
inline constexpr uint32_t kWireMaxBlock = 32768;

// NVX_SIM_SOCKET, else $XDG_RUNTIME_DIR/nvx-sim.sock, else /tmp/nvx-sim.sock.
std::string SimSocketPath();

// Real transport on this platform: a Unix domain socket to the stand-in peer. The shared block
// lives in this process; a send ships the used part and reads the answered block back.
class SocketTransport : public IpcTransport {
 public:
  explicit SocketTransport(std::string socketPath = SimSocketPath());
  ~SocketTransport() override;
  SocketTransport(const SocketTransport&) = delete;
  SocketTransport& operator=(const SocketTransport&) = delete;

  uintptr_t FindServer(std::string_view className) override;
  void ForgetServer() override;
  uint32_t RegisterMessage(std::string_view name) override;
  uint32_t ProcessId() override;
  uint16_t AddAtom(std::string_view name) override;
  void DeleteAtom(uint16_t atom) override;
  MappingResult CreateMapping(std::string_view name, uint32_t sizeBytes) override;
  uint8_t* MapView(uintptr_t mapping) override;
  void UnmapView(uint8_t* view) override;
  void CloseMapping(uintptr_t mapping) override;
  SendResult Send(uintptr_t window, uint32_t message, int32_t wParam, std::span<uint8_t> block,
                  size_t usedBytes, uint32_t timeoutMs) override;
  void Sleep(uint32_t ms) override;

 private:
  bool Connect();
  void Disconnect();

  struct State;
  std::string path_;
  int fd_ = -1;
  std::unique_ptr<State> state_;
};

}  // namespace simlink
