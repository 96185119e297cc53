// The file loop of the import run, without the window: every compiled scenery file of every active
// scenery area, highest layer first, each read with ProcessBglFile. The window hooks in for its
// progress texts and for the one point where it lets events (and a cancel) through.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "dbmanager/run_state.h"
#include "dbmanager/scenery_cfg.h"

namespace dbm {

struct AreaHooks {
    // Before slot i is visited (progress).
    std::function<void(int slot)> onSlot;
    // Before each file is read: the area's title and the file name.
    std::function<void(const std::string& title, const std::string& fileName)> onFile;
    // Before the second and each later file of an area; false cancels the run.
    std::function<bool()> betweenFiles;
};

// An area folder lies in the simulator's own scenery when its upper-cased text contains
// defaultSceneryMarker (upper-cased simulator folder & "Scenery"); '\' and '/' count as one, and a
// folder reached through a link (the Wine prefix's dosdevices) counts by the folder it reaches.
bool IsDefaultScenery(std::string_view folder, std::string_view defaultSceneryMarker);

// Returns false when betweenFiles cancelled the run.
bool ReadSceneryAreas(RunState& run, const SceneryConfig& cfg, std::string_view defaultSceneryMarker,
                      const AreaHooks& hooks = {});

} // namespace dbm
