// A plan on a headless plan panel and a recording map: the current aircraft at 300 kt cruise and
// 120 kt approach, a message box double, and waypoint builders.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"

namespace nvx::test {

inline PlanWaypoint Wpt(const char* kind, const char* ident, float lat, float lon, uint8_t role = kRoleEnroute) {
    PlanWaypoint w;
    w.Kind = kind;
    w.Ident = ident;
    w.Name = ident;
    w.Airway = "";
    w.UpperLimit = -1;
    w.LowerLimit = -1;
    w.Latitude = lat;
    w.Longitude = lon;
    w.AirwayClass = "0";
    w.Role = role;
    return w;
}

class PlanFixture : public ::testing::Test {
  protected:
    PlanFixture() : boxes_(&gui::SetMessageBoxes, &msg) {
        MapCenterLat = 50;
        MapCenterLon = 10;
        CurrentAircraft = AircraftType{};
        CurrentAircraft.CruiseSpeed = 300;
        CurrentAircraft.ApproachSpeed = 120;
        CurrentAircraft.CruiseFL = 300;
        SimConnected = false;
        // The cruise level reads the two airports' elevations.
        AirportTable.redim(1);
        AirportTable[0].Ident = "DEP";
        AirportTable[1].Ident = "DEST";
        AirportCount = 1;
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        SetupWaypointTable();
        NewPlan();
    }

    // Departure and destination as a filed two-point plan, through the model.
    void FileTwoPointPlan(float depLat, float depLon, float destLat, float destLon) {
        PlanWaypoints[0] = Wpt("", "DEP", depLat, depLon, kRoleDeparture);
        PlanWaypoints[1] = Wpt("", "DEST", destLat, destLon, kRoleDestination);
        DepartureLat = depLat;
        DepartureLon = depLon;
        DestinationLat = destLat;
        DestinationLon = destLon;
        DepartureSet = DestinationSet = PlanRoutable = true;
        PlanLastIndex = 1;
        RecalcLeg(1);
        RefreshPlanRows(0);
        RecalcPlan(1);
    }

    // Waypoints 0..n-1 straight into the table (departure and destination roles at the ends).
    void SetPlan(std::initializer_list<PlanWaypoint> points) {
        int16_t i = 0;
        for (const PlanWaypoint& w : points) PlanWaypoints[i++] = w;
        PlanLastIndex = static_cast<int16_t>(i - 1);
        PlanWaypoints[0].Role = kRoleDeparture;
        PlanWaypoints[PlanLastIndex].Role = kRoleDestination;
        for (int32_t k = 1; k <= PlanLastIndex; ++k) RecalcLeg(k);
        FlightPlanFiled = true;
    }

    std::string Idents() const {
        std::string s;
        for (int i = 0; i <= PlanLastIndex; ++i) s += (i ? " " : "") + PlanWaypoints[i].Ident.str();
        return s;
    }

    // The map projection over the recording map picture, centred on 50N 10E.
    void UseMapProjection() {
        SetMapPicture(&scale_);
        MapCenterLat = 50;
        MapCenterLon = 10;
        ZoomLevel = 10;
        MapScale = ZoomTable[ZoomLevel].Scale;
        ViewNorth = 52, ViewSouth = 48, ViewWest = 5, ViewEast = 15;
        ViewCrossesDateLine = false;
        ApproachRunwaySet = false;
        Nav.objTarget = &map.map;
    }
    ~PlanFixture() override {
        SetMapPicture(nullptr);
        Nav.objTarget = nullptr;
    }

    gui::FakeMessageBoxes msg;
    TestMapView map;
    TestPlanView panel;

  private:
    struct Scale : MapPictureScale {
        explicit Scale(const gui::Surface& s) : s_(s) {}
        float ScaleWidth() const override { return s_.ScaleWidth(); }
        float ScaleHeight() const override { return s_.ScaleHeight(); }
        const gui::Surface& s_;
    };
    Scale scale_{map.map};
    gui::ServiceOverride<gui::MessageBoxService> boxes_;
};

} // namespace nvx::test
