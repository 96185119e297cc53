// Live flight against the stand-in simulator over the real transport: connecting, the tick that
// moves the aircraft, keeping it in view, automatic zoom, trace sampling, and every fault the
// stand-in can inject, each within a bounded time.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "platform/gui/test_doubles.h"
#include "render/map_target.h"
#include "simlink/live_link.h"
#include "simlink/replay.h"
#include "simlink/traffic_hover.h"
#include "tests/simlink/live_fixture.h"
#include "tools/simpeer/control.h"
#include "tests/support/message_boxes.h"

namespace simlink {

namespace {

using namespace nvx;

simpeer::Scenario CruiseScenario() {
  simpeer::Scenario s;
  std::string error;
  EXPECT_TRUE(simpeer::ParseScenario("start 47.0 8.0 1000 90 0\ncruise 6000 240\nwaypoint 47.0 9.5\n"
                                     "land 47.0 10.0 1200\ntank 100 200\n",
                                     s, error))
      << error;
  return s;
}

struct LiveTest : ::testing::Test {
  TestMapView view;
  FakeLiveWindow win;
  gui::FakeMessageBoxes boxes;
  gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};

  void SetUp() override {
    SetLiveWindow(&win);
    ZoomLevel = 9;  // 200 NM
    MapScale = ZoomTable[ZoomLevel].Scale;
    MapCenterLat = 47, MapCenterLon = 8;
    SimConnected = SimLinkOpen = ReplayMode = false;
    RecordingCount = 0;
    RecordingSamples.clear();
    RecordingTimes.clear();
    TraceTickCount = 0;
    AircraftMapX = AircraftMapY = 0;
    CurrentAircraft.CruiseSpeed = 250;
    DirectToMode = false;
    DirectToPoint.Lat = kNoDirectTo;
  }
  void TearDown() override {
    SetLiveWindow(nullptr);
    SimConnected = SimLinkOpen = false;
  }
  void Connect() {
    MenuLocal_Click();
    ASSERT_TRUE(SimConnected) << (boxes.shown.empty() ? "" : boxes.shown.back().text);
  }
  std::string LastMessage() const { return boxes.shown.empty() ? "" : boxes.shown.back().text; }
};

TEST_F(LiveTest, TicksMoveTheAircraftAcrossTheMapAndDisconnectLeavesTheValues) {
  PeerHarness h;
  simpeer::Flight flight(h.peer, CruiseScenario());
  for (int i = 0; i < 30; ++i) flight.Advance(10);  // off the ground and climbing
  Connect();
  EXPECT_EQ(win.caption, "Connected to Flight Simulator");
  EXPECT_TRUE(win.gpsTimer);
  EXPECT_TRUE(win.Checked(LiveItem::MenuLocal));
  EXPECT_TRUE(win.Enabled(LiveItem::MenuGPSWindow));

  win.checked[static_cast<int>(LiveItem::MenuAoM)] = true;
  std::vector<float> xs;
  for (int tick = 0; tick < 4; ++tick) {
    flight.Advance(30);
    view.map.ClearCalls();
    tmGPS_Timer();
    xs.push_back(AircraftMapX);
    EXPECT_EQ(view.map.CallsOf("Polygon").size(), 1u) << "one aircraft symbol per tick";
  }
  EXPECT_NEAR(AircraftLat, flight.Lat(), 1e-4);
  EXPECT_NEAR(AircraftLon, flight.Lon(), 1e-4);
  EXPECT_TRUE(Airborne);
  EXPECT_GT(AircraftGroundSpeed, 100);
  EXPECT_GT(FuelTotal, 0);
  EXPECT_EQ(SimUtcTime.size(), 8u);
  EXPECT_LT(xs[0], xs[3]) << "flying east moves the symbol right";
  EXPECT_NEAR(MapCenterLat, 47, 0.5) << "the first tick centred the map on the aircraft";

  win.autopilotTimer = true;
  DirectToPoint.Lat = 47.5f;
  const float lastLat = AircraftLat;
  MenuLocal_Click();
  EXPECT_FALSE(SimConnected);
  EXPECT_FALSE(win.gpsTimer);
  EXPECT_FALSE(win.autopilotTimer) << "no steering into a closed link";
  EXPECT_EQ(DirectToPoint.Lat, kNoDirectTo);
  EXPECT_EQ(win.caption, "Disconnected from Flight Simulator");
  EXPECT_FALSE(win.Enabled(LiveItem::MenuGPSWindow));
  EXPECT_EQ(AircraftLat, lastLat) << "the live values keep their last state";
}

// The look-ahead point lies range / 8 ahead: 6.25 NM at 50 NM. Just inside the right edge it
// keeps the map; just outside it moves the centre ahead of the aircraft.
TEST_F(LiveTest, LookAheadAtFiftyNmJumpsTheCentreAhead) {
  ZoomLevel = 7;
  MapScale = ZoomTable[ZoomLevel].Scale;
  ASSERT_EQ(ZoomTable[ZoomLevel].RangeNM, 50);
  win.checked[static_cast<int>(LiveItem::MenuAoM)] = true;
  const float width = MapPicture().ScaleWidth();
  const double aheadUnits = MapScale * 6.25 / 60;
  for (double margin : {-20.0, 20.0}) {
    SCOPED_TRACE(margin);
    MapCenterLat = 47, MapCenterLon = 8;
    AircraftLat = 47, AircraftHeading = 90;
    // The aircraft's map x: the look-ahead point ends margin units beyond the right edge.
    const double x = width - aheadUnits + margin;
    AircraftLon = static_cast<float>(8 + (x - width / 2) / MapScale / std::cos(47 * 3.14159265 / 180));
    AircraftMapX = static_cast<float>(x);
    AircraftMapY = MapPicture().ScaleHeight() / 2;
    ShowFSPosition();
    if (margin < 0)
      EXPECT_EQ(MapCenterLon, 8) << "look-ahead still in view";
    else
      EXPECT_GT(MapCenterLon, AircraftLon) << "the centre jumped ahead of the aircraft";
  }
}

TEST_F(LiveTest, AutozoomActsOnceOnTheGroundAndOnceAirborne) {
  win.checked[static_cast<int>(LiveItem::menuAutozoom)] = true;
  Airborne = false;
  ShowFSPosition();
  ShowFSPosition();
  Airborne = true;
  ShowFSPosition();
  ShowFSPosition();
  ASSERT_EQ(win.zooms.size(), 2u);
  EXPECT_EQ(win.zooms[0], std::make_pair(1, false));
  EXPECT_EQ(win.zooms[1], std::make_pair(7, false));
  // A direct-to in flight leaves the zoom alone.
  DirectToMode = true;
  DirectToPoint.Lat = 47;
  Airborne = false;
  ShowFSPosition();
  EXPECT_EQ(win.zooms.size(), 2u);
}

struct SamplingTest : LiveTest {
  PeerHarness h;
  void SetUp() override {
    LiveTest::SetUp();
    Connect();
    Airborne = true;
    AircraftGroundSpeed = 250;
    SimUtcTime = "12:34:56";
  }
  // Calls of SetPlane until the next sample is taken (0 when none within 50).
  int CallsToSample() {
    const int16_t before = RecordingCount;
    for (int call = 1; call <= 50; ++call) {
      SetPlane(90);
      if (RecordingCount != before) return call;
    }
    return 0;
  }
};

TEST_F(SamplingTest, SamplesEveryFifteenTenOrSixQualifyingCalls) {
  const struct {
    int32_t cruiseKt;
    int calls;
  } rows[] = {{199, 15}, {200, 10}, {299, 10}, {300, 6}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cruiseKt);
    CurrentAircraft.CruiseSpeed = r.cruiseKt;
    TraceTickCount = 0;
    EXPECT_EQ(CallsToSample(), r.calls);
  }
  EXPECT_TRUE(win.Enabled(LiveItem::MenuTraceReset));
  EXPECT_EQ(RecordingTimes[0], "12:34:56");
  EXPECT_EQ(RecordingSamples.upperBound(), 5000);
}

