#include "render/view_longitudes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/projection.h"
#include "core/state/map_view.h"
#include "core/ui_utils.h"
#include "platform/rt/numbers.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

// How far inside the fold a point on it is placed, so that the projection puts it on the side of
// the part it belongs to rather than on the other edge of the world.
constexpr double kInsideFoldDeg = 1e-3;
// Within this much of 180 degrees a longitude lies on the date line.
constexpr double kDateLineToleranceDeg = 0.001;

} // namespace

CutFaces DateLineFace(double lon) {
    if (lon >= 180 - kDateLineToleranceDeg) return kFaceDateLineEast;
    if (lon <= -180 + kDateLineToleranceDeg) return kFaceDateLineWest;
    return kFaceNone;
}

EastSpan ViewEastSpan(double marginDeg, float pictureWidth) {
    EastSpan span;
    const double centre = MapCenterLon;
    if (!std::isfinite(centre)) return span;
    // The view window's sides east of the centre: the west one in -360..0, the east one in 0..360.
    double west = double(ViewWest) - centre, east = double(ViewEast) - centre;
    west -= 360 * std::ceil(west / 360);
    east -= 360 * std::floor(east / 360);
    // Half the picture's width in degrees of longitude where a degree is narrowest.
    const double lat = menuRoundWorldChecked
                           ? std::max(std::fabs(double(ViewNorth)), std::fabs(double(ViewSouth)))
                           : double(MapCenterLat);
    const double factor = std::cos(DegToRad(lat));
    double half = 180;
    if (MapScale > 0 && factor > 0)
        half = std::min(180.0, pictureWidth / 2.0 / (double(MapScale) * factor) + 0.5);
    if (!(half >= 0)) half = 180;
    double lo = -half, hi = half;
    if (std::isfinite(west)) lo = std::min(lo, west);
    if (std::isfinite(east)) hi = std::max(hi, east);
    span.lo = std::max(-180.0, lo - marginDeg);
    span.hi = std::min(180.0, hi + marginDeg);
    return span;
}

LonRanges AbsoluteRanges(const EastSpan& span, double centreLon) {
    LonRanges out;
    if (!(span.lo <= span.hi) || !std::isfinite(centreLon)) return out;
    if (span.hi - span.lo >= 360) {
        out.range[0] = {-180, 180};
        out.count = 1;
        return out;
    }
    double west = centreLon + span.lo, east = centreLon + span.hi;
    const double shift = 360 * std::floor((west + 180) / 360);
    west -= shift;
    east -= shift;
    if (east <= 180) {
        out.range[0] = {west, east};
        out.count = 1;
    } else {
        out.range[0] = {west, 180};
        out.range[1] = {-180, east - 360};
        out.count = 2;
    }
    return out;
}

bool BoxReaches(double west, double east, const LonRanges& ranges) {
    for (int r = 0; r < ranges.count; ++r)
        if (!(east < ranges.range[r].west || west > ranges.range[r].east)) return true;
    return false;
}

void DrawRingWithoutCuts(gui::Surface& map, std::span<const gui::PixelPoint> ring,
                         std::span<const CutFaces> faces, std::vector<gui::PixelPoint>& run) {
    const size_t count = ring.size();
    const auto isCut = [&](size_t i, size_t j) { return (faces[i] & faces[j]) != 0; };
    size_t firstCut = count;
    for (size_t i = 0; count >= 2 && i < count && firstCut == count; ++i)
        if (isCut(i, (i + 1) % count)) firstCut = i;
    if (firstCut == count) {
        map.Polygon(ring);
        return;
    }
    if (map.FillStyle() != gui::kFillTransparent) {
        struct PenBack {
            gui::Surface& map;
            int16_t style;
            ~PenBack() { map.SetDrawStyle(style); }
        } penBack{map, map.DrawStyle()};
        map.SetDrawStyle(gui::kDrawInvisible);
        map.Polygon(ring);
    }
    // The outline in runs between the cuts, starting just after the first.
    run.clear();
    for (size_t k = 1; k <= count; ++k) {
        const size_t i = (firstCut + k) % count, j = (i + 1) % count;
        if (run.empty()) run.push_back(ring[i]);
        if (isCut(i, j)) {
            if (run.size() >= 2) map.Polyline(run);
            run.clear();
            continue;
        }
        run.push_back(ring[j]);
    }
    if (run.size() >= 2) map.Polyline(run);
}

ShapeCutter::ShapeCutter(const MapProjector& project, const PixelConverter& pixels, bool dateLineFaces)
    : project_(project), pixels_(pixels), dateLineFaces_(dateLineFaces), centre_(MapCenterLon) {}

