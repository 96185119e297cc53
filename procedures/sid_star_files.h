// The installed SID and STAR files (database\sid.nvx, database\star.nvx) and the procedures of one
// airport read from them into SidStarList. The SID/STAR chooser runs the scan when it loads and
// lists each entry; the plan's SID/STAR insertion reads the chosen entry.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rt/table.h"
#include "platform/rt/text.h"

namespace nvx {

inline constexpr size_t kProcedureHeaderSize = 56;
inline constexpr size_t kProcedurePointSize = 61;
inline constexpr int16_t kMaxAirportProcedures = 500;

struct ProcedurePoint {
    rt::FixedText<5> Kind; // "I", "F", "N", "V"
    rt::FixedText<10> Ident;
    rt::FixedText<20> Text;
    float Latitude = 0;
    float Longitude = 0;
    // Carried as the file holds them.
    std::array<uint8_t, 4> Value1{}, Value2{}, Value3{};
    std::array<uint8_t, 2> Value4{};
    std::array<uint8_t, 4> Value5{};
};

struct SidStarEntry {
    rt::FixedText<10> Airport; // as stored, not trimmed
    rt::FixedText<5> Runway;   // "00..." serves any runway
    rt::FixedText<40> Name;
    uint8_t PointCount = 0;
    // 0: the departure end, 1..PointCount the file's points, PointCount + 1 the destination end.
    rt::Table<ProcedurePoint> Points;
};

// Entries 1..SidStarCount: the procedures of the airport last scanned, in file order.
extern rt::FixedTable<SidStarEntry, 0, kMaxAirportProcedures> SidStarList;
extern int16_t SidStarCount;
extern bool SidStarFound;
// More procedures of the airport stood in the file than the table holds (the rest is not read).
extern bool SidStarListFull;
// Set by the chooser, read by the SID/STAR insertion.
extern int16_t SelectedSidStar;
extern std::string SelectedSidStarName;

// Called for each stored entry: its index, runway and name (trimmed).
using ListProcedure = std::function<void(int16_t index, const std::string& runway, const std::string& name)>;

// Scans star.nvx for the destination airport when starRequested, else sid.nvx for the departure
// airport. A missing or short file ends the scan with what was read completely.
void ReadAirportProcedures(bool starRequested, const ListProcedure& list = {});
// The same scan over file bytes, for one airport code (trimmed) and the two end positions.
void ReadProceduresFrom(std::string_view fileBytes, const std::string& airportCode, float departureLat,
                        float departureLon, float destinationLat, float destinationLon,
                        const ListProcedure& list = {});

} // namespace nvx
