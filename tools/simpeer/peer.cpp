#include "tools/simpeer/peer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace simpeer {

namespace {

// Record ids inside a request block. An id of 0 ends the block, and any other id makes
// ProcessBlock stop with answer 0.
constexpr uint32_t kReadId = 1;
constexpr uint32_t kWriteId = 2;
// Header sizes of a read record and a write record. In both, the offset is at byte 4 and the size
// at byte 8, and the record's data follows the header. A read of 4 bytes therefore takes 16 + 4 =
// 20 bytes.
constexpr uint32_t kReadHeader = 16;
constexpr uint32_t kWriteHeader = 12;
// The largest block length a request may announce. A longer one marks the client dead.
constexpr uint32_t kMaxBlock = 32768;
// The most that poll waits, which is also the shortest gap between two step calls.
constexpr int kPollMs = 50;
// Inclusive range that block writes and Clear leave untouched. Only Poke can change it, which the
// constructor uses.
constexpr uint32_t kReadOnlyFirst = 0x3304;
constexpr uint32_t kReadOnlyLast = 0x330B;
// A write of exactly 2 bytes here is kept as the client library version.
constexpr uint32_t kClientLibraryOffset = 0x330A;
// A request with message 0 and no block asks which window class the server has.
constexpr uint32_t kClassQuery = 0;
// The two answers to a class query, chosen by the olderWindowName fault.
constexpr uint32_t kClassUipcMain = 1;
constexpr uint32_t kClassFs98Main = 2;
// 1 MiB of queued answers before a client counts as one that never reads.
constexpr size_t kMaxUnreadBytes = 1 << 20;
// Out of descriptors, accepting is tried again after this even when none of ours closed.
constexpr std::chrono::seconds kAcceptRetry{1};

// Little-endian: 0x01020304 is stored as 04 03 02 01.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Tests whether [offset, offset+size-1] meets the inclusive range [first, last], and a size of 0
// never does. The sum is done in 64 bits, so offset 0xFFFFFFFF with size 2 cannot wrap. Example:
// Overlaps(0x55E, 4, 0x560, 0x56F) is true because 0x55E <= 0x56F and 0x561 >= 0x560.
bool Overlaps(uint64_t offset, uint64_t size, uint64_t first, uint64_t last) {
    return size > 0 && offset <= last && offset + size - 1 >= first;
}

using Clock = std::chrono::steady_clock;

} // namespace

SimPeer::SimPeer(uint16_t simVersion, int32_t fsuipcVersion) {
    // Poke bypasses the read-only check, so these words can only be set here. The second word
    // carries the simulator version in its low 16 bits.
    PokeU32(0x3304, static_cast<uint32_t>(fsuipcVersion));
    PokeU32(0x3308, 0xFADEu << 16 | simVersion);
}

// Works on the block in place: read records get their data filled in, and the caller sends the
// block back. It returns faults_.answer when it meets a terminating id of 0, and returns 0
// otherwise. On a malformed record it also returns 0, but every record before that one stays
// applied. Each call counts as an exchange, refused or not.
uint32_t SimPeer::ProcessBlock(std::span<uint8_t> block) {
    std::lock_guard lock(mutex_);
    ++exchanges_;
    // A block that touches the failing offset is refused before anything is read or written.
    if (faults_.failOffset >= 0) {
        size_t pos = 0;
        // This first pass only reads the headers and stops at the first id that is not a record.
        // Nothing has been written yet when it refuses.
        while (pos + 12 <= block.size()) {
            const uint8_t* p = block.data() + pos;
            const uint32_t id = GetU32(p);
            if (id != kReadId && id != kWriteId) break;
            const uint32_t size = GetU32(p + 8);
            if (Overlaps(GetU32(p + 4), size, static_cast<uint64_t>(faults_.failOffset),
                         static_cast<uint64_t>(faults_.failOffset)))
                return 0;
            pos += (id == kReadId ? kReadHeader : kWriteHeader) + uint64_t{size};
        }
    }
    size_t pos = 0;
    while (pos + 4 <= block.size()) {
        uint8_t* p = block.data() + pos;
        const uint32_t id = GetU32(p);
        if (id == 0) return faults_.answer;
        const uint32_t header = id == kReadId ? kReadHeader : id == kWriteId ? kWriteHeader : 0;
        // An unknown id, or a header that runs past the block, ends the block.
        if (header == 0 || pos + header > block.size()) return 0;
        const uint32_t offset = GetU32(p + 4);
        const uint32_t size = GetU32(p + 8);
        // Compares the size against the bytes left rather than adding to pos, so a huge size
        // cannot overflow.
        if (size > block.size() - pos - header) return 0;
        uint8_t* data = p + header;
        if (id == kWriteId && offset == kClientLibraryOffset && size == 2)
            clientLibraryVersion_ = data[0] | data[1] << 8;
        if (id == kWriteId && Overlaps(offset, size, 0x0560, 0x056F)) positionWritten_ = true;
        // Bytes outside the table read as zero and are dropped when written.
        for (uint32_t i = 0; i < size; ++i) {
            const uint64_t at = uint64_t{offset} + i;
            if (id == kReadId) {
                uint8_t v = at < kTableSize ? table_[at] : 0;
                // Read faults change only what the client sees, never the table.
                if (faults_.zeroVersions && at >= 0x3304 && at <= 0x330B) v = 0;
                if (faults_.wrongVersionMagic && (at == 0x330A || at == 0x330B)) v = 0x12;
                data[i] = v;
            } else if (at < kTableSize && (at < kReadOnlyFirst || at > kReadOnlyLast)) {
                table_[at] = data[i];
            }
        }
        // The next record starts right after this one's data: 20 bytes later for a 4-byte read.
        pos += header + size;
    }
    return 0;
}

