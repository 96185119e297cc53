// Writer of the saved holding pattern file (proc.nvx) for tests and fuzz seeds, independent of
// the product's writer.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ProcFixture {
    std::string name = "HOLD";
    int16_t speed = 180, time = 4;
    float circuitNm = 12;
    int16_t heading = 90, radial = 270;
    float refLat = 50, refLon = 8, procLat = 50, procLon = 8;
    std::string refIdent = "FFM", refName = "FRANKFURT";
    float refFreq = 114.2f, distanceNm = 0;
    int16_t refPoint = 1;
};

// count: the leading count; by default the number of records.
inline constexpr int kCountOfRecords = INT_MIN;
std::string ProcFileBytes(const std::vector<ProcFixture>& records, int count = kCountOfRecords);

} // namespace testsupport
