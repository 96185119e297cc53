// The plan file written and read back against a small airport and navaid table.
#include <gtest/gtest.h>

#include <string>

#include "planning/plan_file.h"
#include "planning/plan_reader.h"
#include "platform/rt/error.h"
#include "tests/planning/plan_fixture.h"
#include "tests/support/scratch_folder.h"

namespace nvx::test {
namespace {

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\r\n") != std::string::npos; }

class PlanFileTest : public PlanFixture {
  protected:
    PlanFileTest() {
        AirportTable.redim(1);
        AirportEntry& a = AirportTable[0];
        a.Ident = "KSEA";
        a.Name = "Seattle-Tacoma Intl";
        a.Lat = 47.45f;
        a.Lon = -122.3f;
        a.ElevationFt = 433;
        a.Runways.redim(1);
        a.RunwayCount = 2;
        a.Runways[0].PrimaryEnd = "16L";
        a.Runways[0].SecondaryEnd = "34R";
        a.Runways[0].Lat = 47.46f;
        a.Runways[0].Lon = -122.31f;
        a.Runways[0].LengthFt = 11900;
        a.Runways[1].PrimaryEnd = "16R";
        a.Runways[1].SecondaryEnd = "34L";
        a.Runways[1].Lat = 47.5f;
        a.Runways[1].Lon = -122.25f;
        a.ParkingSpots.redim(0);
        a.ParkingCount = 1;
        a.ParkingSpots[0].Number = 7;
        a.ParkingSpots[0].Lat = 47.44f;
        a.ParkingSpots[0].Lon = -122.29f;
        AirportEntry& b = AirportTable[1];
        b.Ident = "KPDX";
        b.Name = "Portland Intl";
        b.Lat = 45.59f;
        b.Lon = -122.6f;
        b.ElevationFt = -12;
        AirportCount = 1;
        VorTable.redim(0);
        VorTable[0].Ident = "SEA";
        VorTable[0].Latitude = 47.4354f;
        VorTable[0].Longitude = -122.3096f;
        VorCount = 0;
        IntersectionTable.fill(IntersectionEntry{});
        IntersectionTable[4].Ident = "NEAR";
        IntersectionTable[4].Latitude = 47.0001f;
        IntersectionTable[4].Longitude = -122.0001f;
        IntersectionCount = 4;
        FixCount = -1;
        NdbTable.redim(0);
        NdbTable[0].Ident = "XYZ";
        NdbTable[0].Latitude = 47.2f;
        NdbTable[0].Longitude = -122.4f;
        NdbCount = 0;
        FlightRules = "IFR";
        CruiseFlightLevel = 300; // what filing the plan sets from the aircraft
        PlanFolder = folder.Root() + "/";
        PlanFileName = "trip.pln";
    }

    void ThreePointPlan() {
        PlanWaypoint vor = Wpt("VOR", "SEA", 47.4354f, -122.3096f);
        vor.Frequency = 116.8f;
        vor.Name = "Seattle, \"SEA\"";
        PlanWaypoint ndb = Wpt("NDB", "XYZ", 47.2f, -122.4f, kRoleStar);
        ndb.Frequency = 1020;
        PlanWaypoint in = Wpt("Int", "NEAR", 46.9999f, -121.9999f, kRoleStar);
        in.Airway = "V23";
        in.LowerLimit = 3000;
        in.UpperLimit = 18000;
        in.TableIndex = 4;
        SetPlan({Wpt("", "KSEA", 47.45f, -122.3f), vor, ndb, in, Wpt("", "KPDX", 45.59f, -122.6f)});
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        DepartureNum = 0;
        DepartureID = "34R";
        DepartureType = "";
        DepartureLat = 47.5f;
        DepartureLon = -122.25f;
        DestinationLat = 45.59f;
        DestinationLon = -122.6f;
        panel.caption[static_cast<int>(PlanControl::lblSid)] = "RNY1, A";
    }

    bool Load(const std::string& bytes) {
        folder.Put("in.pln", bytes);
        PlanFileName = "in.pln";
        NewPlan();
        return LoadPlanFile();
    }

