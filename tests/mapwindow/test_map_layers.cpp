// Layer switches: every button and its twin menu item agree whichever is used, the label buttons
// set only their flag, the airspace switches mark the records of their class, and nothing moves
// or repaints before the window is ready.
#include <QAction>

#include "map_fixture.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/scratch_folder.h"

namespace {

using LayersTest = MapWindowTest;

// Pairs a layer's toggle button with its menu item through member pointers, so one table can drive
// every twin check against the fixture's window.
struct Twin {
    const char* name;
    gui::ToggleButton* NvxMap::*button;
    QAction* NvxMap::*menu;
};

// Fifteen twins; the three label buttons are left out and are checked against their flags instead.
const Twin kTwins[] = {
    {"airports", &NvxMap::btnAP, &NvxMap::menuAirport},
    {"VOR", &NvxMap::btnVor, &NvxMap::MenuVOR},
    {"NDB", &NvxMap::btnNdb, &NvxMap::MenuNDB},
    {"ILS", &NvxMap::btnIls, &NvxMap::MenuILS},
    {"intersections", &NvxMap::btnInter, &NvxMap::MenuIntersection},
    {"GPS fixes", &NvxMap::btnFix, &NvxMap::MenuGPSFix},
    {"jet airways", &NvxMap::btnJet, &NvxMap::MenuJet},
    {"victor airways", &NvxMap::btnVictor, &NvxMap::MenuVictor},
    {"control zones", &NvxMap::btnCtrz, &NvxMap::MenuCtrz},
    {"control areas", &NvxMap::btnAir1, &NvxMap::MenuCTA},
    {"FIR", &NvxMap::btnAir2, &NvxMap::menuFIR},
    {"MSA", &NvxMap::btnMsa, &NvxMap::MenuMSA},
    {"coastlines", &NvxMap::btnMap, &NvxMap::MenuCoastlines},
    {"AI traffic", &NvxMap::btnAI, &NvxMap::MenuAi},
    {"user waypoints", &NvxMap::btnUser, &NvxMap::MenuUserWP},
};

TEST_F(LayersTest, ButtonsStartAsTheRestoredTicks) {
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.name);
        // Applying each member pointer to map.get() yields the window's widget, so the button's
        // Value and the menu's tick are compared directly.
        EXPECT_EQ((map.get()->*t.button)->Value(), (map.get()->*t.menu)->isChecked());
    }
    // btnIcao has no menu twin, so its restored state is compared with ShowIdentLabels, where any
    // nonzero value counts as on.
    EXPECT_EQ(map->btnIcao->Value(), nvx::ShowIdentLabels != 0);
}

TEST_F(LayersTest, MenuAndButtonOfEachTwinAgreeAndRepaint) {
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.name);
        gui::ToggleButton* button = map.get()->*t.button;
        QAction* menu = map.get()->*t.menu;
        const bool before = button->Value();

        // Clearing the repaint record first makes Repainted() report only what the next action
        // caused.
        ForgetRepaint();
        // The menu toggles first and the button second, so both directions of the sync are
        // exercised and each twin ends on its starting state for the next twin and test.
        menu->trigger(); // the user's choice
        EXPECT_EQ(button->Value(), !before);
        EXPECT_EQ(menu->isChecked(), !before);
        EXPECT_TRUE(Repainted());

        ForgetRepaint();
        button->click(); // the user's press
        EXPECT_EQ(button->Value(), before);
        EXPECT_EQ(menu->isChecked(), before);
        EXPECT_TRUE(Repainted());
    }
}

