// Waypoint entry and deletion: the map pick rules, the free point, the typed ident search, the
// list click, the Delete key with its refusals and skip mode, the map window's plan steps, and a
// plan made with the mouse only.

#include <gtest/gtest.h>

#include "core/name_tables.h"
#include "core/text_utils.h"
#include "planning/departure.h"
#include "planning/waypoint_entry.h"
#include "platform/gui/test_doubles.h"
#include "tests/planning/plan_fixture.h"
#include "tests/support/message_boxes.h"

namespace nvx::test {
namespace {

// Fixture world: VORs ABC and ABX, NDB N1, intersections XYZ and ABLE, and user waypoint HOME,
// with every map layer switched off. ABC, XYZ and HOME share the spot 47.6/10.0, so one click
// there can hit one, two or three of them depending on the layers. The tables and counts are
// globals shared by all tests, so each row used is reset here.
class WaypointEntry : public PlanFixture {
  protected:
    WaypointEntry() {
        // X and Y below convert through the map projection, so it must be set before any click
        // position is computed.
        UseMapProjection();
        VorTable.redim(1);
        // Each count holds the table's top index (the redim bound), not the number of rows; here
        // ABX at index 1 and ABLE at index 1 are still found by the typed search.
        VorCount = 1;
        SetVor(0, "ABC", "ALPHA BRAVO", 47.6f, 10.0f, 112.3f);
        SetVor(1, "ABX", "ALPHA XRAY", 50.5f, 11.0f, 113.0f);
        NdbTable.redim(0);
        NdbCount = 0;
        // N1 sits at latitude 10, far from every click in these tests, so the NDB layer finds
        // nothing near 47.6.
        NdbTable[0].Ident = "N1";
        NdbTable[0].Latitude = 10;
        // Only IntersectionCount + 1 rows are searched, but rows 0 to 3 are cleared so values left
        // by another test cannot leak into rows 0 and 1.
        for (int i = 0; i <= 3; ++i) IntersectionTable[i] = IntersectionEntry{};
        IntersectionCount = 1;
        IntersectionTable[0].Ident = "XYZ";
        IntersectionTable[0].Name = "XYZ";
        IntersectionTable[0].Latitude = 47.6f;
        IntersectionTable[0].Longitude = 10.0f;
        // This flag comes back as the waypoint's AirwayClass "J" (see
        // InsertedEntriesCarryTheirTableData), and XYZ is offered once the Jet layer is on.
        IntersectionTable[0].Flag1 = "J";
        IntersectionTable[1].Ident = "ABLE";
        // The search list shows this as S34°, as 47.6 shows N47°: -33.2 is rounded down to -34.
        IntersectionTable[1].Latitude = -33.2f;
        IntersectionTable[1].Longitude = 10.5f;
        // A top index of -1 leaves the GPS fix table empty.
        FixTable.redim(-1);
        FixCount = -1;
        UserWaypointTable.redim(0);
        UserWaypointCount = 0;
        UserWaypointTable[0].Ident = "HOME";
        UserWaypointTable[0].Lat = 47.6f;
        UserWaypointTable[0].Lon = 10.0f;
        // Each map pick must leave this mode off again; MapPickRules checks that after every row.
        IntersectionPickMode = false;
        for (MapMenu m : {MapMenu::MenuVOR, MapMenu::MenuNDB, MapMenu::MenuIntersection, MapMenu::MenuVictor,
                          MapMenu::MenuJet, MapMenu::MenuGPSFix, MapMenu::MenuUserWP})
            Layer(m, false);
    }
    static void SetVor(int i, const char* ident, const char* name, float lat, float lon, float mhz) {
        // The row is reset first, so no field from an earlier test or an earlier SetVor survives.
        VorTable[i] = VorEntry{};
        VorTable[i].Ident = ident;
        VorTable[i].Name = name;
        VorTable[i].Latitude = lat;
        VorTable[i].Longitude = lon;
        VorTable[i].Frequency = mhz;
    }
    // The picks and searches read the checked state of the map menu as "layer on".
    void Layer(MapMenu m, bool on) { map.checked[static_cast<int>(m)] = on; }
    // The map x depends on latitude as well as longitude, so both go in; Y needs only the
    // latitude.
    static float X(float lat, float lon) { return static_cast<float>(LonToMapX(lon, lat)); }
    static float Y(float lat) { return static_cast<float>(LatToMapY(lat)); }

