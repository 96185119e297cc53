// The start-up load of every database file into the in-memory tables (db_tables.h), in the fixed
// file order, with a progress caption for the larger files and one start-up log line per file.
// The start window calls LoadDatabase once; nvx-dbinfo and the load benchmark call it without a
// window. A required file that is missing or empty writes the log and ends the program through
// the failure interface.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nvx {

// What the loader shows while it runs: the start window's lblProgress, or nothing.
struct LoadProgress {
    virtual ~LoadProgress() = default;
    virtual void show(const std::string& caption) = 0;
    virtual void setVisible(bool visible) {}
    // The start window gives its picture the keyboard focus before loading.
    virtual void focusIntro() {}
};

struct SilentProgress : LoadProgress {
    void show(const std::string&) override {}
};

// The end of the program when a required file is missing or empty. The log is written before it
// is called. It should not return; when it does, LoadDatabase throws DatabaseLoadFailed.
struct LoadFailure {
    virtual ~LoadFailure() = default;
    virtual void missingFile(const std::string& message) = 0;
};

// The program's own path: the message box titled "Norvane", then the windows are unloaded (the
// hook, when set), every file is closed and the toolkit's end service ends the program.
struct GuiLoadFailure : LoadFailure {
    void (*unloadWindows)() = nullptr;
    void missingFile(const std::string& message) override;
};

class DatabaseLoadFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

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
// again. A file that cannot be opened or read counts as an empty one.
struct DataFile {
    std::string bytes;
    int64_t length = 0;
};
DataFile OpenDataFile(std::string_view relativePath, int logEntry, bool readContents = true);

// The failure path: closes the grid, writes the log up to lastLogEntry, calls the failure
// interface, and throws DatabaseLoadFailed when it returns.
[[noreturn]] void FailMissingFile(LoadFailure& failure, int16_t lastLogEntry);

} // namespace nvx
