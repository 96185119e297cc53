// Control zones against the flight plan (planning check, plan-table marks, hatched zones) and
// against the live aircraft (look-ahead outline, violation outline). Zone drawings go onto the
// back buffer and onto Map, so that they survive the next tick's restore until the next repaint.
#include "render/control_zones.h"

#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/polygon.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "core/ui_utils.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_target.h"

namespace nvx {

// A 1-based table whose entries 1..RouteZoneHitCount are filled by CheckRouteControlZones and
// drawn by DrawRouteControlZones. The live checks set the count to 0, which drops these hits until
// the next route check.
rt::Table<ControlZoneRef> RouteZoneHits;
int16_t RouteZoneHitCount = 0;
// Entries 1..VisibleZoneCount are read by the two live checks, which use ZoneIndex into
// AirspaceTable and compare UpperLimit with the aircraft altitude.
rt::Table<ControlZoneRef> VisibleZones;
int16_t VisibleZoneCount = 0;

namespace {

// Only airspace records of this Kind are checked against the route and drawn by DrawControlZone.
constexpr int16_t kControlZoneKind = 7;
constexpr int32_t kVertexBufferLast = 1000; // 1001 device points
constexpr int32_t kNameColumn = 2;
constexpr int32_t kMarkColor = 255; // red
// The aircraft counts as low when altitude − 500 ≤ UpperLimit. For a 2500 ft limit, that holds up
// to 3000 ft.
constexpr int32_t kAltitudeMarginFt = 500;
constexpr int16_t kRefDotWidth = 7;

// The grid set by SetPlanTableView; while it is null, MarkControlZoneRows changes nothing.
PlanTableView* g_planTable = nullptr;

// The five values every zone drawing saves on Map and hands to the back buffer afterwards.
struct PenState {
    int16_t drawStyle, drawWidth, fillStyle;
    gui::Color fillColor, foreColor;

