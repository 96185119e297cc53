// The symbol class clsNavaid: property side effects, point symbols, airport and runway symbols,
// aprons and taxiways, VOR, NDB and ILS symbols, drawn on recording and image surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "platform/gui/image_surface.h"
#include "platform/rt/error.h"
#include "render/declutter.h"
#include "render/layer_table.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"
#include "tests/render/render_test_util.h"

namespace nvx {
namespace {

using Call = gui::RecordingSurface::Call;

// Screen bearing (degrees clockwise from up, 0..360) of (px, py) seen from (x, y).
double BearingOf(double x, double y, double px, double py) {
    // Screen y grows downwards, so y - py measures upwards and atan2(dx, up) gives degrees
    // clockwise from up: a point straight to the right gives 90 and one straight below gives 180.
    double b = std::atan2(px - x, y - py) * 180 / 3.14159265358979;
    // Negative results wrap into 0..360, for example -90 becomes 270. The small tolerance keeps
    // rounding noise just below zero near 0 instead of turning it into almost 360.
    if (b < -1e-6) b += 360;
    return b;
}

int Round(double v) {
    // std::lround rounds halves away from zero, so Round(329.5) is 330. This differs from the
    // half-to-even rounding the symbol code is shown to use for its vertices.
    return static_cast<int>(std::lround(v));
}

// The fixture draws every symbol on a recording surface so each call and the drawing state at that
// call can be checked. It saves and restores the global zoom level and runway and taxiway colours
// that the tests change.
class SymbolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedZoom_ = ZoomLevel;
        savedRunway_ = ColorRunway;
        savedTaxiway_ = ColorTaxiway;
        // Fixed colours keep results independent of whatever values the settings held before the
        // test.
        ColorRunway = 0x808080;
        ColorTaxiway = 0x00C0C0;
        // Every test starts at a 10 nm range unless it picks another with SetRange.
        SetRange(10);
        // The recording surface is the default target. Tests that need the map's own style
        // handling point nav at view.map instead.
        nav.objTarget = &surface;
    }
    // The globals go back to their saved values so later tests in the run see the original
    // settings.
    void TearDown() override {
        ZoomLevel = savedZoom_;
        ColorRunway = savedRunway_;
        ColorTaxiway = savedTaxiway_;
    }
    // Converts a range in nautical miles to the zoom level index that ZoomLevel stores.
    void SetRange(int rangeNm) { ZoomLevel = static_cast<int16_t>(ZoomLevelOfRange(rangeNm)); }
    std::vector<Call> Calls(std::string_view op) const { return surface.CallsOf(op); }
    // Keeps only the drawing calls, in their order, and drops state changes such as DrawStyle.
    // This lets tests index shapes directly.
    std::vector<Call> Shapes() const {
        std::vector<Call> out;
        for (const Call& c : surface.Calls())
            if (c.op == "Line" || c.op == "LineTo" || c.op == "Circle" || c.op == "PSet" || c.op == "Print" ||
                c.op == "Polygon")
                out.push_back(c);
        return out;
    }

    TestMapView view;
    gui::RecordingSurface surface;
    clsNavaid nav;

