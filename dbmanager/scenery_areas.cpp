#include "dbmanager/scenery_areas.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "dbmanager/bgl_reader.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace dbm {

namespace {

std::string Normalized(std::string_view path) {
    std::string s = rt::UCase(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// The host path with symbolic links resolved, normalized; empty when it cannot be had.
std::string CanonicalNormalized(std::string_view path) {
    namespace fs = std::filesystem;
    const fs::path host(rt::ResolvePath(path));
    if (!host.is_absolute()) return {};
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(host, ec);
    if (ec) return {};
    return Normalized(canonical.string());
}

} // namespace

bool IsDefaultScenery(std::string_view folder, std::string_view defaultSceneryMarker) {
    if (Normalized(folder).find(Normalized(defaultSceneryMarker)) != std::string::npos) return true;
    // A drive path from scenery.cfg reaches the simulator's folder through the Wine prefix's
    // dosdevices link, a spelling the simulator folder need not share: compare the real folders.
    const std::string realFolder = CanonicalNormalized(folder);
    const std::string realMarker = CanonicalNormalized(defaultSceneryMarker);
    return !realFolder.empty() && !realMarker.empty() && realFolder.find(realMarker) != std::string::npos;
}

bool ReadSceneryAreas(RunState& run, const SceneryConfig& cfg, std::string_view defaultSceneryMarker,
                      const AreaHooks& hooks) {
    std::string buffer; // every file of the run read into the same room
    for (int i = static_cast<int>(cfg.SceneryAreaCount) - 1; i >= 0; --i) {
        if (hooks.onSlot) hooks.onSlot(i);
        if (static_cast<size_t>(i) >= cfg.SceneryFolder.size()) continue;
        const std::string& folder = cfg.SceneryFolder[static_cast<size_t>(i)];
        if (folder.empty()) continue;
        run.InDefaultScenery = IsDefaultScenery(folder, defaultSceneryMarker);
        if (rt::Right(Normalized(folder), 8) != "SCENERY/") continue;
        std::vector<std::string> names;
        try {
            names = rt::DirList(folder + "*.bgl");
        } catch (const std::exception&) {
            continue;
        }
        run.CurrentLayer = i + 1;
        const std::string& title = cfg.SceneryTitle[static_cast<size_t>(i)];
        for (size_t n = 0; n < names.size(); ++n) {
            run.CurrentBglName = names[n];
            if (hooks.onFile) hooks.onFile(title, names[n]);
            if (n > 0 && hooks.betweenFiles && !hooks.betweenFiles()) return false;
            ProcessBglFile(run, folder + names[n], buffer);
        }
    }
    return true;
}

} // namespace dbm
