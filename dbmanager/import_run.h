// The import run: rebuilds the nine airport database files of one simulator from its scenery.
// Log, scenery.cfg, every compiled scenery file of every active area (highest layer first), the
// post-processing, the writers. The database manager's window drives it from cmdWorld_Click and
// cmdCancel_Click; nvx-import runs it without a window.
//
// The new files are written under staging names beside the old ones and take their place only
// when the run has completed: a cancelled or failed run leaves every database file as it was (or
// absent, as it was), a completed one leaves all nine new, each previous file kept as its backup.
// One run at a time into a program folder, whoever starts it (the window, nvx-import, another
// process): a run that finds another one running there touches nothing and says so.
// The new files take their place under the database lock, which NVX's loader and nvx-dbinfo hold
// shared while they read, and through a journal: a commit cut off by a kill or a power cut is put
// back whole, or completed, by the next reader or run before it does anything else. A damaged
// journal (readers refuse the database while it stands) is set aside by the next run's commit,
// which builds a whole new database over the files as they stand.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbmanager/import_ui.h"
#include "dbmanager/run_state.h"

namespace rt {
class FileLock;
} // namespace rt

namespace dbm {

// The nine files in the order the run backs them up and opens them.
enum DbFile : int {
    kTaxiFile,
    kPolyFile,
    kMarkerFile,
    kIlsFile,
    kAirportFile,
    kRegionFile,
    kStateFile,
    kCountryFile,
    kCityFile,
    kDbFileCount
};

struct DbFileNames {
    std::string_view File;    // as NVX's database folder holds it
    std::string_view Backup;  // the previous file after a completed run
    std::string_view Staging; // the new file while the run writes it
    std::string_view Older;   // the backup of the run before, set aside while the new files move in
};
inline constexpr std::array<DbFileNames, kDbFileCount> kDbFiles = {{
    {"Taxi.nvx", "Taxinvx.old", "Taxinvx.new", "Taxinvx.older"},
    {"Poly.nvx", "Polynvx.old", "Polynvx.new", "Polynvx.older"},
    {"Marker.nvx", "Markernvx.old", "Markernvx.new", "Markernvx.older"},
    {"Ils.nvx", "Ilsnvx.old", "Ilsnvx.new", "Ilsnvx.older"},
    {"Airport.nvx", "Airportnvx.old", "Airportnvx.new", "Airportnvx.older"},
    {"Region.nvx", "Regionnvx.old", "Regionnvx.new", "Regionnvx.older"},
    {"State.nvx", "Statenvx.old", "Statenvx.new", "Statenvx.older"},
    {"Country.nvx", "Countrynvx.old", "Countrynvx.new", "Countrynvx.older"},
    {"City.nvx", "Citynvx.old", "Citynvx.new", "Citynvx.older"},
}};

inline constexpr std::string_view kImportLogName = "NVXDBMGR_Airport.LOG";
// Beside the log: held for the whole of a run; the file itself stays.
inline constexpr std::string_view kImportLockName = "NVXDBMGR_Import.lock";
// Beside the log: held exclusively while a run puts its new files in place (or repairs a commit
// that was cut off), shared by NVX's loader while it reads the database. The same name as the
// loader's.
inline constexpr std::string_view kDatabaseLockName = "NVX_Database.lock";
// In the database folder while a commit runs; the same name as the loader's.
inline constexpr std::string_view kCommitJournalName = "NVXDBMGR_Commit.jnl";

// What the folder choice sets (the window's settings, or nvx-import's --sim).
struct ImportFolders {
    std::string ProgramFolder;        // App.Path: the log and database\ lie below it
    std::string SimFolder;            // with a trailing separator
    std::string DatabaseFolder;       // "\database\FS09\" (FS2004) or "\database\FS10\" (FSX)
    std::string DefaultSceneryMarker; // upper-cased SimFolder & "Scenery"
};

// Busy: another run into the same program folder is in progress; nothing was touched.
enum class ImportOutcome { Completed, Cancelled, Failed, Busy };

struct ImportResult {
    ImportOutcome Outcome = ImportOutcome::Failed;
    std::string Reason;         // why a run failed or was refused; empty otherwise
    int32_t AbandonedFiles = 0; // damaged scenery files a completed run gave up on (named in the log)
    std::string Repaired = {};  // what the run did about a commit that was cut off; empty: none
    // A stop signal (StopOnSignals) that came once the new files were in place for good: the run
    // completed all the same. 0: none. One that comes after the run returned is taken by
    // ImportRun::TakeLateStopSignal.
    int StopSignal = 0;
    // Why the import log lacks lines the run gave it (a full disk), when it was made but could
    // not be written whole; empty otherwise. LogNotWholeNote says it.
    std::string LogNotWhole = {};
    // What a completed run did besides the import that the user must learn (something that was
    // not a file at a database file's name, set aside as its backup), one line each; the log and
    // the status text hold them too.
    std::vector<std::string> Notes = {};
};

// "SIGINT", "SIGTERM", "SIGHUP".
std::string SignalName(int sig);
// What a run completed despite a stop signal (ImportResult::StopSignal) says of it.
std::string LateSignalNote(int sig);
// "the import log <log> could not be written whole: <reason>" (ImportResult::LogNotWhole).
std::string LogNotWholeNote(const std::string& logPath, const std::string& reason);

class ImportRun {
  public:
    // ui may be null (no status shown); it must outlive the engine.
    explicit ImportRun(ImportUi* ui = nullptr);
    ~ImportRun();
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // cmdWorld_Click's work: one whole run. Status texts: "Searching for *.bgl files!", the
    // per-file progress, the post-processing and writer texts, then "Finished!" (completed),
    // " " (cancelled) or the failure text. Not re-entrant: a call during a run fails at once. When
    // another run holds the program folder, returns Busy before touching any file or status text.
    ImportResult Run(const ImportFolders& folders);

