// Two airports (KSEA with two runways and a gate, KPDX), a VOR, an NDB and an intersection, and a
// plan between them, for the plan file's writer, reader and window.
#pragma once

#include <string>

#include "planning/plan_reader.h"
#include "planning/plan_state.h"
#include "tests/planning/plan_fixture.h"
#include "tests/support/scratch_folder.h"

namespace nvx::test {

// The tables are set up in the constructor, before each test body. ThreePointPlan adds the plan,
// and Load reads a file into a fresh plan.
class PlanFileFixture : public PlanFixture {
  protected:
    PlanFileFixture() {
        // After redim(n), indices 0 through n are used. AirportCount, VorCount, NdbCount and
        // IntersectionCount hold the last index, while RunwayCount 2 and ParkingCount 1 are plain
        // counts.
        AirportTable.redim(1);
        AirportEntry& a = AirportTable[0];
        a.Ident = "KSEA";
        a.Name = "Seattle-Tacoma Intl";
        a.Lat = 47.45f;
        a.Lon = -122.3f;
        a.ElevationFt = 433;
        a.Runways.redim(1);
        a.RunwayCount = 2;
        a.Runways[0].PrimaryEnd = "16L";
        a.Runways[0].SecondaryEnd = "34R";
        a.Runways[0].Lat = 47.46f;
        a.Runways[0].Lon = -122.31f;
        a.Runways[0].LengthFt = 11900;
        a.Runways[1].PrimaryEnd = "16R";
        a.Runways[1].SecondaryEnd = "34L";
        a.Runways[1].Lat = 47.5f;
        a.Runways[1].Lon = -122.25f;
        a.ParkingSpots.redim(0);
        a.ParkingCount = 1;
        a.ParkingSpots[0].Number = 7;
        a.ParkingSpots[0].Lat = 47.44f;
        a.ParkingSpots[0].Lon = -122.29f;
        AirportEntry& b = AirportTable[1];
        b.Ident = "KPDX";
        b.Name = "Portland Intl";
        b.Lat = 45.59f;
        b.Lon = -122.6f;
        b.ElevationFt = -12;
        AirportCount = 1;
        VorTable.redim(0);
        VorTable[0].Ident = "SEA";
        VorTable[0].Latitude = 47.4354f;
        VorTable[0].Longitude = -122.3096f;
        VorCount = 0;
        // Only entry 4 is filled; a count of 4 leaves entries 0 to 3 blank.
        IntersectionTable.fill(IntersectionEntry{});
        IntersectionTable[4].Ident = "NEAR";
        IntersectionTable[4].Latitude = 47.0001f;
        IntersectionTable[4].Longitude = -122.0001f;
        IntersectionCount = 4;
        FixCount = -1;
        NdbTable.redim(0);
        NdbTable[0].Ident = "XYZ";
        NdbTable[0].Latitude = 47.2f;
        NdbTable[0].Longitude = -122.4f;
        NdbCount = 0;
        FlightRules = "IFR";
        CruiseFlightLevel = 300; // what filing the plan sets from the aircraft
        PlanFolder = folder.Root() + "/";
        PlanFileName = "trip.pln";
    }

    void ThreePointPlan() {
        PlanWaypoint vor = Wpt("VOR", "SEA", 47.4354f, -122.3096f);
        vor.Frequency = 116.8f;
        // The name holds a comma and quotes, as the NVX seed's quoted names do, so the writer must
        // carry them inside one field.
        vor.Name = "Seattle, \"SEA\"";
        PlanWaypoint ndb = Wpt("NDB", "XYZ", 47.2f, -122.4f, kRoleStar);
        ndb.Frequency = 1020;
        // The plan point lies 0.0002 degrees off the table entry NEAR on each axis, and TableIndex
        // 4 points at that entry.
        PlanWaypoint in = Wpt("Int", "NEAR", 46.9999f, -121.9999f, kRoleStar);
        in.Airway = "V23";
        in.LowerLimit = 3000;
        in.UpperLimit = 18000;
        in.TableIndex = 4;
        SetPlan({Wpt("", "KSEA", 47.45f, -122.3f), vor, ndb, in, Wpt("", "KPDX", 45.59f, -122.6f)});
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        DepartureNum = 0;
        DepartureID = "34R";
        DepartureType = "";
        // The departure coordinates are those of runway entry 1.
        DepartureLat = 47.5f;
        DepartureLon = -122.25f;
        DestinationLat = 45.59f;
        DestinationLon = -122.6f;
        panel.caption[static_cast<int>(PlanControl::lblSid)] = "RNY1, A";
    }

    // NewPlan clears the current plan first, so what remains after LoadPlanFile comes from the
    // file alone. The method returns LoadPlanFile's result.
    bool Load(const std::string& bytes) {
        folder.Put("in.pln", bytes);
        PlanFileName = "in.pln";
        NewPlan();
        return LoadPlanFile();
    }

    ScratchFolder folder;
};

} // namespace nvx::test
