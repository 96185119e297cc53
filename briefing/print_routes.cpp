// The route description pages: for every runway end of the departure airport how to reach the
// first waypoint, and for every runway end of the destination how to reach it from the last
// enroute waypoint.
#include "briefing/print_fp.h"
#include "briefing/route_wording.h"
#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace {

// The primary designator is trimmed and padded again; the secondary one is printed as stored.
nvx::RunwayEnd PrintedEnd(const nvx::RunwayEntry& r, int item) {
    nvx::RunwayEnd e = nvx::RunwayEndOf(r, item);
    if (item % 2 == 0) {
        e.Designator = rt::Trim(e.Designator);
        e.Designator.resize(5, ' ');
    }
    return e;
}

void PageStart(gui::Surface& p, PrintFP& w) {
    p.NewPage();
    p.SetCurrentX(0);
    p.Print(rt::PrintNumber(p.Page()));
    w.InitializePrinter();
    printout::TitleBlock(p);
    p.SetFontSize(10);
    p.Print("");
    p.Print("");
    p.SetCurrentX(510);
    p.SetFontSize(11);
    p.Print("Departure and Arrival Routes");
    p.Print("");
}

// The box of route blocks closes 100 units under the last block.
void CloseBox(gui::Surface& p, int32_t top) {
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    printout::CloseBox(p, top);
}

// Height of one runway end's block: the departure's step down, the rule's gap, the heading in
// size 11, the gap under it and two lines in size 10.
float BlockHeight(gui::Surface& p, bool departure) {
    const float size = p.FontSize();
    p.SetFontSize(11);
    const float heading = p.TextHeight("");
    p.SetFontSize(10);
    const float line = p.TextHeight("");
    p.SetFontSize(size);
    return (departure ? 100.0f : 0.0f) + 100 + heading + 50 + 2 * line;
}

} // namespace

void PrintFP::GetNearestDepVOR(float lat, float lon) {
    if (const auto v = nvx::FindNearestVorTo(lat, lon, nvx::WordingVariant::Printed)) KeepNearestVor(*v);
}

void PrintFP::KeepNearestVor(const nvx::NearestVor& v) {
    NearestVorIdent = v.Ident;
    NearestVorLat = v.Lat;
    NearestVorLon = v.Lon;
    NearestVorDistance = v.Distance;
    NearestVorRadial = v.Radial;
}

void PrintFP::DescribeDeparture(const std::string& designator, float lat, float lon, float heading) {
    gui::Surface& p = gui::Printer();
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    printout::SectionHeading(p, "   Departure for Rwy " + designator);
    // No waypoint 1 to word: the block keeps its heading only.
    const auto w = nvx::WordDeparture(lat, lon, heading, nvx::WordingVariant::Printed);
    if (!w) return;
    if (w->Vor) KeepNearestVor(*w->Vor);
    p.Print("   " + w->ClimbText);
    p.SetCurrentX(510);
    p.Print("   " + (w->OnTrack ? w->Sentence : w->TurnText));
}

void PrintFP::DescribeArrival(const std::string& designator, float lat, float lon, float heading,
                              const std::string& ils) {
    gui::Surface& p = gui::Printer();
    p.SetCurrentX(510);
    printout::SectionHeading(p, "   Arrival for Rwy " + designator);
    const auto w = nvx::WordArrival(nvx::DestinationIlsFrequency(ils), designator, lat, lon, heading,
                                    nvx::WordingVariant::Printed);
    if (!w) return;
    p.Print("   " + w->Sentence);
    p.Print("");
}

void PrintFP::PrintRoutePages() {
    gui::Surface& p = gui::Printer();
    const nvx::AirportEntry& dep = nvx::AirportTable[nvx::DepartureAirportIndex];
    const nvx::AirportEntry& dest = nvx::AirportTable[nvx::DestinationAirportIndex];
    bool boxHasBlock = false;
    // A block that would run past the sheet (with the box's closing rule under it) goes to a new
    // sheet: the box closes above it and opens again under the new sheet's title.
    auto makeRoom = [&](bool departure) {
        if (p.CurrentY() + BlockHeight(p, departure) + 100 <= p.ScaleHeight()) return;
        if (boxHasBlock) CloseBox(p, BoxTopY);
        PageStart(p, *this);
        BoxTopY = rt::CLng(p.CurrentY() + (departure ? 100 : 0));
        boxHasBlock = false;
    };
    PageStart(p, *this);
    BoxTopY = rt::CLng(p.CurrentY() + 100);
    for (int32_t r = 0; r < dep.RunwayCount; ++r) {
        for (bool secondary : {false, true}) {
            const nvx::RunwayEnd e = PrintedEnd(dep.Runways[r], 2 * r + secondary);
            makeRoom(true);
            DescribeDeparture(e.Designator, e.Lat, e.Lon, e.Heading);
            boxHasBlock = true;
        }
    }
    CloseBox(p, BoxTopY);
    p.Print(" ");
    if (dep.RunwayCount + dest.RunwayCount > 5) PageStart(p, *this);
    BoxTopY = rt::CLng(p.CurrentY());
    boxHasBlock = false;
    for (int32_t r = 0; r < dest.RunwayCount; ++r) {
        for (bool secondary : {false, true}) {
            const nvx::RunwayEnd e = PrintedEnd(dest.Runways[r], 2 * r + secondary);
            makeRoom(false);
            DescribeArrival(e.Designator, e.Lat, e.Lon, e.Heading, e.IlsIdent);
            boxHasBlock = true;
        }
    }
    CloseBox(p, BoxTopY);
}
