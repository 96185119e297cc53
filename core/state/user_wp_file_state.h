// The user waypoint file "\database\userwp.udb" as nvx last read or wrote it, whole. Both programs
// write that file; comparing it with what nvx knew tells a waypoint another program added (the
// database manager's merge) from one the user deleted. Owner: the start-up loader sets it from the
// file it read; the file's writer (settings/user_wp_file) from the file it read again or wrote.
#pragma once

#include <string>

namespace nvx {

std::string& UserWaypointFileAsKnown();

} // namespace nvx
