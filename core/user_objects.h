// The user's own map objects (database\userObj.txt): lines ("L"), filled polygons ("FP") and
// outlines ("UP") with their width, colour and points, into UserObjectTable. Called once as the
// last loading step; any read error empties the table.
#pragma once

namespace nvx {

void LoadUserObjects();

} // namespace nvx