  private:
    int16_t savedZoom_ = 0;
    int32_t savedRunway_ = 0, savedTaxiway_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Properties and the shared instance

TEST_F(SymbolsTest, TargetLinkedPropertiesSetTheTargetAtOnce) {
    // These three properties are written through to the target as soon as they are set. The
    // expectations read them back from the surface, not from nav.
    nav.lngColor = 255;
    nav.intFillStyle = 0;
    nav.sngFontSize = 6.75f;
    EXPECT_EQ(surface.ForeColor(), 255);
    EXPECT_EQ(surface.FillStyle(), 0);
    EXPECT_FLOAT_EQ(surface.FontSize(), 6.75f);

    // The next symbol draws in that colour (the class never passes a colour of its own).
    nav.intRadius = 100;
    nav.DrawAsMarker();
    const auto circles = Calls("Circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].state.foreColor, 255);
    // A value of -1 in the fourth argument means the circle carries no colour of its own and uses
    // the surface's foreground colour.
    EXPECT_EQ(circles[0].args[3], -1) << "no colour argument";
    EXPECT_EQ(int32_t(nav.lngColor), 255);
}

TEST_F(SymbolsTest, SettingATargetPropertyWithoutTargetFailsButKeepsTheValue) {
    nav.objTarget = nullptr;
    // Each row pairs a property setter with a reader, so one loop checks both the error and that
    // the value was still stored.
    struct Row {
        const char* name;
        std::function<void()> set;
        std::function<double()> get;
        double expected;
    };
    const Row rows[] = {
        {"lngColor", [&] { nav.lngColor = 0x123456; }, [&] { return double(int32_t(nav.lngColor)); },
         0x123456},
        {"intFillStyle", [&] { nav.intFillStyle = 1; }, [&] { return double(int16_t(nav.intFillStyle)); }, 1},
        {"sngFontSize", [&] { nav.sngFontSize = 5; }, [&] { return double(float(nav.sngFontSize)); }, 5},
    };
    for (const Row& r : rows) {
        try {
            r.set();
            // ADD_FAILURE rather than FAIL, so a missing error on one row does not stop the
            // remaining rows from being checked.
            ADD_FAILURE() << r.name << ": no error without a target";
        } catch (const rt::Error& e) {
            // Error 91 is the one raised when a target-linked property is set while objTarget is
            // null.
            EXPECT_EQ(e.number(), 91) << r.name;
        }
        EXPECT_EQ(r.get(), r.expected) << r.name;
    }
    // Drawing with no target fails as well.
    EXPECT_THROW(nav.DrawAsNDB(), rt::Error);
}

TEST_F(SymbolsTest, PlainPropertiesOnlyStoreAndSharedInstanceStartsEmpty) {
    // The shared instance Nav has no target until something assigns one.
    EXPECT_EQ(Nav.objTarget, nullptr);
    nav.sngILSGlideAngle = 3.2f;
    nav.strName = "EGLL";
    EXPECT_FLOAT_EQ(nav.sngILSGlideAngle, 3.2f);
    EXPECT_TRUE(surface.Calls().empty()) << surface.Dump();
    // A bad value for the target is the target's error, after the value was stored.
    EXPECT_THROW(nav.intFillStyle = 9, rt::Error);
    EXPECT_EQ(int16_t(nav.intFillStyle), 9);
}

// Another window left Nav on its own picture; the next repaint draws on Map again.
TEST_F(SymbolsTest, TheRepaintPointsTheSharedInstanceBackAtMap) {
    view.map.SetFontName("Small Fonts");
    view.map.SetFontSize(7);
    MapCenterLat = 50;
    MapCenterLon = 8;
    // The scale is taken from the zoom table entry for the current level, so the redraw works at
    // the fixture's 10 nm range.
    MapScale = ZoomTable[ZoomLevel].Scale;
    Nav.objTarget = &surface;
    // Layers must be installed before RedrawMap for the repaint to run its layer bodies.
    InstallLayers();
    RedrawMap();
    EXPECT_EQ(Nav.objTarget, &view.map);
    // Clears the layer bodies, the Nav target body and Nav's target so this global state does not
    // leak into later tests.
    ClearLayerBodies();
    SetNavTargetBody(nullptr);
    Nav.objTarget = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Point symbols

TEST_F(SymbolsTest, IntersectionIsATriangleUpTo900NmAndAPointBeyond) {
    // At 900 nm the intersection is still drawn as a triangle. At 2000 nm, further below, it
    // becomes a single point.
    SetRange(900);
    nav.sngCenterX = 500;
    nav.sngCenterY = 1000;
    nav.sngLength = 40;
    nav.DrawAsIntersection();
    // The centre moves up by 15 before drawing: 1000 becomes 985. The apex is then Length above it
    // (945) and the base corners are Length below and Length either side (460 and 540 at 1025).
    EXPECT_FLOAT_EQ(nav.sngCenterY, 985);
    auto s = Shapes();
    ASSERT_EQ(s.size(), 3u) << surface.Dump();
    // A Line to the first base corner comes first, followed by LineTo calls to the other corner
    // and back to the apex. That is why the current point ends at the apex.
    EXPECT_EQ(s[0].args, (std::vector<double>{500, 945, 460, 1025, -1, 0}));
    EXPECT_EQ(s[1].op, "LineTo");
    EXPECT_EQ(std::vector<double>(s[1].args.begin(), s[1].args.begin() + 2),
              (std::vector<double>{540, 1025}));
    EXPECT_EQ(std::vector<double>(s[2].args.begin(), s[2].args.begin() + 2), (std::vector<double>{500, 945}));
    EXPECT_EQ(s[0].state.drawWidth, 1);
    // The label code relies on the current point ending at the apex.
    EXPECT_EQ(surface.CurrentY(), 945);

    surface.ClearCalls();
    SetRange(2000);
    nav.sngCenterY = 1000;
    nav.DrawAsIntersection();
    // Beyond 900 nm the centre is not moved, and the point is drawn at width 2 instead of as a
    // width-1 triangle.
    EXPECT_FLOAT_EQ(nav.sngCenterY, 1000);
    s = Shapes();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].op, "PSet");
    EXPECT_EQ(s[0].args[0], 500);
    EXPECT_EQ(s[0].args[1], 1000);
    EXPECT_EQ(s[0].state.drawWidth, 2);
}

TEST_F(SymbolsTest, TriangleVerticesRoundHalvesToEven) {
    const struct {
        float x;
        double apexX;
    } rows[] = {{100.5f, 100}, {101.5f, 102}, {99.4f, 99}};
    for (const auto& r : rows) {
        surface.ClearCalls();
        nav.sngCenterX = r.x;
        nav.sngCenterY = 1000;
        nav.sngLength = 40;
        nav.DrawAsNatrackWP();
        EXPECT_EQ(Calls("Line").at(0).args[0], r.apexX) << "X = " << r.x;
    }
}

TEST_F(SymbolsTest, NatrackWaypointMovesUpOnEveryCallAtAnyRange) {
    SetRange(6000);
    nav.sngCenterX = 300;
    nav.sngCenterY = 1000;
    nav.sngLength = 40;
    // The NATRACK waypoint shifts up by 15 on every call, even at 6000 nm. Two calls take the
    // centre from 1000 to 970, so the apex falls from 945 to 930.
    nav.DrawAsNatrackWP();
    nav.DrawAsNatrackWP();
    const auto lines = Calls("Line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args[1], 945);
    EXPECT_EQ(lines[1].args[1], 930);
    EXPECT_EQ(lines[1].state.drawWidth, 1);
    EXPECT_FLOAT_EQ(nav.sngCenterY, 970);
}

TEST_F(SymbolsTest, ReportingPointDrawsDottedCircleThroughMapStyle) {
    nav.objTarget = &view.map;
    view.map.SetDrawWidth(2);
    nav.sngCenterX = 1000;
    nav.sngCenterY = 1000;
    nav.sngLength = 40;
    nav.intRadius = 250;
    // The VRP keeps the target's width for its triangle. It draws a dotted circle of half
    // intRadius (250 gives 125) around the already shifted centre (985), then sets the map back to
    // solid.
    nav.DrawAsVRP();
    EXPECT_FLOAT_EQ(nav.sngCenterY, 985);
    const auto lines = view.map.CallsOf("Line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].state.drawWidth, 2) << "the triangle takes the target's width";
    EXPECT_EQ(lines[0].state.drawStyle, gui::kDrawSolid);
    const auto circles = view.map.CallsOf("Circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].args[1], 985);
    EXPECT_EQ(circles[0].args[2], 125);
    EXPECT_EQ(circles[0].state.drawStyle, gui::kDrawDot);
    EXPECT_EQ(view.map.DrawStyle(), gui::kDrawSolid);
}

TEST_F(SymbolsTest, ReportingPointAndActiveWaypointSetTheStyleOnMapNotOnTheTarget) {
    // When the target is not the map, the style switches land on view.map. The circles keep the
    // surface's own dash style and width 3.
    surface.SetDrawStyle(gui::kDrawDash);
    surface.SetDrawWidth(3);
    nav.intRadius = 300;
    nav.DrawAsActiveWP();
    nav.DrawAsVRP();
    for (const Call& c : Calls("Circle")) {
        EXPECT_EQ(c.args[2], 150);
        EXPECT_EQ(c.state.drawStyle, gui::kDrawDash) << "the target's own style";
        EXPECT_EQ(c.state.drawWidth, 3);
    }
    EXPECT_EQ(view.map.DrawStyle(), gui::kDrawSolid);
    EXPECT_EQ(view.map.DrawWidth(), 1);
    // Two style changes per symbol, one to set a style and one to restore it, give four DrawStyle
    // calls for the two symbols.
    EXPECT_EQ(view.map.CallsOf("DrawStyle").size(), 4u);
}

TEST_F(SymbolsTest, ActiveWaypointOnMapIsDottedAndThin) {
    nav.objTarget = &view.map;
    view.map.SetDrawWidth(3);
    nav.sngCenterX = 200;
    nav.sngCenterY = 300;
    // The radius is halved without rounding: 401 gives 200.5. On the map the circle is dotted at
    // width 1 whatever width the map had.
    nav.intRadius = 401;
    nav.DrawAsActiveWP();
    const auto c = view.map.CallsOf("Circle").at(0);
    EXPECT_EQ(c.args[2], 200.5);
    EXPECT_EQ(c.state.drawStyle, gui::kDrawDot);
    EXPECT_EQ(c.state.drawWidth, 1);
    EXPECT_EQ(view.map.DrawStyle(), gui::kDrawSolid);
}

TEST_F(SymbolsTest, MarkerIsDotAndTransparentCircleAndLeavesThinTransparentState) {
    surface.SetFillStyle(gui::kFillSolid);
    nav.sngCenterX = 10;
    nav.sngCenterY = 20;
    nav.intRadius = 60;
    // The marker is a width-2 centre dot plus a transparent circle of the full intRadius (60, not
    // halved). It leaves the target at width 1 with transparent fill, overriding the solid fill
    // set above.
    nav.DrawAsMarker();
    const auto s = Shapes();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].op, "PSet");
    EXPECT_EQ(s[0].state.drawWidth, 2);
    EXPECT_EQ(s[1].op, "Circle");
    EXPECT_EQ(s[1].args[2], 60);
    EXPECT_EQ(s[1].state.fillStyle, gui::kFillTransparent);
    EXPECT_EQ(surface.DrawWidth(), 1);
    EXPECT_EQ(surface.FillStyle(), gui::kFillTransparent);
}

TEST_F(SymbolsTest, StaticAircraftIsA200UnitSquare) {
    // The square spans 100 either side of the centre. The .5 centre still yields corners at 900
    // and 1100, and the last LineTo closes the square back at (900, 400).
    nav.sngCenterX = 1000.5f;
    nav.sngCenterY = 500;
    nav.DrawAsStaticAC();
    const auto s = Shapes();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].args[0], 900);
    EXPECT_EQ(s[0].args[1], 400);
    EXPECT_EQ(s[0].args[2], 1100);
    EXPECT_EQ(s[2].args[0], 900);
    EXPECT_EQ(s[2].args[1], 600);
    EXPECT_EQ(s[3].args[0], 900);
    EXPECT_EQ(s[3].args[1], 400);
}

