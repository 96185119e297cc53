// The eight coordinate boxes of the user waypoint editor frmUser, which the coordinate text
// functions (core/coord_text.h) fill: from the editor's own commands and from a right click on
// the map while the editor is open. Each box text tells the open editor when it is assigned, so
// the window shows what was written. Owner: the editor frmUser (settings/) and the coordinate
// text functions that fill them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nvx {

class BoxText : public std::string {
  public:
    using std::string::string;
    BoxText& operator=(const std::string& s) {
        assign(s);
        if (onSet) onSet(*this);
        return *this;
    }
    BoxText& operator=(const char* s) { return *this = std::string(s); }
    // The editor's box follows every assignment; empty while no editor is open.
    std::function<void(const std::string&)> onSet;
};

struct UserWpCoordinateBoxes {
    BoxText txtLatNS, txtLatDeg, txtLatMin, txtLatSec;
    BoxText txtLonEW, txtLonDeg, txtLonMin, txtLonSec;
};

// frmUser's boxes; creates the window's instance on first use.
UserWpCoordinateBoxes& frmUserBoxes();

} // namespace nvx
