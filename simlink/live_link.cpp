/*
 * Runs live flight against the simulator link. The connect command opens or closes the link and
 * switches the GPS timer. Each GPS tick restores the map picture from the back buffer, redraws the
 * hover outlines and readout, and polls the simulator into shared aircraft globals. ShowFSPosition
 * and SetPlane then read those globals in the same tick, so the poll has to run first. SetPlane
 * draws the own aircraft, counts qualifying calls and takes a trace sample once the count passes
 * an interval set by cruise speed. Window access goes through g_window, and most steps run inside
 * Step, so one failing step does not stop the rest.
 */
#include "simlink/live_link.h"

#include <cmath>
#include <cstdlib>

#include "core/coord_text.h"
#include "core/geodesy.h"
#include "core/globals.h"
#include "core/magvar.h"
#include "core/name_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "core/ui_utils.h"
#include "core/units.h"
#include "mapwindow/hover.h"
#include "mapwindow/hover_describe.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "render/altitude_arc.h"
#include "render/control_zones.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "simlink/sim_values.h"

namespace simlink {

using namespace nvx;

float AircraftMapX = 0;
float AircraftMapY = 0;
int16_t TraceTickCount = 0;
int16_t GpsPage = 0;
std::function<void()> ShowTargetWaypoint;
std::function<void()> UpdateFlightProgress;

namespace {

// Set through SetLiveWindow. While it is null, Check and Enable do nothing, IsChecked reports
// false, and every window call below is skipped.
LiveWindow* g_window = nullptr;

// The live handlers skip a failing statement and go on with the next.
template <class F>
void Step(F&& f) {
  // Every exception type is swallowed, and whatever globals the step changed before it threw keep
  // their new values.
  try {
    f();
  } catch (...) {
  }
}

void Check(LiveItem item, bool on) {
  if (g_window) g_window->SetChecked(item, on);
}
void Enable(LiveItem item, bool on) {
  if (g_window) g_window->SetEnabled(item, on);
}
bool IsChecked(LiveItem item) { return g_window && g_window->Checked(item); }

// Copies the back buffer over the whole map picture, with its user-scale width and height turned
// into pixels for BitBlt. This wipes everything drawn on the picture since the last full redraw,
// such as the aircraft symbol, the wind arrow and the hover outlines.
void RestoreMapPicture() {
  MapWindowView* view = MapView();
  if (!view) return;
  gui::Surface& map = view->MapPictureSurface();
  const int w = static_cast<int>(map.ScaleX(map.ScaleWidth(), gui::kScaleUser, gui::kScalePixels));
  const int h = static_cast<int>(map.ScaleY(map.ScaleHeight(), gui::kScaleUser, gui::kScalePixels));
  map.BitBlt(0, 0, w, h, view->BackBuffer(), 0, 0, gui::kSrcCopy);
}

std::string Two(int v) { return rt::Format(v, "00"); }

// NaN and infinities give 0, and the value is clamped to the int32 range before the cast so the
// cast cannot overflow; for example, 3e10 gives 2147483647.
int32_t RoundL(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

// Map units between the map's own and the projection's.
float MapW() { return MapPicture().ScaleWidth(); }
float MapH() { return MapPicture().ScaleHeight(); }

}  // namespace

LiveWindow* LiveWin() { return g_window; }
void SetLiveWindow(LiveWindow* window) { g_window = window; }

void StopSteering() {
  if (g_window) g_window->SetAutopilotTimer(false);
  DirectToMode = false;
  DirectToPoint.Lat = kNoDirectTo;
}

void MenuLocal_Click() {
  // The menu tick is flipped first and then taken as the requested state; a failed open sets it
  // back to unticked.
  const bool connect = !IsChecked(LiveItem::MenuLocal);
  Check(LiveItem::MenuLocal, connect);
  if (connect) {
    IpcResult result = IpcResult::Ok;
    FsuipcClient& link = Link();
    link.FSUIPC_ResetHandles();
    if (link.FSUIPC_Open(0, result)) {
      // Connecting ends a replay: the replay flag and tick are cleared, the profile is hidden and
      // the map is redrawn.
      if (IsChecked(LiveItem::MenuReplay)) {
        Check(LiveItem::MenuReplay, false);
        ReplayMode = false;
        if (g_window) Step([] { g_window->SetProfileVisible(false); });
        Step([] { RedrawMap(); });
      }
      if (g_window) {
        g_window->SetCaption("Connected to Flight Simulator");
        g_window->SetGpsTimer(true);
      }
      SimLinkOpen = true;
      // The map's variation is looked up at the whole-degree floor of the last known position; for
      // example, 47.6, -122.3 gives 47, -123.
      Step([] {
        MapMagVar = static_cast<float>(
            GetMagVar(std::floor(static_cast<double>(AircraftLat)), std::floor(static_cast<double>(AircraftLon))));
      });
      SimConnected = true;
      Enable(LiveItem::MenuGPSWindow, true);
      if (g_window) Step([] { g_window->ShowGpsWindow(g_window->Checked(LiveItem::MenuGPSWindow)); });
    } else {
      gui::MsgBox("Unable to connect to Flight Simulator" + link.FsuipcErrorText, gui::vbExclamation, "Norvane");
      Check(LiveItem::MenuLocal, false);
      SimLinkOpen = false;
    }
  } else {
    // The disconnect path clears steering and direct-to before dropping the GPS window and timer,
    // so no further steering step follows the close.
    Link().FSUIPC_Close();
    StopSteering();
    if (g_window) Step([] { g_window->UnloadGpsWindow(); });
    SimLinkOpen = false;
    SimConnected = false;
    if (g_window) {
      g_window->SetGpsTimer(false);
      g_window->SetCaption("Disconnected from Flight Simulator");
    }
    Enable(LiveItem::MenuSelParking, false);
    Enable(LiveItem::MenuGPSWindow, false);
    Step([] { RestoreMapPicture(); });
    Step([] { RedrawMap(); });
  }
  if (g_window) Step([] { g_window->ActivateSimWindow(); });
}

// Follows the disconnect branch of MenuLocal_Click, with three differences: it flips the MenuLocal
// tick, it also unticks menuShowAlt, and it tells the user with a message box.
void LostLink() {
  Check(LiveItem::MenuLocal, !IsChecked(LiveItem::MenuLocal));
  // The trace tick stays as the user set it: a lost link neither hides a recorded trace nor shows
  // one, and the recording goes on once the link is connected again.
  Check(LiveItem::menuShowAlt, false);
  Link().FSUIPC_Close();
  StopSteering();
  if (g_window) Step([] { g_window->UnloadGpsWindow(); });
  SimLinkOpen = false;
  SimConnected = false;
  if (g_window) {
    g_window->SetGpsTimer(false);
    g_window->SetCaption("Disconnected from Flight Simulator");
  }
  gui::MsgBox("Connection to Flight Simulator terminated!", gui::vbOKCancel, "Norvane");
  Enable(LiveItem::MenuSelParking, false);
  Enable(LiveItem::MenuGPSWindow, false);
  Step([] { RestoreMapPicture(); });
  Step([] { RedrawMap(); });
  if (g_window) Step([] { g_window->ActivateSimWindow(); });
}

// Order matters. The picture is restored first, so the hover outlines, readout, wind arrow and
// aircraft symbol drawn afterwards each appear once on a clean copy. While a zoom box is being
// dragged the whole tick is skipped, so the box is not wiped.
void tmGPS_Timer() {
  if (g_window && g_window->ZoomBoxActive()) return;
  Step([] { RestoreMapPicture(); });
  Step([] {
    if (HoverBoxShown) {
      // At most 51 entries (indices 0 to 50) of each hovered list are redrawn, whatever the Last
      // index holds.
      for (int32_t i = 0; i <= HoveredAirspaceLast && i <= 50; ++i)
        if (HoverDrawAtcSector) HoverDrawAtcSector(HoveredAirspaces.at(i), 0);
      if (ShowIvaoAirspace)
        for (int32_t i = 0; i <= HoveredIvaoSectorLast && i <= 50; ++i)
          if (HoverDrawAtcSector) HoverDrawAtcSector(HoveredIvaoSectors.at(i), 1);
      if (ShowVatsimAirspace)
        for (int32_t i = 0; i <= HoveredVatsimSectorLast && i <= 50; ++i)
          if (HoverDrawAtcSector) HoverDrawAtcSector(HoveredVatsimSectors.at(i), 1);
      DrawHoverBox(MapMouseX, MapMouseY);
    }
  });
  if (g_window) Step([] { g_window->PrintAircraftReadout(); });
  Step([] { PollSimulator(); });
  Step([] { ShowFSPosition(); });
}

// Each value is read in its own Step, so a failed read leaves that global at its previous value
// while the others still update. A version of kLostLinkVersion means the link dropped: LostLink
// runs and nothing is read.
void PollSimulator() {
  if (g_window) Step([] { g_window->ResetPlanRowBeyondPlan(); });
  if (GetSimVersion() == kLostLinkVersion) {
    LostLink();
    return;
  }
  Step([] {
    const SimTime t = GetSimTime();
    SimLocalTime = Two(t.LocalHour) + ":" + Two(t.LocalMinute) + ":" + Two(t.Second);
    SimUtcTime = Two(t.UtcHour) + ":" + Two(t.UtcMinute) + ":" + Two(t.Second);
    // Minutes since UTC midnight, with seconds as a fraction; for example, 14:05:30 gives 845.5.
    SimUtcMinutes = static_cast<float>(t.UtcHour * 60 + t.UtcMinute + t.Second / 60.0);
  });
  Step([] {
    LastSimPosition = GetSimPosition();
    AircraftLat = LastSimPosition.Lat;
    AircraftLon = LastSimPosition.Lon;
    AircraftAltitude = LastSimPosition.Altitude;
    AircraftHeading = LastSimPosition.Heading;
    AircraftPitch = static_cast<int16_t>(std::clamp(std::nearbyint(LastSimPosition.Pitch), -32768.0f, 32767.0f));
    AircraftBank = static_cast<int16_t>(std::clamp(std::nearbyint(LastSimPosition.Bank), -32768.0f, 32767.0f));
  });
  Step([] { FuelTotal = GetFuelTotal(); });
  Step([] {
    const SimSpeeds s = GetSimSpeeds();
    AircraftGroundSpeed = s.GroundSpeed;
    AircraftTas = s.Tas;
    AircraftIas = s.Ias;
  });
  Step([] { AircraftVerticalSpeed = GetVerticalSpeed(); });
  Step([] {
    // -500 means there is no target. A target is read only while the altitude lock is on and the
    // vertical speed exceeds 250 in either direction. SetPlane draws the arc only for a target of
    // 1 or more.
    TargetAltitude = -500;
    if (std::abs(static_cast<int64_t>(AircraftVerticalSpeed)) > 250 && GetApAltitudeLock() > 0)
      TargetAltitude = GetApAltitude();
  });
  Step([] {
    const AmbientWind w = GetAmbientWind();
    WindSpeed = w.Speed;
    WindDirection = w.Direction;
  });
  Step([] {
    SimMagVar = GetSimMagVar();
    AircraftHeadingMag = NormalizeHeading(AircraftHeading - SimMagVar);
  });
  // Altitude minus ground elevation is computed in 64 bits before narrowing.
  Step([] { AircraftAgl = static_cast<int32_t>(static_cast<int64_t>(AircraftAltitude) - GetGroundAltitude()); });
  Step([] { Com1Frequency = GetCom1Frequency(); });
  Step([] {
    // FuelUnit indexes FuelUnitNames, so only values below 4 are shown.
    if (FuelUnit < 4 && MapView())
      MapView()->SetStatusCaption(6, std::to_string(ConvertFuelUnits(FuelTotal)) + " " + FuelUnitNames[FuelUnit]);
  });
  Enable(LiveItem::MenuSelParking, !Airborne);
  Step([] {
    WindCorrectionAngle = 0;
    // The wind correction angle is -asin(sin(windDir - heading) * wind / TAS). For example, wind
    // from 90° at 20 kn with heading 0° and TAS 100 kn gives -asin(0.2), about -11.5°. Below 51 kn
    // TAS or 1 kn of wind it stays 0, which keeps the division off small speeds.
    if (AircraftTas >= 51 && WindSpeed >= 1)
      WindCorrectionAngle = static_cast<float>(
          -ArcSinDeg(std::sin(DegToRad(WindDirection) - DegToRad(AircraftHeading)) * WindSpeed / AircraftTas));
  });
  Step([] {
    // Only the general GPS page (0) gets these lines.
    if (GpsPage != 0) return;
    const int32_t green = 65280;
    BlitLabelSprite("  Alt:      " + rt::Format(AircraftAltitude, "00000") + "     AGL: " + rt::Format(AircraftAgl, "00000"),
                    0, 5, 8, green, false);
    // An IAS of 256 or more below 10000 ft draws the TAS/GS line in colour 255 instead of green.
    const bool overspeed = AircraftIas >= 256 && AircraftAltitude < 10000;
    BlitLabelSprite("  TAS:   " + rt::Format(AircraftTas, "000") + "         GS:   " + rt::Format(AircraftGroundSpeed, "000"),
                    0, 20, 8, overspeed ? 255 : green, false);
    // The track is shown as the magnetic heading minus the correction angle, normalised.
    BlitLabelSprite("  Hdg:   " + rt::Format(AircraftHeadingMag, "000.0\xB0") + "     Trk:   " +
                        rt::Format(NormalizeHeading(AircraftHeadingMag - WindCorrectionAngle), "000.0\xB0"),
                    0, 35, 8, green, false);
    BlitLabelSprite("  TT:     " + rt::Format(AircraftHeading, "000.0\xB0") + "     WCA: " +
                        rt::Format(WindCorrectionAngle, "#00.0\xB0"),
                    0, 50, 8, green, false);
    BlitLabelSprite("  MgVr:  " + rt::Format(SimMagVar, "00.0\xB0"), 0, 65, 8, green, false);
    BlitLabelSprite("  " + FormatLatitude(AircraftLat) + "        " + FormatLongitude(AircraftLon), 0, 90, 8, green, false);
  });
  Step([] {
    if (!IsChecked(LiveItem::btnAI)) return;
    UpdateAirborneTraffic();
    // Ground traffic is fetched only at ranges of 5 NM or less.
    if (RangeNM() <= 5) UpdateGroundTraffic();
  });
  Step([] {
    // The wind arrow is drawn on the map picture, so the next restore erases it. The pen colour
    // and width are saved and put back afterwards.
    if (ReplayMode || !MapView()) return;
    gui::Surface& map = MapView()->MapPictureSurface();
    const gui::Color oldColor = map.ForeColor();
    const int16_t oldWidth = map.DrawWidth();
    map.SetForeColor(ColorWind);
    map.SetDrawWidth(2);
    map.SetCurrentX(80);
    map.SetCurrentY(50);
    map.Print("  " + rt::Format(WindSpeed, "00") + "kn");
    // The arrow is centred at (270, 350) with 150-unit halves. Its tip lies toward direction + 180
    // and its tail toward the wind direction, so it points downwind. For example, wind from 0°
    // puts the tip at (270, 500). The barbs run from the tip at ±45° of the wind direction, back
    // toward the tail.
    const double cx = 270, cy = 350, len = 150, d = WindDirection;
    auto at = [&](double fromX, double fromY, double deg) {
      return std::pair<float, float>{static_cast<float>(fromX + len * std::sin(DegToRad(deg))),
                                     static_cast<float>(fromY - len * std::cos(DegToRad(deg)))};
    };
    const auto tip = at(cx, cy, d - 180);
    const auto tail = at(cx, cy, d);
    map.Line(tip.first, tip.second, tail.first, tail.second);
    const auto barb1 = at(tip.first, tip.second, d + 45);
    const auto barb2 = at(tip.first, tip.second, d - 45);
    map.Line(tip.first, tip.second, barb1.first, barb1.second);
    map.Line(tip.first, tip.second, barb2.first, barb2.second);
    map.SetForeColor(oldColor);
    map.SetDrawWidth(oldWidth);
  });
}

// While the window is minimised, the map follow, status captions and symbol are skipped. The
// direct-to, plan progress and autozoom steps still run.
void ShowFSPosition() {
  const bool minimized = g_window && g_window->Minimized();
  if (!minimized) {
    Step([] {
      if (!IsChecked(LiveItem::MenuAoM)) return;
      // The look-ahead point lies an eighth of the range along the heading; for example, a 40 NM
      // range puts it 5 NM ahead.
      const double lookAhead = RangeNM() / 8.0;
      const GeoPoint ahead = ProjectPosition(AircraftLat, AircraftLon, AircraftHeading, lookAhead);
      const double ax = LonToMapX(ahead.Lon, ahead.Lat);
      const double ay = LatToMapY(ahead.Lat);
      const double top = g_window ? g_window->FlightPlanPanelTop() : 0;
      const double w = MapW(), h = MapH();
      // A point is off the map at or left of 0, at or above the bottom of the plan panel, or past
      // the width or height.
      auto outOfView = [&](double x, double y) { return x <= 0 || y <= top || x > w || y > h; };
      // AircraftMapX/Y still hold the previous SetPlane's point, since SetPlane runs later in this
      // call.
      if (outOfView(AircraftMapX, AircraftMapY)) {
        MapCenterLat = AircraftLat;
        MapCenterLon = AircraftLon;
        RedrawMap();
      } else if (outOfView(ax, ay)) {
        const double d = RhumbDistance(AircraftLat, AircraftLon, MapCenterLat, MapCenterLon);
        const GeoPoint c = ProjectPosition(AircraftLat, AircraftLon, AircraftHeading, d);
        MapCenterLat = c.Lat;
        MapCenterLon = c.Lon;
        RedrawMap();
      }
    });
    // Each tick replaces the connect-time lookup with the simulator's own variation.
    MapMagVar = SimMagVar;
    Step([] {
      if (!MapView()) return;
      MapView()->SetStatusCaption(2, "MagVar: " + FormatMagVar(MapMagVar));
      MapView()->SetStatusCaption(3, CoordinateFormatToggle != 0
                                         ? rt::Format(AircraftLat, "00.0000") + " / " + rt::Format(AircraftLon, "000.0000")
                                         : FormatLatitude(AircraftLat) + " - " + FormatLongitude(AircraftLon));
    });
    if (SimConnected) Step([] { SetPlane(AircraftHeading); });
  }
  // During a direct-to, the origin follows the aircraft every tick, and plan progress and autozoom
  // are skipped.
  if (DirectToMode && DirectToPoint.Lat != kNoDirectTo) {
    DirectToOriginLat = AircraftLat;
    DirectToOriginLon = AircraftLon;
    if (ShowTargetWaypoint) Step([] { ShowTargetWaypoint(); });
    return;
  }
  if (FlightPlanFiled && UpdateFlightProgress) Step([] { UpdateFlightProgress(); });
  Step([] {
    if (!IsChecked(LiveItem::menuAutozoom) || !g_window) return;
    if (!Airborne) {
      // The range checks keep SetZoom from being called again once the map is already at the
      // matching range.
      if (RangeNM() != 2) g_window->SetZoom(1, /*manual=*/false);
    } else if (RangeNM() != 50) {
      g_window->SetZoom(7, /*manual=*/false);
    }
  });
}

// Ranges not listed, such as 4, give 1.0.
float SymbolSizeFactor(int32_t rangeNm) {
  switch (rangeNm) {
    case 1: return 0.8f;
    case 2: return 0.7f;
    case 3: return 0.6f;
    case 5: return 0.8f;
    default: return 1.0f;
  }
}

std::string AircraftTagText(int32_t altitudeFt) {
  // Integer division of (feet + 1) / 100, so 34999 and 35000 both give FL350 and 10000 gives
  // FL100.
  if (altitudeFt >= 10000) return "FL" + std::to_string((static_cast<int64_t>(altitudeFt) + 1) / 100);
  return std::to_string(altitudeFt);
}

namespace {

// Polar outline points: the angle in degrees relative to the heading, and the radius in map units
// before the size factor. 180° points straight back from the nose point.
struct SilhouettePoint {
  double angle, radius;
};
constexpr SilhouettePoint kSilhouette[15] = {{180, 1},   {155, 80},  {168, 190}, {142, 390}, {144, 430},
                                             {173, 286}, {176, 410}, {164, 480}, {196, 480}, {184, 410},
                                             {187, 286}, {216, 430}, {218, 390}, {192, 190}, {205, 80}};

// Sets how many qualifying SetPlane calls pass between samples. The count must exceed this value,
// so 14 means every 15th call, 9 every 10th and 5 every 6th.
int SamplingInterval() {
  const int32_t cruise = CurrentAircraft.CruiseSpeed;
  if (cruise < 200) return 14;
  if (cruise < 300) return 9;
  return 5;
}

// Draws on the back buffer, so the trace survives RestoreMapPicture. With menuShowAlt ticked and
// the sample below TraceAltitude, a ribbon is drawn across the sample's heading, with its length
// equal to the height divided by TraceRibbonScale (5 when that is 0).
void DrawSample(gui::Surface& back, const RecordingSample& s) {
  back.SetFillColor(ColorOwnAircraft);
  back.SetFillStyle(0);
  back.SetDrawWidth(2);
  const float sx = static_cast<float>(LonToMapX(s.Lon, s.Lat));
  const float sy = static_cast<float>(LatToMapY(s.Lat));
  back.PSet(sx, sy, ColorOwnAircraft);
  if (!IsChecked(LiveItem::menuShowAlt) || s.Altitude >= TraceAltitude) return;
  back.SetDrawWidth(1);
  // The side of the ribbon comes from the current aircraft heading, not from the sample's heading.
  const float side = AircraftHeading >= 180 ? NormalizeHeading(s.Heading + 90) : NormalizeHeading(s.Heading - 90);
  const double d = TraceRibbonScale != 0 ? TraceRibbonScale : 5;
  const double ux = std::sin(DegToRad(side)), uy = -std::cos(DegToRad(side));
  if (TraceAltitudeType) {
    // Terrain (altitude minus AGL) is drawn in highlight, then the AGL on top of it. For example,
    // altitude 3000, AGL 1000 and scale 5 give 400 units and then 200 units.
    const double terrain = (static_cast<double>(s.Altitude) - s.HeightAgl) / d;
    const float gx = static_cast<float>(RoundL(sx + terrain * ux)), gy = static_cast<float>(RoundL(sy + terrain * uy));
    back.Line(sx, sy, gx, gy, ColorHighlight);
    back.Line(gx, gy, static_cast<float>(RoundL(gx + s.HeightAgl / d * ux)),
              static_cast<float>(RoundL(gy + s.HeightAgl / d * uy)), ColorOwnAircraft);
  } else {
    back.Line(sx, sy, static_cast<float>(RoundL(sx + s.HeightAgl / d * ux)),
              static_cast<float>(RoundL(sy + s.HeightAgl / d * uy)), ColorOwnAircraft);
  }
}

void TakeSample() {
  if (RangeNM() <= 100 && IsChecked(LiveItem::MenuCtrz) && IsChecked(LiveItem::MenuViolation))
    Step([] { CheckAircraftControlZone(); });
  // The first sample allocates 5000 slots and enables trace reset.
  if (RecordingCount == 0) {
    RecordingSamples.redim(5000);
    RecordingTimes.redim(5000);
    Enable(LiveItem::MenuTraceReset, true);
  }
  const int32_t i = RecordingCount;
  RecordingSample& s = RecordingSamples[i];
  s = RecordingSample{AircraftLat, AircraftLon, AircraftAltitude, AircraftAgl, AircraftHeading,
                      AircraftPitch, AircraftBank, AircraftTas};
  // The time is cut or space-padded to exactly 8 characters.
  std::string time = SimUtcTime.substr(0, 8);
  time.resize(8, ' ');
  RecordingTimes[i] = time;
  // When the next index would reach the bound, both arrays grow by 5000 and keep their contents,
  // so slot i + 1 exists for the next call.
  if (i + 1 >= RecordingSamples.upperBound()) {
    RecordingSamples.redimPreserve(RecordingSamples.upperBound() + 5000);
    RecordingTimes.redimPreserve(RecordingTimes.upperBound() + 5000);
  }
  if (IsChecked(LiveItem::MenuTraceActive) && MapView()) {
    // The draw uses a copy of the sample.
    const RecordingSample copy = s;
    Step([&] { DrawSample(MapView()->BackBuffer(), copy); });
  }
  // SetPlane stops sampling at kMaxRecordingCount, which keeps this int16 count from wrapping.
  RecordingCount = static_cast<int16_t>(i + 1);
  TraceTickCount = 0;
}

}  // namespace

// Draws on the map picture rather than the back buffer, so the next restore erases the symbol. It
// stores the aircraft's map point and probe, then runs sampling and the altitude arc.
void SetPlane(float heading) {
  MapWindowView* view = MapView();
  if (!view) return;
  gui::Surface& map = view->MapPictureSurface();
  const float f = SymbolSizeFactor(RangeNM());
  const std::string tag = AircraftTagText(AircraftAltitude);
  map.SetForeColor(ColorOwnAircraft);
  const double h = DegToRad(heading);
  const double sinH = std::sin(h), cosH = std::cos(h);
  AircraftMapX = static_cast<float>(LonToMapX(AircraftLon, AircraftLat));
  AircraftMapY = static_cast<float>(LatToMapY(AircraftLat));
  const double px = AircraftMapX, py = AircraftMapY;
  const int32_t pxR = RoundL(px), pyR = RoundL(py);
  // The probe runs 1800·f units along the heading, while the drawn heading line is 600·f.
  AircraftProbe = {pxR, pyR, RoundL(px + 1800 * f * sinH), RoundL(py - 1800 * f * cosH)};
  // In replay, the picture is restored before drawing, and the control-zone check runs here,
  // because TakeSample is never reached during a replay.
  if (ReplayMode) {
    RestoreMapPicture();
    if (RangeNM() <= 100 && IsChecked(LiveItem::MenuCtrz) && IsChecked(LiveItem::MenuViolation))
      CheckAircraftControlZone();
  }
  map.SetDrawWidth(1);
  map.Line(static_cast<float>(pxR), static_cast<float>(pyR), static_cast<float>(RoundL(px + 600 * f * sinH)),
           static_cast<float>(RoundL(py - 600 * f * cosH)));
  map.SetFillStyle(0);
  map.SetFillColor(ColorOwnAircraft);
  // The silhouette is centred 200·f ahead of the aircraft, and its points are converted to pixels
  // for Polygon.
  const double nx = RoundL(px + 200 * f * sinH), ny = RoundL(py - 200 * f * cosH);
  gui::PixelPoint points[15];
  for (int k = 0; k < 15; ++k) {
    const double a = DegToRad(heading + kSilhouette[k].angle);
    const double r = kSilhouette[k].radius * f;
    points[k].x = RoundL(ScaleXToPixels(nx + r * std::sin(a), map));
    points[k].y = RoundL(ScaleYToPixels(ny - r * std::cos(a), map));
  }
  map.Polygon(points);
  map.SetFillStyle(1);
  const float tagX = static_cast<float>(px - 100);
  map.SetCurrentX(tagX);
  // The tag goes 800 units above the aircraft for headings between 90 and 270, otherwise 500
  // below.
  map.SetCurrentY(static_cast<float>(heading > 90 && heading < 270 ? py - 800 : py + 500));
  if (!ReplayMode) {
    map.Print(tag);
    map.SetCurrentX(tagX);
    map.Print(std::to_string(AircraftGroundSpeed));
  }
  map.SetDrawWidth(1);

  // Sampling: live flight only (a replay or a closed link adds nothing), never past the 16-bit
  // count of the recording file.
  const int n = SamplingInterval();
  bool qualifies = SimConnected && !ReplayMode && RecordingCount < kMaxRecordingCount;
  if (qualifies && (GetSimInMenu() >= 1 || GetSimPaused() != 0)) qualifies = false;
  if (qualifies && !Airborne && AircraftGroundSpeed < 60) qualifies = false;
  if (qualifies) {
    ++TraceTickCount;
    // TakeSample sets the counter back to 0.
    if (TraceTickCount > n) TakeSample();
  }
  // The arc is drawn only with the arc option at 1, the altitude lock on, more than 200 of
  // vertical speed, a target of at least 1 and more than 300 ft AGL.
  if (ShowArc == 1 && GetApAltitudeLock() > 0 && std::abs(static_cast<int64_t>(AircraftVerticalSpeed)) > 200 &&
      TargetAltitude >= 1 && AircraftAgl > 300)
    Step([&] { DrawAltitudeArc(heading); });
}

}  // namespace simlink
