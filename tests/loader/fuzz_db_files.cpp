// Fuzz target of every database file the start-up load reads. The first byte picks the file kind,
// the rest is the file. Any bytes load or are passed over: never a crash, an exception out of a
// loader, or a count beyond its table.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/airport_tables.h"
#include "core/db_tables.h"
#include "core/fir_boundaries.h"
#include "core/load_airport_details.h"
#include "core/load_airspace.h"
#include "core/load_airways.h"
#include "core/load_navaids.h"
#include "core/load_shapes.h"
#include "core/magvar.h"
#include "core/startup_log.h"
#include "core/user_objects.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/fuzz_program_folder.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/le_bytes.h"
#include "tests/support/nav_writers.h"
#include "tests/support/text_writers.h"

using namespace nvx;

namespace {

// The input's first byte modulo kKindCount, the number of kinds before it, picks the case, so
// every byte value reaches a loader and the default branch is not taken.
enum Kind : uint8_t {
    kRegion, kCountry, kState, kCity, kAirport, kTaxi, kPoly, kMarker, kIntersections, kAirways, kFixes,
    kVor, kNdb, kAirspace, kMsa, kWorldPolygons, kWorldLines, kUserWaypoints, kUserObjects, kMagVarGrid,
    kIvaoSectors, kVatsimSectors, kKindCount
};

// The files read by name lie in a program folder of this process.
const std::string& ProgramFolder() {
    // The static local is built once on the first call and reused by every later input of the
    // process.
    static const std::string folder = testsupport::MakeFuzzProgramFolder("db", {"database"});
    return folder;
}

// Writes the bytes under the program folder, where LoadUserWaypoints, LoadUserObjects, the mag var
// grid and the FIR loaders read files by name.
void PutFile(const std::string& relative, std::string_view bytes) {
    testsupport::PutFuzzFile(ProgramFolder(), relative, bytes);
}

// Counts are last indices, so any value from -1 to size-1 passes and anything at or beyond the
// size aborts. Both sides are cast to long long so a count of -1 is not compared as a huge
// unsigned value.
template <class Table, class Count>
void Within(const Table& table, Count count) {
    if (static_cast<long long>(count) >= static_cast<long long>(table.size())) std::abort();
}

} // namespace

// An empty input has no kind byte and is ignored. The folder is created before any loader runs,
// and the logged problems are cleared so they do not pile up over inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ProgramFolder();
    InfoLogProblems.clear();
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % kKindCount) {
    case kRegion: LoadRegionRecords(file); Within(RegionTable, RegionCount); break;
    case kCountry: LoadCountryRecords(file); Within(CountryTable, CountryCount); break;
    case kState: LoadStateRecords(file); Within(StateTable, StateCount); break;
    case kCity: LoadCityRecords(file); Within(CityTable, CityCount); break;
    case kAirport:
        LoadAirportRecords(file);
        Within(AirportTable, AirportCount);
        // Each loaded airport must have a runway vector as long as its RunwayCount, where a
        // negative count stands for no runways.
        for (long long i = 0; i <= AirportCount; ++i) {
            const AirportEntry& e = AirportTable[i];
            if (static_cast<long long>(e.Runways.size()) != std::max(e.RunwayCount, 0)) std::abort();
        }
        break;
    case kTaxi: LoadTaxiRecords(file); Within(TaxiTable, TaxiCount); break;
    case kPoly: LoadApronRecords(file); Within(ApronTable, ApronCount); break;
    case kMarker: LoadMarkerRecords(file); Within(MarkerTable, MarkerCount); break;
    case kIntersections:
        // Emptied first, so entries left by an earlier input cannot pass for loaded ones.
        IntersectionTable.fill(IntersectionEntry{});
        LoadIntersectionRecords(file);
        Within(IntersectionTable, IntersectionCount);
        break;
    // This loader returns its count instead of setting it, so the result is stored before the
    // check.
    case kAirways: VictorCount = LoadAirwaySegmentRecords(file, VictorTable); Within(VictorTable, VictorCount); break;
    case kFixes: LoadFixRecords(file); Within(FixTable, FixCount); break;
    case kVor: LoadVorRecords(file); Within(VorTable, VorCount); break;
    case kNdb: LoadNdbRecords(file); Within(NdbTable, NdbCount); break;
    case kAirspace: LoadAirspaceRecords(file); Within(AirspaceTable, AirspaceCount); break;
    case kMsa: LoadMsaRecords(file); Within(MsaTable, MsaCount); break;
    case kWorldPolygons: LoadWorldPolygons(file); Within(WorldPolygonTable, WorldPolygonCount); break;
    case kWorldLines: LoadWorldLines(file); Within(WorldLineTable, WorldLineCount); break;
    case kUserWaypoints:
        PutFile("database/userwp.udb", file);
        LoadUserWaypoints();
        Within(UserWaypointTable, UserWaypointCount);
        break;
    case kUserObjects:
        PutFile("database/userObj.txt", file);
        LoadUserObjects();
        Within(UserObjectTable, UserObjectLast);
        break;
    // The grid has no count to check, so it is sampled at poles, just west of 0, at 0, and at
    // longitudes up to 359, then closed so the file is not left open for the next input.
    case kMagVarGrid:
        PutFile("magvar09.swf", file);
        OpenMagVarGrid();
        for (double lat : {-90.0, -0.5, 0.0, 47.0, 90.0})
            for (double lon : {-180.0, -0.5, 0.0, 8.0, 359.0})
                (void)GetMagVarOpen(lat, lon);
        CloseMagVarGrid();
        break;
    case kIvaoSectors:
        PutFile("database/nvx_ivao.dat", file);
        (void)LoadIvaoFirBoundaries();
        // The FIR loaders are checked against kFirTableLast, the table's last index, and not
        // through Within.
        if (IvaoFirLast > kFirTableLast) std::abort();
        break;
    case kVatsimSectors:
        PutFile("database/nvx_vatsim.dat", file);
        (void)LoadVatsimFirBoundaries();
        if (VatsimFirLast > kFirTableLast) std::abort();
        break;
    default: break;
    }
    // Closes any files a loader left open before the next input.
    rt::CloseAll();
    return 0;
}

