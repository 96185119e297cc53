// The stand-in program as a user meets it: its help and bad usage, --ask against a stand-in and
// against control sockets that misbehave (each given up within its limit), how long a control
// connection is kept open, busy or quiet, the paths it is given for its sockets (nothing but a
// stale socket is replaced, only its own sockets are removed, `fault reopen` follows the same
// rule), scenarios that describe no flight, a flight across 180 degrees, the pace of its clock,
// its numbers in a language that writes a decimal comma, and its limit of a tank.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/simlink/live_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/scratch_folder.h"
#include "tools/simpeer/control.h"
#include "tools/simpeer/peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for any busy machine; the program's own limits are far shorter.
constexpr int kOuterBoundMs = 60000;

std::string Exe() {
    const char* bin = std::getenv("NVX_BIN_DIR");
    return std::string(bin ? bin : "bin") + "/nvx-simpeer";
}

QStringList Args(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    return list;
}

struct Outcome {
    bool finished = false;
    int exitCode = -1;
    std::string out, err;
};

// Waits for a started program to end (killed past the bound) and collects what it wrote.
Outcome Finish(QProcess& p, int boundMs = kOuterBoundMs) {
    Outcome o;
    o.finished = p.waitForFinished(boundMs);
    if (!o.finished) {
        p.kill();
        p.waitForFinished(kOuterBoundMs);
    }
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = p.readAllStandardOutput().toStdString();
    o.err = p.readAllStandardError().toStdString();
    return o;
}

Outcome RunPeer(const std::vector<std::string>& args, const char* stdoutFile = nullptr) {
    QProcess p;
    if (stdoutFile) p.setStandardOutputFile(stdoutFile);
    p.start(QString::fromStdString(Exe()), Args(args));
    return Finish(p);
}

std::string BadUsage(const std::string& what) {
    return "nvx-simpeer: " + what + "\nTry 'nvx-simpeer --help' for more information.\n";
}

// One line written to fd.
bool SendLine(int fd, const std::string& line) {
    const std::string out = line + "\n";
    return ::send(fd, out.data(), out.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(out.size());
}

// The next line from fd without its end; empty when the peer closed or nothing came within the bound.
std::string ReadLine(int fd) {
    std::string line;
    const auto giveUp = Clock::now() + milliseconds(kOuterBoundMs);
    char ch = 0;
    while (Clock::now() < giveUp) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        if (::recv(fd, &ch, 1, 0) != 1) return {};
        if (ch == '\n') return line;
        line += ch;
    }
    return {};
}

// Waits until the peer closes fd (true), or the bound passes (false).
bool ClosedWithin(int fd, milliseconds bound) {
    const auto giveUp = Clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::ceil<milliseconds>(giveUp - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) > 0) {
            char byte;
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) return true;
        }
    }
}

int Listener(const std::string& path, int backlog) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(SimPeerCommandLine, HelpAndBadUsageFollowTheToolsConvention) {
    const Outcome help = RunPeer({"--help"});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    for (const char* line : {
             "usage: nvx-simpeer [--socket PATH] [--sim VERSION] [--scenario FILE] [--control PATH]\n",
             "       nvx-simpeer --ask CONTROLPATH COMMAND...\n",
             "$NVX_SIM_SOCKET, else\n                      $XDG_RUNTIME_DIR/nvx-sim.sock, else "
             "/tmp/nvx-sim.sock)\n",
             "  --idle-timeout MS   drop a client that sends nothing or reads no answer for this long\n"
             "                      (default 30000)\n",
             "  --control-idle-timeout MS\n"
             "                      the same for a control connection (default 60000)\n",
             "its answer; gives up after 5 s\n",
             "Reads the scenario FILE and, for the default socket, NVX_SIM_SOCKET and XDG_RUNTIME_DIR.\n",
             "Keeps no log file",
             "Creates the socket files PATH and CONTROLPATH, which must be different files. A path that\n"
             "holds a socket nobody answers on (left by a stand-in that was killed) is replaced;",
             "When it ends\nit removes the socket files it made, as long as they are still its own.",
             "Exit codes:\n  0  ",
             "  2  bad usage\n",
         })
        EXPECT_NE(help.out.find(line), std::string::npos) << "the help lacks: " << line;

    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string err; // standard output is the help for exit code 0, else empty
    } rows[] = {
        {"-h", {"-h"}, 0, ""},
        {"-h after options", {"--socket", "/tmp/x.sock", "-h"}, 0, ""},
        {"--help after --ask", {"--ask", "--help"}, 0, ""},
        {"unknown option", {"--bogus"}, 2, BadUsage("unknown option '--bogus'")},
        {"stray argument", {"--sim", "8", "stray"}, 2, BadUsage("unexpected argument 'stray'")},
        {"missing value", {"--control"}, 2, BadUsage("--control needs a value")},
        {"empty path", {"--socket", ""}, 2, BadUsage("--socket needs a path, not ''")},
        {"lost-link version",
         {"--sim", "99"},
         2,
         BadUsage("bad simulator version '99' (7 = FS2004, 8 = FSX)")},
        {"version not a number",
         {"--sim", "7x"},
         2,
         BadUsage("bad simulator version '7x' (7 = FS2004, 8 = FSX)")},
        {"time scale 0", {"--timescale", "0"}, 2, BadUsage("bad time scale '0' (above 0, at most 1000)")},
        {"time scale followed by text",
         {"--timescale", "8x"},
         2,
         BadUsage("bad time scale '8x' (above 0, at most 1000)")},
        {"idle time too short",
         {"--idle-timeout", "99"},
         2,
         BadUsage("bad idle time-out '99' (100 to 86400000 ms)")},
        {"idle time beyond the clock",
         {"--control-idle-timeout", "99999999999999999999"},
         2,
         BadUsage("bad idle time-out '99999999999999999999' (100 to 86400000 ms)")},
        {"--ask alone", {"--ask"}, 2, BadUsage("--ask needs a control socket path and a command")},
        {"--ask without a command",
         {"--ask", "/tmp/x.ctl"},
         2,
         BadUsage("--ask needs a command after the control socket path")},
        {"--ask with two lines",
         {"--ask", "/tmp/x.ctl", "state\nquit"},
         2,
         BadUsage("--ask takes one command line, not several")},
        {"--ask after options",
         {"--sim", "8", "--ask", "/tmp/x.ctl", "state"},
         2,
         BadUsage("--ask comes first and takes no other option")},
        {"scenario missing",
         {"--scenario", "/nonexistent/x.scn"},
         1,
         "nvx-simpeer: /nonexistent/x.scn: cannot be read: No such file or directory\n"},
        {"nothing listening",
         {"--ask", "/nonexistent/x.ctl", "state"},
         1,
         "nvx-simpeer: /nonexistent/x.ctl: cannot connect: No such file or directory\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Outcome o = RunPeer(r.args);
        ASSERT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, r.exitCode);
        EXPECT_EQ(o.out, r.exitCode == 0 ? help.out : "");
        EXPECT_EQ(o.err, r.err);
    }
    EXPECT_EQ(RunPeer({"--help"}, "/dev/full").exitCode, 1) << "help that could not be written";
}

