// The command-line tools as a user runs them, on the built programs: help and bad usage alike in
// every tool, nvx-dbinfo's exit codes and messages, the folder it reads, and the start-up log of
// the nvx it runs beside, which it leaves as it is while it prints the lines its own load found.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rt/text.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// nvx-dbinfo's heading above the start-up log's lines it prints.
const std::string kLogHeading = "start-up log lines (NVX_Info.LOG itself is left as it is):";

// The lines of a text, without their ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The file a path names, its last component matched without regard to case as the programs do.
fs::path AnyCase(const fs::path& path) {
    const std::string name = rt::LCase(path.filename().string());
    for (const auto& e : fs::directory_iterator(path.parent_path()))
        if (rt::LCase(e.path().filename().string()) == name) return e.path();
    return path;
}

class ToolCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("NVX_BIN_DIR");
        if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
        bin_ = bin;
        root_ = fs::temp_directory_path() / ("nvx-tool-commands-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "elsewhere");
        fs::create_directories(root_ / "streams");
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }

    // Runs `exe args` from the folder cwd (default: elsewhere) with NVX_HOME set to home or, when
    // there is none, unset; standard output goes to /dev/full when asked.
    Outcome Run(const fs::path& exe, const std::string& args, const std::optional<fs::path>& home,
                bool outputToFull = false, const fs::path& cwd = {}) const {
        const fs::path out = root_ / "streams" / "out", err = root_ / "streams" / "err";
        const std::string env = home ? "env NVX_HOME='" + home->string() + "'" : "env -u NVX_HOME";
        const std::string cmd = "cd '" + (cwd.empty() ? root_ / "elsewhere" : cwd).string() + "' && " + env +
                                runAs_ + " '" + exe.string() + "' " + args + " >" +
                                (outputToFull ? std::string("/dev/full") : "'" + out.string() + "'") +
                                " 2>'" + err.string() + "'";
        fs::remove(out);
        const int status = std::system(cmd.c_str());
        Outcome o;
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = ReadAll(out);
        o.err = ReadAll(err);
        return o;
    }
    fs::path Tool(const char* name) const { return bin_ / name; }

    fs::path bin_, root_;
    std::string runAs_; // a command that runs the tool as another user, when set
};

