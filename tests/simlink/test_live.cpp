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
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>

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
    // The trace tick was inverted; the button colour and the replay command follow it.
    EXPECT_FALSE(win.Checked(LiveItem::MenuTraceActive));
    EXPECT_EQ(win.tracingColor, 0);
    EXPECT_TRUE(win.Enabled(LiveItem::MenuReplay));
    EXPECT_EQ(win.caption, "Disconnected from Flight Simulator");
    EXPECT_EQ(AircraftLat, lat);
    EXPECT_FALSE(Link().IsOpen());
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
  const int idle = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", h.path.c_str());
  ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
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
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", row.socket.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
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

// The program itself: scenario, control socket, a client that never reads, and a prompt end on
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
      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
      if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
      ::close(fd);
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
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(command(control, "state").find("phase "), std::string::npos);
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
