// The flight plan and the plan-wide values every subsystem reads: the waypoint table with its
// flags, the current aircraft, departure and destination, the pick flags, the resolved SID and
// STAR points and the plan file names. Owner: the flight planning (planning/) writes them; the
// plan operations that keep them consistent live in planning/plan_model.h.
#pragma once

#include <cstdint>
#include <string>

#include "core/state/map_view.h"
#include "platform/rt/table.h"
#include "platform/rt/text.h"

namespace nvx {

// One aircraft performance type (weights and fuel in kg).
struct AircraftType {
    int16_t Id = 0; // position in user\aircraft.nvx, from 0
    std::string Name;
    int32_t ClimbRate = 0;     // ft/min
    int32_t ClimbSpeed = 0;    // kt
    int32_t DescentRate = 0;   // ft/min
    int32_t DescentSpeed = 0;  // kt
    int32_t CruiseSpeed = 0;   // kt
    int32_t ApproachSpeed = 0; // kt
    int32_t MaxFuel = 0;       // kg
    int32_t Ceiling = 0;       // flight level
    int32_t CruiseFL = 0;      // flight level
    int32_t EmptyWeight = 0;
    int32_t Load = 0;
    int32_t MaxWeight = 0;
    int32_t MinRunway = 0; // ft, derived from ApproachSpeed
    int32_t MaxRange = 0;  // NM
};

// The current type: a copy, never a reference into the Aircraft window's table.
extern AircraftType CurrentAircraft;

// Waypoint roles.
inline constexpr uint8_t kRoleDeparture = 0;
inline constexpr uint8_t kRoleEnroute = 1;
inline constexpr uint8_t kRoleStar = 2;
inline constexpr uint8_t kRoleSid = 3;
inline constexpr uint8_t kRoleDestination = 4;

// TableIndex of a point taken from an oceanic track.
inline constexpr int32_t kTrackPointIndex = -500;

// One waypoint; waypoint i carries the leg from waypoint i - 1.
struct PlanWaypoint {
    rt::FixedText<5> Kind; // "VOR", "NDB", "Int", "Fix", "Uwp"; blank for the two airports
    rt::FixedText<10> Ident;
    rt::FixedText<70> Name;
    rt::FixedText<10> Airway; // airway of the leg into this waypoint; blank when direct
    int32_t UpperLimit = 0;   // ft, -1 none
    int32_t LowerLimit = 0;   // ft, -1 none
    float Frequency = 0;      // as in the navaid table; ATIS for the airports
    float Latitude = 0;       // degrees north
    float Longitude = 0;      // degrees east
    float LegDistance = 0;    // NM
    float MagVar = 0;         // degrees; magnetic = true - MagVar
    float LegCourse = 0;      // degrees true, initial
    float LegTime = 0;        // minutes
    int32_t TableIndex = 0;   // index in the table Kind names; kTrackPointIndex for track points
    rt::FixedText<1> AirwayClass; // "V", "J", "X" for intersections
    uint8_t Role = 0;
};

inline constexpr int kPlanSlots = 1001;
inline constexpr int16_t kPlanLastSlot = 1000;

// Waypoints 0..PlanLastIndex are valid; 0 the departure, PlanLastIndex the destination.
extern rt::FixedTable<PlanWaypoint, 0, kPlanLastSlot> PlanWaypoints;
extern int16_t PlanLastIndex;
extern int16_t ActiveWaypointIndex;
extern int32_t InsertionPoint; // -1 none
extern uint8_t RouteType;      // 0 direct, 1 edited, 2 low airways, 3 high airways
extern int16_t AutoRouteKind;  // 0 none, 1 high airways, 2 low airways, 3 navaid to navaid
extern bool FlightPlanFiled;
extern bool PlanRoutable;
extern int32_t SidPointsInPlan;
extern int32_t StarPointsInPlan;
extern int32_t PlanGridRow;
extern int32_t CruiseFlightLevel;    // hundreds of feet
extern int32_t FittedCruiseAltitude; // ft

// Written by ShowRouteTotals only (render/route_line.h).
extern int32_t RouteTotalDistance; // NM
extern int32_t RouteTotalTime;     // minutes

// Plan table clicks.
extern int16_t SelectedPlanRow; // 0 none
extern bool SkipToRowMarked;

// Departure and destination.
extern int32_t DepartureAirportIndex;
extern int32_t DestinationAirportIndex;
extern bool DepartureSet;
extern bool DestinationSet;
extern std::string DepartureType; // "Rwy" or "Gate"
extern int16_t DepartureNum;
extern std::string DepartureID;
extern float DepartureLat;
extern float DepartureLon;
extern float DepartureMagVar;
extern float DestinationLat;
extern float DestinationLon;
extern float DestinationMagVar;

// Map pick flags: AirportPickArmed and the intersection-only pick (key "I") live with the map view
// state (core/state/map_view.h); planning names the latter IntersectionPickMode.
inline bool& IntersectionPickMode = IntersectionPickOnly;

// A resolved SID or STAR point.
struct ProcedurePointRef {
    std::string Kind; // "I", "F", "N", "V", "M" (unresolved)
    int32_t TableIndex = 0;
};
// Entries 1..N of the applied procedure.
extern rt::Table<ProcedurePointRef> SidPointList;
extern rt::Table<ProcedurePointRef> StarPointList;
extern int32_t SidPointCount;
extern int32_t StarPointCount;

// Plan file names and flight rules.
extern bool PlanDialogSaveMode;
extern std::string PlanFolder;   // ends in "\"
extern std::string PlanFileName; // "name.pln"
extern rt::FixedTable<std::string, 0, 5> ExportFileNames;
extern std::string FlightRules; // "IFR" or "VFR"
// Current folder of the plan file dialog; "" until the user picks one.
extern std::string PlanDialogFolder;

} // namespace nvx
