// Zoom model: steps, the two limits with their messages, the polar limit, the window factor, the
// range panel and the automatic zoom switched off by any manual zoom.
#include <QLabel>
#include <QMouseEvent>

#include "map_fixture.h"
#include "platform/rt/numbers.h"
#include "tests/support/message_boxes.h"

namespace {

using ZoomTest = MapWindowTest;

// keyCode is passed unchanged to Form_KeyDown. Each case names the key its code stands for.
struct ZoomCase {
    const char* name;
    int startLevel;
    float viewNorth;
    int keyCode;
    int expectedLevel;
    const char* message; // nullptr: none
};

// Every case resets the level, ViewNorth and the box list, so the cases are independent. Level 20
// is the top and level 0 the bottom. Above 80 N (80 itself allowed) or south of the equator, level
// 20 is refused, and a map already at 20 is pulled back to 19 with "Minimum zoom!".
TEST_F(ZoomTest, KeysStepAndRefuseAtTheLimits) {
    const ZoomCase cases[] = {
        {"page up steps out", 8, 47, 33, 9, nullptr},
        {"main minus steps out", 8, 47, 189, 9, nullptr},
        {"pad minus steps out", 8, 47, 109, 9, nullptr},
        {"page down steps in", 8, 47, 34, 7, nullptr},
        {"main plus steps in", 8, 47, 187, 7, nullptr},
        {"pad plus steps in", 8, 47, 107, 7, nullptr},
        {"4000 NM reachable below 80 N", 19, 47, 33, 20, nullptr},
        {"6000 NM level refused", 20, 47, 33, 20, "Minimum zoom!"},
        {"below level 0 refused", 0, 47, 34, 0, "Maximum zoom!"},
        {"north of 80 N stays at 2000 NM", 19, 85, 33, 19, "Minimum zoom!"},
        {"south of the equator falls back to 2000 NM", 20, -1, 33, 19, "Minimum zoom!"},
        {"80 N itself is allowed", 19, 80, 33, 20, nullptr},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZoomLevel = static_cast<int16_t>(c.startLevel);
        nvx::ViewNorth = c.viewNorth;
        boxes.shown.clear();
        map->Form_KeyDown(c.keyCode, 0);
        EXPECT_EQ(ZoomLevel, c.expectedLevel);
        if (c.message) {
            // Exactly one box is required before ShownBox is read, so duplicates fail as well as
            // missing boxes.
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(ShownBox(boxes).text, c.message);
            EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
            EXPECT_EQ(ShownBox(boxes).title, "Norvane");
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
    }
}

// A factor of 1.0 makes the scale equal the level's own entry: 105 at level 20. The refused level
// 21 must leave both that scale and the "4000NM" panel text untouched.
TEST_F(ZoomTest, RefusalsLeaveScaleAndPanel) {
    ZoomLevel = 20;
    map->MapWidthFactor = 1.0f;
    map->SetZoom(20, /*manual=*/true);
    ASSERT_EQ(nvx::MapScale, 105);
    map->SetZoom(21, /*manual=*/true);
    EXPECT_EQ(nvx::MapScale, 105) << "level 21 is never reached";
    EXPECT_EQ(map->MapStatus[1]->text(), "4000NM");
    // The polar limit sets the level only; scale and panel wait for the next zoom.
    nvx::ViewNorth = 85;
    map->SetZoom(20, /*manual=*/true);
    EXPECT_EQ(ZoomLevel, 19);
    EXPECT_EQ(nvx::MapScale, 105);
    EXPECT_EQ(map->MapStatus[1]->text(), "4000NM");
}

// The scale is the factor times the level's entry, rounded by CLng. At level 9 a factor of 2 gives
// 8400. The title must not pick up the range.
TEST_F(ZoomTest, ScaleFollowsTheWindowFactor) {
    map->MapWidthFactor = 2.0f;
    map->SetZoom(9, /*manual=*/true);
    EXPECT_EQ(nvx::MapScale, 8400) << "twice the reference height at 100 NM";
    EXPECT_EQ(map->MapStatus[1]->text(), "100NM");
    EXPECT_EQ(map->windowTitle(), "Norvane");
    // 0.5 x 465 = 232.5: the half goes to the even neighbour.
    map->MapWidthFactor = 0.5f;
    map->SetZoom(18, /*manual=*/true);
    EXPECT_EQ(nvx::MapScale, 232);
}

// The factor comes from WindowHeight over 8535, and the scale is recomputed at the current level
// from that factor.
TEST_F(ZoomTest, ResizeTakesTheFactorFromTheOuterHeight) {
    map->Form_Resize();
    EXPECT_FLOAT_EQ(map->MapWidthFactor, map->WindowHeight() / 8535.0f);
    EXPECT_EQ(nvx::MapScale, rt::CLng(double(map->MapWidthFactor) * 5600));
}

// Autozoom is ticked before each item and ForgetRepaint is called, so Repainted reports only this
// item's trigger. Each item must set its level, untick autozoom and repaint. SetZoom with manual
// false is the automatic path, and it must leave the tick on.
TEST_F(ZoomTest, ManualZoomEndsAutozoomAndMenusPickTheirLevels) {
    const std::pair<QAction*, int> menus[] = {
        {map->Menu3NM, 2},    {map->Menu10NM, 4},   {map->Menu30NM, 6},
        {map->Menu50NM, 7},   {map->Menu100NM, 9},  {map->Menu200NM, 11},
        {map->Menu400NM, 13}, {map->Menu800NM, 17}, {map->Menu2000NM, 19},
    };
    for (const auto& [item, level] : menus) {
        SCOPED_TRACE(item->text().toStdString());
        map->menuAutozoom->setChecked(true);
        ForgetRepaint();
        item->trigger();
        EXPECT_EQ(ZoomLevel, level);
        EXPECT_FALSE(map->menuAutozoom->isChecked());
        EXPECT_TRUE(Repainted());
    }
    map->menuAutozoom->setChecked(true);
    map->SetZoom(5, /*manual=*/false);
    EXPECT_TRUE(map->menuAutozoom->isChecked()) << "the automatic zoom keeps itself on";
}

// The level carries over between steps: 8, then 7 after zoom, then 9 after two unzooms. The
// range-panel clicks then move it 9 to 8 and back to 9, where the panel reads "100NM".
TEST_F(ZoomTest, ButtonsAndRangePanelClicks) {
    map->cmdZoom->click();
    EXPECT_EQ(ZoomLevel, 7);
    map->cmdUnzoom->click();
    map->cmdUnzoom->click();
    EXPECT_EQ(ZoomLevel, 9);

    // Only a press is sent, synchronously through sendEvent with no release, so the panel must act
    // on the press itself.
    auto click = [&](Qt::MouseButton b) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), b, b, Qt::NoModifier);
        QApplication::sendEvent(map->MapStatus[1], &press);
    };
    click(Qt::LeftButton);
    EXPECT_EQ(ZoomLevel, 8) << "left click zooms in";
    click(Qt::RightButton);
    EXPECT_EQ(ZoomLevel, 9) << "right click zooms out";
    EXPECT_EQ(map->MapStatus[1]->text(), "100NM");
}

} // namespace
