// The options window: opening write-backs, the simulator switch, the download and altitude
// controls, plan folders, the colour page's undo ring, Restore and schemes, and the About box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/globals.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "core/state/sim_state.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "settings/about.h"
#include "settings/colour_table.h"
#include "settings/nvxprefnew.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace nvx;

// Each test starts in a scratch folder with default settings. It uses fake message boxes, dialogs
// and system services, and counts each time the map window is unloaded.
class OptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Valid());
        rt::SetAppPathForTesting(dir.Root());
        mapUnloads = 0;
        // Unloading the map window runs this callback, so mapUnloads counts each time closing the
        // options makes the program restart.
        WindowLoaded("NvxMap", [this] {
            ++mapUnloads;
            ForgetWindow("NvxMap");
        });
        SetDefaultSettings();
        CommandLine.clear();
        SimIsFsx = false;
        DatabaseFolder = "\\database\\FS09\\";
        // Each colour gets its code times 100, so code 12 is 1200 and code 35 is 3500. Any other
        // value therefore means a click, scheme or Undo changed it.
        for (const ColourCode& c : ColourCodes())
            *c.setting = c.code * 100;
    }
    void TearDown() override {
        CloseNvxPrefnew();
        UnloadAbout();
        ForgetWindow("NvxMap");
        rt::SetAppPathForTesting("");
    }
    NvxPrefnew& Open() {
        ShowNvxPrefnew();
        return OptionsWindow();
    }

    ScratchFolder dir;
    gui::FakeMessageBoxes boxes;
    // Each override is declared after the fake it points at, so it is destroyed before that fake.
    gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
    gui::FakeDialogs dialogs;
    gui::ServiceOverride<gui::DialogService> dialogOverride{&gui::SetDialogs, &dialogs};
    gui::FakeSystem sys;
    gui::ServiceOverride<gui::SystemService> sysOverride{&gui::SetSystem, &sys};
    int mapUnloads = 0;
};

// Opening raises the download interval from 2 to 3 and lowers DecimalMinutes from 2 to 1. It
// stores the callsign trimmed and upper-cased.
TEST_F(OptionsTest, OpeningWritesBackWhatItShows) {
    DownloadInterval = 2;
    DecimalMinutes = 2;
    OnlineUserCallsign = "  dlh123 ";
    NvxPrefnew& w = Open();
    EXPECT_EQ(DownloadInterval, 3);
    EXPECT_EQ(w.updnDLIntval->Value(), 3);
    EXPECT_EQ(DecimalMinutes, 1);
    EXPECT_EQ(w.chckDecSec->Value(), 1);
    EXPECT_EQ(OnlineUserCallsign, "DLH123");
    // The box keeps the text as typed.
    w.txtOnlUserCallsign->setText(" ab 12 ");
    EXPECT_EQ(OnlineUserCallsign, "AB 12");
    EXPECT_EQ(rt::FromUnicode(w.txtOnlUserCallsign->text()), " ab 12 ");
    CloseNvxPrefnew();

    // With "1" on the command line, an interval of 2 is kept on opening, and setting 1 is taken as
    // it is.
    CommandLine = "1";
    DownloadInterval = 2;
    NvxPrefnew& again = Open();
    EXPECT_EQ(DownloadInterval, 2);
    again.updnDLIntval->SetValue(1);
    EXPECT_EQ(DownloadInterval, 1);
}

// Out-of-range values are clamped on opening: 40 becomes 15, 500 becomes 100 and -1 becomes 0. A
// fuel unit of 7 does not stop the window opening, and a later click sets it normally.
TEST_F(OptionsTest, StoredValuesOutsideTheControlsOpenWithoutFailing) {
    FuelUnit = 7;
    LatLonGridOption = 9;
    DecimalMinutes = -1;
    DownloadInterval = 40;
    SectorLength = 500;
    NvxPrefnew& w = Open();
    EXPECT_EQ(DownloadInterval, 15);
    EXPECT_EQ(SectorLength, 100);
    EXPECT_EQ(DecimalMinutes, 0);
    w.optFuelType_Click(2);
    EXPECT_EQ(FuelUnit, 2);
}

