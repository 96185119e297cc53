// Fixed name tables that turn the database's small codes into display words: parking names and
// types, frequency kinds, runway surfaces and fuel units. Filled once at the end of a successful
// database load; unfilled entries are "". Also the compass text of runway numbers 37 to 44.
#pragma once

#include <string>
#include <string_view>

#include "platform/rt/table.h"

namespace nvx {

extern rt::FixedTable<std::string, 0, 37> ParkingNames;
extern rt::FixedTable<std::string, 0, 13> ParkingTypeNames;
extern rt::FixedTable<std::string, 0, 12> ComTypeNames;
extern rt::FixedTable<std::string, 0, 256> SurfaceNames;
extern rt::FixedTable<std::string, 0, 3> FuelUnitNames;

void FillParkingNames();
void FillParkingTypeNames();
void FillComTypeNames();
void FillSurfaceNames();
void FillFuelUnitNames();

// "37" -> "N " ... "44" -> "NW", else two blanks; followed by the designator's last character.
std::string RunwayNumberText(std::string_view designator);

} // namespace nvx
