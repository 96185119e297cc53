/*
 * Checks the turn circles that join the runway point to a plan waypoint. CalcDepartureTurn and
 * CalcArrivalTurn read the shared PlanWaypoints, PlanLastIndex and CurrentAircraft, store the
 * chosen side in the global TurnRight, and return the centre, tangent point, radials and radius.
 * Because of that shared state, the fixture resets it before each test and places waypoint 1 by
 * course and distance from the runway point. Results are checked through rhumb-line distances and
 * courses instead of fixed coordinates.
 */
#include <gtest/gtest.h>

#include "core/geodesy.h"
#include "core/state/plan_table.h"
#include "core/turn_geometry.h"

using namespace nvx;

namespace {

nvx::PlanWaypoint Waypoint(float lat, float lon, float legDistanceNm) {
    nvx::PlanWaypoint w;
    w.Latitude = lat;
    w.Longitude = lon;
    w.LegDistance = legDistanceNm;
    return w;
}

constexpr float kLat = 47, kLon = 8;

class TurnFixture : public ::testing::Test {
  protected:
    // Only ApproachSpeed is set, to 140, which gives the 2.228 NM radius the tests expect;
    // PlanLastIndex 2 makes index 1 the waypoint before the destination.
    void SetUp() override {
        CurrentAircraft = {};
        CurrentAircraft.ApproachSpeed = 140;
        PlanWaypoints[0] = Waypoint(kLat, kLon, 0);
        PlanLastIndex = 2;
    }
    // Plan waypoint i at distance NM along course from the runway-side point.
    void WaypointAt(int i, double course, double distance) {
        GeoPoint p = ProjectPosition(kLat, kLon, course, distance);
        PlanWaypoints[i] = Waypoint(p.Lat, p.Lon, 0);
    }
};

// A waypoint 15 degrees off the northbound runway leaves every field at the runway point with
// radius 0 and TurnRight untouched, while 21 degrees off produces a turn.
TEST_F(TurnFixture, SmallDepartureAngleNeedsNoTurn) {
    WaypointAt(1, 15, 30);
    for (bool before : {true, false}) {
        TurnRight = before;
        TurnGeometry g = CalcDepartureTurn(kLat, kLon, 0);
        EXPECT_EQ(g.CentreLat, kLat);
        EXPECT_EQ(g.CentreLon, kLon);
        EXPECT_EQ(g.TangentLat, kLat);
        EXPECT_EQ(g.TangentLon, kLon);
        EXPECT_EQ(g.PointRadial, 0);
        EXPECT_EQ(g.TangentRadial, 0);
        EXPECT_EQ(g.Radius, 0);
        EXPECT_EQ(TurnRight, before) << "left as it was";
    }
    WaypointAt(1, 21, 30);
    EXPECT_GT(CalcDepartureTurn(kLat, kLon, 0).Radius, 0) << "21 degrees off turns";
}

TEST_F(TurnFixture, DepartureRightAndLeft) {
    struct Row {
        const char* name;
        double waypointCourse;
        bool right;
        float pointRadial;
    } rows[] = {
        {"waypoint due east of a northbound departure", 90, true, 270},
        {"waypoint due west", 270, false, 90},
    };
    for (const auto& r : rows) {
        WaypointAt(1, r.waypointCourse, 30);
        TurnGeometry g = CalcDepartureTurn(kLat, kLon, 0);
        EXPECT_EQ(TurnRight, r.right) << r.name;
        // A right turn puts the centre east of the point, so the radial from centre to point is
        // 270; a left turn mirrors it at 90.
        EXPECT_EQ(g.PointRadial, r.pointRadial) << r.name;
        EXPECT_NEAR(g.Radius, 2.228, 0.001) << r.name;
        // The centre lies one radius abeam the point; the tangent point lies on the circle.
        EXPECT_NEAR(RhumbDistance(g.CentreLat, g.CentreLon, kLat, kLon), g.Radius, 0.01) << r.name;
        EXPECT_NEAR(RhumbDistance(g.CentreLat, g.CentreLon, g.TangentLat, g.TangentLon), g.Radius, 0.02)
            << r.name;
        EXPECT_NEAR(g.TangentRadial, RhumbCourse(g.CentreLat, g.CentreLon, g.TangentLat, g.TangentLon), 1e-4);
        // The line from the tangent point to the waypoint is at right angles to the radial.
        float toWaypoint =
            RhumbCourse(g.TangentLat, g.TangentLon, PlanWaypoints[1].Latitude, PlanWaypoints[1].Longitude);
        EXPECT_NEAR(AngleDifference(toWaypoint, g.TangentRadial), 90, 1) << r.name;
    }
}

// With approach speed 0 the radius is 0 and both candidate centres sit on the point, so the tie
// picks the left side and clears the TurnRight set beforehand.
TEST_F(TurnFixture, ZeroApproachSpeedTiesToTheLeft) {
    CurrentAircraft.ApproachSpeed = 0;
    WaypointAt(1, 90, 30);
    TurnRight = true;
    TurnGeometry g = CalcDepartureTurn(kLat, kLon, 0);
    EXPECT_EQ(g.Radius, 0);
    EXPECT_FALSE(TurnRight);
    EXPECT_EQ(g.CentreLat, kLat);
    EXPECT_EQ(g.CentreLon, kLon);
}

// At 1 NM the waypoint lies inside the 2.228 NM circle, so no tangent can reach it; the tangent
// point becomes the waypoint itself.
TEST_F(TurnFixture, WaypointInsideTheCircle) {
    WaypointAt(1, 90, 1);
    TurnGeometry g = CalcDepartureTurn(kLat, kLon, 0);
    EXPECT_TRUE(TurnRight);
    EXPECT_EQ(g.TangentLat, PlanWaypoints[1].Latitude);
    EXPECT_EQ(g.TangentLon, PlanWaypoints[1].Longitude);
}

TEST_F(TurnFixture, ArrivalTurn) {
    // Landing eastbound at P, coming from the waypoint before the destination.
    struct Row {
        const char* name;
        double waypointCourse;
        bool right;
        float pointRadial;
    } rows[] = {
        {"waypoint to the north: left turn onto final", 0, false, 180},
        {"waypoint to the south: right turn onto final", 180, true, 0},
    };
    for (const auto& r : rows) {
        WaypointAt(1, r.waypointCourse, 30);
        TurnGeometry g = CalcArrivalTurn(kLat, kLon, 90);
        EXPECT_EQ(TurnRight, r.right) << r.name;
        EXPECT_EQ(g.PointRadial, r.pointRadial) << r.name;
        EXPECT_NEAR(RhumbDistance(g.CentreLat, g.CentreLon, g.TangentLat, g.TangentLon), g.Radius, 0.02)
            << r.name;
        float fromWaypoint =
            RhumbCourse(PlanWaypoints[1].Latitude, PlanWaypoints[1].Longitude, g.TangentLat, g.TangentLon);
        EXPECT_NEAR(AngleDifference(fromWaypoint, g.TangentRadial), 90, 1) << r.name;
    }
    // A waypoint due west of an eastbound landing already lies on the extended final, so no circle
    // is drawn.
    WaypointAt(1, 270, 30);
    EXPECT_EQ(CalcArrivalTurn(kLat, kLon, 90).Radius, 0) << "straight in";
}

TEST_F(TurnFixture, ArrivalWithoutAWaypointBeforeTheDestinationDoesNotFail) {
    // Index -1: the steps that read the waypoint are skipped (course 0, so final 90 needs a turn).
    PlanLastIndex = 0;
    TurnGeometry g;
    EXPECT_NO_THROW(g = CalcArrivalTurn(kLat, kLon, 90));
    EXPECT_NEAR(g.Radius, 2.228, 0.001);
    EXPECT_FALSE(TurnRight) << "both distances stay 0: the tie picks the left centre";
}

// The rows pin the edges: E of 0 counts as right and E of ±180 as left, while -190 and 200 give
// what 170 and -160 would. For an arrival the same course gives E of the opposite sign, so course
// 100 turns left on departure and right on arrival.
TEST(TurnDirectionText, BoundariesTable) {
    // The course from (0, 0) to (0, 1) is exactly 90.
    struct Row {
        float course;
        bool departure;
        const char* expected;
    } rows[] = {
        {90, true, "right"},   // E = 0
        {-90, true, "left"},   // E = 180
        {270, true, "left"},   // E = -180
        {280, true, "right"},  // E = -190
        {-110, true, "left"},  // E = 200
        {100, true, "left"},   // E = -10
        {100, false, "right"}, // E = 10
    };
    for (const auto& r : rows)
        EXPECT_EQ(TurnDirectionText(0, 0, 0, 1, r.course, r.departure), r.expected)
            << "course " << r.course << " departure " << r.departure;
}

} // namespace
