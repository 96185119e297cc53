// The plan file window walked through as a user does: folders, format boxes, names, messages.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "core/settings.h"
#include "planning/plan_exports.h"
#include "planning/plan_file.h"
#include "planning/save_route.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "tests/planfile/plan_file_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/save_blockers.h"

namespace nvx::test {
namespace {

// Runs every test inside a temporary tree with its own program, simulator, SquawkBox, IVAO and
// documents folders, and restores the working directory, the program folder and XDG_CONFIG_HOME
// afterwards.
class SaveRouteTest : public PlanFileFixture {
  protected:
    SaveRouteTest() {
        std::error_code ec;
        cwd_ = std::filesystem::current_path(ec);
        // app/dadadu is where plans are saved by default, as the first test's PlanFolder check
        // shows.
        rt::SetAppPathForTesting(folder.Path("app"));
        folder.MakeFolder("app/dadadu");
        // A simulator folder counts as valid only with scenery.cfg present, as
        // SimulatorFolderWithoutSceneryFileSkipsOnlyTheAddOnExports relies on.
        folder.Put("sim/scenery.cfg", "[General]\r\n");
        folder.MakeFolder("sb");
        folder.MakeFolder("ivao");
        SimFolder = folder.Path("sim");
        SquawkBoxFolder = folder.Path("sb");
        IvaoFolder = folder.Path("ivao");
        // FSX is chosen, so the folder switch uses PlanFolderX. Both folder settings start empty.
        SimIsFsx = true;
        PlanFolderX.clear();
        PlanFolder2004.clear();
        // The user's documents folder, as the desktop names it.
        folder.MakeFolder("docs");
        folder.Put("xdg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + folder.Path("docs") + "\"\n");
        // The old value is kept, and a null QByteArray means the variable was unset, so the
        // destructor can restore it exactly.
        oldXdg_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.Path("xdg")));
    }
    ~SaveRouteTest() override {
        // Unloads the window first, so no window outlives the folders and settings of this test.
        UnloadSaveRoute();
        rt::SetAppPathForTesting("");
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
        if (oldXdg_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldXdg_);
    }

    // As the map window's Open and Save-as commands do.
    SaveRoute& Show(bool save) {
        // Open mode starts with the plan folder as the working directory, so the later check that
        // it ends at app shows what the open does to it.
        if (!save) std::filesystem::current_path(folder.Path("app/dadadu"));
        ShowSaveRoute(save);
        // ShowSaveRoute has just loaded the window, so the pointer is not null here.
        return *SaveRouteIfLoaded();
    }
    static void Ok(SaveRoute& w, const char* name) {
        w.txtFplan->setText(name);
        w.RouteOKButton->click();
    }
    // Saves under name with every export ticked and VFR chosen.
    void SaveEverything(const char* name) {
        SaveRoute& w = Show(true);
        // Ticks boxes 2 to 7. Box 0, the plan file, starts ticked, and box 1 is left clear.
        for (size_t i = 2; i < 8; ++i) w.chckFormat[i]->SetValue(1);
        w.optVFR->click();
        Ok(w, name);
    }
    // Message texts in the order they were shown.
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : msg.shown) t.push_back(m.text);
        return t;
    }
    bool Enabled(const QWidget* w) const { return w->isEnabled(); }

  private:
    std::filesystem::path cwd_;
    QByteArray oldXdg_;
};

// Where each format lands for the base name "route".
struct Output {
    const char* path;
    std::string (*text)();
};
const Output kOutputs[] = {
    {"sb/route.sbp", [] { return SquawkBoxOldText(); }},
    {"sb/route.sfp", [] { return SquawkBoxText(); }},
    {"ivao/route.fpl", [] { return IvaoText(); }},
    {"sim/PMDG/FLIGHTPLANS/route.rte", [] { return Pmdg737Text(true); }},
    {"sim/PMDG/FLIGHTPLANS/route.rt2", [] { return Pmdg747Text(true); }},
    {"sim/Level-D Simulations/navdata/Flightplans/route.rte", [] { return LevelDText(true); }},
};

