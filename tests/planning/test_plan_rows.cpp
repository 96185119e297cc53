// The plan table as the user reads it: row texts per column, symbol pictures, the route text,
// row clicks and their colours, the live row, and the plan drawn by the map's route layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/coord_text.h"
#include "core/projection.h"
#include "core/settings.h"
#include "render/layers_route.h"
#include "render/navaid.h"
#include "render/redraw_map.h"
#include "render/route_line.h"
#include "tests/planning/plan_fixture.h"

namespace nvx::test {
namespace {

using PlanRows = PlanFixture;

// Gathers the texts of columns 0 to 6 of one row, the editing columns; the live columns 7 to 10
// that UpdateLivePlanRow fills are left out, so these checks hold whatever those show.
std::vector<std::string> RowTexts(const PlanGrid& g, int row) {
    std::vector<std::string> out;
    for (int c = 0; c <= 6; ++c) out.push_back(g.TextMatrix(row, c));
    return out;
}

PlanWaypoint AlphaBravo() {
    PlanWaypoint w = Wpt("VOR", "ABC", 50, 10);
    w.Name = "ALPHA BRAVO";
    w.Frequency = 112.3f;
    w.Airway = "J501";
    w.LowerLimit = 18000;
    w.UpperLimit = 45000;
    w.LegCourse = 90.4f;
    w.MagVar = -2.6f;
    w.LegDistance = 45.5f;
    w.LegTime = 9.1f;
    return w;
}

TEST_F(PlanRows, RowWriterTextsPerColumn) {
    PlanWaypoint ab = AlphaBravo();
    // The variation is passed apart from the waypoint; here it is the waypoint's own, so the
    // magnetic course uses -2.6.
    WritePlanRow(2, ab, ab.MagVar);
    EXPECT_EQ(RowTexts(panel.grid, 2),
              (std::vector<std::string>{"", "ABC", "Alpha Bravo (J501 180-450)", "112.30", "090\xB0/093\xB0", "046 NM", "00:09"}));
    EXPECT_EQ(panel.grid.At(2, 0).picture, 0);
    EXPECT_EQ(panel.grid.Rows(), 3) << "writing a row sets the row count";

    // Either limit -1 drops both; the others are hundreds of feet in shortest decimal form.
    const struct {
        int32_t lower, upper;
        const char* name;
    } limits[] = {{-1, 45000, "Alpha Bravo (J501)"},
                  {18000, -1, "Alpha Bravo (J501)"},
                  {0, 24550, "Alpha Bravo (J501 0-245.5)"},
                  {0, 0, "Alpha Bravo (J501 0-0)"}};
    // Each case rewrites the same row 2 with only the limits changed, so writing a row again
    // replaces its name text. For example, 24550 becomes 245.5, and a limit of 0 still prints as
    // 0.
    for (const auto& l : limits) {
        ab.LowerLimit = l.lower;
        ab.UpperLimit = l.upper;
        WritePlanRow(2, ab, ab.MagVar);
        EXPECT_EQ(panel.grid.TextMatrix(2, 2), l.name) << l.lower << " " << l.upper;
    }
    ab.Frequency = 0;
    WritePlanRow(2, ab, ab.MagVar);
    EXPECT_EQ(panel.grid.TextMatrix(2, 3), "      ") << "a frequency of 0 shows six blanks";

    // With the departure role, the course, distance and time columns stay empty even with
    // LegCourse 123 set. The symbol picture is 8, although the kind is empty.
    PlanWaypoint dep = Wpt("", "EDDF", 50, 8.5f, kRoleDeparture);
    dep.Name = "FRANKFURT MAIN";
    dep.Frequency = 118.02f;
    dep.LegCourse = 123;
    WritePlanRow(1, dep, 0);
    EXPECT_EQ(RowTexts(panel.grid, 1),
              (std::vector<std::string>{"", "EDDF", "Frankfurt Main", "118.02", "", "", ""}));
    EXPECT_EQ(panel.grid.At(1, 0).picture, 8);
}

// The role moves the picture away from the kind's en-route one: SID moves VOR from 0 to 4, STAR
// moves Int from 2 to 6 and Uwp from 10 to 11. A destination gets 9 even as a VOR, and an en-route
// airport gets no picture.
TEST_F(PlanRows, SymbolPicturesByKindAndRole) {
    struct Row {
        const char* kind;
        uint8_t role;
        int picture;
    } rows[] = {{"VOR", kRoleEnroute, 0}, {"NDB", kRoleEnroute, 1}, {"Int", kRoleEnroute, 2}, {"Fix", kRoleEnroute, 3},
                {"Uwp", kRoleEnroute, 10}, {"VOR", kRoleSid, 4}, {"Int", kRoleStar, 6}, {"Uwp", kRoleStar, 11},
                {"VOR", kRoleDestination, 9}, {"Apt", kRoleEnroute, PlanGrid::kNoPicture}};
    for (const Row& r : rows)
        EXPECT_EQ(PlanSymbolPicture(Wpt(r.kind, "X", 0, 0, r.role)), r.picture) << r.kind << " role " << int(r.role);
}

// Rows sit one below their waypoint index, so row 2 shows waypoint 1, "A".
TEST_F(PlanRows, CoordinatesToggleRewritesTheNameColumn) {
    SetPlan({Wpt("", "D", 50.5f, 10), Wpt("VOR", "A", 51, 10.5f), Wpt("", "T", 52, 11)});
    RefreshPlanRows(0);
    ASSERT_EQ(panel.grid.TextMatrix(2, 2), "A");
    // The menu toggles rather than sets: the first click replaces the name with the formatted
    // latitude and longitude, and the second brings the name back.
    menuShowCoords_Click();
    EXPECT_EQ(panel.grid.TextMatrix(2, 2), FormatLatitude(51) + " " + FormatLongitude(10.5f));
    menuShowCoords_Click();
    EXPECT_EQ(panel.grid.TextMatrix(2, 2), "A");
}

// Every leg's magnetic course, the arrival leg's too, takes the variation where the leg starts, as
// the rows of an opened plan do.
TEST_F(PlanRows, ALegsMagneticCourseUsesTheVariationWhereTheLegStarts) {
    auto varied = [](PlanWaypoint w, float magVar) {
        w.MagVar = magVar;
        return w;
    };
    // All four points lie on the equator at rising longitudes, so every leg's true course is 090
    // and only the variation changes the magnetic reading.
    SetPlan({varied(Wpt("", "D", 0, 10), -1), varied(Wpt("VOR", "A", 0, 11), -3), varied(Wpt("VOR", "B", 0, 12), 2),
             varied(Wpt("", "T", 0, 13), 5)});
    RefreshPlanRows(0);
    RecalcAndRedraw();
    // Row 2 is the leg D to A, where D's -1 gives 091. Row 3 uses A's -3 for 093. Row 4, the
    // arrival leg B to T, uses B's 2 for 088, not T's 5.
    EXPECT_EQ(panel.grid.TextMatrix(2, 4), "090\xB0/091\xB0");
    EXPECT_EQ(panel.grid.TextMatrix(3, 4), "090\xB0/093\xB0");
    EXPECT_EQ(panel.grid.TextMatrix(4, 4), "090\xB0/088\xB0");
}

// An insert or delete of a waypoint, a SID/STAR insert and a segment insert rewrite the rows from
// the point of the change on: the first rewritten leg still takes the variation where it starts,
// so the rows read as a rewrite of the whole plan does, from any waypoint.
TEST_F(PlanRows, RowsRewrittenFromAnyWaypointShowTheCoursesOfAWholeRewrite) {
    auto varied = [](PlanWaypoint w, float magVar) {
        w.MagVar = magVar;
        return w;
    };
    SetPlan({varied(Wpt("", "D", 0, 10), -1), varied(Wpt("VOR", "A", 0, 11), -3), varied(Wpt("VOR", "B", 0, 12), 2),
             varied(Wpt("VOR", "C", 0, 13), 4), varied(Wpt("", "T", 0, 14), 6)});
    // The course column of the legs' rows (the departure's row has none).
    auto courses = [&] {
        std::vector<std::string> out;
        // Rows 2 to PlanLastIndex + 1 hold the legs ending at waypoints 1 to PlanLastIndex; with
        // five waypoints that is rows 2 to 5.
        for (int row = 2; row <= PlanLastIndex + 1; ++row) out.push_back(panel.grid.TextMatrix(row, 4));
        return out;
    };
    RefreshPlanRows(0);
    RecalcAndRedraw();
    const std::vector<std::string> whole = courses();
    // whole[1] is row 3, the leg A to B, which takes A's -3 and reads 093.
    ASSERT_EQ(whole[1], "090\xB0/093\xB0");
    for (int32_t k = 0; k <= PlanLastIndex; ++k) {
        RefreshPlanRows(0);
        // A full rewrite first resets every row. Then the course cells from waypoint k's row on,
        // starting no lower than row 2, are overwritten with "stale". Any row that
        // RefreshPlanRows(k) leaves unwritten, or writes with another variation, then differs from
        // the whole rewrite.
        for (int row = std::max(k + 1, 2); row <= PlanLastIndex + 1; ++row) panel.grid.SetTextMatrix(row, 4, "stale");
        RefreshPlanRows(k);
        RecalcAndRedraw();
        EXPECT_EQ(courses(), whole) << "rows rewritten from waypoint " << k;
    }

    // The same through the model: a waypoint inserted after B, then deleted again.
    int32_t position = 2;
    // Position 2 is B's index, and the new NDB N becomes index 3, which is why the delete below
    // removes waypoint 3. With update true, the insert rewrites the rows itself.
    ASSERT_TRUE(InsertWaypoint(position, varied(Wpt("NDB", "N", 0, 12.5f), 3), /*update=*/true));
    const std::vector<std::string> inserted = courses();
    RefreshPlanRows(0);
    RecalcAndRedraw();
    EXPECT_EQ(inserted, courses()) << "after an insert";
    DeleteWaypoint(3, /*update=*/true);
    // Deleting N leaves the original five waypoints, so the courses must match the first full
    // rewrite.
    EXPECT_EQ(courses(), whole) << "after a delete";
}

TEST_F(PlanRows, RouteTextNamesProceduresAirwaysAndTheirExits) {
    AirportTable[1].Ident = "T";
    DestinationSet = true;
    panel.caption[static_cast<int>(PlanControl::lblSid)] = "S";
    panel.caption[static_cast<int>(PlanControl::lblSTAR)] = " R ";
    auto airway = [](PlanWaypoint w, const char* name) {
        w.Airway = name;
        return w;
    };
    // A1 to A3 share airway W1, and B1 and B2 share W2. The text names each airway once, followed
    // by its last waypoint, so A1, A2 and B1 never appear.
    SetPlan({Wpt("", "D", 50, 10), Wpt("Int", "P", 50, 10.1f, kRoleSid), airway(Wpt("Int", "A1", 50, 10.2f), "W1"),
             airway(Wpt("Int", "A2", 50, 10.3f), "W1"), airway(Wpt("Int", "A3", 50, 10.4f), "W1"),
             airway(Wpt("Int", "B1", 50, 10.5f), "W2"), airway(Wpt("Int", "B2", 50, 10.6f), "W2"),
             Wpt("Int", "Q", 50, 10.7f, kRoleStar), Wpt("", "T", 50, 10.8f)});
    // The text reads: departure D, the SID label "S", the SID waypoint P, W1 leaving at A3, W2
    // leaving at B2, the STAR label trimmed from " R " to "R", then T. The STAR waypoint Q is not
    // named.
    EXPECT_EQ(RouteString(), "D S P W1 A3 W2 B2 R T");

    // With the route menu item ticked, ShowRouteString copies the text into the route label and
    // sets the panel height to the sum checked below.
    panel.checked[static_cast<int>(PlanControl::MenuShowRoute)] = true;
    ShowRouteString();
    EXPECT_EQ(panel.caption[static_cast<int>(PlanControl::lblRoute)], "D S P W1 A3 W2 B2 R T");
    EXPECT_EQ(panel.height[static_cast<int>(PlanControl::pnlFlightplan)], 1800 + 255 + 100);
}

TEST_F(PlanRows, RowClicksChooseTheInsertionPoint) {
    SetPlan({Wpt("", "D", 50, 10), Wpt("VOR", "A", 50.5f, 10.5f), Wpt("VOR", "B", 51, 11), Wpt("", "T", 52, 11)});
    RefreshPlanRows(0);
    constexpr int kLeft = 1, kAlt = 4;

    // A left click on row 2 (waypoint A) sets the insertion point to 1 and colours the row's
    // frequency cell red on blue. It also recentres the map on A's latitude, 50.5.
    WPTable_MouseDown(kLeft, 0, 2);
    EXPECT_EQ(InsertionPoint, 1);
    EXPECT_EQ(panel.grid.At(2, 3).back, kPlanBlue);
    EXPECT_EQ(panel.grid.At(2, 3).fore, kPlanRed);
    EXPECT_EQ(MapCenterLat, 50.5f);

    struct Row {
        const char* name;
        int shift;
        int row;
    } nothingSelected[] = {{"destination row", 0, 4}, {"Alt+click on the departure", kAlt, 1}};
    // A click on the destination row and an Alt+click on the departure row both clear the
    // selection. The insertion point, the selected row and the grid selection all go to 0, and
    // every row's name cell turns white again.
    for (const Row& r : nothingSelected) {
        WPTable_MouseDown(kLeft, r.shift, r.row);
        EXPECT_EQ(InsertionPoint, 0) << r.name;
        EXPECT_EQ(SelectedPlanRow, 0) << r.name;
        EXPECT_EQ(panel.grid.RowSel(), 0) << r.name;
        for (int row = 1; row < panel.grid.Rows(); ++row) EXPECT_EQ(panel.grid.At(row, 2).back, kPlanWhite) << r.name;
    }

    // After that reset, an Alt+click on row 3 (waypoint B) marks it as the skip-to row, yellow in
    // its symbol column. It also sets the insertion point to 1 and shows the course/radial label.
    WPTable_MouseDown(kLeft, kAlt, 3);
    EXPECT_TRUE(SkipToRowMarked);
    EXPECT_EQ(InsertionPoint, 1);
    EXPECT_EQ(panel.grid.At(3, 0).back, kPlanYellow);
    EXPECT_TRUE(panel.visible[static_cast<int>(PlanControl::lblCourseRadial)]);
}

TEST_F(PlanRows, LiveRowShowsTimeSpeedAltitudeAndFuelShare) {
    SetPlan({Wpt("", "D", 50, 10), Wpt("VOR", "A", 50.5f, 10.5f), Wpt("", "T", 52, 11)});
    RefreshPlanRows(0);
    FuelUnit = 0;
    // The take-off fuel comes from a hook in LiveLinks; 1000 keeps the share easy to trace.
    LiveLinks().FuelAtTakeoff = [] { return int32_t{1000}; };
    int32_t fuel = 750;
    // Row 2's live columns read 600.0 as 10:00, 250 as "250 kn" and 12000 as "12000 ft". Fuel 750
    // reads "00750/25%": 1000 - 750 = 250 used, which is 25% of the take-off fuel.
    UpdateLivePlanRow(2, 12000, 250, 600.0f, fuel);
    EXPECT_EQ(panel.grid.TextMatrix(2, 7), "10:00");
    EXPECT_EQ(panel.grid.TextMatrix(2, 8), "250 kn");
    EXPECT_EQ(panel.grid.TextMatrix(2, 9), "12000 ft");
    EXPECT_EQ(panel.grid.TextMatrix(2, 10), "00750/25%");
    EXPECT_EQ(panel.grid.At(2, 10).fore, kPlanRed);
    EXPECT_TRUE(panel.checked[static_cast<int>(PlanControl::menuExtTable)]);
    // The share is rounded to the nearest percent; the amount is shown in the user's unit.
    fuel = 744;
    UpdateLivePlanRow(2, 12000, 250, 600.0f, fuel);
    // 744 leaves 256 used, which is 25.6% and rounds to 26%.
    EXPECT_EQ(panel.grid.TextMatrix(2, 10), "00744/26%");
    FuelUnit = 2;
    UpdateLivePlanRow(2, 12000, 250, 600.0f, fuel);
    // Unit 2 changes only the amount, still padded to five digits; the share stays 26%.
    EXPECT_EQ(panel.grid.TextMatrix(2, 10), "02252/26%");
    FuelUnit = 0;
    LiveLinks().FuelAtTakeoff = [] { return int32_t{0}; };
    UpdateLivePlanRow(2, 12000, 250, 600.0f, fuel);
    EXPECT_EQ(panel.grid.TextMatrix(2, 10), "00744") << "no take-off recorded: no share";
    // The hook is cleared at the end, leaving LiveLinks with no take-off fuel hook after this
    // test.
    LiveLinks().FuelAtTakeoff = nullptr;
}

// The extended layout widens the table and gives column 10 a width of 950. A new plan returns to
// the edit width, narrows column 10 to 1, and leaves the extended-table item unticked and
// disabled.
TEST_F(PlanRows, NewPlanCommandReturnsToTheEditingLayout) {
    menuExtTable_Click();
    ASSERT_EQ(panel.grid.Width(), kPlanTableExtendedWidth);
    EXPECT_EQ(panel.grid.ColWidth(10), 950);
    MenuNewFP_Click();
    EXPECT_EQ(panel.grid.Width(), kPlanTableEditWidth);
    EXPECT_EQ(panel.grid.ColWidth(10), 1);
    EXPECT_FALSE(panel.checked[static_cast<int>(PlanControl::menuExtTable)]);
    EXPECT_FALSE(panel.enabled[static_cast<int>(PlanControl::menuExtTable)]);
}

// The leg readout's click (and the plan panel's press, which goes the same way): only a ticked
// and enabled "extended table" returns to the editing layout; anything else opens the extended one.
TEST_F(PlanRows, LegReadoutClickSwitchesTheTableLayout) {
    const int item = static_cast<int>(PlanControl::menuExtTable);
    const struct {
        const char* what;
        bool checked, enabled;
        int width;
        bool on; // ticked and enabled afterwards
    } rows[] = {
        {"ticked and enabled", true, true, kPlanTableEditWidth, false},
        {"ticked, disabled", true, false, kPlanTableExtendedWidth, true},
        {"enabled, not ticked", false, true, kPlanTableExtendedWidth, true},
        {"neither", false, false, kPlanTableExtendedWidth, true},
    };
    // Each case sets both flags before the click, so the cases hold in any order even though the
    // panel state carries over between them.
    for (const auto& r : rows) {
        panel.checked[item] = r.checked;
        panel.enabled[item] = r.enabled;
        lblCourseRadial_Click();
        EXPECT_EQ(panel.grid.Width(), r.width) << r.what;
        EXPECT_EQ(panel.checked[item], r.on) << r.what;
        EXPECT_EQ(panel.enabled[item], r.on) << r.what;
    }
}

// A plan built through the model is what the route layer draws.
TEST_F(PlanRows, PlanBuiltThroughTheModelIsDrawnOnTheMap) {
    UseMapProjection();
    FileTwoPointPlan(50, 10, 50, 10.4f);
    int32_t position = 0;
    // Position 0 puts A after the departure, and position is then advanced so B follows A, giving
    // D, A, B, T and PlanLastIndex 3. With update false, the rows and legs are refreshed by hand
    // below.
    InsertWaypoint(position, Wpt("VOR", "A", 50.05f, 10.1f), false);
    ++position;
    InsertWaypoint(position, Wpt("NDB", "B", 50.05f, 10.25f), false);
    RefreshPlanRows(0);
    RecalcAndRedraw();
    ASSERT_EQ(PlanLastIndex, 3);

    // Clearing the recorded calls first leaves only what DrawRoute draws.
    map.map.ClearCalls();
    DrawRoute();
    std::vector<std::pair<double, double>> ends;
    // A leg's end point is the third and fourth arguments of Line, or the first and second of
    // LineTo. Both are collected, so the check holds whichever call the layer uses.
    for (const auto& c : map.map.Calls()) {
        if (c.op == "Line") ends.emplace_back(c.args[2], c.args[3]);
        if (c.op == "LineTo") ends.emplace_back(c.args[0], c.args[1]);
    }
    // Every waypoint after the departure must end some leg, within one map unit in x and y. The
    // departure is skipped because legs only start there. On failure the whole call list is
    // dumped.
    for (int i = 1; i <= PlanLastIndex; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        const double x = LonToMapX(w.Longitude, w.Latitude), y = LatToMapY(w.Latitude);
        bool found = false;
        for (const auto& e : ends) found = found || (std::abs(e.first - x) < 1 && std::abs(e.second - y) < 1);
        EXPECT_TRUE(found) << "no leg ends at waypoint " << i << "\n" << map.map.Dump();
    }
}

} // namespace
} // namespace nvx::test