// A control socket that accepts, waits for the command line and writes `reply` (maybe nothing),
// then hangs up or stays connected, silent.
class OddControl {
  public:
    OddControl(const std::string& path, std::string reply, bool hangUp)
        : fd_(Listener(path, 16)), reply_(std::move(reply)), hangUp_(hangUp) {
        if (fd_ >= 0 && ::pipe(stop_) == 0) thread_ = std::thread([this] { Serve(); });
    }
    ~OddControl() {
        if (thread_.joinable()) {
            ::close(stop_[1]);
            thread_.join();
            ::close(stop_[0]);
        }
        for (int fd : kept_)
            ::close(fd);
        if (fd_ >= 0) ::close(fd_);
    }
    bool Ready() const { return thread_.joinable(); }

  private:
    // Waits for fd to be readable; false once stopped.
    bool Wait(int fd) const {
        pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        return ::poll(p, 2, -1) > 0 && !(p[1].revents & (POLLIN | POLLHUP));
    }
    void Serve() {
        while (Wait(fd_)) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            kept_.push_back(c);
            for (char ch = 0; ch != '\n';)
                if (!Wait(c) || ::recv(c, &ch, 1, 0) != 1) return;
            ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            if (hangUp_) ::shutdown(c, SHUT_RDWR);
        }
    }
    int fd_;
    std::string reply_;
    bool hangUp_;
    int stop_[2] = {-1, -1};
    std::vector<int> kept_;
    std::thread thread_;
};

// However the control socket behaves, --ask ends within its 5 s and says why in one line.
TEST(SimPeerAsk, GivesUpInTimeHoweverTheControlSocketBehaves) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    // A listener that never accepts, its queue filled up.
    const std::string full = dir.Path("full.ctl");
    const int fullFd = Listener(full, 0);
    ASSERT_GE(fullFd, 0);
    std::vector<int> queued;
    for (int fd = 0; queued.size() < 64 && (fd = simlink::ConnectUnix(full, /*nonBlocking=*/true)) >= 0;)
        queued.push_back(fd);
    ASSERT_LT(queued.size(), 64u) << "the queue never filled";
    const std::string unaccepted = dir.Path("unaccepted.ctl");
    const int unacceptedFd = Listener(unaccepted, 16);
    ASSERT_GE(unacceptedFd, 0);
    OddControl silent(dir.Path("silent.ctl"), "", false), partial(dir.Path("partial.ctl"), "no fli", false),
        cut(dir.Path("cut.ctl"), "no fli", true), mute(dir.Path("mute.ctl"), "", true);
    ASSERT_TRUE(silent.Ready() && partial.Ready() && cut.Ready() && mute.Ready());

    const struct {
        const char* name;
        std::string path;
        std::string why;
    } rows[] = {
        {"listen queue full", full, "connection not accepted within 5 s (the stand-in's queue is full)"},
        {"never accepted", unaccepted, "no answer within 5 s"},
        {"accepted, never answered", dir.Path("silent.ctl"), "no answer within 5 s"},
        {"part of an answer, then silence", dir.Path("partial.ctl"), "answer not complete within 5 s"},
        {"part of an answer, then a hang-up", dir.Path("cut.ctl"), "closed in the middle of the answer"},
        {"hung up without an answer", dir.Path("mute.ctl"), "closed without an answer"},
    };
    // All at once: the rows wait out their limits side by side.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const auto& r : rows) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QString::fromStdString(Exe()), Args({"--ask", r.path, "state"}));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const Outcome o = Finish(*runs[i]);
        EXPECT_TRUE(o.finished) << "still waiting after " << kOuterBoundMs / 1000 << " s";
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "nvx-simpeer: " + rows[i].path + ": " + rows[i].why + "\n");
    }
    for (int fd : queued)
        ::close(fd);
    ::close(fullFd);
    ::close(unacceptedFd);
}

