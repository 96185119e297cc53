// Binding of the map layers to the repaint. RedrawMap runs slots 1..31 in order, each behind the
// gate of its row (the gates live in the repaint); a slot without a body is skipped. Slot 32 is
// the second action of row 9 (taxiways after aprons). render/install_layers.cpp fills the table.
#pragma once

namespace gui {
class Surface;
}

namespace nvx {

enum LayerSlot : int {
    kLayerCoastlines = 1,        // MenuCoastlines
    kLayerUserObjects = 2,       // UserObjectCount >= 0
    kLayerLatLonGrid = 3,        // MenuLatLong
    kLayerAirspaces = 4,         // no gate
    kLayerRouteControlZones = 5, // body loops DrawControlZone over RouteZoneHits 1..RouteZoneHitCount
    kLayerStatusPanels = 6,      // the repaint's own
    kLayerCompassRose = 7,       // MenuCompass
    kLayerMsaGrid = 8,           // R <= 300, MenuMSA
    kLayerAprons = 9,            // R <= 10, menuAirport, ApronCount > 0
    kLayerTaxiwayNames = 10,     // R < 3, menuAirport
    kLayerAirports = 11,         // menuAirport
    kLayerRoute = 12,            // FlightPlanFiled
    kLayerNatTracks = 13,        // NatTracksShown
    kLayerPacotTracks = 14,      // PacotTracksShown
    kLayerWeather = 15,          // WeatherShown
    kLayerActiveWaypoint = 16,   // SimConnected, FlightPlanFiled
    kLayerJetAirways = 17,       // MenuJet
    kLayerVictorAirways = 18,    // MenuVictor
    kLayerPlanWaypoints = 19,    // FlightPlanFiled
    kLayerVors = 20,             // MenuVOR
    kLayerNdbs = 21,             // MenuNDB
    kLayerMarkers = 22,          // MarkerCount > 0, MenuILS, MapScale >= 14000
    kLayerIntersections = 23,    // MenuIntersection or MenuVictor or MenuJet
    kLayerGpsFixes = 24,         // MenuGPSFix, R < 100
    kLayerUserWaypoints = 25,    // MenuUserWP (the body keeps its own R < 150 for the points)
    kLayerIvaoAtc = 26,          // ShowIvaoAirspace
    kLayerVatsimAtc = 27,        // ShowVatsimAirspace
    kLayerDirectTo = 28,         // DirectToPoint latitude <> -500
    kLayerHolding = 29,          // ShowHoldingPattern
    kLayerTrace = 30,            // MenuTraceActive or ReplayMode
    kLayerViolation = 31,        // SimConnected, R <= 100, MenuCtrz, MenuViolation
    kLayerTaxiways = 32,         // row 9 continued: TaxiCount > 0
    kLayerSlotLast = 32,
};

using LayerBody = void (*)();
// Binds (or with nullptr unbinds) a slot; slot 6 is the repaint's own and cannot be bound.
// Other slot numbers: rt::Error 9.
void SetLayerBody(int slot, LayerBody draw);
LayerBody GetLayerBody(int slot);
void ClearLayerBodies();

// Step 6 of the repaint: points the shared symbol object Nav at Map.
using NavTargetBody = void (*)(gui::Surface& map);
void SetNavTargetBody(NavTargetBody pointAt);
NavTargetBody GetNavTargetBody();

// Fills the table from the layer units (render/install_layers.cpp); the map window calls it once
// when it loads.
void InstallLayers();

} // namespace nvx
