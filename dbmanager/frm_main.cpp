/*
 * Builds the main window and its folder list, then drives the airport import from the window's
 * handlers. The chosen folder flows from FolderList through ValidateSimFolder into the shared
 * settings from dbm::Sim(), and cmdWorld_Click copies them into the folders for ImportRun. Run
 * blocks inside cmdWorld_Click while the run calls back into SetExplain, SetProgress and
 * LetEventsRun, so cancel and close handlers can run during that call; runInProgress_ and
 * closeAfterRun_ coordinate them. Form_Load must come first: it reads the settings and selects the
 * stored folder, and closing the window writes the settings back.
 */
#include "dbmanager/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>

#include "dbmanager/dbm_settings.h"
#include "dbmanager/frm_user_wp.h"
#include "dbmanager/import_run.h"
#include "platform/gui/file_lists.h"
#include "platform/gui/fonts.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace {

// Created by the first MainWindow call; the destructor clears it, so a window deleted any other
// way leaves no dangling pointer behind.
frmMain* g_main = nullptr;

// Host paths are UTF-8; the program's texts are Windows-1252.
QString PathText(std::string_view hostPath) {
    return rt::ToUnicode(rt::FromHostBytes(hostPath));
}

// The label shows CR as a line break.
QString LabelText(std::string_view text) {
    QString t = rt::ToUnicode(text);
    // CRLF is replaced before lone CRs, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    return t;
}

} // namespace

// --- dirFS --------------------------------------------------------------------------------------

FolderList::FolderList(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    txtPath = new QLineEdit(this);
    txtPath->setObjectName("txtPath");
    txtPath->setReadOnly(true);
    cmdBrowse = new QPushButton("&Browse...", this);
    cmdBrowse->setObjectName("cmdBrowse");
    layout->addWidget(txtPath, 1);
    layout->addWidget(cmdBrowse);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { Browse(); });
    std::error_code ec;
    // With the error_code overload a failure leaves the path empty instead of throwing. Starting
    // in the working folder is why ReadSettings can find the stored folder already shown.
    path_ = std::filesystem::current_path(ec).string();
    txtPath->setText(PathText(path_));
}

bool FolderList::SetPath(std::string_view path) {
    const std::string resolved = gui::HostFolder(path);
    // The resolved form is compared, and an equal folder returns false without raising Change. An
    // error from HostFolder leaves both the path and the text unchanged.
    if (resolved == path_) return false;
    path_ = resolved;
    txtPath->setText(PathText(path_));
    if (Change) Change();
    return true;
}

void FolderList::Browse() {
    const std::optional<std::string> chosen = gui::Dialogs().ChooseFolder("Flight Simulator Path", path_);
    if (!chosen) return;
    std::string resolved;
    // A chosen folder that cannot be resolved is dropped without a message, and the previous
    // folder stays shown.
    if (!rt::SkipOnError([&] { resolved = gui::HostFolder(*chosen); })) return;
    path_ = resolved;
    txtPath->setText(PathText(path_));
    if (Change) Change();
}

// --- frmMain ------------------------------------------------------------------------------------

frmMain& MainWindow() {
    // Created without a parent; it lives until DestroyMainWindow.
    if (!g_main) g_main = new frmMain;
    return *g_main;
}

void DestroyMainWindow() {
    delete g_main;
    g_main = nullptr;
}