TEST_F(LayersTest, LabelButtonsSetOnlyTheirFlag) {
    // Each label button paired with the int16 flag it drives; the flag reads -1 when on and 0 when
    // off.
    const std::pair<gui::ToggleButton * NvxMap::*, int16_t*> labels[] = {
        {&NvxMap::btnIcao, &nvx::ShowIdentLabels},
        {&NvxMap::btnName, &nvx::ShowNameLabels},
        {&NvxMap::btnFreq, &nvx::ShowFreqLabels},
    };
    for (const auto& [member, flag] : labels) {
        gui::ToggleButton* button = map.get()->*member;
        SCOPED_TRACE(button->objectName().toStdString());
        // Snapshot taken to show that a label button leaves the airspace and AI traffic menu
        // states as they were.
        const MapMenuState menusBefore = map->MenuState();
        ForgetRepaint();
        button->SetValue(!button->Value());
        EXPECT_EQ(*flag, button->Value() ? -1 : 0);
        EXPECT_TRUE(Repainted());
        const MapMenuState menusAfter = map->MenuState();
        EXPECT_EQ(menusAfter.airspace, menusBefore.airspace);
        EXPECT_EQ(menusAfter.aiTraffic, menusBefore.aiTraffic);
        // Toggling back restores the flag, so the next button starts from the fixture's state.
        button->SetValue(!button->Value());
    }
}

TEST_F(LayersTest, AirspaceSwitchesMarkTheirClassOnly) {
    // By the assertions below, records 0 and 2 (kind 7) follow control zones, record 1 (kind 6)
    // the control area, record 3 (kind 8) FIR, and record 4 (kind 12) is the upper FIR.
    const int16_t kinds[] = {7, 6, 7, 8, 12};
    for (int i = 0; i < 5; ++i) {
        nvx::AirspaceTable[i] = {};
        nvx::AirspaceTable[i].Kind = kinds[i];
        nvx::AirspaceTable[i].Spare = 0;
    }
    nvx::AirspaceTable[5] = {};
    nvx::AirspaceTable[5].Kind = 7; // beyond the last used index
    // AirspaceCount holds the last used index rather than a count: 4 covers records 0 to 4, so
    // kind-7 record 5 must keep its 0.
    nvx::AirspaceCount = 4;

    const bool ctrzBefore = map->MenuCtrz->isChecked();
    map->MenuCtrz_Click();
    const bool ctrz = map->MenuCtrz->isChecked();
    EXPECT_EQ(ctrz, !ctrzBefore);
    EXPECT_EQ(map->btnCtrz->Value(), ctrz);
    // The mark follows the new tick: -1 when control zones became shown, 0 when hidden.
    const int16_t mark = ctrz ? -1 : 0;
    EXPECT_EQ(nvx::AirspaceTable[0].Spare, mark);
    EXPECT_EQ(nvx::AirspaceTable[2].Spare, mark);
    EXPECT_EQ(nvx::AirspaceTable[1].Spare, 0) << "control area untouched";
    EXPECT_EQ(nvx::AirspaceTable[5].Spare, 0) << "unused record untouched";

    map->btnAir1->SetValue(true);
    EXPECT_TRUE(map->MenuCTA->isChecked());
    EXPECT_EQ(nvx::AirspaceTable[1].Spare, -1);
    // On then off must leave record 3 at 0 and never touch record 4.
    map->btnAir2->SetValue(true);
    map->btnAir2->SetValue(false);
    EXPECT_FALSE(map->menuFIR->isChecked());
    EXPECT_EQ(nvx::AirspaceTable[3].Spare, 0);
    EXPECT_EQ(nvx::AirspaceTable[4].Spare, 0) << "upper FIR untouched";

    // -1 as the last index means no records are in use, so record 1 must keep the -1 set above.
    nvx::AirspaceCount = -1;
    map->SetAirspaceKindShown(6, false);
    EXPECT_EQ(nvx::AirspaceTable[1].Spare, -1) << "an empty table changes nothing";
    // The table is shared state, so it is cleared for later tests.
    for (int i = 0; i <= 5; ++i)
        nvx::AirspaceTable[i] = {};
}

TEST_F(LayersTest, BeforeTheWindowIsReadyOnlyTheTickChanges) {
    // MapReady is global; it is set back to true at the end so later tests see a ready window.
    nvx::MapReady = false;
    const bool before = map->btnVor->Value();
    ForgetRepaint();
    map->btnVor->SetValue(!before);
    EXPECT_EQ(map->MenuVOR->isChecked(), !before);
    map->btnName->SetValue(!map->btnName->Value());
    EXPECT_FALSE(Repainted());
    nvx::MapReady = true;
}