TEST_F(SaveRouteTest, SavedOpenedAndExportedInEveryFormat) {
    ThreePointPlan();
    // The departure on the runway end it names, so that reading it back moves nothing.
    DepartureLat = PlanWaypoints[0].Latitude = 47.46f;
    DepartureLon = PlanWaypoints[0].Longitude = -122.31f;
    // Refreshes row 0 after the departure moved, so the saved text shows the new position.
    RefreshPlanRows(0);
    // Recalculating files the plan with its totals before the save.
    RecalcPlan(PlanLastIndex); // filed, with its totals
    // The typed "route.test.pln" is saved as route.pln: everything after the first dot is dropped.
    SaveEverything("route.test.pln");
    EXPECT_EQ(SaveRouteIfLoaded(), nullptr) << "OK closes the window";
    EXPECT_EQ(PlanFileName, "route.pln");
    // PlanFolder ends in a backslash.
    EXPECT_EQ(PlanFolder, folder.Path("app/dadadu") + "\\");
    const std::string plan = folder.Get("app/dadadu/route.pln");
    EXPECT_NE(plan.find("type=VFR\r\n"), std::string::npos) << plan;
    // Each export must equal its writer's text for the same plan.
    for (const Output& o : kOutputs) EXPECT_EQ(folder.Get(o.path), o.text()) << o.path;
    // The three add-on writers ask about the procedures (the plan has STAR points); nothing else.
    for (const std::string& t : Texts()) EXPECT_EQ(t, "Saving Flightplan include SID's and Star's?");

    // Empties the plan, so the Idents check shows what the open loaded.
    NewPlan();
    SaveRoute& open = Show(false);
    EXPECT_EQ(open.RouteOKButton->text(), "Open");
    ASSERT_EQ(open.flFplan->ListCount(), 1) << "only plan files are listed";
    // Selecting the list entry copies its name into the name box.
    open.flFplan->SetListIndex(0);
    EXPECT_EQ(open.txtFplan->text(), "route.pln");
    msg.shown.clear();
    open.RouteOKButton->click();
    EXPECT_TRUE(msg.shown.empty()) << Texts().front();
    EXPECT_EQ(SaveRouteIfLoaded(), nullptr);
    EXPECT_TRUE(panel.visible[static_cast<int>(PlanControl::pnlFlightplan)]);
    EXPECT_EQ(Idents(), "KSEA SEA XYZ NEAR KPDX");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.Path("app")));

    // Saved again under another name: every file holds what the first save wrote.
    SaveEverything("again");
    EXPECT_EQ(folder.Get("app/dadadu/again.pln"), plan);
    for (const Output& o : kOutputs) {
        std::string again = o.path;
        // The base name appears once in each path, so replacing 5 characters swaps "route" for
        // "again".
        again.replace(again.find("route"), 5, "again");
        EXPECT_EQ(folder.Get(again), folder.Get(o.path)) << again;
    }
}

TEST_F(SaveRouteTest, FileNamesFromTheTypedName) {
    ThreePointPlan();
    struct Case {
        bool save;
        const char* typed;
        const char* planFile;
        const char* squawkBoxOld; // save mode
        const char* message;      // open mode: what the load says, "" nothing
    };
    // Save mode drops the typed extension and adds .pln. Open mode keeps "ROUTE.PLN" as typed but
    // turns "trip.x" into "trip.x.pln". The open cases load the route.pln written by the first
    // case, so the order matters.
    const Case cases[] = {
        {true, "route", "route.pln", "route.sbp", ""},
        {true, "route.test.pln", "route.pln", "route.sbp", ""},
        {false, "route", "route.pln", nullptr, ""},
        {false, "ROUTE.PLN", "ROUTE.PLN", nullptr, ""},
        {false, "trip.x", "trip.x.pln", nullptr, "Cannot find trip.x.pln"},
    };
    for (const Case& c : cases) {
        msg.shown.clear();
        SaveRoute& w = Show(c.save);
        Ok(w, c.typed);
        EXPECT_EQ(PlanFileName, c.planFile) << c.typed;
        EXPECT_EQ(SaveRouteIfLoaded(), nullptr) << c.typed;
        if (c.save) {
            // Export names come from the same base: index 0 is the .sbp file and index 5 the .rt2
            // file.
            EXPECT_EQ(ExportFileNames[0], c.squawkBoxOld) << c.typed;
            EXPECT_EQ(ExportFileNames[5], "route.rt2") << c.typed;
            EXPECT_TRUE(msg.shown.empty()) << c.typed;
        } else if (*c.message) {
            // A failed open still closes the window and shows the plan panel.
            EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.typed;
            EXPECT_TRUE(panel.visible[static_cast<int>(PlanControl::pnlFlightplan)]);
        } else {
            EXPECT_TRUE(msg.shown.empty()) << c.typed;
            EXPECT_EQ(PlanLastIndex, 4) << c.typed;
        }
    }
}

