// The plan the procedure window tests start from: a fresh plan from Frankfurt (airport 0, whose
// table entry the test fills) to Vienna (airport 1), with both ends' positions.
#pragma once

#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"

inline void NewPlanFrankfurtToVienna() {
    nvx::AirportTable[1].Ident = "LOWW";
    nvx::AirportCount = 1;
    nvx::SetupWaypointTable();
    nvx::NewPlan();
    nvx::DepartureAirportIndex = 0;
    nvx::DestinationAirportIndex = 1;
    nvx::DepartureLat = 50.03f;
    nvx::DepartureLon = 8.57f;
    nvx::DestinationLat = 48.1f;
    nvx::DestinationLon = 16.6f;
}
