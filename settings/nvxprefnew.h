// The options window NvxPrefnew: one window object for the whole run, shown modeless and
// topmost from the map window's Options command. There is no OK or Cancel: every control writes
// its setting global the moment it changes (nvx.ini is written when the map window closes), and
// the controls that change the picture repaint the map. Close applies a change of simulator.
// Pages "Colors" (colour boxes, undo ring, Restore, schemes), "Display", "Flight", "Flight Plan".
#pragma once

#include <QAbstractSpinBox>
#include <QFrame>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/controls.h"
#include "platform/gui/file_lists.h"
#include "platform/gui/updown.h"
#include "settings/colour_table.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace nvx {

// One colour box: a bordered square whose background shows a colour; a click raises Click.
class ColourBox : public QFrame {
  public:
    explicit ColourBox(QWidget* parent = nullptr);
    int32_t BackColor() const { return colour_; }
    void SetBackColor(int32_t colour);
    std::function<void()> Click;

  protected:
    void mousePressEvent(class QMouseEvent* e) override;

  private:
    int32_t colour_ = 0;
};

// The up-down beside the maximum display altitude: only its arrows count, not its value.
class ArrowUpDown : public QAbstractSpinBox {
  public:
    explicit ArrowUpDown(QWidget* parent = nullptr);
    void stepBy(int steps) override;
    std::function<void()> DownClick, UpClick;

  protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

extern bool SimIsFsxAtOpen;
extern std::string DatabaseFolderAtOpen;

class NvxPrefnew : public QWidget {
  public:
    NvxPrefnew();

    QTabWidget* SSTab1 = nullptr;
    QPushButton *cmdRestore = nullptr, *cmdUndo = nullptr, *ButtonHelp = nullptr, *ButtonExit = nullptr;

    // Colors
    std::array<ColourBox*, kColourCodes> ColourBoxes{}; // index code - 1
    gui::ListBox* lstColor = nullptr;
    std::array<int32_t, 10> UndoColors{};
    std::array<int32_t, 10> UndoCodes{};
    int16_t UndoIndex = -1;
    std::array<int32_t, kRestoredCodes> ColorsAtOpen{};

    // Display
    QGroupBox* SSFrame1 = nullptr;
    std::array<QRadioButton*, 4> OptionLine{};
    gui::CheckBox *chckDecSec = nullptr, *chckDistArc = nullptr, *chckDirectConnect = nullptr;
    QRadioButton *optSmall = nullptr, *optLarge = nullptr, *optAGL = nullptr, *optAlt = nullptr;
    QLabel* lblTraceAlt = nullptr;
    ArrowUpDown* updnTraceAlt = nullptr;
    QRadioButton *optLandFill = nullptr, *optLandNoFill = nullptr, *optFS2004 = nullptr, *OptFSX = nullptr;

    // Flight
    QLabel *DEFDistBox = nullptr, *FAFDistBox = nullptr, *SecLBox = nullptr, *SecWBox = nullptr;
    gui::UpDown *updnDistDEF = nullptr, *updnDistFF = nullptr, *updnSecL = nullptr, *updnSecW = nullptr;
    gui::CheckBox* chckGC = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 4> optFuelType{};
    QLineEdit* txtOnlUserCallsign = nullptr;
    gui::CheckBox *chkAutoDL = nullptr, *chkManualDL = nullptr;
    QLabel *lblDownLoad = nullptr, *lblDLIntval = nullptr;
    gui::UpDown* updnDLIntval = nullptr;
    gui::CheckBox* chckMouseZoom = nullptr;
    QLabel* lblMouseZoom = nullptr;

    // Flight Plan
    gui::ComboBox* drvFPSetting = nullptr;
    gui::DirListBox* dirFPSetting = nullptr;
    QRadioButton *optSquawkBox = nullptr, *optIvao = nullptr;
    QLabel *lblSquawkBox = nullptr, *lblIvao = nullptr, *lblUserInfo = nullptr;

    void Form_Load();
    void SetDefaultPlanFolders();
    void ApplyMapBackColor();

    void OptionLine_Click(int index);
    void chckDecSec_Click();
    void chckDistArc_Click();
    void chckDirectConnect_Click();
    void optSmall_Click();
    void optLarge_Click();
    void optAGL_Click();
    void optAlt_Click();
    void updnTraceAlt_DownClick();
    void updnTraceAlt_UpClick();
    void optLandFill_Click();
    void optLandNoFill_Click();
    void optFS2004_Click();
    void OptFSX_Click();
    void chckGC_Click();
    void optFuelType_Click(int index);
    void txtOnlUserCallsign_Change();
    void chkAutoDL_Click();
    void chkManualDL_Click();
    void updnDLIntval_Change();
    void chckMouseZoom_Click();
    void drvFPSetting_Change();
    void dirFPSetting_Change();
    void optSquawkBox_Click();
    void optIvao_Click();
    void ButtonExit_Click();
    void ButtonHelp_Click();
    void SSTab1_Click();

    // Colors page
    void ColourBox_Click(int code);
    void cmdUndo_Click();
    void cmdRestore_Click();
    void lstColor_Click();
    // Setting code := colour, and its box shows it.
    void SetColour(int code, int32_t colour);

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    void BuildColorsPage(QWidget* page);
    void FillSchemeList();
    void SetDownloadControlsEnabled(bool on);
    bool loading_ = false;
};

// The map window's pictures and labels beyond Map that take the background colour (its profile
// picture and replay labels); the map window installs it.
extern std::function<void(int32_t colour)> ApplyBackColorToMapExtras;

NvxPrefnew& OptionsWindow(); // the window object, created on first use
bool OptionsWindowOpen();
// Shows the dialog: a closed one runs its opening steps, an open one is brought forward.
void ShowNvxPrefnew();
void CloseNvxPrefnew();

} // namespace nvx
