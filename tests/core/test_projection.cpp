#include <gtest/gtest.h>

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

} // namespace
