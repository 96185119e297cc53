// The user's own map objects (database\userObj.txt): lines and filled or outlined polygons in
// their own colour and width, drawn in device pixels straight onto the map picture.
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

namespace nvx {

namespace {

constexpr uint8_t kUserObjectLine = 1;
constexpr uint8_t kUserObjectFilledPolygon = 2;
constexpr float kVertexMarginDeg = 10;

} // namespace

void DrawUserObjects() {
    gui::Surface& map = MapSurface();
    const gui::DrawState saved = map.State();
    std::vector<gui::PixelPoint> points;

    // Any failure ends the layer: the objects not yet drawn are missing from this repaint.
    try {
        for (int32_t i = 0; i <= UserObjectLast; ++i) {
            const ShapeRecord& obj = UserObjectTable[i];
            if (obj.North < ViewSouth || obj.South > ViewNorth) continue;
            if (!ViewCrossesDateLine && (obj.East < ViewWest || obj.West > ViewEast)) continue;

            map.SetDrawStyle(gui::kDrawSolid);
            map.SetDrawWidth(static_cast<int16_t>(obj.LineWidth));
            map.SetForeColor(obj.Colour);
            map.SetFillColor(obj.Colour);
            map.SetFillStyle(obj.Kind == kUserObjectFilledPolygon ? gui::kFillSolid : gui::kFillTransparent);

            const float west = ViewWest - kVertexMarginDeg;
            const float east = ViewEast + kVertexMarginDeg;
            points.clear();
            for (int32_t j = 0; j <= obj.LastPointIndex; ++j) {
                const ShapePoint& p = obj.Points[j];
                const bool pass = ViewCrossesDateLine ? (p.Lon > west || p.Lon < east) : (west < p.Lon && p.Lon < east);
                if (!pass) continue;
                points.push_back({rt::CLng(ScaleXToPixels(LonToMapX(p.Lon, p.Lat), map)),
                                  rt::CLng(ScaleYToPixels(LatToMapY(p.Lat), map))});
            }
            if (points.empty()) continue;
            if (obj.Kind == kUserObjectLine) {
                map.Polyline(points);
            } else if (points.size() > 1) {
                // The file repeats the first point at the end; the polygon closes itself.
                map.Polygon(std::span(points.data(), points.size() - 1));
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
