// The filed route on the map picture Map and the plan totals under the map.
// DrawRoute / DrawActiveWaypoint are repaint layer hooks 12 and 16; DrawRouteSegment is the
// segment primitive of the route and the airway layers; ShowRouteTotals is called by the plan
// recomputation after every change of the legs. No error handling of their own: failures go to
// the caller (inside the repaint, its continue-on-error).
#pragma once

namespace nvx {

class MapProjector;

// The route line through all plan waypoints (first and last leg thin dash-dot), and the legs into
// the chosen runway end when ApproachRunwaySet. Leaves the pen as it found it.
void DrawRoute();
// The final-approach line and the arrival turn into the chosen runway end.
void DrawRouteLegs();
// One segment on Map with the current pen: a straight line up to 16 NM, else 16 NM great-circle
// pieces. Ends with the current point on point 2.
void DrawRouteSegment(float lat1, float lon1, float lat2, float lon2, float distanceNm);
// The same with the view's projection made once by a layer that draws many segments.
void DrawRouteSegment(const MapProjector& project, float lat1, float lon1, float lat2, float lon2,
                      float distanceNm);
// A straight line on Map between two positions with the current pen, in two parts where it
// crosses the meridian where the map folds its longitudes. Ends with the current point on point 2.
void DrawStraightLine(float lat1, float lon1, float lat2, float lon2);
// The circle around PlanWaypoints(ActiveWaypointIndex), below 1000 NM range.
void DrawActiveWaypoint();
// Running rounded sums of LegDistance and LegTime into RouteTotalDistance / RouteTotalTime and
// the captions of TotDistanceBox and TotTimeBox.
void ShowRouteTotals();

} // namespace nvx
