// The plan file written and read back against a small airport and navaid table.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "planning/departure.h"
#include "planning/plan_file.h"
#include "planning/plan_reader.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "tests/planfile/plan_file_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/nav_writers.h"

namespace nvx::test {
namespace {

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\r\n") != std::string::npos; }

class PlanFileTest : public PlanFileFixture {};

// Every line listed must appear in the output with its CRLF. The padded DepartAPCode value, the
// SID entry quoted as a whole, and the waypoint name quoted because it holds a comma all show how
// the [NVX] section escapes its fields.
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

    // With radar contact set, waypoint.1's fourth field drops the frequency: "SEA" in place of
    // "SEA 116.80". The flag is cleared again so that the later texts in this test are written
    // without it.
    PlanRadarContact = true;
    EXPECT_TRUE(Has(PlanFileText(), "waypoint.1=KK, SEA, , SEA, V, N47* 26.12', W122* 18.58', +000000.00,"));
    PlanRadarContact = false;

    // The limits follow the airway only when the lower is 0 or more and the upper above 0.
    const struct {
        const char* airway;
        int32_t lower, upper;
        const char* tail;
    } limits[] = {
        {"V23", 0, 18000, ",V23,00000,18000"}, {"V23", -1, 18000, ",V23"}, {"V23", 3000, 0, ",V23"},
        {"V23", 3000, -1, ",V23"},             {"", 3000, 18000, ""},
    };
    for (const auto& l : limits) {
        PlanWaypoints[3].Airway = l.airway;
        PlanWaypoints[3].LowerLimit = l.lower;
        PlanWaypoints[3].UpperLimit = l.upper;
        // Only the tail after the fixed part of record 3 changes from row to row.
        const std::string line = std::string("WP=3,Int,NEAR,NEAR,46.9999,-121.9999,0.00,126.1582,0.000,2,4") + l.tail;
        EXPECT_TRUE(Has(PlanFileText(), line)) << line;
    }
}

TEST_F(PlanFileTest, SaveLoadSaveGivesTheSameFile) {
    ThreePointPlan();
    ASSERT_TRUE(SavePlanFile());
    // The first saved text, kept to compare with the text written after the reload.
    const std::string first = folder.Get("trip.pln");
    // Clears the plan, so that whatever the load yields comes from the file alone.
    NewPlan();
    ASSERT_TRUE(LoadPlanFile()) << (msg.shown.empty() ? "" : msg.shown.back().text);
    // Index 4 is departure 0, the three waypoints, then the destination.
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
    // Cuts the two lines that the reload changes, keeping their CRLF, so that the rest of both
    // saves can be compared byte for byte.
    auto strip = [](std::string s) {
        for (const char* key : {"departure_id=", "waypoint.0="}) {
            size_t p = s.find(key);
            s.erase(p, s.find("\r\n", p) - p);
        }
        return s;
    };
    EXPECT_EQ(strip(second), strip(first));
}

// Positions 0 to 3 are the runway ends, two per runway, so 34L, the far end of runway 1, is 3. The
// gate follows at 4.
TEST_F(PlanFileTest, OppositeEndOfSecondRunwayAndGateSelectTheirListPositions) {
    const std::string head = "[NVX]\r\nDepartAPCode=KSEA\r\nDestAPCode=KPDX\r\n";
    ASSERT_TRUE(Load(head + "DepartNum=1\r\nDepartID=34L\r\nDepartType=Rwy\r\n"));
    EXPECT_EQ(panel.lstDep.ListIndex(), 3);
    // With no WP records the plan holds only the departure (0) and the destination (1).
    EXPECT_EQ(PlanLastIndex, 1);
    ASSERT_TRUE(Load(head + "DepartNum=0\r\nDepartType=Gate\r\n"));
    EXPECT_EQ(panel.lstDep.ListIndex(), 4);
    EXPECT_EQ(DepartureType, "Gate");
}

TEST_F(PlanFileTest, DamagedFilesGiveAMessageAndLeaveThePlanEmpty) {
    const std::string head = "[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=0\r\nDepartType=Rwy\r\nDestAPCode=KPDX\r\n";
    // A record tail that parses on its own, so each case below fails only on the part it damages.
    const std::string wp = ",Uwp,P,P,47,-122,0,0,0,1,0\r\n";
    // An intersection FAR at 47N 10E, for a waypoint of that ident whose longitude is damaged.
    IntersectionTable[2].Ident = "FAR";
    IntersectionTable[2].Latitude = 47;
    IntersectionTable[2].Longitude = 10;
    // Builds a file with one Int waypoint named FAR at the given position, carrying table index 2,
    // so a damaged coordinate is the only fault.
    auto at = [&](const char* lat, const char* lon) {
        return head + "WP=1,Int,FAR,FAR," + lat + "," + lon + ",0,0,0,1,2\r\n";
    };
    // 501 numbered records, which the reader has to reject.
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
        {"latitude 90.5", at("90.5", "10"), "Error in reading in.pln"},
        {"latitude -91", at("-91", "10"), "Error in reading in.pln"},
        {"latitude 1e38", at("1e38", "10"), "Error in reading in.pln"},
        {"latitude 1d5", at("1d5", "10"), "Error in reading in.pln"},
        {"latitude &H7FFF", at("&H7FFF", "10"), "Error in reading in.pln"},
        {"longitude 1000 against FAR at 10", at("47", "1000"), "Error in reading in.pln"},
        {"longitude beyond any number", at("47", "1e999"), "Error in reading in.pln"},
        {"magnetic variation beyond any number", head + "WP=1,Uwp,P,P,47,-122,0,0,-1e400,1,0\r\n",
         "Error in reading in.pln"},
        // Within the globe, but no rhumb line ends at the south pole: the plan was being built.
        {"latitude -90", at("-90", "10"), "Error in reading in.pln"},
        {"record number", head + "WP=x" + wp, "Error in reading in.pln"},
        {"runway", "[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=9\r\nDepartType=Rwy\r\nDestAPCode=KPDX\r\n",
         "Error in reading in.pln"},
        {"other type beyond the runways",
         "[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=2\r\nDepartType=Ramp\r\nDestAPCode=KPDX\r\n",
         "Error in reading in.pln"},
        {"garbage", std::string("\x00\xff,\"\r\n\x7f", 7), " Sorry! This is not a valid NVX flight plan!"},
        {"unknown airport", "[NVX]\r\nDepartAPCode=KSEA\r\nDestAPCode=EGLL\r\n", "EGLL is not in currently loaded database!"},
    };
    // Each damaged file must fail with exactly one message box and leave every part of the plan as
    // NewPlan left it.
    for (const Case& c : cases) {
        msg.shown.clear();
        EXPECT_FALSE(Load(c.bytes)) << c.what;
        ASSERT_EQ(msg.shown.size(), 1u) << c.what;
        EXPECT_EQ(ShownBox(msg).text, c.message) << c.what;
        // The plan is the empty one NewPlan made.
        EXPECT_EQ(PlanLastIndex, 0) << c.what;
        EXPECT_FALSE(DepartureSet) << c.what;
        EXPECT_FALSE(DestinationSet) << c.what;
        EXPECT_EQ(panel.lstDep.ListCount(), 0) << c.what;
        EXPECT_EQ(PlanWaypoints[1].Ident.str(), "") << c.what;
        EXPECT_EQ(PlanWaypoints[1].TableIndex, 0) << c.what << ": no waypoint bound to FAR";
    }
}

