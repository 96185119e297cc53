// The sample world's online files: each network's data, both track pages and the weather file
// load, and the layers draw them.
#include <cmath>

#include "core/projection.h"
#include "core/server_list.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/sim_state.h"
#include "core/ui_utils.h"
#include "online/metar.h"
#include "online/network_reader.h"
#include "online/oceanic_tracks.h"
#include "online/online_download.h"
#include "online/online_install.h"
#include "online/online_layers.h"
#include "online/online_menus.h"
#include "online/track_layers.h"
#include "online/weather_layer.h"
#include "platform/rt/text.h"
#include "render/layer_table.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"
#include "simlink/sim_values.h"
#include "tests/online/online_fixture.h"
#include "tests/support/local_http_server.h"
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

// Track A of the sample page runs from 170W to 180. Over Europe the map folds its longitudes
// half a world from its centre, between those two points: the leg there is cut at the fold, so
// nothing comes back across the middle of the picture, whatever the scale.
// The sample world's data and METAR files are whole as the networks and the weather service send
// them: served by a local server, the downloads keep each byte for byte, with the file before it
// (the same sample) as its copy.
TEST_F(SampleOnline, ItsFilesAreKeptWholeByTheDownloads) {
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    struct Restore {
        std::string weatherUrl = WeatherUrl;
        ~Restore() {
            WeatherUrl = weatherUrl;
            ShowIvaoAirspace = ShowVatsimAirspace = false;
            VatsimUrlCount = 0;
        }
    } restore;
    for (const bool ivao : {false, true}) {
        SCOPED_TRACE(ivao ? "IVAO" : "VATSIM");
        const std::string txt =
            ivao ? "world/program/database/nvx_ivao.txt" : "world/program/database/nvx_vatsim.txt";
        const std::string old =
            ivao ? "world/program/database/nvx_ivao.old" : "world/program/database/nvx_vatsim.old";
        const std::string sample = folder.Get(txt);
        server.Script("/data", {{200, sample}});
        rt::Table<std::string>& list = ivao ? IvaoUrlList : VatsimUrlList;
        list.redim(1);
        list[1] = server.Url("/data");
        (ivao ? IvaoUrlCount : VatsimUrlCount) = 1;
        ShowIvaoAirspace = ivao;
        ShowVatsimAirspace = !ivao;
        DownloadOnlineData(false);
        EXPECT_TRUE(boxes.shown.empty()) << Message();
        EXPECT_TRUE(folder.Get(txt) == sample) << folder.Get(txt).size() << " bytes";
        EXPECT_TRUE(folder.Exists(old) && folder.Get(old) == sample);
        EXPECT_GT(OnlinePilotLast, 10);
    }
    const std::string sample = folder.Get("world/program/database/nvx_metar.txt");
    server.Script("/metar", {{200, sample}});
    WeatherUrl = server.Url("/metar");
    DownloadWeather();
    EXPECT_TRUE(boxes.shown.empty()) << Message();
    EXPECT_TRUE(folder.Get("world/program/database/nvx_metar.txt") == sample);
    EXPECT_TRUE(folder.Exists("world/program/database/nvx_metar.old") &&
                folder.Get("world/program/database/nvx_metar.old") == sample);
}

