// The SID/STAR chooser: the tree of runway groups, a choice, the preview's zoom, the messages and
// one kind applied per opening.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QTreeWidget>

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
#include "procedures/load_sid.h"
#include "procedures/sid_star_files.h"
#include "render/map_target.h"
#include "tests/sidstar/frankfurt_vienna.h"
#include "tests/support/message_boxes.h"
#include "tests/support/nav_writers.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/user_input.h"

using namespace nvx;
using testsupport::ProcedureFilePoint;
using testsupport::ProcedureFileRecord;

namespace {

// Joins the blocks into one procedure file in the given order.
std::string File(const std::vector<ProcedureFileRecord>& blocks) {
    std::string bytes;
    for (const auto& b : blocks) bytes += testsupport::ProcedureBlock(b);
    return bytes;
}

// Every procedure gets the same three points, so only airport, runway and name tell them apart.
ProcedureFileRecord Proc(const char* airport, const char* runway, const char* name) {
    return {airport, runway, name,
            {ProcedureFilePoint{"I", "ANEKI", "", 50.3f, 8.3f, {}, 0, 0},
             ProcedureFilePoint{"V", "FFM", "", 50.05f, 8.64f, {}, 0, 0},
             ProcedureFilePoint{"I", "TOBAK", "", 49.9f, 9.2f, {}, 0, 0}}};
}

class LoadSidTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gui::SetMessageBoxes(&boxes);
        rt::SetAppPathForTesting(folder.Root());
        // Four EDDF procedures over three runways, one of them 00, plus one LOWW procedure; the
        // tree tests show which of them the departure airport lists.
        folder.Put("database/sid.nvx", File({Proc("LOWW", "16", "LOWW1"), Proc("EDDF", "25L", "OBOKA1"),
                                             Proc("EDDF", "07", "ANEKI7"), Proc("EDDF", "00", "ANY1"),
                                             Proc("EDDF", "25L", "MARUN1")}));
        // An empty STAR file, so asking for a STAR finds nothing.
        folder.Put("database/star.nvx", "");
        AirportTable.redim(1);
        AirportTable[0].Ident = "EDDF";
        NewPlanFrankfurtToVienna();
        // Both requests start cleared; the tests check how opening and closing change them.
        SidRequested = StarRequested = false;
    }
    void TearDown() override {
        // The window is unloaded while the fake boxes are still installed.
        UnloadLoadSID();
        gui::SetMessageBoxes(nullptr);
    }
    // Flattens the tree: each group's text, then its children indented by two spaces.
    static std::vector<std::string> Tree(QTreeWidget* t) {
        std::vector<std::string> out;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* g = t->topLevelItem(i);
            out.push_back(g->text(0).toStdString());
            for (int c = 0; c < g->childCount(); ++c) out.push_back("  " + g->child(c)->text(0).toStdString());
        }
        return out;
    }
    static QTreeWidgetItem* Child(QTreeWidget* t, const std::string& name) {
        // Searches every level for an exact text match; nullptr when none.
        auto found = t->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    ScratchFolder folder;
    gui::FakeMessageBoxes boxes;
    TestMapView map;
    TestPlanView planView;
};

TEST_F(LoadSidTest, GroupsAreSortedAndAChoiceEnablesTheButtons) {
    ShowLoadSID(/*sid=*/true, /*star=*/false);
    LoadSID* w = LoadSIDIfLoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    // Runway 00 is listed as Any Rwy and comes first; groups and the procedures in each are
    // sorted, so MARUN1 precedes OBOKA1 though the file has OBOKA1 first. The LOWW procedure is
    // absent because the departure is EDDF.
    EXPECT_EQ(Tree(w->tvwSidStar),
              (std::vector<std::string>{"Any Rwy", "  ANY1", "Rwy 07", "  ANEKI7", "Rwy 25L", "  MARUN1", "  OBOKA1"}));
    EXPECT_EQ(w->lblAirportRwy->text().toStdString(), "EDDF");
    EXPECT_FALSE(w->OKButton->isEnabled());
    EXPECT_FALSE(w->cmdZoom->isEnabled());

    w->tvwSidStar_NodeClick(w->tvwSidStar->topLevelItem(0)); // a group: nothing
    EXPECT_FALSE(w->OKButton->isEnabled());
    // Choosing a procedure names its runway in the label and stores its index in SelectedSidStar.
    w->tvwSidStar_NodeClick(Child(w->tvwSidStar, "OBOKA1"));
    EXPECT_EQ(w->lblAirportRwy->text().toStdString(), "EDDF - Rwy 25L");
    EXPECT_EQ(w->lblSidStarName->text().toStdString(), "OBOKA1");
    EXPECT_EQ(SidStarList[SelectedSidStar].Name.str(), "OBOKA1");
    EXPECT_TRUE(w->OKButton->isEnabled());
    EXPECT_TRUE(w->cmdZoom->isEnabled());
    EXPECT_TRUE(w->cmdUnzoom->isEnabled());

    // First and last drawn points (departure end and TOBAK) lie symmetric about the middle.
    EXPECT_FLOAT_EQ(w->SidScrLat(50.03f) - 1500, 1500 - w->SidScrLat(49.9f));

    w->OKButton_Click();
    EXPECT_EQ(LoadSIDIfLoaded(), nullptr);
    EXPECT_EQ(SidPointsInPlan, 0) << "no navaid tables loaded: every point unresolved";
    EXPECT_EQ(planView.caption[static_cast<int>(PlanControl::lblSid)], "OBOKA1");
    // Applying clears the SID request.
    EXPECT_FALSE(SidRequested);
}