TEST_F(SaveRouteTest, FolderSwitchBetweenOwnAndSimulatorPlanFolders) {
    ThreePointPlan();
    folder.MakeFolder("fsx plans");
    // The setting carries a trailing backslash, which the folder lists do not show.
    PlanFolderX = folder.Path("fsx plans") + "\\";
    SaveRoute& w = Show(true);
    EXPECT_EQ(w.cmdDirChange->text(), "go directly to FS flight plan directory");
    w.cmdDirChange->click();
    EXPECT_EQ(w.dirFplan->Path(), folder.Path("fsx plans"));
    EXPECT_EQ(w.flFplan->Path(), folder.Path("fsx plans"));
    EXPECT_EQ(w.cmdDirChange->text(), "go directly to Norvane directory");
    w.cmdDirChange->click();
    EXPECT_EQ(w.dirFplan->Path(), folder.Path("app/dadadu"));
    EXPECT_EQ(w.cmdDirChange->text(), "go directly to FS flight plan directory");
    // The third click returns to the FSX folder. The setting is then cleared, so the check after
    // the save proves the save wrote it back.
    w.cmdDirChange->click();
    PlanFolderX.clear();
    Ok(w, "trip");
    EXPECT_EQ(PlanFolderX, folder.Path("fsx plans") + "\\") << "a save there stores the folder back";
    EXPECT_NE(folder.Get("fsx plans/trip.pln"), "<missing>");
    EXPECT_TRUE(msg.shown.empty());

    // FS2004 without its setting: the documents folder and a request to choose by hand.
    SimIsFsx = false;
    SaveRoute& again = Show(true);
    again.cmdDirChange->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Choose FS 2004 flight plan directory manually"});
    EXPECT_EQ(ShownBox(msg, -1).style, gui::vbCritical);
    EXPECT_EQ(again.dirFplan->Path(), folder.Path("docs"));
    EXPECT_EQ(again.cmdDirChange->text(), "go directly to Norvane directory");

    // A setting naming a folder that is gone.
    msg.shown.clear();
    // The first click goes back to the program folder. The next click, after the setting names a
    // missing folder, shows the drive message.
    again.cmdDirChange->click();
    PlanFolder2004 = folder.Path("gone") + "\\";
    again.cmdDirChange->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Specified drive not available\rChoose drive and directory manually"});
    EXPECT_EQ(again.dirFplan->Path(), folder.Path("app/dadadu")) << "the lists stay";
    EXPECT_FALSE(again.ProgramFolderShown) << "the switch is inverted all the same";
}

