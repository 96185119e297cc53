// The airspace helper's layers and live drawings: the airspace and online sector layer (layer 4),
// the control-zone checks (layers 5 and 31), traffic symbols and the level-off arc / GPS text.
#pragma once

#include "render/altitude_arc.h"
#include "render/control_zones.h"
#include "render/traffic.h"

namespace nvx {

// Layer 4, gated inside; rebuilds VisibleZones.
void DrawAirspaces();

} // namespace nvx
