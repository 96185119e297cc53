// Taxiways, aprons, markers, user waypoints, the online presence checks, the online sector
// boundary files and the user map objects.
#include <gtest/gtest.h>

#include "core/db_tables.h"
#include "core/fir_boundaries.h"
#include "core/load_airport_details.h"
#include "core/startup_log.h"
#include "core/user_objects.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/text_writers.h"

using namespace nvx;
using namespace testsupport;

namespace {

using DetailFiles = loadertest::LoaderTest;

// Builds one little-endian taxi record: a start point fixed at 1 and 2, the given end latitude and
// longitude, the name in an 8-byte field, then a name-index byte of 3 and a path-type byte of
// 0x61.
Bytes TaxiRecord(float endLat, float endLon, std::string_view name) {
    LeBytes b;
    b.f32(1).f32(2).f32(endLat).f32(endLon).text(name, 8).u8(3).u8(0x61);
    return b.take();
}

// The first two records have a zero end latitude or longitude and are not stored, so only "  A1"
// is kept. TaxiCount is the last index, so 0 means one entry. The leading blanks are dropped and
// the name is padded on the right to 8 characters.
TEST_F(DetailFiles, TaxiwaysSkipZeroEndsAndLeftAlignNames) {
    LoadTaxiRecords(TaxiRecord(0, 5, "X") + TaxiRecord(5, 0, "Y") + TaxiRecord(5, 6, "  A1"));
    ASSERT_EQ(TaxiCount, 0);
    EXPECT_EQ(TaxiTable[0].Name.raw(), "A1      ");
    EXPECT_EQ(TaxiTable[0].NameIndex, 3);
    EXPECT_EQ(TaxiTable[0].PathType, 0x61);
}

// The first polygon record starts with a NUL kind byte and is skipped. The second, kind "M" with
// polygon number 2, is the only one stored.
TEST_F(DetailFiles, ApronAndMarkerRecordsSkipNulKinds) {
    LeBytes poly;
    poly.fill(1, 0).i32(1).f32(1).f32(2).i16(0).text("P", 1);
    poly.text("M", 1).i32(2).f32(3).f32(4).i16(0).text("P", 1);
    LoadApronRecords(poly.take());
    ASSERT_EQ(ApronCount, 0);
    EXPECT_EQ(ApronTable[0].PolygonNo, 2);
    EXPECT_EQ(ApronTable[0].Kind.raw(), "M");

    // An "OM" marker at 1500 ft is followed by a record whose 2-byte kind is NUL, so only the
    // first marker is kept.
    LeBytes marker;
    marker.text("OM", 2).f32(1).f32(2).i32(1500).fill(2, 0).f32(0).f32(0).i32(0);
    LoadMarkerRecords(marker.take());
    ASSERT_EQ(MarkerCount, 0);
    EXPECT_EQ(MarkerTable[0].AltitudeFt, 1500);
}

// A one-entry taxi table is loaded first, so the checks show that an empty file resets the count
// to -1 and clears earlier entries instead of keeping them.
TEST_F(DetailFiles, EmptyDetailFilesLeaveEmptyTables) {
    LoadTaxiRecords(TaxiRecord(5, 6, "A"));
    LoadTaxiRecords("");
    LoadApronRecords("");
    LoadMarkerRecords("");
    EXPECT_EQ(TaxiCount, -1);
    EXPECT_EQ(ApronCount, -1);
    EXPECT_EQ(MarkerCount, -1);
    EXPECT_TRUE(TaxiTable.empty()) << "no entry of an earlier table survives";
}

// Each row gives the bytes to write, the last index expected after loading, and whether a backup
// of the user's file should appear.
TEST_F(DetailFiles, UserWaypoints) {
    const struct {
        const char* name;
        bool present;
        Bytes content;
        int32_t count;
        bool backup;
    } rows[] = {
        {"two waypoints", true, UserWaypointFile({{.ident = "A"}, {.ident = "B", .lat = 5}}), 1, false},
        {"header alone", true, "NVXUSERDB", -1, false},
        {"missing", false, "", -1, false},
        {"empty", true, "", -1, false},
        {"foreign header", true, "OLDUSERDB" + UserWaypointBytes({.ident = "KEEP"}), -1, true},
    };
    // Both the data file and its backup are removed before every row, so no row sees files left by
    // the one before it.
    for (const auto& r : rows) {
        Remove("database/userwp.udb");
        Remove("database/UserWP.udb.bak");
        if (r.present) {
            Put("database/userwp.udb", r.content);
        } else {
            // For the missing case another file is written, and the waypoint file itself is never
            // created.
            Put("database/placeholder", "");
        }
        LoadUserWaypoints();
        EXPECT_EQ(UserWaypointCount, r.count) << r.name;
        // Whenever no waypoint is loaded, the file is left holding just the "NVXUSERDB" header.
        // This holds for a missing, empty or foreign file. Two waypoints give last index 1 and
        // leave the file untouched.
        const Bytes expected = r.count < 0 ? Bytes("NVXUSERDB") : r.content; // emptied, or left as it was
        EXPECT_EQ(Get("database/userwp.udb"), expected) << r.name;
        // Only the foreign header produces a backup, and the backup holds the user's original
        // bytes.
        EXPECT_EQ(Exists("database/UserWP.udb.bak"), r.backup) << r.name;
        if (r.backup) {
            EXPECT_EQ(Get("database/UserWP.udb.bak"), r.content) << r.name << ": the user's file is kept";
        }
        // The temporary file used while rewriting must be gone once loading returns.
        EXPECT_FALSE(Exists("database/TMPUserWP.udb")) << r.name;
        EXPECT_EQ(InfoLogLines[21],
                  InfoLogEntry("\\database\\userwp.udb", static_cast<int64_t>(r.content.size())))
            << r.name;
    }
}

// When a second foreign file is loaded, .bak already exists, so the new copy goes to .bak2 and the
// first backup is kept.
TEST_F(DetailFiles, ASecondForeignFileDoesNotOverwriteTheFirstBackup) {
    Put("database/userwp.udb", "OLD1");
    LoadUserWaypoints();
    Put("database/userwp.udb", "OLD2");
    LoadUserWaypoints();
    EXPECT_EQ(Get("database/UserWP.udb.bak"), "OLD1");
    EXPECT_EQ(Get("database/UserWP.udb.bak2"), "OLD2");
}

// These globals let a test choose what the fake loader returns and count how often CheckSectorFile
// calls it.
bool g_sectorLoaderResult = true;
int g_sectorLoaderCalls = 0;
bool FakeSectorLoader() {
    ++g_sectorLoaderCalls;
    return g_sectorLoaderResult;
}

// An empty data file sets its flag to 0 and is deleted. A non-empty one sets the flag to -1 and
// logs its size, which is 4 for "data".
TEST_F(DetailFiles, OnlinePresenceChecks) {
    Put("database/nvx_ivao.txt", "");
    Put("database/nvx_vatsim.txt", "data");
    CheckOnlineDataFile("\\database\\nvx_ivao.txt", 16, kIvaoDataPresent);
    CheckOnlineDataFile("\\database\\nvx_vatsim.txt", 17, kVatsimDataPresent);
    EXPECT_EQ(OnlineDataPresent[kIvaoDataPresent], 0);
    EXPECT_FALSE(Exists("database/nvx_ivao.txt")) << "an empty data file is deleted";
    EXPECT_EQ(OnlineDataPresent[kVatsimDataPresent], -1);
    EXPECT_EQ(InfoLogLines[17], InfoLogEntry("\\database\\nvx_vatsim.txt", 4));

    g_sectorLoaderCalls = 0;
    // No nvx_ivao.dat exists here, so the loader must not run, no empty file may be created, and
    // the flag stays 0.
    CheckSectorFile("\\database\\nvx_ivao.dat", 18, kIvaoSectorsLoaded, FakeSectorLoader);
    EXPECT_EQ(g_sectorLoaderCalls, 0) << "a missing sector file is not read";
    EXPECT_FALSE(Exists("database/nvx_ivao.dat")) << "and leaves no empty file behind";
    EXPECT_EQ(OnlineDataPresent[kIvaoSectorsLoaded], 0);

    Put("database/nvx_vatsim.dat", "#X:Y:ZZ:A:B\r\n");
    g_sectorLoaderResult = false;
    // When the file is present, the loader runs once, and its false result sets the flag to 0.
    CheckSectorFile("\\database\\nvx_vatsim.dat", 19, kVatsimSectorsLoaded, FakeSectorLoader);
    EXPECT_EQ(g_sectorLoaderCalls, 1);
    EXPECT_EQ(OnlineDataPresent[kVatsimSectorsLoaded], 0) << "the loader's False";
    g_sectorLoaderResult = true;
    // The same file, with the loader now returning true, sets the flag to -1.
    CheckSectorFile("\\database\\nvx_vatsim.dat", 19, kVatsimSectorsLoaded, FakeSectorLoader);
    EXPECT_EQ(OnlineDataPresent[kVatsimSectorsLoaded], -1);
}

// --- online sector boundaries ----------------------------------------------------------------

TEST_F(DetailFiles, SectorHeaderVariants) {
    // Blank lines and lines starting with ';' after leading blanks are comments. For the first
    // header, Text1 is the ident, Text6 the second field and Text2 the third. Text3 joins the last
    // two fields with a blank. Text5 repeats the ident, and with no coordinates the reference
    // point and Text7/Text8 hold -500.
    Put("database/nvx_Ivao.dat",
        LinesText({"; comment", "   ;also a comment", "", "#EDGG:NW:DE:Langen:Radar", "50.5:-180", "51:-190",
                   "52:185", "#EDWW::DE:Bremen:Radar:53.5:8.25", "#EDMM:S:DE:Munich:Radar:48:11:#ABCD",
                   "#LOVV:E:AT:Wien:Radar:48:16:ABCD:x", "  #EKDK:N:DK:Copenhagen:Ctr  "}));
    Put("database/nvx_Vatsim.dat", LinesText({"#EDGG:NW:DE:Langen:Radar"}));
    EXPECT_TRUE(LoadIvaoFirBoundaries());
    // Five headers are stored, so the last index is 4.
    ASSERT_EQ(IvaoFirLast, 4);
    const AirspaceRecord& a = IvaoFirTable[0];
    EXPECT_EQ(a.Kind, 20);
    EXPECT_EQ(a.Text1, "EDGG");
    EXPECT_EQ(a.Text2, "DE");
    EXPECT_EQ(a.Text3, "Langen Radar");
    EXPECT_EQ(a.Text4, "");
    EXPECT_EQ(a.Text5, "EDGG");
    EXPECT_EQ(a.Text6, "NW");
    EXPECT_EQ(a.Text7, "-500");
    EXPECT_EQ(a.Text8, "-500");
    EXPECT_EQ(a.RefLat, -500);
    EXPECT_EQ(a.RefLon, -500);
    ASSERT_EQ(a.LastPointIndex, 2);
    // Point longitudes -180 and -190 are stored as 180 and 170, that is with 360 added. 185 is
    // kept as written.
    EXPECT_EQ(a.Points[0].Lon, 180);
    EXPECT_EQ(a.Points[1].Lon, 170);
    EXPECT_EQ(a.Points[2].Lon, 185);
    EXPECT_EQ(IvaoFirTable[1].Text6, "") << "empty F2";
    // Seven fields supply the reference point, and this header has no points, so its last point
    // index is -1.
    EXPECT_EQ(IvaoFirTable[1].RefLat, 53.5f);
    EXPECT_EQ(IvaoFirTable[1].RefLon, 8.25f);
    EXPECT_EQ(IvaoFirTable[1].LastPointIndex, -1);
    // An eighth field beginning with '#' goes, without the '#', into Text4, and Text5 stays the
    // ident. Otherwise Text5 takes everything after the seventh colon.
    EXPECT_EQ(IvaoFirTable[2].Text4, "ABCD");
    EXPECT_EQ(IvaoFirTable[2].Text5, "EDMM");
    EXPECT_EQ(IvaoFirTable[3].Text4, "");
    EXPECT_EQ(IvaoFirTable[3].Text5, "ABCD:x") << "F8 is the whole rest of the line";
    EXPECT_EQ(IvaoFirTable[4].Text1, "EKDK") << "blanks around the line are removed first";

    // The VATSIM loader reads its own file, and for the same header its Text6 is "W" where the
    // IVAO table holds "NW".
    EXPECT_TRUE(LoadVatsimFirBoundaries());
    EXPECT_EQ(VatsimFirTable[0].Text6, "W");
}

// Each row gives the loader's return value and the last index reached. A false result still keeps
// the entries read before the line that stopped it.
TEST_F(DetailFiles, SectorFilesThatStopReading) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool whole;
        int32_t last;
    } rows[] = {
        {"only comments", {";x", ""}, true, -1},
        {"point before any header", {"50:8", "#A:B:CC:D:E"}, false, -1},
        {"point without colon", {"#A:B:CC:D:E", "50 8", "#F:G:HH:I:J"}, false, 0},
        {"three colons", {"#A:B:CC:D:E", "#F:G:HH:I"}, false, 0},
        {"five colons", {"#A:B:CC:D:E", "#F:G:HH:I:J:5"}, false, 0},
        {"no colon at all", {"#ABCDEF"}, false, -1},
    };
    for (const auto& r : rows) {
        Put("database/nvx_Ivao.dat", LinesText(r.lines));
        EXPECT_EQ(LoadIvaoFirBoundaries(), r.whole) << r.name;
        EXPECT_EQ(IvaoFirLast, r.last) << r.name;
    }
    Remove("database/nvx_Ivao.dat");
    // A missing file makes the loader return false.
    EXPECT_FALSE(LoadIvaoFirBoundaries()) << "missing file";
}

