// Plan waypoints for the briefing tests' small plans.
#pragma once

#include "core/state/plan_table.h"

namespace nvx::test {

inline PlanWaypoint Wpt(const char* kind, const char* ident, float lat, float lon) {
    PlanWaypoint w;
    w.Kind = kind;
    w.Ident = ident;
    w.Latitude = lat;
    w.Longitude = lon;
    return w;
}

} // namespace nvx::test
