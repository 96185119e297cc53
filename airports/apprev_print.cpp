// The printed airport information sheet of APPrev: an information page (diagram, identity,
// frequencies by kind, runway table copied from the grid) and a parking page, in one job.
#include <QComboBox>

#include <cmath>
#include <exception>
#include <string>

#include "airports/airport_diagram.h"
#include "airports/apprev.h"
#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "core/ui_utils.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace {

// Sheet labels by frequency kind code; kind 0 is not printed.
const char* const kKindLabels[] = {"",          "ATIS:",      "Multicom:", "Unicom:", "CTAF:", "Ground:", "Tower:",
                                   "Delivery:", "Approach:", "Departure:", "Center:", "FSS:",  "ASOS:"};
// Highest labelled kind: PrintFrequencies walks kinds 1 to 12 in turn, so a frequency whose Type
// is 0 or above 12 is never printed.
constexpr int kLastKind = 12;

// Sets the sheet's coordinate space, 7500 units across and 10620 down, with Arial; every position
// in this file, such as the text column at x 3700, is in these units.
void SetUpPage(gui::Surface& p) {
    p.SetScaleMode(gui::kScalePixels);
    p.SetScaleHeight(10620);
    p.SetScaleWidth(7500);
    p.SetFontName("arial");
}

// Trimmed ident and name three spaces apart, or the name alone when the ident is blank: "AB" and
// "Field" give "AB   Field".
std::string IdentityLine(const nvx::AirportEntry& a) {
    const std::string ident = rt::Trim(a.Ident.view());
    const std::string name = rt::Trim(a.Name.view());
    return ident.empty() ? name : ident + "   " + name;
}

// Frequencies of each kind in list order: label at x 3700, four per line from x 4500, lines 150
// apart, kinds 200 apart. Kinds without a frequency take no space.
void PrintFrequencies(gui::Surface& p, const nvx::AirportEntry& a) {
    // Each kind starts 200 below base, and base moves only when a kind is labelled or wraps, so a
    // kind with no frequency takes no space. Example: printing at Y 1000 gives base 900 and the
    // first kind at 1100; six of its frequencies fill four at 1100 and two at 1250, and the next
    // kind starts at 1450.
    double base = std::floor(p.CurrentY() - 100);
    for (int kind = 1; kind <= kLastKind; ++kind) {
        int count = 0;
        bool labelled = false;
        p.SetCurrentY(static_cast<float>(base + 200));
        for (int32_t i = 0; i < a.FrequencyCount; ++i) {
            const nvx::ComEntry& f = a.Frequencies[i];
            // Skips other kinds and frequencies not above zero, NaN included; the label waits for
            // the kind's first frequency, so empty kinds print nothing.
            if (f.Type != kind || !(f.MHz > 0)) continue;
            if (!labelled) {
                p.SetCurrentX(3700);
                base = std::floor(p.CurrentY());
                p.Print(kKindLabels[kind], /*lineEnd=*/false);
                p.SetCurrentX(4500);
                labelled = true;
            }
            // Wraps before the fifth, ninth, ... frequency of a kind, back to x 4500.
            if (count != 0 && count % 4 == 0) {
                p.SetCurrentX(4500);
                p.SetCurrentY(p.CurrentY() + 150);
                base = std::floor(p.CurrentY());
            }
            p.Print(rt::Format(f.MHz, "000.000") + " ", /*lineEnd=*/false);
            ++count;
        }
    }
}

void PrintRunwayTable(gui::Surface& p, const gui::Grid& grid, int32_t runwayCount) {
    static const int kTabs[] = {15, 22, 33, 43, 55, 75, 85};
    p.SetCurrentX(0);
    // The table starts at the fixed Y 3700, wherever the frequency block ended.
    p.SetCurrentY(3700);
    p.Print("");
    p.Print("Runways:");
    p.Print("");
    const float top = std::floor(p.CurrentY());
    p.Line(0, top, 6000, top, gui::kBlack);
    p.SetCurrentX(0);
    p.SetCurrentY(top + 100);
    p.Print(" ID", false);
    static const char* const kHeads[] = {"Hdg", "Length", "Width", "Surface", "ILS", "GSlope", "NDB"};
    for (int c = 0; c < 7; ++c) {
        p.Tab(kTabs[c]);
        p.Print(kHeads[c], c == 6);
    }
    const float below = p.CurrentY() + 50;
    p.Line(0, below, 6000, below, gui::kBlack);
    // Two rows per runway, one per end, from grid row 1 on; grid row 0 is not printed, and rows
    // the grid lacks print blank, so the box still holds 2 × runwayCount lines.
    for (int r = 1; r <= 2 * runwayCount; ++r) {
        p.SetCurrentX(0);
        p.SetCurrentY(p.CurrentY() + 50);
        const bool inGrid = r < grid.Rows();
        auto cell = [&](int c) { return inGrid ? rt::Trim(grid.TextMatrix(r, c)) : std::string(); };
        p.Print(cell(0) + " ", false);
        for (int c = 1; c < 8; ++c) {
            p.Tab(kTabs[c - 1]);
            p.Print(cell(c), c == 7);
        }
    }
    const float y = p.CurrentY();
    p.Line(0, y + 50, 6000, y + 50, gui::kBlack);
    p.Line(0, top, 0, y, gui::kBlack);
    p.Line(6000, top, 6000, y, gui::kBlack);
}

} // namespace