TEST_F(DetailFiles, SectorTableAndPointLimits) {
    std::vector<std::string> lines;
    // 502 headers are written. The table holds indexes 0 to 500, so "S500" is the last stored and
    // the next header stops the load with false.
    for (int i = 0; i < 502; ++i)
        lines.push_back("#S" + std::to_string(i) + ":A:BB:C:D");
    Put("database/nvx_Vatsim.dat", LinesText(lines));
    EXPECT_FALSE(LoadVatsimFirBoundaries());
    EXPECT_EQ(VatsimFirLast, 500);
    EXPECT_EQ(VatsimFirTable[500].Text1, "S500");

    // One header with 32769 points is written. The point index stops at 32767 and the load returns
    // false.
    std::string many = "#A:B:CC:D:E\r\n";
    for (int i = 0; i < 32769; ++i)
        many += "1:2\r\n";
    Put("database/nvx_Vatsim.dat", many);
    EXPECT_FALSE(LoadVatsimFirBoundaries());
    EXPECT_EQ(VatsimFirLast, 0);
    EXPECT_EQ(VatsimFirTable[0].LastPointIndex, 32767);
}

// --- user map objects ------------------------------------------------------------------------

TEST_F(DetailFiles, UserObjects) {
    // "10,20" comes before any object line and is ignored. "fp Area", "L", "UP x", "L,0" and
    // "L,2.5" become entries 0 to 4. "F,1,2,3,4" and "U,1" are passed over.
    Put("database/userObj.txt",
        LinesText({"10,20", "# comment", "fp Area,2,0,128,255", "1,2", " 9,9", "90.5,0", "-3,-180", "", "L",
                   "UP x,7,300,0,0", "L,0", "F,1,2,3,4", "U,1", "L,2.5,1,1,1", "5,5"}));
    LoadUserObjects();
    ASSERT_EQ(UserObjectLast, 4);
    const ShapeRecord& fp = UserObjectTable[0];
    EXPECT_EQ(fp.Kind, 2);
    EXPECT_EQ(fp.LineWidth, 2);
    // The colour is red + 256 * green + 65536 * blue, taken from the last three numbers.
    EXPECT_EQ(fp.Colour, 0 + 256 * 128 + 65536 * 255);
    // " 9,9" starts with a blank and 90.5 is beyond 90, so both are passed over. The empty line is
    // skipped too. The box spans the two kept points (1,2) and (-3,-180).
    ASSERT_EQ(fp.LastPointIndex, 1) << "90.5 is passed over, -180 accepted";
    EXPECT_EQ(fp.Points[1].Lon, -180);
    EXPECT_EQ(fp.North, 1);
    EXPECT_EQ(fp.South, -3);
    EXPECT_EQ(fp.East, 2);
    EXPECT_EQ(fp.West, -180);
    // A bare "L" takes width 1 and colour 0. Its empty box stays inverted, with north -90 and west
    // 180.
    EXPECT_EQ(UserObjectTable[1].Kind, 1) << "a lone L";
    EXPECT_EQ(UserObjectTable[1].LineWidth, 1);
    EXPECT_EQ(UserObjectTable[1].Colour, 0);
    EXPECT_EQ(UserObjectTable[1].LastPointIndex, -1);
    EXPECT_EQ(UserObjectTable[1].North, -90);
    EXPECT_EQ(UserObjectTable[1].West, 180);
    // "UP" gives kind 3. Width 7 is stored as 3, and red 300 is stored as 255.
    EXPECT_EQ(UserObjectTable[2].Kind, 3);
    EXPECT_EQ(UserObjectTable[2].LineWidth, 3);
    EXPECT_EQ(UserObjectTable[2].Colour, 255);
    EXPECT_EQ(UserObjectTable[3].LineWidth, 1) << "width 0";
    EXPECT_EQ(UserObjectTable[4].LineWidth, 2) << "2.5 rounds to even";
    EXPECT_EQ(UserObjectTable[4].Points[0].Lat, 5);
}

