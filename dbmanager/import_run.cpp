#include "dbmanager/import_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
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
// room, since the handler may only unlink; and whether the signals are held (while the run changes
// the database's names, and once its new files are in place for good), when the signal waits for
// the run to put the names back, or to complete.
constexpr size_t kPathRoom = 4096;
char g_stagingPaths[kDbFileCount][kPathRoom];
volatile std::sig_atomic_t g_stagingCount = 0;
volatile std::sig_atomic_t g_holdSignals = 0;
volatile std::sig_atomic_t g_heldSignal = 0;

extern "C" void OnStopSignal(int sig) {
    if (g_holdSignals) {
        // The first one asked first; the program ends once either way.
        if (!g_heldSignal) g_heldSignal = sig;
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

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The held signal, taken (0: none); the signals are blocked meanwhile, so that none is lost.
int TakeHeldSignal() {
    sigset_t stops, was;
    sigemptyset(&stops);
    for (int sig : kStopSignals)
        sigaddset(&stops, sig);
    ::sigprocmask(SIG_BLOCK, &stops, &was);
    const int sig = g_heldSignal;
    g_heldSignal = 0;
    ::sigprocmask(SIG_SETMASK, &was, nullptr);
    return sig;
}

// Ends a hold: a signal that came meanwhile is acted on now (the staging files deleted, the
// program ended as the signal would).
void ReleaseHold() {
    g_holdSignals = 0;
    if (const int sig = TakeHeldSignal()) OnStopSignal(sig);
}

// While the database's names change: a stop signal is held until they are whole again, then
// acted on. Held only across calls that cannot wait (renames, the reading of a file, fsync), so
// that a signal always ends the program within moments. Begun when the first name is about to
// change; kept (Keep) once the new files are in place for good: from then on the run completes,
// and the hold lasts until the program ends (ImportRun::ReleaseStopSignals).
class SignalsHeld {
  public:
    explicit SignalsHeld(bool now = true) {
        if (now) Begin();
    }
    ~SignalsHeld() {
        if (begun_ && !kept_) ReleaseHold();
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    void Begin() {
        begun_ = true;
        g_holdSignals = 1;
    }
    void Keep() {
        Begin();
        kept_ = true;
    }
    static bool Stopped() { return g_heldSignal != 0; }

  private:
    bool begun_ = false;
    bool kept_ = false;
};

std::vector<rt::SwapFile> CommitFiles() {
    std::vector<rt::SwapFile> files;
    for (const DbFileNames& f : kDbFiles)
        files.push_back(
            {std::string(f.File), std::string(f.Backup), std::string(f.Staging), std::string(f.Older)});
    return files;
}

} // namespace

std::string SignalName(int sig) {
    switch (sig) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(sig);
    }
}

std::string LateSignalNote(int sig) {
    return SignalName(sig) + " came after the new database files were in place: the import was completed";
}

std::string LogNotWholeNote(const std::string& logPath, const std::string& reason) {
    return "the import log " + logPath + " could not be written whole: " + reason;
}

void ImportRun::StopOnSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    // A signal held interrupts no write or close: it goes on, and the run tells the signal after.
    sa.sa_flags = SA_RESTART;
    for (int sig : kStopSignals) {
        // A signal ignored when the program started (nohup) stays ignored.
        struct sigaction was {};
        if (::sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &sa, nullptr);
    }
}

int ImportRun::TakeLateStopSignal() {
    return TakeHeldSignal();
}

void ImportRun::ReleaseStopSignals() {
    if (g_holdSignals) ReleaseHold();
}

// One new database file under its staging name, created anew (never through a link). A write that
// fails is remembered, not thrown, so that the readers and writers run on and the run fails as a
// whole before anything is placed.
class ImportRun::Output {
  public:
    Output(std::string_view fileName, std::string stagingPath, int fd)
        : fileName_(fileName), stagingPath_(std::move(stagingPath)), fd_(fd) {}
    ~Output() {
        if (fd_ >= 0) ::close(fd_);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The readers hand over one small record at a time: gathered here, written in pieces.
    void Write(std::string_view bytes) {
        if (fd_ < 0 || !error_.empty()) return;
        if (pending_.empty() && bytes.size() >= kPiece) {
            WriteNow(bytes);
            return;
        }
        pending_.append(bytes);
        if (pending_.size() >= kPiece) WritePending();
    }
    // Writes what is gathered and closes; false (with error()) when the file did not reach the
    // disk whole.
    bool Close() {
        if (fd_ < 0) return error_.empty();
        WritePending();
        if (::close(fd_) != 0) Failed(errno);
        fd_ = -1;
        return error_.empty();
    }
    // Closes and deletes the staging file.
    void Discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        ::unlink(stagingPath_.c_str());
    }
    const std::string& error() const { return error_; }