// One restore scenario: the nvx.ini contents, or none, and the MapMenuState SetButtons must
// produce.
struct SavedStateCase {
    const char* name;
    const char* ini; // nullptr: no nvx.ini
    MapMenuState expected;
};

// The writer packs exactly what SetButtons decoded, so MenuState reads the restored ticks back.
TEST_F(LayersTest, SetButtonsRestoresTheSavedKeys) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Valid());
    // Pointing the app path at the scratch folder makes SetButtons read the nvx.ini each case
    // writes there.
    rt::SetAppPathForTesting(folder.Root());
    // Worked case: BUTTON=17408 is 16384 + 1024; 16384 lies above the highest layer bit, so the
    // state reads back 1024.
    const SavedStateCase cases[] = {
        {"no file: defaults", nullptr, {3983, 30, 32, 1, 1, 1, 1}},
        {"all layers off", "BUTTON=0\r\n", {0, 30, 32, 1, 1, 1, 1}},
        {"upper FIR only", "AIRSPACE=1\r\n", {3983, 30, 1, 1, 1, 1, 1}},
        {"only exactly 1 ticks the compass", "COMPMENU=2\r\nGPSVISIBLE=2\r\n", {3983, 30, 32, 1, 1, 0, 1}},
        {"bit above the highest reads off", "BUTTON=17408\r\n", {1024, 30, 32, 1, 1, 1, 1}},
        {"later item wins, comma ends an item", "BUTTON=5\r\nBUTTON=1024,AITRAFFIC=0\r\n", {1024, 30, 32, 0, 1, 1, 1}},
        {"non-numeric reads 0", "AIMENU=x\r\nLATLONMENU=x\r\n", {3983, 0, 32, 1, 1, 1, 0}},
    };
    for (const SavedStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first means a case with no ini really has none, not the previous
        // case's file.
        QFile::remove(QString::fromStdString(folder.Path("nvx.ini")));
        if (c.ini) folder.Put("nvx.ini", c.ini);
        map->SetButtons();
        const MapMenuState m = map->MenuState();
        EXPECT_EQ(m.button, c.expected.button);
        EXPECT_EQ(m.aiMenu, c.expected.aiMenu);
        EXPECT_EQ(m.airspace, c.expected.airspace);
        EXPECT_EQ(m.aiTraffic, c.expected.aiTraffic);
        EXPECT_EQ(m.gpsVisible, c.expected.gpsVisible);
        EXPECT_EQ(m.compass, c.expected.compass);
        EXPECT_EQ(m.latLon, c.expected.latLon);
        for (const Twin& t : kTwins)
            EXPECT_EQ((map.get()->*t.button)->Value(), (map.get()->*t.menu)->isChecked()) << t.name;
        EXPECT_EQ(map->btnIcao->Value(), nvx::ShowIdentLabels != 0);
    }

    // A class switched on marks its records; a class switched off keeps the loaded marks.
    const int16_t kinds[] = {7, 12};
    for (int i = 0; i < 2; ++i) {
        nvx::AirspaceTable[i] = {};
        nvx::AirspaceTable[i].Kind = kinds[i];
    }
    // Last used index 1: records 0 and 1 are in use.
    nvx::AirspaceCount = 1;
    folder.Put("nvx.ini", "AIRSPACE=1\r\n");
    map->SetButtons();
    EXPECT_EQ(nvx::AirspaceTable[0].Spare, 0) << "control zones off: mark kept";
    EXPECT_EQ(nvx::AirspaceTable[1].Spare, -1) << "upper FIR marked shown";
    // AIRSPACE=32 ticks control zones, so record 0 is now marked; record 1 keeps its -1 because
    // the upper FIR class has no button twin.
    folder.Put("nvx.ini", "AIRSPACE=32\r\n");
    map->SetButtons();
    EXPECT_EQ(nvx::AirspaceTable[0].Spare, -1);
    EXPECT_EQ(nvx::AirspaceTable[1].Spare, -1) << "no button twin: mark kept";
    for (int i = 0; i < 2; ++i)
        nvx::AirspaceTable[i] = {};
    // Closes what the runtime opened and resets the app path so later tests use the default
    // folder.
    rt::CloseAll();
    rt::SetAppPathForTesting("");
}

} // namespace
