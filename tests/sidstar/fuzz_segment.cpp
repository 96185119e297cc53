// Fuzz target of the route segment file readers: any bytes give waypoints within the table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "procedures/segment_files.h"
#include "tests/support/fuzz_seeds.h"

// Two seeds: an enroute segment whose second waypoint has a quoted name with a comma and extra
// trailing fields, and one with a [BEGIN] block named NORTH 1.
std::vector<std::string> NvxFuzzSeeds() {
    return {"[NVX Segment]\r\nALPS\r\nAny\r\nAny\r\nWP=1,Int,AAA,A,49.5,10.0,0,0,1\r\n"
            "WP=2,Int,BBB,\"B, C\",49.4,10.5,0,0,1,UN1,10000,20000\r\n",
            "[NVX Segment]\r\nEDDF\r\n\r\n[BEGIN]\r\nNORTH 1\r\n07R\r\nWP=1,Int,NNN,N,50.3,8.9,0,0,1\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto fields = nvx::SegmentFields(std::string_view(reinterpret_cast<const char*>(data), size));
    nvx::SegmentBlocks(fields);
    nvx::ReadEnrouteWaypoints(fields);
    // Asks for the second seed's block name, so that seed has a block to match.
    nvx::ReadTerminalWaypoints(fields, "NORTH 1", "Any");
    return 0;
}
