// Departure and arrival turn geometry: a circle of the current aircraft's standard-rate radius
// touching the runway-side course at a point, and the tangent from the plan waypoint to it.
// Reads PlanWaypoints/PlanLastIndex and CurrentAircraft (core/state/plan_table.h). Never fails:
// a step whose arithmetic fails keeps its previous value.
#pragma once

#include <string>

namespace nvx {

struct TurnGeometry {
    float CentreLat = 0;
    float CentreLon = 0;
    float TangentLat = 0;
    float TangentLon = 0;
    float PointRadial = 0;   // course from the centre to the runway-side point
    float TangentRadial = 0; // course from the centre to the tangent point
    float Radius = 0;        // NM; 0 when no turn is needed
};

// True when the turn computed last turns right; left unchanged when no turn was needed.
extern bool TurnRight;

// After take-off from P on heading H toward plan waypoint 1.
TurnGeometry CalcDepartureTurn(float lat, float lon, float heading);
// From the waypoint before the destination to P, arriving on final course H.
TurnGeometry CalcArrivalTurn(float lat, float lon, float finalCourse);
// "left" or "right": the turn from course K onto the course from 1 to 2 (departure), or from the
// course 1 to 2 onto K (arrival).
std::string TurnDirectionText(float lat1, float lon1, float lat2, float lon2, float course, bool departure);

} // namespace nvx
