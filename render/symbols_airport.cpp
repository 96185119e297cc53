// clsNavaid: what the map shows of an airport. The apron, taxiway and taxiway-name walkers
// read the core's tables and project with the map projection (so they draw right only on Map);
// runway, airport symbol and airport circle draw at the centre the caller set, on any target.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/table_index.h"
#include "core/text_utils.h"
#include "core/ui_utils.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/declutter.h"
#include "render/navaid.h"
#include "render/navaid_internal.h"
#include "render/redraw_map.h"

namespace nvx {

using navaid_detail::RoundUnit;

namespace {

// One apron polygon at a time: its first vertex and up to 500 more.
constexpr int kApronVertexLast = 500;

gui::PixelPoint MapPixel(const gui::Surface& target, float lat, float lon) {
    return {rt::CLng(ScaleXToPixels(LonToMapX(lon, lat), target)),
            rt::CLng(ScaleYToPixels(LatToMapY(lat), target))};
}

// Only the start point of a taxiway segment decides whether it is drawn.
constexpr float kTaxiNearDeg = 0.5f;
bool TaxiStartNearCentre(const TaxiSegmentRecord& r) {
    return std::fabs(r.StartLat - MapCenterLat) < kTaxiNearDeg && std::fabs(r.StartLon - MapCenterLon) < kTaxiNearDeg;
}

// The entries of a table that may lie within nearDeg of the map centre (every one that does).
std::vector<int32_t> NearCentre(IndexedTable table, double nearDeg) {
    return IndexCandidates(table, GeoQuery::Box(MapCenterLat - nearDeg, MapCenterLat + nearDeg,
                                                MapCenterLon - nearDeg, MapCenterLon + nearDeg));
}

// An apron outline is drawn when its first point lies this close to the map centre.
constexpr double kApronNearDeg = 0.1;
bool ApronNearCentre(const ApronPoint& r) {
    return std::fabs(static_cast<double>(r.Lat - MapCenterLat)) < kApronNearDeg &&
           std::fabs(static_cast<double>(r.Lon - MapCenterLon)) < kApronNearDeg;
}

struct TaxiLine {
    float x1, y1, x2, y2;
};

TaxiLine ProjectTaxi(const TaxiSegmentRecord& r) {
    return {static_cast<float>(LonToMapX(r.StartLon, r.StartLat)), static_cast<float>(LatToMapY(r.StartLat)),
            static_cast<float>(LonToMapX(r.EndLon, r.EndLat)), static_cast<float>(LatToMapY(r.EndLat))};
}

} // namespace

void clsNavaid::DrawAsPolygon() {
    gui::Surface& t = Target();
    const int16_t keptStyle = t.DrawStyle();
    const int16_t keptWidth = t.DrawWidth();
    const int16_t keptFill = t.FillStyle();
    const gui::Color keptFillColor = t.FillColor();

    t.SetForeColor(ColorTaxiway);
    t.SetDrawWidth(1);
    t.SetDrawStyle(gui::kDrawSolid);
    t.SetFillStyle(gui::kFillSolid);
    t.SetFillColor(ColorTaxiway);

    std::array<gui::PixelPoint, kApronVertexLast + 1> vertices{};

    // An outline starts at an "M" point near the centre and takes the "L" points up to the next
    // "M" point or the end of the table. A polygon of more than 501 vertices ends the walk with
    // error 9; what was drawn stays, and the settings above are not given back.
    for (int32_t i : NearCentre(IndexedTable::kApronOutlines, kApronNearDeg)) {
        const ApronPoint& start = ApronTable[i];
        if (rt::Trim(start.Kind.raw()) != "M" || !ApronNearCentre(start)) continue;
        int n = 0;
        vertices[0] = MapPixel(t, start.Lat, start.Lon);
        for (int32_t j = i + 1; j <= ApronCount; ++j) {
            const ApronPoint& r = ApronTable[j];
            if (r.Kind.raw() == "L") {
                ++n;
                if (n > kApronVertexLast) rt::Raise(rt::kErrSubscript);
                vertices[n] = MapPixel(t, r.Lat, r.Lon);
            }
            if (rt::Trim(r.Kind.raw()) == "M") break;
        }
        t.Polygon(std::span<const gui::PixelPoint>(vertices.data(), n + 1));
    }

    t.SetDrawStyle(keptStyle);
    t.SetDrawWidth(keptWidth);
    t.SetFillStyle(keptFill);
    t.SetFillColor(keptFillColor);
}

void clsNavaid::DrawAsTaxiway() {
    // Every statement that fails is skipped and the walk goes on; nothing is reported.
    int16_t keptWidth = 0;
    int16_t range = 0;
    rt::SkipOnError([&] { Target().SetForeColor(ColorTaxiway); });
    rt::SkipOnError([&] { keptWidth = Target().DrawWidth(); });
    rt::SkipOnError([&] { Target().SetDrawWidth(3); });
    rt::SkipOnError([&] { range = RangeNM(); });
    rt::SkipOnError([&] {
        if (range == 1)
            Target().SetDrawWidth(15);
        else if (range == 2)
            Target().SetDrawWidth(12);
        else if (range == 3)
            Target().SetDrawWidth(5);
    });

    const std::vector<int32_t> near = NearCentre(IndexedTable::kTaxiways, kTaxiNearDeg);
    auto drawAll = [&] {
        for (int32_t i : near) {
            rt::SkipOnError([&] {
                const TaxiSegmentRecord& r = TaxiTable[i];
                if (!TaxiStartNearCentre(r)) return;
                const TaxiLine l = ProjectTaxi(r);
                Target().Line(l.x1, l.y1, l.x2, l.y2);
            });
        }
    };
    drawAll();

    if (range <= 3) {
        rt::SkipOnError([&] { Target().SetForeColor(InvertColor(ColorTaxiway)); });
        rt::SkipOnError([&] { Target().SetDrawWidth(2); });
        drawAll();
    }
    rt::SkipOnError([&] { Target().SetDrawWidth(keptWidth); });
}

void clsNavaid::DrawAsTaxiwayDesignator() {
    int16_t keptWidth = 0;
    int16_t keptSize = 0;
    std::string keptFont;
    int16_t range = 0;
    rt::SkipOnError([&] { keptWidth = Target().DrawWidth(); });
    // Kept as a whole number: a fractional font size comes back rounded.
    rt::SkipOnError([&] { keptSize = rt::CInt(Target().FontSize()); });
    rt::SkipOnError([&] { keptFont = Target().FontName(); });
    rt::SkipOnError([&] { Target().SetFontName("Tahoma"); });
    rt::SkipOnError([&] { Target().SetFontSize(9); });
    rt::SkipOnError([&] { Target().SetForeColor(InvertColor(ColorTaxiway)); });
    rt::SkipOnError([&] { range = RangeNM(); });

    for (int32_t i : NearCentre(IndexedTable::kTaxiways, kTaxiNearDeg)) {
        rt::SkipOnError([&] {
            const TaxiSegmentRecord& r = TaxiTable[i];
            if (!TaxiStartNearCentre(r)) return;
            const TaxiLine l = ProjectTaxi(r);
            const float dx = std::fabs(l.x2 - l.x1);
            const float dy = std::fabs(l.y2 - l.y1);
            const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
            if (range == 0) rt::Raise(rt::kErrDivisionByZero);
            if (!(300.0 / range < length)) return;
            gui::Surface& t = Target();
            t.SetForeColor(gui::kWhite);
            t.SetCurrentX(std::min(l.x1, l.x2) + dx / 2);
            t.SetCurrentY(std::min(l.y1, l.y2) + dy / 2 + 80);
            t.Print(r.Name.raw(), /*lineEnd=*/true); // all 8 characters, trailing blanks included
        });
    }

    rt::SkipOnError([&] { Target().SetDrawWidth(keptWidth); });
    rt::SkipOnError([&] { Target().SetFontSize(keptSize); });
    rt::SkipOnError([&] { Target().SetFontName(keptFont); });
}

void clsNavaid::DrawAsRwy() {
    gui::Surface& t = Target();
    const float x = sngCenterX, y = sngCenterY, l = sngLength;
    const double w = intWidth;

    // A runway and its reciprocal are the same rectangle: fold the course into 0..180.
    const double c = sngCourse >= 180 ? rt::CLng(sngCourse - 180.0f) : rt::CLng(sngCourse);
    const float s1 = static_cast<float>(std::sin(DegToRad(c)));
    const float c1 = static_cast<float>(std::cos(DegToRad(c)));
    const float s2 = static_cast<float>(std::sin(DegToRad(c + 90)));
    const float c2 = static_cast<float>(std::cos(DegToRad(c + 90)));

    // The centre moved half the width to the left edge.
    const double a = x - (w / 2) * s2;
    const double b = y + (w / 2) * c2;
    const double half = l / 2.0;

    const double p0x = std::floor(a - half * s1), p0y = std::floor(b + half * c1);
    const double p1x = std::floor(a + half * s1), p1y = std::floor(b - half * c1);
    const double p2x = p1x + w * s2, p2y = p1y - w * c2;
    const double p3x = p0x + w * s2, p3y = p0y - w * c2;

    auto px = [&](double v) { return rt::CLng(ScaleXToPixels(v, t)); };
    auto py = [&](double v) { return rt::CLng(ScaleYToPixels(v, t)); };
    const std::array<gui::PixelPoint, 4> corners{
        {{px(p0x), py(p0y)}, {px(p1x), py(p1y)}, {px(p2x), py(p2y)}, {px(p3x), py(p3y)}}};

    t.SetDrawWidth(1);
    t.SetDrawStyle(gui::kDrawSolid);
    t.SetFillStyle(gui::kFillSolid);
    t.SetFillColor(ColorRunway);
    t.Polygon(corners); // outlined in the caller's ForeColor

    if (RangeNM() < 5) {
        const gui::Color kept = t.ForeColor();
        t.SetDrawStyle(gui::kDrawDash);
        t.SetForeColor(InvertColor(ColorRunway));
        t.Line(static_cast<float>(x + half * s1), static_cast<float>(y - half * c1),
               static_cast<float>(x - half * s1), static_cast<float>(y + half * c1));
        t.SetForeColor(kept);
        // DrawStyle stays dashed on purpose: later drawing on the target inherits it.
    }
}

void clsNavaid::DrawAsAirport() {
    gui::Surface& t = Target();
    const float x = sngCenterX, y = sngCenterY;
    t.SetDrawWidth(1);
    t.SetFillStyle(gui::kFillTransparent);
    t.Circle(x, y, 30);

    const float w = RoundUnit(t.TextWidth(strName) / 2.0);
    const LabelPoint p = PlaceLabel(x - w, y + 50, strName, kLabelAirport);
    t.SetCurrentX(p.x);
    t.SetCurrentY(p.y);
    if (!strName.empty()) t.Print(strName, /*lineEnd=*/true);
    // The leader line runs to the middle of the label's top edge, also without a name.
    t.Line(x, y, p.x + w, p.y);
}

void clsNavaid::DrawAsAirportCircle() {
    if (RangeNM() <= 900) {
        gui::Surface& t = Target();
        t.SetFillStyle(gui::kFillTransparent);
        t.SetDrawWidth(1);
        t.Circle(sngCenterX, sngCenterY, 30);
    } else {
        gui::Surface& t = Target();
        t.SetDrawWidth(2);
        t.PSet(sngCenterX, sngCenterY);
    }
}

} // namespace nvx
