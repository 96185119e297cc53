#include "core/projection.h"

#include <algorithm>
#include <cmath>

#include "core/geodesy.h"
#include "core/state/map_view.h"
#include "core/vb_math.h"

namespace nvx {

using vbmath::Div;
using vbmath::Sng;

namespace {

// Longitude scale factor at the reference latitude of a point. The last factor is kept: a
// repaint projects thousands of points with the same centre latitude.
float LonScale(double lat) {
    static float lastRef = 0;
    static float lastScale = 1;
    float ref = menuRoundWorldChecked ? Sng(lat) : MapCenterLat;
    if (ref != lastRef) {
        lastScale = Sng(vbmath::Cos(DegToRad(ref)));
        lastRef = ref;
    }
    return lastScale;
}

// The difference of the centre from a longitude, folded across the date line: a point half a
// world away lands east of the centre.
float FoldedDelta(float centreLon, double lon) {
    float d = Sng(centreLon - lon);
    if (d <= -180) d += 360;
    if (d >= 180) d -= 360;
    return d;
}

double XOfDelta(double halfWidth, float d, int32_t scale, float k) {
    return std::floor(halfWidth - static_cast<double>(d) * scale * k);
}

double FoldedX(double halfWidth, float centreLon, double lon, int32_t scale, float k) {
    return XOfDelta(halfWidth, FoldedDelta(centreLon, lon), scale, k);
}

} // namespace

double LonToMapX(double lon, double lat) {
    const float k = LonScale(lat);
    const double w = MapPicture().ScaleWidth();
    return FoldedX(w / 2, MapCenterLon, lon, MapScale, k);
}

std::optional<FoldCut> FoldCutOf(double latA, double lonA, double latB, double lonB) {
    // Degrees east of the centre, as LonToMapX places them.
    const float eastA = -FoldedDelta(MapCenterLon, lonA), eastB = -FoldedDelta(MapCenterLon, lonB);
    if (std::fabs(eastB - eastA) <= 180) return std::nullopt;
    // b lies on the other side of the fold: a reaches the edge at +-180, b comes in from -+180.
    const float edge = eastB < eastA ? 180.0f : -180.0f;
    const double along = (edge - eastA) / (double(eastB) + 2 * edge - eastA);
    const double lat = latA + along * (latB - latA);
    const float k = LonScale(lat);
    const double halfWidth = MapPicture().ScaleWidth() / 2;
    return FoldCut{static_cast<float>(std::nearbyint(LatToMapY(lat))),
                   static_cast<float>(std::nearbyint(XOfDelta(halfWidth, -edge, MapScale, k))),
                   static_cast<float>(std::nearbyint(XOfDelta(halfWidth, edge, MapScale, k)))};
}

double LatToMapY(double lat) {
    double h = MapPicture().ScaleHeight();
    return std::floor(h / 2 + (MapCenterLat - lat) * MapScale);
}

MapProjector::MapProjector()
    : centreLat_(MapCenterLat), centreLon_(MapCenterLon), scale_(MapScale), roundWorld_(menuRoundWorldChecked),
      halfWidth_(double(MapPicture().ScaleWidth()) / 2), halfHeight_(double(MapPicture().ScaleHeight()) / 2),
      factorLat_(MapCenterLat), factor_(Sng(vbmath::Cos(DegToRad(MapCenterLat)))) {}

float MapProjector::LonFactor(double lat) const {
    if (!roundWorld_) return factor_;
    const float ref = Sng(lat);
    if (ref != factorLat_) {
        factor_ = Sng(vbmath::Cos(DegToRad(ref)));
        factorLat_ = ref;
    }
    return factor_;
}

double MapProjector::Reach() const {
    // |d| of X stays within |centre longitude| + 180 (the fold only shortens it), the factor
    // within 1, and |centre latitude - lat| within |centre latitude| + 90.
    const double degrees = std::max(std::fabs(double(centreLon_)), std::fabs(double(centreLat_))) + 180;
    return std::max(std::fabs(halfWidth_), std::fabs(halfHeight_)) + degrees * std::fabs(double(scale_)) + 2;
}

double MapProjector::X(double lon, double lat) const {
    return FoldedX(halfWidth_, centreLon_, lon, scale_, LonFactor(lat));
}

double MapProjector::Y(double lat) const {
    return std::floor(halfHeight_ + (centreLat_ - lat) * scale_);
}

float MapXToLon(double x, double lat) {
    float k = LonScale(lat);
    double w = MapPicture().ScaleWidth();
    float lon = Sng(MapCenterLon + Div(x - w / 2, static_cast<double>(MapScale) * k));
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    return lon;
}

float MapYToLat(double y) {
    double h = MapPicture().ScaleHeight();
    return Sng(MapCenterLat - Div(y - h / 2, MapScale));
}

float ClampCenterLatitude(float centreLat) {
    float result = centreLat;
    double h = MapPicture().ScaleHeight();
    float top = MapYToLat(0);
    float bottom = MapYToLat(h);
    if (top > 90) result = Sng(90 - Div(h, MapScale) / 2);
    if (bottom < -90) result = Sng(Div(h, MapScale) / 2 - 90);
    return result;
}

} // namespace nvx
