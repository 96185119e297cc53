// The outline of a hovered airspace or online sector, drawn over the map in the highlight
// colour. The hover calls it when it describes the area; the live tick calls it again after each
// restore of the map, so the outline survives the tick.
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/ui_utils.h"
#include "mapwindow/nvxmap.h"
#include "platform/rt/numbers.h"

namespace nvx {

namespace {

// The point buffer holds 5001 points; a longer record is cut there.
constexpr int32_t kMaxSectorPoints = 5001;

} // namespace

void DrawAtcSector(gui::Surface& map, int32_t index, uint8_t online) {
    const gui::Color foreColor = map.ForeColor();
    const int16_t drawWidth = map.DrawWidth();
    const AirspaceRecord* record = nullptr;
    if (online == 0)
        record = &AirspaceTable[index];
    else if (ShowIvaoAirspace)
        record = &IvaoFirTable[index];
    else if (ShowVatsimAirspace)
        record = &VatsimFirTable[index];
    if (record) {
        const int32_t count = std::min<int32_t>(
            {int32_t(record->LastPointIndex) + 1, int32_t(record->Points.size()), kMaxSectorPoints});
        std::vector<gui::PixelPoint> points;
        points.reserve(size_t(std::max(count, 0)));
        for (int32_t j = 0; j < count; ++j) {
            const ShapePoint& p = record->Points[j];
            points.push_back({rt::CLng(ScaleXToPixels(LonToMapX(p.Lon, p.Lat), map)),
                              rt::CLng(ScaleYToPixels(LatToMapY(p.Lat), map))});
        }
        map.SetForeColor(static_cast<gui::Color>(ColorHighlight));
        if (online != 0) map.SetDrawWidth(1);
        if (!points.empty()) map.Polygon(points);
        if (online == 0) {
            map.SetDrawWidth(1);
            map.PSet(float(LonToMapX(record->RefLon, record->RefLat)), float(LatToMapY(record->RefLat)),
                     static_cast<gui::Color>(ColorHighlight));
        }
    }
    map.SetDrawWidth(drawWidth);
    map.SetForeColor(foreColor);
}

} // namespace nvx

void NvxMap::DrawAtcSector(int32_t index, uint8_t online) {
    nvx::DrawAtcSector(Map->Surface(), index, online);
}
