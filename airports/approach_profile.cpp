/*
 * Draws the final approach profile on any gui::Surface, screen or printer. ScreenApproachProfile
 * and PaperApproachProfile only fill an ApproachProfile with positions, label offsets and units
 * per nautical mile. DrawApproachProfile reads that layout together with an ApproachInputs,
 * turning distances from the runway end into x positions and glide-slope crossing altitudes into
 * labels. NDB and marker symbols are left to the caller's DrawNdb and DrawMarker callbacks, which
 * can use DrawProfileSymbol. Each drawing step of DrawApproachProfile runs in its own SkipOnError,
 * so one failing call leaves the rest drawn.
 */
#include "airports/approach_profile.h"

#include <array>
#include <cmath>
#include <string>

#include "core/settings.h"
#include "core/units.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

const char kDegree[] = "\xB0";

// x is the text's centre: a label 300 units wide at x 1000 starts at 850.
void Centred(gui::Surface& s, const std::string& text, float x, float y) {
    s.SetCurrentX(x - s.TextWidth(text) / 2);
    s.SetCurrentY(y);
    s.Print(text);
}

void At(gui::Surface& s, const std::string& text, float x, float y) {
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    s.Print(text);
}

// Floors to whole feet: 1234.9 gives "1234'".
std::string Feet(double altitudeFt) {
    return std::to_string(static_cast<long long>(std::floor(altitudeFt))) + "'";
}

} // namespace

// The fix sits 800 units in from the side the approach comes from and the runway end 600 in from
// the other: 5600 units on the 7000-unit view, so with a 5 NM fix one NM is 1120 units.
ApproachProfile ScreenApproachProfile(gui::Surface& view, float finalCourse) {
    const float width = view.ScaleWidth();
    ApproachProfile g;
    g.Target = &view;
    g.FromLeft = finalCourse <= 180;
    g.FixX = g.FromLeft ? 800 : width - 800;
    g.FixY = 600;
    g.RunwayEndX = g.FromLeft ? width - 600 : 600;
    g.LevelEndX = g.FromLeft ? 0 : width;
    g.TouchdownY = 2238;
    g.SymbolBaseY = 2100;
    g.DistanceLabelY = 2200;
    g.UnitsPerNm = 5600.0 / FinalFixDistanceNm();
    return g;
}

// Same placement inside the frame; the scale comes from the actual fix-to-runway span, so a frame
// 7000 wide gives the screen's scale.
ApproachProfile PaperApproachProfile(gui::Surface& page, float finalCourse, int32_t left, int32_t right,
                                     int32_t top, int32_t bottom) {
    ApproachProfile g;
    g.Target = &page;
    g.FromLeft = finalCourse <= 180;
    g.FixX = static_cast<float>(g.FromLeft ? left + 800 : right - 800);
    g.FixY = static_cast<float>(top + 600);
    g.RunwayEndX = static_cast<float>(g.FromLeft ? right - 600 : left + 600);
    g.LevelEndX = static_cast<float>(g.FromLeft ? left : right);
    g.TouchdownY = static_cast<float>(bottom - 150);
    g.SymbolBaseY = static_cast<float>(bottom - 300);
    g.DistanceLabelY = static_cast<float>(bottom - 200);
    g.UnitsPerNm = std::fabs(g.RunwayEndX - g.FixX) / FinalFixDistanceNm();
    g.CourseLabelDy = -150;
    g.NdbAltitudeDy = 0;
    // Both marker names stand a line above their altitude; at 100 the outer one touched it.
    g.MiddleLabelDy = -150;
    g.OuterLabelDy = -150;
    g.MarkerAltitudeDy = 0;
    g.SetPenColour = false;
    return g;
}

// A FafDistance of 0 or below becomes 1, keeping UnitsPerNm finite.
int FinalFixDistanceNm() {
    return FafDistance < 1 ? 1 : FafDistance;
}

double ProfileGlideSlope(const RunwayIlsInfo& ils) {
    return ils.GlideSlope > 0 && ils.GlideSlope <= 20 ? ils.GlideSlope : 3.0;
}

