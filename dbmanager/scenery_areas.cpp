#include "dbmanager/scenery_areas.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>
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

// One key per folder however scenery.cfg spells it: the real folder when it can be had, else the
// spelling with repeated separators folded.
std::string FolderKey(std::string_view folder) {
    std::string key = CanonicalNormalized(folder);
    if (key.empty()) key = Normalized(folder);
    key.erase(std::unique(key.begin(), key.end(), [](char a, char b) { return a == '/' && b == '/'; }),
              key.end());
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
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
    // A folder named by several areas is read once, for the highest of them: reading it again
    // would store every airport and ILS once more.
    std::unordered_set<std::string> foldersRead;
    for (int i = static_cast<int>(cfg.SceneryAreaCount) - 1; i >= 0; --i) {
        if (hooks.onSlot) hooks.onSlot(i);
        if (static_cast<size_t>(i) >= cfg.SceneryFolder.size()) continue;
        const std::string& folder = cfg.SceneryFolder[static_cast<size_t>(i)];
        if (folder.empty()) continue;
        run.InDefaultScenery = IsDefaultScenery(folder, defaultSceneryMarker);
        if (rt::Right(Normalized(folder), 8) != "SCENERY/") continue;
        if (!foldersRead.insert(FolderKey(folder)).second) {
            run.WriteLog("Folder already read, area skipped: " + folder + " (layer " + std::to_string(i + 1) +
                         ")");
            continue;
        }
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
            if (ProcessBglFile(run, folder + names[n], buffer) == BglOutcome::Abandoned) ++run.AbandonedFiles;
        }
    }
    return true;
}

} // namespace dbm
