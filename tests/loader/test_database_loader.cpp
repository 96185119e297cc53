// The whole load: file order, progress captions, the start-up log, the failure path, and damaged
// files of every kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/magvar.h"
#include "core/name_tables.h"
#include "core/startup_log.h"
#include "dbmanager/import_run.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/file_lock.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/message_boxes.h"

using namespace nvx;

namespace {

// A progress double that keeps every caption and every visibility change in call order, so a test
// can compare the whole sequence.
struct RecordingProgress : LoadProgress {
    std::vector<std::string> captions;
    std::vector<bool> visibility;
    void show(const std::string& caption) override { captions.push_back(caption); }
    void setVisible(bool v) override { visibility.push_back(v); }
};

class DatabaseLoad : public loadertest::LoaderTest {
  protected:
    // Splits NVX_Info.LOG at each CR LF. Text after the last CR LF is left out of the result and
    // fails the check below, so a line ending in a bare LF, or in nothing, shows up.
    std::vector<std::string> LogLines() const {
        const std::string text = Get("NVX_Info.LOG");
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
            lines.push_back(text.substr(from, at - from));
        EXPECT_EQ(from, text.size()) << "every line ends in CR LF";
        return lines;
    }

    // Runs the load with the toolkit's doubles; true when the program was ended.
    bool RunLoad(RecordingProgress& progress) {
        // The message-box and system services are replaced by the fixture's fakes, so a failure is
        // recorded in messages_ and system_ rather than shown or acted on for real.
        gui::ServiceOverride<gui::MessageBoxService> boxes(&gui::SetMessageBoxes, &messages_);
        gui::ServiceOverride<gui::SystemService> system(&gui::SetSystem, &system_);
        // GuiLoadFailure is the failure path a user sees; when it ends the program, the call
        // surfaces here as gui::ProgramEnded, which becomes true.
        GuiLoadFailure failure;
        try {
            LoadDatabase(progress, failure);
        } catch (const gui::ProgramEnded&) {
            return true;
        }
        return false;
    }

