// Settings values that the shared core functions read at every call. The settings file reader
// (ReadIni) sets them; declared here so the shared functions do not depend on the reader.
#pragma once

#include <cstdint>

namespace nvx {

// DECSEC=: non-zero shows coordinates as degrees and decimal minutes, 0 as degrees, minutes, seconds.
extern int16_t DecimalMinutes;
// FUEL=: 0 gallons, 1 pounds, 2 kilograms, 3 litres; any other value counts as gallons.
extern uint8_t FuelUnit;

} // namespace nvx