// Steps are 1000 ft between 1000 and 50000. 49000 up gives 50000, while 1000 down and 50000 up
// stay where they are. The label follows the value.
TEST_F(OptionsTest, TraceAltitudeStepsAndStopsAtItsEnds) {
    struct Row {
        int32_t from;
        bool up;
        int32_t to;
    } rows[] = {{1000, false, 1000}, {50000, true, 50000}, {49000, true, 50000}, {5000, false, 4000}};
    NvxPrefnew& w = Open();
    for (const Row& r : rows) {
        TraceAltitude = r.from;
        r.up ? w.updnTraceAlt_UpClick() : w.updnTraceAlt_DownClick();
        EXPECT_EQ(TraceAltitude, r.to) << r.from << (r.up ? " up" : " down");
        EXPECT_EQ(w.lblTraceAlt->text().toStdString(), std::to_string(r.to));
    }
}

// Auto and manual download are opposites. The interval and its label are enabled only while auto
// is on.
TEST_F(OptionsTest, DownloadBoxesAreAPair) {
    AutoDownload = false;
    NvxPrefnew& w = Open();
    EXPECT_FALSE(w.updnDLIntval->isEnabled());
    w.chkAutoDL->SetValue(1);
    EXPECT_TRUE(AutoDownload);
    EXPECT_EQ(w.chkManualDL->Value(), 0);
    EXPECT_TRUE(w.updnDLIntval->isEnabled());
    w.chkAutoDL->SetValue(0);
    EXPECT_FALSE(AutoDownload);
    EXPECT_EQ(w.chkManualDL->Value(), 1);
    EXPECT_FALSE(w.lblDownLoad->isEnabled());
}

TEST_F(OptionsTest, SimulatorSwitchOnClose) {
    // No change, or a change and back: no message, the database folder stays.
    NvxPrefnew& w = Open();
    w.OptFSX->click();
    w.optFS2004->click();
    w.ButtonExit_Click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(DatabaseFolder, "\\database\\FS09\\");
    EXPECT_FALSE(OptionsWindowOpen());

    // FSX without its airport database: the switch is undone.
    Open().OptFSX->click();
    EXPECT_TRUE(SimIsFsx);
    OptionsWindow().ButtonExit_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "You have to run the Database Manager first!!!");
    EXPECT_FALSE(SimIsFsx);
    EXPECT_EQ(DatabaseFolder, "\\database\\FS09\\");
    EXPECT_TRUE(OptionsWindow().optFS2004->isChecked());
    EXPECT_FALSE(OptionsWindowOpen());
    EXPECT_EQ(mapUnloads, 0);

    // With airport.nvx present the program is to start again: the map window closes.
    dir.Put("database/fs10/Airport.nvx", "x");
    Open().OptFSX->click();
    OptionsWindow().ButtonExit_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "You have to start Norvane again!!!");
    EXPECT_TRUE(SimIsFsx);
    EXPECT_EQ(DatabaseFolder, "\\database\\FS10\\");
    EXPECT_EQ(mapUnloads, 1);
}

TEST_F(OptionsTest, SimulatorSwitchAsksAboutTheFlightRecordedFirst) {
    dir.Put("database/fs10/Airport.nvx", "x");
    RecordingSamples.redim(5000);
    RecordingCount = 3;
    ReplayMode = false;
    const auto switchAndClose = [this](int answer) {
        NvxPrefnew& w = Open();
        QTest::mouseClick(w.OptFSX, Qt::LeftButton);
        // Clears the boxes from the click, so index 0 is the save question asked on close.
        boxes.shown.clear();
        boxes.Script({answer});
        QTest::mouseClick(w.ButtonExit, Qt::LeftButton);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(ShownBox(boxes, 0).text, "Do you want to save the recording data?");
    };

    // Cancel: nvx goes on with its simulator and the flight; the window shows the choice undone.
    switchAndClose(gui::vbCancel);
    // Cancel asks only that one question. The simulator, folder and recording stay, and the window
    // stays open with FS2004 checked.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(mapUnloads, 0);
    EXPECT_FALSE(SimIsFsx);
    EXPECT_EQ(DatabaseFolder, "\\database\\FS09\\");
    EXPECT_TRUE(OptionsWindowOpen());
    EXPECT_TRUE(OptionsWindow().optFS2004->isChecked());
    EXPECT_EQ(RecordingCount, 3);
    QTest::mouseClick(OptionsWindow().ButtonExit, Qt::LeftButton);
    EXPECT_FALSE(OptionsWindowOpen());
    EXPECT_EQ(mapUnloads, 0);

    // No: the switch goes ahead.
    switchAndClose(gui::vbNo);
    EXPECT_EQ(ShownBox(boxes, -1).text, "You have to start Norvane again!!!");
    EXPECT_TRUE(SimIsFsx);
    EXPECT_EQ(mapUnloads, 1);
    // Recording globals outlive the test, so they are emptied for the tests that follow.
    RecordingCount = 0;
    RecordingSamples.redim(0);
}