void SimPeer::Clear() {
    std::lock_guard lock(mutex_);
    // Keeps the read-only words, so the versions written at construction survive.
    for (uint32_t at = 0; at < kTableSize; ++at)
        if (at < kReadOnlyFirst || at > kReadOnlyLast) table_[at] = 0;
}

void SimPeer::Poke(uint32_t offset, std::span<const uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    // Bytes beyond the end of the table are cut off without an error.
    for (size_t i = 0; i < bytes.size() && offset + i < kTableSize; ++i)
        table_[offset + i] = bytes[i];
}

void SimPeer::PokeU32(uint32_t offset, uint32_t value) {
    uint8_t b[4];
    PutU32(b, value);
    Poke(offset, b);
}

void SimPeer::PokeU16(uint32_t offset, uint16_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Poke(offset, b);
}

uint32_t SimPeer::PeekU32(uint32_t offset) const {
    std::lock_guard lock(mutex_);
    // A value that does not lie wholly inside the table reads as 0.
    if (offset > kTableSize - 4) return 0;
    return GetU32(table_.data() + offset);
}

uint16_t SimPeer::PeekU16(uint32_t offset) const {
    std::lock_guard lock(mutex_);
    if (offset > kTableSize - 2) return 0;
    return static_cast<uint16_t>(table_[offset] | table_[offset + 1] << 8);
}

std::vector<uint8_t> SimPeer::Peek(uint32_t offset, uint32_t size) const {
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> out;
    // Stops at the table's end, so the result can be shorter than size, or empty.
    for (uint64_t at = offset; at < uint64_t{offset} + size && at < kTableSize; ++at)
        out.push_back(table_[at]);
    return out;
}

int32_t SimPeer::ClientLibraryVersion() const {
    std::lock_guard lock(mutex_);
    return clientLibraryVersion_;
}

Faults SimPeer::GetFaults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void SimPeer::SetFaults(const Faults& f) {
    std::lock_guard lock(mutex_);
    faults_ = f;
}

bool SimPeer::TakePositionWritten() {
    std::lock_guard lock(mutex_);
    // Reports and clears in one locked step, so each position write is seen once.
    return std::exchange(positionWritten_, false);
}

uint64_t SimPeer::Exchanges() const {
    std::lock_guard lock(mutex_);
    return exchanges_;
}

// One connection: bytes received but not yet a whole request, bytes of answers not yet sent.
struct PeerServer::Client {
    // The connected descriptor. Serve closes it when it erases a dead client.
    int fd = -1;
    // Set for connections on the control listener. These use newline-ended text lines instead of
    // binary requests.
    bool control = false;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    // Time of the last whole request, which expire compares with the idle limit.
    Clock::time_point lastRequest = Clock::now();
    // Set when out goes from empty to non-empty and again on each partial send. An answer that
    // makes no progress for the limit kills the client.
    Clock::time_point outSince = Clock::now();
    // Marked here and closed at the start of Serve's next round.
    bool dead = false;
};