TEST_F(SaveRouteTest, FormatBoxesSwitchTheirControls) {
    SaveRoute& w = Show(true);
    EXPECT_EQ(w.RouteOKButton->text(), "Save");
    EXPECT_EQ(w.chckFormat[0]->Value(), 1);
    EXPECT_FALSE(Enabled(w.dirFS));
    // Ticking an add-on box enables the simulator folder controls.
    w.chckFormat[4]->SetValue(1); // PMDG 737
    EXPECT_TRUE(Enabled(w.dirFS) && Enabled(w.drvFS) && Enabled(w.frameFSPath));
    w.chckFormat[5]->SetValue(1);
    w.chckFormat[5]->SetValue(0);
    EXPECT_FALSE(Enabled(w.dirFS)) << "unticking PMDG 747 disables them though PMDG 737 is ticked";
    w.chckFormat[0]->SetValue(0);
    // With the plan file box cleared, the name box, the file list and the folder switch are all
    // disabled.
    EXPECT_FALSE(Enabled(w.txtFplan) || Enabled(w.flFplan) || Enabled(w.cmdDirChange));
    w.chckFormat[1]->SetValue(1);
    // Box 1 sets PlanRadarContact directly, and unloading the window clears it.
    EXPECT_TRUE(PlanRadarContact) << "the plan file writer reads the box";
    UnloadSaveRoute();
    EXPECT_FALSE(PlanRadarContact);

    SaveRoute& open = Show(false);
    // In open mode every format box, both flight rule options and the simulator folder are
    // disabled.
    for (gui::CheckBox* box : open.chckFormat) EXPECT_FALSE(Enabled(box));
    EXPECT_FALSE(Enabled(open.optIFR) || Enabled(open.optVFR) || Enabled(open.dirFS));
    EXPECT_EQ(open.flFplan->Pattern(), "*.pln");
    // An open window keeps its mode when the other command shows it.
    ShowSaveRoute(true);
    EXPECT_EQ(SaveRouteIfLoaded(), &open);
    EXPECT_EQ(open.RouteOKButton->text(), "Open");
}

TEST_F(SaveRouteTest, SimulatorFolderWithoutSceneryFileSkipsOnlyTheAddOnExports) {
    ThreePointPlan();
    folder.MakeFolder("nosim");
    SimFolder = folder.Path("nosim");
    SaveRoute& w = Show(true);
    // The label shows at once because the simulator folder has no scenery.cfg.
    EXPECT_FALSE(w.lblInvalidPath->isHidden());
    w.chckFormat[4]->SetValue(1); // PMDG 737
    w.chckFormat[7]->SetValue(1); // LevelD
    w.chckFormat[6]->SetValue(1); // IVAO
    Ok(w, "trip");
    // The PMDG and Level-D exports each give one message. The plan file and the IVAO file are
    // still written, and no PMDG folder is created.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Invalid Flight Simulator Path!!", "Invalid Flight Simulator Path!!"}));
    EXPECT_NE(folder.Get("app/dadadu/trip.pln"), "<missing>");
    EXPECT_NE(folder.Get("ivao/trip.fpl"), "<missing>");
    EXPECT_FALSE(folder.Exists("nosim/PMDG"));

    // Choosing a folder with a scenery.cfg clears the label.
    SaveRoute& again = Show(true);
    again.dirFS->SetPath(folder.Path("sim"));
    EXPECT_TRUE(again.lblInvalidPath->isHidden());
}

TEST_F(SaveRouteTest, EmptyNameKeepsTheWindowOpen) {
    ThreePointPlan();
    SaveRoute& w = Show(true);
    w.chckFormat[0]->SetValue(0);
    w.chckFormat[6]->SetValue(1);
    // A name of spaces only counts as empty.
    Ok(w, "  ");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please specify file name!"});
    EXPECT_EQ(ShownBox(msg).style, gui::vbExclamation);
    ASSERT_EQ(SaveRouteIfLoaded(), &w);
    // Without the plan file box the exports still run under the typed name.
    msg.shown.clear();
    Ok(w, "only");
    EXPECT_EQ(folder.Get("app/dadadu/only.pln"), "<missing>");
    EXPECT_NE(folder.Get("ivao/only.fpl"), "<missing>");
    EXPECT_TRUE(msg.shown.empty());
}

