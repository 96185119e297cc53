// The map window's life cycle, modes, display menus and commands: the Exit question, MAPWIN=
// after closing, the reduced window, the layer column layout, the display items' effect on the
// picture, the approach button, the commands' preconditions and the hovered sector's outline.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include "airports/nvxll.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/projection.h"
#include "core/startup_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/ui_utils.h"
#include "map_fixture.h"
#include "mapwindow/hover.h"
#include "mapwindow/map_controls.h"
#include "mapwindow/map_hooks.h"
#include "platform/rt/paths.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_folder.h"

namespace {

// --- life cycle: the one window instance, unloaded through its own handling -------------------

class MapLifeTest : public ::testing::Test {
  protected:
    // Each test points the program folder at its own scratch folder, so the nvx.ini written on
    // unload lands there, and clears the start mode, the sim connection and the filed-plan flag
    // that the Exit question depends on.
    void SetUp() override {
        ASSERT_TRUE(scratch.Valid());
        rt::SetAppPathForTesting(scratch.Root());
        DirectMapStart = 0;
        MouseZoomMode = 0;
        nvx::SimConnected = false;
        nvx::FlightPlanFiled = false;
    }
    void TearDown() override {
        // A map still loaded is unloaded through its own handling, which ends the program through
        // the fake system and throws gui::ProgramEnded; the posted deferred deletes are then
        // delivered so the window object is gone before the next test.
        if (MapIfLoaded()) EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        nvx::FlightPlanFiled = false;
        // Closing sets MapWindowState to the saved window state, so it goes back to 0 for the next
        // test.
        MapWindowState = 0;
    }

    ScratchFolder scratch;
    gui::FakeMessageBoxes boxes;
    gui::FakeSystem system;
    gui::ServiceOverride<gui::MessageBoxService> boxesOverride{&gui::SetMessageBoxes, &boxes};
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
};

TEST_F(MapLifeTest, ExitAsksFirstAndEndsOnlyOnYes) {
    // The filed-plan flag only changes the wording of the question; only a Yes answer ends the
    // program.
    struct Row {
        const char* name;
        bool planFiled;
        int answer;
        const char* question;
        bool ends;
    } rows[] = {
        {"no plan, No", false, gui::vbNo, "Are you sure you want to exit Norvane?", false},
        {"filed plan, No", true, gui::vbNo, "Are you sure you want to exit without saving flight plan?", false},
        {"no plan, Yes", false, gui::vbYes, "Are you sure you want to exit Norvane?", true},
    };
    // The Yes row comes last because it unloads the window; the rows before it reuse the same
    // instance, which MapIfLoaded still returns.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        NvxMap& map = MapWindow();
        nvx::FlightPlanFiled = r.planFiled;
        boxes.shown.clear();
        // One scripted answer, taken by the single Yes/No box that Exit shows.
        boxes.Script({r.answer});
        // On Yes, Exit goes through the unload, which saves the settings before the program end
        // throws.
        if (r.ends) {
            EXPECT_THROW(map.MenuExit_Click(), gui::ProgramEnded);
            EXPECT_EQ(MapIfLoaded(), nullptr);
            EXPECT_TRUE(scratch.Exists("nvx.ini")) << "settings saved";
        } else {
            // On No, Exit returns normally, the same instance stays loaded and the fake system
            // records no end.
            map.MenuExit_Click();
            EXPECT_EQ(MapIfLoaded(), &map);
            EXPECT_EQ(system.ended, 0);
        }
        // Whatever the answer, exactly one Yes/No box titled Norvane comes up.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(ShownBox(boxes).text, r.question);
        EXPECT_EQ(ShownBox(boxes).style, gui::vbYesNo);
        EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    }
}

