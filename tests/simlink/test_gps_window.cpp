// The GPS window: its weather and ILS texts, the radio a frequency tunes, the pages as button
// colours, the ILS and waypoint buttons, dragging by the surface, clean text lines in a window
// loaded hidden, and its lines whole in their 150-pixel strips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "platform/gui/fonts.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/altitude_arc.h"
#include "simlink/gps_pages.h"
#include "simlink/gps_window.h"
#include "simlink/live_link.h"
#include "simlink/sim_values.h"
#include "tests/simlink/live_fixture.h"
#include "tests/simlink/peer_transport.h"
#include "tests/support/message_boxes.h"
#include "tools/simpeer/flight.h"

namespace simlink {
namespace {

using namespace nvx;

// The calm day has 2 kt from 355, visibility 6.25 and no cloud, which gives calm wind and CAVOK.
// The temperature and dew point are left at zero and print as 00/00 before Q1013.
TEST(GpsPages, WeatherGroups) {
  SurfaceWeather calm;
  calm.WindDirection = 355;
  calm.WindSpeed = 2;
  calm.Visibility = 6.25f;
  calm.Qnh = 1013;
  const WeatherLines c = BuildWeatherLines(calm);
  EXPECT_EQ(c.Wind, "00000KT");  // CAVOK: the wind alone
  EXPECT_EQ(c.Cloud, "CAVOK");
  EXPECT_EQ(c.TempPressure, "00/00  Q1013");

  // The copy keeps direction 355 and QNH 1013. Direction 355 at 12 kt prints as 36012KT. Cover
  // 20000 at 2500 ft gives SCT025, and cover 60000 at 8000 ft gives OVC080 marked M. Layer 1 stays
  // empty.
  SurfaceWeather w = calm;
  w.WindSpeed = 12;
  w.Visibility = 3;
  w.CloudCover[0] = 20000;
  w.CloudBase[0] = 2500;
  w.CloudCover[2] = 60000;
  w.CloudBase[2] = 8000;
  w.Temperature = -12;
  w.DewPoint = -15;
  w.PrecipitationType = 1;
  w.PrecipitationRate = 1;
  w.Storm = 10;
  w.AmbientWindDirection = 274;
  w.AmbientWindSpeed = 25;
  w.AmbientTemperature = 7;
  // The output follows the inputs. Negative temperatures carry an m prefix. Rate 1 with Storm 10
  // gives T SHRA. Ambient 274 at 25 kt and 7 degrees gives 27025KT  07. Visibility 3 prints as
  // 4800.
  const WeatherLines l = BuildWeatherLines(w);
  EXPECT_EQ(l.Wind, "36012KT  4800  T SHRA");
  EXPECT_EQ(l.Cloud, "SCT025    OVC080M");
  EXPECT_EQ(l.TempPressure, "m-12/m-15  Q1013");
  EXPECT_EQ(l.Ambient, "27025KT  07");

  // Rate 2 with no storm gives RA+, with no T group.
  w.PrecipitationRate = 2;
  w.Storm = 0;
  EXPECT_EQ(BuildWeatherLines(w).Wind, "36012KT  4800  RA+");
  // The ceiling is the first layer whose cover is above 32768; 32768 itself is scattered.
  w.CloudCover[0] = 32768;
  w.CloudCover[1] = 32769;
  w.CloudBase[1] = 4000;
  EXPECT_EQ(BuildWeatherLines(w).Cloud, "SCT025  BKN040M  OVC080");
  // All three covers at zero leave no layer, and the cloud group reads SKC.
  w.CloudCover[0] = w.CloudCover[1] = w.CloudCover[2] = 0;
  EXPECT_EQ(BuildWeatherLines(w).Cloud, "SKC");
  // A clear day with a cloud base of 5000 ft or more is no CAVOK.
  calm.CloudCover[0] = 10000;
  calm.CloudBase[0] = 6000;
  EXPECT_EQ(BuildWeatherLines(calm).Cloud, "FEW060    ");  // empty groups keep their separators
}

// CloudCoverText is checked at its edges, and each bound value belongs to the lower word: 32768 is
// SCT, 57344 is BKN, and only 57345 is OVC. IlsPageCount gives one page even for no entries, and
// already two at six. RadioForFrequency switches from Nav1 to Com1 between 117.975 and 117.98 and
// from Com1 to Adf at 136.975. Zero tunes no radio.
TEST(GpsPages, CloudCoverAndIlsPagesAndRadios) {
  EXPECT_EQ(CloudCoverText(16384), "FEW");
  EXPECT_EQ(CloudCoverText(32768), "SCT");
  EXPECT_EQ(CloudCoverText(57344), "BKN");
  EXPECT_EQ(CloudCoverText(57345), "OVC");
  for (auto [count, pages] : {std::pair{0, 1}, {5, 1}, {6, 2}, {7, 2}}) EXPECT_EQ(IlsPageCount(count), pages) << count;
  struct Case {
    float f;
    Radio r;
  } cases[] = {{117.975f, Radio::Nav1}, {117.98f, Radio::Com1}, {136.97f, Radio::Com1},
               {136.975f, Radio::Adf},  {344, Radio::Adf},      {0, Radio::None}};
  for (const Case& c : cases) EXPECT_EQ(RadioForFrequency(c.f), c.r) << c.f;
}

// Each test gets a link opened over the peer transport and a one-airport table. The airport table
// is indexed from 0 to its upper bound. The plan has waypoints 1 to 3, with a Nav, an ADF and a
// high ADF frequency, and waypoint 1 is active.
struct GpsWindowTest : ::testing::Test {
  PeerTransport t;
  std::vector<std::string> lines;
  void SetUp() override {
    SetLinkTransport(&t);
    IpcResult r;
    Link().FSUIPC_ResetHandles();
    ASSERT_TRUE(Link().FSUIPC_Open(0, r));
    // Only the text of each drawn GPS line is kept, so tests can compare page output as strings.
    // The position, colour and flag arguments are ignored.
    SetGpsLineWriter([this](std::string_view s, double, double, int32_t, int32_t, bool) { lines.emplace_back(s); });
    // redim(0) leaves exactly one entry, index 0. AirportCount 0 matches that single entry, and
    // redim(-1) in TearDown empties the table again.
    AirportTable.redim(0);
    AirportTable[0] = {};
    AirportTable[0].Ident = "LSZH";
    AirportCount = 0;
    DestinationAirportIndex = 0;
    for (int i = 0; i < 4; ++i) PlanWaypoints[i] = {};
    PlanWaypoints[1].Frequency = 113.9f;
    PlanWaypoints[2].Frequency = 344;
    PlanWaypoints[3].Frequency = 1234.5f;
    PlanLastIndex = 3;
    FlightPlanFiled = true;
    ActiveWaypointIndex = 1;
  }
  // The window is unloaded before the writer and transport are detached, so no test inherits a
  // loaded window or a stale hook.
  void TearDown() override {
    UnloadWindow("frmGPSMM");
    SetGpsLineWriter(nullptr);
    SetLinkTransport(nullptr);
    FlightPlanFiled = false;
    PlanLastIndex = 0;
    AirportTable.redim(-1);
    AirportCount = -1;
  }
  // redim(count - 1) gives exactly count entries, so count 0 empties the list. Entry i gets 108.1
  // + i MHz, so the seventh entry, index 6, is 114.1.
  void SetIls(int count) {
    AirportTable[0].IlsEntries.redim(count - 1);
    AirportTable[0].IlsCount = count;
    for (int i = 0; i < count; ++i) AirportTable[0].IlsEntries[i].MHz = 108.1f + i;
  }
  static int32_t Color(frmGPSMM* w, GpsButton b) { return w->ButtonColor(b); }
};

// The first show builds a 152x158 frameless, always-on-top window on page 1 with the waypoint
// button green. The weather button moves to page 3: it recolours both buttons, hides the track
// picture and disables the waypoint arrows.
TEST_F(GpsWindowTest, ACaptionlessTopmostPanelOnTheWaypointPage) {
  ShowGpsWindow(true);
  frmGPSMM* w = GpsWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), QSize(152, 158));
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(IsWindowLoaded("frmGPSMM"));
  EXPECT_EQ(GpsWin(), w);
  EXPECT_EQ(GpsPage, 1);
  EXPECT_EQ(Color(w, GpsButton::cmdWP), kGpsGreen);
  EXPECT_TRUE(w->pctTrack->isVisibleTo(w));

