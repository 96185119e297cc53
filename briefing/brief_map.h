// Shared pieces of the briefing area maps, on the window's picture SIDMap and on the printed
// page: the picture projection (centre of the picture at 3000, 3000; scale in picture units per
// degree of latitude), the one-degree search box around the map's reference point and the label
// texts. The map and route drawing themselves are members of frmSID (brief_map.cpp,
// brief_route_lines.cpp, brief_print_maps.cpp).
#pragma once

#include <cstdint>
#include <string>

class frmSID;
namespace gui {
class Surface;
}

namespace nvx {

// The picture a view draws on: the one Nav points at, which the view sets to SIDMap before it
// draws the map and its route.
gui::Surface& BriefViewPicture(frmSID& window);

// Picture y of a latitude: 3000 + scale x (centreLat - lat), in single precision.
float BriefMapY(float lat, float centreLat, int16_t scale);
// Picture x of a longitude; the degree of longitude is shortened by the cosine of `lat`.
float BriefMapX(float lon, float lat, float centreLon, int16_t scale);

// Strictly less than one degree from the reference point in latitude and in longitude, as plain
// differences of degrees (no wrap at 180).
bool InBriefSearchBox(float lat, float lon, float refLat, float refLon);

// Last index of a table a map loop may read: the count as loaded, but never past the table.
long long BriefLastIndex(long long count, long long upperBound);
// An airport index that lies in the airport table as loaded.
bool BriefAirportValid(int32_t index);

// "ABC 113.90": the trimmed ident, a blank and the frequency as "000.00".
std::string BriefNavaidLabel(const std::string& ident, float mhz);

// The printed map frames (page units): symbols whose centre lies outside are not drawn.
struct BriefFrame {
    float left, top, right, bottom;
    bool Holds(float x, float y) const { return x > left && x <= right && y > top && y <= bottom; }
};
inline constexpr BriefFrame kDepartureFrame{500, 200, 4500, 4200};
inline constexpr BriefFrame kArrivalFrame{500, 4500, 4500, 8500};

} // namespace nvx
