// A plan on a headless plan panel and a test map view, empty navaid tables, a message box double
// and a waypoint builder, for the route command and SID/STAR tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "render/map_target.h"

namespace nvx::test {

inline PlanWaypoint Wp(const char* kind, const char* ident, float lat, float lon, uint8_t role,
                       int32_t tableIndex = 0, const char* airwayClass = "") {
    PlanWaypoint w;
    w.Kind = kind;
    w.Ident = ident;
    w.Latitude = lat;
    w.Longitude = lon;
    w.Role = role;
    w.TableIndex = tableIndex;
    w.AirwayClass = airwayClass;
    return w;
}

class RoutingFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        gui::SetMessageBoxes(&boxes);
        // The cruise level reads the two airports' elevations.
        AirportTable.redim(1);
        AirportCount = 1;
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        SetupWaypointTable();
        NewPlan();
        ClearTables();
    }
    void TearDown() override {
        gui::SetMessageBoxes(nullptr);
        ClearTables();
    }
    static void ClearTables() {
        for (int32_t i = 0; i <= 40000; ++i)
            IntersectionTable[i] = IntersectionEntry{};
        IntersectionCount = 0;
        FixTable.redim(-1);
        FixCount = -1;
        VorTable.redim(-1);
        VorCount = -1;
        NdbTable.redim(-1);
        NdbCount = -1;
        PlanLastIndex = 0;
        SidPointsInPlan = 0;
        StarPointsInPlan = 0;
    }
    static void Plan(const std::vector<PlanWaypoint>& wps) {
        for (size_t i = 0; i < wps.size(); ++i)
            PlanWaypoints[static_cast<int32_t>(i)] = wps[i];
        PlanLastIndex = static_cast<int16_t>(wps.size() - 1);
        RecountProcedurePoints();
    }

    gui::FakeMessageBoxes boxes;
    TestMapView map;
    TestPlanView planView;
};

} // namespace nvx::test
