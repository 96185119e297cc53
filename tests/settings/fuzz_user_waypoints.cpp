// Fuzz target: the user waypoint file as another program left it, taken in by the editor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/state/user_wp_file_state.h"
#include "platform/rt/paths.h"
#include "settings/user_wp_file.h"
#include "tests/support/fuzz_program_folder.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/nav_writers.h"

namespace {

const testsupport::UserWaypointFileRecord kHome{"HOME", "Home", 50.0f, 8.5f, -1.5f};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = testsupport::MakeFuzzProgramFolder("userwp", {"database"});
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    nvx::UserWaypointTable.clear();
    nvx::UserWaypointCount = -1;
    nvx::UserWaypointFileAsKnown() = testsupport::UserWaypointFile({kHome});
    testsupport::PutFuzzFile(folder, "database/userwp.udb", bytes);
    const int taken = nvx::TakeInUserWaypointsAddedElsewhere();
    if (taken < 0 || nvx::UserWaypointCount != taken - 1) __builtin_trap();
    if (nvx::UserWaypointTable.upperBound() < nvx::UserWaypointCount) __builtin_trap();
    // What was taken in is known: the same file adds nothing the second time.
    if (nvx::TakeInUserWaypointsAddedElsewhere() != 0) __builtin_trap();
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    const std::string lake = testsupport::UserWaypointBytes({"LAKE", "Lake", 47.5f, -8.25f, 2.0f});
    return {testsupport::UserWaypointFile({kHome}) + lake + lake.substr(0, 30),
            testsupport::UserWaypointFile({}) + std::string(62, '\0') + lake, "NVXUSE"};
}
