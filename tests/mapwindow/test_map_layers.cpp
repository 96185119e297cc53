// Layer switches: every button and its twin menu item agree whichever is used, the label buttons
// set only their flag, the airspace switches mark the records of their class, and nothing moves
// or repaints before the window is ready.
#include <QAction>

#include "map_fixture.h"

namespace {

using LayersTest = MapWindowTest;

struct Twin {
    const char* name;
    gui::ToggleButton* NvxMap::*button;
    QAction* NvxMap::*menu;
};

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
        EXPECT_EQ((map.get()->*t.button)->Value(), (map.get()->*t.menu)->isChecked());
    }
    EXPECT_EQ(map->btnIcao->Value(), nvx::ShowIdentLabels != 0);
}

TEST_F(LayersTest, MenuAndButtonOfEachTwinAgreeAndRepaint) {
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.name);
        gui::ToggleButton* button = map.get()->*t.button;
        QAction* menu = map.get()->*t.menu;
        const bool before = button->Value();

        ForgetRepaint();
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
    const std::pair<gui::ToggleButton * NvxMap::*, int16_t*> labels[] = {
        {&NvxMap::btnIcao, &nvx::ShowIdentLabels},
        {&NvxMap::btnName, &nvx::ShowNameLabels},
        {&NvxMap::btnFreq, &nvx::ShowFreqLabels},
    };
    for (const auto& [member, flag] : labels) {
        gui::ToggleButton* button = map.get()->*member;
        SCOPED_TRACE(button->objectName().toStdString());
        const MapMenuState menusBefore = map->MenuState();
        ForgetRepaint();
        button->SetValue(!button->Value());
        EXPECT_EQ(*flag, button->Value() ? -1 : 0);
        EXPECT_TRUE(Repainted());
        const MapMenuState menusAfter = map->MenuState();
        EXPECT_EQ(menusAfter.airspace, menusBefore.airspace);
        EXPECT_EQ(menusAfter.aiTraffic, menusBefore.aiTraffic);
        button->SetValue(!button->Value());
    }
}

TEST_F(LayersTest, AirspaceSwitchesMarkTheirClassOnly) {
    const int16_t kinds[] = {7, 6, 7, 8, 12};
    for (int i = 0; i < 5; ++i) {
        nvx::AirspaceTable[i] = {};
        nvx::AirspaceTable[i].Kind = kinds[i];
        nvx::AirspaceTable[i].Spare = 0;
    }
    nvx::AirspaceTable[5] = {};
    nvx::AirspaceTable[5].Kind = 7; // beyond the last used index
    nvx::AirspaceCount = 4;

    const bool ctrzBefore = map->MenuCtrz->isChecked();
    map->MenuCtrz_Click();
    const bool ctrz = map->MenuCtrz->isChecked();
    EXPECT_EQ(ctrz, !ctrzBefore);
    EXPECT_EQ(map->btnCtrz->Value(), ctrz);
    const int16_t mark = ctrz ? -1 : 0;
    EXPECT_EQ(nvx::AirspaceTable[0].Spare, mark);
    EXPECT_EQ(nvx::AirspaceTable[2].Spare, mark);
    EXPECT_EQ(nvx::AirspaceTable[1].Spare, 0) << "control area untouched";
    EXPECT_EQ(nvx::AirspaceTable[5].Spare, 0) << "unused record untouched";

    map->btnAir1->SetValue(true);
    EXPECT_TRUE(map->MenuCTA->isChecked());
    EXPECT_EQ(nvx::AirspaceTable[1].Spare, -1);
    map->btnAir2->SetValue(true);
    map->btnAir2->SetValue(false);
    EXPECT_FALSE(map->menuFIR->isChecked());
    EXPECT_EQ(nvx::AirspaceTable[3].Spare, 0);
    EXPECT_EQ(nvx::AirspaceTable[4].Spare, 0) << "upper FIR untouched";

    nvx::AirspaceCount = -1;
    map->SetAirspaceKindShown(6, false);
    EXPECT_EQ(nvx::AirspaceTable[1].Spare, -1) << "an empty table changes nothing";
    for (int i = 0; i <= 5; ++i)
        nvx::AirspaceTable[i] = {};
}

TEST_F(LayersTest, BeforeTheWindowIsReadyOnlyTheTickChanges) {
    nvx::MapReady = false;
    const bool before = map->btnVor->Value();
    ForgetRepaint();
    map->btnVor->SetValue(!before);
    EXPECT_EQ(map->MenuVOR->isChecked(), !before);
    map->btnName->SetValue(!map->btnName->Value());
    EXPECT_FALSE(Repainted());
    nvx::MapReady = true;
}

} // namespace
