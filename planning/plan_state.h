// Transitions of the whole plan: NewPlan clears every trace of the current plan (table, flags,
// SID and STAR lists, live progress, a replayed recording, the panel's labels; a live recording
// is the flight's and stays); the new-plan and
// delete-all-enroute commands of the main window. Called by the map window's menus, the plan file
// dialog and the airport finder in plan mode.
#pragma once

namespace nvx {

void NewPlan();
void MenuNewFP_Click();
void MenuDeleteEnrouteWPs_Click();

// Installs the plan table as the control-zone check's view of WPTable.
void InstallPlanningHooks();

} // namespace nvx
