// The moment an import's new files move in, on the tiny sample world: a reader (nvx-dbinfo) that
// meets it waits or refuses and then loads one whole database; an import killed at any step of it
// is repaired by the next reader or import; a stop signal takes the new files away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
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

using namespace importtest;
namespace fs = std::filesystem;
namespace ts = testsupport;

namespace {

// How long a test waits for another process: long enough for a busy machine under the sanitizers.
constexpr auto kWaitAtMost = std::chrono::minutes(2);

// Waits for a condition another process brings about; fails the test only when it never comes.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + kWaitAtMost;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string FileText(const fs::path& p) {
    return fs::is_regular_file(p) ? ts::ReadFile(p) : std::string();
}

using Files = std::map<std::string, std::string>; // name -> bytes, or their fingerprint

// What a comparison shows of a file: its size and a hash, not its bytes.
std::string Fingerprint(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
}
Files Fingerprints(Files files) {
    for (auto& [name, bytes] : files)
        bytes = Fingerprint(bytes);
    return files;
}

// The tiny sample world, its FS2004 scenery in three variants (each a whole database of its
// own), and the database folder read as sets of files.
class CommitWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("NVX_BIN_DIR");
        if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
        bin_ = bin;
        ASSERT_EQ(std::system(("'" + bin_.string() + "/nvx-sampleworld' --size tiny --out '" +
                               world_.string() + "' >/dev/null")
                                  .c_str()),
                  0);
        ASSERT_TRUE(fs::is_regular_file(sim_ / "Addon Scenery/scenery/addon_airports.bgl"));
        ASSERT_TRUE(fs::is_regular_file(sim_ / "Scenery/Ap01/scenery/ap01_002.bgl"));
        fs::create_directories(aside_);
        fs::create_directories(streams_);
        // A harness that started the tests in the background has them ignore SIGINT, and the import
        // keeps a signal ignored at its start: the tests and their imports take the signals.
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            std::signal(sig, SIG_DFL);
        ts::WriteFile(program_ / "nvx.ini", "DIRCON=1\r\n"); // no complaint about a missing one
    }

    // The scenery without the named file (empty: all of it).
    void Scenery(const std::string& without) {
        for (const auto& [name, folder] : kMovable) {
            if (fs::exists(aside_ / name)) fs::rename(aside_ / name, sim_ / folder / name);
            if (name == without) fs::rename(sim_ / folder / name, aside_ / name);
        }
    }
    dbm::ImportFolders Folders() const {
        return {program_.string(), sim_.string() + "/", "\\database\\FS09\\",
                rt::UCase(sim_.string() + "/Scenery")};
    }
    // An import in this process, as the database manager's window runs it.
    dbm::ImportResult Import() {
        dbm::ImportRun run;
        return run.Run(Folders());
    }
    // The nine files of one role (File, Backup) as they lie in the database folder, by the name of
    // the file they stand for.
    Files Set(std::string_view dbm::DbFileNames::*role) const {
        Files set;
        for (const auto& f : dbm::kDbFiles) {
            const fs::path p = db_ / std::string(f.*role);
            set[std::string(f.File)] = fs::is_regular_file(p) ? Fingerprint(ts::ReadFile(p)) : "<missing>";
        }
        return set;
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(db_))
            names.insert(e.path().filename().string());
        return names;
    }
    // Exactly the nine files and their nine backups.
    static std::set<std::string> Whole() {
        std::set<std::string> names;
        for (const auto& f : dbm::kDbFiles) {
            names.emplace(f.File);
            names.emplace(f.Backup);
        }
        return names;
    }
    Files Snapshot() const {
        Files all;
        for (const auto& e : fs::directory_iterator(db_))
            all[e.path().filename().string()] = ts::ReadFile(e.path());
        return all;
    }
    void Restore(const Files& all) const {
        fs::remove_all(db_);
        for (const auto& [name, bytes] : all)
            ts::WriteFile(db_ / name, bytes);
    }
    // A built tool run in the background with NVX_HOME set; its streams pass through files.
    ts::Program Tool(const char* name, std::vector<std::string> args) const {
        args.insert(args.begin(), (bin_ / name).string());
        return ts::Program(std::move(args), {"NVX_HOME=" + program_.string()}, streams_, kWaitAtMost);
    }
    ts::Program DbInfo(const std::vector<std::string>& args = {}) const { return Tool("nvx-dbinfo", args); }
    // AirportCount as nvx-dbinfo printed it; "" when it did not.
    static std::string AirportCount(const std::string& out) {
        const size_t at = out.find("AirportCount");
        if (at == std::string::npos) return "";
        const size_t value = out.find_first_not_of(' ', at + 12);
        return out.substr(value, out.find('\n', value) - value);
    }

    // Three databases: P, then A (P its backup), which the folder holds as base_, and N, which
    // the next import (with the scenery as left here) brings.
    void ThreeDatabases() {
        Scenery("");
        ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
        p_ = Set(&dbm::DbFileNames::File);
        Scenery("ap01_002.bgl");
        ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
        a_ = Set(&dbm::DbFileNames::File);
        base_ = Snapshot();
        Scenery("addon_airports.bgl");
        ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
        n_ = Set(&dbm::DbFileNames::File);
        ASSERT_NE(p_, a_);
        ASSERT_NE(a_, n_);
        Restore(base_);
    }
    // The steps of the commit in order, each with the database that a kill before it leaves: A
    // until the journal's forward mark is in place, N after.
    std::vector<std::pair<std::string, const Files*>> CommitSteps() const {
        std::vector<std::pair<std::string, const Files*>> rows = {{"write the journal", &a_},
                                                                  {"put the journal in place", &a_}};
        for (const auto& f : dbm::kDbFiles)
            rows.push_back({"rename " + std::string(f.Backup) + " to " + std::string(f.Older), &a_});
        for (const auto& f : dbm::kDbFiles)
            rows.push_back({"rename " + std::string(f.File) + " to " + std::string(f.Backup), &a_});
        for (const auto& f : dbm::kDbFiles)
            rows.push_back({"rename " + std::string(f.Staging) + " to " + std::string(f.File), &a_});
        rows.push_back({"mark the journal forward", &a_});
        rows.push_back({"put the forward mark in place", &a_});
        for (const auto& f : dbm::kDbFiles)
            rows.push_back({"delete " + std::string(f.Older), &n_});
        rows.push_back({"remove the journal", &n_});
        return rows;
    }
    // Every entry below root: a file's fingerprint, a link's target, a folder.
    static Files Tree(const fs::path& root) {
        return ts::FolderTree(root, [](const fs::path& p) { return Fingerprint(ts::ReadFile(p)); });
    }
    static std::string At(const Files& files, const std::string& name) {
        const auto it = files.find(name);
        return it == files.end() ? "<missing>" : it->second;
    }
    // An import in a child process that raises sig as its commit is about to take the step named
    // `at`; the child's wait status. With stopOnSignals the import takes the signal over as
    // nvx-import does.
    int ImportRaisingAt(const std::string& at, int sig, bool stopOnSignals = false) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (stopOnSignals) dbm::ImportRun::StopOnSignals();
            dbm::ImportRun run;
            run.BeforeCommitStep = [&](const std::string& step) {
                if (step == at) ::raise(sig);
            };
            run.Run(Folders());
            ::_exit(0);
        }
        EXPECT_GE(pid, 0);
        int status = 0;
        EXPECT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid);
        return status;
    }
    ts::Program NvxImport() const { return Tool("nvx-import", {"--sim", sim_.string()}); }

    Files p_, a_, n_, base_;
    const std::vector<std::pair<std::string, std::string>> kMovable = {
        {"addon_airports.bgl", "Addon Scenery/scenery"}, {"ap01_002.bgl", "Scenery/Ap01/scenery"}};
    ScratchDir dir_;
    fs::path bin_;
    fs::path world_ = dir_.path() / "world", program_ = world_ / "program", sim_ = world_ / "fs9";
    fs::path db_ = program_ / "database" / "FS09", aside_ = dir_.path() / "aside",
             streams_ = dir_.path() / "streams";
};

