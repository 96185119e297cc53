// The import run end to end: a simulator folder made by the fixture writers, the nine files and
// the log it leaves, and what a cancel or a failure leaves of the previous database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dbmanager/import_run.h"
#include "import_test_util.h"
#include "platform/rt/file_lock.h"
#include "platform/rt/text.h"
#include "tests/support/bgl_writer.h"
#include "tests/support/built_program.h"
#include "tests/support/folder_tree.h"
#include "tests/support/le_bytes.h"
#include "tests/support/save_blockers.h"
#include "tests/support/socket_file.h"

using namespace importtest;
namespace fs = std::filesystem;
namespace ts = testsupport;

namespace {

const std::vector<std::string> kStepLines = {
    "AssignIls2Airport successfull",  "RemoveIllegalState successfull", "Check4ILSDoubles successfull",
    "WriteAirports2File successfull", "FillRegionTable successfull",    "FillCountryTable successfull",
    "FillStateTable successfull",     "FillCityTable successfull"};

struct RecordingUi : dbm::ImportUi {
    std::vector<std::string> texts;
    std::vector<double> progress;
    bool barVisible = false;
    std::function<void()> onEvents;
    void SetExplain(std::string_view t) override { texts.emplace_back(t); }
    void SetProgress(double p) override { progress.push_back(p); }
    void SetProgressVisible(bool v) override { barVisible = v; }
    void LetEventsRun() override {
        if (onEvents) onEvents();
    }
};

// A program folder with database\ and a simulator folder.
struct World {
    ScratchDir dir;
    fs::path program = dir.path() / "program";
    fs::path sim = dir.path() / "sim";
    fs::path db = program / "database" / "FS09";

    World() {
        fs::create_directories(program / "database");
        fs::create_directories(sim);
    }
    dbm::ImportFolders Folders() const {
        return {program.string(), sim.string() + "/", "\\database\\FS09\\",
                rt::UCase(sim.string() + "/Scenery")};
    }
    // One area at `layer` holding the files, in Scenery\World\scenery\ (the simulator's own
    // scenery) or, for an add-on, in Addon Scenery\Addon\scenery\.
    void Area(int layer, const std::map<std::string, ts::Bytes>& files, bool addon = false) {
        const std::string local = addon ? "Addon Scenery\\Addon" : "Scenery\\World";
        ts::WriteFile(sim / "scenery.cfg", "[Area.001]\r\nTitle=World Airports\r\nLocal=" + local +
                                               "\r\nLayer=" + std::to_string(layer) + "\r\nActive=TRUE\r\n");
        const fs::path folder =
            addon ? sim / "Addon Scenery" / "Addon" / "scenery" : sim / "Scenery" / "World" / "scenery";
        for (const auto& [name, bytes] : files)
            ts::WriteFile(folder / name, bytes);
    }
    // The previous database: each file holds a text naming it.
    void OldDatabase() {
        for (const auto& f : dbm::kDbFiles)
            ts::WriteFile(db / std::string(f.File), "old " + std::string(f.File));
    }
    // The backups the run before the previous one left.
    void OlderBackups() {
        for (const auto& f : dbm::kDbFiles)
            ts::WriteFile(db / std::string(f.Backup), "older " + std::string(f.File));
    }
    std::unique_ptr<rt::FileLock> reader; // a reader holding the database, when a test wants one
    std::map<std::string, std::string> DbFolder() const {
        std::map<std::string, std::string> files;
        if (!fs::exists(db)) return files;
        for (const auto& e : fs::directory_iterator(db))
            files[e.path().filename().string()] =
                fs::is_regular_file(e) ? ts::ReadFile(e.path()) : "<folder>";
        return files;
    }
    std::string File(std::string_view name) const { return ts::ReadFile(db / std::string(name)); }
    std::vector<std::string> Log() const {
        const std::string text = ts::ReadFile(program / "NVXDBMGR_Airport.LOG");
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
};

std::map<std::string, std::string> OldFiles() {
    std::map<std::string, std::string> m;
    for (const auto& f : dbm::kDbFiles)
        m[std::string(f.File)] = "old " + std::string(f.File);
    return m;
}

ts::Bytes SmallAirportFile(const std::string& ident) {
    ts::BglFile f;
    f.nameList = ts::MakeNameList({{ident, "Europe", "Germany", "Hessen", "City " + ident, "Name " + ident}});
    ts::BglAirport a;
    a.ident = ident;
    a.position = {50, 8};
    f.airports = {a};
    return ts::BuildBgl(f);
}

// EDDF with a runway naming IFRA, an ATIS frequency, a parking position and an inner marker.
ts::Bytes FrankfurtFile() {
    ts::BglFile f;
    f.nameList = ts::MakeNameList({{"EDDF", "Europe", "Germany", "Hessen", "Frankfurt", "Frankfurt Main"}});
    ts::BglAirport a;
    a.ident = "EDDF";
    a.position = {50.0333, 8.5706};
    a.elevationMm = 111000;
    a.tower = {50.04, 8.58};
    ts::BglRunway r;
    r.primaryNumber = 7;
    r.primaryDesignator = 1; // L
    r.secondaryNumber = 25;
    r.secondaryDesignator = 2; // R
    r.primaryIls = "IFRA";
    r.centre = {50.03, 8.55};
    r.elevationMm = 111000;
    r.lengthM = 4000;
    r.widthM = 60;
    r.headingDeg = 69.5f;
    a.runways = {r};
    a.frequencies = {{1, 118020000, "ATIS"}};
    ts::BglParking p;
    p.nameCode = 3;
    p.type = 9;
    p.number = 12;
    p.radiusM = 45.5f;
    p.position = {50.05, 8.59};
    a.parkings = {p};
    f.airports = {a};
    f.markers = {{0, {50.02, 8.52}, 100000}};
    return ts::BuildBgl(f);
}

// The ILS of EDDF's runway 07L, 2 NM from its centre, in a file of its own with another airport.
ts::Bytes IlsFile() {
    ts::BglFile f;
    f.nameList = ts::MakeNameList({{"EDDK", "Europe", "Germany", "Nordrhein", "Koeln", "Koeln Bonn"}});
    ts::BglAirport a;
    a.ident = "EDDK";
    a.position = {50.87, 7.14};
    f.airports = {a};
    ts::BglNavaid n;
    n.ident = "IFRA";
    n.position = {50.03 + 2.0 / 60, 8.55};
    n.hz = 110100000;
    n.localizerHeading = 69.5f;
    n.glideSlope = ts::BglGlideSlope{{50.025, 8.52}, 111000, 18000, 3};
    n.name = "ILS 07L";
    f.navaids = {n};
    return ts::BuildBgl(f);
}

size_t IndexOf(const std::vector<std::string>& lines, const std::function<bool(const std::string&)>& match) {
    auto it = std::find_if(lines.begin(), lines.end(), match);
    return it == lines.end() ? lines.size() : static_cast<size_t>(it - lines.begin());
}

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every file below folder with its bytes, by relative path.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ts::ReadFile(e.path());
    return files;
}

// The contents of a file, "<missing>" when there is none.
std::string FileOrMissing(const fs::path& p) {
    return fs::is_regular_file(p) ? ts::ReadFile(p) : "<missing>";
}

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// `count` runs of the built nvx-import --sim sim into the program folder home, all started at
// once; returns when every one has ended. Their streams pass through files in streams.
std::vector<ToolRun> ImportsAtOnce(const std::string& bin, const fs::path& home, const fs::path& sim,
                                   int count, const fs::path& streams) {
    std::string script;
    for (int i = 0; i < count; ++i) {
        const std::string n = (streams / std::to_string(i)).string();
        script += "(NVX_HOME='" + home.string() + "' '" + bin + "/nvx-import' --sim '" + sim.string() +
                  "' >'" + n + ".out' 2>'" + n + ".err'; echo $? >'" + n + ".rc') & ";
    }
    script += "wait";
    std::vector<ToolRun> runs(static_cast<size_t>(count));
    if (std::system(script.c_str()) != 0) return runs;
    for (int i = 0; i < count; ++i) {
        const fs::path n = streams / std::to_string(i);
        ToolRun& r = runs[static_cast<size_t>(i)];
        r.exitCode = std::atoi(FileOrMissing(n.string() + ".rc").c_str());
        r.out = FileOrMissing(n.string() + ".out");
        r.err = FileOrMissing(n.string() + ".err");
    }
    return runs;
}

} // namespace

