// Latitudes and longitudes as text: the display form (DecimalMinutes chooses degrees-minutes-
// seconds or decimal minutes; the locale's decimal separator), the flight plan file form (always a
// point), the grid labels of the map, and the split form for frmUser's coordinate boxes.
// The degree sign is the Windows-1252 byte 0xB0.
#pragma once

#include <string>

namespace nvx {

// Any failure (a value beyond any position, not a number) gives "".
std::string FormatLatitude(float lat);
std::string FormatLongitude(float lon);
// "N47* 15.00', " form of the simulator's flight plan file.
std::string FormatPlnLatitude(float lat);
std::string FormatPlnLongitude(float lon);
// Folds the caller's latitude across the poles, then "N45", " 00", "S30".
std::string FormatGridLat(float& lat);
// "E008", " 000", "W010" after one fold into -180..180.
std::string FormatGridLon(float lon);
// Fill txtLatNS/Deg/Min/Sec (txtLonEW/Deg/Min/Sec) of frmUser; the last box holds the minute fraction.
void FormatLatText(float lat);
void FormatLonText(float lon);

} // namespace nvx
