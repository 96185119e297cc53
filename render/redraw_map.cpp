#include "render/redraw_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/magvar.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "platform/rt/numbers.h"
#include "render/declutter.h"
#include "render/layer_table.h"
#include "render/map_target.h"
#include "render/view_longitudes.h"

namespace nvx {

float ViewNorth = 0;
float ViewSouth = 0;
float ViewWest = 0;
float ViewEast = 0;
bool ViewCrossesDateLine = false;
bool InView = false;
int32_t TraceRibbonScale = 5;
int32_t GdiResult = 0;

bool CrossesDateLine(float west, float east) {
    return west > east;
}

int16_t RangeNM() {
    return ZoomEntryAt(ZoomLevel).RangeNM;
}

namespace {

// Continue-on-error: a failing action is abandoned and the repaint goes on with the next one.
template <class F> void Guard(F&& action) {
    try {
        action();
    } catch (...) {
    }
}

// Runs a bound layer; an unbound slot is skipped.
void Run(int slot) {
    if (LayerBody body = GetLayerBody(slot)) body();
}

// One row of the layer table: the gate and the body fail together.
template <class Gate> void Layer(int slot, Gate&& gate) {
    Guard([&] {
        if (gate()) Run(slot);
    });
}

MapWindowView& View() {
    MapWindowView* view = MapView();
    if (!view) rt::Raise(91);
    return *view;
}

bool Checked(MapMenu item) {
    return View().MenuChecked(item);
}

void SetViewWindow() {
    Guard([] { ViewNorth = static_cast<float>(MapYToLat(0) + 0.5); });
    if (ViewNorth > 90) ViewNorth = 90;
    Guard([] { ViewSouth = static_cast<float>(MapYToLat(MapSurface().ScaleHeight()) - 0.5); });
    if (ViewSouth < -90) ViewSouth = -90;
    Guard([] { ViewWest = static_cast<float>(MapXToLon(0, ViewNorth) - 0.5); });
    Guard([] { ViewEast = static_cast<float>(MapXToLon(MapSurface().ScaleWidth(), ViewSouth) + 0.5); });
    // A picture wider than the world reaches past the meridian half a world from the centre, where
    // the edges' longitudes wrap round: it shows every longitude. So does a window whose sides,
    // widened by their half degree, meet round the back of the world: its edges pass each other
    // and would leave a slice of a degree. (No scale places nothing.)
    Guard([] {
        if (MapScale <= 0) return;
        const double west = FoldedDeg(double(MapCenterLon) - (double(ViewWest) + 0.5));
        const double east = FoldedDeg(double(ViewEast) - 0.5 - double(MapCenterLon));
        if (LonToMapX(MapCenterLon - 179.999, ViewNorth) > 0 ||
            LonToMapX(MapCenterLon + 179.999, ViewSouth) < MapSurface().ScaleWidth() ||
            west + east + 1 >= 360) {
            ViewWest = -180.5f;
            ViewEast = 180.5f;
        }
    });
    ViewCrossesDateLine = CrossesDateLine(ViewWest, ViewEast);
}

void ShowStatusPanels() {
    float lat = MapCenterLat, lon = MapCenterLon;
    if (SimConnected) {
        lat = AircraftLat;
        lon = AircraftLon;
    } else {
        Guard([] {
            MapMagVar = static_cast<float>(GetMagVar(std::floor(MapCenterLat), std::floor(MapCenterLon)));
        });
    }
    Guard([] { View().SetStatusCaption(2, "MagVar: " + FormatMagVar(MapMagVar)); });
    Guard([&] {
        std::string position;
        if (CoordinateFormatToggle == 0)
            position = FormatLatitude(lat) + " - " + FormatLongitude(lon);
        else
            position = rt::Format(lat, "00.0000") + " / " + rt::Format(lon, "000.0000");
        View().SetStatusCaption(3, position);
    });
}

void CopyToBackBuffer() {
    MapWindowView* view = MapView();
    if (!view) return;
    gui::ImageSurface& back = view->BackBuffer();
    Guard([&] { back.SetSizeTwips(back.Width(), view->WindowHeight()); });
    Guard([&] { back.SetSizeTwips(view->WindowWidth(), back.Height()); });
    int32_t w = 0, h = 0;
    Guard([&] { w = rt::CLng(back.ScaleX(back.ScaleWidth(), gui::kScaleUser, gui::kScalePixels)); });
    Guard([&] { h = rt::CLng(back.ScaleY(back.ScaleHeight(), gui::kScaleUser, gui::kScalePixels)); });
    Guard([&] {
        back.BitBlt(0, 0, w, h, view->MapPictureSurface(), 0, 0, gui::kSrcCopy);
        GdiResult = 1;
    });
}

void RunLayers() {
    const auto R = [] { return RangeNM(); };
    Layer(kLayerCoastlines, [] { return Checked(MapMenu::MenuCoastlines); });
    Layer(kLayerUserObjects, [] { return UserObjectLast >= 0; });
    Layer(kLayerLatLonGrid, [] { return Checked(MapMenu::MenuLatLong); });
    Layer(kLayerAirspaces, [] { return true; });
    Layer(kLayerRouteControlZones, [] { return true; });
    ShowStatusPanels();
    Layer(kLayerCompassRose, [] { return Checked(MapMenu::MenuCompass); });
    Layer(kLayerMsaGrid, [&] { return R() <= 300 && Checked(MapMenu::MenuMSA); });
    Guard([&] {
        if (!(R() <= 10 && Checked(MapMenu::menuAirport))) return;
        Layer(kLayerAprons, [] { return ApronCount > 0; });
        Layer(kLayerTaxiways, [] { return TaxiCount > 0; });
    });
    Layer(kLayerTaxiwayNames, [&] { return R() < 3 && Checked(MapMenu::menuAirport); });
    Layer(kLayerAirports, [] { return Checked(MapMenu::menuAirport); });
    Layer(kLayerRoute, [] { return FlightPlanFiled; });
    Layer(kLayerNatTracks, [] { return NatTracksShown; });
    Layer(kLayerPacotTracks, [] { return PacotTracksShown; });
    Layer(kLayerWeather, [] { return WeatherShown; });
    Layer(kLayerActiveWaypoint, [] { return SimConnected && FlightPlanFiled; });
    Layer(kLayerJetAirways, [] { return Checked(MapMenu::MenuJet); });
    Layer(kLayerVictorAirways, [] { return Checked(MapMenu::MenuVictor); });
    Layer(kLayerPlanWaypoints, [] { return FlightPlanFiled; });
    Layer(kLayerVors, [] { return Checked(MapMenu::MenuVOR); });
    Layer(kLayerNdbs, [] { return Checked(MapMenu::MenuNDB); });
    Layer(kLayerMarkers, [] { return MarkerCount > 0 && Checked(MapMenu::MenuILS) && MapScale >= 14000; });
    Layer(kLayerIntersections, [] {
        return Checked(MapMenu::MenuIntersection) || Checked(MapMenu::MenuVictor) ||
               Checked(MapMenu::MenuJet);
    });
    Layer(kLayerGpsFixes, [&] { return Checked(MapMenu::MenuGPSFix) && R() < 100; });
    Layer(kLayerUserWaypoints, [] { return Checked(MapMenu::MenuUserWP); });
    Layer(kLayerIvaoAtc, [] { return ShowIvaoAirspace; });
    Layer(kLayerVatsimAtc, [] { return ShowVatsimAirspace; });
    Layer(kLayerDirectTo, [] { return DirectToPoint.Lat != kNoDirectTo; });
    Layer(kLayerHolding, [] { return ShowHoldingPattern; });
    Layer(kLayerTrace, [] { return Checked(MapMenu::MenuTraceActive) || ReplayMode; });
    Layer(kLayerViolation, [&] {
        return SimConnected && R() <= 100 && Checked(MapMenu::MenuCtrz) && Checked(MapMenu::MenuViolation);
    });
}

} // namespace

namespace {

// One update of the picture box for the whole repaint instead of one per primitive.
class HeldChanges {
  public:
    HeldChanges() {
        if (MapWindowView* view = MapView()) image_ = dynamic_cast<gui::ImageSurface*>(&view->MapPictureSurface());
        if (image_) image_->HoldChanges(true);
    }
    ~HeldChanges() {
        if (image_) image_->HoldChanges(false);
    }
    HeldChanges(const HeldChanges&) = delete;
    HeldChanges& operator=(const HeldChanges&) = delete;

