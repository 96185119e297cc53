/*
 * Prints one runway end's departure or arrival block on the surface it is given, at its current
 * position, in the printed wording variant. A block is a rule, a size-11 heading and the
 * instruction lines in size 10. The departure block first steps 100 units down; the arrival block
 * does not. The text comes from WordDeparture and WordArrival, and a missing wording leaves only
 * the heading.
 */
#include "briefing/route_blocks.h"

#include "briefing/route_wording.h"
#include "core/approach_aids.h"
#include "core/db_tables.h"
#include "planning/plan_table.h"
#include "platform/gui/surface.h"

namespace nvx {

namespace {

void Rule(gui::Surface& p) {
    p.SetCurrentX(510);
    // The rule runs 6510 units from x 510, then the position drops 100 under it.
    p.Line(p.CurrentX(), p.CurrentY(), p.CurrentX() + 6000 + 510, p.CurrentY(), gui::kBlack);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
}

void Heading(gui::Surface& p, const std::string& text) {
    p.SetFontSize(11);
    p.Print(text);
    p.SetFontSize(10);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 50);
}

} // namespace

void DescribeDeparture(gui::Surface& p, const std::string& designator, float lat, float lon, float heading) {
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    Rule(p);
    Heading(p, "   Departure for Rwy " + designator);
    // No filed plan or no VOR: the block keeps its heading and leaves the lines empty.
    const auto w = WordDeparture(lat, lon, heading, WordingVariant::Printed);
    if (!w) return;
    // On track, the first line holds only the indent and the sentence follows on the second line.
    p.Print("   " + (w->OnTrack ? std::string() : w->ClimbText));
    p.SetCurrentX(510);
    p.Print("   " + (w->OnTrack ? w->Sentence : w->TurnText));
}

void DescribeArrival(gui::Surface& p, const std::string& designator, float lat, float lon, float heading,
                     const std::string& ilsIdent) {
    Rule(p);
    Heading(p, "   Arrival for Rwy " + designator);
    float mhz = 0;
    // The range check keeps FindRunwayIls off an invalid destination; mhz then stays 0, meaning no
    // ILS.
    if (DestinationAirportIndex >= 0 && DestinationAirportIndex < static_cast<int32_t>(AirportTable.size()))
        mhz = FindRunwayIls(DestinationAirportIndex, ilsIdent).IlsFrequency;
    const auto w = WordArrival(mhz, designator, lat, lon, heading, WordingVariant::Printed);
    if (!w) return;
    p.Print("   " + w->Sentence);
    p.Print("");
}

} // namespace nvx