TEST_F(SymbolsTest, PrintFrequencyFormatsAndEndsTheLine) {
    const struct {
        float freq;
        const char* text;
    } rows[] = {{112.3f, " 112.30"}, {75, " 075.00"}, {0, " 000.00"}, {1234.5f, " 1234.50"}};
    for (const auto& r : rows) {
        surface.ClearCalls();
        surface.SetCurrentX(700);
        surface.SetCurrentY(100);
        nav.sngFrequency = r.freq;
        nav.PrintFrequency();
        const auto p = Calls("Print");
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].text, r.text);
        // A first argument of 1 ends the line, so the current point returns to x = 0 and moves
        // down.
        EXPECT_EQ(p[0].args[0], 1) << "line end";
        EXPECT_EQ(surface.CurrentX(), 0);
        EXPECT_GT(surface.CurrentY(), 100);
    }
}

// ---------------------------------------------------------------------------------------------
// VOR, NDB

TEST_F(SymbolsTest, VorRoseNeedsARadiusAbove50) {
    nav.sngCenterX = 1000;
    nav.sngCenterY = 1000;
    const struct {
        int16_t rd;
        size_t lines;
    } rows[] = {{50, 4}, {51, 4 + 11 + 1}};
    for (const auto& r : rows) {
        surface.ClearCalls();
        nav.intRadius = r.rd;
        nav.DrawAsVOR(1);
        EXPECT_EQ(Calls("Line").size(), r.lines) << "Rd " << r.rd;
        const auto circles = Calls("Circle");
        ASSERT_EQ(circles.size(), 2u);
        EXPECT_EQ(circles[0].args[2], r.rd);
        // The second circle is the centre dot, with radius Rd / 36.
        EXPECT_FLOAT_EQ(circles[1].args[2], r.rd / 36.0f);
        EXPECT_EQ(circles[0].state.drawWidth, 1);
    }
}

