// The route commands of the map window: the enroute part of the plan generated along high (jet)
// or low (victor) airways or from navaid to navaid, and the command that fills the gaps between
// consecutive intersections of a plan with the airway intersections joining them.
#pragma once

#include <cstdint>
#include <string>

namespace nvx {

// Menu and button handlers (cmdHiAlt, cmdLoAlt and cmdCreateFP run the first three). A route
// command that makes no route leaves the plan as it found it.
void MenuCreateHiAlt_Click();
void MenuCreateLoAlt_Click();
void MenuCreateNavaid_Click();
void MenuAddWPs_Click();

// Deletes the enroute part and puts InsertionPoint after the SID when no plan row is selected;
// true when it did.
bool ApplyRouteRebuildRule();
// A route of airwayClass ("J" or "V") into the leg after waypoint insertionIndex, which is lowered
// by one when the chain's first intersection replaces that waypoint. False when no route was
// made (no entry fix, no exit fix, no chain; the message shown): the plan is then unchanged.
bool CreateAirwayRoute(const std::string& airwayClass, int32_t& insertionIndex);
// Fills every pair of consecutive intersections with the chain that joins them.
void InsertAirwayBetween();
// Navaids and intersections stepped into the leg after waypoint insertionPoint. False when the
// route could not be completed (the message shown); waypoints of earlier steps stay inserted.
bool CreateNavaidRoute(int32_t& insertionPoint);

// The intersection waypoint made from a member of a found chain.
struct PlanWaypoint;
PlanWaypoint ChainWaypoint(int32_t intersection);

} // namespace nvx
