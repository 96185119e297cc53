/*
 * Draws the plan table's symbols on demand. PlanIcon picks a shape and colour pair from a fixed
 * table by index. Draw renders that shape around the centre of a 16-pixel surface. The white
 * ground is then made transparent. The table's order decides which index gives which symbol, so it
 * must follow the index ranges given in the header.
 */
#include "mapwindow/plan_icons.h"

#include <array>
#include <cmath>

#include "platform/gui/image_surface.h"

namespace nvx {

namespace {

enum class Shape { Vor, Ndb, Intersection, Fix, Airport, UserWaypoint };

// Enroute points in navy, SID and STAR points in magenta, departure green, destination red.
constexpr gui::Color kEnroute = 0x800000;
constexpr gui::Color kProcedure = 0xC000C0;
constexpr gui::Color kDeparture = 0x008000;
constexpr gui::Color kDestination = 0x0000D0;

struct Icon {
    Shape shape;
    gui::Color colour;
};
// Entry k is picture k. Because the array size is kPlanIconCount, the compiler rejects a table
// with more entries than that count.
constexpr std::array<Icon, kPlanIconCount> kIcons = {{
    {Shape::Vor, kEnroute},
    {Shape::Ndb, kEnroute},
    {Shape::Intersection, kEnroute},
    {Shape::Fix, kEnroute},
    {Shape::Vor, kProcedure},
    {Shape::Ndb, kProcedure},
    {Shape::Intersection, kProcedure},
    {Shape::Fix, kProcedure},
    {Shape::Airport, kDeparture},
    {Shape::Airport, kDestination},
    {Shape::UserWaypoint, kEnroute},
    {Shape::UserWaypoint, kProcedure},
}};

// With 16 pixels kC is 8, so a radius of 6 keeps every symbol within pixels 2..14 and leaves a
// margin at each edge.
constexpr int kC = kPlanIconSize / 2; // centre pixel
constexpr int kR = 6;                 // symbol radius

void Outline(gui::ImageSurface& s, std::initializer_list<gui::PixelPoint> points) {
    s.Polygon(std::span<const gui::PixelPoint>(points.begin(), points.size()));
}

void Dot(gui::ImageSurface& s, gui::Color c) {
    // A filled box from kC-1 to kC+1, which is the 3x3 block of pixels 7..9.
    s.Line(kC - 1, kC - 1, kC + 1, kC + 1, c, gui::LineShape::kFilledBox);
}

void Draw(gui::ImageSurface& s, const Icon& icon) {
    const gui::Color c = icon.colour;
    s.SetForeColor(c);
    // With a transparent fill, Polygon and Circle draw only outlines.
    s.SetFillStyle(gui::kFillTransparent);
    switch (icon.shape) {
    case Shape::Vor: {
        std::array<gui::PixelPoint, 6> hexagon{};
        for (size_t k = 0; k < hexagon.size(); ++k) {
            // The vertices are 60 degrees apart. For k=1, cos gives 3 and sin gives 5.196, which
            // rounds to 5, so the vertex is (11,13).
            const double a = k * 3.14159265358979 / 3;
            hexagon[k] = {kC + static_cast<int32_t>(std::lround(kR * std::cos(a))),
                          kC + static_cast<int32_t>(std::lround(kR * std::sin(a)))};
        }
        s.Polygon(hexagon);
        Dot(s, c);
        break;
    }
    case Shape::Ndb:
        // Sixteen single pixels at 22.5-degree steps give a dotted ring instead of a closed
        // outline.
        for (int k = 0; k < 16; ++k) {
            const double a = k * 3.14159265358979 / 8;
            s.PSet(static_cast<float>(kC + kR * std::cos(a)), static_cast<float>(kC + kR * std::sin(a)), c);
        }
        Dot(s, c);
        break;
    case Shape::Intersection:
        // The apex is at (8,2) and the base is on row 13, one row inside the radius.
        Outline(s, {{kC, kC - kR}, {kC + kR, kC + kR - 1}, {kC - kR, kC + kR - 1}});
        break;
    case Shape::Fix:
        Outline(s, {{kC, kC - kR}, {kC + kR, kC}, {kC, kC + kR}, {kC - kR, kC}});
        Dot(s, c);
        break;
    case Shape::Airport:
        s.Circle(kC, kC, kR, c);
        s.SetDrawWidth(2);
        // The diagonal is inset by 2 at each end so that it stays within the circle.
        s.Line(kC - kR + 2, kC + kR - 2, kC + kR - 2, kC - kR + 2, c);
        s.SetDrawWidth(1);
        break;
    case Shape::UserWaypoint:
        // Draws a box outline from (3,3) to (13,13).
        s.Line(kC - kR + 1, kC - kR + 1, kC + kR - 1, kC + kR - 1, c, gui::LineShape::kBox);
        Dot(s, c);
        break;
    }
}

} // namespace

QImage PlanIcon(int index) {
    // An index out of range returns a null image before any surface is built.
    if (index < 0 || index >= kPlanIconCount) return {};
    gui::ImageSurface s(kPlanIconSize, kPlanIconSize);
    s.SetScaleMode(gui::kScalePixels);
    Draw(s, kIcons[static_cast<size_t>(index)]);
    // The white ground becomes transparent, so that the picture sits on the cell's own colour.
    QImage picture = s.Image()->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) picture.setPixel(x, y, 0);
    return picture;
}

} // namespace nvx