// Records numbered 1, 3, 2: the count is the last number read (2), not the highest.
TEST_F(PlanFileTest, RecordsOutOfOrderUseTheLastNumber) {
    const std::string wp = ",Uwp,P,P,47,-122,0,0,0,1,0\r\n";
    PlanFileContents c = ParsePlanFile("[NVX]\r\nWP=1" + wp + "WP=3" + wp + "WP=2" + wp);
    EXPECT_EQ(c.recordCount, 2);
    // The airway and the two limits are optional trailing fields. Record 1 stops after the airway,
    // and record 2's "02000" reads as 2000.
    c = ParsePlanFile("[NVX]\r\nWP=1,Int,A,A,1,2,3,4,5,1,0,J5\r\nWP=2,Int,B,B,1,2,3,4,5,1,0,J5,01000,02000");
    EXPECT_EQ(c.records[1].Airway.str(), "J5");
    EXPECT_EQ(c.records[2].UpperLimit, 2000);
}

TEST_F(PlanFileTest, MissingWaypointLocksThePlan) {
    const std::string head = "[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=0\r\nDepartType=Rwy\r\nDestAPCode=KPDX\r\n";
    // NEAR at 48.5N lies more than a degree from the table's NEAR. The Fix record keeps the index
    // 9 written in the file.
    ASSERT_TRUE(Load(head + "WP=1,Int,NEAR,NEAR,48.5,-122,0,0,0,1,4\r\nWP=2,Fix,Fix 04,Fix 04,47,-122,0,0,0,1,9\r\n"));
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(
        ShownBox(msg).text,
        "Some waypoints are missing in current database!\r      Flight plan cannot be modified or saved!");
    // -1 marks a waypoint not found in the table, which also disables saving.
    EXPECT_EQ(PlanWaypoints[1].TableIndex, -1);
    EXPECT_EQ(PlanWaypoints[2].TableIndex, 9);
    EXPECT_FALSE(panel.enabled[static_cast<int>(PlanControl::MenuSaveFP)]);
}

