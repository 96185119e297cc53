// Navigation data of the sample world, derived from the airports: VORs, NDBs, intersections with
// victor and jet airways, fixes, airspaces, MSA cells and SID/STAR procedures.
#pragma once

#include "tools/sampleworld/rng.h"
#include "tools/sampleworld/world_model.h"

namespace sampleworld {

struct NavCounts {
    size_t vors, ndbs, intersections, fixes, airspaces;
    size_t victorAirways, jetAirways; // random chains of intersections (the made-up world)
    // Instead of random chains, airway networks laid like real ones (the real-geography worlds,
    // where the route commands run between real airports).
    bool airwayNetworks = false;
};

NavCounts NavCountsFor(WorldSize size);

// Fills vors, ndbs, intersections, victor/jet segments, fixes, airspaces, msas, sids and stars,
// and the VOR stations filed with their airports.
void BuildNavigation(WorldModel& world, const NavCounts& counts, Rng& rng);

} // namespace sampleworld
