/*
 * Provides the one dialog that either saves the plan in the ticked formats or opens a .pln file.
 * ShowSaveRoute sets PlanDialogSaveMode, creates the window in g_window when none exists and runs
 * Form_Load, which reads that mode once and sets up the buttons, patterns and folders. The drive,
 * folder and file lists are chained through their Change handlers. The OK button either clears the
 * plan and loads the chosen file, or writes each ticked format and gathers the failures. Every
 * close goes through UnloadSaveRoute, which runs Form_Unload and schedules deletion.
 */
#include "planning/save_route.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "core/units.h"
#include "planning/plan_exports.h"
#include "planning/plan_file.h"
#include "planning/plan_reader.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

namespace nvx {

namespace {

constexpr const char* kWindowName = "SaveRoute";
constexpr const char* kTitle = "Norvane";
constexpr const char* kToSimPlans = "go directly to FS flight plan directory";
constexpr const char* kToOwnPlans = "go directly to Norvane directory";
constexpr const char* kSavePattern = "*.pln;*.apl;*.sbp;*sfp;*.rte;*.rt2;*.fpl";
constexpr const char* kOpenPattern = "*.pln";
constexpr int32_t kGreyText = 0x808080;
constexpr int32_t kBlackText = 0x000000;

// Indexes into kFormatCaptions and chckFormat; the handlers switch on them.
enum Format { kPlanFile, kRadarContact, kSquawkBoxOld, kSquawkBoxNew, kPmdg737, kPmdg747, kIvao, kLevelD };
constexpr const char* kFormatCaptions[8] = {"NVX/FS ",  "Radar Contact", "SquawkboxOld", "SquawkboxNew",
                                            "PMDG 737", "PMDG 747",      "IVAO",         "LevelD"};

std::unique_ptr<SaveRoute> g_window;

QString Q(std::string_view s) { return rt::ToUnicode(s); }

std::string OwnPlanFolder() { return rt::AppPath() + "\\dadadu\\"; }

// A disabled text box or list also shows grey text.
void SetTextColor(QWidget* w, int32_t bgr) {
    // Colours are 0xBBGGRR, so the low byte is red. For example, kGreyText 0x808080 gives 128,
    // 128, 128.
    const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    QPalette p = w->palette();
    p.setColor(QPalette::Text, QColor(r, g, b));
    w->setPalette(p);
}

// coloured is true only for the controls whose text shows; frames, labels and buttons are only
// enabled or disabled.
void Enable(QWidget* w, bool on, bool coloured) {
    w->setEnabled(on);
    if (coloured) SetTextColor(w, on ? kBlackText : kGreyText);
}

// The error_code overload leaves the current folder unchanged, without throwing, when the program
// folder cannot be entered.
void MakeProgramFolderCurrent() {
    std::error_code ec;
    std::filesystem::current_path(rt::ResolvePath(rt::AppPath()), ec);
}

} // namespace

// Builds and wires the widgets only; no setting is read until Form_Load.
SaveRoute::SaveRoute() {
    setObjectName(kWindowName);
    setWindowTitle("Norvane - Save/Load Flight Plan ");
    auto* outer = new QVBoxLayout(this);

    FramePlanPath = new QGroupBox("Flight Plan Directory Path", this);
    FramePlanPath->setObjectName("FramePlanPath");
    auto* plan = new QGridLayout(FramePlanPath);
    drvFplan = new gui::DriveListBox(FramePlanPath);
    drvFplan->setObjectName("drvFplan");
    dirFplan = new gui::DirListBox(FramePlanPath);
    dirFplan->setObjectName("dirFplan");
    flFplan = new gui::FileListBox(FramePlanPath);
    flFplan->setObjectName("flFplan");
    NameLabel = new QLabel("File Name:", FramePlanPath);
    NameLabel->setObjectName("NameLabel");
    txtFplan = new QLineEdit(FramePlanPath);
    txtFplan->setObjectName("txtFplan");
    cmdDirChange = new QPushButton(kToSimPlans, FramePlanPath);
    cmdDirChange->setObjectName("cmdDirChange");
    plan->addWidget(drvFplan, 0, 0);
    plan->addWidget(dirFplan, 1, 0);
    plan->addWidget(flFplan, 0, 1, 2, 1);
    plan->addWidget(NameLabel, 2, 0);
    plan->addWidget(txtFplan, 2, 1);
    plan->addWidget(cmdDirChange, 3, 0, 1, 2);
    outer->addWidget(FramePlanPath);

    frameFSPath = new QGroupBox("Flight Simulator Path", this);
    frameFSPath->setObjectName("frameFSPath");
    auto* sim = new QVBoxLayout(frameFSPath);
    drvFS = new gui::DriveListBox(frameFSPath);
    drvFS->setObjectName("drvFS");
    dirFS = new gui::DirListBox(frameFSPath);
    dirFS->setObjectName("dirFS");
    lblInvalidPath = new QLabel(frameFSPath);
    lblInvalidPath->setObjectName("lblInvalidPath");
    lblInvalidPath->setStyleSheet("color: red");
    lblInvalidPath->hide();
    sim->addWidget(drvFS);
    sim->addWidget(dirFS);
    sim->addWidget(lblInvalidPath);
    outer->addWidget(frameFSPath);

    auto* formats = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto* box = new gui::CheckBox(this);
        box->setText(kFormatCaptions[i]);
        box->setObjectName(QString("chckFormat%1").arg(i));
        // Two rows of four boxes: box i goes to row i/4, column i%4, so box 5 sits at row 1,
        // column 1.
        formats->addWidget(box, i / 4, i % 4);
        chckFormat[static_cast<size_t>(i)] = box;
    }
    outer->addLayout(formats);

