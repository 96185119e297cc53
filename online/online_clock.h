// The map window's one-second clock: the time in the first status panel and the automatic online
// download every DownloadInterval minutes while a network's layer is shown.
#pragma once

#include <cstdint>

namespace nvx {

// 0: the simulator's UTC time, 1: its local time (while connected); a click on the panel switches.
extern int16_t ClockPanelMode;

void Clock_Timer();

} // namespace nvx
