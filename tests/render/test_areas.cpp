// The area layers on a recording map picture: which shapes and texts are drawn for a view, in
// which colours, widths, fills and positions, and the drawing state each leaves behind.
#include <gtest/gtest.h>

#include <QImage>


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/sim_state.h"
#include "core/table_generation.h"
#include "core/ui_utils.h"
#include "platform/gui/image_surface.h"
#include "platform/rt/error.h"
#include "render/layers_areas.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "tests/render/render_test_util.h"

namespace nvx {
namespace {

using Call = gui::RecordingSurface::Call;

// Each colour is distinct so a recorded call shows which setting it drew with; SetUp assigns them
// to the globals the layers read, and kBackground is the picture's back colour.
constexpr gui::Color kCoast = 0x000080;
constexpr gui::Color kLand = 0x00C0E0;
constexpr gui::Color kRiver = 0xFF8000;
constexpr gui::Color kGrid = 0x808080;
constexpr gui::Color kCompass = 0x0000FF;
constexpr gui::Color kMsa = 0x00FF00;
constexpr gui::Color kBackground = 0xFFFFFF;

// Builds a shape from its points: Colour carries the id, LastPointIndex is the inclusive last
// index (five points give 4), and the bounding box starts at -1000/1000 so the first point
// replaces every side. With no points the box keeps those starting values, North below South.
ShapeRecord Shape(int32_t id, uint8_t kind, const std::vector<ShapePoint>& pts) {
    ShapeRecord s;
    s.Colour = id;
    s.Kind = kind;
    s.LastPointIndex = static_cast<int32_t>(pts.size()) - 1;
    // redim takes the last index, not the count, matching LastPointIndex.
    s.Points.redim(s.LastPointIndex);
    s.North = -1000, s.South = 1000, s.East = -1000, s.West = 1000;
    for (size_t i = 0; i < pts.size(); ++i) {
        s.Points[static_cast<long long>(i)] = pts[i];
        s.North = std::max(s.North, pts[i].Lat);
        s.South = std::min(s.South, pts[i].Lat);
        s.East = std::max(s.East, pts[i].Lon);
        s.West = std::min(s.West, pts[i].Lon);
    }
    return s;
}

// A closed square of side 2*half degrees around (lat, lon), first point repeated at the end.
ShapeRecord Square(int32_t id, uint8_t kind, float lat, float lon, float half) {
    // Points run south-west, north-west, north-east, south-east, south-west; Square(1, 0, 47, 8,
    // 1) spans 46..48 N and 7..9 E.
    return Shape(id, kind,
                 {{lat - half, lon - half}, {lat + half, lon - half}, {lat + half, lon + half},
                  {lat - half, lon + half}, {lat - half, lon - half}});
}

// Fixture over a recording map surface: every drawing call is stored with the pen, brush and font
// in force, so tests check both what was drawn and the state left behind. SetUp resets every
// global the area layers read, so rows do not leak into each other.
class AreasTest : public ::testing::Test {
  protected:
    // scale_ is built from view_.map, so view_ must stay declared first: members are initialised
    // in declaration order.
    AreasTest() : scale_(view_.map) {}

    // The default view is 52..42 N by 0..16 E around 47 N 8 E, zoomed for a range of 200. The pen
    // and brush get values no layer uses (0x123456, 0x654321, dot style in some tests), so a
    // restored state can be told apart from one a layer left.
    void SetUp() override {
        SetMapPicture(&scale_);
        MapCenterLat = 47;
        MapCenterLon = 8;
        ZoomLevel = static_cast<int16_t>(ZoomLevelOfRange(200));
        MapScale = ZoomTable[ZoomLevel].Scale;
        menuRoundWorldChecked = false;
        SetView(52, 42, 0, 16);
        ColorCoast = kCoast;
        ColorLand = kLand;
        ColorRiver = kRiver;
        ColorLatLon = kGrid;
        ColorCompass = kCompass;
        ColorMsa = kMsa;
        FillLand = 0;
        LatLonGridOption = 3;
        MapMagVar = 0;
        // A count of -1 means the table has no entries: counts hold the last index, not the size.
        WorldPolygonCount = -1;
        WorldLineCount = -1;
        UserObjectTable.clear();
        UserObjectLast = -1;
        MsaTable.clear();
        MsaCount = -1;
        map().SetBackColor(kBackground);
        map().SetForeColor(0x123456);
        map().SetFillColor(0x654321);
        map().SetFillStyle(gui::kFillTransparent);
        map().SetDrawWidth(1);
        map().SetDrawStyle(gui::kDrawSolid);
        map().SetFontName("Arial");
        map().SetFontSize(8.25f);
        map().SetFontBold(false);
        // Cleared after the setters, so a test's calls start with the layer's own; the state they
        // set stays in force.
        map().ClearCalls();
    }
    // Unhooks the fixture's scale before the fixture and its surface are destroyed.
    void TearDown() override { SetMapPicture(nullptr); }

    // Sets all four view bounds together with the date-line flag, so the flag always matches them;
    // rows with west greater than east (179, -179) are the ones that cross.
    static void SetView(float north, float south, float west, float east) {
        ViewNorth = north;
        ViewSouth = south;
        ViewWest = west;
        ViewEast = east;
        ViewCrossesDateLine = CrossesDateLine(west, east);
    }
    // Writes over the table's existing entries without resizing it, unlike SetUserObjects; an
    // empty list leaves the count at -1. BumpTable follows every change to the world shape tables.
    void SetPolygons(const std::vector<ShapeRecord>& shapes) {
        for (size_t i = 0; i < shapes.size(); ++i) WorldPolygonTable[static_cast<long long>(i)] = shapes[i];
        WorldPolygonCount = static_cast<int32_t>(shapes.size()) - 1;
        BumpTable(TableKind::kWorldShapes);
    }
    // Same rules as SetPolygons, for the line table; both share the kWorldShapes bump.
    void SetLines(const std::vector<ShapeRecord>& shapes) {
        for (size_t i = 0; i < shapes.size(); ++i) WorldLineTable[static_cast<long long>(i)] = shapes[i];
        WorldLineCount = static_cast<int32_t>(shapes.size()) - 1;
        BumpTable(TableKind::kWorldShapes);
    }
    // The user object table is resized to the list first, then UserObjectLast set to its last
    // index; an empty list gives -1.
    void SetUserObjects(const std::vector<ShapeRecord>& objects) {
        UserObjectTable.redim(static_cast<long long>(objects.size()) - 1);
        for (size_t i = 0; i < objects.size(); ++i) UserObjectTable[static_cast<long long>(i)] = objects[i];
        UserObjectLast = static_cast<int32_t>(objects.size()) - 1;
    }

