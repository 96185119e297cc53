// Layer 4 of the repaint: airspaces by class and the online sectors of the network whose view is
// on. Every gate of the layer lives here; RedrawMap calls it unconditionally. It also rebuilds
// VisibleZones for the live control-zone check.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/table_index.h"
#include "core/ui_utils.h"
#include "platform/gui/surface.h"
#include "platform/rt/numbers.h"
#include "platform/rt/table.h"
#include "render/airspace_shown.h"
#include "render/layers_airspace.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "render/view_longitudes.h"

namespace nvx {

namespace {

constexpr int16_t kControlZoneKind = 7;
constexpr int16_t kSectorKind = 20;
constexpr int16_t kRangeControlZonesMax = 300; // drawn up to and including
constexpr int16_t kRangeFirstGroupBelow = 1000;
constexpr int16_t kDotWidth = 7;
constexpr int16_t kSectorDotWidthFar = 5;
constexpr int16_t kZoomLevelFar = 19; // 2000 NM and out
constexpr float kSectorMarginDeg = 10;

enum class StyleGroup { kControlZone, kFirst, kSecond };

// Class code -> style group (1..12 as the airspace class menu orders them; others: second).
StyleGroup GroupOf(int16_t kind) {
    switch (kind) {
    case 3:  // ARTCC
    case 4:  // ACC
    case 6:  // CTA
    case 10: // RA
    case 11: // TCA
        return StyleGroup::kFirst;
    case kControlZoneKind:
        return StyleGroup::kControlZone;
    default:
        return StyleGroup::kSecond;
    }
}

// GDI point buffer reused for every record; a 5002nd point raises error 9.
using PointBuffer = rt::FixedTable<gui::PixelPoint, 0, 5000>;

PointBuffer& Buffer() {
    static PointBuffer buffer;
    return buffer;
}

// Projects points 0..last into the buffer, whether or not the record is drawn afterwards.
void ProjectBoundary(const MapProjector& project, const PixelConverter& pixels, const AirspaceRecord& rec) {
    PointBuffer& buf = Buffer();
    for (int32_t j = 0; j <= rec.LastPointIndex; ++j) {
        const ShapePoint& p = rec.Points[j];
        gui::PixelPoint& px = buf[j];
        px.x = rt::CLng(pixels.X(project.X(p.Lon, p.Lat)));
        px.y = rt::CLng(pixels.Y(project.Y(p.Lat)));
    }
}

// True when projecting the record cannot fail: its points are there and fit the buffer, each is a
// real position, and the view's scale keeps every real position within the pixel numbers. Such a
// boundary is projected only when it is drawn; any other goes first, where it may end the layer.
bool ProjectionCannotFail(const AirspaceRecord& rec, bool realPositionsFit) {
    if (!realPositionsFit || rec.LastPointIndex > PointBuffer::upper) return false;
    for (int32_t j = 0; j <= rec.LastPointIndex; ++j) {
        const ShapePoint& p = rec.Points[j];
        if (!(std::fabs(p.Lat) <= 90 && std::fabs(p.Lon) <= 180)) return false;
    }
    return true;
}

bool RealPositionsFit(const MapProjector& project, const PixelConverter& pixels) {
    const double reach = project.Reach();
    constexpr double kLimit = 2e9; // CLng's range, with room to spare
    return std::fabs(pixels.X(reach)) < kLimit && std::fabs(pixels.Y(reach)) < kLimit;
}

// True when an edge of the boundary (the closing one too) runs over the meridian where the map
// folds its longitudes: drawn as one polygon, its two sides would be joined across the picture.
bool CrossesFold(const AirspaceRecord& rec) {
    const double centre = MapCenterLon;
    double first = 0, previous = 0;
    for (int32_t j = 0; j <= rec.LastPointIndex; ++j) {
        const double east = FoldedDeg(double(rec.Points[j].Lon) - centre);
        if (j == 0)
            first = east;
        else if (std::fabs(east - previous) > 180)
            return true;
        previous = east;
    }
    return rec.LastPointIndex > 0 && std::fabs(first - previous) > 180;
}

// One polygon on Map from the projected points 0..last; a boundary over the fold as its parts on
// either side, with no outline along the fold.
void DrawProjected(gui::Surface& map, const MapProjector& project, const PixelConverter& pixels,
                   const AirspaceRecord& rec) {
    if (rec.LastPointIndex < 0) return;
    if (!CrossesFold(rec)) {
        map.Polygon(
            std::span<const gui::PixelPoint>(&Buffer()[0], static_cast<size_t>(rec.LastPointIndex) + 1));
        return;
    }
    std::vector<ShapePoint> points;
    for (int32_t j = 0; j <= rec.LastPointIndex; ++j)
        points.push_back(rec.Points[j]);
    std::vector<gui::PixelPoint> run;
    ShapeCutter(project, pixels, /*dateLineFaces=*/false)
        .Cut(points, /*ring=*/true, EastSpan{},
             [&](std::span<const gui::PixelPoint> part, std::span<const CutFaces> faces) {
                 DrawRingWithoutCuts(map, part, faces, run);
             });
}

void DrawDot(gui::Surface& map, const AirspaceRecord& rec) {
    map.PSet(static_cast<float>(LonToMapX(rec.RefLon, rec.RefLat)),
             static_cast<float>(LatToMapY(rec.RefLat)));
}

void SetStyle(gui::Surface& map, gui::Color outline, int16_t width, int16_t drawStyle, int16_t fillStyle,
              std::optional<gui::Color> fill) {
    map.SetForeColor(outline);
    map.SetDrawWidth(width);
    map.SetDrawStyle(drawStyle);
    map.SetFillStyle(fillStyle);
    if (fill) map.SetFillColor(*fill);
}

bool ReferenceInView(const AirspaceRecord& rec) {
    if (!(ViewSouth < rec.RefLat && rec.RefLat < ViewNorth)) return false;
    if (ViewCrossesDateLine) return rec.RefLon > ViewWest || rec.RefLon < ViewEast;
    return ViewWest < rec.RefLon && rec.RefLon < ViewEast;
}

bool SectorReferenceInView(const AirspaceRecord& rec) {
    const float m = kSectorMarginDeg;
    if (!(ViewSouth - m < rec.RefLat && rec.RefLat < ViewNorth + m)) return false;
    if (ViewCrossesDateLine) return !(rec.RefLon <= ViewWest - m && rec.RefLon >= ViewEast + m);
    return ViewWest - m < rec.RefLon && rec.RefLon < ViewEast + m;
}

void DrawSectors(gui::Surface& map, const MapProjector& project, const PixelConverter& pixels,
                 rt::FixedTable<AirspaceRecord, 0, 500>& table, int32_t last) {
    for (int32_t i = 0; i <= last; ++i) {
        const AirspaceRecord& rec = table[i];
        if (rec.Kind != kSectorKind) continue;
        SetStyle(map, ColorOnlineFir, 1, gui::kDrawSolid, gui::kFillTransparent, ColorOnlineFir);
        if (!SectorReferenceInView(rec)) continue;
        const bool staffed =
            (ShowIvaoAirspace && rec.IvaoActive != 0) || (ShowVatsimAirspace && rec.VatsimActive != 0);
        if (staffed) {
            map.SetFillStyle(gui::kFillDownwardDiagonal);
            map.SetDrawWidth(2);
        } else {
            map.SetFillStyle(gui::kFillTransparent);
        }
        if (rec.LastPointIndex <= 1) continue;
        ProjectBoundary(project, pixels, rec);
        DrawProjected(map, project, pixels, rec);
        map.SetDrawWidth(ZoomLevel >= kZoomLevelFar ? kSectorDotWidthFar : kDotWidth);
        map.SetForeColor(ColorHighlight);
        DrawDot(map, rec);
        map.Print("   " + rec.Text1); // Text1 holds the sector ident
    }
}

} // namespace

void DrawAirspaces() {
    gui::Surface& map = MapSurface();
    // Not restored when a record fails part-way (the failure ends the layer).
    const int16_t savedDrawStyle = map.DrawStyle();
    const int16_t savedDrawWidth = map.DrawWidth();
    const int16_t savedFillStyle = map.FillStyle();
    const gui::Color savedFillColor = map.FillColor();

    VisibleZoneCount = 0;
    VisibleZones.redim(0);

    const int16_t range = RangeNM();
    const bool onlineView = ShowIvaoAirspace || ShowVatsimAirspace;
    const bool listZones = MenuChecked(MapMenu::MenuViolation);
    // The view and the picture's scale do not change while the layer is drawn.
    const MapProjector project;
    const PixelConverter pixels(map);
    const bool realPositionsFit = RealPositionsFit(project, pixels);

    // Every record whose reference point may pass ReferenceInView.
    const std::vector<int32_t> candidates = IndexCandidates(
        IndexedTable::kAirspaces,
        GeoQuery::Window(ViewSouth, ViewNorth, ViewWest, ViewEast, ViewCrossesDateLine, /*marginDeg=*/0));
    for (int32_t i : candidates) {
        const AirspaceRecord& rec = AirspaceTable[i];
        if (!AirspaceShown(rec)) continue;
        if (!ReferenceInView(rec)) continue;
        if (listZones && rec.Kind == kControlZoneKind) {
            ControlZoneRef ref;
            ref.ZoneIndex = i;
            ref.ZoneName = rec.Text3; // the airspace name
            ref.UpperLimit = UpperLimitFeet(rec.Text11);
            VisibleZones.push_back(ref);
            ++VisibleZoneCount;
        }
        // Every accepted record is projected, also one that its group then leaves undrawn, unless
        // its projection cannot fail: then only a drawn one is.
        const bool projectedFirst = !ProjectionCannotFail(rec, realPositionsFit);
        if (projectedFirst) ProjectBoundary(project, pixels, rec);
        const auto draw = [&] {
            if (!projectedFirst) ProjectBoundary(project, pixels, rec);
            DrawProjected(map, project, pixels, rec);
        };
        switch (GroupOf(rec.Kind)) {
        case StyleGroup::kControlZone:
            SetStyle(map, ColorControlZone, 1, gui::kDrawDot, gui::kFillUpwardDiagonal, ColorControlZone);
            if (range > kRangeControlZonesMax) continue;
            draw();
            map.SetDrawWidth(kDotWidth);
            DrawDot(map, rec);
            break;
        case StyleGroup::kFirst:
            if (onlineView) continue;
            SetStyle(map, ColorAirspace1, 2, gui::kDrawSolid, gui::kFillTransparent, std::nullopt);
            if (range >= kRangeFirstGroupBelow) continue;
            draw();
            map.SetForeColor(ColorHighlight);
            map.SetDrawWidth(kDotWidth);
            DrawDot(map, rec);
            break;
        case StyleGroup::kSecond:
            if (onlineView) continue;
            SetStyle(map, ColorAirspace2, 2, gui::kDrawSolid, gui::kFillTransparent, std::nullopt);
            draw();
            map.SetForeColor(ColorHighlight);
            map.SetDrawWidth(kDotWidth);
            DrawDot(map, rec);
            break;
        }
    }

    if (ShowIvaoAirspace) DrawSectors(map, project, pixels, IvaoFirTable, IvaoFirLast);
    if (ShowVatsimAirspace) DrawSectors(map, project, pixels, VatsimFirTable, VatsimFirLast);

    map.SetDrawStyle(savedDrawStyle);
    map.SetDrawWidth(savedDrawWidth);
    map.SetFillStyle(savedFillStyle);
    map.SetFillColor(savedFillColor);
}

} // namespace nvx
