/*
 * Storage and start values of the settings read elsewhere.
 */
#include "core/globals.h"

namespace nvx {

int16_t DecimalMinutes = 1;
uint8_t FuelUnit = 2;

} // namespace nvx