TEST(ImportRun, NoLayerLinesWritesTheEmptyFilesAndTheEightStepLines) {
    World w;
    ts::WriteFile(w.sim / "scenery.cfg", "[General]\r\nTitle=Empty\r\n");
    RecordingUi ui;
    dbm::ImportRun run(&ui);
    run.Now = [] { return 46000.5; }; // 2025-12-09 12:00:00
    const dbm::ImportResult result = run.Run(w.Folders());
    ASSERT_EQ(result.Outcome, dbm::ImportOutcome::Completed) << result.Reason;

    const std::string minus1(4, '\xFF');
    const std::map<std::string, std::string> expected = {
        {"Taxi.nvx", ""},        {"Poly.nvx", ""},
        {"Marker.nvx", ""},      {"Ils.nvx", ""},
        {"Airport.nvx", minus1}, {"Region.nvx", ts::LeBytes().i32(1).text("World", 30).bytes()},
        {"State.nvx", minus1},   {"Country.nvx", minus1},
        {"City.nvx", minus1},
    };
    EXPECT_EQ(w.DbFolder(), expected);

    const auto log = w.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Database Manager Version 1.0 for Linux 2025-12-09 12:00:00");
    const size_t echoEnd =
        IndexOf(log, [](const std::string& l) { return l == "===== now all bgl files  ====="; });
    ASSERT_LT(echoEnd + 2, log.size());
    EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<long>(echoEnd) + 2, log.end()), kStepLines);

    // The status texts, blanks included, in the order of the steps.
    EXPECT_EQ(ui.texts, (std::vector<std::string>{
                            "Searching for *.bgl files!", "   ...assigning ILS to runways and airports!   ",
                            "   ...filling country table!  ", "   ...writing results! ",
                            "   ...filling state table!   ", "   ...writing city table ", "Finished!"}));
    EXPECT_FALSE(ui.barVisible);
    EXPECT_TRUE(run.ImportRunning()) << "a completed run leaves the flag set";
}

// The two-file area: the log lines in file order, and Airport.nvx read back by offsets.
TEST(ImportRun, ReadsAnAreaAndWritesTheDatabaseAndTheLog) {
    World w;
    w.Area(4, {{"a.bgl", FrankfurtFile()}, {"b.bgl", IlsFile()}});
    w.OldDatabase();
    RecordingUi ui;
    dbm::ImportRun run(&ui);
    const dbm::ImportResult result = run.Run(w.Folders());
    ASSERT_EQ(result.Outcome, dbm::ImportOutcome::Completed) << result.Reason;

    // Log: each file's reader lines, then its path and an empty line; then the step lines.
    const auto log = w.Log();
    const size_t eddf = IndexOf(
        log, [](const std::string& l) { return l.find("EDDF  - Frankfurt Main") != std::string::npos; });
    const size_t pathA = IndexOf(log, [](const std::string& l) { return EndsWith(l, "a.bgl"); });
    const size_t eddk =
        IndexOf(log, [](const std::string& l) { return l.find("EDDK  - Koeln Bonn") != std::string::npos; });
    const size_t pathB = IndexOf(log, [](const std::string& l) { return EndsWith(l, "b.bgl"); });
    ASSERT_LT(pathB, log.size());
    EXPECT_LT(eddf, pathA);
    EXPECT_EQ(log[pathA + 1], "");
    EXPECT_GT(eddk, pathA + 1);
    EXPECT_LT(eddk, pathB);
    EXPECT_EQ(log[pathB + 1], "");
    EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<long>(pathB) + 2, log.end()), kStepLines);

    // Status: the per-file texts, the slot percentages of four slots (one of them filled).
    EXPECT_NE(std::find(ui.texts.begin(), ui.texts.end(), "World Airports\r ... reading:  b.bgl"),
              ui.texts.end());
    ASSERT_GE(ui.progress.size(), 4u);
    EXPECT_EQ(std::vector<double>(ui.progress.begin(), ui.progress.begin() + 4),
              (std::vector<double>{25, 50, 75, 100}));

    // The previous files are the backups now; no staging file is left.
    const auto folder = w.DbFolder();
    for (const auto& f : dbm::kDbFiles) {
        EXPECT_EQ(folder.at(std::string(f.Backup)), "old " + std::string(f.File));
        EXPECT_EQ(folder.count(std::string(f.Staging)), 0u);
    }

    const std::string b = w.File("Airport.nvx");
    ASSERT_EQ(GetI32(b, 0), 1);
    // EDDF: record, 1 runway, 1 frequency, 1 parking, 1 ILS.
    size_t at = 4;
    EXPECT_EQ(GetI32(b, at), 0);
    EXPECT_EQ(Field(b, at + 4, 5), "EDDF ");
    EXPECT_EQ(Field(b, at + 9, 40), Blank("Frankfurt Main", 40));
    EXPECT_EQ(Field(b, at + 49, 40), Blank("Germany", 40));
    EXPECT_EQ(Field(b, at + 89, 40), Blank("0", 40)) << "no QUEENSLAND, ONTARIO or MAINE: no states";
    EXPECT_EQ(Field(b, at + 129, 40), Blank("Frankfurt", 40));
    EXPECT_NEAR(GetF32(b, at + 169), 50.0333, 1e-4);
    EXPECT_NEAR(GetF32(b, at + 173), 8.5706, 1e-4);
    EXPECT_FLOAT_EQ(GetF32(b, at + 185), 118.02f);
    EXPECT_EQ(GetI32(b, at + 189), 364);
    EXPECT_EQ(Field(b, at + 193, 15), Blank("a.bgl", 15));
    EXPECT_EQ(GetI32(b, at + 208), 1);
    EXPECT_EQ(GetI32(b, at + 212), 1);
    EXPECT_EQ(GetI32(b, at + 216), 1);
    EXPECT_EQ(GetI32(b, at + 220), 1);
    at += 224;
    EXPECT_EQ(Field(b, at, 15), "EDDF 07L  25R  ");
    EXPECT_NEAR(GetF32(b, at + 15), 50.03, 1e-4);
    EXPECT_FLOAT_EQ(GetF32(b, at + 23), 69.5f);
    EXPECT_EQ(testsupport::GetU16(b, at + 31), 13123);
    EXPECT_EQ(Field(b, at + 37, 11), "IFRA      R");
    at += 48;
    EXPECT_EQ(Field(b, at, 9), "EDDF ATIS");
    EXPECT_FLOAT_EQ(GetF32(b, at + 53), 118.02f);
    EXPECT_EQ(static_cast<uint8_t>(b[at + 57]), 1);
    at += 58;
    EXPECT_EQ(Field(b, at, 5), "EDDF ");
    EXPECT_NEAR(GetF32(b, at + 5), 50.05, 1e-4);
    EXPECT_EQ(GetI32(b, at + 13), 12);
    EXPECT_EQ(GetI32(b, at + 17), 9);
    EXPECT_EQ(GetI32(b, at + 21), 3);
    EXPECT_FLOAT_EQ(GetF32(b, at + 25), 45.5f);
    at += 29;
    EXPECT_EQ(GetI32(b, at), -1);
    EXPECT_EQ(Field(b, at + 4, 5), "IFRA ");
    EXPECT_EQ(Field(b, at + 9, 7), "ILS 07L");
    EXPECT_EQ(Field(b, at + 49, 5), Zeros(5));
    EXPECT_FLOAT_EQ(GetF32(b, at + 70), 3.0f);
    EXPECT_FLOAT_EQ(GetF32(b, at + 74), 110.1f);
    EXPECT_EQ(Field(b, at + 86, 15), Blank("b.bgl", 15));
    EXPECT_EQ(Field(b, at + 101, 6), "07L  I");
    at += 107;
    EXPECT_EQ(GetI32(b, at), 1);
    EXPECT_EQ(Field(b, at + 4, 5), "EDDK ");
    EXPECT_EQ(b.size(), at + 224);

    EXPECT_EQ(w.File("Ils.nvx"), "") << "the ILS was attached";
    const std::string m = w.File("Marker.nvx");
    ASSERT_EQ(m.size(), 14u);
    EXPECT_EQ(Field(m, 0, 2), "IM");
    EXPECT_NEAR(GetF32(m, 2), 50.02, 1e-4);
    EXPECT_EQ(GetI32(m, 10), 328);
    EXPECT_EQ(w.File("Country.nvx"), ts::LeBytes().i32(0).text("Germany", 40).text("World", 30).bytes());
}

