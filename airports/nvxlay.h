// The runway window NvxLay of the filed plan: departure and destination diagrams side by side
// (airport_diagram.h), below them the approach profile of the destination runway end chosen in
// ComboRwy, and one printed page with all three. One instance, created on first use, shown
// modeless and kept above the other windows; the map window's layout command opens it.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "core/approach_aids.h"
#include "platform/gui/controls.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace nvx {
struct ApproachInputs;
}

class NvxLay : public QWidget {
  public:
    NvxLay();
    ~NvxLay() override;

    QGroupBox* DepFrame = nullptr;
    gui::PictureBox* DepLayout = nullptr;
    QGroupBox* DestFrame = nullptr;
    gui::PictureBox* DestLay = nullptr;
    QRadioButton *OptionZoomDep = nullptr, *OptionZoomDestination = nullptr;
    QGroupBox* AppFrame = nullptr;
    gui::PictureBox* AppBox = nullptr;
    gui::ComboBox* ComboRwy = nullptr;
    QPushButton *ButtonPrint = nullptr, *ButtonHelp = nullptr, *ButtonExit = nullptr;

    // --- window variables -------------------------------------------------------------------
    int32_t DepZoom = 0, DestZoom = 0;
    float DepCenterLat = 0, DepCenterLon = 0;
    float DestCenterLat = 0, DestCenterLon = 0;
    int32_t ApproachRunwayIndex = 0;
    std::string ApproachRunwayDesignator;
    float ApproachRunwayLat = 0, ApproachRunwayLon = 0;
    float FinalCourse = 0;
    int32_t RunwayElevation = 0;
    int16_t RunwayLength = 0;
    nvx::RunwayIlsInfo ApproachIls;
    nvx::ApproachNdb ApproachNdb;
    nvx::ApproachMarkers ApproachMarkers;
    float NdbDistance = 0;
    bool VorFound = false;
    float VorLat = 0, VorLon = 0;
    std::string VorIdent;
    float VorDme = 0;
    float ThresholdLat = 0, ThresholdLon = 0;
    int32_t PrintTop = 0, PrintLeft = 0, PrintRight = 0, PrintApproachTop = 0, PrintApproachBottom = 0;

    void Form_Load();
    // Virtual-key codes: 107/187/34 zoom in, 109/189/33 zoom out the diagram chosen for zooming.
    void Form_KeyDown(int KeyCode);
    void ComboRwy_Click();
    void ButtonPrint_Click();
    void ButtonHelp_Click();
    void ButtonExit_Click();

    // Diagrams (nvxlay.cpp).
    void DrawDepAirport();
    void DrawDestAirport();

    // Approach view (approach_view.cpp).
    void DrawApproach();
    void DrawRwySymbol();
    void DrawLines();
    void GetNDBDistance();
    void GetVORLatLon();
    void DrawMarker(float x, float y);
    void DrawNDB(float x, float y);
    int32_t ConvX2Pixel(float length) const;
    int32_t ConvY2Pixel(float length) const;

    // Printed page (nvxlay_print.cpp).
    void PrintRwy();
    void PrintLines();
    void PrintMarker(float x, float y);
    void PrintNDB(float x, float y);

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    void DrawDiagram(bool departure);
    void PrintSymbol(float x, float y, float halfWidth, float foot, float mast, int16_t fill);
    // What the screen view and the printed page draw the profile from (approach_view.cpp).
    nvx::ApproachInputs ProfileInputs() const;
};

NvxLay& RunwayWindow();
NvxLay* RunwayWindowIfLoaded();
// Shows the window, not modal (creating and loading it first when needed).
void ShowNvxLay();
void UnloadNvxLay();