    // cmdCancel_Click after a Yes: when a run is reading files, it stops at its next
    // between-files point (the next LetEventsRun) and discards its new files. False when there
    // is nothing to cancel (no run in progress, or ImportRunning already False).
    bool Cancel();

    bool InProgress() const { return inProgress_; }
    // Set when a run starts; cleared only by a cancel or a failure (a completed run leaves it set).
    bool ImportRunning() const { return importRunning_; }
    const std::string& ImportLogPath() const { return importLogPath_; }
    // The builder's tables of the last run (the readers' and writers' shared state).
    RunState& State() { return run_; }

    // The clock of the log header, as an OLE date; the local time by default.
    std::function<double()> Now;
    // How long a run waits for the readers of the database (NVX starting, nvx-dbinfo) before it
    // puts its new files in place; it fails when they still read after it, the old files kept.
    double DatabaseWaitSeconds = 120;
    // Called before each change the commit makes to the database folder, with what it is about to
    // do: where tests stop a run to see what a kill leaves.
    std::function<void(const std::string& step)> BeforeCommitStep;
    // Called once the new files are in place, before the log's last write ("write the log's last
    // lines") and before its close ("close the log"): where tests send a signal after the commit.
    std::function<void(const std::string& step)> BeforeLastStep;

    // For both programs: SIGINT, SIGTERM and SIGHUP delete the staging files of the run in
    // progress and end the program as the signal would. One that comes while the new files move
    // in is held: before the commit's point of no return (the journal's forward mark) the run puts
    // the old files back first and the program ends; from there on the run completes and tells it
    // (StopSignal), and the signals stay held until the program ends, or until the caller has told
    // the result (ReleaseStopSignals). No signal is held across a call that can wait: the waits
    // for the locks end at once. Without it the signals keep their default actions; a signal
    // ignored at the start stays ignored.
    static void StopOnSignals();
    // A stop signal held since a completed run's result was made (0: none), taken: the caller
    // tells it and ends the program as it would have without it. The hold goes on.
    static int TakeLateStopSignal();
    // Ends the hold a completed run left (the database manager's window once it has told the
    // result): a signal held and not taken acts now, later ones at once. A new run starts with it.
    static void ReleaseStopSignals();

    // Creates the log in the program folder anew (whatever stood at its name goes, a link or a
    // FIFO too) and writes its header line. A log that cannot be created, or takes no more
    // (LogNotWhole), drops its lines; the run goes on.
    void OpenLogFile(std::string_view logName);
    void WriteLog(std::string_view line);

  private:
    class Output;
    bool BackupAndCreateOutputs();
    bool DatabaseHasAirports(std::string* unreadable) const;
    void DeleteOlderLayout();
    std::unique_ptr<rt::FileLock> LockDatabase();
    bool RepairCutOffCommit();
    bool CommitOutputs();
    void RestoreBackups();
    std::unique_ptr<rt::FileLock> LockImport();
    void FlushLog();
    void CloseLog();
    void LastStep(const std::string& step);
    void Explain(std::string_view text);
    ByteSink Sink(DbFile f);
    ImportResult Fail(std::string reason);
    std::string DbPath(std::string_view name) const;

    ImportUi* ui_;
    RunState run_;
    ImportFolders folders_;
    std::string dbFolder_; // host path of program folder & DatabaseFolder, ending in '/'
    std::array<std::unique_ptr<Output>, kDbFileCount> outputs_;
    int logFd_ = -1;
    std::string logPending_;  // lines not yet written
    std::string logNotWhole_; // see ImportResult::LogNotWhole
    static constexpr size_t kLogPiece = 1 << 16;
    std::string importLogPath_;
    std::string failure_;
    std::string notPutBack_;         // what a failed commit could not undo; empty when it undid all
    std::string repaired_;           // what the run did about a commit cut off: the result's Repaired
    std::string damagedJournal_;     // a damaged journal this run's commit sets aside; then what it did
    std::vector<std::string> notes_; // see ImportResult::Notes
    bool hadDatabase_ = false;       // a database file stood when the run started
    bool keepStaging_ = false;       // a failed commit left its journal: its repair needs the staging files
    int stopSignal_ = 0;             // see ImportResult::StopSignal
    bool inProgress_ = false;
    bool importRunning_ = false;
    bool cancelRequested_ = false;
};

} // namespace dbm
