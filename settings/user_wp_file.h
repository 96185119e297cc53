// The user waypoint file "\database\userwp.udb": the nine bytes "NVXUSERDB", then one 62-byte
// record per waypoint of UserWaypointTable (0..UserWaypointCount). Written whole by the user
// waypoint editor when it unloads, and at nvx's end after a failed save; the core's loader reads
// it at start-up. The database manager writes it too (its merge appends records) while nvx runs,
// so the editor takes in what another program added before it shows or writes the table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nvx {

std::string UserWaypointFileBytes();
// The waypoint records of a user waypoint file, 62 bytes each, in file order; none when the file
// does not begin with "NVXUSERDB". Empty records are left out, and so is a short record at the
// end: a file another program is still writing.
std::vector<std::string_view> UserWaypointFileRecords(std::string_view fileBytes);
// Appends to UserWaypointTable the records the file holds now beyond those nvx last read or wrote
// (another program added them), in file order; a record the user deleted meanwhile is still in
// both and stays deleted. Returns how many were appended; nothing when the file cannot be read.
int TakeInUserWaypointsAddedElsewhere();
// Takes in what another program added, then writes the table through "\database\TMPUserWP.udb",
// which replaces the file only when complete and never remains. False when the file could not be
// replaced: the file stays as it was, the table stays in memory, and failure (when given) receives
// the file's name and the system's reason.
bool SaveUserWaypointFile(std::string* failure = nullptr);
// True from a failed save until a save succeeds: the table holds what the file lacks.
bool UserWaypointSaveFailed();

} // namespace nvx
