// Route segment files and the segment window: waypoint lines, saving departure and enroute
// segments, listing by runway, inserting, and damaged files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "procedures/save_segment.h"
#include "procedures/segment_files.h"
#include "render/map_target.h"
#include "tests/sidstar/frankfurt_vienna.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/user_input.h"

using namespace nvx;

namespace {

PlanWaypoint Wp(const char* kind, const char* ident, const char* name, float lat, float lon, uint8_t role) {
    PlanWaypoint w;
    w.Kind = kind;
    w.Ident = ident;
    w.Name = name;
    w.Latitude = lat;
    w.Longitude = lon;
    w.Role = role;
    return w;
}

TEST(SegmentLines, WaypointLinesAsWritten) {
    PlanWaypoint a = Wp("Int", "ANEKI", "ANEKI", -33.5f, 8.25f, 1);
    a.MagVar = -1.5f;
    PlanWaypoint b = a;
    b.Airway = "UL610";
    b.LowerLimit = 24500;
    b.UpperLimit = 46000;
    PlanWaypoint c = b;
    c.LowerLimit = -1;
    PlanWaypoint ground = b; // a lower limit of 0 is a limit
    ground.LowerLimit = 0;
    PlanWaypoint open = b; // an upper limit of 0 is none
    open.UpperLimit = 0;
    PlanWaypoint d = Wp("VOR", "FFM", "FRANKFURT, MAIN", 50.05f, 8.64f, 1);
    d.Frequency = 114.2f;
    const struct {
        const char* what;
        std::string line;
        const char* expected;
    } rows[] = {
        {"no airway", SegmentWaypointLine(1, a, true), "WP=1,Int,ANEKI,ANEKI,-33.5000,8.2500,0.00,-1.500,1"},
        {"airway and limits", SegmentWaypointLine(2, b, true),
         "WP=2,Int,ANEKI,ANEKI,-33.5000,8.2500,0.00,-1.500,1,UL610,24500,46000"},
        {"a lower limit of -1 ends after the airway", SegmentWaypointLine(3, c, true),
         "WP=3,Int,ANEKI,ANEKI,-33.5000,8.2500,0.00,-1.500,1,UL610"},
        {"a lower limit of 0 is written", SegmentWaypointLine(3, ground, true),
         "WP=3,Int,ANEKI,ANEKI,-33.5000,8.2500,0.00,-1.500,1,UL610,00000,46000"},
        {"an upper limit of 0 ends after the airway", SegmentWaypointLine(3, open, true),
         "WP=3,Int,ANEKI,ANEKI,-33.5000,8.2500,0.00,-1.500,1,UL610"},
        {"terminal lines end after the role", SegmentWaypointLine(4, b, false),
         "WP=4,Int,ANEKI,ANEKI,-33.5000,8.2500,0.00,-1.500,1"},
        {"a name with a comma is quoted", SegmentWaypointLine(5, d, true),
         "WP=5,VOR,FFM,\"FRANKFURT, MAIN\",50.0500,8.6400,114.20,0.000,1"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.line, r.expected) << r.what;
    // The quoted name reads back as one field.
    const auto fields = SegmentFields(std::string(rows[6].line) + "\r\n");
    // Nine fields: the split honours the quotes, so the comma inside the name does not start a
    // tenth field. It is an ASSERT so that fields[3] is never read from a shorter split.
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(fields[3], "FRANKFURT, MAIN");
}

// Runway matching ignores case and outer spaces, and Any on either side matches every runway end.
// EnrouteFileName trims the name and appends .enr unless the name already ends in lower-case .enr,
// so alps.ENR becomes alps.ENR.enr. A parent reference, either slash or a drive-style colon makes
// a name unsafe.
TEST(SegmentLines, RunwayTestAndNames) {
    EXPECT_TRUE(SegmentRunwayMatches(" any ", "25L"));
    EXPECT_TRUE(SegmentRunwayMatches("25l", "ANY"));
    EXPECT_TRUE(SegmentRunwayMatches("25L ", " 25l"));
    EXPECT_FALSE(SegmentRunwayMatches("25L", "07"));
    EXPECT_EQ(EnrouteFileName(" alps.enr "), "alps.enr");
    EXPECT_EQ(EnrouteFileName("alps.ENR"), "alps.ENR.enr");
    for (const char* bad : {"../x", "a/b", "a\\b", "..", "C:x"}) EXPECT_TRUE(UnsafeSegmentFileName(bad)) << bad;
    EXPECT_FALSE(UnsafeSegmentFileName("alps.enr"));
}

// Each test runs against a scratch folder set as the application path, so files under Segments/
// are read and written there. The fake message boxes record every message. The plan is EDDF,
// ANEKI, ASP, RID, LOWW in slots 0 to 4, with departure and destination marked by their roles.
class SegmentWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gui::SetMessageBoxes(&boxes);
        rt::SetAppPathForTesting(folder.Root());
        AirportTable.redim(1);
        AirportTable[0].Ident = "EDDF";
        // redim takes the upper bound: redim(1) gives runways 0 and 1, which is why two are filled
        // below and the runway list shows four ends after Any.
        AirportTable[0].Runways.redim(1);
        AirportTable[0].Runways[0].PrimaryEnd = "07R";
        AirportTable[0].Runways[0].SecondaryEnd = "25L";
        AirportTable[0].Runways[1].PrimaryEnd = "18";
        AirportTable[0].Runways[1].SecondaryEnd = "36";
        // The Frankfurt to Vienna plan is set up first, then its slots 0 to 4 are overwritten with
        // the known waypoints below.
        NewPlanFrankfurtToVienna();
        const std::vector<PlanWaypoint> wps{
            Wp("", "EDDF", "FRANKFURT", 50.03f, 8.57f, kRoleDeparture), Wp("Int", "ANEKI", "ANEKI", 50.3f, 8.9f, 1),
            Wp("VOR", "ASP", "ASPACH", 49.0f, 11.0f, 1), Wp("NDB", "RID", "RIED", 48.5f, 13.0f, 1),
            Wp("", "LOWW", "WIEN", 48.1f, 16.6f, kRoleDestination)};
        for (size_t i = 0; i < wps.size(); ++i) PlanWaypoints[static_cast<int32_t>(i)] = wps[i];
        // Idents reads slots 0 through this index, so the destination in slot 4 is the last one
        // compared.
        PlanLastIndex = 4;
        // Runs after the rows and last index are set, so it works on the plan the tests use.
        RecountProcedurePoints();
    }
    // The window goes first, while the fake boxes are still installed; the hook is then cleared so
    // no later test shows messages through this fixture's boxes.
    void TearDown() override {
        UnloadSaveSegment();
        gui::SetMessageBoxes(nullptr);
    }
    // The idents of every used slot, 0 through PlanLastIndex, so the whole plan can be compared at
    // once.
    std::vector<std::string> Idents() const {
        std::vector<std::string> ids;
        for (int32_t i = 0; i <= PlanLastIndex; ++i) ids.push_back(PlanWaypoints[i].Ident.str());
        return ids;
    }
    // The row texts of a list box in order, so a list can be compared as a whole.
    static std::vector<std::string> Items(const gui::ListBox* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->ListCount(); ++i) out.push_back(l->List(i));
        return out;
    }
    // A click of the mouse on an item of a shown list.
    static void ClickItem(gui::ListBox* l, int i) {
        // Stops the test rather than clicking past the last row.
        ASSERT_LT(i, l->ListCount());
        // Scrolled into view first, because visualItemRect of a row outside the viewport would put
        // the click off the list.
        l->scrollToItem(l->item(i));
        // Clicks in viewport coordinates at the centre of the row, so the list handles it as a
        // real mouse pick.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
    }
    // Picks plan waypoints by their place in the save-mode list (plan index - 1).
    static void Pick(frmSaveSegment* w, std::initializer_list<int> planIndexes) {
        for (int i : planIndexes) {
            // Clearing the index first makes every SetListIndex a change. Picking the same row
            // twice, as Pick(w, {1, 1}) does, therefore raises the click twice and adds the
            // waypoint twice.
            w->lstFpWaypoints->SetListIndex(-1);
            w->lstFpWaypoints->SetListIndex(i - 1); // raises the click
        }
    }

    // Created fresh for each test; SetUp points the application path at its root.
    ScratchFolder folder;
    // Records each shown message and answers with the buttons set by Script.
    gui::FakeMessageBoxes boxes;
    // map and planView live for each test; no test reads them directly.
    TestMapView map;
    TestPlanView planView;
};

