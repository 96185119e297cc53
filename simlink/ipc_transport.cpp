/*
 * Implements IpcTransport over a Unix domain stream socket to the peer at SimSocketPath.
 * FindServer and Send connect lazily, write a 12-byte header plus the used block, and read an
 * 8-byte answer header plus the returned block. Atoms, message ids and named blocks stay in this
 * process in State. A failed exchange drops the socket, so the next call reconnects.
 */
#include "simlink/ipc_transport.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/rt/binary.h"

namespace simlink {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the socket until the deadline; false with errno set (0 on time-out).
bool WaitFd(int fd, short events, Clock::time_point deadline) {
  // The remaining time is recomputed on each pass, so a retry after EINTR does not stretch the
  // deadline. The errno of 0 on time-out is what Send reports as a plain time-out.
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      errno = 0;
      return false;
    }
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

bool WriteAll(int fd, const uint8_t* data, size_t n, Clock::time_point deadline) {
  while (n > 0) {
    if (!WaitFd(fd, POLLOUT, deadline)) return false;
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
    ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool ReadAll(int fd, uint8_t* data, size_t n, Clock::time_point deadline) {
  while (n > 0) {
    if (!WaitFd(fd, POLLIN, deadline)) return false;
    ssize_t r = ::recv(fd, data, n, 0);
    // End of stream before n bytes becomes ECONNRESET, so it is not mistaken for the time-out 0.
    if (r == 0) {
      errno = ECONNRESET;
      return false;
    }
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

std::string SimSocketPath() {
  if (const char* p = std::getenv("NVX_SIM_SOCKET"); p && *p) return p;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) return std::string(r) + "/nvx-sim.sock";
  return "/tmp/nvx-sim.sock";
}

struct SocketTransport::State {
  std::map<std::string, uint16_t, std::less<>> atoms;
  // Atoms count up from here; once the counter reaches 0xFFFF, AddAtom returns 0.
  uint16_t nextAtom = 0xC000;
  struct Block {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::map<uintptr_t, Block> mappings;
  // Handles start at 1, so 0 stays the failure value.
  uintptr_t nextMapping = 1;
};

SocketTransport::SocketTransport(std::string socketPath)
    : path_(std::move(socketPath)), state_(std::make_unique<State>()) {}

SocketTransport::~SocketTransport() { Disconnect(); }

bool SocketTransport::Connect() {
  if (fd_ >= 0) return true;
  sockaddr_un addr{};
  // The path and its terminator must fit in sun_path.
  if (path_.size() >= sizeof(addr.sun_path)) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    // close may overwrite errno, so connect's error is restored.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return false;
  }
  fd_ = fd;
  return true;
}

void SocketTransport::Disconnect() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// A reachable socket is the server "window" when the peer answers the class query (message 0,
// no block) with the class asked for: 1 UIPCMAIN, 2 FS98MAIN.
uintptr_t SocketTransport::FindServer(std::string_view className) {
  const uint32_t wanted = className == "UIPCMAIN" ? 1 : className == "FS98MAIN" ? 2 : 0;
  if (wanted == 0 || !Connect()) return 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(2000);
  uint8_t head[12] = {};
  uint8_t answer[8];
  // The all-zero header is message 0, wParam 0 and length 0. An answer announcing block bytes
  // drops the socket, since those bytes would stay unread.
  if (!WriteAll(fd_, head, sizeof head, deadline) || !ReadAll(fd_, answer, sizeof answer, deadline) ||
      rt::LoadU32LE(answer + 4) != 0) {
    Disconnect();
    return 0;
  }
  // Send only needs the handle to be nonzero. A mismatched class keeps the connection open.
  return rt::LoadU32LE(answer) == wanted ? 1 : 0;
}

void SocketTransport::ForgetServer() { Disconnect(); }

uint32_t SocketTransport::RegisterMessage(std::string_view name) {
  return name.empty() ? 0 : 0xC0DE;
}

uint32_t SocketTransport::ProcessId() { return static_cast<uint32_t>(::getpid()); }

uint16_t SocketTransport::AddAtom(std::string_view name) {
  if (name.empty()) return 0;
  if (auto it = state_->atoms.find(name); it != state_->atoms.end()) return it->second;
  if (state_->nextAtom == 0xFFFF) return 0;
  uint16_t atom = state_->nextAtom++;
  state_->atoms.emplace(std::string(name), atom);
  return atom;
}

void SocketTransport::DeleteAtom(uint16_t atom) {
  // Removes every name that holds that atom.
  std::erase_if(state_->atoms, [atom](const auto& kv) { return kv.second == atom; });
}

MappingResult SocketTransport::CreateMapping(std::string_view name, uint32_t sizeBytes) {
  for (const auto& [handle, block] : state_->mappings)
    if (block.name == name) return {0, true};  // the other owner's block stays untouched
  uintptr_t handle = state_->nextMapping++;
  // The block is zero-filled; MapView's pointer stays valid until CloseMapping erases the entry.
  state_->mappings[handle] = State::Block{std::string(name), std::vector<uint8_t>(sizeBytes)};
  return {handle, false};
}

uint8_t* SocketTransport::MapView(uintptr_t mapping) {
  auto it = state_->mappings.find(mapping);
  return it == state_->mappings.end() ? nullptr : it->second.bytes.data();
}

void SocketTransport::UnmapView(uint8_t*) {}

void SocketTransport::CloseMapping(uintptr_t mapping) { state_->mappings.erase(mapping); }

SendResult SocketTransport::Send(uintptr_t window, uint32_t message, int32_t wParam,
                                 std::span<uint8_t> block, size_t usedBytes, uint32_t timeoutMs) {
  SendResult out;
  // Bad arguments fail with EINVAL before anything is sent.
  if (window == 0 || usedBytes > block.size() || usedBytes > kWireMaxBlock) {
    out.lastError = EINVAL;
    return out;
  }
  if (!Connect()) {
    // Connect's path-length check sets no errno; when errno is 0, ECONNREFUSED is reported.
    out.lastError = errno ? static_cast<uint32_t>(errno) : ECONNREFUSED;
    return out;
  }
  // One deadline covers the whole exchange. With usedBytes 40, the request is 12 + 40 bytes.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  uint8_t head[12];
  rt::StoreU32LE(head, message);
  rt::StoreU32LE(head + 4, static_cast<uint32_t>(wParam));
  rt::StoreU32LE(head + 8, static_cast<uint32_t>(usedBytes));
  uint8_t answerHead[8];
  bool ok = WriteAll(fd_, head, sizeof head, deadline) &&
            WriteAll(fd_, block.data(), usedBytes, deadline) &&
            ReadAll(fd_, answerHead, sizeof answerHead, deadline);
  if (ok) {
    uint32_t length = rt::LoadU32LE(answerHead + 4);
    // The answered block overwrites the start of the caller's block and must fit in it; bytes past
    // its length keep their old contents.
    if (length > block.size()) {
      errno = EPROTO;
      ok = false;
    } else {
      ok = ReadAll(fd_, block.data(), length, deadline);
    }
  }
  if (!ok) {
    out.lastError = static_cast<uint32_t>(errno);
    // A late answer would desynchronise the stream: start afresh with the next send.
    Disconnect();
    return out;
  }
  out.sent = true;
  out.answer = rt::LoadU32LE(answerHead);
  return out;
}

void SocketTransport::Sleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace simlink