TEST_F(SymbolsTest, VorRoseTurnsByTheMagneticVariation) {
    const double x = 2000, y = 2000;
    nav.sngCenterX = x;
    nav.sngCenterY = y;
    nav.intRadius = 500;
    const struct {
        float magVar;
        int firstTick;
    } rows[] = {{10.7f, 40}, {-3.9f, 27}, {0, 0}};
    for (const auto& r : rows) {
        surface.ClearCalls();
        nav.sngMagVar = r.magVar;
        nav.DrawAsVOR(3);
        const auto lines = Calls("Line");
        ASSERT_EQ(lines.size(), 16u);
        std::set<int> got, want;
        // Only the outer ends of the ticks are compared by bearing, as a set, because the inner
        // ends do not lie on the same bearing. Outer ends lie on radius 500 and inner ends on 500
        // / 1.5.
        for (int k = 0; k < 11; ++k) {
            got.insert(Round(BearingOf(x, y, lines[k].args[0], lines[k].args[1])) % 360);
            want.insert((r.firstTick == 0 ? 30 : r.firstTick) + 30 * k);
            EXPECT_NEAR(std::hypot(lines[k].args[0] - x, lines[k].args[1] - y), 500, 0.01);
            EXPECT_NEAR(std::hypot(lines[k].args[2] - x, lines[k].args[3] - y), 500 / 1.5, 0.01);
        }
        // With no variation the expected ticks are every multiple of 30 except 0, where the north
        // line stands instead.
        if (r.firstTick == 0) want = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
        EXPECT_EQ(got, want) << "magvar " << r.magVar;
        // The north line starts 60 above the centre and runs to the circle at the variation's
        // bearing. With no variation it ends at y - 500.
        const Call& north = lines[11];
        EXPECT_EQ(north.args[0], x);
        EXPECT_EQ(north.args[1], y - 60);
        double nb = BearingOf(x, y, north.args[2], north.args[3]);
        // Bearings past 180 are made negative so a westerly variation such as -3.9 compares
        // directly.
        if (nb > 180) nb -= 360;
        EXPECT_NEAR(nb, r.magVar, 1e-3);
    }
    // Magvar 0: the first tick runs from bearing 330 on the circle inwards to 333.33.
    EXPECT_NEAR(BearingOf(x, y, Calls("Line")[0].args[0], Calls("Line")[0].args[1]), 330, 1e-4);
    EXPECT_FLOAT_EQ(Calls("Line")[11].args[3], y - 500);
    // The briefing places the VOR label relative to the point the symbol leaves: its centre.
    EXPECT_EQ(surface.CurrentX(), x);
    EXPECT_EQ(surface.CurrentY(), y);
}

