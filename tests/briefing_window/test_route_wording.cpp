// Departure and arrival wording over a small plan on the equator: runway at 0/0 heading 090,
// so the climb-out point P lies 5 NM east and the final approach point Q 10 NM west.

#include <gtest/gtest.h>

#include <cmath>

#include "briefing/print_fp.h"
#include "briefing/route_wording.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/state/plan_table.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "tests/briefing_window/briefing_plan.h"

namespace nvx::test {
namespace {

void SetVor(long long i, const char* ident, float lat, float lon) {
    VorTable[i] = VorEntry{};
    VorTable[i].Ident = ident;
    VorTable[i].Latitude = lat;
    VorTable[i].Longitude = lon;
}

class RouteWording : public ::testing::Test {
  protected:
    RouteWording() {
        CurrentAircraft = AircraftType{};
        CurrentAircraft.ApproachSpeed = 120;
        DepartureMagVar = 10;
        DestinationMagVar = -5;
        P = ProjectPosition(0, 0, 90, 5);
        // DEF lies 4.2 NM east and 0.6 NM south of P; GHI far away.
        VorTable.redim(1);
        VorCount = 1;
        SetVor(0, "GHI", 3, 3);
        SetVor(1, "DEF", P.Lat - 0.01f, P.Lon + 0.07f);
        Plan(Wpt("VOR", "ABC", 0, 0.15f), Wpt("VOR", "LST", 0.02f, -0.6f));
    }
    // departure airport, waypoint 1, last enroute waypoint, destination at 0/0
    void Plan(const PlanWaypoint& first, const PlanWaypoint& last) {
        PlanWaypoints[0] = Wpt("", "DEP", 0, 0);
        PlanWaypoints[1] = first;
        PlanWaypoints[2] = last;
        PlanWaypoints[3] = Wpt("", "DST", 0, 0);
        PlanLastIndex = 3;
    }
    std::string Departure(WordingVariant v = WordingVariant::Briefing) {
        auto w = WordDeparture(0, 0, 90, v);
        return w ? w->Sentence : "<none>";
    }
    GeoPoint P;
};

TEST(RouteFigures, WholeAndDmeFigures) {
    EXPECT_EQ(WholeFigure(47.9), "47");
    EXPECT_EQ(WholeFigure(360), "360");
    EXPECT_EQ(WholeFigure(0.7), "0");
    EXPECT_EQ(DmeFigure(0.4), "0.4");
    EXPECT_EQ(DmeFigure(4.2), "4.2");
    EXPECT_EQ(DmeFigure(12.0), "12.0");
}

TEST_F(RouteWording, OnTrackNamesTheWaypointTwiceAndTheCourseFromTheRunway) {
    EXPECT_EQ(Departure(), "On track 90\xB0 ABC to ABC VOR");
    // A plan without enroute waypoints: waypoint 1 is the destination with its blank kind.
    PlanWaypoints[1] = Wpt("", "DST", 0, 0.1f);
    PlanLastIndex = 1;
    EXPECT_EQ(Departure(), "On track 90\xB0 DST to DST ");
}

TEST_F(RouteWording, OnTrackHoldsUpToFiveMilesFromTheClimbOutPoint) {
    // The last float longitude still within 5.0 NM of P, and the first one beyond.
    float lon = P.Lon + 5.0f / 60;
    while (RhumbDistance(P.Lat, P.Lon, 0, lon) > 5) lon = std::nextafter(lon, 0.0f);
    while (RhumbDistance(P.Lat, P.Lon, 0, std::nextafter(lon, 1.0f)) <= 5) lon = std::nextafter(lon, 1.0f);
    PlanWaypoints[1] = Wpt("VOR", "ABC", 0, lon);
    EXPECT_TRUE(WordDeparture(0, 0, 90, WordingVariant::Briefing)->OnTrack);
    PlanWaypoints[1] = Wpt("VOR", "ABC", 0, std::nextafter(lon, 1.0f));
    EXPECT_FALSE(WordDeparture(0, 0, 90, WordingVariant::Briefing)->OnTrack);
}

TEST_F(RouteWording, TurnCaseJoinsByKind) {
    // Waypoint 30 NM east, 3 NM north: less than 20 degrees off the runway, so the roll-out point
    // is P itself and the bearing from the waypoint to it is 264 true, 254 magnetic.
    const std::string climb = "Climb straight ahead until crossing DEF R-278 (DEF 4.2DME), turn left";
    struct Case {
        const char* kind;
        std::string tail;
    } cases[] = {
        {"VOR", ", intercept WP1 R-254 inbound towards WP1 VOR"},
        {"NDB", ", 74\xB0 track to WP1 NDB"},
        {"Fix", ", 74\xB0 toward WP1 Fix"},
        {"Int", ", 74\xB0 toward WP1 Intersection"},
        {"Uwp", ""},
        {"vor", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        PlanWaypoints[1] = Wpt(c.kind, " WP1 ", 0.05f, P.Lon + 0.5f);
        EXPECT_EQ(Departure(), climb + c.tail) << c.kind;
    }
    auto printed = WordDeparture(0, 0, 90, WordingVariant::Printed);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->ClimbText, "climb straight ahead until crossing DEF R-278 (DEF 4.2DME), ");
    EXPECT_EQ(printed->TurnText, "turn left");
}

TEST_F(RouteWording, NearestVorTiesGoToTheEarlierEntryAndAnEmptyTableNamesNone) {
    SetVor(0, "NTH", 0.1f, 0);
    SetVor(1, "STH", -0.1f, 0);
    EXPECT_EQ(FindNearestVorTo(0, 0, WordingVariant::Briefing)->Ident.substr(0, 3), "NTH");
    EXPECT_EQ(FindNearestVorTo(0, 0, WordingVariant::Printed)->Ident.substr(0, 3), "NTH");
    VorCount = 0; // one entry
    auto only = FindNearestVorTo(0, 0.1f, WordingVariant::Briefing);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->Ident, "NTH       ");
    EXPECT_NEAR(only->Distance, std::hypot(6.0, 6.0), 0.05);
    EXPECT_NEAR(only->Radial, 135, 0.5);
    VorTable.redim(-1);
    VorCount = -1;
    EXPECT_FALSE(FindNearestVorTo(0, 0, WordingVariant::Briefing));
    // No VOR to cross: no climb text instead of a made-up one; the turn is still worded.
    PlanWaypoints[1] = Wpt("VOR", "ABC", 0.05f, P.Lon + 0.5f);
    auto noVor = WordDeparture(0, 0, 90, WordingVariant::Briefing);
    ASSERT_TRUE(noVor);
    EXPECT_FALSE(noVor->Vor);
    EXPECT_EQ(noVor->Sentence.rfind("turn left, intercept ABC R-", 0), 0u) << noVor->Sentence;
}

TEST_F(RouteWording, ArrivalStraightInAndTurnWithTheFinalText) {
    const GeoPoint Q = ProjectPositionBack(0, 0, 90, 10);
    // The last float longitude within 10.0 NM west of Q still flies straight in.
    float lon = Q.Lon - 10.0f / 60;
    while (RhumbDistance(Q.Lat, Q.Lon, 0, lon) > 10) lon = std::nextafter(lon, 0.0f);
    while (RhumbDistance(Q.Lat, Q.Lon, 0, std::nextafter(lon, -1.0f)) <= 10) lon = std::nextafter(lon, -1.0f);
    PlanWaypoints[2] = Wpt("VOR", "LST", 0, lon);
    EXPECT_EQ(WordArrival(0, " 09L ", 0, 0, 90, WordingVariant::Briefing)->Sentence, "Fly straight in Rwy 09L");
    PlanWaypoints[2] = Wpt("VOR", "LST", 0, std::nextafter(lon, -1.0f));
    EXPECT_FALSE(WordArrival(0, "09L", 0, 0, 90, WordingVariant::Briefing)->StraightIn);

    // 26 NM before Q, 1.2 NM north: no turn arc, course 092.6 true, 097 magnetic.
    PlanWaypoints[2] = Wpt("VOR", "LST", 0.02f, -0.6f);
    const std::string head = "leave VOR LST heading 97\xB0; after 26nm  turn left";
    struct Case {
        float ils;
        WordingVariant variant;
        std::string tail;
    } cases[] = {
        {110.3f, WordingVariant::Briefing, " until intercepting localizer"},
        {100.0f, WordingVariant::Briefing, " to final fix "},
        {0.0f, WordingVariant::Briefing, " to final fix "},
        {110.3f, WordingVariant::Printed, " until intercepting localizer"},
        {100.0f, WordingVariant::Printed, " to final fix"},
    };
    for (const Case& c : cases) {
        auto w = WordArrival(c.ils, "09L", 0, 0, 90, c.variant);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Sentence, head + c.tail) << c.ils;
    }
}

