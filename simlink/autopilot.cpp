/*
 * Steers the simulator's heading autopilot from the GPS window's AutoHdg and DirTo buttons, whose
 * red or green colour is the on/off state read back from that window. The buttons switch the live
 * window's autopilot timer. tmAutoPilot_Timer picks a heading and distance from the filed plan,
 * the holding points or the direct-to target, and writes the heading only when it changes.
 * ShowTargetWaypoint draws the direct-to page and ends direct-to once the target is close. Map
 * clicks can tune radios or move the aircraft.
 */
#include "simlink/autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/projection.h"
#include "core/state/holding_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/steer.h"
#include "core/text_utils.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "simlink/flight_progress.h"
#include "simlink/gps_view.h"
#include "simlink/live_link.h"
#include "simlink/live_window.h"
#include "simlink/sim_values.h"

namespace simlink::flight {

using namespace nvx;

AutopilotState Autopilot;
std::function<bool()> ConsumeSkipAutopilotTick;

namespace {

// In the default rounding mode, std::nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// Without a GPS window every button reads red, so a click always takes the switching-on branch.
int32_t Color(GpsButton b) { return GpsWin() ? GpsWin()->ButtonColor(b) : kGpsRed; }
void SetColor(GpsButton b, int32_t c) {
  if (GpsWin()) GpsWin()->SetButtonColor(b, c);
}
void DrawPage() {
  if (GpsWin()) rt::SkipOnError([] { GpsWin()->DrawGpsPage(); });
}
void SetTimer(bool on) {
  if (LiveWin()) LiveWin()->SetAutopilotTimer(on);
}
void ActivateSim() {
  if (LiveWin()) rt::SkipOnError([] { LiveWin()->ActivateSimWindow(); });
}
void Focus() { rt::SkipOnError([] { FocusMapOrSkip(); }); }

// Each write is guarded on its own, so a failed master write still lets the heading lock and the
// current magnetic heading through.
void HoldCurrentHeading() {
  rt::SkipOnError([] { SetApMaster(1); });
  rt::SkipOnError([] { SetApHeadingLock(1); });
  rt::SkipOnError([] { SetApHeading(RoundEven(AircraftHeadingMag)); });
}

}  // namespace

void tmAutoPilot_Timer() {
  // A hook can ask for one tick to be skipped; asking consumes the request.
  if (ConsumeSkipAutopilotTick && ConsumeSkipAutopilotTick()) return;
  // Holding points run from 1 to 14; 0 means unset and starts at the first point.
  if (Autopilot.HoldPointIndex == 0) Autopilot.HoldPointIndex = 1;
  double d = 0;
  float h = 0;
  if (FlightPlanFiled) {
    rt::SkipOnError([&] {
      const PlanWaypoint& w = PlanWaypoints[ActiveWaypointIndex];
      d = DistanceTo(AircraftLat, AircraftLon, w.Latitude, w.Longitude);
    });
    rt::SkipOnError([&] { h = GetSteerCourse(); });
    // In a hold, the course and distance go to the current holding point instead of the waypoint.
    // Within 0.5 the index advances for the next tick, and 15 wraps to 1.
    if (Progress.Holding) {
      rt::SkipOnError([&] {
        uint8_t k = Autopilot.HoldPointIndex;
        const ProcPoint& p = ProcPoints[k];
        h = NormalizeHeading(RhumbCourse(AircraftLat, AircraftLon, p.Lat, p.Lon) - SimMagVar);
        d = RhumbDistance(AircraftLat, AircraftLon, p.Lat, p.Lon);
        if (d <= 0.5) ++k;
        if (k > 14) k = 1;
        Autopilot.HoldPointIndex = k;
      });
    }
  }
  // A set direct-to target overrides the plan and the hold; kNoDirectTo marks no target.
  if (DirectToMode && DirectToPoint.Lat != kNoDirectTo) {
    rt::SkipOnError([&] {
      const LegMeasure m = MeasureTo(AircraftLat, AircraftLon, DirectToPoint.Lat, DirectToPoint.Lon);
      d = RhumbDistance(AircraftLat, AircraftLon, DirectToPoint.Lat, DirectToPoint.Lon);
      h = NormalizeHeading(m.Course - SimMagVar);
    });
  }
  // Wind correction is added after the target is chosen. Within 1 of the target the last heading
  // stays; with no plan and no target, d stays 0 and nothing is written.
  h = h + WindCorrectionAngle;
  if (h != Autopilot.LastApHeading && d > 1) {
    // The writer folds a heading just outside 0..359 itself.
    rt::SkipOnError([&] { SetApHeading(RoundEven(h)); });
    Autopilot.LastApHeading = h;
  }
}

// Switching on turns direct-to off, but the heading hold and timer start only with a filed plan.
// Switching off without a plan returns the GPS to page 0 with Gen lit.
void cmdAutoHdg_Click() {
  ActivateSim();
  if (Color(GpsButton::cmdAutoHdg) == kGpsRed) {
    SetColor(GpsButton::cmdAutoHdg, kGpsGreen);
    if (FlightPlanFiled) HoldCurrentHeading();
    SetColor(GpsButton::cmdDirTo, kGpsRed);
    DirectToMode = false;
    DirectToPoint.Lat = kNoDirectTo;
    GpsPage = 1;
    DrawPage();
    if (!FlightPlanFiled) {
      Focus();
      return;
    }
    SetTimer(true);
    Focus();
    return;
  }
  SetColor(GpsButton::cmdAutoHdg, kGpsRed);
  if (!FlightPlanFiled) {
    GpsPage = 0;
    SetColor(GpsButton::cmdGen, kGpsGreen);
    SetColor(GpsButton::cmdWP, kGpsRed);
    Focus();
    return;
  }
  SetTimer(false);
  Focus();
}

// Switching on clears any earlier target, so the timer's direct-to branch stays idle until a point
// is set. Switching off returns to page 0 only when no plan is filed.
void cmdDirTo_Click() {
  ActivateSim();
  if (Color(GpsButton::cmdDirTo) == kGpsRed) {
    SetColor(GpsButton::cmdDirTo, kGpsGreen);
    DirectToPoint.Lat = kNoDirectTo;
    DirectToMode = true;
    SetColor(GpsButton::cmdAutoHdg, kGpsRed);
    GpsPage = 1;
    DrawPage();
    HoldCurrentHeading();
    SetTimer(true);
  } else {
    SetColor(GpsButton::cmdDirTo, kGpsRed);
    DirectToMode = false;
    DirectToPoint.Lat = kNoDirectTo;
    SetTimer(false);
    if (GpsPage == 1 && !FlightPlanFiled) {
      GpsPage = 0;
      DrawPage();
    }
  }
  Focus();
}

// Offsets within ±5 map onto the needle in steps of 37.5 around 1150. Example: offset 2 gives k =
// 7 and x = 1412.5, which rounds to 1412. Exactly ±5 gives k = ±17.5, which rounds to ±18, so x is
// 475 or 1825. Only beyond ±5 does the needle pin at 450 or 1850.
int TargetNeedleX(float offset) {
  if (std::fabs(offset) <= 5) {
    const int32_t k = RoundEven(offset * 3.5);
    return RoundEven(k * 750 / 20.0 + 1150);
  }
  return offset <= -5 ? 450 : 1850;
}

void ShowTargetWaypoint() {
  if (DirectToPoint.Lat == kNoDirectTo) return;
  const GeoTarget p = DirectToPoint;
  const double distance = RhumbDistance(AircraftLat, AircraftLon, p.Lat, p.Lon);
  // The course is measured from the direct-to origin: rhumb line within 60, great circle beyond.
  const float course = distance <= 60 ? RhumbCourse(DirectToOriginLat, DirectToOriginLon, p.Lat, p.Lon)
                                      : GreatCircleCourse(DirectToOriginLat, DirectToOriginLon, p.Lat, p.Lon);
  if (distance < 1) {
    SetColor(GpsButton::cmdDirTo, kGpsRed);
    DirectToMode = false;
    DirectToPoint.Lat = kNoDirectTo;
    SetTimer(false);
    if (GpsPage == 1 && !FlightPlanFiled) {
      GpsPage = 0;
      if (GpsView* g = GpsWin()) {
        g->ClearWindow();
        g->SetButtonColor(GpsButton::cmdWP, kGpsRed);
        g->SetButtonColor(GpsButton::cmdGen, kGpsGreen);
        g->SetTrackVisible(false);
      }
    }
    return;
  }
  // The error is negated when the target lies left of the heading, so the sign of offset tells the
  // side of the track.
  float trackError = AngleDifference(course, AircraftHeading - WindCorrectionAngle);
  if (NormalizeHeading(course - AircraftHeading) > 180) trackError = -trackError;
  const float offset = static_cast<float>(distance * std::sin(DegToRad(trackError)));
  const float magCourse = NormalizeHeading(course - SimMagVar);
  // ETE is 0 when TAS is 0, so there is no division by zero.
  const double minutes = AircraftTas > 0 ? distance * 60 / AircraftTas : 0;
  if (GpsPage != 1) return;

  const int32_t g = kGpsGreen;
  GpsLine("  Target Waypoint:", 0, 5, 8, g, false);
  GpsLine("  " + FormatLatitude(p.Lat) + "     " + FormatLongitude(p.Lon), 0, 20, 8, g, false);
  GpsLine("  Hdg: " + rt::Format(AircraftHeadingMag, "000.0") + "\xB0  Brg: " + rt::Format(magCourse, "000.0") + "\xB0",
          0, 35, 8, g, false);
  GpsLine("  ETE: " + FormatClockTime(minutes) + "   Dst: " + rt::Format(distance, "000.0"), 0, 50, 8, g, false);
  GpsLine("  Alt: " + rt::Format(AircraftAltitude, "00000") + "     AGL: " + rt::Format(AircraftAgl, "00000"), 0, 65, 8, g,
          false);
  // The TAS/GS line turns red when IAS exceeds 255 below 10000.
  const bool overspeed = AircraftIas > 255 && AircraftAltitude < 10000;
  GpsLine("  TAS: " + rt::Format(AircraftTas, "000") + "      GS: " + rt::Format(AircraftGroundSpeed, "000"), 0, 80, 8,
          overspeed ? kGpsRed : g, false);

  GpsView* gps = GpsWin();
  if (!gps) return;
  gps->ClearTrack();
  gps->PrintTrack(rt::Format(RoundEven(trackError), "000\xB0"), 0, 30);
  const float a = std::fabs(offset);
  // Two decimals below 10 and one from 10 up: 3.456 shows as 3.46 and 12.34 as 12.3.
  gps->PrintTrack(rt::Format(a, a < 10 ? "0.00" : "00.0"), 1900, 30);
  gps->SetNeedleX(TargetNeedleX(offset));
}

// Works only while frequency labels are shown. The VOR, ILS and NDB kinds are checked in turn,
// each within a square tolerance in map units. The ILS break leaves only one airport's loop, so a
// later match retunes NAV1 again. An NDB hit sets ADF and returns without focusing the map.
void TuneRadioFromMap(float x, float y) {
  if (ShowFreqLabels == 0) {
    Focus();
    return;
  }
  auto inReach = [&](float lat, float lon, double tolerance) {
    return std::fabs(LonToMapX(lon, lat) - x) < tolerance && std::fabs(LatToMapY(lat) - y) < tolerance;
  };
  if (MenuChecked(MapMenu::MenuVOR)) {
    for (int32_t i = 0; i <= VorCount && i < static_cast<int32_t>(VorTable.size()); ++i) {
      const VorEntry& v = VorTable[i];
      if (inReach(v.Latitude, v.Longitude, 200)) {
        rt::SkipOnError([&] { SetNav1Frequency(v.Frequency); });
        break;
      }
    }
  }
  if (MenuChecked(MapMenu::MenuILS)) {
    for (int32_t a = 0; a <= AirportCount && a < static_cast<int32_t>(AirportTable.size()); ++a) {
      const AirportEntry& ap = AirportTable[a];
      for (int32_t k = 0; k < ap.IlsCount && k < static_cast<int32_t>(ap.IlsEntries.size()); ++k) {
        const IlsEntry& ils = ap.IlsEntries[k];
        if (inReach(ils.Lat, ils.Lon, 100)) {
          rt::SkipOnError([&] { SetNav1Frequency(ils.MHz); });
          break;
        }
      }
    }
  }
  if (MenuChecked(MapMenu::MenuNDB)) {
    for (int32_t i = 0; i <= NdbCount && i < static_cast<int32_t>(NdbTable.size()); ++i) {
      const NdbEntry& n = NdbTable[i];
      if (inReach(n.Latitude, n.Longitude, 200)) {
        rt::SkipOnError([&] { SetAdfFrequency(n.Frequency); });
        return;
      }
    }
  }
  Focus();
}

void MoveSimAircraftTo(float x, float y) {
  // A click beyond the pole still puts the aircraft on the globe.
  const float lat = std::clamp(MapYToLat(y), -90.0f, 90.0f);
  // The longitude uses the clamped latitude, since the map's x conversion depends on it.
  const float lon = MapXToLon(x, lat);
  SetSimPosition(lat, lon);
}

}  // namespace simlink::flight
