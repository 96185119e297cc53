// nvx-simpeer: stands in for the flight simulator and its FSUIPC server on a Unix domain socket.
// With a scenario the aircraft flies it; the control socket takes the commands listed in
// control.h, and --ask sends one of them to a running stand-in and prints the answer. SIGTERM,
// SIGINT and SIGHUP end it promptly. The usage (Usage below) is the reference for options and
// exit codes.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rt/program_start.h"
#include "simlink/ipc_transport.h"
#include "tools/cli/tool_cli.h"
#include "tools/simpeer/control.h"
#include "tools/simpeer/flight.h"
#include "tools/simpeer/number_text.h"
#include "tools/simpeer/peer.h"

namespace {

// Prefix for every message this tool prints and for the nvx::cli helpers.
constexpr char kProgram[] = "nvx-simpeer";
// Passed to AskControl. The usage text shows it as 5000 / 1000 = 5 s.
constexpr int kAskTimeoutMs = 5000;
// Shared bounds of --idle-timeout and --control-idle-timeout, enforced through Whole.
constexpr long kMinIdleMs = 100;
// Much longer would overflow the clock's nanoseconds; a day is more than any session needs.
constexpr long kMaxIdleMs = 24L * 3600 * 1000;

// Lets the signal handler reach the server. It is set only while Serve can run, and cleared before
// the server is destroyed or after Listen fails.
simpeer::PeerServer* g_server = nullptr;
// Only asks the server to stop. Serve's poll wakes at least every 50 ms, or on EINTR.
void OnSignal(int) {
    if (g_server) g_server->Stop();
}

// Builds the text from the constants in use, so the defaults and limits it shows follow the code.
// The time scale limit is shown as a whole number.
std::string Usage() {
    const std::string idle = std::to_string(simpeer::kClientIdleTimeout.count());
    const std::string controlIdle = std::to_string(simpeer::kControlIdleTimeout.count());
    const std::string maxScale = std::to_string(static_cast<long>(simpeer::kMaxTimeScale));
    return "usage: nvx-simpeer [--socket PATH] [--sim VERSION] [--scenario FILE] [--control PATH]\n"
           "                   [--timescale N] [--idle-timeout MS] [--control-idle-timeout MS]\n"
           "       nvx-simpeer --ask CONTROLPATH COMMAND...\n"
           "Stands in for the flight simulator: serves its request protocol to nvx on a Unix socket\n"
           "until SIGTERM, SIGINT, SIGHUP or the control command quit.\n"
           "  --socket PATH       the socket nvx connects to (default: $NVX_SIM_SOCKET, else\n"
           "                      $XDG_RUNTIME_DIR/nvx-sim.sock, else /tmp/nvx-sim.sock)\n"
           "  --sim VERSION       7 = FS2004 (default), 8 = FSX\n"
           "  --scenario FILE     the flight to fly (tools/simpeer/scenarios/sample.scn shows every line)\n"
           "  --control PATH      a socket taking one command per line: peek, poke, state, start, pause,\n"
           "                      fault ..., quit\n"
           "  --timescale N       simulator seconds per wall-clock second, above 0, at most " + maxScale +
           "\n"
           "                      (overrides the scenario's)\n"
           "  --idle-timeout MS   drop a client that sends nothing or reads no answer for this long\n"
           "                      (default " +
           idle +
           ")\n"
           "  --control-idle-timeout MS\n"
           "                      the same for a control connection (default " +
           controlIdle +
           ")\n"
           "  --ask CONTROLPATH COMMAND...\n"
           "                      send one command to a running stand-in's control socket and print\n"
           "                      its answer; gives up after " +
           std::to_string(kAskTimeoutMs / 1000) +
           " s\n"
           "  -h, --help          print this help\n"
           "Reads the scenario FILE and, for the default socket, NVX_SIM_SOCKET and XDG_RUNTIME_DIR.\n"
           "Creates the socket files PATH and CONTROLPATH, which must be different files. A path that\n"
           "holds a socket nobody answers on (left by a stand-in that was killed) is replaced; a path\n"
           "that holds anything else (a file, a folder, a symbolic link, a socket another stand-in or\n"
           "program answers on) is left exactly as it is and the stand-in ends at once. When it ends\n"
           "it removes the socket files it made, as long as they are still its own. Keeps no log file:\n"
           "\"nvx-simpeer: serving on PATH\" goes to standard output once it listens, errors to\n"
           "standard error. --ask prints the answer on standard output.\n"
           "Exit codes:\n"
           "  0  ended by SIGTERM, SIGINT, SIGHUP or quit; --ask: answered\n"
           "  1  the scenario could not be read or describes no flight (no start line, a number out\n"
           "     of range), a socket path is taken or a socket could not be made; --ask: the stand-in\n"
           "     could not be reached or gave no answer in time, the answer starts with \"error\", or\n"
           "     it could not be written\n"
           "  2  bad usage\n";
}

// --ask CONTROLPATH COMMAND...: one command to a running stand-in.
int Ask(int argc, char** argv) {
    // argv[1] is "--ask", argv[2] the control path and argv[3] onward the command words. For
    // example, "--ask /tmp/c poke 0x560 1" gives argc 6.
    if (argc < 3) return nvx::cli::BadUsage(kProgram, "--ask needs a control socket path and a command");
    if (argc < 4) return nvx::cli::BadUsage(kProgram, "--ask needs a command after the control socket path");
    if (argv[2][0] == '\0') return nvx::cli::BadUsage(kProgram, "--ask needs a control socket path, not ''");
    // The command words are joined with single spaces: "poke", "0x560" and "1" become "poke 0x560
    // 1".
    std::string command = argv[3];
    for (int i = 4; i < argc; ++i)
        command += std::string(" ") + argv[i];
    // The control socket splits input on newlines, so an embedded CR or LF would read as more than
    // one command.
    if (command.find_first_of("\r\n") != std::string::npos)
        return nvx::cli::BadUsage(kProgram, "--ask takes one command line, not several");
    std::string answer, error;
    if (!simpeer::AskControl(argv[2], command, kAskTimeoutMs, answer, error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 1;
    }
    std::printf("%s\n", answer.c_str());
    // The answer is printed first, and a failed write to standard output then overrides the exit
    // code.
    if (!nvx::cli::OutputWritten(kProgram)) return nvx::cli::kExitOutputLost;
    // A prefix test: "error: bad offset" exits 1, and any other answer exits 0.
    return answer.rfind("error", 0) == 0 ? 1 : 0;
}

// A whole-number option value within [min, max].
bool Whole(const char* text, long min, long max, long& value) {
    // ParseWhole already rejects anything above max, so only min is left to check. Decimal digits
    // only, no sign. With the idle bounds, "50" fails as below 100 and "86400001" fails as above
    // 86400000.
    uint64_t v = 0;
    if (!simpeer::ParseWhole(text, static_cast<uint64_t>(max), /*hex=*/false, v) ||
        v < static_cast<uint64_t>(min))
        return false;
    value = static_cast<long>(v);
    return true;
}

// Whether two paths name the same file: made absolute, with the links among their folders and
// their "." and ".." resolved (the files themselves need not be there).
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // Makes a path comparable. Only its folder is resolved, so a symbolic link at the file itself
    // is compared as it stands, the way ListenOn's lstat sees it.
    auto resolved = [](const std::string& path) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(path, ec);
        // If the path cannot be made absolute, it is compared as it was given.
        if (ec) return fs::path(path);
        const fs::path name = absolute.filename();
        // A path ending in "." or ".." names no file, so it is resolved whole.
        if (name.empty() || name == "." || name == "..") return fs::weakly_canonical(absolute, ec);
        const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
        // For example, "/tmp/../tmp/a.sock" gives folder /tmp plus a.sock, which equals
        // "/tmp/a.sock".
        return ec ? absolute.lexically_normal() : folder / name;
    };
    // Identical text counts as the same file even when resolving fails.
    return a == b || resolved(a) == resolved(b);
}

} // namespace

