// Simulator traffic on Map: airborne and ground silhouettes, their labels, and the simple
// collision check that colours a closing aircraft and raises the traffic alert.
#include "render/traffic.h"

#include <cmath>
#include <cstdlib>
#include <span>

#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "core/ui_utils.h"
#include "platform/gui/services.h"
#include "platform/gui/surface.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_target.h"

namespace nvx {

namespace {

// Polar offset of one outline point from the nose: the angle is added to the heading, and the
// point lies distance map units along that bearing, so an angle of 180 puts it on the axis,
// opposite the heading.
struct SilhouettePoint {
    float angleDeg; // offset from the heading
    float distance; // map units from the nose
};

// The outline after the nose, symmetric about the aircraft's axis.
constexpr SilhouettePoint kAircraftSilhouette[14] = {
    {155, 40},  {168, 95},  {142, 195}, {144, 215}, {173, 143}, {176, 205}, {164, 240},
    {196, 240}, {184, 205}, {187, 143}, {216, 215}, {218, 195}, {192, 95},  {205, 40},
};

// The own aircraft at or below 2000 ft AGL skips every collision check.
constexpr int32_t kCheckAboveAglFt = 2000;
constexpr double kOuterZoneNmPerKt = 0.01334;  // about 48 s of flight
constexpr double kInnerZoneNmPerKt = 0.009723; // about 35 s of flight
constexpr double kOuterAltitudeBandFt = 2500;
constexpr double kInnerAltitudeBandFt = 1000;
// The counter runs 0..10 over calls to ShowTcasAlert, and the beep sounds only on the call that
// finds it at 3.
constexpr uint8_t kBeepAtCount = 3;
constexpr uint8_t kCounterLast = 10;

// File-level state shared by ShowTcasAlert and the two test accessors.
uint8_t g_alertCounter = 0;

struct LabelAnchor {
    float x;
    float top;
};

// Label position by heading quadrant.
LabelAnchor LabelPosition(float x, float y, int32_t headingDeg) {
    // Quadrants are taken on the normalized heading, so 135 anchors the label at x + 150, y - 400;
    // only the last quadrant changes the top offset.
    const int32_t h = NormalizeHeading(headingDeg);
    if (h <= 90) return {x + 50, y - 400};
    if (h <= 180) return {x + 150, y - 400};
    if (h <= 270) return {x + 300, y - 400};
    return {x + 300, y - 300};
}

struct MapPoint {
    float x;
    float y;
};

MapPoint Project(float latitude, float longitude) {
    return {static_cast<float>(LonToMapX(longitude, latitude)), static_cast<float>(LatToMapY(latitude))};
}

// The collision check of one airborne slot: may recolour Map's ForeColor and raise the alert.
void CheckCollision(gui::Surface& map, int32_t slot, float latitude, float longitude, float altitudeFt) {
    if (AircraftAgl <= kCheckAboveAglFt) return;
    // Both zones scale with the own ground speed: at 300 kt a = 4.002 nm and b ≈ 2.917 nm, and the
    // outer test reaches 2 * a = 8.004 nm.
    const float a = static_cast<float>(AircraftGroundSpeed * kOuterZoneNmPerKt);
    const float b = static_cast<float>(AircraftGroundSpeed * kInnerZoneNmPerKt);
    const double altDiff = std::fabs(static_cast<double>(AircraftAltitude) - altitudeFt);
    if (altDiff > kOuterAltitudeBandFt) return;
    const float dist = static_cast<float>(RhumbDistance(AircraftLat, AircraftLon, latitude, longitude));
    // At 300 kt, traffic at 5 nm within 2500 ft takes this branch. Traffic at 2 nm with 1500 ft of
    // separation matches neither branch, so nothing is recoloured or stored.
    if (b < dist && dist <= 2 * a) {
        // The colour changes only when this slot is closer than on its last outer-zone check; each
        // zone keeps its own per-slot last distance.
        if (dist < TcasLastDistance1[slot]) map.SetForeColor(ColorTcasTraffic);
        TcasLastDistance1[slot] = dist;
    } else if (dist <= b && altDiff <= kInnerAltitudeBandFt) {
        // An inner-zone contact raises the alert only while closing, which also advances the beep
        // counter.
        if (dist < TcasLastDistance2[slot]) {
            ShowTcasAlert();
            map.SetForeColor(ColorTcasAlert);
        }
        TcasLastDistance2[slot] = dist;
    }
}

} // namespace

uint8_t TcasAlertCounter() {
    return g_alertCounter;
}

void SetTcasAlertCounter(uint8_t value) {
    g_alertCounter = value;
}

void DrawAircraftSymbol(float x, float y, float headingDeg, int32_t fillColor) {
    gui::Surface& map = MapSurface();
    map.SetFillStyle(gui::kFillSolid);
    map.SetFillColor(fillColor);
    // The nose comes first, followed by the 14 outline points, and the polygon closes back to the
    // nose.
    gui::PixelPoint pts[15];
    // Converts map units to pixels at the surface's scale, rounding through CLng.
    const auto toPixels = [&map](double mx, double my) {
        return gui::PixelPoint{rt::CLng(ScaleXToPixels(mx, map)), rt::CLng(ScaleYToPixels(my, map))};
    };
    pts[0] = toPixels(x, y);
    for (int k = 0; k < 14; ++k) {
        const SilhouettePoint& p = kAircraftSilhouette[k];
        const double angle = DegToRad(static_cast<double>(headingDeg) + p.angleDeg);
        pts[k + 1] = toPixels(x + p.distance * std::sin(angle), y - p.distance * std::cos(angle));
    }
    map.Polygon(std::span<const gui::PixelPoint>(pts, 15));
}

void DrawAITraffic(int32_t slot, float latitude, float longitude, int32_t headingDeg,
                   const std::string& callSign, const std::string& altitudeText, float altitudeFt,
                   int16_t groundSpeedKt, bool /*emptySlot*/, bool sameFrequency, const std::string& route) {
    gui::Surface& map = MapSurface();
    const MapPoint p = Project(latitude, longitude);
    map.SetForeColor(sameFrequency ? ColorAiFrequency : ColorAiTraffic);
    // Runs after the base colour is set, so a closing contact can override it; the resulting
    // ForeColor then becomes the symbol's fill.
    CheckCollision(map, slot, latitude, longitude, altitudeFt);
    DrawAircraftSymbol(p.x, p.y, static_cast<float>(headingDeg), map.ForeColor());

    const std::string line1 = MenuChecked(MapMenu::menuAIATCID) ? rt::Trim(callSign) : "";
    const std::string line2 =
        MenuChecked(MapMenu::menuAISpeedAlt) ? altitudeText + " " + std::to_string(groundSpeedKt) : "";
    const std::string line3 = MenuChecked(MapMenu::menuAIAirports) ? route : "";

    const LabelAnchor at = LabelPosition(p.x, p.y, headingDeg);
    // Only the top is set once, and x is reset before each Print so every line starts at the
    // anchor.
    map.SetCurrentX(at.x);
    map.SetCurrentY(at.top);
    map.Print(line1);
    if (!line2.empty()) {
        map.SetCurrentX(at.x);
        map.Print(line2);
    }
    map.SetCurrentX(at.x);
    map.Print(line3);
}

// Ground traffic gets no collision check and no altitude or speed line.
void DrawAIGroundTraffic(int32_t /*slot*/, float latitude, float longitude, int32_t headingDeg,
                         const std::string& callSign, bool /*emptySlot*/, bool sameFrequency,
                         const std::string& route) {
    gui::Surface& map = MapSurface();
    const MapPoint p = Project(latitude, longitude);
    map.SetForeColor(sameFrequency ? ColorAiFrequency : ColorAiTraffic);
    DrawAircraftSymbol(p.x, p.y, static_cast<float>(headingDeg), map.ForeColor());

    const std::string line1 = MenuChecked(MapMenu::menuATCIDGround) ? rt::Trim(callSign) : "";
    const std::string line2 = MenuChecked(MapMenu::menuAIDestination) ? route : "";

    const LabelAnchor at = LabelPosition(p.x, p.y, headingDeg);
    map.SetCurrentX(at.x);
    map.SetCurrentY(at.top);
    map.Print(line1);
    map.SetCurrentX(at.x);
    map.Print(line2);
}

void ShowTcasAlert() {
    MapWindowView* view = MapView();
    if (view) view->SetLabelCaption(MapLabel::lblTCAS, "TRAFFIC TRAFFIC");
    // Starting from 0, the fourth call beeps; the eleventh raises 10 to 11, which wraps to 0, so
    // the beep repeats once every 11 calls while alerts continue.
    if (MenuChecked(MapMenu::menuTCASSound) && g_alertCounter == kBeepAtCount) gui::System().Beep();
    if (view) view->SetLabelVisible(MapLabel::lblTCAS, true);
    ++g_alertCounter;
    if (g_alertCounter > kCounterLast) g_alertCounter = 0;
}

} // namespace nvx
