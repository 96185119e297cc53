// The briefing window: departure or arrival view of the filed plan for a runway end picked from
// a list, with the one-sentence instruction, a keyboard zoom shared by both views, and buttons to
// switch the view, print and close. One instance, modeless without owner, topmost.
#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

#include "briefing/route_wording.h"

namespace gui {
class PictureBox;
}
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmSID : public QWidget {
  public:
    frmSID();
    ~frmSID() override;

    QGroupBox* SIDFrame = nullptr;
    gui::PictureBox* SIDMap = nullptr;
    QLabel* lblMessage = nullptr;
    QListWidget* lstRwy = nullptr;
    QPushButton *cmdSIDSTAR = nullptr, *cmdPrint = nullptr, *cmdExit = nullptr;

    int16_t BriefMapScale = 10000;
    bool BriefMode = true;
    float BriefingRunwayLat = 0;
    float BriefingRunwayLon = 0;
    std::string BriefingRunwayDesignator;
    std::string BriefingRunwayIlsIdent;
    float BriefingRunwayHeading = 0;
    int16_t BriefingRunwayIndex = 0;
    int16_t DepartureRunwayItem = 0;
    int16_t ArrivalRunwayItem = 0;
    std::string DepartureBriefText;
    std::string ArrivalBriefText;
    bool RunwayChosen = false; // false when the airport has no runway to brief

    void Form_Load();
    void FillBriefingRunways(int32_t airportIndex);
    void ShowDeparture();
    void ShowArrival();
    void BriefDeparture(const std::string& designator, float lat, float lon, float heading, bool draw);
    void BriefArrival(const std::string& ilsIdent, const std::string& designator, float lat, float lon,
                      float heading, bool draw);
    void cmdSIDSTAR_Click();
    void lstRwy_Click();
    // keyCode: the Windows virtual key (107/187/34 zoom in, 109/189/33 zoom out); the window sees
    // every key before its controls, whatever the shift state.
    void Form_KeyDown(int keyCode);
    void cmdPrint_Click();
    void cmdExit_Click();

    // The decision and turn the last drawn wording computed, for the route lines over the map:
    // straight (on track / straight in) with an all-zero turn, or the turn to fly.
    nvx::TurnGeometry DepartureTurn, ArrivalTurn;
    bool DepartureStraight = true, ArrivalStraight = true;

    // One end of a runway of the airport by its list item (2r primary, 2r + 1 secondary end);
    // nullopt when the airport has no runways (the item is clamped to the list).
    using RunwayEnd = nvx::RunwayEnd;
    static std::optional<RunwayEnd> RunwayEndOf(int32_t airportIndex, int item);

    // Area map on SIDMap (brief_map.cpp); Nav must point at SIDMap.
    void DrawDepartureMap();
    void DrawArrivalMap();
    void DrawDepartureRunway(float lat, float lon, float heading, int16_t length);
    void DrawArrivalRunway(float lat, float lon, float heading, int16_t length);
    // Route lines over the area map (brief_route_lines.cpp): the decision and the turn as the
    // wording computed them on screen, recomputed from the saved runway items on the page.
    void DrawDepartureRoute(const nvx::TurnGeometry& turn, bool straight);
    void DrawArrivalRoute(const nvx::TurnGeometry& turn, bool straight);
    void PrintDepartureRoute();
    void PrintArrivalRoute();
    // Printed area maps (brief_print_maps.cpp). PrintBriefingMaps draws both maps with their
    // routes, each clipped to its own frame.
    float BriefMapCenterLat = 0;
    float BriefMapCenterLon = 0;
    void PrintDepartureMap();
    void PrintArrivalMap();
    void PrintAreaPolygon(float lat, float lon, float heading, float lengthFt, double xOffset, double yOffset);
    void PrintBriefingMaps();

  private:
    void ChooseRunwayEnd(int32_t airportIndex, int item);
    void ShowCurrentView();
};

namespace nvx {
// Shows the briefing window (loading it first), or brings the loaded one forward.
void ShowBriefingWindow();
frmSID* BriefingWindowIfLoaded();
void UnloadBriefingWindow();
void InstallBriefingWindowHooks();
} // namespace nvx