  w->cmdWx_Click();
  EXPECT_EQ(GpsPage, 3);
  EXPECT_EQ(Color(w, GpsButton::cmdWP), kGpsRed);
  EXPECT_EQ(Color(w, GpsButton::cmdWx), kGpsGreen);
  EXPECT_FALSE(w->pctTrack->isVisibleTo(w));
  EXPECT_FALSE(w->cmdincr->isEnabled());

  UnloadWindow("frmGPSMM");
  EXPECT_EQ(GpsWindow(), nullptr);
  EXPECT_EQ(GpsWin(), nullptr);
}

// A window loaded hidden keeps its state. Showing it later reuses the same object, so the page
// chosen while hidden survives.
TEST_F(GpsWindowTest, LoadedHiddenWhenItsMenuIsUnticked) {
  ShowGpsWindow(false);
  frmGPSMM* w = GpsWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(GpsWin(), w);
  w->cmdWx_Click();
  ShowGpsWindow(true);
  EXPECT_EQ(GpsWindow(), w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(GpsPage, 3) << "showing it again does not load it again";
}

// The arrows clamp instead of wrapping. Decrement from waypoint 1 stays at 1, and three increments
// from 1 stop at PlanLastIndex 3.
TEST_F(GpsWindowTest, WaypointArrowsStopAtTheEnds) {
  ShowGpsWindow(true);
  frmGPSMM* w = GpsWindow();
  w->cmddecr_Click();
  EXPECT_EQ(ActiveWaypointIndex, 1);
  w->cmdincr_Click();
  w->cmdincr_Click();
  w->cmdincr_Click();
  EXPECT_EQ(ActiveWaypointIndex, 3);
}

// Waypoint 1's 113.9 MHz lands in the Nav1 word at 0x0350. Waypoints 2 and 3 fall in the ADF
// range, so their frequency goes out as the two words EncodeAdfFrequency returns, at 0x034C and
// 0x0356.
TEST_F(GpsWindowTest, FrequencyButtonTunesTheRadioOfTheActiveWaypoint) {
  ShowGpsWindow(true);
  frmGPSMM* w = GpsWindow();
  w->cmdFreq_Click();
  EXPECT_EQ(t.peer.PeekU16(0x0350), 0x1390);
  for (int i : {2, 3}) {
    ActiveWaypointIndex = static_cast<int16_t>(i);
    w->cmdFreq_Click();
    const auto adf = EncodeAdfFrequency(PlanWaypoints[i].Frequency);
    EXPECT_EQ(t.peer.PeekU16(0x034C), adf[0]) << i;
    EXPECT_EQ(t.peer.PeekU16(0x0356), adf[1]) << i;
  }
}

TEST_F(GpsWindowTest, IlsPagesOfSixWithTuneButtons) {
  ShowGpsWindow(true);
  frmGPSMM* w = GpsWindow();
  SetIls(0);
  lines.clear();
  w->cmdILS_Click();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "        no ILS data available");

  SetIls(7);
  w->cmdILS_Click();
  EXPECT_EQ(w->IlsPageCount, 2);
  EXPECT_EQ(w->cmdIlsPage->text(), "1/2");
  w->cmdIlsPage_Click();
  EXPECT_EQ(w->IlsPage, 2);
  w->cmdIlsLine_Click(0);
  EXPECT_EQ(t.peer.PeekU16(0x0350), EncodeComFrequency(114.1f));
  // The word is zeroed first, so a write by the empty line would show.
  t.peer.PokeU16(0x0350, 0);
  w->cmdIlsLine_Click(1);  // no eighth ILS
  EXPECT_EQ(t.peer.PeekU16(0x0350), 0);
  // Paging past the last page wraps back to page 1.
  w->cmdIlsPage_Click();
  EXPECT_EQ(w->IlsPage, 1);
}

