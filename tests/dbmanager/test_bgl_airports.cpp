// Airport records: the entry and its lists, the streamed taxiway and apron records, the accept rule
// across layers and blind airports.
#include <gtest/gtest.h>

#include <cmath>

#include "dbm_test_util.h"
#include "dbmanager/bgl_airports.h"

using namespace testsupport;
using dbm::BglOutcome;
using dbmtest::Harness;
using dbmtest::Lat;
using dbmtest::Lon;

namespace {

// Builds one airport with two runways, three frequencies, two parkings, taxi points, paths and
// names, and one apron; fsx selects which record form the writer emits. Several fields hold
// out-of-range or edge values, which the tests below trace.
BglAirport Frankfurt(bool fsx) {
    BglAirport a;
    a.fsx = fsx;
    a.ident = "EDDF";
    a.identLowBits = 7;
    a.position = {50.0333, 8.5705};
    a.tower = {50.04, 8.58};
    a.elevationMm = 110500;
    a.nameChild = "FRANKFURT (from the record, not used)";

    BglRunway r1;
    r1.surface = 4;
    // Designator 1 gives L, 2 gives R, 3 gives C and 4 gives no letter, as the expected runway
    // ends 07L, 25R, 09 and 27C show.
    r1.primaryNumber = 7, r1.primaryDesignator = 1;
    r1.secondaryNumber = 25, r1.secondaryDesignator = 2;
    r1.primaryIls = "IFRA";
    r1.centre = {50.04, 8.55};
    r1.elevationMm = 110500;
    // 4000 m at 3.2809 ft per m is 13123.6, and 60 m is 196.85; the expected 13123 and 196 show
    // that lengths and widths are floored.
    r1.lengthM = 4000;
    r1.widthM = 60;
    r1.headingDeg = 69.9f;
    r1.children = {ChildRecord(0x05, "abcd")};
    BglRunway r2;
    r2.primaryNumber = 9, r2.primaryDesignator = 4;
    r2.secondaryNumber = 27, r2.secondaryDesignator = 3;
    r2.lengthM = 100;
    r2.widthM = 20;
    a.runways = {r1, r2};

    // The third entry is another ATIS, with blanks around its name. It replaces the first ATIS in
    // AtisMHz, and its name is stored trimmed.
    a.frequencies = {{1, 118300000, "FRANKFURT ATIS"}, {6, 99500000, ""}, {1, 118025000, " LATER ATIS "}};
    a.taxiPoints = {{50.01, 8.51}, {50.02, 8.52}, {50.03, 8.53}};
    BglParking p;
    p.nameCode = 5, p.type = 4, p.number = 291, p.radiusM = 12.5f;
    p.position = {50.05, 8.56};
    p.airlineCodes = {0x41424344, 0x45464748};
    BglParking q;
    // 63, 15 and 4095 fill the name code, type and number fields to their largest values (6, 4 and
    // 12 bits, per the unpacking traced in ParkingFlags).
    q.nameCode = 63, q.type = 15, q.number = 4095, q.radiusM = 270.0f;
    q.position = {50.06, 8.57};
    a.parkings = {p, q};
    // Entries are start point, end point, type, name index. Only the types 0x61 and 0x04 are
    // written, giving four rows in file order: 0 to 1, 2 to 0 (name 1), 10 to 2 (name 7) and -1 to
    // 0x102 (name 2). Out-of-range indices exercise the fallbacks.
    a.taxiPaths = {
        {0, 1, 0x61, 0}, {1, 2, 0x21, 0}, {1, 2, 0x41, 0},  {1, 2, 0x01, 0},
        {1, 2, 0x02, 0}, {2, 0, 0x04, 1}, {10, 2, 0x61, 7}, {-1, 0x102, 0x61, 2},
    };
    // The second name has embedded zero bytes that the reader drops, giving B1X; the third has
    // blanks around it and is stored as N3, padded to 8 characters.
    a.taxiNames = {"A", std::string("B1\0\0X", 5), " N3  "};
    // The first vertex of the apron polygon is written with kind M and the rest with L; the
    // trailing bytes are not read as vertices.
    a.aprons = {BglApron{{{50.1, 8.1}, {50.2, 8.2}, {50.3, 8.3}}, "trailing"}};
    return a;
}

BglFile WithNames(std::vector<BglAirport> airports, std::vector<BglAirportNames> names) {
    BglFile f;
    f.nameList = MakeNameList(names);
    f.airports = std::move(airports);
    return f;
}

const BglAirportNames kFrankfurtNames{"EDDF", "Europe", "Germany", "Hessen", "Frankfurt", "Frankfurt Main"};

} // namespace

