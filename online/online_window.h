// Plugs the online, track and weather code into the map window: its hooks, the repaint's layer
// slots, and the mirror between the online menu state and the window's menu items, caption,
// clock panel and progress label.
#pragma once

namespace nvx {

void InstallOnlineHooks();

} // namespace nvx