// A SquawkBox folder that does not exist is replaced by <root>/DAdadu/SquawkBox, which is then
// made. An IVAO folder that exists is kept. Browsing changes only the folder of the chosen option.
TEST_F(OptionsTest, PlanFolders) {
    SquawkBoxFolder = "/no/such/folder";
    IvaoFolder = dir.Root();
    dir.MakeFolder("DAdadu");
    dir.MakeFolder("a");
    dir.MakeFolder("b");
    NvxPrefnew& w = Open();
    EXPECT_EQ(SquawkBoxFolder, dir.Root() + "/DAdadu/SquawkBox");
    EXPECT_TRUE(dir.Exists("DAdadu/SquawkBox"));
    EXPECT_EQ(IvaoFolder, dir.Root());

    // Neither option chosen: browsing changes nothing.
    w.dirFPSetting->SetPath(dir.Path("a"));
    EXPECT_EQ(IvaoFolder, dir.Root());
    w.optSquawkBox_Click();
    w.dirFPSetting->SetPath(dir.Path("b"));
    EXPECT_EQ(SquawkBoxFolder, dir.Path("b"));
    EXPECT_EQ(rt::FromUnicode(w.lblSquawkBox->text()), dir.Path("b"));
    w.optIvao_Click();
    EXPECT_FALSE(w.optSquawkBox->isChecked());
    w.dirFPSetting->SetPath(dir.Path("a"));
    EXPECT_EQ(IvaoFolder, dir.Path("a"));
    EXPECT_EQ(SquawkBoxFolder, dir.Path("b"));
}

// Each colour click saves the old value, and Undo brings them back newest first. ColourBoxes is
// zero-based against the codes, so box 15 shows code 16 (NDB).
TEST_F(OptionsTest, UndoRing) {
    NvxPrefnew& w = Open();
    const int32_t vorBefore = ColorVor, ndbBefore = ColorNdb;
    dialogs.colorAnswers = {111, 222};
    w.ColourBox_Click(15); // VOR
    w.ColourBox_Click(16); // NDB
    EXPECT_EQ(ColorVor, 111);
    EXPECT_EQ(w.ColourBoxes[15]->BackColor(), 222);
    w.cmdUndo_Click();
    EXPECT_EQ(ColorNdb, ndbBefore);
    EXPECT_EQ(w.ColourBoxes[15]->BackColor(), ndbBefore);
    w.cmdUndo_Click();
    EXPECT_EQ(ColorVor, vorBefore);
    ColorVor = 5;
    // With nothing left to undo, Undo applies slot 0 again, which is VOR's old value, and
    // overwrites the 5.
    w.cmdUndo_Click(); // slot 0 again
    EXPECT_EQ(ColorVor, vorBefore);

    // A cancelled chooser keeps the colour but makes an entry.
    w.ColourBox_Click(12);
    EXPECT_EQ(ColorRunway, 1200);
    ColorRunway = 1;
    w.cmdUndo_Click();
    EXPECT_EQ(ColorRunway, 1200);
}

// The ring has ten slots, so the eleventh click (code 11, ColorAirport) lands in slot 0 over code
// 1's entry.
TEST_F(OptionsTest, UndoRingWrapsAfterTenAndSurvivesReopening) {
    NvxPrefnew& w = Open();
    // Eleven changes of eleven boxes: the eleventh overwrites slot 0.
    for (int code = 1; code <= 11; ++code) {
        dialogs.colorAnswers.push_back(7);
        w.ColourBox_Click(code);
    }
    w.cmdUndo_Click();
    EXPECT_EQ(ColorAirport, 1100); // code 11 back
    ColorMapBackground = 9;
    w.cmdUndo_Click(); // slot 0 once more: still code 11's entry, the others stay
    // Code 2 (ColorLand) keeps its 7, and the background (code 1) keeps the 9 set after the click,
    // because its entry was overwritten.
    EXPECT_EQ(ColorLand, 7);
    EXPECT_EQ(ColorMapBackground, 9);
    CloseNvxPrefnew();

    // Reopened: the first Undo finds nothing pushed, the second applies slot 0 of before.
    NvxPrefnew& again = Open();
    ColorAirport = 3;
    again.cmdUndo_Click();
    EXPECT_EQ(ColorAirport, 3);
    again.cmdUndo_Click();
    EXPECT_EQ(ColorAirport, 1100);
}