TEST_F(SamplingTest, NothingIsSampledWhileSlowOnTheGroundPausedReplayingOrDisconnected) {
  CurrentAircraft.CruiseSpeed = 300;
  Airborne = false;
  AircraftGroundSpeed = 59;
  EXPECT_EQ(CallsToSample(), 0);
  EXPECT_EQ(TraceTickCount, 0);
  AircraftGroundSpeed = 60;
  EXPECT_EQ(CallsToSample(), 6) << "the take-off roll from 60 kt is sampled";

  h.peer.PokeU16(0x0264, 1);
  TraceTickCount = 3;
  EXPECT_EQ(CallsToSample(), 0);
  EXPECT_EQ(TraceTickCount, 3) << "a pause keeps the count";
  h.peer.PokeU16(0x0264, 0);

  ReplayMode = true;
  EXPECT_EQ(CallsToSample(), 0);
  ReplayMode = false;
  SimConnected = false;
  EXPECT_EQ(CallsToSample(), 0);
  SimConnected = true;
}

TEST_F(SamplingTest, RecordingGrowsAtSample4999AndStopsAt32767) {
  CurrentAircraft.CruiseSpeed = 300;
  RecordingSamples.redim(5000);
  RecordingTimes.redim(5000);
  RecordingCount = 4999;
  ASSERT_EQ(CallsToSample(), 6);
  EXPECT_EQ(RecordingSamples.upperBound(), 10000);
  EXPECT_EQ(RecordingTimes.upperBound(), 10000);
  EXPECT_EQ(RecordingCount, 5000);
  EXPECT_EQ(RecordingSamples[4999].Tas, 0);
  AircraftTas = 321;
  AircraftPitch = -3;
  ASSERT_EQ(CallsToSample(), 6);
  EXPECT_EQ(RecordingSamples[5000].Tas, 321);
  EXPECT_EQ(RecordingSamples[5000].Pitch, -3);

  RecordingSamples.redim(32767);
  RecordingTimes.redim(32767);
  RecordingCount = 32767;
  EXPECT_EQ(CallsToSample(), 0) << "the 16-bit count does not wrap";
  EXPECT_EQ(RecordingCount, 32767);
}

