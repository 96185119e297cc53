// The parking position picker frmSelParking: lists the airports within 3 NM of the aircraft and
// the parking positions of the one chosen; a click on a position leaves it in ParkingAirportIndex
// and ParkingIndex (render/layers_points.h), which the map repaint draws highlighted. Loaded anew
// at every opening (the map window's parking menu entry and button).
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

#include "platform/gui/controls.h"

class QGroupBox;
class QPushButton;

// "Gate A 12  Gate Medium": name, number, two blanks, type; unknown codes give empty names.
std::string ParkingItemText(int32_t airportIndex, int32_t parkingIndex);

class frmSelParking : public QWidget {
  public:
    frmSelParking();
    ~frmSelParking() override;

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    gui::ListBox* lstAirport = nullptr;
    gui::ListBox* lstParking = nullptr;
    QPushButton *cmdCancel = nullptr, *cmdOK = nullptr;

    // False when no airport lies near the aircraft: the message was shown and the window closed.
    bool Form_Load();
    void lstAirport_Click();
    void FillParkingList(int32_t airport);
    void lstParking_Click();
    void lstParking_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();

  protected:
    void closeEvent(class QCloseEvent* e) override;
};

frmSelParking* ParkingPickerIfLoaded();
// Loads the picker and shows it, not modal; nothing opens when no airport is near.
void ShowFrmSelParking();
void UnloadFrmSelParking();
