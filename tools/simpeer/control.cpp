/*
 * Runs one-line control commands against a running peer and sends such commands over a Unix
 * socket. RunControlCommand splits a line into words and dispatches on the first word together
 * with the exact word count; it reads and writes peer memory, reports and drives the flight, and
 * changes fault settings on the peer or the server. AskControl is the client side: it connects
 * without blocking, sends the command with a newline, and reads back one answer line, all under a
 * single deadline. The poll-based helpers turn that deadline into timeouts that never go below
 * zero.
 */
#include "tools/simpeer/control.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "tools/simpeer/number_text.h"

namespace simpeer {

namespace {

bool Offset(const std::string& s, uint32_t& v) {
    uint64_t n = 0;
    // The offset is hexadecimal and must be at most kTableSize - 1, so any offset that is accepted
    // can be passed to Peek, Poke and failOffset.
    if (!ParseWhole(s, kTableSize - 1, /*hex=*/true, n)) return false;
    v = static_cast<uint32_t>(n);
    return true;
}

constexpr char kHexDigits[] = "0123456789abcdef";

using Clock = std::chrono::steady_clock;

// A non-blocking connect refused for a full queue is tried again after this.
constexpr int kConnectRetryMs = 20;

// Milliseconds until the deadline, 0 once it has passed.
int MsLeft(Clock::time_point deadline) {
    // Rounding up means a remainder under one millisecond still waits for 1 ms instead of
    // returning 0 early; for example, 0.3 ms left gives 1. Negative values clamp to 0, and the
    // cast is bounded by INT_MAX.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

// Waits until fd has one of events (or an error to report); false when the deadline passed first.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const int left = MsLeft(deadline);
        if (left == 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, left);
        // A poll error other than EINTR also returns true, so the caller's next connect, send or
        // recv reports the actual failure. A timeout loops back, where MsLeft then returns 0.
        if (n > 0 || (n < 0 && errno != EINTR)) return true;
    }
}

// "5 s" or "300 ms".
std::string Duration(int ms) {
    // Whole seconds are printed as seconds: 5000 gives "5 s", while 1500 gives "1500 ms".
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

bool OnOff(const std::string& s, bool& v) {
    if (s == "on") return v = true, true;
    if (s == "off") return v = false, true;
    return false;
}

} // namespace

std::string RunControlCommand(const std::string& line, SimPeer& peer, PeerServer& server, Flight* flight) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string t; in >> t;)
        w.push_back(t);
    // A command is matched only when its name, its word count and its arguments all fit. Anything
    // else falls through to the last line, so "peek 10" answers "error: unknown command peek".
    if (w.empty()) return "error: empty command";
    const std::string& cmd = w[0];
    uint32_t offset = 0;
    bool on = false;
    if (cmd == "peek" && w.size() == 3 && Offset(w[1], offset)) {
        uint64_t size = 0;
        if (!ParseWhole(w[2], 4096, /*hex=*/false, size) || size == 0)
            return "error: peek OFFSET SIZE (1..4096)";
        std::string out;
        // Each byte becomes two lowercase hex digits, for example 0x3A becomes "3a".
        for (uint8_t b : peer.Peek(offset, static_cast<uint32_t>(size))) {
            out += kHexDigits[b >> 4];
            out += kHexDigits[b & 15];
        }
        return out;
    }
    if (cmd == "poke" && w.size() == 3 && Offset(w[1], offset)) {
        const std::string& hex = w[2];
        // 8192 hex characters are 4096 bytes, the same limit that peek has.
        if (hex.size() % 2 != 0 || hex.size() > 8192) return "error: poke OFFSET HEXBYTES";
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < hex.size(); i += 2) {
            uint8_t b = 0;
            const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, b, 16);
            // Checking end rejects a pair where only the first character parses, such as "3g".
            if (ec != std::errc{} || end != hex.data() + i + 2) return "error: poke OFFSET HEXBYTES";
            bytes.push_back(b);
        }
        peer.Poke(offset, bytes);
        return "ok";
    }
    if (cmd == "state" && w.size() == 1)
        return (flight ? flight->Describe() : std::string("no flight")) + " clients " +
               std::to_string(server.ClientCount()) + " exchanges " + std::to_string(peer.Exchanges());
    if (cmd == "start" && w.size() == 1) {
        if (!flight) return "error: no flight";
        if (!flight->Start())
            return std::string("error: not parked at the gate (phase ") + PhaseName(flight->CurrentPhase()) +
                   ")";
        return "ok";
    }
    if (cmd == "pause" && w.size() == 2 && OnOff(w[1], on)) {
        if (flight)
            flight->SetPaused(on);
        else
            peer.PokeU16(0x0264, on ? 1 : 0);
        return "ok";
    }
    if (cmd == "quit" && w.size() == 1) {
        server.Stop();
        return "ok";
    }
    if (cmd == "fault" && w.size() >= 2) {
        // Only the field named by the command is changed on a copy of the current faults, which is
        // then written back, so faults set earlier stay in force.
        Faults f = peer.GetFaults();
        const std::string& kind = w[1];
        if (kind == "silent" && w.size() == 3 && OnOff(w[2], on)) {
            f.silent = on;
        } else if (kind == "answer" && w.size() == 3) {
            if (w[2] == "off") {
                f.answer = 1;
            } else {
                uint64_t n = 0;
                if (!ParseWhole(w[2], UINT32_MAX, /*hex=*/true, n)) return "error: fault answer N|off";
                f.answer = static_cast<uint32_t>(n);
            }
        } else if (kind == "version" && w.size() == 3 &&
                   (w[2] == "zero" || w[2] == "wrong" || w[2] == "off")) {
            // "off" clears both version flags; "zero" and "wrong" each set only their own flag.
            f.zeroVersions = w[2] == "zero";
            f.wrongVersionMagic = w[2] == "wrong";
        } else if (kind == "offset" && w.size() == 3) {
            if (w[2] == "off")
                f.failOffset = -1;
            else if (Offset(w[2], offset))
                f.failOffset = offset;
            else
                return "error: fault offset OFFSET|off";
        } else if (kind == "fs98" && w.size() == 3 && OnOff(w[2], on)) {
            f.olderWindowName = on;
        } else if (kind == "drop" && w.size() == 2) {
            // drop, close and reopen act on the server only and return before the faults are
            // written back.
            server.DropClients();
            return "ok";
        } else if (kind == "close" && w.size() == 2) {
            server.CloseListener();
            return "ok";
        } else if (kind == "reopen" && w.size() == 2) {
            std::string error;
            if (!server.ListenAgain(error)) return "error: cannot listen: " + error;
            return "ok";
        } else {
            return "error: unknown fault";
        }
        peer.SetFaults(f);
        return "ok";
    }
    return "error: unknown command " + cmd;
}