// A reader meets an import whose new files are half in place (the import held between two renames
// of its commit): by default it says why it waits and, once the import is done, loads the new
// database whole; with --wait 0 it refuses in one line, loading and making nothing.
TEST_F(CommitWorld, ReaderWaitsForTheCommitThenLoadsOneWholeDatabase) {
    Scenery("ap01_002.bgl");
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
    Scenery("");
    const std::string held = "rename Taxinvx.new to Taxi.nvx"; // the backups made, nothing placed
    const std::string folder = fs::canonical(db_).string() + "/";
    std::string loaded;
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "--wait 0" : "waits");
        fs::remove(program_ / "NVX_Info.LOG");
        const Files previous = Set(&dbm::DbFileNames::File);
        std::unique_ptr<ts::Program> reader;
        bool metIt = false;
        dbm::ImportRun run;
        run.BeforeCommitStep = [&](const std::string& step) {
            if (step != held) return;
            metIt = true;
            const std::set<std::string> names = Names();
            reader = std::make_unique<ts::Program>(
                DbInfo(refuse ? std::vector<std::string>{"--wait", "0"} : std::vector<std::string>{}));
            if (refuse) {
                EXPECT_EQ(reader->Code(), 1);
                EXPECT_EQ(reader->Err(),
                          "nvx-dbinfo: an import is still putting a new airport database in place in " +
                              folder + " after 0 seconds; nothing was loaded\n");
                EXPECT_EQ(reader->Out(), "");
                EXPECT_FALSE(fs::exists(program_ / "NVX_Info.LOG")) << "nothing loaded, no log";
            } else {
                EXPECT_TRUE(WaitUntil([&] { return !reader->Err().empty() || !reader->Running(); }));
                EXPECT_EQ(reader->Err(), "nvx-dbinfo: waiting up to 60 seconds for the import into " +
                                             folder + " to put its new files in place\n");
                EXPECT_TRUE(reader->Running()) << "it waits while the import holds its files";
            }
            EXPECT_EQ(Names(), names) << "the reader made and moved no file";
        };
        const dbm::ImportResult result = run.Run(Folders());
        ASSERT_TRUE(metIt);
        EXPECT_EQ(result.Outcome, dbm::ImportOutcome::Completed) << result.Reason;
        if (!refuse) {
            EXPECT_EQ(reader->Code(), 0) << reader->Err();
            loaded = reader->Out();
        }
        EXPECT_EQ(Names(), Whole());
        EXPECT_EQ(Set(&dbm::DbFileNames::Backup), previous);
    }
    // The whole new database was loaded: what nvx-dbinfo gives on it once nothing moves.
    ts::Program after = DbInfo();
    EXPECT_EQ(after.Code(), 0);
    EXPECT_NE(AirportCount(after.Out()), "");
    EXPECT_EQ(loaded, after.Out());
}