// Save mode lists only plan slots 1 to 3, not the departure and destination. The checks run in
// order: no picked waypoints, then a blank description, then the save. Departure saves go to
// Segments/Departures/<airport>.dep. That file holds the header and the airport once, then one
// [BEGIN] block per save with the description, the runway and WP lines numbered from 1 again in
// each block.
TEST_F(SegmentWindowTest, SavingChecksItsInputAndAppendsDepartureBlocks) {
    ShowSaveSegment(/*saveMode=*/true);
    frmSaveSegment* w = SaveSegmentIfLoaded();
    ASSERT_NE(w, nullptr);
    // Each row reads the ident, then the name.
    EXPECT_EQ(Items(w->lstFpWaypoints), (std::vector<std::string>{"ANEKI ANEKI", "ASP ASPACH", "RID RIED"}));
    w->cmdOK_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "You have to select waypoints for the segment!");
    w->optSegmentType_Click(1);
    // The departure type lists Any first, then both ends of each runway.
    EXPECT_EQ(Items(w->lstRwys), (std::vector<std::string>{"Any", "07R", "25L", "18", "36"}));
    // ANEKI is picked twice, so the file below gets two identical WP lines.
    Pick(w, {1, 1});
    // Spaces alone count as no description.
    w->txtSegments->setText("   ");
    w->cmdOK_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "You have to specify a description!");
    w->txtSegments->setText("NORTH 1");
    // No runway is picked, so this block is written for Any.
    w->cmdOK_Click();
    EXPECT_EQ(w->SegmentType, 0) << "reset after saving";
    // The type went back to enroute after the save, so departure is chosen again.
    w->optSegmentType_Click(1);
    // Row 2 of Any, 07R, 25L, 18, 36 is 25L.
    w->lstRwys->SetListIndex(2);
    Pick(w, {2});
    w->txtSegments->setText("SOUTH 2");
    w->cmdOK_Click();
    // The second save is appended under the same header, with an empty line before each [BEGIN].
    // Unset frequency and magnetic variation are written as 0.00 and 0.000.
    EXPECT_EQ(folder.Get("Segments/Departures/EDDF.dep"),
              "[NVX Segment]\r\nEDDF\r\n"
              "\r\n[BEGIN]\r\nNORTH 1\r\nAny\r\n"
              "WP=1,Int,ANEKI,ANEKI,50.3000,8.9000,0.00,0.000,1\r\nWP=2,Int,ANEKI,ANEKI,50.3000,8.9000,0.00,0.000,1\r\n"
              "\r\n[BEGIN]\r\nSOUTH 2\r\n25L\r\nWP=1,VOR,ASP,ASPACH,49.0000,11.0000,0.00,0.000,1\r\n");

    // Enroute: a file name is needed and must stay inside the folder.
    Pick(w, {2, 3});
    w->txtSegments->setText("ALPS");
    w->cmdOK_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "You have to specify a file name!");
    // A parent reference is refused before anything is written, so no escape.enr appears at the
    // folder root afterwards.
    w->txtSegFilename->setText("../escape");
    w->cmdOK_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "The file name must not contain a folder or \"..\"!");
    // The bare name gets .enr appended, as EnrouteFileName does.
    w->txtSegFilename->setText("alps");
    w->cmdOK_Click();
    EXPECT_TRUE(folder.Exists("Segments/Enroute/alps.enr"));
    EXPECT_FALSE(folder.Exists("escape.enr"));
}

