// Airport records of compiled scenery files: the accept rule across scenery layers, the airport's
// entry in BuilderAirports (from the record and the name list), and its children: runways,
// frequencies, parking positions, taxiway points, paths and names, and aprons. Taxiway paths and
// apron vertices go straight to Taxi.nvx and Poly.nvx. Called by ReadBglFile per subsection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbmanager/run_state.h"
#include "platform/rt/binary.h"

namespace dbm {

// Reads `recordCount` airport records from the 1-based position; the data size is not used.
// An airport enters BuilderAirports only once its record has been read completely.
void ReadAirportRecord(RunState& run, rt::ByteReader& file, int64_t position, int32_t recordCount,
                       int32_t dataSize);

struct ParkingFlags {
    uint8_t NameCode = 0;
    uint8_t Type = 0;
    uint8_t AirlineCount = 0;
    int32_t Number = 0;
};
// From the 4 flag bytes in file order.
ParkingFlags UnpackParkingFlags(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);

// The text without its zero characters, blank-trimmed.
std::string StripNulls(std::string_view text);

// MHz from Hz as the builder derives it: the first 6 digits of the decimal text, / 1000.
float FrequencyMHz(int32_t hz);
// floor(elevation / 1000) x 3.2809, to the nearest foot (halves to even).
int32_t ElevationFeet(int32_t elevationMm);

} // namespace dbm
