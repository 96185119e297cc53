#include "procedures/holding_geometry.h"

#include <array>
#include <cmath>

#include "core/geodesy.h"

namespace nvx {

namespace {

// Distances of the table: the leg, or a chord of the half turn as a multiple of its diameter
// (sines of 15, 30, 45, 60 and 75 degrees).
enum Dist : uint8_t { kLeg, kSin15, kSin30, kSin45, kSin60, kSin75, kDiameter };
constexpr std::array<double, 7> kChordFactor = {0, 0.2588, 0.5, 0.7071, 0.866, 0.96593, 1};

struct Step {
    int8_t from;    // point measured from
    int16_t offset; // added to the inbound heading, then folded once
    Dist dist;
};

// Points 2..14 of each reference point.
using Layout = std::array<Step, 13>;
constexpr std::array<Layout, 4> kLayouts = {{
    // 1: the position starts the inbound leg, right turns
    {{{1, 0, kLeg},
      {2, 15, kSin15},
      {2, 30, kSin30},
      {2, 45, kSin45},
      {2, 60, kSin60},
      {2, 75, kSin75},
      {2, 90, kDiameter},
      {8, 180, kLeg},
      {9, 195, kSin15},
      {9, 210, kSin30},
      {9, 225, kSin45},
      {9, 240, kSin60},
      {9, 255, kSin75}}},
    // 2: the position ends the inbound leg, right turns
    {{{1, 15, kSin15},
      {1, 30, kSin30},
      {1, 45, kSin45},
      {1, 60, kSin60},
      {1, 75, kSin75},
      {1, 90, kDiameter},
      {7, 180, kLeg},
      {8, 195, kSin15},
      {8, 210, kSin30},
      {8, 225, kSin45},
      {8, 240, kSin60},
      {8, 255, kSin75},
      {1, 180, kLeg}}},
    // 3: the position ends the outbound leg, right turns
    {{{1, 195, kSin15},
      {1, 210, kSin30},
      {1, 225, kSin45},
      {1, 240, kSin60},
      {1, 255, kSin75},
      {1, -90, kDiameter},
      {7, 0, kLeg},
      {8, 15, kSin15},
      {8, 30, kSin30},
      {8, 45, kSin45},
      {8, 60, kSin60},
      {8, 75, kSin75},
      {1, 0, kLeg}}},
    // 4: the position ends the inbound leg, left turns
    {{{1, -15, kSin15},
      {1, -30, kSin30},
      {1, -45, kSin45},
      {1, -60, kSin60},
      {1, -75, kSin75},
      {1, -90, kDiameter},
      {7, 180, kLeg},
      {8, -195, kSin15},
      {8, -210, kSin30},
      {8, -225, kSin45},
      {8, -240, kSin60},
      {8, -255, kSin75},
      {1, 180, kLeg}}},
}};

// Each point after the one it is measured from.
constexpr std::array<int, 13> kOrderFirst = {2, 8, 9, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14};
constexpr std::array<int, 13> kOrderOthers = {7, 8, 14, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13};

} // namespace

ProcPoint ProcDisplace(float lat0, float lon0, float bearing, float distance) {
    const float k = static_cast<float>(std::atan(1.0) / 45);
    const float kb = k * bearing;
    ProcPoint p;
    p.Lat = static_cast<float>(lat0 + distance * std::cos(static_cast<double>(kb)) / 60);
    const float east = static_cast<float>(distance * std::sin(static_cast<double>(kb)));
    const float meanLat = (p.Lat + lat0) / 2;
    const float km = k * meanLat;
    const double c = std::cos(static_cast<double>(km));
    // No meaningful east step at a pole: the longitude stays.
    p.Lon = std::fabs(meanLat) >= 90 ? lon0 : static_cast<float>(lon0 + east / 60.0 / c);
    return p;
}

void ProcNewPosition(float lat0, float lon0, float bearing, float distance) {
    const ProcPoint p = ProcDisplace(lat0, lon0, bearing, distance);
    ProcLat = p.Lat;
    ProcLon = p.Lon;
}

void ProcPointAt(float originLat, float originLon, float bearing, float distance, int16_t index) {
    ProcPoints[index] = ProcDisplace(originLat, originLon, bearing, distance);
}

HoldingLegs HoldingDimensions(int speedKt, int timeMin) {
    HoldingLegs h;
    h.LegNm = static_cast<float>(speedKt * (timeMin / 4.0) / 60);
    h.RadiusNm = static_cast<float>((timeMin / 4.0) * speedKt / 60 / 3.14159265);
    h.DiameterNm = h.RadiusNm + h.RadiusNm;
    return h;
}

void Makeprocedure(int speedKt, int timeMin, int headingDeg) {
    const HoldingLegs dims = HoldingDimensions(speedKt, timeMin);
    const float H = static_cast<float>(headingDeg);

    ProcPoints[1] = ProcPoint{ProcLat, ProcLon};
    for (int i = 2; i <= 14; ++i)
        ProcPoints[i] = ProcPoint{};
    if (ProcRefPoint < 1 || ProcRefPoint > 4) return;

    const Layout& layout = kLayouts[ProcRefPoint - 1];
    const auto& order = ProcRefPoint == 1 ? kOrderFirst : kOrderOthers;
    for (int point : order) {
        const Step& s = layout[point - 2];
        const float bearing = s.offset == 0 ? H : NormalizeHeading(H + static_cast<float>(s.offset));
        const float distance =
            s.dist == kLeg ? dims.LegNm : static_cast<float>(kChordFactor[s.dist] * dims.DiameterNm);
        const ProcPoint from = ProcPoints[s.from];
        ProcPointAt(from.Lat, from.Lon, bearing, distance, static_cast<int16_t>(point));
    }
}

} // namespace nvx
