// The scan of the SID and STAR files for the procedures of one airport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procedures/sid_star_files.h"
#include "tests/support/nav_writers.h"

using namespace nvx;
using testsupport::ProcedureBlock;
using testsupport::ProcedureFilePoint;
using testsupport::ProcedureFileRecord;

namespace {

// Point i has the ident P<i> and latitude 50 + i, so P1 sits at 51.0.
ProcedureFileRecord Proc(const std::string& airport, const std::string& runway, const std::string& name, int points) {
    ProcedureFileRecord r{airport, runway, name, {}};
    for (int i = 0; i < points; ++i)
        r.points.push_back(ProcedureFilePoint{"I", "P" + std::to_string(i), "x", 50.0f + i, 8.0f, {}, 0, 0});
    return r;
}

// The bytes ProcedureBlock writes for each record, one after another in the given order.
std::string File(const std::vector<ProcedureFileRecord>& blocks) {
    std::string bytes;
    for (const auto& b : blocks) {
        const auto block = ProcedureBlock(b);
        bytes.append(block.begin(), block.end());
    }
    return bytes;
}

// SidStarList is read from 1 to SidStarCount, because its entries are numbered from 1.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 1; i <= SidStarCount; ++i)
        names.push_back(SidStarList[i].Name.str());
    return names;
}

// The file holds LOWW 16 with 255 points, then EDDF 25L (its airport written as eddf with spaces),
// EDDF 00, LOWW 34 and EDDF 07. Only the first run of each airport's blocks is listed, so SPLIT3
// and OTHER2 are not. The cut lengths count 56 bytes per header and 61 per point. The first cut
// stops one point into ANEKI1's three and lists nothing. The second ends 20 bytes into ANY2's
// header and keeps ANEKI1.
TEST(SidStarFiles, ScanResults) {
    const std::string file = File({Proc("LOWW", "16", "OTHER1", 255), Proc("eddf  ", "25L", "ANEKI1", 3),
                                   Proc("EDDF", "00", "ANY2", 0), Proc("LOWW", "34", "OTHER2", 1),
                                   Proc("EDDF", "07", "SPLIT3", 1)});
    const struct {
        const char* name;
        std::string bytes;
        const char* airport;
        std::vector<std::string> expected;
    } rows[] = {
        {"a lower-case airport field matches; a 255-point block of another airport is skipped; split runs give the first",
         file, "EDDF", {"ANEKI1", "ANY2"}},
        {"the airport last in the file", file, "LOWW", {"OTHER1"}},
        {"no block of the airport", file, "KJFK", {}},
        {"a tail cut inside the points of the first entry", file.substr(0, 56 + 255 * 61 + 56 + 61), "EDDF", {}},
        {"a tail cut inside a header", file.substr(0, 56 + 255 * 61 + 56 + 3 * 61 + 20), "EDDF", {"ANEKI1"}},
        {"an empty file", "", "EDDF", {}},
    };
    for (const auto& r : rows) {
        std::vector<std::string> listed;
        // The four numbers are the coordinates given to both ends of every entry. The callback
        // gets each listed entry's number, runway and name.
        ReadProceduresFrom(r.bytes, r.airport, 1, 2, 3, 4,
                           [&](int16_t i, const std::string& runway, const std::string& name) {
                               // The numbers run 1, 2, … in listing order.
                               EXPECT_EQ(i, static_cast<int16_t>(listed.size() + 1)) << r.name;
                               listed.push_back(name);
                           });
        EXPECT_EQ(Names(), r.expected) << r.name;
        EXPECT_EQ(listed, r.expected) << r.name;
        // None of these inputs fills the table.
        EXPECT_FALSE(SidStarListFull) << r.name;
    }
}

// Points run from 0 to PointCount + 1. Slot 0 is the airport at the first latitude (50.1), the
// last slot takes the last longitude (11.7), and the file's points sit between them. Airport and
// Runway are padded to 10 and 5 characters.
TEST(SidStarFiles, EntryCarriesItsPointsAndBothEnds) {
    ReadProceduresFrom(File({Proc("EDDF", "25L", "ANEKI1", 2), Proc("EDDF", "00", "ANY2", 0)}), "EDDF", 50.1f, 8.6f,
                       48.3f, 11.7f);
    ASSERT_EQ(SidStarCount, 2);
    const SidStarEntry& e = SidStarList[1];
    EXPECT_EQ(e.Airport.raw(), "EDDF      ");
    EXPECT_EQ(e.Runway.raw(), "25L  ");
    ASSERT_EQ(e.PointCount, 2);
    ASSERT_EQ(e.Points.upperBound(), 3);
    EXPECT_EQ(e.Points[0].Ident.raw(), "EDDF      ");
    EXPECT_EQ(e.Points[0].Latitude, 50.1f);
    EXPECT_EQ(e.Points[3].Longitude, 11.7f);
    EXPECT_EQ(e.Points[1].Kind.str(), "I");
    EXPECT_EQ(e.Points[2].Ident.str(), "P1");
    EXPECT_EQ(e.Points[2].Latitude, 51.0f);
    EXPECT_EQ(SidStarList[2].Points.upperBound(), 1) << "no points: only its two ends";
    EXPECT_EQ(SidStarList[3].PointCount, 0) << "unused entries stay blank";
    EXPECT_TRUE(SidStarList[3].Points.empty());
}

// 502 blocks for one airport: the list stops at 500 entries and sets the full flag. Entry 500 is
// P499, the 500th block.
TEST(SidStarFiles, MoreThanTheTableHoldsStopsAtFiveHundred) {
    std::vector<ProcedureFileRecord> blocks;
    for (int i = 0; i < 502; ++i)
        blocks.push_back(Proc("EDDF", "25L", "P" + std::to_string(i), 0));
    ReadProceduresFrom(File(blocks), "EDDF", 0, 0, 0, 0);
    EXPECT_EQ(SidStarCount, 500);
    EXPECT_TRUE(SidStarListFull);
    EXPECT_EQ(SidStarList[500].Name.str(), "P499");
}

} // namespace
