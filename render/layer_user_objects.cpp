// The user's own map objects (database\userObj.txt): lines and filled or outlined polygons in
// their own colour and width, drawn in device pixels straight onto the map picture.
#include <span>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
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

constexpr uint8_t kUserObjectLine = 1;
constexpr uint8_t kUserObjectFilledPolygon = 2;
constexpr float kVertexMarginDeg = 10;

} // namespace

void DrawUserObjects() {
    gui::Surface& map = MapSurface();
    const gui::DrawState saved = map.State();
    std::vector<ShapePoint> points;
    std::vector<gui::PixelPoint> run;

    // Any failure ends the layer: the objects not yet drawn are missing from this repaint.
    try {
        const MapProjector project;
        const PixelConverter pixels(map);
        // Vertices are taken within 10 degrees of longitude of the view; an object is cut where
        // it leaves that span rather than joined across the stretch outside it.
        const EastSpan span = ViewEastSpan(kVertexMarginDeg, map.ScaleWidth());
        ShapeCutter cutter(project, pixels, /*dateLineFaces=*/false);
        for (int32_t i = 0; i <= UserObjectLast; ++i) {
            const ShapeRecord& obj = UserObjectTable[i];
            if (obj.North < ViewSouth || obj.South > ViewNorth) continue;
            if (!ViewCrossesDateLine && (obj.East < ViewWest || obj.West > ViewEast)) continue;

            map.SetDrawStyle(gui::kDrawSolid);
            map.SetDrawWidth(static_cast<int16_t>(obj.LineWidth));
            map.SetForeColor(obj.Colour);
            map.SetFillColor(obj.Colour);
            map.SetFillStyle(obj.Kind == kUserObjectFilledPolygon ? gui::kFillSolid : gui::kFillTransparent);

            points.clear();
            for (int32_t j = 0; j <= obj.LastPointIndex; ++j)
                points.push_back(obj.Points[j]);
            if (obj.Kind == kUserObjectLine) {
                cutter.Cut(points, /*ring=*/false, span,
                           [&](std::span<const gui::PixelPoint> part, std::span<const CutFaces>) {
                               map.Polyline(part);
                           });
            } else if (!points.empty()) {
                // The file repeats the first point at the end; the polygon closes itself.
                cutter.Cut(std::span(points.data(), points.size() - 1), /*ring=*/true, span,
                           [&](std::span<const gui::PixelPoint> part, std::span<const CutFaces> faces) {
                               DrawRingWithoutCuts(map, part, faces, run);
                           });
            }
        }
    } catch (const std::exception&) {
    }

    rt::SkipOnError([&] { map.SetDrawStyle(saved.drawStyle); });
    rt::SkipOnError([&] { map.SetDrawWidth(saved.drawWidth); });
    rt::SkipOnError([&] { map.SetForeColor(saved.foreColor); });
    rt::SkipOnError([&] { map.SetFillColor(saved.fillColor); });
    rt::SkipOnError([&] { map.SetFillStyle(saved.fillStyle); });
}

} // namespace nvx
