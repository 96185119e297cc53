// The map window with the online hooks installed: its menu items follow the online state both
// ways, and the clock writes the panel.
#include <QLabel>
#include <QMenu>

#include "mapwindow/map_hooks.h"
#include "online/online_menus.h"
#include "online/online_tables.h"
#include "online/online_window.h"
#include "platform/rt/paths.h"
#include "tests/mapwindow/map_fixture.h"
#include "tests/support/online_writers.h"
#include "tests/support/scratch_folder.h"

namespace {

class OnlineWindow : public MapWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Valid());
        rt::SetAppPathForTesting(folder.Root());
        nvx::ResetOnlineMenus();
        nvx::InstallOnlineHooks();
        MapWindowTest::SetUp();
    }
    void TearDown() override {
        MapWindowTest::TearDown();
        nvx::Hooks() = nvx::MapHooks{};
        nvx::OnlineMenuChanged = nullptr;
        nvx::MapCaptionSource = nullptr;
        nvx::MapCaptionChanged = nullptr;
        nvx::ClockPanelChanged = nullptr;
        nvx::DownloadLabelChanged = nullptr;
        nvx::ShowIvaoAirspace = nvx::ShowVatsimAirspace = false;
        nvx::ClearNetworkTables(nvx::Network::Ivao);
        rt::SetAppPathForTesting("");
    }
    ScratchFolder folder;
};

TEST_F(OnlineWindow, MenusFollowTheOnlineStateBothWays) {
    testsupport::NetFile f;
    f.ivao = true;
    for (const char* cs : {"AFR1", "AFR2"}) {
        testsupport::NetClient c;
        c.callsign = cs;
        f.clients.push_back(c);
    }
    folder.Put("database/nvx_ivao.txt", testsupport::NetDataFileText(f));
    map->menuIvaoAirspace->setEnabled(true);
    map->menuIvaoAirspace->trigger();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    EXPECT_TRUE(nvx::ShowIvaoAirspace);
    EXPECT_TRUE(map->menuIvaoAirspace->isChecked());
    EXPECT_EQ(map->menuIvao->title().toStdString(), "&IVAO     - 05.03.2008-14:32 h / ATC:0 - Pilots:2");
    map->menuShowAll->trigger();
    EXPECT_TRUE(map->menuShowAll->isChecked());
    EXPECT_TRUE(map->menuShowApproach->isChecked());

    // An item the window switches itself comes back into the online state.
    map->menuIvaoAircraft->trigger();
    EXPECT_EQ(nvx::OnlineMenu(nvx::OnlineMenuItem::menuIvaoAircraft).checked, map->menuIvaoAircraft->isChecked());

    nvx::Hooks().Clock_Timer();
    EXPECT_FALSE(map->MapStatus[0]->text().isEmpty());
}

} // namespace