TEST(ImportRun, CancelLeavesThePreviousDatabase) {
    for (bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun ? "first run: no database before" : "database before");
        World w;
        w.Area(1, {{"a.bgl", SmallAirportFile("EDDA")},
                   {"b.bgl", SmallAirportFile("EDDB")},
                   {"c.bgl", SmallAirportFile("EDDC")}});
        if (!firstRun) w.OldDatabase();
        const auto before = w.DbFolder();
        RecordingUi ui;
        dbm::ImportRun run(&ui);
        int events = 0;
        ui.onEvents = [&] {
            if (++events == 1) {
                EXPECT_TRUE(run.Cancel());
            }
        };
        const dbm::ImportResult result = run.Run(w.Folders());
        EXPECT_EQ(result.Outcome, dbm::ImportOutcome::Cancelled);
        EXPECT_EQ(events, 1) << "no file is read after the cancel";
        EXPECT_EQ(w.DbFolder(), before);
        if (!firstRun) {
            EXPECT_EQ(w.DbFolder(), OldFiles());
        }
        EXPECT_FALSE(run.ImportRunning());
        EXPECT_FALSE(run.Cancel()) << "nothing left to cancel";
        EXPECT_EQ(ui.texts.back(), " ");
        const auto log = w.Log();
        EXPECT_EQ(
            IndexOf(log, [](const std::string& l) { return l.find("successfull") != std::string::npos; }),
            log.size());
    }
}

TEST(ImportRun, OutputsThatCannotBeCreatedOrPlacedLeaveThePreviousDatabase) {
    struct Row {
        const char* name;
        std::function<void(World&)> spoil;
        const char* reason;
        bool logged = true; // the log says it
    };
    const Row rows[] = {
        // Nothing is written without the lock, the log neither.
        {"the import lock cannot be taken",
         [](World& w) { fs::create_directories(w.program / std::string(dbm::kImportLockName)); },
         "cannot lock the program folder for the import: ", /*logged=*/false},
        {"an output cannot be created", [](World& w) { fs::create_directories(w.db / "Citynvx.new"); },
         "cannot create "},
        {"the database folder cannot be created",
         [](World& w) {
             fs::remove_all(w.program / "database");
             ts::WriteFile(w.program / "database", "a file, not a folder");
         },
         "cannot create the database folder"},
        // The new files are complete; putting them in place fails part-way and is undone, the
        // backups of the run before kept.
        {"a previous file cannot be kept as its backup",
         [](World& w) {
             fs::remove(w.db / "Airportnvx.old");
             fs::create_directories(w.db / "Airportnvx.old" / "busy");
         },
         "cannot keep "},
        {"a new file cannot be placed",
         [](World& w) {
             fs::remove(w.db / "Ils.nvx");
             fs::create_directories(w.db / "Ils.nvx" / "busy");
         },
         "cannot place the new "},
        {"a reader still holds the database after the wait",
         [](World& w) {
             w.reader = std::make_unique<rt::FileLock>(
                 (w.program / std::string(dbm::kDatabaseLockName)).string(), rt::LockMode::Shared);
         },
         "the airport database was still being read (by NVX or nvx-dbinfo) after 0 seconds"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w;
        w.Area(1, {{"a.bgl", SmallAirportFile("EDDA")}});
        if (fs::is_directory(w.program / "database")) {
            w.OldDatabase();
            w.OlderBackups();
        }
        r.spoil(w);
        const auto before = w.DbFolder();
        RecordingUi ui;
        dbm::ImportRun run(&ui);
        run.DatabaseWaitSeconds = 0;
        const dbm::ImportResult result = run.Run(w.Folders());
        EXPECT_EQ(result.Outcome, dbm::ImportOutcome::Failed);
        EXPECT_NE(result.Reason.find(r.reason), std::string::npos) << result.Reason;
        EXPECT_EQ(w.DbFolder(), before);
        EXPECT_EQ(ui.texts.back().rfind("Import failed!\r", 0), 0u) << ui.texts.back();
        EXPECT_EQ(std::find(ui.texts.begin(), ui.texts.end(), "Finished!"), ui.texts.end());
        if (!r.logged) {
            EXPECT_FALSE(fs::exists(w.program / "NVXDBMGR_Airport.LOG"));
            continue;
        }
        const auto log = w.Log();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().rfind("Import failed: ", 0), 0u) << log.back();
    }
}

// An import over a damaged journal that cannot put its new files in place: the journal is back at
// its name (readers still keep away), the folder as it was, and the result says why it stands.
TEST(ImportRun, AFailedImportLeavesADamagedJournalInPlace) {
    World w;
    w.Area(1, {{"a.bgl", SmallAirportFile("EDDA")}});
    w.OldDatabase();
    w.OlderBackups();
    ts::WriteFile(w.db / std::string(dbm::kCommitJournalName), "junk");
    fs::remove(w.db / "Ils.nvx");
    fs::create_directories(w.db / "Ils.nvx" / "busy");
    const auto before = w.DbFolder();
    RecordingUi ui;
    dbm::ImportRun run(&ui);
    const dbm::ImportResult result = run.Run(w.Folders());
    EXPECT_EQ(result.Outcome, dbm::ImportOutcome::Failed);
    EXPECT_NE(result.Reason.find("cannot place the new "), std::string::npos) << result.Reason;
    EXPECT_EQ(w.DbFolder(), before);
    const std::string journal = (w.db / std::string(dbm::kCommitJournalName)).string();
    EXPECT_EQ(result.Repaired, "the journal " + journal +
                                   " is damaged (not a journal); an import that completes builds a whole new "
                                   "database over the files as they stand and sets the journal aside");
    EXPECT_NE(ui.texts.back().find("\r" + result.Repaired), std::string::npos) << ui.texts.back();
}

// One add-on layer defining an airport twice: one merged entry, the block of the log between the
// post-processing lines and the writer lines.
TEST(ImportRun, AirportDefinedTwiceInOneLayerIsMergedAndLogged) {
    World w;
    w.Area(1, {{"a.bgl", SmallAirportFile("EDDA")}, {"b.bgl", SmallAirportFile("EDDA")}}, /*addon=*/true);
    dbm::ImportRun run;
    const dbm::ImportResult result = run.Run(w.Folders());
    ASSERT_EQ(result.Outcome, dbm::ImportOutcome::Completed) << result.Reason;

    const auto log = w.Log();
    const size_t check =
        IndexOf(log, [](const std::string& l) { return l == "Check4ILSDoubles successfull"; });
    ASSERT_LT(check + 4, log.size());
    const std::string bang(43, '!');
    EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<long>(check) + 1,
                                       log.begin() + static_cast<long>(check) + 5),
              (std::vector<std::string>{bang, "Double AFCAD Airport: EDDA found!!!", bang,
                                        "WriteAirports2File successfull"}));

    // The two definitions are folded away; the merged entry is the one airport, numbered 0.
    const std::string b = w.File("Airport.nvx");
    ASSERT_EQ(b.size(), 4 + 224u);
    EXPECT_EQ(GetI32(b, 0), 0);
    EXPECT_EQ(GetI32(b, 4), 0);
    EXPECT_EQ(Field(b, 8, 5), "EDDA ");
    EXPECT_EQ(Field(b, 13, 40), Blank("Name EDDA", 40));
    // Their city is in City.nvx once; the Long is the last index of the three entries.
    EXPECT_EQ(GetI32(w.File("City.nvx"), 0), 2);
    EXPECT_EQ(w.File("City.nvx").size(), 4 + 120u);
}