    gui::RecordingSurface& map() { return view_.map; }
    // Only calls of the named operation, in recorded order.
    std::vector<Call> Calls(const char* op) const { return view_.map.CallsOf(op); }
    // Texts of all Print calls in order; the grid tests slice this list by position.
    std::vector<std::string> Printed() const {
        std::vector<std::string> out;
        for (const Call& c : view_.map.CallsOf("Print")) out.push_back(c.text);
        return out;
    }

    // Must be declared before scale_, which the constructor builds from view_.map.
    TestMapView view_;
    PictureScaleOf scale_;
};

// --- coastlines, land and rivers -----------------------------------------------------------------

TEST_F(AreasTest, LandAndLakesTakeTheirColoursAndTheFillSetting) {
    // Kind 0 is land, kind 1 a lake inside it, kind 2 a second square at 46 N 7 E; the assertions
    // show kind 2 drawn like land.
    SetPolygons({Square(1, 0, 47, 8, 1), Square(2, 1, 47, 8, 0.5f), Square(3, 2, 46, 7, 0.5f)});
    // The recorded fill style equals FillLand itself, so 0 and 1 each show how the setting reaches
    // the brush.
    for (uint8_t fill : {0, 1}) {
        SCOPED_TRACE(fill);
        FillLand = fill;
        map().ClearCalls();
        DrawCoastlines();
        const auto polys = Calls("Polygon");
        ASSERT_EQ(polys.size(), 3u) << map().Dump();
        // Five points with the first repeated: four passed, the outline closes itself.
        for (const Call& c : polys) {
            // args[0] is the number of points passed to the call.
            EXPECT_EQ(c.args[0], 4);
            EXPECT_EQ(c.state.fillStyle, fill);
            EXPECT_EQ(c.state.drawWidth, 1);
            EXPECT_EQ(c.state.drawStyle, gui::kDrawSolid);
        }
        EXPECT_EQ(polys[0].state.foreColor, kCoast);
        EXPECT_EQ(polys[0].state.fillColor, kLand);
        EXPECT_EQ(polys[1].state.foreColor, kRiver) << "lake outline";
        EXPECT_EQ(polys[1].state.fillColor, kRiver) << "lake fill";
        EXPECT_EQ(polys[2].state.foreColor, kCoast) << "land after a lake";
        EXPECT_EQ(polys[2].state.fillColor, kLand);
        // Pen and brush come back; the fore colour keeps the last one set.
        EXPECT_EQ(map().FillColor(), 0x654321);
        EXPECT_EQ(map().FillStyle(), gui::kFillTransparent);
        EXPECT_EQ(map().ForeColor(), kCoast);
    }
}

// With fill setting 0 the land square is painted solid: the picture centre, where 47 N 8 E falls,
// takes the land colour, while a corner far outside the square keeps the background.
TEST_F(AreasTest, FilledLandShowsInThePicture) {
    SetPolygons({Square(1, 0, 47, 8, 1)});
    DrawCoastlines();
    EXPECT_EQ(map().Pixel(333, 233), kLand) << "centre of the land square";
    EXPECT_EQ(map().Pixel(5, 5), kBackground);
}

// A shape is culled only when its box lies wholly outside the view; a box edge equal to a view
// edge still draws. For a view across the date line only latitude culls.
TEST_F(AreasTest, ShapesAreCulledByTheirBoundsStrictly) {
    struct Row {
        const char* name;
        float north, south, west, east; // the view
        ShapeRecord shape;
        bool drawn;
    };
    // Traces: Square at 53 N with half 1 spans 52..54, its south edge on the view's north edge 52,
    // so drawn; Square at 2 W with half 2 spans 4 W..0, its east edge on the west edge 0, so
    // drawn; in the 179..-179 view the square at 175 E is kept, the one spanning 59..61 N is not.
    const std::vector<Row> rows = {
        {"wholly north of the view", 52, 42, 0, 16, Square(1, 0, 55, 8, 1), false},
        {"wholly south of the view", 52, 42, 0, 16, Square(1, 0, 38, 8, 1), false},
        {"wholly west of the view", 52, 42, 0, 16, Square(1, 0, 47, -5, 1), false},
        {"wholly east of the view", 52, 42, 0, 16, Square(1, 0, 47, 20, 1), false},
        {"south edge on the north edge", 52, 42, 0, 16, Square(1, 0, 53, 8, 1), true},
        {"east edge on the west edge", 52, 42, 0, 16, Square(1, 0, 47, -2, 2), true},
        {"across the date line: longitude never culls", 52, 42, 179, -179, Square(1, 0, 47, 175, 1), true},
        {"across the date line: latitude still culls", 52, 42, 179, -179, Square(1, 0, 60, 179.5f, 1), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetView(r.north, r.south, r.west, r.east);
        SetPolygons({r.shape});
        // The same shape goes into both tables so polygons and lines are checked against one rule.
        SetLines({r.shape});
        map().ClearCalls();
        DrawCoastlines();
        EXPECT_EQ(Calls("Polygon").size(), r.drawn ? 1u : 0u);
        EXPECT_EQ(Calls("Polyline").size(), r.drawn ? 1u : 0u);
    }
}

// Points within 10 degrees of longitude beyond the view are kept and joined directly, the others
// left out: a stretch that leaves the view and comes back by the same side is joined beyond that
// side, off the picture. One that comes back by the other side went round the world: joined, it
// would cross the picture, so the shape is cut 10 degrees beyond the view instead, its parts drawn
// each where it lies.
TEST_F(AreasTest, PointsAreKeptWithinTenDegreesOfLongitudeBeyondTheView) {
    // The counts are doubles because recorded call arguments are doubles.
    struct Row {
        const char* name;
        float centre, west, east;
        std::vector<ShapePoint> points;
        std::vector<double> lines; // points of each Polyline
        std::vector<double> rings; // points of each Polygon (the last point closes the ring)
    };
    // First row: with the view 0..16 E, -8 lies 8 degrees beyond the west edge and is kept, -12
    // lies 12 beyond and is left out; three points remain, the line passes 3 and the ring 2, its
    // last point closing it.
    const std::vector<Row> rows = {
        {"8 degrees west kept, 12 dropped", 8, 0, 16, {{47, 5}, {47, -8}, {47, -12}, {47, 10}}, {3}, {2}},
        {"latitude never drops a point", 8, 0, 16, {{47, 5}, {89, 5}, {-89, 5}}, {3}, {2}},
        {"across the date line: points up to 10 degrees beyond the view kept", 180, 170, -170,
         {{47, 175}, {47, 179}, {47, 171}, {47, 165}}, {4}, {3}},
        {"across the date line, a stretch far west and back", 180, 170, -170,
         {{47, 175}, {47, 179}, {47, 100}, {47, 170}}, {3}, {2}},
        {"out to the west, round the world and back from the east: cut", 8, 0, 16,
         {{47, 5}, {47, -30}, {47, -120}, {47, 150}, {47, 60}, {47, 12}}, {2, 2}, {5, 5}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MapCenterLon = r.centre;
        SetView(52, 42, r.west, r.east);
        ShapeRecord s = Shape(1, 0, r.points);
        // The box is forced over the view so culling never decides; only the per-point longitude
        // rule does.
        s.North = 50, s.South = 45; // keep the shape whatever its points
        SetPolygons({s});
        // Lines are emptied for the polygon pass and polygons for the line pass, so each call list
        // holds one kind.
        SetLines({});
        map().ClearCalls();
        DrawCoastlines();
        std::vector<double> lines, rings;
        for (const Call& c : Calls("Polygon")) rings.push_back(c.args[0]);
        SetPolygons({});
        SetLines({s});
        map().ClearCalls();
        DrawCoastlines();
        for (const Call& c : Calls("Polyline")) lines.push_back(c.args[0]);
        EXPECT_EQ(lines, r.lines);
        EXPECT_EQ(rings, r.rings);
    }
}

TEST_F(AreasTest, ShapesWithNoPointInViewDrawNothing) {
    // The points lie at 40..41 E, more than 10 degrees east of the view's 16 E edge, so every
    // point is left out even though West = 10 lets the box through culling.
    ShapeRecord far = Shape(1, 0, {{47, 40}, {48, 41}});
    far.West = 10; // the box reaches the view, the points do not
    // A single point yields no polygon or line.
    ShapeRecord single = Shape(2, 0, {{47, 8}});
    SetPolygons({far, single});
    SetLines({far});
    DrawCoastlines();
    EXPECT_TRUE(Calls("Polygon").empty()) << map().Dump();
    EXPECT_TRUE(Calls("Polyline").empty());
}

TEST_F(AreasTest, SouthernPolarCapClosesBelowThePicture) {
    // Looking down on Antarctica: 14 degrees tall, about 77 degrees of longitude wide.
    MapCenterLat = -75;
    MapCenterLon = 0;
    // At this scale the view spans 67.5..82.5 S and 39 W..39 E around 75 S.
    MapScale = 500;
    SetView(-67.5f, -82.5f, -39, 39);
    std::vector<ShapePoint> ring;
    // 37 points from 180 W to 180 E at 70 S, the last at the same place as the first.
    for (int lon = -180; lon <= 180; lon += 10) ring.push_back({-70, static_cast<float>(lon)});
    // The two shapes share their points and differ only in the value Shape stores in Colour, and
    // the counts below show the layer gives them different margins.
    SetPolygons({Shape(15970, 0, ring), Shape(15971, 0, ring)});
    DrawCoastlines();
    const auto polys = Calls("Polygon");
    ASSERT_EQ(polys.size(), 2u);
    // The ring's points within the margin, the cuts where it leaves and comes back, and its way
    // round the pole, which it circles: along the cut at each side down to the pole (by the view's
    // southern edge) and across.
    EXPECT_EQ(polys[0].args[0], 25 + 6) << "polar shape: 90 degrees beyond the sides (-120..120)";
    EXPECT_EQ(polys[1].args[0], 9 + 6) << "other shapes: 10 degrees (-40..40)";
    // Only the folded polar shape has an area; it reaches down past the bottom edge.
    EXPECT_EQ(map().Pixel(333, 450), kLand);
    EXPECT_EQ(map().Pixel(333, 30), kBackground) << "north of the -70 parallel";
}

// Same polar shape, but the view stops at 67.5 S, so the 90 degree margin does not apply and the
// ring is cut as any other shape.
TEST_F(AreasTest, PolarShapeKeepsTheNormalMarginOutsideAPolarView) {
    std::vector<ShapePoint> ring;
    for (int lon = -180; lon <= 180; lon += 10) ring.push_back({-60, static_cast<float>(lon)});
    MapCenterLat = -60;
    MapCenterLon = 0;
    MapScale = 500;
    SetView(-52.5f, -67.5f, -39, 39); // reaches only down to 67.5 S
    SetPolygons({Shape(15970, 0, ring)});
    DrawCoastlines();
    ASSERT_EQ(Calls("Polygon").size(), 1u);
    EXPECT_EQ(Calls("Polygon")[0].args[0], 9 + 6) << "points -40..40, cut 10 degrees beyond the sides";
}

// Width follows the zoom level: range 50 gives 3, 75 to 900 give 2, 2000 and above give 1. Kind 1
// lines take the river colour, kind 0 the coast colour.
TEST_F(AreasTest, LineShapesTakeWidthByRangeAndColourByKind) {
    struct Row {
        int rangeNm;
        int16_t width;
    };
    for (Row r : {Row{50, 3}, Row{75, 2}, Row{900, 2}, Row{2000, 1}, Row{6000, 1}}) {
        SCOPED_TRACE(r.rangeNm);
        // Only ZoomLevel changes per row, MapScale stays at SetUp's value, so the width depends on
        // the zoom level alone.
        ZoomLevel = static_cast<int16_t>(ZoomLevelOfRange(r.rangeNm));
        SetLines({Shape(1, 1, {{46, 7}, {47, 8}, {48, 8}}), Shape(2, 0, {{46, 9}, {47, 9}})});
        map().ClearCalls();
        DrawCoastlines();
        const auto lines = Calls("Polyline");
        ASSERT_EQ(lines.size(), 2u);
        // Lines pass every point; only polygons leave out the closing one.
        EXPECT_EQ(lines[0].args[0], 3) << "all points, not closed";
        EXPECT_EQ(lines[0].state.foreColor, kRiver);
        EXPECT_EQ(lines[1].state.foreColor, kCoast);
        EXPECT_EQ(lines[0].state.drawWidth, r.width);
        EXPECT_EQ(lines[0].state.drawStyle, gui::kDrawSolid);
        EXPECT_EQ(map().DrawWidth(), 1) << "width restored";
    }
}

// A shape whose stored points fall short of its LastPointIndex still draws what it holds, and the
// shapes after it in both tables are drawn too.
TEST_F(AreasTest, ABadShapeDoesNotEndTheLayer) {
    ShapeRecord bad = Square(1, 0, 47, 8, 1);
    // The square holds five points, indices 0..4.
    bad.LastPointIndex = 9; // claims more points than it holds
    SetPolygons({bad, Square(2, 1, 46, 7, 0.5f)});
    SetLines({bad, Shape(3, 1, {{46, 7}, {47, 8}})});
    DrawCoastlines();
    const auto polys = Calls("Polygon");
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0].args[0], 4) << "its readable points still draw";
    // The lake after the bad shape still takes its own colours.
    EXPECT_EQ(polys[1].state.fillColor, kRiver);
    EXPECT_EQ(Calls("Polyline").size(), 2u);
}

// An island over the date line, stored as two shapes cut along the 180 degree meridian, seen from
// above the meridian: the two halves meet there with land (or, unfilled, nothing) between them,
// and only the real coast across the meridian is outlined.
TEST_F(AreasTest, ShapesCutAtTheDateLineShowNoOutlineAlongTheCut) {
    struct Row {
        const char* name;
        float edgeLon; // where the source put the cut: on the meridian or just inside it
        int16_t fill;
        gui::Color between; // along the meridian inside the island
    };
    const std::vector<Row> rows = {
        {"cut on 180, filled", 180, 0, kLand},
        {"cut just inside 180, filled", 179.9999f, 0, kLand},
        {"cut on 180, outlines only", 180, 1, kBackground},
    };
    // The view crosses the date line, 178.5 E to 178.5 W, centred on the 180 meridian at 65 N.
    MapCenterLat = 65;
    MapCenterLon = 180;
    SetView(67, 63, 178.5f, -178.5f);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FillLand = r.fill;
        // The second half is cut at -e, the same meridian seen from the west side (-180 or
        // -179.9999).
        const float e = r.edgeLon;
        // Each half runs along the coast and back down the cut; the first point is repeated.
        SetPolygons({Shape(1, 0, {{64, 178}, {66, 178}, {66, e}, {64, e}, {64, 178}}),
                     Shape(2, 0, {{64, -e}, {66, -e}, {66, -178}, {64, -178}, {64, -e}})});
        // The picture is cleared between rows because the pixels are read, not just the calls.
        map().Cls();
        DrawCoastlines();
        // The meridian stands at the middle of the picture; look a few columns either side.
        const int middle = map().Image()->width() / 2;
        // The island's north and south coasts, at 66 N and 64 N, in pixel rows.
        const int north = int(ScaleYToPixels(LatToMapY(66), map()));
        const int south = int(ScaleYToPixels(LatToMapY(64), map()));
        ASSERT_GT(south - north, 100) << "the island stands tall in the picture";
        // Seven columns across the meridian; inside the island, three pixels in from each coast,
        // every pixel must be land when filled and background when not, so no coast colour may
        // appear along the cut.
        for (int x = middle - 3; x <= middle + 3; ++x) {
            for (int y = north + 3; y <= south - 3; ++y)
                ASSERT_EQ(map().Pixel(x, y), r.between) << "x " << x << " y " << y;
            for (int edge : {north, south}) {
                // A one-pixel slack on each side absorbs rounding of the coast row.
                bool coast = false;
                for (int y = edge - 1; y <= edge + 1; ++y)
                    coast = coast || map().Pixel(x, y) == kCoast;
                EXPECT_TRUE(coast) << "the coast across the meridian at x " << x << " y " << edge;
            }
        }
        // Away from the meridian the outline is as before: the west coast of the island.
        const int west = int(ScaleXToPixels(LonToMapX(178, 65), map()));
        bool westCoast = false;
        for (int x = west - 1; x <= west + 1; ++x)
            westCoast = westCoast || map().Pixel(x, (north + south) / 2) == kCoast;
        EXPECT_TRUE(westCoast);
    }
}

// --- user map objects ----------------------------------------------------------------------------

ShapeRecord UserObject(uint8_t kind, int32_t width, gui::Color colour, std::vector<ShapePoint> pts) {
    ShapeRecord s = Shape(0, kind, pts);
    s.Colour = colour;
    s.LineWidth = width;
    return s;
}

TEST_F(AreasTest, UserObjectsDrawByKindInTheirColourAndWidth) {
    const std::vector<ShapePoint> square = {{46, 7}, {48, 7}, {48, 9}, {46, 9}, {46, 7}};
    SetUserObjects({UserObject(1, 3, 0x0000FF, square), UserObject(2, 2, 0x00FF00, square),
                    UserObject(3, 1, 0xFF0000, square)});
    // A dotted pen of width 2 before the layer: objects must still draw solid at their own width,
    // and the pen must come back dotted.
    map().SetDrawStyle(gui::kDrawDot);
    map().SetDrawWidth(2);
    map().ClearCalls();
    DrawUserObjects();
    const auto lines = Calls("Polyline");
    const auto polys = Calls("Polygon");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(lines[0].args[0], 5) << "a line is never closed";
    EXPECT_EQ(lines[0].state.foreColor, 0x0000FF);
    EXPECT_EQ(lines[0].state.drawWidth, 3);
    EXPECT_EQ(lines[0].state.drawStyle, gui::kDrawSolid);
    // Five points with the first repeated give four passed, as in the coast layer.
    EXPECT_EQ(polys[0].args[0], 4) << "the repeated first point is not passed";
    EXPECT_EQ(polys[0].state.fillStyle, gui::kFillSolid);
    EXPECT_EQ(polys[0].state.fillColor, 0x00FF00);
    // A filled object is outlined in its own colour.
    EXPECT_EQ(polys[0].state.foreColor, 0x00FF00);
    EXPECT_EQ(polys[0].state.drawWidth, 2);
    EXPECT_EQ(polys[1].state.fillStyle, gui::kFillTransparent) << "outline only";
    EXPECT_EQ(polys[1].state.foreColor, 0xFF0000);
    // The picture's drawing state comes back whole.
    EXPECT_EQ(map().DrawStyle(), gui::kDrawDot);
    EXPECT_EQ(map().DrawWidth(), 2);
    EXPECT_EQ(map().ForeColor(), 0x123456);
    EXPECT_EQ(map().FillColor(), 0x654321);
    EXPECT_EQ(map().FillStyle(), gui::kFillTransparent);
}

TEST_F(AreasTest, UserLineShowsRedAndThreePixelsWide) {
    SetUserObjects({UserObject(1, 3, 0x0000FF, {{47, 5}, {47, 11}})});
    DrawUserObjects();
    // The line runs along 47 N from 5 E to 11 E, through the middle column where 8 E falls.
    const int y = static_cast<int>(std::lround(ScaleYToPixels(LatToMapY(47), map())));
    EXPECT_EQ(map().Pixel(333, y), 0x0000FF);
    int redRows = 0;
    // Counts rows within three pixels either way that take the line's colour; width 3 gives
    // exactly three.
    for (int dy = -3; dy <= 3; ++dy) redRows += map().Pixel(333, y + dy) == 0x0000FF;
    EXPECT_EQ(redRows, 3);
}

// An object is skipped only when its box is wholly outside the view. Unlike the coast layer, a
// vertex more than 10 degrees of longitude beyond the view splits the line into two runs cut at
// that limit.
TEST_F(AreasTest, UserObjectsAreCulledByBoundsAndVerticesByLongitude) {
    struct Row {
        const char* name;
        float west, east;
        std::vector<ShapePoint> points;
        int passed;         // points of the line; -1: the object is skipped
        int secondRun = -1; // points of the line's second run, where it is cut
    };
    // Traces: points 5, -12, -8, 6 in the 0..16 view. -12 lies beyond 10 W, so the first run is 5
    // E and the cut at 10 W (two points) and the second the cut, 8 W and 6 E (three). In the
    // date-line view 10 E lies far beyond 170 E, giving two runs of two.
    const std::vector<Row> rows = {
        {"entirely north of the view", 0, 16, {{53, 5}, {54, 6}}, -1},
        {"entirely east of the view", 0, 16, {{47, 17}, {48, 18}}, -1},
        {"bounds touching the north edge", 0, 16, {{52, 5}, {54, 6}}, 2},
        {"vertex 12 degrees west cut at 10 west, 8 west kept", 0, 16,
         {{47, 5}, {47, -12}, {47, -8}, {47, 6}}, 2, 3},
        {"across the date line: latitude only", 170, -170, {{47, 175}, {47, -175}, {47, 170}}, 3},
        {"across the date line, a stretch far west cut at 10 beyond the view", 170, -170,
         {{47, 175}, {47, 10}, {47, -175}}, 2, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetView(52, 42, r.west, r.east);
        // The centre follows the view: the 180 meridian for the date-line rows, 8 E otherwise.
        MapCenterLon = r.west > r.east ? 180 : 8;
        SetUserObjects({UserObject(1, 1, 0x0000FF, r.points)});
        map().ClearCalls();
        DrawUserObjects();
        const auto lines = Calls("Polyline");
        if (r.passed < 0) {
            EXPECT_TRUE(lines.empty());
            // Checks the skipped object's colour never reaches a ForeColor call, so no pen was set
            // up for it.
            for (const Call& c : Calls("ForeColor")) EXPECT_NE(c.args[0], 0x0000FF) << "its pen is never set";
        } else {
            ASSERT_EQ(lines.size(), r.secondRun < 0 ? 1u : 2u);
            EXPECT_EQ(lines[0].args[0], r.passed);
            if (r.secondRun >= 0) {
                EXPECT_EQ(lines[1].args[0], r.secondRun);
            }
        }
    }
}

// A user object whose point count overruns stops the whole layer, unlike the coast layer, yet no
// error leaves DrawUserObjects and the pen and brush are restored.
TEST_F(AreasTest, AFailingUserObjectEndsTheLayerAndRestoresTheState) {
    ShapeRecord bad = UserObject(2, 3, 0x0000FF, {{46, 7}, {48, 7}, {48, 9}});
    // Three points are stored, indices 0..2.
    bad.LastPointIndex = 7;
    SetUserObjects({bad, UserObject(1, 1, 0x00FF00, {{46, 7}, {48, 9}})});
    DrawUserObjects();
    // The failing object itself draws nothing before the failure.
    EXPECT_TRUE(Calls("Polygon").empty());
    EXPECT_TRUE(Calls("Polyline").empty()) << "objects after the failure are not drawn";
    EXPECT_EQ(map().DrawWidth(), 1);
    EXPECT_EQ(map().ForeColor(), 0x123456);
    EXPECT_EQ(map().FillStyle(), gui::kFillTransparent);
}

// --- latitude and longitude grid ----------------------------------------------------------------

// Meridian labels are the last 50 texts: L, L, L+S, L-S, L+2S, ...
std::vector<std::string> MeridianLabels(const std::vector<std::string>& printed) {
    // Needs at least 50 printed texts; the list order is the base meridian twice, then alternating
    // east and west of it.
    return {printed.end() - 50, printed.end()};
}

// The meridian step grows with the range: 200 gives 1 degree, 300 gives 2, 500 gives 5, 900 gives
// 10 (E018 and W002 around base 8). The base is the whole degree below 8.5 E.
TEST_F(AreasTest, GridSpacingFollowsTheMapScale) {
    struct Row {
        int rangeNm;
        const char* east; // label of the meridian L + S
        const char* west; // label of the meridian L - S
    };
    MapCenterLat = 47.3f;
    MapCenterLon = 8.5f;
    for (Row r : {Row{200, "E009", "E007"}, Row{300, "E010", "E006"}, Row{500, "E013", "E003"},
                  Row{900, "E018", "W002"}}) {
        SCOPED_TRACE(r.rangeNm);
        MapScale = ZoomTable[ZoomLevelOfRange(r.rangeNm)].Scale;
        map().ClearCalls();
        DrawLatLonGrid();
        const auto labels = MeridianLabels(Printed());
        EXPECT_EQ(labels[0], "E008");
        EXPECT_EQ(labels[1], "E008") << "the base meridian twice";
        EXPECT_EQ(labels[2], r.east);
        EXPECT_EQ(labels[3], r.west);
        // 49 meridians plus the base drawn twice is 50 runs, each 12 segments long: 600 LineTo
        // calls.
        EXPECT_EQ(Calls("LineTo").size(), 50u * 12u) << "49 meridians of 12 segments, the base one twice";
    }
}

TEST_F(AreasTest, GridIsAnchoredOnTheWholeDegreeBelowTheCentre) {
    // S = 5 and base 47: the meridians run through the parallels 17, 22, ..., 77.
    MapCenterLat = 47.3f;
    MapCenterLon = 8.5f;
    MapScale = ZoomTable[ZoomLevelOfRange(500)].Scale;
    DrawLatLonGrid();
    const auto& calls = map().Calls();
    size_t first = 0;
    while (calls[first].op != "LineTo") ++first;
    ASSERT_EQ(calls[first - 1].op, "CurrentY");
    // Base 47 and step 5: each meridian starts six steps south, at 17 N, and its twelve segments
    // end on 22, 27, ... 77 N.
    EXPECT_EQ(calls[first - 1].args[0], LatToMapY(17)) << "southernmost parallel";
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(calls[first + k - 1].args[1], LatToMapY(17 + 5 * k)) << "parallel " << 17 + 5 * k;
    // The first text is the base parallel's label.
    EXPECT_EQ(Printed()[0], "N47");

    MapCenterLat = -33.4f;
    MapCenterLon = -0.2f;
    MapScale = ZoomTable[ZoomLevelOfRange(200)].Scale;
    map().ClearCalls();
    DrawLatLonGrid();
    // floor(-33.4) is -34, labelled S34; floor(-0.2) is -1, so the base meridian is W001.
    EXPECT_EQ(Printed()[0], "S34") << "rounded towards minus infinity";
    EXPECT_EQ(MeridianLabels(Printed())[0], "W001");
}

TEST_F(AreasTest, ParallelsOnTheTopOrBottomEdgeAreNotDrawn) {
    // At 3600 units per degree around 50 N, the parallels 51 and 49 fall exactly on the top and
    // bottom edges and are left out.
    map().Resize(667, 480); // 7200 twips high: 51 N lands on y = 0 and 49 N on y = 7200
    MapCenterLat = 50;
    MapScale = 3600;
    DrawLatLonGrid();
    const auto lines = Calls("Line");
    ASSERT_EQ(lines.size(), 2u) << "only the base parallel, twice";
    for (const Call& c : lines) {
        // The line spans from the left edge to 500 units short of the right edge at the base
        // parallel's y.
        EXPECT_EQ(c.args[0], 0);
        EXPECT_EQ(c.args[1], 3600);
        EXPECT_EQ(c.args[2], map().Width() - 500);
        EXPECT_EQ(c.args[3], 3600);
    }
    const auto printed = Printed();
    EXPECT_EQ(printed[0], "N50");
    EXPECT_EQ(printed[1], "N50");
    const auto prints = Calls("Print");
    EXPECT_EQ(prints[0].state.currentX, map().Width() - 500);
    // The label starts where the line ends, 100 units above it.
    EXPECT_EQ(prints[0].state.currentY, 3600 - 100) << "label just above the line's end";
}

TEST_F(AreasTest, GridLabelsFoldPastThePolesAndTheDateLine) {
    struct Row {
        const char* name;
        float lat, lon;
        int32_t mapScale;
        const char* parallelLabel; // expected among the parallel labels
        const char* meridianLabel; // expected among the meridian labels
    };
    // The first row shows labels at zero carry a leading space instead of a hemisphere letter. The
    // second, centred on the pole and the 180 meridian, shows the grid running past them: parallel
    // 100 is labelled N80 and meridian 190 W170.
    const std::vector<Row> rows = {
        {"equator and prime meridian", 0.5f, 0.5f, 2100, " 00", " 000"},
        {"parallel 100 and meridian 190", 90, 180, 80, "N80", "W170"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MapCenterLat = r.lat;
        MapCenterLon = r.lon;
        MapScale = r.mapScale;
        map().ClearCalls();
        DrawLatLonGrid();
        const auto printed = Printed();
        // Parallel labels are every text before the last 50.
        const std::vector<std::string> parallels(printed.begin(), printed.end() - 50);
        const auto meridians = MeridianLabels(printed);
        EXPECT_NE(std::find(parallels.begin(), parallels.end(), r.parallelLabel), parallels.end());
        EXPECT_NE(std::find(meridians.begin(), meridians.end(), r.meridianLabel), meridians.end());
    }
}

TEST_F(AreasTest, MeridianLabelStandsUnderTheFirstGridPointAboveTheBottomEdge) {
    // With round-world drawing the meridian's x differs by latitude, so the test can tell which
    // grid point placed the label.
    menuRoundWorldChecked = true; // x depends on the latitude of the grid point
    DrawLatLonGrid();
    const auto prints = Calls("Print");
    // Third meridian label, base plus one step east.
    const Call& eastOfBase = prints[prints.size() - 50 + 2];
    ASSERT_EQ(eastOfBase.text, "E009");
    // Parallels 41..53 at 2100 units per degree: 46 N is the first from the south above 7005.
    EXPECT_EQ(eastOfBase.state.currentX, static_cast<float>(LonToMapX(9, 46) - 200));
    // The label stands 200 units above the bottom edge, 200 units left of its grid point.
    EXPECT_EQ(eastOfBase.state.currentY, map().Height() - 200);
}

TEST_F(AreasTest, GridDrawsInItsStyleAndLeavesOnlyItsColour) {
    // Option 2 gives draw style 2 for every grid line.
    LatLonGridOption = 2;
    // Width 2 beforehand: the grid draws at 1 and leaves 1 in place, not 2.
    map().SetDrawWidth(2);
    DrawLatLonGrid();
    for (const char* op : {"Line", "LineTo"})
        for (const Call& c : Calls(op)) {
            ASSERT_EQ(c.state.drawStyle, 2) << op;
            ASSERT_EQ(c.state.drawWidth, 1) << op;
            ASSERT_EQ(c.state.foreColor, kGrid) << op;
        }
    for (const Call& c : Calls("Print")) {
        ASSERT_EQ(c.state.fontName, "Small Fonts");
        ASSERT_EQ(c.state.fontSize, 7);
        ASSERT_TRUE(c.state.fontBold);
    }
    // Draw style and font are restored; fore colour and width keep the grid's values.
    EXPECT_EQ(map().DrawStyle(), gui::kDrawSolid);
    EXPECT_EQ(map().FontName(), "Arial");
    EXPECT_EQ(map().FontSize(), 8.25f);
    EXPECT_FALSE(map().FontBold());
    EXPECT_EQ(map().ForeColor(), kGrid) << "the grid colour stays";
    EXPECT_EQ(map().DrawWidth(), 1);
}

// --- compass rose --------------------------------------------------------------------------------

class CompassTest : public AreasTest {
  protected:
    void SetUp() override {
        AreasTest::SetUp();
        map().SetScaleWidth(10000);
        map().SetScaleHeight(7000);
        map().SetDrawWidth(2);
        map().ClearCalls();
    }
    // Width and height of a bearing text in the rose's font.
    std::pair<float, float> BearingTextSize(const std::string& text) {
        gui::RecordingSurface probe;
        probe.SetScaleWidth(map().ScaleWidth());
        probe.SetScaleHeight(7000);
        probe.SetFontName("Small Fonts");
        probe.SetFontSize(7);
        probe.SetFontBold(true);
        return {probe.TextWidth(text), probe.TextHeight(text)};
    }
};

TEST_F(CompassTest, DotsAndBearingsLieOnCirclesSizedByTheHeight) {
    for (float width : {10000.0f, 20000.0f}) {
        SCOPED_TRACE(width);
        map().SetScaleWidth(width);
        map().ClearCalls();
        DrawCompassRose();
        // The rose is centred on the picture: only the centre's x moves when the width changes.
        const float cx = width / 2, cy = 3500;
        const auto dots = Calls("Circle");
        ASSERT_EQ(dots.size(), 12u);
        // 7000 x 0.3857 = 2699.9 -> 2700; 7000 x 0.4286 = 3000.2 -> 3000.
        EXPECT_NEAR(dots[0].args[0], cx, 1e-3);
        EXPECT_NEAR(dots[0].args[1], cy - 2700, 1e-3) << "000 straight above the centre";
        EXPECT_NEAR(dots[3].args[0], cx + 2700, 1e-3) << "090 to the right";
        EXPECT_NEAR(dots[3].args[1], cy, 1e-3);
        for (const Call& d : dots) {
            // args[2] is the dot radius, args[3] its outline colour.
            EXPECT_EQ(d.args[2], 50);
            EXPECT_EQ(d.args[3], gui::kBlack) << "black outline";
            EXPECT_EQ(d.state.fillStyle, gui::kFillSolid);
            EXPECT_EQ(d.state.fillColor, kCompass);
            EXPECT_EQ(d.state.drawWidth, 1);
        }
        const auto texts = Calls("Print");
        ASSERT_EQ(texts.size(), 12u);
        for (int k = 0; k < 12; ++k) {
            // Three digits and the terminator; the largest bearing is 330.
            char want[4];
            std::snprintf(want, sizeof want, "%03d", 30 * k);
            EXPECT_EQ(texts[k].text, want);
            EXPECT_EQ(texts[k].state.foreColor, kCompass);
            EXPECT_EQ(texts[k].state.fontName, "Small Fonts");
            EXPECT_EQ(texts[k].state.fontSize, 7);
            EXPECT_TRUE(texts[k].state.fontBold);
        }
        const auto [tw, th] = BearingTextSize("000");
        // Each text is centred on its point on the 3000 circle by half its measured width and
        // height.
        EXPECT_NEAR(texts[0].state.currentX, cx - tw / 2, 1e-2) << "centred on its point";
        EXPECT_NEAR(texts[0].state.currentY, cy - 3000 - th / 2, 1e-2);
        const auto [tw90, th90] = BearingTextSize("090");
        EXPECT_NEAR(texts[3].state.currentX, cx + 3000 - tw90 / 2, 1e-2);
        EXPECT_NEAR(texts[3].state.currentY, cy - th90 / 2, 1e-2);
    }
}

TEST_F(CompassTest, VariationTurnsTheRoseClockwise) {
    // Ten degrees in radians; positive variation moves the 000 dot right of the centre, negative
    // moves it left, by sin(a) times the radius.
    const double a = 10 * 3.14159265 / 180;
    for (float variation : {10.0f, -10.0f}) {
        SCOPED_TRACE(variation);
        MapMagVar = variation;
        map().ClearCalls();
        DrawCompassRose();
        const auto dots = Calls("Circle");
        ASSERT_EQ(dots.size(), 12u);
        const double sign = variation > 0 ? 1 : -1;
        EXPECT_NEAR(dots[0].args[0], 5000 + sign * std::sin(a) * 2700, 0.01);
        EXPECT_NEAR(dots[0].args[1], 3500 - std::cos(a) * 2700, 0.01);
        const auto [tw, th] = BearingTextSize("000");
        const Call north = Calls("Print")[0];
        // Compares the text's centre, its left edge plus half its width, with the 3000 circle
        // turned by the variation.
        EXPECT_NEAR(north.state.currentX + tw / 2, 5000 + sign * std::sin(a) * 3000, 0.01);
    }
}

TEST_F(CompassTest, StateAfterTheRose) {
    DrawCompassRose();
    EXPECT_EQ(map().FontName(), "Arial");
    EXPECT_EQ(map().FontSize(), 8.25f);
    EXPECT_FALSE(map().FontBold());
    EXPECT_EQ(map().ForeColor(), 0x123456);
    EXPECT_EQ(map().FillStyle(), gui::kFillTransparent);
    // Width 2 from SetUp stays; font, fore colour and fill style are restored, the fill colour is
    // not.
    EXPECT_EQ(map().DrawWidth(), 2);
    EXPECT_EQ(map().FillColor(), kCompass) << "the fill colour stays the compass colour";
}

// --- minimum safe altitude grid ------------------------------------------------------------------

MsaRecord Cell(const char* altitude, float lat, float lon) {
    MsaRecord r;
    r.Altitude = altitude;
    r.Corners[0] = {lat, lon};
    r.Corners[1] = {lat, lon + 1};
    r.Corners[2] = {lat - 1, lon};
    r.Corners[3] = {lat - 1, lon + 1};
    r.LastText = "x";
    return r;
}

// Resizes the table to the list's last index, as SetUserObjects does, and sets MsaCount to match.
void SetMsa(const std::vector<MsaRecord>& cells) {
    MsaTable.redim(static_cast<long long>(cells.size()) - 1);
    for (size_t i = 0; i < cells.size(); ++i) MsaTable[static_cast<long long>(i)] = cells[i];
    MsaCount = static_cast<int32_t>(cells.size()) - 1;
}

TEST_F(AreasTest, MsaPrintsHundredsLargeAndTheLastDigitSmallerAndLower) {
    struct Row {
        const char* altitude;
        const char* large;
        const char* small;
    };
    // Splits seen here: 12500 gives 12 and 5, 3000 gives 3 and 0, 700 gives an empty large part
    // and 7, and a leading space in " 2500" still parses to 2 and 5.
    for (Row r : {Row{"12500", "12", "5"}, Row{"3000", "3", "0"}, Row{"700", "", "7"}, Row{" 2500", "2", "5"}}) {
        SCOPED_TRACE(r.altitude);
        SetMsa({Cell(r.altitude, 48, 8)});
        map().ClearCalls();
        DrawMsaGrid();
        const auto prints = Calls("Print");
        ASSERT_EQ(prints.size(), 2u) << map().Dump();
        const double x1 = LonToMapX(8, 48), x2 = LonToMapX(9, 48);
        const double y1 = LatToMapY(48), y3 = LatToMapY(47);
        // The cell's centre: midway between corners 0 and 1 at 48 N, and between 48 N and 47 N,
        // rounded to whole units.
        const float cx = static_cast<float>(std::nearbyint(x1 + (x2 - x1) / 2));
        const float cy = static_cast<float>(std::nearbyint(y1 + (y3 - y1) / 2));
        EXPECT_EQ(prints[0].text, r.large);
        EXPECT_EQ(prints[0].args[0], 0) << "no line end";
        EXPECT_EQ(prints[0].state.fontSize, 24);
        // The large part starts 300 units left of the centre at the centre's height.
        EXPECT_EQ(prints[0].state.currentX, cx - 300);
        EXPECT_EQ(prints[0].state.currentY, cy);
        EXPECT_EQ(prints[1].text, r.small);
        EXPECT_EQ(prints[1].state.fontSize, 16);
        // The smaller part sits 60 units lower.
        EXPECT_EQ(prints[1].state.currentY, cy + 60);
        // With no large part the small part takes its place at cx - 300.
        if (std::string(r.large).empty())
            EXPECT_EQ(prints[1].state.currentX, cx - 300);
        else
            EXPECT_GT(prints[1].state.currentX, cx - 300) << "right after the large part";
        for (const Call& p : prints) {
            EXPECT_EQ(p.state.fontName, "Tahoma");
            EXPECT_EQ(p.state.foreColor, kMsa);
        }
    }
}

// A cell prints only when corner 0 is strictly inside the view: a corner on the west edge is not,
// and other corners inside the view do not count.
TEST_F(AreasTest, MsaCellsShowOnlyWhenTheirFirstCornerIsInView) {
    struct Row {
        const char* name;
        float west, east;
        MsaRecord cell;
        bool printed;
    };
    MsaRecord firstOutside = Cell("5000", 53, 8); // corners 2..4 reach into the view
    // Corner 2 moved into the view while corner 0 stays at 53 N, north of it.
    firstOutside.Corners[2] = {47, 8};
    const std::vector<Row> rows = {
        {"first corner inside", 0, 16, Cell("5000", 48, 8), true},
        {"first corner north of the view", 0, 16, firstOutside, false},
        {"first corner on the west edge", 0, 16, Cell("5000", 48, 0), false},
        {"across the date line, east of it", 170, -170, Cell("5000", 48, -175), true},
        {"across the date line, far away", 170, -170, Cell("5000", 48, 8), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetView(52, 42, r.west, r.east);
        SetMsa({r.cell});
        map().ClearCalls();
        DrawMsaGrid();
        EXPECT_EQ(Calls("Print").size(), r.printed ? 2u : 0u);
    }
    SetView(52, 42, 0, 16);
    // The middle cell lies north of the view; the first and last print two texts each.
    SetMsa({Cell("5000", 48, 8), Cell("6000", 60, 8), Cell("7000", 45, 10)});
    map().ClearCalls();
    DrawMsaGrid();
    const auto printed = Printed();
    ASSERT_EQ(printed.size(), 4u);
    // printed[2] is the large part of 7000, from the last cell.
    EXPECT_EQ(printed[2], "7") << "the last cell prints too";
}

TEST_F(AreasTest, MsaRestoresTheFontAsAWholeSize) {
    SetMsa({Cell("5000", 48, 8)});
    DrawMsaGrid();
    EXPECT_EQ(map().FontName(), "Arial");
    // The font comes back as a whole size.
    EXPECT_EQ(map().FontSize(), 8) << "8.25 comes back as 8";
    // The MSA colour stays as the fore colour.
    EXPECT_EQ(map().ForeColor(), kMsa);
}

// A non-numeric altitude raises a type-mismatch error out of DrawMsaGrid, unlike the user object
// layer; the cell before it has printed, and the font is not restored.
TEST_F(AreasTest, MsaCellWithoutANumberEndsTheLayer) {
    SetMsa({Cell("5000", 48, 8), Cell("ABC", 47, 9), Cell("6000", 46, 10)});
    try {
        DrawMsaGrid();
        FAIL() << "expected a type mismatch";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrTypeMismatch);
    }
    EXPECT_EQ(Printed().size(), 2u) << "cells after the bad one are not printed";
    EXPECT_EQ(map().FontName(), "Tahoma") << "the layer's font stays";
}

} // namespace
} // namespace nvx