TEST_F(MapLifeTest, ClosingSavesMaximisedForMinimisedAndMaximised) {
    struct Row {
        Qt::WindowState state;
        int saved;
    } rows[] = {{Qt::WindowMinimized, 2}, {Qt::WindowMaximized, 2}, {Qt::WindowNoState, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.saved);
        NvxMap& map = MapWindow();
        map.setWindowState(r.state);
        // Lets the new window state take effect before the close reads it.
        QApplication::processEvents();
        // The close box goes straight to the unload, without the question.
        EXPECT_THROW(map.close(), gui::ProgramEnded);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(MapWindowState, r.saved);
        // The saved state also reaches nvx.ini as a MAPWIN= line, for example MAPWIN=2 for the
        // minimised row.
        EXPECT_NE(scratch.Get("nvx.ini").find("MAPWIN=" + std::to_string(r.saved)), std::string::npos);
        // Delivers the deferred delete so the next row's MapWindow() builds a fresh window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Records whether the map was ready when a message was shown.
class ReadinessBoxes : public gui::FakeMessageBoxes {
  public:
    // One entry per box shown, in the order they were shown.
    std::vector<bool> readyAtShow;
    // MapReady is recorded before the base class stores the box, so the text, style and title are
    // still recorded as usual.
    int Show(std::string_view text, int style, std::string_view title) override {
        readyAtShow.push_back(nvx::MapReady);
        return FakeMessageBoxes::Show(text, style, title);
    }
};

// With DirectMapStart at 1 the map tries the sim connection while it loads; the probe, installed
// after the fixture's boxes, sees the failure box come up before MapReady is set, and the airport
// finder (NvxLL) is opened instead.
TEST_F(MapLifeTest, StartupConnectRunsBeforeTheMapIsReadyAndFailsToTheFinder) {
    ReadinessBoxes probe;
    gui::ServiceOverride<gui::MessageBoxService> probeOverride{&gui::SetMessageBoxes, &probe};
    DirectMapStart = 1;
    AirportListStartup = false;
    nvx::CurrentAircraft.Name = "Cessna 172";
    SimIsFsx = true;
    NvxMap& map = MapWindow();
    EXPECT_FALSE(nvx::SimConnected);
    ASSERT_FALSE(probe.readyAtShow.empty()) << "the failed connection reports";
    EXPECT_FALSE(probe.readyAtShow[0]);
    EXPECT_TRUE(nvx::MapReady);
    EXPECT_TRUE(AirportListStartup);
    EXPECT_TRUE(IsWindowLoaded("NvxLL"));
    // Status panel 4 shows the aircraft name and panel 2's tooltip names the FS X source of the
    // magnetic variation.
    EXPECT_EQ(map.MapStatus[4]->text(), "Cessna 172");
    EXPECT_EQ(map.MapStatus[2]->toolTip(), "Magnetic Variation FS X Data");
    // The finder and these globals are not reset by the fixture, so the test puts them back
    // itself.
    UnloadNvxLL();
    AirportListStartup = false;
    DirectMapStart = 0;
    SimIsFsx = false;
}

// --- modes ----------------------------------------------------------------------------------

using ModesTest = MapWindowTest;

TEST_F(ModesTest, ReducedWindowHidesBarsAndGivesUpTheirHeight) {
    const int height = map->height();
    // The window gives up the button bar, one status panel's height and 400 twips, which is 26
    // pixels after the integer division by 15.
    const int change = map->pnlButton->height() + map->MapStatus[0]->height() + 400 / 15;
    // SetValue switches the mode, unlike the plain setChecked used in the layer column test.
    map->btnReducedWindow->SetValue(true);
    ASSERT_TRUE(testsupport::Settle());
    EXPECT_EQ(map->height(), height - change);
    EXPECT_TRUE(map->menuBar()->isHidden());
    EXPECT_TRUE(map->pnlButton->isHidden());
    for (QLabel* panel : map->MapStatus)
        EXPECT_TRUE(panel->isHidden());
    for (QAction* menu : map->BarMenusInOrder())
        EXPECT_FALSE(menu->isVisible()) << menu->objectName().toStdString();

    // Maximising a reduced window is refused: the window is restored and the message waits until
    // the resize has settled.
    map->setWindowState(Qt::WindowMaximized);
    map->Form_Resize();
    // The window goes back and the message comes once the resize is over.
    ASSERT_TRUE(testsupport::Settle());
    EXPECT_FALSE(map->isMaximized());
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The index -1 reads the last box shown.
    EXPECT_EQ(ShownBox(boxes, -1).text, "You cannot maximize the reduced window!");
    EXPECT_EQ(ShownBox(boxes, -1).style, gui::vbExclamation);

    // Leaving the reduced mode gives back exactly the height taken and shows the bars again.
    map->btnReducedWindow->SetValue(false);
    ASSERT_TRUE(testsupport::Settle());
    EXPECT_EQ(map->height(), height);
    EXPECT_FALSE(map->menuBar()->isHidden());
    EXPECT_FALSE(map->pnlButton->isHidden());
    for (QAction* menu : map->BarMenusInOrder())
        EXPECT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
}

TEST_F(ModesTest, LayerColumnSplitsBelowItsThreshold) {
    struct Row {
        bool reduced;
        int mapHeightTwips;
        bool twoColumns;
    } rows[] = {{false, 6864, true}, {false, 6865, false}, {true, 7184, true}, {true, 7185, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mapHeightTwips);
        // Only the button's state changes here, so the window keeps its size and the layout is
        // driven by the given height alone.
        map->btnReducedWindow->setChecked(r.reduced); // the state alone, no mode switch
        map->LayoutToggleButtons(r.mapHeightTwips);
        // Twips are turned into pixels by dividing by 15: two columns put btnFreq at x 460/15 = 30
        // and the approach button at y 3050/15 = 203, while one column gives x 2 and y 6350/15 =
        // 423.
        EXPECT_EQ(map->btnFreq->x(), (r.twoColumns ? 460 : 30) / 15);
        EXPECT_EQ(map->cmdApproach->y(), (r.twoColumns ? 3050 : 6350) / 15);
        EXPECT_EQ(map->btnName->pos(), QPoint(30 / 15, 3050 / 15)) << "the first eleven stay";
        // The panel is 60 x 226 pixels in two columns and 30 x 450 in one.
        EXPECT_EQ(map->pnlToggleButtons->size(), r.twoColumns ? QSize(900 / 15, 3400 / 15) : QSize(450 / 15, 6750 / 15));
    }
    map->btnReducedWindow->setChecked(false);
}

TEST_F(ModesTest, FlightLevelSpinnerKeepsTheLimits) {
    // The airport table is cut down with a count of 0 and both airports at index 0, so the spinner
    // works without any real airport; it is set back to -1 at the end.
    nvx::AirportTable.redim(0);
    nvx::AirportCount = 0;
    nvx::DepartureAirportIndex = nvx::DestinationAirportIndex = 0;
    struct Row {
        const char* name;
        int32_t level, ceiling, distance;
        bool up;
        int32_t expected;
    } rows[] = {
        {"30 down stays", 30, 410, 5000, false, 30},
        {"40 down to 20", 40, 410, 5000, false, 20},
        {"ceiling 410 keeps 400", 400, 410, 5000, true, 400},
        {"600 goes to 620 and back", 600, 700, 5000, true, 600},
        {"too short a route cancels the step", 300, 410, 10, true, 300},
        {"too short a route at the ceiling lowers", 300, 300, 10, true, 280},
    };
    // Fixed climb and descent figures leave the route distance as the only thing that decides
    // whether a level fits.
    nvx::CurrentAircraft.ClimbRate = 2000;
    nvx::CurrentAircraft.ClimbSpeed = 250;
    nvx::CurrentAircraft.DescentRate = 2000;
    nvx::CurrentAircraft.DescentSpeed = 250;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        nvx::CruiseFlightLevel = r.level;
        nvx::CurrentAircraft.Ceiling = r.ceiling;
        nvx::RouteTotalDistance = r.distance;
        // ClickUp and ClickDown act like the spinner's arrows; FLBox must then show the same level
        // as CruiseFlightLevel.
        r.up ? map->updnFL->ClickUp() : map->updnFL->ClickDown();
        EXPECT_EQ(nvx::CruiseFlightLevel, r.expected);
        EXPECT_EQ(map->FLBox->text().toStdString(), std::to_string(r.expected));
    }
    nvx::AirportTable.redim(-1);
    nvx::AirportCount = -1;
}

// 1000 is the lowest value the profile ceiling keeps, so a down click there leaves the value and
// its label unchanged.
TEST_F(ModesTest, ProfileCeilingNeverReachesZero) {
    map->updnMaxVert->SetValue(1000);
    map->updnMaxVert->ClickDown();
    EXPECT_EQ(map->updnMaxVert->Value(), 1000);
    EXPECT_EQ(map->lblMaxVert->text(), "1000");
}

// --- display menus ----------------------------------------------------------------------------

class DisplayTest : public MapWindowTest {
  protected:
    // A deep copy: the surface keeps painting into its own pixels.
    QImage Picture() const { return map->Map->Surface().Image()->copy(); }
    // A square airspace of the class around the map centre, shown or not.
    static void PutAirspace(int32_t index, int16_t kind, bool shown) {
        // The record is cleared first so nothing from an earlier test remains.
        nvx::AirspaceRecord& a = nvx::AirspaceTable[index];
        a = nvx::AirspaceRecord{};
        a.Kind = kind;
        a.RefLat = 47.5f;
        a.RefLon = 8.5f;
        // Spare -1 marks the airspace as shown, 0 as not shown.
        a.Spare = shown ? -1 : 0;
        // Five points, the last one closing the square back to its first corner, so the last index
        // is 4 and Points is sized to index 4.
        a.LastPointIndex = 4;
        a.Points.redim(4);
        const float corners[5][2] = {{47.3f, 8.2f}, {47.3f, 8.8f}, {47.7f, 8.8f}, {47.7f, 8.2f}, {47.3f, 8.2f}};
        for (int j = 0; j < 5; ++j)
            a.Points[j] = {corners[j][0], corners[j][1]};
    }
    // Only entries 0 and 1 are filled by these tests, so only they are cleared.
    void TearDown() override {
        for (int i = 0; i <= 1; ++i)
            nvx::AirspaceTable[i] = nvx::AirspaceRecord{};
        MapWindowTest::TearDown();
    }
};

TEST_F(DisplayTest, EachItemGroupChangesTheNextRepaintAndBack) {
    PutAirspace(0, 1, false);
    PutAirspace(1, 12, false);
    // AirspaceCount holds the last index in use: 1 covers both entries, and the fixture's -1 means
    // none.
    nvx::AirspaceCount = 1;
    // Grey ground: the test's colour settings are all black.
    map->Map->Surface().SetBackColor(0x808080);
    nvx::RedrawMap();
    QAction* const items[] = {map->MenuCompass, map->MenuLatLong, map->MenuADA, map->menuUIR};
    for (QAction* item : items) {
        SCOPED_TRACE(item->objectName().toStdString());
        // Each item is triggered twice: the first trigger must flip its tick and change the next
        // picture, the second must restore both exactly.
        const bool ticked = item->isChecked();
        const QImage before = Picture();
        item->trigger();
        EXPECT_NE(item->isChecked(), ticked);
        EXPECT_NE(Picture(), before);
        item->trigger();
        EXPECT_EQ(item->isChecked(), ticked);
        EXPECT_EQ(Picture(), before);
    }
}

TEST_F(DisplayTest, WeatherSwitchesItsSubItemsAndReportsAMissingFile) {
    // The hook stands in for reading the METAR data and acts as if the file were missing,
    // switching weather off again.
    nvx::Hooks().ReadMetarData = [this] {
        nvx::WeatherShown = false;
        map->menuShowWx->setChecked(false);
    };
    nvx::WeatherShown = false;
    map->menuShowWx->trigger();
    EXPECT_FALSE(nvx::WeatherShown);
    EXPECT_FALSE(map->menuShowWx->isChecked());
    EXPECT_TRUE(map->menuShowWa->isChecked() && map->menuShowWa->isEnabled());
    // With the hook cleared, the switch turns weather on and ticks the menu; switching it off
    // again unticks and disables its sub-items.
    nvx::Hooks().ReadMetarData = nullptr;
    map->menuShowWx->trigger();
    EXPECT_TRUE(nvx::WeatherShown && map->menuShowWx->isChecked());
    map->menuShowWx->trigger();
    EXPECT_FALSE(map->menuShowWa->isChecked() || map->menuShowWa->isEnabled());
    EXPECT_FALSE(map->MenuShowSym->isChecked() || map->MenuShowSym->isEnabled());
}

TEST_F(DisplayTest, ShowRouteNeedsAPlanAndSizesThePanel) {
    nvx::FlightPlanFiled = false;
    const int height = map->pnlFlightplan->height();
    // The item is enabled by hand so the handler runs even without a plan, and it must then
    // refuse: no tick and no change to the panel.
    map->MenuShowRoute->setEnabled(true);
    map->MenuShowRoute->trigger();
    EXPECT_FALSE(map->MenuShowRoute->isChecked());
    EXPECT_EQ(map->pnlFlightplan->height(), height);
    nvx::FlightPlanFiled = true;
    map->MenuShowRoute->trigger();
    EXPECT_TRUE(map->lblRoute->isVisibleTo(map->pnlFlightplan));
    // With a plan the panel grows to the route label's bottom plus 100 twips (6 pixels).
    EXPECT_EQ(map->pnlFlightplan->height(), map->lblRoute->y() + map->lblRoute->height() + 100 / 15);
    map->MenuShowRoute->trigger();
    // Hiding the route sets the panel back to 2183 twips, which is 145 pixels.
    EXPECT_EQ(map->pnlFlightplan->height(), 2183 / 15);
    EXPECT_FALSE(map->lblRoute->isVisibleTo(map->pnlFlightplan));
    nvx::FlightPlanFiled = false;
}

TEST_F(DisplayTest, ApproachButtonStepsThroughTheRunwayEnds) {
    // Two entries, with the airport at 0 and an empty entry at 1; the airport has two runways at
    // indices 0 and 1.
    nvx::AirportTable.redim(1);
    nvx::AirportCount = 1;
    nvx::AirportEntry& two = nvx::AirportTable[0];
    two.RunwayCount = 2;
    two.Runways.redim(1);
    two.Runways[0].Heading = 200;
    two.Runways[0].Lat = 47.4f;
    two.Runways[1].Heading = 90;
    two.Runways[1].Lat = 47.6f;
    nvx::DestinationAirportIndex = 0;
    nvx::ApproachEndIndex = -1;
    struct Step {
        int16_t end;
        bool shown;
        float heading;
        float lat;
    } steps[] = {{0, true, 200, 47.4f}, {1, true, 20, 47.4f}, {2, true, 90, 47.6f},
                 {3, true, 270, 47.6f}, {-1, false, 0, 0},    {0, true, 200, 47.4f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.end);
        map->cmdApproach_Click();
        EXPECT_EQ(nvx::ApproachEndIndex, s.end);
        EXPECT_EQ(nvx::ApproachShown, s.shown);
        if (s.shown) {
            EXPECT_EQ(nvx::ApproachRunwayHeading, s.heading);
            EXPECT_EQ(nvx::ApproachRunwayLat, s.lat);
        }
    }
    // No runways: every click ends at none.
    nvx::DestinationAirportIndex = 1;
    nvx::ApproachEndIndex = -1;
    map->cmdApproach_Click();
    EXPECT_EQ(nvx::ApproachEndIndex, -1);
    EXPECT_FALSE(nvx::ApproachShown);
    nvx::AirportTable.redim(-1);
    nvx::AirportCount = -1;
}

TEST_F(DisplayTest, HoveredAirspaceIsOutlinedInTheHighlightColour) {
    // A shown airspace of kind 7 as the only one, so AirspaceCount is 0.
    PutAirspace(0, 7, true);
    nvx::AirspaceCount = 0;
    ColorHighlight = 0xFF00FF;
    nvx::RedrawMap();
    gui::Surface& s = map->Map->Surface();
    // The sample pixel lies on the square's west edge, at 8.2 E and 47.5 N, turned into surface
    // pixels and rounded.
    const int x = int(std::lround(nvx::ScaleXToPixels(nvx::LonToMapX(8.2, 47.5), s)));
    const int y = int(std::lround(nvx::ScaleYToPixels(nvx::LatToMapY(47.5), s)));
    // The edge is not in the highlight colour before hovering, so the change that follows comes
    // from the hover.
    ASSERT_NE(map->Map->Surface().Pixel(x, y), ColorHighlight);
    // The mouse position is the middle of the surface in scale units, which falls inside the
    // square.
    const int32_t mx = int32_t(s.ScaleWidth() / 2), my = int32_t(s.ScaleHeight() / 2);
    // Two ticks at the same position, after which the edge must be drawn in the highlight colour.
    nvx::HoverTimerTick(mx, my);
    nvx::HoverTimerTick(mx, my);
    EXPECT_EQ(map->Map->Surface().Pixel(x, y), ColorHighlight);
}

// --- commands ---------------------------------------------------------------------------------

class CommandTest : public MapWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Valid());
        // The program folder is set before the fixture opens the map.
        rt::SetAppPathForTesting(scratch.Root());
        MapWindowTest::SetUp();
    }
    void TearDown() override {
        // Every window a command can open is unloaded, and the hook and plan names the tests set
        // are cleared.
        for (const char* w : {"Fuel", "frmSID", "NvxLay", "frmLogbook", "frmSelParking"})
            UnloadWindow(w);
        nvx::Hooks().NewPlan = nullptr;
        nvx::FlightPlanFiled = false;
        nvx::PlanFolder.clear();
        nvx::PlanFileName.clear();
        MapWindowTest::TearDown();
    }
    ScratchFolder scratch;
};

