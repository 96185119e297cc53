// Installs the windows and operations of the procedures and settings folders into the map
// window's hooks (mapwindow/map_hooks.h), and the map window's controls that they switch. Called
// once from apps/nvx/main.cpp.
#pragma once

namespace nvx {

void InstallSettingsHooks();

} // namespace nvx
