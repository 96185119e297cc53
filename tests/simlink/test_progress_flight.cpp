// End to end with the stand-in simulator: a filed plan flown waypoint by waypoint on the autopilot
// heading, the landing after UTC midnight recognised and logged, the plan rows filled; the same
// flight with the real GPS window open, whose pages follow it; and a direct-to and a hold on the way.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/altitude_arc.h"
#include "render/map_target.h"
#include "simlink/autopilot.h"
#include "simlink/flight_progress.h"
#include "simlink/gps_view.h"
#include "simlink/gps_window.h"
#include "simlink/live_link.h"
#include "tests/simlink/live_fixture.h"

namespace simlink::flight {
namespace {

using namespace nvx;

// The map window double, opening the real GPS window when asked to.
struct GpsLiveWindow : FakeLiveWindow {
  bool realGps = false;
  void ShowGpsWindow(bool visible) override {
    FakeLiveWindow::ShowGpsWindow(visible);
    if (realGps) simlink::ShowGpsWindow(visible);
  }
  void UnloadGpsWindow() override {
    FakeLiveWindow::UnloadGpsWindow();
    if (realGps) UnloadWindow("frmGPSMM");
  }
};

// Departure, two turns, the destination at the stand-in's landing point.
constexpr float kPoints[][2] = {{47.0f, 8.0f}, {47.0f, 8.25f}, {47.12f, 8.4f}, {47.2f, 8.6f}};
const char* const kIdents[] = {"LSZA", "ALPHA", "BRAVO", "LSZB"};
const char* const kNames[] = {"Ostdorf", "ALPHA INT", "BRAVO VOR", "Bergfeld"};

struct ProgressFlight : ::testing::Test {
  nvx::TestMapView view;
  TestPlanView plan;
  GpsLiveWindow win;
  gui::FakeMessageBoxes boxes;
  gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
  gui::FakeSystem system;
  gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
  int logged = 0;
  std::unique_ptr<PeerHarness> h;
  std::unique_ptr<simpeer::Flight> flight;

  void SetUp() override {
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
    AutologChecked = [] { return true; };
    WriteLogbookEntry = [this] { ++logged; };

    for (int i = 0; i < 4; ++i) {
      PlanWaypoint w;
      w.Kind = i == 0 || i == 3 ? "" : i == 1 ? "Int" : "VOR";
      w.Ident = kIdents[i];
      w.Name = kNames[i];
      w.Latitude = kPoints[i][0];
      w.Longitude = kPoints[i][1];
      if (i > 0) {
        w.LegDistance =
            static_cast<float>(RhumbDistance(kPoints[i - 1][0], kPoints[i - 1][1], kPoints[i][0], kPoints[i][1]));
        w.LegCourse = RhumbCourse(kPoints[i - 1][0], kPoints[i - 1][1], kPoints[i][0], kPoints[i][1]);
        w.LegTime = w.LegDistance / 180 * 60;
      }
      PlanWaypoints[i] = w;
    }
    PlanWaypoints[2].Airway = "UL613";
    PlanWaypoints[2].Frequency = 113.9f;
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

    h = std::make_unique<PeerHarness>();
    simpeer::Scenario s;
    std::string error;
    ASSERT_TRUE(
        simpeer::ParseScenario("start 47.0 8.0 1000 90 5\ncruise 4000 180\nland 47.2 8.6 1200\n"
                               "tank 100 200\nutc 23:55:00\nweather 6.25 -12 -15 1013\n",
                               s, error))
        << error;
    flight = std::make_unique<simpeer::Flight>(h->peer, s);
  }

  void TearDown() override {
    if (SimConnected) MenuLocal_Click();
    UnloadWindow("frmGPSMM");
    flight.reset();
    h.reset();
    SetLiveWindow(nullptr);
    SetGpsLineWriter(nullptr);
    AutologChecked = nullptr;
    WriteLogbookEntry = nullptr;
    simlink::UpdateFlightProgress = nullptr;
    simlink::ShowTargetWaypoint = nullptr;
    FlightPlanFiled = false;
    PlanLastIndex = 0;
    AirportTable.redim(-1);
    AirportCount = -1;
    DestinationAirportIndex = -1;
  }