// The press and the moves go to the Display surface, not the window. A drag from (10,10) to
// (30,25) moves the window by (20,15). Once the GPSWindow hook is reset, the same drag leaves the
// window where it is.
TEST_F(GpsWindowTest, TheSurfaceDragsTheWindowUntilTheHookIsGone) {
  ShowGpsWindow(true);
  frmGPSMM* w = GpsWindow();
  const QPoint start = w->pos();
  auto send = [&](QEvent::Type type, QPoint local) {
    const QPointF global = w->Display->mapToGlobal(QPointF(local));
    QMouseEvent e(type, QPointF(local), global, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->Display, &e);
  };
  send(QEvent::MouseButtonPress, {10, 10});
  send(QEvent::MouseMove, {30, 25});
  send(QEvent::MouseButtonRelease, {30, 25});
  EXPECT_EQ(w->pos(), start + QPoint(20, 15));

  w->GPSWindow.reset();
  const QPoint moved = w->pos();
  send(QEvent::MouseButtonPress, {10, 10});
  send(QEvent::MouseMove, {50, 50});
  EXPECT_EQ(w->pos(), moved);
}

// The connection loads the window hidden and the live ticks draw the general page into it; when
// the user opens it, every line must still be drawn on the window's black, not on a strip taken
// from whatever the hidden window held.
TEST_F(GpsWindowTest, LinesDrawnWhileHiddenLeaveCleanStripsOnceShown) {
  // With no plan filed, each tick draws the general page.
  FlightPlanFiled = false;     // the general page, drawn by every tick
  // The null writer makes the lines go through the real renderer into the Display picture instead
  // of the test's list.
  SetGpsLineWriter(nullptr);  // the lines go into the window's picture
  simpeer::Scenario s;
  std::string error;
  ASSERT_TRUE(simpeer::ParseScenario("start 47.0 8.0 1000 90 0\nrotate 60\nland 47.0 8.5 1200\n", s, error)) << error;
  simpeer::Flight flight(t.peer, s);
  gui::FakeMessageBoxes boxes;
  gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
  FakeLiveWindow live;
  SetLiveWindow(&live);
  // The fixture had already opened the link. It is closed so that MenuLocal_Click goes through the
  // full connect path and opens it itself.
  Link().FSUIPC_Close();  // the connection opens it again
  MenuLocal_Click();
  ASSERT_TRUE(SimConnected) << (boxes.shown.empty() ? "" : boxes.shown.back().text);
  // The window is loaded hidden, the state in which the connection leaves it.
  ShowGpsWindow(false);
  frmGPSMM* w = GpsWindow();
  ASSERT_NE(w, nullptr);
  auto tick = [&] {
    flight.Advance(5);
    tmGPS_Timer();
  };
  // Three ticks draw into the hidden window, then it is shown and two more ticks draw into the
  // visible one. The strips checked below come from those last ticks.
  for (int i = 0; i < 3; ++i) tick();
  ShowGpsWindow(true);
  ASSERT_TRUE(w->isVisible());
  for (int i = 0; i < 2; ++i) tick();

  const QImage* picture = w->Display->Surface().Image();
  // Two 150x15 strips, at y 20 and 35, are scanned. The 0xFFFFFF mask drops alpha. A pixel must be
  // either pure green text or black. More than 20 green pixels proves text was drawn, and any
  // other colour fails the check.
  for (int y : {20, 35}) {
    int text = 0, other = 0;
    for (int py = y; py < y + 15; ++py)
      for (int px = 0; px < 150; ++px) {
        const QRgb c = picture->pixel(px, py) & 0xFFFFFF;
        if (c == 0x00FF00) ++text;
        else if (c != 0) ++other;
      }
    EXPECT_GT(text, 20) << "line " << y << " shows its text";
    EXPECT_EQ(other, 0) << "line " << y << ": pixels neither the window's black nor the text's green";
  }
  // No message box may have appeared while connected. The second MenuLocal_Click disconnects
  // before the live window is cleared.
  EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
  MenuLocal_Click();
  SetLiveWindow(nullptr);
}

