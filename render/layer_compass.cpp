// The compass rose: twelve dots and their bearings around the picture centre, turned clockwise
// by the map's magnetic variation; sized by the picture height only.
#include <cmath>
#include <string>

#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/layers_areas.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

constexpr double kDotRadiusPerHeight = 0.3857;
constexpr double kTextRadiusPerHeight = 0.4286;
constexpr float kDotRadius = 50;
constexpr int kBearingStepDeg = 30;

} // namespace

void DrawCompassRose() {
    gui::Surface& map = MapSurface();
    const gui::DrawState saved = map.State();
    // Every step is skipped on its own failure; the rest of the rose still draws.
    auto step = [](auto&& f) { rt::SkipOnError(f); };

    double cx = 0, cy = 0;
    int32_t dotRadius = 0, textRadius = 0;
    float variation = 0;
    step([&] { cx = map.ScaleWidth() / 2.0; });
    step([&] { cy = map.ScaleHeight() / 2.0; });
    step([&] { dotRadius = rt::CLng(map.ScaleHeight() * kDotRadiusPerHeight); });
    step([&] { textRadius = rt::CLng(map.ScaleHeight() * kTextRadiusPerHeight); });
    step([&] { variation = MapMagVar; });

    step([&] { map.SetFillStyle(gui::kFillSolid); });
    step([&] { map.SetFillColor(ColorCompass); });
    step([&] { map.SetDrawWidth(1); });
    for (int k = 0; k < 12; ++k) {
        step([&] {
            const double a = DegToRad(static_cast<float>(kBearingStepDeg * k + variation));
            const float x = static_cast<float>(cx + std::sin(a) * dotRadius);
            const float y = static_cast<float>(cy - std::cos(a) * dotRadius);
            map.Circle(x, y, kDotRadius, gui::kBlack);
        });
    }

    step([&] { map.SetFillStyle(gui::kFillTransparent); });
    step([&] { map.SetFontName("Small Fonts"); });
    step([&] { map.SetFontSize(7); });
    step([&] { map.SetFontBold(true); });
    step([&] { map.SetForeColor(ColorCompass); });
    for (int k = 0; k < 12; ++k) {
        step([&] {
            const std::string text = rt::Format(kBearingStepDeg * k, "000");
            const double a = DegToRad(static_cast<float>(kBearingStepDeg * k + variation));
            const float x = static_cast<float>(cx + std::sin(a) * textRadius);
            const float y = static_cast<float>(cy - std::cos(a) * textRadius);
            map.SetCurrentX(x - map.TextWidth(text) / 2);
            map.SetCurrentY(y - map.TextHeight(text) / 2);
            map.Print(text);
        });
    }

    // FillColor stays the compass colour and the font is left not bold, as the next layers expect.
    step([&] { map.SetFillStyle(saved.fillStyle); });
    step([&] { map.SetDrawWidth(saved.drawWidth); });
    step([&] { map.SetForeColor(saved.foreColor); });
    step([&] { map.SetFontName(saved.fontName); });
    step([&] { map.SetFontSize(saved.fontSize); });
    step([&] { map.SetFontBold(false); });
}

} // namespace nvx