TEST_F(SymbolsTest, VorSymbolShapeFollowsTheTypeCode) {
    nav.sngCenterX = 1000;
    nav.sngCenterY = 1000;
    // Rd 36 is at most 50, so no rose is drawn, and the centre dot gets radius 36 / 36 = 1.
    nav.intRadius = 36;
    struct Row {
        const char* name;
        std::function<void()> draw;
        size_t lines, lineTos;
    };
    const Row rows[] = {
        // hexagon: 4 lines, 2 of them running on; square: 1 + 3; blocks: 3 x (1 + 2)
        {"1 VOR", [&] { nav.DrawAsVorSymbol(1); }, 4, 2},
        {"2 VORTAC", [&] { nav.DrawAsVorSymbol(2); }, 4 + 3, 2 + 6},
        {"3 TACAN", [&] { nav.DrawAsVorSymbol(3); }, 4, 2},
        {"4 VOR-DME", [&] { nav.DrawAsVorSymbol(4); }, 4 + 1, 2 + 3},
        {"9 DME", [&] { nav.DrawAsVorSymbol(9); }, 4, 2},
        {"text ' 4 '", [&] { nav.DrawAsVorSymbol(" 4 "); }, 4 + 1, 2 + 3},
        {"text '2'", [&] { nav.DrawAsVOR("2"); }, 4 + 3, 2 + 6},
    };
    for (const Row& r : rows) {
        surface.ClearCalls();
        r.draw();
        EXPECT_EQ(Calls("Line").size(), r.lines) << r.name;
        EXPECT_EQ(Calls("LineTo").size(), r.lineTos) << r.name;
    }
    // Hexagon corners: H1 (X+50, Y-100), H2 (X+100, Y), H3 (X+50, Y+100).
    surface.ClearCalls();
    // Type 4 adds the square to the hexagon, so both shapes can be checked in one drawing.
    nav.DrawAsVorSymbol(4);
    const auto s = Shapes();
    EXPECT_EQ(s[0].args, (std::vector<double>{1050, 900, 1100, 1000, -1, 0}));
    EXPECT_EQ(s[1].args[0], 1050);
    EXPECT_EQ(s[1].args[1], 1100);
    // The square Q1..Q4 and back to Q1.
    const auto sq =
        std::find_if(s.begin(), s.end(), [](const Call& c) { return c.op == "Line" && c.args[0] == 900; });
    ASSERT_NE(sq, s.end());
    EXPECT_EQ(sq->args[1], 900);
    EXPECT_EQ(sq->args[2], 1100);
    EXPECT_EQ(sq->args[3], 900);
    EXPECT_EQ((sq + 3)->op, "LineTo");
    EXPECT_EQ((sq + 3)->args[0], 900);
    EXPECT_EQ((sq + 3)->args[1], 900);
    // No circle of radius Rd, only the centre dot.
    ASSERT_EQ(Calls("Circle").size(), 1u);
    EXPECT_EQ(Calls("Circle")[0].args[2], 1);
}

