// Live flight values that the simulator poll and the flight-progress step keep current; the
// shared steering course reads them.
#pragma once

namespace nvx {

// Aircraft position, degrees north and east.
extern float AircraftLat;
extern float AircraftLon;
// NM from the aircraft to the active waypoint.
extern float DistanceToActiveWaypoint;
// NM: passage radius of the active waypoint, where the turn onto the next leg begins.
extern float TurnAnticipationDistance;
// Degrees: magnetic variation the simulator reports at the aircraft.
extern float SimMagVar;

} // namespace nvx
