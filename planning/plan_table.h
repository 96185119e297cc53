// The flight plan and the selected aircraft as the shared core functions read them:
// plan waypoints, plan totals, departure/destination indexes and the aircraft performance record.
// The planning windows own and write these.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/table.h"
#include "platform/rt/text.h"

namespace nvx {

// Performance record of one aircraft type (fuel and weights in one mass unit).
struct AircraftType {
    int16_t Id = 0;
    std::string Name;
    int32_t ClimbRate = 0;     // ft/min
    int32_t ClimbSpeed = 0;    // kt
    int32_t DescentRate = 0;   // ft/min
    int32_t DescentSpeed = 0;  // kt
    int32_t CruiseSpeed = 0;   // kt
    int32_t ApproachSpeed = 0; // kt
    int32_t MaxFuel = 0;
    int32_t Ceiling = 0;           // flight level
    int32_t CruiseFlightLevel = 0; // hundreds of feet
    int32_t EmptyWeight = 0;
    int32_t Load = 0;
    int32_t MaxWeight = 0;
    int32_t MinRunwayLengthFt = 0;
    int32_t MaxRangeNm = 0;
};

// The aircraft selected for the plan.
extern AircraftType CurrentAircraft;

// Current folder of the plan file dialog; "" until the user picks one.
extern std::string PlanDialogFolder;

// One waypoint of the plan (the planning code adds its further fields).
struct PlanWaypoint {
    float Lat = 0;         // degrees north
    float Lon = 0;         // degrees east
    float LegDistance = 0; // NM from the waypoint before it
    rt::FixedText<5> Kind; // "Fix", "Int", "VOR", "NDB", "Uwp", ...
    rt::FixedText<10> Ident;
    rt::FixedText<70> Name;
    float Frequency = 0;
    float MagVar = 0;        // degrees
    int32_t NavaidIndex = 0; // for a VOR waypoint its index in VorTable
    float LegTime = 0;       // minutes of the leg that ends here
};

// True while a flight plan exists.
extern bool FlightPlanFiled;

// Index 0 the departure, PlanLastIndex the destination.
extern rt::FixedTable<PlanWaypoint, 0, 1000> PlanWaypoints;
extern int16_t PlanLastIndex;
extern int16_t ActiveWaypointIndex;

extern int32_t RouteTotalDistance; // NM
extern int32_t RouteTotalTime;     // minutes
extern int32_t CruiseFlightLevel;  // hundreds of feet

// Indexes into AirportTable.
extern int32_t DepartureAirportIndex;
extern int32_t DestinationAirportIndex;

} // namespace nvx
