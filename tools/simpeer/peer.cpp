#include "tools/simpeer/peer.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace simpeer {

namespace {

constexpr uint32_t kReadId = 1;
constexpr uint32_t kWriteId = 2;
constexpr uint32_t kReadHeader = 16;
constexpr uint32_t kWriteHeader = 12;
constexpr uint32_t kMaxBlock = 32768;
constexpr int kPollMs = 100;
constexpr uint32_t kReadOnlyFirst = 0x3304;
constexpr uint32_t kReadOnlyLast = 0x330B;
constexpr uint32_t kClientLibraryOffset = 0x330A;

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

SimPeer::SimPeer(uint16_t simVersion, int32_t fsuipcVersion) {
  PokeU32(0x3304, static_cast<uint32_t>(fsuipcVersion));
  PokeU32(0x3308, 0xFADEu << 16 | simVersion);
}

uint32_t SimPeer::ProcessBlock(std::span<uint8_t> block) {
  std::lock_guard lock(mutex_);
  size_t pos = 0;
  while (pos + 4 <= block.size()) {
    uint8_t* p = block.data() + pos;
    const uint32_t id = GetU32(p);
    if (id == 0) return 1;
    const uint32_t header = id == kReadId ? kReadHeader : id == kWriteId ? kWriteHeader : 0;
    if (header == 0 || pos + header > block.size()) return 0;
    const uint32_t offset = GetU32(p + 4);
    const uint32_t size = GetU32(p + 8);
    if (size > block.size() - pos - header) return 0;
    uint8_t* data = p + header;
    if (id == kWriteId && offset == kClientLibraryOffset && size == 2)
      clientLibraryVersion_ = data[0] | data[1] << 8;
    // Bytes outside the table read as zero and are dropped when written.
    for (uint32_t i = 0; i < size; ++i) {
      const uint64_t at = uint64_t{offset} + i;
      if (id == kReadId)
        data[i] = at < kTableSize ? table_[at] : 0;
      else if (at < kTableSize && (at < kReadOnlyFirst || at > kReadOnlyLast))
        table_[at] = data[i];
    }
    pos += header + size;
  }
  return 0;
}

void SimPeer::Clear() {
  std::lock_guard lock(mutex_);
  for (uint32_t at = 0; at < kTableSize; ++at)
    if (at < kReadOnlyFirst || at > kReadOnlyLast) table_[at] = 0;
}

void SimPeer::Poke(uint32_t offset, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < bytes.size() && offset + i < kTableSize; ++i) table_[offset + i] = bytes[i];
}

void SimPeer::PokeU32(uint32_t offset, uint32_t value) {
  uint8_t b[4];
  PutU32(b, value);
  Poke(offset, b);
}

uint32_t SimPeer::PeekU32(uint32_t offset) const {
  std::lock_guard lock(mutex_);
  if (offset > kTableSize - 4) return 0;
  return GetU32(table_.data() + offset);
}

uint16_t SimPeer::PeekU16(uint32_t offset) const {
  std::lock_guard lock(mutex_);
  if (offset > kTableSize - 2) return 0;
  return static_cast<uint16_t>(table_[offset] | table_[offset + 1] << 8);
}

int32_t SimPeer::ClientLibraryVersion() const {
  std::lock_guard lock(mutex_);
  return clientLibraryVersion_;
}

PeerServer::PeerServer(SimPeer& peer, std::string socketPath)
    : peer_(peer), path_(std::move(socketPath)) {}

PeerServer::~PeerServer() {
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(path_.c_str());
  }
}

bool PeerServer::Listen(std::string& error) {
  sockaddr_un addr{};
  if (path_.size() >= sizeof(addr.sun_path)) {
    error = "socket path too long: " + path_;
    return false;
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  ::unlink(path_.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 4) != 0) {
    error = path_ + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  return true;
}

void PeerServer::Serve() {
  while (!stop_ && listenFd_ >= 0) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ServeConnection(fd);
    ::close(fd);
  }
}

void PeerServer::ServeConnection(int fd) {
  // Reads exactly n bytes, giving up when the client leaves or Stop() is called.
  auto readAll = [&](uint8_t* data, size_t n) {
    while (n > 0) {
      if (stop_) return false;
      pollfd p{fd, POLLIN, 0};
      int ready = ::poll(&p, 1, kPollMs);
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) continue;
      ssize_t r = ::recv(fd, data, n, 0);
      if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) return false;
      if (r > 0) {
        data += r;
        n -= static_cast<size_t>(r);
      }
    }
    return true;
  };
  auto writeAll = [&](const uint8_t* data, size_t n) {
    while (n > 0) {
      ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
      if (w < 0 && errno != EINTR && errno != EAGAIN) return false;
      if (w > 0) {
        data += w;
        n -= static_cast<size_t>(w);
      }
    }
    return true;
  };

  std::vector<uint8_t> block(kMaxBlock);
  while (!stop_) {
    uint8_t head[12];
    if (!readAll(head, sizeof head)) return;
    const uint32_t length = GetU32(head + 8);
    if (length > kMaxBlock) return;  // not a client of ours
    std::fill(block.begin(), block.end(), 0);
    if (!readAll(block.data(), length)) return;
    const uint32_t answer = peer_.ProcessBlock(std::span(block.data(), length));
    uint8_t answerHead[8];
    PutU32(answerHead, answer);
    PutU32(answerHead + 4, length);
    if (!writeAll(answerHead, sizeof answerHead) || !writeAll(block.data(), length)) return;
  }
}

}  // namespace simpeer
