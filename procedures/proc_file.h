// The saved holding patterns, "\user\proc.nvx": a signed 16-bit count, then that many 103-byte
// UserProcedure records, little-endian, no padding. Written by ProcSave and ProcLoad only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/text.h"

namespace nvx {

struct UserProcedure {
    rt::FixedText<40> Name;
    int16_t SpeedKt = 0;
    int16_t TimeMin = 0;
    float CircuitDistanceNm = 0;
    int16_t HeadingDeg = 0;
    int16_t RadialDeg = 0;
    float RefLat = 0;
    float RefLon = 0;
    float ProcLat = 0;
    float ProcLon = 0;
    rt::FixedText<5> RefIdent;
    rt::FixedText<20> RefName;
    float RefFreq = 0;
    float DistanceNm = 0;
    int16_t RefPoint = 0;
};
inline constexpr size_t kUserProcedureSize = 103;

// The file below the program folder.
std::string ProcFilePath();

// All records; a missing file has none. A count that is negative or larger than the records the
// file holds raises rt::Error 62 (the file is damaged) and nothing is returned.
std::vector<UserProcedure> ReadProcedures(std::string_view bytes);
std::vector<UserProcedure> ReadProcFile(const std::string& path);

std::string ProcFileBytes(const std::vector<UserProcedure>& records);
// Creates the missing user folder and replaces the file only by a complete new one; a failure
// raises rt::Error and keeps the old file.
void WriteProcFile(const std::string& path, const std::vector<UserProcedure>& records);

} // namespace nvx