// -h and --help anywhere print the usage on standard output and exit 0; bad usage says what was
// wrong in one line and where the help is, and exits 2; help that cannot be written is a failure.
TEST_F(ToolCommands, HelpAndBadUsage) {
    const std::string world = (root_ / "world").string();
    struct Row {
        const char* tool;
        std::string args;
        int exitCode;
        std::string complaint; // empty: the usage on standard output
        bool outputToFull = false;
    };
    const Row rows[] = {
        {"nvx-dbinfo", "--help", 0, ""},
        {"nvx-dbinfo", "-h", 0, ""},
        {"nvx-dbinfo", "--help more", 0, ""},
        {"nvx-dbinfo", "more -h", 0, ""},
        {"nvx-dbinfo", "--bogus", 2, "unknown option '--bogus'"},
        {"nvx-dbinfo", "more", 2, "unexpected argument 'more'"},
        {"nvx-dbinfo", "--wait", 2, "option '--wait' needs a value (SECONDS)"},
        {"nvx-dbinfo", "--wait soon", 2, "bad value for --wait: 'soon' (whole seconds)"},
        {"nvx-dbinfo", "--help", 1, "cannot write the output: ", /*outputToFull=*/true},
        {"nvx-import", "--help", 0, ""},
        {"nvx-import", "-h", 0, ""},
        {"nvx-import", "--sim '" + world + "' --help", 0, ""},
        {"nvx-import", "--bogus", 2, "unknown option '--bogus'"},
        {"nvx-import", "--sim", 2, "option '--sim' needs a value (SIMFOLDER)"},
        {"nvx-import", "--sim ''", 2, "option '--sim' needs a value (SIMFOLDER)"},
        {"nvx-import", "", 2, "missing --sim SIMFOLDER"},
        {"nvx-import", "--sim a --sim b", 2, "option '--sim' given twice"},
        {"nvx-import", "--sim '" + world + "' more", 2, "unexpected argument 'more'"},
        {"nvx-import", "-h", 1, "cannot write the output: ", true},
        {"nvx-sampleworld", "--help", 0, ""},
        {"nvx-sampleworld", "-h", 0, ""},
        {"nvx-sampleworld", "--size tiny --out '" + world + "' --help", 0, ""},
        {"nvx-sampleworld", "--bogus", 2, "unknown option '--bogus'"},
        {"nvx-sampleworld", "--size huge --out '" + world + "'", 2,
         "bad value for --size: 'huge' (tiny, region or world)"},
        {"nvx-sampleworld", "--seed -1 --out '" + world + "'", 2,
         "bad value for --seed: '-1' (a whole number)"},
        {"nvx-sampleworld", "--out", 2, "option '--out' needs a value"},
        {"nvx-sampleworld", "--size tiny", 2, "missing --out DIR"},
        {"nvx-sampleworld", "--out '" + world + "' more", 2, "unexpected argument 'more'"},
        {"nvx-sampleworld", "--help", 1, "cannot write the output: ", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tool) + " " + r.args + (r.outputToFull ? " >/dev/full" : ""));
        const Outcome o = Run(Tool(r.tool), r.args, root_ / "home", r.outputToFull);
        EXPECT_EQ(o.exitCode, r.exitCode) << o.out << o.err;
        if (r.complaint.empty()) {
            EXPECT_EQ(o.out.rfind(std::string("usage: ") + r.tool, 0), 0u) << o.out;
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_EQ(o.out, "");
            const auto lines = Lines(o.err);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].rfind(std::string(r.tool) + ": " + r.complaint, 0), 0u) << o.err;
            if (r.exitCode == 2) {
                EXPECT_EQ(lines, (std::vector<std::string>{std::string(r.tool) + ": " + r.complaint,
                                                           "Try '" + std::string(r.tool) +
                                                               " --help' for more information."}));
            }
        }
    }
    EXPECT_FALSE(fs::exists(root_ / "home")) << "help and bad usage load nothing";
    EXPECT_FALSE(fs::exists(world)) << "help and bad usage write nothing";

    // The usage says what each tool reads and writes and how it ends.
    const struct {
        const char* tool;
        std::vector<const char*> says;
    } helps[] = {
        {"nvx-dbinfo",
         {"NVX_HOME", "the folder that holds nvx-dbinfo", "NVX_Info.LOG", "database/FS09/", "--wait SECONDS",
          "  2  bad usage"}},
        {"nvx-import",
         {"NVX_HOME", "the folder that holds nvx-import", "NVXDBMGR_Airport.LOG", "scenery.cfg",
          "database/FS09/", "another import into the", "  2  bad usage",
          "  3  completed, but damaged scenery files were abandoned"}},
        {"nvx-sampleworld", {"DIR/program", "DIR/fs9", "DIR/fsx", "there is no log", "  2  bad usage"}},
    };
    for (const auto& h : helps) {
        const std::string help = Run(Tool(h.tool), "--help", std::nullopt).out;
        for (const char* says : h.says)
            EXPECT_NE(help.find(says), std::string::npos) << h.tool << " --help says " << says << ":\n"
                                                          << help;
    }
}

