// The editor's schematic picture: corner points, arcs, reference symbols and the connector.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "core/settings.h"
#include "core/state/holding_state.h"
#include "platform/gui/image_surface.h"
#include "procedures/proc_preview.h"

namespace {

using namespace nvx;

struct PreviewFixture : ::testing::Test {
    void SetUp() override {
        ColorRoute = 0x0000FF;
        ColorVor = 0x00FF00;
        ColorNdb = 0xFF0000;
        ColorIntersection = 0x00FFFF;
        pic.SetScaleWidth(4000);
        pic.SetScaleHeight(4000);
    }
    gui::RecordingSurface pic{267, 267};
    ProcPreview preview;
};

TEST_F(PreviewFixture, ReferencePointOneNorthCornersAndArcs) {
    ProcRefPoint = 1;
    PreviewInputs in;
    in.headingDeg = 360;
    preview.DrawProcedure(pic, in);
    const int16_t xs[] = {2000, 2000, 2313, 2626, 2626, 2313};
    const int16_t ys[] = {2000, 1000, 1000, 1000, 2000, 2000};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(preview.PreviewX[k], xs[k - 1]) << "point " << k;
        EXPECT_EQ(preview.PreviewY[k], ys[k - 1]) << "point " << k;
    }
    // First turn bulges north (toward 360: from pi/2 round to 3pi/2... counter-clockwise from
    // east, the upper half), the second south.
    const auto arcs = pic.CallsOf("Circle");
    ASSERT_EQ(arcs.size(), 2u) << pic.Dump();
    EXPECT_FLOAT_EQ(static_cast<float>(arcs[0].args[4]), ConvertCircle1(360));
    EXPECT_FLOAT_EQ(static_cast<float>(arcs[0].args[5]), ConvertCircle2(360));
    EXPECT_FLOAT_EQ(static_cast<float>(arcs[0].args[4]), 0.0f);
    EXPECT_NEAR(arcs[0].args[5], 3.14159, 1e-5);
    EXPECT_EQ(arcs[1].args[0], 2313);
    EXPECT_EQ(arcs[1].args[1], 2000);
    EXPECT_NEAR(arcs[1].args[4], 3.14159, 1e-5); // toward 180: west end first, round the south
    EXPECT_NEAR(arcs[1].args[5], 0.0, 1e-5);
    EXPECT_EQ(pic.CallsOf("Line").size(), 2u);
}

TEST_F(PreviewFixture, ConvertCircleTable) {
    struct Row {
        int16_t b;
        double start, end;
    } rows[] = {{90, 4.712389, 1.570799}, {180, 3.1415925, 0.0000025}, {270, 1.5707963, 4.7123863}};
    for (const Row& r : rows) {
        EXPECT_NEAR(ConvertCircle1(r.b), r.start, 1e-5) << r.b;
        EXPECT_NEAR(ConvertCircle2(r.b), r.end, 1e-5) << r.b;
    }
}

TEST_F(PreviewFixture, ReferenceSymbolSitsOppositeTheRadial) {
    struct Row {
        int radial;
        int16_t x, y;
    } rows[] = {{180, 2000, 500}, {90, 500, 2000}, {270, 3500, 2000}, {360, 2000, 3500}};
    for (const Row& r : rows) {
        PreviewInputs in;
        in.radialDeg = r.radial;
        preview.SetWP_XY(in);
        EXPECT_EQ(preview.RefSymbolX, r.x) << r.radial;
        EXPECT_EQ(preview.RefSymbolY, r.y) << r.radial;
    }
}

