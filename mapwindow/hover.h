// The hover timer of the map window (tmrMousePos, 250 ms): recognises the resting mouse, describes
// the objects under it once per rest position (hover_describe.h) and draws the box on Map; a move
// removes the box again, restoring Map from the back buffer unless the simulator is connected
// (then the live tick restores it). The live tick redraws the box with DrawHoverBox while
// HoverBoxShown is set.
#pragma once

#include <cstdint>
#include <functional>

namespace nvx {

// DrawAtcSector(index, network flag) of the sector highlight; the map window installs it. While
// unset, the described sectors and airspaces are remembered but not filled.
extern std::function<void(int32_t index, int16_t network)> HoverDrawAtcSector;

// The handler of tmrMousePos: one tick at MapMouseX, MapMouseY.
void tmrMousePos_Timer();
// One tick with the given mouse position over Map, map units.
void HoverTimerTick(int32_t mouseX, int32_t mouseY);
// The box of the stored lines, placed by the mouse position; sets HoverBoxShown.
void DrawHoverBox(int32_t mouseX, int32_t mouseY);
// Back to the state at window load: no position seen, nothing described, no box.
void ResetHoverTimer();

} // namespace nvx
