// The route commands on small hand-made networks: the rebuild rule, a high-altitude route with
// its altitude warning, filling gaps between intersections, and navaid-to-navaid stepping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "planning/airway_routes.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "render/map_target.h"
#include "tests/routing/route_fixture.h"
#include "tests/support/message_boxes.h"

using namespace nvx;

namespace {

using test::Wp;

// Tests the route-building commands against small intersection and NDB tables built by hand. The
// class adds to the routing fixture a cruise level of FL350, a speed, sector sizes and
// great-circle mode. Node and Jet write intersections and two-way jet links straight into the
// global table, and Plan writes the waypoints. Each test then calls a menu handler or
// CreateAirwayRoute and checks the resulting idents, airway fields and route-kind globals, and the
// message boxes the fake recorded. Node does not reset a link count, so tests that rebuild a
// network call ClearTables first.
class RouteCommandTest : public test::RoutingFixture {
  protected:
    void SetUp() override {
        RoutingFixture::SetUp();
        // Starts from a default aircraft, so only the cruise level and speed differ from it.
        CurrentAircraft = AircraftType{};
        CurrentAircraft.CruiseFL = 350;
        CurrentAircraft.CruiseSpeed = 450;
        SectorLength = 50;
        SectorWidth = 30;
        // Great-circle mode stays on unless a test switches it; the navaid search test shows that
        // the mode changes how the search radius grows.
        GreatCircleMode = true;
    }
    static void Node(int32_t i, const char* ident, float lat, float lon, const char* airwayClass = "J") {
        // Writes entry i directly, with its id equal to the table index. The link arrays are reset
        // to index 0 only, and the count is raised to the highest index written.
        IntersectionEntry& e = IntersectionTable[i];
        e.Id = i;
        e.Ident = ident;
        e.Latitude = lat;
        e.Longitude = lon;
        e.Flag1 = airwayClass;
        e.VictorLinks.redim(0);
        e.JetLinks.redim(0);
        if (i > IntersectionCount) IntersectionCount = i;
    }
    static void Jet(int32_t a, int32_t b, float nm, const char* airway, const char* lower = "FL245") {
        // Each link is stored from both ends, so the network can be walked in either direction.
        for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            IntersectionEntry& e = IntersectionTable[x];
            ++e.JetLinkCount;
            // Links are kept 1-based: the count is raised first and the array grown to it, which
            // leaves index 0 unused.
            e.JetLinks.redimPreserve(e.JetLinkCount);
            AirwayLinkRecord& l = e.JetLinks[e.JetLinkCount];
            l.NeighbourId = y;
            l.Airway = airway;
            l.Length = nm;
            // The high-route test shows "FL100" and "FL460" read back on the waypoint as 10000 and
            // 46000.
            l.Limit1 = lower;
            l.Limit2 = "FL460";
        }
    }
    static std::vector<std::string> Idents() {
        std::vector<std::string> ids;
        // The idents of waypoints 0 through PlanLastIndex, in plan order.
        for (int32_t i = 0; i <= PlanLastIndex; ++i)
            ids.push_back(PlanWaypoints[i].Ident.str());
        return ids;
    }
    // A jet airway due east along 50N from 8.5E to 11.5E, A1 to A7; the link from A3 to A4 starts
    // at lowerOfThird, the others at FL100.
    static void EastboundAirway(const char* lowerOfThird = "FL100") {
        const char* ids[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7"};
        for (int32_t k = 0; k < 7; ++k)
            Node(k + 1, ids[k], 50.0f, 8.5f + 0.5f * k, "X");
        for (int32_t k = 1; k < 7; ++k)
            Jet(k, k + 1, 19.3f, "UL610", k == 3 ? lowerOfThird : "FL100");
    }
};

TEST_F(RouteCommandTest, RebuildRemovesTheEnrouteWaypointsBetweenSidAndStar) {
    // A plan of a departure, three SID points, four enroute points, two STAR points and a
    // destination: eleven waypoints, so PlanLastIndex is 10.
    std::vector<PlanWaypoint> wps{Wp("", "EDDF", 50, 8, kRoleDeparture)};
    for (int k = 0; k < 3; ++k) wps.push_back(Wp("Int", "S", 50, 8.1f + k * 0.1f, kRoleSid));
    for (int k = 0; k < 4; ++k) wps.push_back(Wp("VOR", "E", 50, 9 + k, kRoleEnroute));
    for (int k = 0; k < 2; ++k) wps.push_back(Wp("Int", "T", 50, 13.5f + k * 0.1f, kRoleStar));
    wps.push_back(Wp("", "LOWW", 48, 16.5f, kRoleDestination));
    Plan(wps);
    ASSERT_EQ(PlanLastIndex, 10);
    // The four enroute points are removed, leaving seven waypoints (last index 6), and the
    // insertion point becomes the last SID point at index 3.
    EXPECT_TRUE(ApplyRouteRebuildRule());
    EXPECT_EQ(InsertionPoint, 3);
    EXPECT_EQ(PlanLastIndex, 6);
    EXPECT_EQ(Idents(), (std::vector<std::string>{"EDDF", "S", "S", "S", "T", "T", "LOWW"}));
}

TEST_F(RouteCommandTest, HighAltitudeRouteGoesAlongTheAirway) {
    EastboundAirway();
    Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture), Wp("", "EDDM", 50.0f, 12.0f, kRoleDestination)});
    MenuCreateHiAlt_Click();
    // The message prints the first box text only when a box was shown, so an empty list is never
    // indexed.
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].text);
    EXPECT_EQ(Idents(), (std::vector<std::string>{"EDDF", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "EDDM"}));
    EXPECT_EQ(AutoRouteKind, 1);
    EXPECT_EQ(RouteType, 3) << "rebuilt along high airways";
    EXPECT_EQ(PlanWaypoints[1].Airway.str(), "") << "the chain's first intersection has no airway";
    EXPECT_EQ(PlanWaypoints[2].Airway.str(), "UL610");
    // FL100 and FL460 on the link become 10000 and 46000 on the waypoint that the link leads to.
    EXPECT_EQ(PlanWaypoints[2].LowerLimit, 10000);
    EXPECT_EQ(PlanWaypoints[2].UpperLimit, 46000);
    EXPECT_EQ(PlanWaypoints[2].Kind.str(), "Int");
    EXPECT_EQ(PlanWaypoints[2].Role, kRoleEnroute);
    EXPECT_FALSE(AirportPickArmed);
}

