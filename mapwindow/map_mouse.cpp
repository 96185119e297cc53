// Mouse on the map picture: a right click sets the direct-to point while direct-to mode is on, a
// left press starts a dotted XOR rubber band, and its release recentres the map on the middle of
// the band and, for a band taller than 200 map units, zooms to it. Moving the mouse records its
// position for the hover and shows the layer column near the left edge.
#include <cmath>

#include "core/magvar.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "online/track_layers.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "simlink/replay.h"

namespace {

// A band must be taller than this (map units) to zoom; a shorter one only recentres.
constexpr float kZoomBoxMinHeight = 200;
// Radius of the mark drawn at a picked direct-to point, map units.
constexpr float kPickMarkRadius = 50;

} // namespace

void NvxMap::DrawZoomBox() {
    gui::Surface& s = Map->Surface();
    s.SetDrawWidth(1);
    s.Line(ZoomBoxStartX, ZoomBoxStartY, ZoomBoxEndX, ZoomBoxEndY, std::nullopt, gui::LineShape::kBox);
    s.Line(ZoomBoxStartX, ZoomBoxStartY, ZoomBoxEndX, ZoomBoxEndY);
    Map->update();
}

void NvxMap::Map_MouseDown(int Button, int Shift, float X, float Y) {
    if (nvx::SimConnected && Button == 1 && Shift == 1) {
        if (nvx::Hooks().TuneRadioFromMap) nvx::Hooks().TuneRadioFromMap(X, Y);
        nvx::FocusMapOrSkip();
        return;
    }
    if (Button == 2 && nvx::Hooks().UserWaypointPick && nvx::Hooks().UserWaypointPick(X, Y)) return;
    if (Button == 2 && nvx::DirectToMode) {
        nvx::DirectToOriginLat = nvx::AircraftLat;
        nvx::DirectToOriginLon = nvx::AircraftLon;
        const float lat = nvx::MapYToLat(Y);
        nvx::DirectToPoint = {lat, nvx::MapXToLon(X, lat)};
        Map->Surface().Circle(X, Y, kPickMarkRadius, static_cast<gui::Color>(ColorHighlight));
        nvx::RedrawMap();
        nvx::FocusMapOrSkip();
        return;
    }
    if (Button == 2) nvx::FocusMapOrSkip();
    if (nvx::SimConnected && Button == 2 && Shift == 4 && nvx::Hooks().MoveSimAircraft)
        nvx::Hooks().MoveSimAircraft(X, Y);
    // A track label under the click takes it; the plan steps still reset the table afterwards.
    const bool trackHit = Button == 2 && nvx::TrackRightClick(pnlFlightplan->isVisible(), X, Y);
    if (nvx::Hooks().PlanMapMouseDown && nvx::Hooks().PlanMapMouseDown(X, Y, Button, Shift, trackHit)) return;
    if (trackHit) return;
    if (rbnMeasure->Value()) return MeasureStart(X, Y);

    gui::Surface& s = Map->Surface();
    if (Button & 2) {
        // Only a band in progress is erased: XOR-drawing the stored corners otherwise would leave
        // the last rectangle on the map.
        if (ZoomBoxActive) DrawZoomBox();
        ZoomBoxActive = false;
        s.SetDrawMode(gui::kModeCopyPen);
        s.SetDrawStyle(gui::kDrawSolid);
    } else {
        s.SetForeColor(static_cast<gui::Color>(ColorZoom));
        ZoomBoxActive = true;
        s.SetDrawMode(gui::kModeXorPen);
        s.SetDrawStyle(gui::kDrawDot);
        ZoomBoxStartX = ZoomBoxEndX = X;
        ZoomBoxStartY = ZoomBoxEndY = Y;
        DrawZoomBox();
    }
}

void NvxMap::Map_MouseMove(int Button, int Shift, float X, float Y) {
    (void)Button;
    (void)Shift;
    if (MouseZoomMode == 1) Map->setFocus(Qt::MouseFocusReason);
    nvx::MapMouseX = static_cast<int32_t>(std::floor(X));
    nvx::MapMouseY = static_cast<int32_t>(std::floor(Y));
    pnlToggleButtons->setVisible(nvx::MapMouseX < 500 && nvx::MapMouseY < 13500);
    if (nvx::Hooks().PlanMapMouseMove) nvx::Hooks().PlanMapMouseMove(X, Y);
    if (MeasureMouseMove(X, Y)) return;
    if (ZoomBoxActive) {
        Map->Surface().SetForeColor(static_cast<gui::Color>(ColorZoom));
        DrawZoomBox();
        ZoomBoxEndX = X;
        ZoomBoxEndY = Y;
        DrawZoomBox();
        menuAutozoom->setChecked(false);
    }
}

