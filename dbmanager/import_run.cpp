#include "dbmanager/import_run.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <thread>

#include "dbmanager/bgl_reader.h"
#include "dbmanager/db_writers.h"
#include "dbmanager/dbm_settings.h"
#include "dbmanager/postprocess.h"
#include "dbmanager/scenery_areas.h"
#include "dbmanager/scenery_cfg.h"
#include "platform/rt/binary.h"
#include "platform/rt/dates.h"
#include "platform/rt/error.h"
#include "platform/rt/file_lock.h"
#include "platform/rt/file_swap.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace dbm {

namespace {

double LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return rt::NowFromEpochMs(ms, static_cast<int>(local.tm_gmtoff));
}

std::string Why(const std::exception& e) {
    return e.what();
}

const std::string kExclamations(43, '!');

// What a stop signal (StopOnSignals) finds: the staging files of the run, as host paths in fixed
// room, since the handler may only unlink; and whether the run is changing the database's names,
// when the signal waits for the run to put them back.
constexpr size_t kPathRoom = 4096;
char g_stagingPaths[kDbFileCount][kPathRoom];
volatile std::sig_atomic_t g_stagingCount = 0;
volatile std::sig_atomic_t g_holdSignals = 0;
volatile std::sig_atomic_t g_heldSignal = 0;

extern "C" void OnStopSignal(int sig) {
    if (g_holdSignals) {
        g_heldSignal = sig;
        return;
    }
    for (int i = 0; i < g_stagingCount; ++i)
        ::unlink(g_stagingPaths[i]);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void PublishStaging(const std::array<std::string, kDbFileCount>& paths) {
    g_stagingCount = 0;
    int n = 0;
    for (const std::string& p : paths) {
        if (p.size() >= kPathRoom) continue;
        std::memcpy(g_stagingPaths[n], p.c_str(), p.size() + 1);
        ++n;
    }
    g_stagingCount = n;
}

void ForgetStaging() {
    g_stagingCount = 0;
}

// While the database's names change: a stop signal is held until they are whole again, then
// acted on.
struct SignalsHeld {
    SignalsHeld() { g_holdSignals = 1; }
    ~SignalsHeld() {
        g_holdSignals = 0;
        if (const int sig = g_heldSignal) {
            g_heldSignal = 0;
            OnStopSignal(sig);
        }
    }
    static bool Stopped() { return g_heldSignal != 0; }
};

} // namespace

void ImportRun::StopOnSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM})
        ::sigaction(sig, &sa, nullptr);
}

// One new database file under its staging name. A write that fails is remembered, not thrown,
// so that the readers and writers run on and the run fails as a whole before anything is placed.
class ImportRun::Output {
  public:
    Output(std::string stagingPath, std::unique_ptr<rt::File> file)
        : stagingPath_(std::move(stagingPath)), file_(std::move(file)) {}

    // The readers hand over one small record at a time: gathered here, written in pieces.
    void Write(std::string_view bytes) {
        if (!file_ || !error_.empty()) return;
        if (pending_.empty() && bytes.size() >= kPiece) {
            WriteNow(bytes);
            return;
        }
        pending_.append(bytes);
        if (pending_.size() >= kPiece) WritePending();
    }
    // Flushes and closes; false (with error()) when the file did not reach the disk whole.
    bool Close() {
        if (!file_) return error_.empty();
        WritePending();
        try {
            file_->Flush();
        } catch (const std::exception& e) {
            if (error_.empty()) error_ = "cannot write " + stagingPath_ + ": " + Why(e);
        }
        file_.reset();
        return error_.empty();
    }
    // Closes and deletes the staging file.
    void Discard() {
        file_.reset();
        rt::SkipOnError([&] { rt::Kill(stagingPath_); });
    }
    const std::string& error() const { return error_; }
    const std::string& stagingPath() const { return stagingPath_; }

  private:
    static constexpr size_t kPiece = 1 << 16;
    void WriteNow(std::string_view bytes) {
        try {
            file_->WriteBytes(bytes);
        } catch (const std::exception& e) {
            error_ = "cannot write " + stagingPath_ + ": " + Why(e);
        }
    }
    void WritePending() {
        if (!pending_.empty() && error_.empty()) WriteNow(pending_);
        pending_.clear();
    }
    std::string stagingPath_;
    std::unique_ptr<rt::File> file_;
    std::string pending_;
    std::string error_;
};

ImportRun::ImportRun(ImportUi* ui) : Now(&LocalNow), ui_(ui) {}

ImportRun::~ImportRun() {
    CloseLog();
    // Outputs still open belong to a run that did not complete: the old files stay.
    for (auto& o : outputs_)
        if (o) o->Discard();
    ForgetStaging();
}

void ImportRun::Explain(std::string_view text) {
    if (ui_) ui_->SetExplain(text);
}