// Each value line of the pages with its longest values, drawn into the window's own picture by the
// line renderer and read back: the ink ends where the toolkit's metrics of the line's face say the
// text ends, and a blank column is left before the strip's edge, so the last character is whole.
TEST_F(GpsWindowTest, TheLongestValueOfEachLineEndsInsideTheStrip) {
  ShowGpsWindow(true);
  frmGPSMM* w = GpsWindow();
  ASSERT_NE(w, nullptr);
  // The null writer lets BlitLabelSprite draw into the window's own picture, so the test can read
  // the ink back.
  SetGpsLineWriter(nullptr);
  // The degree sign is a single byte in the rows' text. rt::ToUnicode converts it before the
  // metrics measure the line.
  const std::string deg = "\xB0";
  // Each row holds a page's line built with the widest values its formats allow, plus the x it is
  // drawn at. The arrival lines start at 7.
  const struct Row {
    const char* page;
    std::string text;
    double x;
  } rows[] = {
      {"general", "  Alt:      " + rt::Format(99999, "00000") + "     AGL: " + rt::Format(99999, "00000"), 0},
      {"general", "  TAS:   " + rt::Format(999, "000") + "         GS:   " + rt::Format(999, "000"), 0},
      {"general", "  Hdg:   " + rt::Format(359.9, "000.0" + deg) + "     Trk:   " + rt::Format(359.9, "000.0" + deg), 0},
      {"general", "  TT:     " + rt::Format(359.9, "000.0" + deg) + "     WCA: " + rt::Format(-30, "#00.0" + deg), 0},
      {"general", "  " + FormatLatitude(-89.99f) + "        " + FormatLongitude(-179.99f), 0},
      {"waypoint", "  Hdg:  " + rt::Format(359.9, "000.0") + deg + "      Brg:   " + rt::Format(359.9, "000.0") + deg, 0},
      {"waypoint", "  ETE:  " + FormatClockTime(5999) + "       Dst:   " + rt::Format(9999.9, "000.0"), 0},
      {"waypoint", "  Alt:     " + rt::Format(99999, "00000") + "      AGL: " + rt::Format(99999, "00000"), 0},
      {"target", "  " + FormatLatitude(-89.99f) + "     " + FormatLongitude(-179.99f), 0},
      {"target", "  ETE: " + FormatClockTime(5999) + "   Dst: " + rt::Format(9999.9, "000.0"), 0},
      {"arrival", "Alt: " + rt::Format(99999, "00000") + "ft   ATIS:" + rt::Format(136.975, "000.000"), 7},
      {"arrival", "Dist: " + rt::Format(9999, "#000") + "nm" + "  ETE: " + FormatClockTime(5999), 7},
  };
  // These are the metrics of the face the lines are drawn in, so the expected text width comes
  // from the toolkit, not from the renderer.
  const QFontMetrics metrics(gui::FaceFont("MS Sans Serif", 8));
  const int y = 50;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.page) + " page: \"" + r.text + "\"");
    // The picture is cleared for each row, so the ink read back belongs to this row alone.
    w->Display->Surface().Cls();
    nvx::BlitLabelSprite(r.text, r.x, y, 8, kGpsGreen, false);
    const QImage strip = w->Display->Surface().Image()->copy(0, y, 150, 15);
    int lastInk = -1;
    // lastInk ends as the rightmost column holding any green pixel, or stays -1 if none does.
    for (int x = 0; x < strip.width(); ++x)
      for (int row = 0; row < strip.height(); ++row)
        if ((strip.pixel(x, row) & 0xFFFFFF) == 0x00FF00) lastInk = x;
    // textEnd is the last column the text covers. For example, x 7 with an advance of 140 gives 7
    // + 140 - 1 = 146.
    const int textEnd = int(r.x) + metrics.horizontalAdvance(rt::ToUnicode(r.text)) - 1;
    // lastInk at most 147 keeps columns 148 and 149 blank. textEnd at most 149 keeps the measured
    // text inside the strip. The ink must end within 2 px of textEnd, so the last character is
    // drawn whole.
    EXPECT_LE(lastInk, 147) << "the line runs into the strip's end";
    EXPECT_LE(textEnd, 149) << "the text is wider than the strip";
    EXPECT_NEAR(lastInk, textEnd, 2) << "the ink does not reach the last character";
  }
}

}  // namespace
}  // namespace simlink