// The run reports to this window through its ImportUi overrides; Run is only called later, from
// cmdWorld_Click.
frmMain::frmMain() : import_(std::make_unique<dbm::ImportRun>(this)) {
    setObjectName("frmMain");
    setWindowTitle("Norvane Database Manager");
    setAttribute(Qt::WA_QuitOnClose, true);

    // Generic, so each widget keeps its own pointer type while it is named in the same expression.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    Label1 = named(new QLabel("Database Manager", this), "Label1");
    Label1->setFont(gui::FaceFont("Arial", 20, /*bold=*/true));
    Label2 = named(new QLabel("for Flight Simulator 2004 and Flight Simulator X", this), "Label2");
    Label2->setFont(gui::FaceFont("Arial", 10));
    Build = named(new QLabel(this), "Build");
    lblExplain = named(new QLabel(this), "lblExplain");
    lblExplain->setWordWrap(true);
    lblExplain->setMinimumHeight(48);

    Frame1 = named(new QGroupBox("Airport Updates", this), "Frame1");
    cmdWorld = named(new QPushButton("Update  &Airports ", Frame1), "cmdWorld");
    // Stays disabled until ValidateSimFolder accepts a folder.
    cmdWorld->setEnabled(false);
    dirFS = named(new FolderList(Frame1), "dirFS");
    NameLabel = named(new QLabel("Flight Simulator Path:", Frame1), "NameLabel");
    NameLabel->setStyleSheet("color: blue;");
    lblFSPath = named(new QLabel(Frame1), "lblFSPath");
    lblFSPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblInvalidPath = named(new QLabel("Invalid path!!! Choose different path!!!", Frame1), "lblInvalidPath");
    lblInvalidPath->setStyleSheet("color: red;");
    auto* grid1 = new QGridLayout(Frame1);
    grid1->addWidget(dirFS, 0, 0, 1, 2);
    grid1->addWidget(NameLabel, 1, 0);
    grid1->addWidget(lblFSPath, 1, 1);
    grid1->addWidget(lblInvalidPath, 2, 0, 1, 2);
    grid1->addWidget(cmdWorld, 3, 0, 1, 2);

    Frame2 = named(new QGroupBox("User Waypoints", this), "Frame2");
    cmdUserWP = named(new QPushButton("&Merge User Waypoint Databases", Frame2), "cmdUserWP");
    auto* box2 = new QVBoxLayout(Frame2);
    box2->addWidget(cmdUserWP);

    ShowBar = named(new QProgressBar(this), "ShowBar");
    ShowBar->setRange(0, 100);
    // Hidden until the import shows it through SetProgressVisible.
    ShowBar->setVisible(false);
    cmdHelp = named(new QPushButton("&Help", this), "cmdHelp");
    cmdCancel = named(new QPushButton("&Cancel", this), "cmdCancel");
    // Enabled only while a run is in progress, or after a cancelled one.
    cmdCancel->setEnabled(false);
    cmdExit = named(new QPushButton("&Exit", this), "cmdExit");
    Shape1 = named(new QFrame(this), "Shape1");
    Shape1->setFrameShape(QFrame::HLine);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Build);
    layout->addWidget(Shape1);
    layout->addWidget(lblExplain);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(ShowBar);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    resize(520, 480);

    // Change is a plain callback rather than a signal; both SetPath and Browse call it.
    dirFS->Change = [this] { dirFS_Change(); };
    connect(cmdWorld, &QPushButton::clicked, this, [this] { cmdWorld_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdUserWP, &QPushButton::clicked, this, [this] { cmdUserWP_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

frmMain::~frmMain() {
    if (g_main == this) g_main = nullptr;
}

void frmMain::Form_Load() {
    Label1->setText("Database Manager");
    // Trim drops the leading space of the version text.
    Build->setText(rt::ToUnicode(rt::Trim(dbm::kVersionText)));
    SetExplain(std::string("This program reads Flight Simulator's Airport and Facility Data files") +
               " and updates the Norvane databases." +
               " Run this program after you have installed new scenery files!!");
    // Cleared so that the check below reflects only what this load selected; ApplySimFolder sets
    // it again for a valid stored folder.
    dbm::Sim().SimFolder.clear();
    ReadSettings();
    show();
    // Asked after show() so that the message appears over the visible window.
    if (dbm::Sim().SimFolder.empty())
        gui::MsgBox("Please specify path for Flight Simulator manually!", gui::vbOKOnly, dbm::kProgramTitle);
    cmdWorld->setEnabled(!dbm::Sim().SimFolder.empty());
}

void frmMain::ReadSettings() {
    const std::string folder = dbm::ReadSettingsFile(dbm::Sim());
    if (folder.empty()) return;
    // A folder that cannot be selected is passed over. The stored folder is checked even when the
    // list already shows it (the program was started in it), which raises no change.
    bool changed = false;
    if (rt::SkipOnError([&] { changed = dirFS->SetPath(folder); }) && !changed) ValidateSimFolder();
}

void frmMain::WriteSettings() {
    // The result is ignored, so a failed write gives no message here.
    dbm::WriteSettingsFile(dbm::Sim());
}

void frmMain::dirFS_Change() {
    ValidateSimFolder();
}

void frmMain::ValidateSimFolder() {
    const std::string& folder = dirFS->Path();
    lblFSPath->setText(PathText(folder));
    // On Invalid, ApplySimFolder clears only DatabaseFolder and leaves the previous SimFolder,
    // which is why cmdWorld_Click checks both.
    switch (dbm::ApplySimFolder(dbm::Sim(), folder)) {
    case dbm::SimKind::Invalid:
        lblInvalidPath->setText("Invalid path!!! Choose different path!!!");
        cmdWorld->setText("Update Airports");
        cmdWorld->setEnabled(false);
        return;
    case dbm::SimKind::Fsx:
        lblInvalidPath->setText("FS X directory");
        cmdWorld->setText("Update Airports from FS X");
        break;
    case dbm::SimKind::Fs2004:
        lblInvalidPath->setText("FS2004 directory");
        cmdWorld->setText("Update Airports from FS 2004");
        break;
    }
    cmdWorld->setEnabled(true);
}

void frmMain::SetExplain(std::string_view text) {
    lblExplain->setText(LabelText(text));
    lblExplain->repaint();
}

void frmMain::SetProgress(double percent) {
    // Clamps to 0..100 and rounds half up: 42.6 gives 43, -3 gives 0 and 130 gives 100.
    ShowBar->setValue(static_cast<int>(percent < 0 ? 0 : percent > 100 ? 100 : percent + 0.5));
    ShowBar->repaint();
}

void frmMain::SetProgressVisible(bool visible) {
    ShowBar->setVisible(visible);
}

void frmMain::cmdWorld_Click() {
    // The button stays enabled during a run, whose event point lets a click through.
    if (runInProgress_ || import_->InProgress()) return;
    const dbm::SimSettings& sim = dbm::Sim();
    // After an invalid pick SimFolder still holds the last valid folder, but DatabaseFolder is
    // empty, so the run is refused.
    if (sim.SimFolder.empty() || sim.DatabaseFolder.empty()) return;
    runInProgress_ = true;
    // Kept so that a Busy outcome can restore the cancel button exactly as it was.
    const bool cancelBefore = cmdCancel->isEnabled();
    cmdCancel->setEnabled(true);
    // Exit is disabled during the run, so closing the window during a run goes through
    // closeEvent's cancel branch.
    cmdExit->setEnabled(false);
    // The run keeps its own copy: a folder picked while it runs does not move its outputs.
    const dbm::ImportFolders folders{rt::AppPath(), sim.SimFolder, sim.DatabaseFolder,
                                     sim.DefaultSceneryMarker};
    // Blocks until the import ends. Events handled at LetEventsRun can call cmdCancel_Click or
    // closeEvent, and can reach this handler again, which the guard above turns away.
    const dbm::ImportResult result = import_->Run(folders);
    switch (result.Outcome) {
    case dbm::ImportOutcome::Completed:
        cmdCancel->setEnabled(false);
        // The button is enabled again only by a new folder check.
        cmdWorld->setEnabled(false);
        break;
    case dbm::ImportOutcome::Cancelled:
        // cmdCancel stays enabled; asking again finds nothing to restore.
        break;
    case dbm::ImportOutcome::Failed:
        // The status label says why and whether the old files are in place; a new run may be tried.
        cmdCancel->setEnabled(false);
        SetProgressVisible(false);
        break;
    case dbm::ImportOutcome::Busy:
        // Another import (nvx-import, or this program started twice) holds the program folder;
        // nothing was touched, and the window stays as it was.
        cmdCancel->setEnabled(cancelBefore);
        break;
    }
    // Restored for every outcome, before any message box, so that a close during the message is
    // handled normally.
    cmdExit->setEnabled(true);
    runInProgress_ = false;
    if (result.Outcome == dbm::ImportOutcome::Busy)
        gui::MsgBox("Another import into " + rt::FromHostBytes(rt::ResolvePath(folders.ProgramFolder)) +
                        " is running!\rNothing was changed. Update the airports when it has finished.",
                    gui::vbOKOnly + gui::vbExclamation, dbm::kProgramTitle);
    if (result.Outcome == dbm::ImportOutcome::Completed) {
        // A stop signal that came once the new files were in place for good, up to now, was held:
        // the import was completed first. The program ends now, as the signal asked (no
        // settings), with the status of a completed import.
        const int late = result.StopSignal != 0 ? result.StopSignal : dbm::ImportRun::TakeLateStopSignal();
        if (late != 0) {
            std::fprintf(stderr, "nvxdbmanager: %s\n", dbm::LateSignalNote(late).c_str());
            std::fflush(stderr);
            gui::System().EndProgram();
            return;
        }
    }
    // The result is shown: a signal from now on ends the program at once.
    dbm::ImportRun::ReleaseStopSignals();
    // Set by closeEvent during the run; runInProgress_ is now false, so this close reaches
    // Form_Unload.
    if (closeAfterRun_) close();
}

void frmMain::cmdCancel_Click() {
    const int answer =
        gui::MsgBox("WARNING!\rCancelling this process will restore the old database files!\rDo you "
                    "wish to cancel this process?",
                    gui::vbYesNo + gui::vbCritical, dbm::kProgramTitle);
    // The bar is hidden whichever answer is given.
    SetProgressVisible(false);
    if (answer == gui::vbYes) CancelRun();
}

void frmMain::CancelRun() {
    import_->Cancel();
}

void frmMain::LetEventsRun() {
    // The handlers run from here can re-enter the window, which is why cmdWorld_Click keeps its
    // own in-progress flag.
    gui::System().DoEvents();
}

void frmMain::cmdUserWP_Click() {
    frmUserWP dialog(this);
    // Modal and on the stack: the dialog is destroyed when ShowModal returns.
    dialog.ShowModal();
}

void frmMain::cmdHelp_Click() {
    gui::System().ShowHelp(rt::AppPath() + "/nvxdb.hlp");
}

void frmMain::cmdExit_Click() {
    // Exit is disabled during a run, so close() here goes through Form_Unload, which writes the
    // settings before this second write.
    close();
    WriteSettings();
}

void frmMain::Form_Unload() {
    WriteSettings();
}

void frmMain::closeEvent(QCloseEvent* e) {
    if (runInProgress_) {
        // The run holds the open outputs: it is cancelled (its backups restored) and the window
        // closes when it has returned.
        closeAfterRun_ = true;
        CancelRun();
        // Ignoring the event keeps the window open until cmdWorld_Click sees closeAfterRun_ after
        // Run returns.
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}
