// Children of a test program: waiting for one with a deadline, and the id of one that has ended.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testsupport {

struct ChildWait {
    bool ended = false; // before the deadline (with WUNTRACED: or stopped, WIFSTOPPED(status))
    int status = 0;     // as waitpid gives it
};

// Waits for the child pid to end (options WUNTRACED: or to stop), looking every few milliseconds;
// a child that has not by the deadline is killed (SIGKILL) and reaped, and ended is false. The
// deadline is for a busy machine: a child that hangs fails the test rather than hanging ctest.
inline ChildWait WaitForChild(pid_t pid, std::chrono::steady_clock::duration deadline, int options = 0) {
    const auto giveUp = std::chrono::steady_clock::now() + deadline;
    ChildWait w;
    while (::waitpid(pid, &w.status, WNOHANG | options) != pid) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &w.status, 0);
            return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    w.ended = true;
    return w;
}

// The process id of a child that has ended (and been reaped): no process has it.
inline pid_t EndedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

} // namespace testsupport