// A damaged scenery.cfg must not replace a good database with empty tables; the damage that can be
// read past costs only the damaged area.
TEST(ImportRun, DamagedSceneryCfgKeepsTheOldDatabase) {
    const std::string area2 =
        "[Area.002]\r\nTitle=World Airports\r\nLocal=Scenery\\World\r\nLayer=2\r\nActive=TRUE\r\n";
    const std::string onlyArea = "[Area.001]\r\nLocal=Scenery\\World\r\nLayer=1\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : area2)
        utf16 += std::string{c, '\0'};
    const struct Row {
        const char* name;
        std::string cfg;
        bool completes;
    } rows[] = {
        {"a layer above 32767", onlyArea.substr(0, onlyArea.size() - 9) + "Layer=40000\r\nActive=TRUE\r\n",
         false},
        {"an empty file", "", false},
        {"Active=yes", onlyArea + "Active=yes\r\n", false},
        {"a UTF-16 file is read", utf16, true},
        {"a stray quote before a key costs nothing", "[Area.001]\r\n\"Title=Broken\r\n" + area2, true},
        {"a bad layer elsewhere costs its own area",
         "[Area.001]\r\nLocal=Gone\r\nLayer=99999\r\nActive=TRUE\r\n" + area2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w;
        w.Area(1, {{"a.bgl", SmallAirportFile("EDDA")}});
        dbm::ImportRun first;
        ASSERT_EQ(first.Run(w.Folders()).Outcome, dbm::ImportOutcome::Completed);
        const auto good = w.DbFolder();
        ASSERT_EQ(GetI32(good.at("Airport.nvx"), 0), 0);

        ts::WriteFile(w.sim / "scenery.cfg", r.cfg);
        RecordingUi ui;
        dbm::ImportRun run(&ui);
        const dbm::ImportResult result = run.Run(w.Folders());
        if (r.completes) {
            EXPECT_EQ(result.Outcome, dbm::ImportOutcome::Completed) << result.Reason;
            EXPECT_EQ(GetI32(w.File("Airport.nvx"), 0), 0) << "the one airport is written again";
            continue;
        }
        EXPECT_EQ(result.Outcome, dbm::ImportOutcome::Failed);
        EXPECT_NE(result.Reason.find("no airport was found in the scenery"), std::string::npos)
            << result.Reason;
        EXPECT_EQ(w.DbFolder(), good) << "old files and their backups kept, nothing rotated";
        EXPECT_EQ(ui.texts.back().rfind("Import failed!\r", 0), 0u) << ui.texts.back();
    }

    // With no previous database an empty one is still written, as the first run always did.
    World fresh;
    ts::WriteFile(fresh.sim / "scenery.cfg", "");
    dbm::ImportRun run;
    EXPECT_EQ(run.Run(fresh.Folders()).Outcome, dbm::ImportOutcome::Completed);
}

// While one import runs (held at its pause between two files), another one into the same program
// folder, nvx-import or a second run in this process, is refused and touches no file; the first
// one then ends as it would alone.
TEST(ImportRun, AnotherImportWhileOneRunsIsRefusedAndChangesNothing) {
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
    World w;
    w.Area(1, {{"a.bgl", SmallAirportFile("EDDA")}, {"b.bgl", SmallAirportFile("EDDB")}});
    w.OldDatabase();
    ScratchDir streams;
    const std::string refused = "another import into " + w.program.string() + " is running";

    RecordingUi ui;
    dbm::ImportRun first(&ui);
    int pauses = 0;
    ui.onEvents = [&] {
        ++pauses;
        const auto before = FilesBelow(w.program);
        const ToolRun tool = ImportsAtOnce(bin, w.program, w.sim, 1, streams.path()).front();
        EXPECT_EQ(tool.exitCode, 1) << tool.out << tool.err;
        EXPECT_EQ(tool.out, "");
        EXPECT_EQ(tool.err, "nvx-import: " + refused + "; nothing was changed\n");
        EXPECT_EQ(FilesBelow(w.program), before) << "nvx-import touched no file";

        RecordingUi secondUi;
        dbm::ImportRun second(&secondUi);
        const dbm::ImportResult r = second.Run(w.Folders());
        EXPECT_EQ(r.Outcome, dbm::ImportOutcome::Busy);
        EXPECT_EQ(r.Reason, refused);
        EXPECT_EQ(secondUi.texts, std::vector<std::string>{}) << "no status shown";
        EXPECT_FALSE(second.ImportRunning());
        EXPECT_EQ(FilesBelow(w.program), before) << "the second run touched no file";
    };
    const dbm::ImportResult result = first.Run(w.Folders());
    EXPECT_EQ(pauses, 1);
    ASSERT_EQ(result.Outcome, dbm::ImportOutcome::Completed) << result.Reason;
    const auto folder = w.DbFolder();
    for (const auto& f : dbm::kDbFiles) {
        EXPECT_EQ(folder.at(std::string(f.Backup)), "old " + std::string(f.File));
        EXPECT_EQ(folder.count(std::string(f.Staging)), 0u);
    }
    EXPECT_EQ(GetI32(w.File("Airport.nvx"), 0), 1) << "both airports of the first run";
    EXPECT_EQ(w.Log().back(), kStepLines.back());
    EXPECT_EQ(ui.texts.back(), "Finished!");
}

TEST(ImportRun, AbandonedFilesAreCountedInTheResult) {
    World w;
    const ts::Bytes good = SmallAirportFile("EDDA");
    w.Area(1, {{"a.bgl", good}, {"b.bgl", good.substr(0, good.size() / 2)}, {"c.bgl", good.substr(0, 70)}});
    dbm::ImportRun run;
    const dbm::ImportResult result = run.Run(w.Folders());
    ASSERT_EQ(result.Outcome, dbm::ImportOutcome::Completed) << result.Reason;
    EXPECT_EQ(result.AbandonedFiles, 2);
}

// nvx-import's exit codes, from the built program.
TEST(ImportCommand, ExitCodes) {
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
    const std::string exe = std::string(bin) + "/nvx-import";
    // Both streams, or standard error alone when standard output goes to /dev/full.
    auto run = [&](const std::string& args, const fs::path& home, std::string* output,
                   bool outputToFull = false) {
        const std::string cmd = "NVX_HOME='" + home.string() + "' '" + exe + "' " + args +
                                (outputToFull ? " 2>&1 >/dev/full" : " 2>&1");
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        output->clear();
        while (size_t n = std::fread(buf, 1, sizeof buf, p))
            output->append(buf, n);
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    World w;
    const ts::Bytes good = SmallAirportFile("EDDA");
    w.Area(1, {{"a.bgl", good}});
    std::string out;
    EXPECT_EQ(run("--sim '" + w.sim.string() + "'", w.program, &out), 0) << out;
    EXPECT_EQ(out.rfind((w.program / "NVXDBMGR_Airport.LOG").string() + "\nFinished! 1 airports into ", 0),
              0u)
        << out;

    // A completed import whose report is lost says so, and neither claims a failure nor that
    // the previous files are kept: the new database is in place.
    const std::string newDatabase = ts::ReadFile(w.db / "Airport.nvx");
    ts::WriteFile(w.db / "Airport.nvx", "previous");
    EXPECT_EQ(run("--sim '" + w.sim.string() + "'", w.program, &out, /*outputToFull=*/true), 4) << out;
    EXPECT_EQ(out, "nvx-import: cannot write the output: No space left on device\n"
                   "nvx-import: the import was completed and the new database is in place; only its report "
                   "could not be written: Finished! 1 airports into " +
                       w.db.string() + "/; the import log is " +
                       (w.program / "NVXDBMGR_Airport.LOG").string() + "\n");
    EXPECT_EQ(ts::ReadFile(w.db / "Airport.nvx"), newDatabase);
    EXPECT_EQ(ts::ReadFile(w.db / "Airportnvx.old"), "previous");

    // No program folder: said in one line, no log claimed, nothing made.
    const fs::path nowhere = w.dir.path() / "nowhere";
    EXPECT_EQ(run("--sim '" + w.sim.string() + "'", nowhere, &out), 1) << out;
    EXPECT_EQ(out, "nvx-import: the program folder " + nowhere.string() + " (NVX_HOME) does not exist\n");
    EXPECT_FALSE(fs::exists(nowhere));

    // Stopped before its log (the import lock cannot be taken): no word of a log.
    fs::remove(w.program / std::string(dbm::kImportLockName));
    fs::create_directories(w.program / std::string(dbm::kImportLockName));
    EXPECT_EQ(run("--sim '" + w.sim.string() + "'", w.program, &out), 1) << out;
    EXPECT_EQ(out.rfind("nvx-import: import failed: cannot lock the program folder for the import: ", 0), 0u)
        << out;
    EXPECT_EQ(out.find("log"), std::string::npos) << out;
    fs::remove_all(w.program / std::string(dbm::kImportLockName));

    // A log that cannot be written is not named as the log.
    fs::remove(w.program / "NVXDBMGR_Airport.LOG");
    fs::create_directory(w.program / "NVXDBMGR_Airport.LOG");
    EXPECT_EQ(run("--sim '" + w.sim.string() + "'", w.program, &out), 0) << out;
    EXPECT_NE(out.find("nvx-import: the import log could not be written: "), std::string::npos) << out;
    EXPECT_EQ(("\n" + out).find("\n" + (w.program / "NVXDBMGR_Airport.LOG").string() + "\n"),
              std::string::npos)
        << out;
    fs::remove(w.program / "NVXDBMGR_Airport.LOG");

    w.Area(1, {{"a.bgl", good}, {"b.bgl", good.substr(0, good.size() / 2)}});
    EXPECT_EQ(run("--sim '" + w.sim.string() + "'", w.program, &out), 3) << out;
    EXPECT_NE(out.find("1 damaged scenery file was abandoned; see the log: "), std::string::npos) << out;
    EXPECT_NE(out.find("NVXDBMGR_Airport.LOG"), std::string::npos) << out;
    // With its report lost too, the abandoned files are still told.
    EXPECT_EQ(run("--sim '" + w.sim.string() + "'", w.program, &out, /*outputToFull=*/true), 4) << out;
    EXPECT_NE(out.find("1 damaged scenery file was abandoned; see the log: "), std::string::npos) << out;

    ts::WriteFile(w.sim / "scenery.cfg",
                  "[Area.001]\r\nLocal=Scenery\\World\r\nLayer=40000\r\nActive=TRUE\r\n");
    EXPECT_EQ(run("--sim '" + w.sim.string() + "'", w.program, &out), 1) << out;
    EXPECT_NE(out.find("no airport was found"), std::string::npos) << out;

    EXPECT_EQ(run("--help", w.program, &out), 0);
    EXPECT_NE(out.find("  3  completed, but damaged scenery files were abandoned"), std::string::npos) << out;
    EXPECT_NE(
        out.find("  4  completed, the new database in place, but the report on standard output could not"),
        std::string::npos)
        << out;
    EXPECT_EQ(run("", w.program, &out), 2);
}

// Two nvx-import runs started together into one program folder on the sample world, round after
// round: each tells the truth (one completes; the other completes after it or is refused), and the
// previous database ends as the backups, byte for byte.
TEST(ImportCommand, TwoImportsAtOnceKeepThePreviousDatabaseAsBackups) {
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
    ScratchDir dir;
    const fs::path world = dir.path() / "world", program = world / "program", sim = world / "fs9";
    const fs::path db = program / "database" / "FS09";
    ASSERT_EQ(std::system(("'" + std::string(bin) + "/nvx-sampleworld' --size tiny --out '" + world.string() +
                           "' >/dev/null")
                              .c_str()),
              0);
    ASSERT_EQ(ImportsAtOnce(bin, program, sim, 1, dir.path()).front().exitCode, 0);
    std::map<std::string, std::string> previous;
    for (const auto& f : dbm::kDbFiles)
        previous[std::string(f.File)] = ts::ReadFile(db / std::string(f.File));

    const std::string completed = (program / "NVXDBMGR_Airport.LOG").string() + "\nFinished! ";
    const std::string refused =
        "nvx-import: another import into " + program.string() + " is running; nothing was changed\n";
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int completedRuns = 0;
        for (const ToolRun& r : ImportsAtOnce(bin, program, sim, 2, dir.path())) {
            if (r.exitCode == 0) {
                ++completedRuns;
                EXPECT_EQ(r.out.rfind(completed, 0), 0u) << r.out;
                EXPECT_EQ(r.err, "");
            } else {
                EXPECT_EQ(r.exitCode, 1);
                EXPECT_EQ(r.err, refused);
                EXPECT_EQ(r.out, "");
            }
        }
        EXPECT_GE(completedRuns, 1);
        for (const auto& f : dbm::kDbFiles) {
            const std::string& bytes = previous[std::string(f.File)];
            const std::string backup = FileOrMissing(db / std::string(f.Backup));
            EXPECT_TRUE(backup == bytes)
                << f.Backup << " is not the previous " << f.File << ": "
                << (backup == "<missing>" ? backup : std::to_string(backup.size()) + " bytes");
            EXPECT_TRUE(FileOrMissing(db / std::string(f.File)) == bytes) << f.File << " is not the import's";
            EXPECT_FALSE(fs::exists(db / std::string(f.Staging))) << f.Staging;
        }
    }
}

namespace {

// Long enough for a run on a busy machine under the sanitizers; a program that hangs fails the
// test when it passes, rather than hanging ctest.
constexpr auto kDeadline = std::chrono::seconds(90);

// A built program run with NVX_HOME = home and further variables; its streams pass through files
// in streams.
ts::Program Start(const fs::path& exe, std::vector<std::string> args, const fs::path& home,
                  const fs::path& streams, std::vector<std::string> env = {}) {
    args.insert(args.begin(), exe.string());
    env.push_back("NVX_HOME=" + home.string());
    return ts::Program(std::move(args), env, streams, kDeadline);
}

// The tiny sample world with its program folder and FS2004 simulator, imported once, and the
// built tools that run on it.
class SampleWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("NVX_BIN_DIR");
        if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
        bin_ = bin;
        ASSERT_EQ(std::system(("'" + (bin_ / "nvx-sampleworld").string() + "' --size tiny --out '" +
                               world_.string() + "' >/dev/null")
                                  .c_str()),
                  0);
        fs::create_directories(streams_);
        fs::create_directories(outside_);
        ts::WriteFile(program_ / "nvx.ini", "DIRCON=1\r\n"); // no complaint about a missing one
        ts::WriteFile(outside_ / "mine.txt", "the user's");
        ts::Program first = Import();
        ASSERT_TRUE(first.Ended());
        ASSERT_EQ(first.Code(), 0) << first.Err();
    }
    ts::Program Import(const std::vector<std::string>& env = {}) {
        return Start(bin_ / "nvx-import", {"--sim", sim_.string()}, program_, streams_, env);
    }
    ts::Program DbInfo() { return Start(bin_ / "nvx-dbinfo", {}, program_, streams_); }
    // The nine files of one role (File, Backup) by the name of the file they stand for.
    std::map<std::string, std::string> Set(std::string_view dbm::DbFileNames::*role) const {
        std::map<std::string, std::string> set;
        for (const auto& f : dbm::kDbFiles)
            set[std::string(f.File)] = FileOrMissing(db_ / std::string(f.*role));
        return set;
    }
    // Every entry below the folder outside the program folder, links and folders too.
    std::map<std::string, std::string> Outside() const {
        return ts::FolderTree(outside_, [](const fs::path& p) { return ts::ReadFile(p); });
    }

    ScratchDir dir_;
    fs::path bin_;
    fs::path world_ = dir_.path() / "world", program_ = world_ / "program", sim_ = world_ / "fs9",
             db_ = program_ / "database" / "FS09", streams_ = dir_.path() / "streams",
             outside_ = dir_.path() / "outside";
};