TEST_F(CommandTest, RefusedCommandsSayWhyAndOpenNothing) {
    struct Row {
        const char* name;
        void (NvxMap::*command)();
        bool planFiled;
        const char* message; // "" = none
        int style;
        // An empty message or window name means that none is expected.
        const char* opens;   // the window that opens, "" none
    } rows[] = {
        {"cmdFuel without a plan", &NvxMap::cmdFuel_Click, false, "You have to file a flight plan first!!",
         gui::vbExclamation, ""},
        {"cmdFuel with a short table", &NvxMap::cmdFuel_Click, true, "You have to file a flight plan first!!",
         gui::vbExclamation, ""},
        {"MenuFuel ignores the table", &NvxMap::MenuFuel_Click, true, "", 0, "Fuel"},
        {"cmdSIDSTAR without a plan", &NvxMap::cmdSIDSTAR_Click, false, "You have to file a flight plan first!!",
         gui::vbExclamation, ""},
        {"cmdSIDSTAR with a plan", &NvxMap::cmdSIDSTAR_Click, true, "", 0, "frmSID"},
        {"cmdLayout without a plan", &NvxMap::cmdLayout_Click, false, "You have to file a flight plan first!!",
         gui::vbExclamation, ""},
        {"MenuSaveFP without a plan, whatever the names", &NvxMap::MenuSaveFP_Click, false,
         "No flight plan specified; use menu <save as..>!", gui::vbOKOnly, ""},
        {"cmdParking on the ground only", &NvxMap::cmdParking_Click, false,
         "Available only after landing at arrival airport!", gui::vbOKOnly, ""},
        {"empty logbook", &NvxMap::menuShowLogbook_Click, false, "Logbook is still empty!", gui::vbOKOnly, ""},
    };
    // An empty logbook file makes the logbook command report an empty logbook.
    scratch.Put("user/logbook.nvx", "");
    // The names are set so that MenuSaveFP still refuses because no plan is filed, whatever the
    // names.
    nvx::PlanFolder = "\\dadadu\\";
    nvx::PlanFileName = "plan.pln";
    // Three table rows count as too short a table for cmdFuel even with a filed plan, while
    // MenuFuel opens Fuel regardless.
    map->WPTable->SetRows(3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        nvx::FlightPlanFiled = r.planFiled;
        boxes.shown.clear();
        (map.get()->*r.command)();
        if (*r.message) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(ShownBox(boxes).text, r.message);
            EXPECT_EQ(ShownBox(boxes).style, r.style);
            EXPECT_EQ(ShownBox(boxes).title, "Norvane");
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
        // Only the window named in the row may be loaded after the command.
        for (const char* w : {"Fuel", "frmSID", "NvxLay", "frmLogbook", "frmSelParking"})
            EXPECT_EQ(IsWindowLoaded(w), std::string_view(w) == r.opens) << w;
        // frmLogbook and frmSelParking are expected never to open, so only the other three are
        // unloaded between rows.
        for (const char* w : {"Fuel", "frmSID", "NvxLay"})
            UnloadWindow(w);
    }
}