TEST_F(LiveTest, FailedConnectionsShowTheirMessageAndStayDisconnected) {
  struct Case {
    const char* name;
    simpeer::Faults faults;
    bool listening;
    const char* message;
  };
  simpeer::Faults zero, wrong, answer;
  zero.zeroVersions = true;
  wrong.wrongVersionMagic = true;
  answer.answer = 5;
  const Case cases[] = {
      {"no simulator", {}, false, "Unable to connect to Flight Simulator Msg #2"},
      {"zero version words", zero, true, "Unable to connect to Flight Simulator Msg #11"},
      {"wrong version word", wrong, true, "Unable to connect to Flight Simulator Msg #11"},
      {"answer other than 1", answer, true, "Unable to connect to Flight Simulator Msg #10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PeerHarness h(c.listening);
    h.peer.SetFaults(c.faults);
    MenuLocal_Click();
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(ShownBox(boxes, -1).style, gui::vbExclamation);
    EXPECT_FALSE(win.Checked(LiveItem::MenuLocal));
    EXPECT_FALSE(win.gpsTimer);
    EXPECT_FALSE(SimConnected);
    EXPECT_FALSE(Link().IsOpen());
  }
}

TEST_F(LiveTest, OlderWindowNameGivesResult14OnAFailedVersionCheck) {
  PeerHarness h;
  simpeer::Faults f;
  f.olderWindowName = true;
  h.peer.SetFaults(f);
  IpcResult result = IpcResult::Ok;
  Link().FSUIPC_ResetHandles();
  ASSERT_TRUE(Link().FSUIPC_Open(0, result)) << "a sound server is reached under its older name";
  EXPECT_TRUE(Link().IpcViaFs98Main);
  Link().FSUIPC_Close();
  f.wrongVersionMagic = true;
  h.peer.SetFaults(f);
  Link().FSUIPC_ResetHandles();
  EXPECT_FALSE(Link().FSUIPC_Open(0, result));
  EXPECT_EQ(result, IpcResult::VersionCheckFailedFs98);
}

// Faults that end the link while connected: the next tick tears the connection down in order,
// with the message, and the aircraft values keep their last state.
TEST_F(LiveTest, LostLinkFaultsEndTheConnectionWithTheMessage) {
  for (const char* fault : {"simulator closed", "stops answering"}) {
    SCOPED_TRACE(fault);
    PeerHarness h;
    simpeer::Flight flight(h.peer, CruiseScenario());
    boxes.shown.clear();
    Connect();
    win.checked[static_cast<int>(LiveItem::MenuTraceActive)] = true;
    win.autopilotTimer = true;
    tmGPS_Timer();
    const float lat = AircraftLat;
    if (std::string(fault) == "simulator closed") {
      ASSERT_TRUE(h.CloseListener());
    } else {
      simpeer::Faults f;
      f.silent = true;
      h.peer.SetFaults(f);
    }
    tmGPS_Timer();  // bounded: at most 11 sends of 2 s
    EXPECT_EQ(LastMessage(), "Connection to Flight Simulator terminated!");
    EXPECT_EQ(ShownBox(boxes, -1).style, gui::vbOKCancel);
    EXPECT_FALSE(SimConnected);
    EXPECT_FALSE(SimLinkOpen);
    EXPECT_FALSE(win.Checked(LiveItem::MenuLocal));
    EXPECT_FALSE(win.gpsTimer);
    EXPECT_FALSE(win.autopilotTimer);
    EXPECT_FALSE(win.Checked(LiveItem::menuShowAlt));
    EXPECT_EQ(win.caption, "Disconnected from Flight Simulator");
    EXPECT_EQ(AircraftLat, lat);
    EXPECT_FALSE(Link().IsOpen());
  }
}

// A lost link leaves Show Track as the user set it, ticked or not, with the button's colour and
// the replay command; the samples taken stay, and the recording goes on once the link is connected
// again.
TEST_F(LiveTest, ALostLinkKeepsShowTrackAndTheRecordingGoesOnWhenConnectedAgain) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "Show Track ticked" : "Show Track unticked");
    PeerHarness h;
    simpeer::Flight flight(h.peer, CruiseScenario());
    for (int i = 0; i < 30; ++i) flight.Advance(10);  // airborne
    RecordingCount = 0;
    win.Reset();
    win.checked[static_cast<int>(LiveItem::MenuTraceActive)] = shown;
    win.tracingColor = shown ? 255 : 0;
    win.enabled[static_cast<int>(LiveItem::menuShowAlt)] = shown;
    win.enabled[static_cast<int>(LiveItem::MenuReplay)] = !shown;
    Connect();
    for (int tick = 0; tick < 25; ++tick) {
      flight.Advance(5);
      tmGPS_Timer();
    }
    const int16_t before = RecordingCount;
    ASSERT_GE(before, 2);
    const RecordingSample last = RecordingSamples[before - 1];

    ASSERT_TRUE(h.CloseListener());
    boxes.shown.clear();
    tmGPS_Timer();
    ASSERT_FALSE(SimConnected);
    EXPECT_EQ(LastMessage(), "Connection to Flight Simulator terminated!");
    EXPECT_EQ(win.Checked(LiveItem::MenuTraceActive), shown);
    EXPECT_EQ(win.tracingColor, shown ? 255 : 0);
    EXPECT_EQ(win.Enabled(LiveItem::menuShowAlt), shown);
    EXPECT_EQ(win.Enabled(LiveItem::MenuReplay), !shown);
    EXPECT_EQ(RecordingCount, before);

    ASSERT_TRUE(h.Reopen());
    Connect();
    for (int tick = 0; tick < 25; ++tick) {
      flight.Advance(5);
      tmGPS_Timer();
    }
    EXPECT_GT(RecordingCount, before) << "sampling goes on after the link is back";
    EXPECT_EQ(RecordingSamples[before - 1], last) << "into the same recording";
    EXPECT_EQ(win.Checked(LiveItem::MenuTraceActive), shown);
    MenuLocal_Click();
  }
}