// Each seed is its kind byte followed by a well-formed file of that kind, so the fuzzer starts
// from inputs that reach the parsing of every record.
std::vector<std::string> NvxFuzzSeeds() {
    using namespace testsupport;
    auto seed = [](Kind k, const std::string& bytes) { return std::string(1, static_cast<char>(k)) + bytes; };
    LeBytes airport;
    // The first i32 is the file's leading value, then one airport record laid out like
    // AirportRecordBytes with detail counts of 1. The four detail records follow as zero bytes, so
    // their order in the sum does not matter.
    airport.i32(0).i32(0).text("EDDF", 5).text("Frankfurt", 40).text("Germany", 40).text("0", 40).text("Frankfurt", 40);
    airport.f32(50.03f).f32(8.57f).f32(50.04f).f32(8.58f).f32(118.02f).i32(364).text("a.bgl", 15);
    airport.i32(1).i32(1).i32(1).i32(1); // runways, frequencies, ILS, parking
    airport.fill(kRunwayFileRecordSize + kFrequencyFileRecordSize + kParkingFileRecordSize + kIlsFileRecordSize, 0);
    LeBytes names;
    // One 30-byte name record, the same shape RegionFile writes.
    names.i32(1).text("World", 30);
    LeBytes taxi;
    taxi.f32(50.5f).f32(8.5f).f32(50.6f).f32(8.6f).text("A", 8).u8(0).u8(0x61);
    LeBytes apron;
    apron.text("M", 1).i32(1).f32(50.5f).f32(8.5f).i16(0).text("P", 1);
    LeBytes marker;
    marker.text("OM", 2).f32(50.5f).f32(8.4f).i32(1200);
    IntersectionFileRecord x1;
    x1.id = 1;
    x1.code = "ED";
    x1.ident = "ABC";
    x1.lat = 50;
    x1.lon = 8;
    x1.victorLinks.push_back(AirwayLink{.neighbourId = 2, .airway = "V1", .length = 10});
    IntersectionFileRecord x2 = x1;
    x2.id = 2;
    x2.ident = "DEF";
    x2.victorLinks.clear();
    AirspaceFileRecord airspace;
    airspace.ident = "EDDF";
    airspace.name = "FRANKFURT";
    airspace.points = {{50, 8}, {50.2f, 8.2f}, {50, 8.4f}};
    ShapeFileRecord shape;
    shape.number = 3;
    shape.points = {{50, 8}, {51, 9}, {50, 10}};
    SetShapeBox(shape);
    ShapeFileRecord polygonEnd;
    polygonEnd.number = kWorldPolygonEndMarker;
    ShapeFileRecord lineEnd;
    lineEnd.number = kWorldLineEndMarker;
    // One sector with every optional field and one with empty texts and none of the optional
    // values; the same text serves both IVAO and VATSIM.
    FirSector sector{"EDGG", "CTR", "ED", "LANGEN", "RADAR", 50.0, 8.5, std::nullopt, {{49, 7}, {51, 7}, {51, 10}}};
    FirSector plain{"EDWW", "", "ED", "BREMEN", "", std::nullopt, std::nullopt, std::nullopt, {{53, 8}, {54, 9}}};
    const std::string sectors = FirBoundaryText({sector, plain}, "sectors");
    MsaFileRecord msa;
    msa.firstText = "EDDF";
    msa.altitude = "05000";
    msa.corners = {{{50, 8}, {51, 8}, {51, 9}, {50, 9}}};
    msa.lastText = "EDDF";
    return {
        seed(kRegion, names.bytes()),
        seed(kCountry, std::string("\x01\0\0\0", 4) + std::string(70, 'C')),
        seed(kCity, std::string("\x02\0\0\0", 4) + std::string(120, 'T')),
        seed(kAirport, airport.bytes()),
        seed(kTaxi, taxi.bytes()),
        seed(kPoly, apron.bytes()),
        seed(kMarker, marker.bytes()),
        seed(kIntersections, IntersectionFile({x1, x2})),
        seed(kAirways, AirwayFile({{.airway = "V1", .firstId = 1, .secondId = 2}})),
        seed(kFixes, FixFile({{.code = "ED", .ident = "FIXA", .lat = 50.2f, .lon = 8.2f}})),
        seed(kVor, VorFile({{.ident = "TST", .lat = 50.1f, .lon = 8.1f, .frequency = 113.1f}})),
        seed(kNdb, NdbFile({{.ident = "TN", .lat = 50.1f, .lon = 8.1f}})),
        seed(kAirspace, AirspaceFile({airspace})),
        seed(kMsa, MsaFile({msa})),
        seed(kWorldPolygons, ShapeFile({shape, polygonEnd})),
        seed(kWorldLines, ShapeFile({shape, lineEnd})),
        seed(kUserWaypoints, UserWaypointFile({{.ident = "HOME", .lat = 50, .lon = 8}})),
        seed(kUserObjects, UserObjectsText({{"L", 2, 255, 0, 0, {{50, 8}, {51, 9}}}}, "comment")),
        seed(kMagVarGrid, std::string(64, '\x01')),
        seed(kIvaoSectors, sectors),
        seed(kVatsimSectors, sectors),
    };
}
