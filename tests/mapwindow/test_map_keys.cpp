// Keyboard: Space centres on the aircraft, I arms the intersection-only pick, Esc drops the
// highlight and repaints, the arrows outside a replay and unknown keys change nothing, and keys
// typed with the focus on any control of the window reach the handler.
#include <QLineEdit>

#include "map_fixture.h"
#include "mapwindow/map_hooks.h"
#include "tests/support/user_input.h"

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

TEST_F(KeysTest, KeysReachTheWindowWhicheverControlHasTheFocus) {
    map->pnlFlightplan->show();
    // Filled, so that the list and the table take the paging keys themselves as well.
    for (const char* item : {"Vor ABC", "Vor ABD", "Vor ABE"}) map->lstWP->AddItem(item);
    map->WPTable->SetRows(4);
    map->WPTable->SetCols(3);
    testsupport::ExpectKeyCases(
        {
            {"page down on the map picture", map->Map, Qt::Key_PageDown, Qt::NoModifier, 7},
            {"keypad minus on the map picture", map->Map, Qt::Key_Minus, Qt::KeypadModifier, 8},
            {"page up in the candidate list", map->lstWP, Qt::Key_PageUp, Qt::NoModifier, 9},
            {"page down in the plan table", map->WPTable, Qt::Key_PageDown, Qt::NoModifier, 8},
            {"page down in the waypoint box", map->txtManWP, Qt::Key_PageDown, Qt::NoModifier, 7},
            {"plus on a command bar button", map->cmdSelectAP, Qt::Key_Plus, Qt::NoModifier, 6},
            {"minus on a layer button", map->btnVor, Qt::Key_Minus, Qt::NoModifier, 7},
        },
        [] { return ZoomLevel; },
        [&](const testsupport::KeyCase& c) {
            EXPECT_EQ(map->focusWidget(), map->Map) << c.name << ": the key gives the focus back to the map";
        });
}

// The waypoint box keeps what is typed into it: a Delete there edits the text and does not delete
// a plan waypoint, "I" and "-" are letters of the ident; Enter lists the matches.
TEST_F(KeysTest, TheWaypointBoxKeepsItsTypingAndEnterListsTheMatches) {
    int listed = 0, deleted = 0, copied = 0;
    nvx::MapHooks saved = nvx::Hooks();
    nvx::Hooks().ListMatchingWaypoints = [&] { ++listed; };
    nvx::Hooks().DeleteSelectedWaypoint = [&] { ++deleted; };
    nvx::Hooks().CopyRouteToClipboard = [&] { ++copied; };
    map->pnlFlightplan->show();
    for (Qt::Key k : {Qt::Key_I, Qt::Key_Minus, Qt::Key_A, Qt::Key_Left, Qt::Key_Delete})
        testsupport::PressKey(map->txtManWP, k);
    EXPECT_EQ(map->txtManWP->text().toStdString(), "i-");
    EXPECT_FALSE(nvx::IntersectionPickOnly);
    EXPECT_EQ(ZoomLevel, 8);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(map->focusWidget(), map->txtManWP);
    testsupport::PressKey(map->txtManWP, Qt::Key_Return);
    EXPECT_EQ(listed, 1);
    // Elsewhere in the window Delete deletes the selected waypoint and Ctrl+C copies the route.
    testsupport::PressKey(map->lstWP, Qt::Key_Delete);
    EXPECT_EQ(deleted, 1);
    testsupport::PressKey(map->Map, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied, 1);
    nvx::Hooks() = saved;
}

} // namespace
