// nvx-dbinfo from the command line, on the built program: its help and usage, and where its
// start-up log lands with and without NVX_HOME.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out; // standard output, or both streams when asked
};

// Runs `exe args` from the folder `cwd`, with NVX_HOME set to home or, when home is empty, unset.
Outcome RunCommand(const fs::path& exe, const std::string& args, const fs::path& cwd, const fs::path& home,
            bool withStderr) {
    const std::string env = home.empty() ? "env -u NVX_HOME" : "env NVX_HOME='" + home.string() + "'";
    const std::string cmd = "cd '" + cwd.string() + "' && " + env + " '" + exe.string() + "' " + args +
                            (withStderr ? " 2>&1" : " 2>/dev/null");
    Outcome o;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return o;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        o.out.append(buf, n);
    const int status = ::pclose(p);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

class DbInfoCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("NVX_BIN_DIR");
        if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
        exe_ = fs::path(bin) / "nvx-dbinfo";
        root_ = fs::temp_directory_path() / ("nvx-dbinfo-command-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "elsewhere");
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    fs::path exe_, root_;
};

TEST_F(DbInfoCommand, HelpAndBadUsage) {
    struct Row {
        const char* args;
        int exitCode;
        bool usageOnStdout;
    };
    for (const Row& r : {Row{"--help", 0, true}, Row{"-h", 0, true}, Row{"--bogus", 2, false},
                         Row{"--help more", 2, false}}) {
        SCOPED_TRACE(r.args);
        const Outcome o = RunCommand(exe_, r.args, root_ / "elsewhere", root_ / "home", /*withStderr=*/false);
        EXPECT_EQ(o.exitCode, r.exitCode) << o.out;
        EXPECT_EQ(o.out.find("usage: nvx-dbinfo") != std::string::npos, r.usageOnStdout) << o.out;
        if (!r.usageOnStdout) {
            const Outcome both = RunCommand(exe_, r.args, root_ / "elsewhere", root_ / "home", /*withStderr=*/true);
            EXPECT_NE(both.out.find("usage: nvx-dbinfo"), std::string::npos) << "usage on standard error";
        }
    }
    const std::string help = RunCommand(exe_, "--help", root_, {}, false).out;
    for (const char* says : {"NVX_HOME", "the folder that holds nvx-dbinfo", "NVX_Info.LOG", "  2  bad usage"})
        EXPECT_NE(help.find(says), std::string::npos) << says << " in\n" << help;
    EXPECT_FALSE(fs::exists(root_ / "home")) << "help loads nothing";
}

// Like nvx and nvx-import, the log goes into the program folder: NVX_HOME when set, else the
// folder of the program itself (a copy of it here, in an empty folder: the load fails on the
// missing database and still writes its log), never the folder it was started from.
TEST_F(DbInfoCommand, StartUpLogLandsInTheProgramFolder) {
    const fs::path program = root_ / "program";
    fs::create_directories(program);
    fs::copy_file(exe_, program / "nvx-dbinfo");
    struct Row {
        const char* name;
        fs::path home;      // NVX_HOME, empty: unset
        fs::path logFolder; // where NVX_Info.LOG must be
    };
    for (const Row& r : {Row{"no NVX_HOME: beside the program", {}, program},
                         Row{"NVX_HOME", root_ / "home", root_ / "home"}}) {
        SCOPED_TRACE(r.name);
        if (!r.home.empty()) fs::create_directories(r.home);
        const Outcome o = RunCommand(program / "nvx-dbinfo", "", root_ / "elsewhere", r.home, /*withStderr=*/true);
        EXPECT_EQ(o.exitCode, 1) << o.out;
        const fs::path log = r.logFolder / "NVX_Info.LOG";
        EXPECT_TRUE(fs::exists(log)) << o.out;
        EXPECT_NE(o.out.find("NVX_Info.LOG: " + log.string()), std::string::npos) << o.out;
        EXPECT_TRUE(fs::is_empty(root_ / "elsewhere")) << "nothing where it was started";
        fs::remove(log);
    }
}

} // namespace