// In open mode enroute files are listed by name without .enr. An enroute file is the header, a
// title, two Any lines, then WP lines, and a WP line may carry an airway and limits that travel
// into the plan. Picking the final plan row for insertion is refused and leaves the insert index
// at 0. Picking row 2 (ASP) inserts the segment right after it.
TEST_F(SegmentWindowTest, OpenModeListsByRunwayAndInserts) {
    folder.Put("Segments/Enroute/alps.enr", "[NVX Segment]\r\nALPS\r\nAny\r\nAny\r\n"
                                            "WP=1,Int,AAA,A,49.5,10.0,0,0,1\r\nWP=2,Int,BBB,B,49.4,10.5,0,0,1,UN1,10000,20000\r\n"
                                            "WP=3,Int,CCC,C,49.3,11.0,0,0,1\r\n");
    folder.Put("Segments/Departures/EDDF.dep", "[NVX Segment]\r\nEDDF\r\n\r\n[BEGIN]\r\nNORTH 1\r\n07R\r\n"
                                               "WP=1,Int,NNN,N,50.3,8.9,0,0,1\r\n\r\n[BEGIN]\r\nANY 1\r\nAny\r\n"
                                               "WP=1,Int,YYY,Y,50.2,8.8,0,0,1\r\nWP=2,Int,ZZZ,Z,50.1,8.7,0,0,1\r\n");
    ShowSaveSegment(/*saveMode=*/false);
    frmSaveSegment* w = SaveSegmentIfLoaded();
    EXPECT_EQ(Items(w->lstFiles), (std::vector<std::string>{"alps"}));
    // OK is pressed before any file is picked.
    w->cmdOK_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "You have to specify a file name!");
    w->lstFiles->SetListIndex(0);
    // The runway line comes first, then each waypoint as ident and name.
    EXPECT_EQ(Items(w->lstSegments), (std::vector<std::string>{"Rwy: Any", "AAA A", "BBB B", "CCC C"}));
    w->cmdOK_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "You have to select a waypoint for insertion!");
    // Open mode lists the whole plan, so row 4 is LOWW, the destination.
    w->lstFpWaypoints->SetListIndex(4);
    EXPECT_EQ(ShownBox(boxes, -1).text, "you cannot select the final waypoint for insertion!");
    // The refused pick leaves the insertion point unset.
    EXPECT_EQ(w->SegmentInsertIndex, 0);
    // Row 2 is ASP: AAA, BBB and CCC go into slots 3 to 5, and RID and LOWW move down to slots 6
    // and 7.
    w->lstFpWaypoints->SetListIndex(2);
    w->lstFiles->SetListIndex(0);
    w->cmdOK_Click();
    EXPECT_EQ(Idents(), (std::vector<std::string>{"EDDF", "ANEKI", "ASP", "AAA", "BBB", "CCC", "RID", "LOWW"}));
    // BBB keeps the airway UN1 and the lower limit 10000 from its WP line.
    EXPECT_EQ(PlanWaypoints[4].Airway.str(), "UN1");
    EXPECT_EQ(PlanWaypoints[4].LowerLimit, 10000);
    EXPECT_EQ(PlanWaypoints[3].TableIndex, -500);

    // The departure type lists the block descriptions of EDDF.dep instead of files.
    w->optSegmentType_Click(1);
    EXPECT_EQ(Items(w->lstFiles), (std::vector<std::string>{"NORTH 1", "ANY 1"}));
    w->lstRwys->SetListIndex(2); // 25L: only the block for any runway
    EXPECT_EQ(Items(w->lstFiles), (std::vector<std::string>{"ANY 1"}));
    w->lstFiles->SetListIndex(0);
    // The count is the number of WP lines in the picked block: two.
    EXPECT_EQ(w->SegmentPointCount, 2);
    w->cmdOK_Click();
    // The block goes in right after the departure airport, at slots 1 and 2, although ASP was the
    // insertion row for the enroute segment.
    EXPECT_EQ(PlanWaypoints[1].Ident.str(), "YYY");
    EXPECT_EQ(PlanWaypoints[2].Ident.str(), "ZZZ");
}

