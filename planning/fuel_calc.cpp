/*
 * Derives the Fuel window's figures: FuelRefusal first rules out zero divisors, then ComputeFuel
 * turns CalcFuelFigures' kilograms into rounded gallons and adds contingency, holding and
 * alternate fuel and the fuel-stop counts; the conversion helpers turn gallons into the display
 * units.
 */
#include "planning/fuel_calc.h"

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/performance.h"
#include "core/state/plan_table.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {
constexpr float kAlternateMinNm = 20;
constexpr float kAlternateMaxNm = 150;
} // namespace

std::string FuelRefusal() {
    const AircraftType& a = CurrentAircraft;
    if (!FlightPlanFiled || PlanLastIndex < 1 || RouteTotalTime <= 0 || RouteTotalDistance <= 0)
        return "The flight plan has no route to compute the fuel for!";
    if (a.CruiseSpeed <= 0 || a.MaxRange <= 0 || a.MaxFuel <= 0 || a.MaxWeight <= 0)
        return "The fuel cannot be computed: the aircraft needs a cruise speed, a range, a maximum fuel and a "
               "maximum weight!";
    return {};
}

// The first pass finds the nearest airport over 20 and under 150 NM with a runway of at least
// MinRunway; strict < keeps the earlier of equal distances. The second pass looks the winner up by
// trimmed ident, so the last airport sharing that ident supplies name and position, from which
// distance and course are computed again.
void FindAlternateAirport(FuelReport& r) {
    r.AlternateText = "none";
    // Kept at the distance's own precision: a float copy can round above an equal later
    // distance and hand a tie to the later airport.
    double best = kAlternateMaxNm;
    std::string candidate;
    for (int32_t i = 0; i <= AirportCount; ++i) {
        rt::SkipOnError([&] {
            const AirportEntry& ap = AirportTable[i];
            const double d = RhumbDistance(DestinationLat, DestinationLon, ap.Lat, ap.Lon);
            if (!(d < best && d > kAlternateMinNm)) return;
            bool longEnough = false;
            for (int32_t k = 0; k < ap.RunwayCount; ++k)
                longEnough = longEnough || ap.Runways[k].LengthFt >= CurrentAircraft.MinRunway;
            if (!longEnough) return;
            candidate = rt::Trim(ap.Ident.str());
            best = d;
        });
    }
    if (candidate.empty()) return;
    for (int32_t i = 0; i <= AirportCount; ++i) {
        rt::SkipOnError([&] {
            const AirportEntry& ap = AirportTable[i];
            if (rt::Trim(ap.Ident.str()) != candidate) return;
            r.AlternateText = candidate + " " + rt::Trim(ap.Name.str());
            r.AlternateLat = ap.Lat;
            r.AlternateLon = ap.Lon;
        });
    }
    r.AlternateDistance = static_cast<float>(RhumbDistance(DestinationLat, DestinationLon, r.AlternateLat, r.AlternateLon));
    r.AlternateCourse = RhumbCourse(DestinationLat, DestinationLon, r.AlternateLat, r.AlternateLon);
}

FuelReport ComputeFuel() {
    FuelReport r;
    const FuelFigures kg = CalcFuelFigures();
    r.ClimbFuel = rt::CLng(kg.ClimbFuel / kKgPerGallon);
    r.DescentFuel = rt::CLng(kg.DescentFuel / kKgPerGallon);
    r.ApproachFuel = rt::CLng(kg.ApproachFuel / kKgPerGallon);
    r.CruiseFuel = rt::CLng(kg.CruiseFuel / kKgPerGallon);
    // Trip fuel sums the four rounded gallon figures.
    r.TripFuel = static_cast<float>(r.ClimbFuel + r.DescentFuel + r.ApproachFuel + r.CruiseFuel);
    r.ContingencyFuel = static_cast<float>(r.TripFuel * 0.1);
    // Trip fuel scaled by 30 over RouteTotalTime: a trip of 400 and a time of 120 give 100.
    r.HoldingFuel = static_cast<float>(r.TripFuel * 30.0 / RouteTotalTime);
    FindAlternateAirport(r);
    // The trip's fuel per mile over the alternate's distance: 400 gallons for 800 NM and a 60 NM
    // alternate give 30.
    r.AlternateFuel = r.AlternateText != "none"
                          ? static_cast<float>(r.AlternateDistance * static_cast<double>(r.TripFuel) / RouteTotalDistance)
                          : 0.0f;
    r.IfrFuel = static_cast<float>(static_cast<double>(r.ContingencyFuel) + r.TripFuel + r.HoldingFuel + r.AlternateFuel);
    // Stops compare kilograms with MaxFuel: 400 gallons are 1211.2 kg, which with MaxFuel 1000
    // give 1 stop.
    r.VfrStops = static_cast<int32_t>(rt::Int(r.TripFuel * kKgPerGallon / CurrentAircraft.MaxFuel));
    r.IfrStops = static_cast<int32_t>(rt::Int(r.IfrFuel * kKgPerGallon / CurrentAircraft.MaxFuel));
    return r;
}

// Any unit other than 1..3 leaves gallons unchanged.
double ConvertFuelFigure(double gallons, int unit) {
    switch (unit) {
    case 1: return gallons * 6.66;
    case 2: return gallons * kKgPerGallon;
    case 3: return gallons * 3.785;
    default: return gallons;
    }
}

std::string FuelUnitSuffix(int unit) {
    switch (unit) {
    case 0: return " Gal";
    case 1: return " lbs";
    case 2: return " kg";
    default: return " lit";
    }
}

std::string FuelFigureText(double gallons, int unit) {
    return rt::Format(ConvertFuelFigure(gallons, unit), "###.00") + FuelUnitSuffix(unit);
}

} // namespace nvx