TEST_F(RouteCommandTest, AnAirwayAboveTheCruiseLevelIsReportedAndKept) {
    const struct {
        const char* lower;
        bool warned;
    } rows[] = {{"FL200", true}, {"FL180", false}};
    for (const auto& r : rows) {
        // Resets the intersections for each row. Node leaves JetLinkCount as it was, so without
        // this reset Jet would add links on top of the previous row's.
        ClearTables();
        boxes.shown.clear();
        CurrentAircraft.CruiseFL = 180;
        EastboundAirway(r.lower);
        Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture), Wp("", "EDDM", 50.0f, 12.0f, kRoleDestination)});
        MenuCreateHiAlt_Click();
        if (!r.warned) {
            EXPECT_TRUE(boxes.shown.empty()) << r.lower;
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u) << r.lower;
            EXPECT_EQ(ShownBox(boxes).text,
                      "\rILLEGAL FLIGHT PLAN FOR CURRENT AIRCRAFT!    \r\r20000 minimal altitude "
                      "required on airway UL610!    ");
        }
        // Nine waypoints either way: the warning does not undo the route.
        EXPECT_EQ(PlanLastIndex, 8) << "the route stays";
    }
}

TEST_F(RouteCommandTest, NoChainNamesTheEntryIntersection) {
    // Two separate two-node networks, A1–A2 near the departure and B1–B2 near the destination,
    // with no link joining them.
    Node(1, "A1", 50.0f, 8.5f);
    Node(2, "A2", 50.0f, 9.0f);
    Jet(1, 2, 19.3f, "UL610");
    Node(3, "B1", 50.0f, 11.8f);
    Node(4, "B2", 50.0f, 11.9f);
    Jet(3, 4, 4, "UN1");
    Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture), Wp("", "EDDM", 50.0f, 12.0f, kRoleDestination)});
    MenuCreateHiAlt_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text,
              "No airway routing possible from A1!!\rChoose different airway intersection manually!");
    // The plan keeps only its two airports.
    EXPECT_EQ(PlanLastIndex, 1);

    // An enroute waypoint at the entry intersection stays when no chain is found.
    Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture), Wp("Int", "A1", 50.0f, 8.5f, kRoleEnroute, 1, "J"),
          Wp("", "EDDM", 50.0f, 12.0f, kRoleDestination)});
    // Insertion starts at index 1, the enroute waypoint standing on the entry intersection.
    InsertionPoint = 1;
    CreateAirwayRoute("J", InsertionPoint);
    EXPECT_EQ(InsertionPoint, 1);
    EXPECT_EQ(Idents(), (std::vector<std::string>{"EDDF", "A1", "EDDM"}));
}