using OwnFiles = SampleWorld;

// What stands at one of the programs' own names: a FIFO, a folder, a link to a file of the user's
// outside the program folder, a dangling link pointing out of it, a socket; for the logs, the
// locks, a database file the loader makes when it is missing and a required one, and a database
// file and its backup where an import puts its own, with the programs that open them. Nothing
// waits on what stands there, nothing is written or made outside, and what each program says is
// true: the import's log is made anew in its place, while nvx-dbinfo leaves nvx's start-up log
// alone; a lock, or a database file the loader would read, is refused and named with what stands
// there; an import sets what stands at a database file's name aside as its backup and says so,
// and names a folder that stands in its way.
TEST_F(OwnFiles, WhatStandsAtTheirNamesIsNeitherWaitedOnNorWrittenThrough) {
    const fs::path importLog = program_ / std::string(dbm::kImportLogName);
    const fs::path importLock = program_ / std::string(dbm::kImportLockName);
    const fs::path databaseLock = program_ / std::string(dbm::kDatabaseLockName);
    const fs::path infoLog = program_ / "NVX_Info.LOG";
    const fs::path taxi = db_ / "Taxi.nvx", airport = db_ / "Airport.nvx",
                   airportOld = db_ / "Airportnvx.old";
    const auto database = ts::FolderTree(db_, [](const fs::path& p) { return ts::ReadFile(p); });
    const std::string dbFolder = fs::canonical(db_).string() + "/";

    enum Kind { kFifo, kFolder, kLink, kDanglingLink, kSocket };
    const char* const kKinds[] = {"a FIFO", "a folder", "a link to a file of the user's", "a dangling link",
                                  "a socket"};
    // What a program does with one kind at the name: its exit code, a line of its standard error
    // ({} stands for the name's path), and whether a regular file stands at the name after it.
    struct Outcome {
        int code;
        std::string err;
        bool madeAnew;
    };
    struct Row {
        fs::path name;
        const char* program;
        Outcome at[5]; // by Kind
    };
    const std::string fifo = "{} is a FIFO, not a file", folder = "{} is a folder, not a file",
                      socket = "{} is a socket, not a file",
                      lockLink =
                          "{} is a link, and a lock file is never reached through one; remove the link",
                      dbLink =
                          "{} is a link, and the program's database files are never read through one; put "
                          "the file itself there in place of the link";
    const std::string required = "nvx-dbinfo: a required database file cannot be read: ";
    auto setAside = [](const char* kind) {
        return "nvx-import: {} was " + std::string(kind) +
               ", not a database file: it was set aside as Airportnvx.old";
    };
    const std::string importLockFailed =
        "nvx-import: import failed: cannot lock the program folder for the import: ";
    const std::string databaseLockFailed = "nvx-import: import failed: cannot lock the airport database: ";
    const std::string readerLockFailed =
        "nvx-dbinfo: the airport database in " + dbFolder + " cannot be locked for reading: ";
    const std::string unreadable = "  {} cannot be read: ";
    const Row table[] = {
        {importLog,
         "nvx-import",
         {{0, "", true},
          {0, "nvx-import: the import log could not be written: {}", false},
          {0, "", true},
          {0, "", true},
          {0, "", true}}},
        {importLock,
         "nvx-import",
         {{1, importLockFailed + fifo, false},
          {1, importLockFailed + folder, false},
          {1, importLockFailed + lockLink, false},
          {1, importLockFailed + lockLink, false},
          {1, importLockFailed + socket, false}}},
        {databaseLock,
         "nvx-import",
         {{1, databaseLockFailed + fifo, false},
          {1, databaseLockFailed + folder, false},
          {1, databaseLockFailed + lockLink, false},
          {1, databaseLockFailed + lockLink, false},
          {1, databaseLockFailed + socket, false}}},
        {databaseLock,
         "nvx-dbinfo",
         {{1, readerLockFailed + fifo, false},
          {1, readerLockFailed + folder, false},
          {1, readerLockFailed + lockLink, false},
          {1, readerLockFailed + lockLink, false},
          {1, readerLockFailed + socket, false}}},
        // The start-up log is a running nvx's: nvx-dbinfo leaves what stands there as it is.
        {infoLog,
         "nvx-dbinfo",
         {{0, "", false}, {0, "", false}, {0, "", false}, {0, "", false}, {0, "", false}}},
        {taxi,
         "nvx-dbinfo",
         {{3, unreadable + fifo, false},
          {3, unreadable + folder, false},
          {3, unreadable + dbLink, false},
          {3, unreadable + dbLink, false},
          {3, unreadable + socket, false}}},
        {airport,
         "nvx-dbinfo",
         {{1, required + fifo, false},
          {1, required + folder, false},
          {1, required + dbLink, false},
          {1, required + dbLink, false},
          {1, required + socket, false}}},
        {airport,
         "nvx-import",
         {{0, setAside("a FIFO"), true},
          {1, "nvx-import: import failed: cannot place the new {}: " + folder, false},
          {0, setAside("a link"), true},
          {0, setAside("a link"), true},
          {0, setAside("a socket"), true}}},
        {airportOld,
         "nvx-import",
         {{0, "", true},
          {1, "nvx-import: import failed: cannot keep " + airport.string() + " as its backup: " + folder,
           false},
          {0, "", true},
          {0, "", true},
          {0, "", true}}},
    };

    for (const Row& row : table)
        for (const Kind kind : {kFifo, kFolder, kLink, kDanglingLink, kSocket}) {
            const Outcome& want = row.at[kind];
            SCOPED_TRACE(std::string(row.program) + ", " + kKinds[kind] + " at " +
                         row.name.filename().string());
            fs::remove_all(row.name);
            switch (kind) {
            case kFifo:
                ASSERT_EQ(::mkfifo(row.name.c_str(), 0644), 0);
                break;
            case kFolder:
                fs::create_directories(row.name / "inside");
                break;
            case kLink:
                fs::create_symlink(outside_ / "mine.txt", row.name);
                break;
            case kDanglingLink:
                fs::create_symlink(outside_ / "made.txt", row.name);
                break;
            case kSocket:
                ASSERT_TRUE(ts::MakeSocketFile(row.name));
                break;
            }
            const auto outside = Outside();
            const auto live = Set(&dbm::DbFileNames::File);
            ts::Program run = Start(bin_ / row.program,
                                    std::string(row.program) == "nvx-import"
                                        ? std::vector<std::string>{"--sim", sim_.string()}
                                        : std::vector<std::string>{},
                                    program_, streams_);
            ASSERT_TRUE(run.Ended()) << "it hangs";
            EXPECT_EQ(run.Code(), want.code) << run.Err();
            std::string err = want.err;
            for (size_t at; (at = err.find("{}")) != std::string::npos;)
                err.replace(at, 2, row.name.string());
            if (!err.empty()) {
                EXPECT_NE(("\n" + run.Err()).find("\n" + err + "\n"), std::string::npos) << run.Err();
            }
            EXPECT_EQ(run.Err().find("Sanitizer"), std::string::npos) << run.Err();
            EXPECT_EQ(Outside(), outside) << "nothing written or made outside the program folder";
            EXPECT_EQ(fs::is_regular_file(fs::symlink_status(row.name)), want.madeAnew)
                << "what stands at the name afterwards";
            if (want.madeAnew && row.name == importLog) {
                EXPECT_EQ(run.Out().rfind(row.name.string() + "\n", 0), 0u)
                    << "the log is named: " << run.Out();
            }
            if (want.code == 1) {
                EXPECT_EQ(Set(&dbm::DbFileNames::File), live) << "the database as it was";
            }
            fs::remove_all(row.name);
            fs::remove_all(db_);
            for (const auto& [name, bytes] : database)
                ts::WriteFile(db_ / name, bytes);
        }
}

