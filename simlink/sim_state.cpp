#include "simlink/sim_state.h"

namespace nvx {

float AircraftLat = 0;
float AircraftLon = 0;
float DistanceToActiveWaypoint = 0;
float TurnAnticipationDistance = 0;
float SimMagVar = 0;

} // namespace nvx