    ScratchFolder folder;
};

TEST_F(PlanFileTest, WritesBothSectionsLineByLine) {
    ThreePointPlan();
    const std::string t = PlanFileText();
    for (const char* line : {
             "[Flightplan]", "title=KSEA to KPDX", "type=IFR", "cruising_altitude=30000",
             "departure_id=KSEA, N47* 30.00', W122* 15.00', +000433.00",
             "destination_id=KPDX, N45* 35.40', W122* 36.00', -000012.00",
             "waypoint.1=KK, SEA, , SEA 116.80, V, N47* 26.12', W122* 18.58', +000000.00,",
             "waypoint.2=KK, XYZ,  , XYZ 1020.00, N, N47* 12.00', W122* 24.00', +000000.00,",
             "waypoint.3=KK, NEAR, , NEAR,  I, N46* 59.99', W121* 59.99', +000000.00,",
             "[NVX]", "DepartAPCode=KSEA      ", "DepartType=Rwy", "\"SID=RNY1, A\"",
             "WP=1,VOR,SEA,\"Seattle, 'SEA'\",47.4354,-122.3096,116.80,203.9816,0.000,1,0",
             "WP=3,Int,NEAR,NEAR,46.9999,-121.9999,0.00,126.1582,0.000,2,4,V23,03000,18000"})
        EXPECT_TRUE(Has(t, line)) << line << "\n" << t;
    EXPECT_EQ(DepartureType, "Rwy");

    PlanRadarContact = true;
    EXPECT_TRUE(Has(PlanFileText(), "waypoint.1=KK, SEA, , SEA, V, N47* 26.12', W122* 18.58', +000000.00,"));
    PlanRadarContact = false;
}

TEST_F(PlanFileTest, SaveLoadSaveGivesTheSameFile) {
    ThreePointPlan();
    ASSERT_TRUE(SavePlanFile());
    const std::string first = folder.Get("trip.pln");
    NewPlan();
    ASSERT_TRUE(LoadPlanFile()) << (msg.shown.empty() ? "" : msg.shown.back().text);
    EXPECT_EQ(PlanLastIndex, 4);
    EXPECT_EQ(PlanWaypoints[1].Name.str(), "Seattle, 'SEA'");
    EXPECT_EQ(PlanView().Caption(PlanControl::lblSid), "RNY1, A");
    EXPECT_EQ(StarPointsInPlan, 2);
    // The opposite end of runway 0 is list position 1; its id comes from the runway entry.
    EXPECT_EQ(panel.lstDep.ListIndex(), 1);
    EXPECT_EQ(DepartureID, "34R");
    EXPECT_FLOAT_EQ(DepartureLat, 47.46f);
    // Found although the file's point and the table's lie in different one-degree cells.
    EXPECT_EQ(PlanWaypoints[3].TableIndex, 4);
    EXPECT_TRUE(msg.shown.empty());
    ASSERT_TRUE(SavePlanFile());
    std::string second = folder.Get("trip.pln");
    // The load files the plan anew (route type 0) and the departure now sits on its runway.
    EXPECT_NE(second.find("departure_id=KSEA, N47* 27.60', W122* 18.60'"), std::string::npos);
    auto strip = [](std::string s) {
        for (const char* key : {"departure_id=", "waypoint.0="}) {
            size_t p = s.find(key);
            s.erase(p, s.find("\r\n", p) - p);
        }
        return s;
    };
    EXPECT_EQ(strip(second), strip(first));
}

TEST_F(PlanFileTest, OppositeEndOfSecondRunwayAndGateSelectTheirListPositions) {
    const std::string head = "[NVX]\r\nDepartAPCode=KSEA\r\nDestAPCode=KPDX\r\n";
    ASSERT_TRUE(Load(head + "DepartNum=1\r\nDepartID=34L\r\nDepartType=Rwy\r\n"));
    EXPECT_EQ(panel.lstDep.ListIndex(), 3);
    EXPECT_EQ(PlanLastIndex, 1);
    ASSERT_TRUE(Load(head + "DepartNum=0\r\nDepartType=Gate\r\n"));
    EXPECT_EQ(panel.lstDep.ListIndex(), 4);
    EXPECT_EQ(DepartureType, "Gate");
}

TEST_F(PlanFileTest, DamagedFilesGiveAMessageAndLeaveThePlanEmpty) {
    const std::string head = "[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=0\r\nDepartType=Rwy\r\nDestAPCode=KPDX\r\n";
    const std::string wp = ",Uwp,P,P,47,-122,0,0,0,1,0\r\n";
    std::string many = head;
    for (int i = 1; i <= 501; ++i) many += "WP=" + std::to_string(i) + wp;
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"gap", head + "WP=1" + wp + "WP=2" + wp + "WP=5" + wp, "Error in reading in.pln"},
        {"501 waypoints", many, "Error in reading in.pln"},
        {"truncated record", head + "WP=1,Uwp,P,P,47", "Error in reading in.pln"},
        {"huge number", head + "WP=1,Uwp,P,P,1e300,-122,0,0,0,1,0\r\n", "Error in reading in.pln"},
        {"record number", head + "WP=x" + wp, "Error in reading in.pln"},
        {"runway", "[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=9\r\nDepartType=Rwy\r\nDestAPCode=KPDX\r\n",
         "Error in reading in.pln"},
        {"garbage", std::string("\x00\xff,\"\r\n\x7f", 7), " Sorry! This is not a valid NVX flight plan!"},
        {"unknown airport", "[NVX]\r\nDepartAPCode=KSEA\r\nDestAPCode=EGLL\r\n", "EGLL is not in currently loaded database!"},
    };
    for (const Case& c : cases) {
        msg.shown.clear();
        EXPECT_FALSE(Load(c.bytes)) << c.what;
        ASSERT_EQ(msg.shown.size(), 1u) << c.what;
        EXPECT_EQ(msg.shown[0].text, c.message) << c.what;
        EXPECT_EQ(PlanLastIndex, 0) << c.what;
        EXPECT_FALSE(DepartureSet) << c.what;
    }
}

