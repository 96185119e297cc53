// Base geography: land and lake polygons with their coast outline, then rivers and other line
// shapes, drawn in device pixels straight onto the map picture.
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

// True when the bounding box of the shape cannot reach the view window (strict comparisons, so
// a box touching an edge is kept); across the date line only latitudes decide.
bool CulledByBounds(const ShapeRecord& s) {
    if (s.North < ViewSouth || s.South > ViewNorth) return true;
    if (!ViewCrossesDateLine && (s.East < ViewWest || s.West > ViewEast)) return true;
    return false;
}

// Within this much of 180 degrees a longitude lies on the date line, where the world's shapes
// are cut in two.
constexpr float kDateLineToleranceDeg = 0.001f;

// +1 or -1 for a longitude on the date line's east (180) or west (-180) face, 0 elsewhere.
int8_t DateLineFace(float lon) {
    if (lon >= 180 - kDateLineToleranceDeg) return 1;
    if (lon <= -180 + kDateLineToleranceDeg) return -1;
    return 0;
}

// Appends the points of a shape that pass the longitude test with margin M, in pixels of Map,
// and, when faces is given, the date-line face of each. A point whose projection fails is left
// out; the rest of the shape goes on.
void CollectPoints(const ShapeRecord& s, float marginDeg, const MapProjector& project, const PixelConverter& pixels,
                   std::vector<gui::PixelPoint>& buffer, std::vector<int8_t>* faces = nullptr) {
    buffer.clear();
    if (faces) faces->clear();
    const float west = ViewWest - marginDeg;
    const float east = ViewEast + marginDeg;
    for (int32_t j = 0; j <= s.LastPointIndex; ++j) {
        rt::SkipOnError([&] {
            const ShapePoint& p = s.Points[j];
            if (ViewCrossesDateLine)
                InView = !(p.Lon <= west && p.Lon >= east);
            else
                InView = west < p.Lon && p.Lon < east;
            if (!InView) return;
            const int32_t x = rt::CLng(pixels.X(project.X(p.Lon, p.Lat)));
            const int32_t y = rt::CLng(pixels.Y(project.Y(p.Lat)));
            buffer.push_back({x, y});
            if (faces) faces->push_back(DateLineFace(p.Lon));
        });
    }
}

// The edge from point i to point j runs along the date line: the cut of a shape that crossed it,
// not a coast.
bool IsDateLineCut(const std::vector<int8_t>& faces, size_t i, size_t j) {
    return faces[i] != 0 && faces[i] == faces[j];
}

// The first `count` points of the buffer as a closed polygon, filled in the current brush and
// outlined in the current pen, except along edges where the shape was cut at the date line:
// there the fill of the two halves meets with no line between them.
void DrawPolygonWithoutCuts(gui::Surface& map, const std::vector<gui::PixelPoint>& buffer,
                            const std::vector<int8_t>& faces, size_t count, std::vector<gui::PixelPoint>& run) {
    const std::span<const gui::PixelPoint> ring(buffer.data(), count);
    size_t firstCut = count;
    for (size_t i = 0; count >= 2 && i < count && firstCut == count; ++i)
        if (IsDateLineCut(faces, i, (i + 1) % count)) firstCut = i;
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
        if (run.empty()) run.push_back(buffer[i]);
        if (IsDateLineCut(faces, i, j)) {
            if (run.size() >= 2) map.Polyline(run);
            run.clear();
            continue;
        }
        run.push_back(buffer[j]);
    }
    if (run.size() >= 2) map.Polyline(run);
}

// Every shape whose box may pass CulledByBounds.
std::vector<int32_t> ShapesNotCulled(IndexedTable table) {
    if (ViewCrossesDateLine) return IndexCandidates(table, GeoQuery::Box(ViewSouth, ViewNorth, -180, 180));
    return IndexCandidates(table, GeoQuery::Box(ViewSouth, ViewNorth, ViewWest, ViewEast));
}

} // namespace

void DrawCoastlines() {
    gui::Surface& map = MapSurface();
    const gui::DrawState saved = map.State();
    std::vector<gui::PixelPoint> buffer, run;
    std::vector<int8_t> faces;
    buffer.reserve(kPointBufferSize);
    faces.reserve(kPointBufferSize);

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

    for (int32_t i : ShapesNotCulled(IndexedTable::kWorldPolygons)) {
        rt::SkipOnError([&] {
            const ShapeRecord& s = WorldPolygonTable[i];
            const bool polar = s.Colour == kSouthPolarShapeId;
            const float margin = polar && southPolarView ? kPolarPointMarginDeg : kPointMarginDeg;
            if (CulledByBounds(s)) return;
            if (s.Kind == 1) {
                map.SetForeColor(ColorRiver);
                map.SetFillColor(ColorRiver);
            } else {
                map.SetForeColor(ColorCoast);
                map.SetFillColor(ColorLand);
            }
            CollectPoints(s, margin, project, pixels, buffer, &faces);
            if (polar) {
                // Points beyond the side edges drop below the picture, so the filled cap closes
                // under the map instead of across it.
                const int32_t widthPx = rt::CLng(ScaleXToPixels(map.ScaleWidth(), map));
                const int32_t heightPx = rt::CLng(ScaleYToPixels(map.ScaleHeight(), map));
                for (gui::PixelPoint& p : buffer)
                    if (p.x <= 0 || p.x >= widthPx) p.y = heightPx + 10;
            }
            // The outline closes itself; the last collected point repeats the first.
            const size_t count = buffer.empty() ? 0 : buffer.size() - 1;
            if (count > 0) DrawPolygonWithoutCuts(map, buffer, faces, count, run);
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
    std::vector<gui::PixelPoint> buffer;
    buffer.reserve(kPointBufferSize);

    rt::SkipOnError([&] { map.SetForeColor(ColorCoast); });
    rt::SkipOnError([&] { map.SetDrawWidth(RiverWidthForRange(RangeNM())); });
    rt::SkipOnError([&] { map.SetDrawStyle(gui::kDrawSolid); });
    const MapProjector project;
    const PixelConverter pixels(map);

    for (int32_t i : ShapesNotCulled(IndexedTable::kWorldLines)) {
        rt::SkipOnError([&] {
            const ShapeRecord& s = WorldLineTable[i];
            if (CulledByBounds(s)) return;
            map.SetForeColor(s.Kind == 1 ? ColorRiver : ColorCoast);
            CollectPoints(s, kPointMarginDeg, project, pixels, buffer);
            if (!buffer.empty()) map.Polyline(buffer);
        });
    }

    rt::SkipOnError([&] { map.SetDrawStyle(saved.drawStyle); });
    rt::SkipOnError([&] { map.SetDrawWidth(saved.drawWidth); });
}

} // namespace nvx
