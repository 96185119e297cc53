// Autopilot heading steering, the direct-to target display and the map clicks that reach the
// simulator, against the stand-in peer's offset table.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "render/map_target.h"
#include "simlink/autopilot.h"
#include "simlink/flight_progress.h"
#include "simlink/gps_view.h"
#include "simlink/live_link.h"
#include "simlink/sim_values.h"
#include "tests/simlink/fake_gps.h"
#include "tests/simlink/live_fixture.h"
#include "tests/simlink/peer_transport.h"

namespace simlink::flight {
namespace {

using namespace nvx;

// Written into the autopilot heading word before each check, so finding it unchanged afterwards
// proves that no write took place.
constexpr uint16_t kSentinel = 0x7777;

// Each test starts with the link opened through the in-process peer, the fake window and GPS
// installed, and the autopilot, progress and direct-to state cleared. The aircraft sits at 47 N 8
// E with a magnetic heading of 270.4 and no variation or wind correction.
struct Steering : ::testing::Test {
  PeerTransport t;
  FakeLiveWindow win;
  FakeGps gps;
  bool skip = false;

  void SetUp() override {
    SetLinkTransport(&t);
    IpcResult r;
    Link().FSUIPC_ResetHandles();
    ASSERT_TRUE(Link().FSUIPC_Open(0, r));
    SetLiveWindow(&win);
    SetGpsView(&gps);
    SetGpsLineWriter([](std::string_view, double, double, int32_t, int32_t, bool) {});
    // The hook reports a pending skip once and clears it, so a single request suppresses exactly
    // one tick.
    ConsumeSkipAutopilotTick = [this] {
      const bool s = skip;
      skip = false;
      return s;
    };
    Autopilot = {};
    flight::Progress = {};
    FlightPlanFiled = false;
    DirectToMode = false;
    DirectToPoint.Lat = kNoDirectTo;
    AircraftLat = 47;
    AircraftLon = 8;
    SimMagVar = 0;
    WindCorrectionAngle = 0;
    // The fraction is deliberate: the AutoHdg button test expects 270, so the present heading is
    // held without its fraction.
    AircraftHeadingMag = 270.4f;
    Poke(kSentinel);
  }
  void TearDown() override {
    SetLiveWindow(nullptr);
    SetGpsView(nullptr);
    SetGpsLineWriter(nullptr);
    ConsumeSkipAutopilotTick = nullptr;
    SetLinkTransport(nullptr);
    DirectToMode = false;
  }
  // 0x07CC is the peer offset the autopilot heading word lives at; Poke and ApWord are its two
  // sides.
  void Poke(uint16_t v) { t.peer.PokeU16(0x07CC, v); }
  uint16_t ApWord() const { return t.peer.PeekU16(0x07CC); }
  // Degrees of the heading the autopilot holds, folded into 0..360.
  double ApHeading() const {
    // The word is a signed fraction of a full turn. For example, 0xC000 read as int16 is -16384,
    // which gives -90 degrees and folds to 270. A stored 365 wraps the same way and reads back as
    // 5.
    double h = static_cast<int16_t>(ApWord()) * 360.0 / 65536;
    return h < 0 ? h + 360 : h;
  }
  // One degree of latitude is 60 NM, so the point lies nmNorth miles due north at a true course of
  // 360.
  void PointAt(double nmNorth) {
    DirectToMode = true;
    DirectToPoint = {static_cast<float>(AircraftLat + nmNorth / 60), AircraftLon};
  }
};

TEST_F(Steering, HeadingWithWindCorrectionIsWrittenOnceAndNotInsideOneMile) {
  SimMagVar = 1;             // course 360 true is 359 magnetic
  WindCorrectionAngle = 6;   // 365, sent as it is
  PointAt(10);
  // Course 359 magnetic plus the 6 degree correction gives 365. This is kept unfolded in
  // LastApHeading, while the word written to the peer folds to 5.
  tmAutoPilot_Timer();
  EXPECT_FLOAT_EQ(Autopilot.LastApHeading, 365);
  EXPECT_NEAR(ApHeading(), 5, 0.01);

  // The heading 365 has not changed, so the second tick must leave the freshly poked sentinel
  // alone.
  Poke(kSentinel);
  tmAutoPilot_Timer();
  EXPECT_EQ(ApWord(), kSentinel) << "the same heading is not written again";

  // The correction changes to 2 so that a write would now differ (361). The unchanged sentinel
  // therefore comes from the 1 NM gate, not from the same-heading check.
  WindCorrectionAngle = 2;
  PointAt(0.9);
  tmAutoPilot_Timer();
  EXPECT_EQ(ApWord(), kSentinel) << "no write within 1 NM";

  // A request of the map to skip the tick: nothing, then the next tick writes.
  PointAt(10);
  skip = true;
  tmAutoPilot_Timer();
  EXPECT_EQ(ApWord(), kSentinel);
  tmAutoPilot_Timer();
  // After the skipped tick, 359 + 2 = 361 is written and folds to 1.
  EXPECT_NEAR(ApHeading(), 1, 0.01);
}

TEST_F(Steering, NothingWithoutPlanOrPointAndAZeroHeadingIsNotSent) {
  tmAutoPilot_Timer();
  EXPECT_EQ(ApWord(), kSentinel);
  DirectToMode = true;  // no point picked yet
  tmAutoPilot_Timer();
  EXPECT_EQ(ApWord(), kSentinel);
  // The tick leaves the hold index at 1 even though no steering happened.
  EXPECT_EQ(Autopilot.HoldPointIndex, 1);
}

// The hold points are measured from 47 N 8 E. Point 13 at 0.6 NM keeps the index, and at 0.4 NM it
// advances. Point 14 lies 0.4 minutes of longitude east, about 0.27 NM at 47 N, so it is passed at
// once and the index wraps back to 1.
TEST_F(Steering, HoldAdvancesAtHalfAMileWrapsAndGivesWayToDirectTo) {
  FlightPlanFiled = true;
  PlanLastIndex = 1;
  ActiveWaypointIndex = 1;
  PlanWaypoints[0].Latitude = 46;
  PlanWaypoints[0].Longitude = 8;
  PlanWaypoints[1].Latitude = 48;
  PlanWaypoints[1].Longitude = 8;
  flight::Progress.Holding = true;
  Autopilot.HoldPointIndex = 13;
  ProcPoints[13] = {AircraftLat + 0.6f / 60, AircraftLon};  // 0.6 NM: still flown to
  ProcPoints[14] = {AircraftLat, AircraftLon + 0.4f / 60};
  tmAutoPilot_Timer();
  EXPECT_EQ(Autopilot.HoldPointIndex, 13);
  ProcPoints[13] = {AircraftLat + 0.4f / 60, AircraftLon};
  tmAutoPilot_Timer();
  EXPECT_EQ(Autopilot.HoldPointIndex, 14);
  tmAutoPilot_Timer();
  EXPECT_EQ(Autopilot.HoldPointIndex, 1);

  // Direct-to wins over the hold: a point due east.
  ProcPoints[1] = {AircraftLat + 0.1f, AircraftLon};
  DirectToMode = true;
  DirectToPoint = {AircraftLat, AircraftLon + 0.5f};
  tmAutoPilot_Timer();
  EXPECT_NEAR(ApHeading(), 90, 1);
  // TearDown does not reset these plan globals, so the test clears them itself.
  FlightPlanFiled = false;
  PlanLastIndex = 0;
}

TEST_F(Steering, TheTwoButtonsAreExclusive) {
  FlightPlanFiled = true;
  cmdAutoHdg_Click();
  EXPECT_EQ(gps.Color(GpsButton::cmdAutoHdg), kGpsGreen);
  EXPECT_TRUE(win.autopilotTimer);
  EXPECT_EQ(GpsPage, 1);
  // The first click writes the present 270.4 as 270.
  EXPECT_NEAR(ApHeading(), 270, 0.01);  // first keeps the present heading
  // Switching AutoHdg on also puts a nonzero value at 0x07BC.
  EXPECT_NE(t.peer.PeekU32(0x07BC), 0u);

  cmdDirTo_Click();
  EXPECT_EQ(gps.Color(GpsButton::cmdAutoHdg), kGpsRed);
  EXPECT_EQ(gps.Color(GpsButton::cmdDirTo), kGpsGreen);
  EXPECT_TRUE(DirectToMode);
  EXPECT_EQ(DirectToPoint.Lat, kNoDirectTo);

  // A second click on the active direct-to button switches it off, and the autopilot timer stops
  // with it.
  cmdDirTo_Click();
  EXPECT_FALSE(DirectToMode);
  EXPECT_FALSE(win.autopilotTimer);
  EXPECT_EQ(GpsPage, 1) << "a filed plan keeps the waypoint page";

  // Without a plan switching AutoHdg off goes back to the general page; on, nothing is steered.
  FlightPlanFiled = false;
  cmdAutoHdg_Click();
  EXPECT_FALSE(win.autopilotTimer);
  cmdAutoHdg_Click();
  EXPECT_EQ(GpsPage, 0);
  EXPECT_EQ(gps.Color(GpsButton::cmdGen), kGpsGreen);
  EXPECT_EQ(gps.Color(GpsButton::cmdWP), kGpsRed);
}

// The display is checked just outside and just inside 1 NM. Only the 0.99 NM pass ends direct-to,
// stops the timer and turns the button red.
TEST_F(Steering, TargetDisplayEndsDirectToWithinOneMile) {
  GpsPage = 1;
  for (double nm : {1.01, 0.99}) {
    DirectToMode = true;
    win.autopilotTimer = true;
    gps.colors[static_cast<int>(GpsButton::cmdDirTo)] = kGpsGreen;
    PointAt(nm);
    DirectToMode = true;
    ShowTargetWaypoint();
    const bool arrived = nm < 1;
    EXPECT_EQ(DirectToMode, !arrived) << nm;
    EXPECT_EQ(win.autopilotTimer, !arrived) << nm;
    EXPECT_EQ(gps.Color(GpsButton::cmdDirTo), arrived ? kGpsRed : kGpsGreen) << nm;
  }
  // Arrival without a filed plan leaves the waypoint page for page 0.
  EXPECT_EQ(GpsPage, 0) << "no plan: back to the general page";
}

// The needle centres at 1150 and moves in steps of 25. A change of 0.01 past 5 already moves it
// one step further, while -0.1 still stays centred.
TEST(TargetNeedle, RoundsTheOffsetInSteps) {
  struct Case {
    float offset;
    int x;
  } cases[] = {{0, 1150}, {5, 1825}, {5.01f, 1850}, {-5, 475}, {-5.01f, 450}, {1, 1300}, {-0.1f, 1150}};
  for (const Case& c : cases) EXPECT_EQ(TargetNeedleX(c.offset), c.x) << c.offset;
}

// redim takes the upper index, so VorTable holds two entries and NdbTable one. The counts mirror
// that upper index, with -1 meaning empty. Both VORs share one spot, so the click must pick the
// first one in table order.
struct MapClicks : Steering {
  TestMapView view;
  void SetUp() override {
    Steering::SetUp();
    MapCenterLat = 47;
    MapCenterLon = 8;
    MapScale = ZoomTable[6].Scale;
    ShowFreqLabels = 1;
    VorTable.redim(1);
    VorTable[0] = {};
    VorTable[0].Latitude = 47;
    VorTable[0].Longitude = 8;
    VorTable[0].Frequency = 113.9f;
    VorTable[1] = VorTable[0];
    VorTable[1].Frequency = 117.0f;
    VorCount = 1;
    NdbTable.redim(0);
    NdbTable[0] = {};
    NdbTable[0].Latitude = 47;
    NdbTable[0].Longitude = 8;
    NdbTable[0].Frequency = 344;
    NdbCount = 0;
    AirportTable.redim(-1);
    AirportCount = -1;
  }
  void TearDown() override {
    VorTable.redim(-1);
    NdbTable.redim(-1);
    VorCount = NdbCount = -1;
    Steering::TearDown();
  }
  void Check(MapMenu m, bool on) { view.checked[static_cast<int>(m)] = on; }
  // The click lands on the map point of 47 N 8 E, where every station sits.
  void Click() { TuneRadioFromMap(static_cast<float>(LonToMapX(8, 47)), static_cast<float>(LatToMapY(47))); }
};

TEST_F(MapClicks, TuningFollowsTheShownLayers) {
  Check(MapMenu::MenuVOR, true);
  Check(MapMenu::MenuNDB, true);
  ShowFreqLabels = 0;
  Click();
  EXPECT_EQ(t.peer.PeekU16(0x0350), 0u) << "frequency labels off: nothing";

  ShowFreqLabels = 1;
  Click();
  // 0x1390 is 113.90 in the frequency BCD form without the leading 1.
  EXPECT_EQ(t.peer.PeekU16(0x0350), 0x1390) << "the first VOR in table order";
  const auto adf = EncodeAdfFrequency(344);
  EXPECT_EQ(t.peer.PeekU16(0x034C), adf[0]);
  EXPECT_EQ(t.peer.PeekU16(0x0356), adf[1]);

  // The VOR word is cleared so that a later write by the click could be detected.
  t.peer.PokeU16(0x0350, 0);
  Check(MapMenu::MenuVOR, false);
  Click();
  EXPECT_EQ(t.peer.PeekU16(0x0350), 0u) << "a hidden layer is not searched";
}

// The second move goes 1e6 map units past 89 N; the latitude must come out between 89 and 90, not
// beyond the pole.
TEST_F(MapClicks, MovingTheAircraftBeyondThePoleStaysOnTheGlobe) {
  MoveSimAircraftTo(static_cast<float>(LonToMapX(8, 47)), static_cast<float>(LatToMapY(47)));
  EXPECT_NEAR(GetSimPosition().Lat, 47, 0.01);
  MoveSimAircraftTo(static_cast<float>(LonToMapX(8, 47)), static_cast<float>(LatToMapY(89)) - 1e6f);
  const float lat = GetSimPosition().Lat;
  EXPECT_LE(lat, 90.0f);
  EXPECT_GT(lat, 89.0f);
}

}  // namespace
}  // namespace simlink::flight
