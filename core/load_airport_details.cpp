/*
 * Loads the fixed-size binary records of taxiway segments, apron polygons, markers and user
 * waypoints into their global tables and sets each count to the last used index. Records with a
 * blank key are dropped silently, and unusable positions are counted through SkippedRecords. The
 * user waypoint load also records whether the file was unreadable and, under a wrong header, keeps
 * a backup before writing an empty database. The check functions set an OnlineDataPresent flag to
 * -1 or 0 and delete zero-length files.
 */
#include "core/load_airport_details.h"

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/state/user_wp_file_state.h"
#include "core/table_generation.h"
#include "platform/rt/binary.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

constexpr int kUserWaypointLogEntry = 21;
constexpr const char* kUserWaypointRewritePath = "\\database\\UserWP.udb";
constexpr const char* kUserWaypointTempPath = "\\database\\TMPUserWP.udb";

// Path of the backup made by the latest user waypoint load; empty when none was made.
std::string g_userWaypointBackup;
bool g_userWaypointFileUnreadable = false;

std::string FreeBackupPath() {
    return rt::FreeBackupName(rt::AppFile("\\database\\UserWP.udb.bak"));
}

// An empty, valid user waypoint database in place of the old file.
void WriteEmptyUserWaypointFile() {
    const std::string temp = rt::AppFile(kUserWaypointTempPath);
    const std::string target = rt::AppFile(kUserWaypointRewritePath);
    {
        rt::File out(temp, rt::OpenMode::Output);
        out.PrintNoEol(kUserWaypointHeader);
    }
    // A failed delete of the old target, for example when it does not exist, is ignored, but a
    // failed copy goes to the caller.
    rt::SkipOnError([&] { rt::Kill(target); });
    rt::FileCopy(temp, target);
    rt::SkipOnError([&] { rt::Kill(temp); });
}

} // namespace

void LoadTaxiRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kGroundLayout);
    if (fileBytes.empty()) {
        TaxiTable.clear();
        TaxiCount = -1;
        return;
    }
    // Sized from the file length and the 26-byte record (16 + 8 + 1 + 1).
    RedimFresh(TaxiTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 26));
    rt::ByteReader in(fileBytes);
    SkippedRecords skipped("taxi.nvx");
    int32_t n = 0;
    // A partial record at the end is ignored.
    while (in.remaining() >= kTaxiFileRecordSize) {
        TaxiSegmentRecord r;
        r.StartLat = in.f32();
        r.StartLon = in.f32();
        r.EndLat = in.f32();
        r.EndLon = in.f32();
        r.Name = in.text<8>();
        r.NameIndex = in.u8();
        r.PathType = in.u8();
        // A zero end latitude or longitude drops the record without counting it as skipped.
        if (r.EndLat == 0 || r.EndLon == 0) continue;
        if (!UsablePosition(r.StartLat, r.StartLon) || !UsablePosition(r.EndLat, r.EndLon)) {
            skipped.Position();
            continue;
        }
        // Left-aligned: leading blanks off, filled again on the right.
        std::string_view name(r.Name.bytes, sizeof r.Name.bytes);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        r.Name = name;
        TaxiTable[n] = r;
        ++n;
    }
    // A count is the last index used: 3 records give 2, and none gives -1.
    TaxiCount = n - 1;
}

void LoadApronRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kGroundLayout);
    if (fileBytes.empty()) {
        ApronTable.clear();
        ApronCount = -1;
        return;
    }
    // 16-byte records: 1 + 4 + 4 + 4 + 3 spare.
    RedimFresh(ApronTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 16));
    rt::ByteReader in(fileBytes);
    SkippedRecords skipped("poly.nvx");
    int32_t n = 0;
    while (in.remaining() >= kApronFileRecordSize) {
        ApronPoint p;
        p.Kind = in.text<1>();
        p.PolygonNo = in.i32();
        p.Lat = in.f32();
        p.Lon = in.f32();
        in.skip(3); // Spare and Tag are not kept
        if (p.Kind.bytes[0] == '\0') continue;
        if (!UsablePosition(p.Lat, p.Lon)) {
            skipped.Position();
            continue;
        }
        ApronTable[n] = p;
        ++n;
    }
    ApronCount = n - 1;
}

void LoadMarkerRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kMarkers);
    if (fileBytes.empty()) {
        MarkerTable.clear();
        MarkerCount = -1;
        return;
    }
    // 14-byte records: 2 + 4 + 4 + 4.
    RedimFresh(MarkerTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 14));
    rt::ByteReader in(fileBytes);
    SkippedRecords skipped("marker.nvx");
    int32_t n = 0;
    while (in.remaining() >= kMarkerFileRecordSize) {
        MarkerRecord m;
        m.Type = in.text<2>();
        m.Lat = in.f32();
        m.Lon = in.f32();
        m.AltitudeFt = in.i32();
        if (m.Type.bytes[0] == '\0') continue;
        if (!UsablePosition(m.Lat, m.Lon)) {
            skipped.Position();
            continue;
        }
        MarkerTable[n] = m;
        ++n;
    }
    MarkerCount = n - 1;
}

const std::string& LastUserWaypointBackup() {
    return g_userWaypointBackup;
}

// Field order of a 62-byte file record: 10-byte ident, 40-byte name, then latitude, longitude and
// magnetic variation as floats.
UserWaypointRecord UserWaypointRecordOf(std::string_view recordBytes) {
    rt::ByteReader in(recordBytes);
    UserWaypointRecord r;
    r.Ident = in.text<10>();
    r.Name = in.text<40>();
    r.Lat = in.f32();
    r.Lon = in.f32();
    r.MagVar = in.f32();
    return r;
}

bool UserWaypointFileUnreadable() {
    return g_userWaypointFileUnreadable;
}

void LoadUserWaypoints() {
    const TableChange change(TableKind::kUserWaypoints);
    g_userWaypointBackup.clear();
    const DataFile file = OpenDataFile(kUserWaypointPath, kUserWaypointLogEntry);
    g_userWaypointFileUnreadable = file.unreadable;
    // The bytes as read are kept even when the file is unreadable.
    UserWaypointFileAsKnown().assign(file.bytes);
    RedimFresh(UserWaypointTable, EstimateUpperIndex(file.length, 62));
    if (file.unreadable) {
        // It may hold the user's waypoints: never replaced by an empty one. The run goes on
        // without user waypoints; the problem line of the log names the file.
        UserWaypointCount = -1;
        return;
    }
    const std::string_view bytes = file.bytes;
    // A 9-byte header, then whole records: a 150-byte file holds (150 - 9) / 62 = 2 records, and
    // the rest is ignored.
    if (bytes.substr(0, 9) == kUserWaypointHeader) {
        SkippedRecords skipped("userwp.udb");
        int32_t n = 0;
        for (size_t at = 9; at + kUserWaypointFileRecordSize <= bytes.size();
             at += kUserWaypointFileRecordSize) {
            const UserWaypointRecord w = UserWaypointRecordOf(bytes.substr(at, kUserWaypointFileRecordSize));
            if (w.Ident.bytes[0] == '\0') continue;
            if (!UsablePosition(w.Lat, w.Lon)) {
                skipped.Position();
                continue;
            }
            UserWaypointTable[n] = w;
            ++n;
        }
        UserWaypointCount = n - 1;
        return;
    }
    UserWaypointCount = -1;
    // A zero-length file needs no backup and is simply rewritten.
    if (file.length > 0) {
        // A file under another header may still hold the user's waypoints: keep it before an
        // empty database takes its place. When it cannot be kept, it is left as it is.
        const std::string backup = FreeBackupPath();
        // If the copy fails, the load returns before the rewrite, so the old file stays.
        if (!rt::SkipOnError([&] { rt::FileCopy(rt::AppFile(kUserWaypointPath), backup); })) return;
        g_userWaypointBackup = backup;
    }
    // A failed rewrite is ignored; the count already says no user waypoints.
    rt::SkipOnError([] { WriteEmptyUserWaypointFile(); });
}

void CheckOnlineDataFile(std::string_view relativePath, int logEntry, int flagIndex) {
    const DataFile file = OpenDataFile(relativePath, logEntry, /*readContents=*/false);
    // A zero-length file is deleted and counts as absent.
    if (file.length < 1) {
        rt::SkipOnError([&] { rt::Kill(rt::AppFile(relativePath)); });
        OnlineDataPresent[flagIndex] = 0;
    } else {
        OnlineDataPresent[flagIndex] = -1;
    }
}

void CheckSectorFile(std::string_view relativePath, int logEntry, int flagIndex, bool (*loader)()) {
    const DataFile file = OpenDataFile(relativePath, logEntry, /*readContents=*/false);
    if (file.length < 1) rt::SkipOnError([&] { rt::Kill(rt::AppFile(relativePath)); });
    // Checked after the delete, so a file just deleted or never present gives 0 without running
    // the loader.
    if (!rt::FileExists(rt::AppFile(relativePath))) {
        OnlineDataPresent[flagIndex] = 0;
        return;
    }
    OnlineDataPresent[flagIndex] = loader() ? -1 : 0;
}

} // namespace nvx