// A scenery that holds no airport (an empty scenery.cfg): before empty tables take the place of
// the database, the import reads the leading value of the Airport.nvx in place as it reads every
// own name, never waiting on it nor reaching through a link. A FIFO there, a link to one outside
// or a folder ends it at once, naming what stands there, the database as it was.
TEST_F(OwnFiles, AnImportOfNoAirportEndsAtOnceOverWhatStandsAtTheAirportFile) {
    ts::WriteFile(sim_ / "scenery.cfg", "");
    const fs::path airport = db_ / "Airport.nvx", fifo = outside_ / "fifo";
    const std::string airportBytes = ts::ReadFile(airport);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct Row {
        const char* name;
        std::function<void()> make;
        std::string what;
    } rows[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(airport.c_str(), 0644), 0); }, " is a FIFO, not a file"},
        {"a link to a FIFO outside", [&] { fs::create_symlink(fifo, airport); },
         " is a link, and the program's own files are never reached through one; remove the link"},
        {"a folder", [&] { fs::create_directories(airport / "inside"); }, " is a folder, not a file"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove(airport);
        r.make();
        const auto live = Set(&dbm::DbFileNames::File);
        const auto outside = Outside();
        ts::Program run = Import();
        ASSERT_TRUE(run.Ended()) << "it hangs";
        EXPECT_EQ(run.Code(), 1) << run.Err();
        EXPECT_NE(run.Err().find("nvx-import: import failed: no airport was found in the scenery ("),
                  std::string::npos)
            << run.Err();
        EXPECT_NE(
            run.Err().find("; see the log), and whether the database in place holds any cannot be told: " +
                           airport.string() + r.what + "\n"),
            std::string::npos)
            << run.Err();
        EXPECT_EQ(Set(&dbm::DbFileNames::File), live) << "the database as it was";
        for (const auto& f : dbm::kDbFiles)
            EXPECT_FALSE(fs::exists(db_ / std::string(f.Staging))) << f.Staging;
        EXPECT_EQ(Outside(), outside);
        fs::remove_all(airport);
    }
    ts::WriteFile(airport, airportBytes);
}

