/*
 * Each input is parsed as a plan file, as a libFuzzer entry point. A parse that returns with a
 * record count outside 0 to kPlanFileMaxRecords stops the run with a trap, while an rt::Error
 * thrown by the parser is an accepted outcome.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "planning/plan_reader.h"
#include "platform/rt/error.h"
#include "tests/support/fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        nvx::PlanFileContents c = nvx::ParsePlanFile(std::string_view(reinterpret_cast<const char*>(data), size));
        if (c.recordCount < 0 || c.recordCount > nvx::kPlanFileMaxRecords) __builtin_trap();
    } catch (const rt::Error&) {
    }
    return 0;
}

// The seeds are a full NVX section with two WP lines, one Flightplan waypoint line, and WP lines
// with odd or too few fields.
std::vector<std::string> NvxFuzzSeeds() {
    return {
        "[NVX]\r\nDepartAPCode=KSEA      \r\nDepartNum=0\r\nDepartID=34R\r\nDepartType=Rwy\r\n"
        "DestAPCode=KPDX      \r\nRouteType=1\r\nSID=\r\nSTAR=\r\n"
        "WP=1,VOR,SEA,\"Seattle, WA\",47.4354,-122.3096,116.80,180.0000,-19.000,1,3\r\n"
        "WP=2,Int,AUBRN,AUBRN,47.2000,-122.2000,0.00,170.0000,-19.000,1,5,V23,03000,18000\r\n",
        "[Flightplan]\r\nwaypoint.0=, KSEA, , KSEA, A, N47* 30.00', W122* 15.00', +000433.00,\r\n",
        "WP=7,Int,X,X,1,2,3,4,5,6,7,V1,1,2\r\nWP=3,Fix",
    };
}
