// Installs the flight progress, the autopilot steering and the map clicks that reach the simulator
// into the live tick, the plan model, the logbook and the map window. main() calls it once.
#pragma once

namespace simlink {

void InstallProgressHooks();

}  // namespace simlink
