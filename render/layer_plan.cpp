// Plan waypoint layer: the symbol of each waypoint kind and, below 2000 NM, the ident printed
// centred under it (outside the declutter grid: plan labels may overlap others).
#include <string>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/layers_route.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

constexpr double kMargin = 1.5;
constexpr int kLabelsBelowNm = 2000;
// A VOR waypoint that names no VOR entry still shows as a plain VOR.
constexpr int16_t kPlainVor = 1;

// The point layers' window test; the longitude result is left in InView.
bool InWidenedView(float lat, float lon) {
    if (!(lat < ViewNorth + kMargin)) return false;
    if (!(lat > ViewSouth - kMargin)) return false;
    InView = false;
    if (ViewCrossesDateLine)
        InView = lon > ViewWest - kMargin || lon < ViewEast + kMargin;
    else
        InView = lon > ViewWest - kMargin && lon < ViewEast + kMargin;
    return InView;
}

int16_t VorTypeOf(const PlanWaypoint& w) {
    if (w.TableIndex < 0 || w.TableIndex > VorCount || w.TableIndex > VorTable.upperBound())
        return kPlainVor;
    return VorTable[w.TableIndex].TypeCode;
}

void DrawPlanWaypoint(gui::Surface& map, const PlanWaypoint& w, int range) {
    if (!InWidenedView(w.Latitude, w.Longitude)) return;
    Nav.sngCenterX = float(LonToMapX(w.Longitude, w.Latitude));
    Nav.sngCenterY = float(LatToMapY(w.Latitude));
    Nav.sngFrequency = w.Frequency;
    Nav.sngMagVar = w.MagVar;
    Nav.strName = w.Name.raw();
    Nav.strCode = w.Ident.raw();

    const std::string kind = rt::Trim(w.Kind.raw());
    const int16_t fillBefore = map.FillStyle();
    int labelOffset = 0; // 0: a kind this layer does not draw
    // Each step is passed over on failure; the next one still runs.
    if (kind == "Fix") {
        labelOffset = 75;
        rt::SkipOnError([&] {
            Nav.sngLength = 30;
            Nav.lngColor = ColorFix;
            Nav.DrawAsIntersection();
        });
    } else if (kind == "Int") {
        labelOffset = 75;
        rt::SkipOnError([&] {
            Nav.sngLength = 40;
            Nav.lngColor = ColorIntersection;
            Nav.DrawAsIntersection();
        });
    } else if (kind == "VOR") {
        labelOffset = 150;
        rt::SkipOnError([&] {
            Nav.lngColor = ColorVor;
            Nav.DrawAsVorSymbol(int32_t(VorTypeOf(w)));
        });
    } else if (kind == "NDB") {
        labelOffset = 150;
        rt::SkipOnError([&] {
            Nav.intRadius = 180;
            Nav.lngColor = ColorNdb;
            Nav.DrawAsNDB();
        });
    } else if (kind == "Uwp") {
        labelOffset = 150;
        rt::SkipOnError([&] {
            // lngColor stays as it was: the colour goes on Map directly.
            map.SetForeColor(ColorUserWaypoint);
            map.SetFillStyle(gui::kFillTransparent);
            Nav.sngLength = 40;
            Nav.intRadius = 250;
            Nav.DrawAsVRP();
        });
    }
    if (labelOffset == 0) return;
    if (range < kLabelsBelowNm) {
        rt::SkipOnError([&] {
            const std::string ident = rt::Trim(w.Ident.raw());
            const int32_t half = rt::CLng(map.TextWidth(ident) / 2);
            map.SetCurrentX(float(LonToMapX(w.Longitude, w.Latitude) - half));
            map.SetCurrentY(float(LatToMapY(w.Latitude) + labelOffset));
            map.Print(ident);
        });
    }
    if (kind == "Uwp") map.SetFillStyle(fillBefore);
}

} // namespace

void DrawPlanWaypoints() {
    if (!FlightPlanFiled) return;
    gui::Surface& map = MapSurface();
    const int range = RangeNM();
    Nav.sngLength = 40;
    for (int i = 1; i <= PlanLastIndex; ++i)
        rt::SkipOnError([&] { DrawPlanWaypoint(map, PlanWaypoints[i], range); });
}

} // namespace nvx