// An import killed (SIGKILL) before each step of its commit, one row per step: the folder as the
// kill leaves it, then a reader and the next import, in turn in either order. The reader loads one
// whole database (the previous one, or the new one when all of it was in place) and makes no file;
// after the next import its backups are, byte for byte, that database.
TEST_F(CommitWorld, ImportKilledAtAnyStepOfItsCommitIsRepaired) {
    ASSERT_NO_FATAL_FAILURE(ThreeDatabases());
    const Files &p = p_, &a = a_, &n = n_, &base = base_;
    const auto rows = CommitSteps();

    std::set<std::string> leftovers = Whole(); // and what a kill may leave that no reader touches
    for (const auto& f : dbm::kDbFiles)
        leftovers.emplace(f.Staging);
    leftovers.insert(std::string(dbm::kCommitJournalName) + ".tmp");
    const std::string journalTmp = std::string(dbm::kCommitJournalName) + ".tmp";

    const fs::path stepFile = dir_.path() / "step";
    for (size_t k = 0; k <= rows.size(); ++k) {
        Restore(base);
        fs::remove(stepFile);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dbm::ImportRun run;
            size_t at = 0;
            run.BeforeCommitStep = [&](const std::string& step) {
                if (at++ != k) return;
                std::ofstream(stepFile) << step;
                ::raise(SIGKILL);
            };
            ::_exit(run.Run(Folders()).Outcome == dbm::ImportOutcome::Completed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (k == rows.size()) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no step after the last row";
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "row " << k;
        const auto& [step, whole] = rows[k];
        SCOPED_TRACE("killed before: " + step);
        EXPECT_EQ(FileText(stepFile), step);
        const Files& backups = whole == &a ? p : a;

        auto reader = [&] {
            fs::remove(program_ / "NVX_Info.LOG");
            const std::set<std::string> before = Names();
            ts::Program r = DbInfo();
            EXPECT_EQ(r.Code(), 0) << r.Err();
            EXPECT_NE(AirportCount(r.Out()), "") << r.Out();
            for (const std::string& name : Names()) {
                EXPECT_TRUE(leftovers.count(name)) << "the reader made " << name;
                EXPECT_TRUE(Whole().count(name) || before.count(name)) << "the reader made " << name;
            }
            if (before.count(std::string(dbm::kCommitJournalName))) {
                EXPECT_FALSE(Names().count(journalTmp)) << "a repair takes the journal's temporary file";
            }
            return AirportCount(r.Out());
        };
        std::string loaded;
        if (k % 2 == 0) {
            loaded = reader();
            EXPECT_EQ(Set(&dbm::DbFileNames::File), *whole) << "one whole database after the reader";
            EXPECT_EQ(Set(&dbm::DbFileNames::Backup), backups) << "its backups whole";
        }
        const dbm::ImportResult next = Import();
        ASSERT_EQ(next.Outcome, dbm::ImportOutcome::Completed) << next.Reason;
        EXPECT_EQ(next.Repaired.empty(), k < 2 || k % 2 == 0) << next.Repaired;
        EXPECT_EQ(Set(&dbm::DbFileNames::Backup), *whole) << "the backups are one whole database";
        EXPECT_EQ(Set(&dbm::DbFileNames::File), n);
        EXPECT_EQ(Names(), Whole());
        if (k % 2 == 1) loaded = reader();
        EXPECT_NE(loaded, "");
    }
}

// SIGINT, SIGTERM or SIGHUP to nvx-import after it wrote its new files (it waits for a reader that
// holds the database) deletes them and leaves the database as it was; one held back while the new
// files move in ends the run once it has put the old ones back.
TEST_F(CommitWorld, StopSignalsDeleteTheNewFilesAndKeepTheDatabase) {
    Scenery("ap01_002.bgl");
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
    Scenery("");
    const Files before = Fingerprints(Snapshot());
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(dbm::SignalName(sig));
        auto reading = std::make_unique<rt::FileLock>(
            (program_ / std::string(dbm::kDatabaseLockName)).string(), rt::LockMode::Shared);
        ASSERT_TRUE(reading->Held());
        ts::Program import = NvxImport();
        ASSERT_TRUE(WaitUntil([&] { return !import.Err().empty() || !import.Running(); }));
        EXPECT_EQ(import.Err(),
                  "nvx-import: Waiting for another program (NVX or nvx-dbinfo) to finish reading the airport "
                  "database!\n");
        for (const auto& f : dbm::kDbFiles)
            EXPECT_TRUE(fs::exists(db_ / std::string(f.Staging))) << f.Staging;
        ASSERT_EQ(::kill(import.pid(), sig), 0);
        const int status = import.Status();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(Fingerprints(Snapshot()), before) << "no new file left, the database as it was";
    }

    const int status = ImportRaisingAt("rename Citynvx.new to City.nvx", SIGTERM, /*stopOnSignals=*/true);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Fingerprints(Snapshot()), before) << "SIGTERM while the new files moved in";
}

