// The start-up load of every database file into the in-memory tables (db_tables.h), in the fixed
// file order, with a progress caption for the larger files and one start-up log line per file.
// The start window calls LoadDatabase once; nvx-dbinfo and the load benchmark call it without a
// window (nvx-dbinfo with the log kept off the file: InfoLogToFile). A required file that is
// missing or empty writes the log and ends the program through the failure interface.
// The airport database is read under the database lock, shared, which the database manager holds
// exclusively while an import puts its new files in place: the load waits for that (a bounded
// time, saying why) and reads one whole database, never part of two. A commit that was cut off
// (a kill, a power cut) is repaired first, by the journal it left.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rt/file_swap.h"
#include "platform/rt/table.h"
#include "platform/rt/text.h"

namespace nvx {

// What the loader shows while it runs: the start window's lblProgress, or nothing.
struct LoadProgress {
    virtual ~LoadProgress() = default;
    virtual void show(const std::string& caption) = 0;
    virtual void setVisible(bool visible) {}
    // The start window gives its picture the keyboard focus before loading.
    virtual void focusIntro() {}
    // Once, when an import is putting its new airport database in place in dbFolder (a host
    // path) and the load waits for it; then idle() between the looks at the lock.
    virtual void waitingForImport(const std::string& dbFolder) {
        (void)dbFolder;
        show(kWaitingForImportCaption);
    }
    virtual void idle() {}
    // What the load did first about an import that was cut off (its commit put back or completed,
    // its leftover files removed, or why they could not be), in the words of the start-up log's
    // line for it.
    virtual void repairedDatabase(const std::string& what) { (void)what; }
    // An import may be the Database Manager's or nvx-import's: the lock does not tell which.
    static constexpr const char* kWaitingForImportCaption =
        "...waiting for another program to finish its import of the airport database";
};

struct SilentProgress : LoadProgress {
    void show(const std::string&) override {}
};

// The end of the program when a required file is missing, empty or cannot be read. The log is
// written before it is called. It should not return; when it does, LoadDatabase throws
// DatabaseLoadFailed.
struct LoadFailure {
    virtual ~LoadFailure() = default;
    virtual void missingFile(const std::string& message) = 0;
    // The database cannot be read now: an import still puts its files in place after the wait, a
    // commit that was cut off cannot be repaired or left a damaged journal, the lock cannot be
    // taken, or one of its files stands under two spellings. Nothing was loaded and no log written.
    // It should not return; when it does, LoadDatabase throws DatabaseNotReady.
    virtual void databaseNotReady(const std::string& message) { missingFile(message); }
};

// The program's own path: the message box titled "Norvane", then the windows are unloaded (the
// hook, when set), every file is closed and the toolkit's end service ends the program; with the
// exit status 1 when the database was not ready (the original's End, 0, for a missing file).
struct GuiLoadFailure : LoadFailure {
    void (*unloadWindows)() = nullptr;
    void missingFile(const std::string& message) override;
    void databaseNotReady(const std::string& message) override;
};

class DatabaseLoadFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// what(): the reason in one line, for a terminal.
class DatabaseNotReady : public DatabaseLoadFailed {
  public:
    using DatabaseLoadFailed::DatabaseLoadFailed;
};

// A required file stands but cannot be read (a link, a FIFO, a folder at its name, a read error).
// what(): the reason in one line.
class DatabaseFileUnreadable : public DatabaseLoadFailed {
  public:
    using DatabaseLoadFailed::DatabaseLoadFailed;
};

// How long the load waits for an import that is putting its new files in place.
extern double DatabaseWaitSeconds;
// The database lock and the import's own lock in the program folder, and the commit journal in
// the database folder: the names the database manager's import run uses. An import holds its own
// lock alone for the whole of its run.
inline constexpr const char* kDatabaseLockName = "\\NVX_Database.lock";
inline constexpr const char* kImportLockName = "\\NVXDBMGR_Import.lock";
inline constexpr const char* kCommitJournalName = "NVXDBMGR_Commit.jnl";
// The files a commit swaps in the database folder (live, backup, staging, and the backup of the
// commit before), as the import run names them: a journal that names any other is damaged.
std::vector<rt::SwapFile> CommitFiles();

// "       You have to run the Database Manager first!!        " CR "File missing or zero bytes! ..."
extern const char* const kDatabaseMissingMessage;
inline constexpr const char* kMessageTitle = "Norvane";

extern std::string InfoLogPath; // program folder & "\NVX_Info.LOG"
extern int16_t FileNo;          // handle of the data file being read

void LoadDatabase(LoadProgress& progress, LoadFailure& failure);

// --- the frame's shared rules, used by the per-file loaders --------------------------------------

// Upper index of a table sized from a file: CLng(length / divisor + extra), halves to even.
int64_t EstimateUpperIndex(int64_t lengthBytes, double divisor, int extra = 1);

// A data file opened by the opening rule: created empty when missing, its log entry set to the
// full path, " > " and the length, read whole (unless only its length is wanted) and closed
// again. A file that cannot be opened or read counts as an empty one; its log entry says "not
// read" in place of a length, and a problem line says why. The bytes lie in one buffer that the
// loader reuses for every file: they stay valid until the next OpenDataFile.
struct DataFile {
    std::string_view bytes;
    int64_t length = 0;
    bool unreadable = false; // it exists but could not be opened or read (told in the log)
    std::string why;         // when unreadable: what stands at its name, or why it was not read
};
DataFile OpenDataFile(std::string_view relativePath, int logEntry, bool readContents = true);
// Gives the reused file buffer back to the system (LoadDatabase does so when it ends).
void ReleaseDataFileBuffer();

// A position a damaged file can hold but the map cannot use: not a number, infinite, or off the
// globe. Records with one are passed over.
inline bool UsablePosition(double lat, double lon) {
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

// Counts the records of one file that a loader passed over, by kind, and tells each kind once in
// the start-up log's problem lines ("airport.nvx: 3 records with an unusable position skipped").
class SkippedRecords {
  public:
    explicit SkippedRecords(std::string_view fileName) : file_(fileName) {}
    ~SkippedRecords();
    SkippedRecords(const SkippedRecords&) = delete;
    SkippedRecords& operator=(const SkippedRecords&) = delete;
    void Position() { ++position_; }
    void Blank() { ++blank_; }
    // Any other damage, told once per kind with the number of times it was met.
    void Other(std::string_view kind);

  private:
    std::string file_;
    int64_t position_ = 0;
    int64_t blank_ = 0;
    std::vector<std::pair<std::string, int64_t>> other_;
};

// ReDim t(0 To upper): every entry fresh, built in place rather than copied from a blank one.
template <class T> void RedimFresh(rt::Table<T>& t, long long upper) {
    t.vec().clear();
    t.vec().resize(static_cast<size_t>(upper + 1));
}

// The failure path of a required file: closes the grid, writes the log up to lastLogEntry, calls
// the failure interface, and throws DatabaseLoadFailed when it returns (DatabaseFileUnreadable,
// with a message that names the file and why, for one that stands but could not be read).
[[noreturn]] void FailMissingFile(LoadFailure& failure, int16_t lastLogEntry, const DataFile& file);

} // namespace nvx