void ShapeCutter::CutWorld(std::span<const ShapePoint> points, bool ring, const EastSpan& span, int world) {
    xy_.clear();
    faces_.clear();
    runs_.clear();
    minU_ = std::numeric_limits<double>::infinity();
    maxU_ = -minU_;
    const double shift = 360.0 * world;
    const bool loOnFold = span.lo <= -180, hiOnFold = span.hi >= 180;

    // The points in order, each with its u continued from the one before. A ring that comes back
    // to its first point a world further on circles a pole: it goes on to that point, to the pole,
    // along it back to where it started (unless its points already run along the pole), and closes.
    const int32_t count = static_cast<int32_t>(points.size());
    int32_t i = 0, closing = 0; // closing: the points after the shape's own, 0 until they are known
    double u = 0, east = 0, lat = 0, latSum = 0;
    bool started = false, roundPole = false;
    struct Extra {
        double lat, u;
    } extra[3];
    int32_t extras = 0;
    double firstU = 0, firstEast = 0, firstLat = 0;
    float firstLon = 0;
    const auto next = [&](CutInput& out, int32_t& index) {
        while (i < count) {
            const ShapePoint& p = points[size_t(i++)];
            // No position (a damaged record): left out, as a point the map cannot place.
            if (!std::isfinite(p.Lat) || !(std::fabs(p.Lon) <= 540)) continue;
            const double e = FoldedDeg(double(p.Lon) - centre_);
            u = started ? u + FoldedDeg(e - east) : e;
            east = e;
            lat = p.Lat;
            if (!started) firstU = u, firstEast = e, firstLat = p.Lat, firstLon = p.Lon, started = true;
            latSum += p.Lat;
            minU_ = std::min(minU_, u), maxU_ = std::max(maxU_, u);
            out = {p.Lat, u};
            index = i - 1;
            return true;
        }
        if (!ring || !started) return false;
        if (closing == 0) {
            closing = 1;
            const double back = u + FoldedDeg(firstEast - east);
            if (std::fabs(std::round((back - firstU) / 360)) == 1) {
                const double pole = latSum < 0 ? -90 : 90;
                if (!(lat == pole && u == back)) {
                    extra[extras++] = {firstLat, back};
                    extra[extras++] = {pole, back};
                }
                extra[extras++] = {pole, firstU};
                roundPole = true;
                minU_ = std::min(minU_, back), maxU_ = std::max(maxU_, back);
            }
        }
        if (closing > extras) return false;
        out = {extra[closing - 1].lat, extra[closing - 1].u};
        index = count + closing - 1;
        ++closing;
        return true;
    };
    size_t runStart = 0;
    const auto emit = [&](double latOut, double uOut, int32_t index, CutPoint kind) {
        double eastOut = uOut - shift;
        const bool own = index >= 0 && index < count;
        CutFaces face = roundPole && std::fabs(latOut) == 90 ? kFacePole : kFaceNone;
        if (index >= 0 && dateLineFaces_) face |= DateLineFace(own ? points[size_t(index)].Lon : firstLon);
        bool onFold = false;
        if (loOnFold && (kind == CutPoint::kLow || eastOut <= -180)) {
            eastOut = -180 + kInsideFoldDeg;
            face |= kFaceFoldWest;
            onFold = true;
        } else if (hiOnFold && (kind == CutPoint::kHigh || eastOut >= 180)) {
            eastOut = 180 - kInsideFoldDeg;
            face |= kFaceFoldEast;
            onFold = true;
        }
        // A point of the shape where it lies takes its own longitude, as the map projects it.
        const double ownEast = own ? FoldedDeg(double(points[size_t(index)].Lon) - centre_) : 0;
        const double lon = own && !onFold && std::fabs(eastOut - ownEast) < 1e-6
                               ? double(points[size_t(index)].Lon)
                               : centre_ + eastOut;
        try {
            const gui::PixelPoint px{rt::CLng(pixels_.X(project_.X(lon, latOut))),
                                     rt::CLng(pixels_.Y(project_.Y(latOut)))};
            xy_.push_back(px);
            faces_.push_back(face);
        } catch (const std::exception&) {
        }
    };
    const auto endRun = [&] {
        if (xy_.size() - runStart >= 2) runs_.push_back({runStart, xy_.size() - runStart});
        runStart = xy_.size();
    };
    CutToRange(ring, span.lo + shift, span.hi + shift, ViewSouth, ViewNorth, next, emit, endRun);
}

} // namespace nvx