TEST_F(PreviewFixture, SymbolPerKindAndConnectorColour) {
    ProcRefPoint = 2;
    struct Row {
        const char* what;
        int kind;
        const char* waypointKind;
        int circles;
        int32_t colour;
    } rows[] = {
        {"VOR", kRefVor, "", 2, 0x00FF00},
        {"NDB", kRefNdb, "", 3, 0xFF0000},
        {"INT", kRefInt, "", 1, 0x00FFFF},
        {"route VOR", kRefRoute, "VOR", 2, 0x00FF00},
        {"route Int", kRefRoute, "Int", 1, 0x00FFFF},
        {"route of another kind: no symbol", kRefRoute, "Fix", 0, 0x0000FF},
        {"kind text compares case-sensitively", kRefRoute, "vor", 0, 0x0000FF},
    };
    for (const Row& r : rows) {
        pic.ClearCalls();
        preview.RefWaypointKind = r.waypointKind;
        PreviewInputs in;
        in.refKind = r.kind;
        in.radialDeg = 180;
        preview.RedrawProcedure(pic, in);
        // The racetrack's two arcs come first.
        EXPECT_EQ(static_cast<int>(pic.CallsOf("Circle").size()) - 2, r.circles) << r.what;
        const auto lines = pic.CallsOf("Line");
        ASSERT_FALSE(lines.empty());
        const auto& connector = lines.back();
        EXPECT_EQ(connector.state.foreColor, r.colour) << r.what;
        EXPECT_EQ(connector.state.drawStyle, gui::kDrawDot) << r.what;
        EXPECT_EQ(connector.args[0], 2000);
        EXPECT_EQ(connector.args[1], 500);
    }
}

TEST_F(PreviewFixture, DistanceZeroAndUnknownReferencePoint) {
    ProcRefPoint = 7;
    PreviewInputs in;
    in.atReference = true;
    in.refKind = kRefNdb;
    preview.RedrawProcedure(pic, in);
    // No racetrack: only the three NDB rings, the dots and a connector without length.
    EXPECT_EQ(pic.CallsOf("Circle").size(), 3u) << pic.Dump();
    const auto dots = pic.CallsOf("PSet");
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].state.drawWidth, 3);
    const auto lines = pic.CallsOf("Line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].args[0], lines[0].args[2]);
    EXPECT_EQ(lines[0].args[1], lines[0].args[3]);
}

// The racetrack from each reference point (on the fix's side or the other, at the leg's start or
// at the turn's): its lines and its arcs in drawing order. An arc is "C centre start-angle" in
// radians (heading north: 0.00 the northern half, 3.14 the southern). Heading 45 pins each corner's rounding: reference point 1 reaches
// its third corner in one step of two radii, 4 in two steps of one.
TEST_F(PreviewFixture, RacetrackOfEveryReferencePoint) {
    struct Row {
        int refPoint, headingDeg;
        const char* drawn;
    } rows[] = {
        {1, 360, "L 2000 2000 2000 1000|C 2313 1000 0.00|L 2626 1000 2626 2000|C 2313 2000 3.14|"},
        {2, 360, "C 2313 2000 0.00|L 2626 2000 2626 3000|C 2313 3000 3.14|L 2000 3000 2000 2000|"},
        {3, 360, "C 1687 2000 3.14|L 1374 2000 1374 1000|C 1687 1000 0.00|L 2000 1000 2000 2000|"},
        {4, 360, "L 2000 2000 2000 3000|C 1687 3000 3.14|L 1374 3000 1374 2000|C 1687 2000 0.00|"},
        {1, 45, "L 2000 2000 2707 1293|C 2928 1514 5.50|L 3150 1736 2443 2443|C 2222 2222 2.36|"},
        {2, 45, "C 2221 2221 5.50|L 2442 2442 1735 3149|C 1514 2928 2.36|L 1293 2707 2000 2000|"},
        {3, 45, "C 1779 1779 2.36|L 1558 1558 2265 851|C 2486 1072 5.50|L 2707 1293 2000 2000|"},
        {4, 45, "L 2000 2000 1293 2707|C 1072 2486 2.36|L 851 2265 1558 1558|C 1779 1779 5.50|"},
    };
    for (const Row& r : rows) {
        pic.ClearCalls();
        ProcRefPoint = r.refPoint;
        PreviewInputs in;
        in.headingDeg = r.headingDeg;
        preview.DrawProcedure(pic, in);
        std::string drawn;
        for (const auto& c : pic.Calls()) {
            auto at = [&](size_t i) { return std::to_string(static_cast<int>(c.args[i])); };
            if (c.op == "Line") drawn += "L " + at(0) + " " + at(1) + " " + at(2) + " " + at(3) + "|";
            if (c.op == "Circle") {
                char angle[32];
                const auto end = std::to_chars(angle, angle + sizeof angle, c.args[4], std::chars_format::fixed, 2).ptr;
                drawn += "C " + at(0) + " " + at(1) + " " + std::string(angle, end) + "|";
            }
        }
        EXPECT_EQ(drawn, r.drawn) << "reference point " << r.refPoint << ", heading " << r.headingDeg << "\n" << pic.Dump();
    }
}

} // namespace
