// Map projection between positions and the user-scale coordinates of the map picture Map:
// plate carree around MapCenterLat/MapCenterLon, MapScale picture units per degree of latitude,
// longitudes scaled by the cosine of the point's own latitude (menuRoundWorld checked) or of the
// centre latitude. Reads the map view state (core/state/map_view.h) afresh on every call.
// Failures (a MapScale of 0) go to the caller.
#pragma once

#include <cstdint>

namespace nvx {

// Picture x and y, whole numbers rounded toward minus infinity.
double LonToMapX(double lon, double lat);
double LatToMapY(double lat);
// Where LonToMapX places a longitude: its distance east of the map centre in degrees, folded
// into -180..180 (a point half a world away lands east). The picture's east and west sides meet
// where it jumps, so a line between two points whose values differ by more than 180 runs the long
// way round; MapXEastOfCentre gives x for the unfolded value, to draw such a line to either side.
float LonEastOfCentre(double lon);
double MapXEastOfCentre(double eastDeg, double lat);
// Back-projection; the longitude comes back folded into -180..180.
float MapXToLon(double x, double lat);
float MapYToLat(double y);
// The centre latitude that keeps the picture from extending past a pole.
float ClampCenterLatitude(float centreLat);

// LonToMapX and LatToMapY for the many points of one layer, with the same numbers: what stays
// fixed while the picture is drawn (centre, scale, picture size, the centre latitude's longitude
// factor) is read once. Made inside a repaint, once the picture's size is fixed.
class MapProjector {
  public:
    MapProjector();
    double X(double lon, double lat) const;
    double Y(double lat) const;
    // No position with |lat| <= 90 and |lon| <= 180 projects farther from 0 than this.
    double Reach() const;

  private:
    float LonFactor(double lat) const;

    float centreLat_, centreLon_;
    int32_t scale_;
    bool roundWorld_;
    double halfWidth_, halfHeight_;
    mutable float factorLat_, factor_;
};

} // namespace nvx
