/*
 * Runs the print options dialog and the shared printout helpers for the flight plan pages. One
 * dialog at a time is kept in g_window by LoadWindowOnce and cleared by DropWindow or the
 * destructor. OK hides the dialog for the printer dialog and then prints the chosen sections in a
 * fixed order. The order matters because sections pass state on: BoxTopY from the general block to
 * PrintAlternate's CloseBox, and frequencyListTop_ from the departure list to the arrival list.
 * Every finish, good or failed, ends the document and unloads the dialog.
 */
#include "briefing/print_fp.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

#include <exception>

#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "core/ui_utils.h"
#include "platform/gui/forms.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/control_zones.h"
#include "render/map_focus.h"

namespace {

PrintFP* g_window = nullptr;

gui::CheckBox* Check(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                     int height) {
    auto* c = gui::PlaceTwips(new gui::CheckBox(parent), name, left, top, width, height);
    c->setText(caption);
    return c;
}

} // namespace

namespace printout {

std::string RouteLine() {
    const nvx::AirportEntry& dep = nvx::AirportTable[nvx::DepartureAirportIndex];
    const nvx::AirportEntry& dest = nvx::AirportTable[nvx::DestinationAirportIndex];
    return rt::Trim(dep.Name.view()) + "(" + rt::Trim(dep.Ident.view()) + ") to " + rt::Trim(dest.Name.view()) +
           "(" + rt::Trim(dest.Ident.view()) + ")";
}

// Draws from the current position 6510 units to the right. Starting at 510, it ends at 7020.
void Rule(gui::Surface& p) {
    const float x = p.CurrentX(), y = p.CurrentY();
    p.Line(x, y, x + 6000 + 510, y);
}

void TitleBlock(gui::Surface& p) {
    p.SetCurrentX(510);
    p.Print("Norvane Flight Plan");
    p.Print("     ");
    p.SetFontSize(12);
    p.SetCurrentX(510);
    p.Print(RouteLine());
}

// Leaves 10 point text set and the position 50 units under the heading, ready for the section's
// lines.
void SectionHeading(gui::Surface& p, const std::string& heading) {
    p.SetCurrentX(510);
    Rule(p);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    p.SetFontSize(11);
    p.Print(heading);
    p.SetFontSize(10);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 50);
}

// The side lines run at x 510 and 7010 from top down to the bottom rule at the current y.
void CloseBox(gui::Surface& p, int32_t top) {
    p.SetCurrentX(510);
    Rule(p);
    p.SetCurrentX(510);
    p.Line(510, static_cast<float>(top), 510, p.CurrentY());
    p.SetCurrentX(510);
    p.Line(7010, static_cast<float>(top), 7010, p.CurrentY());
}

} // namespace printout

PrintFP::PrintFP() {
    setObjectName("PrintFP");
    setWindowTitle("Norvane");
    setFixedSize(2775 / 15, 1860 / 15);
    SSFrame1 = gui::PlaceTwips(new QGroupBox("Print Options", this), "SSFrame1", 15, 15, 2745, 1400);
    chckGFI = Check(SSFrame1, "chckGFI", "General Flight Information", 400, 350, 2100, 200);
    chckWPList = Check(SSFrame1, "chckWPList", "Waypoint List", 400, 650, 1500, 200);
    chckCtrz = Check(SSFrame1, "chckCtrz", "Control Zone Information", 400, 960, 2100, 200);
    cmdCancel = gui::PlaceTwips(new QPushButton("&Cancel", this), "cmdCancel", 15, 1500, 1200, 345);
    cmdOK = gui::PlaceTwips(new QPushButton("&OK", this), "cmdOK", 1575, 1500, 1200, 345);
    setTabOrder(chckGFI, chckWPList);
    setTabOrder(chckWPList, chckCtrz);
    // General information and the waypoint list start checked, and control zones start unchecked.
    chckGFI->SetValue(1);
    chckWPList->SetValue(1);
    chckCtrz->SetValue(0);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

PrintFP::~PrintFP() {
    if (g_window == this) g_window = nullptr;
}

void PrintFP::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Without a crossed zone there is nothing to list.
    if (nvx::RouteZoneHitCount == 0) chckCtrz->setEnabled(false);
}

void PrintFP::cmdCancel_Click() {
    UnloadPrintFP();
    nvx::FocusMapOrSkip();
}