    auto* rules = new QHBoxLayout;
    optIFR = new QRadioButton("IFR", this);
    optIFR->setObjectName("optIFR");
    optVFR = new QRadioButton("VFR", this);
    optVFR->setObjectName("optVFR");
    optIFR->setChecked(true);
    rules->addWidget(optIFR);
    rules->addWidget(optVFR);
    outer->addLayout(rules);

    auto* buttons = new QHBoxLayout;
    RouteOKButton = new QPushButton(this);
    RouteOKButton->setObjectName("RouteOKButton");
    RouteCancelButton = new QPushButton("C&ancel", this);
    RouteCancelButton->setObjectName("RouteCancelButton");
    cmdClose = new QPushButton("&Close", this);
    cmdClose->setObjectName("cmdClose");
    buttons->addWidget(RouteOKButton);
    buttons->addWidget(RouteCancelButton);
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);

    // The plan file box starts ticked; its handler runs once the handlers are wired (Form_Load).
    for (int i = 0; i < 8; ++i) chckFormat[static_cast<size_t>(i)]->Click = [this, i] { chckFormat_Click(i); };
    drvFplan->Change = [this] { drvFplan_Change(); };
    dirFplan->Change = [this] { dirFplan_Change(); };
    drvFS->Change = [this] { drvFS_Change(); };
    dirFS->Change = [this] { dirFS_Change(); };
    flFplan->Click = [this] { flFplan_Click(); };
    connect(optIFR, &QRadioButton::clicked, this, [this] { optIFR_Click(); });
    connect(optVFR, &QRadioButton::clicked, this, [this] { optVFR_Click(); });
    connect(cmdDirChange, &QPushButton::clicked, this, [this] { cmdDirChange_Click(); });
    connect(RouteOKButton, &QPushButton::clicked, this, [this] { RouteOKButton_Click(); });
    connect(RouteCancelButton, &QPushButton::clicked, this, [this] { RouteCancelButton_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void SaveRoute::Form_Load() {
    // Each step on its own: a drive or folder that cannot be shown leaves its list where it was.
    auto step = [](auto&& f) { rt::SkipOnError(f); };
    // Read once at load, so a window that already exists keeps its mode when ShowSaveRoute is
    // called again.
    saveMode_ = PlanDialogSaveMode;
    step([&] { setWindowFlag(Qt::WindowStaysOnTopHint, true); });
    FlightRules = "IFR";
    step([&] { flFplan->SetPath(dirFplan->Path()); });
    step([&] { chckFormat[kPlanFile]->SetValue(1); });
    // In save mode every format box and flight-rules choice is usable, and the lists start on the
    // program's own plan folder.
    if (saveMode_) {
        RouteOKButton->setText("Save");
        for (gui::CheckBox* box : chckFormat) box->setEnabled(true);
        optIFR->setEnabled(true);
        optVFR->setEnabled(true);
        step([&] { flFplan->SetPattern(kSavePattern); });
        step([&] { drvFS->SetDrive(SimFolder); });
        step([&] { dirFS->SetPath(SimFolder); });
        step([&] { CheckSimFolder(); });
        step([&] { drvFplan->SetDrive(OwnPlanFolder()); });
        step([&] { dirFplan->SetPath(OwnPlanFolder()); });
    } else {
        RouteOKButton->setText("Open");
        // In open mode only .pln files are listed, and the format and flight-rules choices are
        // locked.
        for (gui::CheckBox* box : chckFormat) box->setEnabled(false);
        optIFR->setEnabled(false);
        optVFR->setEnabled(false);
        step([&] { flFplan->SetPattern(kOpenPattern); });
    }
    // The simulator path frame starts disabled in both modes; only ticking a PMDG or LevelD box
    // enables it.
    Enable(frameFSPath, false, false);
    Enable(drvFS, false, true);
    Enable(dirFS, false, true);
    // Matches the lists set above and the kToSimPlans caption of cmdDirChange.
    ProgramFolderShown = true;
}

void SaveRoute::chckFormat_Click(int index) {
    // A value of 1 means ticked.
    const bool ticked = chckFormat[static_cast<size_t>(index)]->Value() == 1;
    switch (index) {
    case kPmdg737:
    case kPmdg747:
    case kLevelD:
        // The last box clicked decides, even when another add-on box is still ticked.
        Enable(frameFSPath, ticked, false);
        Enable(drvFS, ticked, true);
        Enable(dirFS, ticked, true);
        break;
    case kPlanFile:
        for (QWidget* w : {static_cast<QWidget*>(cmdDirChange), static_cast<QWidget*>(FramePlanPath),
                           static_cast<QWidget*>(NameLabel)})
            Enable(w, ticked, false);
        for (QWidget* w : {static_cast<QWidget*>(txtFplan), static_cast<QWidget*>(flFplan),
                           static_cast<QWidget*>(drvFplan), static_cast<QWidget*>(dirFplan)})
            Enable(w, ticked, true);
        break;
    case kRadarContact:
        // The plan file writer reads the box through this flag.
        PlanRadarContact = ticked;
        break;
    default:
        break;
    }
}

// A new drive resets the folder list, whose Change then refreshes the file list.
void SaveRoute::drvFplan_Change() {
    rt::SkipOnError([&] { dirFplan->SetPath(drvFplan->Drive()); });
}

void SaveRoute::dirFplan_Change() {
    rt::SkipOnError([&] { flFplan->SetPath(dirFplan->Path()); });
}

void SaveRoute::drvFS_Change() {
    rt::SkipOnError([&] { dirFS->SetPath(drvFS->Drive()); });
}

// Each simulator folder change re-checks whether scenery.cfg is there.
void SaveRoute::dirFS_Change() {
    rt::SkipOnError([&] { CheckSimFolder(); });
}

void SaveRoute::flFplan_Click() {
    txtFplan->setText(Q(flFplan->FileName()));
}

void SaveRoute::optIFR_Click() {
    FlightRules = "IFR";
}

void SaveRoute::optVFR_Click() {
    FlightRules = "VFR";
}

void SaveRoute::CheckSimFolder() {
    // An empty path counts as invalid. The label stays hidden only while the folder holds
    // scenery.cfg.
    const bool found = !dirFS->Path().empty() && rt::FileExists(dirFS->Path() + "\\scenery.cfg");
    // The caption's CR breaks the line on screen.
    lblInvalidPath->setText(Q("Invalid Path!!\nChoose different path!!"));
    lblInvalidPath->setVisible(!found);
}

// Reads the result of CheckSimFolder through the label's visibility. Each call shows its own
// message, so each add-on export skipped for a bad path reports separately.
bool SaveRoute::SimFolderValid() {
    if (lblInvalidPath->isHidden()) return true;
    gui::MsgBox("Invalid Flight Simulator Path!!", gui::vbOKOnly, kTitle);
    return false;
}

void SaveRoute::cmdDirChange_Click() {
    // Toggles first; the caption set afterwards names the other folder that the next click goes
    // to.
    ProgramFolderShown = !ProgramFolderShown;
    try {
        if (ProgramFolderShown) {
            drvFplan->SetDrive(OwnPlanFolder());
            dirFplan->SetPath(OwnPlanFolder());
            cmdDirChange->setText(kToSimPlans);
            return;
        }
        // The saved plan folder setting of the simulator in use; when it is empty, the Documents
        // folder is shown and the user is asked to pick.
        const std::string& setting = SimIsFsx ? PlanFolderX : PlanFolder2004;
        if (!setting.empty()) {
            drvFplan->SetDrive(setting);
            dirFplan->SetPath(setting);
        } else {
            const std::string documents = StripNulls(GetDocumentsFolder()) + "\\";
            drvFplan->SetDrive(documents);
            dirFplan->SetPath(documents);
            gui::MsgBox(SimIsFsx ? "Choose FS X flight plan directory manually"
                                 : "Choose FS 2004 flight plan directory manually",
                        gui::vbCritical, kTitle);
        }
        cmdDirChange->setText(kToOwnPlans);
    } catch (const std::exception&) {
        // A drive or folder that SetDrive or SetPath cannot show lands here.
        gui::MsgBox("Specified drive not available\rChoose drive and directory manually", gui::vbCritical, kTitle);
    }
}

void SaveRoute::RouteOKButton_Click() {
    const std::string name = rt::FromUnicode(txtFplan->text());
    if (rt::Trim(name).empty()) {
        gui::MsgBox("Please specify file name!", gui::vbExclamation, kTitle);
        return;
    }
    auto ticked = [this](int i) { return chckFormat[static_cast<size_t>(i)]->Value() == 1; };
    // When the name has no dot, find gives npos and the whole name is kept.
    const std::string base = name.substr(0, name.find('.'));
    // The name up to its first dot may be another plan's file: "alpha.v2" saves as alpha.pln.
    if (saveMode_ && ticked(kPlanFile) && !MayReplacePlanFile(dirFplan->Path() + "\\" + base + ".pln"))
        return;
    // In save mode the simulator folder on screen becomes the stored setting.
    if (saveMode_) SimFolder = dirFS->Path();
    PlanFolder = dirFplan->Path() + "\\";
    if (!saveMode_) {
        // .pln is added unless the last four characters already are that, in any case: "Trip.PLN"
        // stays, and "trip" becomes "trip.pln".
        PlanFileName = rt::LCase(rt::Right(name, 4)) == ".pln" ? name : name + ".pln";
        // Clears the current plan first, so the loaded file starts from an empty table.
        NewPlan();
        LoadPlanFile();
        MakeProgramFolderCurrent();
        // Closing deletes this window later, not now: the handler still runs to its end.
        UnloadSaveRoute();
        // The plan panel is shown after loading, in case it was hidden.
        PlanView().SetVisible(PlanControl::pnlFlightplan, true);
    } else {
        // Every output shares the base name and differs only in extension.
        PlanFileName = base + ".pln";
        ExportFileNames[0] = base + ".sbp";
        ExportFileNames[1] = base + ".sfp";
        ExportFileNames[2] = base + ".fpl";
        ExportFileNames[3] = base + ".rte";
        ExportFileNames[4] = base + ".rte";
        ExportFileNames[5] = base + ".rt2";
        // Saved while the lists show the simulator's plan folder: that folder becomes its setting.
        if (!ProgramFolderShown) (SimIsFsx ? PlanFolderX : PlanFolder2004) = PlanFolder;
        std::string failures;
        // An empty text means the writer succeeded; failures are joined with \r into one message.
        auto run = [&failures](const std::string& failure) {
            if (!failure.empty()) failures += (failures.empty() ? "" : "\r") + failure;
        };
        if (ticked(kPlanFile)) run(WritePlanFile());
        if (ticked(kSquawkBoxOld)) run(ExportSquawkBoxOld());
        if (ticked(kSquawkBoxNew)) run(ExportSquawkBox());
        if (ticked(kPmdg737) && SimFolderValid()) run(ExportPmdg737());
        if (ticked(kPmdg747) && SimFolderValid()) run(ExportPmdg747());
        if (ticked(kIvao)) run(ExportIvao());
        if (ticked(kLevelD) && SimFolderValid()) run(ExportLevelD());
        // Refreshed so the files just written appear in the list.
        flFplan->Refresh();
        if (!failures.empty()) {
            // One message for the whole save; the window stays open so that the user can free
            // the space or choose another folder and save again.
            gui::MsgBox(failures, gui::vbCritical, kTitle);
            return;
        }
        UnloadSaveRoute();
    }
    FocusMapOrSkip();
}

// Cancel and Close both only unload; nothing is written.
void SaveRoute::RouteCancelButton_Click() {
    UnloadSaveRoute();
    FocusMapOrSkip();
}

void SaveRoute::cmdClose_Click() {
    UnloadSaveRoute();
    FocusMapOrSkip();
}

// Resets the current folder and the Radar Contact flag, so the next save starts with that box's
// effect off.
void SaveRoute::Form_Unload() {
    MakeProgramFolderCurrent();
    PlanRadarContact = false;
}

// The close request is ignored so Qt does not close the window itself; closing goes through
// cmdClose_Click and UnloadSaveRoute.
void SaveRoute::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdClose_Click();
}

SaveRoute* SaveRouteIfLoaded() {
    return g_window.get();
}

// The mode is set before Form_Load reads it. An existing window is only brought to the top.
void ShowSaveRoute(bool planDialogSaveMode) {
    PlanDialogSaveMode = planDialogSaveMode;
    if (!g_window) {
        g_window = std::make_unique<SaveRoute>();
        // Registers this unload under the window name so the program can close the dialog by name.
        WindowLoaded(kWindowName, [] { UnloadSaveRoute(); });
        g_window->Form_Load();
    }
    gui::ShowOnTop(g_window.get());
}

void UnloadSaveRoute() {
    if (!g_window) return;
    // g_window is emptied first, so SaveRouteIfLoaded returns null during unload and a second call
    // returns at once.
    std::unique_ptr<SaveRoute> w = std::move(g_window);
    w->Form_Unload();
    w->hide();
    ForgetWindow(kWindowName);
    // The unique_ptr gives up ownership, and Qt deletes the widget once control returns to the
    // event loop.
    w.release()->deleteLater();
}

} // namespace nvx
