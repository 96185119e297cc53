// The plan table WPTable of the plan panel: its columns and two layouts, the row writer, the route
// text under it, the live row of a passed waypoint, its colours and its click, and the small
// commands that switch the layout and the name column. The rows are written into the grid model
// of PlanView(); the map window shows it.
#pragma once

#include <cstdint>
#include <string>

#include "core/state/plan_table.h"

namespace nvx {

// Colours (&HBBGGRR).
inline constexpr int32_t kPlanWhite = 0xFFFFFF;
inline constexpr int32_t kPlanBlack = 0x000000;
inline constexpr int32_t kPlanRed = 0x0000FF;
inline constexpr int32_t kPlanBlue = 0xFF0000;
inline constexpr int32_t kPlanYellow = 0x00FFFF;

inline constexpr int kPlanTableEditWidth = 6310;
inline constexpr int kPlanTableExtendedWidth = 9100;
inline constexpr int kPlanPanelHeight = 2183;

void SetupWaypointTable();
// The last header, "Fuel (" & unit & ")", in the unit chosen now: the options dialog calls it when
// the unit changes, so the header always names the unit the fuel figures are written in.
void ShowFuelHeader();
void ShowExtendedTable();
void ShowEditTable();
// Writes waypoint into row (rows below it go); magVar turns the leg course magnetic.
void WritePlanRow(int32_t row, const PlanWaypoint& waypoint, float magVar);
// The column-2 text: coordinates while menuShowCoords is checked, else the name with its airway.
std::string PlanNameText(const PlanWaypoint& waypoint);
// Index of Nicon for a waypoint, or -1 when none is set.
int PlanSymbolPicture(const PlanWaypoint& waypoint);
// The route as one line (departure, SID, airways and their exits, STAR, destination) into lblRoute.
void ShowRouteString();
std::string RouteString();
// Live cells of a passed waypoint: time (minutes of the day), ground speed, altitude, fuel (gal).
void UpdateLivePlanRow(int32_t row, int32_t altitude, int32_t groundSpeed, float time, int32_t& fuel);
void ResetPlanGrid();
void SetTableColors(int32_t back, int32_t textLeft, int32_t textRight);
void PaintPlanRow(int32_t back, int32_t text);

// Handlers of NvxMap owned by the plan table. button 1 left, 2 right; shift 1 Shift, 2 Ctrl, 4 Alt;
// row is the row the grid selected.
void WPTable_MouseDown(int button, int shift, int row);
void menuExtTable_Click();
void lblCourseRadial_Click();
void menuShowCoords_Click();

} // namespace nvx