PeerServer::PeerServer(SimPeer& peer, std::string socketPath) : peer_(peer), path_(std::move(socketPath)) {}

PeerServer::~PeerServer() {
    // CloseOwn does nothing for a socket that is already closed, so this is harmless after Serve
    // or a failed Listen.
    CloseListenerNow();
    CloseOwn(controlPath, controlListener_);
}

namespace {

// Whether the socket file at path is stale: nobody listens on it. Empty when it is; else why it is
// not or why that cannot be told.
std::string WhyNotStale(const sockaddr_un& addr) {
    // A non-blocking connect tells a live listener from a leftover file without ever waiting on
    // it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::string("cannot tell whether it is in use: ") + std::strerror(errno);
    const int err = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 ? 0 : errno;
    ::close(fd);
    // Refused means a socket file with no listener behind it, which is stale.
    if (err == ECONNREFUSED) return {};
    // Accepted, or a listener whose queue is full: someone is there.
    if (err == 0 || err == EAGAIN || err == EINPROGRESS) return "another program answers on this socket";
    return std::string("cannot tell whether it is in use: ") + std::strerror(err);
}

// What a path that is not a socket holds, as lstat sees it (a link is not followed).
const char* NotASocket(mode_t mode) {
    if (S_ISREG(mode)) return "is a regular file, not a socket";
    if (S_ISDIR(mode)) return "is a folder, not a socket";
    if (S_ISLNK(mode)) return "is a symbolic link, not a socket";
    return "is not a socket";
}

} // namespace

// Refuses to take a path that holds anything but a stale socket. After bind it records the file's
// device and inode, so CloseOwn later removes only this file.
bool PeerServer::ListenOn(const std::string& path, OwnSocket& socket, std::string& error) {
    sockaddr_un addr{};
    if (path.empty()) { // a server made only to answer input handed to it
        error = "no socket path";
        return false;
    }
    // sun_path needs room for the terminating NUL, so a path exactly that long is refused.
    if (path.size() >= sizeof(addr.sun_path)) {
        error = "socket path too long: " + path;
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // Only a socket nobody answers on (left by a stand-in that was killed) is replaced; anything
    // else is the user's and stays as it is.
    struct stat st {};
    // lstat does not follow a link at the path, so the link itself is reported and kept.
    if (::lstat(path.c_str(), &st) == 0) {
        const std::string why = S_ISSOCK(st.st_mode) ? WhyNotStale(addr) : NotASocket(st.st_mode);
        if (!why.empty()) {
            error = path + ": " + why + "; left as it is";
            return false;
        }
        // ENOENT means the file vanished in between, which is what was wanted anyway.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = path + ": cannot replace the stale socket: " + std::strerror(errno);
            return false;
        }
    } else if (errno != ENOENT) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // A file that appears between the look and the bind makes the bind fail: it is never replaced.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // The recorded identity must be that of the socket this bind made.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
        error = path + ": the socket made here is gone";
        ::close(fd);
        return false;
    }
    socket = {fd, st.st_dev, st.st_ino};
    if (::listen(fd, 16) != 0) {
        error = path + ": " + std::strerror(errno);
        // Closes the descriptor and removes the file that was just made.
        CloseOwn(path, socket);
        return false;
    }
    return true;
}

void PeerServer::CloseOwn(const std::string& path, OwnSocket& socket) {
    if (socket.fd < 0) return;
    ::close(socket.fd);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == socket.dev &&
        st.st_ino == socket.ino)
        ::unlink(path.c_str());
    socket = {};
}

bool PeerServer::OpenListener(std::string& error) {
    // Returns true straight away when already listening, so repeated calls are harmless.
    if (listener_.fd >= 0) return true;
    return ListenOn(path_, listener_, error);
}

void PeerServer::CloseListenerNow() {
    CloseOwn(path_, listener_);
}

bool PeerServer::ListenAgain(std::string& error) {
    // Its clients are dropped on Serve's next round, as for a close done there.
    if (closeListener_.exchange(false)) {
        // Serve drops the simulator clients once it sees dropClients_. Control clients stay.
        CloseListenerNow();
        dropClients_ = true;
    }
    return OpenListener(error);
}