TEST_F(PlanFileTest, WaypointCheckTakesTheWholeDegreeAroundThePoint) {
    // NEAR lies at 47.0001N 122.0001W, and a second NEAR, listed first, at 46.2N.
    IntersectionTable[1].Ident = "NEAR";
    IntersectionTable[1].Latitude = 46.2f;
    IntersectionTable[1].Longitude = -122.0001f;
    const std::string head = "[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=0\r\nDepartType=Rwy\r\nDestAPCode=KPDX\r\n";
    // Traced: at 46.8N the NEAR at 47.0001 is 0.2 off and the one at 46.2 is 0.6 off, so the
    // nearer, index 4, wins although index 1 is listed first. At 46.4N index 1 is 0.2 off and
    // wins. At 48.5N the gap is 1.4999 degrees, and at -123.01 it is 1.0099 degrees, so neither
    // matches.
    const struct {
        const char* what;
        const char* lat;
        const char* lon;
        int32_t index;
    } rows[] = {{"the same one-degree cell, 54 NM off", "47.9", "-122.0001", 4},
                {"just across a whole degree", "46.9999", "-121.9999", 4},
                {"two within a degree, the farther listed first", "46.8", "-122.0001", 4},
                {"two within a degree, the nearer listed first", "46.4", "-122.0001", 1},
                {"a degree and a half north", "48.5", "-122.0001", -1},
                {"more than a degree west", "47.0001", "-123.01", -1}};
    for (const auto& r : rows) {
        msg.shown.clear();
        ASSERT_TRUE(Load(head + "WP=1,Int,NEAR,NEAR," + r.lat + "," + r.lon + ",0,0,0,1,99\r\n")) << r.what;
        EXPECT_EQ(PlanWaypoints[1].TableIndex, r.index) << r.what;
        // A message appears only when the waypoint is not found.
        EXPECT_EQ(msg.shown.size(), r.index >= 0 ? 0u : 1u) << r.what;
    }
}

// The check compares longitudes round the globe; a position that is no number matches nothing.
TEST_F(PlanFileTest, WaypointCheckComparesLongitudesRoundTheGlobe) {
    IntersectionTable[2].Ident = "FAR";
    IntersectionTable[2].Latitude = 47;
    IntersectionTable[2].Longitude = 10;
    IntersectionTable[3].Ident = "DATE";
    IntersectionTable[3].Latitude = -17;
    IntersectionTable[3].Longitude = 179.8f;
    // NaN makes every comparison false, so a NaN coordinate can match no table entry.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        const char* ident;
        float lat, lon;
        int32_t index;
    } rows[] = {{"across the date line", "DATE", -17.2f, -179.9f, 3},
                {"longitude 1000 against 10", "FAR", 47, 1000, -1},
                {"longitude -1000 against 10", "FAR", 47, -1000, -1},
                {"longitude not a number", "FAR", 47, nan, -1},
                {"latitude not a number", "FAR", nan, 10, -1}};
    for (const auto& r : rows) {
        // A two-point plan: the checked waypoint, then the destination, with PlanLastIndex set to
        // match.
        PlanWaypoints[1] = Wpt("Int", r.ident, r.lat, r.lon);
        // A stale index, so the expectation shows the check rewrote it: -1 when unmatched.
        PlanWaypoints[1].TableIndex = 99;
        PlanWaypoints[2] = Wpt("", "KPDX", 45.59f, -122.6f, kRoleDestination);
        PlanLastIndex = 2;
        // The check reports success only when the waypoint matched.
        EXPECT_EQ(VerifyPlanWaypoints(), r.index >= 0) << r.what;
        EXPECT_EQ(PlanWaypoints[1].TableIndex, r.index) << r.what;
    }
}

