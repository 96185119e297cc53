/*
 * Pins the numeric results of the angle helpers and the geodesy routines: heading folding, floored
 * modulo, arctangent and arccosine with their fixed literals, rhumb-line and great-circle courses
 * and distances, and positions projected along a course or a leg. Runtime failures arrive as
 * rt::Error, and ErrorNumberOf turns them into numbers that can be compared. Many expectations are
 * exact, so they fix the literals the routines use (6.2831853, 3.14159265), and the dbm copies in
 * the database builder are checked to keep their own seven-digit literals.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/geodesy.h"
#include "dbmanager/angle_functions.h"
#include "platform/rt/error.h"

using namespace nvx;

namespace {

// Runs f and returns the number of the rt::Error it throws, or 0 when f returns normally. Any
// other exception passes through to the test.
int ErrorNumberOf(auto&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

// The heading is folded by a single turn. 360 stays 360, 725 loses one 360 to become 365, and -400
// gains one to become -40. The result keeps the argument's type.
TEST(SmallAngleFunctions, NormalizeHeadingFoldsOnceAndKeepsType) {
    EXPECT_EQ(NormalizeHeading(360.0f), 360.0f);
    EXPECT_EQ(NormalizeHeading(725.0), 365.0);
    EXPECT_EQ(NormalizeHeading(-400), -40);
    EXPECT_EQ(NormalizeHeading(int16_t{90}), int16_t{90});
    static_assert(std::is_same_v<decltype(NormalizeHeading(1.0f)), float>);
}

// AngleDifference gives the smaller angle between two headings whatever their order, so 350 and 10
// are 20 apart both ways.
TEST(SmallAngleFunctions, AngleDifferenceAndMinOf) {
    EXPECT_EQ(AngleDifference(350, 10), 20.0f);
    EXPECT_EQ(AngleDifference(10, 350), 20.0f);
    EXPECT_EQ(AngleDifference(0, 180), 180.0f);
    EXPECT_EQ(MinOf(3, 5), 3);
    EXPECT_EQ(MinOf(5, 3), 3);
}

// A negative exact multiple gives x itself while a positive one gives 0. Negative inputs therefore
// land in 0 < r <= x, and others land in 0 <= r < x.
TEST(SmallAngleFunctions, FlooredModTable) {
    struct Row {
        const char* name;
        double y, x, expected;
    } rows[] = {
        {"negative multiple gives x", -360, 360, 360},
        {"negative value", -30, 360, 330},
        {"positive multiple gives 0", 360, 360, 0},
        {"zero", 0, 360, 0},
        {"above range", 725, 360, 5},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FlooredMod(r.y, r.x), r.expected) << r.name;
}

// With the first argument as y and the second as x, results run over the full turn. A zero y with
// positive x gives 6.2831853 rather than 0, and -1, 1 gives the full turn less a quarter of pi.
TEST(SmallAngleFunctions, Atan2UsesTheProgramsLiterals) {
    EXPECT_EQ(Atan2(0, 1), 6.2831853);
    EXPECT_EQ(Atan2(0, 0), 9.42477795 / 2);
    EXPECT_EQ(Atan2(1, 0), 3.14159265 / 2);
    EXPECT_EQ(Atan2(0, -1), 3.14159265);
    EXPECT_NEAR(Atan2(1, 1), 0.785398, 1e-6);
    EXPECT_NEAR(Atan2(-1, 1), 6.2831853 - 0.785398, 1e-6);
}

// ArcCos takes its argument by reference and clamps a value above 1 to 0.99999 in the caller's
// variable, which is why 1.5 gives about 0.0044721. An argument of exactly 1 raises
// kErrDivisionByZero, and so does ArcSinDeg(1).
TEST(SmallAngleFunctions, ArcCosClampsTheCallersValueAndFailsAtOne) {
    double x = 1.5;
    EXPECT_NEAR(ArcCos(x), 0.0044721, 1e-7);
    EXPECT_EQ(x, 0.99999);
    double zero = 0;
    EXPECT_EQ(ArcCos(zero), 3.14159265 / 2);
    double one = 1;
    EXPECT_EQ(ErrorNumberOf([&] { ArcCos(one); }), rt::kErrDivisionByZero);
    EXPECT_NEAR(ArcSinDeg(0.5), 30, 1e-6);
    EXPECT_EQ(ErrorNumberOf([] { ArcSinDeg(1); }), rt::kErrDivisionByZero);
}

// A course is turned into an angle counted from east, so 0 gives 90 and 359 gives 91. Course 360
// and course -10 both give 0.
TEST(SmallAngleFunctions, CourseToMathAngle) {
    struct Row {
        double course;
        float expected;
    } rows[] = {{0, 90}, {90, 0}, {180, 270}, {270, 180}, {359, 91}, {360, 0}, {-10, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(CourseToMathAngle(r.course), r.expected) << "course " << r.course;
}

// A tolerance of 0 asks for an exact match. Equal points give exactly 270, the date-line rows take
// the short way across 180, and a longitude of 360 counts as 0, so the last leg runs north.
TEST(RhumbAndGreatCircle, CoursesTable) {
    struct Row {
        const char* name;
        double lat1, lon1, lat2, lon2;
        float expected;
        float tolerance;
    } rows[] = {
        {"east along equator", 0, 0, 0, 1, 90, 1e-4f},
        {"west along equator", 0, 1, 0, 0, 270, 1e-4f},
        {"north", 47, 8, 48, 8, 0, 1e-4f},
        {"south", 48, 8, 47, 8, 180, 1e-4f},
        {"equal points away from zero meridian and equator", 47, 8, 47, 8, 270, 0},
        {"across the date line eastward", 10, 179.5, 10, -179.5, 90, 0.01f},
        {"across the date line westward", 10, -179.5, 10, 179.5, 270, 0.01f},
        {"longitude in 0..360 form", 1, 0, 1.0667, 360, 0, 0.02f},
    };
    for (const auto& r : rows) {
        float c = RhumbCourse(r.lat1, r.lon1, r.lat2, r.lon2);
        if (r.tolerance == 0)
            EXPECT_EQ(c, r.expected) << r.name;
        else
            EXPECT_NEAR(c, r.expected, r.tolerance) << r.name;
    }
    EXPECT_NEAR(GreatCircleCourse(0, 0, 0, 1), 90, 1e-3);
    // Due north the quotient rounds just above 1 and ArcCos clamps it to 0.99999: 0.256 degrees.
    EXPECT_NEAR(GreatCircleCourse(47, 8, 48, 8), 0.25623, 1e-4);
    // Initial great-circle course from 50N 0 to 50N 30E starts north of east.
    EXPECT_NEAR(GreatCircleCourse(50, 0, 50, 30), 78.4, 0.1);
}

// At latitude 90, RhumbCourse returns 0 without an error, while RhumbDistance raises
// kErrInvalidCall to the caller.
TEST(RhumbAndGreatCircle, PoleFailsQuietlyForCourseButGoesToCallerForDistance) {
    EXPECT_EQ(RhumbCourse(90, 0, 10, 10), 0.0f);
    EXPECT_EQ(ErrorNumberOf([] { RhumbDistance(90, 0, 10, 10); }), rt::kErrInvalidCall);
}

// One degree of latitude along a meridian is 60 NM in both methods.
TEST(RhumbAndGreatCircle, DistancesTable) {
    struct Row {
        const char* name;
        double lat1, lon1, lat2, lon2;
        double expected;
        double tolerance;
    } rows[] = {
        {"one degree of latitude", 47, 8, 48, 8, 60, 1e-3},
    };
    for (const auto& r : rows) {
        EXPECT_NEAR(RhumbDistance(r.lat1, r.lon1, r.lat2, r.lon2), r.expected, r.tolerance)
            << r.name << " rhumb";
        EXPECT_NEAR(GreatCircleDistance(r.lat1, r.lon1, r.lat2, r.lon2), r.expected, r.tolerance)
            << r.name << " great circle";
    }
    EXPECT_NEAR(GreatCircleDistance(0, 0, 0, 1), 60, 1e-3);
    EXPECT_NEAR(GreatCircleDistance(0, 179.5, 0, -179.5), 60, 1e-2) << "across the date line";
    // Along a parallel the nudged latitudes leave a course just short of 90 degrees, held in
    // 32 bits, so the rhumb distance is only approximate there (0.3 % on the equator).
    EXPECT_NEAR(RhumbDistance(0, 0, 0, 1), 60.1813, 1e-3);
    EXPECT_NEAR(RhumbDistance(0, 179.5, 0, -179.5), 60.1813, 1e-3) << "across the date line";
    EXPECT_NEAR(RhumbDistance(60, 0, 60, 10), 300, 0.02 * 300);
    // Two equal points give a small positive distance rather than exactly 0.
    double same = GreatCircleDistance(47, 8, 47, 8);
    EXPECT_GT(same, 0);
    EXPECT_LT(same, 0.001);
}

// The arguments are latitude, longitude, course and distance in NM, so 60 NM north of the origin
// is one degree of latitude.
TEST(PositionsAlongACourse, ProjectPositionAndBack) {
    GeoPoint p = ProjectPosition(0, 0, 0, 60);
    EXPECT_FLOAT_EQ(p.Lat, 1);
    EXPECT_FLOAT_EQ(p.Lon, 0);
    // The degree factor is 0.017453, not pi/180: due east drifts north a little.
    GeoPoint e = ProjectPosition(0, 0, 90, 60);
    EXPECT_FLOAT_EQ(e.Lat, static_cast<float>(std::cos(0.017453 * 90)));
    EXPECT_NEAR(e.Lon, 1, 1e-6);
    // Back along the reciprocal of 180 means north.
    GeoPoint b = ProjectPositionBack(0, 0, 180, 60);
    EXPECT_NEAR(b.Lat, 1, 1e-6);
    EXPECT_NEAR(b.Lon, 0, 1e-6);
}

// Longitudes come back in the 0..360 form, so -15 becomes 345 and the zero meridian 360. A
// distance past the leg gives point 2, and 64 NM along a meridian gives 64 / 60 = 1.0667 degrees.
TEST(PositionsAlongACourse, GreatCirclePointTable) {
    struct Row {
        const char* name;
        double lat1, lon1, lat2, lon2, distance;
        float lat, lon;
    } rows[] = {
        {"half way along the equator", 0, 0, 0, 10, 300, 0, 5},
        {"west longitudes come back above 180", 0, -10, 0, -20, 300, 0, 345},
        {"beyond the leg gives point 2", 0, -10, 0, -20, 5000, 0, 340},
        {"distance 0 gives point 1", 10, 20, 11, 21, 0, 10, 20},
        {"zero meridian comes back as 360", 0, 0, 2, 0, 64, 1.0667f, 360},
    };
    for (const auto& r : rows) {
        GeoPoint p = GreatCirclePoint(r.lat1, r.lon1, r.lat2, r.lon2, r.distance);
        EXPECT_NEAR(p.Lat, r.lat, 1e-3) << r.name;
        EXPECT_NEAR(p.Lon, r.lon, 1e-3) << r.name;
    }
}

// The builder's copies use 6.2831852 and 3.1415926, so their DegToRad(180) differs from the core
// one. Their FlooredMod keeps the same negative-multiple rule.
TEST(BuilderAngleCopies, UseTheBuildersLiterals) {
    EXPECT_EQ(dbm::Atan2(0, 1), 6.2831852);
    EXPECT_EQ(dbm::Atan2(0, 0), 9.4247778 / 2);
    EXPECT_EQ(dbm::Atan2(1, 0), 3.1415926 / 2);
    EXPECT_EQ(dbm::Atan2(0, -1), 3.1415926);
    EXPECT_EQ(dbm::DegToRad(180), 3.1415926);
    EXPECT_NE(dbm::DegToRad(180), DegToRad(180));
    EXPECT_EQ(dbm::FlooredMod(-360, 360), 360);
    EXPECT_EQ(dbm::FlooredMod(-30, 360), 330);
    EXPECT_EQ(dbm::MinOf(5, 3), 3);
}

} // namespace