// A save that fails leaves the window open with one message that names each file that could not
// be written and why; the files keep what they held, and once the cause is gone the same Save
// writes them.
TEST_F(SaveRouteTest, FailedSaveNamesTheFilesAndKeepsTheWindowForARetry) {
    ThreePointPlan();
    using testsupport::SaveBlock;
    using testsupport::SaveBlocker;
    const struct {
        const char* name;
        SaveBlock block;
        const char* base;
        int error;
        bool exportFails;
    } rows[] = {
        {"read-only folders", SaveBlock::kReadOnlyFolder, "ro", EACCES, true},
        {"a full disk", SaveBlock::kFullDisk, "full", EFBIG, true},
        {"a folder at the plan file's name", SaveBlock::kFolderAtName, "dir", EISDIR, false},
    };
    const std::string planFolder = folder.Path("app/dadadu"), ivaoFolder = folder.Path("ivao");
    // Drives the window with real mouse and key events. A click at x=6 lands on the check box's
    // indicator. The OK click runs inside the blocker's During when one is given.
    auto save = [this](const char* base, SaveBlocker* block) {
        SaveRoute& w = Show(true);
        QTest::mouseClick(w.chckFormat[6], Qt::LeftButton, {},
                          QPoint(6, w.chckFormat[6]->height() / 2)); // IVAO
        EXPECT_EQ(w.chckFormat[6]->Value(), 1);
        w.txtFplan->clear();
        QTest::keyClicks(w.txtFplan, base);
        if (block)
            block->During([&] { QTest::mouseClick(w.RouteOKButton, Qt::LeftButton); });
        else
            QTest::mouseClick(w.RouteOKButton, Qt::LeftButton);
        return &w;
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string plan = std::string("app/dadadu/") + r.base + ".pln";
        const std::string ivao = std::string("ivao/") + r.base + ".fpl";
        // An unblocked save at FL300 first creates the files the failed save must leave untouched.
        CruiseFlightLevel = 300;
        msg.shown.clear();
        save(r.base, nullptr);
        ASSERT_TRUE(msg.shown.empty()) << ShownBox(msg).text;
        ASSERT_EQ(SaveRouteIfLoaded(), nullptr);
        const std::string oldIvao = folder.Get(ivao);
        std::string oldPlan = folder.Get(plan);
        ASSERT_NE(oldPlan.find("cruising_altitude=30000\r\n"), std::string::npos);

        // Read-only folders: the export's folder as well as the plan's.
        SaveBlocker block(r.block, folder.Path(plan), {.fileSizeLimit = 16});
        std::optional<SaveBlocker> exportBlock;
        if (r.block == SaveBlock::kReadOnlyFolder) exportBlock.emplace(r.block, folder.Path(ivao));
        // Under kFolderAtName a folder stands at the plan's path, so Get finds no plan file there.
        if (r.block == SaveBlock::kFolderAtName) oldPlan = "<missing>";
        CruiseFlightLevel = 350; // the plan as changed since
        msg.shown.clear();
        SaveRoute* w = save(r.base, &block);
        // The message joins each failed file's heading, path and system reason with \r, in
        // plan-then-export order.
        std::string expected =
            "Error in writing NVX plan!\r" + planFolder + "/" + r.base + ".pln: " + rt::SystemReason(r.error);
        if (r.exportFails)
            expected += "\rError in writing IVAO plan!\r" + ivaoFolder + "/" + r.base +
                        ".fpl: " + rt::SystemReason(r.error);
        ASSERT_EQ(msg.shown.size(), 1u) << "one message for the whole save";
        EXPECT_EQ(ShownBox(msg).text, expected);
        // Masking with 0x70 isolates the icon bits of the style.
        EXPECT_EQ(ShownBox(msg).style & 0x70, gui::vbCritical);
        EXPECT_EQ(SaveRouteIfLoaded(), w) << "the window stays open";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(folder.Get(plan), oldPlan) << "the old file is whole";
        if (r.block == SaveBlock::kFolderAtName) {
            EXPECT_EQ(folder.Get(plan + "/kept"), "kept");
        }
        EXPECT_EQ(folder.Get(ivao), oldIvao);
        // No .tmp file may remain in either folder after the failed save.
        for (const std::string& dir : {planFolder, ivaoFolder})
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

        // The cause taken away, Save in the same window writes the plan as it is now.
        block.Lift();
        if (exportBlock) exportBlock->Lift();
        msg.shown.clear();
        QTest::mouseClick(w->RouteOKButton, Qt::LeftButton);
        EXPECT_TRUE(msg.shown.empty()) << ShownBox(msg).text;
        EXPECT_EQ(SaveRouteIfLoaded(), nullptr);
        EXPECT_NE(folder.Get(plan).find("cruising_altitude=35000\r\n"), std::string::npos);
    }
}

} // namespace
} // namespace nvx::test