// The zoom keys reach the window whichever control has the focus, and the shown preview is drawn
// at the new scale; Delete removes the picked waypoint in focus.
TEST_F(SegmentWindowTest, KeysReachTheWindowWhicheverControlHasTheFocus) {
    // There is one departure block, for Any, so once the departure type is chosen the first file
    // row is that block and its preview is shown.
    folder.Put("Segments/Departures/EDDF.dep", "[NVX Segment]\r\nEDDF\r\n\r\n[BEGIN]\r\nANY 1\r\nAny\r\n"
                                               "WP=1,Int,YYY,Y,50.2,8.8,0,0,1\r\nWP=2,Int,ZZZ,Z,50.1,8.7,0,0,1\r\n");
    ShowSaveSegment(/*saveMode=*/false);
    frmSaveSegment* w = SaveSegmentIfLoaded();
    ASSERT_NE(w, nullptr);
    w->optSegmentType_Click(1);
    w->lstFiles->SetListIndex(0);
    ASSERT_FALSE(w->pctSid->isHidden());
    // A copy, so each later drawing can be compared with the one before it.
    QImage shown = *w->pctSid->Surface().Image();
    // Each case presses its key on a different control and expects the zoom given. Plus, equals
    // and page down end at 4500; minus, shifted minus and page up end at 4000. The value therefore
    // alternates, and every press must change it.
    testsupport::ExpectKeyCases(
        {
            {"plus in the segment list", w->lstFiles, Qt::Key_Plus, Qt::NoModifier, 4500},
            {"keypad minus in the runway list", w->lstRwys, Qt::Key_Minus, Qt::KeypadModifier, 4000},
            {"equals in the plan list", w->lstFpWaypoints, Qt::Key_Equal, Qt::NoModifier, 4500},
            {"shifted minus on a type button", w->optSegmentType[1], Qt::Key_Underscore, Qt::ShiftModifier, 4000},
            {"page down on the OK button", w->cmdOK, Qt::Key_PageDown, Qt::NoModifier, 4500},
            {"page up on the preview", w->pctSid, Qt::Key_PageUp, Qt::NoModifier, 4000},
        },
        [&] { return w->SegmentZoom; },
        [&](const testsupport::KeyCase& c) {
            EXPECT_NE(*w->pctSid->Surface().Image(), shown) << c.name << ": the preview is drawn again";
            // The new drawing becomes the reference for the next case.
            shown = *w->pctSid->Surface().Image();
        });

    // A fresh window in save mode, with nothing picked.
    UnloadSaveSegment();
    ShowSaveSegment(/*saveMode=*/true);
    w = SaveSegmentIfLoaded();
    // Picks ANEKI, ASP and RID; row 1 of the picked list is ASP.
    Pick(w, {1, 2, 3});
    w->lstSegments->SetListIndex(1);
    // Delete goes to the picked list with row 1 current, so only ASP is removed.
    testsupport::PressKey(w->lstSegments, Qt::Key_Delete);
    ASSERT_EQ(w->lstSegments->ListCount(), 2);
    // rfind(x, 0) == 0 tests that the row starts with the ident.
    EXPECT_EQ(w->lstSegments->List(0).rfind("ANEKI", 0), 0u);
    EXPECT_EQ(w->lstSegments->List(1).rfind("RID", 0), 0u);
}

