// Base geography: land and lake polygons with their coast outline, then rivers and other line
// shapes, drawn in device pixels straight onto the map picture.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/table_index.h"
#include "core/settings.h"
#include "core/ui_utils.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "render/layers_areas.h"
#include "render/view_longitudes.h"

namespace nvx {

namespace {

// Shape number of the southern polar land mass, whose sides are folded below the picture.
constexpr int32_t kSouthPolarShapeId = 15970;
constexpr float kPointMarginDeg = 10;
constexpr float kPolarPointMarginDeg = 90;
// Room of the point buffer; a shape with more points in view grows it rather than being cut.
constexpr size_t kPointBufferSize = 15401;

// River widths in pixels by range: wide when close in, hairline on the world views.
int16_t RiverWidthForRange(int32_t rangeNm) {
    if (rangeNm >= 2000) return 1;
    if (rangeNm <= 50) return 3;
    return 2;
}

// True when the bounding box of the shape cannot reach the view (strict comparisons, so a box
// touching an edge is kept): by latitude the view window, by longitude the ranges the view
// reaches (the window, and the picture's own width where that reaches further).
bool CulledByBounds(const ShapeRecord& s, const LonRanges& view) {
    if (s.North < ViewSouth || s.South > ViewNorth) return true;
    return !BoxReaches(s.West, s.East, view);
}

// The readable points of a shape: those past the table's end are left out, the rest still draw.
std::span<const ShapePoint> ReadablePoints(const ShapeRecord& s) {
    const long long count = std::min<long long>(s.LastPointIndex + 1LL, s.Points.upperBound() + 1);
    if (count <= 0) return {};
    return std::span<const ShapePoint>(s.Points.vec().data(), static_cast<size_t>(count));
}

// The end of the view's longitudes that an edge from lonA to lonB passes, going the short way
// round: the east end when it runs east.
enum class ViewEnd : int8_t { kWest, kEast };
ViewEnd EndPassed(float lonA, float lonB) {
    return FoldedDeg(double(lonB) - lonA) >= 0 ? ViewEnd::kEast : ViewEnd::kWest;
}

// The points of the shape within the ranges (the view's longitudes widened by the margin), in
// pixels of Map, and with faces given, their date-line faces; the others are left out and the
// points kept are joined directly. False when that would join two of them across the picture:
// where the shape leaves the ranges by one end and comes back by the other (round the far side of
// the world), or, where the ranges reach the fold (onFold), where two points kept one after the
// other lie on either side of it. Such a shape is cut instead (ShapeCutter). A point whose
// projection fails is left out; the rest of the shape goes on.
bool CollectPoints(std::span<const ShapePoint> points, bool ring, const LonRanges& ranges, bool onFold,
                   double centre, const MapProjector& project, const PixelConverter& pixels,
                   std::vector<gui::PixelPoint>& buffer, std::vector<CutFaces>* faces) {
    buffer.clear();
    if (faces) faces->clear();
    bool anyKept = false, previousKept = false, entered = false;
    ViewEnd firstEntry = ViewEnd::kWest, exit = ViewEnd::kWest;
    float previousLon = 0;
    double lastKeptEast = 0, firstKeptEast = 0;
    for (size_t j = 0; j < points.size(); ++j) {
        const ShapePoint& p = points[j];
        const bool kept = InRanges(p.Lon, ranges);
        if (kept) {
            if (j > 0 && !previousKept) {
                // Back in the view's longitudes: by the end it left by, or round the world.
                const ViewEnd entry =
                    EndPassed(previousLon, p.Lon) == ViewEnd::kEast ? ViewEnd::kWest : ViewEnd::kEast;
                if (anyKept && entry != exit) return false;
                if (!entered) firstEntry = entry, entered = true;
            }
            if (onFold) {
                const double east = FoldedDeg(double(p.Lon) - centre);
                if (anyKept && std::fabs(east - lastKeptEast) > 180) return false;
                if (!anyKept) firstKeptEast = east;
                lastKeptEast = east;
            }
            anyKept = true;
            rt::SkipOnError([&] {
                const int32_t x = rt::CLng(pixels.X(project.X(p.Lon, p.Lat)));
                const int32_t y = rt::CLng(pixels.Y(project.Y(p.Lat)));
                buffer.push_back({x, y});
                if (faces) faces->push_back(DateLineFace(p.Lon));
            });
        } else if (j > 0 && previousKept) {
            exit = EndPassed(previousLon, p.Lon);
        }
        previousKept = kept;
        previousLon = p.Lon;
    }
    if (!ring || !anyKept) return true;
    // Round the end of the list back to its start.
    const bool firstKept = InRanges(points.front().Lon, ranges);
    const ViewEnd closingEnd = EndPassed(previousLon, points.front().Lon);
    if (previousKept && firstKept) return !onFold || std::fabs(firstKeptEast - lastKeptEast) <= 180;
    if (previousKept) return !entered || closingEnd == firstEntry;
    if (firstKept) return (closingEnd == ViewEnd::kEast ? ViewEnd::kWest : ViewEnd::kEast) == exit;
    return !entered || exit == firstEntry;
}

// Every shape whose box may pass CulledByBounds, in table order.
std::vector<int32_t> ShapesNotCulled(IndexedTable table, const LonRanges& view) {
    if (view.count == 0) return {};
    // Two ranges are the two sides of the date line.
    const bool acrossDateLine = view.count == 2;
    return IndexCandidates(table, GeoQuery::Window(ViewSouth, ViewNorth, view.range[0].west,
                                                   view.range[acrossDateLine ? 1 : 0].east, acrossDateLine,
                                                   /*marginDeg=*/0));
}

} // namespace

void DrawCoastlines() {
    gui::Surface& map = MapSurface();
    const gui::DrawState saved = map.State();
    std::vector<gui::PixelPoint> run;

    rt::SkipOnError([&] { map.SetForeColor(ColorCoast); });
    rt::SkipOnError([&] { map.SetDrawWidth(1); });
    rt::SkipOnError([&] { map.SetDrawStyle(gui::kDrawSolid); });
    rt::SkipOnError([&] { map.SetFillStyle(FillLand); });
    rt::SkipOnError([&] { map.SetFillColor(ColorLand); });

    // The polar shape may come back round the pole from far beyond the sides of a view that
    // looks down on Antarctica.
    const bool southPolarView = ViewNorth < 0 && ViewSouth < -70;
    const MapProjector project;
    const PixelConverter pixels(map);
    // Shapes are culled by the longitudes the view reaches; their points are kept up to 10 degrees
    // beyond them (the polar shape's 90 in a polar view), or the shape is cut there where its kept
    // points would be joined across the picture.
    const LonRanges view = AbsoluteRanges(ViewEastSpan(0, map.ScaleWidth()), MapCenterLon);
    const EastSpan span = ViewEastSpan(kPointMarginDeg, map.ScaleWidth());
    const EastSpan polarSpan = ViewEastSpan(kPolarPointMarginDeg, map.ScaleWidth());
    const LonRanges ranges = AbsoluteRanges(span, MapCenterLon);
    const LonRanges polarRanges = AbsoluteRanges(polarSpan, MapCenterLon);
    const bool onFold = ReachesFold(span);
    const bool polarOnFold = ReachesFold(polarSpan);
    ShapeCutter cutter(project, pixels, /*dateLineFaces=*/true);
    std::vector<gui::PixelPoint> buffer;
    std::vector<CutFaces> faces;
    buffer.reserve(kPointBufferSize);
    faces.reserve(kPointBufferSize);

    for (int32_t i : ShapesNotCulled(IndexedTable::kWorldPolygons, view)) {
        rt::SkipOnError([&] {
            const ShapeRecord& s = WorldPolygonTable[i];
            const bool polar = s.Colour == kSouthPolarShapeId;
            if (CulledByBounds(s, view)) return;
            if (s.Kind == 1) {
                map.SetForeColor(ColorRiver);
                map.SetFillColor(ColorRiver);
            } else {
                map.SetForeColor(ColorCoast);
                map.SetFillColor(ColorLand);
            }
            const bool polarView = polar && southPolarView;
            const auto draw = [&](std::span<gui::PixelPoint> part, std::span<const CutFaces> partFaces) {
                if (polar) {
                    // Points beyond the side edges drop below the picture, so the filled cap closes
                    // under the map instead of across it.
                    const int32_t widthPx = rt::CLng(ScaleXToPixels(map.ScaleWidth(), map));
                    const int32_t heightPx = rt::CLng(ScaleYToPixels(map.ScaleHeight(), map));
                    for (gui::PixelPoint& p : part)
                        if (p.x <= 0 || p.x >= widthPx) p.y = heightPx + 10;
                }
                if (!part.empty()) DrawRingWithoutCuts(map, part, partFaces, run);
            };
            const std::span<const ShapePoint> points = ReadablePoints(s);
            if (CollectPoints(points, /*ring=*/true, polarView ? polarRanges : ranges,
                              polarView ? polarOnFold : onFold, MapCenterLon, project, pixels, buffer,
                              &faces)) {
                // The last point collected repeats the first; the outline closes itself.
                const size_t count = buffer.empty() ? 0 : buffer.size() - 1;
                draw(std::span(buffer.data(), count), std::span<const CutFaces>(faces.data(), count));
                return;
            }
            cutter.Cut(points.empty() ? points : points.first(points.size() - 1), /*ring=*/true,
                       polarView ? polarSpan : span, draw);
        });
    }

    rt::SkipOnError([&] { map.SetDrawStyle(saved.drawStyle); });
    rt::SkipOnError([&] { map.SetDrawWidth(saved.drawWidth); });
    rt::SkipOnError([&] { map.SetFillStyle(saved.fillStyle); });
    rt::SkipOnError([&] { map.SetFillColor(saved.fillColor); });

    rt::SkipOnError([] { DrawRivers(); });
}

void DrawRivers() {
    gui::Surface& map = MapSurface();
    const gui::DrawState saved = map.State();

    rt::SkipOnError([&] { map.SetForeColor(ColorCoast); });
    rt::SkipOnError([&] { map.SetDrawWidth(RiverWidthForRange(RangeNM())); });
    rt::SkipOnError([&] { map.SetDrawStyle(gui::kDrawSolid); });
    const MapProjector project;
    const PixelConverter pixels(map);
    const LonRanges view = AbsoluteRanges(ViewEastSpan(0, map.ScaleWidth()), MapCenterLon);
    const EastSpan span = ViewEastSpan(kPointMarginDeg, map.ScaleWidth());
    const LonRanges ranges = AbsoluteRanges(span, MapCenterLon);
    const bool onFold = ReachesFold(span);
    ShapeCutter cutter(project, pixels, /*dateLineFaces=*/false);
    std::vector<gui::PixelPoint> buffer;
    buffer.reserve(kPointBufferSize);

    for (int32_t i : ShapesNotCulled(IndexedTable::kWorldLines, view)) {
        rt::SkipOnError([&] {
            const ShapeRecord& s = WorldLineTable[i];
            if (CulledByBounds(s, view)) return;
            map.SetForeColor(s.Kind == 1 ? ColorRiver : ColorCoast);
            const std::span<const ShapePoint> points = ReadablePoints(s);
            if (CollectPoints(points, /*ring=*/false, ranges, onFold, MapCenterLon, project, pixels, buffer,
                              /*faces=*/nullptr)) {
                if (!buffer.empty()) map.Polyline(buffer);
                return;
            }
            cutter.Cut(points, /*ring=*/false, span,
                       [&](std::span<const gui::PixelPoint> part, std::span<const CutFaces>) {
                           map.Polyline(part);
                       });
        });
    }

    rt::SkipOnError([&] { map.SetDrawStyle(saved.drawStyle); });
    rt::SkipOnError([&] { map.SetDrawWidth(saved.drawWidth); });
}

} // namespace nvx