TEST(ReadAirportRecord, Fs2004AirportWithEveryChild) {
    Harness h;
    h.run.CurrentLayer = 12;
    // SourceFile keeps the first 15 characters of this name, as the expected "APX45180_and_mo"
    // shows.
    h.run.CurrentBglName = "APX45180_and_more.bgl";
    ASSERT_EQ(h.Read(BuildBgl(WithNames({Frankfurt(false)}, {kFrankfurtNames}))), BglOutcome::Read);
    ASSERT_EQ(h.run.LastAirportIndex(), 0);
    const auto& a = h.Airport(0);
    const auto& r = a.Rec;
    EXPECT_EQ(r.Id, 0);
    EXPECT_EQ(r.Ident.raw(), "EDDF ");
    EXPECT_EQ(r.Name.str(), "Frankfurt Main");
    EXPECT_EQ(r.City.str(), "Frankfurt");
    EXPECT_EQ(r.State.str(), "Hessen");
    EXPECT_EQ(r.Country.str(), "Germany");
    EXPECT_EQ(r.Lat, Lat(50.0333));
    EXPECT_EQ(r.Lon, Lon(8.5705));
    EXPECT_EQ(r.TowerLat, Lat(50.04));
    EXPECT_EQ(r.TowerLon, Lon(8.58));
    EXPECT_EQ(r.ElevationFt, 361) << "110 x 3.2809 = 360.899";
    EXPECT_EQ(r.SourceFile.raw(), "APX45180_and_mo");
    EXPECT_EQ(r.AtisMHz, 118.025f) << "a later ATIS replaces an earlier one";
    // The log line holds the five-digit index, the four-digit layer, and the padded ident with the
    // name.
    EXPECT_EQ(h.log, (std::vector<std::string>{"00000 , 0012 , EDDF  - Frankfurt Main"}));

    ASSERT_EQ(a.Runways.size(), 2u);
    EXPECT_EQ(r.RunwayCount, 2);
    const auto& rw = a.Runways[0];
    EXPECT_EQ(rw.AirportIdent.raw(), "EDDF ");
    EXPECT_EQ(rw.PrimaryEnd.raw(), "07L  ");
    EXPECT_EQ(rw.SecondaryEnd.raw(), "25R  ");
    EXPECT_EQ(rw.PrimaryIls.raw(), "IFRA ");
    EXPECT_EQ(rw.SecondaryIls.raw(), "     ");
    EXPECT_EQ(rw.Lat, Lat(50.04));
    EXPECT_EQ(rw.Lon, Lon(8.55));
    EXPECT_EQ(rw.ElevationFt, 362) << "floor of 110.5 x 3.2809 = 362.539";
    EXPECT_EQ(rw.LengthFt, 13123);
    EXPECT_EQ(rw.WidthFt, 196);
    EXPECT_EQ(rw.Heading, 69.9f);
    EXPECT_EQ(rw.Surface, 4);
    EXPECT_EQ(rw.Kind.raw(), "R");
    EXPECT_EQ(a.Runways[1].PrimaryEnd.str(), "09") << "designator 4 has no letter";
    EXPECT_EQ(a.Runways[1].SecondaryEnd.str(), "27C");

    ASSERT_EQ(a.Frequencies.size(), 3u);
    EXPECT_EQ(r.FrequencyCount, 3);
    EXPECT_EQ(a.Frequencies[0].Name.str(), "FRANKFURT ATIS");
    EXPECT_EQ(a.Frequencies[0].MHz, 118.3f);
    EXPECT_EQ(a.Frequencies[0].Type, 1);
    EXPECT_EQ(a.Frequencies[0].Lat, r.Lat);
    EXPECT_EQ(a.Frequencies[0].Lon, r.Lon);
    EXPECT_EQ(a.Frequencies[1].MHz, 995.0f) << "99,500,000 has only 8 digits";
    EXPECT_EQ(a.Frequencies[1].Name.raw(), std::string(40, '\0')) << "no name keeps zero bytes";
    EXPECT_EQ(a.Frequencies[2].Name.str(), "LATER ATIS");

    ASSERT_EQ(a.Parkings.size(), 2u);
    EXPECT_EQ(r.ParkingCount, 2);
    const auto& pk = a.Parkings[0];
    EXPECT_EQ(pk.AirportIdent.raw(), "EDDF ");
    EXPECT_EQ(pk.NameCode, 5);
    EXPECT_EQ(pk.Type, 4);
    EXPECT_EQ(pk.Number, 291);
    EXPECT_EQ(pk.RadiusM, 12.5f);
    EXPECT_EQ(pk.Lat, Lat(50.05));
    EXPECT_EQ(pk.Lon, Lon(8.56));
    EXPECT_EQ(a.Parkings[1].Number, 4095) << "after two airline codes of the first entry";
    EXPECT_EQ(a.Parkings[1].NameCode, 63);
    EXPECT_EQ(a.Parkings[1].Type, 15);
    EXPECT_EQ(a.Parkings[1].Lat, Lat(50.06));

    // Taxiway paths: only types 0x61 and 0x04, in file order.
    auto taxi = dbmtest::TaxiRows(h.taxi);
    ASSERT_EQ(h.taxi.size(), 4 * 26u);
    EXPECT_EQ(taxi[0].type, 0x61);
    EXPECT_EQ(taxi[0].startLat, Lat(50.01));
    EXPECT_EQ(taxi[0].startLon, Lon(8.51));
    EXPECT_EQ(taxi[0].endLat, Lat(50.02));
    EXPECT_EQ(taxi[0].endLon, Lon(8.52));
    EXPECT_EQ(taxi[0].name, "A       ");
    EXPECT_EQ(taxi[1].type, 0x04);
    EXPECT_EQ(taxi[1].name, "B1X     ") << "zero bytes dropped";
    EXPECT_EQ(taxi[1].nameIndex, 1);
    EXPECT_EQ(taxi[2].startLat, 0.0f) << "a point index outside the points leaves 0";
    EXPECT_EQ(taxi[2].endLat, Lat(50.03));
    EXPECT_EQ(taxi[2].name, "        ") << "a name index beyond the names keeps the blank name";
    EXPECT_EQ(taxi[3].name, "N3      ");
    EXPECT_EQ(taxi[3].startLat, 0.0f);
    EXPECT_EQ(taxi[3].endLat, 0.0f) << "end index 0x102 is beyond the 3 points";

    auto poly = dbmtest::PolyRows(h.poly);
    ASSERT_EQ(poly.size(), 3u);
    EXPECT_EQ(poly[0].kind, 'M');
    EXPECT_EQ(poly[1].kind, 'L');
    EXPECT_EQ(poly[2].kind, 'L');
    for (const auto& v : poly) {
        EXPECT_EQ(v.polygon, 1);
        EXPECT_EQ(v.spare, 0);
        EXPECT_EQ(v.tag, 'P');
    }
    EXPECT_EQ(poly[2].lat, Lat(50.3));
    EXPECT_EQ(poly[2].lon, Lon(8.3));
}

