#include "tools/simpeer/control.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace simpeer {

namespace {

bool Offset(const std::string& s, uint32_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(s.c_str(), &end, 0);
    if (*end != '\0' || n >= kTableSize) return false;
    v = static_cast<uint32_t>(n);
    return true;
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
    if (w.empty()) return "error: empty command";
    const std::string& cmd = w[0];
    uint32_t offset = 0;
    bool on = false;
    if (cmd == "peek" && w.size() == 3 && Offset(w[1], offset)) {
        char* end = nullptr;
        const unsigned long size = std::strtoul(w[2].c_str(), &end, 10);
        if (*end != '\0' || size == 0 || size > 4096) return "error: peek OFFSET SIZE (1..4096)";
        std::string out;
        for (uint8_t b : peer.Peek(offset, static_cast<uint32_t>(size))) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", b);
            out += hex;
        }
        return out;
    }
    if (cmd == "poke" && w.size() == 3 && Offset(w[1], offset)) {
        const std::string& hex = w[2];
        if (hex.size() % 2 != 0 || hex.size() > 8192) return "error: poke OFFSET HEXBYTES";
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < hex.size(); i += 2) {
            char* end = nullptr;
            const std::string pair = hex.substr(i, 2);
            const unsigned long b = std::strtoul(pair.c_str(), &end, 16);
            if (*end != '\0') return "error: poke OFFSET HEXBYTES";
            bytes.push_back(static_cast<uint8_t>(b));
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
        Faults f = peer.GetFaults();
        const std::string& kind = w[1];
        if (kind == "silent" && w.size() == 3 && OnOff(w[2], on)) {
            f.silent = on;
        } else if (kind == "answer" && w.size() == 3) {
            if (w[2] == "off") {
                f.answer = 1;
            } else {
                char* end = nullptr;
                const unsigned long n = std::strtoul(w[2].c_str(), &end, 0);
                if (*end != '\0') return "error: fault answer N|off";
                f.answer = static_cast<uint32_t>(n);
            }
        } else if (kind == "version" && w.size() == 3 &&
                   (w[2] == "zero" || w[2] == "wrong" || w[2] == "off")) {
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
            server.DropClients();
            return "ok";
        } else if (kind == "close" && w.size() == 2) {
            server.CloseListener();
            return "ok";
        } else if (kind == "reopen" && w.size() == 2) {
            server.Reopen();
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
    if (path.size() >= sizeof(addr.sun_path)) {
        error = "socket path too long: " + path;
        return false;
    }
    if (command.find('\n') != std::string::npos) {
        error = "one command line at a time";
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const std::string line = command + "\n";
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string got;
    for (;;) {
        if (const auto nl = got.find('\n'); nl != std::string::npos) {
            answer = got.substr(0, nl);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            error = path + ": no answer";
            return false;
        }
        char buf[4096];
        const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
        if (r <= 0) {
            error = path + ": closed without an answer";
            return false;
        }
        got.append(buf, static_cast<size_t>(r));
        if (got.size() > 65536) {
            error = path + ": answer too long";
            return false;
        }
    }
}

} // namespace simpeer
