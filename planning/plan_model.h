// The flight plan primitives: every feature that changes the plan (departure and destination,
// waypoint entry, route commands, SIDs and STARs, plan files, segments, oceanic tracks) goes
// through them in three stages: the records (InsertWaypoint, DeleteWaypoint with update false
// while a run goes in), then the table rows (RefreshPlanRows), then the legs, totals and the map
// (RecalcAndRedraw, or RecalcPlan when the plan is filed anew).
#pragma once

#include <cstdint>
#include <functional>

#include "core/state/plan_table.h"

namespace nvx {

// Inserts waypoint after plan index position (a negative position becomes 0 in the caller's
// variable); position = PlanLastIndex appends. A full table (1001 waypoints) refuses the insert
// with a message and returns false; nothing changes then.
bool InsertWaypoint(int32_t& position, const PlanWaypoint& waypoint, bool update);
// Removes waypoint position (1..PlanLastIndex); the following ones move down.
void DeleteWaypoint(int32_t position, bool update);
// Removes a waypoint that repeats the next one within 1 NM (the pair keeps the first one's airway).
void MergeDuplicateWaypoints();
// Merges duplicates, then rewrites the table rows from waypoint from to the last (a leg's magnetic
// course with the variation where the leg starts).
void RefreshPlanRows(int32_t from);
// Arrival leg, destination row, elapsed times, totals, focus to Map, repaint.
void RecalcAndRedraw();
// Files the plan with PlanLastIndex := lastIndex and recomputes it.
void RecalcPlan(int32_t lastIndex);
void RecalcArrivalLeg();
void RefreshLegColumns();
void RefreshTimeColumn();
void CalcPlanTotals();
// The enabled state of the thirteen plan commands from PlanRoutable and FlightPlanFiled.
void UpdatePlanMenus();

// SidPointsInPlan and StarPointsInPlan from the waypoints' roles.
void RecountProcedurePoints();

// Leg distance, course and time into waypoint i (i >= 1) and the free-point name.
void RecalcLeg(int32_t i);

// Steps that reach the live flight's values, which the simulator link installs.
struct PlanLiveLinks {
    // PlanTimesReady := False.
    std::function<void()> ClearPlanTimesReady;
    // NewPlan's reset of the take-off and arrival times, the progress flag, the passed waypoints,
    // distance flown, highest altitude and the logbook record's take-off fuel.
    std::function<void()> ResetFlightProgress;
    // FuelAtTakeoff (gallons; 0 until the take-off).
    std::function<int32_t()> FuelAtTakeoff;
};
PlanLiveLinks& LiveLinks();

} // namespace nvx
