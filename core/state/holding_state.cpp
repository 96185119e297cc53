/*
 * Defines the single holding-pattern state that the editor writes and the repaint and the
 * autopilot read; every value starts zero, false or empty.
 */
#include "core/state/holding_state.h"

namespace nvx {

bool ShowHoldingPattern = false;
rt::FixedTable<ProcPoint, 0, 14> ProcPoints;
float ProcLat = 0;
float ProcLon = 0;
std::string ProcRefCode;
std::string ProcRefName;
float ProcRefLat = 0;
float ProcRefLon = 0;
float ProcRefFreq = 0;
int16_t ProcWaypointIndex = 0;
float ProcCircuitDistance = 0;
uint8_t ProcRefPoint = 0;
bool ProcSaved = false;

} // namespace nvx
