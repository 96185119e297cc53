// Shared helpers of the point layers (airports, VOR/NDB, markers, intersections, fixes, user
// waypoints): the strict view-window test with a layer's margin, the highlight match and the
// trimming of fixed text fields. Internal to render/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/state/map_view.h"
#include "core/table_index.h"
#include "platform/rt/text.h"
#include "render/redraw_map.h"

namespace nvx::points {

// Margin of the navaid and point layers on every side of the view window, degrees.
inline constexpr double kPointMarginDeg = 1.5;

// Latitude first, every comparison strict; across the date line a longitude passes when it lies
// above the west edge or below the east edge. Leaves the longitude result in InView.
inline bool InViewWindow(float lat, float lon, double marginDeg) {
    if (!(lat < ViewNorth + marginDeg)) return false;
    if (!(lat > ViewSouth - marginDeg)) return false;
    InView = false;
    if (ViewCrossesDateLine)
        InView = lon > ViewWest - marginDeg || lon < ViewEast + marginDeg;
    else
        InView = lon > ViewWest - marginDeg && lon < ViewEast + marginDeg;
    return InView;
}

// The entries of a table that may pass InViewWindow with the same margin (every one that does).
inline std::vector<int32_t> CandidatesInWindow(IndexedTable table, double marginDeg) {
    return IndexCandidates(
        table, GeoQuery::Window(ViewSouth, ViewNorth, ViewWest, ViewEast, ViewCrossesDateLine, marginDeg));
}

// Leading and trailing blanks removed, as the labels and the highlight compare them.
template <size_t N> std::string Trimmed(const rt::FixedText<N>& field) {
    return rt::Trim(field.view());
}
// The same into a string kept from object to object: no new text for each one.
template <size_t N> void AssignTrimmed(std::string& out, const rt::FixedText<N>& field) {
    out.assign(rt::TrimView(field.view()));
}

// The ident of the object picked in the object search, trimmed and without regard to case.
inline bool MatchesHighlightIdent(std::string_view ident) {
    return rt::UCase(rt::Trim(ident)) == rt::UCase(rt::Trim(HighlightIdent));
}

} // namespace nvx::points
