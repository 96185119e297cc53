// The built nvx on the tiny sample world, offscreen, ended by its quit timer: what its start-up
// says of a database it repairs, refuses or cannot read, on screen (a message that stops it is
// printed by the quit timer) and in NVX_Info.LOG.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/built_program.h"
#include "tests/support/le_bytes.h"

namespace fs = std::filesystem;
namespace ts = testsupport;

namespace {

// Long enough for a start on a busy machine under the sanitizers; a program that hangs fails the
// test when it passes.
constexpr auto kDeadline = std::chrono::seconds(120);

std::string FileOrMissing(const fs::path& p) {
    return fs::is_regular_file(p) ? ts::ReadFile(p) : "<missing>";
}

std::string WithoutLineEnds(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// A built program with more variables, its standard streams in files in streams; runAs: a command
// that starts it as another user ("setpriv", ...), or none.
ts::Program Start(const fs::path& exe, std::vector<std::string> args, const std::vector<std::string>& env,
                  const fs::path& streams, std::vector<std::string> runAs = {}) {
    runAs.push_back(exe.string());
    runAs.insert(runAs.end(), args.begin(), args.end());
    return ts::Program(std::move(runAs), env, streams, kDeadline);
}

class StartupProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("NVX_BIN_DIR");
        if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
        bin_ = bin;
        for (const char* exe : {"nvx", "nvx-import", "nvx-sampleworld"})
            if (!fs::exists(bin_ / exe)) GTEST_SKIP() << exe << " not built";
        root_ = fs::temp_directory_path() / ("nvx_start_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(streams_);
        ts::Program world =
            Start(bin_ / "nvx-sampleworld", {"--size", "tiny", "--out", pristine_.string()}, {}, streams_);
        ASSERT_TRUE(world.Ended());
        ASSERT_EQ(world.Code(), 0) << world.Err();
        // The airport finder first: no simulator link to wait for.
        ts::WriteFile(pristine_ / "program" / "nvx.ini", "DIRCON=0\r\n");
        ts::Program import = Import(pristine_);
        ASSERT_TRUE(import.Ended());
        ASSERT_EQ(import.Code(), 0) << import.Err();
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(program_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    ts::Program Import(const fs::path& world, const std::vector<std::string>& env = {}) {
        std::vector<std::string> all = env;
        all.push_back("NVX_HOME=" + (world / "program").string());
        return Start(bin_ / "nvx-import", {"--sim", (world / "fs9").string()}, all, streams_);
    }
    // A fresh copy of the imported world in world_.
    void FreshWorld() {
        fs::remove_all(world_);
        fs::copy(pristine_, world_, fs::copy_options::recursive);
    }
    ts::Program Nvx(const std::vector<std::string>& runAs = {}) {
        return Start(bin_ / "nvx", {},
                     {"QT_QPA_PLATFORM=offscreen", "NVX_HOME=" + program_.string(), "NVX_QUIT_AFTER_MS=1"},
                     streams_, runAs);
    }

    fs::path bin_, root_;
    fs::path streams_ = fs::temp_directory_path() / ("nvx_start_" + std::to_string(::getpid())) / "streams";
    fs::path pristine_ = streams_.parent_path() / "pristine", world_ = streams_.parent_path() / "world",
             program_ = world_ / "program", db_ = program_ / "database" / "FS09";
};

// One case per row, each on a fresh copy of the imported world: what nvx finds, how it ends, what
// it says (stopped on a message: the quit timer prints the message) and a line its start-up log
// holds. A repair and leftovers removed are told in the log; two spellings of a database file, a
// FIFO at a required one, a folder at the log and a read-only program folder stop it with a
// message that names the file and why, and the log gives no size for a file it did not read.
TEST_F(StartupProgram, WhatTheStartUpSaysOfTheDatabaseItMeets) {
    const std::string db = db_.string(), log = (program_ / "NVX_Info.LOG").string();
    std::string staging;
    for (const char* name :
         {"Taxi", "Poly", "Marker", "Ils", "Airport", "Region", "State", "Country", "City"})
        staging += (staging.empty() ? "" : ", ") + std::string(name) + "nvx.new";
    const std::string stopped = "nvx: stopped on a message: ";
    const struct Row {
        const char* name;
        std::function<void()> arrange;
        int code;
        std::string err;                   // a line of its standard error ("": none checked)
        std::vector<std::string> logLines; // lines of NVX_Info.LOG after it
        bool asNobody = false;
    } rows[] = {
        {"an import killed while its new files moved in",
         [&] {
             ts::Program cut =
                 Import(world_, {"NVX_IMPORT_TEST_STOP_AT=rename Airportnvx.new to Airport.nvx"});
             ASSERT_FALSE(cut.Ended()) << "it never came to the step: " << cut.Err();
             cut.Kill();
             ASSERT_TRUE(fs::exists(db_ / "NVXDBMGR_Commit.jnl"));
         },
         0,
         "",
         {"an import cut off while its new files moved in was undone: the previous airport database is back "
          "in "
          "place"}},
        {"new files of an import killed before they moved in, and its journal's temporary file",
         [&] {
             for (const char* name :
                  {"Taxi", "Poly", "Marker", "Ils", "Airport", "Region", "State", "Country", "City"})
                 ts::WriteFile(db_ / (std::string(name) + "nvx.new"), "new");
             ts::WriteFile(db_ / "NVXDBMGR_Commit.jnl.tmp", "NVX file swap journal\n");
         },
         0,
         "",
         {"the new files of an import cut off before they moved in were removed from " + db + ": " + staging,
          "the journal's temporary file of an import or a repair cut off was removed from " + db +
              ": NVXDBMGR_Commit.jnl.tmp"}},
        {"another database's AIRPORT.NVX beside Airport.nvx",
         [&] { ts::WriteFile(db_ / "AIRPORT.NVX", std::string(4, '\xff')); },
         3,
         stopped +
             "The database cannot be read!\rmore than one file answers to the name Airport.nvx in different "
             "case: " +
             db + "/AIRPORT.NVX and " + db + "/Airport.nvx; keep only one of them",
         {}},
        {"a FIFO at Airport.nvx",
         [&] {
             fs::remove(db_ / "Airport.nvx");
             ASSERT_EQ(::mkfifo((db_ / "Airport.nvx").c_str(), 0644), 0);
         },
         3,
         stopped + "A database file cannot be read: " + db +
             "/Airport.nvx is a FIFO, not a file!\rCheck NVX_Info.log for details!",
         {db + "/Airport.nvx > not read",
          db + "/Airport.nvx cannot be read: " + db + "/Airport.nvx is a FIFO, not a file"}},
        {"a folder at NVX_Info.LOG",
         [&] { fs::create_directories(program_ / "NVX_Info.LOG" / "inside"); },
         3,
         stopped + "Error 75: " + log + " is a folder, not a file",
         {}},
        {"a read-only program folder",
         [&] {
             fs::permissions(program_,
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         3,
         stopped + "Error 70: " + log + " cannot be written: the folder " + program_.string() +
             " is read-only (Permission denied)",
         {},
         /*asNobody=*/true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FreshWorld();
        // Root writes into any folder: the program runs as an ordinary user there, which needs a
        // world every user may read.
        std::vector<std::string> runAs;
        if (r.asNobody && ::geteuid() == 0) {
            if (std::system("command -v setpriv >/dev/null") != 0) {
                std::cout << "no setpriv to drop root: " << r.name << " passed over\n";
                continue;
            }
            runAs = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
            std::error_code ec;
            fs::permissions(root_, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add,
                            ec);
        }
        ASSERT_NO_FATAL_FAILURE(r.arrange());
        ts::Program nvx = Nvx(runAs);
        ASSERT_TRUE(nvx.Ended()) << "it hangs";
        const std::string err = nvx.Err();
        EXPECT_EQ(nvx.Code(), r.code) << err;
        // The message box breaks its lines where it likes: compared without line ends.
        if (!r.err.empty()) {
            EXPECT_NE(WithoutLineEnds(err).find(WithoutLineEnds(r.err)), std::string::npos) << err;
        }
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        const std::string text = FileOrMissing(log);
        for (const std::string& line : r.logLines)
            EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << text;
        fs::permissions(program_, fs::perms::owner_all, fs::perm_options::add);
    }
}

} // namespace
