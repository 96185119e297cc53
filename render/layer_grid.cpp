// The latitude/longitude graticule: 13 parallels and 49 meridians around the map centre at a
// spacing chosen from the map scale, labelled at the right and bottom edges.
#include <array>
#include <cmath>

#include "core/coord_text.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "platform/gui/surface.h"
#include "platform/rt/numbers.h"
#include "render/layers_areas.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

// Grid spacing by scale: the first row whose scale limit the map scale reaches wins.
struct GridSpacingRow {
    int32_t maxMapScale;
    int32_t spacingDeg;
};
constexpr std::array<GridSpacingRow, 3> kGridSpacing{{{500, 10}, {1000, 5}, {2000, 2}}};
constexpr int32_t kFinestSpacingDeg = 1;

constexpr int kParallelsEachSide = 6;
constexpr int kMeridiansEachSide = 24;
// Parallels end short of the right edge, leaving room for their labels.
constexpr float kParallelEndInset = 500;
constexpr float kLabelRaise = 100;
constexpr float kMeridianLabelInsetY = 200;
constexpr float kMeridianLabelShiftX = 200;

int32_t GridSpacingForScale(int32_t mapScale) {
    for (const GridSpacingRow& row : kGridSpacing)
        if (mapScale <= row.maxMapScale) return row.spacingDeg;
    return kFinestSpacingDeg;
}

} // namespace

// No error handling of its own: a failure ends the grid where it happened and leaves the drawing
// state as the grid had set it (the repaint goes on with its next layer).
void DrawLatLonGrid() {
    gui::Surface& map = MapSurface();
    const std::string savedFontName = map.FontName();
    const float savedFontSize = map.FontSize();
    map.SetDrawWidth(1);
    map.SetDrawStyle(LatLonGridOption);
    map.SetForeColor(ColorLatLon);
    map.SetFontName("Small Fonts");
    map.SetFontSize(7);
    map.SetFontBold(true);

    const int32_t spacing = GridSpacingForScale(MapScale);
    // Range-checked: a centre out of range ends the grid with an overflow instead of a garbage
    // integer.
    const int32_t baseLat = rt::CLng(std::floor(MapCenterLat));
    const int32_t baseLon = rt::CLng(std::floor(MapCenterLon));

    // Parallels, index 0 the southernmost; not folded at the poles, only their labels are.
    std::array<int32_t, 2 * kParallelsEachSide + 1> parallels{};
    const float lineEnd = map.Width() - kParallelEndInset;
    auto drawParallel = [&](int32_t lat, double y) {
        map.Line(0, static_cast<float>(y), lineEnd, static_cast<float>(y));
        map.SetCurrentY(map.CurrentY() - kLabelRaise);
        float labelLat = static_cast<float>(lat);
        map.Print(FormatGridLat(labelLat));
    };
    for (int n = 0; n <= kParallelsEachSide; ++n) {
        const int32_t north = baseLat + n * spacing;
        const double yNorth = LatToMapY(north);
        parallels[kParallelsEachSide + n] = north;
        const int32_t south = baseLat - n * spacing;
        const double ySouth = LatToMapY(south);
        parallels[kParallelsEachSide - n] = south;
        if (yNorth > 0) drawParallel(north, yNorth);
        if (ySouth < map.ScaleHeight()) drawParallel(south, ySouth);
    }

    // Meridians as polylines through the parallels, so they follow the projection's latitude
    // dependence; each is labelled under its first point from the south above the bottom edge.
    const float height = map.Height();
    auto drawMeridian = [&](int32_t lon) {
        map.SetCurrentX(static_cast<float>(LonToMapX(lon, parallels[0])));
        map.SetCurrentY(static_cast<float>(LatToMapY(parallels[0])));
        double labelX = 0;
        for (size_t k = 1; k < parallels.size(); ++k) {
            const double x = LonToMapX(lon, parallels[k]);
            const double y = LatToMapY(parallels[k]);
            map.LineTo(static_cast<float>(x), static_cast<float>(y));
            if (labelX == 0 && y < height) labelX = x;
        }
        map.SetCurrentY(height - kMeridianLabelInsetY);
        map.SetCurrentX(static_cast<float>(labelX - kMeridianLabelShiftX));
        map.Print(FormatGridLon(static_cast<float>(lon)));
    };
    for (int n = 0; n <= kMeridiansEachSide; ++n) {
        drawMeridian(baseLon + n * spacing);
        drawMeridian(baseLon - n * spacing);
    }

    map.SetDrawStyle(gui::kDrawSolid);
    map.SetFontName(savedFontName);
    map.SetFontSize(savedFontSize);
    map.SetFontBold(false);
}

} // namespace nvx
