// The climb, cruise and descent block and the fuel block of the general information box.
#include <cmath>

#include "briefing/print_fp.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/globals.h"
#include "core/name_tables.h"
#include "core/performance.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "core/units.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"

namespace {

std::string Whole(int32_t v) {
    return std::to_string(v);
}

// Kilograms to whole gallons (halves to even), then into the user's unit.
int32_t FuelPart(float kg) {
    return nvx::ConvertFuelUnits(rt::CLng(kg / 3.028));
}

} // namespace

// Call after InitializePrinter on the open page. Every figure comes from the current aircraft, the
// two airport rows at DepartureAirportIndex and DestinationAirportIndex, and the route total.
// Nothing is printed if the zero check raises.
void PrintFP::PrintTOCTOD() {
    gui::Surface& p = gui::Printer();
    const nvx::AircraftType& ac = nvx::CurrentAircraft;
    // The shared performance helpers give 0 for a zero rate; the printout stops there instead of
    // printing figures that mean nothing.
    if (ac.ClimbRate == 0 || ac.DescentRate == 0 || ac.CruiseSpeed == 0) rt::Raise(rt::kErrDivisionByZero);
    const int32_t depElevation = nvx::AirportTable[nvx::DepartureAirportIndex].ElevationFt;
    const int32_t destElevation = nvx::AirportTable[nvx::DestinationAirportIndex].ElevationFt;
    // Flight level to feet: level 85 gives 8500.
    const int32_t cruiseAltitude = nvx::CruiseFlightLevel * 100;
    // The final fix sits on a 3-degree path, so its height above the field is FafDistance in feet
    // times tan 3° (about 0.0524); 30000 ft out gives about 1572 ft above destElevation.
    const float fafAltitude =
        rt::CSng(destElevation + nvx::NmToFeet(::FafDistance) * std::tan(nvx::DegToRad(3.0)));
    const int16_t climbMinutes = nvx::ClimbMinutes(depElevation, cruiseAltitude);
    const int16_t climbDistance = rt::CInt(nvx::ClimbDistance(depElevation, cruiseAltitude));
    const int16_t descentDistance = rt::CInt(nvx::DescentDistance(rt::CLng(fafAltitude), cruiseAltitude));
    // Cruise is whatever the route leaves after climb and descent: 150 nm with 20 climb and 25
    // descent gives 105. A route shorter than the two together prints a negative figure.
    const int32_t cruiseDistance = nvx::RouteTotalDistance - climbDistance - descentDistance;
    // For example, 105 nm at 120 kts gives 52.5 minutes.
    const double cruiseMinutes = cruiseDistance * 60.0 / ac.CruiseSpeed;

    printout::SectionHeading(p, "   Climb:");
    p.Print("   " + Whole(ac.ClimbRate) + " ft/min at " + Whole(ac.ClimbSpeed) + "kts - " + "requires " +
            Whole(climbMinutes) + " min and " + Whole(climbDistance) + " nm after takeoff");
    p.Print("");

    printout::SectionHeading(p, "   Cruise:");
    p.Print("    " + Whole(ac.CruiseSpeed) + " kts for " + nvx::FormatClockTime(cruiseMinutes) + " h/m  and " +
            Whole(cruiseDistance) + " nm to final fix");
    p.Print("");

    printout::SectionHeading(p, "   Descent to Final Fix:");
    // The descent starts when the cruise ends, so its time after takeoff is climb plus cruise
    // minutes, for example 12 + 52.5.
    p.Print("    " + Whole(ac.DescentRate) + " ft/min at " + Whole(ac.DescentSpeed) + "kts; " + "beginning at " +
            Whole(descentDistance) + " nm from final fix and " +
            nvx::FormatClockTime(cruiseMinutes + climbMinutes) + " h/m after takeoff");
    p.Print(" ");
}

void PrintFP::PrintFuel() {
    gui::Surface& p = gui::Printer();
    const nvx::FuelFigures f = nvx::CalcFuelFigures();
    // Each part is converted and rounded on its own, so the total adds the rounded parts instead
    // of converting the summed kilograms.
    const int32_t climb = FuelPart(f.ClimbFuel);
    const int32_t descent = FuelPart(f.DescentFuel);
    const int32_t approach = FuelPart(f.ApproachFuel);
    const int32_t cruise = FuelPart(f.CruiseFuel);
    // The printed total is the sum of the printed parts.
    const int32_t total = climb + cruise + descent + approach;

    // The rule starts at x 510 like every section, and the heading goes 100 units under it in size
    // 11.
    p.SetCurrentX(510);
    printout::Rule(p);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    p.SetFontSize(11);
    // Print with false leaves the line open, so Tab can put the total on the same line.
    p.Print("   Fuel (in " + nvx::FuelUnitNames[nvx::FuelUnit] + "):", false);
    p.Tab(32);
    p.Print("Total: " + rt::Format(total, "###.00"));
    p.SetFontSize(10);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 50);
    // The four parts share one size-10 line, placed at tab columns 29, 49 and 69 after the Climb
    // text; only the last Print ends the line.
    p.Print("   Climb: " + rt::Format(climb, "###.00"), false);
    p.Tab(29);
    p.Print("Cruise: " + rt::Format(cruise, "###.00"), false);
    p.Tab(49);
    p.Print("Descent: " + rt::Format(descent, "###.00"), false);
    p.Tab(69);
    p.Print("Approach: " + rt::Format(approach, "###.00"));
    p.Print(" ");
}