// SIGINT, SIGTERM or SIGHUP from outside while nvx-import stands at a step of its commit or after
// it (it stops itself there, the signal comes, it goes on): before the journal's forward mark the
// commit is undone and the import ends by the signal, the previous database in place; from the
// mark to its very end (the log's last lines and close, the result) it completes, says so, and
// exits 0. The exit and the database agree on every row.
TEST_F(SampleWorld, StopSignalFromTheCommitToTheEndUndoesOrCompletesAndSaysSo) {
    const struct Row {
        const char* step;
        bool completes;
        bool logTellsIt; // the log's last line tells the signal
    } rows[] = {
        {"write the journal", false, false},
        {"rename Airport.nvx to Airportnvx.old", false, false},
        {"put the forward mark in place", false, false},
        {"delete Taxinvx.older", true, true},
        {"remove the journal", true, true},
        {"write the log's last lines", true, true},
        {"close the log", true, false},
        {"print the result", true, false},
        {"end", true, false},
    };
    const fs::path log = program_ / std::string(dbm::kImportLogName);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        for (const Row& r : rows) {
            SCOPED_TRACE(dbm::SignalName(sig) + " before: " + r.step);
            for (const auto& f : dbm::kDbFiles) {
                ts::WriteFile(db_ / std::string(f.File), "previous " + std::string(f.File));
                ts::WriteFile(db_ / std::string(f.Backup), "older " + std::string(f.File));
            }
            const auto previous = Set(&dbm::DbFileNames::File);
            const auto older = Set(&dbm::DbFileNames::Backup);
            ts::Program run = Import({std::string("NVX_IMPORT_TEST_STOP_AT=") + r.step});
            ASSERT_TRUE(run.Stopped()) << "it never came to the step: " << run.Err();
            run.Signal(sig);
            run.Signal(SIGCONT);
            ASSERT_TRUE(run.Ended()) << "it hangs";
            EXPECT_EQ(run.Err().find("Sanitizer"), std::string::npos) << run.Err();
            for (const auto& f : dbm::kDbFiles) {
                EXPECT_FALSE(fs::exists(db_ / std::string(f.Staging))) << f.Staging;
                EXPECT_FALSE(fs::exists(db_ / std::string(f.Older))) << f.Older;
            }
            EXPECT_FALSE(fs::exists(db_ / std::string(dbm::kCommitJournalName)));
            if (!r.completes) {
                EXPECT_EQ(run.Code(), 128 + sig) << run.Err();
                EXPECT_EQ(Set(&dbm::DbFileNames::File), previous);
                EXPECT_EQ(Set(&dbm::DbFileNames::Backup), older);
                continue;
            }
            const std::string late = dbm::LateSignalNote(sig);
            EXPECT_EQ(run.Code(), 0) << run.Err();
            EXPECT_EQ(run.Out().rfind(log.string() + "\nFinished! ", 0), 0u) << run.Out();
            EXPECT_EQ(run.Err(), "nvx-import: " + late + "\n");
            EXPECT_EQ(Set(&dbm::DbFileNames::Backup), previous);
            EXPECT_NE(Set(&dbm::DbFileNames::File), previous);
            const std::string text = ts::ReadFile(log);
            EXPECT_EQ(EndsWith(text, late + "\r\n"), r.logTellsIt) << text.substr(text.size() - 200);
            EXPECT_TRUE(EndsWith(text, "\r\n")) << "the log is whole";
        }
}

// A journal that is a FIFO: an import that meets it never waits on it with the stop signals held.
// It ends on SIGTERM at once, the database as it was, or treats the FIFO as a damaged journal.
TEST_F(SampleWorld, StopSignalEndsAnImportThatMeetsAFifoAtTheJournal) {
    const fs::path journal = db_ / std::string(dbm::kCommitJournalName);
    ASSERT_EQ(::mkfifo(journal.c_str(), 0644), 0);
    const auto database = Set(&dbm::DbFileNames::File);
    ts::Program run = Import();
    // Blocked opening the FIFO (the kernel's wait for the other end), or ended without it.
    auto waitsOnTheFifo = [&] {
        return FileOrMissing("/proc/" + std::to_string(run.pid()) + "/wchan") == "wait_for_partner";
    };
    if (run.Until(waitsOnTheFifo)) {
        run.Signal(SIGTERM);
        ASSERT_TRUE(run.Ended()) << "SIGTERM did not end it";
        EXPECT_EQ(run.Code(), 128 + SIGTERM) << run.Err();
        EXPECT_EQ(Set(&dbm::DbFileNames::File), database);
    } else {
        ASSERT_TRUE(run.Ended()) << "it hangs";
        EXPECT_EQ(run.Code(), 0) << run.Err();
    }
    for (const auto& f : dbm::kDbFiles)
        EXPECT_FALSE(fs::exists(db_ / std::string(f.Staging))) << f.Staging;
}

