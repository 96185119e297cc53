// Flight progress along a filed plan: turn anticipation, the 60 NM rhumb/great-circle switch, the
// deviation needle, waypoint passage up to (never past) the destination, take-off and landing
// with the logbook hook, also across UTC midnight.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/state/holding_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "render/map_target.h"
#include "simlink/flight_progress.h"
#include "simlink/gps_view.h"
#include "simlink/live_link.h"
#include "simlink/sim_values.h"
#include "tests/simlink/fake_gps.h"

namespace simlink::flight {
namespace {

using namespace nvx;

// The cases fit a turn radius of v²/(g·tan 18°), which is 2.80 NM at 250 kt, multiplied by the
// tangent of half the heading change. A 90 degree change gives 2.80 and a 30 degree change gives
// 0.75. Results below 0.5 are raised to 0.5, as are zero ground speed and a change of 172 degrees,
// while 171 degrees gives more than 20 NM.
TEST(TurnAnticipation, EighteenDegreesOfBankWithAHalfMileFloor) {
  struct Case {
    int32_t gs;
    float from, to, expected;
  } cases[] = {
      {250, 0, 90, 2.80f},   {250, 0, 30, 0.75f},  {120, 0, 30, 0.5f},  {250, 10, 18, 0.5f},
      {250, 10, 18.5f, 0.5f}, {250, 0, 172, 0.5f}, {250, 0, 171, 0},    {0, 0, 90, 0.5f},
      {250, 350, 80, 2.80f},  // across north
  };
  for (const Case& c : cases) {
    const float r = TurnAnticipation(c.gs, c.from, c.to);
    if (c.expected == 0) {
      EXPECT_GT(r, 20) << c.from << "->" << c.to;  // a near reversal anticipates far ahead
    } else {
      EXPECT_NEAR(r, c.expected, 0.006) << c.gs << " kt " << c.from << "->" << c.to;
    }
  }
}

// Here lon2 puts the rhumb distance along the 60 N parallel at exactly nm, since cos 60 is 0.5: 59
// NM is 1.9667 degrees. This puts one case on each side of the 60 NM switch.
TEST(ProgressMeasure, RhumbLineUpTo60NmGreatCircleBeyond) {
  // Along a parallel far north the two differ clearly.
  const double lat = 60;
  for (double nm : {59.0, 61.0}) {
    const double lon2 = nm / (60 * std::cos(DegToRad(lat)));
    const LegMeasure m = MeasureTo(lat, 0, lat, lon2);
    const double rhumb = RhumbDistance(lat, 0, lat, lon2);
    if (rhumb > 60) {
      EXPECT_DOUBLE_EQ(m.Distance, GreatCircleDistance(lat, 0, lat, lon2));
      EXPECT_FLOAT_EQ(m.Course, GreatCircleCourse(lat, 0, lat, lon2));
    } else {
      EXPECT_DOUBLE_EQ(m.Distance, rhumb);
      EXPECT_FLOAT_EQ(m.Course, RhumbCourse(lat, 0, lat, lon2));
    }
    EXPECT_EQ(rhumb > 60, nm > 60);
  }
}

// Positive cross track moves the needle left of 1150 by 140 per mile; for example, 1 gives 1010.
// Within 0.05 of zero the needle stays centred, and anything past 5 miles either way is held at
// 450 or 1850.
TEST(ProgressNeedle, ScaleOf140TwipsPerMileFullAt5) {
  struct Case {
    float x;
    int needle;
  } cases[] = {{0.05f, 1150}, {-0.05f, 1150}, {1, 1010}, {-1, 1290}, {4.99f, 452}, {5, 450},
               {-5, 1850},    {-7, 1850},     {7, 450}};
  for (const Case& c : cases) EXPECT_EQ(ProgressNeedleX(c.x), c.needle) << c.x;
}

// The clock wraps at 1440 minutes: 1438 to 3 is 2 minutes to midnight plus 3, so 5.
TEST(ProgressClock, MinutesSinceTakeoffWrapAtMidnight) {
  EXPECT_FLOAT_EQ(MinutesSince(600, 605), 5);
  EXPECT_FLOAT_EQ(MinutesSince(1438, 3), 5);
  EXPECT_FLOAT_EQ(MinutesSince(0, 700), 700);
}

// One GPS text line as written by the line writer, kept so the tests can check its text, height
// and colour.
struct Line {
  std::string text;
  double y;
  int32_t color;
};

// A plan along the equator: departure at 0, waypoints at 1 and 2 degrees east with a 90 degree
// turn at the first, the destination north of the second.
struct FlightProgress : ::testing::Test {
  TestPlanView view;
  gui::FakeSystem system;
  // The fake system service replaces the real one for the fixture's lifetime and counts beeps.
  gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
  FakeGps gps;
  // Every line the progress code writes is collected here, in order, until a test clears it.
  std::vector<Line> lines;
  int logbookWrites = 0;

