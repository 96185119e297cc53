// The high altitude, low altitude and navaid route commands through their menu handlers on the
// sample worlds as the program loads them (made and imported by the tools, their database,
// settings and aircraft read): routes between real airports along the airways named on them, routes
// a pilot would fly (not much longer than the direct distance) on the region and the world
// samples, and commands that fail leaving the plan exactly as the user had it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/aircraft_list.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "planning/airway_routes.h"
#include "planning/plan_file.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "render/map_target.h"
#include "tests/support/message_boxes.h"
#include "tests/support/sample_world_plan.h"

using namespace nvx;

namespace {

// Message boxes that also note whether the busy pointer was still up when each was shown.
class BoxesSeeingThePointer : public gui::FakeMessageBoxes {
  public:
    explicit BoxesSeeingThePointer(const gui::FakeSystem& system) : system_(system) {}
    int Show(std::string_view text, int style, std::string_view title) override {
        busyAtShow.push_back(system_.busy);
        return FakeMessageBoxes::Show(text, style, title);
    }
    std::vector<bool> busyAtShow;

  private:
    const gui::FakeSystem& system_;
};

int32_t AirportIndex(const std::string& ident) {
    for (int32_t i = 0; i <= AirportCount; ++i)
        if (rt::Trim(AirportTable[i].Ident.str()) == ident) return i;
    return -1;
}

// Every field of waypoints 0..PlanLastIndex, with the plan's counts and route values.
std::string PlanDump() {
    std::ostringstream out;
    out << PlanLastIndex << ' ' << SidPointsInPlan << ' ' << StarPointsInPlan << ' ' << InsertionPoint << ' '
        << int(RouteType) << ' ' << AutoRouteKind << '\n';
    for (int32_t i = 0; i <= PlanLastIndex; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        out << w.Kind.raw() << '|' << w.Ident.raw() << '|' << w.Name.raw() << '|' << w.Airway.raw() << '|'
            << w.UpperLimit << '|' << w.LowerLimit << '|' << w.Frequency << '|' << w.Latitude << '|' << w.Longitude
            << '|' << w.LegDistance << '|' << w.MagVar << '|' << w.LegCourse << '|' << w.LegTime << '|'
            << w.TableIndex << '|' << w.AirwayClass.raw() << '|' << int(w.Role) << '\n';
    }
    return out.str();
}

bool Warning(const std::string& text) {
    return text.rfind("\rILLEGAL FLIGHT PLAN FOR CURRENT AIRCRAFT!", 0) == 0;
}

// The plan's legs summed, departure to destination.
double RouteNm() {
    double nm = 0;
    for (int32_t k = 1; k <= PlanLastIndex; ++k) nm += PlanWaypoints[k].LegDistance;
    return nm;
}

// A route command as the user picks it from the menu, and how much longer than the direct
// distance its route may be.
struct RouteCommand {
    const char* name;
    std::function<void()> handler;
    double maxRatio;
};

const RouteCommand kHigh{"high", MenuCreateHiAlt_Click, 1.5};
const RouteCommand kLow{"low", MenuCreateLoAlt_Click, 1.5};
const RouteCommand kNavaid{"navaid", MenuCreateNavaid_Click, 1.3};

// The region's large airports; both samples have them.
const char* const kLargeAirports[] = {"EDDF", "LSZH", "LOWW", "EDDM", "EGLL", "LFPG",
                                      "EHAM", "LKPR", "EDDH", "LIMC"};

class RouteCommandsOnTheSampleWorld : public ::testing::Test {
  protected:
    // The sample the run command prepares.
    virtual const char* Size() const { return "region"; }

    void SetUp() override {
        if (!testsupport::ToolBuilt("nvx-sampleworld") || !testsupport::ToolBuilt("nvx-import"))
            GTEST_SKIP() << "the sample world tools are not built";
        ASSERT_TRUE(testsupport::LoadSampleWorld(Size(), world.path()));
        ReadIni();
        LoadAircraftList();
        SetupWaypointTable();
        for (MapMenu m : {MapMenu::MenuVOR, MapMenu::MenuNDB, MapMenu::MenuIntersection})
            map.checked[static_cast<int>(m)] = true;
    }
    void TearDown() override { rt::SetAppPathForTesting(""); }

