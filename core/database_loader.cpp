#include "core/database_loader.h"

#include <cerrno>
#include <chrono>
#include <memory>
#include <new>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "core/airport_tables.h"
#include "core/db_tables.h"
#include "core/fir_boundaries.h"
#include "core/ils_linking.h"
#include "core/load_airport_details.h"
#include "core/load_airspace.h"
#include "core/load_airways.h"
#include "core/load_navaids.h"
#include "core/load_shapes.h"
#include "core/magvar.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/startup_log.h"
#include "core/table_generation.h"
#include "core/user_objects.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/file_lock.h"
#include "platform/rt/file_swap.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"

namespace nvx {

const char* const kDatabaseMissingMessage = "       You have to run the Database Manager first!!        \r"
                                            "File missing or zero bytes! Check NVX_Info.log for details!";

std::string InfoLogPath;
int16_t FileNo = 0;
double DatabaseWaitSeconds = 60;

std::vector<rt::SwapFile> CommitFiles() {
    std::vector<rt::SwapFile> files;
    for (const char* name :
         {"Taxi", "Poly", "Marker", "Ils", "Airport", "Region", "State", "Country", "City"}) {
        const std::string base(name);
        files.push_back({base + ".nvx", base + "nvx.old", base + "nvx.new", base + "nvx.older"});
    }
    return files;
}

int64_t EstimateUpperIndex(int64_t lengthBytes, double divisor, int extra) {
    return rt::CLng(static_cast<double>(lengthBytes) / divisor + extra);
}

namespace {

// One buffer for the files of a load, grown to the largest and reused: no zero-fill and no fresh
// pages per file. Mapped apart from the heap, so that giving it back leaves no hole among the
// tables allocated meanwhile.
struct FileBuffer {
    char* data = nullptr;
    size_t capacity = 0;

    char* reserve(size_t n) {
        if (n > capacity) {
            release();
            void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            data = static_cast<char*>(p);
            capacity = n;
        }
        return data;
    }
    void release() {
        if (data) ::munmap(data, capacity);
        data = nullptr;
        capacity = 0;
    }
};
FileBuffer g_fileBuffer;

// Held, shared, while the airport database files are read.
std::unique_ptr<rt::FileLock> g_databaseLock;

void ReleaseDatabase() {
    g_databaseLock.reset();
}

[[noreturn]] void FailNotReady(LoadFailure& failure, const std::string& message, const std::string& reason) {
    ReleaseDatabase();
    failure.databaseNotReady(message);
    throw DatabaseNotReady(reason);
}

// What the load did first about an import that was cut off: told by the caller, and a line of
// the start-up log.
void Tell(LoadProgress& progress, const std::string& what) {
    InfoLogNotes.push_back(what);
    progress.repairedDatabase(what);
}

// The new files of an import killed before its journal was in place, and the journal's temporary
// file of one killed while it wrote it (or of a repair cut off), belong to no commit: once the
// import lock shows that no import runs (held shared here, which an import starting meanwhile
// waits out), they are removed and the removal told; what cannot be removed is told with why.
// While an import runs they are its own, and stay.
void RemoveLeftovers(const std::string& dbFolder, LoadProgress& progress) {
    std::string folder = dbFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct Leftovers {
        const char* what; // "<what> removed from ..."
        std::vector<std::string> paths;
    };
    Leftovers groups[] = {{"the new files of an import cut off before they moved in were", {}},
                          {"the journal's temporary file of an import or a repair cut off was", {}}};
    auto standing = [&](const std::string& name, Leftovers& group) {
        const std::string path = rt::ResolvePath(folder + "/" + name);
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) group.paths.push_back(path);
    };
    for (const rt::SwapFile& f : CommitFiles())
        standing(f.Staging, groups[0]);
    standing(std::string(kCommitJournalName) + ".tmp", groups[1]);
    auto names = [](const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& path : paths)
            text += (text.empty() ? "" : ", ") + path.substr(path.rfind('/') + 1);
        return text;
    };
    if (groups[0].paths.empty() && groups[1].paths.empty()) return;
    std::unique_ptr<rt::FileLock> noImport;
    try {
        noImport = std::make_unique<rt::FileLock>(rt::AppFile(kImportLockName), rt::LockMode::Shared);
    } catch (const std::exception& e) {
        for (const Leftovers& g : groups)
            if (!g.paths.empty())
                Tell(progress, std::string(g.what) + " not removed from " + folder + " (" + names(g.paths) +
                                   "): " + e.what());
        return;
    }
    if (!noImport->Held()) return;
    for (const Leftovers& g : groups) {
        std::vector<std::string> removed;
        for (const std::string& path : g.paths) {
            if (::unlink(path.c_str()) == 0) {
                removed.push_back(path);
            } else if (const int err = errno; err != ENOENT) {
                Tell(progress, std::string(g.what) + " not removed from " + folder + " (" + names({path}) +
                                   "): " + rt::SystemReason(err));
            }
        }
        if (!removed.empty())
            Tell(progress, std::string(g.what) + " removed from " + folder + ": " + names(removed));
    }
}

