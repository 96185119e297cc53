// nvx-simpeer: stands in for the flight simulator and its FSUIPC server on a Unix domain socket.
//   nvx-simpeer [--socket PATH] [--sim VERSION] [--scenario FILE] [--control PATH]
//               [--timescale N] [--idle-timeout MS] [--control-idle-timeout MS]
//   nvx-simpeer --ask CONTROLPATH COMMAND...
// VERSION 7 = FS2004, 8 = FSX (default 7). With a scenario the aircraft flies it; the control
// socket takes the commands listed in control.h, and --ask sends one of them to a running
// stand-in and prints the answer. SIGTERM and SIGINT end it promptly.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "simlink/ipc_transport.h"
#include "tools/simpeer/control.h"
#include "tools/simpeer/flight.h"
#include "tools/simpeer/peer.h"

namespace {
simpeer::PeerServer* g_server = nullptr;
void OnSignal(int) {
    if (g_server) g_server->Stop();
}

constexpr char kUsage[] =
    "usage: nvx-simpeer [--socket PATH] [--sim VERSION] [--scenario FILE] [--control PATH]\n"
    "                   [--timescale N] [--idle-timeout MS] [--control-idle-timeout MS]\n"
    "       nvx-simpeer --ask CONTROLPATH COMMAND...\n"
    "  --socket PATH       where nvx connects (default: $NVX_SIM_SOCKET, else the runtime folder)\n"
    "  --sim VERSION       7 = FS2004 (default), 8 = FSX\n"
    "  --scenario FILE     the flight to fly (tools/simpeer/scenarios/sample.scn shows every line)\n"
    "  --control PATH      a socket taking one command per line: peek, poke, state, start, pause,\n"
    "                      fault ..., quit\n"
    "  --timescale N       simulator seconds per wall-clock second (overrides the scenario's)\n"
    "  --idle-timeout MS   drop a client that sends nothing or reads no answer for this long (30000)\n"
    "  --control-idle-timeout MS\n"
    "                      the same for a control connection (60000)\n"
    "  --ask CONTROLPATH COMMAND...\n"
    "                      send one command to a running stand-in's control socket, print its answer\n"
    "                      (exit 1 when it cannot be reached or the answer starts with \"error\")\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// --ask: one command to a running stand-in.
int Ask(int argc, char** argv) {
    if (argc < 4) return Usage();
    std::string command = argv[3];
    for (int i = 4; i < argc; ++i)
        command += std::string(" ") + argv[i];
    std::string answer, error;
    if (!simpeer::AskControl(argv[2], command, 5000, answer, error)) {
        std::fprintf(stderr, "nvx-simpeer: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", answer.c_str());
    return answer.rfind("error", 0) == 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string path = simlink::SimSocketPath();
    std::string scenarioPath, controlPath;
    long sim = simpeer::kSimFs2004;
    double timeScale = 0;
    long idleMs = 30000;
    long controlIdleMs = simpeer::kControlIdleTimeout.count();
    if (argc >= 2 && std::strcmp(argv[1], "--ask") == 0) return Ask(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--socket") == 0 && hasValue) {
            path = argv[++i];
        } else if (std::strcmp(argv[i], "--scenario") == 0 && hasValue) {
            scenarioPath = argv[++i];
        } else if (std::strcmp(argv[i], "--control") == 0 && hasValue) {
            controlPath = argv[++i];
        } else if (std::strcmp(argv[i], "--sim") == 0 && hasValue) {
            sim = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || sim < 1 || sim > 0xFFFF || sim == simpeer::kLostLinkVersion) {
                std::fprintf(stderr, "nvx-simpeer: bad simulator version %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--timescale") == 0 && hasValue) {
            timeScale = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(timeScale > 0 && timeScale <= 1000)) {
                std::fprintf(stderr, "nvx-simpeer: bad time scale %s\n", argv[i]);
                return 2;
            }
        } else if ((std::strcmp(argv[i], "--idle-timeout") == 0 ||
                    std::strcmp(argv[i], "--control-idle-timeout") == 0) &&
                   hasValue) {
            long& ms = std::strcmp(argv[i], "--idle-timeout") == 0 ? idleMs : controlIdleMs;
            ms = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || ms < 100) {
                std::fprintf(stderr, "nvx-simpeer: bad idle time-out %s\n", argv[i]);
                return 2;
            }
        } else {
            return Usage();
        }
    }
    simpeer::SimPeer peer(static_cast<uint16_t>(sim));
    std::unique_ptr<simpeer::Flight> flight;
    if (!scenarioPath.empty()) {
        simpeer::Scenario scenario;
        std::string error;
        if (!simpeer::LoadScenarioFile(scenarioPath, scenario, error)) {
            std::fprintf(stderr, "nvx-simpeer: %s\n", error.c_str());
            return 1;
        }
        if (timeScale > 0) scenario.timeScale = timeScale;
        flight = std::make_unique<simpeer::Flight>(peer, scenario);
    }
    simpeer::PeerServer server(peer, path);
    server.idleTimeout = std::chrono::milliseconds(idleMs);
    server.controlIdleTimeout = std::chrono::milliseconds(controlIdleMs);
    server.controlPath = controlPath;
    server.control = [&](const std::string& line) {
        return simpeer::RunControlCommand(line, peer, server, flight.get());
    };
    auto last = std::chrono::steady_clock::now();
    if (flight) {
        server.step = [&] {
            const auto now = std::chrono::steady_clock::now();
            const double wall = std::chrono::duration<double>(now - last).count();
            last = now;
            flight->Advance(wall * flight->Setup().timeScale);
        };
    }
    std::string error;
    if (!server.Listen(error)) {
        std::fprintf(stderr, "nvx-simpeer: %s\n", error.c_str());
        return 1;
    }
    g_server = &server;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::printf("nvx-simpeer: serving on %s\n", path.c_str());
    std::fflush(stdout);
    server.Serve();
    g_server = nullptr;
    return 0;
}
