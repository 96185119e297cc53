// The holding pattern built by the procedure editor, as the map repaint draws it.
#pragma once

#include "platform/rt/table.h"

namespace nvx {

struct ProcPoint {
    float Lat = 0; // degrees
    float Lon = 0; // degrees
};

// The repaint draws the stored pattern.
extern bool ShowHoldingPattern;
// Entry 0 unused; 1..14 the pattern's points in drawing order.
extern rt::FixedTable<ProcPoint, 0, 14> ProcPoints;
// The pattern's reference position, degrees.
extern float ProcRefLat;
extern float ProcRefLon;

} // namespace nvx
