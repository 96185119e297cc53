#include "settings/user_wp_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <map>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/load_airport_details.h"
#include "core/state/user_wp_file_state.h"
#include "core/table_generation.h"
#include "platform/rt/binary.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"

namespace nvx {

namespace {
constexpr const char* kUserWaypointRewritePath = "\\database\\UserWP.udb";
} // namespace

std::string UserWaypointFileBytes() {
    rt::ByteWriter w;
    w.bytes(kUserWaypointHeader);
    for (int32_t i = 0; i <= UserWaypointCount; ++i) {
        const UserWaypointRecord& r = UserWaypointTable[i];
        w.padded(r.Ident.view(), 10);
        w.padded(r.Name.view(), 40);
        w.f32(r.Lat);
        w.f32(r.Lon);
        w.f32(r.MagVar);
    }
    return w.take();
}

std::vector<std::string_view> UserWaypointFileRecords(std::string_view fileBytes) {
    std::vector<std::string_view> records;
    const std::string_view header = kUserWaypointHeader;
    if (fileBytes.substr(0, header.size()) != header) return records;
    for (size_t at = header.size(); at + kUserWaypointFileRecordSize <= fileBytes.size();
         at += kUserWaypointFileRecordSize) {
        if (fileBytes[at] == '\0') continue;
        records.push_back(fileBytes.substr(at, kUserWaypointFileRecordSize));
    }
    return records;
}

int TakeInUserWaypointsAddedElsewhere() {
    const std::string path = rt::AppFile(kUserWaypointPath);
    std::string now;
    try {
        // A missing file (another program between deleting and writing it) adds nothing.
        if (rt::FileExists(path)) now = rt::ReadWholeFile(path);
    } catch (const std::exception&) {
        return 0;
    }
    std::string& known = UserWaypointFileAsKnown();
    const std::vector<std::string_view> knownRecords = UserWaypointFileRecords(known);
    // Records are told apart by all their bytes; the same waypoint may be there more than once.
    std::map<std::string_view, int> unmatched;
    for (std::string_view r : knownRecords)
        ++unmatched[r];
    std::vector<std::string_view> added;
    for (std::string_view r : UserWaypointFileRecords(now)) {
        auto it = unmatched.find(r);
        if (it != unmatched.end() && it->second > 0) {
            --it->second;
            continue;
        }
        added.push_back(r);
    }
    if (added.empty()) return 0;

    const TableChange change(TableKind::kUserWaypoints);
    int taken = 0;
    for (std::string_view bytes : added) {
        const UserWaypointRecord r = UserWaypointRecordOf(bytes);
        // As the start-up load does: a position the map cannot use is passed over.
        if (!UsablePosition(r.Lat, r.Lon)) continue;
        UserWaypointTable.redimPreserve(UserWaypointCount + 1);
        UserWaypointTable[UserWaypointCount + 1] = r;
        UserWaypointCount += 1;
        ++taken;
    }
    // Records missing from the file now (it may be half written) stay known: when they come back
    // they are not taken in twice.
    std::string accounted(kUserWaypointHeader);
    for (std::string_view r : knownRecords)
        accounted += r;
    for (std::string_view r : added)
        accounted += r;
    known = std::move(accounted);
    return taken;
}

namespace {

// A save that failed: the table in memory is newer than the file until a save succeeds.
bool g_saveFailed = false;

} // namespace

bool SaveUserWaypointFile(std::string* failure) {
    TakeInUserWaypointsAddedElsewhere();
    try {
        // A file that is there but cannot be read may hold waypoints nvx never saw (it could not
        // read them at start-up either): it is not replaced, and the reason goes to the user.
        const std::string path = rt::AppFile(kUserWaypointPath);
        if (rt::FileExists(path)) rt::ReadWholeFile(path);
        const std::string bytes = UserWaypointFileBytes();
        rt::WriteFileAtomic(rt::AppFile(kUserWaypointRewritePath), bytes, rt::AppFile("\\database\\TMPUserWP.udb"));
        UserWaypointFileAsKnown() = bytes;
        g_saveFailed = false;
        return true;
    } catch (const std::exception& e) {
        g_saveFailed = true;
        if (failure) *failure = e.what();
        return false;
    }
}

bool UserWaypointSaveFailed() {
    return g_saveFailed;
}

} // namespace nvx