  void SetUp() override {
    SetGpsView(&gps);
    SetGpsLineWriter([this](std::string_view t, double, double y, int32_t, int32_t c, bool) {
      lines.push_back({std::string(t), y, c});
    });
    AutologChecked = [] { return true; };
    WriteLogbookEntry = [this] { ++logbookWrites; };
    // Each pair is latitude, then longitude.
    const float pts[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}};
    const char* ids[] = {"DEP", "ALPHA", "BRAVO", "DEST"};
    for (int i = 0; i < 4; ++i) {
      PlanWaypoint w;
      w.Kind = i == 1 ? "VOR" : "Int";
      w.Ident = ids[i];
      w.Latitude = pts[i][0];
      w.Longitude = pts[i][1];
      // Each leg takes 20 minutes, so a 10:00 takeoff gives ALPHA 10:20 and DEST 11:00 in the ETA
      // column. The grid row is the waypoint index plus 1.
      w.LegTime = 20;
      w.LegCourse = i == 3 ? 0 : 90;
      w.Frequency = i == 1 ? 113.9f : 0;
      PlanWaypoints[i] = w;
    }
    PlanLastIndex = 3;
    FlightPlanFiled = true;
    ActiveWaypointIndex = 1;
    view.grid.SetCols(11);
    // One header row plus one row for each of the four waypoints.
    view.grid.SetRows(PlanLastIndex + 2);
    view.grid.SetWidth(9100);
    ResetFlightProgress();
    // Set again after the reset so the flight heads for ALPHA whatever the reset left.
    ActiveWaypointIndex = 1;
    flight::Progress = {};
    DirectToMode = false;
    GpsPage = 1;
    ProcWaypointIndex = -1;
    DestinationAirportIndex = -1;
    // 0.5 E on the equator is 30 NM short of ALPHA. The aircraft is airborne at 8000 ft, 3000 ft
    // above ground.
    Fly(0, 0.5f, 8000, 3000);
    // 600 minutes is 10:00 UTC, the takeoff time the first update records.
    SimUtcMinutes = 600;
  }
  void TearDown() override {
    SetGpsView(nullptr);
    SetGpsLineWriter(nullptr);
    AutologChecked = nullptr;
    WriteLogbookEntry = nullptr;
    FlightPlanFiled = false;
    PlanLastIndex = 0;
  }
  void Fly(float lat, float lon, int32_t alt, int32_t agl, bool airborne = true) {
    AircraftLat = lat;
    AircraftLon = lon;
    AircraftAltitude = alt;
    AircraftAgl = agl;
    simlink::Airborne = airborne;
    AircraftHeading = 90;
    WindCorrectionAngle = 0;
    AircraftTas = AircraftGroundSpeed = 240;
    AircraftIas = 200;
    FuelTotal = 500;
  }
};

TEST_F(FlightProgress, TakeoffFillsTheEtaColumnAndTheWaypointPage) {
  UpdateFlightProgress();
  EXPECT_FLOAT_EQ(TakeoffTime, 600);
  EXPECT_TRUE(PlanTimesReady);
  EXPECT_EQ(view.grid.TextMatrix(1, 6), "    ");
  EXPECT_EQ(view.grid.TextMatrix(2, 6), "10:20");
  EXPECT_EQ(view.grid.TextMatrix(4, 6), "11:00");
  EXPECT_EQ(view.caption[static_cast<int>(PlanControl::lblTKTime)], "Takeoff Time: 10:00");
  EXPECT_EQ(view.caption[static_cast<int>(PlanControl::lblArrivalTime)], "Arrival Time:    11:00");
  EXPECT_TRUE(FlightInProgress);
  EXPECT_EQ(FuelAtTakeoff, 500);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "  ALPHA 113.900");
  // 0.5 degree of longitude on the equator is 30 NM.
  EXPECT_NEAR(DistanceToActiveWaypoint, 30, 0.1);
  EXPECT_EQ(gps.needle, 1150);  // on the course line
  EXPECT_EQ(lines[5].color, kGpsGreen);

