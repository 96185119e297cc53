// The plan primitives: insertion and deletion with their leg arithmetic, free-point names and
// airway carry-over, duplicate merging, the arrival leg, elapsed times and the plan-wide commands.

#include <gtest/gtest.h>

#include "core/geodesy.h"
#include "tests/planning/plan_fixture.h"
#include "tests/support/message_boxes.h"

namespace nvx::test {
namespace {

using PlanModel = PlanFixture;

TEST_F(PlanModel, InsertBeforeTheFirstWaypointRenumbersAndRecomputesFollowingLegs) {
    // Departure at 50N 10E and destination at 50N 11E, filed as a two-point plan with route type
    // 0.
    FileTwoPointPlan(50, 10, 50, 11);
    int32_t position = -1;
    // Position names the waypoint the new one follows. Here -1 is raised to 0, so ABC goes right
    // after the departure, at index 1.
    ASSERT_TRUE(InsertWaypoint(position, Wpt("VOR", "ABC", 50.2f, 10.5f), /*update=*/true));
    EXPECT_EQ(position, 0) << "a negative position is corrected in the caller's variable";
    EXPECT_EQ(Idents(), "DEP ABC DEST");
    // The filed two-point plan had route type 0, and the insert sets it to 1.
    EXPECT_EQ(RouteType, 1);
    EXPECT_EQ(panel.grid.Rows(), 4) << "header and three waypoint rows";
    EXPECT_EQ(panel.grid.TopRow(), 1);
    EXPECT_FLOAT_EQ(PlanWaypoints[1].LegDistance, static_cast<float>(GreatCircleDistance(50, 10, 50.2f, 10.5f)));
    // Leg time in minutes is distance over the 300 kt cruise speed, times 60. This leg is about
    // 22.7 NM (12 NM north and 19.3 NM east at cos 50), so about 4.5 minutes.
    EXPECT_FLOAT_EQ(PlanWaypoints[1].LegTime, static_cast<float>(PlanWaypoints[1].LegDistance / 300.0 * 60));
    EXPECT_FLOAT_EQ(PlanWaypoints[2].LegDistance, static_cast<float>(RhumbDistance(50.2f, 10.5f, 50, 11)))
        << "the arrival leg is measured along the rhumb line";
}

TEST_F(PlanModel, InsertInTheMiddleKeepsEarlierLegs) {
    SetPlan({Wpt("", "D", 50, 10), Wpt("VOR", "A", 50, 10.2f), Wpt("VOR", "B", 50, 10.4f), Wpt("VOR", "C", 50, 10.6f),
             Wpt("", "T", 50, 10.8f)});
    PlanWaypoints[1].LegDistance = 99; // a stale value proves leg 1 is not recomputed
    const float leg2 = PlanWaypoints[2].LegDistance;
    int32_t position = 2;
    // Position 2 puts N after B, at index 3. Only the legs from N on are recomputed, so leg 4 now
    // runs from N to C while legs 1 and 2 keep their values.
    InsertWaypoint(position, Wpt("NDB", "N", 50.1f, 10.5f), false);
    EXPECT_EQ(Idents(), "D A B N C T");
    EXPECT_EQ(PlanWaypoints[1].LegDistance, 99);
    EXPECT_EQ(PlanWaypoints[2].LegDistance, leg2);
    EXPECT_FLOAT_EQ(PlanWaypoints[4].LegDistance, static_cast<float>(GreatCircleDistance(50.1f, 10.5f, 50, 10.6f)));
}

TEST_F(PlanModel, FreePointsCarryTheirPlanIndex) {
    struct Row {
        const char* name;
        const char* ident;
        const char* expected;
    } rows[] = {
        {"free point renamed to its index", "Fix 09", "Fix 03"},
        {"capital FIX is an ident, not a free point", "FIXAB", "FIXAB"},
    };
    // Inserting B at the front moves the third waypoint from index 2 to 3. A free point named
    // "Fix" plus a number takes its new index as two digits, so "Fix 09" becomes "Fix 03". An
    // ident that only starts with capital FIX is left alone.
    for (const Row& r : rows) {
        SetPlan({Wpt("", "D", 50, 10), Wpt("VOR", "A", 50, 10.2f), Wpt("Fix", r.ident, 50, 10.4f), Wpt("", "T", 50, 10.8f)});
        int32_t position = 0;
        InsertWaypoint(position, Wpt("VOR", "B", 50, 10.1f), false);
        EXPECT_EQ(PlanWaypoints[3].Ident.str(), r.expected) << r.name;
        EXPECT_EQ(PlanWaypoints[3].Name.str(), r.expected) << r.name;
    }
    SetPlan({Wpt("", "D", 50, 10), Wpt("Fix", "Fix 01", 50, 10.1f), Wpt("VOR", "A", 50, 10.2f), Wpt("Fix", "Fix 03", 50, 10.4f),
             Wpt("", "T", 50, 10.8f)});
    // Deleting A moves "Fix 03" down to index 2, so it becomes "Fix 02". "Fix 01", which stands
    // before the deletion, keeps its name.
    DeleteWaypoint(2, false);
    EXPECT_EQ(Idents(), "D Fix 01 Fix 02 T") << "a deletion before a free point renames it too";
}

TEST_F(PlanModel, DeletionKeepsTheAirwayOnlyWhenBothSidesShareIt) {
    struct Row {
        const char* next;
        const char* expected;
    } rows[] = {{"J501", "J501"}, {"J60", ""}};
    for (const Row& r : rows) {
        SetPlan({Wpt("", "D", 50, 10), Wpt("Int", "A", 50, 10.1f), Wpt("Int", "B", 50, 10.2f), Wpt("Int", "C", 50, 10.3f),
                 Wpt("Int", "E", 50, 10.4f), Wpt("", "T", 50, 10.8f)});
        // C carries J501. Once C is deleted, E moves from index 4 to 3 and keeps its airway only
        // if it is J501 too; otherwise the airway is cleared.
        PlanWaypoints[3].Airway = "J501";
        PlanWaypoints[4].Airway = r.next;
        DeleteWaypoint(3, false);
        EXPECT_EQ(PlanWaypoints[3].Ident.str(), "E");
        EXPECT_EQ(PlanWaypoints[3].Airway.str(), r.expected) << "next airway " << r.next;
        // Six waypoints less one leave the last index at 4.
        EXPECT_EQ(PlanLastIndex, 4);
    }
}

TEST_F(PlanModel, DeletionRefusesTheDepartureAndPositionsOutsideThePlan) {
    SetPlan({Wpt("", "D", 50, 10), Wpt("VOR", "A", 50, 10.2f), Wpt("", "T", 50, 10.8f)});
    // Index 0 is the departure, and -1 and 3 lie outside a plan whose last index is 2. All three
    // calls leave the plan as it was.
    for (int32_t p : {0, -1, 3}) DeleteWaypoint(p, true);
    EXPECT_EQ(Idents(), "D A T");
}

TEST_F(PlanModel, DuplicatesMergeWithinOneMile) {
    struct Row {
        const char* name;
        float secondLon; // first at 10.2; 0.0213 degrees of longitude at 50N is about 0.82 NM
        const char* firstClass;
        uint8_t secondRole;
        bool merged;
    } rows[] = {
        {"VOR then intersection 0.8 NM apart merge", 10.2213f, "0", kRoleEnroute, true},
        {"1.2 NM apart never merge", 10.2311f, "0", kRoleEnroute, false},
        {"a jet intersection stays", 10.2213f, "J", kRoleEnroute, false},
        {"a victor intersection stays", 10.2213f, "V", kRoleEnroute, false},
        {"unless the second is a STAR point", 10.2213f, "J", kRoleStar, true},
    };
    for (const Row& r : rows) {
        // The second point's ident, in lowercase with a trailing blank, still matches ABC when the
        // two merge, so the comparison ignores case and trailing blanks.
        SetPlan({Wpt("", "D", 50, 10), Wpt("VOR", "M", 50, 10.1f), Wpt("VOR", "ABC", 50, 10.2f),
                 Wpt("Int", "abc ", 50, r.secondLon, r.secondRole), Wpt("VOR", "Z", 50, 10.5f), Wpt("", "T", 50, 10.8f)});
        // The first point's airway class, airway and altitude limits are what the survivor has to
        // inherit when the two merge.
        PlanWaypoints[2].AirwayClass = r.firstClass;
        PlanWaypoints[2].Airway = "J501";
        PlanWaypoints[2].LowerLimit = 18000;
        PlanWaypoints[2].UpperLimit = 45000;
        MergeDuplicateWaypoints();
        if (r.merged) {
            // The second point survives the merge, and the first is removed.
            EXPECT_EQ(Idents(), "D M abc Z T") << r.name;
            EXPECT_EQ(PlanWaypoints[2].Airway.str(), "J501") << r.name << ": the survivor takes the airway";
            EXPECT_EQ(PlanWaypoints[2].LowerLimit, 18000) << r.name;
            EXPECT_EQ(PlanWaypoints[2].UpperLimit, 45000) << r.name;
        } else {
            EXPECT_EQ(Idents(), "D M ABC abc Z T") << r.name;
        }
    }
}

TEST_F(PlanModel, TwoMergesInOnePassNeverTouchTheDestination) {
    SetPlan({Wpt("", "DEP", 50, 10), Wpt("VOR", "X", 50, 10.1f), Wpt("VOR", "X", 50, 10.1f), Wpt("VOR", "Y", 50, 10.3f),
             Wpt("VOR", "Z", 50, 10.5f), Wpt("VOR", "Z", 50, 10.5f), Wpt("", "DEST", 50, 10.8f)});
    // After the first X pair merges, the indices shift down by one. The Z pair is still found in
    // the same pass, and the destination stays last with its role.
    MergeDuplicateWaypoints();
    EXPECT_EQ(Idents(), "DEP X Y Z DEST");
    EXPECT_EQ(PlanWaypoints[PlanLastIndex].Role, kRoleDestination);
}

TEST_F(PlanModel, TheEndPairsAreNeverMerged) {
    // The departure and the first enroute point share ident and position, as do the last enroute
    // point and the destination. Neither pair merges.
    SetPlan({Wpt("", "A", 50, 10), Wpt("VOR", "A", 50, 10), Wpt("VOR", "B", 50, 10.4f), Wpt("", "B", 50, 10.4f)});
    MergeDuplicateWaypoints();
    EXPECT_EQ(Idents(), "A A B B");
}

TEST_F(PlanModel, ArrivalLegFliesTheLastThirtyMilesAtApproachSpeed) {
    struct Row {
        float destLat; // due north of 50N along the meridian: 60 NM per degree
        double minutes;
    } rows[] = {{50.5f, 15.0}, {51.5f, 27.0}};
    // The 30 NM to 50.5N are all approach leg and take 15 minutes, so the approach speed is 120
    // kt. The 90 NM to 51.5N are 60 NM at 300 kt (12 minutes) plus the same 15, for 27.
    for (const Row& r : rows) {
        SetPlan({Wpt("", "D", 50, 10), Wpt("", "T", r.destLat, 10)});
        RecalcArrivalLeg();
        EXPECT_NEAR(PlanWaypoints[1].LegTime, r.minutes, 1e-3) << PlanWaypoints[1].LegDistance << " NM";
    }
    CurrentAircraft.ApproachSpeed = 0;
    SetPlan({Wpt("", "D", 50, 10), Wpt("", "T", 50.5f, 10)});
    RecalcArrivalLeg();
    EXPECT_NEAR(PlanWaypoints[1].LegTime, 0, 1e-3) << "an unset speed gives no time, not infinity";
}

TEST_F(PlanModel, ElapsedTimesRoundAfterEveryAddition) {
    SetPlan({Wpt("", "D", 50, 10), Wpt("VOR", "A", 50, 10.1f), Wpt("VOR", "B", 50, 10.2f), Wpt("", "T", 50, 10.3f)});
    // Builds the grid rows first. Grid row i+1 shows waypoint i, so row 2 is waypoint 1.
    RefreshPlanRows(0);
    // Each leg is 10.5 minutes. Rounded after every addition, the running totals go 10.5 to 10,
    // 20.5 to 20 and 30.5 to 30. Summing first and rounding once would give 21 and 31.5 instead.
    for (int i = 1; i <= 3; ++i) PlanWaypoints[i].LegTime = 10.5f;
    RefreshTimeColumn();
    EXPECT_EQ(panel.grid.TextMatrix(2, 6), "00:10");
    EXPECT_EQ(panel.grid.TextMatrix(3, 6), "00:20");
    EXPECT_EQ(panel.grid.TextMatrix(4, 6), "00:30");
}

TEST_F(PlanModel, FullTableRefusesAnInsertWithAMessage) {
    SetPlan({Wpt("", "D", 50, 10), Wpt("", "T", 50, 10.8f)});
    // Every slot from 1 to the last is filled, each point 0.0005 degrees further east than the one
    // before, so the table has no room left.
    for (int i = 1; i <= kPlanLastSlot; ++i) PlanWaypoints[i] = Wpt("VOR", "V", 50, 10 + i * 0.0005f);
    PlanLastIndex = kPlanLastSlot;
    PlanWaypoints[kPlanLastSlot] = Wpt("", "T", 50, 10.8f, kRoleDestination);
    // The insert at 500 is refused. Index 501 keeps its V and the last slot keeps its destination,
    // so nothing was shifted.
    int32_t position = 500;
    EXPECT_FALSE(InsertWaypoint(position, Wpt("NDB", "NEW", 51, 11), true));
    EXPECT_EQ(PlanLastIndex, kPlanLastSlot);
    EXPECT_EQ(PlanWaypoints[501].Ident.str(), "V");
    EXPECT_EQ(PlanWaypoints[kPlanLastSlot].Ident.str(), "T");
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(ShownBox(msg).title, "Norvane");
}

TEST_F(PlanModel, RecalcPlanFilesTheTwoPointPlanAndShowsTotals) {
    // The destination is 90 NM due north: 60 NM at 300 kt take 12 minutes and the last 30 NM at
    // approach speed take 15, for 27 in all.
    FileTwoPointPlan(50, 10, 51.5f, 10);
    EXPECT_TRUE(FlightPlanFiled);
    // In a two-point plan, the destination at index 1 is the active waypoint.
    EXPECT_EQ(ActiveWaypointIndex, 1);
    EXPECT_EQ(RouteType, 0);
    EXPECT_EQ(RouteTotalDistance, 90);
    EXPECT_EQ(RouteTotalTime, 27);
    EXPECT_EQ(map.labels[static_cast<int>(MapLabel::TotTimeBox)], "00:27");
    EXPECT_EQ(panel.caption[static_cast<int>(PlanControl::CrSpeedBox)], "300");
    // Grid row 2 holds waypoint 1: the distance as three digits with NM, and the time as
    // hours:minutes.
    EXPECT_EQ(panel.grid.TextMatrix(2, 5), "090 NM");
    EXPECT_EQ(panel.grid.TextMatrix(2, 6), "00:27");
    EXPECT_TRUE(panel.enabled[static_cast<int>(PlanControl::cmdApproach)]);
}

TEST_F(PlanModel, RewritingTheDepartureRowAloneFallsBackToTheDeparture) {
    FileTwoPointPlan(50, 10, 51, 10);
    // The departure is written into grid row 1. After RecalcPlan(1), only the departure remains
    // and the plan stays filed.
    WritePlanRow(1, PlanWaypoints[0], 0);
    RecalcPlan(1);
    EXPECT_EQ(PlanLastIndex, 0);
    EXPECT_TRUE(FlightPlanFiled);
}

TEST_F(PlanModel, NewPlanEnablesOnlyTheAirportFinderWhileThePanelShows) {
    FileTwoPointPlan(50, 10, 51, 10);
    for (bool panelVisible : {true, false}) {
        panel.visible[static_cast<int>(PlanControl::pnlFlightplan)] = panelVisible;
        // Every control is enabled first, so the loop below sees what NewPlan itself switches off.
        panel.enabled.fill(true);
        NewPlan();
        // Among the controls numbered up to cmdAirportList, only cmdAirportList stays on, and only
        // while the panel is visible.
        for (int c = 0; c <= static_cast<int>(PlanControl::cmdAirportList); ++c) {
            const bool expected = panelVisible && c == static_cast<int>(PlanControl::cmdAirportList);
            EXPECT_EQ(panel.enabled[c], expected) << "control " << c << ", panel visible " << panelVisible;
        }
        EXPECT_FALSE(panel.enabled[static_cast<int>(PlanControl::cmdApproach)]);
    }
    EXPECT_FALSE(FlightPlanFiled || PlanRoutable || DepartureSet || DestinationSet || IntersectionPickMode);
    EXPECT_TRUE(AirportPickArmed);
    EXPECT_EQ(InsertionPoint, -1);
    EXPECT_EQ(PlanLastIndex, 0);
    EXPECT_EQ(PlanWaypoints[1].Ident.str(), "");
    // The empty plan still shows 6 grid rows.
    EXPECT_EQ(panel.grid.Rows(), 6);
    EXPECT_EQ(panel.caption[static_cast<int>(PlanControl::FLBox)], "000");
    EXPECT_EQ(map.labels[static_cast<int>(MapLabel::TotDistanceBox)], "0000");
}

TEST_F(PlanModel, NewPlanStopsAReplay) {
    // A replay is running, with the trace menu disabled and the altitude view checked. NewPlan has
    // to reverse each of these.
    panel.checked[static_cast<int>(PlanControl::MenuReplay)] = true;
    ReplayMode = true;
    panel.enabled[static_cast<int>(PlanControl::MenuTraceActive)] = false;
    panel.checked[static_cast<int>(PlanControl::menuShowAlt)] = true;
    NewPlan();
    EXPECT_FALSE(ReplayMode);
    EXPECT_FALSE(panel.checked[static_cast<int>(PlanControl::MenuReplay)]);
    EXPECT_TRUE(panel.enabled[static_cast<int>(PlanControl::MenuTraceActive)]);
    EXPECT_FALSE(panel.checked[static_cast<int>(PlanControl::MenuTraceActive)]);
    EXPECT_FALSE(panel.enabled[static_cast<int>(PlanControl::menuShowAlt)]);
    EXPECT_FALSE(panel.checked[static_cast<int>(PlanControl::menuShowAlt)]);
    EXPECT_FALSE(panel.visible[static_cast<int>(PlanControl::pctVert)]);
    EXPECT_TRUE(panel.enabled[static_cast<int>(PlanControl::cmdTracing)]);
}

// The samples of a flight being recorded are the flight's: a new plan keeps them. A replayed
// recording (or the empty one a cancelled load leaves with the replay set) goes with the replay.
TEST_F(PlanModel, NewPlanKeepsALiveRecordingAndEmptiesAReplayedOne) {
    const struct {
        const char* name;
        bool replayMenu, replayMode;
        int16_t kept;
    } rows[] = {
        {"live flight", false, false, 3},
        {"replay running", true, true, 0},
        {"load cancelled, replay set", false, true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Three samples go into tables sized for 5000, with matching time texts 14:37:00 to
        // 14:37:02.
        RecordingSamples.redim(5000);
        RecordingTimes.redim(5000);
        for (int i = 0; i < 3; ++i) {
            RecordingSamples[i] = RecordingSample{50.0f + i, 10, 3000 + i, 1000, 90};
            RecordingTimes[i] = "14:37:0" + std::to_string(i);
        }
        RecordingCount = 3;
        panel.checked[static_cast<int>(PlanControl::MenuReplay)] = r.replayMenu;
        ReplayMode = r.replayMode;
        NewPlan();
        // ReplayMode is cleared where the replay menu is checked. Where the menu is unchecked it
        // keeps its value, so the cancelled-load row ends with it still set.
        EXPECT_EQ(ReplayMode, r.replayMode && !r.replayMenu) << "only a running replay is left";
        ASSERT_EQ(RecordingCount, r.kept);
        if (r.kept) {
            EXPECT_EQ(RecordingSamples[2].Altitude, 3002);
            EXPECT_EQ(RecordingTimes[2], "14:37:02");
        } else {
            EXPECT_EQ(RecordingSamples.size(), RecordingTimes.size()) << "both tables emptied together";
        }
    }
    // The recording tables and the replay flag are shared state, emptied here so later tests start
    // from nothing.
    RecordingSamples.clear();
    RecordingTimes.clear();
    RecordingCount = 0;
    ReplayMode = false;
}

TEST_F(PlanModel, DeleteAllEnrouteWaypointsLeavesTheTwoPointPlan) {
    SetPlan({Wpt("", "D", 50, 10), Wpt("Int", "S1", 50, 10.1f, kRoleSid), Wpt("Int", "S2", 50, 10.2f, kRoleSid),
             Wpt("VOR", "E1", 50, 10.3f), Wpt("VOR", "E2", 50, 10.4f), Wpt("VOR", "E3", 50, 10.5f), Wpt("VOR", "E4", 50, 10.6f),
             Wpt("VOR", "E5", 50, 10.7f), Wpt("Int", "R1", 50, 10.8f, kRoleStar), Wpt("Int", "R2", 50, 10.9f, kRoleStar),
             Wpt("Int", "R3", 50, 11.0f, kRoleStar), Wpt("", "T", 50, 11.1f)});
    // Counts SID and STAR points from the waypoint roles: 2 and 3 here.
    RecountProcedurePoints();
    ASSERT_EQ(SidPointsInPlan, 2);
    ASSERT_EQ(StarPointsInPlan, 3);
    // A SID name goes into the label, and the deletion has to clear it.
    panel.caption[static_cast<int>(PlanControl::lblSid)] = "SID1";

    // The confirmation box is scripted to answer No first, then Yes on the second call.
    msg.Script({gui::vbNo});
    MenuDeleteEnrouteWPs_Click();
    EXPECT_EQ(PlanLastIndex, 11) << "No changes nothing";

    msg.Script({gui::vbYes});
    MenuDeleteEnrouteWPs_Click();
    EXPECT_EQ(Idents(), "D T");
    EXPECT_EQ(SidPointsInPlan, 0);
    EXPECT_EQ(StarPointsInPlan, 0);
    EXPECT_EQ(panel.caption[static_cast<int>(PlanControl::lblSid)], "");
    EXPECT_EQ(panel.caption[static_cast<int>(PlanControl::FLBox)], "000");
    EXPECT_EQ(map.labels[static_cast<int>(MapLabel::TotTimeBox)], "00:00");
    // The header plus the two remaining waypoint rows.
    EXPECT_EQ(panel.grid.Rows(), 3) << "the last deletion refreshed the rows";
}

TEST_F(PlanModel, ProcedureCountsFollowTheRolesAfterDeletion) {
    SetPlan({Wpt("", "D", 50, 10), Wpt("Int", "S1", 50, 10.1f, kRoleSid), Wpt("Int", "S2", 50, 10.2f, kRoleSid),
             Wpt("VOR", "E1", 50, 10.3f), Wpt("Int", "R1", 50, 10.8f, kRoleStar), Wpt("", "T", 50, 11.1f)});
    // Deleting S1 shifts the rest down to D S2 E1 R1 T, so index 3 is now R1. The counts follow:
    // one SID point and no STAR point.
    DeleteWaypoint(1, false);
    DeleteWaypoint(3, false);
    EXPECT_EQ(SidPointsInPlan, 1);
    EXPECT_EQ(StarPointsInPlan, 0);
}

} // namespace
} // namespace nvx::test
