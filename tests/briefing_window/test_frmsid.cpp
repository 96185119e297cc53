// The briefing window over two small airports: opening state, runway ends in the list, view
// switch, zoom keys and limits, and views that stay up without runways or without a plan.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include "briefing/briefing_page.h"
#include "briefing/frmsid.h"
#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/error.h"
#include "render/navaid.h"
#include "tests/briefing_window/briefing_plan.h"
#include "tests/support/message_boxes.h"
#include "tests/support/user_input.h"

namespace nvx::test {
namespace {

// Builds a runway from its two end designators, heading, length and optional ILS idents per end.
// Position fields keep their default values, so every runway in this fixture has the same
// position.
RunwayEntry Runway(const char* primary, const char* secondary, float heading, int16_t length,
                   const char* primaryIls = "", const char* secondaryIls = "") {
    RunwayEntry r;
    r.Heading = heading;
    r.LengthFt = length;
    r.PrimaryEnd = primary;
    r.SecondaryEnd = secondary;
    r.PrimaryIls = primaryIls;
    r.SecondaryIls = secondaryIls;
    return r;
}

// The fixture's tables are globals. A test can change them after Form_Load, and the window reads
// them again on its next click or key.
class BriefingWindow : public ::testing::Test {
  protected:
    // redim takes the last index, so redim(1) holds two airports and redim(0) one runway or one
    // VOR. VorCount 0 likewise means one entry. The magnetic variations are zero, so the briefed
    // tracks equal the runway headings.
    BriefingWindow() {
        CurrentAircraft = AircraftType{};
        CurrentAircraft.ApproachSpeed = 120;
        DepartureMagVar = 0;
        DestinationMagVar = 0;
        AirportTable.redim(1);
        AirportCount = 1;
        AirportTable[0].Ident = "DEP ";
        AirportTable[0].Name = "Departure Field";
        AirportTable[0].Runways.redim(1);
        // Two runways give four list rows, one per end. Row / 2 is the runway index and odd rows
        // are secondary ends.
        AirportTable[0].RunwayCount = 2;
        AirportTable[0].Runways[0] = Runway("09", "27", 90, 7500);
        AirportTable[0].Runways[1] = Runway("18", "36", 180, 900);
        AirportTable[1].Ident = "DST";
        AirportTable[1].Name = "Arrival Field";
        AirportTable[1].Runways.redim(0);
        AirportTable[1].RunwayCount = 1;
        // Heading 200 with ends 02/20. Only the primary end 02 has an ILS, which the arrival tests
        // read back padded.
        AirportTable[1].Runways[0] = Runway("02", "20", 200, 6000, "IAB", "");
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        VorTable.redim(0);
        VorCount = 0;
        VorTable[0].Ident = "DEF";
        VorTable[0].Latitude = 0.1f;
        VorTable[0].Longitude = 0.2f;
        // ABC lies due east of the 0/0 field, on runway 09's track, so the departure on 09 is
        // worded as on track.
        PlanWaypoints[0] = Wpt("", "DEP", 0, 0);
        PlanWaypoints[1] = Wpt("VOR", "ABC", 0, 0.15f);
        PlanWaypoints[2] = Wpt("", "DST", 0, 0);
        // PlanLastIndex is the destination's index. Tests set it to 0 to stand for a cleared plan.
        PlanLastIndex = 2;
        // Form_Load runs last because it reads the tables just set to fill the list and brief the
        // first end.
        w.Form_Load();
    }
    std::string Message() const { return w.lblMessage->text().toStdString(); }
    frmSID w;
};

// At load the window is in departure mode (BriefMode true) at scale 10000, and the symbols draw
// into the map picture.
TEST_F(BriefingWindow, OpensOnTheDepartureViewWithTheFirstRunwayEnd) {
    EXPECT_TRUE(w.BriefMode);
    EXPECT_EQ(w.BriefMapScale, 10000);
    // The caption at load carries the '&' accelerator marker. The caption set by switching views,
    // checked in the view-switch test, has none.
    EXPECT_EQ(w.cmdSIDSTAR->text().toStdString(), "&Arrival");
    EXPECT_EQ(w.lstRwy->currentRow(), 0);
    // Lengths are zero-padded to five digits, so 900 ft shows as 00900.
    ASSERT_EQ(w.lstRwy->count(), 4);
    EXPECT_EQ(w.lstRwy->item(0)->text().toStdString(), "DEP  09  (07500ft)");
    EXPECT_EQ(w.lstRwy->item(3)->text().toStdString(), "DEP  36  (00900ft)");
    // The caption ends with the designator field as stored.
    EXPECT_EQ(w.SIDFrame->title().toStdString(), "Departure for Departure Field Rwy 09   ");
    // rfind(..., 0) == 0 checks that the message starts with the text.
    EXPECT_EQ(Message().rfind("On track 90", 0), 0u) << Message();
    EXPECT_EQ(Nav.objTarget, &w.SIDMap->Surface());
}

TEST_F(BriefingWindow, SecondaryEndsTurnTheHeadingAndTakeTheirOwnIls) {
    struct Case {
        int item;
        float heading;
        const char* designator;
    } cases[] = {{1, 270, "27   "}, {2, 180, "18   "}, {3, 360, "36   "}};
    for (const Case& c : cases) {
        w.lstRwy->setCurrentRow(c.item);
        w.lstRwy_Click();
        EXPECT_EQ(w.BriefingRunwayHeading, c.heading) << c.item;
        EXPECT_EQ(w.BriefingRunwayDesignator, c.designator) << c.item;
        // Rows 0–1 belong to runway 0 and rows 2–3 to runway 1.
        EXPECT_EQ(w.BriefingRunwayIndex, c.item / 2) << c.item;
    }
    // Switching to arrival selects its first end 02, which takes the airport's ILS ident, padded
    // to five characters.
    w.cmdSIDSTAR_Click();
    EXPECT_EQ(w.BriefingRunwayIlsIdent, "IAB  ");
    w.lstRwy->setCurrentRow(1);
    w.lstRwy_Click();
    // End 20: 200 + 180 = 380 is brought back to 20. Its blank ILS ident pads to five spaces.
    EXPECT_EQ(w.BriefingRunwayHeading, 20);
    EXPECT_EQ(w.BriefingRunwayIlsIdent, "     ");
}

TEST_F(BriefingWindow, ViewSwitchKeepsEachViewsRunwayAndTheZoom) {
    w.lstRwy->setCurrentRow(3);
    w.lstRwy_Click();
    // 107 is the Windows keypad-plus key code. One step takes the scale from 10000 to 11000 before
    // the switch.
    w.Form_KeyDown(107);
    w.cmdSIDSTAR_Click();
    EXPECT_FALSE(w.BriefMode);
    EXPECT_EQ(w.cmdSIDSTAR->text().toStdString(), "Departure");
    // The arrival airport's single runway gives two rows.
    EXPECT_EQ(w.lstRwy->count(), 2);
    EXPECT_EQ(w.SIDFrame->title().toStdString(), "Arrival for Arrival Field Rwy 02   ");
    w.cmdSIDSTAR_Click();
    EXPECT_TRUE(w.BriefMode);
    EXPECT_EQ(w.cmdSIDSTAR->text().toStdString(), "Arrival");
    // Coming back restores the departure row and its designator. The zoom carried across both
    // switches.
    EXPECT_EQ(w.lstRwy->currentRow(), 3);
    EXPECT_EQ(w.BriefingRunwayDesignator, "36   ");
    EXPECT_EQ(w.BriefMapScale, 11000);
}

// Compares two turn geometries field by field.
TEST_F(BriefingWindow, TheShownViewKeepsTheDecisionAndTurnForTheRouteLines) {
    auto same = [](const TurnGeometry& a, const TurnGeometry& b) {
        return a.CentreLat == b.CentreLat && a.CentreLon == b.CentreLon && a.TangentLat == b.TangentLat &&
               a.TangentLon == b.TangentLon && a.Radius == b.Radius;
    };
    EXPECT_TRUE(w.DepartureStraight); // runway 09 points at waypoint 1
    // A straight departure leaves the turn at its default value.
    EXPECT_TRUE(same(w.DepartureTurn, TurnGeometry{}));
    w.lstRwy->setCurrentRow(1); // runway 27 turns back to it
    w.lstRwy_Click();
    EXPECT_FALSE(w.DepartureStraight);
    EXPECT_GT(w.DepartureTurn.Radius, 0);
    // The stored turn equals what WordDeparture gives for heading 270 at 0/0, so the view keeps
    // the wording's geometry rather than its own.
    EXPECT_TRUE(same(w.DepartureTurn, WordDeparture(0, 0, 270, WordingVariant::Briefing)->Turn));
    w.cmdSIDSTAR_Click();
    EXPECT_FALSE(w.ArrivalStraight);
    EXPECT_TRUE(same(w.ArrivalTurn, WordArrival(0, "02", 0, 0, 200, WordingVariant::Briefing)->Turn));
    // The print command words without drawing: the view's turn stays.
    const TurnGeometry shown = w.ArrivalTurn;
    // Briefs end 20 (heading 20) with the final flag off. The view's stored turn must survive
    // this.
    w.BriefArrival("", "20", 0, 0, 20, false);
    EXPECT_TRUE(same(w.ArrivalTurn, shown));
}

TEST_F(BriefingWindow, ZoomKeysStopAtTheLimits) {
    // Key codes 107, 187 and 34 are keypad plus, plus and Page Down. Each adds 1000, so six
    // presses take 10000 to 16000, the upper limit.
    for (int code : {107, 187, 34, 107, 187, 34}) w.Form_KeyDown(code);
    EXPECT_EQ(w.BriefMapScale, 16000);
    w.Form_KeyDown(107);
    EXPECT_EQ(w.BriefMapScale, 16000);
    w.BriefMapScale = 10000;
    // Key codes 109, 189 and 33 (keypad minus, minus, Page Up) in turn. Eight steps of 1000 take
    // 10000 down to exactly 2000, the lower limit.
    for (int i = 0; i < 8; ++i) w.Form_KeyDown(i % 3 == 0 ? 109 : i % 3 == 1 ? 189 : 33);
    EXPECT_EQ(w.BriefMapScale, 2000);
    w.Form_KeyDown(189);
    EXPECT_EQ(w.BriefMapScale, 2000);
    w.Form_KeyDown(65); // other keys leave the scale alone
    EXPECT_EQ(w.BriefMapScale, 2000);
}

// Keys typed with the focus on any kind of control zoom, whatever the shift state (Shift and the
// minus key arrive as an underscore), and the control still gets them.
TEST_F(BriefingWindow, ZoomKeysWorkWhicheverControlHasTheFocus) {
    // The cases run in order and the scale accumulates: three zoom-ins reach 13000, three
    // zoom-outs return to 10000, and the letter changes nothing.
    testsupport::ExpectKeyCases(
        {
            {"keypad plus on the close button", w.cmdExit, Qt::Key_Plus, Qt::KeypadModifier, 11000},
            {"shifted plus on the view button", w.cmdSIDSTAR, Qt::Key_Plus, Qt::ShiftModifier, 12000},
            {"equals on the print button", w.cmdPrint, Qt::Key_Equal, Qt::NoModifier, 13000},
            {"keypad minus on the map picture", w.SIDMap, Qt::Key_Minus, Qt::KeypadModifier, 12000},
            {"minus on the list", w.lstRwy, Qt::Key_Minus, Qt::NoModifier, 11000},
            {"shifted minus on the map picture", w.SIDMap, Qt::Key_Underscore, Qt::ShiftModifier, 10000},
            {"a letter leaves the scale", w.cmdExit, Qt::Key_A, Qt::NoModifier, 10000},
        },
        [&] { return w.BriefMapScale; });
    // Page Down on the list zooms and also moves the list to another runway end, which is shown.
    testsupport::PressKey(w.lstRwy, Qt::Key_PageDown);
    // Page Down on the list adds one zoom step while the list also moves.
    EXPECT_EQ(w.BriefMapScale, 11000);
    ASSERT_GT(w.lstRwy->currentRow(), 0);
    // The row moved to is recorded as the departure view's row, and it is briefed as runway row /
    // 2.
    EXPECT_EQ(w.DepartureRunwayItem, w.lstRwy->currentRow());
    EXPECT_EQ(w.BriefingRunwayIndex, w.lstRwy->currentRow() / 2);
    // Tab leaves every control.
    for (QWidget* c : std::initializer_list<QWidget*>{w.cmdExit, w.cmdSIDSTAR, w.cmdPrint, w.lstRwy, w.SIDMap})
        EXPECT_NE(testsupport::FocusAfterTab(c), c) << c->metaObject()->className();
}

// The window's frame centre must lie within 2 pixels of the screen centre. The window is unloaded
// at the end so the shared loaded instance does not reach other tests.
TEST_F(BriefingWindow, OpensCentredOnTheScreenAndComesForwardWithTheKeyboard) {
    ShowBriefingWindow();
    frmSID* shown = BriefingWindowIfLoaded();
    ASSERT_NE(shown, nullptr);
    const QPoint middle = shown->screen()->geometry().center();
    const QPoint off = shown->frameGeometry().center() - middle;
    EXPECT_LE(std::abs(off.x()), 2) << "at " << shown->x() << ", " << shown->y();
    EXPECT_LE(std::abs(off.y()), 2) << "at " << shown->x() << ", " << shown->y();
    EXPECT_TRUE(testsupport::BecomesActive(shown));
    UnloadBriefingWindow();
}

TEST_F(BriefingWindow, NoRunwaysOrNoPlanShowAViewWithoutASentence) {
    // The arrival airport loses its runways, so its view has an empty list and no sentence.
    // Switching back to departure brings the sentence back.
    AirportTable[1].RunwayCount = 0;
    w.cmdSIDSTAR_Click();
    EXPECT_EQ(w.lstRwy->count(), 0);
    EXPECT_TRUE(Message().empty());
    w.cmdSIDSTAR_Click();
    EXPECT_FALSE(Message().empty());
    PlanLastIndex = 0; // plan cleared while the window is open
    // A zoom key redraws the view, which then finds the cleared plan and shows no sentence.
    w.Form_KeyDown(107);
    EXPECT_TRUE(Message().empty());
    // Airport index outside the table.
    PlanLastIndex = 2;
    // Index 7 is beyond the two-airport table.
    DestinationAirportIndex = 7;
    w.cmdSIDSTAR_Click();
    EXPECT_TRUE(Message().empty());
    // redim(-1) with count -1 leaves no VOR. Moving ABC to 1/1 makes a turn that would need one
    // for the climb text. The zoom still steps: 11000 after the earlier key, 12000 now.
    VorTable.redim(-1); // an empty VOR table in a turn case
    VorCount = -1;
    DestinationAirportIndex = 1;
    w.cmdSIDSTAR_Click();
    PlanWaypoints[1] = Wpt("VOR", "ABC", 1, 1);
    w.Form_KeyDown(107);
    EXPECT_EQ(w.BriefMapScale, 12000);
}

// The page y is the offset minus 6660 units per degree north of the centre at scale 10000, and x
// is the offset plus 6660 per degree east. The results are floored.
TEST(BriefingPage, PagePositionsAreFlooredAroundTheMapCentre) {
    EXPECT_EQ(BriefPageY(50, 50, 2200, 10000), 2200);
    EXPECT_EQ(BriefPageY(1, 0, 2200, 10000), 2200 - 6660);
    EXPECT_EQ(BriefPageX(10, 50, 10, 2500, 10000), 2500);
    EXPECT_EQ(BriefPageX(1, 0, 0, 2500, 10000), 2500 + 6660);
    // Half a unit above or left of the centre lands one unit up or left.
    EXPECT_EQ(BriefPageY(0.5f / 6660, 0, 2200, 10000), 2199);
    EXPECT_EQ(BriefPageX(-0.5f / 6660, 0, 0, 2500, 10000), 2499);
}

// The fake dialogs answer the printer prompt. The first answer cancels; the second prints to a PDF
// in a temporary folder.
TEST_F(BriefingWindow, PrintsBothBriefingsAndNothingWhenCancelled) {
    gui::FakeDialogs dialogs;
    gui::DialogService* oldDialogs = gui::SetDialogs(&dialogs);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = QDir(dir.path()).filePath("brief.pdf").toStdString();
    {
        gui::PrinterSurface paper;
        paper.SetPdfOutput(pdf);
        gui::SetPrinter(&paper);
        dialogs.printerAnswers = {false};
        // Cancelled: no file is written and Nav still draws on the window's picture.
        w.cmdPrint_Click();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
        EXPECT_EQ(Nav.objTarget, &w.SIDMap->Surface()) << "a cancelled print leaves the symbols' target";

        // The departure view shows runway 36; the arrival view keeps its first end.
        w.lstRwy->setCurrentRow(3);
        w.lstRwy_Click();
        dialogs.printerAnswers = {true};
        w.show();
        // The click goes through the shown window, so focus moves as it would for a user.
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        EXPECT_EQ(Nav.objTarget, &paper);
        // The print left the focus on the map picture: the zoom keys still work.
        EXPECT_EQ(w.focusWidget(), w.SIDMap);
        testsupport::PressKeyInWindow(&w, Qt::Key_PageDown);
        EXPECT_EQ(w.BriefMapScale, 11000);
        testsupport::PressKeyInWindow(&w, Qt::Key_Minus);
        EXPECT_EQ(w.BriefMapScale, 10000);
        // Nav and the printer are reset before paper leaves its scope, so neither points at a
        // destroyed surface.
        Nav.objTarget = nullptr;
        gui::SetPrinter(nullptr);
    }
    gui::SetDialogs(oldDialogs);
    // The file is checked only after paper's scope has ended.
    ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_EQ(w.BriefingRunwayDesignator, "36   "); // the window's own runway end is left alone
    QProcess text;
    // pdftotext extracts the PDF's text to standard output. The wait is limited to 10 seconds.
    text.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const std::string printed = text.readAllStandardOutput().toStdString();
    for (const char* line : {"Norvane Departure and Arrival Routes", "Departure for Rwy 36", "Arrival for Rwy 02",
                             "Climb straight ahead until crossing DEF R-265 (DEF 12.0DME), turn right",
                             "leave VOR ABC heading 348"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
    // The text kept for the printed arrival of end 02, with the route via ABC.
    EXPECT_EQ(w.ArrivalBriefText, "leave VOR ABC heading 348\xB0; after 9nm  turn left to final fix ");
}

// A printer that cannot start its document refuses the first thing drawn, as a real one does.
class PrinterThatCannotStart : public gui::RecordingSurface {
  protected:
    // Records the call like its base, then raises a printer error on the first Print or Line.
    void OnCall(const char* op, std::initializer_list<double> args, std::string_view text) override {
        RecordingSurface::OnCall(op, args, text);
        const std::string_view o(op);
        if (o == "Print" || o == "Line") rt::Raise(rt::kErrPrinter, "the printer cannot start a document");
    }
};

// A printer that cannot start gets the plan print's message, once; a PDF that cannot be written
// (into a folder that does not exist) says which file and why instead. The window stays.
TEST_F(BriefingWindow, PrinterThatCannotStartOrAPdfThatCannotBeWrittenSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The subfolder does not exist, so the PDF cannot be created.
    const std::string pdf = QDir(dir.path()).filePath("no such folder/brief.pdf").toStdString();
    PrinterThatCannotStart refusing;
    gui::PrinterSurface paper;
    paper.SetPdfOutput(pdf);
    struct Row {
        const char* name;
        gui::Surface* printer;
        std::string message;
    };
    // The PDF message joins its headline, a carriage return, the path and the system's error text.
    for (const Row& r : {Row{"a printer that cannot start", &refusing, "Printer not ready!!"},
                         Row{"a PDF into a missing folder", &paper,
                             "The printout could not be written!\r" + pdf + ": No such file or directory"}}) {
        SCOPED_TRACE(r.name);
        gui::FakeDialogs dialogs;
        // Each override restores the previous service when the iteration ends.
        gui::ServiceOverride<gui::DialogService> dialogOverride{&gui::SetDialogs, &dialogs};
        gui::FakeMessageBoxes boxes;
        gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
        gui::SetPrinter(r.printer);
        dialogs.printerAnswers = {true};
        w.cmdPrint_Click();
        // Cleared before the next row so it does not keep this row's printer as its target.
        Nav.objTarget = nullptr;
        gui::SetPrinter(nullptr);
        // Each failure must show exactly one box.
        ASSERT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
        EXPECT_EQ(ShownBox(boxes).text, r.message);
        EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
        EXPECT_EQ(ShownBox(boxes).title, "Norvane");
        EXPECT_FALSE(w.isHidden()) << "the window stays";
    }
    // After both rows nothing was written and the PDF surface has no document left open.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_FALSE(paper.DocumentOpen());
}

} // namespace
} // namespace nvx::test