  // Fast below 10000 ft: the speed line turns red.
  lines.clear();
  // 200 kt is green; 256 kt below 10000 ft turns the speed line red.
  AircraftIas = 256;
  UpdateFlightProgress();
  EXPECT_EQ(lines[5].color, kGpsRed);
}

TEST_F(FlightProgress, CrossTrackMovesTheNeedleTowardTheAircraftsSide) {
  // 2 NM south of the course line, that is right of an eastbound course.
  Fly(-2 / 60.0f, 0.5f, 8000, 3000);
  // 2 NM at 140 per mile from 1150 gives about 1430, inside the expected band.
  UpdateFlightProgress();
  EXPECT_GE(gps.needle, 1400);
  EXPECT_LE(gps.needle, 1450);
  ASSERT_EQ(gps.track.size(), 2u);
  EXPECT_EQ(gps.track[1], "02.0");
}

TEST_F(FlightProgress, PassageAdvancesUpToTheDestinationButNeverBeyond) {
  UpdateFlightProgress();
  // No turn at ALPHA: passed inside the least radius of half a mile.
  Fly(0, 1 - 0.4f / 60, 8000, 3000);
  SimUtcMinutes = 620.5f;
  UpdateFlightProgress();
  EXPECT_EQ(ActiveWaypointIndex, 2);
  EXPECT_FLOAT_EQ(TurnAnticipationDistance, 0.5f);
  ASSERT_EQ(PassedWaypoints.size(), 1u);
  EXPECT_EQ(PassedWaypoints[0].Kind, "V");
  EXPECT_EQ(PassedWaypoints[0].Ident, "ALPHA   ");  // a fixed field of 8
  // The 620.5 minute passage is recorded as 620, and the VOR kind is shortened to its first
  // letter.
  EXPECT_EQ(PassedWaypoints[0].Ata, 620);
  EXPECT_EQ(system.beeps, 1);
  EXPECT_EQ(view.grid.TextMatrix(2, 7), "10:20");
  EXPECT_FALSE(PlanTimesReady);
  EXPECT_EQ(view.caption[static_cast<int>(PlanControl::lblArrivalTime)], "Arrival Time:    11:01");

  // The 90 degree turn at BRAVO starts about 2.6 NM ahead at 240 kt.
  Fly(0, 2 - 2.0f / 60, 8000, 3000);
  UpdateFlightProgress();
  EXPECT_EQ(ActiveWaypointIndex, 3);
  EXPECT_GT(TurnAnticipationDistance, 2.5f);
  // Over the destination itself: it stays active.
  Fly(1, 2, 3000, 1000);
  // Repeated updates over DEST keep it active and add nothing to the two passages already
  // recorded.
  for (int i = 0; i < 3; ++i) UpdateFlightProgress();
  EXPECT_EQ(ActiveWaypointIndex, 3);
  EXPECT_EQ(PassedWaypoints.size(), 2u);
}