// The rise is tan(slope) times the distance in feet: 3° at 5 NM is about 1590 ft above the
// elevation.
double CrossingAltitude(double glideSlopeDeg, double distanceNm, int32_t elevationFt) {
    return std::tan(DegToRad(glideSlopeDeg)) * NmToFeet(distanceNm) + elevationFt;
}

GeoPoint ThresholdOf(const ApproachInputs& in) {
    return ProjectPositionBack(in.RunwayLat, in.RunwayLon, in.FinalCourse, FeetToNm(in.RunwayLength / 2.0));
}

void DrawApproachProfile(const ApproachProfile& g, const ApproachInputs& in) {
    gui::Surface& s = *g.Target;
    const bool hasIls = in.Ils.IlsFrequency > 0;
    const bool hasNdb = in.Ndb.NdbFrequency > 0;
    // An altitude of -500 or below marks a marker that is not drawn.
    const bool hasMiddle = in.Markers.MiddleAltitude > -500;
    const bool hasOuter = in.Markers.OuterAltitude > -500;
    const int faf = FinalFixDistanceNm();
    // side maps NM from the runway end toward the fix: from the left, with runway end 6400 and
    // 1120 units per NM, an NDB 3.5 NM out lands at x 2480.
    const float side = g.FromLeft ? -1.0f : 1.0f;
    const float labelX = g.FromLeft ? g.FixX - 700 : g.FixX + 300;
    auto pointX = [&](double nm) { return static_cast<float>(g.RunwayEndX + side * nm * g.UnitsPerNm); };

    const double slope = ProfileGlideSlope(in.Ils);
    const double fixAltitude = CrossingAltitude(slope, faf, in.RunwayElevation);

    if (g.SetPenColour) rt::SkipOnError([&] { s.SetForeColor(ColorRunway); });
    rt::SkipOnError([&] { s.SetDrawWidth(1); });
    rt::SkipOnError([&] { s.SetDrawStyle(gui::kDrawSolid); });

    // The ILS wedge: two lines from points just beyond the fix, away from the runway, 228 above
    // and 200 below it, meeting at touchdown and closed through the fix.
    if (hasIls) {
        const float upperX = g.FixX + side * 80, upperY = g.FixY - 228;
        const float lowerX = g.FixX + side * 160, lowerY = g.FixY + 200;
        rt::SkipOnError([&] { s.Line(upperX, upperY, g.RunwayEndX, g.TouchdownY); });
        rt::SkipOnError([&] { s.Line(lowerX, lowerY, g.RunwayEndX, g.TouchdownY); });
        rt::SkipOnError([&] { s.Line(upperX, upperY, g.FixX, g.FixY); });
        rt::SkipOnError([&] { s.Line(g.FixX, g.FixY, lowerX, lowerY); });
    }
    rt::SkipOnError([&] { s.Line(g.FixX, g.FixY, g.RunwayEndX, g.TouchdownY); });
    rt::SkipOnError([&] { s.Line(g.FixX, g.FixY, g.LevelEndX, g.FixY); });

    rt::SkipOnError([&] { s.SetDrawWidth(3); });
    rt::SkipOnError([&] { s.PSet(g.FixX, g.FixY); });
    rt::SkipOnError([&] { s.SetDrawWidth(1); });
    rt::SkipOnError([&] { s.SetDrawStyle(gui::kDrawDash); });
    rt::SkipOnError([&] { s.Line(g.FixX, g.FixY, g.FixX, g.SymbolBaseY); });

    rt::SkipOnError([&] { Centred(s, rt::Format(faf, "###.0"), g.FixX, g.DistanceLabelY); });
    rt::SkipOnError([&] { At(s, Feet(fixAltitude), labelX, g.FixY + 50); });
    rt::SkipOnError([&] {
        // Magnetic course is true course minus variation, normalised and shown as three digits
        // with a degree sign.
        const float magnetic = NormalizeHeading(static_cast<float>(in.FinalCourse - in.MagVar));
        At(s, rt::Format(magnetic, "000") + kDegree, labelX, g.FixY + g.CourseLabelDy);
    });

    // The NDB is drawn only when it has a frequency and a distance above 0; its ident and
    // frequency stand 150 above the fix level.
    if (hasNdb && in.NdbDistance > 0) {
        const float x = pointX(in.NdbDistance);
        const double altitude = CrossingAltitude(slope, in.NdbDistance, in.RunwayElevation);
        rt::SkipOnError([&] { g.DrawNdb(x, g.SymbolBaseY); });
        rt::SkipOnError([&] {
            Centred(s, rt::Trim(in.Ndb.NdbIdent) + " " + rt::CStr(in.Ndb.NdbFrequency), x, g.FixY - 150);
        });
        rt::SkipOnError([&] { Centred(s, Feet(altitude), x, g.FixY + g.NdbAltitudeDy); });
        rt::SkipOnError([&] { Centred(s, rt::Format(in.NdbDistance, "#0.0"), x, g.DistanceLabelY); });
    }

    if (in.VorFound)
        rt::SkipOnError([&] {
            Centred(s, "D" + rt::Format(in.VorDme, "#0.0") + " " + in.VorIdent + " VOR", g.FixX,
                    g.FixY - 500);
        });

    GeoPoint threshold;
    rt::SkipOnError([&] { threshold = ThresholdOf(in); });
    auto marker = [&](float lat, float lon, const char* locator, const char* name, float labelDy) {
        double d = 0;
        rt::SkipOnError(
            [&] { d = std::floor(RhumbDistance(lat, lon, threshold.Lat, threshold.Lon) * 100) / 100; });
        const float x = pointX(d);
        const double altitude = CrossingAltitude(slope, d, in.RunwayElevation);
        rt::SkipOnError([&] { g.DrawMarker(x, g.SymbolBaseY); });
        // A marker beside the approach NDB is its locator; without an NDB there is none.
        if (hasNdb && std::fabs(static_cast<float>(d) - in.NdbDistance) <= 0.2f) {
            // Only the locator name is printed, higher than the usual name; altitude and distance
            // are left to the NDB's own labels.
            rt::SkipOnError([&] { Centred(s, locator, x, g.FixY - 350); });
            return;
        }
        rt::SkipOnError([&] { Centred(s, name, x, g.FixY + labelDy); });
        rt::SkipOnError([&] { Centred(s, Feet(altitude), x, g.FixY + g.MarkerAltitudeDy); });
        rt::SkipOnError([&] { Centred(s, rt::Format(d, "#0.0"), x, g.DistanceLabelY); });
    };
    if (hasMiddle) marker(in.Markers.MiddleLat, in.Markers.MiddleLon, "LMM", "MM", g.MiddleLabelDy);
    if (hasOuter) marker(in.Markers.OuterLat, in.Markers.OuterLon, "LOM", "OM", g.OuterLabelDy);
}

// Corners go tip, up the left foot, up the mast, across, and down the right: tip (100, 200) with
// {8, 40, 40} gives (100,200), (92,160), (92,120), (108,120), (108,160).
void DrawProfileSymbol(gui::Surface& s, int32_t tipX, int32_t tipY, ProfileSymbolSize size, int16_t fillStyle) {
    const int32_t a = size.halfWidth, b = size.foot, c = size.mast;
    const std::array<gui::PixelPoint, 5> corners{
        {{tipX, tipY}, {tipX - a, tipY - b}, {tipX - a, tipY - b - c}, {tipX + a, tipY - b - c}, {tipX + a, tipY - b}}};
    rt::SkipOnError([&] { s.SetDrawStyle(gui::kDrawSolid); });
    rt::SkipOnError([&] { s.SetFillColor(ColorRunway); });
    rt::SkipOnError([&] { s.SetFillStyle(fillStyle); });
    rt::SkipOnError([&] { s.Polygon(corners); });
}

} // namespace nvx