// Each row gives the last index expected. A trailing object line directly after a point line is
// not stored, but it is stored after a skipped line or when it is the only line.
TEST_F(DetailFiles, UserObjectEndCases) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int32_t last;
    } rows[] = {
        {"object line last after points", {"L,1,0,0,0", "1,1", "UP,1,0,0,0"}, 0},
        {"object line last after a skipped line", {"L,1,0,0,0", "1,1", "xyz", "UP,1,0,0,0"}, 1},
        {"single object line", {"FP,1,0,0,0"}, 0},
        {"point without comma empties the table", {"L,1,0,0,0", "1,1", "L,1,0,0,0", "12"}, -1},
        {"colour component above 32767", {"L,1,0,0,0", "L,1,40000,0,0", "1,1"}, -1},
        {"F without P is skipped", {"FX,1,0,0,0", "1,1"}, -1},
    };
    for (const auto& r : rows) {
        Put("database/userObj.txt", LinesText(r.lines));
        LoadUserObjects();
        EXPECT_EQ(UserObjectLast, r.last) << r.name;
    }
    // A missing file leaves no entries and the loader does not create it.
    Remove("database/userObj.txt");
    LoadUserObjects();
    EXPECT_EQ(UserObjectLast, -1);
    EXPECT_FALSE(Exists("database/userObj.txt")) << "a missing file is not made";
}

} // namespace
