// The simulator's scenery.cfg turned into scenery folders by layer, with an echo of every value to
// the import log. Called once at the start of every import run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbmanager/run_state.h"

namespace dbm {

struct SceneryConfig {
    int16_t SceneryAreaCount = 0; // the highest LAYER= value; 0 when there is none
    // Slots 0 to SceneryAreaCount - 1; slot L - 1 holds the folder (ending in "\scenery\") and the
    // title of the active area with layer L, or empty texts when no active area has that layer.
    std::vector<std::string> SceneryFolder;
    std::vector<std::string> SceneryTitle;
};

// Reads simFolder & "scenery.cfg" (simFolder ends in a separator). Folders of drive paths
// ("D:\Addons\x") map through the Wine prefix that holds simFolder when there is one; others are
// simFolder & path. Writes the echo through run.WriteLog.
// A value that cannot be read (a LAYER= beyond 16 bits, an ACTIVE= that is no truth value) costs
// its own area only, with a log line; a file saved as UTF-16 is read as such; a quote never runs
// past the end of its line. A file that cannot be read gives no areas and a log line.
SceneryConfig ParseSceneryCfg(RunState& run, std::string_view simFolder);

// The same for the bytes of the file (fuzzing, tests).
SceneryConfig ParseSceneryText(RunState& run, std::string_view bytes, std::string_view simFolder);

} // namespace dbm
