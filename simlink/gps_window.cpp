/*
 * Builds the GPS window, keeps its single instance in g_window and draws its five pages onto the
 * Display surface through GpsLine. The constructor creates the controls and connects each button.
 * Form_Load then hooks dragging through Subclass, registers the window as the GpsView and hands
 * its surfaces to the sprite code before the first page is drawn. Each page button sets GpsPage
 * and calls DrawGpsPage, which draws the page body. UnloadGps undoes these registrations before it
 * deletes the window.
 */
#include "simlink/gps_window.h"

#include <QEvent>
#include <QMouseEvent>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/loaded_windows.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "core/units.h"
#include "platform/gui/fonts.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/altitude_arc.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "simlink/autopilot.h"
#include "simlink/flight_progress.h"
#include "simlink/gps_pages.h"
#include "simlink/live_link.h"
#include "simlink/live_window.h"
#include "simlink/sim_values.h"

namespace simlink {

using namespace nvx;

namespace {

// Set when ShowGpsWindow or GpsWindowOnTop creates the window; UnloadGps clears it before deleting
// the window.
frmGPSMM* g_window = nullptr;
constexpr int kTwips = 15;  // twips per pixel
constexpr int kWidthPx = 152, kHeightPx = 158;

void Focus() { rt::SkipOnError([] { FocusMapOrSkip(); }); }

// Every page line is drawn 8-point, not bold, in kGpsGreen, with x and y passed to GpsLine
// unchanged.
void Line(const std::string& text, double x, double y) { GpsLine(text, x, y, 8, kGpsGreen, false); }

// Gives the destination only while a plan is filed and the index falls inside the airport table;
// nullptr becomes a no-data line or no action in the callers.
const AirportEntry* Destination() {
  if (!FlightPlanFiled || DestinationAirportIndex < 0 || DestinationAirportIndex > AirportCount ||
      DestinationAirportIndex >= static_cast<int32_t>(AirportTable.size()))
    return nullptr;
  return &AirportTable[DestinationAirportIndex];
}

// The global pointer, the GpsView and the sprite pictures are cleared before the delete, because
// the pictures point at Pic1 and the Display surface that the delete frees.
void UnloadGps() {
  if (!g_window) return;
  frmGPSMM* w = g_window;
  g_window = nullptr;
  SetGpsView(nullptr);
  SetGpsSpritePictures({});
  ForgetWindow("frmGPSMM");
  delete w;
}

}  // namespace

Subclass::Subclass(QWidget* window) : window_(window) {}

// The watched widgets must still be alive here, which is why ~frmGPSMM resets GPSWindow first.
Subclass::~Subclass() {
  for (QWidget* w : watched_) w->removeEventFilter(this);
}

void Subclass::Watch(QWidget* w) {
  w->installEventFilter(this);
  watched_.push_back(w);
}

// Only press, move and release are examined. A left press asks WndProc for the hit test; an unset
// WndProc answers client, so nothing drags. grab_ keeps the press point's offset from the frame's
// top-left. A press at (40, 10) inside the frame followed by a cursor at (600, 300) moves the
// window to (560, 290). Returning true keeps the event from the watched widget.
bool Subclass::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  auto* me = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress: {
      if (me->button() != Qt::LeftButton) break;
      const int answer = WndProc ? WndProc(kHitTest, kHitClient) : kHitClient;
      if (answer != kHitCaption) break;
      dragging_ = true;
      grab_ = me->globalPosition().toPoint() - window_->frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove:
      if (!dragging_) break;
      window_->move(me->globalPosition().toPoint() - grab_);
      return true;
    case QEvent::MouseButtonRelease:
      if (!dragging_) break;
      dragging_ = false;
      return true;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

// Each button starts red, with the colour also stored in the nvxColor property that ButtonColor
// reads back. NoFocus keeps a click from taking keyboard focus.
QPushButton* frmGPSMM::MakeButton(const char* caption, const char* tip, int x, int y, int w, int h) {
  auto* b = new QPushButton(rt::ToUnicode(caption), this);
  b->setToolTip(rt::ToUnicode(tip));
  b->setGeometry(gui::TwipsRect(x, y, w, h));
  b->setFocusPolicy(Qt::NoFocus);
  b->setFont(gui::FaceFont("Small Fonts", 6.75f));
  b->setProperty("nvxColor", kGpsRed);
  SetColor(b, kGpsRed);
  return b;
}

// All controls exist before Form_Load runs last, since Form_Load moves, hides and draws into them.
frmGPSMM::frmGPSMM(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Pic1{gui::ImageSurface(150, 17), gui::ImageSurface(150, 17), gui::ImageSurface(150, 17),
           gui::ImageSurface(150, 17)} {
  setObjectName("frmGPSMM");
  setFixedSize(kWidthPx, kHeightPx);
  setStyleSheet("background-color: black;");
  Display = new gui::PictureBox(this);
  Display->setGeometry(0, 0, kWidthPx, kHeightPx);
  Display->Surface().SetBackColor(0);
  Display->Surface().SetForeColor(kGpsGreen);
  Display->Surface().Cls();
  pctTrack = new gui::PictureBox(this);
  // The scale matches the box's size in twips, so the track scale, PrintTrack and SetNeedleX all
  // work in twips.
  pctTrack->setGeometry(gui::TwipsRect(0, 1380, 2250, 270));
  pctTrack->Surface().SetBackColor(0);
  pctTrack->Surface().SetForeColor(0xC000);
  pctTrack->Surface().SetScaleWidth(2250);
  pctTrack->Surface().SetScaleHeight(270);
  Pic1[0].SetBackColor(0xFFFFFF);
  Pic1[0].SetForeColor(0);
  Pic1[1].SetBackColor(0);
  for (auto& p : Pic1) p.Cls();

  cmddecr = MakeButton("<<", "Previous WP", 0, 1695, 255, 300);
  cmdincr = MakeButton(">>", "Next WP", 270, 1695, 255, 300);
  cmdAutoHdg = MakeButton("AutoHdg", "Auto Heading", 540, 1695, 795, 315);
  cmdDirTo = MakeButton("GoTo", "Go directly to", 1350, 1695, 465, 315);
  cmdFreq = MakeButton("Frq", "Send Waypoint Frequency to FS", 1830, 1695, 450, 315);
  cmdGen = MakeButton("Gen", "General Page", 0, 2025, 435, 315);
  cmdWP = MakeButton("WP", "Waypoint Page", 450, 2025, 435, 315);
  cmdWx = MakeButton("Wx", "Weather Page", 900, 2025, 435, 315);
  cmdArr = MakeButton("Arr", "Arrival Page", 1350, 2025, 465, 315);
  cmdILS = MakeButton("Ils", "Send ILS Frequency to FS", 1830, 2025, 450, 315);
  cmdIlsPage = MakeButton("", "Switch ILS page", 0, 0, 300, 225);
  // The ILS row buttons and the page switch only get their size here; Form_Load places them.
  for (int i = 0; i < 6; ++i) cmdIlsLine[i] = MakeButton("=", "Send ILS Frequency to FS", 0, 0, 300, 225);

  connect(cmdGen, &QPushButton::clicked, this, [this] { cmdGen_Click(); });
  connect(cmdWP, &QPushButton::clicked, this, [this] { cmdWP_Click(); });
  connect(cmdWx, &QPushButton::clicked, this, [this] { cmdWx_Click(); });
  connect(cmdArr, &QPushButton::clicked, this, [this] { cmdArr_Click(); });
  connect(cmdILS, &QPushButton::clicked, this, [this] { cmdILS_Click(); });
  connect(cmdIlsPage, &QPushButton::clicked, this, [this] { cmdIlsPage_Click(); });
  for (int i = 0; i < 6; ++i) connect(cmdIlsLine[i], &QPushButton::clicked, this, [this, i] { cmdIlsLine_Click(i); });
  connect(cmdFreq, &QPushButton::clicked, this, [this] { cmdFreq_Click(); });
  connect(cmdincr, &QPushButton::clicked, this, [this] { cmdincr_Click(); });
  connect(cmddecr, &QPushButton::clicked, this, [this] { cmddecr_Click(); });
  connect(cmdAutoHdg, &QPushButton::clicked, this, [] { flight::cmdAutoHdg_Click(); });
  connect(cmdDirTo, &QPushButton::clicked, this, [] { flight::cmdDirTo_Click(); });
  Form_Load();
}

// GPSWindow is reset while Display and this widget still exist, because ~Subclass removes its
// filter from them. The GpsView is cleared only while it still points here.
frmGPSMM::~frmGPSMM() {
  GPSWindow.reset();
  if (GpsWin() == this) SetGpsView(nullptr);
}

void frmGPSMM::Form_Load() {
  GPSWindow = std::make_unique<Subclass>(this);
  GPSWindow->Watch(this);
  GPSWindow->Watch(Display);
  // Every client hit test is turned into caption, so a left press on the window or on Display
  // drags it. The buttons are not watched, so their clicks still arrive.
  GPSWindow->WndProc = [](int msg, int answer) {
    if (msg == Subclass::kHitTest && answer == Subclass::kHitClient) answer = Subclass::kHitCaption;
    Focus();
    return answer;
  };
  GpsPage = 0;
  pctTrack->hide();
  move(500 / kTwips, 1200 / kTwips);
  cmdIlsPage->move(130, 5);
  cmdIlsPage->setText("");
  // The rows are 15 pixels apart from y 20, matching the lines DrawIlsPage prints at 20 + 15 r.
  for (int i = 0; i < 6; ++i) {
    cmdIlsLine[i]->move(130, 20 + 15 * i);
    cmdIlsLine[i]->setText("=");
  }
  // The window is registered before the sprite handover and the first page draw, so the live steps
  // reach it from here on.
  SetGpsView(this);
  GpsSpritePictures pics;
  for (int i = 0; i < 4; ++i) pics.pic[i] = &Pic1[i];
  pics.window = &Display->Surface();
  SetGpsSpritePictures(pics);
  // The background strip every text line is drawn on comes from the window as its load clears
  // it: taken at the first show instead, a window loaded hidden at the connection would hand the
  // strip over with the lines the live ticks drew into it meanwhile.
  ClearWindow();
  CaptureBackground();
  // With a plan already filed the window opens on the waypoint page (1); otherwise it opens on the
  // general page (0).
  if (FlightPlanFiled) GpsPage = 1;
  DrawGpsPage();
}

// Copies the top 150 x 15 pixels of the cleared Display into Pic1[2] only once; BackgroundCaptured
// makes later calls return at once.
void frmGPSMM::CaptureBackground() {
  if (BackgroundCaptured) return;
  BackgroundCaptured = true;
  rt::SkipOnError([this] { Pic1[2].BitBlt(0, 0, 150, 15, Display->Surface(), 0, 0, gui::kSrcCopy); });
}

// Any value without a widget, such as Count, gives nullptr; ButtonColor answers that with red and
// SetButtonColor ignores it.
QPushButton* frmGPSMM::Button(GpsButton b) const {
  switch (b) {
    case GpsButton::cmdAutoHdg: return cmdAutoHdg;
    case GpsButton::cmdDirTo: return cmdDirTo;
    case GpsButton::cmdGen: return cmdGen;
    case GpsButton::cmdWP: return cmdWP;
    case GpsButton::cmdWx: return cmdWx;
    case GpsButton::cmdArr: return cmdArr;
    case GpsButton::cmdILS: return cmdILS;
    default: return nullptr;
  }
}

// The packed colour has red in its low byte, so the bytes are written in reverse order. kGpsGreen
// 65280 (0xFF00) becomes #00ff00, and kGpsRed 255 becomes #ff0000.
void frmGPSMM::SetColor(QPushButton* b, int32_t color) {
  b->setProperty("nvxColor", color);
  b->setStyleSheet(QString("color: #%1%2%3; background-color: #c0c0c0;")
                       .arg(color & 0xFF, 2, 16, QChar('0'))
                       .arg((color >> 8) & 0xFF, 2, 16, QChar('0'))
                       .arg((color >> 16) & 0xFF, 2, 16, QChar('0')));
}

int32_t frmGPSMM::ButtonColor(GpsButton b) const {
  QPushButton* button = Button(b);
  return button ? button->property("nvxColor").toInt() : kGpsRed;
}

void frmGPSMM::SetButtonColor(GpsButton b, int32_t color) {
  if (QPushButton* button = Button(b)) SetColor(button, color);
}

// Draws a line across 450..1850 at y 150, ticks at 450, 800, 1500 and 1850, and a thicker mark at
// 1150, midway between the ends.
void frmGPSMM::DrawTrackScale() {
  gui::Surface& s = pctTrack->Surface();
  s.SetDrawWidth(1);
  s.Line(450, 150, 1850, 150, 0xC000);
  for (int x : {450, 1850, 800, 1500}) s.Line(static_cast<float>(x), 20, static_cast<float>(x), 250, 0xC000);
  s.SetDrawWidth(2);
  s.Line(1150, 20, 1150, 250, 0xC000);
}

void frmGPSMM::ClearTrack() {
  pctTrack->Surface().Cls();
  DrawTrackScale();
  pctTrack->update();
}

void frmGPSMM::PrintTrack(const std::string& text, int x, int y) {
  gui::Surface& s = pctTrack->Surface();
  s.SetCurrentX(static_cast<float>(x));
  s.SetCurrentY(static_cast<float>(y));
  s.Print(text);
  pctTrack->update();
}

// The needle is drawn over whatever the track holds, and the old needle is not erased. needleX_
// keeps the last x for NeedleX.
void frmGPSMM::SetNeedleX(int x) {
  needleX_ = x;
  gui::Surface& s = pctTrack->Surface();
  s.SetDrawWidth(2);
  s.Line(static_cast<float>(x), 20, static_cast<float>(x), 250, 255);
  pctTrack->update();
}

void frmGPSMM::SetTrackVisible(bool visible) { pctTrack->setVisible(visible); }

void frmGPSMM::ClearWindow() {
  Display->Surface().Cls();
  Display->update();
}

void frmGPSMM::DrawGpsPage() {
  ClearWindow();
  cmdIlsPage->hide();
  for (QPushButton* b : cmdIlsLine) b->hide();
  for (QPushButton* b : {cmdGen, cmdWP, cmdWx, cmdArr, cmdILS}) SetColor(b, kGpsRed);
  // The array is indexed by GpsPage: 0 general, 1 waypoint, 2 arrival, 3 weather, 4 ILS. A value
  // outside 0..4 leaves every page button red.
  QPushButton* const pages[] = {cmdGen, cmdWP, cmdArr, cmdWx, cmdILS};
  if (GpsPage >= 0 && GpsPage <= 4) SetColor(pages[GpsPage], kGpsGreen);
  pctTrack->setVisible(GpsPage == 1);
  if (GpsPage == 4) {
    cmdIlsPage->show();
    for (QPushButton* b : cmdIlsLine) b->show();
  }
  if (GpsPage == 1) {
    if (DirectToMode)
      Line("  Insert direct-to waypoint!", 0, 20);
    else if (!FlightPlanFiled)
      Line("  No data without flight plan", 0, 20);
    // With no waypoint data the track is reset and the needle is parked on the centre mark at
    // 1150.
    if (DirectToMode || !FlightPlanFiled) {
      ClearTrack();
      SetNeedleX(1150);
    }
  }
  if (GpsPage == 2) rt::SkipOnError([this] { DrawArrivalPage(); });
  if (GpsPage == 3) rt::SkipOnError([this] { DrawWeatherPage(); });
  if (GpsPage == 4) rt::SkipOnError([this] { DrawIlsPage(); });
  const bool arrows = GpsPage == 1 && FlightPlanFiled;
  cmdincr->setEnabled(arrows);
  cmddecr->setEnabled(arrows);
  Display->update();
}

void frmGPSMM::DrawArrivalPage() {
  const AirportEntry* d = Destination();
  if (!d) {
    Line("    no arrival data available", 0, 20);
    return;
  }
  Line(rt::Trim(d->Ident.view()) + "  " + rt::Trim(d->Name.view()), 7, 5);
  Line(rt::Trim(d->City) + "/" + rt::Trim(d->Country), 7, 20);
  Line("Alt: " + rt::Format(d->ElevationFt, "00000") + "ft   ATIS:" + rt::Format(d->AtisMHz, "000.000"), 7, 35);
  Line("Parking: " + std::to_string(d->ParkingCount), 7, 50);
  const double dist = GreatCircleDistance(AircraftLat, AircraftLon, d->Lat, d->Lon);
  // ETE is the distance divided by the airspeed per minute: 120 nm at 240 gives 120 / 4 = 30. At
  // an airspeed of 20 or less it is 0.
  const double t = AircraftTas > 20 ? dist / (AircraftTas / 60.0) : 0;
  Line("Dist: " + rt::Format(dist, "#000") + "nm" + "  ETE: " + FormatClockTime(t), 7, 80);
}

void frmGPSMM::DrawWeatherPage() {
  SurfaceWeather w;
  w.WindDirection = GetSurfaceWindDirection();
  w.WindSpeed = GetSurfaceWindSpeed();
  w.Visibility = GetVisibility();
  w.Storm = GetStormIndicator();
  w.PrecipitationType = GetPrecipitationType();
  w.PrecipitationRate = GetPrecipitationRate();
  w.CloudBase[0] = GetCloudLayer1Base();
  w.CloudBase[1] = GetCloudLayer2Base();
  w.CloudBase[2] = GetCloudLayer3Base();
  // The cover values are cut to 16 bits, the 0..65535 range that SurfaceWeather holds.
  w.CloudCover[0] = static_cast<uint16_t>(GetCloudLayer1Cover());
  w.CloudCover[1] = static_cast<uint16_t>(GetCloudLayer2Cover());
  w.CloudCover[2] = static_cast<uint16_t>(GetCloudLayer3Cover());
  w.Temperature = GetSurfaceTemperature();
  w.DewPoint = GetDewPoint();
  w.Qnh = GetQnh();
  w.AmbientTemperature = GetAmbientTemperature();
  w.AmbientWindDirection = WindDirection;
  w.AmbientWindSpeed = WindSpeed;
  const WeatherLines l = BuildWeatherLines(w);
  Line("  Surface Weather:", 0, 5);
  Line(l.Wind, 7, 20);
  Line(l.Cloud, 7, 35);
  Line(l.TempPressure, 7, 50);
  Line("Ambient Weather:", 7, 80);
  Line(l.Ambient, 7, 95);
}

void frmGPSMM::DrawIlsPage() {
  const AirportEntry* d = Destination();
  if (!d || d->IlsCount < 1) {
    Line("        no ILS data available", 0, 20);
    return;
  }
  Line("  " + rt::Trim(d->Ident.view()) + "  " + rt::Trim(d->Name.view()), 0, 5);
  cmdIlsPage->setText(QString("%1/%2").arg(IlsPage).arg(IlsPageCount));
  // Page p shows entries (p - 1) * 6 to p * 6 - 1 and stops at IlsCount or the end of the table.
  // With 8 entries, page 2 prints entries 6 and 7 on rows 0 and 1.
  const int first = (IlsPage - 1) * 6;
  for (int i = first; i <= IlsPage * 6 - 1 && i < d->IlsCount && i < static_cast<int>(d->IlsEntries.size()); ++i) {
    const IlsEntry& ils = d->IlsEntries[i];
    const int r = i - first;
    Line("  " + rt::Format(ils.MHz, "000.00") + "     " + rt::Trim(ils.RunwayEnd.view()), 0, 20 + 15 * r);
    Line(rt::Format(NormalizeHeading(ils.LocHeading - d->MagVar), "000") + "\xB0", 90, 20 + 15 * r);
  }
}

void frmGPSMM::cmdGen_Click() {
  GpsPage = 0;
  DrawGpsPage();
  Focus();
}
void frmGPSMM::cmdWP_Click() {
  GpsPage = 1;
  DrawGpsPage();
  Focus();
}
void frmGPSMM::cmdWx_Click() {
  GpsPage = 3;
  pctTrack->hide();
  DrawGpsPage();
  Focus();
}
void frmGPSMM::cmdArr_Click() {
  GpsPage = 2;
  cmdIlsPage->hide();
  for (QPushButton* b : cmdIlsLine) b->hide();
  DrawGpsPage();
  Focus();
}
// Each opening takes the page count from the destination afresh and restarts on page 1. No
// destination counts as zero entries.
void frmGPSMM::cmdILS_Click() {
  GpsPage = 4;
  const AirportEntry* d = Destination();
  IlsPageCount = simlink::IlsPageCount(d ? d->IlsCount : 0);
  IlsPage = 1;
  DrawGpsPage();
  Focus();
}
// Wraps round: with two pages, a press on page 2 goes back to page 1.
void frmGPSMM::cmdIlsPage_Click() {
  ++IlsPage;
  if (IlsPage > IlsPageCount) IlsPage = 1;
  DrawGpsPage();
  Focus();
}
// The row index plus the page offset picks the entry, so row 3 on page 2 sends entry 9. An index
// out of range returns before Focus.
void frmGPSMM::cmdIlsLine_Click(int index) {
  const AirportEntry* d = Destination();
  const int i = (IlsPage - 1) * 6 + index;
  if (!d || i < 0 || i >= d->IlsCount || i >= static_cast<int>(d->IlsEntries.size())) return;
  const float mhz = d->IlsEntries[i].MHz;
  rt::SkipOnError([&] { SetNav1Frequency(mhz); });
  Focus();
}
// Only the active waypoint of a filed plan is tuned; Radio::None sends nothing.
void frmGPSMM::cmdFreq_Click() {
  if (FlightPlanFiled && ActiveWaypointIndex >= 0 && ActiveWaypointIndex <= PlanLastIndex) {
    const float f = PlanWaypoints[ActiveWaypointIndex].Frequency;
    switch (RadioForFrequency(f)) {
      case Radio::Nav1: rt::SkipOnError([&] { SetNav1Frequency(f); }); break;
      case Radio::Com1: rt::SkipOnError([&] { SetCom1Frequency(f); }); break;
      case Radio::Adf: rt::SkipOnError([&] { SetAdfFrequency(f); }); break;
      case Radio::None: break;
    }
  }
  Focus();
}
// The simulator window is activated first when the live window exists. The index stops at
// PlanLastIndex, and the map is redrawn afterwards.
void frmGPSMM::cmdincr_Click() {
  if (LiveWin()) rt::SkipOnError([] { LiveWin()->ActivateSimWindow(); });
  if (ActiveWaypointIndex < PlanLastIndex) ++ActiveWaypointIndex;
  Focus();
  rt::SkipOnError([] { RedrawMap(); });
}
// Steps back, but never below index 1.
void frmGPSMM::cmddecr_Click() {
  if (LiveWin()) rt::SkipOnError([] { LiveWin()->ActivateSimWindow(); });
  if (ActiveWaypointIndex >= 2) --ActiveWaypointIndex;
  Focus();
  rt::SkipOnError([] { RedrawMap(); });
}

frmGPSMM* GpsWindow() { return g_window; }

// The window exists while connected, shown or not: a hidden one still keeps the page, the
// autopilot button state and the needle that the live steps draw.
void ShowGpsWindow(bool visible) {
  // The first call creates the window and registers UnloadGps for its unload; later calls only set
  // visibility.
  if (!g_window) {
    g_window = new frmGPSMM();
    WindowLoaded("frmGPSMM", [] { UnloadGps(); });
  }
  g_window->setVisible(visible);
}

void GpsWindowOnTop() {
  if (!g_window) {
    g_window = new frmGPSMM();
    WindowLoaded("frmGPSMM", [] { UnloadGps(); });
  }
  g_window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

}  // namespace simlink
