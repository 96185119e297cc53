// The database manager's main window frmMain: the simulator folder choice with its check, the
// import run's buttons, status label and progress bar, the user waypoint merge, help and exit.
// The settings file is read at load and written when the window unloads.
// Callers: apps/nvxdbmanager (the program starts and ends with this window) and the tests.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dbmanager/import_ui.h"

namespace dbm {
class ImportRun;
}

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The folder list dirFS: shows one folder; a user pick goes through the folder chooser. Paths
// follow the toolkit's folder lists (gui::HostFolder). Setting the folder by code raises Change as a
// user pick does (when it differs); a pick by the user always raises it, so that re-picking the
// same folder checks it again.
class FolderList : public QWidget {
  public:
    explicit FolderList(QWidget* parent = nullptr);
    const std::string& Path() const { return path_; } // host path, no trailing separator except the root
    // Error 76 when the folder does not exist; the folder shown stays. True when Change was raised
    // (the folder differed from the one shown).
    bool SetPath(std::string_view path);
    // The folder chooser; a cancelled choice changes nothing.
    void Browse();
    std::function<void()> Change;

    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;

  private:
    std::string path_;
};

class frmMain : public QWidget, public dbm::ImportUi {
  public:
    frmMain();
    ~frmMain() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Build = nullptr;
    QLabel* lblExplain = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdWorld = nullptr;
    FolderList* dirFS = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* lblFSPath = nullptr;
    QLabel* lblInvalidPath = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdUserWP = nullptr;
    QProgressBar* ShowBar = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QFrame* Shape1 = nullptr;

    void Form_Load();
    void Form_Unload();
    void ReadSettings();
    void WriteSettings();
    void ValidateSimFolder();
    void dirFS_Change();
    void cmdWorld_Click();
    void cmdCancel_Click();
    void cmdUserWP_Click();
    void cmdHelp_Click();
    void cmdExit_Click();

    // What the import shows: the status label (CR starts a new line) and the progress bar,
    // repainted at once since the run holds the event loop; the one point per file where the
    // window handles its events (and so a cancel).
    void SetExplain(std::string_view text) override;
    void SetProgress(double percent) override;
    void SetProgressVisible(bool visible) override;
    void LetEventsRun() override;

    // True while cmdWorld_Click runs; a second run must not start inside the first (ImportRunning
    // stays set after a completed run, so it cannot tell).
    bool RunInProgress() const { return runInProgress_; }
    dbm::ImportRun& Import() { return *import_; }

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    // The cancel's work without its question (Yes answered): restores the backups of a run.
    void CancelRun();
    std::unique_ptr<dbm::ImportRun> import_;
    bool runInProgress_ = false;
    bool closeAfterRun_ = false;
    bool unloaded_ = false;
};

// The one instance; the first use creates it.
frmMain& MainWindow();
// Deletes the instance (tests start each case with a fresh window).
void DestroyMainWindow();
