// The smaller steps of the database load: taxiway segments, apron points and marker beacons of the
// active simulator, the user waypoint database, and the files whose presence only is checked at
// start-up (stored online data, sector boundaries; procedures and weather stations are checked
// by the frame).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nvx {

inline constexpr size_t kTaxiFileRecordSize = 26;
inline constexpr size_t kApronFileRecordSize = 16;
inline constexpr size_t kMarkerFileRecordSize = 14;
inline constexpr size_t kUserWaypointFileRecordSize = 62;
inline constexpr const char* kUserWaypointHeader = "NVXUSERDB";
inline constexpr const char* kUserWaypointPath = "\\database\\userwp.udb";

struct UserWaypointRecord;
// One record of the user waypoint file (kUserWaypointFileRecordSize bytes), field by field.
UserWaypointRecord UserWaypointRecordOf(std::string_view recordBytes);

// An empty file leaves an empty table with last index -1.
void LoadTaxiRecords(std::string_view fileBytes);
void LoadApronRecords(std::string_view fileBytes);
void LoadMarkerRecords(std::string_view fileBytes);

// database\userwp.udb (log entry 21). A file without the "NVXUSERDB" header loads no waypoint
// and is replaced by an empty database; one that held data is first kept beside it as a backup.
// A file that exists but cannot be read is never replaced.
void LoadUserWaypoints();
// True when the last load found userwp.udb but could not read it: the file is left as it is and
// the run has no user waypoints; nothing may write a new file over it.
bool UserWaypointFileUnreadable();
// The name the foreign user waypoint file was kept under ("" when none was needed).
const std::string& LastUserWaypointBackup();

// Files 11 and 12: flag True when the file has data, else the file is deleted and the flag False.
void CheckOnlineDataFile(std::string_view relativePath, int logEntry, int flagIndex);
// Files 13 and 14: an empty file is deleted; an existing one is read by its sector loader.
void CheckSectorFile(std::string_view relativePath, int logEntry, int flagIndex, bool (*loader)());

} // namespace nvx
