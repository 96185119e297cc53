// The README's first command, scripts/run.sh, on the programs of this build: it prepares the
// real-geography sample world, imports its compiled scenery, and starts nvx on it beside the
// stand-in simulator; nvx loads every file, opens the map window without stopping on a message,
// connects to the stand-in and follows the aircraft as it starts to roll once told to leave the gate
// (seen from outside through the stand-in's control socket, as the README shows), and ends by its
// quit hook through the map window's own unload. A later run starts nvx on the same world with all
// the user saved in it. A world whose making was cut short is made anew only when it holds nothing
// the user wrote or nvx changed; one whose airport database is empty or missing is imported again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/logbook_writer.h"
#include "tests/support/nav_writers.h"
#include "tests/support/rcd_writer.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

void Put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every entry under root with its kind, and the bytes of a file or the target of a link: what a
// run that changes nothing leaves as it found it.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    if (!fs::exists(fs::symlink_status(root))) return entries;
    auto note = [&](const fs::directory_entry& e) {
        // Lexically: fs::relative would follow a link and name it after its target.
        const std::string name = e.path().lexically_relative(root.parent_path()).generic_string();
        if (e.is_symlink())
            entries[name] = "link " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            entries[name] = "folder";
        else
            entries[name] = ReadText(e.path());
    };
    const fs::directory_entry top(root);
    note(top);
    if (!top.is_symlink() && top.is_directory())
        for (const auto& e : fs::recursive_directory_iterator(root))
            note(e);
    return entries;
}

// A shell command with the suppressions scripts/test.sh uses: leaks inside system libraries are
// not nvx's.
std::string WithLsan(const std::string& command) {
    const char* source = std::getenv("NVX_SOURCE_DIR");
    const std::string lsan =
        "suppressions=" + (fs::path(source) / "scripts" / "lsan.supp").string() + ":print_suppressions=0";
    return "LSAN_OPTIONS=\"${LSAN_OPTIONS:-" + lsan + "}\" " + command;
}

// scripts/run.sh on the programs of `build` with the world in `world`; `env` adds settings.
struct RunOutcome {
    int exitCode = -1;
    std::string output;
};

// `limits` runs first in the same shell (a ulimit).
RunOutcome RunCommand(const fs::path& build, const fs::path& world, const std::string& env,
                      const std::string& limits = "") {
    const char* source = std::getenv("NVX_SOURCE_DIR");
    // Its own: two runs may be under way at once.
    static std::atomic<int> runs{0};
    const fs::path out = world.string() + "." + std::to_string(++runs) + ".out";
    const std::string command =
        limits +
        WithLsan("NVX_SKIP_BUILD=1 NVX_BUILD_DIR='" + build.string() + "' NVX_WORLD_DIR='" + world.string() +
                 "' QT_QPA_PLATFORM=offscreen " + env + " timeout 300 bash '" +
                 (fs::path(source) / "scripts" / "run.sh").string() + "' >'" + out.string() + "' 2>&1");
    const int rc = std::system(command.c_str());
    RunOutcome r;
    r.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.output = ReadText(out);
    fs::remove(out);
    return r;
}

// What the stand-in's `state` answer says of the flight and of its clients.
struct PeerState {
    double lat = 0, lon = 0;
    int clients = 0;
    long long exchanges = 0;
};

std::optional<std::string> Ask(const fs::path& bin, const fs::path& control, const std::string& what) {
    const std::string command = "'" + (bin / "nvx-simpeer").string() + "' --ask '" + control.string() +
                                "' " + what + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    if (::pclose(pipe) != 0 || !got) return std::nullopt;
    return std::string(line);
}

