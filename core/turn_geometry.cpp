/*
 * Places a departure or arrival turn circle and finds where the straight leg to or from the plan
 * waypoint touches it. CalcTurn serves both cases. When the course to the waypoint is within 20
 * degrees of H it returns P with radius 0. Otherwise it sets the centre one radius abeam P, on the
 * side nearer the waypoint, and finds the tangent point from the waypoint. Each arithmetic step
 * runs through Step, so a failed step keeps its earlier value. The chosen side also goes to the
 * global TurnRight.
 */
#include "core/turn_geometry.h"

#include <cmath>

#include "core/geodesy.h"
#include "core/state/plan_table.h"
#include "core/vb_math.h"
#include "platform/rt/error.h"

namespace nvx {

using vbmath::Div;
using vbmath::Sng;

bool TurnRight = false;

namespace {

constexpr float kStraightLimitDeg = 20;

// One arithmetic step of the turn; a failure leaves the step's targets as they were.
template <class F> void Step(F&& f) {
    rt::SkipOnError(std::forward<F>(f));
}

TurnGeometry CalcTurn(float lat, float lon, float H, int32_t waypointIndex, bool departure) {
    // The waypoint is read inside each step, so a plan too short for it fails only those steps.
    auto W = [&]() -> const PlanWaypoint& { return PlanWaypoints[waypointIndex]; };
    TurnGeometry g;
    float C = 0;
    if (departure)
        Step([&] { C = RhumbCourse(lat, lon, W().Latitude, W().Longitude); });
    else
        Step([&] { C = RhumbCourse(W().Latitude, W().Longitude, lat, lon); });
    float diff = 0;
    Step([&] { diff = AngleDifference(C, H); });
    if (diff <= kStraightLimitDeg) {
        g.CentreLat = g.TangentLat = lat;
        g.CentreLon = g.TangentLon = lon;
        return g;
    }

    // The circle flown in 6 minutes: 1 degree per second.
    float R = 0;
    // Six minutes cover speed/10, the circumference, so R = speed × 6/60/(2π). At 120 this is 6/π
    // ≈ 1.91.
    Step([&] { R = Sng(CurrentAircraft.ApproachSpeed * 3.0 / 60 / kPi); });
    g.Radius = R;

    GeoPoint right, left;
    Step([&] { right = ProjectPosition(lat, lon, NormalizeHeading(H + 90), R); });
    Step([&] { left = ProjectPosition(lat, lon, NormalizeHeading(H - 90), R); });
    float dRight = 0, dLeft = 0;
    Step([&] { dRight = Sng(RhumbDistance(right.Lat, right.Lon, W().Latitude, W().Longitude)); });
    Step([&] { dLeft = Sng(RhumbDistance(left.Lat, left.Lon, W().Latitude, W().Longitude)); });
    GeoPoint centre;
    // The centre nearer the waypoint gives the shorter turn. PointRadial then points from that
    // centre back to P, opposite the side it lies on.
    if (dRight < dLeft) {
        centre = right;
        TurnRight = true;
        g.PointRadial = NormalizeHeading(H - 90);
    } else {
        centre = left;
        TurnRight = false;
        g.PointRadial = NormalizeHeading(H + 90);
    }
    g.CentreLat = centre.Lat;
    g.CentreLon = centre.Lon;

    float D = 0, T = 0, A = 0, B = 0, tangentCourse = 0;
    Step([&] { D = Sng(RhumbDistance(centre.Lat, centre.Lon, W().Latitude, W().Longitude)); });
    // T is the tangent length from W. For example, D = 5 and R = 3 give T = 4 and A = atan(3/4) ≈
    // 36.9 degrees.
    double square = static_cast<double>(D) * D - static_cast<double>(R) * R;
    T = square >= 0 ? Sng(std::sqrt(square)) : 0;
    // W on or inside the circle (T = 0) divides by zero: the angle stays 0.
    Step([&] { A = Sng(vbmath::Atn(Div(R, T)) * (180 / kPi)); });
    Step([&] { B = RhumbCourse(W().Latitude, W().Longitude, centre.Lat, centre.Lon); });
    // This picks one of the two tangents from W: B + A for a right departure or a left arrival,
    // and B - A otherwise.
    bool plus = departure == TurnRight;
    Step([&] {
        tangentCourse = Sng(NormalizeHeading(plus ? B + static_cast<double>(A) : B - static_cast<double>(A)));
    });
    GeoPoint tangent;
    Step([&] { tangent = ProjectPosition(W().Latitude, W().Longitude, tangentCourse, T); });
    g.TangentLat = tangent.Lat;
    g.TangentLon = tangent.Lon;
    Step([&] { g.TangentRadial = RhumbCourse(centre.Lat, centre.Lon, tangent.Lat, tangent.Lon); });
    return g;
}

} // namespace

TurnGeometry CalcDepartureTurn(float lat, float lon, float heading) {
    return CalcTurn(lat, lon, heading, 1, /*departure=*/true);
}

TurnGeometry CalcArrivalTurn(float lat, float lon, float finalCourse) {
    return CalcTurn(lat, lon, finalCourse, PlanLastIndex - 1, /*departure=*/false);
}

std::string TurnDirectionText(float lat1, float lon1, float lat2, float lon2, float course, bool departure) {
    float C = RhumbCourse(lat1, lon1, lat2, lon2);
    // E is the signed change of course, and values below -180 have wrapped. K = 350 onto C = 10
    // gives E = -340, which is 'right'.
    float E = departure ? C - course : course - C;
    if ((E >= 0 && E < 180) || E < -180) return "right";
    return "left";
}

} // namespace nvx
