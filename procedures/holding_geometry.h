// The holding pattern's calculations: the procedure position at a radial and distance from the
// reference, and the 14 points flown around the racetrack. Called by the editor EdProc.
#pragma once

#include <cstdint>

#include "core/state/holding_state.h"

namespace nvx {

// Flat-earth displacement of distance NM on true bearing degrees, 60 NM per degree.
ProcPoint ProcDisplace(float lat0, float lon0, float bearing, float distance);
// ProcLat/ProcLon := the point at that bearing and distance from the origin.
void ProcNewPosition(float lat0, float lon0, float bearing, float distance);
// ProcPoints(index) := the same displacement; index 1..14.
void ProcPointAt(float originLat, float originLon, float bearing, float distance, int16_t index);

struct HoldingLegs {
    float LegNm = 0;      // L: a quarter of the circuit time at the speed
    float RadiusNm = 0;   // R: a half turn of this radius is L long
    float DiameterNm = 0; // D
};
HoldingLegs HoldingDimensions(int speedKt, int timeMin);

// ProcPoints(1..14) from the editor's speed, circuit time and inbound heading, ProcLat/ProcLon
// and ProcRefPoint. A reference point outside 1..4 leaves points 2..14 at (0, 0).
void Makeprocedure(int speedKt, int timeMin, int headingDeg);

} // namespace nvx