    gui::FakeMessageBoxes messages_;
    gui::FakeSystem system_;
};

// The minimal world puts one record in most files, so most counts below are 0; the intersections
// and world polygons carry more.
TEST_F(DatabaseLoad, LoadsEveryFileInOrder) {
    PutMinimalWorld();
    RecordingProgress progress;
    ASSERT_FALSE(RunLoad(progress));
    EXPECT_EQ(progress.captions,
              (std::vector<std::string>{"...loading airports for FS2004", "...loading taxiways for FS2004",
                                        "...loading polygons for FS2004", "...loading markers for FS2004",
                                        "...loading intersections", "...loading victor airways",
                                        "...loading jet airways", "...loading GPS fixes", "...loading VORs",
                                        "...loading NDBs", "...loading control zones",
                                        "...loading minimal safety altitude", "...loading world polygons",
                                        "...loading world lines"}));
    // The progress display is shown once at the start and hidden once at the end.
    EXPECT_EQ(progress.visibility, (std::vector<bool>{true, false}));

    const std::vector<std::string> log = LogLines();
    // The log holds a header line, 26 file entries in the order below, then four empty lines: 31
    // in all.
    ASSERT_EQ(log.size(), 31u);
    EXPECT_EQ(log[0].substr(0, 4), "NVX ");
    // The log order is not the caption order. The name tables, online files, sid, star and
    // WxStation have entries but no caption, and jetways comes before vicways here while the
    // captions list victor airways first.
    const char* files[] = {
        "\\database\\FS09\\region.nvx", "\\database\\FS09\\country.nvx", "\\database\\FS09\\state.nvx",
        "\\database\\FS09\\city.nvx",   "\\database\\FS09\\airport.nvx", "\\database\\FS09\\taxi.nvx",
        "\\database\\FS09\\poly.nvx",   "\\database\\FS09\\marker.nvx",  "\\database\\dijinter.nvx",
        "\\database\\jetways.nvx",      "\\database\\vicways.nvx",       "\\database\\fixes.nvx",
        "\\database\\vor.nvx",          "\\database\\ndb.nvx",           "\\database\\airspace.nvx",
        "\\database\\nvx_ivao.txt",     "\\database\\nvx_vatsim.txt",    "\\database\\nvx_ivao.dat",
        "\\database\\nvx_vatsim.dat",   "\\database\\msa.nvx",           "\\database\\userwp.udb",
        "\\database\\sid.nvx",          "\\database\\star.nvx",          "\\map\\worldpolygon.bin",
        "\\map\\worldline.bin",         "\\database\\WxStation.txt"};
    for (int i = 1; i <= 26; ++i) {
        const std::string& rel = files[i - 1];
        // The log names files under the program folder with backslashes; each one is turned into a
        // host path to find the size its entry should show, or 0 for a file that is not there.
        std::string host = rel.substr(1);
        for (char& c : host)
            if (c == '\\') c = '/';
        EXPECT_EQ(log[i], InfoLogEntry(rel, std::filesystem::exists(Path(host))
                                                ? static_cast<int64_t>(std::filesystem::file_size(Path(host)))
                                                : 0))
            << "entry " << i;
    }
    for (int i = 27; i <= 30; ++i)
        EXPECT_EQ(log[i], "") << i;
    // Entry 13 is vor.nvx, which holds one 56-byte record.
    EXPECT_EQ(log[13].substr(log[13].size() - 6), " >  56") << "one VOR record";

    EXPECT_EQ(AirportCount, 0);
    EXPECT_EQ(AirportTable[0].IlsEntries[0].RunwayLengthFt, 6000);
    // The minimal world's grid gives 182 at the airport and at the intersection, so both carry 182
    // / 182.04.
    EXPECT_FLOAT_EQ(AirportTable[0].MagVar, static_cast<float>(182 / 182.04));
    EXPECT_EQ(TaxiCount, 0);
    EXPECT_EQ(ApronCount, 0);
    EXPECT_EQ(MarkerCount, 0);
    EXPECT_EQ(IntersectionCount, 2);
    EXPECT_FLOAT_EQ(IntersectionTable[1].MagVar, static_cast<float>(182 / 182.04));
    EXPECT_EQ(VictorCount, 0);
    EXPECT_EQ(JetCount, 0);
    EXPECT_EQ(JetTable[0].Airway.str(), "J1");
    EXPECT_EQ(FixCount, 0);
    EXPECT_EQ(VorCount, 0);
    EXPECT_EQ(VorTable[0].TypeText.str(), "VORTAC");
    EXPECT_EQ(NdbCount, 0);
    EXPECT_EQ(AirspaceCount, 0);
    EXPECT_EQ(MsaCount, 0);
    EXPECT_EQ(UserWaypointCount, 0);
    EXPECT_EQ(WorldPolygonCount, 1);
    EXPECT_EQ(WorldLineCount, 0);
    EXPECT_EQ(IvaoFirLast, 0);
    EXPECT_EQ(OnlineDataPresent[kIvaoSectorsLoaded], -1);
    EXPECT_EQ(OnlineDataPresent[kVatsimSectorsLoaded], 0);
    EXPECT_EQ(OnlineDataPresent[kIvaoDataPresent], 0);
    EXPECT_FALSE(Exists("database/nvx_ivao.txt"))
        << "the empty online files made by the opening are deleted again";
    EXPECT_FALSE(Exists("database/nvx_vatsim.dat"));
    EXPECT_EQ(UserObjectLast, 0);
    EXPECT_EQ(ComTypeNames[1], "ATIS") << "the name tables are filled at the end";
    EXPECT_EQ(MagVarFileNo, 0) << "the grid is closed after the NDBs";
    EXPECT_TRUE(messages_.shown.empty());
}

// The database lock is held, shared, while the airport files are read, so that no import puts
// its new files in place meanwhile; it is let go once they are read, so that an import may go on
// while the installed files load.
TEST_F(DatabaseLoad, NoImportCommitsWhileTheAirportFilesAreRead) {
    PutMinimalWorld();
    // At each caption the progress tries to take the database lock exclusively, as an import must
    // before it commits. It gets the lock only while the loader holds no shared lock, so each text
    // records whether the airport family was still being read.
    struct Watching : RecordingProgress {
        std::vector<std::string> seen;
        void show(const std::string& caption) override {
            RecordingProgress::show(caption);
            const rt::FileLock import(rt::AppFile(kDatabaseLockName), rt::LockMode::Exclusive);
            seen.push_back(caption + (import.Held() ? ": an import may commit" : ": no import commits"));
        }
    } progress;
    ASSERT_FALSE(RunLoad(progress));
    // Only the first five captions are compared: the four airport-family files, then the first
    // file read after the lock is let go.
    ASSERT_GE(progress.seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(progress.seen.begin(), progress.seen.begin() + 5),
              (std::vector<std::string>{"...loading airports for FS2004: no import commits",
                                        "...loading taxiways for FS2004: no import commits",
                                        "...loading polygons for FS2004: no import commits",
                                        "...loading markers for FS2004: no import commits",
                                        "...loading intersections: an import may commit"}));
}

// The loader takes a journal only when it names the files the import run swaps.
TEST(LoaderRules, CommitFilesAreTheImportsOwn) {
    // Builds the import run's swap list from dbm::kDbFiles; the loader's CommitFiles must list the
    // same live, backup, staging and older names in the same order.
    std::vector<rt::SwapFile> imports;
    for (const dbm::DbFileNames& f : dbm::kDbFiles)
        imports.push_back(
            {std::string(f.File), std::string(f.Backup), std::string(f.Staging), std::string(f.Older)});
    const std::vector<rt::SwapFile> loaders = CommitFiles();
    ASSERT_EQ(loaders.size(), imports.size());
    for (size_t i = 0; i < imports.size(); ++i) {
        EXPECT_EQ(loaders[i].Live, imports[i].Live);
        EXPECT_EQ(loaders[i].Backup, imports[i].Backup);
        EXPECT_EQ(loaders[i].Staging, imports[i].Staging);
        EXPECT_EQ(loaders[i].Older, imports[i].Older);
    }
    EXPECT_EQ(std::string(kCommitJournalName), dbm::kCommitJournalName);
    // The loader's lock name is the import's with a leading backslash, the form its other
    // program-folder names take.
    EXPECT_EQ(std::string(kDatabaseLockName), "\\" + std::string(dbm::kDatabaseLockName));
}

// Each optional file is removed: its count becomes -1, the missing grid leaves variation 0, and
// the load still finishes.
TEST_F(DatabaseLoad, OptionalFilesMayBeMissing) {
    PutMinimalWorld();
    for (const char* f :
         {"database/FS09/taxi.nvx", "database/FS09/poly.nvx", "database/FS09/marker.nvx", "database/msa.nvx",
          "database/userwp.udb", "database/nvx_ivao.dat", "database/userObj.txt", "magvar09.swf"})
        Remove(f);
    RecordingProgress progress;
    ASSERT_FALSE(RunLoad(progress));
    EXPECT_EQ(TaxiCount, -1);
    EXPECT_EQ(ApronCount, -1);
    EXPECT_EQ(MarkerCount, -1);
    EXPECT_EQ(MsaCount, -1);
    EXPECT_EQ(UserWaypointCount, -1);
    EXPECT_EQ(UserObjectLast, -1);
    EXPECT_EQ(AirportTable[0].MagVar, 0) << "no grid: variation 0";
    EXPECT_TRUE(Exists("database/FS09/taxi.nvx")) << "a missing optional file is left behind empty";
    // A missing user waypoint file is replaced by one that holds only the text NVXUSERDB.
    EXPECT_EQ(Get("database/userwp.udb"), "NVXUSERDB");
    for (const std::string& c : progress.captions)
        EXPECT_EQ(c.find("taxiways"), std::string::npos) << "no caption for an empty file";
}

// Each row removes one required file from a fresh world; lastEntry is that file's index in the
// log. A failure at region or airport leaves a 6-line log, any later failure the full 31, and
// every entry after the failing one is blank.
TEST_F(DatabaseLoad, AMissingRequiredFileEndsTheProgram) {
    const struct {
        const char* name;
        const char* file;
        size_t lastEntry; // the failing file's log entry
        size_t logLines;
    } rows[] = {{"vor.nvx", "database/vor.nvx", 13, 31},
                {"region.nvx", "database/FS09/region.nvx", 1, 6},
                {"airport.nvx", "database/FS09/airport.nvx", 5, 6},
                {"sid.nvx", "database/sid.nvx", 22, 31},
                {"WxStation.txt", "database/WxStation.txt", 26, 31},
                {"world lines", "map/worldline.bin", 25, 31}};
    for (const auto& r : rows) {
        PutMinimalWorld();
        Remove(r.file);
        messages_.shown.clear();
        // Cleared for each row so that every row counts only its own end of the program.
        system_.ended = 0;
        RecordingProgress progress;
        EXPECT_TRUE(RunLoad(progress)) << r.name;
        EXPECT_EQ(system_.ended, 1) << r.name;
        ASSERT_EQ(messages_.shown.size(), 1u) << r.name;
        EXPECT_EQ(ShownBox(messages_).text, "       You have to run the Database Manager first!!        "
                                            "\rFile missing or zero bytes! Check NVX_Info.log for details!");
        EXPECT_EQ(ShownBox(messages_).title, "Norvane");
        EXPECT_EQ(ShownBox(messages_).style, gui::vbOKOnly);
        const std::vector<std::string> log = LogLines();
        ASSERT_EQ(log.size(), r.logLines) << r.name;
        // The failing file's entry shows size 0, since the opening left the file empty.
        EXPECT_EQ(log[r.lastEntry].substr(log[r.lastEntry].size() - 5), " >  0") << r.name;
        for (size_t i = r.lastEntry + 1; i < log.size(); ++i)
            EXPECT_EQ(log[i], "") << r.name << " entry " << i;
        EXPECT_TRUE(Exists(r.file)) << r.name << ": the opening made it, empty";
        EXPECT_EQ(Get(r.file), "") << r.name;
        // The grid is closed on the failure path too.
        EXPECT_EQ(MagVarFileNo, 0) << r.name;
    }
}

// Any file of the load, every one the start-up log names in turn, beside a second spelling of its
// name (copied from a system that tells them apart): the load refuses before it reads anything,
// naming both, and writes no log; the second spelling gone, it loads.
TEST_F(DatabaseLoad, AnyFileUnderTwoSpellingsIsRefusedBeforeAnythingIsRead) {
    namespace fs = std::filesystem;
    // A first, whole load fills InfoLogLines; the 26 paths are taken from its entries, each up to
    // the " > " before the size.
    PutMinimalWorld();
    RecordingProgress whole;
    ASSERT_FALSE(RunLoad(whole));
    std::vector<fs::path> files;
    for (int i = 1; i <= 26; ++i)
        files.emplace_back(InfoLogLines[i].substr(0, InfoLogLines[i].rfind(" > ")));
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string name = file.filename().string();
        // The second spelling is the upper-cased name in the same folder; the ASSERT_NE guards
        // that it really differs from the first.
        const fs::path other = file.parent_path() / rt::UCase(name);
        ASSERT_NE(other, file);
        // Online files are deleted when empty, so one that is gone is written with a byte for this
        // round and removed again at its end.
        const bool there = fs::exists(file); // the online files are deleted when empty
        if (!there) testsupport::WriteFile(file, "x");
        testsupport::WriteFile(other, "another system's");
        // The log is removed so that its absence afterwards proves the refusal wrote none.
        Remove("NVX_Info.LOG");
        messages_.shown.clear();
        RecordingProgress progress;
        EXPECT_TRUE(RunLoad(progress));
        ASSERT_EQ(messages_.shown.size(), 1u);
        const std::string text = ShownBox(messages_).text;
        EXPECT_EQ(text.rfind("The database cannot be read!\rmore than one file answers to the name ", 0), 0u)
            << text;
        EXPECT_NE(text.find(" in different case: " + other.string() + " and " + file.string() +
                            "; keep only one of them"),
                  std::string::npos)
            << text;
        EXPECT_TRUE(progress.captions.empty()) << "nothing read";
        EXPECT_FALSE(Exists("NVX_Info.LOG")) << "no log";
        // The refusal leaves exit status 1; it is reset so the next round starts from 0.
        EXPECT_EQ(gui::ExitStatus(), 1);
        gui::SetExitStatus(0);
        fs::remove(other);
        if (!there) fs::remove(file);
    }
    // With every second spelling removed, the same world loads again.
    RecordingProgress again;
    EXPECT_FALSE(RunLoad(again));
}