    // The departure and destination picked as the user picks them: the two-point plan is filed.
    void File(const std::string& from, const std::string& to) {
        NewPlan();
        DepartureAirportIndex = AirportIndex(from);
        DestinationAirportIndex = AirportIndex(to);
        ASSERT_GE(DepartureAirportIndex, 0) << from;
        ASSERT_GE(DestinationAirportIndex, 0) << to;
        SetDeparture();
        SetDestination();
        ASSERT_EQ(PlanLastIndex, 1);
    }

    // Each command from each airport to each other one (both ways: the entry and exit rules
    // differ at the two ends) inserts a route at most the command's ratio longer than direct.
    void ExpectRoutesCloseToDirect(const std::vector<std::string>& airports,
                                   const std::vector<RouteCommand>& commands) {
        for (const std::string& from : airports)
            for (const std::string& to : airports) {
                if (from == to) continue;
                for (const auto& c : commands) {
                    const std::string route = from + "-" + to + " " + c.name;
                    File(from, to);
                    boxes.shown.clear();
                    c.handler();
                    for (const auto& b : boxes.shown) EXPECT_TRUE(Warning(b.text)) << route << ": " << b.text;
                    EXPECT_GT(PlanLastIndex, 1) << route << ": no route inserted";
                    const PlanWaypoint& dep = PlanWaypoints[0];
                    const PlanWaypoint& dest = PlanWaypoints[PlanLastIndex];
                    const double direct =
                        GreatCircleDistance(dep.Latitude, dep.Longitude, dest.Latitude, dest.Longitude);
                    EXPECT_LE(RouteNm(), c.maxRatio * direct)
                        << route << ": " << RouteNm() << " NM for " << direct << " NM direct";
                }
            }
    }

    QTemporaryDir world;
    gui::FakeSystem system;
    BoxesSeeingThePointer boxes{system};
    gui::ServiceOverride<gui::MessageBoxService> boxesOverride{&gui::SetMessageBoxes, &boxes};
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
    TestMapView map;
    TestPlanView planView;
};

TEST_F(RouteCommandsOnTheSampleWorld, EachCommandInsertsARouteBetweenRealAirports) {
    const struct {
        const char* from;
        const char* to;
    } pairs[] = {{"EDDF", "LOWW"}, {"EDDF", "LSZH"}, {"EGLL", "LFPG"}};
    const struct {
        const char* name;
        std::function<void()> handler;
        const char* airwayClass; // "" for the navaid route
        uint8_t routeType;
        int16_t autoRouteKind;
    } commands[] = {{"high", MenuCreateHiAlt_Click, "J", 3, 1},
                    {"low", MenuCreateLoAlt_Click, "V", 2, 2},
                    {"navaid", MenuCreateNavaid_Click, "", 1, 3}};
    for (const auto& p : pairs)
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(p.from) + "-" + p.to + " " + c.name);
            File(p.from, p.to);
            boxes.shown.clear();
            c.handler();
            for (const auto& b : boxes.shown) EXPECT_TRUE(Warning(b.text)) << b.text; // a cruise level warning at most
            ASSERT_GT(PlanLastIndex, 1) << "no route inserted";
            EXPECT_EQ(rt::Trim(PlanWaypoints[0].Ident.str()), p.from);
            EXPECT_EQ(rt::Trim(PlanWaypoints[PlanLastIndex].Ident.str()), p.to);
            EXPECT_EQ(PlanWaypoints[PlanLastIndex].Role, kRoleDestination);
            EXPECT_EQ(RouteType, c.routeType);
            EXPECT_EQ(AutoRouteKind, c.autoRouteKind);
            EXPECT_FALSE(system.busy);
            EXPECT_EQ(system.busyShape, gui::BusyShape::ArrowHourglass);

