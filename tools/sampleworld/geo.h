// Small flat-earth helpers for placing generated objects; accuracy is not needed here.
#pragma once

#include <cmath>

namespace sampleworld {

constexpr double kPi = 3.14159265358979323846;
inline double Rad(double deg) {
    return deg * kPi / 180.0;
}
inline double Deg(double rad) {
    return rad * 180.0 / kPi;
}

struct LatLon {
    double lat = 0;
    double lon = 0;
};

// Brings any longitude into [-180, 180), so that a difference across the antimeridian takes the
// short way round.
inline double WrapLon(double lon) {
    while (lon >= 180.0)
        lon -= 360.0;
    while (lon < -180.0)
        lon += 360.0;
    return lon;
}

// The point distNm away on bearingDeg (true).
inline LatLon Offset(LatLon p, double bearingDeg, double distNm) {
    // One NM is taken as 1/60 of a degree of latitude. The east–west step is divided by the cosine
    // of the mean latitude. For example, 60 NM east from latitude 60 moves the longitude by 2°.
    double lat = p.lat + distNm / 60.0 * std::cos(Rad(bearingDeg));
    if (lat > 89.5) lat = 89.5;
    if (lat < -89.5) lat = -89.5;
    // Latitude is clamped to ±89.5 and the cosine floored at 0.05, so near a pole one NM never
    // moves the longitude by more than 20/60 of a degree.
    double c = std::cos(Rad((p.lat + lat) / 2));
    if (c < 0.05) c = 0.05;
    return {lat, WrapLon(p.lon + distNm / 60.0 * std::sin(Rad(bearingDeg)) / c)};
}

inline double DistanceNm(LatLon a, LatLon b) {
    // An equirectangular estimate, using the same flat scaling as Offset.
    double dLon = WrapLon(b.lon - a.lon) * std::cos(Rad((a.lat + b.lat) / 2));
    return 60.0 * std::hypot(b.lat - a.lat, dLon);
}

inline double BearingDeg(LatLon a, LatLon b) {
    double dLon = WrapLon(b.lon - a.lon) * std::cos(Rad((a.lat + b.lat) / 2));
    // atan2 of east over north puts 0 at north and increases clockwise. Negative results are
    // shifted into [0, 360).
    double brg = Deg(std::atan2(dLon, b.lat - a.lat));
    return brg < 0 ? brg + 360.0 : brg;
}

// Returns the smaller angle between two bearings, in [0, 180]. For example, 350 and 10 give 20.
inline double AngleDiff(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

} // namespace sampleworld
