// Unit conversions with the program's own constants (results shown on the map, in the airport
// windows, the printed plan and the logbook depend on them), and two environment lookups.
#pragma once

#include <cstdint>
#include <string>

namespace nvx {

// floor(x + 0.5): halves go up, also for negative values.
int32_t RoundToLong(float x);
// floor(feet / 3.2809).
double FeetToMetres(double feet);
// feet / 6076.131 (not the 6076.115 of NmToFeet).
float FeetToNm(double feet);
double NmToFeet(double nm);
// US gallons into the unit FuelUnit names (floor); gallons unchanged for any other unit.
int32_t ConvertFuelUnits(int32_t gallons);
// The user's documents folder followed by a NUL (callers apply StripNulls); "" when unknown.
std::string GetDocumentsFolder();

} // namespace nvx