// Like nvx and nvx-import, it reads the program folder: NVX_HOME when set, else the folder of the
// program itself (a copy of it here, in an empty folder: the load fails on the missing database
// and prints the start-up log's line of the file it stopped at), never the folder it was started
// from. It writes no start-up log anywhere.
TEST_F(ToolCommands, DbInfoReadsTheProgramFolder) {
    const fs::path program = root_ / "program";
    fs::create_directories(program);
    fs::copy_file(Tool("nvx-dbinfo"), program / "nvx-dbinfo");
    struct Row {
        const char* name;
        std::optional<fs::path> home; // NVX_HOME, none: unset
        fs::path folder;              // the program folder it must read
    };
    for (const Row& r : {Row{"no NVX_HOME: beside the program", std::nullopt, program},
                         Row{"NVX_HOME", root_ / "home", root_ / "home"}}) {
        SCOPED_TRACE(r.name);
        if (r.home) fs::create_directories(*r.home);
        const Outcome o = Run(program / "nvx-dbinfo", "", r.home);
        EXPECT_EQ(o.exitCode, 1) << o.err;
        const fs::path region = r.folder / "database/FS09/region.nvx";
        EXPECT_NE(o.err.find("nvx-dbinfo: missing or empty: " + region.string() +
                             "; run the database manager (or nvx-import) first\n"),
                  std::string::npos)
            << o.err;
        EXPECT_EQ(Lines(o.out), (std::vector<std::string>{kLogHeading, "  " + region.string() + " >  0"}));
        EXPECT_FALSE(fs::exists(r.folder / "NVX_Info.LOG"));
        EXPECT_TRUE(fs::is_empty(root_ / "elsewhere")) << "nothing where it was started";
    }
}

// The ways a load can fail all exit 1; a load that got under way prints the start-up log's lines
// of the files it reached, and whatever stands at the log's name stays as it is.
TEST_F(ToolCommands, DbInfoFailuresExitOneAndPrintWhatTheLoadReached) {
    // The five airport files present (a region, and an airport file of no airport), so the load
    // passes them and writes its first log lines.
    auto airportFiles = [](const fs::path& program) {
        for (const char* name : {"region.nvx", "country.nvx", "state.nvx", "city.nvx"})
            WriteAll(program / "database/FS09" / name, "\xff");
        WriteAll(program / "database/FS09/airport.nvx", std::string(4, '\xff'));
    };
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> make; // the program folder; none: it does not exist
        std::vector<std::string> says;             // lines or parts of lines on standard error
        std::vector<std::string> printed;          // standard output, line by line
    };
    const fs::path program = root_ / "program";
    // The log's lines up to the missing dijinter.nvx: the airport files with their sizes, then the
    // taxiway, apron and marker files, which may be empty, made empty where missing.
    std::vector<std::string> upToDijinter = {kLogHeading};
    for (const auto& [file, size] :
         std::vector<std::pair<const char*, const char*>>{{"FS09/region.nvx", "1"},
                                                          {"FS09/country.nvx", "1"},
                                                          {"FS09/state.nvx", "1"},
                                                          {"FS09/city.nvx", "1"},
                                                          {"FS09/airport.nvx", "4"},
                                                          {"FS09/taxi.nvx", "0"},
                                                          {"FS09/poly.nvx", "0"},
                                                          {"FS09/marker.nvx", "0"},
                                                          {"dijinter.nvx", "0"}})
        upToDijinter.push_back("  " + (program / "database" / file).string() + " >  " + size);
    const Row rows[] = {
        {"the program folder does not exist",
         nullptr,
         {"nvx-dbinfo: the program folder " + program.string() + " (NVX_HOME) does not exist\n"},
         {}},
        {"the program folder is a file",
         [](const fs::path& p) { WriteAll(p, "x"); },
         {"nvx-dbinfo: the program folder " + program.string() + " (NVX_HOME) is not a folder\n"},
         {}},
        {"a navigation file is missing",
         [&](const fs::path& p) { airportFiles(p); },
         {"nvx-dbinfo: missing or empty: " + (program / "database/dijinter.nvx").string() +
          "; it is installed with the program\n"},
         upToDijinter},
        // Where nvx writes its log anew, a folder would stop the load: the tool leaves it alone.
        {"a folder at the start-up log's name",
         [&](const fs::path& p) {
             airportFiles(p);
             fs::create_directories(p / "NVX_Info.LOG" / "inside");
         },
         {"nvx-dbinfo: missing or empty: " + (program / "database/dijinter.nvx").string() +
          "; it is installed with the program\n"},
         upToDijinter},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.make) r.make(program);
        const Outcome o = Run(Tool("nvx-dbinfo"), "", program);
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_EQ(Lines(o.out), r.printed) << o.out;
        for (const std::string& says : r.says)
            EXPECT_NE(o.err.find(says), std::string::npos) << says << " in\n" << o.err;
        EXPECT_EQ(o.err.find("start-up log"), std::string::npos) << o.err;
        EXPECT_FALSE(fs::is_regular_file(program / "NVX_Info.LOG")) << "no start-up log made";
        if (!r.make) {
            EXPECT_EQ(Lines(o.err).size(), 1u) << o.err;
            EXPECT_FALSE(fs::exists(program)) << "nothing made";
        }
        fs::remove_all(program);
    }
}

