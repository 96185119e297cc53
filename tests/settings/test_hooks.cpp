// The map window's commands open the windows of the procedures and settings folders, and those
// windows switch the map's controls back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "procedures/edproc.h"
#include "settings/logbook.h"
#include "settings/nvxprefnew.h"
#include "settings/settings_hooks.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace nvx;

// Checks the links InstallSettingsHooks makes between the map window and other windows, with a
// scratch folder as the application path and fake message boxes and system. Menu Proc opens the
// procedure editor with Display Proc unchecked; placing a saved procedure there turns the holding
// pattern on and enables and checks Display Proc again. Menu Pref opens the options window, and
// writing a logbook entry unchecks the map's autolog item.
TEST(SettingsHooks, MapCommandsOpenTheWindowsAndTheyReportBack) {
    ScratchFolder dir;
    rt::SetAppPathForTesting(dir.Root());
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
    gui::FakeSystem sys;
    gui::ServiceOverride<gui::SystemService> sysOverride{&gui::SetSystem, &sys};
    ZoomLevel = 8;
    DirectMapStart = 0;
    MouseZoomMode = 0;
    SimConnected = false;
    InstallSettingsHooks();
    NvxMap& map = MapWindow();

    map.MenuProc_Click();
    EdProc* ed = EdProcIfLoaded();
    ASSERT_NE(ed, nullptr);
    EXPECT_FALSE(map.MenuDisplayProc->isChecked());
    ProcSaved = true;
    ed->ButtonPlace_Click();
    EXPECT_TRUE(ShowHoldingPattern);
    EXPECT_TRUE(map.MenuDisplayProc->isEnabled());
    EXPECT_TRUE(map.MenuDisplayProc->isChecked());

    map.MenuPref_Click();
    EXPECT_TRUE(OptionsWindowOpen());
    CloseNvxPrefnew();

    // A logged flight disarms the automatic log.
    map.menuAutolog->setChecked(true);
    // The entry is written against a one-slot airport table with both flight airport indices at 0.
    AirportTable.redim(0);
    AirportCount = 0;
    DepartureAirportIndex = DestinationAirportIndex = 0;
    WriteLogbookEntry(FlightEndState{});
    EXPECT_FALSE(map.menuAutolog->isChecked());

    // The map window is deleted and forgotten and the application path reset, so later tests start
    // without them.
    delete &map;
    ForgetWindow("NvxMap");
    rt::SetAppPathForTesting("");
}

} // namespace
