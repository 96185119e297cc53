// Damaged database files: records a map cannot use are passed over and named in the log, counts
// never pass their tables, an unreadable user waypoint file is never replaced, and nvx-dbinfo
// says when a database is inconsistent.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <limits>

#include "core/airport_tables.h"
#include "core/db_tables.h"
#include "core/load_airport_details.h"
#include "core/load_airways.h"
#include "core/load_navaids.h"
#include "core/startup_log.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/save_blockers.h"

using namespace nvx;
using namespace loadertest;
using namespace testsupport;

namespace {

using DamagedRecords = LoaderTest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Logged(const std::string& part) {
    for (const std::string& l : InfoLogProblems)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

AirportRec Field(int32_t id, float lat, float lon) {
    AirportRec a;
    a.id = id;
    a.ident = "A" + std::to_string(id);
    a.lat = lat;
    a.lon = lon;
    a.runways.push_back(RunwayRec{.lat = lat, .lon = lon});
    a.frequencies.push_back(FrequencyRec{});
    return a;
}

// An interrupted copy leaves the file's tail zero-filled: thousands of blank records, which once
// counted as airports beyond the table.
TEST_F(DamagedRecords, ZeroFilledAirportTailIsPassedOver) {
    const Bytes file = AirportFile(1, {Field(0, 50, 8), Field(1, 51, 9)}) + Bytes(1750 * kAirportFileRecordSize, '\0');
    LoadAirportRecords(file);
    ASSERT_EQ(AirportCount, 1);
    EXPECT_EQ(AirportTable[0].Ident.str(), "A0") << "a blank record must not overwrite airport 0";
    EXPECT_EQ(AirportTable[0].RunwayCount, 1);
    EXPECT_EQ(AirportTable[1].Ident.str(), "A1");
    EXPECT_TRUE(Logged("airport.nvx: 1750 blank records skipped"));

    // Repeated ids cannot take the count past the table.
    std::vector<AirportRec> same(80, Field(0, 50, 8));
    LoadAirportRecords(AirportFile(0, same));
    EXPECT_LE(AirportCount, AirportTable.upperBound());
    EXPECT_TRUE(Logged("airport records for 51 slots"));
}

// A position that is not a number, infinite or off the globe: the record is skipped (its lists
// too, so the next airport is read in step), the others stay.
TEST_F(DamagedRecords, UnusablePositionsAreSkippedInEveryPositionedFile) {
    const std::pair<float, float> bad[] = {{kNaN, 8}, {50, kInf}, {1e30f, 8}, {91, 8}, {50, -180.5f}};
    const struct {
        const char* name;
        std::function<Bytes(float, float)> file;
        std::function<void(const Bytes&)> load;
        std::function<int32_t()> count;
        std::function<bool()> goodKept;
    } rows[] = {
        {"airport.nvx",
         [](float lat, float lon) { return AirportFile(2, {Field(0, 50, 8), Field(1, lat, lon), Field(2, 52, 10)}); },
         [](const Bytes& b) { LoadAirportRecords(b); }, [] { return AirportCount; },
         [] { return AirportTable[2].Ident.str() == "A2" && AirportTable[2].RunwayCount == 1 &&
                     AirportTable[1].Ident.str().empty(); }},
        {"vor.nvx",
         [](float lat, float lon) {
             return VorFile({{.ident = "BAD", .lat = lat, .lon = lon}, {.ident = "OK", .lat = 50, .lon = 8}});
         },
         [](const Bytes& b) { LoadVorRecords(b); }, [] { return VorCount; },
         [] { return VorTable[0].Ident.str() == "OK"; }},
        {"ndb.nvx",
         [](float lat, float lon) {
             return NdbFile({{.ident = "OK", .lat = 50, .lon = 8}, {.ident = "BAD", .lat = lat, .lon = lon}});
         },
         [](const Bytes& b) { LoadNdbRecords(b); }, [] { return NdbCount; },
         [] { return NdbTable[0].Ident.str() == "OK"; }},
        {"fixes.nvx",
         [](float lat, float lon) {
             return FixFile({{.ident = "BAD", .lat = lat, .lon = lon}, {.ident = "OK", .lat = 50, .lon = 8}});
         },
         [](const Bytes& b) { LoadFixRecords(b); }, [] { return FixCount; },
         [] { return FixTable[0].Ident.str() == "OK"; }},
        {"taxi.nvx",
         [](float lat, float lon) {
             LeBytes b;
             b.f32(lat).f32(lon).f32(50).f32(8).text("BAD", 8).u8(0).u8(0);
             b.f32(50).f32(8).f32(50.1f).f32(8.1f).text("OK", 8).u8(0).u8(0);
             return b.take();
         },
         [](const Bytes& b) { LoadTaxiRecords(b); }, [] { return TaxiCount; },
         [] { return TaxiTable[0].Name.str() == "OK"; }},
        {"marker.nvx",
         [](float lat, float lon) {
             LeBytes b;
             b.text("OM", 2).f32(lat).f32(lon).i32(0).text("IM", 2).f32(50).f32(8).i32(0);
             return b.take();
         },
         [](const Bytes& b) { LoadMarkerRecords(b); }, [] { return MarkerCount; },
         [] { return MarkerTable[0].Type.str() == "IM"; }},
    };
    for (const auto& r : rows) {
        for (const auto& [lat, lon] : bad) {
            const std::string what = std::string(r.name) + " at " + std::to_string(lat) + "," + std::to_string(lon);
            InfoLogProblems.clear();
            r.load(r.file(lat, lon));
            EXPECT_EQ(r.count(), r.name == std::string("airport.nvx") ? 1 : 0) << what;
            EXPECT_TRUE(r.goodKept()) << what;
            EXPECT_TRUE(Logged(std::string(r.name) + ": 1 records with an unusable position skipped")) << what;
        }
    }

    // An intersection keeps its id's slot empty and its links are passed over in step.
    InfoLogProblems.clear();
    IntersectionFileRecord broken{.id = 1, .ident = "BAD", .lat = kNaN, .lon = 8};
    broken.victorLinks.push_back(AirwayLink{.neighbourId = 2, .airway = "V1"});
    LoadIntersectionRecords(IntersectionFile({broken, {.id = 2, .ident = "OK", .lat = 50, .lon = 8}}));
    EXPECT_EQ(IntersectionTable[1].Ident.str(), "");
    EXPECT_EQ(IntersectionTable[2].Ident.str(), "OK");
    EXPECT_TRUE(Logged("dijinter.nvx: 1 records with an unusable position skipped"));
}

// A user waypoint file that cannot be read may hold the user's waypoints: it is reported and left
// alone, never replaced by an empty one.
TEST_F(DamagedRecords, UnreadableUserWaypointFileIsNeverReplaced) {
    const Bytes content = UserWaypointFile({{.ident = "HOME", .lat = 50, .lon = 8}});
    Put("database/userwp.udb", content);
    const std::string file = Path("database/userwp.udb").string();
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    if (::geteuid() == 0) {
        // Root reads any file: look at it as an ordinary user who may write the folder, as the
        // owner of an installation may.
        ::chmod(Path("").string().c_str(), 0755);
        ::chmod(Path("database").string().c_str(), 0777);
    }
    {
        const testsupport::OrdinaryUser user;
        LoadUserWaypoints();
    }
    ::chmod(file.c_str(), 0644);

    EXPECT_EQ(UserWaypointCount, -1);
    EXPECT_TRUE(UserWaypointFileUnreadable());
    EXPECT_EQ(Get("database/userwp.udb"), content);
    EXPECT_FALSE(Exists("database/UserWP.udb.bak"));
    EXPECT_TRUE(Logged("userwp.udb cannot be read")) << (InfoLogProblems.empty() ? "" : InfoLogProblems[0]);

    LoadUserWaypoints();
    EXPECT_EQ(UserWaypointCount, 0) << "readable again: loaded as usual";
    EXPECT_FALSE(UserWaypointFileUnreadable());
}

// nvx-dbinfo on a database with a zero-filled airport tail: it loads, names the damage and exits 3.
TEST_F(DamagedRecords, DbInfoSaysWhenTheDatabaseIsInconsistent) {
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!bin) GTEST_SKIP() << "NVX_BIN_DIR is set by CTest";
    PutMinimalWorld();
    auto run = [&](std::string* out) {
        const std::string cmd = "NVX_HOME='" + Path("").string() + "' '" + bin + "/nvx-dbinfo' 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        out->clear();
        while (size_t n = std::fread(buf, 1, sizeof buf, p))
            out->append(buf, n);
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run(&out), 0) << out;
    Put("database/FS09/airport.nvx", Get("database/FS09/airport.nvx") + Bytes(20 * kAirportFileRecordSize, '\0'));
    EXPECT_EQ(run(&out), 3) << out;
    EXPECT_NE(out.find("the database is inconsistent"), std::string::npos) << out;
    EXPECT_NE(out.find("airport.nvx: 20 blank records skipped"), std::string::npos) << out;
}

} // namespace
