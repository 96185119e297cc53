// Departure and destination: the departure list texts and numbers, the runway end or gate a click
// chooses, the procedure test, and the two-point plan the second airport files.

#include <gtest/gtest.h>

#include "core/name_tables.h"
#include "planning/departure.h"
#include "planning/plan_file.h"
#include "planning/plan_reader.h"
#include "platform/rt/paths.h"
#include "tests/planning/plan_fixture.h"
#include "tests/support/nav_writers.h"
#include "tests/support/scratch_folder.h"

namespace nvx::test {
namespace {

class Departure : public PlanFixture {
  protected:
    Departure() {
        // Points the program's folder at the scratch folder, so the procedure files the tests
        // write under database/ are the ones read. The destructor resets it so later tests do not
        // see this folder.
        rt::SetAppPathForTesting(folder.Root());
        FillParkingNames();
        AirportTable.redim(2);
        AirportCount = 2;
        AirportEntry& dep = AirportTable[0];
        dep.Ident = "EDDF";
        dep.Name = "FRANKFURT MAIN";
        dep.Lat = 50.03f;
        dep.Lon = 8.57f;
        dep.AtisMHz = 118.02f;
        dep.MagVar = -2;
        dep.Runways.redim(1);
        dep.RunwayCount = 2;
        dep.Runways[0].PrimaryEnd = "09L";
        dep.Runways[0].SecondaryEnd = "27R";
        dep.Runways[0].LengthFt = 8000;
        dep.Runways[0].Lat = 50.04f;
        dep.Runways[0].Lon = 8.58f;
        dep.Runways[1].PrimaryEnd = "27";
        dep.Runways[1].SecondaryEnd = "09";
        dep.Runways[1].LengthFt = 950;
        dep.ParkingSpots.redim(2);
        dep.ParkingCount = 3;
        for (int i = 0; i < 3; ++i) {
            dep.ParkingSpots[i].NameCode = i < 2 ? 14 : 13; // "Gate C", "Gate B"
            dep.ParkingSpots[i].Number = i < 2 ? 5 + i : 12;
            // The spots lie 0.001 degrees apart in latitude, so spot 1 sits at 50.051, which the
            // click test expects for "Gate C 6".
            dep.ParkingSpots[i].Lat = 50.05f + i * 0.001f;
            dep.ParkingSpots[i].Lon = 8.59f;
        }
        AirportTable[1].Ident = "EDDM";
        AirportTable[1].Lat = 48.35f;
        AirportTable[1].Lon = 11.79f;
        // The third airport gets only an ident here. The tests that use it give it a position of
        // their own.
        AirportTable[2].Ident = "LOWW";
        // Index 0 departs and index 1 is the destination that SetDestination takes.
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
    }
    ~Departure() override { rt::SetAppPathForTesting(""); }

