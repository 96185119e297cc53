// The longitudes a view shows, for the layers that draw long stored shapes (land, lakes, rivers,
// user objects, airspace boundaries), and the cutting of those shapes to them.
//
// The map places a longitude by its distance east of the centre, folded into half a world on
// either side (core/projection.h): the picture's east and west sides meet on the meridian half a
// world from the centre. A shape drawn with its points outside the view left out joins the points
// that remain straight across the gap; where the gap runs round the far side of the world (a view
// across 180 degrees, a shape reaching past the fold) that join crosses the picture. Such a shape
// is cut instead: at the view's sides widened by a margin (outside the picture) and at the fold,
// and each part is drawn where it lies. Between two points a shape takes the short way round, as
// the map draws any line between two positions.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gui/surface.h"

namespace nvx {

class MapProjector;
class PixelConverter;
struct ShapePoint;

// Degrees east of the map centre, within -180..180; an end at -180 or 180 lies on the fold.
struct EastSpan {
    double lo = -180, hi = 180;
};

// The longitudes east of the centre that the view window (ViewWest..ViewEast) and the picture
// itself reach, each side widened by marginDeg, within half a world of the centre. The picture's
// width counts at the view's latitude where a degree of longitude is narrowest (with the round
// world, the edge nearer a pole), so no part of the picture lies beyond the span between the
// view's latitudes. Reads the view window, the centre, the scale and the projection switch.
EastSpan ViewEastSpan(double marginDeg, float pictureWidth);

// True when the span reaches the fold on either side.
inline bool ReachesFold(const EastSpan& span) {
    return span.lo <= -180 || span.hi >= 180;
}

// A range of longitude within -180..180.
struct LonRange {
    double west = -180, east = 180;
};

// The span as longitudes: one range, or two where it reaches across the date line.
struct LonRanges {
    LonRange range[2];
    int count = 0;
};
LonRanges AbsoluteRanges(const EastSpan& span, double centreLon);

// True when a box from west to east (longitudes) reaches into one of the ranges; a box that only
// touches a range's end reaches it.
bool BoxReaches(double west, double east, const LonRanges& ranges);
inline bool InRanges(double lon, const LonRanges& ranges) {
    return (ranges.count >= 1 && ranges.range[0].west <= lon && lon <= ranges.range[0].east) ||
           (ranges.count == 2 && ranges.range[1].west <= lon && lon <= ranges.range[1].east);
}

// An angle in degrees folded into -180..180 by one turn at most (enough for positions and the
// differences of two).
inline double FoldedDeg(double deg) {
    if (deg > 180) return deg - 360;
    if (deg < -180) return deg + 360;
    return deg;
}

// Faces of the points of a cut shape, as bits: an edge between two points that share a face runs
// along a cut (the date line where the source cut a shape in two, the fold, the pole where a ring
// round it is closed), not along the shape, and gets no outline.
using CutFaces = uint8_t;
constexpr CutFaces kFaceNone = 0;
constexpr CutFaces kFaceDateLineEast = 1, kFaceDateLineWest = 2;
constexpr CutFaces kFaceFoldEast = 4, kFaceFoldWest = 8;
constexpr CutFaces kFacePole = 16;

// The face of a point of a shape whose source cut it at the date line: on the date line's east
// (180) or west (-180) side, or none.
CutFaces DateLineFace(double lon);

// The ring as one polygon in the map's pen and brush, its outline left out along cuts (see the
// faces above): there the fill of the parts meets with no line between them. run is scratch.
void DrawRingWithoutCuts(gui::Surface& map, std::span<const gui::PixelPoint> ring,
                         std::span<const CutFaces> faces, std::vector<gui::PixelPoint>& run);

// How a point of a cut shape came about: a point of the shape, or made where an edge crosses the
// range's low or high end.
enum class CutPoint : int8_t { kShape, kLow, kHigh };

struct CutInput {
    double lat, u;
};

// Cuts points to lo <= u <= hi: next(point, index) gives each point in order (its latitude and its
// u, degrees east of the centre continued from point to point) and false after the last. A ring is
// closed by the edge from its last point back to its first; a line breaks into runs where it
// leaves the range, endRun() ending each (also an empty one). emit(lat, u, index, kind) takes each
// point of the result in order; index is the one next gave, -1 for a point made at an end. Where a
// ring's result runs along an end of the range (it left the range there and came back there), the
// run passes through latLo..latHi, so that with the round world, where a meridian bends, it stays
// off the picture between the view's latitudes.
template <class Next, class Emit, class EndRun>
void CutToRange(bool ring, double lo, double hi, double latLo, double latHi, Next&& next, Emit&& emit,
                EndRun&& endRun) {
    CutInput first{}, p{}, q{};
    int32_t firstIndex = -1, index = -1;
    if (!next(first, firstIndex)) return;
    bool any = false;
    CutPoint firstKind = CutPoint::kShape, lastKind = CutPoint::kShape;
    double firstLat = 0, lastLat = 0;
    const auto clampLat = [&](double lat) { return lat < latLo ? latLo : (lat > latHi ? latHi : lat); };
    // Points taking a run along an end from lat `from` to lat `to` within the view's latitudes.
    const auto along = [&](CutPoint kind, double from, double to) {
        const double bound = kind == CutPoint::kLow ? lo : hi;
        const double a = clampLat(from), b = clampLat(to);
        if (a != from) emit(a, bound, int32_t{-1}, kind);
        if (b != to && b != a) emit(b, bound, int32_t{-1}, kind);
    };
    const auto put = [&](double lat, double u, int32_t i, CutPoint kind) {
        if (ring && any && kind != CutPoint::kShape && kind == lastKind) along(kind, lastLat, lat);
        emit(lat, u, i, kind);
        if (!any) firstKind = kind, firstLat = lat, any = true;
        lastKind = kind;
        lastLat = lat;
    };
    const auto cross = [&](const CutInput& a, const CutInput& b, CutPoint kind) {
        const double bound = kind == CutPoint::kLow ? lo : hi;
        const double t = (bound - a.u) / (b.u - a.u);
        put(a.lat + t * (b.lat - a.lat), bound, -1, kind);
    };
    const auto inside = [&](double u) { return lo <= u && u <= hi; };
    // The edge from a to b; b itself is put when it lies in the range and putB is set.
    const auto edge = [&](const CutInput& a, const CutInput& b, int32_t bIndex, bool putB) {
        const bool aIn = inside(a.u), bIn = inside(b.u);
        if (bIn) {
            if (!aIn && a.u < lo) cross(a, b, CutPoint::kLow);
            if (!aIn && a.u > hi) cross(a, b, CutPoint::kHigh);
            if (putB) put(b.lat, b.u, bIndex, CutPoint::kShape);
        } else if (aIn) {
            if (b.u < lo) cross(a, b, CutPoint::kLow);
            if (b.u > hi) cross(a, b, CutPoint::kHigh);
            if (!ring) endRun();
        } else if (a.u < lo && b.u > hi) {
            cross(a, b, CutPoint::kLow);
            cross(a, b, CutPoint::kHigh);
            if (!ring) endRun();
        } else if (a.u > hi && b.u < lo) {
            cross(a, b, CutPoint::kHigh);
            cross(a, b, CutPoint::kLow);
            if (!ring) endRun();
        }
    };

    if (inside(first.u)) put(first.lat, first.u, firstIndex, CutPoint::kShape);
    p = first;
    while (next(q, index)) {
        edge(p, q, index, /*putB=*/true);
        p = q;
    }
    if (!ring) {
        endRun();
        return;
    }
    edge(p, first, firstIndex, /*putB=*/false);
    if (any && lastKind != CutPoint::kShape && lastKind == firstKind) along(lastKind, lastLat, firstLat);
}

// Cuts shapes to a span east of the centre and hands each part on in pixels of the map, with the
// face of each point (the points may be changed in place): a ring's parts are rings, a line's are
// runs of two points or more. A ring
// that circles a pole is closed along the pole on the side of its points. Points that are no
// position, or whose pixels overflow, are left out. Made for one layer's drawing (the view does
// not change meanwhile); keeps its buffers from shape to shape.
class ShapeCutter {
  public:
    // dateLineFaces: the shapes' source cut them at the date line, so a point there gets its face.
    ShapeCutter(const MapProjector& project, const PixelConverter& pixels, bool dateLineFaces);

