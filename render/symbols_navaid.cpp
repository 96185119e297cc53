// clsNavaid: the radio navaids: VOR symbol and rose, the small VOR and NDB marks of the wide
// ranges, the NDB circles and the localizer feather with its label. Positions in target units.
#include <cctype>
#include <cmath>
#include <string>

#include "core/geodesy.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/navaid.h"
#include "render/navaid_internal.h"
#include "render/redraw_map.h"

namespace nvx {

using navaid_detail::RoundUnit;

namespace {

struct Offset {
    int dx, dy;
};
// The VOR symbol's points about the centre: hexagon, VOR-DME square, VORTAC blocks.
constexpr Offset kH[6] = {{50, -100}, {100, 0}, {50, 100}, {-50, 100}, {-100, 0}, {-50, -100}};
constexpr Offset kQ[4] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
constexpr Offset kW[6] = {{-200, -50}, {-140, -160}, {200, -50}, {140, -160}, {50, 200}, {-50, 200}};

constexpr int kTypeVortac = 2;
constexpr int kTypeVorDme = 4;

// A type code given as text: trimmed, then it must read as a number (else error 13).
double TypeNumberOfText(std::string_view text) {
    const std::string s = rt::Trim(text);
    size_t i = 0;
    auto digits = [&](auto isDigit) {
        size_t start = i;
        while (i < s.size() && isDigit(static_cast<unsigned char>(s[i])))
            ++i;
        return i > start;
    };
    bool ok = false;
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        i = 2;
        ok = digits([](unsigned char c) { return std::isxdigit(c) != 0; }) && i == s.size();
    } else {
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const auto dec = [](unsigned char c) { return std::isdigit(c) != 0; };
        bool whole = digits(dec);
        bool fraction = false;
        if (i < s.size() && s[i] == '.') {
            ++i;
            fraction = digits(dec);
        }
        ok = whole || fraction;
        if (ok && i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            ok = digits(dec);
        }
        ok = ok && i == s.size();
    }
    if (!ok) rt::Raise(rt::kErrTypeMismatch);
    return rt::Val(s);
}

// The point at screen bearing b (degrees clockwise from up) and distance d from (x, y).
void BearingPoint(double x, double y, double b, double d, float& px, float& py) {
    px = static_cast<float>(x + d * std::sin(DegToRad(b)));
    py = static_cast<float>(y - d * std::cos(DegToRad(b)));
}

} // namespace

struct clsNavaid::FeatherPoints {
    float tx, ty; // corner at reciprocal - 3 degrees, where the drawing ends
    float nx, ny; // the notch on the centre line
};

void clsNavaid::DrawVorRose() {
    gui::Surface& t = Target();
    const double x = sngCenterX, y = sngCenterY, rd = intRadius;
    const double m = rt::Fix(sngMagVar);
    for (int a = 30; a <= 330; a += 30) {
        const double r = DegToRad(a - m);
        t.Line(static_cast<float>(x - rd * std::sin(r)), static_cast<float>(y - rd * std::cos(r)),
               static_cast<float>(x - (rd / 1.5) * std::sin(r)),
               static_cast<float>(y - (rd / 1.5) * std::cos(r)));
    }
    // North points to magnetic north, not cut to whole degrees.
    t.Line(static_cast<float>(x), static_cast<float>(y - 60),
           static_cast<float>(x - rd * std::sin(DegToRad(-static_cast<double>(sngMagVar)))),
           static_cast<float>(y - rd * std::cos(DegToRad(sngMagVar))));
}

void clsNavaid::DrawVorSymbol(double typeNumber) {
    gui::Surface& t = Target();
    const float x = sngCenterX, y = sngCenterY;
    auto px = [&](const Offset& o) { return RoundUnit(x + static_cast<float>(o.dx)); };
    auto py = [&](const Offset& o) { return RoundUnit(y + static_cast<float>(o.dy)); };
    auto lineThrough = [&](std::initializer_list<Offset> pts) {
        auto it = pts.begin();
        const Offset& first = *it++;
        const Offset& second = *it++;
        t.Line(px(first), py(first), px(second), py(second));
        for (; it != pts.end(); ++it)
            t.LineTo(px(*it), py(*it));
    };
    lineThrough({kH[0], kH[1], kH[2]});
    lineThrough({kH[3], kH[4], kH[5]});
    lineThrough({kH[5], kH[0]});
    lineThrough({kH[2], kH[3]});
    if (typeNumber == kTypeVorDme) {
        lineThrough({kQ[0], kQ[1], kQ[2], kQ[3], kQ[0]});
    } else if (typeNumber == kTypeVortac) {
        lineThrough({kH[4], kW[0], kW[1], kH[5]});
        lineThrough({kH[1], kW[2], kW[3], kH[0]});
        lineThrough({kH[2], kW[4], kW[5], kH[3]});
    }
}

void clsNavaid::DrawVorCentreDot() {
    Target().Circle(sngCenterX, sngCenterY, intRadius / 36.0f);
}