std::optional<PeerState> AskState(const fs::path& bin, const fs::path& control) {
    const std::optional<std::string> answer = Ask(bin, control, "state");
    if (!answer) return std::nullopt;
    const std::string& text = *answer;
    PeerState s;
    auto value = [&](const std::string& key, auto& out) {
        const size_t at = text.find(" " + key + " ");
        if (at == std::string::npos) return false;
        std::istringstream in(text.substr(at + key.size() + 2));
        return static_cast<bool>(in >> out);
    };
    if (!value("lat", s.lat) || !value("lon", s.lon) || !value("clients", s.clients) ||
        !value("exchanges", s.exchanges))
        return std::nullopt;
    return s;
}

} // namespace

TEST(RunCommand, PreparesTheSampleWorldOnceAndStartsNvxOnItEachTime) {
    const char* source = std::getenv("NVX_SOURCE_DIR");
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!source || !bin) GTEST_SKIP() << "NVX_SOURCE_DIR and NVX_BIN_DIR are set by CTest";
    for (const char* exe : {"nvx-sampleworld", "nvx-import", "nvx", "nvx-simpeer"})
        if (!fs::exists(fs::path(bin) / exe)) GTEST_SKIP() << exe << " not built";

    const fs::path root = fs::temp_directory_path() / ("nvx_runcmd_" + std::to_string(::getpid()));
    const fs::path build = fs::path(bin).parent_path();
    const fs::path world = root / "world", program = world / "program", quit = root / "quit";
    fs::remove_all(root);
    // A file of the user's named as the world's lock was once: no run opens it.
    const fs::path besideLock = root / "world.lock";
    Put(besideLock, "mine, beside the world");

    // A first run cut short while it makes the world: here its import fails.
    const fs::path cut = root / "cut";
    fs::create_directories(cut / "bin");
    for (const char* exe : {"nvx-sampleworld", "nvx"})
        fs::create_symlink(fs::path(bin) / exe, cut / "bin" / exe);
    Put(cut / "bin" / "nvx-import", "#!/bin/sh\necho 'nvx-import: cut short' >&2\nexit 1\n");
    fs::permissions(cut / "bin" / "nvx-import", fs::perms::owner_exec, fs::perm_options::add);
    const RunOutcome cutShort = RunCommand(cut, world, "NVX_QUIT_AFTER_MS=1");
    ASSERT_NE(cutShort.exitCode, 0) << cutShort.output;
    ASSERT_TRUE(fs::exists(program)) << cutShort.output;

    // The user imports it by hand (nvx could then run on it): the import's files are the world's.
    const std::string import = "NVX_HOME='" + program.string() + "' '" +
                               (fs::path(bin) / "nvx-import").string() + "' --sim '" +
                               (world / "fs9").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(WithLsan(import).c_str()), 0) << import;
    ASSERT_GT(fs::file_size(program / "database" / "FS09" / "Airport.nvx"), 0u);
    // An import for the other simulator cut short after it made its database folder: that empty
    // folder is the import's too.
    fs::create_directory(program / "database" / "FS10");

    // The unfinished world is not made anew while it holds a file or an empty folder the user put
    // there or a file that nvx changed; the first of them is named.
    const std::string changed = ", changed since the making wrote it";
    const struct {
        const char* path;
        std::function<std::string(std::string)> change; // the file's bytes from those it had; none: a folder
        std::string says;
    } mine[] = {
        {"program/dadadu/mine.pln", [](std::string) { return std::string("mine"); },
         "holds program/dadadu/mine.pln of yours"},
        {"program/user/Logbook.nvx",
         [](std::string) {
             testsupport::LogbookFixture flight;
             flight.destination = "LSZH";
             return testsupport::LogbookFileBytes({flight});
         },
         "holds program/user/Logbook.nvx of yours"},
        {"program/database/userwp.udb",
         [](std::string udb) {
             return udb + testsupport::UserWaypointBytes({"MYFIX", "Over the river", 50.5f, 8.5f, 2.0f});
         },
         "holds program/database/userwp.udb" + changed},
        {"program/nvx.ini",
         [](std::string ini) {
             const size_t at = ini.find("SCALE=");
             return at == std::string::npos ? ini + "!" : ini.replace(at, 6, "SCALE=8\r\nOLDSCALE=");
         },
         "holds program/nvx.ini" + changed},
        // At the same size: only its checksum tells it from the maker's.
        {"program/nvx.ini", [](std::string ini) { return ini.replace(ini.find("SCALE=16"), 8, "SCALE=12"); },
         "holds program/nvx.ini" + changed},
        // After the maker's own empty folders there (Ivao, SquawkBox) in the order of the paths.
        {"program/dadadu/Trips", nullptr, "holds program/dadadu/Trips, an empty folder of yours"},
        {"program/flightlog.txt", [](std::string) { return std::string("mine"); },
         "holds program/flightlog.txt of yours"},
        {"fs9/Addon Scenery/scenery/mine.bgl", [](std::string) { return std::string("mine"); },
         "holds fs9/Addon Scenery/scenery/mine.bgl of yours"},
        {".notes", [](std::string) { return std::string("mine"); },
         "holds .notes, which is not part of a sample world"},
    };
    for (const auto& m : mine) {
        const fs::path file = world / m.path;
        const bool existed = fs::exists(file);
        const std::string before = existed ? ReadText(file) : std::string();
        if (m.change)
            Put(file, m.change(before));
        else
            fs::create_directory(file);
        const auto unfinished = Snapshot(world);
        const RunOutcome held = RunCommand(build, world, "NVX_QUIT_AFTER_MS=1");
        EXPECT_EQ(held.exitCode, 1) << m.path << "\n" << held.output;
        EXPECT_NE(held.output.find(m.says), std::string::npos) << held.output;
        EXPECT_EQ(CountOf(held.output, "\n"), 1u) << held.output;
        EXPECT_TRUE(Snapshot(world) == unfinished) << "the unfinished world was changed\n" << held.output;
        if (existed)
            Put(file, before);
        else
            fs::remove(file);
    }

    // A run cut short while nvx-sampleworld writes (a full disk: here a file-size limit of 64 KiB)
    // leaves the world unfinished again, the file it was writing cut off.
    const RunOutcome full = RunCommand(build, world, "NVX_QUIT_AFTER_MS=1", "ulimit -f 128; ");
    ASSERT_NE(full.exitCode, 0) << full.output;
    ASSERT_TRUE(fs::exists(world / ".unfinished")) << full.output;
    const std::string cutList = ReadText(world / ".sampleworld-manifest");
    ASSERT_FALSE(cutList.empty()) << full.output;
    EXPECT_FALSE(cutList.ends_with("\nend\n")) << "the list says the world is whole\n" << full.output;

    // A copy of it cut one step earlier: the maker had listed the first file of the folder it was
    // cut in and made that folder, nothing more. The empty folder is the maker's (only a file it
    // lists names it), so the run makes the world anew; here its import is cut short again.
    {
        const fs::path early = root / "early";
        fs::copy(world, early, fs::copy_options::recursive);
        auto pathOf = [](const std::string& line) { return line.substr(line.find(' ', line.find(' ') + 1) + 1); };
        std::vector<std::string> lines;
        std::istringstream in(cutList);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_FALSE(lines.empty());
        const std::string folder = fs::path(pathOf(lines.back())).parent_path().generic_string();
        ASSERT_EQ(cutList.find("folder - " + folder + "\n"), std::string::npos) << folder << " listed as a folder";
        // The list up to the folder's first file; the folder's files gone.
        std::string list;
        bool keep = true;
        for (const std::string& line : lines) {
            const bool there = !line.starts_with("#") && !line.starts_with("folder ") &&
                               fs::path(pathOf(line)).parent_path().generic_string() == folder;
            if (there) fs::remove(early / pathOf(line));
            if (keep) list += line + "\n";
            keep = keep && !there;
        }
        Put(early / ".sampleworld-manifest", list);
        ASSERT_TRUE(fs::is_empty(early / folder)) << folder;
        const RunOutcome remade = RunCommand(cut, early, "NVX_QUIT_AFTER_MS=1");
        EXPECT_NE(remade.output.find("Preparing the sample world"), std::string::npos) << remade.output;
        EXPECT_TRUE(ReadText(early / ".sampleworld-manifest").ends_with("\nend\n")) << remade.output;
        EXPECT_FALSE(fs::is_empty(early / folder)) << remade.output;
        fs::remove_all(early);
    }

    // With none of the user's files in it, the next run makes the world anew and starts nvx on it.
    std::atomic<bool> ended{false};
    RunOutcome made;
    std::thread run([&] {
        made = RunCommand(build, world, "NVX_QUIT_FILE='" + quit.string() + "'");
        ended = true;
    });
    // While the run lasts: nvx is a client of the stand-in, and between two answers with nvx
    // connected the aircraft has moved and nvx has gone on asking. Then nvx is told to end; also
    // when that has not been seen well within the run's time-out.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    std::optional<PeerState> first;
    bool moved = false;
    while (!ended && !moved && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::optional<PeerState> now = AskState(bin, world / "simpeer.ctl");
        if (!now || now->clients < 1) continue;
        if (!first) {
            // The sample flight waits at the gate until it is sent off.
            if (Ask(bin, world / "simpeer.ctl", "start")) first = now;
        } else {
            moved = (now->lat != first->lat || now->lon != first->lon) && now->exchanges > first->exchanges;
        }
    }
    // A second run while nvx runs on the world made anew: the remake kept the lock file that the
    // first run holds, so the second one stops at it.
    std::optional<RunOutcome> second;
    if (first) second = RunCommand(build, world, "NVX_QUIT_AFTER_MS=1");
    std::ofstream{quit}.put('\n');
    run.join();
    fs::remove(quit);
    const std::string& output = made.output;
    ASSERT_EQ(made.exitCode, 0) << "exit 3: nvx stopped on a message; 124: it did not end\n" << output;

    EXPECT_TRUE(first.has_value()) << "nvx never connected to the stand-in\n" << output;
    EXPECT_TRUE(moved) << "the aircraft did not move while nvx was connected\n" << output;
    if (second) {
        EXPECT_EQ(second->exitCode, 1) << second->output;
        EXPECT_NE(second->output.find("another run uses"), std::string::npos) << second->output;
        EXPECT_EQ(CountOf(second->output, "\n"), 1u) << second->output;
    }

    EXPECT_NE(output.find("Finished! "), std::string::npos) << "the import ran\n" << output;
    const std::string log = ReadText(program / "NVX_Info.LOG");
    EXPECT_EQ(CountOf(log, " > "), 26u) << "one line per loaded file\n" << log;
    EXPECT_EQ(CountOf(log, " >  0\r\n"), 0u) << "no file is empty (the sample world has online data)\n" << log;
    for (const char* file : {"database/FS09/Airport.nvx", "map/worldpolygon.bin", "map/worldline.bin"})
        EXPECT_NE(log.find(file), std::string::npos) << file << "\n" << log;

    // The map window's unload wrote the settings back: SCALE= limited to 6..10 from the sample's 16.
    const std::string ini = ReadText(program / "nvx.ini");
    EXPECT_NE(ini.find("SCALE=10\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("DIRCON=1\r\n"), std::string::npos) << ini;
    EXPECT_EQ(CountOf(ini, "\r\n"), 84u) << ini;

    // What the user saves before the next day's run, as nvx writes it: a plan, the logbook, a
    // recording, a changed option and a user waypoint of their own.
    std::map<fs::path, std::string> saved;
    saved["dadadu/EDDF-LSZH.pln"] =
        "[Flightplan]\r\nAppVersion=9.1.40901\r\ntitle=EDDF to LSZH\r\ndescription=EDDF, LSZH\r\n"
        "type=IFR\r\nroutetype=0\r\ncruising_altitude=24000\r\n"
        "departure_id=EDDF, N50* 02.00', E008* 34.20', +000364.00\r\ndeparture_position=\r\n"
        "destination_id=LSZH, N47* 27.48', E008* 32.88', +001416.00\r\ndeparture_name=Frankfurt Airport\r\n"
        "destination_name=Z\xfcrich Airport\r\nalternate_name=\r\n"
        "waypoint.0=, EDDF, , EDDF, A, N50* 02.00', E008* 34.20', +000364.00,\r\n"
        "waypoint.1=, LSZH, , LSZH, A, N47* 27.48', E008* 32.88', +001416.00,\r\n\r\n"
        "[NVX]\r\nDepartAPCode=EDDF      \r\nDepartNum=0\r\nDepartID=\r\nDepartType=Rwy\r\n"
        "DestAPCode=LSZH      \r\nRouteType=0\r\nSID=\r\nSTAR=\r\n";
    testsupport::LogbookFixture flight;
    flight.destination = "LSZH";
    flight.points = {{'V', "FFM", 605}, {'V', "KLO", 650}};
    saved["user/Logbook.nvx"] = testsupport::LogbookFileBytes({flight});
    saved["user/EDDF-LSZH.rcd"] = testsupport::WriteRcd(
        "EDDF to LSZH", {{50.03f, 8.57f, 364, 0, 70.0f, 0, 0, 0, "10:00:00"},
                         {50.10f, 8.60f, 3000, 2600, 70.0f, 5, 0, 180, "10:02:00"}});
    std::string option = ini;
    option.replace(option.find("SCALE=10\r\n"), 10, "SCALE=8\r\n");
    saved["nvx.ini"] = option;
    saved["database/userwp.udb"] =
        ReadText(program / "database" / "userwp.udb") +
        testsupport::UserWaypointBytes({"MYFIX", "Over the river", 50.5f, 8.5f, 2.0f});
    for (const auto& [name, bytes] : saved)
        Put(program / name, bytes);
    fs::remove(program / "NVX_Info.LOG");

    // The next run starts nvx on that world and changes none of it.
    const RunOutcome again = RunCommand(build, world, "NVX_QUIT_AFTER_MS=1");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("Preparing"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("Finished! "), std::string::npos) << "no import\n" << again.output;
    for (const auto& [name, bytes] : saved)
        EXPECT_TRUE(ReadText(program / name) == bytes) << name << " changed";
    const std::string relog = ReadText(program / "NVX_Info.LOG");
    EXPECT_EQ(CountOf(relog, " > "), 26u) << "nvx loaded the world again\n" << relog;

    // An airport database that is empty or missing is imported again; all else stays and nvx
    // starts on the world without a message.
    const fs::path airport = program / "database" / "FS09" / "Airport.nvx";
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "Airport.nvx missing" : "Airport.nvx empty");
        if (missing)
            fs::remove(airport);
        else
            Put(airport, "");
        fs::remove(program / "NVX_Info.LOG");
        const RunOutcome imported = RunCommand(build, world, "NVX_QUIT_AFTER_MS=1");
        ASSERT_EQ(imported.exitCode, 0) << "exit 3: nvx stopped on a message\n" << imported.output;
        EXPECT_NE(imported.output.find("importing its scenery again"), std::string::npos) << imported.output;
        EXPECT_NE(imported.output.find("Finished! "), std::string::npos) << imported.output;
        EXPECT_EQ(imported.output.find("Preparing"), std::string::npos) << imported.output;
        EXPECT_GT(fs::exists(airport) ? fs::file_size(airport) : 0u, 0u);
        for (const auto& [name, bytes] : saved)
            EXPECT_TRUE(ReadText(program / name) == bytes) << name << " changed";
        const std::string log = ReadText(program / "NVX_Info.LOG");
        EXPECT_EQ(CountOf(log, " > "), 26u) << "nvx loaded the world\n" << log;
    }
    EXPECT_EQ(ReadText(besideLock), "mine, beside the world");

    fs::remove_all(root);
}