TEST(ReadAirportRecord, FsxAirportReadsItsOwnParkingForm) {
    BglAirport a = Frankfurt(true);
    // An FSX airport ignores a parking child in the FS2004 form, and the FS2004 airport at 808
    // ignores the FSX form. Each keeps only the two parkings of its own form.
    a.extraChildren = {ParkingChild({BglParking{}}, /*fsx=*/false)}; // the FS2004 form is stepped over
    Harness h;
    ASSERT_EQ(h.Read(BuildBgl(WithNames({a}, {kFrankfurtNames}))), BglOutcome::Read);
    const auto& e = h.Airport(0);
    ASSERT_EQ(e.Parkings.size(), 2u);
    EXPECT_EQ(e.Parkings[0].Number, 291);
    EXPECT_EQ(e.Parkings[0].Lat, Lat(50.05));
    EXPECT_EQ(e.Parkings[0].Lon, Lon(8.56));
    EXPECT_EQ(e.Parkings[1].RadiusM, 270.0f);
    EXPECT_EQ(e.Runways.size(), 2u);
    EXPECT_EQ(dbmtest::TaxiRows(h.taxi).size(), 4u);

    BglAirport fs9 = Frankfurt(false);
    fs9.extraChildren = {ParkingChild({BglParking{}}, /*fsx=*/true)};
    Harness h9;
    ASSERT_EQ(h9.Read(BuildBgl(WithNames({fs9}, {kFrankfurtNames}))), BglOutcome::Read);
    EXPECT_EQ(h9.Airport(0).Parkings.size(), 2u);
}

