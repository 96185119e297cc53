/*
 * Builds byte images of the database files for the loader tests and gives LoaderTest a temporary
 * program folder to load them from. The Bytes helpers write little-endian records with fixed-width
 * text fields and check each record against a fixed size, and AirportFile follows each airport
 * with its detail records. SetUp points the program path at the temporary folder, selects the FS09
 * database folder and empties the global tables and start-up logs; TearDown closes the mag var
 * grid and open files and clears the path. PutMinimalWorld writes one small file for each path
 * that WorldFiles lists.
 */
#include "tests/loader/loader_fixture.h"

#include <fstream>

#include "core/db_tables.h"
#include "core/magvar.h"
#include "core/settings.h"
#include "core/startup_log.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/text_writers.h"

namespace loadertest {

using testsupport::LeBytes;

// Layout: id, 5-byte ident, four 40-byte names, the position written twice, the ATIS frequency,
// elevation, a 15-byte source name, then the runway, frequency, ILS and parking counts, 224 bytes
// in all (4+5+160+16+4+4+15+16). CheckSize stops a layout change that would shift later records.
Bytes AirportRecordBytes(const AirportRec& a) {
    LeBytes b;
    b.i32(a.id).text(a.ident, 5).text(a.name, 40).text(a.country, 40).text(a.state, 40).text(a.city, 40);
    b.f32(a.lat).f32(a.lon).f32(a.lat).f32(a.lon).f32(a.atis).i32(a.elevationFt).text("test.bgl", 15);
    b.i32(static_cast<int32_t>(a.runways.size())).i32(static_cast<int32_t>(a.frequencies.size()));
    b.i32(static_cast<int32_t>(a.ils.size())).i32(static_cast<int32_t>(a.parking.size()));
    testsupport::CheckSize("AirportRecord", b.size(), 224);
    return b.take();
}

// After the leading i32, each airport is followed by its runways, frequencies, parking spots and
// ILS records, in that order, which differs from the order of the counts in the airport record.
Bytes AirportFile(int32_t leading, const std::vector<AirportRec>& airports) {
    LeBytes b;
    b.i32(leading);
    for (const AirportRec& a : airports) {
        b.raw(AirportRecordBytes(a));
        for (const RunwayRec& r : a.runways) {
            LeBytes x;
            x.text(r.airportIdent, 5)
                .text(r.primaryEnd, 5)
                .text(r.secondaryEnd, 5)
                .f32(r.lat)
                .f32(r.lon)
                .f32(r.heading);
            x.i32(r.elevationFt)
                .i16(r.lengthFt)
                .i16(r.widthFt)
                .i16(r.surface)
                .text(r.primaryIls, 5)
                .text(r.secondaryIls, 5)
                .text("R", 1);
            // 15 bytes of ends, 12 of position and heading, 4 of elevation, 6 of sizes and
            // surface, 10 of ILS idents and 1 flag make the 48.
            testsupport::CheckSize("RunwayRecord", x.size(), 48);
            b.raw(x.bytes());
        }
        for (const FrequencyRec& f : a.frequencies) {
            LeBytes x;
            x.text(f.airportIdent, 5).text(f.name, 40).f32(f.lat).f32(f.lon).f32(f.mhz).u8(f.type);
            testsupport::CheckSize("FrequencyRecord", x.size(), 58);
            b.raw(x.bytes());
        }
        for (const ParkingRec& p : a.parking) {
            LeBytes x;
            x.text(p.airportIdent, 5)
                .f32(p.lat)
                .f32(p.lon)
                .i32(p.number)
                .i32(p.type)
                .i32(p.nameCode)
                .f32(p.radius);
            testsupport::CheckSize("ParkingRecord", x.size(), 29);
            b.raw(x.bytes());
        }
        for (const IlsRec& i : a.ils) {
            LeBytes x;
            // The leading i32 and the five zero bytes after the name are written as fixed zeros,
            // as IlsRec carries no value for them.
            x.i32(0)
                .text(i.ident, 5)
                .text(i.name, 40)
                .fill(5, 0)
                .f32(i.lat)
                .f32(i.lon)
                .f32(i.gsLat)
                .f32(i.gsLon);
            x.f32(i.gsPitch)
                .f32(i.mhz)
                .f32(i.heading)
                .i32(i.elevationFt)
                .text("test.bgl", 15)
                .text(i.runwayEnd, 5)
                .text(i.kind, 1);
            testsupport::CheckSize("IlsRecord", x.size(), 107);
            b.raw(x.bytes());
        }
    }
    return b.take();
}

// Each record gets one text field per width; fields missing from the record are written empty but
// padded, and fields beyond the widths are dropped.
Bytes NameFile(int32_t leading, const std::vector<std::vector<std::string>>& records,
               const std::vector<size_t>& widths) {
    LeBytes b;
    b.i32(leading);
    for (const auto& rec : records)
        for (size_t i = 0; i < widths.size(); ++i)
            b.text(i < rec.size() ? rec[i] : "", widths[i]);
    return b.take();
}

Bytes RegionFile() {
    return NameFile(1, {{"World"}}, {30});
}
Bytes CountryFile() {
    return NameFile(0, {{"Testland", "World"}}, {40, 30});
}
// The state file has no records after its leading value.
Bytes StateFile() {
    return NameFile(-1, {}, {40, 40});
}
Bytes CityFile() {
    return NameFile(0, {{"Testville", "0", "Testland"}}, {40, 40, 40});
}

// Failing the assertion ends SetUp before the program path is pointed anywhere. InfoLogLines is
// cleared for indices 0 to 30. The tables are emptied so each test's loads start from nothing.
void LoaderTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    rt::SetAppPathForTesting(dir_.path().toStdString());
    DatabaseFolder = "\\database\\FS09\\";
    SimCaptionSuffix = " for FS2004";
    SimIsFsx = false;
    for (int i = 0; i <= 30; ++i)
        InfoLogLines[i].clear();
    InfoLogProblems.clear();
    using namespace nvx;
    AirportTable.clear();
    AirportCount = -1;
    IntersectionTable.fill(IntersectionEntry{});
    AirspaceTable.fill(AirspaceRecord{});
    WorldPolygonTable.fill(ShapeRecord{});
    WorldLineTable.fill(ShapeRecord{});
    IvaoFirTable.fill(AirspaceRecord{});
    VatsimFirTable.fill(AirspaceRecord{});
    IvaoFirLast = VatsimFirLast = -1;
    OnlineDataPresent.fill(0);
    UserObjectTable.clear();
    UserObjectLast = -1;
}

