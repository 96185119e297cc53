// Fuzz target of the SID/STAR file scan: any bytes give a list within the table, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "procedures/sid_star_files.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/nav_writers.h"

// Seeds one file of three blocks, the EDDF one twice and a LOWW block with no points, and the same
// file cut after 100 bytes, so a truncated block is covered.
std::vector<std::string> NvxFuzzSeeds() {
    testsupport::ProcedureFileRecord a{"EDDF", "25L", "ANEKI1", {}};
    a.points.push_back({"I", "ANEKI", "", 50, 8, {}, 0, 0});
    a.points.push_back({"V", "FFM", "", 50.1f, 8.6f, {}, 0, 0});
    testsupport::ProcedureFileRecord b{"LOWW", "16", "X", {}};
    std::string one;
    for (const auto& r : {a, b, a}) {
        const auto block = testsupport::ProcedureBlock(r);
        one.append(block.begin(), block.end());
    }
    return {one, one.substr(0, 100)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Each input is scanned for both airports the seeds contain.
    nvx::ReadProceduresFrom(bytes, "EDDF", 0, 0, 0, 0);
    nvx::ReadProceduresFrom(bytes, "LOWW", 0, 0, 0, 0);
    return 0;
}
