// SIDs and STARs into the plan and out again: point resolution against the navaid tables, the
// places of the inserted runs, replacement, removal and the counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "planning/sid_star_insert.h"
#include "platform/gui/test_doubles.h"
#include "procedures/sid_star_files.h"
#include "render/map_target.h"
#include "tests/routing/route_fixture.h"
#include "tests/support/message_boxes.h"

using namespace nvx;

namespace {

using test::Wp;

// Fixture for inserting SIDs and STARs. SetUp fills the navaid tables and a four-row plan, Choose
// makes one procedure the selected one, and each test then calls ApplySid or ApplyStar and reads
// the plan back through PlanText.
class SidStarInsertTest : public test::RoutingFixture {
  protected:
    void SetUp() override {
        RoutingFixture::SetUp();
        Intersection(1, "ANEKI", 50.5f, 8.5f);
        Intersection(2, "TOBAK", 49.0f, 9.0f);
        // SPESA is both intersection 3 and a fix at another position (51.2, 9.3), so the first
        // test can show which table a point of kind "I" resolves to.
        Intersection(3, "SPESA", 51.0f, 9.0f);
        Fix("SPESA", 51.2f, 9.3f);
        // The count is raised before redim, and entry 0 is filled. The name is padded with blanks,
        // which the first test expects to be trimmed in the inserted row.
        ++VorCount;
        VorTable.redim(VorCount);
        VorTable[0].Ident = "FFM";
        VorTable[0].Name = "  FRANKFURT  ";
        VorTable[0].Latitude = 50.05f;
        VorTable[0].Longitude = 8.64f;
        VorTable[0].Frequency = 114.2f;
        ++NdbCount;
        NdbTable.redim(NdbCount);
        NdbTable[0].Ident = "RID";
        NdbTable[0].Latitude = 49.8f;
        NdbTable[0].Longitude = 8.5f;
        // Departure at row 0, two enroute VORs, destination last. The tests expect a SID to go
        // right after row 0 and a STAR right before the destination.
        Plan({Wp("", "EDDF", 50.03f, 8.57f, kRoleDeparture), Wp("VOR", "E1", 50, 10, kRoleEnroute),
              Wp("VOR", "E2", 49, 12, kRoleEnroute), Wp("", "LOWW", 48.1f, 16.6f, kRoleDestination)});
        // Starts at 0; the deletion test sets 3 to check that deleting leaves it unchanged.
        RouteType = 0;
    }
    // Writes straight to index i and raises IntersectionCount only when i is above it, so calls in
    // any order leave the count at the highest index used. Flag1 "X" is expected back as
    // AirwayClass of an inserted row.
    static void Intersection(int32_t i, const char* ident, float lat, float lon) {
        IntersectionEntry& e = IntersectionTable[i];
        e.Ident = ident;
        e.Latitude = lat;
        e.Longitude = lon;
        e.Flag1 = "X";
        if (i > IntersectionCount) IntersectionCount = i;
    }
    // Appends: the count rises first, then redimPreserve keeps the earlier entries, so the new fix
    // sits at index FixCount and fixes are 1-based.
    static void Fix(const char* ident, float lat, float lon) {
        ++FixCount;
        FixTable.redimPreserve(FixCount);
        FixTable[FixCount].Ident = ident;
        FixTable[FixCount].Latitude = lat;
        FixTable[FixCount].Longitude = lon;
    }
    struct Point {
        const char* kind;
        const char* ident;
        float lat, lon;
    };
    // Entry 1 of SidStarList becomes this procedure, chosen.
    static void Choose(const char* name, const std::vector<Point>& points) {
        // Reset to a default entry so no field of an earlier Choose carries over. Points are
        // 1-based: the array is sized one larger and filled from index 1.
        SidStarList[1] = SidStarEntry{};
        SidStarList[1].Name = name;
        SidStarList[1].PointCount = static_cast<uint8_t>(points.size());
        SidStarList[1].Points.redim(static_cast<long long>(points.size()) + 1);
        for (size_t i = 0; i < points.size(); ++i) {
            ProcedurePoint& p = SidStarList[1].Points[static_cast<long long>(i) + 1];
            p.Kind = points[i].kind;
            p.Ident = points[i].ident;
            p.Latitude = points[i].lat;
            p.Longitude = points[i].lon;
        }
        // Count 1 plus the selection by both index and name make entry 1 the procedure the next
        // Apply call takes.
        SidStarCount = 1;
        SelectedSidStar = 1;
        SelectedSidStarName = name;
    }
    // Rows 0 through PlanLastIndex inclusive, as "Kind:Ident" with the kind trimmed. Departure and
    // destination have an empty kind and print as ":EDDF" and ":LOWW".
    static std::vector<std::string> PlanText() {
        std::vector<std::string> ids;
        for (int32_t i = 0; i <= PlanLastIndex; ++i)
            ids.push_back(rt::Trim(PlanWaypoints[i].Kind.str()) + ":" + PlanWaypoints[i].Ident.str());
        return ids;
    }
};

// Of the eight file points five are inserted. ANEKI is 0.99 degrees off and is found, while TOBAK
// is exactly 1.0 off and is dropped. "ffm" fails on case and " FFM " is found despite its blanks.
// The M point is never inserted.
TEST_F(SidStarInsertTest, PointsResolveByIdentAndPositionAndUnresolvedOnesAreDropped) {
    Choose("ANEKI1F", {{"I", "ANEKI", 51.49f, 8.5f},   // 0.99 degrees off: the intersection
                       {"I", "TOBAK", 50.0f, 9.0f},    // exactly 1.0 degree off: unresolved
                       {"I", "SPESA", 51.1f, 9.1f},    // intersection and fix: the fix wins
                       {"F", "ANEKI", 50.5f, 8.5f},    // only an intersection: "Int"
                       {"V", "ffm", 50.05f, 8.64f},    // case counts
                       {"V", " FFM ", 50.05f, 8.64f},  // blanks do not
                       {"N", "RID", 49.8f, 8.5f},
                       {"M", "ANEKI", 50.5f, 8.5f}});  // never inserted
    ApplySid();
    EXPECT_EQ(PlanText(), (std::vector<std::string>{":EDDF", "Int:ANEKI", "Fix:SPESA", "Int:ANEKI", "VOR:FFM", "NDB:RID",
                                                "VOR:E1", "VOR:E2", ":LOWW"}));
    EXPECT_EQ(SidPointsInPlan, 5);
    EXPECT_EQ(SidPointCount, 5);
    EXPECT_EQ(SidPointList[2].Kind, "M");
    // The file gave 51.49 for this point; the row carries the intersection table's 50.5.
    EXPECT_EQ(PlanWaypoints[1].Latitude, 50.5f) << "the table's position, not the file's";
    // Row 4 is FFM, with its name trimmed and its frequency copied from the VOR table.
    EXPECT_EQ(PlanWaypoints[4].Name.str(), "FRANKFURT");
    EXPECT_EQ(PlanWaypoints[4].Frequency, 114.2f);
    EXPECT_EQ(PlanWaypoints[1].AirwayClass.str(), "X");
    EXPECT_EQ(PlanWaypoints[3].Role, kRoleSid);
    EXPECT_EQ(planView.caption[static_cast<int>(PlanControl::lblSid)], "ANEKI1F");
    EXPECT_TRUE(planView.enabled[static_cast<int>(PlanControl::menuDeleteSid)]);
}

// SID ONE (three rows) is inserted, then STAR1 (two rows), then SID TWO (one row). TWO's single
// RID row replaces all three of ONE's, and the STAR rows stay at 4 and 5, before LOWW.
TEST_F(SidStarInsertTest, ASecondSidReplacesTheFirstAndAStarGoesBeforeTheDestination) {
    Choose("ONE", {{"I", "ANEKI", 50.5f, 8.5f}, {"I", "TOBAK", 49.0f, 9.0f}, {"V", "FFM", 50.05f, 8.64f}});
    ApplySid();
    Choose("STAR1", {{"I", "SPESA", 51.0f, 9.0f}, {"N", "RID", 49.8f, 8.5f}});
    ApplyStar();
    Choose("TWO", {{"N", "RID", 49.8f, 8.5f}});
    ApplySid();
    EXPECT_EQ(PlanText(), (std::vector<std::string>{":EDDF", "NDB:RID", "VOR:E1", "VOR:E2", "Fix:SPESA", "NDB:RID", ":LOWW"}));
    EXPECT_EQ(SidPointsInPlan, 1);
    EXPECT_EQ(StarPointsInPlan, 2);
    EXPECT_EQ(PlanWaypoints[4].Role, kRoleStar);

    // Nothing resolves, yet the old SID is removed. The label and the delete menu still follow the
    // chosen name.
    Choose("NONE", {{"I", "XXXXX", 50.5f, 8.5f}});
    ApplySid();
    EXPECT_EQ(SidPointsInPlan, 0) << "nothing resolved: the old SID is gone all the same";
    EXPECT_EQ(planView.caption[static_cast<int>(PlanControl::lblSid)], "NONE");
    EXPECT_TRUE(planView.enabled[static_cast<int>(PlanControl::menuDeleteSid)]);
}

// The same procedure goes in as SID and as STAR, so ANEKI, TOBAK and FFM appear twice. Answering
// No keeps all three SID rows.
TEST_F(SidStarInsertTest, DeletingAsksKeepsTheRouteTypeAndNeverTakesMoreThanItsPoints) {
    Choose("ONE", {{"I", "ANEKI", 50.5f, 8.5f}, {"I", "TOBAK", 49.0f, 9.0f}, {"V", "FFM", 50.05f, 8.64f}});
    ApplySid();
    ApplyStar();
    RouteType = 3;
    boxes.Script({gui::vbNo});
    menuDeleteSid_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "Are you sure you want to delete the SID?");
    EXPECT_EQ(SidPointsInPlan, 3);

    // A stale count larger than the points present takes only the SID points.
    SidPointsInPlan = 7;
    // Two Yes answers are queued: one for this SID deletion and one for the STAR deletion below.
    boxes.Script({gui::vbYes, gui::vbYes});
    menuDeleteSid_Click();
    // Only the three rows after EDDF are removed. The STAR rows with the same idents stay,
    // although the count claimed seven.
    EXPECT_EQ(PlanText(), (std::vector<std::string>{":EDDF", "VOR:E1", "VOR:E2", "Int:ANEKI", "Int:TOBAK", "VOR:FFM", ":LOWW"}));
    EXPECT_EQ(RouteType, 3);
    EXPECT_EQ(SidPointCount, 0);
    EXPECT_EQ(planView.caption[static_cast<int>(PlanControl::lblSid)], "");
    EXPECT_FALSE(planView.enabled[static_cast<int>(PlanControl::menuDeleteSid)]);
    // Uses the second queued Yes and removes the STAR's three rows before LOWW.
    menuDeleteStar_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "Are you sure you want to delete the STAR?");
    EXPECT_EQ(PlanText(), (std::vector<std::string>{":EDDF", "VOR:E1", "VOR:E2", ":LOWW"}));
}

} // namespace