void PrintFP::cmdOK_Click() {
    hide();
    // A cancelled printer dialog brings this dialog back and prints nothing.
    if (!nvx::ShowPrinterDialog()) {
        show();
        return;
    }
    show();
    gui::Surface& p = gui::Printer();
    // Any std::exception from any section stops the remaining sections and gives the same message.
    try {
        InitializePrinter();
        if (chckGFI->Value() == 1) {
            PrintHeading();
            PrintDepartureAirport();
            PrintDestinationAirport();
            PrintGeneralInformation();
            PrintTOCTOD();
            PrintFuel();
            PrintAlternate();
            // PrintFrequencies takes a reference, so each index is copied into a local first.
            int32_t dep = nvx::DepartureAirportIndex;
            PrintFrequencies(dep);
            int32_t dest = nvx::DestinationAirportIndex;
            PrintFrequencies(dest);
            PrintRoutePages();
        }
        // The waypoint list is printed only when the plan has an index of 2 or more.
        if (chckWPList->Value() == 1 && nvx::PlanLastIndex >= 2) PrintWaypointList();
        if (chckCtrz->Value() == 1) PrintControlZones();
        p.EndDoc();
    } catch (const std::exception&) {
        gui::MsgBox("Printer not ready!!", gui::vbExclamation | gui::vbOKOnly, "Norvane");
        // The pages printed so far still go out.
        rt::SkipOnError([&] { p.EndDoc(); });
    }
    UnloadPrintFP();
    nvx::FocusMapOrSkip();
}

// Uses the same page units as the briefing page: 7500 across and 10620 down.
void PrintFP::InitializePrinter() {
    gui::Surface& p = gui::Printer();
    p.Print("");
    p.SetScaleMode(gui::kScalePixels);
    p.SetScaleHeight(10620);
    p.SetScaleWidth(7500);
    p.SetDrawWidth(1);
    p.SetDrawStyle(gui::kDrawSolid);
    p.SetFontName("arial");
    p.SetFontSize(10);
}

void PrintFP::PrintHeading() {
    gui::Surface& p = gui::Printer();
    p.SetCurrentX(0);
    // The page number sits at the left edge, x 0, left of the 510 margin that the other lines use.
    p.Print(rt::PrintNumber(p.Page()));
    p.SetCurrentX(510);
    p.Print("Norvane Flight Plan");
    p.SetCurrentX(0);
    p.Print("     ");
    p.SetFontSize(12);
    p.SetCurrentX(510);
    p.Print(printout::RouteLine());
    p.SetFontSize(10);
    p.Print(" ");
    p.Print(" ");

    p.SetCurrentX(510);
    p.Print("Aircraft:", false);
    p.SetCurrentX(1300);
    p.Print(nvx::CurrentAircraft.Name);

    p.SetCurrentY(p.CurrentY() + 50);
    p.SetCurrentX(510);
    p.Print("Distance:", false);
    p.SetCurrentX(1300);
    p.Print(rt::Format(nvx::RouteTotalDistance, "####"), false);
    p.SetCurrentX(3000);
    p.Print("Flight time:", false);
    p.SetCurrentX(4000);
    p.Print(nvx::FormatClockTime(nvx::RouteTotalTime));

    p.SetCurrentY(p.CurrentY() + 50);
    p.SetCurrentX(510);
    p.Print("Flight level:", false);
    p.SetCurrentX(1250);
    p.Print(rt::PrintNumber(nvx::CruiseFlightLevel), false);
    p.SetCurrentX(3000);
    p.Print("Cruising speed:", false);
    p.SetCurrentX(4000);
    p.Print(rt::PrintNumber(nvx::CurrentAircraft.CruiseSpeed));

    p.SetCurrentX(0);
    p.Print(" ");
    p.Print(" ");
}

void PrintFP::PrintGeneralInformation() {
    gui::Surface& p = gui::Printer();
    // The top of the box that PrintAlternate later closes with CloseBox.
    BoxTopY = rt::CLng(p.CurrentY());
    p.SetCurrentX(510);
    printout::Rule(p);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    p.SetFontSize(11);
    p.Print("   General Flight Information ");
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    printout::Rule(p);
}

void PrintFP::closeEvent(QCloseEvent* e) {
    // The close is refused so that the window goes away only through the cancel path, which
    // unloads it with DropWindow and returns focus to the map.
    e->ignore();
    cmdCancel_Click();
}

PrintFP* PrintFPIfLoaded() {
    return g_window;
}

void ShowPrintFP() {
    // Reuses a loaded dialog. The callback lets the loader unload it through the same path as
    // Cancel.
    LoadWindowOnce(g_window, "PrintFP", [] { UnloadPrintFP(); });
    gui::ShowOnTop(g_window);
}

void UnloadPrintFP() {
    DropWindow(g_window, "PrintFP");
}