TEST_F(SampleOnline, PacificTrackAcrossTheDateLineLeavesTheMiddleOfTheMapUntouched) {
    PacotTracksShown = true;
    ReadPacotTracks();
    ASSERT_EQ(PacotTrackLast, 2);
    const int32_t routeColour = ColorRoute;
    ColorRoute = 0x0000FF;
    Nav.objTarget = &view.map;
    gui::ImageSurface& picture = view.map;
    auto drawn = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture.Pixel(x + dx, y + dy) == gui::Color(ColorRoute)) return true;
        return false;
    };
    const struct {
        const char* name;
        float lat, lon;
        int32_t scale;
        bool roundWorld;
        bool middleEmpty; // else the leg's middle (175W, 45.5N) is drawn
    } views[] = {
        {"over Europe, the whole world in view", 50, 8.5f, 40, false, true},
        {"over Europe, round world", 50, 8.5f, 40, true, true},
        {"over Europe", 50, 8.5f, 300, false, true},
        {"over the Pacific", 45, 180, 300, false, false},
    };
    for (const auto& v : views) {
        MapCenterLat = v.lat;
        MapCenterLon = v.lon;
        MapScale = v.scale;
        menuRoundWorldChecked = v.roundWorld;
        picture.SetBackColor(0xFFFFFF);
        DrawPacotTracks();
        if (v.middleEmpty) {
            // The middle third of the picture, all rows.
            int marks = 0;
            for (int y = 0; y < picture.PixelHeight(); ++y)
                for (int x = picture.PixelWidth() / 3; x < picture.PixelWidth() * 2 / 3; ++x)
                    marks += picture.Pixel(x, y) == gui::Color(ColorRoute);
            EXPECT_EQ(marks, 0) << v.name;
        } else {
            const int x = int(LonToMapX(-175, 45.5) / 15), y = int(LatToMapY(45.5) / 15);
            EXPECT_TRUE(drawn(x, y)) << v.name << ": the leg across 180 at " << x << "," << y;
        }
    }
    menuRoundWorldChecked = false;
    ColorRoute = routeColour;
}

// Tracks > Natrack > Show Routes on the sample world's page, whose track A runs from 10 W to 50 W:
// the tracks are drawn in a view across 180 degrees that shows them (over Canada at 4000 NM the
// view reaches from 169 E to 28 W), and a narrow view over 180 degrees shows none of them.
TEST_F(SampleOnline, NorthAtlanticTracksInViewsAcross180Degrees) {
    ClearLayerBodies();
    InstallOnlineLayers();
    Nav.objTarget = &view.map;
    const int32_t routeColour = ColorRoute;
    ColorRoute = 0x0000FF;
    view.map.SetBackColor(0xFFFFFF);
    const auto drawnNear = [&](float lat, float lon) {
        const int x = int(std::lround(ScaleXToPixels(LonToMapX(lon, lat), view.map)));
        const int y = int(std::lround(ScaleYToPixels(LatToMapY(lat), view.map)));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (view.map.Pixel(x + dx, y + dy) == gui::Color(ColorRoute)) return true;
        return false;
    };
    const auto routePixels = [&] {
        int n = 0;
        for (int y = 0; y < view.map.PixelHeight(); ++y)
            for (int x = 0; x < view.map.PixelWidth(); ++x)
                n += view.map.Pixel(x, y) == gui::Color(ColorRoute);
        return n;
    };

    MapCenterLat = 54.08f;
    MapCenterLon = -109.25f;
    ZoomLevel = 20; // 4000 NM
    MapScale = ZoomTable[ZoomLevel].Scale;
    NatTracksShown = PacotTracksShown = false;
    menuNatrackRoutes_Click();
    ASSERT_TRUE(boxes.shown.empty()) << Message();
    ASSERT_EQ(NatTrackLast, 2);
    ASSERT_TRUE(ViewCrossesDateLine) << ViewWest << " .. " << ViewEast;
    for (const float lon : {-30.0f, -40.0f, -50.0f}) {
        const TrackPoint* point = nullptr;
        for (int16_t j = 0; j <= NatTracks[0].LastPoint; ++j)
            if (NatTracks[0].Points[size_t(j)].Lon == lon) point = &NatTracks[0].Points[size_t(j)];
        ASSERT_NE(point, nullptr) << lon;
        EXPECT_TRUE(drawnNear(point->Lat, point->Lon)) << "track A at " << point->Lat << " " << lon;
    }

    // Panned and zoomed in over 180 degrees: the view from 179.3 E to 179.3 W.
    MapCenterLat = 0;
    MapCenterLon = 180;
    MapScale = 25000;
    RedrawMap();
    ASSERT_NEAR(ViewWest, 179.3, 1e-3);
    ASSERT_NEAR(ViewEast, -179.3, 1e-3);
    EXPECT_EQ(routePixels(), 0);

    ColorRoute = routeColour;
    NatTracksShown = false;
    ClearLayerBodies();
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
