// The Fuel window: the fuel figures of the filed plan with the current aircraft (fuel_calc.h) in
// one of four units, the alternate airport, and a print of the window itself. One instance,
// modeless without owner, above the other windows; the figures are computed when it loads.
#pragma once

#include <QWidget>

#include <array>

#include "planning/fuel_calc.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Fuel : public QWidget {
  public:
    Fuel();

    QGroupBox *FuelCalcFrame = nullptr, *AltAFrame = nullptr;
    QLabel *ClimbFuelLabel = nullptr, *ClimbFuelBox = nullptr, *CruiseFuelLabel = nullptr, *CruiseFuelBox = nullptr,
           *DescentFuelLabel = nullptr, *DescentFuelBox = nullptr, *ApproachFuelLabel = nullptr, *ApproachFuelBox = nullptr,
           *ContFuelLabel = nullptr, *ContFuelBox = nullptr, *HoldFuelLabel = nullptr, *HoldFuelBox = nullptr,
           *AltFuelLabel = nullptr, *AltFuelBox = nullptr, *TripFuelLabel = nullptr, *TotVFRLabel = nullptr,
           *VFRStop = nullptr, *TotIFRLabel = nullptr, *IFRStop = nullptr, *AltAirLabel = nullptr,
           *AltAirDistLabel = nullptr, *AltAirCourseLabel = nullptr, *Warning = nullptr;
    std::array<QRadioButton*, 4> optFuelType{};
    QPushButton *ButtonExit = nullptr, *ButtonPrint = nullptr;

    nvx::FuelReport Figures;
    int Unit = 0;

    void Form_Load();
    void optFuelType_Click(int index);
    void ShowFuelFigures();
    void ButtonPrint_Click();
    void ButtonExit_Click();

  protected:
    void closeEvent(class QCloseEvent* e) override;
};

// cmdFuel / MenuFuel: refuses without a filed plan (the button also with fewer than four table
// rows) or without the values the figures divide by; else shows the window.
void ShowFuelWindow(bool fromButton);
Fuel* FuelWindowIfLoaded();
void UnloadFuelWindow();
