// The approach view AppBox of the runway window: the profile of the chosen destination runway end
// in 7000 x 2400 view units, drawn after every runway choice.
#include <algorithm>
#include <array>

#include "airports/airport_diagram.h"
#include "airports/approach_profile.h"
#include "airports/nvxlay.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/units.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

// Converts view units to AppBox pixels for the symbol and runway drawers, which work in device
// pixels.
int32_t NvxLay::ConvX2Pixel(float length) const {
    return nvx::UnitsToPixelX(AppBox->Surface(), length);
}

int32_t NvxLay::ConvY2Pixel(float length) const {
    return nvx::UnitsToPixelY(AppBox->Surface(), length);
}

// Clears, then draws the runway symbol before the profile so the lines lie over it; each step is
// skipped alone on failure.
void NvxLay::DrawApproach() {
    rt::SkipOnError([this] { AppBox->Surface().Cls(); });
    rt::SkipOnError([this] { DrawRwySymbol(); });
    rt::SkipOnError([this] { DrawLines(); });
}

namespace {

constexpr float kRunwaySymbolLength = 600; // view units
constexpr float kRunwaySymbolHeight = 130;
constexpr int32_t kRunwaySymbolGapPx = 2; // below the touchdown point

} // namespace

void NvxLay::DrawRwySymbol() {
    gui::ImageSurface& s = AppBox->Surface();
    // The elevation label sits at y 2050 near the runway end; if TextWidth fails, labelX stays 0.
    const bool fromLeft = FinalCourse <= 180;
    const float x = fromLeft ? s.Width() - 550 : 0; // the picture's outer width in twips
    const std::string label = std::to_string(RunwayElevation) + "'";
    float labelX = 0;
    rt::SkipOnError([&] {
        const float w = s.TextWidth(label);
        labelX = fromLeft ? x - (600 - w) / 2 : x + (600 - w) / 2;
    });
    rt::SkipOnError([&] { s.SetForeColor(ColorRunway); });
    rt::SkipOnError([&] { s.SetDrawStyle(gui::kDrawSolid); });
    rt::SkipOnError([&] { s.SetFillColor(ColorRoute); });
    rt::SkipOnError([&] { s.SetFillStyle(gui::kFillSolid); });
    // The symbol starts at the glide path's touchdown point and runs 600 units away from the fix,
    // just below the touchdown height, in the view's own pixels; its outline stays a pixel inside
    // the picture's edge, so that none of it is cut.
    rt::SkipOnError([&] {
        const nvx::ApproachProfile g = nvx::ScreenApproachProfile(s, FinalCourse);
        // Example: in a view 400 pixels wide, a far end computed at 420 is clamped to 398; top and
        // bottom are likewise capped at the last row but one.
        const int32_t lastX = s.PixelWidth() - 2, lastY = s.PixelHeight() - 2;
        auto insideX = [&](int32_t px) { return std::clamp(px, 1, lastX); };
        const int32_t nearX = insideX(ConvX2Pixel(g.RunwayEndX));
        const int32_t farX = insideX(ConvX2Pixel(g.RunwayEndX + (fromLeft ? kRunwaySymbolLength : -kRunwaySymbolLength)));
        const int32_t top = std::min(ConvY2Pixel(g.TouchdownY) + kRunwaySymbolGapPx, lastY);
        const int32_t bottom = std::min(top + ConvY2Pixel(kRunwaySymbolHeight), lastY);
        const std::array<gui::PixelPoint, 4> corners{{{nearX, top}, {farX, top}, {farX, bottom}, {nearX, bottom}}};
        s.Polygon(corners);
    });
    rt::SkipOnError([&] {
        s.SetCurrentX(labelX);
        s.SetCurrentY(2050);
        s.Print(label);
    });
}

// Writes the threshold, half the runway length back from its centre against the final course, and
// the NDB's rhumb distance from it, which DrawApproachProfile places on the profile.
void NvxLay::GetNDBDistance() {
    const nvx::GeoPoint t = nvx::ProjectPositionBack(ApproachRunwayLat, ApproachRunwayLon, FinalCourse,
                                                     nvx::FeetToNm(RunwayLength / 2.0));
    ThresholdLat = t.Lat;
    ThresholdLon = t.Lon;
    NdbDistance = static_cast<float>(
        nvx::RhumbDistance(ApproachNdb.NdbLat, ApproachNdb.NdbLon, ThresholdLat, ThresholdLon));
}

