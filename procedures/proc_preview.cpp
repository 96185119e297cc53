/*
 * Draws the holding-pattern picture on a 4000-unit surface. DrawProcedure fills PreviewX/PreviewY
 * with the fix (element 1) and five corners, each reached by a fixed-length step along a bearing
 * derived from the inbound heading. It then joins them with two legs and two half circles.
 * SetWP_XY places the reference symbol 1500 units from the fix and DrawWP draws it.
 * RedrawProcedure runs the three in that order and adds the dotted connector; the corner arrays
 * and symbol position stay in ProcPreview between calls.
 */
#include "procedures/proc_preview.h"

#include <cmath>

#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "platform/gui/surface.h"

namespace nvx {

namespace {

// Picture units: a leg is 1000 units and a half circle has radius 313, so a turn spans 626 units.
// The fix sits at 2000, 2000.
constexpr int kLeg = 1000;
constexpr int kRadius = 313;
constexpr int kCentre = 2000;

// nearbyint follows the current rounding mode, which by default is to-nearest with ties to even,
// so 2.5 gives 2 and 3.5 gives 4.
int16_t RoundEven(double v) {
    return static_cast<int16_t>(std::nearbyint(v));
}

int Fold(int bearing) {
    return NormalizeHeading(bearing);
}

} // namespace

float ConvertCircle1(int16_t bearing) {
    // Compass bearing b becomes the angle 360 - b in radians: bearing 90 gives 270 degrees, which
    // is 4.712.
    const int16_t rest = static_cast<int16_t>(360 - bearing);
    return static_cast<float>(rest / 360.0 * 6.283185);
}

float ConvertCircle2(int16_t bearing) {
    const float start = ConvertCircle1(bearing);
    // The end lies half a turn from the start. For bearing 90 it is 4.712 - 3.14159 = 1.571, and
    // the counter-clockwise sweep from 4.712 to 1.571 passes through east, so the half circle
    // bulges toward bearing 90.
    return bearing > 180 ? static_cast<float>(start + 3.14159) : static_cast<float>(start - 3.14159);
}

void ProcPreview::DrawProcedure(gui::Surface& pic, const PreviewInputs& in) {
    pic.Cls();
    pic.SetForeColor(ColorRoute);
    pic.SetDrawWidth(3);
    pic.SetDrawStyle(gui::kDrawSolid);
    PreviewX[1] = PreviewY[1] = kCentre;
    pic.PSet(kCentre, kCentre);
    pic.SetDrawWidth(1);

    const int h = in.headingDeg;
    // Corner k from corner `from`: s units on compass bearing b.
    auto step = [&](int k, int from, int s, int b) {
        const double rad = DegToRad(b);
        const float dx = static_cast<float>(s * std::sin(rad));
        const float dy = static_cast<float>(s * std::cos(rad));
        PreviewX[k] = RoundEven(static_cast<float>(PreviewX[from] + dx));
        // Screen y grows downward, so a northward step (positive cosine) subtracts. With heading
        // 90, a 1000-unit step from the fix lands at 3000, 2000.
        PreviewY[k] = RoundEven(static_cast<float>(PreviewY[from] - dy));
    };
    auto line = [&](int a, int b) { pic.Line(PreviewX[a], PreviewY[a], PreviewX[b], PreviewY[b]); };
    auto arc = [&](int c, int toward) {
        const auto b = static_cast<int16_t>(toward);
        pic.Circle(PreviewX[c], PreviewY[c], kRadius, {}, ConvertCircle1(b), ConvertCircle2(b));
    };
    // Reference points 2 and 3 start at the turn, one the other turned round: fwd is the leg toward
    // the fix, side the way the turns go, back and sideBack their reverse courses. Points 1 and 4
    // are not such a pair: they reach their third corner differently, which rounds differently.
    auto fromTurnStart = [&](int fwd, int side, int back, int sideBack) {
        step(2, 1, kRadius, side);
        step(3, 2, kRadius, side);
        step(4, 3, kLeg, back);
        step(5, 4, kRadius, sideBack);
        step(6, 5, kRadius, sideBack);
        arc(2, fwd);
        line(3, 4);
        arc(5, back);
        line(6, 1);
    };
    const int h90 = Fold(h + 90), h180 = Fold(h + 180), h270 = Fold(h + 270);

    switch (ProcRefPoint) {
    // The leg leaves the fix along the heading. Point 3 is the first turn's centre; point 4, one
    // diameter from point 2, is the turn's end; point 6 is the second turn's centre. With heading
    // 90: point 2 is 3000,2000, point 4 is 3000,2626 and point 5 is 2000,2626.
    case 1:
        step(2, 1, kLeg, h);
        step(3, 2, kRadius, h90);
        step(4, 2, 2 * kRadius, h90);
        step(5, 4, kLeg, h180);
        step(6, 5, kRadius, h270);
        line(1, 2);
        arc(3, h);
        line(4, 5);
        arc(6, h180);
        break;
    case 2:
        // With heading 90 the turn goes south first: 2 = 2000,2313, 3 = 2000,2626, 4 = 1000,2626
        // and 6 = 1000,2000, so the line from 6 to 1 runs east into the fix.
        fromTurnStart(h, h90, h180, h270);
        break;
    case 4:
        // This is case 1 drawn from the other end: the leg leaves along the reciprocal and the
        // turns step toward heading + 270.
        step(2, 1, kLeg, h180);
        step(3, 2, kRadius, h270);
        step(4, 3, kRadius, h270);
        step(5, 4, kLeg, h);
        step(6, 5, kRadius, h90);
        line(1, 2);
        arc(3, h180);
        line(4, 5);
        arc(6, h);
        break;
    case 3:
        fromTurnStart(h180, h270, h, h90);
        break;
    // Any other reference point draws only the centre dot; points 2 to 6 keep whatever an earlier
    // drawing put there.
    default:
        break;
    }
}

void ProcPreview::SetWP_XY(const PreviewInputs& in) {
    const double r = DegToRad(in.radialDeg);
    // The symbol lies on the side opposite the radial's direction: radial 270 gives 3500, 2000,
    // east of the fix.
    RefSymbolX = RoundEven(kCentre - 1500 * std::sin(r));
    RefSymbolY = RoundEven(kCentre + 1500 * std::cos(r));
}

void ProcPreview::DrawWP(gui::Surface& pic, const PreviewInputs& in) {
    // At distance zero the symbol sits on the fix and overrides SetWP_XY. This works only because
    // RedrawProcedure calls SetWP_XY before DrawWP.
    if (in.atReference) {
        RefSymbolX = PreviewX[1];
        RefSymbolY = PreviewY[1];
    }
    pic.SetDrawWidth(1);
    pic.SetDrawStyle(gui::kDrawSolid);
    const float x = RefSymbolX, y = RefSymbolY;
    const bool route = in.refKind == kRefRoute;

    // A route reference takes its symbol from RefWaypointKind. A kind that passes none of the
    // three tests draws only the dot.
    if (in.refKind == kRefVor || (route && RefWaypointKind == "VOR")) {
        pic.SetForeColor(ColorVor);
        pic.Circle(x, y, 350);
        pic.Circle(x, y, 150);
        // Ticks every 30 degrees from 30 to 330 run out to 350, starting at 200, or at 150 for 90,
        // 180 and 270. The north spoke drawn next runs from the very centre.
        for (int a = 30; a <= 330; a += 30) {
            const double rad = DegToRad(a);
            const float q = a % 90 == 0 ? 150.0f : 200.0f;
            const double s = std::sin(rad), c = std::cos(rad);
            pic.Line(static_cast<float>(x - q * s), static_cast<float>(y - q * c),
                     static_cast<float>(x - 350 * s), static_cast<float>(y - 350 * c));
        }
        pic.Line(x, y, x, y - 350);
    } else if (in.refKind == kRefNdb || (route && RefWaypointKind == "NDB")) {
        pic.SetForeColor(ColorNdb);
        pic.Circle(x, y, 150);
        pic.Circle(x, y, 100);
        pic.Circle(x, y, 50);
    } else if (in.refKind == kRefInt || (route && RefWaypointKind == "Int")) {
        pic.SetForeColor(ColorIntersection);
        // A triangle with corners 80 units from the centre, inside a circle of radius 160.
        pic.Line(x, y - 80, x - 80, y + 80);
        pic.Line(x - 80, y + 80, x + 80, y + 80);
        pic.Line(x + 80, y + 80, x, y - 80);
        pic.Circle(x, y, 160);
    }
    pic.SetDrawWidth(1);
    pic.PSet(x, y);
}

void ProcPreview::RedrawProcedure(gui::Surface& pic, const PreviewInputs& in) {
    DrawProcedure(pic, in);
    SetWP_XY(in);
    DrawWP(pic, in);
    pic.SetDrawWidth(1);
    pic.SetDrawStyle(gui::kDrawDot);
    // The dotted line joins the symbol and the fix; at distance zero both ends are the same point.
    pic.Line(RefSymbolX, RefSymbolY, PreviewX[1], PreviewY[1]);
}

} // namespace nvx
