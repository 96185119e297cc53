/*
 * Spawns a test's program and tracks its single child process through waitpid. Running polls
 * without blocking, while Ended, Stopped and Status wait through WaitFor up to the deadline. Once
 * the child has ended, its wait status goes into status_ and ended_ is set. From then on no call
 * waits on it again, and Kill leaves it alone. The destructor kills and reaps a child still
 * running.
 */
#include "tests/support/built_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <set>
#include <thread>
#include <utility>

#include "tests/support/child_process.h"
#include "tests/support/le_bytes.h"

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

namespace {

std::string FileOrMissing(const fs::path& p) {
    return fs::is_regular_file(p) ? ReadFile(p) : "<missing>";
}

std::string NameOf(const std::string& variable) {
    // The name part of NAME=value: "A=b=c" gives "A", and an entry with no '=' is all name.
    return variable.substr(0, variable.find('='));
}

} // namespace

Program::Program(std::vector<std::string> command, const std::vector<std::string>& env,
                 const fs::path& streams, std::chrono::steady_clock::duration deadline)
    : out_(streams / "out"), err_(streams / "err"), deadline_(deadline) {
    // Given entries come first, and an inherited variable is added only when no given entry has
    // its name, so a given one overrides it. The NVX_IMPORT_TEST_ prefix test (rfind at 0 is a
    // starts-with) is applied to inherited variables only.
    std::vector<std::string> variables = env;
    std::set<std::string> named;
    for (const std::string& e : env)
        named.insert(NameOf(e));
    for (char** e = environ; *e; ++e) {
        const std::string variable = *e;
        if (!named.count(NameOf(variable)) && variable.rfind("NVX_IMPORT_TEST_", 0) != 0)
            variables.push_back(variable);
    }
    // These point into command and variables, which must stay alive and unchanged until
    // posix_spawnp returns; each array ends with the null entry spawn requires.
    std::vector<char*> cArgv, cEnv;
    for (std::string& a : command)
        cArgv.push_back(a.data());
    cArgv.push_back(nullptr);
    for (std::string& e : variables)
        cEnv.push_back(e.data());
    cEnv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Descriptors 0, 1 and 2 are opened in the child before it runs, and out and err are truncated
    // on every start.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t stops, none;
    sigemptyset(&stops);
    sigemptyset(&none);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, sig);
    // SETSIGDEF restores the default action of the three stop signals even when the runner ignores
    // them, and SETSIGMASK with the empty set unblocks every signal.
    posix_spawnattr_setsigdefault(&attr, &stops);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // On an empty command or a failed spawn pid_ stays -1, and every wait then returns false at
    // once.
    if (command.empty() || ::posix_spawnp(&pid_, cArgv[0], &files, &attr, cArgv.data(), cEnv.data()) != 0)
        pid_ = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
}

Program::Program(Program&& other) noexcept
    : out_(std::move(other.out_)), err_(std::move(other.err_)), deadline_(other.deadline_),
      pid_(std::exchange(other.pid_, -1)), status_(other.status_), ended_(other.ended_) {}

Program::~Program() {
    Kill();
}

bool Program::Ended() {
    // A stop makes WaitFor return true with ended_ still false, which tells Ended and Stopped
    // apart.
    return WaitFor(WUNTRACED) && ended_;
}

bool Program::Stopped() {
    return WaitFor(WUNTRACED) && !ended_;
}

bool Program::Until(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + deadline_;
    // The condition is checked only while the child runs, so once it has ended Until returns false
    // even if the condition would now hold.
    while (Running()) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool Program::Running() {
    if (ended_ || pid_ <= 0) return false;
    int status = 0;
    // Without WUNTRACED a stopped child counts as running.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        ended_ = true;
    }
    return !ended_;
}

void Program::Signal(int sig) const {
    if (pid_ > 0) ::kill(pid_, sig);
}

void Program::Kill() {
    if (pid_ <= 0 || ended_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
    ended_ = true;
}

int Program::Status() {
    WaitFor(0);
    return ended_ ? status_ : -1;
}

int Program::Code() {
    const int status = Status();
    if (!ended_) return -1;
    // An exit with 3 gives 3; an end by SIGTERM (15) gives 128 + 15 = 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::string Program::Out() const {
    return FileOrMissing(out_);
}

std::string Program::Err() const {
    return FileOrMissing(err_);
}

bool Program::WaitFor(int options) {
    if (pid_ <= 0) return false;
    if (ended_) return true;
    // A child that neither ended nor stopped by the deadline has already been killed and reaped by
    // WaitForChild, so it is marked ended.
    const ChildWait w = WaitForChild(pid_, deadline_, options);
    if (!w.ended) {
        ended_ = true;
        status_ = -1;
        return false;
    }
    // A stop leaves ended_ false and status_ as it was, so a later wait can still see the child
    // end.
    if (WIFSTOPPED(w.status)) return true;
    status_ = w.status;
    ended_ = true;
    return true;
}

} // namespace testsupport