TEST(ReadAirportRecord, ParkingFlags) {
    // The ident 5 comes from the first byte and the type 4 from the low nibble of 0x34. The number
    // is 0x12 shifted left by four, plus the high nibble 3 of 0x34: 0x123 = 291. The last byte
    // gives the airline count, 2.
    auto f = dbm::UnpackParkingFlags(0x05, 0x34, 0x12, 0x02);
    EXPECT_EQ(f.NameCode, 5);
    EXPECT_EQ(f.Type, 4);
    EXPECT_EQ(f.Number, 291);
    EXPECT_EQ(f.AirlineCount, 2);
}

TEST(ReadAirportRecord, StateShorterThanTwoCharactersIsZeroAndEmptyNameIsBlank) {
    BglAirport a;
    a.ident = "K1A";
    BglAirport b;
    b.ident = "K2A";
    Harness h;
    ASSERT_EQ(h.Read(BuildBgl(
                  WithNames({a, b}, {{"K1A", "", "USA", "", "Town", ""}, {"K2A", "", "USA", "X", "", "B"}}))),
              BglOutcome::Read);
    EXPECT_EQ(h.Airport(0).Rec.State.raw(), "0" + std::string(39, ' '))
        << "an empty state (kept as one blank) gives \"0\"";
    EXPECT_EQ(h.Airport(1).Rec.State.str(), "0");
    EXPECT_EQ(h.Airport(0).Rec.Name.raw(), std::string(40, ' '));
    EXPECT_EQ(h.log[0], "00000 , 0001 , K1A   - ");
}

TEST(ReadAirportRecord, AirportWithoutChildrenAndFollowingRecords) {
    BglAirport a;
    a.ident = "EDDM";
    BglFile f = WithNames({a, Frankfurt(false)}, {dbmtest::Names("EDDM"), kFrankfurtNames});
    // One airport per subsection, so the reader must carry on across subsections; the second
    // airport still gets Id 1.
    f.airportsPerSubsection = 1;
    Harness h;
    ASSERT_EQ(h.Read(BuildBgl(f)), BglOutcome::Read);
    ASSERT_EQ(h.run.LastAirportIndex(), 1);
    EXPECT_EQ(h.Airport(0).Rec.RunwayCount, 0);
    EXPECT_EQ(h.Airport(1).Rec.Id, 1);
    EXPECT_EQ(h.Airport(1).Rec.RunwayCount, 2);
}

