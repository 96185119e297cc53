// The eight coordinate boxes of the user waypoint editor frmUser, which the coordinate text
// functions fill. The window comes later; until then its boxes are this plain record.
#pragma once

#include <string>

namespace nvx {

struct UserWpCoordinateBoxes {
    std::string txtLatNS, txtLatDeg, txtLatMin, txtLatSec;
    std::string txtLonEW, txtLonDeg, txtLonMin, txtLonSec;
};

// frmUser's boxes; creates the window's instance on first use.
UserWpCoordinateBoxes& frmUserBoxes();

} // namespace nvx
