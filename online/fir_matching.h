// Lookups of the online readers: a station's airport, an IVAO centre's sector label, and the
// marking of the sector records that the online centres claim. Sector record fields: Text1 ident,
// Text3 name, Text4 alias (VATSIM second ident), Text5 label, Text6 sector code, Text7 / Text8
// IVAO / VATSIM frequency text, Text10 index of the claiming VATSIM centre.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nvx {

// The first airport whose trimmed ident equals ident exactly; -1 when none.
int32_t FindAirportIndex(std::string_view ident);
// The label of the last IVAO sector record with this ident and code; the ident when none.
std::string FindFirSectorName(std::string_view ident, std::string_view sectorCode);
void MatchIvaoCentresToFirs();
void MatchVatsimCentresToFirs();

// A frequency as the sector records keep it: up to seven significant digits, no trailing zeros.
std::string FrequencyText(float mhz);

} // namespace nvx
