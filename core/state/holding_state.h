// The user's holding pattern: its points as the map repaint and the autopilot's holding mode
// read them, and the reference and settings the editor, the saved-pattern windows and the live
// flight code share. One instance for the whole run; zero or empty at start. Owner: the holding
// pattern editor and its saved-pattern windows (procedures/) write it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/table.h"

namespace nvx {

struct ProcPoint {
    float Lat = 0; // degrees
    float Lon = 0; // degrees
};

// The repaint draws the stored pattern.
extern bool ShowHoldingPattern;
// Entry 0 unused; 1..14 the pattern's points in flying order.
extern rt::FixedTable<ProcPoint, 0, 14> ProcPoints;
// The point of the pattern the user placed (follows the editor at once).
extern float ProcLat;
extern float ProcLon;
// The reference navaid or plan waypoint.
extern std::string ProcRefCode;
extern std::string ProcRefName;
extern float ProcRefLat;
extern float ProcRefLon;
extern float ProcRefFreq; // 0 for an intersection
// Plan index of the waypoint chosen as reference; the live flight code holds there.
extern int16_t ProcWaypointIndex;
// NM of one circuit, for display and storage.
extern float ProcCircuitDistance;
// 1..4: which leg end lies on the procedure position, and the turn direction.
extern uint8_t ProcRefPoint;
// Saved since the editor opened.
extern bool ProcSaved;

} // namespace nvx
