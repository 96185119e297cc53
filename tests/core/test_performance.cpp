/*
 * Tests the climb, descent, flight-level and fuel calculations. Apart from
 * SemicircularFlightLevel, they read the global CurrentAircraft, AirportTable, the departure and
 * destination indices, the cruise level and the route totals rather than arguments. The fixture
 * sets one aircraft (250 kt climb and descent at 2000 ft/min, FL300 cruise) on a 500 NM,
 * 120-minute route between two sea-level airports, and each test changes only what it exercises.
 */
#include <gtest/gtest.h>

#include "core/db_tables.h"
#include "core/performance.h"
#include "core/state/plan_table.h"

using namespace nvx;

namespace {

class Performance : public ::testing::Test {
  protected:
    void SetUp() override {
        // Assigning a default aircraft first resets every field not set below, so the changes a
        // previous test made do not carry over.
        CurrentAircraft = {};
        CurrentAircraft.ClimbSpeed = 250;
        CurrentAircraft.ClimbRate = 2000;
        CurrentAircraft.DescentSpeed = 250;
        CurrentAircraft.DescentRate = 2000;
        CurrentAircraft.CruiseSpeed = 250;
        CurrentAircraft.MaxRange = 1000;
        CurrentAircraft.MaxFuel = 4000;
        CurrentAircraft.MaxWeight = 50000;
        CurrentAircraft.EmptyWeight = 30000;
        CurrentAircraft.Load = 5000;
        CurrentAircraft.CruiseFL = 300;
        AirportTable.redim(50);
        AirportTable[0].ElevationFt = 0;
        AirportTable[1].ElevationFt = 0;
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        CruiseFlightLevel = 300;
        RouteTotalDistance = 500;
        RouteTotalTime = 120;
    }
};

// For example, 30000 ft at 2000 ft/min takes 15 minutes. Reversing the two heights gives -15
// minutes but the same distance.
TEST_F(Performance, ClimbExample) {
    EXPECT_NEAR(ClimbDistance(0, 30000), 77.97, 0.01);
    EXPECT_EQ(ClimbMinutes(0, 30000), 15);
    EXPECT_EQ(ClimbDistance(5000, 5000), 0);
    EXPECT_EQ(ClimbMinutes(5000, 5000), 0);
    EXPECT_EQ(ClimbDistance(30000, 0), ClimbDistance(0, 30000)) << "both terms are squared";
    EXPECT_EQ(ClimbMinutes(30000, 0), -15);
    EXPECT_EQ(ClimbMinutes(0, 5000), 2) << "2.5 minutes round to even";
    EXPECT_EQ(ClimbMinutes(0, 7000), 4) << "3.5 minutes round to even";
    // DescentMinutes uses DescentRate, so 30000 ft at 1000 ft/min takes 30 minutes.
    CurrentAircraft.DescentRate = 1000;
    EXPECT_EQ(DescentMinutes(0, 30000), 30);
}

// A zero climb rate gives 0 rather than a division error.
TEST_F(Performance, ImpossibleInputsGiveZero) {
    CurrentAircraft.ClimbRate = 0;
    EXPECT_EQ(ClimbDistance(0, 30000), 0);
    EXPECT_EQ(ClimbMinutes(0, 30000), 0);
    CurrentAircraft.ClimbRate = 2000;
    CurrentAircraft.ClimbSpeed = 1; // path shorter than its height
    EXPECT_EQ(ClimbDistance(0, 30000), 0);
}

// Courses below 180 take the odd thousand at or below the altitude, and 180 and above take the
// even one. So 36000 ft gives FL350 eastbound and FL360 westbound, and 35000 ft gives FL350 and
// FL340.
TEST(SemicircularFlightLevel, Table) {
    struct Row {
        double course, altitude;
        int32_t level;
        bool westbound;
    } rows[] = {
        {90, 35000, 350, false},
        {90, 36000, 350, false},
        {270, 36000, 360, true},
        {270, 35000, 340, true},
        {180, 36000, 360, true},
        {179.9, 36000, 350, false},
        // The level overflows a 32-bit integer and stays 0; the direction is still set.
        {270, 1e12, 0, true},
    };
    for (const auto& r : rows) {
        FlightLevelChoice c = SemicircularFlightLevel(r.course, r.altitude);
        EXPECT_EQ(c.FlightLevel, r.level) << r.course << " / " << r.altitude;
        EXPECT_EQ(c.Westbound, r.westbound) << r.course << " / " << r.altitude;
    }
}

// A route long enough keeps CruiseFL x 100 ft. A short one steps down 1000 ft at a time from it.
TEST_F(Performance, FitCruiseAltitude) {
    RouteTotalDistance = 1000;
    EXPECT_EQ(FitCruiseAltitude(), 30000) << "long route keeps the cruise altitude";

    CurrentAircraft.CruiseFL = 355;
    RouteTotalDistance = 120;
    int32_t fitted = FitCruiseAltitude();
    // The fitted altitude is the highest step whose climb, descent and 11 NM fit under the 120 NM
    // route, since one step higher no longer fits.
    EXPECT_EQ((35500 - fitted) % 1000, 0) << "steps of 1000 ft from FL355";
    EXPECT_LT(fitted, 35500);
    EXPECT_LT(ClimbDistance(0, fitted) + DescentDistance(0, fitted) + 11.0, 120.0);
    EXPECT_GE(ClimbDistance(0, fitted + 1000) + DescentDistance(0, fitted + 1000) + 11.0, 120.0);

    // When no step fits, or the cruise altitude is below departure elevation + 2000 (36000 here),
    // the cruise altitude itself comes back.
    RouteTotalDistance = 12;
    EXPECT_EQ(FitCruiseAltitude(), 35500) << "too short: the cruise altitude, not the floor";
    AirportTable[0].ElevationFt = 34000;
    RouteTotalDistance = 1000;
    EXPECT_EQ(FitCruiseAltitude(), 35500) << "below departure elevation + 2000";
}

TEST_F(Performance, FuelSplit) {
    FuelFigures f = CalcFuelFigures();
    EXPECT_EQ(f.TripFuel, 2094.0f); // 3 x 35000 x 2 / 100 - 2 x 3
    // The approach takes 11 NM of the 500 NM route, so its share of trip fuel is 11 / 500.
    EXPECT_FLOAT_EQ(f.ApproachFuel, 2094.0f * 11 / 500);
    EXPECT_NEAR(f.ClimbFuel + f.DescentFuel + f.CruiseFuel + f.ApproachFuel, f.TripFuel, 0.01);
    // With equal climb and descent speeds and rates in the fixture, climb fuel comes out nine
    // times descent fuel.
    EXPECT_NEAR(f.ClimbFuel, 9 * f.DescentFuel, 0.01);
}

// On 100 NM, climb and descent together need more than the trip fuel left after the approach.
// Cruise fuel is then 0, and the other parts are not cut back to fit.
TEST_F(Performance, FuelOnARouteTooShortForTheCruise) {
    RouteTotalDistance = 100;
    FuelFigures f = CalcFuelFigures();
    EXPECT_EQ(f.CruiseFuel, 0);
    EXPECT_GT(f.ClimbFuel + f.DescentFuel, f.TripFuel - f.ApproachFuel);
}

// Zero route time or zero cruise speed gives zero fuel in every part. A zero route distance must
// not throw.
TEST_F(Performance, FuelWithoutTimeOrSpeedIsZero) {
    RouteTotalTime = 0;
    FuelFigures f = CalcFuelFigures();
    EXPECT_EQ(f.TripFuel, 0);
    EXPECT_EQ(f.ClimbFuel, 0);
    EXPECT_EQ(f.CruiseFuel, 0);
    RouteTotalTime = 120;
    CurrentAircraft.CruiseSpeed = 0;
    f = CalcFuelFigures();
    EXPECT_EQ(f.TripFuel, 0);
    EXPECT_EQ(f.ApproachFuel, 0);
    RouteTotalDistance = 0;
    CurrentAircraft.CruiseSpeed = 250;
    EXPECT_NO_THROW(CalcFuelFigures());
}

} // namespace
