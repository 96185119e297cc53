// Live drawings outside the repaint: the level-off arc ahead of the own aircraft (SetPlane), and
// the transparent text lines of the GPS window (GPS pages, flight progress, target waypoint).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gui {
class Surface;
}

namespace nvx {

void DrawAltitudeArc(float headingDeg);

// The GPS window's pictures as BlitLabelSprite uses them: Pic1(0) mask, (1) text image,
// (2) background, (3) work, and the window's own surface. The GPS window registers itself.
struct GpsSpritePictures {
    std::array<gui::Surface*, 4> pic{};
    gui::Surface* window = nullptr;
};
void SetGpsSpritePictures(const GpsSpritePictures& pictures);

void BlitLabelSprite(std::string_view text, double x, double y, int32_t fontSize, int32_t color,
                     bool bold);

} // namespace nvx