    ScratchFolder folder;
};

// An airport without runways takes its first gate; one with neither keeps nothing of the airport
// chosen before: the departure is the airport's reference point, and a saved plan reads back so.
TEST_F(Departure, AirportsWithoutRunwaysLeaveNothingOfThePreviousDeparture) {
    AirportEntry& bare = AirportTable[2];
    bare.Lat = 48.11f;
    bare.Lon = 16.57f;
    bare.Name = "BARE FIELD";
    // A departure with runways is set first, so the checks below show that nothing of it survives
    // the switch to the bare field.
    SetDeparture(); // EDDF, runway 09L
    DepartureAirportIndex = 2;
    SetDeparture();
    EXPECT_EQ(panel.lstDep.ListCount(), 0);
    EXPECT_EQ(DepartureType, kDepartureAtAirport);
    EXPECT_EQ(DepartureNum, 0);
    EXPECT_EQ(DepartureID, "");
    // With no runway and no gate, the departure position is the airport's reference point.
    EXPECT_EQ(DepartureLat, 48.11f);
    EXPECT_EQ(DepartureLon, 16.57f);
    const std::string text = PlanFileText();
    EXPECT_NE(text.find("DepartType=Airport\r\n"), std::string::npos);
    const PlanFileContents read = ParsePlanFile(text);
    EXPECT_EQ(read.departType, kDepartureAtAirport);
    // The saved plan opens again, from the airport's reference point.
    PlanFolder = folder.Root() + "/";
    // PlanFolder and PlanFileName together name the file just written to the scratch folder.
    PlanFileName = "bare.pln";
    folder.Put("bare.pln", text);
    // The departure state is spoiled first, so the checks after the load show what the file itself
    // restores.
    DepartureType = "Rwy";
    DepartureLat = 0;
    // On failure, the last shown message, if there is one, is printed.
    ASSERT_TRUE(LoadPlanFile()) << (msg.shown.empty() ? "" : msg.shown.back().text);
    EXPECT_EQ(DepartureAirportIndex, 2);
    EXPECT_EQ(DepartureType, kDepartureAtAirport);
    EXPECT_EQ(DepartureID, "");
    EXPECT_EQ(DepartureLat, 48.11f);
    EXPECT_EQ(panel.lstDep.ListCount(), 0);

    // One parking spot and still no runway, so the departure becomes that gate, named from its
    // name code and number.
    bare.ParkingSpots.redim(0);
    bare.ParkingCount = 1;
    bare.ParkingSpots[0].NameCode = 10; // "Gate"
    bare.ParkingSpots[0].Number = 3;
    bare.ParkingSpots[0].Lat = 48.12f;
    bare.ParkingSpots[0].Lon = 16.58f;
    SetDeparture();
    EXPECT_EQ(DepartureType, "Gate");
    EXPECT_EQ(DepartureID, "Gate 3");
    EXPECT_EQ(DepartureLat, 48.12f);
}

TEST_F(Departure, DepartureListHoldsRunwayEndsThenGates) {
    SetDeparture();
    const PlanList& list = panel.lstDep;
    // Runway items carry the runway index as data, and both ends share it. Gate items carry 100
    // plus the parking index, so "Gate B 12" at parking index 2 carries 102.
    struct Item {
        std::string text;
        int32_t data;
    } expected[] = {{"09L    (08000ft)", 0}, {"27R  (08000ft)", 0}, {"27     (00950ft)", 1},
                    {"9  (00950ft)", 1},   {"Gate C 5", 100},       {"Gate C 6", 101}, {"Gate B 12", 102}};
    // Two runways give four ends, and the three gates follow them, for seven items.
    ASSERT_EQ(list.ListCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list.List(i), expected[i].text) << "item " << i;
        EXPECT_EQ(list.ItemData(i), expected[i].data) << "item " << i;
    }
    // The first item, the primary end of runway 0, is chosen without a click.
    EXPECT_EQ(DepartureType, "Rwy");
    EXPECT_EQ(DepartureNum, 0);
    EXPECT_EQ(DepartureID, "09L");
    EXPECT_EQ(DepartureLat, 50.04f);
    EXPECT_TRUE(DepartureSet);
    // A departure alone leaves the plan unroutable until a destination is set.
    EXPECT_FALSE(PlanRoutable);
    EXPECT_EQ(InsertionPoint, -1);
    EXPECT_EQ(PlanWaypoints[0].Ident.str(), "EDDF");
    // The grid shows the airport name in mixed case, not as stored.
    EXPECT_EQ(panel.grid.TextMatrix(1, 2), "Frankfurt Main");
    EXPECT_FALSE(panel.enabled[static_cast<int>(PlanControl::MenuOpenSid)]) << "no procedure file";
}

TEST_F(Departure, ListClickChoosesRunwayEndOrGate) {
    SetDeparture();
    struct Row {
        int item;
        const char* type;
        int16_t num;
        const char* id;
        float lat;
    } rows[] = {{1, "Rwy", 0, "27R", 50.04f}, {5, "Gate", 1, "Gate C 6", 50.051f}, {3, "Rwy", 1, "09", 0}};
    // DepartureNum is the runway index for a runway end and the parking index for a gate. Item 3
    // is the secondary end of runway 1: its list text shows "9" while the ID keeps "09", and
    // runway 1 has no position set, so the latitude is 0.
    for (const Row& r : rows) {
        panel.lstDep.SetListIndex(r.item);
        EXPECT_EQ(DepartureType, r.type) << r.item;
        EXPECT_EQ(DepartureNum, r.num) << r.item;
        EXPECT_EQ(DepartureID, r.id) << r.item;
        EXPECT_FLOAT_EQ(DepartureLat, r.lat) << r.item;
    }
    EXPECT_EQ(PlanWaypoints[0].Latitude, 50.03f) << "the plan keeps the airport's reference position";
}

TEST_F(Departure, SecondAirportFilesTheTwoPointPlan) {
    SetDeparture();
    SetDestination();
    EXPECT_TRUE(PlanRoutable);
    EXPECT_TRUE(FlightPlanFiled);
    // The last index is 1, so the plan holds just the two airports.
    EXPECT_EQ(PlanLastIndex, 1);
    EXPECT_EQ(PlanWaypoints[1].Role, kRoleDestination);
    EXPECT_EQ(panel.grid.TextMatrix(2, 1), "EDDM");
    EXPECT_TRUE(panel.enabled[static_cast<int>(PlanControl::cmdHiAlt)]);

    // Setting the departure again leaves the departure alone in the plan until a destination follows.
    SetDeparture();
    EXPECT_EQ(PlanLastIndex, 0);
    EXPECT_TRUE(FlightPlanFiled);
    SetDestination();
    EXPECT_EQ(PlanLastIndex, 1);
}

TEST_F(Departure, ProceduresFoundByAnyHeaderOfTheAirport) {
    using testsupport::ProcedureFileRecord;
    // The other airport's record comes first in the STAR file, so the search has to pass a header
    // that does not match.
    ProcedureFileRecord other{"KJFK", "04L", "OTHER1", {{"I", "ABC", "", 40, -73}, {"V", "JFK", "", 40.6f, -73.7f}}};
    ProcedureFileRecord mine{"eddm", "26R", "STAR1", {{"I", "XYZ", "", 48, 11}}};
    folder.Put("database/star.nvx", testsupport::ProcedureFile({other, mine}));
    folder.Put("database/sid.nvx", testsupport::ProcedureFile({other}));
    EXPECT_TRUE(HasProcedures(false)) << "the case of the stored code does not matter";
    // sid.nvx holds only the other airport's record, so the call with true finds nothing.
    EXPECT_FALSE(HasProcedures(true));
    SetDestination();
    EXPECT_TRUE(panel.enabled[static_cast<int>(PlanControl::MenuOpenStar)]);

    folder.Put("database/star.nvx", testsupport::ProcedureFile({mine}).substr(0, 30));
    EXPECT_FALSE(HasProcedures(false)) << "a short header ends the file";
}

TEST_F(Departure, MapPickTakesTheFirstAirportInReach) {
    UseMapProjection();
    // A second airport lies 0.001 degrees east of the departure, so one pick reaches both and
    // table order decides between them.
    AirportTable[2].Lat = AirportTable[0].Lat;
    AirportTable[2].Lon = AirportTable[0].Lon + 0.001f;
    const float x = static_cast<float>(LonToMapX(AirportTable[0].Lon, AirportTable[0].Lat));
    const float y = static_cast<float>(LatToMapY(AirportTable[0].Lat));
    // A point 150 units off on both axes is still in reach of airport 0, while one 250 units off
    // along x alone is not.
    EXPECT_EQ(AirportNearMapPoint(x + 150, y - 150), 0);
    EXPECT_EQ(AirportNearMapPoint(x + 250, y), -1);
    PickPlanAirport(x, y);
    EXPECT_TRUE(DepartureSet);
    EXPECT_EQ(DepartureAirportIndex, 0);
    EXPECT_FALSE(panel.enabled[static_cast<int>(PlanControl::cmdHiAlt)]) << "the table holds the departure alone";
}

} // namespace
} // namespace nvx::test
