// Keyboard: Space centres on the aircraft, I arms the intersection-only pick, Esc drops the
// highlight and repaints, the arrows outside a replay and unknown keys change nothing, and keys
// that reach the window through Qt take the same path.
#include <QKeyEvent>

#include "map_fixture.h"

namespace {

using KeysTest = MapWindowTest;

TEST_F(KeysTest, SpaceCentresOnTheAircraft) {
    nvx::AircraftLat = 51.25f;
    nvx::AircraftLon = -0.5f;
    ForgetRepaint();
    map->Form_KeyDown(32, 0);
    EXPECT_EQ(nvx::MapCenterLat, 51.25f);
    EXPECT_EQ(nvx::MapCenterLon, -0.5f);
    EXPECT_TRUE(Repainted());
}

TEST_F(KeysTest, IArmsTheIntersectionPickAndEscDoesNotDisarmIt) {
    nvx::HighlightKind = 2;
    nvx::HighlightIdent = "ZUE";
    map->Form_KeyDown(73, 0);
    EXPECT_TRUE(nvx::IntersectionPickOnly);
    ForgetRepaint();
    map->Form_KeyDown(27, 0);
    EXPECT_TRUE(nvx::IntersectionPickOnly);
    EXPECT_EQ(nvx::HighlightKind, 0);
    EXPECT_EQ(nvx::HighlightIdent, "");
    EXPECT_TRUE(Repainted());
}

TEST_F(KeysTest, ArrowsOutsideReplayAndOtherKeysChangeNothing) {
    for (int key : {38, 40, 37, 39, 65, 36}) {
        SCOPED_TRACE(key);
        ForgetRepaint();
        map->Form_KeyDown(key, 0);
        EXPECT_EQ(ZoomLevel, 8);
        EXPECT_EQ(nvx::MapCenterLat, 47.5f);
        EXPECT_FALSE(Repainted());
        EXPECT_FALSE(nvx::IntersectionPickOnly);
    }
}

TEST_F(KeysTest, QtKeysReachTheHandlerFromTheMap) {
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(map->Map, &pageDown);
    EXPECT_EQ(ZoomLevel, 7);
    QKeyEvent padMinus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, "-");
    QApplication::sendEvent(map->Map, &padMinus);
    EXPECT_EQ(ZoomLevel, 8);
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
    QApplication::sendEvent(map->Map, &plus);
    EXPECT_EQ(ZoomLevel, 7);
}

} // namespace
