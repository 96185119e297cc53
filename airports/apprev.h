// The airport information window APPrev: one instance, created on first use, shown modeless and
// kept above the other windows (the map window's airport preview button and menu open it). The
// user finds an airport with the search cascade (airport_cascade.h); a click in the airport list
// shows its name, reference point, diagram (airport_diagram.h) and three grids: runway ends,
// frequencies and parking positions. Print puts the information and parking sheets on paper.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "airports/airport_cascade.h"
#include "platform/gui/controls.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A name table's text, or "" for a code the table does not hold (scenery may carry new codes).
template <class Table> std::string NameOrEmpty(const Table& table, long long code) {
    if (code < 0 || static_cast<size_t>(code) >= Table::size()) return {};
    return table[code];
}

class APPrev : public QWidget {
  public:
    APPrev();
    ~APPrev() override;

    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtICAO = nullptr;
    QLabel *lblRegion = nullptr, *lblCountry = nullptr, *lblState = nullptr, *lblCity = nullptr;
    gui::ComboBox *cmbRegion = nullptr, *cmbCountry = nullptr, *cmbState = nullptr, *cmbCity = nullptr;
    gui::ListBox* lstAirport = nullptr;
    gui::PictureBox* picLayout = nullptr;
    QLabel* lblTrueNorth = nullptr;
    QLabel *lblAPName = nullptr, *lblARP = nullptr;
    gui::Grid *grdRunways = nullptr, *grdFrequency = nullptr, *grdParking = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    gui::CheckBox *chckAPInfo = nullptr, *chckParkPos = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;

    int32_t ShownAirportIndex = 0;
    int32_t DiagramZoom = 0;
    float DiagramCenterLat = 0;
    float DiagramCenterLon = 0;

    nvx::AirportCascade& Cascade() { return *cascade_; }

    void Form_Load();
    // Key codes as the original's KeyDown: 13 search, 107/187/34 zoom in, 109/189/33 zoom out.
    void Form_KeyDown(int KeyCode);
    void lstAirport_Click();
    void ShowAirport();
    void FillFrequencyGrid();
    void FillParkingGrid();
    void FillRunwayGrid();
    void DrawAirport();
    void cmdPrint_Click();
    void cmdClose_Click();

    // The printed sheets of cmdPrint (apprev_print.cpp).
    void PrintInformationPage();
    void PrintParkingPage();

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    std::unique_ptr<nvx::AirportCascade> cascade_;
};

APPrev& AirportInformation();
APPrev* AirportInformationIfLoaded();
// Shows the window, not modal (creating and loading it first when needed).
void ShowAPPrev();
void UnloadAPPrev();
