// The printed page of the runway window: heading, departure and destination diagrams in two
// frames, the approach profile in a wide frame below, on a page of 7500 x 10620 units.
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "airports/airport_diagram.h"
#include "airports/approach_profile.h"
#include "airports/nvxlay.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/ui_utils.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace {

// Draws a closed rectangle from four lines (top, right, bottom, left) in page units.
void Frame(gui::Surface& p, float left, float top, float right, float bottom) {
    p.Line(left, top, right, top);
    p.Line(right, top, right, bottom);
    p.Line(right, bottom, left, bottom);
    p.Line(left, bottom, left, top);
}

// Gives the caption as name (city/country), with each part trimmed.
std::string Caption(const nvx::AirportEntry& a) {
    return rt::Trim(a.Name.view()) + " (" + rt::Trim(a.City) + "/" + rt::Trim(a.Country) + ")";
}

// Taxiways, aprons and runways of one airport in its frame of the page, always at the start zoom.
void PrintAirport(gui::Surface& p, int32_t airportIndex, float centreLat, float centreLon, float xOffset,
                  float yOffset, float maxX) {
    nvx::PrintedDiagram d;
    d.Page = &p;
    d.CentreLat = centreLat;
    d.CentreLon = centreLon;
    // The screen's DepZoom and DestZoom are not read here, so zooming the window leaves the
    // printed diagrams unchanged.
    d.Zoom = nvx::kDiagramStartZoom;
    d.XOffset = xOffset;
    d.YOffset = yOffset;
    d.TaxiFilterDeg = 0.04f;
    d.MaxX = maxX;
    d.MaxY = 3500;
    // Taxiways are printed before aprons here; runways follow, one per table entry, each from its
    // position, heading and length.
    if (nvx::TaxiCount > 0) nvx::PrintDiagramTaxiways(d);
    if (nvx::ApronCount > 0) nvx::PrintDiagramAprons(d);
    const nvx::AirportEntry& a = nvx::AirportTable[airportIndex];
    for (int32_t i = 0; i < a.RunwayCount; ++i) {
        const nvx::RunwayEntry& r = a.Runways[i];
        nvx::PrintDiagramRunway(d, r.Lat, r.Lon, r.Heading, r.LengthFt);
    }
}

} // namespace

void NvxLay::ButtonPrint_Click() {
    // A cancelled printer dialog prints nothing.
    if (!nvx::ShowPrinterDialogOver(*this)) return;
    DepLayout->setFocus();
    gui::Surface& p = gui::Printer();
    try {
        p.SetScaleMode(gui::kScalePixels);
        // The page is mapped to 7500 x 10620 units, and every coordinate below is in those units.
        p.SetScaleHeight(10620);
        p.SetScaleWidth(7500);
        p.SetDrawWidth(1);
        p.SetDrawStyle(gui::kDrawSolid);
        p.SetCurrentY(0);
        p.SetFillColor(ColorRunway);
        p.SetFillStyle(gui::kFillSolid);
        p.SetFontName("Arial");
        p.SetFontSize(10);
        p.SetCurrentX(500);
        // The heading and two empty lines advance CurrentY; t is the resulting top of the frames
        // below them.
        p.Print("Norvane Airport and Approach Information");
        p.Print("");
        p.Print("");
        const int32_t t = rt::CLng(p.CurrentY());

        Frame(p, 500, t, 3800, t + 3300);
        // The right diagram frame spans 3800 to 7100 and shares its left edge with the left
        // frame's right edge at 3800.
        p.Line(3800, t, 7100, t);
        p.Line(7100, t, 7100, t + 3300);
        p.Line(7100, t + 3300, 3800, t + 3300);
        p.Line(3800, t + 3300, 3800, t);
        Frame(p, 500, t + 4000, 7100, t + 6400);
        // These bounds are stored for PrintRwy and PrintLines, which draw inside the approach
        // frame.
        PrintTop = t;
        PrintLeft = 500;
        PrintRight = 7100;
        PrintApproachTop = t + 4000;
        PrintApproachBottom = t + 6400;

        if (nvx::DepartureSet) {
            // The diagram centres are the frame middles: (500 + 3800) / 2 = 2150 and (3800 + 7100)
            // / 2 = 5450 across, and t + 1650 down, half of the 3300 height.
            PrintAirport(p, nvx::DepartureAirportIndex, DepCenterLat, DepCenterLon, 2150, t + 1650, 3500);
            p.SetCurrentX(500);
            // The captions go just under the frames, at t + 3400.
            p.SetCurrentY(t + 3400);
            p.Print(Caption(nvx::AirportTable[nvx::DepartureAirportIndex]));
        }
        if (nvx::DestinationSet) {
            PrintAirport(p, nvx::DestinationAirportIndex, DestCenterLat, DestCenterLon, 5450, t + 1650, 7300);
            p.SetCurrentX(3800);
            p.SetCurrentY(t + 3400);
            const nvx::AirportEntry& dest = nvx::AirportTable[nvx::DestinationAirportIndex];
            p.Print(Caption(dest));
            // As on screen: an airport without runways has no runway end chosen and no approach.
            if (ComboRwy->ListIndex() >= 0) {
                PrintRwy();
                PrintLines();
                p.SetCurrentX(500);
                // The approach caption's y of 6900 is absolute and not offset by t.
                p.SetCurrentY(6900);
                p.Print(rt::Trim(dest.Name.view()) + " Rwy " + rt::Trim(ApproachRunwayDesignator));
            }
        }
        p.EndDoc();
    } catch (const std::exception& e) {
        // Any std::exception thrown while drawing is passed, together with the printer surface, to
        // EndFailedPrintJob.
        nvx::EndFailedPrintJob(p, e);
    }
}

