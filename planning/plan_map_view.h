// The plan controls of the real map window NvxMap behind PlanWindowView, and the planning
// operations installed into the map window's hooks. InstallPlanningHooks (plan_state.h) runs once
// from main; the window's load then makes this view current.
#pragma once

namespace nvx {

// Makes the loaded NvxMap the plan view (its grid and lists then show the plan model).
void BindPlanViewToMapWindow();
// Fills the map window's planning hooks.
void InstallPlanMapHooks();

} // namespace nvx