  private:
    static constexpr size_t kPiece = 1 << 16;
    void Failed(int err) {
        if (error_.empty())
            error_ =
                "cannot write " + stagingPath_ + " (the new " + fileName_ + "): " + rt::SystemReason(err);
    }
    void WriteNow(std::string_view bytes) {
        if (const int err = rt::WriteAll(fd_, bytes)) Failed(err);
    }
    void WritePending() {
        if (!pending_.empty() && error_.empty()) WriteNow(pending_);
        pending_.clear();
    }
    std::string fileName_;
    std::string stagingPath_;
    int fd_ = -1;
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
    logNotWhole_.clear();
    // Made anew, as the staging files are: no line reaches through a link, none waits on a FIFO.
    rt::SkipOnError([&] { logFd_ = rt::CreateOwnFileAnew(importLogPath_); });
    const double now = Now ? Now() : LocalNow();
    WriteLog("Database Manager" + std::string(kVersionText) + " " + rt::DateText(now) + " " +
             rt::TimeText(now));
}

void ImportRun::WriteLog(std::string_view line) {
    if (logFd_ < 0 || !logNotWhole_.empty()) return;
    // Gathered and written in pieces: the readers give a line per airport.
    logPending_.append(line);
    logPending_.append("\r\n");
    if (logPending_.size() >= kLogPiece) FlushLog();
}

void ImportRun::FlushLog() {
    // A log that fails to take its lines loses them and says so; the run does not depend on it.
    if (logFd_ >= 0 && !logPending_.empty() && logNotWhole_.empty())
        if (const int err = rt::WriteAll(logFd_, logPending_)) logNotWhole_ = rt::SystemReason(err);
    logPending_.clear();
}

void ImportRun::CloseLog() {
    FlushLog();
    if (logFd_ < 0) return;
    if (::close(logFd_) != 0 && logNotWhole_.empty()) logNotWhole_ = rt::SystemReason(errno);
    logFd_ = -1;
}

void ImportRun::LastStep(const std::string& step) {
    if (BeforeLastStep) BeforeLastStep(step);
}

void ImportRun::DeleteOlderLayout() {
    // Leftovers of the older layout that kept one set of files directly in database\, under any
    // spelling, errors ignored: each one deleted is named in the log.
    std::string folder = rt::ResolvePath(folders_.ProgramFolder + "\\database");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    for (const DbFileNames& f : kDbFiles)
        for (const std::string_view name : {f.File, f.Backup})
            for (const std::string& entry : rt::EntriesNamedNoCase(folder, name)) {
                const std::string path = folder + "/" + entry;
                struct stat st;
                if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
                if (::unlink(path.c_str()) == 0)
                    WriteLog("Deleted " + path + " (a file of the older layout of the database folder)");
            }
}