TEST_F(CommandTest, SaveWritesOnlyANamedFiledPlan) {
    int saves = 0;
    // The hook counts the saves in place of writing the plan file.
    nvx::Hooks().SavePlanFile = [&] { ++saves; };
    nvx::FlightPlanFiled = true;
    nvx::PlanFolder = "\\dadadu\\";
    // A filed plan with no file name is refused with the message and nothing is saved.
    nvx::PlanFileName = "";
    map->MenuSaveFP_Click();
    EXPECT_EQ(saves, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "No flight plan specified; use menu <save as..>!");
    nvx::PlanFileName = "plan.pln";
    // With a file name the plan is saved once and no further box is shown.
    map->MenuSaveFP_Click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    nvx::Hooks().SavePlanFile = nullptr;
}

TEST_F(CommandTest, ShowPlanStartsAnEmptyPlanAndGatesTheAirportButton) {
    int newPlans = 0;
    nvx::Hooks().NewPlan = [&] { ++newPlans; };
    nvx::FlightPlanFiled = false;
    // The first click, with no filed plan, ticks the menu, shows the panel over the map, enables
    // the airport list button and starts one new plan.
    map->cmdShowFP_Click();
    EXPECT_TRUE(map->MenuShowPlan->isChecked());
    EXPECT_TRUE(map->pnlFlightplan->isVisibleTo(map->Map));
    EXPECT_TRUE(map->cmdAirportList->isEnabled());
    EXPECT_EQ(newPlans, 1);
    // The second click hides the panel and disables the button again without starting another
    // plan.
    map->cmdShowFP_Click();
    EXPECT_FALSE(map->pnlFlightplan->isVisibleTo(map->Map));
    EXPECT_FALSE(map->cmdAirportList->isEnabled());
    EXPECT_EQ(newPlans, 1);
}

} // namespace
