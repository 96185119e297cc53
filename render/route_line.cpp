// The route line, the legs into the chosen runway end, the active-waypoint mark and the plan
// totals.
#include "render/route_line.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "core/turn_geometry.h"
#include "platform/rt/numbers.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

// Great-circle pieces per segment.
constexpr double kPieceNm = 16;
// A full great circle at 60 NM per degree: pieces beyond it only retrace the globe, and a garbage
// length (the airway length comes straight from the file) must not stall the repaint.
constexpr double kFullCircleNm = 21600;

double X(float lon, float lat) {
    return LonToMapX(lon, lat);
}
double Y(float lat) {
    return LatToMapY(lat);
}

// DrawStyle, DrawWidth and ForeColor of Map, put back when the scope ends.
class PenGuard {
  public:
    explicit PenGuard(gui::Surface& s)
        : s_(s), style_(s.DrawStyle()), width_(s.DrawWidth()), fore_(s.ForeColor()) {}
    ~PenGuard() {
        s_.SetDrawStyle(style_);
        s_.SetDrawWidth(width_);
        s_.SetForeColor(fore_);
    }
    PenGuard(const PenGuard&) = delete;
    PenGuard& operator=(const PenGuard&) = delete;

  private:
    gui::Surface& s_;
    int16_t style_;
    int16_t width_;
    gui::Color fore_;
};

