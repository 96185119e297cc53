// The racetrack's dimensions and its 14 points.
#include <gtest/gtest.h>

#include <cmath>

#include "core/state/holding_state.h"
#include "procedures/holding_geometry.h"

namespace {

using namespace nvx;

void Build(uint8_t refPoint, int heading, float lat = 50, float lon = 10, int speed = 120, int time = 4) {
    ProcLat = lat;
    ProcLon = lon;
    ProcRefPoint = refPoint;
    Makeprocedure(speed, time, heading);
}

double Round5(double v) {
    return std::round(v * 1e5) / 1e5;
}

TEST(HoldingGeometry, DimensionsOfTheExample) {
    // A leg is a quarter of the circuit time flown at the speed; a half turn is as long as a leg.
    const struct {
        int speed, minutes;
        float leg;
        double radius, diameter;
    } rows[] = {{120, 4, 2.0f, 0.63662, 1.27324},
                {130, 3, 1.625f, 0.51725, 1.03451},
                {200, 5, 4.1666665f, 1.32629, 2.65258},
                {95, 1, 0.39583334f, 0.126, 0.252}};
    for (const auto& r : rows) {
        const HoldingLegs d = HoldingDimensions(r.speed, r.minutes);
        EXPECT_FLOAT_EQ(d.LegNm, r.leg) << r.speed << " kt, " << r.minutes << " min";
        EXPECT_DOUBLE_EQ(Round5(d.RadiusNm), r.radius) << r.speed << " kt, " << r.minutes << " min";
        EXPECT_DOUBLE_EQ(Round5(d.DiameterNm), r.diameter) << r.speed << " kt, " << r.minutes << " min";
    }
}

TEST(HoldingGeometry, ReferencePointTwoExamplePoints) {
    Build(2, 90);
    EXPECT_EQ(ProcPoints[1].Lat, 50.0f);
    EXPECT_EQ(ProcPoints[1].Lon, 10.0f);
    EXPECT_DOUBLE_EQ(Round5(ProcPoints[7].Lat), 49.97878);
    EXPECT_DOUBLE_EQ(Round5(ProcPoints[7].Lon), 10.0);
    EXPECT_DOUBLE_EQ(Round5(ProcPoints[8].Lat), 49.97878);
    EXPECT_DOUBLE_EQ(Round5(ProcPoints[8].Lon), 9.94816);
    EXPECT_DOUBLE_EQ(Round5(ProcPoints[14].Lat), 50.0);
    EXPECT_DOUBLE_EQ(Round5(ProcPoints[14].Lon), 9.94814);
    EXPECT_EQ(ProcPoints[0].Lat, 0.0f);
    EXPECT_EQ(ProcPoints[0].Lon, 0.0f);

    // 130 kt and 3 minutes: a 1.625 NM leg and a 1.0345 NM diameter.
    Build(2, 90, 50, 10, 130, 3);
    EXPECT_NEAR(ProcPoints[7].Lat, 50 - 1.03451 / 60, 2e-5);
    EXPECT_NEAR(ProcPoints[14].Lon, 10 - 1.625 / (60 * std::cos(50 * M_PI / 180)), 2e-5);
}

// Which side of the inbound course the pattern lies on, and where the closing segment starts.
TEST(HoldingGeometry, TurnDirectionAndLayoutPerReferencePoint) {
    struct Row {
        const char* what;
        uint8_t refPoint;
        bool patternSouth; // inbound heading 90: right turns lie south of the inbound leg
        bool secondEast;   // point 2 lies east of point 1
    };
    const Row rows[] = {
        {"1: position starts the inbound leg, right turns", 1, true, true},
        {"2: position ends the inbound leg, right turns", 2, true, true},
        {"3: position ends the outbound leg, right turns", 3, false, false},
        {"4: position ends the inbound leg, left turns", 4, false, true},
    };
    for (const Row& r : rows) {
        Build(r.refPoint, 90);
        const float lat1 = ProcPoints[1].Lat;
        for (int i = 2; i <= 14; ++i) {
            if (r.patternSouth)
                EXPECT_LE(ProcPoints[i].Lat, lat1 + 1e-5f) << r.what << " point " << i;
            else
                EXPECT_GE(ProcPoints[i].Lat, lat1 - 1e-5f) << r.what << " point " << i;
        }
        EXPECT_EQ(ProcPoints[2].Lon > ProcPoints[1].Lon, r.secondEast) << r.what;
        // Every point is 0..D from the straight legs: nothing runs off.
        for (int i = 1; i <= 14; ++i)
            EXPECT_LT(std::fabs(ProcPoints[i].Lat - lat1), 1.3f / 60 + 1e-4f) << r.what << " point " << i;
    }
    // The closing segment 14 -> 1: 30 degrees of turn for 1, a whole leg for 2 to 4.
    Build(1, 90);
    EXPECT_LT(std::fabs(ProcPoints[14].Lon - ProcPoints[1].Lon), 0.01f);
    Build(2, 90);
    EXPECT_NEAR(ProcPoints[1].Lon - ProcPoints[14].Lon, 2.0 / 60 / std::cos(50 * M_PI / 180), 1e-4);
}

TEST(HoldingGeometry, BearingsFoldOnceAndHeadingAloneStays) {
    const HoldingLegs d = HoldingDimensions(120, 4);
    // H = 360: H + 255 folds to 255; point 13 of reference point 2 is measured from point 8.
    Build(2, 360);
    ProcPoint p13 =
        ProcDisplace(ProcPoints[8].Lat, ProcPoints[8].Lon, 255, static_cast<float>(0.96593 * d.DiameterNm));
    EXPECT_EQ(ProcPoints[13].Lat, p13.Lat);
    EXPECT_EQ(ProcPoints[13].Lon, p13.Lon);
    // Reference point 3 with H = 360: point 8 uses H (360) unchanged, as north.
    Build(3, 360);
    EXPECT_EQ(ProcPoints[8].Lon, ProcDisplace(ProcPoints[7].Lat, ProcPoints[7].Lon, 360, d.LegNm).Lon);
    EXPECT_GT(ProcPoints[8].Lat, ProcPoints[7].Lat);
    // Reference point 4 with H = 100: point 13 on 100 - 255 + 360 = 205.
    Build(4, 100);
    p13 = ProcDisplace(ProcPoints[8].Lat, ProcPoints[8].Lon, 205, static_cast<float>(0.96593 * d.DiameterNm));
    EXPECT_EQ(ProcPoints[13].Lat, p13.Lat);
    EXPECT_EQ(ProcPoints[13].Lon, p13.Lon);
}

TEST(HoldingGeometry, ReferencePointOutOfRangeSetsOnlyPointOne) {
    for (uint8_t refPoint : {uint8_t{0}, uint8_t{5}}) {
        Build(1, 90);
        Build(refPoint, 90, 45, 7);
        EXPECT_EQ(ProcPoints[1].Lat, 45.0f);
        EXPECT_EQ(ProcPoints[1].Lon, 7.0f);
        for (int i = 2; i <= 14; ++i) {
            EXPECT_EQ(ProcPoints[i].Lat, 0.0f) << int(refPoint) << " point " << i;
            EXPECT_EQ(ProcPoints[i].Lon, 0.0f) << int(refPoint) << " point " << i;
        }
    }
}

TEST(HoldingGeometry, NewPositionAlongTheRadial) {
    ProcNewPosition(50, 10, 180, 6);
    EXPECT_FLOAT_EQ(ProcLat, 49.9f);
    EXPECT_FLOAT_EQ(ProcLon, 10.0f);
    ProcNewPosition(50, 10, 270, 0);
    EXPECT_EQ(ProcLat, 50.0f);
    EXPECT_EQ(ProcLon, 10.0f);
    // A pole gives a finite position.
    const ProcPoint p = ProcDisplace(89.99f, 10, 0, 60);
    EXPECT_TRUE(std::isfinite(p.Lon));
}

} // namespace
