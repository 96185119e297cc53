// The airport finder NvxLL: one instance, created on first use, shown modeless and kept above the
// other windows. The user finds an airport with the search cascade (airport_cascade.h) and Select
// uses it in one of three modes the opener chooses before the first touch:
// - plan mode (AirportListPlanMode, map window's airport button): departure or destination;
// - go-to mode (map window's menu): the aircraft and the map centre move to the airport;
// - start-up mode (AirportListStartup, start window or the map's failed start-up connection):
//   as go-to mode, but the close button reads "Exit" and ends the program.
#pragma once

#include <QWidget>

#include <memory>

#include "airports/airport_cascade.h"
#include "platform/gui/controls.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// True while the finder picks the plan's departure or destination; cleared by "Close".
extern bool AirportListPlanMode;

class NvxLL : public QWidget {
  public:
    NvxLL();
    ~NvxLL() override;

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtICAO = nullptr;
    QLabel *lblRegion = nullptr, *lblCountry = nullptr, *lblState = nullptr, *lblCity = nullptr;
    gui::ComboBox *cmbRegion = nullptr, *cmbCountry = nullptr, *cmbState = nullptr, *cmbCity = nullptr;
    QLabel* lblAirport = nullptr;
    gui::ListBox* lstAirport = nullptr;
    QRadioButton *optDepart = nullptr, *optDestination = nullptr;
    QLabel* Label1 = nullptr;
    gui::CheckBox *chckAPOnly = nullptr, *chckICAO = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr; // "Exit" in start-up mode, else "Close"
    QLabel* WaitLabel = nullptr;

    nvx::AirportCascade& Cascade() { return *cascade_; }

    void Form_Load();
    void Form_Unload();
    // Key codes as the original's KeyPress: 13 (Enter) runs the identifier search.
    void Form_KeyPress(int KeyAscii);
    void cmdSearch_Click();
    void chckAPOnly_Click();
    void chckICAO_Click();
    void lstAirport_DblClick();
    void cmdSelect_Click();
    void cmdClose_Click();
    // Moves the aircraft and the map centre to the chosen airport and unloads the finder.
    void GotoAirport();

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    // The list text of an airport in the form "ICAO" asks for; nullopt when the identifier-only
    // form leaves it out (identifier not beginning with a character of code 48 or above).
    std::optional<std::string> ItemText(int32_t airportIndex) const;
    // The text GotoAirport compares: the same form, without the leaving-out rule.
    std::string MatchText(int32_t airportIndex) const;
    std::unique_ptr<nvx::AirportCascade> cascade_;
};

NvxLL& AirportFinder();
NvxLL* AirportFinderIfLoaded();
// Shows the finder, not modal (creating and loading it first when needed).
void ShowNvxLL();
// Shows the finder in plan mode with only the departure option (the map window's airport button).
void ShowNvxLLForPlan();
// Runs the unload handling when loaded; nothing otherwise.
void UnloadNvxLL();
