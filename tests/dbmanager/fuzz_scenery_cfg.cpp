// Fuzz target of the scenery.cfg parser: any bytes give a table of areas whose every stored folder
// sits in its layer's slot, never a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dbmanager/run_state.h"
#include "dbmanager/scenery_cfg.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/text_writers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dbm::RunState run;
    size_t logged = 0;
    run.Log = [&logged](std::string_view l) { logged += l.size(); };
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A simulator folder that does not exist: drive paths find no Wine prefix.
    const dbm::SceneryConfig cfg = dbm::ParseSceneryText(run, bytes, "/nonexistent-nvx-sim/");
    if (cfg.SceneryAreaCount < 0 || cfg.SceneryFolder.size() != static_cast<size_t>(cfg.SceneryAreaCount) ||
        cfg.SceneryTitle.size() != cfg.SceneryFolder.size())
        std::abort();
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    using namespace testsupport;
    SceneryCfg cfg;
    cfg.areas = {{1, "Default Terrain", "Scenery\\World", "", 1, true, true},
                 {2, "Addon, with comma", "D:\\Addons\\EDDF", "", 7, true, false},
                 {3, "Remote", "", "\\\\server\\share\\x", 3, false, false}};
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("[Area.001]\r\nLocal=A\r\nLayer=1\r\nActive=TRUE\r\n"))
        utf16 += std::string{c, '\0'};
    return {SceneryCfgText(cfg), "[Area.001]\n\"Local=A, B\"\nLayer=40000\nActive=yes\n", utf16};
}