// The piece ends of a segment depend on its ends and length only, not on the view: they are
// solved once and kept for the following repaints (airways are the same from one to the next).
// A segment whose solution fails is solved again each time, so that it fails where it did.
struct SegmentKey {
    float lat1, lon1, lat2, lon2, distance;
    bool operator==(const SegmentKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
struct SegmentKeyHash {
    size_t operator()(const SegmentKey& k) const {
        uint64_t h = 1469598103934665603ull;
        const auto* b = reinterpret_cast<const unsigned char*>(&k);
        for (size_t i = 0; i < sizeof k; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
        return size_t(h);
    }
};
// Enough for every airway of a full world; beyond it the store starts afresh.
constexpr size_t kMaxStoredPieces = 4'000'000;

class PieceStore {
  public:
    const std::vector<GeoPoint>* Find(const SegmentKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second;
    }
    const std::vector<GeoPoint>& Add(const SegmentKey& key, std::vector<GeoPoint> points) {
        if (pieces_ + points.size() > kMaxStoredPieces) {
            index_.clear();
            pieces_ = 0;
        }
        pieces_ += points.size();
        return index_.emplace(key, std::move(points)).first->second;
    }

  private:
    std::unordered_map<SegmentKey, std::vector<GeoPoint>, SegmentKeyHash> index_;
    size_t pieces_ = 0;
};

PieceStore& Pieces() {
    static PieceStore store;
    return store;
}

const std::vector<GeoPoint>& PieceEnds(float lat1, float lon1, float lat2, float lon2, float distanceNm) {
    SegmentKey key;
    std::memset(&key, 0, sizeof key);
    key = {lat1, lon1, lat2, lon2, distanceNm};
    if (const std::vector<GeoPoint>* found = Pieces().Find(key)) return *found;
    std::vector<GeoPoint> ends;
    const GreatCircle circle(lat1, lon1, lat2, lon2);
    for (double step = kPieceNm; step < distanceNm && step <= kFullCircleNm; step += kPieceNm)
        ends.push_back(circle.At(step));
    return Pieces().Add(key, std::move(ends));
}

} // namespace

namespace {

// A segment of 16 NM or less: one straight line, in two parts when it crosses the meridian where
// the map folds its longitudes.
void StraightSegment(gui::Surface& map, float lat1, float lon1, float lat2, float lon2) {
    const float x1 = float(X(lon1, lat1)), y1 = float(Y(lat1)), x2 = float(X(lon2, lat2)), y2 = float(Y(lat2));
    if (const std::optional<FoldCut> cut = FoldCutOf(lat1, lon1, lat2, lon2)) {
        map.Line(x1, y1, cut->xA, cut->y);
        map.Line(cut->xB, cut->y, x2, y2);
        return;
    }
    map.Line(x1, y1, x2, y2);
}

} // namespace

void DrawStraightLine(float lat1, float lon1, float lat2, float lon2) {
    StraightSegment(MapSurface(), lat1, lon1, lat2, lon2);
}

void DrawRouteSegment(float lat1, float lon1, float lat2, float lon2, float distanceNm) {
    if (distanceNm > kPieceNm) {
        const MapProjector project;
        DrawRouteSegment(project, lat1, lon1, lat2, lon2, distanceNm);
    } else {
        StraightSegment(MapSurface(), lat1, lon1, lat2, lon2);
    }
}

void DrawRouteSegment(const MapProjector& project, float lat1, float lon1, float lat2, float lon2,
                      float distanceNm) {
    gui::Surface& map = MapSurface();
    if (distanceNm <= kPieceNm) {
        StraightSegment(map, lat1, lon1, lat2, lon2);
        return;
    }
    // Each piece a line of its own from where the last one ended (so a dashed pen starts its
    // pattern anew at every piece), the last one to the far end from the current point. A piece
    // over the meridian where the map folds its longitudes ends the run at the world's edge, and
    // the next run starts at the other edge.
    const std::vector<GeoPoint>& ends = PieceEnds(lat1, lon1, lat2, lon2, distanceNm);
    // Kept from segment to segment: an airway layer draws thousands.
    static std::vector<gui::Surface::UserPoint> run;
    run.clear();
    run.reserve(ends.size() + 2);
    try {
        GeoPoint from{lat1, lon1};
        run.push_back({float(project.X(lon1, lat1)), float(project.Y(lat1))});
        for (size_t i = 0; i <= ends.size(); ++i) {
            const GeoPoint to = i < ends.size() ? ends[i] : GeoPoint{lat2, lon2};
            if (const std::optional<FoldCut> cut = FoldCutOf(from.Lat, from.Lon, to.Lat, to.Lon)) {
                run.push_back({cut->xA, cut->y});
                map.LineRun(run);
                run.assign(1, {cut->xB, cut->y});
            }
            run.push_back({float(project.X(to.Lon, to.Lat)), float(project.Y(to.Lat))});
            from = to;
        }
    } catch (...) {
        // The pieces up to a point that cannot be projected are drawn, then the failure goes on.
        map.LineRun(run);
        throw;
    }
    map.LineRun(run, gui::Surface::RunCalls::kLastLineTo);
}

void DrawRoute() {
    gui::Surface& map = MapSurface();
    {
        PenGuard pen(map);
        map.SetForeColor(ColorRoute);
        const int last = ApproachRunwaySet ? PlanLastIndex - 1 : PlanLastIndex;
        const bool airwaysShown = MenuChecked(MapMenu::MenuJet) || MenuChecked(MapMenu::MenuVictor);
        for (int i = 1; i <= last; ++i) {
            if (i == 1 || i == last) {
                map.SetDrawWidth(1);
                map.SetDrawStyle(gui::kDrawDashDot);
            } else {
                map.SetDrawStyle(gui::kDrawSolid);
                map.SetDrawWidth(airwaysShown ? 3 : 2);
            }
            const PlanWaypoint& from = PlanWaypoints[i - 1];
            const PlanWaypoint& to = PlanWaypoints[i];
            DrawRouteSegment(from.Latitude, from.Longitude, to.Latitude, to.Longitude, to.LegDistance);
        }
    }
    if (ApproachRunwaySet) DrawRouteLegs();
}

void DrawRouteLegs() {
    gui::Surface& map = MapSurface();
    const int last = PlanLastIndex;
    const PlanWaypoint& before = PlanWaypoints[last - 1];
    const GeoPoint f = ProjectPositionBack(ApproachRunwayLat, ApproachRunwayLon, ApproachRunwayHeading, 10);
    const double d = RhumbDistance(f.Lat, f.Lon, before.Latitude, before.Longitude);
    if (d <= 10) {
        StraightSegment(map, before.Latitude, before.Longitude, ApproachRunwayLat, ApproachRunwayLon);
        return;
    }
    const PlanWaypoint& dest = PlanWaypoints[last];
    const float course = RhumbCourse(f.Lat, f.Lon, dest.Latitude, dest.Longitude);
    const TurnGeometry turn = CalcArrivalTurn(f.Lat, f.Lon, course);
    // Left so when the procedure ends.
    map.SetDrawWidth(1);
    map.SetForeColor(ColorRoute);
    StraightSegment(map, ApproachRunwayLat, ApproachRunwayLon, f.Lat, f.Lon);
    StraightSegment(map, before.Latitude, before.Longitude, turn.TangentLat, turn.TangentLon);
    const double cx = X(turn.CentreLon, turn.CentreLat);
    const double cy = Y(turn.CentreLat);
    const double dx = cx - X(f.Lon, f.Lat);
    const double dy = cy - Y(f.Lat);
    const float r = float(std::sqrt(dx * dx + dy * dy));
    // The turn geometry's side flag picks which of its two bounding courses starts the arc.
    const double a = ArcAngleOfBearing(turn.PointRadial);
    const double b = ArcAngleOfBearing(turn.TangentRadial);
    if (TurnRight)
        map.Circle(float(cx), float(cy), r, std::nullopt, a, b);
    else
        map.Circle(float(cx), float(cy), r, std::nullopt, b, a);
}

void DrawActiveWaypoint() {
    gui::Surface& map = MapSurface();
    const int16_t fill = map.FillStyle();
    const gui::Color fore = map.ForeColor();
    map.SetForeColor(ColorRoute);
    map.SetFillStyle(gui::kFillTransparent);
    Nav.sngLength = 50;
    Nav.intRadius = 400;
    if (RangeNM() < 1000) {
        const PlanWaypoint& w = PlanWaypoints[ActiveWaypointIndex];
        Nav.sngCenterX = float(X(w.Longitude, w.Latitude));
        Nav.sngCenterY = float(Y(w.Latitude));
        Nav.DrawAsActiveWP();
    }
    map.SetFillStyle(fill);
    map.SetForeColor(fore);
}

void ShowRouteTotals() {
    RouteTotalTime = 0;
    RouteTotalDistance = 0;
    // Rounded at every addition, as the plan windows show it.
    for (int i = 0; i <= PlanLastIndex; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        RouteTotalTime = rt::CLng(double(w.LegTime) + RouteTotalTime);
        RouteTotalDistance = rt::CLng(double(w.LegDistance) + RouteTotalDistance);
    }
    if (MapWindowView* view = MapView()) {
        view->SetLabelCaption(MapLabel::TotDistanceBox, rt::Format(RouteTotalDistance, "#####"));
        view->SetLabelCaption(MapLabel::TotTimeBox, FormatClockTime(RouteTotalTime));
    }
}

} // namespace nvx
