// Wheel zoom: one level per wheel message in either direction, silent at the ends, and only while
// the hook installed at load for MZOOM=1 is in place; the wheel turned anywhere over the window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <vector>

#include "map_fixture.h"
#include "tests/support/user_input.h"

namespace {

// Each test reloads the window itself, because whether the wheel zooms at all is fixed when the
// window is loaded. The levels expected below assume a fresh load leaves the map at level 8.
class WheelTest : public MapWindowTest {
  protected:
    // Loads a fresh window with the given MZOOM= value.
    void Reload(int16_t mouseZoomMode) {
        // The old window is destroyed before MouseZoomMode changes, so OpenMap builds the next
        // window with the new value.
        map.reset();
        MouseZoomMode = mouseZoomMode;
        OpenMap();
    }
    // A wheel turned over the middle of the map picture.
    void Wheel(int delta, QPoint angle = {}) {
        // With no explicit angle the turn is purely vertical by delta. Wheel(0) therefore sends a
        // zero angle, which is the "message without travel" case.
        if (angle.isNull()) angle = QPoint(0, delta);
        testsupport::TurnWheel(map->Map, map->Map->rect().center(), angle);
    }
};

// ViewNorth is reset to 47 in every case so that the polar limit never blocks level 20. Autozoom
// is ticked before each turn and must come off exactly when the level moved; a turn refused at
// either end counts as no manual zoom.
TEST_F(WheelTest, StepsOneLevelPerMessageAndStopsSilentlyAtTheEnds) {
    Reload(1);
    ASSERT_TRUE(map->Msg && map->Msg->Hooked());
    struct Case {
        const char* name;
        int startLevel;
        int delta;
        int expectedLevel;
    } const cases[] = {
        {"away from the user zooms in", 8, 120, 7},
        {"toward the user zooms out", 8, -120, 9},
        {"a message without travel zooms in", 8, 0, 7},
        {"level 0 stays without a message", 0, 120, 0},
        {"level 1 reaches 0", 1, 120, 0},
        {"level 20 stays without a message", 20, -120, 20},
        {"level 19 reaches 20", 19, -120, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nvx::ViewNorth = 47;
        ZoomLevel = static_cast<int16_t>(c.startLevel);
        map->menuAutozoom->setChecked(true);
        Wheel(c.delta);
        EXPECT_EQ(ZoomLevel, c.expectedLevel);
        // Unlike the keys, the wheel shows no "Minimum zoom!" or "Maximum zoom!" box at the ends.
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(map->menuAutozoom->isChecked(), c.startLevel == c.expectedLevel);
    }
}

// Travel accumulates until a full 120: seven turns of 15 give 105 and no step, while eight give
// 120 and one step, 8 to 7. A single 360 gives three steps, 8 to 5. In the case 100, -60, -60, the
// reversal drops the 100, and the two -60s make -120, one step out to 9.
TEST_F(WheelTest, FineStepsAddUpToOneLevelPerNotch) {
    Reload(1);
    struct Case {
        const char* name;
        std::vector<int> deltas;
        int expectedLevel;
    } const cases[] = {
        {"seven eighths of a notch: nothing yet", {15, 15, 15, 15, 15, 15, 15}, 8},
        {"eight eighths: one level", {15, 15, 15, 15, 15, 15, 15, 15}, 7},
        {"one message of three notches: three levels", {360}, 5},
        {"a turn back starts afresh", {100, -60, -60}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoomLevel = 8;
        // Leftover travel from the previous case is cleared so that it cannot complete a notch
        // here.
        map->wheelTravel_ = 0;
        for (int d : c.deltas)
            Wheel(d);
        EXPECT_EQ(ZoomLevel, c.expectedLevel);
    }
}

TEST_F(WheelTest, HorizontalTiltIsNotTheWheelMessage) {
    Reload(1);
    Wheel(0, QPoint(120, 0));
    EXPECT_EQ(ZoomLevel, 8);
}

// The level is not reset between cases, so each expectation follows the one before: 8, 7, 6, 7, 8,
// 7.
TEST_F(WheelTest, TheWheelZoomsOverTheCommandBarAndTheStatusBarToo) {
    Reload(1);
    const struct {
        const char* name;
        QWidget* over;
        int delta;
        int level;
    } cases[] = {
        {"a command bar button", map->cmdSelectAP, 120, 7},
        {"the command bar itself", map->pnlButton, 120, 6},
        {"a status panel", map->MapStatus[3], -120, 7},
        {"the range panel", map->MapStatus[1], -120, 8},
        {"the map picture", map->Map, 120, 7},
    };
    for (const auto& c : cases) {
        testsupport::TurnWheel(c.over, c.delta);
        EXPECT_EQ(ZoomLevel, c.level) << c.name;
    }
}

// With MZOOM=0 no hook object exists at all. Resetting Msg then stands for the unload, and the
// same turn must have no effect either way.
TEST_F(WheelTest, NoHookWithoutMouseZoomModeOrAfterUnload) {
    Reload(0);
    EXPECT_FALSE(map->Msg);
    Wheel(120);
    EXPECT_EQ(ZoomLevel, 8);

    Reload(1);
    map->Msg.reset(); // what the unload does
    Wheel(120);
    EXPECT_EQ(ZoomLevel, 8);
}

} // namespace
