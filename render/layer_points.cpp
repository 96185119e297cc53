// The marker, intersection, GPS fix and user waypoint layers: every entry in the view window
// widened by 1.5 degrees, drawn through Nav with a label under the symbol (decluttered for
// intersections and fixes, printed where it falls for user waypoints).
#include <string>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/declutter.h"
#include "render/layers_points.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/point_window.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

using points::kPointMarginDeg;
using points::MatchesHighlightIdent;
using points::Trimmed;

constexpr int32_t kMarkerMinScale = 14000; // the ranges up to 30 NM
constexpr int16_t kMarkerRadius = 75;
constexpr float kIntersectionLength = 40;
constexpr float kFixLength = 30;
constexpr float kUserWaypointLength = 40;
constexpr int16_t kUserWaypointRadius = 250;

// All four limits are compared with RangeNM(). For example, at R = 75 fixes are drawn but get
// empty labels, since 75 is above kFixLabelMaxR, while intersections and user waypoints are drawn
// with their labels.
constexpr int kIntersectionLabelBelowR = 150;
constexpr int kFixesBelowR = 100;
constexpr int kFixLabelMaxR = 50;
constexpr int kUserWaypointsBelowR = 150;

// Added to the symbol centre's y to give the top of a label under the symbol before any declutter
// move.
constexpr float kLabelDrop = 75;             // intersections and fixes
constexpr float kUserWaypointLabelDrop = 150;

struct MapPoint {
    float x, y;
};

// Takes latitude first, while LonToMapX takes longitude first; callers pass latitude, longitude.
MapPoint Project(float lat, float lon) {
    return {static_cast<float>(LonToMapX(lon, lat)), static_cast<float>(LatToMapY(lat))};
}

void SetNavCentre(MapPoint p) {
    Nav.sngCenterX = p.x;
    Nav.sngCenterY = p.y;
}

// Left edge of a label centred under x.
float CentredLeft(gui::Surface& map, float x, const std::string& text) {
    // The half width is rounded by CLng before it is subtracted, so the left edge sits a whole
    // number of units from x.
    return x - static_cast<float>(rt::CLng(map.TextWidth(text) / 2));
}

// Placed and printed also when the text is empty, so the cells stay marked the same way.
void PrintDeclutteredLabel(gui::Surface& map, MapPoint at, const std::string& text) {
    map.SetCurrentX(CentredLeft(map, at.x, text));
    map.SetCurrentY(at.y + kLabelDrop);
    // Both intersections and fixes use the intersection label kind, so they compete for the same
    // declutter cells. PlaceLabel may move the point, and the text is printed where it returns.
    const LabelPoint p = PlaceLabel(map.CurrentX(), map.CurrentY(), text, kLabelIntersection);
    map.SetCurrentX(p.x);
    map.SetCurrentY(p.y);
    map.Print(text);
}

// With both switches on, ident "ABC" and name "ABC" give "ABC", and name "ALPHA" gives "ABC
// ALPHA". With both off the result is empty, yet it is still passed on to be placed.
std::string IntersectionLabel(const IntersectionEntry& e) {
    const std::string ident = Trimmed(e.Ident);
    const std::string name = Trimmed(e.Name);
    if (ShowIdentLabels && ShowNameLabels && name != ident) return ident + " " + name;
    if (ShowIdentLabels) return ident;
    if (ShowNameLabels) return name;
    return {};
}

} // namespace

void DrawMarkers() {
    if (!(MarkerCount > 0 && MenuChecked(MapMenu::MenuILS) && MapScale >= kMarkerMinScale)) return;
    // Colour and radius are set once for the loop, because each marker only changes Nav's centre.
    Nav.lngColor = ColorIls;
    Nav.intRadius = kMarkerRadius;
    for (int32_t i : points::CandidatesInWindow(IndexedTable::kMarkers, kPointMarginDeg)) {
        rt::SkipOnError([&] {
            const MarkerRecord& m = MarkerTable[i];
            // Each candidate from the index is tested again with the point-level window test
            // before it is drawn.
            if (!points::InViewWindow(m.Lat, m.Lon, kPointMarginDeg)) return;
            SetNavCentre(Project(m.Lat, m.Lon));
            Nav.DrawAsMarker();
        });
    }
}

