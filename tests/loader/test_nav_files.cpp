// VOR, NDB, intersections, airways, fixes, airspaces, MSA cells and world shapes: the per-file
// loaders on fixtures from the shared writers.
#include <gtest/gtest.h>

#include "core/db_tables.h"
#include "core/load_airspace.h"
#include "core/load_airways.h"
#include "core/load_navaids.h"
#include "core/load_shapes.h"
#include "core/magvar.h"
#include "tests/loader/loader_fixture.h"

using namespace nvx;
using namespace testsupport;

namespace {

// Writes the variation grid file and opens it. Tests call this before the loaders that take their
// variation from the grid.
class NavFiles : public loadertest::LoaderTest {
  protected:
    void OpenGrid(const MagVarGrid& grid) {
        Put("magvar09.swf", MagVarFile(grid));
        OpenMagVarGrid();
    }
};

TEST_F(NavFiles, VorsTakeTypeTextAndGridVariationAndSkipNulIdents) {
    MagVarGrid grid;
    // With the grid value -1820, the expected variation is -1820 / 182.04, about -10.0, and the
    // stored value 5 in the record is not used.
    grid.at(47, 360 - 123) = -1820; // the cell of 47.9 N, 122.3 W
    OpenGrid(grid);
    Bytes file = VorFile(
        {{.ident = "SEA", .name = "SEATTLE", .lat = 47.9f, .lon = -122.3f, .storedMagVar = 5, .typeCode = 9},
         {.ident = "", .typeCode = 1},
         {.ident = "BTG", .lat = 45.7f, .lon = -122.5f, .typeCode = 5}});
    // The second record's ident starts with NUL and is skipped, so SEA and BTG fill indexes 0 and
    // 1.
    file[kVorRecordSize] = '\0'; // the second ident starts with NUL
    LoadVorRecords(file);
    ASSERT_EQ(VorCount, 1);
    // The table size comes from the file length, 3 records of 56 bytes, and not from how many
    // records are stored.
    EXPECT_EQ(VorTable.upperBound(), 4) << "168 / 56 + 1";
    EXPECT_EQ(VorTable[0].Ident.raw(), "SEA" + std::string(17, ' '));
    EXPECT_EQ(VorTable[0].Name.raw(), "SEATTLE" + std::string(63, ' '));
    EXPECT_EQ(VorTable[0].TypeText.str(), "DME");
    EXPECT_FLOAT_EQ(VorTable[0].MagVar, static_cast<float>(-1820 / 182.04));
    EXPECT_EQ(VorTable[1].Ident.str(), "BTG");
    EXPECT_EQ(VorTable[1].TypeText.str(), "VOR") << "type code 5";
}

// Codes 1 to 4 and 9 have their own names, and every other code shown, including 0, 5, -1 and 10,
// reads "VOR".
TEST_F(NavFiles, TypeTexts) {
    const struct {
        const char* name;
        int16_t code;
        const char* text;
    } vors[] = {
        {"1 VOR", 1, "VOR"}, {"2 VORTAC", 2, "VORTAC"}, {"3 TACAN", 3, "TACAN"}, {"4 VOR-DME", 4, "VOR-DME"},
        {"9 DME", 9, "DME"}, {"0", 0, "VOR"},           {"5", 5, "VOR"},         {"-1", -1, "VOR"},
        {"10", 10, "VOR"}};
    for (const auto& r : vors)
        EXPECT_EQ(VorTypeText(r.code), r.text) << r.name;
    // An NDB code whose number is 7, with or without leading blanks or zeros, reads "NDB-DME".
    // "5", "A7" and the empty text read "NDB".
    const struct {
        const char* code;
        const char* text;
    } ndbs[] = {{"7", "NDB-DME"}, {"  7", "NDB-DME"}, {"007", "NDB-DME"},
                {"5", "NDB"},     {"A7", "NDB"},      {"", "NDB"}};
    for (const auto& r : ndbs)
        EXPECT_EQ(NdbTypeText(r.code), r.text) << "'" << r.code << "'";
}

TEST_F(NavFiles, NdbsKeepTheFifthValueAndTakeOneRecordFile) {
    OpenGrid(MagVarGrid{});
    // The fifth value's bytes are kept in file order, so 0x04030201 written little-endian reads
    // back as 1, 2, 3, 4.
    LoadNdbRecords(NdbFile({{.ident = "TN", .frequency = 350, .fifthValue = 0x04030201, .typeCode = " 7 "}}));
    ASSERT_EQ(NdbCount, 0);
    EXPECT_EQ(NdbTable.upperBound(), 2);
    EXPECT_EQ(NdbTable[0].TypeText.str(), "NDB-DME");
    EXPECT_EQ(NdbTable[0].FifthValue, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(NdbTable[0].Frequency, 350);
}

// Each intersection is stored at the index equal to its id. Ids 40001 and -5 fall outside the
// table, so they are passed over with their links.
TEST_F(NavFiles, IntersectionsArePlacedByIdWithTheirLinks) {
    OpenGrid(MagVarGrid{});
    IntersectionFileRecord a{.id = 7, .ident = "AAA", .lat = 1, .lon = 2};
    a.victorLinks = {
        {.neighbourId = 3, .airway = "V1", .length = 12.5f, .limit1 = "05000", .limit2 = "FL180"},
        {.neighbourId = 12, .airway = "V2", .length = 3}};
    IntersectionFileRecord b{.id = 3, .ident = "BBB"};
    b.jetLinks = {{.neighbourId = 7, .airway = "J9"}};
    IntersectionFileRecord outside{.id = 40001, .ident = "OUT"};
    outside.victorLinks = {{.neighbourId = 1, .airway = "V3"}};
    IntersectionFileRecord negative{.id = -5, .ident = "NEG"};
    IntersectionFileRecord c{.id = 12, .ident = "CCC"};
    IntersectionFileRecord end{.id = 20, .ident = ""};
    IntersectionFileRecord after{.id = 30, .ident = "LATE"};
    Bytes file = IntersectionFile({a, b, outside, negative, c, end, after});
    // Five records and four links (a has two, b and outside one each) come before "end". Its ident
    // starts 6 bytes into its record.
    const size_t endAt = 5 * kIntersectionRecordSize + 4 * kAirwayLinkSize;
    file[endAt + 6] = '\0'; // the ident of "end" begins with NUL
    LoadIntersectionRecords(file);

    // Reading ends at 12, the last stored id, because "end" (id 20) has a NUL ident and stops the
    // load before "LATE".
    EXPECT_EQ(IntersectionCount, 12) << "ids outside the table are passed over with their links";
    const IntersectionEntry& e = IntersectionTable[7];
    EXPECT_EQ(e.Id, 7);
    EXPECT_EQ(e.Ident.raw(), "AAA     ");
    ASSERT_EQ(e.VictorLinks.upperBound(), 2);
    // Link lists start at index 1, so two victor links give an upper bound of 2, and no jet links
    // give 0.
    EXPECT_EQ(e.VictorLinks[0].NeighbourId, 0) << "entry 0 stays empty";
    EXPECT_EQ(e.VictorLinks[1].NeighbourId, 3);
    EXPECT_EQ(e.VictorLinks[1].Airway.str(), "V1");
    EXPECT_EQ(e.VictorLinks[1].Length, 12.5f);
    EXPECT_EQ(e.VictorLinks[1].Limit1.raw(), "05000") << "link limits are kept as the file holds them";
    EXPECT_EQ(e.VictorLinks[2].NeighbourId, 12);
    EXPECT_EQ(e.JetLinks.upperBound(), 0);
    EXPECT_EQ(IntersectionTable[3].JetLinks[1].Airway.str(), "J9");
    EXPECT_EQ(IntersectionTable[12].Ident.str(), "CCC");
    EXPECT_EQ(IntersectionTable[4].Ident.raw(), std::string(8, '\0')) << "gaps stay empty";
    EXPECT_EQ(IntersectionTable[30].Ident.raw(), std::string(8, '\0')) << "reading ends at the NUL ident";
}

TEST_F(NavFiles, AirwayNamesAndLimits) {
    // The return value 1 is the last index, and the table size follows the file length.
    const Bytes file = AirwayFile({{.airway = " V23",
                                    .firstId = 1,
                                    .secondId = 2,
                                    .value3 = 0xAABBCCDD,
                                    .limit1 = "05000",
                                    .limit2 = "00000"},
                                   {.airway = "J1", .limit1 = "", .limit2 = "FL180"}});
    rt::Table<AirwaySegmentRecord> table;
    EXPECT_EQ(LoadAirwaySegmentRecords(file, table), 1);
    EXPECT_EQ(table.upperBound(), 4) << "60 / 20 + 1";
    // The name loses its leading blank and is padded to 8. "05000" loses its leading zero and is
    // padded to 5. "00000" and an empty limit both become "n/a  ".
    EXPECT_EQ(table[0].Airway.raw(), "V23     ");
    EXPECT_EQ(table[0].Limit1.raw(), "5000 ");
    EXPECT_EQ(table[0].Limit2.raw(), "n/a  ");
    EXPECT_EQ(table[0].Value3, (std::array<uint8_t, 4>{0xDD, 0xCC, 0xBB, 0xAA}));
    EXPECT_EQ(table[1].Limit1.raw(), "n/a  ");
    EXPECT_EQ(table[1].Limit2.raw(), "FL180");
}

TEST_F(NavFiles, FixesSkipNulIdents) {
    OpenGrid(MagVarGrid{});
    Bytes file = FixFile({{.code = "ED", .ident = "ABCDE", .name = "N1", .value1 = 4, .lat = 1, .lon = 2},
                          {.ident = "X"},
                          {.ident = "LAST"}});
    // The second fix's ident begins 2 bytes into its record, and setting that byte to NUL makes
    // the loader skip it.
    file[kFixRecordSize + 2] = '\0';
    LoadFixRecords(file);
    ASSERT_EQ(FixCount, 1);
    EXPECT_EQ(FixTable[0].Ident.raw(), "ABCDE");
    EXPECT_EQ(FixTable[0].Value1, 4);
    EXPECT_EQ(FixTable[1].Ident.str(), "LAST");
}

TEST_F(NavFiles, AirspacesWithPointsLimitsAndTheirEnd) {
    AirspaceFileRecord a{.kind = 3,
                         .ident = "EDDF",
                         .name = "FRANKFURT",
                         .unit = "LANGEN",
                         .freq1 = "118.50",
                         .cls = "D",
                         .upper = "0500",
                         .lower = "00000",
                         .refLat = 50,
                         .refLon = 8,
                         .points = {{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
    AirspaceFileRecord b{.ident = "EDDM", .upper = "FL100", .lower = "          ", .points = {{1, 1}}};
    AirspaceFileRecord end{.ident = "", .points = {{1, 1}}};
    AirspaceFileRecord late{.ident = "LATE", .points = {{1, 1}}};
    Bytes file = AirspaceFile({a, b, end, late});
    // The offset runs past a's header and 4 points and b's header and 1 point, then 9 bytes into
    // the third header where its ident begins. Reading ends there, so "LATE" is never stored.
    file[kAirspaceHeaderSize + 4 * 8 + kAirspaceHeaderSize + 8 + 9] = '\0';
    LoadAirspaceRecords(file);
    ASSERT_EQ(AirspaceCount, 1);
    const AirspaceRecord& r = AirspaceTable[0];
    EXPECT_EQ(r.Kind, 3);
    EXPECT_EQ(r.Text1, "EDDF");
    // The name keeps its full 38-character width. "0500" loses its leading zero, and an all-zero
    // or all-blank lower limit becomes empty.
    EXPECT_EQ(r.Text3, "FRANKFURT" + std::string(29, ' ')) << "full width kept";
    EXPECT_EQ(r.Text7, "118.50");
    EXPECT_EQ(r.Text11, "500");
    EXPECT_EQ(r.Text12, "");
    EXPECT_EQ(r.LastPointIndex, 3);
    EXPECT_EQ(r.Points[3].Lat, 7);
    EXPECT_EQ(r.Points[3].Lon, 8);
    EXPECT_EQ(AirspaceTable[1].Text11, "FL100");
    EXPECT_EQ(AirspaceTable[1].Text12, "");
}

TEST_F(NavFiles, AirspacesBeyondTheTableArePassedOver) {
    // Of 15003 records, only indexes 0 to 15000 are filled. The rest, including "LAST", are passed
    // over.
    std::vector<AirspaceFileRecord> many(15003, AirspaceFileRecord{.ident = "X", .points = {{1, 1}}});
    many.back().ident = "LAST";
    LoadAirspaceRecords(AirspaceFile(many));
    EXPECT_EQ(AirspaceCount, 15000);
    EXPECT_EQ(AirspaceTable[15000].Text1, "X   ");
}

TEST_F(NavFiles, AirspaceWithNegativePointIndexIsPassedOver) {
    Bytes file = AirspaceFile({{.ident = "BAD", .points = {{1, 1}}}, {.ident = "GOOD", .points = {{1, 1}}}});
    // The first record's point is removed and its last point index set to -7, so the record is
    // skipped and "GOOD" takes index 0.
    file.erase(kAirspaceHeaderSize, 8);
    PutU16(file, 130, static_cast<uint16_t>(-7)); // the first header's last point index, no points after it
    LoadAirspaceRecords(file);
    ASSERT_EQ(AirspaceCount, 0);
    EXPECT_EQ(AirspaceTable[0].Text1, "GOOD");
}

TEST_F(NavFiles, MsaCellsAndTheEmptyFile) {
    Bytes file = MsaFile({{.firstText = "F",
                           .altitude = "03500",
                           .corners = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
                           .lastText = "L"},
                          {.lastText = "S"},
                          {.altitude = "12000", .lastText = "L2"}});
    // The second record has a NUL at byte 43, so it is skipped and the third moves up to index 1.
    file[kMsaRecordSize + 43] = '\0';
    LoadMsaRecords(file);
    ASSERT_EQ(MsaCount, 1);
    EXPECT_EQ(MsaTable.upperBound(), 13) << "150 / 50 + 10";
    EXPECT_EQ(MsaTable[0].Altitude.raw(), "03500");
    EXPECT_EQ(MsaTable[0].Corners[3].Lon, 8);
    EXPECT_EQ(MsaTable[1].Altitude.raw(), "12000");

    LoadMsaRecords("");
    EXPECT_EQ(MsaCount, -1) << "an empty file leaves no entry to read";
    EXPECT_TRUE(MsaTable.empty());
}

TEST_F(NavFiles, WorldShapesStopAtTheirEndMarkers) {
    // The shape number becomes the colour, and number 17001 ends the polygon load after that shape
    // itself is stored.
    ShapeFileRecord land{
        .number = 5, .kind = 1, .north = 9, .south = -9, .east = 19, .west = -19, .points = {{1, 2}}};
    ShapeFileRecord marker{.number = 17001, .kind = 2, .points = {{3, 4}, {5, 6}}};
    ShapeFileRecord after{.number = 6, .points = {{0, 0}}};
    LoadWorldPolygons(ShapeFile({land, marker, after}));
    ASSERT_EQ(WorldPolygonCount, 1);
    EXPECT_EQ(WorldPolygonTable[0].Colour, 5);
    EXPECT_EQ(WorldPolygonTable[0].North, 9) << "the box is taken from the file, in the file's order";
    EXPECT_EQ(WorldPolygonTable[0].South, -9);
    EXPECT_EQ(WorldPolygonTable[0].East, 19);
    EXPECT_EQ(WorldPolygonTable[0].West, -19);
    EXPECT_EQ(WorldPolygonTable[0].LastPointIndex, 0);
    EXPECT_EQ(WorldPolygonTable[1].Colour, 17001) << "the marked shape stays";
    EXPECT_EQ(WorldPolygonTable[1].Points[1].Lon, 6);

    // For lines the end number is 16648. The marker is stored, so two entries give count 1, and
    // the shape after it is not read.
    ShapeFileRecord line{.number = 16648, .points = {{1, 1}}};
    LoadWorldLines(ShapeFile({{.number = 1, .points = {{0, 0}}}, line, {.number = 2, .points = {{0, 0}}}}));
    EXPECT_EQ(WorldLineCount, 1);
    LoadWorldLines(ShapeFile({{.number = 1, .points = {{0, 0}}}, {.number = 2, .points = {{0, 0}}}}));
    EXPECT_EQ(WorldLineCount, 1) << "no marker: read to the end";
}

TEST_F(NavFiles, MoreWorldLinesThanTheTableHoldsArePassedOver) {
    // Of 700 lines, only indexes 0 to 600 are filled. The rest and the end marker are passed over,
    // so entry 600 still has colour 1.
    std::vector<ShapeFileRecord> shapes(700, ShapeFileRecord{.number = 1, .points = {{0, 0}}});
    shapes.push_back({.number = 16648, .points = {{0, 0}}});
    LoadWorldLines(ShapeFile(shapes));
    EXPECT_EQ(WorldLineCount, 600);
    EXPECT_EQ(WorldLineTable[600].Colour, 1);
}

} // namespace