TEST_F(SymbolsTest, VorTypeTextThatIsNoNumberFailsAfterCircleAndRose) {
    nav.intRadius = 300;
    try {
        // Rd 300 is above 50, so the Rd circle and the twelve rose lines are drawn before the type
        // text fails with error 13. The centre dot is not drawn.
        nav.DrawAsVOR("VOR");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(Calls("Circle").size(), 1u);
    EXPECT_EQ(Calls("Line").size(), 12u);
}

TEST_F(SymbolsTest, SmallVorAndNdbMarksByRange) {
    nav.sngCenterX = 100;
    nav.sngCenterY = 100;
    struct Row {
        const char* name;
        int range;
        bool square;
        int16_t radiusAfter;
        const char* op;
        double size;
    };
    const Row rows[] = {
        {"VOR square at 900", 900, true, 180, "Circle", 30},
        {"VOR square at 2000", 2000, true, 72, "PSet", 2},
        {"NDB mark at 900", 900, false, 72, "Circle", 12},
        {"NDB mark at 2000", 2000, false, 72, "PSet", 2},
    };
    for (const Row& r : rows) {
        surface.ClearCalls();
        // At 900 nm the VOR square sets intRadius to 180 and draws a circle of radius 30, while
        // the NDB mark draws radius 12 and leaves intRadius at 72. At 2000 nm both become a
        // width-2 point and keep the radius.
        SetRange(r.range);
        nav.intRadius = 72;
        r.square ? nav.DrawAsVorSquare() : nav.DrawAsNDBSymbol();
        EXPECT_EQ(nav.intRadius, r.radiusAfter) << r.name;
        const auto s = Shapes();
        ASSERT_EQ(s.size(), 1u) << r.name;
        EXPECT_EQ(s[0].op, r.op) << r.name;
        if (s[0].op == "Circle") {
            EXPECT_EQ(s[0].args[2], r.size) << r.name;
            EXPECT_EQ(s[0].state.drawWidth, 1) << r.name;
        } else {
            EXPECT_EQ(s[0].state.drawWidth, r.size) << r.name;
        }
    }
}

TEST_F(SymbolsTest, NdbIsThreeCirclesInTheTargetsOwnStyle) {
    surface.SetDrawStyle(gui::kDrawDot);
    surface.SetFillStyle(gui::kFillSolid);
    surface.SetDrawWidth(3);
    nav.intRadius = 180;
    // The rings have radii Rd/2, Rd/3 and Rd/6 (90, 60 and 30 for 180). They keep the target's
    // dotted style and solid fill but force width 1, and leave the current point at the centre.
    nav.DrawAsNDB();
    const auto c = Calls("Circle");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].args[2], 90);
    EXPECT_EQ(c[1].args[2], 60);
    EXPECT_EQ(c[2].args[2], 30);
    for (const Call& k : c) {
        EXPECT_EQ(k.state.drawStyle, gui::kDrawDot);
        EXPECT_EQ(k.state.fillStyle, gui::kFillSolid);
        EXPECT_EQ(k.state.drawWidth, 1);
    }
    EXPECT_EQ(surface.CurrentX(), nav.sngCenterX);
    EXPECT_EQ(surface.CurrentY(), nav.sngCenterY);
}

