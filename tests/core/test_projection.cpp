#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/projection.h"
#include "core/state/map_view.h"
#include "platform/rt/error.h"

using namespace nvx;

namespace {

class Projection : public ::testing::Test {
  protected:
    void SetUp() override {
        DefaultMapPicture().width = 800;
        DefaultMapPicture().height = 600;
        MapCenterLat = 47;
        MapCenterLon = 8;
        MapScale = 100;
        menuRoundWorldChecked = false;
    }
};

TEST_F(Projection, CentreMapsToThePictureCentreAndBack) {
    EXPECT_EQ(LonToMapX(8, 47), 400);
    EXPECT_EQ(LatToMapY(47), 300);
    EXPECT_NEAR(MapXToLon(400, 47), 8, 0.01);
    EXPECT_NEAR(MapYToLat(300), 47, 0.01);
}

TEST_F(Projection, RoundTripAwayFromTheCentreInBothMenuStates) {
    for (bool round : {false, true}) {
        menuRoundWorldChecked = round;
        double x = LonToMapX(10, 49);
        double y = LatToMapY(49);
        float lat = MapYToLat(y);
        EXPECT_NEAR(lat, 49, 0.01) << "round world " << round;
        EXPECT_NEAR(MapXToLon(x, lat), 10, 0.02) << "round world " << round;
    }
}

TEST_F(Projection, RoundWorldChangesXAwayFromTheCentreLatitudeOnly) {
    double flatNorth = LonToMapX(10, 60);
    double flatCentre = LonToMapX(10, 47);
    menuRoundWorldChecked = true;
    EXPECT_NE(LonToMapX(10, 60), flatNorth);
    EXPECT_EQ(LonToMapX(10, 47), flatCentre);
}

TEST_F(Projection, DateLineFolding) {
    MapCenterLat = 0;
    MapCenterLon = 170;
    EXPECT_EQ(LonToMapX(-170, 0), 400 + 20 * 100) << "20 degrees east of the centre";
    MapCenterLon = -170;
    EXPECT_EQ(LonToMapX(170, 0), 400 - 20 * 100) << "20 degrees west of the centre";
    MapCenterLon = 0;
    EXPECT_EQ(LonToMapX(180, 0), 400 + 180 * 100) << "half a world east lands east";
    EXPECT_EQ(LonToMapX(-180, 0), 400 + 180 * 100) << "half a world west lands east too";
    MapCenterLon = 170;
    EXPECT_NEAR(MapXToLon(400 + 20 * 100, 0), -170, 0.01) << "back-projection folds beyond the date line";
}

TEST_F(Projection, CoordinatesRoundDown) {
    MapCenterLat = 0;
    MapCenterLon = 0;
    MapScale = 1;
    DefaultMapPicture().width = 0;
    DefaultMapPicture().height = 0;
    EXPECT_EQ(LatToMapY(0.5), -1) << "-0.5 becomes -1";
    EXPECT_EQ(LatToMapY(-10.9), 10) << "10.9 becomes 10";
}

TEST_F(Projection, ClampCenterLatitude) {
    EXPECT_EQ(ClampCenterLatitude(47), 47.0f) << "between the poles";
    MapCenterLat = 88;
    EXPECT_FLOAT_EQ(ClampCenterLatitude(88), 90 - 600.0f / (2 * 100)) << "top beyond the pole";
    MapScale = 2; // 300 degrees of latitude in the picture
    MapCenterLat = 0;
    EXPECT_FLOAT_EQ(ClampCenterLatitude(0), 600.0f / (2 * 2) - 90)
        << "both edges beyond: the south test wins";
}

TEST_F(Projection, ZeroScaleGoesToTheCaller) {
    MapScale = 0;
    EXPECT_THROW(MapYToLat(10), rt::Error);
    EXPECT_THROW(MapXToLon(10, 0), rt::Error);
}

// Where a leg over the fold (half a world from the centre) meets it: the latitude runs linearly
// with the longitude unwrapped across the fold, from a's longitude on to b's, and the cut stands at
// the world's edge on either side (x = 400 -+ 180 degrees x 100 units x the longitude factor).
TEST_F(Projection, FoldCutMeetsTheFoldWhereTheLegDoes) {
    struct Row {
        const char* name;
        float centreLat, centreLon;
        bool roundWorld;
        double latA, lonA, latB, lonB;
        std::optional<double> crossingLat; // worked out by hand in the name's terms
        int sideA;                          // +1: a's part ends at the picture's east edge
        double factor;                      // the longitude factor at the cut
    };
    const double cos80 = std::cos(80 * 3.14159265358979 / 180);
    const double cos81_6 = std::cos(81.6 * 3.14159265358979 / 180);
    const std::vector<Row> rows = {
        // Fold at 180: 175E is 5 degrees short of it, 165W 15 beyond; 5 of 20 -> 40 + 0.25 x 5.
        {"40N 175E to 45N 165W", 0, 0, false, 40, 175, 45, -165, 41.25, +1, 1},
        // The same line: 15 of 20 from 165W -> 45 - 0.75 x 5.
        {"45N 165W to 40N 175E", 0, 0, false, 45, -165, 40, 175, 41.25, -1, 1},
        // Fold at 80W (centre 100E): 77W lies 3 degrees east of it, on the picture's west side;
        // going west to 85W: 3 of 8 -> 30 + 0.375 x 10.
        {"30N 77W to 40N 85W, from the west side", 0, 100, false, 30, -77, 40, -85, 33.75, -1, 1},
        // Near the pole, round world: 2 of 10 from 178E to 172W -> 80 + 0.2 x 8; the x of the
        // edge takes the cosine of the crossing latitude.
        {"80N 178E to 88N 172W, round world", 80, 0, true, 80, 178, 88, -172, 81.6, +1, cos81_6},
        {"the same, flat: the centre latitude's factor", 80, 0, false, 80, 178, 88, -172, 81.6, +1, cos80},
        // Over the date line in the middle of the picture: no fold in the way.
        {"170E to 170W with the centre at 180", 0, 180, false, 40, 170, 45, -170, std::nullopt, 0, 1},
        {"short leg away from the fold", 0, 0, false, 40, 170, 45, 175, std::nullopt, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MapCenterLat = r.centreLat;
        MapCenterLon = r.centreLon;
        menuRoundWorldChecked = r.roundWorld;
        const std::optional<FoldCut> cut = FoldCutOf(r.latA, r.lonA, r.latB, r.lonB);
        ASSERT_EQ(cut.has_value(), r.crossingLat.has_value());
        if (!cut) continue;
        // y = 300 + (centre - latitude) x 100, within a unit (a hundredth of a degree).
        EXPECT_NEAR(cut->y, 300 + (r.centreLat - *r.crossingLat) * 100, 1) << "crossing latitude";
        const double edge = 180 * 100 * r.factor;
        EXPECT_NEAR(cut->xA, 400 + r.sideA * edge, 1) << "a's part ends at its own edge";
        EXPECT_NEAR(cut->xB, 400 - r.sideA * edge, 1) << "b's part starts at the other edge";
    }
}

} // namespace