TEST_F(PlanFileTest, ProcedureCommandsFollowTheProcedureFiles) {
    using testsupport::ProcedureFile;
    using testsupport::ProcedureFileRecord;
    const ProcedureFileRecord seaSid{"KSEA", "16L", "RNY1", {{"I", "ABC", "", 47, -122}}};
    const ProcedureFileRecord pdxStar{"KPDX", "10R", "HHOOD1", {{"I", "DEF", "", 45.7f, -122.5f}}};
    const ProcedureFileRecord other{"KJFK", "04L", "OTHER1", {}};
    struct Case {
        const char* what;
        const std::string* sidFile; // nullptr: no file
        const std::string* starFile;
        bool sid, star;
    };
    // sea has the KSEA SID after another airport's record, pdx has the KPDX STAR, and none holds
    // only a record for an airport outside the plan.
    const std::string sea = ProcedureFile({other, seaSid}), pdx = ProcedureFile({pdxStar}),
                      none = ProcedureFile({other});
    const Case cases[] = {
        {"SID only, no arrival file", &sea, nullptr, true, false},
        {"STAR only", &none, &pdx, false, true},
        {"neither", &none, &none, false, false},
    };
    // Points the program folder at the temporary tree, so database/sid.nvx and database/star.nvx
    // are read from there.
    rt::SetAppPathForTesting(folder.Root());
    for (const Case& c : cases) {
        // Both files are removed on each pass, so a case that gives no file really has none.
        QFile::remove(QString::fromStdString(folder.Path("database/sid.nvx")));
        QFile::remove(QString::fromStdString(folder.Path("database/star.nvx")));
        if (c.sidFile) folder.Put("database/sid.nvx", *c.sidFile);
        if (c.starFile) folder.Put("database/star.nvx", *c.starFile);
        msg.shown.clear();
        ASSERT_TRUE(Load("[NVX]\r\nDepartAPCode=KSEA\r\nDepartNum=0\r\nDepartType=Rwy\r\nDestAPCode=KPDX\r\n")) << c.what;
        EXPECT_TRUE(msg.shown.empty()) << c.what << ": a missing procedure file is no load error";
        // The open and delete commands for each procedure follow whether its file holds a record
        // for the airport.
        EXPECT_EQ(panel.enabled[static_cast<int>(PlanControl::MenuOpenSid)], c.sid) << c.what;
        EXPECT_EQ(panel.enabled[static_cast<int>(PlanControl::menuDeleteSid)], c.sid) << c.what;
        EXPECT_EQ(panel.enabled[static_cast<int>(PlanControl::MenuOpenStar)], c.star) << c.what;
        EXPECT_EQ(panel.enabled[static_cast<int>(PlanControl::menuDeleteStar)], c.star) << c.what;
        // Loading only enables the commands. It does not request a SID or a STAR.
        EXPECT_FALSE(SidRequested || StarRequested) << c.what;
    }
    // Resets the program folder so later tests do not read this tree.
    rt::SetAppPathForTesting("");
}

// The map window's Save: a failed write keeps the old file and says which file and why.
TEST_F(PlanFileTest, FailedWriteKeepsTheOldFile) {
    ThreePointPlan();
    folder.Put("trip.pln", "old");
    // An index the writer cannot use makes it fail with a subscript error before the old file is
    // replaced.
    DestinationAirportIndex = 7;
    EXPECT_FALSE(SavePlanFile());
    EXPECT_EQ(folder.Get("trip.pln"), "old");
    ASSERT_EQ(msg.shown.size(), 1u);
    const std::string badIndex =
        "Error in writing NVX plan!\r" + folder.Path("trip.pln") + ": " + rt::ErrorText(rt::kErrSubscript);
    // Only the prefix is compared, so any text after the error text is not checked.
    EXPECT_EQ(ShownBox(msg).text.substr(0, badIndex.size()), badIndex);

    DestinationAirportIndex = 1;
    // A folder at the plan file's name makes the write fail with "Is a directory", and the
    // folder's content is left as it was.
    PlanFileName = "busy.pln";
    folder.Put("busy.pln/keep", "old");
    msg.shown.clear();
    EXPECT_FALSE(SavePlanFile());
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(ShownBox(msg).text,
              "Error in writing NVX plan!\r" + folder.Path("busy.pln") + ": Is a directory");
    EXPECT_EQ(folder.Get("busy.pln/keep"), "old");
}

} // namespace
} // namespace nvx::test
