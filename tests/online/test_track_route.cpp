// A hit track's points go into the plan after the insertion point, in message order.
#include "core/projection.h"
#include "core/state/map_view.h"
#include "online/oceanic_tracks.h"
#include "online/track_layers.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_view.h"
#include "render/map_target.h"
#include "tests/online/online_fixture.h"

namespace nvx::test {
namespace {

// Each test starts from a six-row plan, WP0 to WP5 along latitude 50 at longitudes -40 to -35. It
// also has one shown North Atlantic track, Track A, whose points P0 to P2 lie at latitude 51,
// longitudes -35 to -33, with levels 31000 to 39000.
class TrackRoute : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        SetupWaypointTable();
        AddTestAirport("EGLL", 51.5f, -0.5f);
        AddTestAirport("KJFK", 40.6f, -73.8f);
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        MapCenterLat = 50;
        MapCenterLon = -30;
        MapScale = 1000;
        // The loop runs 0 to 5 inclusive, matching PlanLastIndex 5, which is the index of the last
        // row and not a count.
        for (int16_t i = 0; i <= 5; ++i) {
            PlanWaypoints[i] = PlanWaypoint{};
            PlanWaypoints[i].Ident = "WP" + std::to_string(i);
            PlanWaypoints[i].Latitude = 50;
            PlanWaypoints[i].Longitude = static_cast<float>(-40 + i);
        }
        PlanLastIndex = 5;
        OceanicTrack& t = NatTracks[0];
        t.Name = "Track A";
        t.LowestLevel = 31000;
        t.HighestLevel = 39000;
        t.Points.assign(3, TrackPoint{});
        for (int j = 0; j < 3; ++j) {
            t.Points[j].Ident = "P" + std::to_string(j);
            t.Points[j].Lat = 51;
            t.Points[j].Lon = static_cast<float>(-35 + j);
        }
        // LastPoint is the last index, so it is 2 for three points.
        t.LastPoint = 2;
        // The label point at 51/-34 is where the tests aim the hit test.
        t.Lat = 51;
        t.Lon = -34;
        NatTrackLast = 0;
        NatTracksShown = true;
    }
    // These globals outlive the fixture, so they are set back to an empty, hidden table before the
    // base class tears down.
    void TearDown() override {
        NatTrackLast = -1;
        NatTracksShown = false;
        PlanLastIndex = 0;
        OnlineFixture::TearDown();
    }
    TestMapView view;
    TestPlanView panel;
};

TEST_F(TrackRoute, ThreePointsAfterRowFour) {
    // Traced: the three points go in after row 4, into rows 5 to 7. The insertion point moves 4 +
    // 3 = 7 and the last index 5 + 3 = 8, which pushes WP5 to row 8.
    InsertionPoint = 4;
    EXPECT_EQ(HitTestNatTrack(LonToMapX(-34, 51), LatToMapY(51)), 0);
    EXPECT_EQ(InsertionPoint, 7);
    ASSERT_EQ(PlanLastIndex, 8);
    for (int j = 0; j < 3; ++j) {
        const PlanWaypoint& w = PlanWaypoints[5 + j];
        EXPECT_EQ(w.Ident.str(), "P" + std::to_string(j));
        EXPECT_EQ(w.Kind.str(), "Int");
        EXPECT_EQ(w.Airway.str(), "Track A");
        EXPECT_EQ(w.UpperLimit, 39000);
        EXPECT_EQ(w.LowerLimit, 31000);
        EXPECT_EQ(w.TableIndex, kTrackPointIndex);
    }
    EXPECT_EQ(PlanWaypoints[8].Ident.str(), "WP5"); // the destination stays last
}

// The STAR rows are 3 and 4, and the expected order puts the track after WP2, ahead of WP3, the
// first of them.
TEST_F(TrackRoute, ARightClickWithNoRowSelectedGoesBeforeTheStar) {
    PlanWaypoints[3].Role = PlanWaypoints[4].Role = kRoleStar;
    StarPointsInPlan = 2;
    PlanRoutable = true;
    panel.WPTable().SetRowSel(0);
    EXPECT_TRUE(TrackRightClick(true, LonToMapX(-34, 51), LatToMapY(51)));
    std::string idents;
    // This collects rows 0 through PlanLastIndex inclusive, each ident followed by a space.
    for (int i = 0; i <= PlanLastIndex; ++i) idents += PlanWaypoints[i].Ident.str() + " ";
    EXPECT_EQ(idents, "WP0 WP1 WP2 P0 P1 P2 WP3 WP4 WP5 ");
    // TearDown does not reset these two, so the test clears them itself.
    StarPointsInPlan = 0;
    PlanRoutable = false;
}

TEST_F(TrackRoute, APlanWithoutRoomIsLeftAsItWas) {
    // One free slot is left, fewer than the three points, so the call fails before changing
    // anything. The position and the last index stay as they were, and the message gives the point
    // count and the track's name.
    PlanLastIndex = kPlanLastSlot - 1;
    int32_t at = 4;
    EXPECT_FALSE(NatTrackToRoute(0, at));
    EXPECT_EQ(at, 4);
    EXPECT_EQ(PlanLastIndex, kPlanLastSlot - 1);
    EXPECT_EQ(Message(), "The flight plan has no room for the 3 points of Track A!");
}

} // namespace
} // namespace nvx::test
