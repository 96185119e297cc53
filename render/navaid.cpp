// clsNavaid: the target-linked properties and the simple point symbols (intersection, track
// waypoint, reporting point, active waypoint, marker, static aircraft, frequency text).
#include "render/navaid.h"

#include <string>

#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/map_target.h"
#include "render/navaid_internal.h"
#include "render/redraw_map.h"

namespace nvx {

clsNavaid Nav;

namespace {
constexpr int kErrObjectNotSet = 91;
} // namespace

namespace navaid_detail {

// Target and the three Apply functions share this check. A property assigned while objTarget is
// null therefore raises error 91 after TargetProperty has already stored the value.
gui::Surface& Require(gui::Surface* target) {
    if (target == nullptr) rt::Raise(kErrObjectNotSet);
    return *target;
}

void ApplyForeColor(gui::Surface* target, int32_t color) {
    Require(target).SetForeColor(color);
}

void ApplyFillStyle(gui::Surface* target, int16_t style) {
    Require(target).SetFillStyle(style);
}

void ApplyFontSize(gui::Surface* target, float points) {
    Require(target).SetFontSize(points);
}

// rt::CLng rounds halves to even: 12.5 gives 12 and 13.5 gives 14.
float RoundUnit(double v) {
    return static_cast<float>(rt::CLng(v));
}

} // namespace navaid_detail

using navaid_detail::RoundUnit;

gui::Surface& clsNavaid::Target() const {
    return navaid_detail::Require(objTarget);
}

// Apex above the centre, base below: centre (1000, 500) with sngLength 40 gives A (1000, 460), B
// (960, 540), C (1040, 540), then back to A, where the current point stays.
void clsNavaid::DrawTriangle() {
    gui::Surface& t = Target();
    const float x = sngCenterX, y = sngCenterY, l = sngLength;
    const float ax = RoundUnit(x), ay = RoundUnit(y - l);
    const float bx = RoundUnit(x - l), by = RoundUnit(y + l);
    const float cx = RoundUnit(x + l), cy = RoundUnit(y + l);
    // Line, then LineTo and LineTo: one run.
    const gui::Surface::UserPoint corners[] = {{ax, ay}, {bx, by}, {cx, cy}, {ax, ay}};
    t.LineRun(corners, gui::Surface::RunCalls::kLineToAfterFirst);
}

void clsNavaid::DrawAsIntersection() {
    // The shifted sngCenterY is kept in the property, so later reads and calls see the point 15
    // units higher.
    if (RangeNM() <= 900) {
        sngCenterY = sngCenterY - 15;
        Target().SetDrawWidth(1);
        DrawTriangle();
    } else {
        gui::Surface& t = Target();
        t.SetDrawWidth(2);
        t.PSet(sngCenterX, sngCenterY);
    }
}

void clsNavaid::DrawAsNatrackWP() {
    sngCenterY = sngCenterY - 15;
    Target().SetDrawWidth(1);
    DrawTriangle();
}

void clsNavaid::DrawAsVRP() {
    sngCenterY = sngCenterY - 15;
    // DrawWidth is not set here, so the triangle and the circle use whatever width the target
    // already has.
    DrawTriangle();
    // The dotted style goes to Map, not to the target: the repaint, the only caller, draws on Map.
    MapSurface().SetDrawStyle(gui::kDrawDot);
    // Centred on the shifted point, 15 units above the position the caller gave.
    Target().Circle(sngCenterX, sngCenterY, intRadius / 2.0f);
    MapSurface().SetDrawStyle(gui::kDrawSolid);
}

void clsNavaid::DrawAsActiveWP() {
    gui::Surface& map = MapSurface();
    // The width is also set on Map, so on another target the circle keeps that target's own width.
    map.SetDrawStyle(gui::kDrawDot);
    map.SetDrawWidth(1);
    Target().Circle(sngCenterX, sngCenterY, intRadius / 2.0f);
    MapSurface().SetDrawStyle(gui::kDrawSolid);
}

void clsNavaid::DrawAsMarker() {
    gui::Surface& t = Target();
    t.SetDrawWidth(2);
    t.PSet(sngCenterX, sngCenterY);
    t.SetDrawWidth(1);
    // Set on the target directly, not through intFillStyle, so Nav.intFillStyle does not read back
    // as transparent.
    t.SetFillStyle(gui::kFillTransparent);
    t.Circle(sngCenterX, sngCenterY, intRadius);
}

void clsNavaid::DrawAsStaticAC() {
    gui::Surface& t = Target();
    t.SetDrawWidth(1);
    const float x = sngCenterX, y = sngCenterY;
    // A square with sides of 200 units and corners rounded to whole units; the drawing ends at the
    // top-left corner.
    const float left = RoundUnit(x - 100), right = RoundUnit(x + 100);
    const float top = RoundUnit(y - 100), bottom = RoundUnit(y + 100);
    t.Line(left, top, right, top);
    t.LineTo(right, bottom);
    t.LineTo(left, bottom);
    t.LineTo(left, top);
}

void clsNavaid::PrintFrequency() {
    // sngFrequency 112.3 prints " 112.30" and 98.5 prints " 098.50".
    Target().Print(" " + rt::Format(sngFrequency, "000.00"), /*lineEnd=*/true);
}

} // namespace nvx