// Restore puts codes 1 and 35 back to their values from before the clicks but leaves code 40 at 3.
// Undo then takes code 40 back to 4000.
TEST_F(OptionsTest, RestoreSkipsStaticAircraftButUndoDoesNot) {
    NvxPrefnew& w = Open();
    dialogs.colorAnswers = {1, 2, 3};
    w.ColourBox_Click(1);
    w.ColourBox_Click(35);
    w.ColourBox_Click(40);
    w.cmdRestore_Click();
    EXPECT_EQ(ColorMapBackground, 100);
    EXPECT_EQ(ColorOnlineFir, 3500);
    EXPECT_EQ(ColorStaticAircraft, 3);
    w.cmdUndo_Click();
    EXPECT_EQ(ColorStaticAircraft, 4000);
}

// Undo and Restore are enabled on the colour page and disabled once another page (index 2) is
// shown.
TEST_F(OptionsTest, ColourPageButtonsOnlyOnTheColourPage) {
    NvxPrefnew& w = Open();
    EXPECT_TRUE(w.cmdUndo->isEnabled());
    w.SSTab1->setCurrentIndex(2);
    EXPECT_FALSE(w.cmdUndo->isEnabled());
    EXPECT_FALSE(w.cmdRestore->isEnabled());
}

// Without NVXColor.ini the list holds one notice, and choosing it changes no colour.
TEST_F(OptionsTest, SchemesFromTheFile) {
    NvxPrefnew& missing = Open();
    ASSERT_EQ(missing.lstColor->ListCount(), 1);
    EXPECT_EQ(missing.lstColor->List(0), "NVXColor.ini missing!");
    missing.lstColor->SetListIndex(0);
    EXPECT_EQ(ColorMapBackground, 100);
    CloseNvxPrefnew();

    dir.Put("NVXColor.ini",
            "[Dark]\r\nMAP=0\r\nVOR=255\r\nvor=1\r\nIVAOFIR=1\r\n\r\nNDB=5\r\n[Light]\r\nMAP=16777215\r\n");
    NvxPrefnew& w = Open();
    ASSERT_EQ(w.lstColor->ListCount(), 2);
    w.lstColor->SetListIndex(0);
    EXPECT_EQ(ColorMapBackground, 0);
    EXPECT_EQ(ColorVor, 255);
    EXPECT_EQ(w.ColourBoxes[14]->BackColor(), 255);
    // From [Dark], only MAP and VOR take effect. The lowercase vor, IVAOFIR and the NDB after the
    // blank line leave their colours at code times 100.
    EXPECT_EQ(ColorOnlineFir, 3500);
    EXPECT_EQ(ColorNdb, 1600);
    // A scheme makes no undo entry.
    w.cmdUndo_Click();
    EXPECT_EQ(ColorVor, 255);
}

// A new background reaches the map view's colour and its pixels at once. Changing VOR afterwards
// leaves the background pixel as it was.
TEST_F(OptionsTest, ANewBackgroundReachesTheNextRepaint) {
    TestMapView view;
    NvxPrefnew& w = Open();
    dialogs.colorAnswers = {0x00FF00};
    w.ColourBox_Click(1);
    EXPECT_EQ(view.map.BackColor(), 0x00FF00);
    EXPECT_EQ(view.map.Pixel(5, 5), 0x00FF00);
    dialogs.colorAnswers = {0x0000FF};
    w.ColourBox_Click(15);
    EXPECT_EQ(ColorVor, 0x0000FF);
    EXPECT_EQ(view.map.Pixel(5, 5), 0x00FF00);
}

// Without its picture, the About box has only two labels. The link opens the web site once through
// the system service and shows no message box.
TEST_F(OptionsTest, AboutBoxWithoutItsPicture) {
    ShowAbout();
    About* a = AboutIfLoaded();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->pictureLoaded);
    EXPECT_EQ(a->lblAbout2->text().toStdString(), "Visit our Website for further Information and Updates");
    const QList<QLabel*> labels = a->findChildren<QLabel*>();
    EXPECT_EQ(labels.size(), 2) << "the picture and the invitation, nothing more";
    a->URLCommand_Click();
    ASSERT_EQ(sys.openedUrls.size(), 1u);
    EXPECT_EQ(sys.openedUrls[0], kWebSite);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