// The program started without a scenario and with its default control idle time: start is
// refused and the stand-in serves on; an answer that cannot be written fails --ask; a control
// connection quiet for well over six seconds is still answered; quit ends it.
TEST(SimPeerProgram, WithoutAFlightStartIsRefusedAndAQuietControlConnectionIsKept) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string sock = dir.Path("sim.sock"), ctl = dir.Path("sim.ctl");
    QProcess peer;
    peer.start(QString::fromStdString(Exe()), Args({"--socket", sock, "--control", ctl}));
    int quiet = -1;
    for (const auto giveUp = Clock::now() + milliseconds(kOuterBoundMs);
         quiet < 0 && Clock::now() < giveUp;) {
        quiet = simlink::ConnectUnix(ctl);
        if (quiet < 0) std::this_thread::sleep_for(milliseconds(20));
    }
    ASSERT_GE(quiet, 0) << "the stand-in did not start";
    const auto quietSince = Clock::now();

    const struct {
        const char* name;
        std::vector<std::string> command;
        const char* stdoutFile;
        int exitCode;
        std::string out;
        std::string err; // the start of the one line on standard error, if any
    } rows[] = {
        {"start without a flight", {"start"}, nullptr, 1, "error: no flight\n", ""},
        {"served after it", {"state"}, nullptr, 0, "no flight clients 0 exchanges 0\n", ""},
        {"unknown command", {"fly", "away"}, nullptr, 1, "error: unknown command fly\n", ""},
        {"answer to a full disk", {"state"}, "/dev/full", 1, "", "nvx-simpeer: cannot write the output: "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> args{"--ask", ctl};
        args.insert(args.end(), r.command.begin(), r.command.end());
        const Outcome o = RunPeer(args, r.stdoutFile);
        ASSERT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, r.exitCode);
        EXPECT_EQ(o.out, r.out);
        if (r.err.empty())
            EXPECT_EQ(o.err, "");
        else
            EXPECT_TRUE(o.err.rfind(r.err, 0) == 0 && o.err.find('\n') + 1 == o.err.size()) << o.err;
    }

    // Kept open for its idle time of a minute: still open nine seconds after it connected.
    const auto waited = Clock::now() - quietSince;
    EXPECT_FALSE(ClosedWithin(quiet, milliseconds(9000) - std::chrono::duration_cast<milliseconds>(waited)))
        << "closed before nine seconds";
    ASSERT_TRUE(SendLine(quiet, "state"));
    EXPECT_EQ(ReadLine(quiet), "no flight clients 0 exchanges 0");
    ::close(quiet);

    const Outcome quit = RunPeer({"--ask", ctl, "quit"});
    EXPECT_EQ(quit.exitCode, 0) << quit.err;
    EXPECT_EQ(quit.out, "ok\n");
    const Outcome ended = Finish(peer);
    EXPECT_TRUE(ended.finished);
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(ended.out, "nvx-simpeer: serving on " + sock + "\n");
    EXPECT_FALSE(std::filesystem::exists(sock) || std::filesystem::exists(ctl)) << "socket files left behind";
}

// Variables added to a program's environment.
using Environment = std::vector<std::pair<std::string, std::string>>;

// A stand-in started in the background. Start waits until it says it serves (true) or ends
// (false); End waits for its end. Ended if still running when it goes out of scope.
class Background {
  public:
    ~Background() {
        if (process_.state() == QProcess::NotRunning) return;
        Signal(SIGTERM); // its sockets removed, not left in the folder
        process_.waitForFinished(kOuterBoundMs);
    }
    bool Start(const std::vector<std::string>& args, const std::string& workingDir = {},
               const Environment& add = {}) {
        if (!workingDir.empty()) process_.setWorkingDirectory(QString::fromStdString(workingDir));
        if (!add.empty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const auto& [name, value] : add)
                env.insert(QString::fromStdString(name), QString::fromStdString(value));
            process_.setProcessEnvironment(env);
        }
        process_.start(QString::fromStdString(Exe()), Args(args));
        while (out_.find('\n') == std::string::npos && process_.waitForReadyRead(kOuterBoundMs))
            out_ += process_.readAllStandardOutput().toStdString();
        return out_.rfind("nvx-simpeer: serving on ", 0) == 0;
    }
    void Signal(int signal) { ::kill(static_cast<pid_t>(process_.processId()), signal); }
    Outcome End() {
        // Start may have seen it end already.
        const bool ended = process_.state() == QProcess::NotRunning && process_.error() != QProcess::FailedToStart;
        Outcome o = Finish(process_);
        o.finished = o.finished || ended;
        o.out = out_ + o.out;
        return o;
    }

  private:
    QProcess process_;
    std::string out_;
};

