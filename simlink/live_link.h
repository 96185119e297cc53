// Live flight: the connect command, the 500 ms live tick with its poll of the simulator, the lost
// link, the position update that keeps the aircraft in view, and SetPlane, which draws the own
// aircraft and samples the trace into the recording. The map window's handlers (MenuLocal,
// tmGPS) call these; everything runs on the window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "simlink/live_window.h"

namespace simlink {

// The aircraft's map point of the last SetPlane, map units; 0 before the first.
extern float AircraftMapX;
extern float AircraftMapY;
// Qualifying SetPlane calls since the last sample.
extern int16_t TraceTickCount;
// The GPS window's page (0 = general page, drawn by the poll).
extern int16_t GpsPage;

void MenuLocal_Click();
void tmGPS_Timer();
void PollSimulator();
// The lost-link steps of the poll, in order.
void LostLink();
void ShowFSPosition();
void SetPlane(float headingDeg);
// Map units of the symbol's size factor at the current zoom range.
float SymbolSizeFactor(int32_t rangeNm);
// "FL350" from 10000 ft up, else the feet.
std::string AircraftTagText(int32_t altitudeFt);
// The steps after SetPlane that other parts own: the target waypoint panel of a direct-to and the
// flight progress along a filed plan. Unset: skipped.
extern std::function<void()> ShowTargetWaypoint;
extern std::function<void()> UpdateFlightProgress;

// Ends the autopilot steering and any direct-to (the link it would write to is going away).
void StopSteering();

}  // namespace simlink