  // One second of the stand-in's flight, the live tick, and the autopilot timer when it runs.
  // Returns the heading the autopilot wrote in whole degrees, or -1 when it wrote none.
  int Tick() {
    flight->Advance(2);
    tmGPS_Timer();
    const uint16_t before = h->peer.PeekU16(0x07CC);
    h->peer.PokeU16(0x07CC, 0x7777);
    if (win.autopilotTimer) tmAutoPilot_Timer();
    const uint16_t after = h->peer.PeekU16(0x07CC);
    if (after == 0x7777) {
      h->peer.PokeU16(0x07CC, before);
      return -1;
    }
    return static_cast<int>(std::lround(static_cast<int16_t>(after) * 360.0 / 65536 + 360)) % 360;
  }

  // The pilot switches the simulator's autopilot off for the landing.
  void PilotTakesOver() { h->peer.PokeU32(0x07BC, 0); }
};

TEST_F(ProgressFlight, APlanIsFlownOnTheAutopilotHeadingUntilTheLanding) {
  MenuLocal_Click();
  ASSERT_TRUE(SimConnected);
  cmdAutoHdg_Click();  // engaged on the present heading, then steered
  ASSERT_TRUE(win.autopilotTimer);

  // AutoHdg stays on to the end: the simulator's heading hold only steers, and the flight
  // descends and lands by itself.
  std::set<int> headings;
  int writes = 0;
  for (int tick = 0; tick < 3000 && logged == 0; ++tick) {
    const int written = Tick();
    if (written >= 0) {
      ++writes;
      headings.insert(written);
    }
  }
  EXPECT_TRUE(win.autopilotTimer);
  EXPECT_NE(h->peer.PeekU32(0x07BC), 0u) << "the autopilot was never switched off";
  MenuLocal_Click();

  EXPECT_EQ(logged, 1) << flight->Describe();
  EXPECT_LT(RhumbDistance(AircraftLat, AircraftLon, kPoints[3][0], kPoints[3][1]), 2.5) << "landed at the destination";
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
}

// What the real GPS window shows, read from its own picture: a line shows a text when printing
// that text again over it changes no pixel of its strip.
struct GpsReader {
  frmGPSMM* w;

