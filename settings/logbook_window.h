// The logbook window frmLogbook: the flights of the logbook with the details of the chosen one
// and the total flight time; deletes flights (the file is rewritten when the window closes) and
// prints the logbook, 30 flights a page. Opened modeless from the map window's logbook command.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "settings/logbook.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace nvx {

// LandingMinute - TakeoffMinute, one day added across midnight UTC. Wide enough for any two
// minutes a file can hold.
int64_t EnrouteMinutes(const LogbookEntry& e);

class frmLogbook : public QWidget {
  public:
    frmLogbook();
    gui::Grid* grdLogbook = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QLabel *lblFlightNo = nullptr, *lblTailNo = nullptr, *lblAirline = nullptr, *lblAircraft = nullptr;
    QLabel *lblFOBTakeoff = nullptr, *lblFOBLanding = nullptr, *lblFuelUsed = nullptr,
           *lblAverageFuel = nullptr;
    QLabel *lblDistance = nullptr, *lblATE = nullptr, *lblMaxAlt = nullptr, *lblAverageGS = nullptr;
    gui::ListBox* lstLogWP = nullptr;
    QLabel *lblDeparture = nullptr, *lblDestination = nullptr, *lblTotalFlightTime = nullptr;
    QPushButton *cmdClose = nullptr, *cmdDelete = nullptr, *cmdPrintLogBook = nullptr;

    std::vector<LogbookEntry> LogEntries;
    int32_t LogCount = 0;
    bool LogChanged = false;
    int64_t TotalMinutes = 0; // wide: the sum of any file's flights fits

    void Form_Load();
    void LoadLogbook();
    void FillLogbookGrid();
    void ShowTotalFlightTime();
    void ShowFlightDetails();
    void cmdDelete_Click();
    void cmdPrintLogBook_Click();
    void cmdClose_Click();
    // Rewrites the logbook after a deletion, with the flights AutoLog kept; "" when done or
    // nothing changed, else the file's name and the reason (the changes stay for another try).
    std::string WriteChanges();
    // WriteChanges; false, after a message naming the file and the reason, when it could not.
    bool Form_Unload();

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    void FixWidths();
    void PrintPageHead(gui::Surface& p);
    int32_t loadedFromFile_ = 0; // entries the file held when the window loaded
    bool showingDetails_ = false;
};

// "Logbook is still empty!" when the logbook is missing or empty, else shows the window.
void ShowLogbookWindow();
frmLogbook* LogbookWindowIfLoaded();
// Closes the window; it stays open when its save fails.
void UnloadLogbookWindow();
// nvx's end: the open window's deletions, or else the flights AutoLog kept, go into the logbook;
// while that fails the user may remove the cause and retry, or end without them.
void WriteLogbookAtProgramEnd();

} // namespace nvx
