// The area layers of the map repaint: land, lakes, coastlines and rivers; the user's own map
// objects; the latitude/longitude grid; the compass rose; the minimum safe altitude numbers.
// RedrawMap calls each once per repaint behind its own gate (the gates stay in the frame); each
// draws on the map picture Map reached through the renderer's map target.
#pragma once

namespace nvx {

// Land and lake polygons of WorldPolygonTable with their outlines, then DrawRivers.
void DrawCoastlines();
// Line shapes of WorldLineTable (rivers and coast-coloured lines); called only by DrawCoastlines.
void DrawRivers();
// The objects of UserObjectTable as GDI polylines and polygons (gate: UserObjectLast >= 0).
void DrawUserObjects();
// 13 parallels and 49 meridians around the map centre, labelled at the right and bottom edges.
void DrawLatLonGrid();
// Twelve dots and bearings 000..330 around the picture centre, turned by MapMagVar.
void DrawCompassRose();
// The minimum safe altitude of each MSA cell whose first corner lies in view.
void DrawMsaGrid();

} // namespace nvx