bool IsSocket(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool Gone(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// The paths given for the sockets: only a stale socket is replaced; a file, a folder, a link or a
// socket another stand-in answers on is refused and left exactly as it was, and the refused run
// leaves no socket of its own behind. One path for both sockets is bad usage.
TEST(SimPeerProgram, APathHoldingAnythingButAStaleSocketIsLeftAsItIs) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string notes = dir.Path("notes.txt"), folder = dir.Path("folder"), link = dir.Path("link.sock"),
                      stale = dir.Path("stale.sock"), fresh = dir.Path("fresh.sock"), freshCtl = dir.Path("fresh.ctl"),
                      otherSock = dir.Path("other.sock"), otherCtl = dir.Path("other.ctl");
    dir.Put("notes.txt", "my notes\n");
    dir.Put("linked.txt", "linked notes\n");
    dir.MakeFolder("folder");
    ASSERT_EQ(::symlink(dir.Path("linked.txt").c_str(), link.c_str()), 0);
    const int staleFd = Listener(stale, 1);
    ASSERT_GE(staleFd, 0);
    ::close(staleFd); // its file stays: a socket nobody answers on
    Background other;
    ASSERT_TRUE(other.Start({"--socket", otherSock, "--control", otherCtl}));

    const auto left = [](const std::string& path, const std::string& why) {
        return "nvx-simpeer: " + path + ": " + why + "; left as it is\n";
    };
    const std::string answering = "another program answers on this socket";
    const auto notesKept = [&] { EXPECT_EQ(dir.Get("notes.txt"), "my notes\n"); };
    const auto otherServes = [&] {
        EXPECT_TRUE(IsSocket(otherSock) && IsSocket(otherCtl)) << "the other stand-in's sockets are gone";
        EXPECT_EQ(RunPeer({"--ask", otherCtl, "state"}).out.rfind("no flight clients ", 0), 0u);
        const int fd = simlink::ConnectUnix(otherSock);
        EXPECT_GE(fd, 0) << "the other stand-in's socket does not answer";
        if (fd >= 0) ::close(fd);
    };
    constexpr int kServes = 0;
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string err;
        std::function<void()> after;
        Environment env = {};
    } rows[] = {
        {"a regular file as --socket",
         {"--socket", notes, "--control", freshCtl},
         1,
         left(notes, "is a regular file, not a socket"),
         notesKept},
        {"a regular file as --control",
         {"--socket", fresh, "--control", notes},
         1,
         left(notes, "is a regular file, not a socket"),
         notesKept},
        {"a folder",
         {"--socket", folder, "--control", freshCtl},
         1,
         left(folder, "is a folder, not a socket"),
         [&] { EXPECT_TRUE(std::filesystem::is_directory(folder)); }},
        {"a symbolic link to a file",
         {"--socket", fresh, "--control", link},
         1,
         left(link, "is a symbolic link, not a socket"),
         [&] {
             EXPECT_TRUE(std::filesystem::is_symlink(link));
             EXPECT_EQ(dir.Get("linked.txt"), "linked notes\n");
         }},
        {"another stand-in's socket",
         {"--socket", otherSock, "--control", freshCtl},
         1,
         left(otherSock, answering),
         otherServes},
        {"another stand-in's control socket",
         {"--socket", fresh, "--control", otherCtl},
         1,
         left(otherCtl, answering),
         otherServes},
        {"a stale socket",
         {"--socket", stale, "--control", freshCtl},
         kServes,
         "",
         [&] { EXPECT_TRUE(Gone(stale)) << "the socket made in place of the stale one left behind"; }},
        {"one path for both",
         {"--socket", "both.sock", "--control", "both.sock"},
         2,
         BadUsage("--socket and --control name the same path 'both.sock'"),
         [&] { EXPECT_FALSE(dir.Exists("both.sock")); }},
        {"one file by two names",
         {"--socket", "both.sock", "--control", dir.Path("./both.sock")},
         2,
         BadUsage("--socket and --control name the same path '" + dir.Path("./both.sock") + "'"),
         [&] { EXPECT_FALSE(dir.Exists("both.sock")); }},
        {"--control on the default socket's path",
         {"--control", "both.sock"},
         2,
         BadUsage("--control names the simulator socket's default path 'both.sock'"),
         [&] { EXPECT_FALSE(dir.Exists("both.sock")); },
         {{"NVX_SIM_SOCKET", dir.Path("both.sock")}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Background run;
        const bool served = run.Start(r.args, dir.Root(), r.env);
        EXPECT_EQ(served, r.exitCode == kServes);
        if (served && r.exitCode == kServes) {
            const int fd = simlink::ConnectUnix(r.args[1]);
            EXPECT_GE(fd, 0) << "not served on " << r.args[1];
            if (fd >= 0) ::close(fd);
            EXPECT_EQ(RunPeer({"--ask", r.args[3], "quit"}).out, "ok\n");
        } else if (served) {
            run.Signal(SIGTERM);
        }
        const Outcome o = run.End();
        EXPECT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, r.exitCode);
        EXPECT_EQ(o.out, r.exitCode == kServes ? "nvx-simpeer: serving on " + r.args[1] + "\n" : "");
        EXPECT_EQ(o.err, r.err);
        r.after();
        EXPECT_TRUE(Gone(fresh) && Gone(freshCtl)) << "a socket of this run left behind";
    }
}

// SIGHUP (a closed terminal), SIGINT and SIGTERM end the stand-in with its socket files removed,
// but only those still its own: a file or another stand-in's socket put in the place of its socket
// while it ran stays.
TEST(SimPeerProgram, EndedByASignalItRemovesTheSocketsStillItsOwn) {
    enum class Replaced { No, ByAFile, ByAnotherStandIn };
    const struct {
        const char* name;
        int signal;
        Replaced replaced;
    } rows[] = {
        {"SIGHUP", SIGHUP, Replaced::No},
        {"SIGINT", SIGINT, Replaced::No},
        {"SIGTERM, its socket replaced by a file while it ran", SIGTERM, Replaced::ByAFile},
        {"SIGTERM, its socket replaced by another stand-in's while it ran", SIGTERM,
         Replaced::ByAnotherStandIn},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ScratchFolder dir;
        ASSERT_TRUE(dir.Valid());
        const std::string sock = dir.Path("sim.sock"), ctl = dir.Path("sim.ctl"),
                          otherCtl = dir.Path("other.ctl");
        Background run, other;
        ASSERT_TRUE(run.Start({"--socket", sock, "--control", ctl}));
        ASSERT_EQ(RunPeer({"--ask", ctl, "state"}).out, "no flight clients 0 exchanges 0\n");
        if (r.replaced != Replaced::No) {
            ASSERT_EQ(::unlink(sock.c_str()), 0);
        }
        if (r.replaced == Replaced::ByAFile) dir.Put("sim.sock", "someone else's\n");
        if (r.replaced == Replaced::ByAnotherStandIn) {
            ASSERT_TRUE(other.Start({"--socket", sock, "--control", otherCtl}));
        }
        run.Signal(r.signal);
        const Outcome o = run.End();
        EXPECT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.err, "");
        EXPECT_TRUE(Gone(ctl)) << "its control socket left behind";
        if (r.replaced == Replaced::ByAFile) {
            EXPECT_EQ(dir.Get("sim.sock"), "someone else's\n");
        } else if (r.replaced == Replaced::ByAnotherStandIn) {
            EXPECT_TRUE(IsSocket(sock)) << "the other stand-in's socket removed";
            const int fd = simlink::ConnectUnix(sock);
            EXPECT_GE(fd, 0) << "the other stand-in no longer reached";
            if (fd >= 0) ::close(fd);
            EXPECT_EQ(RunPeer({"--ask", otherCtl, "quit"}).out, "ok\n");
            EXPECT_EQ(other.End().exitCode, 0);
        } else {
            EXPECT_TRUE(Gone(sock)) << "its socket left behind";
        }
    }
}