// Delete on an enroute file of the open list removes that one file: a * or ? in its name is a
// letter, and every other file stays byte for byte.
TEST_F(SegmentWindowTest, DeletingAnEnrouteFileRemovesOnlyThatFile) {
    // A minimal enroute file whose title is the given text, so each file's bytes differ and can be
    // checked one by one.
    const auto file = [](const char* title) {
        return std::string("[NVX Segment]\r\n") + title + "\r\nAny\r\nAny\r\nWP=1,Int,AAA,A,49.5,10.0,0,0,1\r\n";
    };
    const char* const kept[] = {"alps", "a1", "ab"};
    for (const char* n : kept) folder.Put(std::string("Segments/Enroute/") + n + ".enr", file(n));
    // Here * and ? are literal characters of the file name, placed next to names such as a1 and
    // ab.
    folder.Put("Segments/Enroute/a*.enr", file("STAR"));
    folder.Put("Segments/Enroute/a?.enr", file("QUESTION"));
    ShowSaveSegment(/*saveMode=*/false);
    frmSaveSegment* w = SaveSegmentIfLoaded();
    ASSERT_NE(w, nullptr);
    // Each deletion finds its row by text, because the row numbers change once a file is removed.
    for (const char* chosen : {"a?", "a*"}) {
        SCOPED_TRACE(chosen);
        const std::vector<std::string> listed = Items(w->lstFiles);
        const auto at = std::find(listed.begin(), listed.end(), chosen);
        ASSERT_NE(at, listed.end());
        ClickItem(w->lstFiles, static_cast<int>(at - listed.begin()));
        // Answers Yes to the confirmation that the Delete key raises.
        boxes.Script({gui::vbYes});
        testsupport::PressKey(w->lstFiles, Qt::Key_Delete);
        EXPECT_EQ(ShownBox(boxes, -1).text, "Are you sure you want to delete this File?");
        // Only the file named exactly as chosen is gone; the loop below compares each kept file
        // with the bytes it was written with.
        EXPECT_FALSE(folder.Exists(std::string("Segments/Enroute/") + chosen + ".enr"));
        for (const char* n : kept)
            EXPECT_EQ(folder.Get(std::string("Segments/Enroute/") + n + ".enr"), file(n)) << n;
    }
    // The kept names, listed in sorted order.
    EXPECT_EQ(Items(w->lstFiles), (std::vector<std::string>{"a1", "ab", "alps"}));
}

