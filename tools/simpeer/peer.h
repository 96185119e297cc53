// Stand-in for the simulator's FSUIPC server: an in-memory offset table that answers request
// blocks as the server would, faults that can be switched on to test the client's failure paths,
// and a socket server speaking the transport's wire format to several clients at once.
// Used by the nvx-simpeer program and by the simulator link's tests.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

namespace simpeer {

inline constexpr uint32_t kTableSize = 65536;
inline constexpr int32_t kDefaultFsuipcVersion = 0x39990000;
inline constexpr uint16_t kSimFs2004 = 7;
inline constexpr uint16_t kSimFsx = 8;
// The client reads version 99 as a lost link: the peer never reports it.
inline constexpr uint16_t kLostLinkVersion = 99;

// Switchable misbehaviour of the server.
struct Faults {
    bool silent = false;            // requests are taken but never answered
    uint32_t answer = 1;            // answer value of every exchange
    bool zeroVersions = false;      // 0x3304 and 0x3308 read as 0
    bool wrongVersionMagic = false; // 0x3308 lacks 0xFADE in its high half
    int64_t failOffset = -1;        // exchanges touching this offset are answered with 0
    bool olderWindowName = false;   // the server presents itself only as FS98MAIN
};

class SimPeer {
  public:
    // Seeds 0x3304 with the FSUIPC version and 0x3308 with 0xFADE in the high and the simulator
    // version in the low 16 bits.
    explicit SimPeer(uint16_t simVersion = kSimFs2004, int32_t fsuipcVersion = kDefaultFsuipcVersion);

    // Processes a request block in place: reads fill their data from the table, writes store
    // theirs. Returns the answer value: 1, 0 for a block it cannot walk, or the injected answer.
    uint32_t ProcessBlock(std::span<uint8_t> block);

    // Zeroes every offset but the version fields.
    void Clear();
    void Poke(uint32_t offset, std::span<const uint8_t> bytes);
    void PokeU32(uint32_t offset, uint32_t value);
    void PokeU16(uint32_t offset, uint16_t value);
    uint32_t PeekU32(uint32_t offset) const;
    uint16_t PeekU16(uint32_t offset) const;
    std::vector<uint8_t> Peek(uint32_t offset, uint32_t size) const;
    // The version fields 0x3304..0x330B are read-only for clients; the client's library version
    // written to 0x330A is kept aside (-1 until one arrives).
    int32_t ClientLibraryVersion() const;

    Faults GetFaults() const;
    void SetFaults(const Faults& f);
    // True once since the last call when a client wrote the position words 0x0560..0x056F.
    bool TakePositionWritten();
    uint64_t Exchanges() const;

  private:
    mutable std::mutex mutex_; // the socket server may run on its own thread
    std::array<uint8_t, kTableSize> table_{};
    int32_t clientLibraryVersion_ = -1;
    Faults faults_;
    bool positionWritten_ = false;
    uint64_t exchanges_ = 0;
};

// A client of the simulator socket that sends nothing (or leaves an answer unread) for this long is
// dropped.
inline constexpr std::chrono::milliseconds kClientIdleTimeout{30000};

// A control connection that sends no command for this long is closed: a user's connections
// left open would otherwise use up the process's descriptors.
inline constexpr std::chrono::milliseconds kControlIdleTimeout{60000};

// Serves one peer on a Unix domain socket to any number of clients until Stop(). A client that
// sends nothing for idleTimeout (control clients: controlIdleTimeout), or leaves an answer unread
// for that long, is dropped; so is any client with more than 1 MiB of answers unread. While the
// process has no descriptor left, new connections wait unaccepted until one closes; the clients
// already connected are served meanwhile. A step function, when set, runs about every 50 ms on the
// serving thread (the flight).
class PeerServer {
  public:
    PeerServer(SimPeer& peer, std::string socketPath);
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // Binds and listens on the socket path and, when set, the control path. A path may hold a
    // stale socket (nobody answers on it), which is replaced; anything else there (a file, a folder,
    // a link, a socket another program answers on) is left as it is and Listen fails with a
    // one-line reason naming the path, removing any socket it made. The destructor (and
    // CloseListener) removes only the socket files this server made and that are still its own.
    bool Listen(std::string& error);
    // Runs until Stop() is called from another thread (or a signal handler).
    void Serve();
    void Stop() { stop_ = true; }

    std::chrono::milliseconds idleTimeout = kClientIdleTimeout;
    std::chrono::milliseconds controlIdleTimeout = kControlIdleTimeout;
    std::function<void()> step;
    // A control line from the control socket; the answer goes back to that connection.
    std::function<std::string(const std::string&)> control;
    std::string controlPath; // empty: no control socket

    // Fault actions, safe from another thread: drop every client now; stop listening (the simulator
    // is gone, reconnections fail); listen again.
    void DropClients() { dropClients_ = true; }
    void CloseListener() { closeListener_ = true; }
    void Reopen() { reopen_ = true; }
    // Listens again now, a close asked for before done first, under Listen's rule for the socket
    // path: false with the reason when it holds anything but a stale socket, left as it is. On the
    // serving thread (a control command) or while Serve does not run.
    bool ListenAgain(std::string& error);
    int ClientCount() const { return clientCount_; }

    // One client's input arriving in these pieces, answered as Serve answers it but without a
    // socket: the answer bytes queued for the client, and whether it would be dropped. Lets the fuzz
    // target reach the request reader.
    std::vector<uint8_t> AnswerInput(bool controlClient, const std::vector<std::vector<uint8_t>>& pieces,
                                     bool& dropped);

  private:
    struct Client;
    // A listening socket and the identity of the file it was bound to: at the end the path is
    // removed only while it still names that file, not one put there since by someone else.
    struct OwnSocket {
        int fd = -1;
        dev_t dev = 0;
        ino_t ino = 0;
    };
    static bool ListenOn(const std::string& path, OwnSocket& socket, std::string& error);
    static void CloseOwn(const std::string& path, OwnSocket& socket);
    bool OpenListener(std::string& error);
    void CloseListenerNow();
    void HandleInput(Client& c);

    SimPeer& peer_;
    std::string path_;
    OwnSocket listener_;
    OwnSocket controlListener_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> dropClients_{false};
    std::atomic<bool> closeListener_{false};
    std::atomic<bool> reopen_{false};
    std::atomic<int> clientCount_{0};
};

} // namespace simpeer
