// Performance arithmetic of the flight plan: cruise altitude that fits the route, the
// semicircular flight level, climb and descent distance and time, and the trip fuel split.
// Reads CurrentAircraft and the plan totals (core/state/plan_table.h) and airport elevations
// (AirportTable). Inputs that leave the arithmetic without a value (a zero rate, speed, range,
// weight or route distance, a path shorter than its height) give figures of 0, never a failure.
#pragma once

#include <cstdint>

namespace nvx {

struct FlightLevelChoice {
    int32_t FlightLevel = 0; // hundreds of feet
    bool Westbound = false;
};

struct FuelFigures {
    float ClimbFuel = 0;
    float CruiseFuel = 0; // never below 0
    float DescentFuel = 0;
    float ApproachFuel = 0; // the last 11 NM
    float TripFuel = 0;
};

// Eastbound (course below 180) keeps odd thousands, westbound even; otherwise 1000 ft lower.
FlightLevelChoice SemicircularFlightLevel(double courseDeg, double altitudeFt);
// Highest altitude from the aircraft's cruise level down in 1000 ft steps whose climb, descent
// and 11 NM approach fit the route; the cruise altitude itself when none does.
int32_t FitCruiseAltitude();
FuelFigures CalcFuelFigures();
// Ground distance (NM) and whole minutes of the climb or descent between elevation and altitude.
float ClimbDistance(int32_t elevationFt, double altitudeFt);
float DescentDistance(int32_t elevationFt, double altitudeFt);
int16_t ClimbMinutes(int32_t elevationFt, double altitudeFt);
int16_t DescentMinutes(int32_t elevationFt, double altitudeFt);

} // namespace nvx
