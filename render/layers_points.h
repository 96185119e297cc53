// Point layers of the map repaint: the airport layer (aprons, taxiways, taxiway designators,
// airports with runways, parking, ILS feathers and symbols), the VOR and NDB layers, and the
// marker, intersection, GPS fix and user waypoint layers. RedrawMap runs them through the layer
// table (render/layer_table.h) in its fixed order; each draws on Map through the shared Nav, which
// the repaint has pointed at Map before. Each function also tests its own gates, so a direct call
// draws exactly what the layer table would; a failing step is passed over and the layer goes on.
#pragma once

#include <cstdint>

namespace nvx {

// The parking position chosen in the parking selection window: its airport's index in
// AirportTable and its index in that airport's parking list. Both -1 (none) at start.
extern int32_t ParkingAirportIndex;
extern int32_t ParkingIndex;

// Slot 9: aprons (R <= 10, menuAirport, ApronCount > 0).
void DrawAprons();
// Slot 32, row 9 continued: taxiways (R <= 10, menuAirport, TaxiCount > 0).
void DrawTaxiways();
// Slot 10: taxiway designators (R < 3, menuAirport).
void DrawTaxiwayDesignators();
// Slot 11: airports with runways, parking positions, ILS feathers, symbols and labels.
void DrawAirports();

// Slot 20: VORs (MenuVOR).
void DrawVors();
// Slot 21: NDBs (MenuNDB).
void DrawNdbs();

// Slot 22: marker beacons (MarkerCount > 0, MenuILS, MapScale >= 14000).
void DrawMarkers();
// Slot 23: intersections (MenuIntersection, MenuVictor or MenuJet).
void DrawIntersections();
// Slot 24: GPS fixes (MenuGPSFix, R < 100).
void DrawGpsFixes();
// Slot 25: user waypoints (MenuUserWP; the points only while R < 150).
void DrawUserWaypoints();

} // namespace nvx