// A LoadFailure that only records the message and does not end the program: LoadDatabase must then
// stop by throwing DatabaseLoadFailed after passing it kDatabaseMissingMessage.
TEST_F(DatabaseLoad, WithoutTheEndServiceTheLoadStillStops) {
    PutMinimalWorld();
    Remove("database/ndb.nvx");
    struct Recording : LoadFailure {
        std::string message;
        void missingFile(const std::string& m) override { message = m; }
    } failure;
    SilentProgress progress;
    EXPECT_THROW(LoadDatabase(progress, failure), DatabaseLoadFailed);
    EXPECT_EQ(failure.message, kDatabaseMissingMessage);
}

// Every data file cut short or filled with garbage: the load finishes or takes the failure path,
// and never reads or writes outside a table (the sanitizers watch).
TEST_F(DatabaseLoad, DamagedFilesOfEveryKindLoadWithoutACrash) {
    PutMinimalWorld();
    // The good bytes of every world file, restored before each variant so that only one file is
    // damaged at a time.
    std::map<std::string, testsupport::Bytes> good;
    for (const std::string& f : WorldFiles())
        good[f] = Get(f);
    // A fixed seed keeps the garbage bytes the same on every run.
    std::mt19937 rng(7);
    for (const std::string& f : WorldFiles()) {
        const testsupport::Bytes& bytes = good[f];
        std::vector<testsupport::Bytes> variants;
        // Cuts to 1 byte, 3 bytes, half, and all but the last byte; an empty file gets a cut of 0.
        for (size_t cut : {size_t{1}, size_t{3}, bytes.size() / 2, bytes.size() > 1 ? bytes.size() - 1 : 0})
            variants.push_back(bytes.substr(0, cut));
        testsupport::Bytes garbage(bytes.size() + 64, '\0');
        for (char& c : garbage)
            c = static_cast<char>(rng());
        variants.push_back(garbage);
        // All 0xFF and 300 bytes longer than the file, so every length or count field read from it
        // has all bits set.
        testsupport::Bytes ones(bytes.size() + 300, '\xFF');
        variants.push_back(ones);
        testsupport::Bytes flipped = bytes;
        // XORing every seventh byte with 0x5A keeps the size but damages fields all through the
        // file.
        for (size_t i = 0; i < flipped.size(); i += 7)
            flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        variants.push_back(flipped);
        for (const testsupport::Bytes& v : variants) {
            for (const auto& [name, content] : good)
                Put(name, content);
            Put(f, v);
            RecordingProgress progress;
            bool ended = false;
            // Any exception other than the program's end fails here; the end itself is caught
            // inside RunLoad.
            EXPECT_NO_THROW(ended = RunLoad(progress)) << f << " of " << v.size() << " bytes";
            // Only a load that finished is checked: each count stays within its table, and the log
            // has one extra line for each kind of problem passed over.
            if (!ended) {
                EXPECT_LE(AirportCount, AirportTable.upperBound()) << f;
                EXPECT_LE(TaxiCount, TaxiTable.upperBound()) << f;
                EXPECT_LE(VorCount, VorTable.upperBound()) << f;
                EXPECT_LE(UserWaypointCount, UserWaypointTable.upperBound()) << f;
                EXPECT_LE(WorldPolygonCount, 15200) << f;
                // The 31 entries, then a line per kind of damage passed over.
                EXPECT_EQ(LogLines().size(), 31u + InfoLogProblems.size()) << f;
            }
        }
    }
}

} // namespace

