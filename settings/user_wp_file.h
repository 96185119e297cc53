// The user waypoint file "\database\userwp.udb": the nine bytes "NVXUSERDB", then one 62-byte
// record per waypoint of UserWaypointTable (0..UserWaypointCount). Written whole by the user
// waypoint editor when it unloads; the core's loader reads it at start-up.
#pragma once

#include <string>

namespace nvx {

std::string UserWaypointFileBytes();
// Writes the table through "\database\TMPUserWP.udb", which replaces the file only when complete
// and never remains. Reports nothing; false when the file could not be replaced.
bool SaveUserWaypointFile();

} // namespace nvx
