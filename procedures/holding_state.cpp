/*
 * Defines the holding pattern state that the editor writes and the map repaint reads.
 */
#include "procedures/holding_state.h"

namespace nvx {

bool ShowHoldingPattern = false;
rt::FixedTable<ProcPoint, 0, 14> ProcPoints;
float ProcRefLat = 0;
float ProcRefLon = 0;

} // namespace nvx
