// End to end with the stand-in simulator: a filed plan flown waypoint by waypoint on the autopilot
// heading, the landing after UTC midnight recognised and logged, the plan rows filled.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "planning/plan_table.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "simlink/autopilot.h"
#include "simlink/flight_progress.h"
#include "simlink/gps_view.h"
#include "simlink/live_link.h"
#include "simlink/sim_state.h"
#include "tests/simlink/live_fixture.h"

namespace simlink::flight {
namespace {

using namespace nvx;

TEST(ProgressFlight, APlanIsFlownOnTheAutopilotHeadingUntilTheLanding) {
  nvx::TestMapView view;
  TestPlanView plan;
  FakeLiveWindow win;
  gui::FakeMessageBoxes boxes;
  gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
  gui::FakeSystem system;
  gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
  SetLiveWindow(&win);
  SetGpsLineWriter([](std::string_view, double, double, int32_t, int32_t, bool) {});
  ZoomLevel = 9;
  MapScale = ZoomTable[ZoomLevel].Scale;
  SimConnected = SimLinkOpen = ReplayMode = false;
  AirportTable.redim(-1);
  AirportCount = -1;
  DestinationAirportIndex = -1;
  simlink::UpdateFlightProgress = [] { flight::UpdateFlightProgress(); };
  simlink::ShowTargetWaypoint = [] { flight::ShowTargetWaypoint(); };
  int logged = 0;
  AutologChecked = [] { return true; };
  WriteLogbookEntry = [&] { ++logged; };

  // Departure, two turns, the destination at the stand-in's landing point.
  const float pts[][2] = {{47.0f, 8.0f}, {47.0f, 8.25f}, {47.12f, 8.4f}, {47.2f, 8.6f}};
  const char* ids[] = {"LSZA", "ALPHA", "BRAVO", "LSZB"};
  for (int i = 0; i < 4; ++i) {
    PlanWaypoint w;
    w.Kind = i == 0 || i == 3 ? "" : "Int";
    w.Ident = ids[i];
    w.Latitude = pts[i][0];
    w.Longitude = pts[i][1];
    if (i > 0) {
      w.LegDistance = static_cast<float>(RhumbDistance(pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1]));
      w.LegCourse = RhumbCourse(pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1]);
      w.LegTime = w.LegDistance / 180 * 60;
    }
    PlanWaypoints[i] = w;
  }
  PlanLastIndex = 3;
  FlightPlanFiled = true;
  ResetFlightProgress();
  ActiveWaypointIndex = 1;
  TurnAnticipationDistance = 0;
  flight::Progress = {};
  Autopilot = {};
  plan.grid.SetCols(11);
  plan.grid.SetRows(5);
  plan.grid.SetWidth(9100);
  GpsPage = 1;

  PeerHarness h;
  simpeer::Scenario s;
  std::string error;
  ASSERT_TRUE(simpeer::ParseScenario("start 47.0 8.0 1000 90 5\ncruise 4000 180\nland 47.2 8.6 1200\n"
                                     "tank 100 200\nutc 23:55:00\n",
                                     s, error))
      << error;
  simpeer::Flight flight(h.peer, s);
  MenuLocal_Click();
  ASSERT_TRUE(SimConnected);
  cmdAutoHdg_Click();  // engaged on the present heading, then steered
  ASSERT_TRUE(win.autopilotTimer);

  std::set<int> headings;
  int writes = 0;
  bool handedOver = false;
  for (int tick = 0; tick < 3000 && logged == 0; ++tick) {
    flight.Advance(2);
    tmGPS_Timer();
    const uint16_t before = h.peer.PeekU16(0x07CC);
    h.peer.PokeU16(0x07CC, 0x7777);
    if (win.autopilotTimer) tmAutoPilot_Timer();
    const uint16_t after = h.peer.PeekU16(0x07CC);
    if (after != 0x7777) {
      ++writes;
      headings.insert(static_cast<int>(std::lround(static_cast<int16_t>(after) * 360.0 / 65536 + 360)) % 360);
    } else {
      h.peer.PokeU16(0x07CC, before);
    }
    // The destination is active: the pilot takes over for the landing.
    if (!handedOver && ActiveWaypointIndex == PlanLastIndex) {
      handedOver = true;
      cmdAutoHdg_Click();
      h.peer.PokeU32(0x07BC, 0);
    }
  }
  MenuLocal_Click();

  EXPECT_TRUE(handedOver) << flight.Describe();
  EXPECT_EQ(logged, 1) << flight.Describe();
  ASSERT_EQ(PassedWaypoints.size(), 2u);
  EXPECT_EQ(rt::Trim(PassedWaypoints[0].Ident), "ALPHA");
  EXPECT_EQ(rt::Trim(PassedWaypoints[1].Ident), "BRAVO");
  EXPECT_EQ(ActiveWaypointIndex, PlanLastIndex);
  EXPECT_FLOAT_EQ(TakeoffTime, 0);
  EXPECT_GT(MaxAltitude, 3500);
  // Three legs, three courses steered.
  EXPECT_GE(headings.size(), 3u);
  EXPECT_GT(writes, 3);
  for (int row : {2, 3, 4}) EXPECT_FALSE(plan.grid.TextMatrix(row, 7).empty()) << row;
  EXPECT_EQ(plan.grid.TextMatrix(4, 7).substr(0, 2), "00") << "landed after midnight";

  SetLiveWindow(nullptr);
  SetGpsLineWriter(nullptr);
  AutologChecked = nullptr;
  WriteLogbookEntry = nullptr;
  simlink::UpdateFlightProgress = nullptr;
  simlink::ShowTargetWaypoint = nullptr;
  FlightPlanFiled = false;
  PlanLastIndex = 0;
}

}  // namespace
}  // namespace simlink::flight
