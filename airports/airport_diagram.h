// Airport diagrams: one flat projection around a centre (layout units per degree of latitude) and
// the drawing of aprons, taxiways, runways and parking positions, on a picture of 3500 x 3500 user
// units or on the printed page. Used by the airport information window APPrev (one airport) and
// the runway window NvxLay (departure and destination), on screen and on paper.
#pragma once

#include <cstdint>

namespace gui {
class Surface;
}

namespace nvx {

// Layout units per degree of latitude that the windows start with.
inline constexpr int32_t kDiagramStartZoom = 56000;
inline constexpr int32_t kDiagramZoomStep = 14000;
// Metres per degree of latitude used for every diagram length.
inline constexpr double kMetresPerDegree = 111130.556;

// y = floor((centre - lat) * zoom + yOffset): north of the centre is smaller.
float DiagramY(float lat, float centreLat, int32_t zoom, float yOffset = 1750);
// x = floor(xOffset - (centreLon - lon) * cos(centreLat) * zoom); longitudes are not wrapped.
float DiagramX(float lon, float centreLat, float centreLon, int32_t zoom, float xOffset = 1750);
// A length in feet as diagram units: whole metres, then metres * zoom / kMetresPerDegree.
double FeetToDiagramUnits(double feet, int32_t zoom);
// A user-unit position on the surface as a device pixel (rounded half to even).
int32_t UnitsToPixelX(const gui::Surface& s, double x);
int32_t UnitsToPixelY(const gui::Surface& s, double y);

// Centre of the bounding box of the airport's runway centres. An airport without runways is
// centred on its reference point.
struct DiagramCentre {
    float Lat = 0;
    float Lon = 0;
};
DiagramCentre RunwayBoxCentre(int32_t airportIndex);

// One screen diagram: the picture, its centre and zoom, and the picture whose scale turns units
// into pixels for the polygon calls (the runway window converts with its departure picture).
struct ScreenDiagram {
    gui::Surface* Picture = nullptr;
    gui::Surface* PixelScale = nullptr;
    float CentreLat = 0;
    float CentreLon = 0;
    int32_t Zoom = kDiagramStartZoom;
};

// Taxiway centre lines whose start lies within 0.5 degree of the centre, in ColorRunway.
void DrawDiagramTaxiways(const ScreenDiagram& d);
// Apron polygons whose first vertex lies within 0.08 degree, ColorTaxiway filled.
void DrawDiagramAprons(const ScreenDiagram& d);
// Every runway of the airport through Nav.DrawAsRwy, 250 ft wide; outline in outlineColor.
// setFillStyle: the runway window sets Nav's fill style to 1 first.
void DrawDiagramRunways(const ScreenDiagram& d, int32_t airportIndex, int32_t outlineColor, bool setFillStyle);
// Parking positions as 2-pixel dots in ColorParking; the line width is restored.
void DrawDiagramParking(const ScreenDiagram& d, int32_t airportIndex);

// One printed diagram on the page (page units, the printer already scaled).
struct PrintedDiagram {
    gui::Surface* Page = nullptr;
    float CentreLat = 0;
    float CentreLon = 0;
    int32_t Zoom = kDiagramStartZoom;
    float XOffset = 1750;
    float YOffset = 1750;
    float TaxiFilterDeg = 0.05f;
    float MaxX = 3500; // polygon vertices beyond are pulled back to it
    float MaxY = 3500;
};

// One runway filled in ColorRunway, width 3 % of its length.
void PrintDiagramRunway(const PrintedDiagram& d, float lat, float lon, float headingDeg, int32_t lengthFt);
void PrintDiagramTaxiways(const PrintedDiagram& d);
void PrintDiagramAprons(const PrintedDiagram& d);
// A circle of radius 10 page units with the printer's current colours and fill.
void PrintParkingMark(const PrintedDiagram& d, float lat, float lon);

} // namespace nvx
