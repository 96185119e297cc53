// The tidying between the last compiled scenery file and the database writers: ILS attached to
// the runway ends that name them (the rest to Ils.nvx), state names kept only where a country
// really has states, repeated ILS removed, and airports that one layer defines twice merged.
// Called by the import run in this order; MergeDoubleAirports only when DoubledCount > 0.
#pragma once

#include <cstdint>

#include "dbmanager/import_ui.h"
#include "dbmanager/run_state.h"

namespace dbm {

// An ILS attaches to a runway end named after it when it lies closer than this.
constexpr double kIlsAttachRangeNm = 20;

// The builder's rhumb-line distance, NM, with its own pi literals. Raises error 5 at a latitude of
// exactly +-90 (the latitude stretch has no logarithm there).
double RhumbDistance(float lat1, float lon1, float lat2, float lon2);

using DistanceNm = double (*)(float lat1, float lon1, float lat2, float lon2);

// Attaches a copy of each IlsTable entry to every runway end that names it within range, and
// writes the entries that no end took to `ilsOut` (Ils.nvx). A distance that cannot be computed
// counts as no match. Returns the number of such distances (0 normally). Tests may pass another
// distance to reach the exact range boundary.
int32_t AssignIls2Airport(RunState& run, const ByteSink& ilsOut, ImportUi* ui,
                          DistanceNm distance = &RhumbDistance);

// State becomes "0" for airports outside the countries of QUEENSLAND, ONTARIO and MAINE.
void RemoveIllegalState(RunState& run);

// Removes ILS entries that repeat an earlier one's Ident and RunwayEnd within an airport.
void Check4ILSDoubles(RunState& run);

// One new entry per doubled ident, after the existing ones, holding the lists of every
// definition; the definitions keep their place under a "#" ident, which the writer leaves out.
void MergeDoubleAirports(RunState& run);

} // namespace dbm
