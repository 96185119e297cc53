// NvxMap as the renderer's view: the load sets the scale from the zoom table and the label font,
// repaints, and a resize repaints into a back buffer of the window's new outer size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "mapwindow/nvxmap.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "tests/support/settle.h"

namespace {

TEST(NvxMapView, LoadRepaintsAndResizeRenewsTheBackBuffer) {
    ZoomLevel = 8;
    MapFontLarge = 0;
    DirectMapStart = 0;
    nvx::MapCenterLat = 47.5f;
    nvx::MapCenterLon = 8.5f;
    // The load centres the map on the aircraft.
    nvx::AircraftLat = 47.5f;
    nvx::AircraftLon = 8.5f;
    {
        NvxMap map;
        map.Form_Load();
        EXPECT_EQ(nvx::MapView(), &map);
        EXPECT_EQ(nvx::MapScale, 5600) << "the scale of level 8 (75 NM)";
        EXPECT_EQ(nvx::RangeNM(), 75);
        EXPECT_EQ(map.Map->Surface().ScaleMode(), gui::kScaleTwips);
        EXPECT_EQ(map.Map->Surface().FontName(), "Small Fonts");
        EXPECT_EQ(map.Map->Surface().FontSize(), 7.0f);
        EXPECT_EQ(map.MapStatus[2]->text().left(8), "MagVar: ");
        EXPECT_FALSE(map.MapStatus[3]->text().isEmpty());
        EXPECT_GT(nvx::ViewNorth, 47.5f);
        EXPECT_LT(nvx::ViewSouth, 47.5f);

        map.show();
        map.resize(900, 700);
        ASSERT_TRUE(testsupport::Settle());
        EXPECT_EQ(map.VMap[0].PixelWidth(), map.frameGeometry().width());
        EXPECT_EQ(map.VMap[0].PixelHeight(), map.frameGeometry().height());
        const float northBefore = nvx::ViewNorth;
        map.resize(900, 400);
        ASSERT_TRUE(testsupport::Settle());
        EXPECT_EQ(map.VMap[0].PixelHeight(), map.frameGeometry().height()) << "the new outer height";
        EXPECT_LT(nvx::ViewNorth, northBefore) << "a lower picture shows less latitude";

        map.SetMenuChecked(nvx::MapMenu::MenuVOR, true);
        EXPECT_TRUE(map.MenuVOR->isChecked());
        EXPECT_TRUE(nvx::MenuChecked(nvx::MapMenu::MenuVOR));
        EXPECT_FALSE(map.MenuChecked(nvx::MapMenu::MenuTraceActive)) << "not in the window yet";
        map.SetLabelCaption(nvx::MapLabel::TotDistanceBox, "123 NM");
        EXPECT_EQ(map.TotDistanceBox->text(), "123 NM");
        map.hide();
    }
    EXPECT_EQ(nvx::MapView(), nullptr);
}

// With no nvx.ini the control-zone class is the only one switched on: its records are marked shown
// before the first repaint, the others keep the mark they were loaded with.
TEST(NvxMapView, LoadMarksTheSwitchedOnAirspaceClassesShown) {
    DirectMapStart = 0;
    for (long long i = nvx::AirspaceTable.lower; i <= nvx::AirspaceTable.upper; ++i)
        nvx::AirspaceTable[i] = {};
    nvx::AirspaceTable[0].Kind = 7;  // control zone
    nvx::AirspaceTable[1].Kind = 12; // upper FIR
    const int32_t countBefore = nvx::AirspaceCount;
    nvx::AirspaceCount = 1;
    {
        NvxMap map;
        map.Form_Load();
        EXPECT_TRUE(map.MenuCtrz->isChecked());
        EXPECT_NE(nvx::AirspaceTable[0].Spare, 0) << "control zones shown";
        EXPECT_EQ(nvx::AirspaceTable[1].Spare, 0) << "upper FIR keeps its loaded mark";
    }
    nvx::AirspaceTable[0] = {};
    nvx::AirspaceTable[1] = {};
    nvx::AirspaceCount = countBefore;
}

} // namespace