int main(int argc, char** argv) {
    rt::StartProgram();
    if (nvx::cli::HelpAsked(argc, argv)) return nvx::cli::PrintHelp(kProgram, Usage());
    if (argc >= 2 && std::strcmp(argv[1], "--ask") == 0) return Ask(argc, argv);

    // The default socket path. It is also compared with --control when --socket is not given.
    std::string path = simlink::SimSocketPath();
    std::string scenarioPath, controlPath;
    long sim = simpeer::kSimFs2004;
    // 0 means the option was not given. The check below rejects 0 as a value, so the scenario's
    // own time scale is kept.
    double timeScale = 0;
    long idleMs = simpeer::kClientIdleTimeout.count();
    long controlIdleMs = simpeer::kControlIdleTimeout.count();
    // Chooses the wording of the same-path error below.
    bool socketGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool known = option == "--socket" || option == "--scenario" || option == "--control" ||
                           option == "--sim" || option == "--timescale" || option == "--idle-timeout" ||
                           option == "--control-idle-timeout";
        if (option == "--ask")
            return nvx::cli::BadUsage(kProgram, "--ask comes first and takes no other option");
        // Comes after the --ask test, so a misplaced --ask gets its own message.
        if (!known) return nvx::cli::UnexpectedArgument(kProgram, option);
        if (i + 1 >= argc) return nvx::cli::BadUsage(kProgram, option + " needs a value");
        // Every option takes a value, and this skips past it.
        const char* value = argv[++i];
        const std::string quoted = "'" + std::string(value) + "'";
        if (option == "--socket" || option == "--scenario" || option == "--control") {
            if (value[0] == '\0') return nvx::cli::BadUsage(kProgram, option + " needs a path, not ''");
            (option == "--socket" ? path : option == "--scenario" ? scenarioPath : controlPath) = value;
            if (option == "--socket") socketGiven = true;
        } else if (option == "--sim") {
            if (!Whole(value, 1, 0xFFFF, sim) || sim == simpeer::kLostLinkVersion)
                return nvx::cli::BadUsage(kProgram,
                                          "bad simulator version " + quoted + " (7 = FS2004, 8 = FSX)");
        } else if (option == "--timescale") {
            // ParseNumber already rejects infinities and NaN. The test keeps the value inside (0,
            // kMaxTimeScale].
            if (!simpeer::ParseNumber(value, timeScale) ||
                !(timeScale > 0 && timeScale <= simpeer::kMaxTimeScale))
                return nvx::cli::BadUsage(kProgram, "bad time scale " + quoted + " (above 0, at most " +
                                                        std::to_string(static_cast<long>(simpeer::kMaxTimeScale)) +
                                                        ")");
        } else if (!Whole(value, kMinIdleMs, kMaxIdleMs,
                          option == "--idle-timeout" ? idleMs : controlIdleMs)) {
            // Reached only for the two idle options. Whole writes to idleMs or controlIdleMs as
            // chosen in the condition, and leaves it unchanged on failure.
            return nvx::cli::BadUsage(kProgram, "bad idle time-out " + quoted + " (" +
                                                    std::to_string(kMinIdleMs) + " to " +
                                                    std::to_string(kMaxIdleMs) + " ms)");
        }
    }
    // Checked only when there is a control socket. The simulator path may come from the
    // environment, so it is checked even without --socket.
    if (!controlPath.empty() && SameFile(path, controlPath)) {
        const std::string quoted = "'" + controlPath + "'";
        return nvx::cli::BadUsage(kProgram, socketGiven
                                                ? "--socket and --control name the same path " + quoted
                                                : "--control names the simulator socket's default path " + quoted);
    }
    simpeer::SimPeer peer(static_cast<uint16_t>(sim));
    // Stays null without a scenario. RunControlCommand then gets nullptr, and no step is
    // installed.
    std::unique_ptr<simpeer::Flight> flight;
    if (!scenarioPath.empty()) {
        simpeer::Scenario scenario;
        std::string error;
        if (!simpeer::LoadScenarioFile(scenarioPath, scenario, error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
        // Overrides the scenario's time scale before the flight is built, so Setup().timeScale
        // below already includes it.
        if (timeScale > 0) scenario.timeScale = timeScale;
        flight = std::make_unique<simpeer::Flight>(peer, scenario);
    }
    // These settings must be in place before Listen, because it uses controlPath.
    simpeer::PeerServer server(peer, path);
    server.idleTimeout = std::chrono::milliseconds(idleMs);
    server.controlIdleTimeout = std::chrono::milliseconds(controlIdleMs);
    server.controlPath = controlPath;
    // Captures by reference. peer, server and flight outlive Serve, since they live until main
    // returns.
    server.control = [&](const std::string& line) {
        return simpeer::RunControlCommand(line, peer, server, flight.get());
    };
    // The first step measures from here, so the first advance includes the setup and listening
    // time.
    auto last = std::chrono::steady_clock::now();
    if (flight) {
        server.step = [&] {
            const auto now = std::chrono::steady_clock::now();
            const double wall = std::chrono::duration<double>(now - last).count();
            last = now;
            // The wall-clock gap is scaled to simulator time: 0.05 s at time scale 4 advances the
            // flight by 0.2 s.
            flight->Advance(wall * flight->Setup().timeScale);
        };
    }
    // Caught before the sockets are made: one that comes while they are being made still ends the
    // stand-in through Serve, which returns at once, and its sockets are removed.
    g_server = &server;
    // Empty mask and no SA_RESTART, so a signal interrupts poll with EINTR, which Serve tolerates.
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    std::string error;
    if (!server.Listen(error)) {
        g_server = nullptr;
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 1;
    }
    // Printed only once the sockets listen. The flush matters when standard output is a pipe,
    // where it would otherwise stay buffered.
    std::printf("%s: serving on %s\n", kProgram, path.c_str());
    std::fflush(stdout);
    // Returns after a stop, a quit or a poll error.
    server.Serve();
    // Cleared before the server's destructor runs at return. That destructor removes the socket
    // files still owned.
    g_server = nullptr;
    return 0;
}