// Every file the load reads, and the database's own: with one of them under two spellings (copied
// from a system that tells case apart) the load would read one and an import move the other, and
// a load could mix two databases. What to tell of the first one found; empty when none is.
std::string TwoSpellingsInDatabase() {
    std::vector<std::string> database;
    for (const rt::SwapFile& f : CommitFiles())
        database.push_back(f.Live);
    const std::string userWaypoints =
        std::string(kUserWaypointPath).substr(std::string("\\database\\").size());
    const std::pair<std::string, std::vector<std::string>> folders[] = {
        {DatabaseFolder, database},
        {"\\database\\",
         {"dijinter.nvx", "vicways.nvx", "jetways.nvx", "fixes.nvx", "vor.nvx", "ndb.nvx", "airspace.nvx",
          "nvx_ivao.txt", "nvx_vatsim.txt", "nvx_ivao.dat", "nvx_vatsim.dat", "msa.nvx", userWaypoints,
          "sid.nvx", "star.nvx", "WxStation.txt"}},
        {"\\map\\", {"worldpolygon.bin", "worldline.bin"}},
    };
    for (const auto& [folder, names] : folders)
        if (std::string note = rt::TwoSpellingsNote(rt::AppFile(folder), names); !note.empty()) return note;
    return {};
}

// Takes the database lock shared once no import is putting its files in place, after a commit
// that was cut off has been repaired (which needs the lock alone): from then on the files are one
// whole database until the lock is released. Waits a bounded time, and says why at once.
void LockDatabase(LoadProgress& progress, LoadFailure& failure) {
    const std::string lockPath = rt::AppFile(kDatabaseLockName);
    const std::string dbFolder = rt::ResolvePath(rt::AppFile(DatabaseFolder));
    rt::FileSwap swap(dbFolder, kCommitJournalName, CommitFiles());
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
        std::unique_ptr<rt::FileLock> shared;
        try {
            shared = std::make_unique<rt::FileLock>(lockPath, rt::LockMode::Shared);
        } catch (const std::exception& e) {
            FailNotReady(failure, std::string("The airport database cannot be read!\r") + e.what(),
                         "the airport database in " + dbFolder +
                             " cannot be locked for reading: " + e.what());
        }
        if (shared->Held()) {
            if (!swap.Pending()) {
                RemoveLeftovers(dbFolder, progress);
                g_databaseLock = std::move(shared);
                return;
            }
            shared.reset();
            try {
                const rt::FileLock alone(lockPath, rt::LockMode::Exclusive);
                if (alone.Held()) {
                    switch (swap.Repair()) {
                    case rt::SwapRepair::PutBack:
                        Tell(progress, "an import cut off while its new files moved in was undone: "
                                       "the previous airport database is back in place");
                        break;
                    case rt::SwapRepair::TakenAway:
                        Tell(progress, "an import cut off while its new files moved in was undone: "
                                       "there was no airport database before it");
                        break;
                    case rt::SwapRepair::Completed:
                        Tell(progress, "an import cut off after its new files had moved in was completed");
                        break;
                    case rt::SwapRepair::Nothing:
                        break;
                    }
                    continue;
                }
            } catch (const rt::DamagedJournal& e) {
                // Nothing is moved by it: an import builds a whole new database and sets it aside.
                FailNotReady(failure,
                             std::string("The airport database cannot be read: ") + e.what() +
                                 "!\rAn import (the Database Manager's Update Airports, or nvx-import) will "
                                 "build a whole new database.",
                             std::string(e.what()) +
                                 "; an import (the database manager or nvx-import) will build a whole new "
                                 "database; nothing was loaded");
            } catch (const std::exception& e) {
                FailNotReady(failure,
                             std::string("The airport database cannot be read!\r") + e.what() +
                                 "\rRun the Database Manager again.",
                             "the airport database in " + dbFolder + " cannot be read: " + e.what());
            }
        }
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        if (waited.count() >= DatabaseWaitSeconds)
            FailNotReady(failure,
                         "Another program (the Database Manager or nvx-import) is putting a new airport "
                         "database in place!\rStart NVX again when it has finished.",
                         "an import is still putting a new airport database in place in " + dbFolder +
                             " after " + std::to_string(static_cast<long>(DatabaseWaitSeconds)) +
                             " seconds; nothing was loaded");
        if (!told) {
            told = true;
            progress.waitingForImport(dbFolder);
        }
        progress.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

void ReleaseDataFileBuffer() {
    g_fileBuffer.release();
}

DataFile OpenDataFile(std::string_view relativePath, int logEntry, bool readContents) {
    DataFile file;
    const std::string path = rt::AppFile(relativePath);
    const int fileNo = rt::FreeFile();
    FileNo = static_cast<int16_t>(fileNo);
    try {
        // Created empty when missing, by the opening rule: never through a link at the name (that
        // would make a file wherever it points), and a FIFO there is refused, not waited on.
        rt::File& f =
            rt::Open(fileNo, rt::OpenOwnFile(path, O_RDONLY | O_CREAT), path, rt::OpenMode::BinaryRead);
        file.length = f.Lof();
        if (readContents && file.length > 0) {
            const auto n = static_cast<size_t>(file.length);
            char* buffer = g_fileBuffer.reserve(n);
            f.ReadBytes(buffer, n);
            file.bytes = std::string_view(buffer, n);
        }
    } catch (const std::exception& e) {
        // A file that cannot be opened or read is taken as an empty one; whatever stands at the
        // name (a file, a link, a FIFO, a folder) is named, so that its owner learns why its data
        // is missing.
        file = DataFile{};
        struct stat standing;
        if (::lstat(path.c_str(), &standing) == 0) {
            file.unreadable = true;
            file.why = S_ISLNK(standing.st_mode)
                           ? path +
                                 " is a link, and the program's database files are never read through one; "
                                 "put the file itself there in place of the link"
                           : std::string(e.what());
            ReportLoadProblem(path + " cannot be read: " + file.why);
        }
    }
    rt::SkipOnError([&] { rt::Close(fileNo); });
    // The log gives no length for a file it did not read.
    InfoLogLines[logEntry] = file.unreadable ? path + " > not read" : InfoLogEntry(relativePath, file.length);
    return file;
}

SkippedRecords::~SkippedRecords() {
    if (position_ > 0)
        ReportLoadProblem(file_ + ": " + std::to_string(position_) +
                          " records with an unusable position skipped");
    if (blank_ > 0) ReportLoadProblem(file_ + ": " + std::to_string(blank_) + " blank records skipped");
    for (const auto& [kind, times] : other_)
        ReportLoadProblem(file_ + ": " + kind + (times > 1 ? " (" + std::to_string(times) + " times)" : ""));
}

void SkippedRecords::Other(std::string_view kind) {
    for (auto& [k, times] : other_)
        if (k == kind) {
            ++times;
            return;
        }
    other_.emplace_back(std::string(kind), 1);
}

void FailMissingFile(LoadFailure& failure, int16_t lastLogEntry, const DataFile& file) {
    // No import waits for the message to be answered.
    ReleaseDatabase();
    CloseMagVarGrid();
    ReleaseDataFileBuffer();
    rt::SkipOnError([&] { WriteInfoLog(lastLogEntry); });
    if (file.unreadable) {
        // Not missing, and no database manager run makes it readable: the file and what stands
        // there are named.
        failure.missingFile("A database file cannot be read: " + file.why +
                            "!\rCheck NVX_Info.log for details!");
        throw DatabaseFileUnreadable("a required database file cannot be read: " + file.why);
    }
    failure.missingFile(kDatabaseMissingMessage);
    throw DatabaseLoadFailed(kDatabaseMissingMessage);
}

void GuiLoadFailure::missingFile(const std::string& message) {
    gui::MsgBox(message, gui::vbOKOnly, kMessageTitle);
    if (unloadWindows) unloadWindows();
    rt::CloseAll();
    gui::System().EndProgram();
}

void GuiLoadFailure::databaseNotReady(const std::string& message) {
    // Not the original's end: the program did not start, and a script that ran it must see so.
    gui::SetExitStatus(1);
    missingFile(message);
}

namespace {

enum class Empty { Accepted, Fails };

// Opens a file by the opening rule, shows its progress caption once its length passed the test,
// and hands its bytes to the loader; an empty required file takes the failure path.
void LoadFile(std::string_view relativePath, int logEntry, const std::string& caption, Empty empty,
              LoadProgress& progress, LoadFailure& failure, void (*load)(std::string_view)) {
    const DataFile file = OpenDataFile(relativePath, logEntry, load != nullptr);
    if (file.length < 1 && empty == Empty::Fails) FailMissingFile(failure, 30, file);
    if (file.length >= 1 && !caption.empty()) progress.show(caption);
    if (load) load(file.bytes);
}

void LoadVictorAirways(std::string_view bytes) {
    VictorCount = LoadAirwaySegmentRecords(bytes, VictorTable);
}
void LoadJetAirways(std::string_view bytes) {
    JetCount = LoadAirwaySegmentRecords(bytes, JetTable);
}

} // namespace

void LoadDatabase(LoadProgress& progress, LoadFailure& failure) {
    // Every table changes, however the load ends; the database lock goes with it.
    struct AllTablesChanged {
        ~AllTablesChanged() {
            ReleaseDatabase();
            BumpAllTables();
        }
    } changed;
    progress.focusIntro();
    ResetTables();
    for (int i = 1; i <= 30; ++i)
        InfoLogLines[i].clear(); // nothing of an earlier load in this process
    InfoLogNotes.clear();
    InfoLogProblems.clear();
    rt::SkipOnError([] { rt::MkDir(rt::AppFile(DatabaseFolder)); });
    // Before the log of the last load is deleted: a load that cannot start leaves it.
    LockDatabase(progress, failure);
    if (const std::string two = TwoSpellingsInDatabase(); !two.empty())
        FailNotReady(failure, "The database cannot be read!\r" + two,
                     "the database cannot be read: " + two + "; nothing was loaded");
    InfoLogPath = rt::AppFile("\\NVX_Info.LOG");
    if (InfoLogToFile && rt::FileExists(InfoLogPath)) rt::SkipOnError([] { rt::Kill(InfoLogPath); });

    OpenMagVarGrid();
    LoadAirportTables(progress, failure);
    progress.setVisible(true);

    const std::string& db = DatabaseFolder;
    const std::string& sim = SimCaptionSuffix;
    LoadFile(db + "taxi.nvx", 6, "...loading taxiways" + sim, Empty::Accepted, progress, failure,
             LoadTaxiRecords);
    LoadFile(db + "poly.nvx", 7, "...loading polygons" + sim, Empty::Accepted, progress, failure,
             LoadApronRecords);
    LoadFile(db + "marker.nvx", 8, "...loading markers" + sim, Empty::Accepted, progress, failure,
             LoadMarkerRecords);
    // The rest is installed with the program: an import may go on.
    ReleaseDatabase();
    LoadFile("\\database\\dijinter.nvx", 9, "...loading intersections", Empty::Fails, progress, failure,
             LoadIntersectionRecords);
    LoadFile("\\database\\vicways.nvx", 11, "...loading victor airways", Empty::Fails, progress, failure,
             LoadVictorAirways);
    LoadFile("\\database\\jetways.nvx", 10, "...loading jet airways", Empty::Fails, progress, failure,
             LoadJetAirways);
    LoadFile("\\database\\fixes.nvx", 12, "...loading GPS fixes", Empty::Fails, progress, failure,
             LoadFixRecords);
    LoadFile("\\database\\vor.nvx", 13, "...loading VORs", Empty::Fails, progress, failure, LoadVorRecords);
    LoadFile("\\database\\ndb.nvx", 14, "...loading NDBs", Empty::Fails, progress, failure, LoadNdbRecords);
    CloseMagVarGrid();
    LoadFile("\\database\\airspace.nvx", 15, "...loading control zones", Empty::Fails, progress, failure,
             LoadAirspaceRecords);
    CheckOnlineDataFile("\\database\\nvx_ivao.txt", 16, kIvaoDataPresent);
    CheckOnlineDataFile("\\database\\nvx_vatsim.txt", 17, kVatsimDataPresent);
    CheckSectorFile("\\database\\nvx_ivao.dat", 18, kIvaoSectorsLoaded, LoadIvaoFirBoundaries);
    CheckSectorFile("\\database\\nvx_vatsim.dat", 19, kVatsimSectorsLoaded, LoadVatsimFirBoundaries);
    LoadFile("\\database\\msa.nvx", 20, "...loading minimal safety altitude", Empty::Accepted, progress,
             failure, LoadMsaRecords);
    LoadUserWaypoints();
    LoadFile("\\database\\sid.nvx", 22, "", Empty::Fails, progress, failure, nullptr);
    LoadFile("\\database\\star.nvx", 23, "", Empty::Fails, progress, failure, nullptr);
    LoadFile("\\map\\worldpolygon.bin", 24, "...loading world polygons", Empty::Fails, progress, failure,
             LoadWorldPolygons);
    LoadFile("\\map\\worldline.bin", 25, "...loading world lines", Empty::Fails, progress, failure,
             LoadWorldLines);
    LoadFile("\\database\\WxStation.txt", 26, "", Empty::Fails, progress, failure, nullptr);

    ReleaseDataFileBuffer();

    LoadUserObjects();
    progress.setVisible(false);

    LinkIlsToRunways();
    FillParkingNames();
    FillParkingTypeNames();
    FillComTypeNames();
    FillSurfaceNames();
    FillFuelUnitNames();
    WriteInfoLog(30);
}

} // namespace nvx
