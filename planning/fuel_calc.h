// The figures of the Fuel window: phase fuel from the aircraft data (kg turned into whole US
// gallons), contingency, holding, the nearest usable alternate airport and its fuel, the VFR and
// IFR totals with their fuel stops, and the conversion into the four display units.
#pragma once

#include <cstdint>
#include <string>

namespace nvx {

inline constexpr double kKgPerGallon = 3.028;

struct FuelReport {
    int32_t ClimbFuel = 0; // gallons
    int32_t DescentFuel = 0;
    int32_t CruiseFuel = 0;
    int32_t ApproachFuel = 0;
    float TripFuel = 0;
    float ContingencyFuel = 0;
    float HoldingFuel = 0;
    float AlternateFuel = 0;
    float IfrFuel = 0;
    std::string AlternateText = "none";
    float AlternateLat = 0;
    float AlternateLon = 0;
    float AlternateDistance = 0; // NM
    float AlternateCourse = 0;   // degrees true, rhumb line from the destination
    int32_t VfrStops = 0;
    int32_t IfrStops = 0;
};

// Why the figures cannot be computed for the filed plan and the current aircraft (a divisor would
// be 0); "" when they can.
std::string FuelRefusal();
// Nearest airport more than 20 and less than 150 NM from the destination with a runway of at
// least CurrentAircraft.MinRunway.
void FindAlternateAirport(FuelReport& r);
// Expects FuelRefusal() to be "".
FuelReport ComputeFuel();

// Gallons into unit 0 gal, 1 lbs, 2 kg, 3 lit.
double ConvertFuelFigure(double gallons, int unit);
std::string FuelUnitSuffix(int unit);
// Format(converted, "###.00") & suffix.
std::string FuelFigureText(double gallons, int unit);

} // namespace nvx
