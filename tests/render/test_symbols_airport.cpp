// clsNavaid airport symbols: aprons, taxiways and their names (walked from the core tables and
// projected onto Map), runways (on any target, checked in pixels too), airport symbol and circle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/text_utils.h"
#include "platform/gui/image_surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/declutter.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "tests/render/render_test_util.h"

namespace nvx {
namespace {

using Call = gui::RecordingSurface::Call;

// Exercises the airport drawing methods of clsNavaid against a recording map surface, and against
// pixel images where geometry matters. The fixture points the navaid at the view's map and fixes
// the map centre at 50N 10E, the scale at 1024 and the picture at 10000 by 7000. Aprons and
// taxiways go into the global tables through helpers that keep each table's count as its last
// index. Each test sets pen, fill and font state, calls one drawing method, and then checks three
// things: the recorded calls, the draw state captured with each call, and which settings the
// method gives back to the target afterwards.
ApronPoint Apron(const char* kind, float lat, float lon) {
    ApronPoint p;
    p.Kind = kind;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

// Builds one taxiway segment from its two ends. The name defaults to "A" for tests that never
// print it.
TaxiSegmentRecord Taxi(float lat1, float lon1, float lat2, float lon2, const char* name = "A") {
    TaxiSegmentRecord r;
    r.StartLat = lat1;
    r.StartLon = lon1;
    r.EndLat = lat2;
    r.EndLon = lon2;
    r.Name = name;
    return r;
}

// Saves the global zoom, colours, centre and scale in SetUp and writes them back in TearDown, so a
// test may change MapScale or the range freely. The apron and taxi tables are emptied rather than
// restored.
class AirportSymbolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {ZoomLevel, ColorRunway, ColorTaxiway, MapCenterLat, MapCenterLon, MapScale};
        // Fixed runway and taxiway colours let expectations compare against them and their
        // inversions.
        ColorRunway = 0x808080;
        ColorTaxiway = 0x00C0C0;
        MapCenterLat = 50;
        MapCenterLon = 10;
        MapScale = 1024;
        menuRoundWorldChecked = false;
        // A 10000 by 7000 picture puts the map centre at (5000, 3500) in map units, which the
        // apron pixel test relies on.
        DefaultMapPicture().width = 10000;
        DefaultMapPicture().height = 7000;
        // Each test starts at 10 NM, where taxiways draw 3 wide without a centre line, as the
        // range rows below show.
        SetRange(10);
        // All drawing goes to the recording surface unless a test points objTarget at another
        // target.
        nav.objTarget = &view.map;
    }
    void TearDown() override {
        ZoomLevel = saved_.zoom;
        ColorRunway = saved_.runway;
        ColorTaxiway = saved_.taxiway;
        MapCenterLat = saved_.lat;
        MapCenterLon = saved_.lon;
        MapScale = saved_.scale;
        ApronTable.redim(-1);
        ApronCount = 0;
        TaxiTable.redim(-1);
        TaxiCount = 0;
    }
    void SetRange(int rangeNm) { ZoomLevel = static_cast<int16_t>(ZoomLevelOfRange(rangeNm)); }
    void SetAprons(const std::vector<ApronPoint>& points) {
        // Redim to the last index. Three points give redim(2) and ApronCount 2, and an empty list
        // gives redim(-1) and count -1, the same state TearDown leaves.
        ApronTable.redim(static_cast<long long>(points.size()) - 1);
        for (size_t i = 0; i < points.size(); ++i)
            ApronTable[i] = points[i];
        ApronCount = static_cast<int32_t>(points.size()) - 1;
    }
    void SetTaxiways(const std::vector<TaxiSegmentRecord>& records) {
        // Same last-index convention as SetAprons: one record gives TaxiCount 0.
        TaxiTable.redim(static_cast<long long>(records.size()) - 1);
        for (size_t i = 0; i < records.size(); ++i)
            TaxiTable[i] = records[i];
        TaxiCount = static_cast<int32_t>(records.size()) - 1;
    }

    TestMapView view;
    gui::RecordingSurface& map = view.map;
    clsNavaid nav;