void DrawIntersections() {
    // The intersection menu draws every point; victor and jet draw only points on low or high
    // airways, and any checked menu that matches is enough.
    const bool allShown = MenuChecked(MapMenu::MenuIntersection);
    const bool victorShown = MenuChecked(MapMenu::MenuVictor);
    const bool jetShown = MenuChecked(MapMenu::MenuJet);
    if (!(allShown || victorShown || jetShown)) return;
    gui::Surface& map = MapSurface();
    Nav.sngLength = kIntersectionLength;
    const int16_t rangeNm = RangeNM();
    // Every point in view leaves its centre and colour in Nav; of the points not drawn only the
    // last one's can still be seen (a drawn point sets its own), so that one is set after the loop.
    const IntersectionEntry* lastUndrawn = nullptr;
    const auto setCentreAndColour = [](const IntersectionEntry& e, MapPoint at) {
        rt::SkipOnError([&] {
            SetNavCentre(at);
            Nav.lngColor = ColorIntersection;
            if (HighlightKind == 5 && MatchesHighlightIdent(e.Ident.raw()) && e.Latitude == MapCenterLat)
                Nav.lngColor = ColorHighlight;
        });
    };
    for (int32_t i : points::CandidatesInWindow(IndexedTable::kIntersections, kPointMarginDeg)) {
        rt::SkipOnError([&] {
            const IntersectionEntry& e = IntersectionTable[i];
            if (!points::InViewWindow(e.Latitude, e.Longitude, kPointMarginDeg)) return;
            const AirwayLevel level = AirwayLevelOf(e);
            const bool drawn = allShown || (victorShown && OnLowAirways(level)) || (jetShown && OnHighAirways(level));
            if (!drawn) {
                lastUndrawn = &e;
                return;
            }
            // A drawn point after an undrawn one overwrites that one's centre and colour, so the
            // pointer is cleared. For example, the order undrawn, drawn, undrawn leaves only the
            // third for the step after the loop.
            lastUndrawn = nullptr;
            const MapPoint at = Project(e.Latitude, e.Longitude);
            setCentreAndColour(e, at);
            // Wrapped on its own, so a symbol that fails to draw still gets its label.
            rt::SkipOnError([&] { Nav.DrawAsIntersection(); });
            if (rangeNm < kIntersectionLabelBelowR) PrintDeclutteredLabel(map, at, IntersectionLabel(e));
        });
    }
    if (lastUndrawn)
        rt::SkipOnError([&] { setCentreAndColour(*lastUndrawn, Project(lastUndrawn->Latitude, lastUndrawn->Longitude)); });
}

void DrawGpsFixes() {
    if (!MenuChecked(MapMenu::MenuGPSFix)) return;
    // Set before the range test, so Nav's length is 30 after this layer even when no fix is drawn.
    Nav.sngLength = kFixLength;
    const int16_t rangeNm = RangeNM();
    if (!(rangeNm < kFixesBelowR)) return;
    gui::Surface& map = MapSurface();
    for (int32_t i : points::CandidatesInWindow(IndexedTable::kFixes, kPointMarginDeg)) {
        rt::SkipOnError([&] {
            const FixRecord& f = FixTable[i];
            if (!points::InViewWindow(f.Latitude, f.Longitude, kPointMarginDeg)) return;
            const MapPoint at = Project(f.Latitude, f.Longitude);
            rt::SkipOnError([&] {
                SetNavCentre(at);
                Nav.lngColor = ColorFix;
                if (HighlightKind == 6 && MatchesHighlightIdent(f.Ident.raw()) && f.Latitude == MapCenterLat)
                    Nav.lngColor = ColorHighlight;
            });
            rt::SkipOnError([&] { Nav.DrawAsIntersection(); });
            // Above 50 NM the fix keeps its symbol and an empty label, which still takes its
            // declutter cells.
            const std::string text = (ShowIdentLabels && rangeNm <= kFixLabelMaxR) ? Trimmed(f.Ident) : "";
            PrintDeclutteredLabel(map, at, text);
        });
    }
}

void DrawUserWaypoints() {
    if (!MenuChecked(MapMenu::MenuUserWP)) return;
    gui::Surface& map = MapSurface();
    map.SetForeColor(ColorUserWaypoint);
    // Only the fill style is saved and put back at the end; the fore colour set above stays on Map
    // after the layer.
    const int16_t savedFillStyle = map.FillStyle();
    map.SetFillStyle(gui::kFillTransparent);
    Nav.sngLength = kUserWaypointLength;
    Nav.intRadius = kUserWaypointRadius;
    rt::SkipOnError([&] {
        // The range test sits inside the block, so at R >= 150 the colour and Nav sizes are still
        // set and the fill style is still restored.
        if (!(RangeNM() < kUserWaypointsBelowR)) return;
        // The loop is inclusive, so entries 0 to UserWaypointCount are visited.
        for (int32_t i = 0; i <= UserWaypointCount; ++i) {
            rt::SkipOnError([&] {
                const UserWaypointRecord& w = UserWaypointTable[i];
                if (!points::InViewWindow(w.Lat, w.Lon, kPointMarginDeg)) return;
                const MapPoint at = Project(w.Lat, w.Lon);
                SetNavCentre(at);
                // A failed symbol does not stop the label below it.
                rt::SkipOnError([&] { Nav.DrawAsVRP(); });
                // Printed where it falls: user waypoint labels do not take declutter cells.
                const std::string text = ShowIdentLabels ? Trimmed(w.Ident) : "";
                map.SetCurrentX(CentredLeft(map, at.x, text));
                map.SetCurrentY(at.y + kUserWaypointLabelDrop);
                map.Print(text);
            });
        }
    });
    // Runs even when the block above failed, because SkipOnError keeps the failure inside it.
    map.SetFillStyle(savedFillStyle);
}

} // namespace nvx