std::string ImportRun::DbPath(std::string_view name) const {
    return dbFolder_ + std::string(name);
}

ByteSink ImportRun::Sink(DbFile f) {
    Output* out = outputs_[f].get();
    return [out](std::string_view bytes) {
        if (out) out->Write(bytes);
    };
}

void ImportRun::OpenLogFile(std::string_view logName) {
    CloseLog();
    importLogPath_ = folders_.ProgramFolder + "\\" + std::string(logName);
    rt::SkipOnError([&] {
        if (rt::FileExists(importLogPath_)) rt::Kill(importLogPath_);
    });
    rt::SkipOnError([&] { log_ = std::make_unique<rt::File>(importLogPath_, rt::OpenMode::Output); });
    const double now = Now ? Now() : LocalNow();
    WriteLog("Database Manager" + std::string(kVersionText) + " " + rt::DateText(now) + " " +
             rt::TimeText(now));
}

void ImportRun::WriteLog(std::string_view line) {
    if (!log_) return;
    // Gathered and written in pieces: the readers give a line per airport.
    logPending_.append(line);
    logPending_.append("\r\n");
    if (logPending_.size() >= kLogPiece) FlushLog();
}

void ImportRun::FlushLog() {
    // A log that fails to take its lines loses them; the run does not depend on it.
    if (log_ && !logPending_.empty()) rt::SkipOnError([&] { log_->PrintNoEol(logPending_); });
    logPending_.clear();
}

void ImportRun::CloseLog() {
    FlushLog();
    rt::SkipOnError([&] {
        if (log_) log_->Flush();
    });
    log_.reset();
}

bool ImportRun::BackupAndCreateOutputs() {
    // Leftovers of the older layout that kept one set of files directly in database\.
    std::string oldLayout = rt::ResolvePath(folders_.ProgramFolder + "\\database\\");
    if (oldLayout.empty() || oldLayout.back() != '/') oldLayout += '/';
    for (const DbFileNames& f : kDbFiles) {
        rt::SkipOnError([&] { rt::Kill(oldLayout + std::string(f.File)); });
        rt::SkipOnError([&] { rt::Kill(oldLayout + std::string(f.Backup)); });
    }

    const std::string dbFolder = folders_.ProgramFolder + folders_.DatabaseFolder;
    rt::SkipOnError([&] { rt::MkDir(dbFolder); });
    if (!rt::FolderExists(dbFolder)) {
        failure_ = "cannot create the database folder " + dbFolder;
        return false;
    }
    dbFolder_ = rt::ResolvePath(dbFolder);
    if (dbFolder_.empty() || dbFolder_.back() != '/') dbFolder_ += '/';

    run_.ResetForRun();

    // Known to a stop signal before any of them exists.
    std::array<std::string, kDbFileCount> stagingPaths;
    for (int f = 0; f < kDbFileCount; ++f)
        stagingPaths[f] = DbPath(kDbFiles[f].Staging);
    PublishStaging(stagingPaths);
    for (int f = 0; f < kDbFileCount; ++f) {
        const std::string staging = DbPath(kDbFiles[f].Staging);
        try {
            // A staging file left by a run that was killed is stale.
            if (rt::FileExists(staging)) rt::Kill(staging);
            auto file = std::make_unique<rt::File>(staging, rt::OpenMode::Binary);
            if (file->Lof() != 0) rt::Raise(rt::kErrPathFileAccess, "not empty");
            outputs_[f] = std::make_unique<Output>(staging, std::move(file));
        } catch (const std::exception& e) {
            failure_ = "cannot create " + DbPath(kDbFiles[f].File) + ": " + Why(e);
            return false;
        }
    }
    run_.TaxiOut = Sink(kTaxiFile);
    run_.PolyOut = Sink(kPolyFile);
    run_.MarkerOut = Sink(kMarkerFile);
    return true;
}

void ImportRun::RestoreBackups() {
    run_.TaxiOut = nullptr;
    run_.PolyOut = nullptr;
    run_.MarkerOut = nullptr;
    // While a journal stands, the staging files tell its repair which files were not placed.
    const bool journal = !dbFolder_.empty() && rt::FileSwap::Pending(dbFolder_, kCommitJournalName);
    for (auto& o : outputs_) {
        if (o && !journal) o->Discard();
        o.reset();
    }
    ForgetStaging();
    importRunning_ = false;
}