TEST_F(PlanFileTest, RecordsOutOfOrderUseTheLastNumber) {
    const std::string wp = ",Uwp,P,P,47,-122,0,0,0,1,0\r\n";
    PlanFileContents c = ParsePlanFile("[NVX]\r\nWP=1" + wp + "WP=3" + wp + "WP=2" + wp);
    EXPECT_EQ(c.recordCount, 2);
    c = ParsePlanFile("[NVX]\r\nWP=1,Int,A,A,1,2,3,4,5,1,0,J5\r\nWP=2,Int,B,B,1,2,3,4,5,1,0,J5,01000,02000");
    EXPECT_EQ(c.records[1].Airway.str(), "J5");
    EXPECT_EQ(c.records[2].UpperLimit, 2000);
}

TEST_F(PlanFileTest, MissingWaypointLocksThePlan) {
    const std::string head = "[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=0\r\nDepartType=Rwy\r\nDestAPCode=KPDX\r\n";
    ASSERT_TRUE(Load(head + "WP=1,Int,NEAR,NEAR,48.5,-122,0,0,0,1,4\r\nWP=2,Fix,Fix 04,Fix 04,47,-122,0,0,0,1,9\r\n"));
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.shown[0].text, "Some waypoints are missing in current database!\r      Flight plan cannot be modified or saved!");
    EXPECT_EQ(PlanWaypoints[1].TableIndex, -1);
    EXPECT_EQ(PlanWaypoints[2].TableIndex, 9);
    EXPECT_FALSE(panel.enabled[static_cast<int>(PlanControl::MenuSaveFP)]);
}

TEST_F(PlanFileTest, FailedWriteKeepsTheOldFile) {
    ThreePointPlan();
    folder.Put("trip.pln", "old");
    DestinationAirportIndex = 7;
    EXPECT_FALSE(SavePlanFile());
    EXPECT_EQ(folder.Get("trip.pln"), "old");
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.shown[0].text, "Error in writing NVX plan!");
}

} // namespace
} // namespace nvx::test