// Reads one file per step with the given layer and default-scenery flag; checks the table's
// source files and the doubled idents.
TEST(ReadAirportRecord, AcceptRuleAcrossLayers) {
    struct Step {
        int32_t layer;
        bool inDefault;
        std::string ident;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> tableFiles; // SourceFile of each entry
        std::vector<std::string> doubled;
        bool lastAccepted;
    } rows[] = {
        {"add-on in layer 40 beats default scenery in layer 10",
         {{40, false, "EDDF"}, {10, true, "EDDF"}},
         {"f0"},
         {},
         false},
        {"an add-on in a lower layer is skipped too",
         {{40, false, "EDDF"}, {10, false, "EDDF"}},
         {"f0"},
         {},
         false},
        {"the same add-on layer twice is doubled, once",
         {{40, false, "EDDF"}, {40, false, "EDDF"}, {40, false, "EDDF"}},
         {"f0", "f1", "f2"},
         {"EDDF "},
         true},
        {"default scenery twice keeps both and is not doubled",
         {{10, true, "EDDF"}, {10, true, "EDDF"}},
         {"f0", "f1"},
         {},
         true},
        {"default scenery never enters the seen list, so a lower add-on is still taken",
         {{40, true, "EDDF"}, {10, false, "EDDF"}},
         {"f0", "f1"},
         {},
         true},
        {"different idents do not meet",
         {{40, false, "EDDF"}, {10, false, "EDDM"}, {10, true, "EDDF"}},
         {"f0", "f1"},
         {},
         false},
    };
    // Each row starts from a fresh harness, and step i reads file fi, so the SourceFile of each
    // entry shows which step created it. Entries from skipped steps never appear, and
    // AirportAccepted reflects only the last step.
    for (const auto& r : rows) {
        Harness h;
        for (size_t i = 0; i < r.steps.size(); ++i) {
            const Step& s = r.steps[i];
            h.run.CurrentLayer = s.layer;
            h.run.InDefaultScenery = s.inDefault;
            h.run.CurrentBglName = "f" + std::to_string(i);
            BglAirport a;
            a.ident = s.ident;
            ASSERT_EQ(h.Read(BuildBgl(WithNames({a}, {dbmtest::Names(s.ident)}))), BglOutcome::Read)
                << r.name;
        }
        std::vector<std::string> files;
        for (const auto& e : h.run.BuilderAirports)
            files.push_back(e.Rec.SourceFile.str());
        EXPECT_EQ(files, r.tableFiles) << r.name;
        EXPECT_EQ(h.run.DoubledIdents, r.doubled) << r.name;
        EXPECT_EQ(h.run.AirportAccepted, r.lastAccepted) << r.name;
        EXPECT_EQ(h.log.size(), r.tableFiles.size()) << r.name << ": one log line per accepted airport";
    }
}

TEST(ReadAirportRecord, BlindAirportWritesTaxiwaysButGetsNoEntry) {
    BglAirport blind = Frankfurt(false);
    blind.ident = "XBLND";
    BglAirport named;
    named.ident = "EDDM";
    Harness h;
    // XBLND has no name list entry, so it gets no table entry and its runways are dropped. Its
    // taxi paths and apron are still streamed, it is still counted as seen, and EDDM takes index
    // 0.
    ASSERT_EQ(h.Read(BuildBgl(WithNames({blind, named}, {dbmtest::Names("EDDM")}))), BglOutcome::Read);
    ASSERT_EQ(h.run.LastAirportIndex(), 0);
    EXPECT_EQ(h.Airport(0).Rec.Ident.str(), "EDDM");
    EXPECT_EQ(h.Airport(0).Rec.Id, 0);
    EXPECT_EQ(h.Airport(0).Rec.RunwayCount, 0) << "the blind airport's runways go nowhere";
    EXPECT_EQ(h.Airport(0).Rec.AtisMHz, 0.0f);
    EXPECT_EQ(h.log,
              (std::vector<std::string>{"Blind Airport found at: 0", "00000 , 0001 , EDDM  - Airport"}));
    EXPECT_EQ(dbmtest::TaxiRows(h.taxi).size(), 4u);
    EXPECT_EQ(dbmtest::PolyRows(h.poly).size(), 3u);
    EXPECT_EQ(h.run.SeenCount(), 2);
}