  private:
    // Zero-initialised snapshot of the globals that SetUp changes and TearDown writes back.
    struct {
        int16_t zoom;
        int32_t runway, taxiway;
        float lat, lon;
        int32_t scale;
    } saved_{};
};

// ---------------------------------------------------------------------------------------------
// Aprons

TEST_F(AirportSymbolsTest, ApronPolygonsAreDecidedByTheirFirstVertex) {
    // Twelve vertices give exactly two drawn polygons. One is the run opened at 50.05N 10.05E,
    // with three vertices. The other is the last run at 49.95N 9.95E, with four, which ends at the
    // end of the table rather than at a new "M".
    SetAprons({
        Apron("L", 50, 10),         // an "L" at index 0 opens nothing
        Apron("M", 50.05f, 10.05f), // near: drawn with 3 vertices
        Apron("L", 50.06f, 10.05f), Apron("L", 50.06f, 10.06f),
        Apron("M", 50.1015625f, 10),                   // 0.1 degree or more away: not drawn
        Apron("L", 50, 10),                            // near, but its polygon is closed
        Apron("M", 50, 10.2f),                         // far in longitude
        Apron("L", 50, 10), Apron("M", 49.95f, 9.95f), // the last polygon is drawn too, with 4 vertices
        Apron("L", 49.96f, 9.95f), Apron("L", 49.96f, 9.96f),
        Apron("L", 52, 12), // other vertices may lie anywhere
    });
    // Non-default pen and fill settings show which ones the method replaces for drawing and which
    // it gives back.
    map.SetDrawStyle(gui::kDrawDot);
    map.SetDrawWidth(3);
    map.SetFillStyle(gui::kFillTransparent);
    map.SetFillColor(0x111111);
    map.SetForeColor(5);
    // From here on, only calls made by DrawAsPolygon are recorded.
    map.ClearCalls();

    nav.DrawAsPolygon();

    const auto polys = map.CallsOf("Polygon");
    ASSERT_EQ(polys.size(), 2u) << map.Dump();
    // args[0] is the vertex count of each Polygon call.
    EXPECT_EQ(polys[0].args[0], 3);
    EXPECT_EQ(polys[1].args[0], 4);
    for (const Call& p : polys) {
        EXPECT_EQ(p.state.foreColor, ColorTaxiway);
        EXPECT_EQ(p.state.fillColor, ColorTaxiway);
        EXPECT_EQ(p.state.fillStyle, gui::kFillSolid);
        EXPECT_EQ(p.state.drawWidth, 1);
        EXPECT_EQ(p.state.drawStyle, gui::kDrawSolid);
    }
    // Pen and fill are given back; the colour stays the taxiway colour.
    EXPECT_EQ(map.DrawStyle(), gui::kDrawDot);
    EXPECT_EQ(map.DrawWidth(), 3);
    EXPECT_EQ(map.FillStyle(), gui::kFillTransparent);
    EXPECT_EQ(map.FillColor(), 0x111111);
    EXPECT_EQ(map.ForeColor(), ColorTaxiway);
}

TEST_F(AirportSymbolsTest, ApronVerticesArePixelsOfTheProjectedPoints) {
    // The first vertex at the map centre lands on the picture's middle pixel (5000 / 15, 3500 / 15).
    gui::ImageSurface image(667, 467);
    // A real 667 by 467 image, about 1/15 of the 10000-unit picture width, so that vertices can be
    // checked as pixels.
    nav.objTarget = &image;
    // The larger scale spreads the 0.005 degree square over enough pixels that a point two pixels
    // inside its corner is filled.
    MapScale = 420000;
    SetAprons(
        {Apron("M", 50, 10), Apron("L", 50, 10.005f), Apron("L", 49.995f, 10.005f), Apron("L", 49.995f, 10)});
    nav.DrawAsPolygon();
    // The square runs east and south from its centre vertex. So the pixel two right and two down
    // lies inside it, and the pixel three left and three up lies outside.
    EXPECT_EQ(image.Pixel(rt::CLng(5000 / 15.0) + 2, rt::CLng(3500 / 15.0) + 2), ColorTaxiway);
    EXPECT_NE(image.Pixel(rt::CLng(5000 / 15.0) - 3, rt::CLng(3500 / 15.0) - 3), ColorTaxiway);
}

TEST_F(AirportSymbolsTest, ApronPolygonOfMoreThan501VerticesFailsWithSubscriptError) {
    // A two-vertex polygon comes first. A second "M" near the centre then takes 501 more vertices,
    // 502 in that polygon.
    std::vector<ApronPoint> points{Apron("M", 50, 10), Apron("L", 50, 10.01f), Apron("M", 50.01f, 10)};
    for (int i = 0; i < 501; ++i)
        points.push_back(Apron("L", 50.02f, 10.0f + i * 0.0001f));
    SetAprons(points);
    map.SetFillStyle(gui::kFillTransparent);
    try {
        nav.DrawAsPolygon();
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // The failure surfaces as rt::Error number 9, which the test name calls a subscript error.
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(map.CallsOf("Polygon").size(), 1u) << "the polygon before stays drawn";
    EXPECT_EQ(map.FillStyle(), gui::kFillSolid) << "settings are not given back after the failure";

    // 500 further vertices (501 in all) are still fine.
    points.pop_back();
    // With one vertex dropped, the second polygon has 501 vertices, the most that the test shows
    // to be accepted.
    SetAprons(points);
    map.ClearCalls();
    nav.DrawAsPolygon();
    const auto polys = map.CallsOf("Polygon");
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[1].args[0], 501);
}

// ---------------------------------------------------------------------------------------------
// Taxiways

TEST_F(AirportSymbolsTest, TaxiwayWidthAndCentreLineByRange) {
    // Only segments whose start lies near the centre are drawn. The first starts 0.1 degree away
    // and the third 0.4 away; the second starts 0.6 north and is skipped. So two segments are
    // drawn, giving two wide lines.
    SetTaxiways({
        Taxi(50.1f, 10.1f, 52, 12), // start near, end far: drawn whole
        Taxi(50.6f, 10, 50, 10),    // start outside: not drawn
        Taxi(49.6f, 9.6f, 49.7f, 9.7f),
    });
    const struct {
        int range;
        int16_t width;
        bool centreLine;
    } rows[] = {{1, 15, true}, {2, 12, true}, {3, 5, true}, {5, 3, false}, {10, 3, false}};
    for (const auto& r : rows) {
        SetRange(r.range);
        // Width 4 is set before each pass so the test can check it comes back afterwards.
        map.SetDrawWidth(4);
        map.ClearCalls();
        nav.DrawAsTaxiway();
        const auto lines = map.CallsOf("Line");
        ASSERT_EQ(lines.size(), r.centreLine ? 4u : 2u) << "R " << r.range << "\n" << map.Dump();
        EXPECT_EQ(lines[0].state.drawWidth, r.width) << "R " << r.range;
        EXPECT_EQ(lines[0].state.foreColor, ColorTaxiway);
        // The first segment is drawn end to end with both ends projected, although its end at 52N
        // 12E lies far off.
        EXPECT_EQ(lines[0].args, (std::vector<double>{LonToMapX(10.1f, 50.1f), LatToMapY(50.1f),
                                                      LonToMapX(12.0f, 52.0f), LatToMapY(52.0f), -1, 0}));
        if (r.centreLine) {
            // lines[2] is the first centre line, so all wide lines come before any centre line.
            // The centre line is 2 wide, uses the inverted taxiway colour and has the same
            // coordinates as its segment.
            EXPECT_EQ(lines[2].state.drawWidth, 2);
            EXPECT_EQ(lines[2].state.foreColor, InvertColor(ColorTaxiway));
            EXPECT_EQ(lines[2].args, lines[0].args);
        }
        EXPECT_EQ(map.DrawWidth(), 4) << "width given back";
        // The foreground is left at the last colour used, which is the inverted colour when centre
        // lines were drawn.
        EXPECT_EQ(map.ForeColor(), r.centreLine ? InvertColor(ColorTaxiway) : ColorTaxiway);
    }
}

TEST_F(AirportSymbolsTest, TaxiwayWalkersSkipFailuresAndReportNothing) {
    SetTaxiways({Taxi(50, 10, 50.01f, 10)});
    // A null target makes every draw fail, and both walkers must still return normally.
    nav.objTarget = nullptr;
    EXPECT_NO_THROW(nav.DrawAsTaxiway());
    EXPECT_NO_THROW(nav.DrawAsTaxiwayDesignator());
    // A count beyond the table fails on the missing records only.
    nav.objTarget = &map;
    // The table holds only index 0 but the count claims index 3. Record 0 still draws its one line
    // (range 10, so no centre line), while indexes 1 to 3 fail without a report.
    TaxiCount = 3;
    EXPECT_NO_THROW(nav.DrawAsTaxiway());
    EXPECT_EQ(map.CallsOf("Line").size(), 1u);
}

TEST_F(AirportSymbolsTest, TaxiwayNamesNeedALengthAbove300UnitsOverRange) {
    // 1024 units per degree: 0.29296875 degrees are exactly 300 units, 0.1474609375 exactly 151.
    const struct {
        const char* name;
        int range;
        float endLat;
        bool printed;
    } rows[] = {
        {"300 units at R 1", 1, 50 - 0.29296875f, false},   {"300 units at R 2", 2, 50 - 0.29296875f, true},
        {"151 units at R 2", 2, 50 - 0.1474609375f, true},  {"151 units at R 3", 3, 50 - 0.1474609375f, true},
        {"151 units at R 1", 1, 50 - 0.1474609375f, false},
    };
    // A label needs a length above 300 divided by the range. 300 units pass at R 2 (limit 150) but
    // not at R 1 (limit 300, not above it). 151 units pass at R 2 and at R 3 (limit 100) but not
    // at R 1.
    for (const auto& r : rows) {
        // The "FAR" segment starts 0.5 degree north of the centre and is never printed, so any
        // print comes from "B".
        SetTaxiways({Taxi(50, 10, r.endLat, 10, "B"), Taxi(50.5f, 10, 40, 10, "FAR")});
        SetRange(r.range);
        // The caller's font, a fractional size and a width are set so the test can see them come
        // back, the size as 8.
        map.SetFontName("Arial");
        map.SetFontSize(8.25f);
        map.SetDrawWidth(2);
        map.ClearCalls();
        nav.DrawAsTaxiwayDesignator();
        const auto prints = map.CallsOf("Print");
        ASSERT_EQ(prints.size(), r.printed ? 1u : 0u) << r.name;
        if (r.printed) {
            const Call& p = prints[0];
            EXPECT_EQ(p.text, "B       ") << "all 8 characters";
            EXPECT_EQ(p.args[0], 1) << "line end";
            const double y1 = LatToMapY(50), y2 = LatToMapY(r.endLat);
            EXPECT_FLOAT_EQ(p.state.currentX, float(LonToMapX(10, 50)));
            // The label stands at the start's X and 80 units below the midpoint between the two
            // ends' Y values.
            EXPECT_FLOAT_EQ(p.state.currentY, float(y1 + (y2 - y1) / 2 + 80)) << r.name;
            EXPECT_EQ(p.state.fontName, "Tahoma");
            EXPECT_EQ(p.state.fontSize, 9);
            EXPECT_EQ(p.state.foreColor, gui::kWhite);
        }
        // Font and width come back, the size as a whole number; the colour does not.
        EXPECT_EQ(map.FontName(), "Arial");
        EXPECT_EQ(map.FontSize(), 8);
        EXPECT_EQ(map.DrawWidth(), 2);
        // Without a print, the foreground still ends at the inverted taxiway colour; after a print
        // it is white.
        EXPECT_EQ(map.ForeColor(), r.printed ? gui::kWhite : InvertColor(ColorTaxiway)) << r.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Runways

TEST_F(AirportSymbolsTest, RunwayIsFilledPolygonWithDashedCentreLineBelow5Nm) {
    // A runway centred at (1000, 2000), 1000 long and 30 wide, on course 0. Its centre line
    // therefore runs from Y 1500 to 2500, half the length on each side.
    nav.lngColor = 0x0000FF;
    nav.sngCenterX = 1000;
    nav.sngCenterY = 2000;
    nav.sngLength = 1000;
    nav.intWidth = 30;
    nav.sngCourse = 0;
    const struct {
        int range;
        bool centreLine;
    } rows[] = {{3, true}, {5, false}};
    for (const auto& r : rows) {
        SetRange(r.range);
        // A dotted pen and transparent fill beforehand show that the method sets solid ones for
        // the polygon and leaves them set.
        map.SetDrawStyle(gui::kDrawDot);
        map.SetFillStyle(gui::kFillTransparent);
        map.ClearCalls();
        nav.DrawAsRwy();
        const auto polys = map.CallsOf("Polygon");
        ASSERT_EQ(polys.size(), 1u);
        EXPECT_EQ(polys[0].args[0], 4);
        const gui::DrawState& s = polys[0].state;
        EXPECT_EQ(s.foreColor, 0x0000FF) << "outline in the caller's colour";
        EXPECT_EQ(s.fillColor, ColorRunway);
        EXPECT_EQ(s.fillStyle, gui::kFillSolid);
        EXPECT_EQ(s.drawWidth, 1);
        EXPECT_EQ(s.drawStyle, gui::kDrawSolid);
        const auto lines = map.CallsOf("Line");
        ASSERT_EQ(lines.size(), r.centreLine ? 1u : 0u) << "R " << r.range;
        if (r.centreLine) {
            EXPECT_NEAR(lines[0].args[0], 1000, 1e-3);
            EXPECT_NEAR(lines[0].args[1], 1500, 1e-3);
            EXPECT_NEAR(lines[0].args[2], 1000, 1e-3);
            EXPECT_NEAR(lines[0].args[3], 2500, 1e-3);
            EXPECT_EQ(lines[0].state.drawStyle, gui::kDrawDash);
            // The dashes use the inverted runway colour.
            EXPECT_EQ(lines[0].state.foreColor, InvertColor(ColorRunway));
        }
        // Colour given back; dashed style and solid fill left on the target on purpose.
        EXPECT_EQ(map.ForeColor(), 0x0000FF);
        EXPECT_EQ(map.DrawStyle(), r.centreLine ? gui::kDrawDash : gui::kDrawSolid);
        EXPECT_EQ(map.FillStyle(), gui::kFillSolid);
        EXPECT_EQ(map.FillColor(), ColorRunway);
    }
}

TEST_F(AirportSymbolsTest, RunwayCornersInPixels) {
    // A pixel scale, so that map units are pixels and the corners can be read off the image.
    const gui::Color outline = 0x0000FF, background = gui::kWhite;
    // The edges lie at centre ± half width and ± half length. North gives X 1000 ± 15 and Y 2000 ±
    // 500. West swaps the axes: 1151.56 / 2 = 575.78 and 29 / 2 = 14.5 give X 424 to 1575 and Y
    // 1985 to 2014.
    const struct {
        const char* name;
        float course, length;
        int16_t width;
        int left, top, right, bottom;
    } rows[] = {
        {"north", 0, 1000, 30, 985, 1500, 1015, 2500},
        {"south is the same rectangle", 180, 1000, 30, 985, 1500, 1015, 2500},
        {"west", 270, 1151.56f, 29, 424, 1985, 1575, 2014},
    };
    // At 5 NM no dashed centre line is drawn, so the middle pixel shows the runway fill.
    SetRange(5);
    for (const auto& r : rows) {
        // A fresh 1600 by 2600 image for each row fits the longest runway and keeps rows from
        // seeing each other's drawing.
        gui::ImageSurface image(1600, 2600);
        image.SetScaleMode(gui::kScalePixels);
        nav.objTarget = &image;
        nav.lngColor = outline;
        nav.sngCenterX = 1000;
        nav.sngCenterY = 2000;
        nav.sngCourse = r.course;
        nav.sngLength = r.length;
        nav.intWidth = r.width;
        nav.DrawAsRwy();
        // The middle of the expected rectangle, for example (1000, 2000) for the north row.
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        EXPECT_EQ(image.Pixel(midX, midY), ColorRunway) << r.name;
        // Each edge is outlined on its own pixel row or column, with background just outside.
        EXPECT_EQ(image.Pixel(r.left, midY), outline) << r.name << " left";
        EXPECT_EQ(image.Pixel(r.right, midY), outline) << r.name << " right";
        EXPECT_EQ(image.Pixel(midX, r.top), outline) << r.name << " top";
        EXPECT_EQ(image.Pixel(midX, r.bottom), outline) << r.name << " bottom";
        EXPECT_EQ(image.Pixel(r.left - 1, midY), background) << r.name;
        EXPECT_EQ(image.Pixel(r.right + 1, midY), background) << r.name;
        EXPECT_EQ(image.Pixel(midX, r.top - 1), background) << r.name;
        EXPECT_EQ(image.Pixel(midX, r.bottom + 1), background) << r.name;
        // One pixel inside the left and bottom edges is already fill, so the outline there is one
        // pixel thick.
        EXPECT_EQ(image.Pixel(r.left + 1, midY), ColorRunway) << r.name;
        EXPECT_EQ(image.Pixel(midX, r.bottom - 1), ColorRunway) << r.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Airport symbol and circle

TEST_F(AirportSymbolsTest, AirportSymbolPrintsWherePlaceLabelSaysWithALeaderLine) {
    // Clears the declutter grid so that placements from earlier tests do not move these labels.
    DeclutterReset();
    // A solid fill beforehand shows that the airport circle switches to a transparent fill.
    map.SetFillStyle(gui::kFillSolid);
    nav.sngCenterX = 5000;
    nav.sngCenterY = 3000;
    nav.strName = "EGLL";
    nav.DrawAsAirport();
    nav.DrawAsAirport(); // same place: the grid moves the second label

    const auto circles = map.CallsOf("Circle");
    ASSERT_EQ(circles.size(), 2u);
    // args[2] is the circle radius, 30 map units.
    EXPECT_EQ(circles[0].args[2], 30);
    EXPECT_EQ(circles[0].state.fillStyle, gui::kFillTransparent);
    EXPECT_EQ(circles[0].state.drawWidth, 1);

    // Half the label width, rounded to a whole number. The first label starts at 5000 - w, so it
    // is centred on the symbol, 50 units below it.
    const float w = static_cast<float>(rt::CLng(map.TextWidth("EGLL") / 2.0));
    const auto prints = map.CallsOf("Print");
    const auto lines = map.CallsOf("Line");
    ASSERT_EQ(prints.size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(prints[0].text, "EGLL");
    EXPECT_EQ(prints[0].args[0], 1);
    EXPECT_EQ(prints[0].state.currentX, 5000 - w);
    EXPECT_EQ(prints[0].state.currentY, 3050);
    // Folding X and Y into one number compares both coordinates at once, so the second label must
    // differ from the first in position.
    EXPECT_NE(prints[1].state.currentX * 100000 + prints[1].state.currentY,
              prints[0].state.currentX * 100000 + prints[0].state.currentY)
        << "declutter moved the second label";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i].args[0], 5000);
        EXPECT_EQ(lines[i].args[1], 3000);
        // Each leader runs from the symbol centre to the top middle of its own label, wherever
        // declutter placed that label.
        EXPECT_EQ(lines[i].args[2], prints[i].state.currentX + w) << "to the label's top middle";
        EXPECT_EQ(lines[i].args[3], prints[i].state.currentY);
    }
}

TEST_F(AirportSymbolsTest, AirportWithoutNamePrintsNothingButKeepsTheLeader) {
    DeclutterReset();
    nav.sngCenterX = 2000;
    nav.sngCenterY = 1000;
    nav.strName.clear();
    nav.DrawAsAirport();
    EXPECT_TRUE(map.CallsOf("Print").empty());
    const auto lines = map.CallsOf("Line");
    ASSERT_EQ(lines.size(), 1u);
    // Without a name, the leader still ends 50 below the centre at the centre's X, as it would for
    // a label of zero width.
    EXPECT_EQ(lines[0].args, (std::vector<double>{2000, 1000, 2000, 1050, -1, 0}));
}

TEST_F(AirportSymbolsTest, AirportCircleUpTo900NmThenAPoint) {
    nav.sngCenterX = 700;
    nav.sngCenterY = 800;
    // At 900 NM the circle is still drawn; at 2000 NM a single point is drawn instead.
    SetRange(900);
    map.SetFillStyle(gui::kFillSolid);
    nav.DrawAsAirportCircle();
    SetRange(2000);
    nav.DrawAsAirportCircle();
    const auto circles = map.CallsOf("Circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].args[2], 30);
    EXPECT_EQ(circles[0].state.fillStyle, gui::kFillTransparent);
    EXPECT_EQ(circles[0].state.drawWidth, 1);
    const auto points = map.CallsOf("PSet");
    ASSERT_EQ(points.size(), 1u);
    // The point is drawn 2 wide at the centre's X.
    EXPECT_EQ(points[0].state.drawWidth, 2);
    EXPECT_EQ(points[0].args[0], 700);
}

} // namespace
} // namespace nvx