// SIGINT, SIGTERM or SIGHUP before any step of the commit (the test hook raises it): until the
// journal's forward mark is in place the commit is undone and the import ends by the signal, the
// database as it was; from there on the import completes, tells the signal, and ends as it would
// without it. The exit status and the database agree on every row.
TEST_F(CommitWorld, StopSignalAtAnyStepOfItsCommitUndoesOrCompletesIt) {
    ASSERT_NO_FATAL_FAILURE(ThreeDatabases());
    const auto rows = CommitSteps();
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        for (size_t k = 0; k < rows.size(); ++k) {
            const auto& [step, whole] = rows[k];
            SCOPED_TRACE(dbm::SignalName(sig) + " before: " + step);
            Restore(base_);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                dbm::ImportRun::StopOnSignals();
                dbm::ImportRun run;
                size_t at = 0;
                run.BeforeCommitStep = [&](const std::string&) {
                    if (at++ == k) ::raise(sig);
                };
                const dbm::ImportResult r = run.Run(Folders());
                // As nvx-import ends: 0 when completed; 2 when the signal it took over went untold.
                ::_exit(r.Outcome != dbm::ImportOutcome::Completed ? 1 : r.StopSignal == sig ? 0 : 2);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            if (whole == &a_) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
                EXPECT_EQ(Set(&dbm::DbFileNames::Backup), p_);
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
                EXPECT_EQ(Set(&dbm::DbFileNames::Backup), a_);
            }
            EXPECT_EQ(Set(&dbm::DbFileNames::File), *whole);
            EXPECT_EQ(Names(), Whole()) << "no staging file, no journal left";
        }
}

