/*
 * Derives flight plan performance figures from the current aircraft's climb, descent and cruise
 * data, the route totals, and the departure and destination elevations. Climb and descent share
 * one slope computation that gives the ground distance of a constant-rate climb or descent.
 * FitCruiseAltitude and CalcFuelFigures both subtract these distances and the fixed approach
 * reserve from the route distance. Intermediate values are rounded to float through Sng at each
 * step.
 */
#include "core/performance.h"

#include <cmath>

#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "core/vb_math.h"
#include "platform/rt/numbers.h"

namespace nvx {

using vbmath::Sng;

namespace {

// Approach leg in nautical miles, kept out of the cruise both in the altitude fit and in the fuel
// split.
constexpr double kApproachReserveNm = 11;

// The speed grows by 1 per 120000 ft of summed elevation and altitude. Example with E 0, A 6000,
// 120 kt and 500 fpm: V is 126, M is 12 min, P is 25.2 NM and H is 0.987 NM, giving about 25.18 NM
// of ground distance.
float SlopeDistance(int32_t E, double A, int32_t speedKt, int32_t rateFpm) {
    // A zero rate returns 0 before either division by it.
    if (rateFpm == 0) return 0;
    float V = Sng(speedKt * ((E + A) / 120000 + 1));
    float M = Sng((A - E) / rateFpm);
    float P = Sng(static_cast<double>(V) * M / 60);
    float H = Sng((A - E) / 6076.115);
    double square = static_cast<double>(P) * P - static_cast<double>(H) * H;
    // A path shorter than its height has no ground distance.
    if (square < 0) return 0;
    return Sng(std::sqrt(square));
}

int16_t SlopeMinutes(int32_t E, double A, int32_t rateFpm) {
    if (rateFpm == 0) return 0;
    return rt::CInt((A - E) / rateFpm);
}

int32_t ElevationOf(int32_t airportIndex) {
    return AirportTable[airportIndex].ElevationFt;
}

} // namespace

float ClimbDistance(int32_t elevationFt, double altitudeFt) {
    return SlopeDistance(elevationFt, altitudeFt, CurrentAircraft.ClimbSpeed, CurrentAircraft.ClimbRate);
}

float DescentDistance(int32_t elevationFt, double altitudeFt) {
    return SlopeDistance(elevationFt, altitudeFt, CurrentAircraft.DescentSpeed, CurrentAircraft.DescentRate);
}

int16_t ClimbMinutes(int32_t elevationFt, double altitudeFt) {
    return SlopeMinutes(elevationFt, altitudeFt, CurrentAircraft.ClimbRate);
}

int16_t DescentMinutes(int32_t elevationFt, double altitudeFt) {
    return SlopeMinutes(elevationFt, altitudeFt, CurrentAircraft.DescentRate);
}

int32_t FitCruiseAltitude() {
    int32_t start = CurrentAircraft.CruiseFL * 100;
    int32_t departureElevation = ElevationOf(DepartureAirportIndex);
    int32_t destinationElevation = ElevationOf(DestinationAirportIndex);
    int32_t floorLimit = departureElevation + 2000;
    // The loop steps down while the altitude is at least 2000 ft above the departure field. A
    // start already below that skips the loop and is returned unchanged.
    for (int32_t x = start; x >= floorLimit; x -= 1000) {
        double needed = static_cast<double>(ClimbDistance(departureElevation, x)) +
                        DescentDistance(destinationElevation, x) + kApproachReserveNm;
        if (needed < RouteTotalDistance) return x;
    }
    return start;
}

FlightLevelChoice SemicircularFlightLevel(double courseDeg, double altitudeFt) {
    FlightLevelChoice choice;
    // Each field on its own: a level that fails stays 0 while the direction is still set.
    const bool westbound = !(courseDeg < 180);
    rt::SkipOnError([&] {
        // At 7500 ft, K is 7, which is odd, so eastbound keeps FL 75 and westbound drops to FL 65.
        double K = std::floor(altitudeFt / 1000);
        bool even = std::fmod(K, 2) == 0;
        bool keep = westbound ? even : !even;
        choice.FlightLevel = keep ? rt::CLng(altitudeFt / 100) : rt::CLng((altitudeFt - 1000) / 100);
    });
    choice.Westbound = westbound;
    return choice;
}

FuelFigures CalcFuelFigures() {
    FuelFigures fuel;
    const AircraftType& ac = CurrentAircraft;
    // Without a cruise speed, range or maximum weight there is no fuel flow: every figure is 0.
    if (ac.CruiseSpeed == 0 || ac.MaxRange == 0 || ac.MaxWeight == 0) return fuel;

    float endurance = Sng(static_cast<double>(ac.MaxRange) / ac.CruiseSpeed);
    float fuelFlow = Sng(ac.MaxFuel / static_cast<double>(endurance));
    float weightFactor = Sng(fuelFlow * 100.0 / ac.MaxWeight);
    weightFactor = Sng(weightFactor + 1.0);
    int32_t weight = ac.EmptyWeight + ac.Load;
    float hours = Sng(RouteTotalTime / 60.0);
    // TripFuel equals factor x hours x (weight/100 - 1). Example: range 600, speed 120, MaxFuel
    // 50, MaxWeight 2000, weight 1500 and 120 minutes give endurance 5 h, flow 10, factor 1.5 and
    // trip 45 - 3 = 42.
    fuel.TripFuel = Sng(static_cast<double>(weightFactor) * weight * hours / 100 -
                        static_cast<double>(hours) * weightFactor);

    int32_t cruiseAltitude = CruiseFlightLevel * 100;
    float climb = ClimbDistance(ElevationOf(DepartureAirportIndex), cruiseAltitude);
    float descent = DescentDistance(ElevationOf(DestinationAirportIndex), cruiseAltitude);
    // This is negative when climb, descent and reserve exceed the route. The negative share then
    // enlarges the climb/descent rest, while CruiseFuel is shown as 0.
    float cruiseDistance =
        Sng(RouteTotalDistance - static_cast<double>(climb) - descent - kApproachReserveNm);

    // The distance shares need a route distance; without one the trip fuel goes to climb and descent.
    float cruiseShare = 0;
    if (RouteTotalDistance != 0) {
        fuel.ApproachFuel = Sng(fuel.TripFuel * kApproachReserveNm / RouteTotalDistance);
        cruiseShare = Sng(static_cast<double>(fuel.TripFuel) * cruiseDistance / RouteTotalDistance);
    }
    float rest = Sng(static_cast<double>(fuel.TripFuel) - cruiseShare - fuel.ApproachFuel);
    // Whatever is neither cruise nor approach goes 90 percent to climb and 10 percent to descent.
    fuel.ClimbFuel = Sng(rest * 0.9);
    fuel.DescentFuel = Sng(rest * 0.1);
    fuel.CruiseFuel = cruiseShare < 0 ? 0 : cruiseShare;
    return fuel;
}

} // namespace nvx