TEST_F(RouteCommandTest, WithoutAnEntryFixTheRebuiltPlanComesBack) {
    // A fake system service installed for this test lets it check that the busy state is cleared
    // after the failure.
    gui::FakeSystem system;
    gui::ServiceOverride<gui::SystemService> o(&gui::SetSystem, &system);
    // ClearTables left no intersections, so neither handler finds an entry fix.
    Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture), Wp("VOR", "FFM", 50.05f, 8.64f, kRoleEnroute),
          Wp("VOR", "AKU", 49.5f, 10.0f, kRoleEnroute), Wp("", "EDDM", 50.0f, 12.0f, kRoleDestination)});
    // The airway, the lower limit and the route globals set here must all come back unchanged
    // after each handler fails.
    PlanWaypoints[2].Airway = "UL607";
    PlanWaypoints[2].LowerLimit = 24500;
    RouteType = 1;
    AutoRouteKind = 3;
    for (auto handler : {MenuCreateHiAlt_Click, MenuCreateLoAlt_Click}) {
        boxes.shown.clear();
        handler();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(ShownBox(boxes).text, "No fix found within 300nm of insertion waypoint!");
        EXPECT_EQ(Idents(), (std::vector<std::string>{"EDDF", "FFM", "AKU", "EDDM"}));
        EXPECT_EQ(PlanWaypoints[2].Airway.str(), "UL607");
        EXPECT_EQ(PlanWaypoints[2].LowerLimit, 24500);
        EXPECT_EQ(RouteType, 1);
        EXPECT_EQ(AutoRouteKind, 3);
        EXPECT_FALSE(system.busy);
    }
}

TEST_F(RouteCommandTest, AnEnrouteWaypointAtTheEntryIsReplacedByTheChainsFirstIntersection) {
    EastboundAirway();
    Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture), Wp("Int", "A2", 50.0f, 9.0f, kRoleEnroute, 2, "X"),
          Wp("", "EDDM", 50.0f, 12.0f, kRoleDestination)});
    // A2 (table index 2) sits at insertion index 1. The chain starts there, moves the insertion
    // point back to 0, and puts in place of A2 the chain's own first intersection, which carries
    // no airway.
    InsertionPoint = 1;
    CreateAirwayRoute("J", InsertionPoint);
    EXPECT_EQ(InsertionPoint, 0);
    EXPECT_EQ(Idents(), (std::vector<std::string>{"EDDF", "A2", "A3", "A4", "A5", "A6", "A7", "EDDM"}));
    EXPECT_EQ(PlanWaypoints[1].Airway.str(), "");
}

TEST_F(RouteCommandTest, GapsBetweenIntersectionsAreFilled) {
    EastboundAirway();
    Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture), Wp("Int", "A1", 50.0f, 8.5f, kRoleEnroute, 1, "X"),
          Wp("Int", "A4", 50.0f, 10.0f, kRoleEnroute, 4, "X"), Wp("Int", "A7", 50.0f, 11.5f, kRoleEnroute, 7, "X"),
          Wp("", "EDDM", 50.0f, 12.0f, kRoleDestination)});
    // Selecting both jet and victor is refused with a message, and the plan stays at five
    // waypoints.
    map.checked[static_cast<int>(MapMenu::MenuJet)] = true;
    map.checked[static_cast<int>(MapMenu::MenuVictor)] = true;
    MenuAddWPs_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text,
              "Please select ONLY the airway type which you \r want to insert between existing waypoints!");
    EXPECT_EQ(PlanLastIndex, 4);

    map.checked[static_cast<int>(MapMenu::MenuVictor)] = false;
    // With jet only, the gap A1–A4 is filled with A2 and A3, and the gap A4–A7 with A5 and A6.
    MenuAddWPs_Click();
    EXPECT_EQ(Idents(), (std::vector<std::string>{"EDDF", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "EDDM"}));
    EXPECT_EQ(PlanWaypoints[4].Airway.str(), "UL610") << "the goal carries the last link's airway";
}