TEST_F(RouteWording, ArrivalWithoutEnrouteWaypointsLeavesTheDepartureAirport) {
    PlanWaypoints[0] = Wpt("", "DEP", 0.5f, -0.5f);
    PlanWaypoints[1] = Wpt("", "DST", 0, 0);
    PlanLastIndex = 1;
    auto w = WordArrival(0, "09L", 0, 0, 90, WordingVariant::Briefing);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Sentence.rfind("leave  DEP heading ", 0), 0u) << w->Sentence;
    EXPECT_TRUE(w->Sentence.ends_with("nm  turn left to final fix ")) << w->Sentence;
    // An unfiled plan gives no sentence rather than reading outside it.
    PlanLastIndex = 0;
    EXPECT_FALSE(WordArrival(0, "09L", 0, 0, 90, WordingVariant::Briefing));
    EXPECT_FALSE(WordDeparture(0, 0, 90, WordingVariant::Briefing));
}

TEST_F(RouteWording, PrintedBlocksPutRuleHeadingAndLines) {
    AirportTable.redim(-1); // no destination airport to look an ILS up in
    gui::RecordingSurface page;
    gui::SetPrinter(&page);
    page.SetCurrentY(1000);
    PlanWaypoints[1] = Wpt("NDB", "WP1", 0.05f, P.Lon + 0.5f);
    PrintFP window;
    window.DescribeDeparture("09 ", 0, 0, 90);
    window.DescribeArrival("27", 0, 0, 90, "");
    gui::SetPrinter(nullptr);
    // The printout keeps the VOR its departure climb crosses.
    EXPECT_EQ(window.NearestVorIdent, "DEF       ");
    EXPECT_EQ(window.NearestVorRadial, WordDeparture(0, 0, 90, WordingVariant::Printed)->Vor->Radial);
    std::vector<std::string> lines;
    for (const auto& c : page.CallsOf("Print")) lines.push_back(c.text);
    const std::vector<std::string> expected = {
        "   Departure for Rwy 09 ",
        "   climb straight ahead until crossing DEF R-278 (DEF 4.2DME), ",
        "   turn left, 74\xB0 track to WP1 NDB",
        "   Arrival for Rwy 27",
        "   leave VOR LST heading 97\xB0; after 26nm  turn left to final fix",
        "",
    };
    EXPECT_EQ(lines, expected);
    const auto rules = page.CallsOf("Line");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].args[0], 510);
    EXPECT_EQ(rules[0].args[1], 1100);
    EXPECT_EQ(rules[0].args[2], 7020);
}

} // namespace
} // namespace nvx::test
