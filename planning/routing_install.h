// Installs the route commands and the SID/STAR removal commands into the map window's hooks.
#pragma once

namespace nvx {

void InstallRoutingHooks();

} // namespace nvx