// The window as the user meets it: shown, with the focus in its pick list.
TEST_F(SegmentWindowTest, OpeningPicksNothingAndEveryClickPicks) {
    // Shown in save mode; the test waits until the window is active so that setting the focus
    // below takes effect.
    ShowSaveSegment(/*saveMode=*/true);
    frmSaveSegment* w = SaveSegmentIfLoaded();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->lstFpWaypoints->setFocus(Qt::TabFocusReason);
    // Events are processed so that hasFocus reports the new focus.
    QApplication::processEvents();
    ASSERT_TRUE(w->lstFpWaypoints->hasFocus());
    // Getting the focus selects no row and picks nothing.
    EXPECT_EQ(w->lstFpWaypoints->ListIndex(), -1);
    EXPECT_EQ(Items(w->lstSegments), std::vector<std::string>{}) << "nothing is picked without a click";
    // Two clicks on the same row pick it twice, because each click picks, not only a change of
    // selection.
    ClickItem(w->lstFpWaypoints, 0);
    ClickItem(w->lstFpWaypoints, 0);
    ClickItem(w->lstFpWaypoints, 1);
    ASSERT_EQ(w->lstSegments->ListCount(), 3) << "the same waypoint twice, then the next";
    // ItemData holds the plan index: the second ANEKI row is 1 and ASP is 2.
    EXPECT_EQ(w->lstSegments->ItemData(1), 1);
    EXPECT_EQ(w->lstSegments->ItemData(2), 2);

    folder.Put("Segments/Enroute/alps.enr",
               "[NVX Segment]\r\nALPS\r\nAny\r\nAny\r\nWP=1,Int,AAA,A,49.5,10.0,0,0,1\r\n");
    // The same window is switched to open mode, and the plan list comes back with no row selected.
    ShowSaveSegment(/*saveMode=*/false);
    ASSERT_EQ(w->lstFpWaypoints->ListIndex(), -1);
    ClickItem(w->lstFiles, 0);
    // A file is picked but no insertion waypoint, so OK is refused with a message and the plan
    // keeps its five slots.
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(ShownBox(boxes, -1).text, "You have to select a waypoint for insertion!");
    EXPECT_EQ(PlanLastIndex, 4) << "nothing inserted";
}

