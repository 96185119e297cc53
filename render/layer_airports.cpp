// The airport layer: aprons and taxiways at close range, taxiway designators closer still, then
// for every airport in the view window its runways, parking positions, ILS feathers with their
// labels, and last the airport symbol with its label. Every object goes through Nav on Map.
#include <cmath>
#include <string>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/text_utils.h"
#include "core/units.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/declutter.h"
#include "render/layers_points.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/point_window.h"
#include "render/redraw_map.h"

namespace nvx {

// -1: nothing chosen yet, so no position of airport 0 is highlighted before a pick.
int32_t ParkingAirportIndex = -1;
int32_t ParkingIndex = -1;

namespace {

using points::MatchesHighlightIdent;
using points::Trimmed;

constexpr double kMetresPerDegreeLat = 111130.556;
// Every runway is drawn this wide, whatever its own width.
constexpr double kRunwayWidthFt = 250;
constexpr int32_t kGateHeavy = 10;

// Range gates of the layer (R in NM).
constexpr int kGroundLayoutMaxR = 10;     // aprons, taxiways: R <= 10
constexpr int kDesignatorBelowR = 3;      // taxiway designators: R < 3
constexpr int kRunwayMaxR = 100;          // runways: R <= 100
constexpr int kParkingBelowR = 10;        // parking circles: R < 10
constexpr int kParkingArrowBelowR = 5;    // heading arrows: R < 5
constexpr int kIlsBelowR = 200;           // ILS feathers: R < 200
constexpr int kIlsLabelSwitchesMaxR = 75; // above: ident and frequency only
constexpr int kIlsLabelMaxR = 100;        // above: empty label
constexpr int kAirportNameBelowR = 150;
constexpr int kAirportSymbolBelowR = 200; // else the circle without label

// Horizontal offset of the ILS label from the feather end, map units.
constexpr float kIlsLabelGap = 100;

bool GroundLayoutShown() {
    return RangeNM() <= kGroundLayoutMaxR && MenuChecked(MapMenu::menuAirport);
}

void DrawRunways(const AirportEntry& a) {
    Nav.lngColor = ColorTaxiway;
    for (int32_t k = 0; k <= a.RunwayCount - 1; ++k) {
        rt::SkipOnError([&] {
            const RunwayEntry& rw = a.Runways[k];
            Nav.sngCenterX = static_cast<float>(LonToMapX(rw.Lon, rw.Lat));
            Nav.sngCenterY = static_cast<float>(LatToMapY(rw.Lat));
            Nav.sngCourse = rw.Heading;
            Nav.sngLength = static_cast<float>(FeetToMetres(rw.LengthFt) * MapScale / kMetresPerDegreeLat);
            Nav.intWidth = rt::CInt(FeetToMetres(kRunwayWidthFt) * MapScale / kMetresPerDegreeLat);
            Nav.DrawAsRwy();
        });
    }
}

// Offset of length d along a compass angle (clockwise from north, y growing downwards).
struct Offset {
    double dx, dy;
};
Offset AlongHeading(double d, double headingDeg) {
    const double g = DegToRad(headingDeg);
    return {d * std::sin(g), -d * std::cos(g)};
}

void DrawParking(gui::Surface& map, const AirportEntry& a, int32_t airportIndex, int16_t rangeNm) {
    for (int32_t j = 0; j <= a.ParkingCount - 1; ++j) {
        rt::SkipOnError([&] {
            const ParkingEntry& p = a.ParkingSpots[j];
            const float x = static_cast<float>(LonToMapX(p.Lon, p.Lat));
            const float y = static_cast<float>(LatToMapY(p.Lat));
            map.SetDrawWidth(1);
            const int16_t r = rt::CInt((p.Type == kGateHeavy ? 200.0 : 150.0) / rangeNm);
            const int32_t c =
                (airportIndex == ParkingAirportIndex && j == ParkingIndex) ? ColorHighlight : ColorParking;
            map.SetFillColor(c);
            const int32_t arrowColor = InvertColor(c);
            map.SetFillStyle(gui::kFillSolid);
            map.Circle(x, y, r, c);
            if (rangeNm < kParkingArrowBelowR) {
                map.SetForeColor(arrowColor);
                const double d = r / 1.5;
                const double h = p.RadiusM; // the record's heading field
                const Offset tail = AlongHeading(d, h - 180);
                const Offset tip = AlongHeading(d, h);
                const Offset left = AlongHeading(d, h + 135);
                const Offset right = AlongHeading(d, h - 135);
                const double bx = x + tip.dx, by = y + tip.dy;
                map.Line(static_cast<float>(x + tail.dx), static_cast<float>(y + tail.dy),
                         static_cast<float>(bx), static_cast<float>(by));
                map.Line(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bx + left.dx),
                         static_cast<float>(by + left.dy));
                map.Line(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bx + right.dx),
                         static_cast<float>(by + right.dy));
            }
        });
    }
}

std::string IlsLabel(const AirportEntry& a, int16_t rangeNm) {
    const std::string name = rt::Trim(Nav.strName);
    const std::string code = rt::Trim(Nav.strCode);
    const std::string freq = rt::Format(Nav.sngFrequency, "000.00");
    std::string label;
    if (ShowIdentLabels) label = name + "  " + code;
    if (ShowFreqLabels) {
        const float magneticCourse = NormalizeHeading(Nav.sngCourse - a.MagVar);
        label += " " + rt::Format(magneticCourse, "000") + "\xB0" + "  " + freq;
    }
    if (rangeNm > kIlsLabelSwitchesMaxR) label = code + "  " + freq;
    if (rangeNm > kIlsLabelMaxR) label.clear();
    return label;
}

