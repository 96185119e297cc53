// The route between the chosen runway end and the plan, over each briefing area map: one line
// when the route waypoint lies near the extended centreline, else the runway line, the turn arc
// and the straight leg between the circle and the waypoint.
#include <cmath>
#include <functional>

#include "briefing/brief_map.h"
#include "briefing/briefing_page.h"
#include "briefing/frmsid.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/turn_geometry.h"
#include "platform/gui/printer_surface.h"

namespace nvx {
namespace {

struct Pt {
    float x, y;
};
using Project = std::function<Pt(float lat, float lon)>;

// The turn arc from the runway-side point (P or Q) round to the roll-out point. Arcs run
// counter-clockwise, so a clockwise turn is drawn from its end back to its start.
void DrawTurnArc(gui::Surface& s, const Project& at, const TurnGeometry& t, Pt runwaySide, bool departure) {
    const Pt c = at(t.CentreLat, t.CentreLon);
    const float dx = std::fabs(c.x - runwaySide.x), dy = std::fabs(c.y - runwaySide.y);
    const float radius = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    // A turn found unnecessary has its centre on the point: two lines meet there, no arc.
    if (radius == 0) return;
    const double toPoint = ArcAngleOfBearing(t.PointRadial);
    const double toRollOut = ArcAngleOfBearing(t.TangentRadial);
    const bool fromPoint = departure ? !TurnRight : TurnRight;
    s.Circle(c.x, c.y, radius, {}, fromPoint ? toPoint : toRollOut, fromPoint ? toRollOut : toPoint);
}

void Line(gui::Surface& s, Pt a, Pt b) {
    s.Line(a.x, a.y, b.x, b.y);
}

// Departure: A to W1 straight, or A to P, W1 to R and the arc.
void DrawDepartureShape(gui::Surface& s, const Project& at, float aLat, float aLon, float heading,
                        const TurnGeometry& turn, bool straight) {
    const PlanWaypoint& w1 = PlanWaypoints[1];
    const Pt a = at(aLat, aLon), w = at(w1.Latitude, w1.Longitude);
    if (straight) {
        Line(s, a, w);
        return;
    }
    const GeoPoint p = ProjectPosition(aLat, aLon, heading, 5);
    const Pt pp = at(p.Lat, p.Lon);
    Line(s, a, pp);
    Line(s, w, at(turn.TangentLat, turn.TangentLon));
    DrawTurnArc(s, at, turn, pp, /*departure=*/true);
}

// Arrival: L to A straight, or A to Q, L to R and the arc.
void DrawArrivalShape(gui::Surface& s, const Project& at, float aLat, float aLon, float heading,
                      const TurnGeometry& turn, bool straight) {
    const PlanWaypoint& last = PlanWaypoints[PlanLastIndex - 1];
    const Pt a = at(aLat, aLon), l = at(last.Latitude, last.Longitude);
    if (straight) {
        Line(s, l, a);
        return;
    }
    const GeoPoint q = ProjectPositionBack(aLat, aLon, heading, 10);
    const Pt qq = at(q.Lat, q.Lon);
    Line(s, a, qq);
    Line(s, l, at(turn.TangentLat, turn.TangentLon));
    DrawTurnArc(s, at, turn, qq, /*departure=*/false);
}

Project ScreenProjection(int16_t scale, float centreLat, float centreLon) {
    return [=](float lat, float lon) {
        return Pt{BriefMapX(lon, lat, centreLon, scale), BriefMapY(lat, centreLat, scale)};
    };
}

// Every point uses the map centre's latitude for the longitude scale, unlike the screen.
Project PageProjection(int16_t scale, float centreLat, float centreLon, double yOffset) {
    return [=](float lat, float lon) {
        return Pt{static_cast<float>(BriefPageX(lon, centreLat, centreLon, 2500.0, scale)),
                  static_cast<float>(BriefPageY(lat, centreLat, yOffset, scale))};
    };
}

void PrepareScreen(gui::Surface& s) {
    s.SetDrawWidth(1);
    s.SetForeColor(ColorRoute);
}

} // namespace
} // namespace nvx

using namespace nvx;

void frmSID::DrawDepartureRoute(const TurnGeometry& turn, bool straight) {
    gui::Surface& s = BriefViewPicture(*this);
    PrepareScreen(s);
    DrawDepartureShape(s, ScreenProjection(BriefMapScale, DepartureLat, DepartureLon), BriefingRunwayLat,
                       BriefingRunwayLon, BriefingRunwayHeading, turn, straight);
}

void frmSID::DrawArrivalRoute(const TurnGeometry& turn, bool straight) {
    gui::Surface& s = BriefViewPicture(*this);
    PrepareScreen(s);
    DrawArrivalShape(s, ScreenProjection(BriefMapScale, DestinationLat, DestinationLon), BriefingRunwayLat,
                     BriefingRunwayLon, BriefingRunwayHeading, turn, straight);
}

// The page works out the runway end, the decision and the turn itself, from the runway items
// saved in the two views. Without a plan or a runway there is no route to draw.
void frmSID::PrintDepartureRoute() {
    const auto end = RunwayEndOf(DepartureAirportIndex, DepartureRunwayItem);
    if (!end || PlanLastIndex < 1) return;
    gui::Surface& s = gui::Printer();
    const GeoPoint p = ProjectPosition(end->Lat, end->Lon, end->Heading, 5);
    s.SetDrawWidth(1);
    const PlanWaypoint& w1 = PlanWaypoints[1];
    const bool straight = RhumbDistance(p.Lat, p.Lon, w1.Latitude, w1.Longitude) <= 5;
    const TurnGeometry turn = straight ? TurnGeometry{} : CalcDepartureTurn(p.Lat, p.Lon, end->Heading);
    DrawDepartureShape(s, PageProjection(BriefMapScale, BriefMapCenterLat, BriefMapCenterLon, 2200.0), end->Lat,
                       end->Lon, end->Heading, turn, straight);
}

void frmSID::PrintArrivalRoute() {
    const auto end = RunwayEndOf(DestinationAirportIndex, ArrivalRunwayItem);
    if (!end || PlanLastIndex < 1) return;
    gui::Surface& s = gui::Printer();
    const GeoPoint q = ProjectPositionBack(end->Lat, end->Lon, end->Heading, 10);
    const PlanWaypoint& last = PlanWaypoints[PlanLastIndex - 1];
    const bool straight = RhumbDistance(q.Lat, q.Lon, last.Latitude, last.Longitude) <= 10;
    // The straight line too is drawn one pixel wide, whatever the map's symbols left behind.
    s.SetDrawWidth(1);
    // On paper the final course is the runway heading itself.
    const TurnGeometry turn = straight ? TurnGeometry{} : CalcArrivalTurn(q.Lat, q.Lon, end->Heading);
    DrawArrivalShape(s, PageProjection(BriefMapScale, BriefMapCenterLat, BriefMapCenterLon, 6500.0), end->Lat,
                     end->Lon, end->Heading, turn, straight);
}
