// The full repaint of the navigation map, RedrawMap, and the view window it leaves for the layers
// and for the rest of the program until the next repaint. Called by every command that changes
// what the map shows; runs on the UI thread and never lets a failure reach its caller.
#pragma once

#include <cstdint>

#include "core/state/map_view.h"

namespace nvx {

// View window: the edges of Map in degrees widened by 0.5 (north/south capped at +-90).
extern float ViewNorth;
extern float ViewSouth;
extern float ViewWest;
extern float ViewEast;
// CrossesDateLine(ViewWest, ViewEast): the window straddles the 180 degree meridian.
extern bool ViewCrossesDateLine;
// Scratch result of a layer's longitude test for the object in hand.
extern bool InView;

// Feet of altitude per map unit of trace ribbon; 5 at the start of each repaint.
extern int32_t TraceRibbonScale;
// Result of the back-buffer BitBlt (nothing reads it).
extern int32_t GdiResult;

// The date-line rule of the view window: its west edge lies east of its east edge. Then a
// longitude is in view when it lies above the west edge or below the east edge; else between
// them. A view wider than half the world crosses whenever its edges' longitudes wrap, whatever
// their signs; a window of the whole world (-180.5..180.5) crosses nothing.
bool CrossesDateLine(float west, float east);

// NM range of ZoomTable at ZoomLevel (core/settings.h); rt::Error 9 for a level outside 0..21.
int16_t RangeNM();

void RedrawMap();

} // namespace nvx
