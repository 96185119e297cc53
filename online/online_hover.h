// Hover descriptions of the online stations, sectors and pilots; the map window's hover timer
// calls them in its kind order behind its gates.
#pragma once

#include "mapwindow/hover_describe.h"

namespace nvx {

// IVAO delivery, ground, tower and approach stations under the mouse, with their ATIS lines.
void DescribeIvaoStations(HoverRun& run);
// IVAO sectors by reference point with their staffed centres, then their FSS stations.
void DescribeIvaoCentreSectors(HoverRun& run);
// VATSIM delivery, ground, tower, approach and FSS stations.
void DescribeVatsimStations(HoverRun& run);
// VATSIM sectors by reference point, then the centres that claim no sector ("##").
void DescribeVatsimCentres(HoverRun& run);
// Network pilots faster than 50 kt; gate: IvaoAircraftShown, OnlinePilotLast > 0, a network shown.
void DescribeOnlinePilots(HoverRun& run);

} // namespace nvx

namespace nvx {

// Points of the North Atlantic and Pacific tracks under the mouse (every track they lie on).
void DescribeNatTrackPoints(HoverRun& run);
void DescribePacotTrackPoints(HoverRun& run);
// Weather reports under the mouse; a report without data ends the kind.
void DescribeWeather(HoverRun& run);

} // namespace nvx