    template <class Part>
    void Cut(std::span<const ShapePoint> points, bool ring, const EastSpan& span, Part&& part) {
        if (!(span.lo <= span.hi) || !std::isfinite(centre_)) return;
        // The span in this world first; the shape's reach beyond the fold shows which others it meets.
        CutWorld(points, ring, span, 0);
        Hand(ring, part);
        if (!(minU_ <= maxU_)) return;
        const double firstWorld = std::ceil((minU_ - span.hi) / 360),
                     lastWorld = std::floor((maxU_ - span.lo) / 360);
        // A shape turning round more often is damaged.
        if (!(std::fabs(firstWorld) <= 2 && std::fabs(lastWorld) <= 2)) return;
        for (int world = int(firstWorld); world <= int(lastWorld); ++world) {
            if (world == 0) continue;
            CutWorld(points, ring, span, world);
            Hand(ring, part);
        }
    }

  private:
    struct Run {
        size_t first, count;
    };
    // The points within span shifted by `world` turns into xy_ and faces_ (and runs_ for a line),
    // noting how far east of the centre they reach (minU_, maxU_).
    void CutWorld(std::span<const ShapePoint> points, bool ring, const EastSpan& span, int world);
    template <class Part> void Hand(bool ring, Part& part) {
        if (ring && !xy_.empty()) part(std::span<gui::PixelPoint>(xy_), std::span<const CutFaces>(faces_));
        for (const Run& r : runs_)
            part(std::span<gui::PixelPoint>(xy_).subspan(r.first, r.count),
                 std::span<const CutFaces>(faces_).subspan(r.first, r.count));
    }

    const MapProjector& project_;
    const PixelConverter& pixels_;
    const bool dateLineFaces_;
    const double centre_;
    double minU_ = 0, maxU_ = 0;
    std::vector<gui::PixelPoint> xy_;
    std::vector<CutFaces> faces_;
    std::vector<Run> runs_;
};

} // namespace nvx
