// The victor and jet airway networks of the real-geography sample worlds, laid over the
// intersections the way real networks run: airways along corridors between neighbouring
// intersections, each a chain of legs going on nearly straight, every network joined wherever
// its intersections lie within a leg's reach of each other, denser where the airports (and so
// the intersections) are dense.
#pragma once

#include "tools/sampleworld/rng.h"
#include "tools/sampleworld/world_model.h"

namespace sampleworld {

// Fills the victor and jet links of w.intersections and w.victorSegments / w.jetSegments; the
// airways are named V1, V2, ... and J1, J2, ... The rng gives the altitude limits only.
void BuildAirwayNetworks(WorldModel& w, Rng& rng);

} // namespace sampleworld
