// Airport detail for the sample world: runways, frequencies, ground layout, ILS and markers,
// derived from an airport site.
#pragma once

#include <string>
#include <vector>

#include "tools/sampleworld/rng.h"
#include "tools/sampleworld/world_model.h"

namespace sampleworld {

// `ilsIdents` hands out one ident per ILS (taken from the back).
ModelAirport BuildAirport(const AirportSite& site, Rng& rng, std::vector<std::string>& ilsIdents);

} // namespace sampleworld
