/*
 * Runs the per-tick progress of a filed flight plan. UpdateFlightProgress reads the simulator
 * globals and measures distance, bearing, track error and cross-track to the active waypoint along
 * the leg from the previous one, then draws the GPS pages. Only while airborne does it go on to
 * start and end holding, build the plan table's ETA column through BuildTimes, and hand the leg to
 * PassWaypoint once the aircraft is inside the turn-anticipation radius. Take-off, landing and the
 * logbook statistics live in the shared globals, which ResetFlightProgress clears for a new plan.
 * Most GUI steps run inside rt::SkipOnError, so a failed draw does not stop the sequencing.
 */
#include "simlink/flight_progress.h"

#include <algorithm>
#include <cmath>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/projection.h"
#include "core/state/holding_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "core/units.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "simlink/gps_view.h"
#include "simlink/live_link.h"
#include "simlink/sim_values.h"

namespace simlink::flight {

using namespace nvx;

// False forces BuildTimes on the next airborne tick; PassWaypoint and every ground tick clear it.
bool PlanTimesReady = false;
float TakeoffTime = 0;
float EtaBaseTime = 0;
bool FlightInProgress = false;
int32_t FuelAtTakeoff = 0;
int32_t MaxAltitude = 0;
float DistanceFlown = 0;
std::vector<PassedWaypoint> PassedWaypoints;
ProgressWindowState Progress;
std::function<bool()> AutologChecked;
std::function<void()> WriteLogbookEntry;

namespace {

constexpr int32_t kGreen = kGpsGreen;
constexpr int32_t kRed = kGpsRed;

// Halves to the even neighbour.
double RoundEven(double x) { return std::nearbyint(x); }

std::string Trimmed(std::string_view s) { return rt::Trim(s); }

// An index is usable only if it lies within both the filed plan and the table's last slot.
bool ValidIndex(int32_t i) { return i >= 0 && i <= PlanLastIndex && i <= kPlanLastSlot; }

// A cell beyond the grid's current rows or columns is silently ignored.
void SetCell(int row, int col, const std::string& text) {
  PlanGrid& g = PlanView().WPTable();
  if (row < g.Rows() && col < g.Cols()) g.SetTextMatrix(row, col, text);
}

// Fills the waypoint page with one text row every 15 units from 5 to 80, then the track strip with
// the rounded track error, the absolute cross-track distance and the needle.
void DrawWaypointPage(const PlanWaypoint& w, float bearingMag, float minutes, float trackError, float crossTrack) {
  std::string line = "  " + Trimmed(w.Ident.view());
  const std::string airway = Trimmed(w.Airway.view());
  // The airway is appended only when its first character sorts at or above '0', which keeps out
  // blanks and most punctuation.
  if (!airway.empty() && airway[0] >= '0') line += " (" + airway + ")";
  // A frequency of 100 or less is treated as absent.
  if (w.Frequency > 100) line += " " + rt::Format(w.Frequency, "000.000");
  GpsLine(line, 0, 5, 8, kGreen, false);
  GpsLine("  " + Trimmed(w.Name.view()), 0, 20, 8, kGreen, false);
  GpsLine("  Hdg:  " + rt::Format(AircraftHeadingMag, "000.0") + "\xB0      Brg:   " + rt::Format(bearingMag, "000.0") +
              "\xB0",
          0, 35, 8, kGreen, false);
  GpsLine("  ETE:  " + FormatClockTime(minutes) + "       Dst:   " + rt::Format(DistanceToActiveWaypoint, "000.0"), 0,
          50, 8, kGreen, false);
  GpsLine("  Alt:     " + rt::Format(AircraftAltitude, "00000") + "      AGL: " + rt::Format(AircraftAgl, "00000"), 0, 65,
          8, kGreen, false);
  // The TAS/GS row turns red at 256 kt indicated or more below 10000 ft.
  const bool overspeed = AircraftIas >= 256 && AircraftAltitude < 10000;
  GpsLine("  TAS:  " + rt::Format(AircraftTas, "000") + "          GS:   " + rt::Format(AircraftGroundSpeed, "000"), 0,
          80, 8, overspeed ? kRed : kGreen, false);

  GpsView* gps = GpsWin();
  if (!gps) return;
  gps->ClearTrack();
  gps->PrintTrack(rt::Format(RoundEven(trackError), "000\xB0"), 0, 30);
  gps->PrintTrack(rt::Format(std::fabs(crossTrack), "00.0"), 1900, 30);
  gps->SetNeedleX(ProgressNeedleX(crossTrack));
}

// For example, 90 NM at 180 kt ground speed gives 90 / 3 = 30 minutes; at 20 kt or less the ETE
// stays 0 instead of growing without bound.
void DrawArrivalLine() {
  if (DestinationAirportIndex < 0 || DestinationAirportIndex > AirportCount) return;
  const AirportEntry& d = AirportTable[DestinationAirportIndex];
  const double dist = DistanceTo(AircraftLat, AircraftLon, d.Lat, d.Lon);
  const double t = AircraftGroundSpeed > 20 ? dist / (AircraftGroundSpeed / 60.0) : 0;
  GpsLine("Dist: " + rt::Format(dist, "#000") + "nm" + "  ETE: " + FormatClockTime(t), 7, 80, 8, kGreen, false);
}

// The logbook entry is written at most once per flight, because FlightInProgress is cleared first,
// and only when the autolog switch reads checked and the hook is installed.
void Landing() {
  if (FlightInProgress) {
    FlightInProgress = false;
    if (AutologChecked && AutologChecked() && WriteLogbookEntry) rt::SkipOnError([] { WriteLogbookEntry(); });
  }
  // The row after the last waypoint receives the landing values; zeroing TakeoffTime makes later
  // ground ticks skip this block.
  if (TakeoffTime > 0) {
    int32_t fuel = FuelTotal;
    rt::SkipOnError(
        [&] { UpdateLivePlanRow(PlanLastIndex + 1, AircraftAltitude, AircraftGroundSpeed, SimUtcMinutes, fuel); });
    TakeoffTime = 0;
  }
}

// Builds column 6 as a running sum of leg times, grid row i + 1 for waypoint i; e.g. base 600 with
// legs of 10 and 15 minutes writes 610 and 625.
void BuildTimes() {
  // Once a take-off time exists, the column is rebuilt from it on every call, including the
  // rebuild after each waypoint pass.
  if (TakeoffTime > 0) EtaBaseTime = 0;
  if (EtaBaseTime == 0) {
    EtaBaseTime = TakeoffTime > 0 ? TakeoffTime : SimUtcMinutes;
    if (TakeoffTime == 0) SetCell(1, 6, "    ");
    for (int i = 1; i <= PlanLastIndex; ++i) {
      EtaBaseTime += PlanWaypoints[i].LegTime;
      SetCell(i + 1, 6, FormatClockTime(std::floor(EtaBaseTime)));
    }
    // The first build while airborne takes the current UTC minutes as take-off time and the final
    // sum as the arrival estimate.
    if (TakeoffTime == 0) {
      TakeoffTime = SimUtcMinutes;
      PlanView().SetCaption(PlanControl::lblTKTime, "Takeoff Time: " + FormatClockTime(RoundToLong(TakeoffTime)));
      Progress.ArrivalEta = EtaBaseTime;
      PlanView().SetCaption(PlanControl::lblArrivalTime,
                            "Arrival Time:    " + FormatClockTime(RoundToLong(Progress.ArrivalEta)));
    }
  }
  rt::SkipOnError([] {
    if (PlanView().WPTable().Width() < 7000) {
      ShowExtendedTable();
      PlanView().SetEnabled(PlanControl::menuExtTable, true);
      PlanView().SetChecked(PlanControl::menuExtTable, true);
    }
  });
  PlanTimesReady = true;
  rt::SkipOnError([] { FocusMapOrSkip(); });
}

// Without a map window it answers false, so nothing gets recentred.
bool OutsidePicture(const PlanWaypoint& w) {
  MapWindowView* view = MapView();
  if (!view) return false;
  const gui::Surface& s = view->MapPictureSurface();
  const double y = LatToMapY(w.Latitude);
  const double x = LonToMapX(w.Longitude, w.Latitude);
  return y < 0 || y > s.ScaleHeight() || x < 0 || x > s.ScaleWidth();
}

// The caller only passes a < PlanLastIndex, so a + 1 is a real waypoint.
void PassWaypoint(int16_t a, float anticipation) {
  const PlanWaypoint& w = PlanWaypoints[a];
  rt::SkipOnError([] { gui::System().Beep(); });
  PassedWaypoint p;
  p.Kind = std::string(w.Kind.view()).substr(0, 1);
  p.Ident = std::string(w.Ident.view()).substr(0, 8);
  // The ATA is stored in whole minutes, rounded down.
  p.Ata = static_cast<int32_t>(std::floor(SimUtcMinutes));
  PassedWaypoints.push_back(p);
  rt::SkipOnError([] { ShowExtendedTable(); });
  int32_t fuel = FuelTotal;
  rt::SkipOnError([&] { UpdateLivePlanRow(a + 1, AircraftAltitude, AircraftGroundSpeed, SimUtcMinutes, fuel); });
  if (a > 2) rt::SkipOnError([&] { PlanView().WPTable().SetTopRow(a); });
  // The new arrival estimate is now plus the leg times after waypoint a.
  float eta = SimUtcMinutes;
  for (int i = a + 1; i <= PlanLastIndex; ++i) eta += PlanWaypoints[i].LegTime;
  Progress.ArrivalEta = eta;
  rt::SkipOnError([] {
    PlanView().SetCaption(PlanControl::lblArrivalTime,
                          "Arrival Time:    " + FormatClockTime(RoundToLong(Progress.ArrivalEta)));
  });
  PlanTimesReady = false;
  TurnAnticipationDistance = anticipation;
  rt::SkipOnError([&] {
    if (OutsidePicture(PlanWaypoints[a + 1])) {
      MapCenterLat = AircraftLat;
      MapCenterLon = AircraftLon;
    }
  });
  // The index advances after the recentre and before the redraw, so the redraw shows the new leg.
  ActiveWaypointIndex = static_cast<int16_t>(a + 1);
  rt::SkipOnError([] { RedrawMap(); });
}

}  // namespace

double DistanceTo(double lat1, double lon1, double lat2, double lon2) {
  double d = RhumbDistance(lat1, lon1, lat2, lon2);
  if (d > 60) d = GreatCircleDistance(lat1, lon1, lat2, lon2);
  return d;
}

LegMeasure MeasureTo(double lat1, double lon1, double lat2, double lon2) {
  LegMeasure m;
  m.Distance = RhumbDistance(lat1, lon1, lat2, lon2);
  if (m.Distance > 60) {
    m.Distance = GreatCircleDistance(lat1, lon1, lat2, lon2);
    m.Course = GreatCircleCourse(lat1, lon1, lat2, lon2);
  } else {
    m.Course = RhumbCourse(lat1, lon1, lat2, lon2);
  }
  return m;
}

// Turn radius in metres is v² / (g · 0.3249), 0.3249 being tan 18° for the bank; the lead is
// radius / tan(a) in NM, a being half the supplement of the course change. E.g. 120 kt and a 90°
// change: v = 61.7 m/s, radius ≈ 1196 m, a = 45°, lead ≈ 0.65 NM.
float TurnAnticipation(int32_t groundSpeedKt, float legCourse, float nextLegCourse) {
  float r = 0.5f;
  const double v = groundSpeedKt * 0.514444;
  const double radius = v * v / 9.80665 / 0.324919696;
  const double a = (180 - AngleDifference(legCourse, nextLegCourse)) / 2.0;
  // Values of a of 4° or less and 86° or more keep the 0.5 NM default rather than using an extreme
  // tangent.
  if (a > 4 && a < 86) r = static_cast<float>(radius / std::tan(DegToRad(a)) / 1852);
  return std::max(r, 0.5f);
}

// Inside ±5 NM the needle moves 140 twips per NM from 1150: 2 NM gives 870, -2 gives 1430, and
// under 0.1 NM it stays at 1150; beyond that it is pinned at 450 or 1850.
int ProgressNeedleX(float crossTrack) {
  if (std::fabs(crossTrack) < 5) {
    const float x = std::fabs(crossTrack) < 0.1f ? 0.0f : crossTrack;
    return 1150 - static_cast<int>(std::floor(x * 140));
  }
  return crossTrack <= -5 ? 1850 : 450;
}

// fmod keeps the sign of now - takeoff, so a day is added to a negative result: take-off 1430 and
// now 5 give -1425 + 1440 = 15.
float MinutesSince(float takeoff, float now) {
  float d = std::fmod(now - takeoff, 1440.0f);
  if (d < 0) d += 1440;
  return d;
}

// Progress is left as it is, so the tick counter, distance sample and hold state carry over into
// the new plan.
void ResetFlightProgress() {
  TakeoffTime = 0;
  EtaBaseTime = 0;
  PlanTimesReady = false;
  FlightInProgress = false;
  PassedWaypoints.clear();
  DistanceFlown = 0;
  MaxAltitude = 0;
  FuelAtTakeoff = 0;
  ActiveWaypointIndex = 0;
}

// The counter cycles 0..59, and the distance is sampled when it reaches 50, so once per 60 ticks.
void UpdateFlightProgress() {
  Progress.ProgressTickCount = static_cast<int16_t>(Progress.ProgressTickCount + 1);
  if (Progress.ProgressTickCount >= 60) Progress.ProgressTickCount = 0;

  const int16_t a = ActiveWaypointIndex;
  // A plan without an active leg has nothing to measure; the statistics still run.
  const bool leg = a >= 1 && ValidIndex(a);
  // These are copies, default-constructed when there is no leg, so later reads never index the
  // table out of range.
  const PlanWaypoint w = leg ? PlanWaypoints[a] : PlanWaypoint{};
  const PlanWaypoint v = leg ? PlanWaypoints[a - 1] : PlanWaypoint{};

  float bearing = 0, trackError = 0, crossTrack = 0, minutes = 0;
  if (leg) {
    rt::SkipOnError([&] {
      // The desired course starts at the point on the leg's great circle at the aircraft's
      // distance from the previous waypoint, so it follows the leg rather than the direct line.
      const double d0 = DistanceTo(AircraftLat, AircraftLon, v.Latitude, v.Longitude);
      const GeoPoint p = GreatCirclePoint(v.Latitude, v.Longitude, w.Latitude, w.Longitude, d0);
      const LegMeasure toW = MeasureTo(AircraftLat, AircraftLon, w.Latitude, w.Longitude);
      DistanceToActiveWaypoint = static_cast<float>(toW.Distance);
      bearing = toW.Course;
      const float desired = DistanceToActiveWaypoint > 60 ? GreatCircleCourse(p.Lat, p.Lon, w.Latitude, w.Longitude)
                                                          : RhumbCourse(p.Lat, p.Lon, w.Latitude, w.Longitude);
      const float track = AircraftHeading - WindCorrectionAngle;
      trackError = AngleDifference(desired, track);
      // trackError and crossTrack take their sign from which side of 180 the normalized difference
      // falls.
      if (NormalizeHeading(desired - track) > 180) trackError = -trackError;
      crossTrack = static_cast<float>(DistanceToActiveWaypoint * std::sin(DegToRad(AngleDifference(desired, bearing))));
      if (NormalizeHeading(desired - bearing) < 180) crossTrack = -crossTrack;
    });
    // The bearing is made magnetic after the block, so this also happens when the measurement
    // failed and left it at 0.
    bearing = NormalizeHeading(bearing - SimMagVar);
    minutes = AircraftTas > 0 ? DistanceToActiveWaypoint * 60.0f / AircraftTas : 0;
    if (GpsPage == 1 && !DirectToMode)
      rt::SkipOnError([&] { DrawWaypointPage(w, bearing, minutes, trackError, crossTrack); });
  }
  if (GpsPage == 2) rt::SkipOnError([] { DrawArrivalLine(); });

  MaxAltitude = std::max(MaxAltitude, AircraftAltitude);

  if (Progress.ProgressTickCount == 50) {
    rt::SkipOnError([] {
      // A zero sample means none has been taken yet, so the first pass only stores the position.
      if (Progress.DistanceSampleLat != 0 || Progress.DistanceSampleLon != 0)
        DistanceFlown += static_cast<float>(
            RhumbDistance(Progress.DistanceSampleLat, Progress.DistanceSampleLon, AircraftLat, AircraftLon));
    });
    Progress.DistanceSampleLat = AircraftLat;
    Progress.DistanceSampleLon = AircraftLon;
  }

  // Landing itself does nothing unless a flight or a take-off time is recorded, so repeated ground
  // ticks are harmless.
  if (!Airborne) {
    // Counted modulo a day so that a landing after UTC midnight is still a landing.
    if (MinutesSince(TakeoffTime, SimUtcMinutes) > 2) Landing();
    PlanTimesReady = false;
    return;
  }

  // Holding starts within 4 NM of the procedure waypoint while the pattern is shown and lasts a
  // random 500 to 2000 ticks; then the pattern and its menu check are switched off.
  if (leg && a == ProcWaypointIndex && !Progress.Holding && DistanceToActiveWaypoint < 4 && ShowHoldingPattern) {
    Progress.Holding = true;
    Progress.HoldTickCount = 0;
    Progress.HoldDuration = RandomInRange(500, 2000);
  }
  if (Progress.Holding) {
    ++Progress.HoldTickCount;
    if (Progress.HoldTickCount > Progress.HoldDuration) {
      Progress.Holding = false;
      ShowHoldingPattern = false;
      rt::SkipOnError([] { PlanView().SetChecked(PlanControl::MenuDisplayProc, false); });
    }
  }

  // The destination has no next leg: its radius stays at the least.
  float anticipation = 0.5f;
  if (leg && a + 1 <= PlanLastIndex)
    anticipation = TurnAnticipation(AircraftGroundSpeed, w.LegCourse, PlanWaypoints[a + 1].LegCourse);

  if (!PlanTimesReady) BuildTimes();

  // The take-off fuel is recorded only after BuildTimes has set a take-off time and the aircraft
  // is above 500 ft AGL.
  if (TakeoffTime > 0 && !FlightInProgress && AircraftAgl > 500) {
    FlightInProgress = true;
    FuelAtTakeoff = FuelTotal;
  }

  // The destination itself is never passed here, because a must be below PlanLastIndex.
  if (leg && DistanceToActiveWaypoint <= anticipation && a < PlanLastIndex) PassWaypoint(a, anticipation);
}

}  // namespace simlink::flight