TEST_F(FlightProgress, LandingIsRecognisedTwoMinutesAfterTakeoffAlsoAcrossMidnight) {
  struct Case {
    const char* name;
    float takeoff, touchdown;
    bool landing;
  } cases[] = {
      {"touch and go", 600, 601.5f, false},
      {"exactly two minutes", 600, 602, false},
      {"two and a half minutes", 600, 602.5f, true},
      {"normal landing", 600, 650, true},
      {"after midnight", 1430, 5, true},
      {"just after midnight, too soon", 1439.5f, 1, false},
  };
  // SetUp is run again for each case so that every case starts from the same airborne state. Only
  // a touchdown more than 2 minutes after takeoff counts as a landing, measured across midnight:
  // 1439.5 to 1 is 1.5 minutes.
  for (const Case& c : cases) {
    SetUp();
    SimUtcMinutes = c.takeoff;
    UpdateFlightProgress();
    ASSERT_FLOAT_EQ(TakeoffTime, c.takeoff) << c.name;
    // On the ground at DEST at 0 ft AGL, which is the touchdown.
    Fly(1, 2, 500, 0, /*airborne=*/false);
    SimUtcMinutes = c.touchdown;
    UpdateFlightProgress();
    EXPECT_EQ(logbookWrites, c.landing ? 1 : 0) << c.name;
    // A takeoff time of 0 after the update marks a recognised landing.
    EXPECT_EQ(TakeoffTime == 0, c.landing) << c.name;
    EXPECT_FALSE(PlanTimesReady) << c.name;
    if (c.landing) {
      // Row 4 is DEST; a 5 minute touchdown shows as 00:05 and one at 650 as 10:50.
      EXPECT_EQ(view.grid.TextMatrix(4, 7).substr(0, 2), c.touchdown < 60 ? "00" : "10") << c.name;
    }
    logbookWrites = 0;
  }
}

TEST_F(FlightProgress, NoLogbookEntryWithoutAutologOrBelow500Ft) {
  AutologChecked = [] { return false; };
  UpdateFlightProgress();
  Fly(1, 2, 500, 0, false);
  SimUtcMinutes = 700;
  UpdateFlightProgress();
  EXPECT_EQ(logbookWrites, 0);
  // Without autolog nothing is written to the logbook, yet the takeoff time is still cleared.
  EXPECT_FLOAT_EQ(TakeoffTime, 0);

  // A hop that never climbs above 500 ft AGL does not count as a flight.
  SetUp();
  Fly(0, 0.5f, 400, 300);
  UpdateFlightProgress();
  Fly(1, 2, 300, 0, false);
  SimUtcMinutes = 700;
  UpdateFlightProgress();
  EXPECT_EQ(logbookWrites, 0);
}

TEST_F(FlightProgress, ZeroSpeedAndAFullPlanAreHandled) {
  AircraftTas = AircraftGroundSpeed = 0;
  UpdateFlightProgress();
  // A ground speed of 0 shows an ETE of 00:00.
  EXPECT_NE(lines.at(3).text.find("ETE:  00:00"), std::string::npos);

  // The last slot of the table is the destination: nothing past it is read.
  PlanWaypoints[kPlanLastSlot] = PlanWaypoints[3];
  PlanWaypoints[kPlanLastSlot - 1] = PlanWaypoints[2];
  PlanLastIndex = kPlanLastSlot;
  ActiveWaypointIndex = kPlanLastSlot;
  Fly(1, 2, 3000, 1000);
  UpdateFlightProgress();
  EXPECT_EQ(ActiveWaypointIndex, kPlanLastSlot);
}

// Fifty calls at the same spot add nothing. After a 0.1 degree move east (6 NM on the equator),
// the next sixty calls reach a sample, which adds the 6 NM from where the earlier sample was
// taken.
TEST_F(FlightProgress, DistanceFlownSampledEverySixtiethCallFromTheSecondSample) {
  for (int i = 0; i < 50; ++i) UpdateFlightProgress();
  EXPECT_FLOAT_EQ(DistanceFlown, 0);
  Fly(0, 0.6f, 8000, 3000);
  for (int i = 0; i < 60; ++i) UpdateFlightProgress();
  EXPECT_NEAR(DistanceFlown, 6, 0.01);
}

}  // namespace
}  // namespace simlink::flight