void LoaderTest::TearDown() {
    CloseMagVarGrid();
    rt::CloseAll();
    rt::SetAppPathForTesting("");
}

// Every helper resolves its relative path against the temporary folder, so tests never touch files
// outside it.
std::filesystem::path LoaderTest::Path(const std::string& relative) const {
    return std::filesystem::path(dir_.path().toStdString()) / relative;
}

void LoaderTest::Put(const std::string& relative, const Bytes& bytes) const {
    testsupport::WriteFile(Path(relative), bytes);
}

bool LoaderTest::Exists(const std::string& relative) const {
    return std::filesystem::exists(Path(relative));
}

// An absent file reads as "<missing>", so a comparison shows the absence instead of an empty
// content.
Bytes LoaderTest::Get(const std::string& relative) const {
    if (!Exists(relative)) return "<missing>";
    return testsupport::ReadFile(Path(relative));
}

// Removing a file that does not exist is no error and leaves the folder as it was.
void LoaderTest::Remove(const std::string& relative) const {
    std::filesystem::remove(Path(relative));
}

// The paths follow the FS09 folder set in SetUp; PutMinimalWorld writes each of these 25 files.
std::vector<std::string> LoaderTest::WorldFiles() {
    return {"database/FS09/region.nvx",
            "database/FS09/country.nvx",
            "database/FS09/state.nvx",
            "database/FS09/city.nvx",
            "database/FS09/airport.nvx",
            "database/FS09/taxi.nvx",
            "database/FS09/poly.nvx",
            "database/FS09/marker.nvx",
            "database/dijinter.nvx",
            "database/vicways.nvx",
            "database/jetways.nvx",
            "database/fixes.nvx",
            "database/vor.nvx",
            "database/ndb.nvx",
            "database/airspace.nvx",
            "database/msa.nvx",
            "database/userwp.udb",
            "database/sid.nvx",
            "database/star.nvx",
            "map/worldpolygon.bin",
            "map/worldline.bin",
            "database/WxStation.txt",
            "database/nvx_ivao.dat",
            "database/userObj.txt",
            "magvar09.swf"};
}