void NvxMap::Map_MouseUp(int Button, int Shift, float X, float Y) {
    if (!nvx::SimConnected) Map->setFocus(Qt::MouseFocusReason);
    if (nvx::IgnoreNextMapMouseUp) {
        nvx::IgnoreNextMapMouseUp = false;
        return;
    }
    MeasureLineActive = false;
    if (ZoomBoxActive) {
        DrawZoomBox();
        ZoomBoxActive = false;
        Map->Surface().SetDrawMode(gui::kModeCopyPen);
        Map->Surface().SetDrawStyle(gui::kDrawDot);
        ZoomBoxEndX = X;
        ZoomBoxEndY = Y;
        DrawZoomBox();
    }
    if (Button != 1 || Shift == 1) return;
    SkipAutopilotTick = true;
    if (rbnMeasure->Value()) {
        // A measuring click leaves the map where it is; the replayed aircraft is drawn again.
        if (nvx::ReplayMode) simlink::ReplayMouseUp();
        return;
    }

    gui::WaitCursor busy;
    // Both coordinates from the picture as drawn: the flat projection scales longitudes by the
    // centre latitude, so the centre may change only once the longitude is read.
    const float lat = nvx::MapYToLat(ZoomBoxStartY + (ZoomBoxEndY - ZoomBoxStartY) / 2);
    const float lon = nvx::MapXToLon(ZoomBoxStartX + (ZoomBoxEndX - ZoomBoxStartX) / 2, lat);
    nvx::MapCenterLat = lat;
    nvx::MapCenterLon = lon;
    nvx::AircraftLat = nvx::MapCenterLat;
    nvx::AircraftLon = nvx::MapCenterLon;
    if (nvx::MapCenterLat > 90 || nvx::MapCenterLat < -90) return;

    if (std::fabs(ZoomBoxStartY - ZoomBoxEndY) > kZoomBoxMinHeight) {
        const float north = nvx::MapYToLat(std::min(ZoomBoxStartY, ZoomBoxEndY));
        const float south = nvx::MapYToLat(std::max(ZoomBoxStartY, ZoomBoxEndY));
        const int32_t extentNm = rt::CLng((static_cast<double>(north) - south) * 60);
        int best = ZoomLevel;
        int32_t least = 20000;
        // Level 21 is never chosen.
        for (int level = 0; level <= 20; ++level) {
            const int32_t d = std::abs(nvx::ZoomTable[level].RangeNM - extentNm);
            if (d < least) {
                best = level;
                least = d;
            }
        }
        ZoomLevel = static_cast<int16_t>(best);
        ApplyZoomScale(/*withFactor=*/true);
    }

    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
    if (std::fabs(nvx::AircraftLat - nvx::MagVarRefLat) > 1 ||
        std::fabs(nvx::AircraftLon - nvx::MagVarRefLon) > 1) {
        nvx::MagVarCellLat = static_cast<int16_t>(std::floor(nvx::AircraftLat));
        nvx::MagVarCellLon = static_cast<int16_t>(std::floor(nvx::AircraftLon));
        // The grid counts longitudes 0..359 east.
        if (nvx::MagVarCellLon < 0) nvx::MagVarCellLon = static_cast<int16_t>(nvx::MagVarCellLon + 360);
        nvx::MapMagVar = static_cast<float>(GetMagVar(nvx::MagVarCellLat, nvx::MagVarCellLon));
        SetStatusCaption(2, "MagVar: " + nvx::FormatMagVar(nvx::MapMagVar));
        nvx::MagVarRefLat = nvx::AircraftLat;
        nvx::MagVarRefLon = nvx::AircraftLon;
    }
    // The repaint has already written the new centre into the position panel MapStatus(3).
    if (nvx::ReplayMode) simlink::ReplayMouseUp();
}

void NvxMap::Map_DblClick() {
    nvx::FocusMapOrSkip();
}