// A read-only program folder where the database lock must be made: the message says the folder
// is read-only (root writes any folder, so the tool runs as an ordinary user there).
TEST_F(ToolCommands, DbInfoInAReadOnlyProgramFolderSaysSo) {
    const fs::path program = root_ / "program";
    for (const char* name : {"region.nvx", "country.nvx", "state.nvx", "city.nvx"})
        WriteAll(program / "database/FS09" / name, "\xff");
    WriteAll(program / "database/FS09/airport.nvx", std::string(4, '\xff'));
    WriteAll(program / "nvx.ini", "DIRCON=1\r\n");
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv to drop root";
        runAs_ = " setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    const Outcome o = Run(Tool("nvx-dbinfo"), "", program);
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("cannot be locked for reading: the lock file " +
                         (program / "NVX_Database.lock").string() + " cannot be created: the folder " +
                         program.string() + " is read-only (Permission denied)\n"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(o.err.find("Path not found"), std::string::npos) << o.err;
}

// On the sample worlds, fresh from the generator: the report of a whole load (no record skipped),
// and a report that cannot be written is a failure.
TEST_F(ToolCommands, DbInfoOnTheSampleWorld) {
    for (const char* size : {"tiny", "world"}) {
        SCOPED_TRACE(size);
        const fs::path world = root_ / size, program = world / "program";
        ASSERT_EQ(Run(Tool("nvx-sampleworld"),
                      std::string("--size ") + size + " --out '" + world.string() + "'", std::nullopt)
                      .exitCode,
                  0);
        ASSERT_EQ(Run(Tool("nvx-import"), "--sim '" + (world / "fs9").string() + "'", program).exitCode, 0);

        const Outcome o = Run(Tool("nvx-dbinfo"), "", program);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("skipped"), std::string::npos) << o.err;
        // The folder and the 22 tables, then the start-up log's 26 file lines, each with its size.
        const std::vector<std::string> lines = Lines(o.out);
        ASSERT_EQ(lines.size(), 1u + 22u + 1u + 26u) << o.out;
        EXPECT_EQ(lines[0], "database folder    " + (program / "database/FS09/").string());
        EXPECT_EQ(lines[5].rfind("AirportTable       AirportCount       ", 0), 0u) << lines[5];
        EXPECT_EQ(lines[23], kLogHeading);
        for (size_t i = 24; i < lines.size(); ++i) {
            const size_t at = lines[i].find(" >  ");
            ASSERT_NE(at, std::string::npos) << lines[i];
            EXPECT_EQ(lines[i].rfind("  " + program.string() + "/", 0), 0u) << lines[i];
            const fs::path file = AnyCase(lines[i].substr(2, at - 2));
            EXPECT_EQ(lines[i].substr(at + 4), std::to_string(fs::file_size(file))) << lines[i];
        }
        EXPECT_FALSE(fs::exists(program / "NVX_Info.LOG")) << "no start-up log written";

        const Outcome lost = Run(Tool("nvx-dbinfo"), "", program, /*outputToFull=*/true);
        EXPECT_EQ(lost.exitCode, 1);
        EXPECT_NE(lost.err.find("nvx-dbinfo: cannot write the output: "), std::string::npos) << lost.err;
        fs::remove_all(world);
    }
}