    // Plan DEP DST with the routable and airport flags set, as a map pick needs; InsertionPoint 0
    // puts a new point after DEP.
    void RoutablePlan() {
        SetPlan({Wpt("", "DEP", 47, 9), Wpt("", "DST", 48, 11)});
        PlanRoutable = DepartureSet = DestinationSet = true;
        RefreshPlanRows(0);
        InsertionPoint = 0;
    }
    // DEP, a SID point, an enroute point, two STAR points, DST; no table row selected.
    void ProcedurePlan() {
        SetPlan({Wpt("", "DEP", 47, 9), Wpt("Int", "S1", 47.1f, 9.1f, kRoleSid), Wpt("VOR", "E1", 47.3f, 9.3f),
                 Wpt("Int", "R1", 47.6f, 9.6f, kRoleStar), Wpt("Int", "R2", 47.8f, 9.8f, kRoleStar),
                 Wpt("", "DST", 48, 11)});
        // These counts must match the kRoleSid and kRoleStar points above; tests that use this
        // plan reset them to 0 at the end because they are globals.
        SidPointsInPlan = 1;
        StarPointsInPlan = 2;
        RefreshPlanRows(0);
        // Row 0 means no plan table row is selected.
        panel.WPTable().SetRowSel(0);
    }
    // lstWP entries in list order, compared whole against the expected candidates.
    std::vector<std::string> Candidates() const {
        std::vector<std::string> items;
        for (int i = 0; i < panel.lstWP.ListCount(); ++i) items.push_back(panel.lstWP.List(i));
        return items;
    }
    // Reads the caption the fake panel recorded for the control.
    std::string Caption(PlanControl c) const { return panel.caption[static_cast<int>(c)]; }
    // Reads the back colour the fake panel recorded, used to tell list-choosing mode from normal
    // entry.
    int32_t Back(PlanControl c) const { return panel.backColor[static_cast<int>(c)]; }
};

TEST_F(WaypointEntry, MapPickRules) {
    struct Row {
        const char* name;
        std::vector<MapMenu> layers;
        bool intersectionMode;
        std::string plan;                    // idents after the pick
        std::vector<std::string> candidates; // lstWP afterwards
        bool procedures = false;             // on ProcedurePlan() instead of DEP DST
    } rows[] = {
        {"a single VOR goes in at once", {MapMenu::MenuVOR}, false, "DEP ABC DST", {}},
        {"before the first STAR point", {MapMenu::MenuVOR}, false, "DEP S1 E1 ABC R1 R2 DST", {}, true},
        {"VOR and intersection are offered", {MapMenu::MenuVOR, MapMenu::MenuJet}, false, "DEP DST",
         {"Vor ABC (N47\xB0)", "Int XYZ (N47\xB0)"}},
        {"a user waypoint wins over a listed VOR", {MapMenu::MenuVOR, MapMenu::MenuUserWP}, false, "DEP HOME DST", {}},
        {"intersection mode skips the VOR", {MapMenu::MenuVOR, MapMenu::MenuIntersection}, true, "DEP XYZ DST", {}},
        {"switched-off layers are not searched", {MapMenu::MenuNDB}, false, "DEP DST", {}},
    };
    // Each row starts again from DEP DST. Its layers are switched off at the end so the next row
    // starts with none.
    for (const Row& r : rows) {
        RoutablePlan();
        if (r.procedures) ProcedurePlan();
        panel.lstWP.Clear();
        for (MapMenu m : r.layers) Layer(m, true);
        IntersectionPickMode = r.intersectionMode;
        // The click lies 0.02° of longitude and 0.01° of latitude off the shared spot, so a hit
        // comes from nearness, not from an exact match.
        PlanMapRightClick(X(47.6f, 10.02f), Y(47.61f), 0);
        EXPECT_EQ(Idents(), r.plan) << r.name;
        EXPECT_EQ(Candidates(), r.candidates) << r.name;
        EXPECT_FALSE(IntersectionPickMode) << r.name;
        for (MapMenu m : r.layers) Layer(m, false);
    }
    // Back to no procedure points for the other tests.
    SidPointsInPlan = StarPointsInPlan = 0;
}

TEST_F(WaypointEntry, InsertedEntriesCarryTheirTableData) {
    RoutablePlan();
    Layer(MapMenu::MenuVOR, true);
    // With InsertionPoint 0 the VOR under the point goes in at index 1, right after DEP.
    InsertNavaidWaypoint(X(47.6f, 10), Y(47.6f), 0, "#", -1);
    const PlanWaypoint& w = PlanWaypoints[1];
    EXPECT_EQ(w.Kind.str(), "VOR");
    EXPECT_EQ(w.Role, kRoleEnroute);
    EXPECT_EQ(w.AirwayClass.str(), "0");
    EXPECT_EQ(w.Frequency, 112.3f);
    EXPECT_EQ(w.TableIndex, 0);

    PlanWaypoint i;
    // Builds a plan waypoint straight from intersection table row 0, without a click.
    ASSERT_TRUE(BuildTableWaypoint("Int", 0, i));
    EXPECT_EQ(i.AirwayClass.str(), "J") << "the planning class of the intersection";
    EXPECT_FALSE(BuildTableWaypoint("Vor", 99, i)) << "an index outside the table";
}

TEST_F(WaypointEntry, TwoHitsWaitForTheListClick) {
    // With no table row selected the choice goes after the last enroute point, before the STAR.
    struct Row {
        const char* name;
        bool procedures;  // DEP S1(SID) E1 R1 R2(STAR) DST instead of DEP DST
        int selectedRow;  // the plan table row clicked before, 0 for none
        std::string plan; // idents after the list click
    } rows[] = {
        {"no procedure", false, 0, "DEP XYZ DST"},
        {"before the first STAR point", true, 0, "DEP S1 E1 XYZ R1 R2 DST"},
        {"after the selected row", true, 1, "DEP S1 XYZ E1 R1 R2 DST"},
    };
    // VOR and Jet layers on make ABC and XYZ both hit, so each row gets two candidates and must
    // wait for the list click.
    Layer(MapMenu::MenuVOR, true);
    Layer(MapMenu::MenuJet, true);
    for (const Row& r : rows) {
        RoutablePlan();
        if (r.procedures) ProcedurePlan();
        panel.WPTable().SetRowSel(r.selectedRow);
        // The selected table row and the insertion point are set together, as a click in the plan
        // table would.
        InsertionPoint = r.selectedRow;
        InsertNavaidWaypoint(X(47.6f, 10), Y(47.6f), 0, "#", -1);
        EXPECT_EQ(Caption(PlanControl::txtManWP), "... select ...") << r.name;
        EXPECT_EQ(Back(PlanControl::lstWP), kEntryChoosingBack) << r.name;
        // Index 1 is the second candidate, the intersection XYZ; the VOR comes first, as in
        // MapPickRules.
        panel.lstWP.SetListIndex(1);
        EXPECT_EQ(Idents(), r.plan) << r.name;
        // Choosing empties the list and brings the entry box back to its normal colour.
        EXPECT_EQ(panel.lstWP.ListCount(), 0) << r.name;
        EXPECT_EQ(Back(PlanControl::txtManWP), kEntryNormalBack) << r.name;
    }
    SidPointsInPlan = StarPointsInPlan = 0;
}

TEST_F(WaypointEntry, ShiftPickInsertsAFreePointNamedByItsIndex) {
    SetPlan({Wpt("", "DEP", 47, 9), Wpt("VOR", "A", 47.2f, 9.2f), Wpt("VOR", "B", 47.4f, 9.4f), Wpt("", "DST", 48, 11)});
    InsertionPoint = 2;
    // The third argument 1 makes a free point at the clicked position. It goes in after B at index
    // 3 and is named from that index: 2 + 1 = 3 gives "Fix 03".
    InsertNavaidWaypoint(X(47.5f, 9.8f), Y(47.5f), 1, "#", -1);
    EXPECT_EQ(Idents(), "DEP A B Fix 03 DST");
    EXPECT_NEAR(PlanWaypoints[3].Latitude, 47.5f, 0.01);
    EXPECT_NEAR(PlanWaypoints[3].Longitude, 9.8f, 0.01);
}

TEST_F(WaypointEntry, TypedTextKeepsTheLeadingLettersAndDigits) {
    struct Row {
        const char* typed;
        const char* kept;
    } rows[] = {{"ab-c", "AB"}, {"   ", ""}, {"k7x", "K7X"}, {"... select ...", "... select ..."}};
    for (const Row& r : rows) {
        panel.caption[static_cast<int>(PlanControl::txtManWP)] = r.typed;
        txtManWP_Change();
        EXPECT_EQ(Caption(PlanControl::txtManWP), r.kept) << r.typed;
    }
    // The filtered text is also stored in ManualWaypointText, which ListMatchingWaypoints searches
    // for.
    panel.caption[static_cast<int>(PlanControl::txtManWP)] = "ab-c";
    txtManWP_Change();
    EXPECT_EQ(ManualWaypointText, "AB");
}

TEST_F(WaypointEntry, TypedSearchListsEveryTableByPrefix) {
    // Only the VOR layer is on. N1 and HOME do not start with "AB", so only VORs and intersections
    // match; these entries have no blank before '(' unlike the map pick list.
    Layer(MapMenu::MenuVOR, true);
    ManualWaypointText = "AB";
    ListMatchingWaypoints();
    EXPECT_EQ(Candidates(), (std::vector<std::string>{"Vor ABC(N47\xB0)", "Vor ABX(N50\xB0)", "Int ABLE(S34\xB0)"}))
        << "intersections are searched with their layer off";
    // Item data is the table index, so ABX gives 1.
    EXPECT_EQ(panel.lstWP.ItemData(1), 1);
    ManualWaypointText = "ABCD";
    ListMatchingWaypoints();
    EXPECT_TRUE(Candidates().empty()) << "a shorter ident never matches";
    // Empty text lists nothing, not every entry.
    ManualWaypointText = "";
    ListMatchingWaypoints();
    EXPECT_TRUE(Candidates().empty());
}

TEST_F(WaypointEntry, ListClickWithoutAirportsRefuses) {
    // Without both airports a list click is refused with a message, and the plan and the list are
    // left empty.
    PlanRoutable = false;
    panel.lstWP.AddItem("Vor ABC(N47\xB0)");
    panel.lstWP.SetListIndex(0);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(ShownBox(msg).text,
              "Select the departure and destination airports first by pressing the button <Select Airport>!");
    EXPECT_EQ(PlanLastIndex, 0);
    EXPECT_EQ(panel.lstWP.ListCount(), 0);
}

TEST_F(WaypointEntry, DeleteRefusesProcedurePointsAndTheEnds) {
    // Rebuilt for every row, since an enroute delete changes it. SkipToRowMarked false makes
    // Delete remove a single point.
    auto plan = [&] {
        SetPlan({Wpt("", "DEP", 47, 9), Wpt("Int", "S1", 47.1f, 9.1f, kRoleSid), Wpt("VOR", "E1", 47.3f, 9.3f),
                 Wpt("Int", "R1", 47.6f, 9.6f, kRoleStar), Wpt("", "DST", 48, 11)});
        RefreshPlanRows(0);
        SkipToRowMarked = false;
    };
    bool starRemoved = false;
    // The STAR removal command is replaced by a flag, so a Yes answer can be seen without a real
    // removal.
    ProcedureRemovalCommands().menuDeleteStar_Click = [&] { starRemoved = true; };
    struct Row {
        const char* name;
        int32_t insertionPoint;
        int answer;
        std::string plan;
        bool asked;
    } rows[] = {
        {"STAR point, No", 3, gui::vbNo, "DEP S1 E1 R1 DST", true},
        {"SID point, No", 1, gui::vbNo, "DEP S1 E1 R1 DST", true},
        {"departure", 0, gui::vbNo, "DEP S1 E1 R1 DST", false},
        {"destination", 4, gui::vbNo, "DEP S1 E1 R1 DST", false},
        {"enroute point", 2, gui::vbNo, "DEP S1 R1 DST", false},
    };
    for (const Row& r : rows) {
        plan();
        msg.shown.clear();
        // Only SID and STAR points ask; the ends are refused silently and an enroute point goes at
        // once.
        if (r.asked) msg.Script({r.answer});
        InsertionPoint = r.insertionPoint;
        // Set beforehand, so the check below shows that a SID or STAR refusal resets the selection
        // as well as the insertion point.
        SelectedPlanRow = 3;
        DeleteSelectedWaypoint();
        EXPECT_EQ(Idents(), r.plan) << r.name;
        EXPECT_EQ(msg.shown.size(), r.asked ? 1u : 0u) << r.name;
        if (r.insertionPoint >= 1 && r.insertionPoint <= 3) {
            EXPECT_EQ(InsertionPoint, 0) << r.name;
            EXPECT_EQ(SelectedPlanRow, 0) << r.name;
        }
    }
    plan();
    // Answering Yes on a STAR point hands over to the whole-STAR removal command.
    msg.Script({gui::vbYes});
    InsertionPoint = 3;
    DeleteSelectedWaypoint();
    EXPECT_TRUE(starRemoved);
    EXPECT_EQ(ShownBox(msg, -1).text,
              "You cannot delete a single waypoint of a STAR!\r      Do you wish to delete the entire STAR?");
    // The handler captures the local starRemoved by reference, so it is cleared before the test
    // ends.
    ProcedureRemovalCommands().menuDeleteStar_Click = nullptr;
}

TEST_F(WaypointEntry, SkipModeDeletesFromTheActiveWaypointToTheMark) {
    SetPlan({Wpt("", "DEP", 47, 9), Wpt("VOR", "A", 47.1f, 9.1f), Wpt("VOR", "B", 47.2f, 9.2f), Wpt("VOR", "C", 47.3f, 9.3f),
             Wpt("VOR", "D", 47.4f, 9.4f), Wpt("VOR", "E", 47.5f, 9.5f), Wpt("VOR", "F", 47.6f, 9.6f), Wpt("", "DST", 48, 11)});
    RefreshPlanRows(0);
    SkipToRowMarked = true;
    // Skip mode removes from the active waypoint to the mark, both included: indexes 3 to 5 are C,
    // D and E, which leaves DEP A B F DST.
    ActiveWaypointIndex = 3;
    InsertionPoint = 5;
    DeleteSelectedWaypoint();
    EXPECT_EQ(Idents(), "DEP A B F DST");
    InsertionPoint = 2;
    DeleteSelectedWaypoint();
    EXPECT_EQ(Idents(), "DEP A B F DST") << "a mark before the active waypoint removes nothing";
}

TEST_F(WaypointEntry, EscapeAndCopyTheRoute) {
    panel.lstWP.AddItem("Vor ABC(N47\xB0)");
    panel.caption[static_cast<int>(PlanControl::txtManWP)] = "AB";
    // With no candidate selected, Escape leaves both the list and the typed text alone.
    PlanEscape();
    EXPECT_EQ(panel.lstWP.ListCount(), 1) << "no selected candidate: the list stays";
    EXPECT_EQ(Caption(PlanControl::txtManWP), "AB");
    // With the click handler removed, selecting index 0 only marks it and inserts nothing.
    panel.lstWP.Click = nullptr;
    panel.lstWP.SetListIndex(0);
    PlanEscape();
    EXPECT_EQ(panel.lstWP.ListCount(), 0);
    EXPECT_EQ(Caption(PlanControl::txtManWP), "");

    gui::FakeSystem system;
    // The clipboard goes through the fake system service for the rest of the test.
    gui::ServiceOverride<gui::SystemService> s(&gui::SetSystem, &system);
    system.clipboard = "old";
    panel.caption[static_cast<int>(PlanControl::lblRoute)] = "DEP ABC DST";
    panel.checked[static_cast<int>(PlanControl::MenuShowRoute)] = false;
    // The MenuShowRoute check is off, so the hidden route text is not copied.
    CopyRouteToClipboard();
    EXPECT_EQ(system.clipboard, "old") << "the route text is hidden";
    panel.checked[static_cast<int>(PlanControl::MenuShowRoute)] = true;
    CopyRouteToClipboard();
    EXPECT_EQ(system.clipboard, "DEP ABC DST");
}

TEST_F(WaypointEntry, CourseRadialReadsTheSelectedLeg) {
    SetPlan({Wpt("", "DEP", 50, 10), Wpt("VOR", "A", 50, 11), Wpt("", "DST", 51, 11)});
    // Row 0 has no leg to show, so the label is hidden.
    SelectedPlanRow = 0;
    UpdateCourseRadial(50.5f, 10.5f, 0);
    EXPECT_FALSE(panel.visible[static_cast<int>(PlanControl::lblCourseRadial)]);
    SelectedPlanRow = 1;
    SkipToRowMarked = false;
    UpdateCourseRadial(50, 10.5f, 2);
    // 19.3 NM matches half a degree of longitude at latitude 50 (30 NM × cos 50° ≈ 19.3).
    EXPECT_EQ(Caption(PlanControl::lblCourseRadial), "Heading: 19.3 NM / 88\xB0 / Radial: 268\xB0");
    SkipToRowMarked = true;
    // With skip mode on, the label shows the inbound form instead of the heading and radial.
    UpdateCourseRadial(50, 10.5f, 0);
    EXPECT_EQ(Caption(PlanControl::lblCourseRadial), "Inbound: 19.3 NM / 270\xB0");
    EXPECT_TRUE(panel.visible[static_cast<int>(PlanControl::lblCourseRadial)]);
}

// Departure, three navaids and the destination, all by right clicks on the map.
TEST_F(WaypointEntry, PlanMadeWithTheMouseOnly) {
    // Departure airport 0 at 49/8 with a single runway 09, destination airport 1 at 51/12; the
    // navaids lie in between along the way.
    FillParkingNames();
    AirportTable[0].Lat = 49.0f, AirportTable[0].Lon = 8.0f;
    AirportTable[1].Lat = 51.0f, AirportTable[1].Lon = 12.0f;
    AirportTable[0].Runways.redim(0);
    AirportTable[0].RunwayCount = 1;
    AirportTable[0].Runways[0].PrimaryEnd = "09";
    AirportTable[0].Runways[0].Lat = 49.0f, AirportTable[0].Runways[0].Lon = 8.0f;
    SetVor(0, "AAA", "ALPHA", 49.5f, 9.0f, 112.0f);
    SetVor(1, "BBB", "BRAVO", 50.0f, 10.0f, 113.0f);
    NdbTable[0].Ident = "CC";
    NdbTable[0].Latitude = 50.5f, NdbTable[0].Longitude = 11.0f;
    Layer(MapMenu::MenuVOR, true);
    Layer(MapMenu::MenuNDB, true);
    panel.visible[static_cast<int>(PlanControl::pnlFlightplan)] = true;

    // Routes a click the way the map does: while an airport pick is armed and an end is missing it
    // picks an airport, otherwise a routable plan gets a waypoint.
    auto rightClick = [&](float lat, float lon) {
        const float x = X(lat, lon), y = Y(lat);
        if (AirportPickArmed && (!DepartureSet || !DestinationSet)) PickPlanAirport(x, y);
        else if (PlanRoutable) PlanMapRightClick(x, y, 0);
    };
    rightClick(49.0f, 8.0f);
    rightClick(51.0f, 12.0f);
    // The two airport clicks alone must file the plan, or the navaid clicks would be ignored.
    ASSERT_TRUE(FlightPlanFiled);
    rightClick(49.5f, 9.0f);
    rightClick(50.0f, 10.0f);
    rightClick(50.5f, 11.0f);
    EXPECT_EQ(Idents(), "DEP AAA BBB CC DEST");
    // Five points plus a heading row make 6 grid rows, so plan index 2 (BBB) is grid row 3 and the
    // destination is row 5.
    EXPECT_EQ(panel.grid.Rows(), 6);
    EXPECT_EQ(panel.grid.TextMatrix(3, 1), "BBB");
    EXPECT_GT(RouteTotalDistance, 0);
    // Every leg, from index 1 on, must have got a distance after the inserts.
    for (int i = 1; i <= PlanLastIndex; ++i) EXPECT_GT(PlanWaypoints[i].LegDistance, 0) << i;
    EXPECT_EQ(panel.grid.TextMatrix(5, 6), FormatClockTime(RouteTotalTime)) << "elapsed time at the destination";
}

} // namespace
} // namespace nvx::test