void NvxLay::PrintRwy() {
    gui::Surface& p = gui::Printer();
    // Courses up to 180 put the runway box at the right edge (6500 to 7100), all others at the
    // left (500 to 1100).
    const float x = FinalCourse <= 180 ? 6500 : 500;
    const float top = static_cast<float>(PrintTop + 6250), bottom = static_cast<float>(PrintTop + 6350);
    // Each drawing step is wrapped on its own, so a failing call skips only itself and the
    // remaining steps still print.
    rt::SkipOnError([&] { p.Line(x, top, x + 600, top); });
    rt::SkipOnError([&] { p.LineTo(x + 600, bottom); });
    rt::SkipOnError([&] { p.LineTo(x, bottom); });
    rt::SkipOnError([&] { p.LineTo(x, top); });
    rt::SkipOnError([&] {
        p.SetCurrentX(x + 50);
        p.SetCurrentY(static_cast<float>(PrintTop + 6100));
        // The elevation is printed in feet with a prime mark, 150 units above the top of the box.
        p.Print(std::to_string(RunwayElevation) + "'");
    });
}

void NvxLay::PrintLines() {
    gui::Surface& p = gui::Printer();
    // The paper profile is laid into the approach frame saved by ButtonPrint_Click, so this must
    // run after that method has filled the Print fields.
    nvx::ApproachProfile g =
        nvx::PaperApproachProfile(p, FinalCourse, PrintLeft, PrintRight, PrintApproachTop, PrintApproachBottom);
    g.DrawNdb = [this](float x, float y) { PrintNDB(x, y); };
    g.DrawMarker = [this](float x, float y) { PrintMarker(x, y); };

    // Uses the same inputs as the screen view, so the page and the screen show one profile.
    const nvx::ApproachInputs in = ProfileInputs();
    nvx::DrawApproachProfile(g, in);
}

void NvxLay::PrintMarker(float x, float y) {
    // The marker gets a wider base and a hatched fill; the NDB below is narrower, taller and
    // solid.
    PrintSymbol(x, y, 120, 300, 1030, gui::kFillUpwardDiagonal);
}

void NvxLay::PrintNDB(float x, float y) {
    PrintSymbol(x, y, 40, 150, 1180, gui::kFillSolid);
}

// A profile symbol whose sizes are page units.
void NvxLay::PrintSymbol(float x, float y, float halfWidth, float foot, float mast, int16_t fill) {
    rt::SkipOnError([&] {
        gui::Surface& p = gui::Printer();
        // The half-width converts with the X function, and the foot and mast heights with the Y
        // function, like the position they belong to.
        const nvx::ProfileSymbolSize size{nvx::UnitsToPixelX(p, halfWidth), nvx::UnitsToPixelY(p, foot),
                                          nvx::UnitsToPixelY(p, mast)};
        nvx::DrawProfileSymbol(p, nvx::UnitsToPixelX(p, x), nvx::UnitsToPixelY(p, y), size, fill);
    });
}