  private:
    gui::ImageSurface* image_ = nullptr;
};

// The last centre drawn; a damaged position (a record read from a broken file) never becomes
// the centre: a non-finite one keeps the last, a longitude beyond +-180 folds back.
float g_lastCentreLat = 0;
float g_lastCentreLon = 0;

void KeepCentreFinite() {
    if (!std::isfinite(MapCenterLat) || !std::isfinite(MapCenterLon)) {
        MapCenterLat = g_lastCentreLat;
        MapCenterLon = g_lastCentreLon;
    }
    if (MapCenterLon > 180 || MapCenterLon < -180) {
        float lon = std::fmod(MapCenterLon, 360.0f);
        if (lon > 180) lon -= 360;
        if (lon < -180) lon += 360;
        MapCenterLon = lon;
    }
    MapCenterLat = std::clamp(MapCenterLat, -90.0f, 90.0f);
    g_lastCentreLat = MapCenterLat;
    g_lastCentreLon = MapCenterLon;
}

} // namespace

// The picture's size as the projection reads it, taken once for the repaint: the projection asks
// for it at every point, and the picture keeps its size while the layers draw.
class FrozenPictureSize {
  public:
    FrozenPictureSize() : previous_(&MapPicture()) {
        frozen_.width = previous_->ScaleWidth();
        frozen_.height = previous_->ScaleHeight();
        SetMapPicture(&frozen_);
    }
    ~FrozenPictureSize() { SetMapPicture(previous_ == &DefaultMapPicture() ? nullptr : previous_); }
    FrozenPictureSize(const FrozenPictureSize&) = delete;
    FrozenPictureSize& operator=(const FrozenPictureSize&) = delete;

  private:
    const MapPictureScale* previous_;
    FixedMapPictureScale frozen_;
};

void RedrawMap() {
    const HeldChanges held;
    const FrozenPictureSize pictureSize;
    TraceRibbonScale = 5;
    KeepCentreFinite();
    Guard([] { DeclutterReset(); });
    Guard([] { MapCenterLat = ClampCenterLatitude(MapCenterLat); });
    Guard([] { MapSurface().Cls(); });
    Guard([] { MapSurface().SetFontBold(false); });
    Guard([] { MapSurface().SetDrawStyle(gui::kDrawSolid); });
    Guard([] { MapSurface().SetDrawWidth(1); });
    Guard([] { MapSurface().SetFillStyle(gui::kFillTransparent); });
    Guard([] { MapSurface().SetFillColor(gui::kBlack); });
    Guard([] {
        if (NavTargetBody pointAt = GetNavTargetBody()) pointAt(MapSurface());
    });
    SetViewWindow();
    RunLayers();
    Guard([] { CopyToBackBuffer(); });
}

} // namespace nvx