// An nvx that runs has written its start-up log and added to it what it met since: here the
// eight automatic downloads of its online data that failed. nvx-dbinfo beside it, whether its own
// load goes through, passes damage over, or stops at a missing or unreadable file, leaves that log
// byte for byte as it was and prints instead the lines its own load found.
TEST_F(ToolCommands, DbInfoLeavesTheStartUpLogOfARunningNvxAsItIs) {
    const fs::path world = root_ / "tiny", program = world / "program", db = program / "database";
    ASSERT_EQ(
        Run(Tool("nvx-sampleworld"), "--size tiny --out '" + world.string() + "'", std::nullopt).exitCode, 0);
    ASSERT_EQ(Run(Tool("nvx-import"), "--sim '" + (world / "fs9").string() + "'", program).exitCode, 0);
    const fs::path log = program / "NVX_Info.LOG";
    std::string running = "NVX 1.0 - 5/14/2024 - 10:00:00 AM\r\n";
    for (const char* file : {"FS09/region.nvx", "FS09/country.nvx", "FS09/state.nvx"})
        running +=
            AnyCase(db / file).string() + " >  " + std::to_string(fs::file_size(AnyCase(db / file))) + "\r\n";
    for (int i = 0; i < 4; ++i)
        running +=
            "Download of http://ivao.example/whazzup.txt failed: Connection refused\r\n"
            "Download of http://vatsim.example/vatsim-data.txt failed: Host data.example not found\r\n";
    WriteAll(log, running);

    constexpr size_t kAirportRecordBytes = 224; // one record of Airport.nvx
    const fs::path vor = db / "vor.nvx", star = db / "star.nvx";
    const struct Row {
        const char* name;
        fs::path file; // the file the row changes, put back after it
        std::function<void(const fs::path&)> change;
        int exitCode;
        std::vector<std::string> printed; // lines of the start-up log among the output
    } rows[] = {
        {"a whole database",
         {},
         nullptr,
         0,
         {"  " + vor.string() + " >  " + std::to_string(fs::file_size(AnyCase(vor)))}},
        {"blank records at the end of the airport file",
         AnyCase(db / "FS09/airport.nvx"),
         [&](const fs::path& f) { WriteAll(f, ReadAll(f) + std::string(20 * kAirportRecordBytes, '\0')); },
         3,
         {"  airport.nvx: 20 blank records skipped"}},
        {"an empty airport-family file",
         AnyCase(db / "FS09/region.nvx"),
         [](const fs::path& f) { WriteAll(f, ""); },
         1,
         {"  " + AnyCase(db / "FS09/region.nvx").string() + " >  0"}},
        {"a missing navigation file",
         AnyCase(vor),
         [](const fs::path& f) { fs::remove(f); },
         1,
         {"  " + vor.string() + " >  0"}},
        {"a folder at a required file's name",
         AnyCase(star),
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directories(f / "inside");
         },
         1,
         {"  " + star.string() + " > not read",
          "  " + star.string() + " cannot be read: " + star.string() + " is a folder, not a file"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string bytes = r.change ? ReadAll(r.file) : "";
        if (r.change) r.change(r.file);
        const Outcome o = Run(Tool("nvx-dbinfo"), "", program);
        EXPECT_EQ(o.exitCode, r.exitCode) << o.err;
        EXPECT_TRUE(ReadAll(log) == running) << "the running nvx's log, now:\n" << ReadAll(log);
        const std::vector<std::string> lines = Lines(o.out);
        const auto heading = std::find(lines.begin(), lines.end(), kLogHeading);
        EXPECT_NE(heading, lines.end()) << o.out;
        for (const std::string& line : r.printed)
            EXPECT_NE(std::find(heading, lines.end(), line), lines.end()) << line << " in\n" << o.out;
        if (r.change) {
            fs::remove_all(r.file);
            WriteAll(r.file, bytes);
        }
    }
}

} // namespace
