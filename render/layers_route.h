// Route, airway and overlay layers of the map repaint: the filed route and its active-waypoint
// mark (layer hooks 12 and 16), the jet and victor airway layers (17, 18), the plan waypoint
// layer (19), the direct-to point (28), the holding pattern (29) and the flight trace with its
// altitude ribbon (30). Each takes no arguments and draws on the map picture Map; RedrawMap
// calls them in its layer order behind its gates. The airway, plan waypoint, direct-to and trace
// bodies also test the gate their own layer states, so a direct call draws what the layer would;
// DrawHoldingPattern draws unconditionally (the repaint tests ShowHoldingPattern).
// Slots 12 and 16 bind DrawRoute and DrawActiveWaypoint of render/route_line.h.
#pragma once

namespace nvx {

// Layer 17: jet airways (MenuJet), dashed, ColorJetAirway; highlight kind 8.
void DrawJetAirways();
// Layer 18: victor airways (MenuVictor), dash-dot-dot, ColorVictorAirway; highlight kind 7.
void DrawVictorAirways();
// Layer 19: symbols and idents of the plan waypoints 1..PlanLastIndex (FlightPlanFiled).
void DrawPlanWaypoints();
// Layer 28: a circle on DirectToPoint unless its latitude is -500.
void DrawDirectToPoint();
// Layer 29: the holding pattern of ProcPoints.
void DrawHoldingPattern();
// Layer 30: trace dots of RecordingSamples and the altitude ribbon (MenuTraceActive or ReplayMode);
// sets TraceRibbonScale (render/redraw_map.h) from the range.
void DrawFlightTrace();

} // namespace nvx
