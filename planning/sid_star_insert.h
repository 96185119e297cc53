// SIDs and STARs in the plan: the chosen procedure's points resolved against the navaid tables and
// put after the departure (SID) or before the destination (STAR), and the two removal commands.
#pragma once

#include <cstdint>

namespace nvx {

// After the chooser confirmed entry SelectedSidStar of SidStarList.
void ApplySid();
void ApplyStar();
void InsertSidPoints();
void InsertStarPoints();
// "&Delete SID" and "Delete ST&AR": each asks first.
void menuDeleteSid_Click();
void menuDeleteStar_Click();

} // namespace nvx
