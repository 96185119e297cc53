/*
 * Defines the shared plan and aircraft globals. Each starts zeroed or empty, with no plan filed.
 */
#include "planning/plan_table.h"

namespace nvx {

AircraftType CurrentAircraft;
std::string PlanDialogFolder;

bool FlightPlanFiled = false;
rt::FixedTable<PlanWaypoint, 0, 1000> PlanWaypoints;
int16_t PlanLastIndex = 0;
int16_t ActiveWaypointIndex = 0;

int32_t RouteTotalDistance = 0;
int32_t RouteTotalTime = 0;
int32_t CruiseFlightLevel = 0;

int32_t DepartureAirportIndex = 0;
int32_t DestinationAirportIndex = 0;

} // namespace nvx