// Nothing happens if the print dialog is cancelled. Both pages share one job: the parking page
// follows on a new page, or sets the page up itself when printed alone, and is left out for an
// airport without parking. Any std::exception ends the job through EndFailedPrintJob.
void APPrev::cmdPrint_Click() {
    if (!nvx::ShowPrinterDialogOver(*this)) return;
    gui::Surface& p = gui::Printer();
    try {
        bool infoPrinted = false;
        if (chckAPInfo->Value() == 1) {
            picLayout->setFocus();
            PrintInformationPage();
            infoPrinted = true;
        }
        if (chckParkPos->Value() == 1 && nvx::AirportTable[ShownAirportIndex].ParkingCount > 0) {
            if (infoPrinted)
                p.NewPage();
            else
                SetUpPage(p); // a fresh printer would otherwise print in its own units
            PrintParkingPage();
        }
        p.EndDoc();
    } catch (const std::exception& e) {
        nvx::EndFailedPrintJob(p, e);
    }
}

void APPrev::PrintInformationPage() {
    gui::Surface& p = gui::Printer();
    const nvx::AirportEntry& a = nvx::AirportTable[ShownAirportIndex];
    SetUpPage(p);
    p.SetDrawWidth(1);
    p.SetDrawStyle(gui::kDrawSolid);
    p.SetFillColor(ColorRunway);
    p.SetFillStyle(gui::kFillUpwardDiagonal);

    // Frame of the diagram: a 3500-unit square at the page origin.
    p.Line(0, 0, 3500, 0, gui::kBlack);
    p.Line(3500, 0, 3500, 3500, gui::kBlack);
    p.Line(3500, 3500, 0, 3500, gui::kBlack);
    p.Line(0, 3500, 0, 0, gui::kBlack);

    // Uses the window's current centre and zoom, so the paper shows the area seen on screen;
    // taxiways and aprons depend on the global counts, while runways and parking marks depend on
    // the shown airport.
    nvx::PrintedDiagram d;
    d.Page = &p;
    d.CentreLat = DiagramCenterLat;
    d.CentreLon = DiagramCenterLon;
    d.Zoom = DiagramZoom;
    if (nvx::TaxiCount > 0) nvx::PrintDiagramTaxiways(d);
    if (nvx::ApronCount > 0) nvx::PrintDiagramAprons(d);
    for (int32_t i = 0; i < a.RunwayCount; ++i) {
        const nvx::RunwayEntry& r = a.Runways[i];
        nvx::PrintDiagramRunway(d, r.Lat, r.Lon, r.Heading, r.LengthFt);
    }
    for (int32_t j = 0; j < a.ParkingCount; ++j)
        nvx::PrintParkingMark(d, a.ParkingSpots[j].Lat, a.ParkingSpots[j].Lon);

    p.SetCurrentX(3700);
    p.SetCurrentY(0);
    p.SetFontSize(10);
    p.Print("Norvane Airport Information");
    p.Print("");
    p.SetFontSize(15);
    p.SetCurrentX(3700);
    p.Print(IdentityLine(a));
    p.Print(" ");
    p.SetFontSize(10);
    p.SetCurrentX(3700);
    // The state is left out while its combo is disabled, printing "City -  - Country".
    const std::string state = cmbState->isEnabled() ? cmbState->Text() : std::string();
    p.Print(cmbCity->Text() + " - " + state + " - " + cmbCountry->Text());
    p.SetCurrentX(3700);
    p.SetCurrentY(p.CurrentY() + 50);
    p.Print(nvx::FormatLatitude(a.Lat) + " - " + nvx::FormatLongitude(a.Lon) + "    Elevation:" +
            std::to_string(a.ElevationFt) + "      Var:" + nvx::FormatMagVar(a.MagVar));
    p.Print("");

    PrintFrequencies(p, a);
    PrintRunwayTable(p, *grdRunways, a.RunwayCount);
}

// Sets no scale or face itself, relying on SetUpPage or on the information page before it in the
// same job; unknown name or type codes print as empty text.
void APPrev::PrintParkingPage() {
    gui::Surface& p = gui::Printer();
    const nvx::AirportEntry& a = nvx::AirportTable[ShownAirportIndex];
    p.SetCurrentX(500);
    p.Print("Norvane Airport Information");
    p.Print("");
    p.SetFontSize(15);
    p.SetCurrentX(500);
    p.Print(IdentityLine(a));
    p.Print(" ");
    p.SetFontSize(12);
    p.SetCurrentX(500);
    p.Print(std::to_string(a.ParkingCount) + " Parking Positions:");
    p.Print(" ");
    p.SetFontSize(10);
    for (int32_t j = 0; j < a.ParkingCount; ++j) {
        const nvx::ParkingEntry& s = a.ParkingSpots[j];
        p.SetCurrentX(500);
        p.Print(NameOrEmpty(nvx::ParkingNames, s.NameCode) + " " + std::to_string(s.Number), false);
        p.SetCurrentX(1600);
        p.Print(NameOrEmpty(nvx::ParkingTypeNames, s.Type), false);
        p.SetCurrentX(3000);
        p.Print(nvx::FormatLatitude(s.Lat) + " - " + nvx::FormatLongitude(s.Lon));
    }
}
