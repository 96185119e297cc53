// The hover descriptions of the simulator's AI traffic: the first airborne aircraft under the mouse
// with its departure and destination, then the first ground aircraft with its destination. The
// hover run of the map window calls DescribeAiTraffic after the parking positions.
#pragma once

#include "mapwindow/hover_describe.h"

namespace simlink {

void DescribeAirborneTraffic(nvx::HoverRun& run);
void DescribeGroundTraffic(nvx::HoverRun& run);
// Both kinds, gated by the connection and the AI traffic menu.
void DescribeAiTraffic(nvx::HoverRun& run);
// Puts DescribeAiTraffic into the map window's hover run; apps/nvx/main.cpp calls it once.
void InstallLiveHooks();

}  // namespace simlink
