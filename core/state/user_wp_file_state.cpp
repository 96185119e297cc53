#include "core/state/user_wp_file_state.h"

namespace nvx {

namespace {

// At namespace scope, so it outlives a save made at the program's end.
std::string g_known;

} // namespace

std::string& UserWaypointFileAsKnown() {
    return g_known;
}

} // namespace nvx