// A disk that takes no more of the import log (a file-size limit, as a full disk answers): the
// import completes and exits 0, and says that the log could not be written whole and why,
// rather than naming it as the log.
TEST(ImportCommand, ALogCutShortIsSaidAndNotNamedAsTheLog) {
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
    World w;
    // Scenery files that hold no airport: each one makes a log line and nothing in the database.
    std::map<std::string, ts::Bytes> files;
    for (int i = 0; i < 100; ++i)
        files["empty_scenery_file_with_a_name_long_enough_to_fill_the_log_" + std::to_string(1000 + i) +
              ".bgl"] = ts::BuildBgl(ts::BglFile{});
    w.Area(1, files);
    const fs::path log = w.program / std::string(dbm::kImportLogName);
    const fs::path streams = w.dir.path() / "streams";
    fs::create_directories(streams);
    int code = -1;
    {
        const ts::FileSizeLimit full(4096);
        ts::Program run = Start(fs::path(bin) / "nvx-import", {"--sim", w.sim.string()}, w.program, streams);
        ASSERT_TRUE(run.Ended());
        code = run.Code();
        EXPECT_EQ(run.Err(), "nvx-import: the import log " + log.string() +
                                 " could not be written whole: File too large\n");
        EXPECT_EQ(run.Out().rfind("Finished! 0 airports into ", 0), 0u)
            << "the log is not named: " << run.Out();
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fs::file_size(log), 4096u);
    for (const auto& f : dbm::kDbFiles)
        EXPECT_TRUE(fs::is_regular_file(w.db / std::string(f.File))) << f.File;
}

// The database files of the older layout, which kept one set directly in database\, are deleted
// by every import under any spelling, each named in the import log; nothing else there goes, nor
// anything but a file at those names.
TEST(ImportCommand, OlderLayoutFilesAreDeletedAndNamedInTheLog) {
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
    World w;
    w.Area(1, {{"a.bgl", SmallAirportFile("EDDA")}});
    const fs::path older = w.program / "database";
    const std::vector<std::string> layout = {"AIRPORT.NVX", "Airport.nvx", "citynvx.old", "Taxi.nvx"};
    for (const std::string& name : layout)
        ts::WriteFile(older / name, "the older layout's");
    ts::WriteFile(older / "vor.nvx", "installed");
    ts::WriteFile(older / "Airport.nvx.bak", "the user's");
    fs::create_directories(older / "Polynvx.old" / "inside");
    ASSERT_EQ(::mkfifo((older / "Statenvx.old").c_str(), 0644), 0); // no file: left as it is
    const fs::path streams = w.dir.path() / "streams";
    fs::create_directories(streams);
    ts::Program run = Start(fs::path(bin) / "nvx-import", {"--sim", w.sim.string()}, w.program, streams);
    ASSERT_TRUE(run.Ended());
    EXPECT_EQ(run.Code(), 0) << run.Err();
    const std::vector<std::string> log = w.Log();
    for (const std::string& name : layout) {
        EXPECT_FALSE(fs::exists(older / name)) << name;
        const std::string line =
            "Deleted " + (older / name).string() + " (a file of the older layout of the database folder)";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
    }
    EXPECT_EQ(ts::ReadFile(older / "vor.nvx"), "installed");
    EXPECT_EQ(ts::ReadFile(older / "Airport.nvx.bak"), "the user's");
    EXPECT_TRUE(fs::exists(older / "Polynvx.old" / "inside"));
    EXPECT_TRUE(fs::is_fifo(older / "Statenvx.old"));
    EXPECT_TRUE(fs::is_regular_file(w.db / "Airport.nvx"));
}

// New files an import left when it was killed before they moved in (no journal), and the
// journal's temporary file of one killed while it wrote it: the next nvx-dbinfo removes them and
// says so, once the import lock shows that no import runs; while an import holds it they are its
// own and stay. When the import lock is not a file, they stay, and the reader says why: the
// database itself is whole. An import never takes the reader for another import.
TEST_F(SampleWorld, NewFilesLeftByAKilledImportAreRemovedByTheNextReader) {
    const std::string folder = fs::canonical(db_).string();
    const fs::path importLock = program_ / std::string(dbm::kImportLockName);
    const fs::path journalTmp = db_ / (std::string(dbm::kCommitJournalName) + ".tmp");
    const auto database = Set(&dbm::DbFileNames::File);
    std::string names;
    for (const auto& f : dbm::kDbFiles)
        names += (names.empty() ? "" : ", ") + std::string(f.Staging);
    const std::string newFiles = "nvx-dbinfo: the new files of an import cut off before they moved in were ";
    const std::string tmpFile =
        "nvx-dbinfo: the journal's temporary file of an import or a repair cut off was ";
    const std::string fifo = importLock.string() + " is a FIFO, not a file";
    const struct Row {
        const char* name;
        bool importRuns, lockIsAFifo, removed;
        std::string err;
    } rows[] = {
        {"an import runs", true, false, false, ""},
        {"no import runs", false, false, true,
         newFiles + "removed from " + folder + ": " + names + "\n" + tmpFile + "removed from " + folder +
             ": NVXDBMGR_Commit.jnl.tmp\n"},
        {"a FIFO at the import lock", false, true, false,
         newFiles + "not removed from " + folder + " (" + names + "): " + fifo + "\n" + tmpFile +
             "not removed from " + folder + " (NVXDBMGR_Commit.jnl.tmp): " + fifo + "\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const auto& f : dbm::kDbFiles)
            ts::WriteFile(db_ / std::string(f.Staging), "new " + std::string(f.File));
        ts::WriteFile(journalTmp, "NVX file swap journal\nstate back\n");
        std::unique_ptr<rt::FileLock> import;
        if (r.importRuns) {
            import = std::make_unique<rt::FileLock>(importLock.string());
            ASSERT_TRUE(import->Held());
        }
        if (r.lockIsAFifo) {
            fs::remove(importLock);
            ASSERT_EQ(::mkfifo(importLock.c_str(), 0644), 0);
        }
        ts::Program reader = DbInfo();
        ASSERT_TRUE(reader.Ended());
        EXPECT_EQ(reader.Code(), 0) << reader.Err();
        for (const auto& f : dbm::kDbFiles)
            EXPECT_EQ(fs::exists(db_ / std::string(f.Staging)), !r.removed) << f.Staging;
        EXPECT_EQ(fs::exists(journalTmp), !r.removed);
        EXPECT_EQ(reader.Err(), r.err);
        EXPECT_EQ(Set(&dbm::DbFileNames::File), database);
        if (!r.err.empty()) {
            EXPECT_NE(reader.Out().find(
                          "\n  " +
                          r.err.substr(r.err.find(": ") + 2, r.err.find('\n') - r.err.find(": ") - 2) + "\n"),
                      std::string::npos)
                << "among the start-up log's lines too: " << reader.Out();
        }
        if (r.lockIsAFifo) fs::remove(importLock);
    }

    // A reader holds the import lock (shared) while it removes them: an import that starts then
    // waits it out rather than say that another import runs.
    auto reader = std::make_unique<rt::FileLock>((program_ / std::string(dbm::kImportLockName)).string(),
                                                 rt::LockMode::Shared);
    ASSERT_TRUE(reader->Held());
    ts::Program import = Import();
    EXPECT_TRUE(import.Until([&] {
        return FileOrMissing("/proc/" + std::to_string(import.pid()) + "/wchan") == "hrtimer_nanosleep";
    })) << "it did not wait: "
        << import.Err();
    reader.reset();
    ASSERT_TRUE(import.Ended());
    EXPECT_EQ(import.Code(), 0) << import.Err();
    EXPECT_EQ(import.Err(), "");
}

} // namespace
