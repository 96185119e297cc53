// The Aircraft window: the aircraft types of user\aircraft.nvx listed by name, the fourteen boxes
// of the selected type, New / Edit / Delete, printed type sheets, and the selection of the current
// type. One instance, modeless without owner, above the other windows.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/plan_table.h"
#include "platform/gui/controls.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QAction;

class Aircraft : public QWidget {
  public:
    Aircraft();

    gui::ListBox* AircraftList = nullptr;
    QPushButton *ButtonSelectAC = nullptr, *cmdHelp = nullptr, *cmdCancel = nullptr, *cmdOK = nullptr;
    QLabel* CurrentACLabel = nullptr;
    QLineEdit *ACNameBox = nullptr, *ACMaxFLBox = nullptr, *CruiseFLBox = nullptr, *MaxFuelBox = nullptr,
              *MaxRangeBox = nullptr, *EmptyBox = nullptr, *LoadBox = nullptr, *MaxWeightBox = nullptr,
              *ClimbSpeedBox = nullptr, *ClimbRateBox = nullptr, *CruiseSpeedBox = nullptr, *DescentSpeedBox = nullptr,
              *DescentRateBox = nullptr, *ApproachSpeedBox = nullptr;
    QAction *MenuNew = nullptr, *MenuEdit = nullptr, *MenuDelete = nullptr, *MenuCurrent = nullptr,
            *MenuSelected = nullptr, *MenuAll = nullptr;
    bool AircraftListChanged = false;

    void Form_Load();
    void AircraftList_Click();
    void ButtonSelectAC_Click();
    void ACNameBox_LostFocus();
    void MenuNew_Click();
    void MenuEdit_Click();
    void MenuDelete_Click();
    void MenuCurrent_Click();
    void MenuSelected_Click();
    void MenuAll_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    // The table index of the selected list entry, or -1.
    int32_t SelectedIndex() const;
    void EnableAircraftBoxes(bool on);

  protected:
    bool eventFilter(QObject* watched, class QEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;

  private:
    void BoxChanged(QLineEdit* box);
    void Print(int which); // 0 current, 1 selected, 2 all
    std::array<QLineEdit*, 14> Boxes() const;
    bool showing_ = false;
    // For each entry of the window's table, its position in the aircraft file (-1 for a new one):
    // Cancel gives CurrentAircraft.Id back its place in the file that stays unchanged.
    std::vector<int32_t> filePositions_;
};

// The one Aircraft window: shown (created and loaded first when needed) or brought forward.
void ShowAircraftWindow();
Aircraft* AircraftWindowIfLoaded();
void UnloadAircraftWindow();
// Printed lines of one type sheet (tabs as "\t<column>" marks resolved by the printer code).
void PrintAircraftSheet(const nvx::AircraftType& a);
