// Map projection between positions and the user-scale coordinates of the map picture Map:
// plate carree around MapCenterLat/MapCenterLon, MapScale picture units per degree of latitude,
// longitudes scaled by the cosine of the point's own latitude (menuRoundWorld checked) or of the
// centre latitude. Reads the map view state (core/state/map_view.h) afresh on every call.
// Failures (a MapScale of 0) go to the caller.
#pragma once

#include <cstdint>
#include <optional>

namespace nvx {

// Picture x and y, whole numbers rounded toward minus infinity.
double LonToMapX(double lon, double lat);
double LatToMapY(double lat);
// LonToMapX folds longitudes half a world from the map centre (a point half a world away lands
// east): the picture's east and west sides meet at that meridian, and a straight line between
// two positions on either side of it would join them the long way, across the middle of the
// picture. For such a pair, where the line from a to b crosses the fold (its latitude taken
// along the line): the crossing's picture y, and its x at the world's edge on a's side and on b's
// side, to draw the line in two parts, each to the edge on its own side. Nothing for a pair that
// does not cross.
struct FoldCut {
    float y, xA, xB;
};
std::optional<FoldCut> FoldCutOf(double latA, double lonA, double latB, double lonB);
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