bool PeerServer::Listen(std::string& error) {
    if (!OpenListener(error)) return false;
    if (!controlPath.empty() && !ListenOn(controlPath, controlListener_, error)) {
        // Undoes the main socket, so a failed Listen leaves no socket file behind.
        CloseListenerNow();
        return false;
    }
    return true;
}

// Control input is split on '\n'. A partial line longer than 4096 bytes kills the client. Binary
// input is taken as 12-byte headers, with the message at byte 0 and the length at byte 8, followed
// by the block. Each answer is 8 bytes (answer, length) plus the block as ProcessBlock left it.
// Example: with 20 + 5 bytes buffered and a first length of 8, used becomes 20 and the last 5
// bytes wait for more.
void PeerServer::HandleInput(Client& c) {
    // Whole requests are taken from the front of c.in by position and erased once at the end: a
    // burst of many small requests costs one move, not one per request.
    size_t used = 0;
    auto answered = [&c] {
        // A client that leaves more than this unread never reads: nvx takes each answer before it
        // sends again. Queueing on would cost memory without bound and hold up the other clients.
        if (c.out.size() > kMaxUnreadBytes) c.dead = true;
    };
    while (c.control && !c.dead) {
        const auto begin = c.in.begin() + static_cast<std::ptrdiff_t>(used);
        const auto nl = std::find(begin, c.in.end(), '\n');
        if (nl == c.in.end()) {
            if (c.in.end() - begin > 4096) c.dead = true;
            break;
        }
        const std::string line(begin, nl);
        used = static_cast<size_t>(nl - c.in.begin()) + 1;
        c.lastRequest = Clock::now();
        // A server with no control callback still answers each line.
        std::string reply = control ? control(line) : "error: no control";
        reply += "\n";
        // The clock starts only when the queue was empty, so it measures the oldest unsent answer.
        if (c.out.empty()) c.outSince = Clock::now();
        c.out.insert(c.out.end(), reply.begin(), reply.end());
        answered();
    }
    while (!c.control && !c.dead) {
        if (c.in.size() - used < 12) break;
        const uint8_t* request = c.in.data() + used;
        const uint32_t message = GetU32(request);
        const uint32_t length = GetU32(request + 8);
        if (length > kMaxBlock) { // not a client of ours
            c.dead = true;
            break;
        }
        if (c.in.size() - used < 12 + size_t{length}) break;
        std::vector<uint8_t> block(request + 12, request + 12 + length);
        used += 12 + size_t{length};
        c.lastRequest = Clock::now();
        const Faults f = peer_.GetFaults();
        uint32_t answer;
        // A class query is answered even when the silent fault is set.
        if (message == kClassQuery && length == 0) {
            answer = f.olderWindowName ? kClassFs98Main : kClassUipcMain;
        } else {
            // The silent fault consumes the request and sends nothing back.
            if (f.silent) continue;
            answer = peer_.ProcessBlock(block);
        }
        uint8_t head[8];
        PutU32(head, answer);
        PutU32(head + 4, length);
        if (c.out.empty()) c.outSince = Clock::now();
        c.out.insert(c.out.end(), head, head + 8);
        c.out.insert(c.out.end(), block.begin(), block.end());
        answered();
    }
    // Leaves only an unfinished request at the front of in.
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(used));
}

// Feeds each piece to HandleInput as if it were a separate recv and returns everything queued. It
// stops feeding once the client would be dropped, and reports that in dropped.
std::vector<uint8_t> PeerServer::AnswerInput(bool controlClient,
                                             const std::vector<std::vector<uint8_t>>& pieces, bool& dropped) {
    Client c;
    c.control = controlClient;
    for (const std::vector<uint8_t>& piece : pieces) {
        if (c.dead) break;
        c.in.insert(c.in.end(), piece.begin(), piece.end());
        HandleInput(c);
    }
    dropped = c.dead;
    return c.out;
}

