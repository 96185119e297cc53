/*
 * Binds each repaint layer slot to the function that draws it, and gives the navaid drawer Nav the
 * surface being painted.
 */
#include "render/layer_table.h"

#include "platform/gui/surface.h"
#include "render/layers_airspace.h"
#include "render/layers_areas.h"
#include "render/layers_points.h"
#include "render/layers_route.h"
#include "render/navaid.h"
#include "render/route_line.h"

namespace nvx {

// Slots 13-15 (oceanic tracks, weather) and 26-27 (online networks) stay unbound until the
// online subsystem draws them; the repaint skips them.
void InstallLayers() {
    // This body stores the surface being painted in Nav.objTarget, the Nav object that the aprons,
    // taxiway and airport layers draw through.
    SetNavTargetBody([](gui::Surface& map) { Nav.objTarget = &map; });

    SetLayerBody(kLayerCoastlines, DrawCoastlines);
    SetLayerBody(kLayerUserObjects, DrawUserObjects);
    SetLayerBody(kLayerLatLonGrid, DrawLatLonGrid);
    // DrawAirspaces also rebuilds VisibleZones, the list the violation layer reads when it
    // outlines the zones containing the aircraft.
    SetLayerBody(kLayerAirspaces, DrawAirspaces);
    // Walks RouteZoneHits as the last CheckRouteControlZones left it.
    SetLayerBody(kLayerRouteControlZones, DrawRouteControlZones);
    SetLayerBody(kLayerCompassRose, DrawCompassRose);
    SetLayerBody(kLayerMsaGrid, DrawMsaGrid);
    SetLayerBody(kLayerAprons, DrawAprons);
    SetLayerBody(kLayerTaxiways, DrawTaxiways);
    SetLayerBody(kLayerTaxiwayNames, DrawTaxiwayDesignators);
    SetLayerBody(kLayerAirports, DrawAirports);
    SetLayerBody(kLayerRoute, DrawRoute);
    SetLayerBody(kLayerActiveWaypoint, DrawActiveWaypoint);
    SetLayerBody(kLayerJetAirways, DrawJetAirways);
    SetLayerBody(kLayerVictorAirways, DrawVictorAirways);
    SetLayerBody(kLayerPlanWaypoints, DrawPlanWaypoints);
    SetLayerBody(kLayerVors, DrawVors);
    SetLayerBody(kLayerNdbs, DrawNdbs);
    SetLayerBody(kLayerMarkers, DrawMarkers);
    SetLayerBody(kLayerIntersections, DrawIntersections);
    SetLayerBody(kLayerGpsFixes, DrawGpsFixes);
    SetLayerBody(kLayerUserWaypoints, DrawUserWaypoints);
    SetLayerBody(kLayerDirectTo, DrawDirectToPoint);
    SetLayerBody(kLayerHolding, DrawHoldingPattern);
    SetLayerBody(kLayerTrace, DrawFlightTrace);
    SetLayerBody(kLayerViolation, DrawAirspaceViolation);
}

} // namespace nvx