TEST(ReadAirportRecord, SkippedAirportCountsItsApronPolygonsButWritesNothing) {
    BglAirport a = Frankfurt(false);
    Harness h;
    h.run.CurrentLayer = 40;
    ASSERT_EQ(h.Read(BuildBgl(WithNames({a}, {kFrankfurtNames}))), BglOutcome::Read);
    h.run.CurrentLayer = 10;
    a.aprons.push_back(a.aprons[0]);
    // The layer 10 read of EDDF is skipped because of the layer 40 one. Its two aprons still use
    // polygon numbers 2 and 3, but it streams no apron or taxi rows. The 6 apron rows and 8 taxi
    // rows come from the first EDDF and from EDDM.
    ASSERT_EQ(h.Read(BuildBgl(WithNames({a}, {kFrankfurtNames}))), BglOutcome::Read);
    h.run.CurrentLayer = 10;
    BglAirport other = Frankfurt(false);
    other.ident = "EDDM";
    ASSERT_EQ(h.Read(BuildBgl(WithNames({other}, {dbmtest::Names("EDDM")}))), BglOutcome::Read);
    auto poly = dbmtest::PolyRows(h.poly);
    ASSERT_EQ(poly.size(), 6u);
    EXPECT_EQ(poly[0].polygon, 1);
    EXPECT_EQ(poly[3].polygon, 4) << "polygons 2 and 3 of the skipped airport leave a gap";
    EXPECT_EQ(dbmtest::TaxiRows(h.taxi).size(), 8u);
    EXPECT_EQ(h.run.LastAirportIndex(), 1);
}

TEST(ReadAirportRecord, AnApronOf4096VerticesIsRead) {
    BglAirport a;
    a.ident = "EDDF";
    BglApron big;
    // Each of the 5000 vertices comes out as one row.
    for (int i = 0; i < 5000; ++i)
        big.vertices.push_back({50 + i * 1e-4, 8});
    a.aprons = {big};
    Harness h;
    ASSERT_EQ(h.Read(BuildBgl(WithNames({a}, {kFrankfurtNames}))), BglOutcome::Read);
    EXPECT_EQ(dbmtest::PolyRows(h.poly).size(), 5000u);
}

TEST(ReadAirportRecord, TaxiNamesRecordNotRightAfterThePathsIsSteppedOver) {
    BglAirport a = Frankfurt(false);
    a.aprons.clear();
    a.taxiNames.clear();
    // An unrelated 0x99 child separates the paths from the names record, so the Z name is not used
    // and the first path keeps the blank name.
    a.extraChildren = {ChildRecord(0x99, "xx"), TaxiNamesChild({"Z"})};
    Harness h;
    ASSERT_EQ(h.Read(BuildBgl(WithNames({a}, {kFrankfurtNames}))), BglOutcome::Read);
    auto taxi = dbmtest::TaxiRows(h.taxi);
    ASSERT_EQ(taxi.size(), 4u);
    EXPECT_EQ(taxi[0].name, "        ");
}

TEST(ReadAirportRecord, TaxiPathsBeyondTheirRecordStayUnset) {
    BglAirport a = Frankfurt(false);
    a.taxiPaths.clear();
    a.taxiNames.clear();
    a.aprons.clear();
    // Count 3, but only one path in the record.
    Bytes paths = TaxiPathsChild({{0, 1, 0x61, 0}});
    // Overwrites the 16-bit path count at offset 6 of the child bytes, so the count claims three
    // paths while the record holds one; only that one is streamed.
    PutU16(paths, 6, 3);
    a.extraChildren = {paths};
    Harness h;
    ASSERT_EQ(h.Read(BuildBgl(WithNames({a}, {kFrankfurtNames}))), BglOutcome::Read);
    EXPECT_EQ(dbmtest::TaxiRows(h.taxi).size(), 1u);
}