            const bool victor = std::string(c.airwayClass) == "V";
            for (int32_t k = 1; k < PlanLastIndex; ++k) {
                const PlanWaypoint& w = PlanWaypoints[k];
                const std::string kind = rt::Trim(w.Kind.str());
                // Each inserted point is the table entry it names.
                std::string tableIdent;
                if (kind == "Int") tableIdent = IntersectionTable[w.TableIndex].Ident.str();
                else if (kind == "VOR") tableIdent = VorTable[w.TableIndex].Ident.str();
                else if (kind == "NDB") tableIdent = NdbTable[w.TableIndex].Ident.str();
                EXPECT_EQ(rt::Trim(tableIdent), rt::Trim(w.Ident.str())) << "waypoint " << k << " " << kind;
                if (*c.airwayClass == '\0') continue;
                ASSERT_EQ(kind, "Int") << "waypoint " << k;
                EXPECT_NE(w.AirwayClass.str(), "") << "waypoint " << k;
                if (k == 1) continue;
                // Joined to the one before by the airway named on it, along links of the class.
                const IntersectionEntry& prev = IntersectionTable[PlanWaypoints[k - 1].TableIndex];
                const auto& links = victor ? prev.VictorLinks : prev.JetLinks;
                bool joined = false;
                for (int n = 1; n <= (victor ? prev.VictorLinkCount : prev.JetLinkCount); ++n)
                    joined |= links[n].NeighbourId == w.TableIndex &&
                              rt::Trim(links[n].Airway.str()) == rt::Trim(w.Airway.str());
                EXPECT_TRUE(joined) << rt::Trim(prev.Ident.str()) << " to " << rt::Trim(w.Ident.str()) << " by "
                                    << rt::Trim(w.Airway.str());
            }
        }
}

TEST_F(RouteCommandsOnTheSampleWorld, RoutesBetweenLargeAirportsStayCloseToTheDirectDistance) {
    ExpectRoutesCloseToDirect({std::begin(kLargeAirports), std::end(kLargeAirports)}, {kHigh, kLow, kNavaid});
}

TEST_F(RouteCommandsOnTheSampleWorld, AFailingCommandLeavesThePlanAsItWas) {
    // The user's plan: a low altitude route from Heathrow to Gatwick. On this world the high
    // altitude command finds only its entry intersection inside the exit radius and no chain.
    File("EGLL", "EGKK");
    MenuCreateLoAlt_Click();
    ASSERT_GT(PlanLastIndex, 2);
    const std::string planFile = PlanFileText();
    const std::string plan = PlanDump();

    boxes.shown.clear();
    boxes.busyAtShow.clear();
    MenuCreateHiAlt_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text.rfind("No airway routing possible from ", 0), 0u) << ShownBox(boxes).text;
    EXPECT_FALSE(boxes.busyAtShow[0]) << "the busy pointer goes before the message";
    EXPECT_EQ(system.busyShape, gui::BusyShape::ArrowHourglass);
    EXPECT_EQ(PlanDump(), plan);
    EXPECT_EQ(PlanFileText(), planFile);

    // The navaid command with no navaid layer shown fails after the rebuild has run.
    for (MapMenu m : {MapMenu::MenuVOR, MapMenu::MenuNDB, MapMenu::MenuIntersection})
        map.checked[static_cast<int>(m)] = false;
    boxes.shown.clear();
    MenuCreateNavaid_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text,
              "You need to have at least one of these buttons selected:\r          VOR, NDB, Intersection");
    EXPECT_EQ(PlanDump(), plan);
    EXPECT_EQ(PlanFileText(), planFile);
}

// The world sample: the airway routes of the region and one across North America.
class RouteCommandsOnTheWorldSample : public RouteCommandsOnTheSampleWorld {
  protected:
    const char* Size() const override { return "world"; }
};

TEST_F(RouteCommandsOnTheWorldSample, AirwayRoutesStayCloseToTheDirectDistance) {
    ExpectRoutesCloseToDirect({std::begin(kLargeAirports), std::end(kLargeAirports)}, {kHigh, kLow});
    ExpectRoutesCloseToDirect({"KJFK", "KLAX"}, {kHigh});
}

} // namespace
