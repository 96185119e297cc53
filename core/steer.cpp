/*
 * Computes the autopilot's magnetic steering heading from the active leg and the aircraft
 * position.
 */
#include "core/steer.h"

#include "core/geodesy.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/vb_math.h"

namespace nvx {

using vbmath::Sng;

float GetSteerCourse() {
    constexpr float kLookAheadNm = 4.0f;
    const PlanWaypoint& W = PlanWaypoints[ActiveWaypointIndex];
    // Example: on a 50 NM leg with 6 NM anticipation, steering goes straight at the waypoint while
    // 47 NM or more remain, or 4 NM or less.
    bool direct = DistanceToActiveWaypoint <= kLookAheadNm ||
                  W.LegDistance - TurnAnticipationDistance / 2.0 <= DistanceToActiveWaypoint;
    if (direct) {
        float c = RhumbCourse(AircraftLat, AircraftLon, W.Latitude, W.Longitude);
        float h = NormalizeHeading(c - SimMagVar);
        if (h == 360) h = 0;
        return h;
    }
    const PlanWaypoint& V = PlanWaypoints[ActiveWaypointIndex - 1];
    float d = Sng(RhumbDistance(V.Latitude, V.Longitude, AircraftLat, AircraftLon));
    // The aircraft's distance from the leg start, plus 4 NM, is laid along the great circle, so
    // the target stays 4 NM ahead on the leg.
    GeoPoint P = GreatCirclePoint(V.Latitude, V.Longitude, W.Latitude, W.Longitude, d + 4.0);
    // Here a heading of exactly 360 stays 360.
    return NormalizeHeading(RhumbCourse(AircraftLat, AircraftLon, P.Lat, P.Lon) - SimMagVar);
}

} // namespace nvx
