#include "dbmanager/import_run.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <string>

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

} // namespace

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
    for (auto& o : outputs_) {
        if (o) o->Discard();
        o.reset();
    }
    importRunning_ = false;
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

    // Every previous file becomes its backup, then every new file takes its place; a step that
    // fails undoes the ones before it, so the folder never holds old and new files together. What
    // the undoing cannot put back is noted: the run must not then claim the old files are kept.
    std::array<bool, kDbFileCount> backedUp{}, placed{};
    auto undo = [&] {
        auto note = [&](const std::string& what) { notPutBack_ += (notPutBack_.empty() ? "" : ", ") + what; };
        for (int f = kDbFileCount - 1; f >= 0; --f) {
            const std::string name(kDbFiles[f].File);
            const std::string file = DbPath(name);
            const bool removed = !placed[f] || rt::SkipOnError([&] { rt::Kill(file); });
            if (backedUp[f]) {
                if (!rt::SkipOnError([&] { rt::Name(DbPath(kDbFiles[f].Backup), file); }))
                    note("the previous " + name + " is left as " + std::string(kDbFiles[f].Backup));
            } else if (!removed) {
                note("the new " + name + " could not be removed");
            }
        }
    };
    int f = 0;
    try {
        for (f = 0; f < kDbFileCount; ++f) {
            const std::string file = DbPath(kDbFiles[f].File);
            const std::string backup = DbPath(kDbFiles[f].Backup);
            if (rt::FileExists(backup)) rt::Kill(backup);
            if (rt::FileExists(file)) {
                rt::Name(file, backup);
                backedUp[f] = true;
            }
        }
    } catch (const std::exception& e) {
        failure_ = "cannot keep " + DbPath(kDbFiles[f].File) + " as its backup: " + Why(e);
        undo();
        return false;
    }
    try {
        for (f = 0; f < kDbFileCount; ++f) {
            rt::Name(outputs_[f]->stagingPath(), DbPath(kDbFiles[f].File));
            placed[f] = true;
        }
    } catch (const std::exception& e) {
        failure_ = "cannot place the new " + DbPath(kDbFiles[f].File) + ": " + Why(e);
        undo();
        return false;
    }
    for (auto& o : outputs_)
        o.reset();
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

    OpenLogFile(kImportLogName);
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

    if (!CommitOutputs()) return Fail(failure_);
    CloseLog();
    Explain("Finished!");
    return {ImportOutcome::Completed, {}, run_.AbandonedFiles};
}

} // namespace dbm
