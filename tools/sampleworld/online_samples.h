// Sample online data of the sample world: a data file for each network, the two oceanic track
// pages and a METAR file, all made up over the world's airports, sectors and weather stations.
#pragma once

#include <filesystem>

#include "tools/sampleworld/manifest.h"
#include "tools/sampleworld/world_model.h"

namespace sampleworld {

void WriteOnlineSamples(const WorldModel& w, WorldFiles& files, const std::filesystem::path& program);

} // namespace sampleworld