namespace {

// EstimateUpperIndex gives length / divisor + extra, rounding halves to even. For example, 13 / 26
// + 1 = 1.5 gives 2, 39 / 26 + 1 = 2.5 gives 2, and 25 / 50 + 10 = 10.5 gives 10.
TEST(LoaderRules, TableSizeEstimateRoundsHalvesToEven) {
    const struct {
        const char* name;
        int64_t length;
        double divisor;
        int extra;
        int64_t upper;
    } rows[] = {{"13 bytes of taxi data: 1.5 gives 2", 13, 26, 1, 2},
                {"39 bytes of taxi data: 2.5 gives 2", 39, 26, 1, 2},
                {"65 bytes of taxi data: 3.5 gives 4", 65, 26, 1, 4},
                {"empty file", 0, 62, 1, 1},
                {"30 000 bytes of victor airways", 30000, 20, 1, 1501},
                {"25 bytes of MSA data: 10.5 gives 10", 25, 50, 10, 10},
                {"75 bytes of MSA data: 11.5 gives 12", 75, 50, 10, 12},
                {"one VOR record", 56, 56, 1, 2}};
    for (const auto& r : rows)
        EXPECT_EQ(EstimateUpperIndex(r.length, r.divisor, r.extra), r.upper) << r.name;
}

// TrimView must agree with Trim on every row, including blanks only, NULs and tabs, so code that
// uses the view sees the same text as code that uses the copy.
TEST(LoaderRules, BlankTrimmingMatchesTrim) {
    const std::string rows[] = {"",
                                " ",
                                std::string(8, ' '),
                                std::string(40, ' '),
                                "A" + std::string(39, ' '),
                                std::string(39, ' ') + "A",
                                std::string(9, ' ') + "AB" + std::string(29, ' '),
                                std::string(16, ' ') + "X" + std::string(16, ' '),
                                "  A B  ",
                                "ABCDEFGH",
                                "ABCDEFGH" + std::string(8, ' '),
                                std::string("\0\0  ", 4),
                                std::string("  \0", 3) + std::string(12, ' '),
                                "\tA\t"};
    for (const std::string& s : rows)
        EXPECT_EQ(std::string(rt::TrimView(s)), rt::Trim(s)) << "'" << s << "' (" << s.size() << " bytes)";
}

} // namespace
