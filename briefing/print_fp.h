// The flight plan printing window PrintFP and its printout: the print run, the printer set-up,
// the first-page heading and the sections of the printed plan (airports, climb/cruise/descent,
// fuel, alternate, frequencies, waypoint list, control zones). All output goes to gui::Printer()
// in a user scale of 7500 x 10620 units over the printable area.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

#include "platform/gui/controls.h"

class QGroupBox;
class QPushButton;

namespace gui {
class Surface;
}
namespace nvx {
struct NearestVor;
}

class PrintFP : public QWidget {
  public:
    PrintFP();
    ~PrintFP() override;

    QGroupBox* SSFrame1 = nullptr;
    gui::CheckBox* chckGFI = nullptr;
    gui::CheckBox* chckWPList = nullptr;
    gui::CheckBox* chckCtrz = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;

    // y of the top rule of the box being printed.
    int32_t BoxTopY = 0;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    void InitializePrinter();
    void PrintHeading();
    void PrintGeneralInformation();
    void PrintDepartureAirport();
    void PrintDestinationAirport();
    void PrintAlternate();
    void PrintFrequencies(int32_t& airportIndex);
    void PrintControlZones();
    void PrintTOCTOD();
    void PrintFuel();
    void PrintWaypointList();
    void PrintRoutePages();
    // The printed route wording of one runway end.
    void GetNearestDepVOR(float lat, float lon);
    void DescribeDeparture(const std::string& designator, float lat, float lon, float heading);
    void DescribeArrival(const std::string& designator, float lat, float lon, float heading,
                         const std::string& ils);

    // Nearest VOR of the last search.
    std::string NearestVorIdent;
    float NearestVorLat = 0, NearestVorLon = 0, NearestVorDistance = 0, NearestVorRadial = 0;

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    void KeepNearestVor(const nvx::NearestVor& v);
    // Kept from the departure frequency list to the arrival list of the same run.
    int16_t frequencyListTop_ = 0;
};

// Printout helpers shared by the sections.
namespace printout {
// "Dep Name(DEP) to Dest Name(DST)".
std::string RouteLine();
// A rule from the current position, 6510 units long; the position ends at its end point.
void Rule(gui::Surface& p);
// Title, five blanks, the route line in size 12 (size stays 12).
void TitleBlock(gui::Surface& p);
// Rule, heading in size 11, then size 10 and 50 units lower, x at 510.
void SectionHeading(gui::Surface& p, const std::string& heading);
// Closes a box opened at page y `top`: the rule at the current y, and the two side lines from `top`
// down to it.
void CloseBox(gui::Surface& p, int32_t top);
} // namespace printout

PrintFP* PrintFPIfLoaded();
// Creates (and loads) the window on first use and shows it modeless.
void ShowPrintFP();
void UnloadPrintFP();
