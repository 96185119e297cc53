// Autopilot heading steering: the map window's 500 ms timer tmAutoPilot keeps the simulator's
// autopilot heading on the filed plan, a user holding pattern or a point picked on the map; the
// GPS window's AutoHdg and GoTo buttons switch it. Also the target waypoint display of a
// direct-to flight (run by the live tick instead of the flight progress) and the two map clicks
// that reach the simulator: Shift+left tunes a radio, Alt+right moves the aircraft.
#pragma once

#include <cstdint>
#include <functional>

namespace simlink::flight {

// Map window values of the steering.
struct AutopilotState {
  uint8_t HoldPointIndex = 0;  // 1..14 once the timer ran
  float LastApHeading = 0;     // degrees, wind correction included
};
extern AutopilotState Autopilot;

// Reads and clears the map's request to skip the next tick (a left release that recentred).
extern std::function<bool()> ConsumeSkipAutopilotTick;

void tmAutoPilot_Timer();
void cmdAutoHdg_Click();
void cmdDirTo_Click();

// The live tick's step while a direct-to point is flown.
void ShowTargetWaypoint();
// Needle x in pctTrack (twips) for a lateral offset (NM) of the target display.
int TargetNeedleX(float offset);

// Tunes NAV1 / the ADF to the navaid near a map point (map units).
void TuneRadioFromMap(float x, float y);
// Moves the simulator's aircraft to a map point (map units); the latitude stays on the globe.
void MoveSimAircraftTo(float x, float y);

}  // namespace simlink::flight