TEST_F(LiveTest, OffsetFaultsDropsAndReconnectionsAreSurvived) {
  PeerHarness h;
  simpeer::Flight flight(h.peer, CruiseScenario());
  Connect();
  tmGPS_Timer();
  ASSERT_GT(FuelTotal, 0);

  simpeer::Faults f;
  f.failOffset = 0x0B80;  // inside the fuel block
  h.peer.SetFaults(f);
  tmGPS_Timer();
  EXPECT_TRUE(SimConnected) << "only the version read decides a lost link";
  EXPECT_EQ(FuelTotal, 0);
  h.peer.SetFaults({});

  ASSERT_TRUE(h.DropClients());
  tmGPS_Timer();
  EXPECT_TRUE(SimConnected) << "a dropped connection is taken up again by the next send";
  EXPECT_GT(FuelTotal, 0);

  ASSERT_TRUE(h.CloseListener());
  tmGPS_Timer();
  ASSERT_FALSE(SimConnected);
  ASSERT_TRUE(h.Reopen());
  Connect();
  tmGPS_Timer();
  EXPECT_TRUE(SimConnected);
  MenuLocal_Click();
}

// Ending the connection hangs up at once, so the stand-in counts the client gone long before its
// idle time-out; and once that time-out has passed, Connect to FS connects on its first try.
TEST_F(LiveTest, ConnectAfterTheIdleTimeOutOfTheSimulatorWorksAtOnce) {
  const struct {
    const char* name;
    void (*end)();
  } ways[] = {
      {"Connect to FS unticked", [] { MenuLocal_Click(); }},
      {"Flight Analysis started", [] { MenuReplay_Click(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    PeerHarness h(/*listen=*/false);
    h.server.idleTimeout = std::chrono::milliseconds(1000);
    h.Start();
    Connect();
    EXPECT_EQ(h.server.ClientCount(), 1);
    way.end();
    ASSERT_FALSE(SimConnected);
    const auto ended = std::chrono::steady_clock::now();
    bool gone = false;
    for (int i = 0; i < 25 && !gone; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gone = h.server.ClientCount() == 0;
    }
    EXPECT_TRUE(gone) << "the stand-in still counts the client half a second later";
    std::this_thread::sleep_until(ended + std::chrono::milliseconds(1300));
    boxes.shown.clear();
    MenuLocal_Click();
    EXPECT_TRUE(SimConnected);
    EXPECT_TRUE(boxes.shown.empty()) << LastMessage();
    EXPECT_EQ(win.caption, "Connected to Flight Simulator");
    if (SimConnected) MenuLocal_Click();
  }
}

TEST_F(LiveTest, HoverDescribesTheFirstAirborneAndGroundAircraftWithTheirAirports) {
  AirportTable.redim(1);
  AirportTable[0].Ident = "EDDF";
  AirportTable[0].Name = "Frankfurt Airport";
  AirportTable[0].City = "Frankfurt";
  AirportTable[0].Country = "Germany";
  AirportTable[1].Ident = "LSZH";
  AirportTable[1].Name = "Zurich Airport";
  AirportTable[1].City = "Zurich";
  AirportTable[1].Country = "Switzerland";
  AirportCount = 1;
  auto route = [](const char* eight) {
    TrafficRouteEntry r;
    std::memcpy(&r.Bytes[8], eight, 8);
    return r;
  };
  AirborneTrafficSlots = 2;
  AirborneTraffic.redim(1);
  AirborneTrafficRoutes.redim(1);
  AirborneTraffic[0].Lat = 47, AirborneTraffic[0].Lon = 8;  // under the mouse: the first is described
  AirborneTraffic[1].Lat = 47, AirborneTraffic[1].Lon = 8;
  AirborneTrafficRoutes[0] = route("EDD\0LSZH");
  AirborneTrafficRoutes[1] = route("LSZHEDDF");
  GroundTrafficSlots = 1;
  GroundTraffic.redim(0);
  GroundTrafficRoutes.redim(0);
  GroundTraffic[0].Lat = 47, GroundTraffic[0].Lon = 8;
  GroundTrafficRoutes[0] = route("EDDFLSZX");

  HoverRun run;
  run.mouseX = static_cast<int32_t>(LonToMapX(8, 47));
  run.mouseY = static_cast<int32_t>(LatToMapY(47));
  StartHoverRun(run);
  DescribeAiTraffic(run);
  EXPECT_EQ(HoverLineCount, 0) << "not connected: nothing";
  SimConnected = true;
  DescribeAiTraffic(run);
  EXPECT_EQ(HoverLineCount, 0) << "AI menu unticked: nothing";
  win.checked[static_cast<int>(LiveItem::MenuAi)] = true;
  DescribeAiTraffic(run);
  ASSERT_EQ(HoverLineCount, 6);
  HoverLines.resize(6);
  EXPECT_EQ(HoverLines[0], "EDD") << "the code ends at its zero byte";
  EXPECT_EQ(HoverLines[1], "") << "no airport EDD";
  EXPECT_EQ(HoverLines[2], "LSZH");
  EXPECT_EQ(HoverLines[3], "Zurich Airport  Zurich  Switzerland");
  EXPECT_EQ(HoverLines[4], "LSZX") << "the ground aircraft follows without an empty line";
  EXPECT_EQ(HoverLines[5], "");
  EXPECT_EQ(run.Description, "") << "no airport for the ground aircraft's destination";
  EXPECT_FALSE(run.Found) << "the AI kinds leave Found alone";

  StartHoverRun(run);
  run.Found = true;  // something was described before: an empty line before each aircraft
  DescribeAiTraffic(run);
  ASSERT_EQ(HoverLineCount, 8);
  HoverLines.resize(8);
  EXPECT_EQ(HoverLines[0], "");
  EXPECT_EQ(HoverLines[1], "EDD");
  EXPECT_EQ(HoverLines[5], "");
  EXPECT_EQ(HoverLines[6], "LSZX");
  EXPECT_TRUE(HoverTrafficShown);
  AirportTable.clear();
  AirportCount = -1;
}

// Several clients at once: one that connects and never sends does not block another, and is
// dropped after the idle time-out.
TEST(PeerServerTest, AnIdleClientBlocksNoOtherAndIsDropped) {
  PeerHarness h(/*listen=*/false);
  h.server.idleTimeout = std::chrono::milliseconds(400);
  h.Start();
  const int idle = ConnectUnix(h.path);
  ASSERT_GE(idle, 0);
  IpcResult result = IpcResult::Ok;
  Link().FSUIPC_ResetHandles();
  ASSERT_TRUE(Link().FSUIPC_Open(0, result)) << "served beside the idle client";
  EXPECT_EQ(h.server.ClientCount(), 2);
  bool dropped = false;
  for (int i = 0; i < 40 && !dropped; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dropped = h.server.ClientCount() < 2;
  }
  EXPECT_TRUE(dropped) << "within 2 s";
  char byte;
  EXPECT_EQ(::recv(idle, &byte, 1, 0), 0) << "the idle connection was closed";
  ::close(idle);
  EXPECT_EQ(GetSimVersion(), simpeer::kSimFs2004) << "a dropped client is served again on its next send";
  Link().FSUIPC_Close();
}

// Reads until `size` bytes have come, the peer closed, or timeoutMs passed.
std::string ReadBytes(int fd, size_t size, int timeoutMs) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    const ssize_t r = ::recv(fd, buf, std::min(sizeof buf, size - got.size()), 0);
    if (r <= 0) break;
    got.append(buf, static_cast<size_t>(r));
  }
  return got;
}

// Several control lines in one write, and a line split over two writes: every line is answered,
// in order, and the connection stays open.
TEST(PeerServerTest, ControlLinesSharingAWriteAreAnsweredInOrder) {
  PeerHarness h(/*listen=*/false);
  h.server.controlPath = h.path + ".ctl";
  h.server.control = [&h](const std::string& line) {
    return simpeer::RunControlCommand(line, h.peer, h.server, nullptr);
  };
  h.Start();
  struct Write {
    std::string bytes, answers;  // the answers due once these bytes are sent
  };
  const struct {
    const char* name;
    std::vector<Write> writes;
  } rows[] = {
      {"two commands in one write", {{"peek 0x3308 4\npause on\n", "0700defa\nok\n"}}},
      {"three, the last split over two writes",
       {{"peek 0x3306 2\npeek 0x3308 2\npe", "9939\n0700\n"}, {"ek 0x3308 4\n", "0700defa\n"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int fd = ConnectUnix(h.server.controlPath);
    ASSERT_GE(fd, 0);
    for (const Write& w : row.writes) {
      ASSERT_EQ(::send(fd, w.bytes.data(), w.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(w.bytes.size()));
      EXPECT_EQ(ReadBytes(fd, w.answers.size(), 5000), w.answers);
    }
    const std::string more = "state\n";
    ::send(fd, more.data(), more.size(), MSG_NOSIGNAL);
    EXPECT_EQ(ReadBytes(fd, 10, 5000), "no flight ") << "still served";
    ::close(fd);
  }
}

// CPU time (user + system) a process has used so far.
std::chrono::milliseconds CpuTimeOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return std::chrono::milliseconds((utime + stime) * 1000 / ::sysconf(_SC_CLK_TCK));
}

size_t OpenDescriptorsOf(pid_t pid) {
  const std::filesystem::path dir = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    ++n;
  return n;
}

// One exchange on an open simulator connection: a read of the version word 0x3308.
bool VersionExchange(int fd) {
  std::string request(12 + 24, '\0');
  request[8] = 24;
  request[12] = 1;  // read
  request[16] = 0x08;
  request[17] = 0x33;
  request[20] = 4;
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
  const std::string answer = ReadBytes(fd, 8 + 24, 5000);
  return answer.size() == 32 && answer[0] == 1 && answer.substr(8 + 16, 4) == std::string("\x07\x00\xde\xfa", 4);
}

// The program with few descriptors and many control connections that never send: it stops
// accepting without spinning, keeps serving the simulator connection it has, closes the idle
// control connections after their idle time, and then takes new control connections again.
TEST(SimPeerProgram, IdleControlConnectionsAreClosedAndNoDescriptorLeftCostsNoSpin) {
  const char* bin = std::getenv("NVX_BIN_DIR");
  ASSERT_TRUE(bin);
  const std::string base = "/tmp/nvx-peerfd-" + std::to_string(::getpid());
  const std::string sock = base + ".sock", ctl = base + ".ctl";
  const std::string exe = std::string(bin) + "/nvx-simpeer";
  constexpr rlim_t kDescriptors = 64;
  constexpr auto kControlIdle = std::chrono::milliseconds(3000);
  const std::string idleMs = std::to_string(kControlIdle.count());
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    for (int fd = 3; fd < 4096; ++fd) ::close(fd);
    const rlimit limit{kDescriptors, kDescriptors};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) std::_Exit(126);
    ::execl(exe.c_str(), exe.c_str(), "--socket", sock.c_str(), "--control", ctl.c_str(), "--control-idle-timeout",
            idleMs.c_str(), "--idle-timeout", "60000", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  // Killed, it leaves its sockets behind: they are removed here.
  struct Reaper {
    pid_t pid;
    std::string sock, ctl;
    ~Reaper() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      ::unlink(sock.c_str());
      ::unlink(ctl.c_str());
    }
  } reaper{pid, sock, ctl};
  // On a busy machine its start may take long: waited for until it serves or ends.
  int link = -1;
  bool ended = false;
  for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       link < 0 && !ended && std::chrono::steady_clock::now() < giveUp;) {
    if (std::filesystem::exists(ctl)) link = ConnectUnix(sock);
    if (link >= 0) break;
    siginfo_t info{};
    ended = ::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_GE(link, 0) << (ended ? "the stand-in ended at its start" : "the stand-in did not start");
  ASSERT_TRUE(VersionExchange(link));

  // More control connections than descriptors are left; the rest wait in the listen queue.
  struct Idle {
    int fd;
    std::chrono::steady_clock::time_point opened;
  };
  std::vector<Idle> idle;
  size_t queued = 0;
  for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       queued < 8 && std::chrono::steady_clock::now() < giveUp;) {
    const bool full = OpenDescriptorsOf(pid) >= kDescriptors;
    // Taken before the connect: the stand-in may accept before connect returns here.
    const auto connecting = std::chrono::steady_clock::now();
    const int fd = ConnectUnix(ctl, /*nonBlocking=*/true);
    if (fd >= 0) idle.push_back({fd, connecting});
    if (fd >= 0 && full) ++queued;
    if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the queue is full for now
  }
  ASSERT_EQ(queued, 8u) << "the stand-in never ran out of descriptors";
  const auto fullAt = std::chrono::steady_clock::now();
  const auto cpuAtFull = CpuTimeOf(pid);
  EXPECT_TRUE(VersionExchange(link)) << "the simulator connection is served with no descriptor left";

  // Every idle connection is closed by the stand-in, none before its idle time; the ones that
  // waited in the queue are taken once descriptors free up, and closed in their turn.
  size_t closedEarly = 0;
  std::optional<std::chrono::steady_clock::time_point> firstClosedAt;
  std::chrono::milliseconds cpuWhileFull{0};
  std::vector<pollfd> open;
  for (const Idle& c : idle) open.push_back({c.fd, POLLIN, 0});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!open.empty() && std::chrono::steady_clock::now() < deadline) {
    if (::poll(open.data(), open.size(), 100) <= 0) continue;
    const auto now = std::chrono::steady_clock::now();
    const auto cpuNow = CpuTimeOf(pid);
    std::erase_if(open, [&](const pollfd& p) {
      char byte;
      if (!(p.revents & (POLLIN | POLLHUP)) || ::recv(p.fd, &byte, 1, MSG_DONTWAIT) != 0) return false;
      const auto it = std::find_if(idle.begin(), idle.end(), [&](const Idle& c) { return c.fd == p.fd; });
      if (now - it->opened < kControlIdle) ++closedEarly;
      if (!firstClosedAt) firstClosedAt = now, cpuWhileFull = cpuNow - cpuAtFull;
      ::close(p.fd);
      return true;
    });
  }
  EXPECT_TRUE(open.empty()) << open.size() << " idle control connections still open after a minute";
  for (const pollfd& p : open) ::close(p.fd);
  EXPECT_EQ(closedEarly, 0u) << "closed before their idle time";
  ASSERT_TRUE(firstClosedAt);
  // A spin shows in the stand-in's own CPU time, which a busy machine does not inflate. It stays
  // full at most the idle time (its first connection is then closed), so a quarter of a core is a
  // quarter of that. Not a quarter of the time seen full: a slow start of the connections on a
  // busy machine shortens it, down to nothing once the first ones are closed before the last come.
  const auto full = std::chrono::duration_cast<std::chrono::milliseconds>(*firstClosedAt - fullAt);
  EXPECT_LT(cpuWhileFull * 4, kControlIdle) << "CPU " << cpuWhileFull.count() << " ms in " << full.count()
                                             << " ms with no descriptor left";

  std::string answer, error;
  EXPECT_TRUE(simpeer::AskControl(ctl, "state", 5000, answer, error)) << error;
  EXPECT_EQ(answer.rfind("no flight clients 1 ", 0), 0u) << answer;
  EXPECT_TRUE(VersionExchange(link)) << "the simulator connection outlived the control connections";
  ::close(link);
}

// Clients that send on and never read, on the control socket and on the simulator's: once more
// than 1 MiB of answers waits for one it is dropped, and the simulator link is served meanwhile,
// each exchange well within the link's own send time-out.
TEST(PeerServerTest, AClientThatNeverReadsIsDroppedWhileTheLinkIsServed) {
  PeerHarness h(/*listen=*/false);
  h.server.idleTimeout = std::chrono::seconds(30);  // the drop must not wait for it
  h.server.controlPath = h.path + ".ctl";
  h.server.control = [&h](const std::string& line) {
    return simpeer::RunControlCommand(line, h.peer, h.server, nullptr);
  };
  h.Start();
  IpcResult result = IpcResult::Ok;
  Link().FSUIPC_ResetHandles();
  ASSERT_TRUE(Link().FSUIPC_Open(0, result));

  std::string simRequest(12 + 20, '\0');  // a read of 0x0560, 4 bytes
  simRequest[8] = 20;
  simRequest[12] = 1;
  simRequest[16] = 0x60;
  simRequest[17] = 0x05;
  simRequest[20] = 4;
  const struct {
    const char* name;
    std::string socket;
    std::string request;
  } rows[] = {
      {"control socket", h.server.controlPath, "state\n"},
      {"simulator socket", h.path, simRequest},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int fd = ConnectUnix(row.socket);
    ASSERT_GE(fd, 0);
    const timeval sendTimeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

    constexpr size_t kEnough = size_t{8} << 20;
    std::atomic<size_t> sent{0};
    std::atomic<int> failure{0};
    std::atomic<bool> done{false};
    std::thread flood([&] {
      std::string chunk;
      while (chunk.size() < 64 * 1024) chunk += row.request;
      while (sent < kEnough) {
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n < 0) {
          failure = errno;
          break;
        }
        sent += static_cast<size_t>(n);
      }
      done = true;
    });
    auto slowest = std::chrono::steady_clock::duration::zero();
    int exchanges = 0;
    while (!done || exchanges < 5) {
      const auto t0 = std::chrono::steady_clock::now();
      EXPECT_EQ(GetSimVersion(), simpeer::kSimFs2004);
      slowest = std::max(slowest, std::chrono::steady_clock::now() - t0);
      ++exchanges;
    }
    flood.join();
    ::close(fd);
    EXPECT_TRUE(failure == EPIPE || failure == ECONNRESET)
        << "still taken after " << sent << " bytes (errno " << failure << ")";
    EXPECT_LT(slowest, std::chrono::milliseconds(kIpcSendTimeoutMs));
  }
  Link().FSUIPC_Close();
}

