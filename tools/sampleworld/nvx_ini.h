// The settings file a ready-to-run sample world carries in its program folder, so that nvx starts
// straight into the map window instead of with the message about a missing settings file.
// Written from the key list with its default values (a few departures named in the .cpp),
// independent of nvx's own settings writer.
#pragma once

#include <string>

namespace sampleworld {

struct SampleIniOptions {
    int zoomLevel = 16;    // SCALE=: 700 NM, the whole region
    bool directMap = true; // DIRCON=1: the map window opens at start
    bool fsx = false;      // FSX=: the simulator whose database is used
};

// The lines of nvx.ini, each ended by CR LF. The five download addresses are left out, so that
// nvx keeps its own defaults for them.
std::string SampleNvxIniText(const SampleIniOptions& options = {});

} // namespace sampleworld