std::unique_ptr<rt::FileLock> ImportRun::LockDatabase() {
    // Readers hold the lock only while they load the airport files: seconds.
    const std::string path = folders_.ProgramFolder + "\\" + std::string(kDatabaseLockName);
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
        std::unique_ptr<rt::FileLock> lock;
        try {
            lock = std::make_unique<rt::FileLock>(path, rt::LockMode::Exclusive);
        } catch (const std::exception& e) {
            failure_ = "cannot lock the airport database: " + Why(e);
            return nullptr;
        }
        if (lock->Held()) return lock;
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        if (waited.count() >= DatabaseWaitSeconds) {
            failure_ = "the airport database was still being read (by NVX or nvx-dbinfo) after " +
                       std::to_string(static_cast<long>(DatabaseWaitSeconds)) + " seconds";
            return nullptr;
        }
        if (!told) {
            told = true;
            if (ui_) ui_->Waiting("Waiting for NVX to finish reading the airport database!");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ImportRun::RepairCutOffCommit(std::string* repaired) {
    const std::string dbFolder = folders_.ProgramFolder + folders_.DatabaseFolder;
    if (!rt::FolderExists(dbFolder) || !rt::FileSwap::Pending(dbFolder, kCommitJournalName)) return true;
    const auto lock = LockDatabase();
    if (!lock) return false;
    const SignalsHeld held;
    try {
        switch (rt::FileSwap::Repair(dbFolder, kCommitJournalName)) {
        case rt::SwapRepair::Nothing:
            break; // a reader repaired it meanwhile
        case rt::SwapRepair::PutBack:
            *repaired = "an import cut off while its new files moved in was undone: the previous "
                        "database files are back in place";
            break;
        case rt::SwapRepair::Completed:
            *repaired = "an import cut off after its new files had moved in was completed";
            break;
        }
    } catch (const std::exception& e) {
        failure_ = "an import cut off while its new files moved in left " + rt::ResolvePath(dbFolder) +
                   " half changed, and it cannot be repaired";
        notPutBack_ = Why(e);
        return false;
    }
    return true;
}

bool ImportRun::CommitOutputs() {
    run_.TaxiOut = nullptr;
    run_.PolyOut = nullptr;
    run_.MarkerOut = nullptr;
    for (auto& o : outputs_)
        if (!o->Close()) {
            failure_ = o->error();
            return false;
        }

    // Every previous file becomes its backup, then every new file takes its place, while no
    // reader loads the database; a step that fails undoes the ones before it, and a kill leaves
    // the journal by which the next reader or run does the same. What the undoing cannot put back
    // is noted: the run must not then claim the old files are kept.
    const auto lock = LockDatabase();
    if (!lock) return false;
    std::vector<rt::SwapFile> files;
    for (const DbFileNames& f : kDbFiles)
        files.push_back(
            {std::string(f.File), std::string(f.Backup), std::string(f.Staging), std::string(f.Older)});
    rt::FileSwap swap(dbFolder_, std::string(kCommitJournalName), std::move(files));
    swap.BeforeStep = BeforeCommitStep;
    swap.StopRequested = &SignalsHeld::Stopped;
    rt::SwapResult result;
    {
        const SignalsHeld held;
        result = swap.Commit();
        if (result.Done) {
            ForgetStaging();
            for (auto& o : outputs_)
                o.reset();
        }
    }
    if (!result.Done) {
        failure_ = result.Failure;
        notPutBack_ = result.NotPutBack;
        return false;
    }
    return true;
}

bool ImportRun::DatabaseHasAirports() const {
    // The leading value of Airport.nvx is its last airport index: -1 when it holds none.
    bool has = false;
    rt::SkipOnError([&] {
        rt::File f(DbPath(kDbFiles[kAirportFile].File), rt::OpenMode::BinaryRead);
        if (f.Lof() <= 4) return;
        const std::string head = f.ReadBytes(4);
        const int32_t last = rt::ByteReader(head).i32();
        has = last >= 0;
    });
    return has;
}

ImportResult ImportRun::Fail(const std::string& reason) {
    RestoreBackups();
    const bool kept = notPutBack_.empty();
    const std::string outcome = kept ? "the old database files are kept"
                                     : "the old database files could not all be put back: " + notPutBack_;
    WriteLog("Import failed: " + reason + " - " + outcome);
    CloseLog();
    if (ui_) ui_->SetProgressVisible(false);
    Explain("Import failed!\r" + reason + "\r" +
            (kept ? "The old database files are kept."
                  : "The old database files could not all be put back: " + notPutBack_ + "."));
    return {ImportOutcome::Failed, kept ? reason : reason + "; " + outcome};
}

bool ImportRun::Cancel() {
    if (!inProgress_ || !importRunning_) return false;
    cancelRequested_ = true;
    return true;
}

ImportResult ImportRun::Run(const ImportFolders& folders) {
    if (inProgress_) return {ImportOutcome::Failed, "an import run is in progress"};
    struct InProgress {
        bool& flag;
        explicit InProgress(bool& f) : flag(f) { flag = true; }
        ~InProgress() { flag = false; }
    } inProgress(inProgress_);
    cancelRequested_ = false;
    failure_.clear();
    notPutBack_.clear();
    folders_ = folders;
    dbFolder_.clear();

    // A second run into the same program folder would write the same staging files, backups and
    // log as this one and rename the other's files: it is refused before it touches any. The lock
    // covers both simulators' folders, which share the log and database\.
    std::unique_ptr<rt::FileLock> lock;
    try {
        lock = std::make_unique<rt::FileLock>(folders_.ProgramFolder + "\\" + std::string(kImportLockName));
    } catch (const std::exception& e) {
        return Fail("cannot lock the program folder for the import: " + Why(e));
    }
    if (!lock->Held())
        return {ImportOutcome::Busy,
                "another import into " + rt::ResolvePath(folders_.ProgramFolder) + " is running"};

    // A commit that was cut off is repaired before anything else, so that the backups this run
    // makes are one whole database.
    std::string repaired;
    if (!RepairCutOffCommit(&repaired)) return Fail(failure_);

    OpenLogFile(kImportLogName);
    if (!repaired.empty()) WriteLog("Before this import: " + repaired);
    // Every way out of the run, an exception too, leaves the gathered lines in the log.
    struct LogFlush {
        ImportRun& self;
        ~LogFlush() { self.FlushLog(); }
    } logFlush{*this};
    run_.Log = [this](std::string_view line) { WriteLog(line); };
    importRunning_ = true;
    Explain("Searching for *.bgl files!");

    SceneryConfig cfg;
    try {
        cfg = ParseSceneryCfg(run_, folders_.SimFolder);
    } catch (const std::exception&) {
        cfg = SceneryConfig{}; // no areas: the run writes empty tables
    }

    if (!BackupAndCreateOutputs()) return Fail(failure_);
    if (ui_) ui_->SetProgressVisible(true);

    AreaHooks hooks;
    const int areas = cfg.SceneryAreaCount;
    hooks.onSlot = [&](int i) {
        if (ui_) ui_->SetProgress(100 - 100.0 * i / areas);
    };
    hooks.onFile = [&](const std::string& title, const std::string& fileName) {
        Explain(title + "\r" + " ... reading:  " + fileName);
    };
    hooks.betweenFiles = [&] {
        if (ui_) ui_->LetEventsRun();
        return !cancelRequested_;
    };
    bool readAll = false;
    try {
        readAll = ReadSceneryAreas(run_, cfg, folders_.DefaultSceneryMarker, hooks);
    } catch (const std::exception& e) {
        return Fail(std::string("reading the scenery failed: ") + Why(e));
    }
    if (!readAll) {
        RestoreBackups();
        CloseLog();
        Explain(" ");
        return {ImportOutcome::Cancelled, {}};
    }
    for (auto& o : outputs_)
        if (!o->error().empty()) return Fail(o->error());
    // A damaged scenery.cfg reads no area: empty tables must not take the place of good ones.
    if (run_.BuilderAirports.empty() && DatabaseHasAirports())
        return Fail("no airport was found in the scenery (" + std::to_string(cfg.SceneryAreaCount) +
                    " scenery areas in scenery.cfg; see the log)");

    // Each step as the run has always done it: a step that fails ends there, the next one runs.
    auto step = [&](std::string_view name, const auto& work) {
        rt::SkipOnError(work);
        WriteLog(std::string(name) + " successfull");
    };
    step("AssignIls2Airport", [&] { AssignIls2Airport(run_, Sink(kIlsFile), ui_); });
    step("RemoveIllegalState", [&] { RemoveIllegalState(run_); });
    step("Check4ILSDoubles", [&] { Check4ILSDoubles(run_); });
    if (run_.DoubledCount() > 0) {
        rt::SkipOnError([&] { MergeDoubleAirports(run_); });
        WriteLog(kExclamations);
        for (const std::string& ident : run_.DoubledIdents)
            WriteLog("Double AFCAD Airport: " + rt::Trim(ident) + " found!!!");
        WriteLog(kExclamations);
    }
    step("WriteAirports2File", [&] { WriteAirports2File(run_, Sink(kAirportFile)); });
    step("FillRegionTable", [&] { FillRegionTable(Sink(kRegionFile)); });
    step("FillCountryTable", [&] { FillCountryTable(run_, Sink(kCountryFile), ui_); });
    step("FillStateTable", [&] { FillStateTable(run_, Sink(kStateFile), ui_); });
    step("FillCityTable", [&] { FillCityTable(run_, Sink(kCityFile), ui_); });

    if (!CommitOutputs()) {
        ImportResult failed = Fail(failure_);
        failed.Repaired = repaired;
        return failed;
    }
    CloseLog();
    Explain("Finished!");
    return {ImportOutcome::Completed, {}, run_.AbandonedFiles, repaired};
}

} // namespace dbm
