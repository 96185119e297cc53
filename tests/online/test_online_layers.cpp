// The controller and pilot layers, their menus and the clock's download count.
#include "core/settings.h"
#include "core/startup_state.h"
#include "core/state/map_view.h"
#include "core/state/sim_state.h"
#include "online/network_reader.h"
#include "online/online_clock.h"
#include "online/online_download.h"
#include "online/online_layers.h"
#include "online/online_menus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "tests/online/online_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/support/online_writers.h"

namespace nvx::test {
namespace {

// Puts the map at 50N 8E with a view band from 45 to 55 and zoom level 10, resets the online menus
// and marks the simulator as not connected. Tear-down switches both network airspaces off.
class OnlineLayers : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        ResetOnlineMenus();
        MapCenterLat = 50;
        MapCenterLon = 8;
        MapScale = 1000;
        ViewNorth = 55;
        ViewSouth = 45;
        ZoomLevel = 10;
        SimConnected = false;
    }
    void TearDown() override {
        ShowIvaoAirspace = ShowVatsimAirspace = false;
        OnlineFixture::TearDown();
    }
    TestMapView view;
    gui::FakeSystem system;
    // Installs the fake system for as long as the fixture lives.
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
};

TEST_F(OnlineLayers, CircleRadiiPerZoomLevel) {
    struct Case {
        int16_t level;
        AtcSizes sizes;
    } cases[] = {{12, {350, 300, 230, 170, 800}}, {13, {315, 270, 207, 153, 720}}, {15, {245, 210, 161, 119, 560}},
                 {20, {70, 60, 46, 34, 160}},     {21, {350, 300, 230, 170, 800}}};
    for (const Case& c : cases) {
        ZoomLevel = c.level;
        SetAtcCircleRadii();
        EXPECT_EQ(AtcCircleSizes.ApproachCircleRadius, c.sizes.ApproachCircleRadius) << c.level;
        EXPECT_EQ(AtcCircleSizes.TowerCircleRadius, c.sizes.TowerCircleRadius) << c.level;
        EXPECT_EQ(AtcCircleSizes.GroundCircleRadius, c.sizes.GroundCircleRadius) << c.level;
        EXPECT_EQ(AtcCircleSizes.DeliveryCircleRadius, c.sizes.DeliveryCircleRadius) << c.level;
        EXPECT_EQ(AtcCircleSizes.CentreBoxHalfSize, c.sizes.CentreBoxHalfSize) << c.level;
    }
}

// Show all checks every kind. Unchecking one kind unchecks Show all, and checking that kind again
// leaves Show all off. Show all clicked twice checks every kind, then unchecks every kind, FSS
// included.
TEST_F(OnlineLayers, ShowAllAndTheKindItems) {
    menuShowAll_Click();
    for (OnlineMenuItem i : {OnlineMenuItem::menuShowAll, OnlineMenuItem::menuShowApproach, OnlineMenuItem::menuShowFSS})
        EXPECT_TRUE(OnlineMenu(i).checked);
    menuShowApproach_Click();
    EXPECT_FALSE(OnlineMenu(OnlineMenuItem::menuShowApproach).checked);
    EXPECT_FALSE(OnlineMenu(OnlineMenuItem::menuShowAll).checked);
    menuShowApproach_Click();
    EXPECT_FALSE(OnlineMenu(OnlineMenuItem::menuShowAll).checked); // never checked again by the kinds
    menuShowAll_Click();
    menuShowAll_Click();
    EXPECT_FALSE(OnlineMenu(OnlineMenuItem::menuShowFSS).checked);
}

