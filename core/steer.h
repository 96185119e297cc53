// Autopilot steering along the filed plan: the magnetic heading toward a point 4 NM ahead on the
// active leg's great circle, or straight at the active waypoint near the ends of the leg.
// Reads the live flight state (core/state/sim_state.h) and the plan (core/state/plan_table.h).
#pragma once

namespace nvx {

// Degrees magnetic. Plan access and a pole go to the caller.
float GetSteerCourse();

} // namespace nvx