// The first import into a folder, killed while its files moved in: the reader takes them away and
// says there was no database before it, never that a previous one is back in place.
TEST_F(CommitWorld, FirstImportCutOffIsTakenAwayWithoutClaimingAPreviousDatabase) {
    const int status = ImportRaisingAt("rename Airportnvx.new to Airport.nvx", SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_TRUE(fs::exists(db_ / "Taxi.nvx")) << "some new files were placed";
    ts::Program reader = DbInfo();
    EXPECT_EQ(reader.Code(), 1) << "no database to load";
    const std::string err = reader.Err();
    EXPECT_EQ(err.rfind("nvx-dbinfo: an import cut off while its new files moved in was undone: there was no "
                        "airport database before it\n",
                        0),
              0u)
        << err;
    EXPECT_EQ(err.find("back in place"), std::string::npos) << err;
    for (const auto& f : dbm::kDbFiles)
        EXPECT_EQ(FileText(db_ / std::string(f.File)), "") << f.File << ": none of the import's files stays";
}

// A journal that is not the import's own (junk, empty, cut, hand-made with wildcards, a live name
// as the staging name, a name outside the nine, ..): nvx-dbinfo names it, says that an import will
// build a whole new database, and changes nothing anywhere; the next import sets it aside under a
// name that says so (never over an earlier one), keeps the files that stand as the backups, puts a
// whole new database in place and says what it did.
TEST_F(CommitWorld, DamagedJournalIsNamedByReadersAndRecoveredByAnImport) {
    ASSERT_NO_FATAL_FAILURE(ThreeDatabases());
    const std::string journal = std::string(dbm::kCommitJournalName);
    const std::string journalPath = (db_ / journal).string();
    auto entry = [](std::string_view live, std::string_view backup, std::string_view staging,
                    std::string_view older) {
        return std::string(live) + "\t" + std::string(backup) + "\t" + std::string(staging) + "\t" +
               std::string(older) + "\t1:1:1.0\t2:2:2.0\t3:3:3.0\n";
    };
    auto back = [](const std::string& entries) {
        return "NVX file swap journal\nstate back\n" + entries + "end\n";
    };
    const std::string taxi = entry("Taxi.nvx", "Taxinvx.old", "Taxinvx.new", "Taxinvx.older");
    const struct Row {
        const char* name;
        std::string journal;
        const char* why;
    } rows[] = {
        {"junk", "hello\r\n", "not a journal"},
        {"empty", "", "empty"},
        {"a cut line", "NVX file swap journal\nstate back\n" + taxi + "Airport.nvx\tAirpo", "cut short"},
        {"* as the staging name", back(entry("Taxi.nvx", "Taxinvx.old", "*", "Taxinvx.older")),
         "line 3 names files that are not its own"},
        {"*.old as the staging name", back(entry("Taxi.nvx", "Taxinvx.old", "*.old", "Taxinvx.older")),
         "line 3 names files that are not its own"},
        {"Air?ort.nvx as the staging name",
         back(taxi + entry("Poly.nvx", "Polynvx.old", "Air?ort.nvx", "Polynvx.older")),
         "line 4 names files that are not its own"},
        {"a live name as the staging name",
         back(entry("Taxi.nvx", "Taxinvx.old", "Airport.nvx", "Taxinvx.older")),
         "line 3 names files that are not its own"},
        {"a name outside the nine", back(taxi + entry("Victim.nvx", "x.old", "x.new", "x.older")),
         "line 4 names files that are not its own"},
        {"..", back(entry("Taxi.nvx", "Taxinvx.old", "../Victim.nvx", "Taxinvx.older")),
         "line 3 names files that are not its own"},
        // Nothing can be told of a database from a journal that names none of its files: not that
        // there was none before it.
        {"no entries", back(""), "no entries"},
        {"an entry without the identities of its files",
         back("Taxi.nvx\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older\t1\t1\n"), "line 3 is not an entry"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Restore(base_);
        ts::WriteFile(db_ / (journal + ".damaged"), "an earlier one");
        ts::WriteFile(db_ / journal, r.journal);
        ts::WriteFile(program_ / "database" / "Victim.nvx", "the user's");
        ts::WriteFile(db_ / "Victim.nvx", "the user's too");
        fs::remove(program_ / "NVX_Info.LOG");
        const Files world = Tree(world_);

        ts::Program reader = DbInfo();
        EXPECT_EQ(reader.Code(), 1);
        EXPECT_EQ(reader.Err(),
                  "nvx-dbinfo: the journal " + journalPath + " is damaged (" + r.why +
                      "); an import (the database manager or nvx-import) will build a whole new "
                      "database; nothing was loaded\n");
        EXPECT_EQ(Tree(world_), world) << "nvx-dbinfo changed nothing";

        const dbm::ImportResult next = Import();
        ASSERT_EQ(next.Outcome, dbm::ImportOutcome::Completed) << next.Reason;
        EXPECT_EQ(next.Repaired, "the damaged journal " + journalPath + " was set aside as " + journal +
                                     ".damaged2; a whole new database was built and put in place");
        EXPECT_EQ(Set(&dbm::DbFileNames::File), n_);
        EXPECT_EQ(Set(&dbm::DbFileNames::Backup), a_) << "the files that stood are the backups";
        std::set<std::string> names = Whole();
        names.insert({journal + ".damaged", journal + ".damaged2", "Victim.nvx"});
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(ts::ReadFile(db_ / (journal + ".damaged")), "an earlier one");
        EXPECT_EQ(ts::ReadFile(db_ / (journal + ".damaged2")), r.journal);
        EXPECT_EQ(ts::ReadFile(program_ / "database" / "Victim.nvx"), "the user's");
        EXPECT_EQ(ts::ReadFile(db_ / "Victim.nvx"), "the user's too");
        fs::remove(db_ / "Victim.nvx");
    }

    // A commit cut off half-way (every previous file kept as its backup, no new one placed) whose
    // journal is then cut short: the files stand as backups, the earlier backups set aside. An
    // import builds the whole new database over them; the previous database stays the backup.
    Restore(base_);
    const int status = ImportRaisingAt("rename Taxinvx.new to Taxi.nvx", SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    const std::string whole = ts::ReadFile(db_ / journal);
    ts::WriteFile(db_ / journal, whole.substr(0, whole.size() / 2));
    ts::Program reader = DbInfo();
    EXPECT_EQ(reader.Code(), 1);
    EXPECT_EQ(Set(&dbm::DbFileNames::Backup), a_) << "nothing moved by the reader";
    const dbm::ImportResult next = Import();
    ASSERT_EQ(next.Outcome, dbm::ImportOutcome::Completed) << next.Reason;
    EXPECT_EQ(Set(&dbm::DbFileNames::File), n_);
    EXPECT_EQ(Set(&dbm::DbFileNames::Backup), a_);
    std::set<std::string> names = Whole();
    names.insert(journal + ".damaged");
    EXPECT_EQ(Names(), names);
    ts::Program after = DbInfo();
    EXPECT_EQ(after.Code(), 0) << after.Err();
}

// A well-formed journal that does not match the files it names (a program folder restored or
// copied from elsewhere, here the journal of an import killed part-way beside a whole database
// written since): nvx-dbinfo, a mere reader, calls it damaged and changes nothing, never putting
// backups in place of the live files on the strength of their names; the next import sets it
// aside and keeps the live files as the backups.
TEST_F(CommitWorld, AJournalThatDoesNotMatchTheFilesChangesNothing) {
    Scenery("");
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed); // no backups yet
    Scenery("ap01_002.bgl");
    const int status = ImportRaisingAt("rename Taxinvx.new to Taxi.nvx", SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    const fs::path journalPath = db_ / std::string(dbm::kCommitJournalName);
    const std::string journal = ts::ReadFile(journalPath);
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed); // repairs, then imports
    const Files live = Set(&dbm::DbFileNames::File);
    ASSERT_NE(live, Set(&dbm::DbFileNames::Backup));

    Restore(Snapshot()); // the same bytes, other files
    ts::WriteFile(journalPath, journal);
    fs::remove(program_ / "NVX_Info.LOG");
    const Files world = Tree(world_);
    ts::Program reader = DbInfo();
    ASSERT_TRUE(reader.Ended());
    EXPECT_EQ(reader.Code(), 1);
    EXPECT_EQ(reader.Err(), "nvx-dbinfo: the journal " + journalPath.string() +
                                " is damaged (it does not match the files of Taxi.nvx); an import (the "
                                "database manager or nvx-import) will build a whole new database; nothing "
                                "was loaded\n");
    EXPECT_EQ(Tree(world_), world) << "the reader changed nothing";

    Scenery("");
    const dbm::ImportResult next = Import();
    ASSERT_EQ(next.Outcome, dbm::ImportOutcome::Completed) << next.Reason;
    EXPECT_EQ(next.Repaired, "the damaged journal " + journalPath.string() + " was set aside as " +
                                 std::string(dbm::kCommitJournalName) +
                                 ".damaged; a whole new database was built and put in place");
    EXPECT_EQ(Set(&dbm::DbFileNames::Backup), live);
}

// An import killed in its commit, then the program folder copied and put back (new files: its
// journal no longer matches them): the reader refuses, and the next import, setting the journal
// aside, keeps the whole previous database as the backups. Killed while its new files moved in
// (four of the nine in place, every previous file kept as its backup), the four new files that
// stood in place of the database, no whole database themselves, go aside beside the journal, and
// the import says so; killed while the previous files became the backups, those that stood are
// the rest of the previous database and become backups in their turn.
TEST_F(CommitWorld, ADamagedJournalKeepsTheWholePreviousDatabaseAsTheBackups) {
    ASSERT_NO_FATAL_FAILURE(ThreeDatabases());
    const std::string journal(dbm::kCommitJournalName);
    const std::string journalPath = (db_ / journal).string();
    const std::string setAside = "the damaged journal " + journalPath + " was set aside as " + journal +
                                 ".damaged; a whole new database was built and put in place";
    const struct Row {
        const char* killedAt;
        std::vector<std::string> asideBesideIt; // the live files set aside with the journal
        std::string told;
    } rows[] = {
        {"rename Airportnvx.new to Airport.nvx",
         {"Taxi.nvx", "Poly.nvx", "Marker.nvx", "Ils.nvx"},
         setAside +
             "; the files the import cut off left in place of the database, not one whole database, were "
             "set aside beside it as Taxi.nvx.damaged, Poly.nvx.damaged, Marker.nvx.damaged, "
             "Ils.nvx.damaged, and the backups are the whole previous database"},
        {"rename Airport.nvx to Airportnvx.old", {}, setAside},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("killed before: ") + r.killedAt);
        Restore(base_);
        const int status = ImportRaisingAt(r.killedAt, SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        Restore(Snapshot()); // the same bytes, other files
        ts::Program reader = DbInfo();
        ASSERT_TRUE(reader.Ended());
        EXPECT_EQ(reader.Code(), 1);
        EXPECT_NE(
            reader.Err().find("the journal " + journalPath + " is damaged (it does not match the files of "),
            std::string::npos)
            << reader.Err();

        const dbm::ImportResult next = Import();
        ASSERT_EQ(next.Outcome, dbm::ImportOutcome::Completed) << next.Reason;
        EXPECT_EQ(next.Repaired, r.told);
        EXPECT_EQ(Set(&dbm::DbFileNames::Backup), a_) << "the whole previous database";
        EXPECT_EQ(Set(&dbm::DbFileNames::File), n_);
        std::set<std::string> names = Whole();
        names.insert(journal + ".damaged");
        for (const std::string& f : r.asideBesideIt) {
            names.insert(f + ".damaged");
            EXPECT_EQ(Fingerprint(FileText(db_ / (f + ".damaged"))), n_.at(f))
                << "the cut-off import's " << f;
        }
        EXPECT_EQ(Names(), names);
        ts::Program after = DbInfo();
        EXPECT_EQ(after.Code(), 0) << after.Err();
    }
}

// Readers meet one file of the database under two spellings (another database's AIRPORT.NVX or
// CITY.NVX beside the program's file, a junk MARKER.NVX, an installed file's second spelling):
// nvx-dbinfo refuses as the import does, naming both, loads nothing and writes no log, and
// loads the database once the second spelling is gone.
TEST_F(CommitWorld, ReadersRefuseADatabaseWithTwoSpellingsOfAFile) {
    ASSERT_NO_FATAL_FAILURE(ThreeDatabases());
    const fs::path installed = program_ / "database";
    const struct Row {
        fs::path first, second; // in byte order
        std::string bytes;      // of the second
    } rows[] = {
        {db_ / "AIRPORT.NVX", db_ / "Airport.nvx", ""},
        {db_ / "CITY.NVX", db_ / "City.nvx", ""},
        {db_ / "MARKER.NVX", db_ / "Marker.nvx", "junk"},
        {installed / "VOR.NVX", installed / "vor.nvx", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.first.string());
        Restore(base_);
        // Another database's file: the one of the same name the previous import left.
        const std::string bytes = r.bytes.empty() && r.first.parent_path() == db_
                                      ? ts::ReadFile(db_ / (r.second.stem().string() + "nvx.old"))
                                  : r.bytes.empty() ? ts::ReadFile(r.second)
                                                    : r.bytes;
        ts::WriteFile(r.first, bytes);
        fs::remove(program_ / "NVX_Info.LOG");
        const Files world = Tree(world_);
        ts::Program reader = DbInfo();
        ASSERT_TRUE(reader.Ended());
        EXPECT_EQ(reader.Code(), 1);
        EXPECT_EQ(reader.Err(),
                  "nvx-dbinfo: the database cannot be read: more than one file answers to the name " +
                      r.second.filename().string() + " in different case: " + r.first.string() + " and " +
                      r.second.string() + "; keep only one of them; nothing was loaded\n");
        EXPECT_EQ(reader.Out(), "");
        EXPECT_EQ(Tree(world_), world) << "nothing written, no log";
        fs::remove(r.first);
        ts::Program whole = DbInfo();
        EXPECT_EQ(whole.Code(), 0) << whole.Err();
    }
}

// One file of the database under two spellings (AIRPORT.NVX beside Airport.nvx, copied from a
// system that tells them apart): nvx-import refuses before it changes anything, naming both, and
// exits 1 with the database as it was; with one of them gone it goes through.
TEST_F(CommitWorld, OneFileUnderTwoSpellingsIsRefusedBeforeAnyChange) {
    Scenery("ap01_002.bgl");
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
    Scenery("");
    ts::WriteFile(db_ / "AIRPORT.NVX", "another system's");
    const Files before = Tree(db_);
    ts::Program import = NvxImport();
    ASSERT_TRUE(import.Ended());
    EXPECT_EQ(import.Code(), 1) << import.Err();
    EXPECT_NE(
        import.Err().find("nvx-import: import failed: more than one file answers to the name Airport.nvx in "
                          "different case: " +
                          (db_ / "AIRPORT.NVX").string() + " and " + (db_ / "Airport.nvx").string() +
                          "; keep only one of them\n"),
        std::string::npos)
        << import.Err();
    EXPECT_EQ(Tree(db_), before) << "the database as it was";

    fs::remove(db_ / "AIRPORT.NVX");
    ts::Program again = NvxImport();
    ASSERT_TRUE(again.Ended());
    EXPECT_EQ(again.Code(), 0) << again.Err();
    EXPECT_EQ(Names(), Whole());

    // An import killed in its commit, then the second spelling: the next import cannot tell which
    // file the journal means, says so and that nothing was changed; without it, it repairs.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dbm::ImportRun run;
        run.BeforeCommitStep = [](const std::string& step) {
            if (step.starts_with("rename Airport.nvx")) ::raise(SIGKILL);
        };
        run.Run(Folders());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed in its commit";
    ASSERT_TRUE(fs::exists(db_ / std::string(dbm::kCommitJournalName)));
    ts::WriteFile(db_ / "AIRPORT.NVX", "another system's");
    const Files cutOff = Tree(db_);
    ts::Program refused = NvxImport();
    ASSERT_TRUE(refused.Ended());
    EXPECT_EQ(refused.Code(), 1) << refused.Err();
    EXPECT_NE(
        refused.Err().find("an import cut off while its new files moved in cannot be finished, and nothing "
                           "was changed: more than one file answers to the name Airport.nvx"),
        std::string::npos)
        << refused.Err();
    EXPECT_EQ(Tree(db_), cutOff) << "nothing moved";
    fs::remove(db_ / "AIRPORT.NVX");
    const dbm::ImportResult repaired = Import();
    EXPECT_EQ(repaired.Outcome, dbm::ImportOutcome::Completed) << repaired.Reason;
    EXPECT_NE(repaired.Repaired, "");
    EXPECT_EQ(Names(), Whole());
}

// What may stand at the names of the import's own journal (the journal, its temporary file, the
// name a damaged one is set aside as): a FIFO, a folder, a link to a file of the user's, a
// dangling link. Neither nvx-dbinfo nor nvx-import waits on any of them or reaches through one;
// anything but a regular file at the journal's name is a damaged journal that the import sets
// aside; the reader removes anything but a folder at the temporary name, the import replaces it
// or names the folder there; and nothing at a .damaged name is taken as free.
TEST_F(CommitWorld, WhatStandsAtTheJournalsNamesHoldsNoProgram) {
    Scenery("");
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
    const Files base = Snapshot();
    const fs::path outside = dir_.path() / "outside";
    fs::create_directories(outside);
    ts::WriteFile(outside / "mine.txt", "the user's");
    const std::string journal(dbm::kCommitJournalName);
    const struct Kind {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why; // as a damaged journal
    } kinds[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"a folder",
         [](const fs::path& p) {
             fs::create_directory(p);
             ts::WriteFile(p / "kept.txt", "the user's");
         },
         "a folder stands at its name"},
        {"a link to a file of the user's",
         [&](const fs::path& p) { fs::create_symlink(outside / "mine.txt", p); },
         "a link stands at its name"},
        {"a dangling link", [&](const fs::path& p) { fs::create_symlink(outside / "gone", p); },
         "a link stands at its name"},
    };
    const std::string damagedNote = "; an import (the database manager or nvx-import) will build a whole new "
                                    "database; nothing was loaded\n";
    for (const std::string& at : {journal, journal + ".tmp", journal + ".damaged"})
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + " at " + at);
            Restore(base);
            const fs::path standing = db_ / at;
            k.make(standing);
            if (at == journal + ".damaged") ts::WriteFile(db_ / journal, "hello\r\n");
            const Files outsideBefore = Tree(outside);
            const Files before = Tree(db_);
            const Files database = Set(&dbm::DbFileNames::File);
            const std::string standingAs = At(before, at);
            const std::set<std::string> namesBefore = Names();

            ts::Program reader = DbInfo();
            ASSERT_TRUE(reader.Ended()) << "nvx-dbinfo hangs";
            const std::string journalPath = (db_ / journal).string();
            if (at == journal) {
                EXPECT_EQ(reader.Code(), 1);
                EXPECT_EQ(reader.Err(), "nvx-dbinfo: the journal " + journalPath + " is damaged (" + k.why +
                                            ")" + damagedNote);
            } else if (at == journal + ".damaged") {
                EXPECT_EQ(reader.Code(), 1);
                EXPECT_EQ(reader.Err(), "nvx-dbinfo: the journal " + journalPath +
                                            " is damaged (not a journal)" + damagedNote);
            } else {
                EXPECT_EQ(reader.Code(), 0) << reader.Err();
            }
            if (at == journal + ".tmp" && std::string(k.name) != "a folder") {
                // A leftover of a journal cut off while it was written: the reader removes it, the
                // entry itself, never what it points to, and says so.
                EXPECT_EQ(reader.Err(),
                          "nvx-dbinfo: the journal's temporary file of an import or a repair cut "
                          "off was removed from " +
                              db_.string() + ": " + at + "\n");
                std::set<std::string> left = namesBefore;
                left.erase(at);
                EXPECT_EQ(Names(), left);
                EXPECT_EQ(Tree(outside), outsideBefore);
            } else {
                EXPECT_EQ(Tree(db_), before) << "the reader changed nothing";
            }

            ts::Program import = NvxImport();
            ASSERT_TRUE(import.Ended()) << "nvx-import hangs";
            const std::string err = import.Err();
            std::set<std::string> names = Whole();
            if (at == journal + ".tmp" && std::string(k.name) == "a folder") {
                EXPECT_EQ(import.Code(), 1) << err;
                EXPECT_NE(err.find("nvx-import: import failed: cannot write the journal: " +
                                   standing.string() + ": Is a directory\n"),
                          std::string::npos)
                    << err;
                EXPECT_EQ(Set(&dbm::DbFileNames::File), database) << "the database as it was";
                names = namesBefore;
            } else if (at == journal + ".tmp") {
                EXPECT_EQ(import.Code(), 0) << err;
            } else {
                EXPECT_EQ(import.Code(), 0) << err;
                const std::string aside = journal + (at == journal ? ".damaged" : ".damaged2");
                EXPECT_NE(err.find("nvx-import: the damaged journal " + journalPath + " was set aside as " +
                                   aside + "; a whole new database was built and put in place\n"),
                          std::string::npos)
                    << err;
                names.insert({journal + ".damaged", aside});
                const Files after = Tree(db_);
                EXPECT_EQ(At(after, aside), at == journal ? standingAs : Fingerprint("hello\r\n"))
                    << "set aside itself";
                EXPECT_EQ(At(after, journal + ".damaged"), standingAs);
            }
            EXPECT_EQ(Names(), names);
            EXPECT_EQ(Tree(outside), outsideBefore) << "nothing written or made outside";
        }
}

