/*
 * Defines the flight plan state, zero, false or empty at start. PlanLastIndex 0 leaves only slot 0
 * of the 1001 waypoint slots valid; departure, destination, the procedure point lists and the plan
 * file names start unset.
 */
#include "core/state/plan_table.h"

namespace nvx {

AircraftType CurrentAircraft;

rt::FixedTable<PlanWaypoint, 0, kPlanLastSlot> PlanWaypoints;
int16_t PlanLastIndex = 0;
int16_t ActiveWaypointIndex = 0;
int32_t InsertionPoint = 0;
uint8_t RouteType = 0;
int16_t AutoRouteKind = 0;
bool FlightPlanFiled = false;
bool PlanRoutable = false;
int32_t SidPointsInPlan = 0;
int32_t StarPointsInPlan = 0;
int32_t PlanGridRow = 0;
int32_t CruiseFlightLevel = 0;
int32_t FittedCruiseAltitude = 0;

int32_t RouteTotalDistance = 0;
int32_t RouteTotalTime = 0;

int16_t SelectedPlanRow = 0;
bool SkipToRowMarked = false;

int32_t DepartureAirportIndex = 0;
int32_t DestinationAirportIndex = 0;
bool DepartureSet = false;
bool DestinationSet = false;
std::string DepartureType;
int16_t DepartureNum = 0;
std::string DepartureID;
float DepartureLat = 0;
float DepartureLon = 0;
float DepartureMagVar = 0;
float DestinationLat = 0;
float DestinationLon = 0;
float DestinationMagVar = 0;


// Both lists start empty; entries 1..N hold the applied SID or STAR, and SidPointCount and
// StarPointCount give N.
rt::Table<ProcedurePointRef> SidPointList;
rt::Table<ProcedurePointRef> StarPointList;
int32_t SidPointCount = 0;
int32_t StarPointCount = 0;

bool PlanDialogSaveMode = false;
std::string PlanFolder;
std::string PlanFileName;
rt::FixedTable<std::string, 0, 5> ExportFileNames;
std::string FlightRules;
std::string PlanDialogFolder;

} // namespace nvx
