// The sample world's online files: each network's data, both track pages and the weather file
// load, and the layers draw them.
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/sim_state.h"
#include "online/metar.h"
#include "online/network_reader.h"
#include "online/oceanic_tracks.h"
#include "online/online_layers.h"
#include "online/online_menus.h"
#include "online/track_layers.h"
#include "online/weather_layer.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"
#include "simlink/sim_values.h"
#include "tests/online/online_fixture.h"
#include "tools/sampleworld/world_writer.h"

namespace nvx::test {
namespace {

class SampleOnline : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        sampleworld::GenerateWorld(sampleworld::WorldOptions{}, folder.Path("world"));
        rt::SetAppPathForTesting(folder.Path("world/program"));
        ResetOnlineMenus();
        ZoomLevel = 10;
        SimConnected = false;
    }
    void TearDown() override {
        SimConnected = false;
        simlink::AirborneTrafficSlots = 0;
        OnlineUserCallsign.clear();
        NatTrackLast = PacotTrackLast = -1;
        MetarReports.clear();
        MetarReportLast = -1;
        OnlineFixture::TearDown();
    }
    // The whole world in view (the menu clicks' repaints set their own band).
    static void WholeWorld() {
        ViewNorth = 90;
        ViewSouth = -90;
        ViewWest = -180;
        ViewEast = 180;
        ViewCrossesDateLine = false;
    }
    TestMapView view;
};

TEST_F(SampleOnline, EveryFileLoadsAndTheLayersDrawIt) {
    ReadIvaoData();
    EXPECT_GE(IvaoTwrLast, 0);
    ReadVatsimData();
    ASSERT_TRUE(boxes.shown.empty()) << Message();
    EXPECT_GE(VatsimAppLast, 0);
    EXPECT_GT(OnlinePilotLast, 10);
    NatTracksShown = true;
    ReadNatTracks();
    EXPECT_EQ(NatTrackLast, 2);
    PacotTracksShown = true;
    ReadPacotTracks();
    EXPECT_EQ(PacotTrackLast, 2);
    WeatherShown = true;
    ReadMetarData();
    ASSERT_TRUE(boxes.shown.empty()) << Message();
    EXPECT_GE(MetarReportLast, 0);

    menuShowAll_Click();
    WholeWorld();
    Nav.objTarget = &view.map;
    view.map.ClearCalls();
    DrawVatsimAtc();
    EXPECT_FALSE(view.map.CallsOf("Circle").empty());
    EXPECT_FALSE(view.map.CallsOf("Print").empty()); // pilots and the unclaimed centre
    DrawNatTracks();
    DrawPacotTracks();
    SetMenuChecked(OnlineMenuItem::menuShowWa, true);
    SetMenuChecked(OnlineMenuItem::MenuShowSym, true);
    DrawWeather();
    EXPECT_FALSE(view.map.CallsOf("Polygon").empty());
}

TEST_F(SampleOnline, PilotsFlownBySimulatorTrafficOrTheUserAreLeftOut) {
    ReadVatsimData();
    ASSERT_GE(OnlinePilotLast, 2);
    WholeWorld();
    view.map.ClearCalls();
    DrawOnlinePilots();
    const size_t all = view.map.CallsOf("Print").size();
    SimConnected = true;
    simlink::AirborneTrafficSlots = 1;
    simlink::AirborneTrafficLabels.redim(0);
    simlink::AirborneTrafficLabels[0] = OnlinePilots[0].Callsign;
    OnlineUserCallsign = OnlinePilots[1].Callsign;
    view.map.ClearCalls();
    DrawOnlinePilots();
    std::vector<std::string> callsigns;
    for (const auto& c : view.map.CallsOf("Print"))
        if (c.text.rfind("   ", 0) == 0 && c.text.find('-') == std::string::npos) callsigns.push_back(rt::Trim(c.text));
    EXPECT_LT(view.map.CallsOf("Print").size(), all);
    for (const std::string& cs : callsigns) {
        EXPECT_NE(cs, OnlinePilots[0].Callsign);
        EXPECT_NE(cs, OnlinePilots[1].Callsign);
    }
}

} // namespace
} // namespace nvx::test