// Links where an import or a reader writes (a staging name, the journal's temporary name, the lock
// files), dangling or at a file of the user's: nothing outside the program folder is written or
// made. An import puts its own file in place of a link at a staging name; a link at a lock's name
// is refused with a message that says so, the database as it was.
TEST_F(CommitWorld, LinksWhereTheImportWritesReachNothingOutside) {
    Scenery("");
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
    const fs::path outside = dir_.path() / "outside";
    fs::create_directories(outside);
    ts::WriteFile(outside / "mine.txt", "the user's");
    const struct Row {
        const char* name;
        fs::path link;
        const char* target;
        bool refused; // a lock: the import and the reader refuse
    } rows[] = {
        {"a dangling link at a staging name", db_ / "Taxinvx.new", "taxi", false},
        {"a staging name linked to a file of the user's", db_ / "Airportnvx.new", "mine.txt", false},
        {"a dangling link at the journal's temporary name",
         db_ / (std::string(dbm::kCommitJournalName) + ".tmp"), "journal", false},
        {"a dangling link at the import lock", program_ / std::string(dbm::kImportLockName), "import.lock",
         true},
        {"a dangling link at the database lock", program_ / std::string(dbm::kDatabaseLockName),
         "database.lock", true},
        {"the database lock linked to a file of the user's", program_ / std::string(dbm::kDatabaseLockName),
         "mine.txt", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove(r.link);
        fs::create_symlink(outside / r.target, r.link);
        const Files outsideBefore = Tree(outside);
        const Files databaseBefore = Set(&dbm::DbFileNames::File);

        ts::Program import = NvxImport();
        const int code = import.Code();
        const std::string err = import.Err();
        EXPECT_EQ(Tree(outside), outsideBefore) << "nothing written or made outside";
        if (r.refused) {
            EXPECT_EQ(code, 1) << err;
            EXPECT_NE(err.find(r.link.string() +
                               " is a link, and a lock file is never reached through one; remove the link"),
                      std::string::npos)
                << err;
            EXPECT_EQ(Set(&dbm::DbFileNames::File), databaseBefore);
            if (r.link.filename() == dbm::kDatabaseLockName) {
                ts::Program reader = DbInfo();
                EXPECT_EQ(reader.Code(), 1);
                EXPECT_NE(reader.Err().find(r.link.string() + " is a link"), std::string::npos)
                    << reader.Err();
                EXPECT_EQ(Tree(outside), outsideBefore);
            }
            fs::remove(r.link);
        } else {
            EXPECT_EQ(code, 0) << err;
            EXPECT_FALSE(fs::exists(fs::symlink_status(r.link))) << "the link is gone";
        }
        for (const auto& f : dbm::kDbFiles) {
            const fs::path live = db_ / std::string(f.File);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(live))) << live;
        }
        EXPECT_EQ(Names(), Whole());
    }
}