// Waits until done() holds, looking every few milliseconds; false once the outer bound passed.
bool Eventually(const std::function<bool()>& done) {
    for (const auto giveUp = Clock::now() + milliseconds(kOuterBoundMs); !done();) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

// After `fault close`, `fault reopen` listens again only where a start would: in place of nothing or
// of a stale socket. Onto a file or another stand-in's socket it answers why it cannot, --ask exits
// 1, and the path stays as it is, also when the stand-in ends.
TEST(SimPeerProgram, FaultReopenListensOnlyWhereAStartWould) {
    enum class There { Nothing, AStaleSocket, AFile, AnotherStandIn };
    const auto refused = [](const std::string& path, const std::string& why) {
        return "error: cannot listen: " + path + ": " + why + "; left as it is\n";
    };
    const struct {
        const char* name;
        There there;
        bool listens;
    } rows[] = {
        {"nothing", There::Nothing, true},
        {"a stale socket", There::AStaleSocket, true},
        {"a regular file", There::AFile, false},
        {"another stand-in's socket", There::AnotherStandIn, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ScratchFolder dir;
        ASSERT_TRUE(dir.Valid());
        const std::string sock = dir.Path("sim.sock"), ctl = dir.Path("sim.ctl"),
                          otherCtl = dir.Path("other.ctl");
        Background run, other;
        ASSERT_TRUE(run.Start({"--socket", sock, "--control", ctl}));
        ASSERT_EQ(RunPeer({"--ask", ctl, "fault close"}).out, "ok\n");
        ASSERT_TRUE(Eventually([&] { return Gone(sock); })) << "still listening after fault close";
        if (r.there == There::AStaleSocket) {
            const int fd = Listener(sock, 1);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        if (r.there == There::AFile) dir.Put("sim.sock", "my notes\n");
        if (r.there == There::AnotherStandIn) {
            ASSERT_TRUE(other.Start({"--socket", sock, "--control", otherCtl}));
        }

        const Outcome o = RunPeer({"--ask", ctl, "fault reopen"});
        EXPECT_EQ(o.exitCode, r.listens ? 0 : 1);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.out, r.listens                 ? "ok\n"
                         : r.there == There::AFile ? refused(sock, "is a regular file, not a socket")
                                                   : refused(sock, "another program answers on this socket"));
        const int fd = simlink::ConnectUnix(sock);
        EXPECT_EQ(fd >= 0, r.listens || r.there == There::AnotherStandIn) << "reached on its socket path";
        if (fd >= 0) ::close(fd);

        EXPECT_EQ(RunPeer({"--ask", ctl, "quit"}).out, "ok\n");
        EXPECT_EQ(run.End().exitCode, 0);
        if (r.listens) {
            EXPECT_TRUE(Gone(sock)) << "its socket left behind";
        }
        if (r.there == There::AFile) {
            EXPECT_EQ(dir.Get("sim.sock"), "my notes\n");
        }
        if (r.there == There::AnotherStandIn) {
            EXPECT_TRUE(IsSocket(sock)) << "the other stand-in's socket removed";
            EXPECT_EQ(RunPeer({"--ask", otherCtl, "state"}).out.rfind("no flight clients ", 0), 0u);
            EXPECT_EQ(RunPeer({"--ask", otherCtl, "quit"}).out, "ok\n");
            EXPECT_EQ(other.End().exitCode, 0);
        }
    }
}

// A scenario that says nowhere where the flight begins, or holds a number the flight cannot use, is
// refused in one line before any socket is made.
TEST(SimPeerProgram, AScenarioThatDescribesNoFlightIsRefused) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string needs = "the scenario needs 'start LAT LON ELEVATION HEADING PARKSECONDS'";
    const std::string start = "start -17.7553 177.4431 59 63 0\n";
    enum class Kind { File, Folder, Missing };
    const struct {
        const char* name;
        Kind kind;
        std::string text;
        std::string why;
    } rows[] = {
        {"an empty file", Kind::File, "", "empty: " + needs},
        {"only comments", Kind::File, "# Nadi to Apia\n\n   # to be written\n", "empty: " + needs},
        {"no start line", Kind::File, "cruise 12000 250\nland -13.83 -172.008 58\n", "no start line: " + needs},
        {"a folder", Kind::Folder, "", "is a folder, not a scenario file"},
        {"a missing file", Kind::Missing, "", "cannot be read: No such file or directory"},
        {"an elevation past the range",
         Kind::File,
         "start -17.7553 177.4431 20000 63 0\n",
         "line 1: start LAT LON ELEVATION HEADING PARKSECONDS (elevation -1500 to 15000 feet)"},
        {"a cruise altitude past the range",
         Kind::File,
         start + "cruise 90000 250\n",
         "line 2: cruise ALTITUDE TAS (500 to 60000 feet, above 0 to 1000 knots)"},
        {"a speed past the range", Kind::File, start + "rotate 5000\n",
         "line 2: rotate VALUE (above 0, at most 300 knots)"},
        {"a timescale beyond --timescale's", Kind::File, start + "timescale 5000\n",
         "line 2: timescale VALUE (above 0, at most 1000)"},
        {"a number followed by text", Kind::File, "start -17.7553 177.4431 59 63 8x\n",
         "line 1: start LAT LON ELEVATION HEADING PARKSECONDS (elevation -1500 to 15000 feet)"},
    };
    // All at once, within one outer bound: a stand-in that wrongly serves is ended by it.
    const auto giveUp = Clock::now() + milliseconds(kOuterBoundMs);
    std::vector<std::unique_ptr<QProcess>> runs;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string name = std::to_string(i) + ".scn";
        if (rows[i].kind == Kind::File) dir.Put(name, rows[i].text);
        if (rows[i].kind == Kind::Folder) dir.MakeFolder(name);
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QString::fromStdString(Exe()),
                           Args({"--socket", dir.Path(std::to_string(i) + ".sock"), "--scenario", dir.Path(name)}));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto left = std::chrono::ceil<milliseconds>(giveUp - Clock::now()).count();
        const Outcome o = Finish(*runs[i], static_cast<int>(std::max<long long>(left, 0)));
        EXPECT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "nvx-simpeer: " + dir.Path(std::to_string(i) + ".scn") + ": " + rows[i].why + "\n");
        EXPECT_FALSE(dir.Exists(std::to_string(i) + ".sock")) << "a socket made";
    }
}

