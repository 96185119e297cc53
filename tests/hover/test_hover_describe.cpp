// The per-kind hover lines: exact texts, which objects of a kind are taken, separators, the
// hit tolerance and the remembered sector lists.
#include "core/coord_text.h"
#include "core/name_tables.h"
#include "render/airspace_shown.h"
#include "tests/hover/hover_fixture.h"

namespace nvx::test {
namespace {

using Lines = std::vector<std::string>;
// The position line of an object at 0/0: latitude and longitude joined by two spaces, while
// intersections use one space (see the expected line in IntersectionAirwayRuns).
const std::string kPos2 = FormatLatitude(0) + "  " + FormatLongitude(0);

// Grows the table by one while keeping earlier entries; after EmptyTables the count is -1, so the
// first call fills index 0. The latitude defaults to 0, the mouse point's latitude.
AirportEntry& AddAirport(const std::string& ident, const std::string& name, const std::string& city, float lat = 0) {
    AirportTable.redimPreserve(++AirportCount);
    AirportEntry& a = AirportTable[AirportCount];
    a.Ident = ident;
    a.Name = name;
    a.City = city;
    a.Lat = lat;
    return a;
}

class HoverDescribe : public HoverFixture {};

// redim(1) gives two slots here, indices 0 and 1, for runways and ILS entries alike. The box width
// of 280 is the 28-character ILS line at 10 per character. The description keeps the name, ident
// and position lines plus only the "ILS 16" line, with no runway or frequency text.
TEST_F(HoverDescribe, AirportLinesWithRunwaysIlsAndFrequencies) {
    AirportEntry& a = AddAirport("LSZH", "Zurich", "Kloten");
    a.ElevationFt = 1416;
    a.Runways.redim(1);
    a.Runways[0].PrimaryEnd = "14";
    a.Runways[0].SecondaryEnd = "32";
    a.Runways[1].PrimaryEnd = "16";
    a.Runways[1].SecondaryEnd = "34";
    a.RunwayCount = 2;
    a.IlsEntries.redim(1);
    a.IlsEntries[0].Name = "ILS 14";
    a.IlsEntries[0].RunwayLengthFt = 10000;
    a.IlsEntries[0].MHz = 110.5f;
    a.IlsEntries[1].Name = "ILS 16";
    a.IlsEntries[1].RunwayLengthFt = 900;
    a.IlsEntries[1].MHz = 111.75f;
    a.IlsCount = 2;
    a.Frequencies.redim(0);
    a.Frequencies[0].Type = 6; // tower
    a.Frequencies[0].MHz = 118.1f;
    a.FrequencyCount = 1;
    // Lies at the same point, yet only the first airport is described.
    AddAirport("LSZX", "Second", "Second"); // also under the mouse: not described

    DescribeAirport(run);
    EXPECT_EQ(Stored(), (Lines{"Zurich (Kloten)", "LSZH 1416 ft", kPos2 + "\r", "Rwy: 14 - 32 / 16 - 34", "",
                              "ILS 14      10000 ft  110.50", "ILS 16      00900 ft  111.75", "Twr:  118.1 "}));
    EXPECT_TRUE(run.Found);
    EXPECT_EQ(HoverBoxWidth, 280); // the ILS lines, 28 characters
    EXPECT_EQ(run.Description, "Zurich (Kloten)\rLSZH 1416 ft\r" + kPos2 + "\rILS 16      00900 ft  111.75");
}

TEST_F(HoverDescribe, AirportWithoutRunwaysOrFrequenciesAndNameEqualToCity) {
    // The name is trimmed to "Basel", and because it equals the city no "(city)" part follows;
    // with no runways the runway line is just "Rwy: ".
    AddAirport("XX", "  Basel ", "Basel").ElevationFt = -5;
    DescribeAirport(run);
    EXPECT_EQ(Stored(), (Lines{"Basel", "XX -5 ft", kPos2 + "\r", "Rwy: ", ""}));
}

// Every VOR under the mouse is listed with a " " separator after each, and the NDB lines follow
// the last one without a separator. Only the first NDB is taken, so "SECOND" never appears.
TEST_F(HoverDescribe, VorsAllNdbFirstOnly) {
    VorTable.redim(1);
    VorCount = 1;
    for (int i = 0; i < 2; ++i) {
        VorTable[i].TypeText = "VOR-DME";
        VorTable[i].Name = i ? "OTHER" : "ZURICH";
        VorTable[i].Ident = "ZUE";
        VorTable[i].Frequency = 110.05f;
        VorTable[i].Elevation = 1730;
    }
    NdbTable.redim(1);
    NdbCount = 1;
    NdbTable[0].TypeText = "NDB";
    NdbTable[0].Name = "FIRST";
    NdbTable[0].Ident = "FI";
    NdbTable[0].Frequency = 415;
    NdbTable[1] = NdbTable[0];
    NdbTable[1].Name = "SECOND";

    DescribeVors(run);
    DescribeNdb(run);
    EXPECT_EQ(Stored(), (Lines{"VOR-DME ZURICH 1730 ft", "ZUE 110.05", kPos2, " ", "VOR-DME OTHER 1730 ft",
                              "ZUE 110.05", kPos2, " ", "NDB FIRST", "FI 415.00", kPos2}));
    EXPECT_EQ(run.Description.substr(0, 4), "VOR ");
    EXPECT_NE(run.Description.find("  \r  \rNDB NDB FIRST FI 415.00\r"), std::string::npos);
}

// Each row restarts the run and rebuilds entry 0. Links start at index 1, so redim(n) leaves room
// for indices 1..n. Equal neighbouring airways give one line, so A1 A1 B2 B2 gives two lines and
// A1 B2 A1 gives three.
TEST_F(HoverDescribe, IntersectionAirwayRuns) {
    struct Row {
        const char* name;
        std::vector<const char*> low;
        Lines expected;
    };
    const Row rows[] = {
        {"one line per run of equal airways", {"A1", "A1", "B2", "B2"}, {"LowAlt: A1 ", "LowAlt: B2 "}},
        {"an airway coming back is listed again", {"A1", "B2", "A1"}, {"LowAlt: A1 ", "LowAlt: B2 ", "LowAlt: A1 "}},
        {"no links, no lines", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartHoverRun(run);
        IntersectionEntry& x = IntersectionTable[0];
        x = IntersectionEntry{};
        x.Ident = "ABC";
        x.Name = "ABC";
        x.VictorLinks.redim(static_cast<long long>(row.low.size()));
        for (size_t k = 0; k < row.low.size(); ++k) x.VictorLinks[k + 1].Airway = row.low[k];
        x.VictorLinkCount = static_cast<uint8_t>(row.low.size());
        IntersectionCount = 0;
        DescribeIntersections(run);
        Lines expected{"Int ABC", FormatLatitude(0) + " " + FormatLongitude(0)};
        expected.insert(expected.end(), row.expected.begin(), row.expected.end());
        EXPECT_EQ(Stored(), expected); // no high links: no HighAlt line
    }
    // EmptyTables only resets IntersectionCount, so the entry itself is cleared here before the
    // next test.
    IntersectionTable[0] = IntersectionEntry{};
}

// Both fixes are listed with a separator, and only the first user waypoint; the width of 260 is
// the 26-character user waypoint line.
TEST_F(HoverDescribe, FixesAllUserWaypointFirstOnly) {
    FixTable.redim(1);
    FixCount = 1;
    FixTable[0].Ident = "ABCDE";
    FixTable[0].Name = "ABCDE";
    FixTable[1].Ident = "KLO";
    FixTable[1].Name = "KLOTEN";
    UserWaypointTable.redim(1);
    UserWaypointCount = 1;
    UserWaypointTable[0].Ident = "H1";
    UserWaypointTable[0].Name = "My long home field";
    UserWaypointTable[1].Name = "Second";

    DescribeFixes(run);
    DescribeUserWaypoint(run);
    EXPECT_EQ(Stored(), (Lines{"Fix ABCDE", kPos2, " ", "Fix KLO KLOTEN", kPos2, " ", "User WP My long home field", kPos2}));
    EXPECT_EQ(HoverBoxWidth, 260); // the whole user waypoint line
}

// With the default tolerance an offset of 99 in either axis or both is a hit and 100 in any
// direction is a miss, so the bound is strictly below 100. With the extra arguments 150 and 100,
// an x offset of 140 counts as a hit.
TEST_F(HoverDescribe, HitToleranceIsStrict) {
    const int32_t ox = run.mouseX, oy = run.mouseY;
    struct Row {
        const char* name;
        int32_t dx, dy;
        bool hit;
    } rows[] = {{"99 right", 99, 0, true}, {"99 up", 0, -99, true},  {"99 both", -99, 99, true},
                {"100 right", 100, 0, false}, {"100 left", -100, 0, false}, {"100 down", 0, 100, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        run.mouseX = ox + r.dx;
        run.mouseY = oy + r.dy;
        EXPECT_EQ(HoverHit(run, 0, 0), r.hit);
    }
    run.mouseX = ox + 140;
    run.mouseY = oy;
    EXPECT_TRUE(HoverHit(run, 0, 0, 150, 100)) << "a wider tolerance";
}

// Text3 is padded to 38 characters, so "ZONE" keeps 34 trailing spaces in its Name line. Text5
// loses its surrounding spaces in the Ctr line, and the all-space Text8 gives an empty "Frq2: ".
AirspaceRecord Airspace(int16_t kind, const std::string& name) {
    AirspaceRecord a;
    a.Kind = kind;
    a.Text1 = "LSZH";
    a.Text3 = name + std::string(38 - name.size(), ' ');
    a.Text5 = " ZURICH TWR ";
    a.Text7 = "118.10";
    a.Text8 = "      ";
    a.Text9 = "D";
    a.Text11 = "5000";
    a.Text12 = "GND";
    a.Spare = -1; // shown
    return a;
}

// The count of 2 covers indices 0 to 2; index 2 has Spare 0 and is skipped, so two airspaces are
// described, two sectors are drawn on network 0, and HoveredAirspaceLast ends at 1. With the
// online display on, only kind 7 is kept: 8 lines and index 0.
TEST_F(HoverDescribe, AirspacesShownAndFilteredWhileOnlineDisplayOn) {
    AirspaceTable[0] = Airspace(7, "ZONE");
    AirspaceTable[1] = Airspace(3, "AREA");
    AirspaceTable[2] = Airspace(7, "HIDDEN");
    AirspaceTable[2].Spare = 0;
    AirspaceCount = 2;

    DescribeAirspaces(run, /*onlineAirspaceShown=*/false);
    const std::string pad(34, ' ');
    EXPECT_EQ(Stored(), (Lines{"Name: ZONE" + pad, "Icao: LSZH", "Ctr: ZURICH TWR", "Frq1: 118.10", "Frq2: ",
                              "Class: D", "UpAlt: 5000", "LoAlt: GND", " ", "Name: AREA" + pad, "Icao: LSZH",
                              "Ctr: ZURICH TWR", "Frq1: 118.10", "Frq2: ", "Class: D", "UpAlt: 5000", "LoAlt: GND"}));
    EXPECT_EQ(sectorsDrawn, (std::vector<std::pair<int32_t, int16_t>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(HoveredAirspaceLast, 1);
    EXPECT_EQ(run.Description, "LoAlt: GND");

    StartHoverRun(run);
    DescribeAirspaces(run, /*onlineAirspaceShown=*/true);
    EXPECT_EQ(HoverLineCount, 8) << "control zones only";
    EXPECT_EQ(HoveredAirspaceLast, 0);
    // Clears the three entries, which EmptyTables does not reset.
    for (int i = 0; i <= 2; ++i) AirspaceTable[i] = AirspaceRecord{};
}

// ParkingCount 3 with redim(2) covers three spots. The third is 0.08 degrees east, 80 map units at
// 1000 per degree, so it is left out. Type 10 adds a "Gate Heavy" line and type 0 an empty one,
// with no separator between spots. Found is set beforehand, and the description stays empty.
TEST_F(HoverDescribe, ParkingPositionsWithoutSeparators) {
    FillParkingNames();
    FillParkingTypeNames();
    AirportEntry& a = AddAirport("LSZH", "Zurich", "Zurich", 10); // the airport itself far away
    a.ParkingSpots.redim(2);
    a.ParkingCount = 3;
    a.ParkingSpots[0] = ParkingEntry{};
    a.ParkingSpots[0].NameCode = 12; // Gate A
    a.ParkingSpots[0].Number = 5;
    a.ParkingSpots[0].Type = 10;
    a.ParkingSpots[1] = a.ParkingSpots[0];
    a.ParkingSpots[1].Number = 6;
    a.ParkingSpots[1].Type = 0;
    a.ParkingSpots[2] = a.ParkingSpots[0];
    a.ParkingSpots[2].Lon = 0.08f; // 80 units away: outside 75
    run.Found = true;
    DescribeParking(run);
    EXPECT_EQ(Stored(), (Lines{"Gate A 5", "Gate Heavy", "Gate A 6", ""}));
    EXPECT_EQ(run.Description, "");
}

} // namespace
} // namespace nvx::test
