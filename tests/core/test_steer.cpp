/*
 * Tests GetSteerCourse. It reads the plan, the active waypoint index, the aircraft position, the
 * magnetic variation, the turn anticipation and the distance to the active waypoint from globals,
 * and returns a magnetic course. Away from the waypoint it aims at a look-ahead point on the leg,
 * so an aircraft off track turns back toward it. Within 4 NM of the waypoint, or within half the
 * anticipation distance after sequencing, it steers straight at the waypoint.
 */
#include <gtest/gtest.h>

#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/steer.h"
#include "platform/rt/error.h"

using namespace nvx;

namespace {

// Only the position and leg distance are set, and every other field keeps its default.
nvx::PlanWaypoint Waypoint(float lat, float lon, float legDistanceNm) {
    nvx::PlanWaypoint w;
    w.Latitude = lat;
    w.Longitude = lon;
    w.LegDistance = legDistanceNm;
    return w;
}

// A northbound leg along the zero meridian from (0, 0) to (2, 0), 120 NM long.
class Steering : public ::testing::Test {
  protected:
    void SetUp() override {
        PlanWaypoints[0] = Waypoint(0, 0, 0);
        PlanWaypoints[1] = Waypoint(2, 0, 120);
        PlanLastIndex = 1;
        // Active index 1 makes the leg run from entry 0 to entry 1.
        ActiveWaypointIndex = 1;
        SimMagVar = 0;
        // With 2 NM of anticipation, the direct mode after sequencing lasts from 120 down to 119
        // NM.
        TurnAnticipationDistance = 2;
        DistanceToActiveWaypoint = 60;
    }
    void Aircraft(float lat, float lon) {
        AircraftLat = lat;
        AircraftLon = lon;
    }
};

TEST_F(Steering, FollowsTheLegTowardALookAheadPoint) {
    Aircraft(1, 0);
    // Exactly on track the course may come out just below 360, so both ends of the circle are
    // accepted.
    float onTrack = GetSteerCourse();
    EXPECT_TRUE(onTrack < 0.01f || onTrack > 359.99f) << onTrack;
    // At the equator 1/60 of a degree of longitude is about 1 NM.
    Aircraft(1, 1.0f / 60);
    EXPECT_NEAR(GetSteerCourse(), 346, 0.5) << "1 NM east of the track turns about 14 degrees back";
}

TEST_F(Steering, ModeLimits) {
    Aircraft(1, 1.0f / 60); // off track: direct steers about 359.5, the leg about 346
    struct Row {
        const char* name;
        float distance;
        bool direct;
    } rows[] = {
        {"exactly 4 NM steers direct", 4.0f, true},
        {"4.01 NM follows the leg", 4.01f, false},
        {"just after sequencing (distance = leg)", 120, true},
        {"exactly half the anticipation into the leg", 119, true},
        {"further into the leg", 118.9f, false},
    };
    for (const auto& r : rows) {
        DistanceToActiveWaypoint = r.distance;
        float h = GetSteerCourse();
        // Direct mode shows as a course above 358 (about 359.5 toward the waypoint), and leg mode
        // as about 346.
        if (r.direct)
            EXPECT_GT(h, 358) << r.name;
        else
            EXPECT_NEAR(h, 346, 0.5) << r.name;
    }
}

TEST_F(Steering, ExactlyThreeSixtyIsZeroOnlyInDirectMode) {
    // A southbound leg along the 180 meridian: the courses come out as exactly 180.
    PlanWaypoints[0] = Waypoint(2, 180, 0);
    PlanWaypoints[1] = Waypoint(0, 180, 120);
    Aircraft(1, 180);
    SimMagVar = -180;
    DistanceToActiveWaypoint = 60;
    // A true course of 180 with variation -180 gives 360, which leg mode returns unchanged.
    EXPECT_EQ(GetSteerCourse(), 360.0f) << "follow the leg";
    DistanceToActiveWaypoint = 3;
    EXPECT_EQ(GetSteerCourse(), 0.0f) << "direct";
}

TEST_F(Steering, NegativeMagneticHeadingFoldsOnce) {
    // Direct toward a waypoint about 10 degrees east of north, variation 15 east.
    PlanWaypoints[1] = Waypoint(2, 0.352f, 120);
    Aircraft(0, 0);
    DistanceToActiveWaypoint = 3;
    SimMagVar = 15;
    // A true course near 10 less 15 of variation is -5, which is folded once to 355.
    EXPECT_NEAR(GetSteerCourse(), 355, 0.1);
}

TEST_F(Steering, ActiveIndexZeroOnTheLegGoesToTheCaller) {
    ActiveWaypointIndex = 0;
    Aircraft(1, 0);
    PlanWaypoints[0] = Waypoint(2, 0, 120);
    try {
        // With the distance at 60 NM the leg mode runs and reads the entry before index 0, which
        // raises kErrSubscript.
        GetSteerCourse();
        FAIL() << "index -1 read";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrSubscript);
    }
}

} // namespace