// A disk that takes no more while the new files are written (a file-size limit, set in the child
// alone: nvx-import itself must not end by SIGXFSZ): nvx-import names the file it could not write
// and the system's reason, with no sanitizer report, exits 1, and the database stays as it was,
// its new files removed.
TEST_F(CommitWorld, AFullDiskWhileWritingNamesTheFileAndKeepsTheDatabase) {
    Scenery("");
    ASSERT_EQ(Import().Outcome, dbm::ImportOutcome::Completed);
    // An add-on airport with one large apron: its polygon file passes the file-size limit while
    // the scenery is still being read.
    ts::BglFile big;
    big.nameList = ts::MakeNameList({{"ZZAP", "Europe", "Germany", "Hessen", "Apron City", "Big Apron"}});
    ts::BglAirport airport;
    airport.ident = "ZZAP";
    airport.position = {50.5, 8.5};
    ts::BglApron apron;
    for (int i = 0; i < 6000; ++i)
        apron.vertices.push_back({50.5 + i * 1e-5, 8.5 + (i % 2) * 1e-4});
    airport.aprons = {apron};
    big.airports = {airport};
    ts::WriteFile(sim_ / "Addon Scenery/scenery/big_apron.bgl", ts::BuildBgl(big));
    const Files before = Fingerprints(Snapshot());
    const fs::path err = streams_ / "full.err";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::dup2(fd, 1);
        const ts::FileSizeLimit full(16384);
        ::setenv("NVX_HOME", program_.c_str(), 1);
        const std::string exe = (bin_ / "nvx-import").string();
        ::execl(exe.c_str(), exe.c_str(), "--sim", sim_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string text = FileText(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << text;
    EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
    EXPECT_NE(text.find("nvx-import: import failed: cannot write " + (db_ / "Polynvx.new").string() +
                        " (the new Poly.nvx): File too large\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Fingerprints(Snapshot()), before);
}

} // namespace