  QImage Strip(double x, double y) const {
    return w->Display->Surface().Image()->copy(static_cast<int>(x), static_cast<int>(y), 150, 15);
  }
  ::testing::AssertionResult Shows(const std::string& text, double x, double y, int32_t color = kGpsGreen) const {
    const QImage before = Strip(x, y);
    BlitLabelSprite(text, x, y, 8, color, false);
    if (Strip(x, y) == before) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "line " << y << " does not read \"" << text << "\"";
  }
  // The red needle stands in the column of pctTrack the window says.
  bool NeedleDrawnAt(int xTwips) const {
    const QImage* img = w->pctTrack->Surface().Image();
    const int px = static_cast<int>(std::lround(xTwips / 15.0));
    for (int dx = -1; dx <= 1; ++dx)
      if (px + dx >= 0 && px + dx < img->width() && (img->pixel(px + dx, img->height() / 2) & 0xFFFFFF) == 0xFF0000)
        return true;
    return false;
  }
};

// The needle for the aircraft's distance from the active leg, measured on the great circle apart
// from the window's own arithmetic: right of the course line is right of the centre, 140 twips a
// mile, full scale at 5 NM.
int ExpectedNeedle(int16_t active) {
  const PlanWaypoint& v = PlanWaypoints[active - 1];
  const PlanWaypoint& w = PlanWaypoints[active];
  const double d13 =
      GreatCircleDistance(v.Latitude, v.Longitude, AircraftLat, AircraftLon) / 60 * std::numbers::pi / 180;
  const double t13 = GreatCircleCourse(v.Latitude, v.Longitude, AircraftLat, AircraftLon);
  const double t12 = GreatCircleCourse(v.Latitude, v.Longitude, w.Latitude, w.Longitude);
  const double xtd =
      std::asin(std::sin(d13) * std::sin((t13 - t12) * std::numbers::pi / 180)) * 180 / std::numbers::pi * 60;
  if (xtd >= 5) return 1850;
  if (xtd <= -5) return 450;
  return static_cast<int>(std::lround(1150 + xtd * 140));
}

// The waypoint page of the active waypoint, line by line.
void ExpectWaypointPage(const GpsReader& gps, const std::string& identLine, const std::string& name) {
  const PlanWaypoint& w = PlanWaypoints[ActiveWaypointIndex];
  EXPECT_TRUE(gps.Shows(identLine, 0, 5));
  EXPECT_TRUE(gps.Shows("  " + name, 0, 20));
  const float bearing =
      NormalizeHeading(MeasureTo(AircraftLat, AircraftLon, w.Latitude, w.Longitude).Course - SimMagVar);
  EXPECT_TRUE(gps.Shows("  Hdg:  " + rt::Format(AircraftHeadingMag, "000.0") +
                            "\xB0      Brg:   " + rt::Format(bearing, "000.0") + "\xB0",
                        0, 35));
  const float minutes = AircraftTas > 0 ? DistanceToActiveWaypoint * 60.0f / AircraftTas : 0;
  EXPECT_TRUE(gps.Shows(
      "  ETE:  " + FormatClockTime(minutes) + "       Dst:   " + rt::Format(DistanceToActiveWaypoint, "000.0"), 0, 50));
  EXPECT_TRUE(gps.Shows(
      "  Alt:     " + rt::Format(AircraftAltitude, "00000") + "      AGL: " + rt::Format(AircraftAgl, "00000"), 0, 65));
  const bool fast = AircraftIas >= 256 && AircraftAltitude < 10000;
  EXPECT_TRUE(gps.Shows(
      "  TAS:  " + rt::Format(AircraftTas, "000") + "          GS:   " + rt::Format(AircraftGroundSpeed, "000"), 0, 80,
      fast ? kGpsRed : kGpsGreen));
}

// The general page the live tick draws.
void ExpectGeneralPage(const GpsReader& gps) {
  EXPECT_TRUE(gps.Shows(
      "  Alt:      " + rt::Format(AircraftAltitude, "00000") + "     AGL: " + rt::Format(AircraftAgl, "00000"), 0, 5));
  const bool fast = AircraftIas >= 256 && AircraftAltitude < 10000;
  EXPECT_TRUE(gps.Shows(
      "  TAS:   " + rt::Format(AircraftTas, "000") + "         GS:   " + rt::Format(AircraftGroundSpeed, "000"), 0, 20,
      fast ? kGpsRed : kGpsGreen));
  EXPECT_TRUE(gps.Shows("  Hdg:   " + rt::Format(AircraftHeadingMag, "000.0") + "\xB0     Trk:   " +
                            rt::Format(NormalizeHeading(AircraftHeadingMag - WindCorrectionAngle), "000.0") + "\xB0",
                        0, 35));
  EXPECT_TRUE(gps.Shows("  TT:     " + rt::Format(AircraftHeading, "000.0") +
                            "\xB0     WCA: " + rt::Format(WindCorrectionAngle, "#00.0") + "\xB0",
                        0, 50));
  EXPECT_TRUE(gps.Shows("  MgVr:  " + rt::Format(SimMagVar, "00.0") + "\xB0", 0, 65));
  EXPECT_TRUE(gps.Shows("  " + FormatLatitude(AircraftLat) + "        " + FormatLongitude(AircraftLon), 0, 90));
}

TEST_F(ProgressFlight, TheGpsWindowPagesFollowTheFlight) {
  win.realGps = true;
  win.checked[static_cast<int>(LiveItem::MenuGPSWindow)] = true;
  SetGpsLineWriter(nullptr);  // the lines go into the window's picture
  AirportTable.redim(0);
  AirportEntry& dest = AirportTable[0];
  dest = {};
  dest.Ident = "LSZB";
  dest.Name = "Bergfeld";
  dest.City = "Bergfeld";
  dest.Country = "Switzerland";
  dest.Lat = kPoints[3][0];
  dest.Lon = kPoints[3][1];
  dest.ElevationFt = 1200;
  dest.AtisMHz = 128.525f;
  dest.ParkingCount = 12;
  AirportCount = 0;
  DestinationAirportIndex = 0;

  MenuLocal_Click();
  ASSERT_TRUE(SimConnected);
  frmGPSMM* w = GpsWindow();
  ASSERT_NE(w, nullptr);
  const GpsReader gps{w};
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(GpsPage, 1);
  EXPECT_EQ(w->ButtonColor(GpsButton::cmdWP), kGpsGreen);
  w->cmdAutoHdg->click();
  ASSERT_TRUE(win.autopilotTimer);
  EXPECT_EQ(w->ButtonColor(GpsButton::cmdAutoHdg), kGpsGreen);
  EXPECT_EQ(w->ButtonColor(GpsButton::cmdDirTo), kGpsRed);
  EXPECT_TRUE(w->cmdincr->isEnabled());

  const std::string identLines[] = {"", "  ALPHA", "  BRAVO (UL613) 113.900", "  LSZB"};
  std::set<int16_t> pagesShown;
  int16_t active = ActiveWaypointIndex;
  bool checkPage = true, arrivalShown = false, handedOver = false, weatherShown = false;
  int needleChecks = 0, needleOffCentre = 0;
  for (int tick = 0; tick < 3000 && logged == 0; ++tick) {
    Tick();
    ASSERT_EQ(GpsWindow(), w);
    if (ActiveWaypointIndex != active) {
      // The page of this tick still showed the waypoint just passed; the next one shows the new.
      active = ActiveWaypointIndex;
      checkPage = true;
      continue;
    }
    if (GpsPage == 1 && Airborne) {
      const int needle = w->NeedleX();
      EXPECT_NEAR(needle, ExpectedNeedle(active), 20) << "tick " << tick << " active " << active;
      EXPECT_TRUE(gps.NeedleDrawnAt(needle)) << needle;
      ++needleChecks;
      if (needle != 1150) ++needleOffCentre;
    }
    if (checkPage && GpsPage == 1 && Airborne) {
      checkPage = false;
      pagesShown.insert(active);
      SCOPED_TRACE(identLines[active]);
      ExpectWaypointPage(gps, identLines[active], kNames[active]);
      // ">>" shows the next waypoint from the next tick on, "<<" brings the active one back.
      if (active == 1) {
        w->cmdincr->click();
        ASSERT_EQ(ActiveWaypointIndex, 2);
        Tick();
        EXPECT_TRUE(gps.Shows(identLines[2], 0, 5));
        w->cmddecr->click();
        ASSERT_EQ(ActiveWaypointIndex, 1);
        Tick();
        EXPECT_TRUE(gps.Shows(identLines[1], 0, 5));
        EXPECT_FALSE(gps.Shows("  ALPHB", 0, 5)) << "the reader sees a one-letter difference";
      }
    }
    // Cruising to BRAVO: the wind picks up and the weather page reads it from the simulator.
    if (!weatherShown && active == 2 && Airborne) {
      weatherShown = true;
      flight->Setup().windDirectionDeg = 250;
      flight->Setup().windSpeedKt = 12;
      Tick();
      w->cmdWx->click();
      EXPECT_EQ(GpsPage, 3);
      EXPECT_EQ(w->ButtonColor(GpsButton::cmdWx), kGpsGreen);
      EXPECT_FALSE(w->pctTrack->isVisibleTo(w));
      EXPECT_TRUE(gps.Shows("  Surface Weather:", 0, 5));
      EXPECT_TRUE(gps.Shows("25012KT", 7, 20)) << "CAVOK: the wind alone";
      EXPECT_TRUE(gps.Shows("CAVOK", 7, 35));
      EXPECT_TRUE(gps.Shows("m-12/m-15  Q1013", 7, 50));
      EXPECT_TRUE(gps.Shows("Ambient Weather:", 7, 80));
      EXPECT_TRUE(gps.Shows("25012KT  -12", 7, 95));
      // The page stays while the ticks go on; no waypoint line is drawn over it.
      Tick();
      EXPECT_TRUE(gps.Shows("CAVOK", 7, 35));
      // The general page with the wind correction.
      w->cmdGen->click();
      EXPECT_EQ(w->ButtonColor(GpsButton::cmdGen), kGpsGreen);
      Tick();
      EXPECT_NE(WindCorrectionAngle, 0);
      {
        SCOPED_TRACE("general page in the wind");
        ExpectGeneralPage(gps);
      }
      flight->Setup().windSpeedKt = 0;
      w->cmdWP->click();
      checkPage = true;
      continue;
    }
    if (!handedOver && active == PlanLastIndex) {
      handedOver = true;
      w->cmdAutoHdg->click();
      EXPECT_EQ(w->ButtonColor(GpsButton::cmdAutoHdg), kGpsRed);
      EXPECT_FALSE(win.autopilotTimer);
      EXPECT_EQ(GpsPage, 1);
      PilotTakesOver();
    }
    // Near the destination: the arrival page, then back to the waypoint page.
    if (!arrivalShown && active == PlanLastIndex && Airborne && DistanceToActiveWaypoint < 8) {
      arrivalShown = true;
      w->cmdArr->click();
      EXPECT_EQ(GpsPage, 2);
      EXPECT_EQ(w->ButtonColor(GpsButton::cmdArr), kGpsGreen);
      EXPECT_EQ(w->ButtonColor(GpsButton::cmdWP), kGpsRed);
      EXPECT_FALSE(w->pctTrack->isVisibleTo(w));
      EXPECT_FALSE(w->cmdincr->isEnabled());
      EXPECT_TRUE(gps.Shows("LSZB  Bergfeld", 7, 5));
      EXPECT_TRUE(gps.Shows("Bergfeld/Switzerland", 7, 20));
      EXPECT_TRUE(gps.Shows("Alt: 01200ft   ATIS:128.525", 7, 35));
      EXPECT_TRUE(gps.Shows("Parking: 12", 7, 50));
      double d = GreatCircleDistance(AircraftLat, AircraftLon, dest.Lat, dest.Lon);
      EXPECT_TRUE(
          gps.Shows("Dist: " + rt::Format(d, "#000") + "nm  ETE: " + FormatClockTime(d / (AircraftTas / 60.0)), 7, 80));
      // Every tick rewrites the distance line, on the rhumb line and the ground speed.
      Tick();
      ASSERT_EQ(GpsPage, 2);
      d = RhumbDistance(AircraftLat, AircraftLon, dest.Lat, dest.Lon);
      EXPECT_TRUE(gps.Shows(
          "Dist: " + rt::Format(d, "#000") + "nm  ETE: " + FormatClockTime(d / (AircraftGroundSpeed / 60.0)), 7, 80));
      EXPECT_TRUE(gps.Shows("LSZB  Bergfeld", 7, 5)) << "the fixed lines stay";
      w->cmdWP->click();
      EXPECT_EQ(GpsPage, 1);
      EXPECT_TRUE(w->pctTrack->isVisibleTo(w));
      checkPage = true;
    }
  }
  EXPECT_EQ(logged, 1) << flight->Describe();
  EXPECT_TRUE(arrivalShown) << flight->Describe();
  EXPECT_TRUE(weatherShown);
  EXPECT_EQ(pagesShown, (std::set<int16_t>{1, 2, 3}));
  EXPECT_GT(needleChecks, 100);
  EXPECT_GT(needleOffCentre, 0) << "the needle never left the centre";

  // After the landing the waypoint page still shows the destination, then the general page.
  Tick();
  EXPECT_FALSE(Airborne);
  EXPECT_EQ(ActiveWaypointIndex, PlanLastIndex);
  {
    SCOPED_TRACE("after the landing");
    ExpectWaypointPage(gps, identLines[3], kNames[3]);
  }
  w->cmdGen->click();
  EXPECT_EQ(GpsPage, 0);
  EXPECT_FALSE(w->pctTrack->isVisibleTo(w));
  Tick();
  {
    SCOPED_TRACE("general page on the ground");
    ExpectGeneralPage(gps);
  }

  MenuLocal_Click();
  EXPECT_EQ(GpsWindow(), nullptr);
  EXPECT_EQ(GpsWin(), nullptr);
}

// A 14-point circle of 2 NM to the right of the fix's inbound leg, flown clockwise from the fix.
void BuildHoldAt(const PlanWaypoint& fix) {
  const GeoPoint centre = ProjectPosition(fix.Latitude, fix.Longitude, fix.LegCourse + 90, 2);
  for (int k = 1; k <= 14; ++k) {
    const GeoPoint p = ProjectPosition(centre.Lat, centre.Lon, fix.LegCourse - 90 + (k - 1) * 360.0 / 14, 2);
    ProcPoints[k] = {static_cast<float>(p.Lat), static_cast<float>(p.Lon)};
  }
}

TEST_F(ProgressFlight, ADirectToAndAHoldOnTheWay) {
  win.realGps = true;
  win.checked[static_cast<int>(LiveItem::MenuGPSWindow)] = true;
  SetGpsLineWriter(nullptr);
  BuildHoldAt(PlanWaypoints[2]);
  ProcWaypointIndex = 2;
  ShowHoldingPattern = true;
  plan.checked[static_cast<int>(PlanControl::MenuDisplayProc)] = true;

  MenuLocal_Click();
  ASSERT_TRUE(SimConnected);
  frmGPSMM* w = GpsWindow();
  ASSERT_NE(w, nullptr);
  const GpsReader gps{w};
  w->cmdAutoHdg->click();
  int tick = 0;
  while (ActiveWaypointIndex < 2 && tick++ < 1000) Tick();
  ASSERT_EQ(ActiveWaypointIndex, 2) << flight->Describe();

  // Past ALPHA the pilot goes direct to a point 6 NM north.
  w->cmdDirTo->click();
  EXPECT_EQ(w->ButtonColor(GpsButton::cmdDirTo), kGpsGreen);
  EXPECT_EQ(w->ButtonColor(GpsButton::cmdAutoHdg), kGpsRed);
  EXPECT_TRUE(win.autopilotTimer);
  EXPECT_TRUE(gps.Shows("  Insert direct-to waypoint!", 0, 20));
  const GeoPoint p = ProjectPosition(AircraftLat, AircraftLon, 0, 6);
  DirectToPoint = {static_cast<float>(p.Lat), static_cast<float>(p.Lon)};
  const size_t passed = PassedWaypoints.size();
  int steered = 0;
  for (tick = 0; DirectToMode && tick < 1000; ++tick) {
    const int written = Tick();
    if (!DirectToMode) break;
    if (tick == 0) {
      const double d = RhumbDistance(AircraftLat, AircraftLon, p.Lat, p.Lon);
      EXPECT_TRUE(gps.Shows("  Target Waypoint:", 0, 5));
      EXPECT_TRUE(
          gps.Shows("  " + FormatLatitude(DirectToPoint.Lat) + "     " + FormatLongitude(DirectToPoint.Lon), 0, 20));
      EXPECT_TRUE(gps.Shows(
          "  ETE: " + FormatClockTime(AircraftTas > 0 ? d * 60 / AircraftTas : 0) + "   Dst: " + rt::Format(d, "000.0"),
          0, 50));
    }
    // Steered to the point, not along the plan.
    if (written >= 0) {
      ++steered;
      const double course = NormalizeHeading(RhumbCourse(AircraftLat, AircraftLon, p.Lat, p.Lon) - SimMagVar);
      EXPECT_LE(AngleDifference(written, course + WindCorrectionAngle), 1.5) << "tick " << tick;
    }
  }
  EXPECT_GT(steered, 0);
  // Within a mile the point is reached: direct-to ends and the steering stops.
  EXPECT_FALSE(DirectToMode);
  EXPECT_FLOAT_EQ(DirectToPoint.Lat, kNoDirectTo);
  EXPECT_EQ(w->ButtonColor(GpsButton::cmdDirTo), kGpsRed);
  EXPECT_FALSE(win.autopilotTimer);
  EXPECT_EQ(GpsPage, 1);
  EXPECT_LT(RhumbDistance(AircraftLat, AircraftLon, p.Lat, p.Lon), 1.5);
  EXPECT_EQ(PassedWaypoints.size(), passed) << "no progress along the plan while flying direct";

  // Back on the plan: the hold at BRAVO circles its points, wrapping from 14 to 1, until it ends.
  w->cmdAutoHdg->click();
  ASSERT_TRUE(win.autopilotTimer);
  bool held = false, wrapped = false;
  int last = 0;
  for (tick = 0; tick < 3000 && !(held && !flight::Progress.Holding); ++tick) {
    const int target = Autopilot.HoldPointIndex;
    const int written = Tick();
    if (!flight::Progress.Holding) continue;
    if (written >= 0) {
      const ProcPoint& q = ProcPoints[target];
      const double course = NormalizeHeading(RhumbCourse(AircraftLat, AircraftLon, q.Lat, q.Lon) - SimMagVar);
      EXPECT_LE(AngleDifference(written, course + WindCorrectionAngle), 1.5) << "hold point " << target;
    }
    if (!held) {
      held = true;
      EXPECT_LT(DistanceToActiveWaypoint, 4);
      flight::Progress.HoldDuration = 200;  // the random length, made shorter
    }
    const int k = Autopilot.HoldPointIndex;
    if (last == 14 && k == 1) wrapped = true;
    last = k;
  }
  EXPECT_TRUE(held) << flight->Describe();
  EXPECT_TRUE(wrapped) << "last point " << last;
  EXPECT_FALSE(flight::Progress.Holding);
  EXPECT_FALSE(ShowHoldingPattern);
  EXPECT_FALSE(plan.checked[static_cast<int>(PlanControl::MenuDisplayProc)]);

  // Then on to the destination and the landing.
  for (tick = 0; tick < 3000 && logged == 0; ++tick) {
    Tick();
    if (win.autopilotTimer && ActiveWaypointIndex == PlanLastIndex &&
        RhumbDistance(AircraftLat, AircraftLon, kPoints[3][0], kPoints[3][1]) < 8) {
      w->cmdAutoHdg->click();
      PilotTakesOver();
    }
  }
  EXPECT_EQ(logged, 1) << flight->Describe();
  ASSERT_EQ(PassedWaypoints.size(), 2u);
  EXPECT_EQ(rt::Trim(PassedWaypoints[1].Ident), "BRAVO");
}

}  // namespace
}  // namespace simlink::flight