// ---------------------------------------------------------------------------------------------
// ILS

TEST_F(SymbolsTest, FeatherLiesAlongTheReciprocalCourse) {
    const double x = 3000, y = 3000;
    const struct {
        float course, length;
        double b, b1, b2, l1, l2;
    } rows[] = {
        {90, 1000, 270, 273, 267, 1000, 909},   {182, 500, 2, 5, 359, 500, 455},
        {178, 500, 358, 1, 355, 500, 455},      {183, 500, 3, 6, 0, 500, 455},
        {0.5f, 100.5f, 180, 183, 177, 100, 91},
    };
    for (const auto& r : rows) {
        surface.ClearCalls();
        nav.sngCenterX = x;
        nav.sngCenterY = y;
        nav.sngCourse = r.course;
        nav.sngLength = r.length;
        nav.blnILSType = true;
        // The outline runs from T to the centre, to U, to N and back to T.
        nav.DrawAsILS(0, false);
        const auto s = Shapes();
        ASSERT_EQ(s.size(), 4u) << surface.Dump();
        // Shifting by 360 before fmod makes a bearing of 360 read as 0, which the course-183 row
        // expects for T.
        auto bearing = [&](double px, double py) { return std::fmod(BearingOf(x, y, px, py) + 360, 360); };
        const double tx = s[0].args[0], ty = s[0].args[1];
        EXPECT_EQ(s[0].args[2], x);
        EXPECT_EQ(s[0].args[3], y);
        EXPECT_NEAR(bearing(tx, ty), r.b2, 1e-3) << "T, course " << r.course;
        EXPECT_NEAR(std::hypot(tx - x, ty - y), r.l1, 1e-3);
        EXPECT_NEAR(bearing(s[1].args[0], s[1].args[1]), r.b1, 1e-3) << "U, course " << r.course;
        EXPECT_NEAR(bearing(s[2].args[0], s[2].args[1]), r.b, 1e-3) << "N, course " << r.course;
        EXPECT_NEAR(std::hypot(s[2].args[0] - x, s[2].args[1] - y), r.l2, 1e-3);
        EXPECT_EQ(s[3].args[0], tx);
        EXPECT_EQ(s[3].args[1], ty);
        EXPECT_EQ(s[0].state.drawWidth, 1);
        // Without a label the current point is left at T.
        EXPECT_EQ(surface.CurrentX(), float(tx));
        EXPECT_EQ(surface.CurrentY(), float(ty));
    }
}