// A file the program never writes, or a segment the plan has no room for, inserts nothing at all.
TEST_F(SegmentWindowTest, DamagedFilesAndAFullPlanInsertNothing) {
    // Three waypoints numbered 1 to 3, used by the rows that test a plan without room.
    const std::string valid = "[NVX Segment]\r\nOK\r\nAny\r\nAny\r\nWP=1,Int,AAA,A,49.5,10.0,0,0,1\r\n"
                              "WP=2,Int,BBB,B,49.4,10.5,0,0,1\r\nWP=3,Int,CCC,C,49.3,11.0,0,0,1\r\n";
    // A departure block whose WP numbers jump from 1 to 3.
    const std::string departures = "[NVX Segment]\r\nEDDF\r\n\r\n[BEGIN]\r\nGAP\r\nAny\r\n"
                                   "WP=1,Int,NNN,N,50.3,8.9,0,0,3\r\nWP=3,Int,PPP,P,50.5,9.9,0,0,3\r\n";
    const struct Row {
        const char* name;
        int type; // 0 enroute, 1 departure
        std::string enroute;
        int room; // waypoints the plan has room for; 0: the plan of the fixture
        const char* message;
    } rows[] = {
        {"a gap in the numbers", 0,
         "[NVX "
         "Segment]\r\nGAP\r\nAny\r\nAny\r\nWP=1,Int,AAA,A,49.5,10.0,0,0,1\r\nWP=3,Int,CCC,C,49.3,11.0,0,0,"
         "1\r\n",
         false, "This is no valid enroute file"},
        {"a number beyond 500", 0,
         "[NVX "
         "Segment]\r\nBAD\r\nAny\r\nAny\r\nWP=1,Int,AAA,A,49.5,10.0,0,0,1\r\nWP=900,Int,BBB,B,49.4,10.5,0,0,"
         "1\r\n",
         false, "This is no valid enroute file"},
        {"no header", 0, "hello,world\r\n", false, "This is no valid enroute file"},
        {"a gap in a departure block", 1, "", false, "This is no valid segment file"},
        {"no room for three waypoints", 0, valid, 1,
         "The flight plan has no room for the 3 waypoints of this segment!"},
        {"room for two of three waypoints", 0, valid, 2,
         "The flight plan has no room for the 3 waypoints of this segment!"},
    };
    // Each row writes both files, opens the window, picks the type by a real click, picks the
    // first file and presses OK. Exactly one message must appear, and the plan must be unchanged.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        folder.Put("Segments/Enroute/seg.enr", r.enroute);
        folder.Put("Segments/Departures/EDDF.dep", departures);
        if (r.room > 0) {
            // The destination moves to kPlanLastSlot - room, leaving exactly room free slots after
            // it. Room 1 leaves one slot and room 2 leaves two, both fewer than the segment's
            // three.
            const int32_t last = kPlanLastSlot - r.room;
            // The slots between the departure and the destination get filler waypoints 0.03
            // degrees of longitude apart: 0.03 × 60 × cos 49° ≈ 1.18 NM.
            for (int32_t i = 1; i < last; ++i)
                PlanWaypoints[i] =
                    Wp("VOR", "V", "V", 49.0f, 11.0f + i * 0.03f, 1); // 1.2 NM apart: no merging
            PlanWaypoints[last] = Wp("", "LOWW", "WIEN", 48.1f, 16.6f, kRoleDestination);
            PlanLastIndex = last;
        }
        // The snapshot is taken after any refill, so the plan is compared with what this row set
        // up.
        const auto before = Idents();
        ShowSaveSegment(/*saveMode=*/false);
        frmSaveSegment* w = SaveSegmentIfLoaded();
        ASSERT_NE(w, nullptr);
        // A real click on the option button, so the type is set through the control's own handler.
        QTest::mouseClick(w->optSegmentType[static_cast<size_t>(r.type)], Qt::LeftButton);
        ASSERT_EQ(w->SegmentType, r.type);
        // Row 0 is seg.enr for enroute and the GAP block for departure.
        ClickItem(w->lstFiles, 0);
        // An enroute insertion needs a plan row; row 1 comes after the departure airport.
        if (r.type == 0) ClickItem(w->lstFpWaypoints, 1);
        if (r.type == 1) {
            // Shown as no block: the airport alone, in the middle of the preview (100, 100).
            const gui::ImageSurface& preview = w->pctSid->Surface();
            // Every pixel that differs from the background is counted by whether it falls in the
            // box x 90 to 149, y 90 to 129 around the airport.
            int inside = 0, outside = 0;
            for (int y = 0; y < preview.PixelHeight(); ++y)
                for (int x = 0; x < preview.PixelWidth(); ++x)
                    if (preview.Pixel(x, y) != preview.BackColor())
                        ++(x >= 90 && x < 150 && y >= 90 && y < 130 ? inside : outside);
            EXPECT_GT(inside, 0) << "the airport is drawn";
            EXPECT_EQ(outside, 0) << "nothing of the block is drawn";
        }
        // Cleared so the count below sees only the message raised by OK.
        boxes.shown.clear();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(ShownBox(boxes).text, r.message);
        EXPECT_EQ(Idents(), before) << "the plan is as it was";
        // Unloaded each round so the next row opens a new window on the rewritten files.
        UnloadSaveSegment();
    }
}

} // namespace
