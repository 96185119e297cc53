// The simulator folder choice of frmMain and the settings file nvxdbmanager.ini.
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include "dbwindow_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/text_writers.h"

namespace {

using Settings = DbWindowTest;

// This is the text of the single OK-only box shown when no stored folder can be used.
const char* kAskPath = "Please specify path for Flight Simulator manually!";

std::string Text(const QLabel* l) {
    return l->text().toStdString();
}
std::string Text(const QPushButton* b) {
    return b->text().toStdString();
}

// Without a settings file, Form_Load creates it, asks once for the path, keeps Update disabled and
// shows the invalid-path label.
TEST_F(Settings, NoFileIsCreatedEmptyAndTheUserIsAskedForThePath) {
    frmMain& w = MainWindow();
    w.Form_Load();
    EXPECT_TRUE(Exists("program/nvxdbmanager.ini"));
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(ShownBox(msg).text, kAskPath);
    EXPECT_EQ(ShownBox(msg).style, gui::vbOKOnly);
    EXPECT_EQ(ShownBox(msg).title, dbm::kProgramTitle);
    EXPECT_FALSE(w.cmdWorld->isEnabled());
    EXPECT_EQ(Text(w.lblInvalidPath), "Invalid path!!! Choose different path!!!");
    EXPECT_EQ(Text(w.cmdWorld), "Update  &Airports ");
    EXPECT_EQ(w.lblExplain->text().toStdString(),
              "This program reads Flight Simulator's Airport and Facility Data files and updates the Norvane "
              "databases. Run this program after you have installed new scenery files!!");
}

// The stored path of the simulator chosen last is the only one selected; the other is kept.
TEST_F(Settings, LastSimulatorWithoutPathSelectsNothingAndKeepsTheOtherPath) {
    // FSLAST=1 names the FSX folder, which is empty, so nothing is selected even though an FS9
    // path is stored.
    const std::string fs9 = MakeSim("fs9", /*fsx=*/false);
    Put("program/nvxdbmanager.ini", testsupport::DbManagerIniText(fs9 + "/", "", 1));
    frmMain& w = MainWindow();
    w.Form_Load();
    EXPECT_EQ(Shown(), std::vector<std::string>{kAskPath});
    EXPECT_FALSE(w.cmdWorld->isEnabled());
    EXPECT_EQ(Text(w.lblFSPath), "");
    EXPECT_EQ(dbm::Sim().SimFolder, "");
    w.cmdExit_Click();
    // The file is written back with CRLF lines, putting the last-chosen simulator's path first.
    // Here that is FSPATH10, since FSLAST=1, and the stored FS9 path is kept.
    EXPECT_EQ(Get("program/nvxdbmanager.ini"), "FSPATH10=\r\nFSPATH09=" + fs9 + "/\r\nFSLAST=1\r\n");
}

// The stored folder exists but has no scenery.cfg, so it is not selected and both paths are
// written back empty with FSLAST=0.
TEST_F(Settings, StoredFolderWithoutSceneryCfgIsDroppedAndWrittenBackEmpty) {
    MakeFolder("gone");
    Put("program/nvxdbmanager.ini", testsupport::DbManagerIniText(Path("gone") + "/", "", 0));
    frmMain& w = MainWindow();
    w.Form_Load();
    EXPECT_EQ(Shown(), std::vector<std::string>{kAskPath});
    w.close();
    EXPECT_EQ(Get("program/nvxdbmanager.ini"), "FSPATH09=\r\nFSPATH10=\r\nFSLAST=0\r\n");
}

// Also when the program starts in that folder, so that selecting it changes nothing in the list.
TEST_F(Settings, ValidStoredFolderIsSelectedAtLoad) {
    // The loop runs once starting elsewhere and once with the current directory inside the FSX
    // folder. Both runs expect no message, an enabled button, and SimFolder with a trailing '/'
    // while the label shows the path without it.
    const std::string fsx = MakeSim("fsx", /*fsx=*/true);
    Put("program/nvxdbmanager.ini", testsupport::DbManagerIniText("", fsx + "/", 1));
    const std::filesystem::path startFolder = std::filesystem::current_path();
    for (bool startedInIt : {false, true}) {
        SCOPED_TRACE(startedInIt ? "started in the folder" : "started elsewhere");
        DestroyMainWindow();
        dbm::Sim() = {};
        msg.shown.clear();
        if (startedInIt) std::filesystem::current_path(fsx);
        frmMain& w = MainWindow();
        w.Form_Load();
        // The start folder is restored right after Form_Load, so the next pass and later tests run
        // from where they began.
        std::filesystem::current_path(startFolder);
        EXPECT_TRUE(msg.shown.empty());
        EXPECT_TRUE(w.cmdWorld->isEnabled());
        EXPECT_EQ(Text(w.lblFSPath), fsx);
        EXPECT_EQ(dbm::Sim().SimFolder, fsx + "/");
        EXPECT_EQ(Text(w.cmdWorld), "Update Airports from FS X");
    }
}

// FSLAST= outside 0 to 255 neither fails the start nor selects FSX.
TEST_F(Settings, FsLastOutOfRangeCountsAsFs2004) {
    const std::string fs9 = MakeSim("fs9", /*fsx=*/false);
    // Each value is out of range or not a number. The FS9 path is still returned and FsLast falls
    // back to 0.
    for (const char* value : {"300", "-1", "abc", "1e9"}) {
        SCOPED_TRACE(value);
        dbm::Sim() = {};
        Put("program/nvxdbmanager.ini", "FSPATH09=" + fs9 + "/\r\nFSLAST=" + value + "\r\n");
        EXPECT_EQ(dbm::ReadSettingsFile(dbm::Sim()), fs9 + "/");
        EXPECT_EQ(dbm::Sim().FsLast, 0);
    }
}

// One folder kind is given as its label text, database subfolder, button caption and the FsLast
// value it stores.
struct FolderCase {
    const char* name;
    bool fsx;
    const char* kindText;
    const char* databaseFolder;
    const char* buttonText;
    uint8_t fsLast;
};

TEST_F(Settings, FolderKindFollowsFsxExe) {
    const FolderCase cases[] = {
        {"with fsx.exe", true, "FS X directory", "\\database\\FS10\\", "Update Airports from FS X", 1},
        {"without fsx.exe", false, "FS2004 directory", "\\database\\FS09\\", "Update Airports from FS 2004",
         0},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyMainWindow();
        dbm::Sim() = {};
        // Each case uses its own folder with a space in its name, and only the FSX case gets
        // fsx.exe.
        const std::string sim = MakeSim(std::string("sims/") + (c.fsx ? "x" : "9") + "/Flight Sim", c.fsx);
        frmMain& w = MainWindow();
        // The scripted answer makes Browse pick this folder, as a user's choice would.
        dialogs.folderAnswers.push_back(sim);
        w.dirFS->Browse();
        EXPECT_EQ(Text(w.lblFSPath), sim);
        EXPECT_EQ(Text(w.lblInvalidPath), c.kindText);
        EXPECT_EQ(Text(w.cmdWorld), c.buttonText);
        EXPECT_TRUE(w.cmdWorld->isEnabled());
        const dbm::SimSettings& s = dbm::Sim();
        EXPECT_EQ(s.DatabaseFolder, c.databaseFolder);
        EXPECT_EQ(s.FsLast, c.fsLast);
        EXPECT_EQ(s.SimFolder, sim + "/");
        EXPECT_EQ(c.fsx ? s.FsPath10 : s.FsPath09, sim + "/");
        EXPECT_EQ(c.fsx ? s.FsPath09 : s.FsPath10, "");
        // The marker is the uppercased simulator folder followed by "/Scenery".
        EXPECT_EQ(s.DefaultSceneryMarker, rt::UCase(sim + "/Scenery"));
    }
}

// After a valid folder, an invalid one disables Update and changes the labels. Sim() still holds
// the FS9 folder and path, but DatabaseFolder is empty.
TEST_F(Settings, InvalidFolderAfterValidOneOnlyDisablesTheImport) {
    const std::string fs9 = MakeSim("fs9", /*fsx=*/false);
    MakeFolder("elsewhere");
    frmMain& w = MainWindow();
    w.dirFS->SetPath(fs9);
    ASSERT_TRUE(w.cmdWorld->isEnabled());
    w.dirFS->SetPath(Path("elsewhere"));
    EXPECT_FALSE(w.cmdWorld->isEnabled());
    EXPECT_EQ(Text(w.cmdWorld), "Update Airports");
    EXPECT_EQ(Text(w.lblInvalidPath), "Invalid path!!! Choose different path!!!");
    EXPECT_EQ(Text(w.lblFSPath), Path("elsewhere"));
    const dbm::SimSettings& s = dbm::Sim();
    EXPECT_EQ(s.SimFolder, fs9 + "/");
    EXPECT_EQ(s.FsPath09, fs9 + "/");
    EXPECT_EQ(s.FsLast, 0);
    EXPECT_EQ(s.DatabaseFolder, "");
}

// The line order follows the last choice. After fs9 and then fsx, FSPATH10 comes first with
// FSLAST=1; choosing fs9 again puts FSPATH09 first with FSLAST=0.
TEST_F(Settings, FileStartsWithTheSimulatorChosenLast) {
    const std::string fs9 = MakeSim("fs9", /*fsx=*/false);
    const std::string fsx = MakeSim("fsx", /*fsx=*/true);
    frmMain& w = MainWindow();
    w.dirFS->SetPath(fs9);
    w.dirFS->SetPath(fsx);
    w.WriteSettings();
    EXPECT_EQ(Get("program/nvxdbmanager.ini"),
              "FSPATH10=" + fsx + "/\r\nFSPATH09=" + fs9 + "/\r\nFSLAST=1\r\n");
    w.dirFS->SetPath(fs9);
    w.WriteSettings();
    EXPECT_EQ(Get("program/nvxdbmanager.ini"),
              "FSPATH09=" + fs9 + "/\r\nFSPATH10=" + fsx + "/\r\nFSLAST=0\r\n");
}

// The value reader cuts an unquoted value at a comma; such a folder is written quoted.
TEST_F(Settings, FolderWithCommaSurvivesTheRoundTrip) {
    const std::string sim = MakeSim("sims/FS9, Deluxe", /*fsx=*/false);
    {
        frmMain& w = MainWindow();
        w.Form_Load();
        dialogs.folderAnswers.push_back(sim);
        w.dirFS->Browse();
        w.cmdExit_Click();
    }
    // The whole line, key included, is quoted so the reader does not cut the value at the comma.
    EXPECT_EQ(Get("program/nvxdbmanager.ini"), "\"FSPATH09=" + sim + "/\"\r\nFSPATH10=\r\nFSLAST=0\r\n");
    DestroyMainWindow();
    dbm::Sim() = {};
    msg.shown.clear();
    // A new window reading the same file must select the comma folder without asking.
    frmMain& again = MainWindow();
    again.Form_Load();
    EXPECT_TRUE(msg.shown.empty());
    EXPECT_EQ(again.dirFS->Path(), sim);
    EXPECT_EQ(dbm::Sim().SimFolder, sim + "/");
    EXPECT_TRUE(again.cmdWorld->isEnabled());
}

TEST_F(Settings, CancelledChoiceChangesNothingAndHelpGoesToTheHelpService) {
    const std::string fs9 = MakeSim("fs9", /*fsx=*/false);
    frmMain& w = MainWindow();
    w.dirFS->SetPath(fs9);
    // With no scripted answer, Browse counts as cancelled, so the path and the enabled button must
    // stay as they were.
    w.dirFS->Browse(); // no answer scripted: cancelled
    EXPECT_EQ(w.dirFS->Path(), fs9);
    EXPECT_TRUE(w.cmdWorld->isEnabled());
    w.cmdHelp_Click();
    ASSERT_EQ(sys.helpShown.size(), 1u);
    // The help file path is the program folder followed by "/nvxdb.hlp".
    EXPECT_EQ(sys.helpShown[0], Path("program") + "/nvxdb.hlp");
}

} // namespace