TEST_F(SymbolsTest, IlsCentreLineUnlessTheInstallationKindIsSet) {
    nav.sngCenterX = 1000;
    nav.sngCenterY = 1000;
    nav.sngCourse = 90;
    nav.sngLength = 1000;
    // With blnILSType false a second Line is added, running from the centre along the reciprocal
    // course to N's distance: 1000 - 909 at course 90.
    nav.blnILSType = false;
    nav.DrawAsILS(0, false);
    const auto lines = Calls("Line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].args[0], 1000);
    EXPECT_EQ(lines[1].args[1], 1000);
    EXPECT_NEAR(lines[1].args[2], 1000 - 909, 1e-3);
    EXPECT_NEAR(lines[1].args[3], 1000, 1e-3);
    // The current point still goes back to T after the centre line.
    EXPECT_EQ(surface.CurrentX(), float(lines[0].args[0]));
}

TEST_F(SymbolsTest, IlsLabelTextAndPlace) {
    const struct {
        const char* name;
        float course;
        double magVar;
        const char* rwy;
        const char* text;
        bool left;
    } rows[] = {
        {"runway label, feather west", 93.4f, 0, "09", "Rwy 09 IKLM 093\xB0", true},
        {"designator X", 93.4f, 0, " X ", "IKLM 093\xB0", true},
        {"course below 0 wraps", 2, 5, "36", "Rwy 36 IKLM 357\xB0", true},
        {"course above 360 wraps", 358, -5, "18", "Rwy 18 IKLM 003\xB0", false},
        {"difference of two Singles rounds on 90.5", 93.7f, 3.2f, "09", "Rwy 09 IKLM 091\xB0", true},
    };
    for (const auto& r : rows) {
        surface.ClearCalls();
        nav.sngCenterX = 4000;
        nav.sngCenterY = 3000;
        nav.sngCourse = r.course;
        nav.sngLength = 1000;
        nav.strRwyID = r.rwy;
        nav.strCode = " IKLM ";
        // The print call leaves the line open so further text can follow on the same line.
        nav.DrawAsILS(r.magVar, true, -100, 0);
        const auto lines = Calls("Line");
        const double tx = lines.at(0).args[0], ty = lines.at(0).args[1];
        const auto p = Calls("Print");
        ASSERT_EQ(p.size(), 1u) << r.name;
        EXPECT_EQ(p[0].text, r.text) << r.name;
        EXPECT_EQ(p[0].args[0], 0) << r.name << ": the line stays open";
        // Labels marked left end 400 short of T after their text width is subtracted. The others
        // start 100 to the right of T.
        const double expectedX = r.left ? tx - (surface.TextWidth(r.text) + 400) : tx + 100;
        EXPECT_NEAR(p[0].state.currentX, expectedX, 1e-3) << r.name;
        EXPECT_FLOAT_EQ(p[0].state.currentY, float(ty)) << r.name;
    }
}

TEST_F(SymbolsTest, ShortIlsPrintsTheTrimmedIdentAtTheFeatherCorner) {
    nav.sngCenterX = 2000;
    nav.sngCenterY = 2000;
    nav.sngCourse = 270;
    nav.sngLength = 800;
    // The ident is printed without its surrounding spaces.
    nav.strCode = "  ILON ";
    nav.sngFrequency = 110.5f;
    nav.DrawAsShortILS();
    nav.PrintFrequency();
    const auto p = Calls("Print");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "ILON");
    EXPECT_EQ(p[0].args[0], 0);
    const auto first = Calls("Line").at(0);
    // The ident starts at the first Line's start point, which is the feather corner.
    EXPECT_FLOAT_EQ(p[0].state.currentX, float(first.args[0]));
    EXPECT_FLOAT_EQ(p[0].state.currentY, float(first.args[1]));
    // The frequency follows on the same text line.
    EXPECT_NEAR(p[1].state.currentX, first.args[0] + surface.TextWidth("ILON"), 1e-3);
    EXPECT_FLOAT_EQ(p[1].state.currentY, float(first.args[1]));
    EXPECT_EQ(p[1].text, " 110.50");
}

} // namespace
} // namespace nvx