void clsNavaid::DrawAsVOR(int32_t varNavaidType) {
    gui::Surface& t = Target();
    t.SetDrawWidth(1);
    t.Circle(sngCenterX, sngCenterY, intRadius);
    if (intRadius > 50) DrawVorRose();
    DrawVorSymbol(varNavaidType);
    DrawVorCentreDot();
}

void clsNavaid::DrawAsVOR(std::string_view varNavaidType) {
    gui::Surface& t = Target();
    t.SetDrawWidth(1);
    t.Circle(sngCenterX, sngCenterY, intRadius);
    if (intRadius > 50) DrawVorRose();
    DrawVorSymbol(TypeNumberOfText(varNavaidType)); // a bad type fails after circle and rose
    DrawVorCentreDot();
}

void clsNavaid::DrawAsVorSymbol(int32_t varNavaidType) {
    Target().SetDrawWidth(1);
    DrawVorSymbol(varNavaidType);
    DrawVorCentreDot();
}

void clsNavaid::DrawAsVorSymbol(std::string_view varNavaidType) {
    Target().SetDrawWidth(1);
    DrawVorSymbol(TypeNumberOfText(varNavaidType));
    DrawVorCentreDot();
}

// The NDB's small mark, at the VOR's own radius where the mark is a ring.
void clsNavaid::DrawAsVorSquare() {
    if (RangeNM() <= 900) intRadius = 180; // kept: later symbols that read intRadius see it
    DrawAsNDBSymbol();
}

void clsNavaid::DrawAsNDBSymbol() {
    if (RangeNM() <= 900) {
        gui::Surface& t = Target();
        t.SetDrawWidth(1);
        t.Circle(sngCenterX, sngCenterY, intRadius / 6.0f);
    } else {
        gui::Surface& t = Target();
        t.SetDrawWidth(2);
        t.PSet(sngCenterX, sngCenterY);
    }
}

void clsNavaid::DrawAsNDB() {
    gui::Surface& t = Target();
    t.SetDrawWidth(1);
    // No line or fill style of its own: the circles take the target's.
    t.Circle(sngCenterX, sngCenterY, intRadius / 2.0f);
    t.Circle(sngCenterX, sngCenterY, intRadius / 3.0f);
    t.Circle(sngCenterX, sngCenterY, intRadius / 6.0f);
}

clsNavaid::FeatherPoints clsNavaid::DrawFeather() {
    gui::Surface& t = Target();
    const double x = sngCenterX, y = sngCenterY;
    const double l1 = rt::CLng(sngLength);
    const double l2 = rt::CLng(sngLength / 1.1);
    int32_t b = rt::CLng(sngCourse - 180.0f);
    if (b < 0) b += 360;
    int32_t b1 = b + 3;
    if (b1 > 360) b1 -= 360;
    int32_t b2 = b - 3;
    if (b2 < 0) b2 += 360;

    FeatherPoints f{};
    float ux = 0, uy = 0;
    BearingPoint(x, y, b2, l1, f.tx, f.ty);
    BearingPoint(x, y, b1, l1, ux, uy);
    BearingPoint(x, y, b, l2, f.nx, f.ny);

    t.SetDrawWidth(1);
    t.Line(f.tx, f.ty, sngCenterX, sngCenterY);
    t.LineTo(ux, uy);
    t.LineTo(f.nx, f.ny);
    t.LineTo(f.tx, f.ty); // T becomes the current point
    return f;
}

void clsNavaid::DrawAsShortILS() {
    DrawFeather();
    Target().Print(rt::Trim(strCode), /*lineEnd=*/false);
}

void clsNavaid::DrawAsILS(double varMagVar, bool varShowLabel, float sngIlsLat, float sngIlsLon) {
    const FeatherPoints f = DrawFeather();
    gui::Surface& t = Target();
    if (!blnILSType) t.Line(sngCenterX, sngCenterY, f.nx, f.ny);
    // Left at T also without a label: callers that print their own start there.
    t.SetCurrentX(f.tx);
    t.SetCurrentY(f.ty);
    if (!varShowLabel) return;

    // The variation is a Single (the airport's); a difference of two Singles is a Single, which
    // decides the course's rounding: 93.7 - 3.2 is 90.5 and reads 091.
    float course = sngCourse - static_cast<float>(varMagVar);
    if (course < 0) course += 360;
    if (course > 360) course -= 360;
    const std::string courseText = rt::Format(course, "000") + "\xB0";
    const std::string rwy = rt::Trim(strRwyID);
    const std::string text = rwy != "X" ? "Rwy " + rwy + " " + rt::Trim(strCode) + " " + courseText
                                        : rt::Trim(strCode) + " " + courseText;
    // A feather that points west gets its label on the left.
    if (sngCourse < 180)
        t.SetCurrentX(t.CurrentX() - (t.TextWidth(text) + 400));
    else
        t.SetCurrentX(t.CurrentX() + 100);
    t.Print(text, /*lineEnd=*/false);
}

} // namespace nvx