// The sample's flight moved to the Pacific: from Nadi to Apia, across 180 degrees.
constexpr char kNadiApia[] = R"(# Nadi to Apia across 180 degrees, the sample's aircraft.
utc 02:00:00
localoffset 12
timescale 1000
start -17.7553 177.4431 59 63 8   # heading for the first waypoint, so every leg goes east
rotate 140
cruise 12000 250
climb 2000
descent 1500
waypoint -17.0 179.0
waypoint -15.5 -178.5
waypoint -14.5 -174.0
land -13.8300 -172.0080 58
tank 600 700
tank 600 700
tank 300 400
burn 700
wind 240 18
magvar 12
com1 119.90
weather 25 14 6 1016
)";

// Degrees east from `from` to `to`, the short way round.
double EastOf(double from, double to) {
    return std::fmod(to - from + 540, 360) - 180;
}

// The bytes of a `peek` answer; empty when it is not hexadecimal digits.
std::vector<uint8_t> PeekedBytes(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        uint8_t b = 0;
        if (std::from_chars(hex.data() + i, hex.data() + i + 2, b, 16).ptr != hex.data() + i + 2) return {};
        bytes.push_back(b);
    }
    return hex.size() % 2 == 0 ? bytes : std::vector<uint8_t>{};
}

// The longitude served to nvx: the simulator's 64-bit whole turn at 0x0568, as `peek` shows it.
bool ServedLongitude(const std::string& hex, double& lon) {
    const std::vector<uint8_t> bytes = PeekedBytes(hex);
    if (bytes.size() != 8) return false;
    uint64_t units = 0;
    for (int i = 7; i >= 0; --i)
        units = units << 8 | bytes[i];
    lon = static_cast<double>(static_cast<int64_t>(units)) * 360 / 18446744073709551616.0;
    return true;
}

// The phase and position of a `state` answer ("phase P lat X lon Y ..."), its numbers read with a
// period whatever this process's locale.
bool StatePosition(const std::string& state, std::string& phase, double& lat, double& lon) {
    std::istringstream in(state);
    std::string words[6];
    for (std::string& w : words)
        if (!(in >> w)) return false;
    const auto number = [](const std::string& text, double& v) {
        return std::from_chars(text.data(), text.data() + text.size(), v).ptr == text.data() + text.size();
    };
    phase = words[1];
    return words[0] == "phase" && words[2] == "lat" && words[4] == "lon" && number(words[3], lat) &&
           number(words[5], lon);
}