bool ImportRun::BackupAndCreateOutputs() {
    DeleteOlderLayout();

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
        // Whatever stands at the name (a staging file left by a run that was killed, a link) goes.
        try {
            const int fd = rt::CreateOwnFileAnew(stagingPaths[f]);
            outputs_[f] = std::make_unique<Output>(kDbFiles[f].File, stagingPaths[f], fd);
        } catch (const std::exception& e) {
            failure_ = "cannot create the new " + std::string(kDbFiles[f].File) + ": " + Why(e);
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
    for (auto& o : outputs_) {
        if (o && !keepStaging_) o->Discard();
        o.reset();
    }
    ForgetStaging();
    importRunning_ = false;
}

std::unique_ptr<rt::FileLock> ImportRun::LockImport() {
    const std::string path = folders_.ProgramFolder + "\\" + std::string(kImportLockName);
    auto lock = std::make_unique<rt::FileLock>(path);
    // NVX and nvx-dbinfo hold it shared for a moment, while they remove the new files of an import
    // that was cut off; only another import holds it alone, and that one refuses this run.
    const auto start = std::chrono::steady_clock::now();
    while (!lock->Held() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        if (!rt::FileLock(path, rt::LockMode::Shared).Held()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock = std::make_unique<rt::FileLock>(path);
    }
    return lock;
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
            if (ui_)
                ui_->Waiting("Waiting for another program (NVX or nvx-dbinfo) to finish reading the airport "
                             "database!");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ImportRun::RepairCutOffCommit() {
    const std::string dbFolder = folders_.ProgramFolder + folders_.DatabaseFolder;
    if (!rt::FolderExists(dbFolder)) return true;
    rt::FileSwap swap(dbFolder, std::string(kCommitJournalName), CommitFiles());
    if (!swap.Pending()) return true;
    const auto lock = LockDatabase();
    if (!lock) return false;
    // Held while the repair reads a journal file and renames, so that it leaves the folder whole;
    // not over anything else at the journal's name (a FIFO), whose reading could wait: the repair
    // refuses it as damaged.
    struct stat journal;
    const bool journalIsAFile =
        ::lstat(rt::ResolvePath(swap.JournalPath()).c_str(), &journal) == 0 && S_ISREG(journal.st_mode);
    const SignalsHeld held(/*now=*/journalIsAFile);
    try {
        switch (swap.Repair()) {
        case rt::SwapRepair::Nothing:
            break; // a reader repaired it meanwhile
        case rt::SwapRepair::PutBack:
            repaired_ = "an import cut off while its new files moved in was undone: the previous "
                        "database files are back in place";
            break;
        case rt::SwapRepair::TakenAway:
            repaired_ = "an import cut off while its new files moved in was undone: there was no "
                        "database before it, and its files were taken away";
            break;
        case rt::SwapRepair::Completed:
            repaired_ = "an import cut off after its new files had moved in was completed";
            break;
        }
    } catch (const rt::DamagedJournal& e) {
        // Nothing can be told from it: the files stay as they stand, readers keep away while the
        // journal does, and this run's commit sets it aside once the new files are complete.
        damagedJournal_ = e.what();
        repaired_ = damagedJournal_ +
                    "; an import that completes builds a whole new database over the files as they stand and "
                    "sets the journal aside";
    } catch (const rt::TwoSpellings& e) {
        failure_ = "an import cut off while its new files moved in cannot be finished, and nothing was changed: " +
                   Why(e);
        return false;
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
    rt::FileSwap swap(dbFolder_, std::string(kCommitJournalName), CommitFiles());
    rt::SwapResult result;
    {
        // Held from the first change to the database's names (the journal, or a damaged one set
        // aside); before it a signal deletes the staging files and ends the program at once, the
        // database as it was. From the journal's forward mark on, the new files are in place for
        // good: a stop signal that came meanwhile ends nothing, and the run completes and says so.
        SignalsHeld held(/*now=*/false);
        swap.BeforeStep = [&](const std::string& step) {
            held.Begin();
            if (BeforeCommitStep) BeforeCommitStep(step);
        };
        swap.StopRequested = &SignalsHeld::Stopped;
        // A damaged journal goes aside only now, when a whole new database stands ready, and
        // comes back when the commit fails: until then readers keep away from the files.
        std::optional<rt::FileSwap::Aside> aside;
        if (!damagedJournal_.empty() && swap.Pending()) try {
                held.Begin();
                aside = swap.SetAsideJournal();
            } catch (const std::exception& e) {
                failure_ = "cannot set the damaged journal aside: " + Why(e);
                return false;
            }
        // Whatever but a file stands at a database file's name becomes its backup, as a previous
        // file would: the user learns what went where.
        std::vector<std::string> notFiles;
        for (const DbFileNames& f : kDbFiles) {
            const std::string live = rt::ResolvePath(DbPath(f.File));
            struct stat st;
            if (::lstat(live.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
                notFiles.push_back(live + " was " + rt::KindOfEntry(st.st_mode) +
                                   ", not a database file: it was set aside as " + std::string(f.Backup));
        }
        result = swap.Commit();
        if (result.Done) {
            ForgetStaging();
            for (auto& o : outputs_)
                o.reset();
            held.Keep();
            notes_ = notFiles;
            if (aside) {
                damagedJournal_ = "the damaged journal " + swap.JournalPath() + " was set aside as " +
                                  aside->Journal + "; a whole new database was built and put in place";
                if (!aside->Files.empty()) {
                    std::string names;
                    for (const std::string& f : aside->Files)
                        names += (names.empty() ? "" : ", ") + f;
                    damagedJournal_ +=
                        "; the files the import cut off left in place of the database, not one "
                        "whole database, were set aside beside it as " +
                        names + ", and the backups are the whole previous database";
                }
            }
        } else if (swap.Pending()) {
            // Not undone whole: the commit's own journal stands for the repair, and the staging
            // files tell it which files were not placed; a stop signal must not take them.
            keepStaging_ = true;
            ForgetStaging();
        } else if (aside) {
            rt::SkipOnError([&] { swap.RestoreJournal(*aside); });
        }
    }
    if (!result.Done) {
        failure_ = result.Failure;
        notPutBack_ = result.NotPutBack;
        return false;
    }
    return true;
}

bool ImportRun::DatabaseHasAirports(std::string* unreadable) const {
    // The leading value of Airport.nvx is its last airport index: -1 when it holds none. Opened as
    // every own name is: never through a link, never waiting on a FIFO; what stands there instead,
    // or why it cannot be read, goes to *unreadable.
    const std::string path = rt::ResolvePath(DbPath(kDbFiles[kAirportFile].File));
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return false;
    try {
        rt::File f(rt::OpenOwnFile(path, O_RDONLY), path, rt::OpenMode::BinaryRead);
        if (f.Lof() <= 4) return false;
        return rt::ByteReader(f.ReadBytes(4)).i32() >= 0;
    } catch (const std::exception& e) {
        *unreadable = Why(e);
        return false;
    }
}

ImportResult ImportRun::Fail(std::string reason) {
    // reason is a copy: it may come from an output that RestoreBackups frees.
    RestoreBackups();
    const bool kept = notPutBack_.empty();
    const std::string outcome = !kept ? "the old database files could not all be put back: " + notPutBack_
                                : hadDatabase_ ? "the old database files are kept"
                                               : "there was no database before, and none was made";
    WriteLog("Import failed: " + reason + " - " + outcome);
    CloseLog();
    const std::string logNote =
        logNotWhole_.empty() ? "" : "\r" + LogNotWholeNote(rt::ResolvePath(importLogPath_), logNotWhole_);
    if (ui_) ui_->SetProgressVisible(false);
    // What was done first about a commit cut off (or why a damaged journal still stands) is told too.
    Explain("Import failed!\r" + reason + "\r" + static_cast<char>(std::toupper(outcome[0])) +
            outcome.substr(1) + "." + (repaired_.empty() ? "" : "\r" + repaired_) + logNote);
    ImportResult failed{ImportOutcome::Failed, kept ? reason : reason + "; " + outcome, 0, repaired_};
    failed.LogNotWhole = logNotWhole_;
    return failed;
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
    importLogPath_.clear();
    repaired_.clear();
    damagedJournal_.clear();
    notes_.clear();
    keepStaging_ = false;
    stopSignal_ = 0;
    hadDatabase_ = false;
    // A hold a completed run before left (the caller did not end it) ends now: this run holds
    // the signals only while its own commit needs it.
    ReleaseStopSignals();
    for (const DbFileNames& f : kDbFiles)
        hadDatabase_ = hadDatabase_ ||
                       rt::FileExists(folders_.ProgramFolder + folders_.DatabaseFolder + std::string(f.File));

    // A second run into the same program folder would write the same staging files, backups and
    // log as this one and rename the other's files: it is refused before it touches any. The lock
    // covers both simulators' folders, which share the log and database\.
    std::unique_ptr<rt::FileLock> lock;
    try {
        lock = LockImport();
    } catch (const std::exception& e) {
        return Fail("cannot lock the program folder for the import: " + Why(e));
    }
    if (!lock->Held())
        return {ImportOutcome::Busy,
                "another import into " + rt::ResolvePath(folders_.ProgramFolder) + " is running"};

    // A commit that was cut off is repaired before anything else, so that the backups this run
    // makes are one whole database.
    if (!RepairCutOffCommit()) return Fail(failure_);

    OpenLogFile(kImportLogName);
    if (!repaired_.empty()) WriteLog("Before this import: " + repaired_);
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
    if (run_.BuilderAirports.empty()) {
        const std::string none = "no airport was found in the scenery (" +
                                 std::to_string(cfg.SceneryAreaCount) +
                                 " scenery areas in scenery.cfg; see the log)";
        std::string unreadable;
        if (DatabaseHasAirports(&unreadable)) return Fail(none);
        if (!unreadable.empty())
            return Fail(none + ", and whether the database in place holds any cannot be told: " + unreadable);
    }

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

    if (!CommitOutputs()) return Fail(failure_);
    // The new files are in place for good, and the stop signals held until the program ends: what
    // is left (the log's last lines, the result) is done and told whatever comes.
    if (!damagedJournal_.empty()) {
        repaired_ = damagedJournal_;
        WriteLog(repaired_);
    }
    for (const std::string& note : notes_)
        WriteLog(note);
    std::string finished = "Finished!";
    if (!repaired_.empty()) finished += "\r" + repaired_;
    for (const std::string& note : notes_)
        finished += "\r" + note;
    LastStep("write the log's last lines");
    stopSignal_ = TakeLateStopSignal();
    if (stopSignal_ != 0) WriteLog(LateSignalNote(stopSignal_));
    FlushLog();
    LastStep("close the log");
    CloseLog();
    if (!logNotWhole_.empty())
        finished += "\r" + LogNotWholeNote(rt::ResolvePath(importLogPath_), logNotWhole_);
    // One that came while the log was closed is told too.
    if (stopSignal_ == 0) stopSignal_ = TakeLateStopSignal();
    if (stopSignal_ != 0) finished += "\r" + LateSignalNote(stopSignal_);
    Explain(finished);
    ImportResult done{ImportOutcome::Completed, {}, run_.AbandonedFiles, repaired_};
    done.StopSignal = stopSignal_;
    done.LogNotWhole = logNotWhole_;
    done.Notes = notes_;
    return done;
}

} // namespace dbm