TEST_F(OnlineLayers, NetworksAreExclusiveAndDrawnFromTheirFiles) {
    testsupport::NetFile v;
    for (const char* cs : {"EDDF_TWR", "EDDF_APP", "EDDF_DEL", "ZZZZ_CTR"}) {
        testsupport::NetClient c;
        c.callsign = cs;
        c.type = "ATC";
        c.frequency = "118.5";
        c.lat = 50;
        c.lon = 8;
        v.clients.push_back(c);
    }
    for (double lat : {50.0, 55.0, 45.5}) {
        testsupport::NetClient p;
        p.callsign = "P" + std::to_string(static_cast<int>(lat * 10));
        p.lat = lat;
        p.lon = 8;
        p.altitude = 35000;
        p.groundSpeed = 450;
        p.departure = "EDDF";
        p.destination = "EGLL";
        v.clients.push_back(p);
    }
    folder.Put("database/nvx_vatsim.txt", testsupport::NetDataFileText(v));
    folder.Put("database/nvx_ivao.txt", "no data");
    menuShowAll_Click();
    SetMenuChecked(OnlineMenuItem::menuShowAltSpeed, true);
    SetMenuChecked(OnlineMenuItem::menuShowDepDest, true);
    menuIvaoAirspace_Click();
    EXPECT_TRUE(ShowIvaoAirspace);
    boxes.shown.clear();
    // Switching VATSIM on turns IVAO off and unchecks its item, with no message box.
    menuVatsimAirspace_Click();
    EXPECT_TRUE(ShowVatsimAirspace);
    EXPECT_FALSE(ShowIvaoAirspace);
    EXPECT_FALSE(OnlineMenu(OnlineMenuItem::menuIvaoAirspace).checked);
    ASSERT_TRUE(boxes.shown.empty()) << Message();

    ViewNorth = 55; // the repaints of the menu clicks set their own band
    ViewSouth = 45;
    view.map.ClearCalls();
    DrawVatsimAtc();
    const auto circles = view.map.CallsOf("Circle");
    ASSERT_EQ(circles.size(), 3u); // approach, tower, delivery in that order
    // Argument 2 of the approach circle is its radius, 350 at this zoom.
    EXPECT_EQ(circles[0].args[2], 350);
    EXPECT_EQ(circles[2].args[3], ColorOnlineFss);
    EXPECT_EQ(circles[2].state.fillColor, static_cast<gui::Color>(ColorOnlineApproach));
    std::vector<std::string> texts;
    for (const auto& c : view.map.CallsOf("Print")) texts.push_back(c.text);
    // The unclaimed centre's ident, then the pilot inside the band (55 is on its edge, not drawn).
    EXPECT_EQ(texts, (std::vector<std::string>{"ZZZZ", "   P500", "   35000-450", "   EDDF-EGLL", "   P455",
                                                "   35000-450", "   EDDF-EGLL"}));
    EXPECT_EQ(view.map.DrawWidth(), 1); // put back
}

// An interval of 3 minutes gives a count of 180 seconds.
TEST_F(OnlineLayers, ClockCountsAndStartsTheAutomaticDownload) {
    DownloadInterval = 3;
    AutoDownload = true;
    CommandLine = "1";
    std::string caption;
    MapCaptionChanged = [&] { caption = MapCaption(); };
    Clock_Timer();
    EXPECT_EQ(DownloadSeconds, 0); // no network shown: no count
    EXPECT_FALSE(view.status[0].empty());
    ShowVatsimAirspace = true;
    testsupport::LocalHttpServer server(16);
    VatsimUrlList.redim(1);
    VatsimUrlList[1] = server.Url("/none"); // 404 on every attempt
    VatsimUrlCount = 1;
    Clock_Timer();
    // After one tick the count is 1. The caption shows the interval, 180, and the seconds left,
    // 180 - 1 = 179.
    EXPECT_EQ(caption, "Norvane - DLC: 180 / 179");
    AutoDownload = false;
    Clock_Timer();
    EXPECT_EQ(DownloadSeconds, 1); // frozen
    AutoDownload = true;
    // Ticks 2 to 179 bring the count to 179. The next tick reaches the interval, runs the download
    // and starts the count again at 0.
    for (int i = 2; i < 180; ++i) Clock_Timer();
    EXPECT_EQ(DownloadSeconds, 179);
    Clock_Timer();
    EXPECT_EQ(DownloadSeconds, 0); // the download ran (and failed silently)
    // Each attempt gets the 404, and the automatic download shows no message box.
    EXPECT_EQ(server.Hits("/none"), kDownloadAttempts);
    EXPECT_TRUE(boxes.shown.empty());
    MapCaptionChanged = nullptr;
    // The caption hook and the command line are put back so later tests start without them.
    CommandLine.clear();
}

} // namespace
} // namespace nvx::test