    static PenState Of(const gui::Surface& s) {
        return {s.DrawStyle(), s.DrawWidth(), s.FillStyle(), s.FillColor(), s.ForeColor()};
    }
    void ApplyTo(gui::Surface& s) const {
        s.SetDrawStyle(drawStyle);
        s.SetDrawWidth(drawWidth);
        s.SetFillStyle(fillStyle);
        s.SetFillColor(fillColor);
        s.SetForeColor(foreColor);
    }
};

// Restores Map's five values and gives the back buffer the same, on the normal way out.
void RestoreBoth(const PenState& saved, gui::Surface& map, gui::Surface& back) {
    saved.ApplyTo(map);
    saved.ApplyTo(back);
}

// A nullopt fill leaves the surface's fill colour unchanged, which the live outlines use with a
// transparent fill.
void SetZonePen(gui::Surface& s, gui::Color fore, int16_t fillStyle, std::optional<gui::Color> fill) {
    s.SetForeColor(fore);
    s.SetDrawStyle(gui::kDrawDot);
    s.SetDrawWidth(1);
    s.SetFillStyle(fillStyle);
    if (fill) s.SetFillColor(*fill);
}

// The zone's vertices 0..last in device pixels of Map; false when they do not fit the buffer
// (that zone is then skipped). closeRing repeats vertex 0 after the last (the inside test).
bool FillVertexBuffer(const AirspaceRecord& zone, const gui::Surface& map, bool closeRing,
                      std::vector<gui::PixelPoint>& buf) {
    const int32_t last = zone.LastPointIndex;
    const int32_t needLast = closeRing ? last + 1 : last;
    // With LastPointIndex 1000, an open ring fits (1001 points), but a closed one would need 1002
    // and is refused.
    if (needLast > kVertexBufferLast) return false;
    buf.clear();
    for (int32_t j = 0; j <= last; ++j) {
        const ShapePoint& p = zone.Points[j];
        buf.push_back({rt::CLng(ScaleXToPixels(LonToMapX(p.Lon, p.Lat), map)),
                       rt::CLng(ScaleYToPixels(LatToMapY(p.Lat), map))});
    }
    // The guard keeps a zone with no vertices from reading buf[0].
    if (closeRing && last >= 0) buf.push_back(buf[0]);
    return true;
}

void DrawZonePolygon(gui::Surface& s, const std::vector<gui::PixelPoint>& buf, int32_t count) {
    // Callers pass LastPointIndex + 1, so the repeated closing vertex of a closed buffer is never
    // drawn.
    if (count <= 0) return;
    s.Polygon(std::span<const gui::PixelPoint>(buf.data(), static_cast<size_t>(count)));
}

// Does (x1,y1)-(x2,y2) cross any edge of the zone, the closing edge included? x = longitude,
// y = latitude, unprojected.
bool CrossesZone(float x1, float y1, float x2, float y2, const AirspaceRecord& zone) {
    const int32_t last = zone.LastPointIndex;
    if (last < 0) return false;
    // The edges run from vertex e to e + 1, then the closing edge from the last vertex back to
    // vertex 0. A one-vertex zone tests only a zero-length edge.
    for (int32_t e = 0; e < last; ++e) {
        const ShapePoint& a = zone.Points[e];
        const ShapePoint& b = zone.Points[e + 1];
        if (SegmentsIntersect(x1, y1, x2, y2, a.Lon, a.Lat, b.Lon, b.Lat)) return true;
    }
    const ShapePoint& a = zone.Points[last];
    const ShapePoint& b = zone.Points[0];
    return SegmentsIntersect(x1, y1, x2, y2, a.Lon, a.Lat, b.Lon, b.Lat);
}

void AppendRouteHit(int32_t zone, int32_t waypoint) {
    ++RouteZoneHitCount;
    // The table grows one slot at a time and keeps its earlier hits; the slot is then cleared so
    // no stale fields remain.
    if (RouteZoneHits.upperBound() < RouteZoneHitCount) RouteZoneHits.redimPreserve(RouteZoneHitCount);
    ControlZoneRef& hit = RouteZoneHits[RouteZoneHitCount];
    hit = ControlZoneRef{};
    hit.ZoneIndex = zone;
    hit.WaypointIndex = waypoint;
}

// The busy pointer for the route check, put back also when a leg fails (a pole in the rhumb
// distance), so that a failed check does not leave the pointer busy.
class BusyPointer {
  public:
    // The destructor restores the pointer on any way out, including an exception from
    // RhumbDistance.
    BusyPointer() { gui::System().SetBusyCursor(true); }
    ~BusyPointer() { gui::System().SetBusyCursor(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

PlanTableView* PlanTable() {
    return g_planTable;
}

void SetPlanTableView(PlanTableView* view) {
    g_planTable = view;
}

int32_t UpperLimitFeet(const std::string& text) {
    return rt::CLng(rt::Val(text));
}

// Parallel or collinear segments (den 0) never count, even when they overlap. t is the position
// along the first segment and s along the second; touching ends count. For (0,0)-(2,2) against
// (0,2)-(2,0): den = 8, s = 4/8 = 0.5, t = −4/−8 = 0.5, so they cross.
bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    const float dx1 = x2 - x1;
    const float dy1 = y2 - y1;
    const float dx2 = x4 - x3;
    const float dy2 = y4 - y3;
    const float den = static_cast<float>(static_cast<double>(dy1) * dx2 - static_cast<double>(dy2) * dx1);
    if (den == 0) return false;
    const float s =
        static_cast<float>((static_cast<double>(x1 - x3) * dy1 + static_cast<double>(y3 - y1) * dx1) / den);
    const float t =
        static_cast<float>((static_cast<double>(x3 - x1) * dy2 + static_cast<double>(y1 - y3) * dx2) /
                           (static_cast<double>(dy2) * dx1 - static_cast<double>(dy1) * dx2));
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

void CheckRouteControlZones() {
    if (!FlightPlanFiled) return;
    BusyPointer busy;
    RouteZoneHitCount = 0;
    // Leg w runs from waypoint w to w + 1. AirspaceTable is read from 0 through AirspaceCount
    // inclusive.
    for (int32_t w = 0; w <= PlanLastIndex - 1; ++w) {
        const PlanWaypoint& from = PlanWaypoints[w];
        const PlanWaypoint& to = PlanWaypoints[w + 1];
        for (int32_t z = 0; z <= AirspaceCount; ++z) {
            const AirspaceRecord& zone = AirspaceTable[z];
            if (zone.Kind != kControlZoneKind) continue;
            const double toZone = RhumbDistance(from.Latitude, from.Longitude, zone.RefLat, zone.RefLon);
            const double legLength = RhumbDistance(from.Latitude, from.Longitude, to.Latitude, to.Longitude);
            // This is a cheap prefilter. For a 10 nm leg, a zone whose reference point is 35 nm
            // from the leg start is skipped without the edge test.
            if (!(toZone < 3 * legLength)) continue;
            if (!CrossesZone(from.Longitude, from.Latitude, to.Longitude, to.Latitude, zone)) continue;
            // A zone crossed by two legs is recorded twice, once for each leg.
            AppendRouteHit(z, w);
            MarkControlZoneRows(w);
        }
    }
}

void MarkControlZoneRows(int32_t& waypointIndex) {
    const int32_t w = waypointIndex;
    const std::string text = ProperCase(rt::Trim(PlanWaypoints[w + 1].Name.str())) + " [CTRZ!!]";
    PlanTableView* grid = PlanTable();
    if (!grid) return;
    // The leg's end waypoint w + 1 sits in grid row w + 2; its name is shown in red with the mark
    // appended.
    grid->SetCurrentCell(w + 2, kNameColumn);
    grid->SetCellForeColor(kMarkColor);
    grid->SetCellText(text);
}

void DrawControlZone(int32_t& zoneIndex) {
    MapWindowView* view = MapView();
    gui::Surface& map = MapSurface();
    gui::Surface& back = view->BackBuffer();
    const PenState saved = PenState::Of(map);
    std::vector<gui::PixelPoint> buf;
    for (int32_t z = 0; z <= AirspaceCount; ++z) {
        // Every zone is walked, but only the one at zoneIndex is drawn, and only while the CTRZ
        // menu item is checked.
        if (z != zoneIndex || !MenuChecked(MapMenu::MenuCtrz)) continue;
        const AirspaceRecord& zone = AirspaceTable[z];
        if (zone.Kind != kControlZoneKind) continue;
        SetZonePen(back, ColorAtControlZone, gui::kFillUpwardDiagonal, ColorControlZone);
        SetZonePen(map, ColorAtControlZone, gui::kFillUpwardDiagonal, ColorControlZone);
        if (!FillVertexBuffer(zone, map, /*closeRing=*/false, buf)) continue;
        const float refX = static_cast<float>(LonToMapX(zone.RefLon, zone.RefLat));
        const float refY = static_cast<float>(LatToMapY(zone.RefLat));
        for (gui::Surface* s : {&back, &map}) {
            // The hatched polygon and a 7-wide dot at the reference point go onto both surfaces.
            // The polygon uses device pixels, while PSet takes map units.
            DrawZonePolygon(*s, buf, zone.LastPointIndex + 1);
            s->SetDrawWidth(kRefDotWidth);
            s->PSet(refX, refY);
        }
    }
    // Only reached when nothing threw. The back buffer ends with Map's saved values, not its own.
    RestoreBoth(saved, map, back);
}

void DrawRouteControlZones() {
    // A zone that fails is passed over; the repaint goes on with the next entry.
    for (int32_t i = 1; i <= RouteZoneHitCount; ++i) {
        rt::SkipOnError([i] {
            // The index is copied into a local because DrawControlZone takes a non-const
            // reference.
            int32_t zone = RouteZoneHits[i].ZoneIndex;
            DrawControlZone(zone);
        });
    }
}

void CheckAircraftControlZone() {
    MapWindowView* view = MapView();
    gui::Surface& map = MapSurface();
    gui::Surface& back = view->BackBuffer();
    const PenState saved = PenState::Of(map);
    RouteZoneHitCount = 0;

    // The look-ahead line back in degrees, each end with its own latitude.
    const float lat1 = MapYToLat(AircraftProbe.Y);
    // Each longitude is converted with its own end's latitude, since the x projection depends on
    // latitude.
    const float lon1 = MapXToLon(AircraftProbe.X, lat1);
    const float lat2 = MapYToLat(AircraftProbe.EndY);
    const float lon2 = MapXToLon(AircraftProbe.EndX, lat2);

    std::vector<gui::PixelPoint> buf;
    for (int32_t i = 1; i <= VisibleZoneCount; ++i) {
        const ControlZoneRef& ref = VisibleZones[i];
        const AirspaceRecord& zone = AirspaceTable[ref.ZoneIndex];
        const bool crossing = CrossesZone(lon1, lat1, lon2, lat2, zone);
        const bool low = static_cast<int64_t>(AircraftAltitude) - kAltitudeMarginFt <= ref.UpperLimit;
        // The outline is drawn in the warning colour only when the look-ahead line crosses the
        // zone and the aircraft is low; otherwise it is drawn in the normal zone colour.
        const gui::Color pen = crossing && low ? ColorAtControlZone : ColorControlZone;
        SetZonePen(back, pen, gui::kFillTransparent, std::nullopt);
        SetZonePen(map, pen, gui::kFillTransparent, std::nullopt);
        if (!FillVertexBuffer(zone, map, /*closeRing=*/false, buf)) continue;
        DrawZonePolygon(back, buf, zone.LastPointIndex + 1);
        DrawZonePolygon(map, buf, zone.LastPointIndex + 1);
    }
    RestoreBoth(saved, map, back);

    // The inside test runs only while recording or replaying.
    if (RecordingCount > 0 || ReplayMode) DrawAirspaceViolation();
}

void DrawAirspaceViolation() {
    MapWindowView* view = MapView();
    gui::Surface& map = MapSurface();
    gui::Surface& back = view->BackBuffer();
    const PenState saved = PenState::Of(map);
    RouteZoneHitCount = 0;

    std::vector<gui::PixelPoint> buf;
    std::vector<PolygonPoint> ring;
    for (int32_t i = 1; i <= VisibleZoneCount; ++i) {
        const ControlZoneRef& ref = VisibleZones[i];
        const AirspaceRecord& zone = AirspaceTable[ref.ZoneIndex];
        float acLat = 0, acLon = 0;
        if (SimConnected) {
            acLat = LastSimPosition.Lat;
            acLon = LastSimPosition.Lon;
        } else if (ReplayMode) {
            acLat = AircraftLat;
            acLon = AircraftLon;
        } else {
            return; // no aircraft to test: nothing drawn, nothing restored
        }
        const float acX = ScaleXToPixels(LonToMapX(acLon, acLat), map);
        const float acY = ScaleYToPixels(LatToMapY(acLat), map);
        // The aircraft's pixel position is rounded like the integer vertices, so both are tested
        // on the same pixel grid.
        const float px = static_cast<float>(rt::CLng(acX));
        const float py = static_cast<float>(rt::CLng(acY));
        if (!FillVertexBuffer(zone, map, /*closeRing=*/true, buf)) continue;
        ring.assign(buf.size(), PolygonPoint{});
        for (size_t k = 0; k < buf.size(); ++k)
            ring[k] = {buf[k].x, buf[k].y};
        // The ring holds one more point than n. For LastPointIndex 3, buf and ring have 5 points
        // (vertex 0 repeated) and n is 4.
        const int16_t n = static_cast<int16_t>(zone.LastPointIndex + 1);
        const bool inside = !ring.empty() && PointInPolygon(px, py, n, ring);
        const bool low = static_cast<int64_t>(AircraftAltitude) - kAltitudeMarginFt <= ref.UpperLimit;
        // Only a zone that contains the aircraft while it is low gets the violation outline.
        if (!(low && inside)) continue;
        SetZonePen(back, ColorInControlZone, gui::kFillTransparent, std::nullopt);
        SetZonePen(map, ColorInControlZone, gui::kFillTransparent, std::nullopt);
        DrawZonePolygon(back, buf, zone.LastPointIndex + 1);
        DrawZonePolygon(map, buf, zone.LastPointIndex + 1);
    }
    RestoreBoth(saved, map, back);
}

} // namespace nvx
