// The twelve symbol pictures Nicon(0..11) of the plan table, drawn once when the map window is
// built: VOR, NDB, intersection and GPS fix as enroute waypoints (0..3) and as SID or STAR points
// (4..7), the departure (8) and destination (9) airports, and user waypoints enroute (10) and in a
// procedure (11). The plan table shows them in its symbol column.
#pragma once

#include <QImage>

namespace nvx {

inline constexpr int kPlanIconCount = 12;
inline constexpr int kPlanIconSize = 16; // pixels

// Picture `index` (0..11) on a transparent ground; a null image outside that range.
QImage PlanIcon(int index);

} // namespace nvx