// Flown at the highest time scale, the flight from Nadi to Apia goes east all the way, its
// longitude (served and in `state`) always within -180..180, and lands at its landing point.
TEST(SimPeerProgram, FliesAcross180DegreesTheShortWayAndLands) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    dir.Put("nadi-apia.scn", kNadiApia);
    const std::string ctl = dir.Path("sim.ctl");
    Background run;
    ASSERT_TRUE(run.Start({"--socket", dir.Path("sim.sock"), "--control", ctl, "--scenario",
                           dir.Path("nadi-apia.scn")}));
    const int fd = simlink::ConnectUnix(ctl);
    ASSERT_GE(fd, 0);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    const double startLon = 177.4431, landLat = -13.8300, landLon = -172.0080;
    double lastLon = startLon, eastward = 0, lat = 0, lon = 0;
    std::string phase;
    int samples = 0;
    for (const auto giveUp = Clock::now() + milliseconds(4 * kOuterBoundMs);
         phase != "arrived" && Clock::now() < giveUp; ++samples) {
        ASSERT_TRUE(SendLine(fd, "peek 0x0568 8"));
        const std::string hex = ReadLine(fd);
        double served = 0;
        ASSERT_TRUE(ServedLongitude(hex, served)) << hex;
        ASSERT_TRUE(SendLine(fd, "state"));
        const std::string state = ReadLine(fd);
        ASSERT_TRUE(StatePosition(state, phase, lat, lon)) << state;
        ASSERT_TRUE(served >= -180 && served <= 180) << "served longitude " << served;
        ASSERT_TRUE(lon >= -180 && lon <= 180) << state;
        const double step = EastOf(lastLon, served);
        ASSERT_GE(step, -1e-6) << "went west from " << lastLon << " to " << served << " (" << state << ")";
        eastward += step;
        lastLon = served;
    }
    EXPECT_EQ(phase, "arrived") << "after " << samples << " looks";
    EXPECT_NEAR(startLon + eastward, landLon + 360, 0.05) << "degrees flown east";
    const double northNm = (lat - landLat) * 60, eastNm = EastOf(landLon, lon) * 60 * std::cos(landLat * std::numbers::pi / 180);
    // It touches down within 0.6 NM of the point and rolls on for two miles or so.
    EXPECT_LT(std::hypot(northNm, eastNm), 3) << "landed away from the landing point: lat " << lat << " lon "
                                                 << lon;
    EXPECT_EQ(RunPeer({"--ask", ctl, "quit"}).out, "ok\n");
    EXPECT_EQ(run.End().exitCode, 0);
}

// The simulator's clock runs at the wall clock's pace times the timescale, fractions of a second
// included, as this test measures it over a few seconds at two time scales: from one change of the
// served UTC second to the one some seconds on.
TEST(SimPeerProgram, TheSimulatorClockKeepsPaceWithTheWallClockTimesTheTimescale) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    dir.Put("parked.scn", "start 47.0 8.0 1000 90 0\ngate 1440\nutc 12:00:00\n");
    const struct {
        const char* timescale;
        int simulatorSeconds; // three seconds of wall clock each
    } rows[] = {{"1", 3}, {"4", 12}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("timescale ") + r.timescale);
        const std::string ctl = dir.Path(std::string(r.timescale) + ".ctl");
        Background run;
        ASSERT_TRUE(run.Start({"--socket", dir.Path(std::string(r.timescale) + ".sock"), "--control", ctl,
                               "--scenario", dir.Path("parked.scn"), "--timescale", r.timescale}));
        const int fd = simlink::ConnectUnix(ctl);
        ASSERT_GE(fd, 0);
        // Served at 0x0238: local hour and minute, then UTC second, hour and minute.
        const auto utcSeconds = [fd] {
            const std::vector<uint8_t> b =
                SendLine(fd, "peek 0x0238 5") ? PeekedBytes(ReadLine(fd)) : std::vector<uint8_t>{};
            return b.size() == 5 ? b[3] * 3600 + b[4] * 60 + b[2] : -1;
        };
        const int first = utcSeconds();
        ASSERT_GE(first, 0);
        int from = first, to = first;
        ASSERT_TRUE(Eventually([&] { return (from = utcSeconds()) != first; }));
        const auto fromAt = Clock::now();
        ASSERT_TRUE(Eventually([&] { return (to = utcSeconds()) >= from + r.simulatorSeconds || to < 0; }));
        const double wall = std::chrono::duration<double>(Clock::now() - fromAt).count();
        ::close(fd);
        const double due = (to - from) / std::stod(r.timescale);
        // Late looks on a busy machine lengthen or shorten the span by some tenths of a second.
        EXPECT_GT(wall, due * 0.6) << to - from << " simulator seconds in " << wall << " s";
        EXPECT_LT(wall, due * 1.6) << to - from << " simulator seconds in " << wall << " s";
        EXPECT_EQ(RunPeer({"--ask", ctl, "quit"}).out, "ok\n");
        EXPECT_EQ(run.End().exitCode, 0);
    }
}

// Run in a language that writes a decimal comma, the stand-in reads its scenario and --timescale
// and answers as in the C locale.
TEST(SimPeerProgram, ItsNumbersAreTheSameInACommaLocale) {
    std::string why;
    const Environment comma = testsupport::CommaLocaleEnvironment(&why);
    ASSERT_FALSE(comma.empty()) << why;
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    dir.Put("fractions.scn", "start 47.5 8.25 1000.25 90.5 2.5\ngate 1440\ntank 10.3 20.5\nutc 12:00:00\n"
                             "localoffset 5.5\n");
    const struct {
        const char* name;
        Environment env;
    } rows[] = {{"C", {{"LC_ALL", "C"}}}, {"de_DE.UTF-8", comma}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string ctl = dir.Path("sim.ctl");
        Background run;
        ASSERT_TRUE(run.Start({"--socket", dir.Path("sim.sock"), "--control", ctl, "--scenario",
                               dir.Path("fractions.scn"), "--timescale", "2.5"},
                              {}, r.env))
            << run.End().err;
        EXPECT_EQ(
            RunPeer({"--ask", ctl, "state"}).out,
            "phase parked lat 47.50000 lon 8.25000 alt 1000 hdg 90.5 gs 0 fuel 10.3 clients 0 exchanges 0\n");
        EXPECT_EQ(RunPeer({"--ask", ctl, "peek 0x0238 2"}).out, "111e\n") << "local time 17:30";
        EXPECT_EQ(RunPeer({"--ask", ctl, "quit"}).out, "ok\n");
        EXPECT_EQ(run.End().exitCode, 0);
    }
}