TEST_F(LoadSidTest, PreviewZoomStopsAtItsLimits) {
    ShowLoadSID(true, false);
    LoadSID* w = LoadSIDIfLoaded();
    w->tvwSidStar_NodeClick(Child(w->tvwSidStar, "ANY1"));
    // Key code 34 raises the zoom a step per press until it stops at 20500; the zoom button then
    // leaves it there.
    for (int k = 0; k < 33; ++k) w->tvwSidStar_KeyDown(34);
    EXPECT_EQ(w->PreviewZoom, 20500);
    w->cmdZoom_Click();
    EXPECT_EQ(w->PreviewZoom, 20500);
    // Key code 109 lowers it until it stops at 500.
    for (int k = 0; k < 60; ++k) w->tvwSidStar_KeyDown(109);
    EXPECT_EQ(w->PreviewZoom, 500);
}

// The arrow keys choose the procedure they move to, as a click does, and OK applies that one;
// the paging keys zoom the preview and still move through the tree.
TEST_F(LoadSidTest, ArrowKeysInTheTreeChooseTheProcedureThatOkApplies) {
    ShowLoadSID(true, false);
    LoadSID* w = LoadSIDIfLoaded();
    ASSERT_NE(w, nullptr);
    const QPoint off = w->frameGeometry().center() - w->screen()->geometry().center();
    EXPECT_LE(std::abs(off.x()) + std::abs(off.y()), 4) << "opened in the middle of the screen";
    const struct {
        Qt::Key key;
        const char* chosen; // "" while no procedure is chosen
    } steps[] = {
        {Qt::Key_Down, ""},       // the group Any Rwy
        {Qt::Key_Right, ""},      // opens it
        {Qt::Key_Down, "ANY1"},   // its procedure
        {Qt::Key_Down, "ANY1"},   // the group Rwy 07 changes nothing
        {Qt::Key_Right, "ANY1"},  // opens it
        {Qt::Key_Down, "ANEKI7"}, // its procedure
    };
    for (const auto& s : steps) {
        // Each key goes through the tree as a user press; the label and OK follow only a chosen
        // procedure.
        testsupport::PressKey(w->tvwSidStar, s.key);
        EXPECT_EQ(w->lblSidStarName->text().toStdString(), s.chosen) << s.chosen;
        EXPECT_EQ(w->OKButton->isEnabled(), *s.chosen != '\0') << s.chosen;
    }
    EXPECT_EQ(w->lblAirportRwy->text().toStdString(), "EDDF - Rwy 07");
    // Page Up sets the zoom to 3500 and also moves the current item onto a group.
    testsupport::PressKey(w->tvwSidStar, Qt::Key_PageUp);
    EXPECT_EQ(w->PreviewZoom, 3500);
    EXPECT_NE(w->tvwSidStar->currentItem()->text(0).toStdString(), "ANEKI7") << "the tree moved as well";
    EXPECT_EQ(w->lblSidStarName->text().toStdString(), "ANEKI7") << "a group leaves the choice";
    // OK applies the procedure last chosen, not the group now current.
    QTest::mouseClick(w->OKButton, Qt::LeftButton);
    EXPECT_EQ(LoadSIDIfLoaded(), nullptr);
    EXPECT_EQ(planView.caption[static_cast<int>(PlanControl::lblSid)], "ANEKI7");
}

TEST_F(LoadSidTest, NoProcedureTellsSoAndCancelClearsTheRequests) {
    // With the empty STAR file one message is shown, yet the window still opens, empty and with OK
    // disabled.
    ShowLoadSID(false, true);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "no STAR available for this airport!");
    LoadSID* w = LoadSIDIfLoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tvwSidStar->topLevelItemCount(), 0);
    EXPECT_FALSE(w->OKButton->isEnabled());
    // Cancel clears both requests and unloads the window.
    w->CancelButton_Click();
    EXPECT_FALSE(SidRequested);
    EXPECT_FALSE(StarRequested);
    EXPECT_EQ(LoadSIDIfLoaded(), nullptr);
}

TEST_F(LoadSidTest, ASecondRequestOfTheOtherKindSwitchesTheOpening) {
    // A STAR now exists for LOWW, the destination.
    folder.Put("database/star.nvx", File({Proc("LOWW", "16", "LOWW1")}));
    ShowLoadSID(true, false);
    // The second call reopens for STARs: the label shows the destination, the tree its procedures,
    // and the SID request is dropped.
    ShowLoadSID(false, true);
    EXPECT_TRUE(StarRequested);
    EXPECT_FALSE(SidRequested) << "one kind per opening";
    LoadSID* w = LoadSIDIfLoaded();
    EXPECT_EQ(w->lblAirportRwy->text().toStdString(), "LOWW");
    EXPECT_EQ(Tree(w->tvwSidStar), (std::vector<std::string>{"Rwy 16", "  LOWW1"}));
    w->tvwSidStar_NodeClick(Child(w->tvwSidStar, "LOWW1"));
    w->OKButton_Click();
    EXPECT_EQ(planView.caption[static_cast<int>(PlanControl::lblSTAR)], "LOWW1");
    EXPECT_EQ(planView.caption[static_cast<int>(PlanControl::lblSid)], "") << "never applied as both";
}

} // namespace
