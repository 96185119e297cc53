// The level-off arc ahead of the own aircraft, and the GPS window's transparent text lines.
// Neither is part of the repaint; both end quietly on any failure.
#include "render/altitude_arc.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "platform/gui/surface.h"
#include "platform/rt/numbers.h"
#include "render/map_target.h"

namespace nvx {

namespace {

constexpr double kMinAltitudeToGoFt = 300;
constexpr double kMinDistanceNm = 0.5;
constexpr float kArcRadius = 300;     // map units, the same at every zoom level
constexpr double kArcHalfSpanDeg = 40;
// The sprite block: 150 by 15 pixels (the GPS window's line).
constexpr int kSpriteWidthPx = 150;
constexpr int kSpriteHeightPx = 15;

GpsSpritePictures g_gps;

} // namespace

void DrawAltitudeArc(float headingDeg) {
    try {
        const float h = headingDeg;
        const double altToGo = std::fabs(static_cast<double>(AircraftAltitude) - TargetAltitude);
        const double climb = std::fabs(static_cast<double>(AircraftVerticalSpeed));
        if (climb == 0) return; // no time to level off can be worked out
        const double minutes = altToGo / climb;
        const double distanceNm = minutes * AircraftGroundSpeed / 60;
        if (!(altToGo >= kMinAltitudeToGoFt && distanceNm >= kMinDistanceNm)) return;

        const GeoPoint levelOff = ProjectPosition(AircraftLat, AircraftLon, h, distanceNm);
        const double rad = DegToRad(h);
        const double x = LonToMapX(levelOff.Lon, levelOff.Lat) - kArcRadius * std::sin(rad);
        const double y = LatToMapY(levelOff.Lat) + kArcRadius * std::cos(rad);
        const double start = DegToRad(CourseToMathAngle(NormalizeHeading(h + kArcHalfSpanDeg)));
        const double end = DegToRad(CourseToMathAngle(NormalizeHeading(h - kArcHalfSpanDeg)));
        MapSurface().Circle(static_cast<float>(x), static_cast<float>(y), kArcRadius, ColorOwnAircraft,
                            start, end);
    } catch (const std::exception&) {
        // ends quietly
    }
}

void SetGpsSpritePictures(const GpsSpritePictures& pictures) {
    g_gps = pictures;
}

void BlitLabelSprite(std::string_view text, double x, double y, int32_t fontSize, int32_t color, bool bold) {
    try {
        gui::Surface* mask = g_gps.pic[0];
        gui::Surface* image = g_gps.pic[1];
        gui::Surface* background = g_gps.pic[2];
        gui::Surface* work = g_gps.pic[3];
        if (!mask || !image || !background || !work || !g_gps.window) return;
        const int32_t px = rt::CLng(x);
        const int32_t py = rt::CLng(y);

        mask->Cls();
        image->Cls();
        image->SetFontSize(static_cast<float>(fontSize));
        image->SetFontBold(bold);
        image->SetForeColor(color);
        mask->Print(text);
        image->Print(text);

        work->BitBlt(0, 0, kSpriteWidthPx, kSpriteHeightPx, *background, 0, 0, gui::kSrcCopy);
        work->BitBlt(0, 0, kSpriteWidthPx, kSpriteHeightPx, *mask, 0, 0, gui::kSrcAnd);
        work->BitBlt(0, 0, kSpriteWidthPx, kSpriteHeightPx, *image, 0, 0, gui::kSrcInvert);
        g_gps.window->BitBlt(px, py, kSpriteWidthPx, kSpriteHeightPx, *work, 0, 0, gui::kSrcCopy);
    } catch (const std::exception&) {
        // ends quietly
    }
}

} // namespace nvx
