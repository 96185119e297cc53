#include "online/track_layers.h"

namespace nvx {

// Waits for the plan primitives (InsertWaypoint, RefreshPlanRows, RecalcAndRedraw).
bool NatTrackToRoute(int16_t, int32_t&) {
    return false;
}

bool PacotTrackToRoute(int16_t, int32_t&) {
    return false;
}

} // namespace nvx