bool AskControl(const std::string& path, const std::string& command, int timeoutMs, std::string& answer,
                std::string& error) {
    sockaddr_un addr{};
    // sun_path also needs room for the terminating NUL, which the memcpy below copies.
    if (path.size() >= sizeof(addr.sun_path)) {
        error = "socket path too long: " + path;
        return false;
    }
    // The answer is read as a single line, so only one command may be sent per connection.
    if (command.find('\n') != std::string::npos) {
        error = "one command line at a time";
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // A negative timeout is treated as 0, so the deadline has already passed and every wait fails
    // at once.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const std::string within = " within " + Duration(timeoutMs);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        // Closes the socket on every return path, including the successful ones.
        ~Closer() { ::close(fd); }
    } closer{fd};

    // A blocking connect to a listener whose queue is full waits with no limit; a non-blocking one
    // fails at once and leaves nothing to poll on, so it is tried again until the deadline.
    for (;;) {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) break;
        if (errno == EINTR) continue;
        // The connection completes in the background; after the socket becomes writable, SO_ERROR
        // tells whether it succeeded.
        if (errno == EINPROGRESS) {
            int soError = 0;
            socklen_t size = sizeof soError;
            if (!WaitFor(fd, POLLOUT, deadline)) {
                error = path + ": connection not accepted" + within;
                return false;
            }
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) != 0) soError = errno;
            if (soError == 0) break;
            error = path + ": cannot connect: " + std::strerror(soError);
            return false;
        }
        if (errno != EAGAIN) {
            error = path + ": cannot connect: " + std::strerror(errno);
            return false;
        }
        const int left = MsLeft(deadline);
        if (left == 0) {
            error = path + ": connection not accepted" + within + " (the stand-in's queue is full)";
            return false;
        }
        ::poll(nullptr, 0, std::min(left, kConnectRetryMs));
    }

    const std::string line = command + "\n";
    for (size_t sent = 0; sent < line.size();) {
        // MSG_NOSIGNAL makes a closed peer produce an EPIPE error instead of raising SIGPIPE.
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(fd, POLLOUT, deadline)) {
                error = path + ": command not taken" + within;
                return false;
            }
        } else if (n < 0 && errno != EINTR) {
            error = path + ": cannot send the command: " + std::strerror(errno);
            return false;
        }
    }

    std::string got;
    for (;;) {
        if (const auto nl = got.find('\n'); nl != std::string::npos) {
            // The answer stops at the first newline; that newline and anything received after it
            // are dropped.
            answer = got.substr(0, nl);
            return true;
        }
        if (!WaitFor(fd, POLLIN, deadline)) {
            error = path + (got.empty() ? ": no answer" : ": answer not complete") + within;
            return false;
        }
        char buf[4096];
        const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
        if (r < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (r < 0) {
            error = path + ": cannot read the answer: " + std::strerror(errno);
            return false;
        }
        if (r == 0) {
            error =
                path + (got.empty() ? ": closed without an answer" : ": closed in the middle of the answer");
            return false;
        }
        got.append(buf, static_cast<size_t>(r));
        // Reading stops with an error once more than 64 KiB has arrived with no newline.
        if (got.size() > 65536) {
            error = path + ": answer too long";
            return false;
        }
    }
}

} // namespace simpeer
