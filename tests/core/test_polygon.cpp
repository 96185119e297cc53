/*
 * Tests PointInPolygon and SignedAngle with fixed shapes: a square in both vertex orders, a
 * triangle, points on edges and vertices, and arrays shorter than the vertex count. The Inside
 * helper builds the array with a sentinel entry 0 that the check expects. The other tests pass raw
 * buffers to show which entries are read and that a count past the array raises kErrSubscript.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/polygon.h"
#include "platform/rt/error.h"

using namespace nvx;

namespace {

// The vertices go to entries 1..n; entry 0 holds a point far outside that must not be read.
bool Inside(float x, float y, const std::vector<PolygonPoint>& poly) {
    std::vector<PolygonPoint> array = {{-1000, -1000}};
    array.insert(array.end(), poly.begin(), poly.end());
    // The count passed is the polygon's size, not the array's, so entries 1..n are the vertices
    // and the sentinel is not counted.
    return PointInPolygon(x, y, static_cast<int16_t>(poly.size()), array);
}

// Points on an edge or a vertex count as inside, and reversing the vertex order does not change
// any result.
TEST(PointInPolygon, CasesTable) {
    const std::vector<PolygonPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<PolygonPoint> reversed = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const std::vector<PolygonPoint> triangle = {{0, 0}, {100, 0}, {50, 80}};
    struct Row {
        const char* name;
        const std::vector<PolygonPoint>* poly;
        float x, y;
        bool inside;
    } rows[] = {
        {"centre of square", &square, 5, 5, true},
        {"right of square", &square, 15, 5, false},
        {"below left of square", &square, -1, -1, false},
        {"centre, reversed order", &reversed, 5, 5, true},
        {"outside, reversed order", &reversed, 15, 5, false},
        {"on the right edge", &square, 10, 5, true},
        {"on the bottom edge", &square, 5, 0, true},
        {"on a vertex", &square, 0, 0, true},
        {"inside triangle", &triangle, 50, 20, true},
        {"outside triangle", &triangle, 200, 20, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Inside(r.x, r.y, *r.poly), r.inside) << r.name;
}

TEST(PointInPolygon, SingleVertexAndMissingVertices) {
    const std::vector<PolygonPoint> one = {{3, 3}};
    // A single vertex encloses nothing.
    EXPECT_FALSE(Inside(5, 5, one));
    // A caller's buffer with vertex 0 at entry 0 and repeated at entry n: entries 1..n are read.
    const std::vector<PolygonPoint> buffer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_TRUE(PointInPolygon(5, 5, 4, buffer));
    const std::vector<PolygonPoint> pointAtEntry0 = {{5, 5}, {20, 20}};
    // With n = 1 only entry 1 at (20, 20) is a vertex, so (5, 5) is outside even though entry 0
    // holds that very point.
    EXPECT_FALSE(PointInPolygon(5, 5, 1, pointAtEntry0)) << "entry 0 is not a vertex";
    try {
        // Entry 5 is needed but the buffer holds entries 0..4.
        PointInPolygon(5, 5, 5, buffer);
        FAIL() << "n beyond the array";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrSubscript);
    }
}

// With a zero second argument the result is plus or minus half of 3.14159265, following the sign
// of the first argument, with 0 taken as positive. A zero first argument with a negative second
// gives 3.14159265.
TEST(PointInPolygon, SignedAngleAtZeroDot) {
    EXPECT_FLOAT_EQ(SignedAngle(0, 0), static_cast<float>(3.14159265 / 2));
    EXPECT_FLOAT_EQ(SignedAngle(-1, 0), -static_cast<float>(3.14159265 / 2));
    EXPECT_FLOAT_EQ(SignedAngle(0, -1), static_cast<float>(3.14159265));
    // The quotient 1/7 is rounded to 32 bits before the arctangent (a 64-bit quotient gives 0.141897053).
    EXPECT_EQ(SignedAngle(1, 7), 0.141897067f);
}

} // namespace