// Picks the VOR nearest the runway centre within 3 NM. When one is found, VorDme is its distance
// from the point FinalFixDistanceNm back along the final course, the label the profile shows at
// the fix. When none is found, VorDme keeps its previous value, but VorFound hides it.
void NvxLay::GetVORLatLon() {
    rt::SkipOnError([this] {
        VorFound = false;
        double best = 10;
        for (int32_t i = 0; i <= nvx::VorCount; ++i) {
            const nvx::VorEntry& v = nvx::VorTable[i];
            const double d = nvx::RhumbDistance(v.Latitude, v.Longitude, ApproachRunwayLat, ApproachRunwayLon);
            if (d < 3 && d < best) {
                VorFound = true;
                VorLat = v.Latitude;
                VorLon = v.Longitude;
                VorIdent = rt::Trim(v.Ident.view());
                best = d;
            }
        }
        if (!VorFound) return;
        const nvx::GeoPoint fix = nvx::ProjectPositionBack(ApproachRunwayLat, ApproachRunwayLon, FinalCourse,
                                                           nvx::FinalFixDistanceNm());
        VorDme = static_cast<float>(nvx::RhumbDistance(fix.Lat, fix.Lon, VorLat, VorLon));
    });
}

// Markers are wide hatched bars {8, 40, 40}; NDBs are narrow solid masts {2, 10, 70}, in pixels.
void NvxLay::DrawMarker(float x, float y) {
    nvx::DrawProfileSymbol(AppBox->Surface(), ConvX2Pixel(x), ConvY2Pixel(y), {8, 40, 40}, gui::kFillUpwardDiagonal);
}

void NvxLay::DrawNDB(float x, float y) {
    nvx::DrawProfileSymbol(AppBox->Surface(), ConvX2Pixel(x), ConvY2Pixel(y), {2, 10, 70}, gui::kFillSolid);
}

// Snapshot of the window's approach state; call it after GetNDBDistance and GetVORLatLon, whose
// results it copies.
nvx::ApproachInputs NvxLay::ProfileInputs() const {
    nvx::ApproachInputs in;
    in.FinalCourse = FinalCourse;
    in.RunwayLat = ApproachRunwayLat;
    in.RunwayLon = ApproachRunwayLon;
    in.RunwayElevation = RunwayElevation;
    in.RunwayLength = RunwayLength;
    in.Ils = ApproachIls;
    in.Ndb = ApproachNdb;
    in.Markers = ApproachMarkers;
    in.NdbDistance = NdbDistance;
    in.VorFound = VorFound;
    in.VorIdent = VorIdent;
    in.VorDme = VorDme;
    in.MagVar = nvx::DestinationMagVar;
    return in;
}

void NvxLay::DrawLines() {
    // The NDB distance and VOR are looked up first because ProfileInputs copies their results;
    // without an NDB frequency NdbDistance keeps its old value, which the profile ignores since it
    // then draws no NDB.
    if (ApproachNdb.NdbFrequency > 0) rt::SkipOnError([this] { GetNDBDistance(); });
    GetVORLatLon();

    nvx::ApproachProfile g = nvx::ScreenApproachProfile(AppBox->Surface(), FinalCourse);
    g.DrawNdb = [this](float x, float y) { DrawNDB(x, y); };
    g.DrawMarker = [this](float x, float y) { DrawMarker(x, y); };

    const nvx::ApproachInputs in = ProfileInputs();
    // The threshold is stored again from the inputs, so ThresholdLat and ThresholdLon are set even
    // when no NDB lookup ran.
    rt::SkipOnError([&] {
        const nvx::GeoPoint t = nvx::ThresholdOf(in);
        ThresholdLat = t.Lat;
        ThresholdLon = t.Lon;
    });
    nvx::DrawApproachProfile(g, in);
}
