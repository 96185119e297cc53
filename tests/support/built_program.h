// A program started in the background as a shell starts it, for tests of the built programs: its
// standard input /dev/null, its standard output and error in the files out and err of a folder,
// the stop signals (SIGINT, SIGTERM, SIGHUP) at their default actions and none blocked however the
// tests were started. Every wait has the deadline given, at which the program is killed: one that
// hangs fails the test rather than hanging ctest.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class Program {
  public:
    // command: the program's path and its arguments, after a command that starts it as another
    // user ("setpriv", "--reuid=...") where one is wanted; a name without a slash is looked up
    // on PATH. env: NAME=value variables set for it over the test's own, of which the programs'
    // test hooks (NVX_IMPORT_TEST_...) are never passed on. streams: the folder of out and err.
    Program(std::vector<std::string> command, const std::vector<std::string>& env,
            const std::filesystem::path& streams, std::chrono::steady_clock::duration deadline);
    ~Program();
    Program(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits until it ended (true) or stopped itself (false); false too when it did neither by the
    // deadline.
    bool Ended();
    // Waits until it stopped itself (true) or ended (false).
    bool Stopped();
    // Waits until condition holds (true), or until it ended or the deadline passed (false); it is
    // not killed then.
    bool Until(const std::function<bool()>& condition);
    // Whether it has not ended yet, without waiting.
    bool Running();
    void Signal(int sig) const;
    // Ends it at once (SIGKILL).
    void Kill();
    pid_t pid() const { return pid_; }
    // Waits until it ended, then its wait status as waitpid gives it; -1 when it did not end by the
    // deadline.
    int Status();
    // Waits until it ended, then its exit code, or 128 + the signal that ended it, as a shell
    // reports it; -1 when it did not end by the deadline.
    int Code();
    // What it wrote to its standard output and error ("<missing>": no file).
    std::string Out() const;
    std::string Err() const;

  private:
    // False when it did not end (nor, with WUNTRACED, stop) by the deadline: it is killed then.
    bool WaitFor(int options);

    std::filesystem::path out_, err_;
    std::chrono::steady_clock::duration deadline_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

} // namespace testsupport