void DrawIlsFeathers(gui::Surface& map, const AirportEntry& a, int16_t rangeNm) {
    for (int32_t k = 0; k <= a.IlsCount - 1; ++k) {
        const IlsEntry* e = nullptr;
        if (!rt::SkipOnError([&] { e = &a.IlsEntries[k]; })) continue;
        rt::SkipOnError([&] {
            points::AssignTrimmed(Nav.strName, e->Name);
            points::AssignTrimmed(Nav.strCode, e->Ident);
            Nav.sngFrequency = e->MHz;
            Nav.sngCenterX = static_cast<float>(LonToMapX(e->Lon, e->Lat));
            Nav.sngCenterY = static_cast<float>(LatToMapY(e->Lat));
            Nav.sngCourse = e->LocHeading;
            Nav.sngLength = static_cast<float>(MapScale / 7000.0 * 1000);
            Nav.blnILSType = e->IlsType != 0;
            Nav.lngColor = ColorIls;
            // The search centres the map on the ILS's airport: only that airport's ILS lights up.
            if (HighlightKind == 4 && MatchesHighlightIdent(e->Ident.raw()) && a.Lat == MapCenterLat)
                Nav.lngColor = ColorHighlight;
        });
        rt::SkipOnError([&] { Nav.DrawAsILS(a.MagVar, /*varShowLabel=*/false, e->Lat, e->Lon); });
        rt::SkipOnError([&] {
            const std::string label = IlsLabel(a, rangeNm);
            // From the feather end T where DrawAsILS left the current point.
            if (Nav.sngCourse < 180)
                map.SetCurrentX(map.CurrentX() - map.TextWidth(label) - kIlsLabelGap);
            else
                map.SetCurrentX(map.CurrentX() + kIlsLabelGap);
            const LabelPoint at = PlaceLabel(map.CurrentX(), map.CurrentY(), label, kLabelIls);
            map.SetCurrentX(at.x);
            map.SetCurrentY(at.y);
            map.Print(label, /*lineEnd=*/false);
        });
    }
}

void DrawAirportSymbol(const AirportEntry& a, int16_t rangeNm) {
    Nav.lngColor = ColorAirport;
    if (HighlightKind == 1 && MatchesHighlightIdent(a.Ident.raw())) Nav.lngColor = ColorHighlight;
    Nav.sngCenterX = static_cast<float>(LonToMapX(a.Lon, a.Lat));
    Nav.sngCenterY = static_cast<float>(LatToMapY(a.Lat));
    if (rangeNm >= kAirportSymbolBelowR) {
        // The circle of the wide views has no label: none is made for thousands of airports.
        Nav.strName.clear();
        Nav.DrawAsAirportCircle();
        return;
    }
    std::string label;
    if (ShowIdentLabels) label = Trimmed(a.Ident) + " ";
    if (rangeNm < kAirportNameBelowR && ShowNameLabels) label += Trimmed(a.Name);
    Nav.strName = label;
    Nav.DrawAsAirport();
}

void DrawOneAirport(gui::Surface& map, int32_t i, int16_t rangeNm, bool ilsShown) {
    const AirportEntry& a = AirportTable[i];
    if (!points::InViewWindow(a.Lat, a.Lon, /*marginDeg=*/0)) return;
    if (rangeNm <= kRunwayMaxR) rt::SkipOnError([&] { DrawRunways(a); });
    if (rangeNm < kParkingBelowR) DrawParking(map, a, i, rangeNm);
    if (rangeNm < kIlsBelowR && ilsShown) DrawIlsFeathers(map, a, rangeNm);
    rt::SkipOnError([&] { DrawAirportSymbol(a, rangeNm); });
}

} // namespace

void DrawAprons() {
    if (!GroundLayoutShown()) return;
    if (ApronCount > 0) Nav.DrawAsPolygon();
}

void DrawTaxiways() {
    if (!GroundLayoutShown()) return;
    if (TaxiCount > 0) Nav.DrawAsTaxiway();
}

void DrawTaxiwayDesignators() {
    // Asked for even with an empty taxiway table.
    if (RangeNM() < kDesignatorBelowR && MenuChecked(MapMenu::menuAirport)) Nav.DrawAsTaxiwayDesignator();
}

void DrawAirports() {
    if (!MenuChecked(MapMenu::menuAirport)) return;
    gui::Surface& map = MapSurface();
    const int16_t rangeNm = RangeNM();
    const bool ilsShown = MenuChecked(MapMenu::MenuILS);
    const int16_t savedDrawStyle = map.DrawStyle();
    const int16_t savedDrawWidth = map.DrawWidth();
    const int16_t savedFillStyle = map.FillStyle();
    const gui::Color savedFillColor = map.FillColor();
    for (int32_t i : points::CandidatesInWindow(IndexedTable::kAirports, /*marginDeg=*/0))
        rt::SkipOnError([&] { DrawOneAirport(map, i, rangeNm, ilsShown); });
    // ForeColor and the current point stay as the last symbol left them.
    map.SetDrawStyle(savedDrawStyle);
    map.SetDrawWidth(savedDrawWidth);
    map.SetFillStyle(savedFillStyle);
    map.SetFillColor(savedFillColor);
}

} // namespace nvx