// Each round handles the pending flags, drops dead clients, polls, steps, accepts, then reads and
// writes, and finally expires idle clients.
void PeerServer::Serve() {
    std::list<Client> clients;
    auto lastStep = Clock::now();
    // With no descriptor left, accept fails at once while poll keeps reporting the listener
    // readable: the listeners rest until a connection closes (or kAcceptRetry passes).
    bool acceptResting = false;
    Clock::time_point acceptRetry;
    auto expire = [this](Client& c, Clock::time_point now) {
        const std::chrono::milliseconds limit = c.control ? controlIdleTimeout : idleTimeout;
        if (now - c.lastRequest > limit) c.dead = true;
        if (!c.out.empty() && now - c.outSince > limit) c.dead = true;
    };
    while (!stop_) {
        // Only simulator clients are dropped, and control clients keep their connection.
        if (dropClients_.exchange(false) || closeListener_) {
            for (Client& c : clients)
                if (!c.control) c.dead = true;
        }
        if (closeListener_.exchange(false)) CloseListenerNow();
        if (reopen_.exchange(false)) {
            std::string error;
            // On failure the listener stays closed, with fd -1, which poll ignores. Another reopen
            // request retries.
            OpenListener(error);
        }
        const size_t before = clients.size();
        std::erase_if(clients, [](const Client& c) {
            if (c.dead) ::close(c.fd);
            return c.dead;
        });
        // A closed client frees a descriptor, so accepting is tried again. acceptRetry starts at
        // the clock's epoch, so this condition holds in the first round.
        if (clients.size() < before || Clock::now() >= acceptRetry) acceptResting = false;
        clientCount_ = static_cast<int>(
            std::count_if(clients.begin(), clients.end(), [](const Client& c) { return !c.control; }));

        std::vector<pollfd> fds;
        // A negative fd makes poll skip that entry, which is how the resting listeners are taken
        // out.
        fds.push_back({acceptResting ? -1 : listener_.fd, POLLIN, 0});
        fds.push_back({acceptResting ? -1 : controlListener_.fd, POLLIN, 0});
        for (const Client& c : clients)
            fds.push_back({c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
        const int n = ::poll(fds.data(), fds.size(), kPollMs);
        if (n < 0 && errno != EINTR) break;

        const auto now = Clock::now();
        // The step runs after poll, at most once every kPollMs, whether or not there was any
        // traffic.
        if (step && now - lastStep >= std::chrono::milliseconds(kPollMs)) {
            lastStep = now;
            step();
        }
        for (int which = 0; which < 2 && n > 0; ++which) {
            const int lfd = which == 0 ? listener_.fd : controlListener_.fd;
            if (lfd < 0 || acceptResting || !(fds[which].revents & POLLIN)) continue;
            for (;;) {
                // Accepts until the queue is empty, because the listener is non-blocking.
                int fd = ::accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) {
                    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                        acceptResting = true;
                        acceptRetry = Clock::now() + kAcceptRetry;
                    }
                    break;
                }
                Client c;
                c.fd = fd;
                c.control = which == 1;
                // Clients accepted here have no pollfd yet, and the loop below stops before
                // reaching them, so they are served next round.
                clients.push_back(std::move(c));
            }
        }
        // Entries from index 2 on follow the clients list in the order in which the poll set was
        // built.
        size_t i = 2;
        for (Client& c : clients) {
            if (n <= 0 || i >= fds.size()) break;
            const pollfd& p = fds[i++];
            if (p.fd != c.fd) continue;
            if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
                uint8_t buf[65536];
                ssize_t r = ::recv(c.fd, buf, sizeof buf, 0);
                // A return of 0 means the peer closed its end. POLLHUP and POLLERR also land here.
                if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) {
                    c.dead = true;
                    continue;
                }
                if (r > 0) {
                    c.in.insert(c.in.end(), buf, buf + r);
                    HandleInput(c);
                }
            }
            if (!c.out.empty() && (p.revents & POLLOUT)) {
                // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
                ssize_t w = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
                if (w < 0 && errno != EAGAIN && errno != EINTR) {
                    c.dead = true;
                } else if (w > 0) {
                    c.out.erase(c.out.begin(), c.out.begin() + w);
                    // Any progress restarts the clock, so only a stalled reader expires.
                    c.outSince = Clock::now();
                }
            }
        }
        // Uses the time taken right after poll for every client.
        for (Client& c : clients)
            expire(c, now);
    }
    // The answer to quit is still queued: one try to send what is pending, without waiting.
    for (Client& c : clients) {
        // MSG_DONTWAIT keeps a full socket from holding up the exit.
        if (!c.dead && !c.out.empty()) ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(c.fd);
    }
    clientCount_ = 0;
}

} // namespace simpeer
