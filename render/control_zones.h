// Control zones (airspaces of kind 7) against the flight plan and against the live aircraft.
// The airspace layer fills VisibleZones on every repaint; the route check fills RouteZoneHits,
// which the repaint (layer 5) and the plan printout walk. Entry 0 of both lists is never used.
#pragma once

#include <cstdint>
#include <string>

#include "core/geodesy.h"
#include "platform/rt/table.h"

namespace nvx {

struct ControlZoneRef {
    int32_t ZoneIndex = 0;     // index into AirspaceTable
    std::string ZoneName;      // VisibleZones only
    int32_t WaypointIndex = 0; // RouteZoneHits only: plan index that starts the crossing leg
    int32_t UpperLimit = 0;    // VisibleZones only, feet
};

// Entries 1..RouteZoneHitCount.
extern rt::Table<ControlZoneRef> RouteZoneHits;
extern int16_t RouteZoneHitCount;
// Entries 1..VisibleZoneCount; rebuilt by DrawAirspaces.
extern rt::Table<ControlZoneRef> VisibleZones;
extern int16_t VisibleZoneCount;

// Segment (x1,y1)-(x2,y2) against (x3,y3)-(x4,y4), end points included; parallel never.
bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// The planning check (menu "&Check Control Zone"); rebuilds RouteZoneHits and marks WPTable.
void CheckRouteControlZones();
// Marks the plan-table row of the end waypoint of the leg starting at waypointIndex.
void MarkControlZoneRows(int32_t& waypointIndex);
// Hatches one zone of the route check on the back buffer and on Map.
void DrawControlZone(int32_t& zoneIndex);
// The live look-ahead check, called by the aircraft symbol code.
void CheckAircraftControlZone();
// Outlines the visible zones that contain the aircraft.
void DrawAirspaceViolation();

// The flight plan grid WPTable as the control-zone marks reach it (row 0 the header, row k + 1
// plan waypoint k, column 2 the name). The planning window installs its grid; without one the
// marks are skipped.
class PlanTableView {
  public:
    virtual ~PlanTableView() = default;
    // Makes (row, col) the grid's current cell.
    virtual void SetCurrentCell(int32_t row, int32_t col) = 0;
    // Text colour and text of the current cell.
    virtual void SetCellForeColor(int32_t color) = 0;
    virtual void SetCellText(const std::string& text) = 0;
};
PlanTableView* PlanTable();
void SetPlanTableView(PlanTableView* view);

// Layer 5 of the repaint: DrawControlZone for RouteZoneHits 1..RouteZoneHitCount in order.
void DrawRouteControlZones();

// Number at the start of an upper limit text, rounded to whole feet (0 when none).
int32_t UpperLimitFeet(const std::string& text);

} // namespace nvx