// The program itself: scenario (the sample's wait at the gate, on the wall clock whatever the time
// scale, and the start command), control socket, a client that never reads, and a prompt end on
// SIGTERM.
TEST(SimPeerProgram, ControlChannelAndPromptEndOnSigterm) {
  const char* bin = std::getenv("NVX_BIN_DIR");
  const char* src = std::getenv("NVX_SOURCE_DIR");
  ASSERT_TRUE(bin && src);
  const std::string base = "/tmp/nvx-peerprog-" + std::to_string(::getpid());
  const std::string sock = base + ".sock", ctl = base + ".ctl";
  const std::string exe = std::string(bin) + "/nvx-simpeer";
  const std::string scenario = std::string(src) + "/tools/simpeer/scenarios/sample.scn";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(exe.c_str(), exe.c_str(), "--socket", sock.c_str(), "--control", ctl.c_str(), "--scenario",
            scenario.c_str(), "--timescale", "50", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  auto connectTo = [](const std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (const int fd = ConnectUnix(path); fd >= 0) return fd;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  };
  auto command = [](int fd, const std::string& line) {
    const std::string out = line + "\n";
    EXPECT_EQ(::send(fd, out.data(), out.size(), MSG_NOSIGNAL), static_cast<ssize_t>(out.size()));
    std::string reply;
    char ch;
    while (::recv(fd, &ch, 1, 0) == 1 && ch != '\n') reply += ch;
    return reply;
  };
  const int control = connectTo(ctl);
  ASSERT_GE(control, 0);
  EXPECT_EQ(command(control, "peek 0x3308 4"), "0700defa");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the seconds parked took 160 ms
  EXPECT_EQ(command(control, "state").rfind("phase parked lat 50.03300 lon 8.58500 ", 0), 0u);
  EXPECT_EQ(command(control, "start"), "ok");
  EXPECT_EQ(command(control, "state").find("phase parked "), std::string::npos) << "on its way";
  EXPECT_EQ(command(control, "fault answer 5"), "ok");
  EXPECT_EQ(command(control, "fault nonsense"), "error: unknown fault");

  {
    SocketTransport transport(sock);
    FsuipcClient client(transport);
    IpcResult result = IpcResult::Ok;
    client.FSUIPC_ResetHandles();
    EXPECT_FALSE(client.FSUIPC_Open(0, result));
    EXPECT_EQ(result, IpcResult::BadAnswer);
  }
  // A client that sends requests and never reads the answers.
  const int stuck = connectTo(sock);
  ASSERT_GE(stuck, 0);
  std::vector<uint8_t> request(12 + 20, 0);
  request[8] = 20;
  request[12] = 1;
  request[16] = 0x60;
  request[17] = 0x05;
  request[20] = 4;
  for (int i = 0; i < 200; ++i) ::send(stuck, request.data(), request.size(), MSG_NOSIGNAL | MSG_DONTWAIT);

  ::kill(pid, SIGTERM);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 60 && !ended; ++i) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ::close(stuck);
  ::close(control);
  EXPECT_TRUE(ended) << "ends within 3 s of SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace simlink
