// Puts the plan file's operations into the map window's hooks.
#pragma once

namespace nvx {

void InstallPlanFileHooks();

} // namespace nvx