// A world folder the run command may neither use nor make a world in, left as it is with one
// line that says why: a folder or file of the user's, a folder that is not a whole sample world,
// and a sample world another run is using. A file or link beside it named as the world with
// ".lock" is left as it is, and so is the file the link leads to.
TEST(RunCommand, LeavesAWorldFolderItMayNotReplaceAsItIs) {
    const char* source = std::getenv("NVX_SOURCE_DIR");
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!source || !bin) GTEST_SKIP() << "NVX_SOURCE_DIR and NVX_BIN_DIR are set by CTest";
    const fs::path root = fs::temp_directory_path() / ("nvx_runcmd_keep_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // What stands beside the world at the name of its lock in earlier runs.
    enum class Beside { Nothing, File, Link, DanglingLink };
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool holdLock;
        const char* says;
        Beside beside = Beside::Nothing;
    };
    const Row rows[] = {
        {"a folder with a file of the user's", [&](const fs::path& w) { Put(w / "notes.txt", "mine"); },
         false, "holds notes.txt, which is not part of a sample world"},
        {"a folder with a hidden file of the user's", [&](const fs::path& w) { Put(w / ".notes", "mine"); },
         false, "holds .notes, which is not part of a sample world"},
        {"a file", [&](const fs::path& w) { Put(w, "mine"); }, false, "is not a folder"},
        {"a link to a folder",
         [&](const fs::path& w) {
             Put(w.string() + ".target/program/x", "mine");
             fs::create_directory_symlink(w.filename().string() + ".target", w);
         },
         false, "is not a folder"},
        {"a program folder only", [&](const fs::path& w) { Put(w / "program" / "nvx.ini", "mine"); }, false,
         "is not a whole sample world"},
        {"a program folder only, a file of the user's named world.lock beside it",
         [&](const fs::path& w) { Put(w / "program" / "nvx.ini", "mine"); }, false,
         "is not a whole sample world", Beside::File},
        {"a program folder only, a link named world.lock beside it to a file of the user's",
         [&](const fs::path& w) { Put(w / "program" / "nvx.ini", "mine"); }, false,
         "is not a whole sample world", Beside::Link},
        {"a program folder only, a link named world.lock beside it to no file",
         [&](const fs::path& w) { Put(w / "program" / "nvx.ini", "mine"); }, false,
         "is not a whole sample world", Beside::DanglingLink},
        {"a sample world another run is using", [&](const fs::path& w) { Put(w / "program" / "x", "mine"); },
         true, "another run uses"},
    };
    int n = 0;
    for (const Row& r : rows) {
        const fs::path area = root / std::to_string(n++), world = area / "world";
        fs::create_directories(area);
        r.make(world);
        const fs::path beside = area / "world.lock", target = area / "mine.txt";
        if (r.beside == Beside::File) Put(beside, "mine, beside the world");
        if (r.beside == Beside::Link || r.beside == Beside::DanglingLink)
            fs::create_symlink(target.filename(), beside);
        if (r.beside == Beside::Link) Put(target, "mine, where the link leads");
        int lock = -1;
        if (r.holdLock) {
            lock = ::open((world / ".run.lock").c_str(), O_CREAT | O_RDWR, 0644);
            ASSERT_GE(lock, 0);
            ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        }
        const auto before = Snapshot(area);
        const RunOutcome run = RunCommand(fs::path(bin).parent_path(), world, "NVX_QUIT_AFTER_MS=1");
        if (lock >= 0) ::close(lock);
        EXPECT_EQ(run.exitCode, 1) << r.name << "\n" << run.output;
        EXPECT_NE(run.output.find(r.says), std::string::npos) << r.name << "\n" << run.output;
        EXPECT_EQ(CountOf(run.output, "\n"), 1u) << r.name << "\n" << run.output;
        // What was there is there still, byte for byte, beside the run's lock file in the world.
        const std::string lockFile = area.filename().string() + "/world/.run.lock";
        auto after = Snapshot(area), expected = before;
        after.erase(lockFile), expected.erase(lockFile);
        EXPECT_TRUE(after == expected) << r.name;
    }
    fs::remove_all(root);
}
