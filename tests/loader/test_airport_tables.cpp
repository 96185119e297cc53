// The airport family (builder-format fixtures written here), ILS linking and the grid lookups.
#include <gtest/gtest.h>

#include "core/airport_tables.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/ils_linking.h"
#include "core/magvar.h"
#include "core/settings.h"
#include "tests/loader/loader_fixture.h"

using namespace nvx;
using namespace loadertest;

namespace {

using AirportTables = LoaderTest;

// The tables are sized from the file's leading Long, not from its records: region gets leading + 1
// slots (1 gives 2), while country, city and state get leading + 3 (4 gives 7, 2000 gives 2003, -1
// gives 2). Each count is one less than the number of records stored, so it is -1 when nothing was
// stored.
TEST_F(AirportTables, NameTablesSizeFromTheLeadingValueAndSkipNulRecords) {
    LoadRegionRecords(RegionFile());
    EXPECT_EQ(RegionCount, 0);
    EXPECT_EQ(RegionTable.size(), 2u);
    EXPECT_EQ(RegionTable[0], "World");

    // Six records of 40 + 30 bytes each; the blank third one is made a NUL record below, and " E "
    // is expected back trimmed to "E".
    Bytes country = NameFile(
        4, {{"A", "World"}, {"B", "World"}, {"", ""}, {"C", "World"}, {"D", "World"}, {" E ", "World"}},
        {40, 30});
    // Offset 4 + 2 * 70 = 144 is the first byte of the third record: four bytes of leading Long,
    // then two 70-byte records. A NUL there makes the loader skip the record, and the later
    // records move up one slot, so C lands in slot 2 and E in slot 4.
    country[4 + 2 * 70] = '\0';
    LoadCountryRecords(country);
    EXPECT_EQ(CountryCount, 4) << "the NUL record leaves no gap";
    EXPECT_EQ(CountryTable.size(), 7u);
    EXPECT_EQ(CountryTable[2].Country, "C");
    EXPECT_EQ(CountryTable[4].Country, "E");
    EXPECT_EQ(CountryTable[4].Region, "World");

    // 300 records into a table sized for 2003: all of them fit, so the count is 299 and slot 299
    // holds the last one.
    std::vector<std::vector<std::string>> cities(300, {"Town", "State", "Land"});
    LoadCityRecords(NameFile(2000, cities, {40, 40, 40}));
    EXPECT_EQ(CityCount, 299);
    EXPECT_EQ(CityTable.size(), 2003u);
    EXPECT_EQ(CityTable[299].Country, "Land");

    LoadStateRecords(NameFile(-1, {}, {40, 40}));
    EXPECT_EQ(StateCount, -1);
    EXPECT_EQ(StateTable.size(), 2u);

    // A leading 0 gives three slots (0 to 2), so of the four records only A, B and C are kept and
    // the count stops at 2.
    LoadStateRecords(NameFile(0, {{"A", "X"}, {"B", "X"}, {"C", "X"}, {"D", "X"}}, {40, 40}));
    EXPECT_EQ(StateCount, 2) << "records beyond the three slots are passed over";
}

// Each slot is chosen by the record's id, not by its place in the file; the table has leading + 51
// slots (5 gives 56, -1 gives 50).
TEST_F(AirportTables, AirportsSitInTheSlotOfTheirId) {
    AirportRec a0{.id = 0, .ident = " EDDF ", .name = "FRANKFURT", .lat = 50.03f, .lon = 8.57f};
    AirportRec a1{.id = 1, .ident = "EDDM"};
    AirportRec a2{.id = 2, .ident = "EDDH"};
    AirportRec a5{.id = 5, .ident = "EDDK", .lat = 1, .lon = 1};
    // Blank ident and name with id 0: it must be passed over rather than overwrite EDDF in slot 0.
    AirportRec blank{.id = 0, .ident = "", .name = ""};
    // Id 999 lies past the 56 slots. It carries one runway, so a7 landing in slot 7 shows that the
    // skipped record's list was still consumed.
    AirportRec far{.id = 999, .ident = "FAR"};
    far.runways.push_back({});
    AirportRec a7{.id = 7, .ident = "EDDL", .lat = 2, .lon = 2};
    LoadAirportRecords(AirportFile(5, {a0, a1, a2, a5, blank, far, a7}));
    EXPECT_EQ(AirportTable.size(), 56u);
    // Five airports land in slots 0, 1, 2, 5 and 7; the count of 4 is one less than the number
    // stored, as with the name tables.
    EXPECT_EQ(AirportCount, 4)
        << "five airports stored; the blank record and the id beyond the table are passed over";
    // Idents are held in 10-character fields: the blanks around " EDDF " go and the text is padded
    // with blanks; an unused slot such as slot 3 stays ten NULs.
    EXPECT_EQ(AirportTable[0].Ident.raw(), "EDDF      ");
    EXPECT_EQ(AirportTable[0].Name.str(), "FRANKFURT");
    EXPECT_EQ(AirportTable[0].Country, "Testland");
    EXPECT_EQ(AirportTable[0].State, "0");
    EXPECT_EQ(AirportTable[3].Ident.raw(), std::string(10, '\0')) << "slot 3 stays empty";
    EXPECT_EQ(AirportTable[5].Ident.str(), "EDDK");
    EXPECT_EQ(AirportTable[7].Ident.str(), "EDDL")
        << "reading goes on in step after the skipped airport's lists";

    // A wholly blank record in first place is still taken as airport 0, unlike the blank record
    // that follows other airports above.
    LoadAirportRecords(AirportFile(0, {{.id = 0, .ident = "", .name = ""}}));
    EXPECT_EQ(AirportCount, 0) << "an all-zero first record is airport 0";
    LoadAirportRecords(AirportFile(-1, {}));
    EXPECT_EQ(AirportCount, -1);
    EXPECT_EQ(AirportTable.size(), 50u);
}

// Runway ends are 5-character fields, the surface keeps only its low 8 bits (0x0104 gives 4), a
// 40-character frequency name is cut to the field's 30, and frequency type 15 is stored as 12.
TEST_F(AirportTables, AirportListsAndTheirRules) {
    AirportRec a{.id = 0, .ident = "TEST", .lat = 47.9f, .lon = -122.3f, .atis = 127.8f, .elevationFt = 400};
    // The end pair 37/41L is expected back as N and S, while a pair already written N/S is kept as
    // it stands.
    a.runways = {{.primaryEnd = "37",
                  .secondaryEnd = "41L",
                  .lengthFt = 9000,
                  .surface = 0x0104,
                  .primaryIls = "IABC"},
                 {.primaryEnd = "36L", .secondaryEnd = "01"},
                 {.primaryEnd = "N", .secondaryEnd = "S"}};
    a.frequencies = {{.name = std::string(30, 'A') + "BCDEFGHIJK", .mhz = 121.9f, .type = 15}, {.type = 12}};
    a.parking = {{.number = 12, .type = 9, .nameCode = 14, .radius = 271.5f}};
    a.ils = {{.ident = "IABC", .runwayEnd = "37", .kind = "L"}};
    // Airport NEXT follows the first airport's four lists, so any list read with the wrong length
    // would shift its record.
    LoadAirportRecords(AirportFile(0, {a, {.id = 1, .ident = "NEXT"}}));
    ASSERT_EQ(AirportCount, 1);
    const AirportEntry& e = AirportTable[0];
    ASSERT_EQ(e.RunwayCount, 3);
    EXPECT_EQ(e.Runways[0].PrimaryEnd.raw(), "N    ");
    EXPECT_EQ(e.Runways[0].SecondaryEnd.raw(), "S    ")
        << "41L and two blanks: the last character is a blank";
    EXPECT_EQ(e.Runways[0].Surface, 4) << "held in 8 bits";
    EXPECT_EQ(e.Runways[0].LengthFt, 9000);
    EXPECT_EQ(e.Runways[0].PrimaryIls.str(), "IABC");
    EXPECT_EQ(e.Runways[1].PrimaryEnd.raw(), "36L  ");
    EXPECT_EQ(e.Runways[1].SecondaryEnd.raw(), "01   ");
    EXPECT_EQ(e.Runways[2].PrimaryEnd.raw(), "N    ") << "a letter counts as 0 and stays";
    ASSERT_EQ(e.FrequencyCount, 2);
    EXPECT_EQ(e.Frequencies[0].Type, 12) << "type 15";
    EXPECT_EQ(e.Frequencies[0].Name.raw(), std::string(30, 'A'));
    EXPECT_EQ(e.Frequencies[0].AirportIdent.raw(), "TEST      ");
    EXPECT_EQ(e.Frequencies[1].Type, 12);
    ASSERT_EQ(e.ParkingCount, 1);
    EXPECT_EQ(e.ParkingSpots[0].NameCode, 14);
    EXPECT_EQ(e.ParkingSpots[0].RadiusM, 271.5f);
    // Before LinkIlsToRunways runs, an ILS has no runway length, type -1 and an airport ident
    // still NUL in its first five bytes; its ident is padded with blanks to 20 characters.
    ASSERT_EQ(e.IlsCount, 1);
    EXPECT_EQ(e.IlsEntries[0].Ident.raw(), "IABC" + std::string(16, ' '));
    EXPECT_EQ(e.IlsEntries[0].AirportIdent.raw().substr(0, 5), std::string(5, '\0'));
    EXPECT_EQ(e.IlsEntries[0].IlsType, -1);
    EXPECT_EQ(e.IlsEntries[0].RunwayLengthFt, 0);
    EXPECT_EQ(e.IlsEntries[0].Kind.raw(), "L");
    EXPECT_EQ(AirportTable[1].Ident.str(), "NEXT")
        << "the lists were read in the order runways, frequencies, parking, ILS";
}

// Worked cell: latitude 47.9 floors to 47 and longitude -122.3 floors to -123, which wraps to
// column 237; -0.5, -0.5 floors to row -1, column 359. The variation is the cell value divided by
// 182.04.
TEST_F(AirportTables, AirportVariationFromAKnownGridCell) {
    testsupport::MagVarGrid grid;
    grid.at(47, 237) = -1820;
    grid.at(-1, 359) = 182;
    Put("magvar09.swf", testsupport::MagVarFile(grid));
    // Opened before the load so that each airport's variation is read from this grid.
    OpenMagVarGrid();
    LoadAirportRecords(
        AirportFile(1, {{.id = 0, .lat = 47.9f, .lon = -122.3f}, {.id = 1, .lat = -0.5f, .lon = -0.5f}}));
    EXPECT_FLOAT_EQ(AirportTable[0].MagVar, static_cast<float>(-1820 / 182.04));
    EXPECT_FLOAT_EQ(AirportTable[1].MagVar, static_cast<float>(182 / 182.04)) << "-0.5 floors to -1";
}

// Longitudes wrap into columns 0 to 359, so 180 and -180 share a column and -1 reads column 359;
// latitudes 90 and -90 reach the last and first rows.
TEST_F(AirportTables, GridLookups) {
    testsupport::MagVarGrid grid;
    grid.at(0, 0) = 100;
    grid.at(90, 10) = 200;
    grid.at(-90, 10) = 300;
    grid.at(5, 180) = 400;
    grid.at(5, 359) = 500;
    Put("magvar09.swf", testsupport::MagVarFile(grid));
    // A second grid with a different origin value, so each lookup shows which file it read.
    testsupport::MagVarGrid fsx;
    fsx.at(0, 0) = -100;
    Put("magvar10.swf", testsupport::MagVarFile(fsx));
    const struct {
        const char* name;
        double lat, lon;
        int cell;
    } rows[] = {{"origin at offset 188", 0, 0, 100},
                {"north pole, last cell", 90, 10, 200},
                {"south pole, first cell", -90, 10, 300},
                {"180", 5, 180, 400},
                {"-180", 5, -180, 400},
                {"-1 reads column 359", 5, -1, 500}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(GetMagVar(r.lat, r.lon), r.cell / 182.04) << r.name;
    // The writer puts the origin cell at byte offset 188 as two little-endian bytes, 100 and 0.
    EXPECT_EQ(testsupport::MagVarFile(grid).substr(188, 2), std::string("\x64\0", 2));

    // GetMagVarOpen reads only the grid opened with OpenMagVarGrid and gives 0 while none is open;
    // GetMagVar chooses its file from SimIsFsx at each call.
    EXPECT_EQ(GetMagVarOpen(0, 0), 0.0) << "no grid open";
    OpenMagVarGrid();
    EXPECT_DOUBLE_EQ(GetMagVarOpen(5, -1), 500 / 182.04);
    SimIsFsx = true;
    EXPECT_DOUBLE_EQ(GetMagVar(0, 0), -100 / 182.04) << "the next lookup reads the other grid";
    EXPECT_DOUBLE_EQ(GetMagVarOpen(0, 0), 100 / 182.04) << "the open grid stays the loader's";
    // After the second grid is closed and removed, and again with a file too short for the cell,
    // the lookups fall back to 0; so does a latitude that has no cell.
    CloseMagVarGrid();
    Remove("magvar10.swf");
    EXPECT_EQ(GetMagVar(0, 0), 0.0) << "no grid file";
    EXPECT_FALSE(Exists("magvar10.swf"));
    Put("magvar10.swf", "short");
    EXPECT_EQ(GetMagVar(45, 100), 0.0) << "a cell beyond the end of the file";
    EXPECT_EQ(GetMagVar(1e12, 0), 0.0) << "no cell position";
}

// A runway whose ILS field names an ILS moves that ILS back along its heading by the runway length
// in nautical miles. The match here holds despite the lower case and trailing blank: 6076 ft /
// 6076.131 is about 0.99998 NM. An ILS that no runway names keeps its position and a length of 0.
TEST_F(AirportTables, IlsIsMovedBackByItsRunwayLengthOnce) {
    AirportRec a{.id = 0};
    a.runways = {{.lengthFt = 6076, .secondaryIls = "iabc "}, {.lengthFt = 3000}};
    a.ils = {{.ident = "IABC", .lat = 10, .lon = 20, .heading = 90}, {.ident = "IXYZ", .lat = 11, .lon = 21}};
    // Two runways name the same ILS; it must move once, by 8000 / 6076.131, about 1.317 NM, and
    // not twice.
    AirportRec merged{.id = 1};
    merged.runways = {{.lengthFt = 8000, .primaryIls = "IMRG"}, {.lengthFt = 8000, .primaryIls = "IMRG"}};
    merged.ils = {{.ident = "IMRG", .lat = 30, .lon = 40, .heading = 180}};
    LoadAirportRecords(AirportFile(1, {a, merged}));
    // Linking works on the tables the load filled, so it runs after LoadAirportRecords.
    LinkIlsToRunways();

    const IlsEntry& moved = AirportTable[0].IlsEntries[0];
    EXPECT_EQ(moved.RunwayLengthFt, 6076);
    const GeoPoint once = ProjectPositionBack(10, 20, 90, static_cast<float>(6076 / 6076.131));
    EXPECT_EQ(moved.Lat, once.Lat);
    EXPECT_EQ(moved.Lon, once.Lon);
    EXPECT_LT(moved.Lon, 20.0f) << "back along the localizer course, slightly less than 1 NM";

    const IlsEntry& unmatched = AirportTable[0].IlsEntries[1];
    EXPECT_EQ(unmatched.RunwayLengthFt, 0);
    EXPECT_EQ(unmatched.Lat, 11);
    EXPECT_EQ(unmatched.Lon, 21);

    const IlsEntry& m = AirportTable[1].IlsEntries[0];
    const GeoPoint mergedOnce = ProjectPositionBack(30, 40, 180, static_cast<float>(8000 / 6076.131));
    EXPECT_EQ(m.Lat, mergedOnce.Lat) << "a runway listed twice moves the ILS one runway length, not two";
    EXPECT_EQ(m.RunwayLengthFt, 8000);
}

} // namespace