// A tank beyond the stand-in's limit is refused with the tank line's form; seven full tanks at the
// limit reach nvx and `state` as the scenario gives them: each level a full tank, each capacity
// its gallons, the fuel their sum. A command's number followed by text is refused.
TEST(SimPeerProgram, TanksAreHeldToItsLimit) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    dir.Put("huge.scn", "start 47.0 8.0 1000 90 0\ntank 1e300 1e300\n");
    QProcess huge;
    huge.start(QString::fromStdString(Exe()),
               Args({"--socket", dir.Path("huge.sock"), "--scenario", dir.Path("huge.scn")}));
    const Outcome refused = Finish(huge);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "nvx-simpeer: " + dir.Path("huge.scn") +
                  ": line 2: tank LEVEL CAPACITY (gallons: capacity above 0, at most 100000; level 0 "
                  "to the capacity; at most 7 tanks)\n");
    EXPECT_FALSE(dir.Exists("huge.sock")) << "a socket made";

    std::string tanks;
    for (int i = 0; i < 7; ++i)
        tanks += "tank 100000 100000\n";
    dir.Put("tanker.scn", "start 47.0 8.0 1000 90 0\ngate 1440\n" + tanks);
    const std::string ctl = dir.Path("sim.ctl");
    Background run;
    ASSERT_TRUE(
        run.Start({"--socket", dir.Path("sim.sock"), "--control", ctl, "--scenario", dir.Path("tanker.scn")}))
        << run.End().err;
    const std::string state = RunPeer({"--ask", ctl, "state"}).out;
    EXPECT_NE(state.find(" fuel 700000.0 "), std::string::npos) << state;
    // From 0x0B74, 8 bytes a tank: its level (8388608 is full), then its capacity in gallons.
    std::string hex = RunPeer({"--ask", ctl, "peek 0x0B74 56"}).out;
    if (!hex.empty()) hex.pop_back();
    const std::vector<uint8_t> table = PeekedBytes(hex);
    ASSERT_EQ(table.size(), 56u) << hex;
    const auto i32 = [&](size_t at) {
        return static_cast<int32_t>(table[at] | table[at + 1] << 8 | table[at + 2] << 16 |
                                    static_cast<uint32_t>(table[at + 3]) << 24);
    };
    for (size_t tank = 0; tank < 7; ++tank) {
        EXPECT_EQ(i32(8 * tank), 8388608) << "level of tank " << tank;
        EXPECT_EQ(i32(8 * tank + 4), 100000) << "capacity of tank " << tank;
    }
    const Outcome junk = RunPeer({"--ask", ctl, "peek 0x0B78 4x"});
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_EQ(junk.out, "error: peek OFFSET SIZE (1..4096)\n");
    EXPECT_EQ(RunPeer({"--ask", ctl, "quit"}).out, "ok\n");
    EXPECT_EQ(run.End().exitCode, 0);
}

// A control connection is kept open while commands come, one every tenth of its idle time, well
// past that time; once quiet it is closed, but no sooner than the idle time after its last command.
TEST(PeerServerTest, ControlCommandsKeepTheirConnectionOpen) {
    constexpr milliseconds kIdle{1000};
    ScratchFolder dir;
    ASSERT_TRUE(dir.Valid());
    simpeer::SimPeer peer;
    simpeer::PeerServer server(peer, dir.Path("sim.sock"));
    server.controlPath = dir.Path("sim.ctl");
    server.controlIdleTimeout = kIdle;
    server.control = [&](const std::string& line) {
        return simpeer::RunControlCommand(line, peer, server, nullptr);
    };
    std::string error;
    ASSERT_TRUE(server.Listen(error)) << error;
    std::thread serving([&] { server.Serve(); });
    struct Stopper {
        simpeer::PeerServer& server;
        std::thread& thread;
        ~Stopper() {
            server.Stop();
            thread.join();
        }
    } stopper{server, serving};

    // The server may rightly close a connection whose commands came more than its idle time
    // apart: on a machine stalled that long an attempt proves nothing and is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = simlink::ConnectUnix(server.controlPath);
        ASSERT_GE(fd, 0);
        const auto opened = Clock::now();
        auto lastAnswered = opened; // when the last answered command was sent
        bool stalled = false;
        while (!stalled && Clock::now() - opened < kIdle * 5 / 2) {
            pollfd p{fd, POLLIN, 0};
            bool closed = ::poll(&p, 1, static_cast<int>(kIdle.count() / 10)) > 0;
            const auto sent = Clock::now();
            if (!closed) closed = !SendLine(fd, "state") || ReadLine(fd).rfind("no flight ", 0) != 0;
            if (closed) {
                const auto quietFor = std::chrono::duration_cast<milliseconds>(Clock::now() - lastAnswered);
                ASSERT_GE(quietFor, kIdle) << "closed " << quietFor.count() << " ms after a command";
                stalled = true;
            }
            lastAnswered = sent;
        }
        if (!stalled) {
            ASSERT_TRUE(ClosedWithin(fd, milliseconds(kOuterBoundMs))) << "never closed once quiet";
            const auto quietFor = std::chrono::duration_cast<milliseconds>(Clock::now() - lastAnswered);
            EXPECT_GE(quietFor, kIdle) << "closed " << quietFor.count() << " ms after the last command";
        }
        ::close(fd);
        if (!stalled) return;
    }
    FAIL() << "every attempt stalled longer than the idle time";
}

} // namespace
