// Jet and victor airway layers: every segment whose first end lies in the widened view, drawn with
// the route segment primitive and, at close range, labelled with its name and altitude limits.
// The airway picked in the object search is drawn after all other segments of its layer.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/table_index.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "render/declutter.h"
#include "render/layers_route.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"
#include "render/route_line.h"

namespace nvx {

namespace {

struct AirwayLayer {
    IndexedTable index;
    MapMenu menu;
    const rt::Table<AirwaySegmentRecord>& table;
    const int32_t& color;
    int16_t drawStyle;
    int16_t highlightKind;
};

// Degrees added to every side of the view window for the first end.
constexpr double kMargin = 1.5;
// Labels only at these ranges and closer; the limits line only below kLimitsBelowNm.
constexpr int kLabelsUpToNm = 100;
constexpr int kLimitsBelowNm = 75;

bool FirstEndInView(float lat, float lon) {
    if (!(lat > ViewSouth - kMargin && lat < ViewNorth + kMargin)) return false;
    if (ViewCrossesDateLine) return lon > ViewWest - kMargin || lon < ViewEast + kMargin;
    return lon > ViewWest - kMargin && lon < ViewEast + kMargin;
}

// The end intersection of a segment, or nullptr when the id names no loaded entry: such a
// segment has no position to draw.
const IntersectionEntry* EndOf(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(IntersectionTable.size())) return nullptr;
    const IntersectionEntry& e = IntersectionTable[id];
    return e.Ident.neverAssigned() ? nullptr : &e;
}

// The segment length as the file holds it: a little-endian Single.
float SegmentDistanceNm(const AirwaySegmentRecord& s) {
    uint32_t bits = uint32_t(s.Value3[0]) | uint32_t(s.Value3[1]) << 8 | uint32_t(s.Value3[2]) << 16 |
                    uint32_t(s.Value3[3]) << 24;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string Trimmed(std::string_view s) {
    return rt::Trim(s);
}

bool IsHighlighted(const AirwaySegmentRecord& s) {
    return rt::UCase(Trimmed(s.Airway.str())) == rt::UCase(Trimmed(HighlightIdent));
}

void DrawSegment(gui::Surface& map, const MapProjector* project, const AirwaySegmentRecord& s,
                 const IntersectionEntry& from, const IntersectionEntry& to) {
    if (project)
        DrawRouteSegment(*project, from.Latitude, from.Longitude, to.Latitude, to.Longitude,
                         SegmentDistanceNm(s));
    else
        DrawRouteSegment(from.Latitude, from.Longitude, to.Latitude, to.Longitude, SegmentDistanceNm(s));
    const int range = RangeNM();
    if (range > kLabelsUpToNm) return;
    const float x1 = float(LonToMapX(from.Longitude, from.Latitude));
    const float y1 = float(LatToMapY(from.Latitude));
    const float x2 = float(LonToMapX(to.Longitude, to.Latitude));
    const float y2 = float(LatToMapY(to.Latitude));

    std::string name, limits;
    if (ShowIdentLabels) name = Trimmed(s.Airway.str());
    // The second limit comes first.
    if (ShowFreqLabels && range < kLimitsBelowNm)
        limits = "(" + Trimmed(s.Limit2.str()) + "-" + Trimmed(s.Limit1.str()) + ")";

    const float ax = x1 + (x2 - x1) / 2;
    const float ay = y1 + (y2 - y1) / 2;
    // Only the name line takes part in the declutter grid, even when it is empty.
    const LabelPoint at = PlaceLabel(ax, ay, name, kLabelAirway);
    map.SetCurrentX(at.x);
    map.SetCurrentY(at.y);
    map.Print(name, /*lineEnd=*/false);
    map.SetCurrentY(map.CurrentY() + map.TextHeight(name));
    map.SetCurrentX(map.CurrentX() - map.TextWidth(name) / 2 - map.TextWidth(limits) / 2);
    map.Print(limits, /*lineEnd=*/true);
}

void DrawAirwayLayer(const AirwayLayer& layer) {
    if (!MenuChecked(layer.menu)) return;
    gui::Surface& map = MapSurface();
    const int16_t style = map.DrawStyle();
    const int16_t width = map.DrawWidth();
    map.SetDrawStyle(layer.drawStyle);
    map.SetDrawWidth(1);

    // The view does not change while the layer is drawn: one projection for all its segments.
    std::optional<MapProjector> projector;
    rt::SkipOnError([&] { projector.emplace(); });
    const MapProjector* project = projector ? &*projector : nullptr;

    const bool highlightLayer = HighlightKind == layer.highlightKind;
    // Every segment whose first end may pass FirstEndInView.
    const std::vector<int32_t> candidates =
        IndexCandidates(layer.index, GeoQuery::Window(ViewSouth, ViewNorth, ViewWest, ViewEast,
                                                      ViewCrossesDateLine, kMargin));
    // A failing segment is passed over; the others are still drawn.
    for (int32_t i : candidates) {
        rt::SkipOnError([&] {
            const AirwaySegmentRecord& s = layer.table[i];
            const IntersectionEntry* from = EndOf(s.FirstId);
            const IntersectionEntry* to = EndOf(s.SecondId);
            if (!from || !to || !FirstEndInView(from->Latitude, from->Longitude)) return;
            map.SetForeColor(layer.color);
            if (highlightLayer && IsHighlighted(s)) return; // drawn in the second pass
            DrawSegment(map, project, s, *from, *to);
        });
    }
    if (highlightLayer) {
        for (int32_t i : candidates) {
            rt::SkipOnError([&] {
                const AirwaySegmentRecord& s = layer.table[i];
                const IntersectionEntry* from = EndOf(s.FirstId);
                const IntersectionEntry* to = EndOf(s.SecondId);
                if (!from || !to || !FirstEndInView(from->Latitude, from->Longitude) || !IsHighlighted(s))
                    return;
                Nav.lngColor = ColorHighlight;
                DrawSegment(map, project, s, *from, *to);
            });
        }
    }
    map.SetDrawStyle(style);
    map.SetDrawWidth(width);
}

} // namespace

void DrawJetAirways() {
    DrawAirwayLayer(
        {IndexedTable::kJetAirways, MapMenu::MenuJet, JetTable, ColorJetAirway, gui::kDrawDash, 8});
}

void DrawVictorAirways() {
    DrawAirwayLayer({IndexedTable::kVictorAirways, MapMenu::MenuVictor, VictorTable, ColorVictorAirway,
                     gui::kDrawDashDotDot, 7});
}

} // namespace nvx