class NavaidRouteTest : public RouteCommandTest {
  protected:
    static void Ndb(const char* ident, float lat, float lon) {
        // NdbCount starts at -1 after ClearTables, so the first NDB goes to index 0 and the table
        // grows by one entry with each call.
        ++NdbCount;
        NdbTable.redimPreserve(NdbCount);
        NdbTable[NdbCount].Ident = ident;
        NdbTable[NdbCount].Latitude = lat;
        NdbTable[NdbCount].Longitude = lon;
    }
};

TEST_F(NavaidRouteTest, TheRadiusGrowsByFifteenOrFiftyUntilANavaidQualifies) {
    // Two NDBs ahead on a long eastbound leg, about 45 and 58 NM out: growing by 15 the search
    // meets the nearer one first (25, 40, 55), growing by 50 it meets both at 75 and takes the
    // straightest, the last found. A third near the destination completes the route.
    map.checked[static_cast<int>(MapMenu::MenuNDB)] = true;
    // Two at one spot 12 NM out fill the first 25 NM pass: of equally far ones the last found.
    const struct {
        bool greatCircle;
        const char* first;
        bool twins = false;
    } rows[] = {{false, "NEAR"}, {true, "FAR"}, {false, "TWN2", true}};
    for (const auto& r : rows) {
        // Empties the NDB table for each row, so the twins do not carry over into later rows.
        ClearTables();
        if (r.twins) {
            Ndb("TWN1", 50.02f, 8.3f);
            Ndb("TWN2", 50.02f, 8.3f);
        }
        // NEAR lies 1.17 degree east of the departure at about 50N: 1.17 × 60 × cos 50 ≈ 45 NM.
        // FAR at 9.5E lies 1.5 × 60 × cos 50 ≈ 58 NM out.
        Ndb("NEAR", 50.03f, 9.17f);
        Ndb("XX", 50.01f, 8.5f); // two letters: never used
        Ndb("FAR", 50.01f, 9.5f);
        Ndb("END", 50.02f, 11.3f);
        GreatCircleMode = r.greatCircle;
        Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture), Wp("", "EDDM", 50.0f, 12.0f, kRoleDestination)});
        MenuCreateNavaid_Click();
        EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
        ASSERT_GE(PlanLastIndex, 2);
        EXPECT_EQ(PlanWaypoints[1].Ident.str(), r.first) << (r.greatCircle ? "GC" : "rhumb");
        EXPECT_EQ(AutoRouteKind, 3);
        EXPECT_EQ(RouteType, 1);
    }
}

TEST_F(NavaidRouteTest, WithoutNavaidsTheSearchStopsWithItsMessage) {
    map.checked[static_cast<int>(MapMenu::MenuVOR)] = true;
    // A leg to 73.8W runs over 2000 NM; the same destination moved to 10E gives a short leg. Both
    // end with the same message.
    for (bool longLeg : {true, false}) {
        ClearTables();
        boxes.shown.clear();
        Plan({Wp("", "EDDF", 50.0f, 8.0f, kRoleDeparture),
              Wp("", "KJFK", 40.6f, longLeg ? -73.8f : 10.0f, kRoleDestination)});
        MenuCreateNavaid_Click();
        ASSERT_EQ(boxes.shown.size(), 1u) << (longLeg ? "over 2000 NM" : "a short leg stops at the bound");
        EXPECT_EQ(ShownBox(boxes).text, "Insufficient number of navaids to create flightplan!");
        EXPECT_EQ(PlanLastIndex, 1);
    }
    // With no navaid type selected, the handler refuses with its own message before any search,
    // using the short-leg plan left by the loop.
    map.checked[static_cast<int>(MapMenu::MenuVOR)] = false;
    boxes.shown.clear();
    MenuCreateNavaid_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text,
              "You need to have at least one of these buttons selected:\r          VOR, NDB, Intersection");
}

} // namespace