void LoaderTest::PutMinimalWorld() const {
    using namespace testsupport;
    Put("database/FS09/region.nvx", RegionFile());
    Put("database/FS09/country.nvx", CountryFile());
    Put("database/FS09/state.nvx", StateFile());
    Put("database/FS09/city.nvx", CityFile());
    AirportRec a;
    a.lat = 50.5f;
    a.lon = 8.5f;
    // The runway names the ILS "ITST"; the fields not given keep their defaults from RunwayRec.
    a.runways.push_back(RunwayRec{.lat = 50.5f, .lon = 8.5f, .primaryIls = "ITST"});
    a.ils.push_back(IlsRec{.lat = 50.5f, .lon = 8.6f, .heading = 270});
    Put("database/FS09/airport.nvx", AirportFile(0, {a}));
    {
        LeBytes taxi;
        taxi.f32(50.5f).f32(8.5f).f32(50.6f).f32(8.6f).text("A", 8).u8(0).u8(0x61);
        Put("database/FS09/taxi.nvx", taxi.take());
        LeBytes poly;
        poly.text("M", 1).i32(1).f32(50.5f).f32(8.5f).i16(0).text("P", 1);
        Put("database/FS09/poly.nvx", poly.take());
        LeBytes marker;
        marker.text("OM", 2).f32(50.5f).f32(8.4f).i32(1200);
        Put("database/FS09/marker.nvx", marker.take());
    }
    // x1 links to id 2 by airway V1 with the same limits that the V1 segment in vicways.nvx
    // carries, so the intersection file and the airway file agree; x2 has no links.
    IntersectionFileRecord x1{.id = 1, .code = "ED", .ident = "ABC", .name = "ABC", .lat = 50, .lon = 8};
    x1.victorLinks.push_back(
        AirwayLink{.neighbourId = 2, .airway = "V1", .length = 10, .limit1 = "05000", .limit2 = "FL180"});
    IntersectionFileRecord x2{.id = 2, .code = "ED", .ident = "DEF", .name = "DEF", .lat = 51, .lon = 8};
    Put("database/dijinter.nvx", IntersectionFile({x1, x2}));
    Put("database/vicways.nvx",
        AirwayFile({{.airway = "V1", .firstId = 1, .secondId = 2, .limit1 = "05000", .limit2 = "FL180"}}));
    Put("database/jetways.nvx",
        AirwayFile({{.airway = "J1", .firstId = 1, .secondId = 2, .limit1 = "FL245", .limit2 = "FL450"}}));
    Put("database/fixes.nvx",
        FixFile({{.code = "ED", .ident = "FIXA", .name = "FIXA", .lat = 50.2f, .lon = 8.2f}}));
    Put("database/vor.nvx", VorFile({{.ident = "TST",
                                      .name = "TEST VOR",
                                      .lat = 50.1f,
                                      .lon = 8.1f,
                                      .frequency = 113.1f,
                                      .typeCode = 2}}));
    Put("database/ndb.nvx", NdbFile({{.ident = "TN",
                                      .name = "TEST NDB",
                                      .lat = 50.3f,
                                      .lon = 8.3f,
                                      .frequency = 350,
                                      .typeCode = "7"}}));
    Put("database/airspace.nvx", AirspaceFile({{.kind = 1,
                                                .ident = "EDDF",
                                                .name = "FRANKFURT",
                                                .upper = "FL100",
                                                .lower = "00000",
                                                .points = {{50, 8}, {51, 8}, {51, 9}}}}));
    // An MSA record with only its texts and altitude and no corners.
    Put("database/msa.nvx", MsaFile({{.firstText = "A", .altitude = "03500", .lastText = "X"}}));
    Put("database/userwp.udb", UserWaypointFile({{.ident = "HOME", .name = "HOME", .lat = 50, .lon = 8}}));
    Put("database/sid.nvx", ProcedureFile({{.airport = "TEST",
                                            .runway = "09",
                                            .name = "SID1",
                                            .points = {{.kind = "F", .ident = "FIXA"}}}}));
    Put("database/star.nvx", ProcedureFile({{.airport = "TEST",
                                             .runway = "27",
                                             .name = "STAR1",
                                             .points = {{.kind = "F", .ident = "FIXA"}}}}));
    Put("map/worldpolygon.bin", ShapeFile({{.number = 1, .kind = 1, .points = {{50, 8}, {51, 9}}},
                                           {.number = 17001, .kind = 1, .points = {{0, 0}}}}));
    Put("map/worldline.bin", ShapeFile({{.number = 16648, .kind = 2, .points = {{50, 8}, {51, 9}}}}));
    Put("database/WxStation.txt", WxStationText({{"EDDF", 50.03, 8.57}}));
    Put("database/nvx_ivao.dat", FirBoundaryText({{.f1 = "EDGG",
                                                   .f2 = "NW",
                                                   .f3 = "DE",
                                                   .f4 = "Langen",
                                                   .f5 = "Radar",
                                                   .points = {{50, 8}, {51, 9}}}}));
    Put("database/userObj.txt",
        UserObjectsText({{.head = "L", .width = 2, .red = 255, .points = {{50, 8}, {51, 9}}}}));
    MagVarGrid grid;
    grid.at(50, 8) = 182; // 0.99978 degrees east at every record of this world
    Put("magvar09.swf", MagVarFile(grid));
}

} // namespace loadertest
