// The airspace helper's drawings on a recording map picture: airspace classes and online sectors,
// the control-zone checks against the route and the live aircraft, traffic symbols with the
// collision check and its alert, the level-off arc and the GPS window's text sprite.
#include <gtest/gtest.h>


#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/table_generation.h"
#include "core/ui_utils.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/airspace_shown.h"
#include "render/layers_airspace.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "tests/render/render_test_util.h"

namespace nvx {
namespace {

using Call = gui::RecordingSurface::Call;

// The colours are all distinct, so each assertion can tell which colour setting the drawing used.
constexpr gui::Color kAir1 = 0x0000C0;
constexpr gui::Color kAir2 = 0x00C000;
constexpr gui::Color kCtrz = 0xC00000;
constexpr gui::Color kAtCtrz = 0x00A0A0;
constexpr gui::Color kInCtrz = 0xA000A0;
constexpr gui::Color kFir = 0x404080;
constexpr gui::Color kHilite = 0x00FFFF;
constexpr gui::Color kAi = 0x102030;
constexpr gui::Color kAiFreq = 0x203040;
constexpr gui::Color kTcas1 = 0x0080FF;
constexpr gui::Color kTcas2 = 0x0000FF;
constexpr gui::Color kOwn = 0xFF00FF;

// A square of side 2*half degrees around (lat, lon) as four vertices, reference point at its centre.
AirspaceRecord Square(int16_t kind, float lat, float lon, float half, bool shown = true,
                      const std::string& upper = "2500") {
    // The vertices run SW, NW, NE, SE. Spare -1 marks the record as shown and 0 as hidden. Text11
    // holds the upper limit text, which the zone list reads as a number.
    AirspaceRecord a;
    a.Kind = kind;
    a.Text1 = "ZONE";
    a.Text3 = "TEST ZONE";
    a.Text11 = upper;
    a.RefLat = lat;
    a.RefLon = lon;
    a.Spare = shown ? -1 : 0;
    a.LastPointIndex = 3;
    // redim takes the last index, so this gives indices 0..3, matching LastPointIndex.
    a.Points.redim(3);
    a.Points[0] = {lat - half, lon - half};
    a.Points[1] = {lat + half, lon - half};
    a.Points[2] = {lat + half, lon + half};
    a.Points[3] = {lat - half, lon + half};
    return a;
}

// Records the route grid's writes. Each cell selection opens a mark with colour -1 and empty text,
// and the colour and text calls fill in the newest mark. Those calls must therefore follow a
// selection.
class PlanGridDouble : public PlanTableView {
  public:
    struct Mark {
        int32_t row, col;
        int32_t color;
        std::string text;
    };
    std::vector<Mark> marks;
    void SetCurrentCell(int32_t row, int32_t col) override { marks.push_back({row, col, -1, ""}); }
    void SetCellForeColor(int32_t c) override { marks.back().color = c; }
    void SetCellText(const std::string& t) override { marks.back().text = t; }
};

class AirspaceHelperTest : public ::testing::Test {
  protected:
    // `scale_` reads `view_.map`, so `view_` must stay declared before `scale_` and be built
    // first.
    AirspaceHelperTest() : scale_(view_.map) {}

    void SetUp() override {
        SetMapPicture(&scale_);
        MapCenterLat = 50;
        MapCenterLon = 10;
        menuRoundWorldChecked = false;
        SetRange(100);
        ViewNorth = 55, ViewSouth = 45, ViewWest = 5, ViewEast = 15;
        ViewCrossesDateLine = false;
        ColorAirspace1 = kAir1, ColorAirspace2 = kAir2, ColorControlZone = kCtrz;
        ColorAtControlZone = kAtCtrz, ColorInControlZone = kInCtrz, ColorOnlineFir = kFir;
        ColorHighlight = kHilite, ColorAiTraffic = kAi, ColorAiFrequency = kAiFreq;
        ColorTcasTraffic = kTcas1, ColorTcasAlert = kTcas2, ColorOwnAircraft = kOwn;
        // A count or last index of -1 means an empty table.
        AirspaceCount = -1, IvaoFirLast = -1, VatsimFirLast = -1;
        ShowIvaoAirspace = ShowVatsimAirspace = false;
        RouteZoneHitCount = 0, VisibleZoneCount = 0;
        RouteZoneHits.redim(0), VisibleZones.redim(0);
        SimConnected = false, ReplayMode = false, RecordingCount = 0;
        AircraftAltitude = 0, AircraftAgl = 0, AircraftGroundSpeed = 0, AircraftVerticalSpeed = 0;
        TargetAltitude = 0, AircraftLat = 0, AircraftLon = 0;
        FlightPlanFiled = false, PlanLastIndex = 0;
        // Route marks go to the grid double, where the tests read them back.
        SetPlanTableView(&grid_);
    }
    void TearDown() override {
        SetPlanTableView(nullptr);
        SetMapPicture(nullptr);
        AirspaceCount = -1, IvaoFirLast = -1, VatsimFirLast = -1;
        ShowIvaoAirspace = ShowVatsimAirspace = false;
        RouteZoneHitCount = 0, VisibleZoneCount = 0;
        SimConnected = ReplayMode = false;
        RecordingCount = 0;
        FlightPlanFiled = false;
    }

    void SetRange(int nm) {
        // Fails the test when no zoom level has exactly this range; MapScale follows the chosen
        // level.
        ZoomLevel = static_cast<int16_t>(ZoomLevelOfRange(nm));
        MapScale = ZoomTable[ZoomLevel].Scale;
    }

    // A clean picture with the one boundary drawn as an airspace or as an online sector; the
    // colour of its outline.
    gui::Color DrawOnly(const AirspaceRecord& boundary, bool sector) {
        // Both tables are emptied, so only the one boundary is drawn. A sector gets Kind 20 and
        // turns the IVAO view on; an airspace leaves that view off.
        view_.map.Cls();
        AirspaceCount = IvaoFirLast = -1;
        ShowIvaoAirspace = sector;
        if (sector) {
            AirspaceRecord s = boundary;
            s.Kind = 20;
            IvaoFirTable[++IvaoFirLast] = s;
        } else {
            AddAirspace(boundary);
        }
        DrawAirspaces();
        // kAir2 assumes the caller passes a second-group kind, such as the kind 8 squares used
        // below.
        return sector ? kFir : kAir2;
    }
    void Check(MapMenu item, bool on = true) { view_.SetMenuChecked(item, on); }
    void AddAirspace(const AirspaceRecord& a) {
        // AirspaceCount is the last used index, so the first record after an empty table lands at
        // index 0.
        AirspaceTable[++AirspaceCount] = a;
        BumpTable(TableKind::kAirspaces);
    }
    std::vector<Call> Calls(const char* op) const { return view_.map.CallsOf(op); }

    // Device pixel of a position on Map, as the layers convert it.
    gui::PixelPoint PixelOf(float lat, float lon) const {
        // Rounds the way the layers do, so a pixel read at this point hits the drawn outline.
        return {rt::CLng(ScaleXToPixels(LonToMapX(lon, lat), view_.map)),
                rt::CLng(ScaleYToPixels(LatToMapY(lat), view_.map))};
    }

    TestMapView view_;
    PictureScaleOf scale_;
    PlanGridDouble grid_;
};

// ---------------------------------------------------------------------------------------------
// Airspace layer

struct ClassRow {
    const char* name;
    int16_t kind;
    int rangeNm;
    bool ivaoView;
    bool drawn;
    gui::Color outline;
    int16_t width, style, fill;
    std::optional<gui::Color> fillColor;
    gui::Color dot;
};

// Kind 7 is drawn hatched in the control-zone colour up to 300 NM, online view or not. Kinds 3, 6
// and 11 use the first colour, are drawn at 900 NM and not at 2000 NM, and are hidden by an online
// view. Kinds 8, 1 and unknown kinds such as 42 use the second colour up to 2000 NM and are also
// hidden by an online view.
TEST_F(AirspaceHelperTest, AirspaceClassesByGroupRangeAndOnlineView) {
    const ClassRow rows[] = {
        {"control zone at 300 NM hatched", 7, 300, false, true, kCtrz, 1, 2, 4, kCtrz, kCtrz},
        {"control zone above 300 NM not drawn", 7, 400, false, false, 0, 0, 0, 0, {}, 0},
        {"control zone also with an online view", 7, 100, true, true, kCtrz, 1, 2, 4, kCtrz, kCtrz},
        {"first group (ARTCC) at 900 NM", 3, 900, false, true, kAir1, 2, 0, 1, {}, kHilite},
        {"first group (TCA) at 2000 NM not drawn", 11, 2000, false, false, 0, 0, 0, 0, {}, 0},
        {"first group hidden by an online view", 6, 100, true, false, 0, 0, 0, 0, {}, 0},
        {"second group (FIR) at 2000 NM", 8, 2000, false, true, kAir2, 2, 0, 1, {}, kHilite},
        {"second group hidden by an online view", 1, 100, true, false, 0, 0, 0, 0, {}, 0},
        {"unknown class drawn as second group", 42, 100, false, true, kAir2, 2, 0, 1, {}, kHilite},
    };
    for (const ClassRow& r : rows) {
        SCOPED_TRACE(r.name);
        view_.map.ClearCalls();
        // The table is emptied for each row, so every row draws its one square alone.
        AirspaceCount = -1;
        AddAirspace(Square(r.kind, 50, 10, 0.2f));
        SetRange(r.rangeNm);
        ShowIvaoAirspace = r.ivaoView;
        DrawAirspaces();
        const auto polys = Calls("Polygon");
        const auto dots = Calls("PSet");
        if (!r.drawn) {
            EXPECT_TRUE(polys.empty()) << view_.map.Dump();
            EXPECT_TRUE(dots.empty());
            continue;
        }
        ASSERT_EQ(polys.size(), 1u) << view_.map.Dump();
        // The first argument is the vertex count.
        EXPECT_EQ(polys[0].args[0], 4);
        EXPECT_EQ(polys[0].state.foreColor, r.outline);
        EXPECT_EQ(polys[0].state.drawWidth, r.width);
        EXPECT_EQ(polys[0].state.drawStyle, r.style);
        EXPECT_EQ(polys[0].state.fillStyle, r.fill);
        if (r.fillColor) {
            EXPECT_EQ(polys[0].state.fillColor, *r.fillColor);
        }
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_EQ(dots[0].state.foreColor, r.dot);
        EXPECT_EQ(dots[0].state.drawWidth, 7);
        // The reference dot is placed in map units, not pixels.
        EXPECT_FLOAT_EQ(dots[0].args[0], static_cast<float>(LonToMapX(10, 50)));
        EXPECT_FLOAT_EQ(dots[0].args[1], static_cast<float>(LatToMapY(50)));
    }
}

TEST_F(AirspaceHelperTest, AirspaceCulledByReferencePointAndShownMark) {
    struct Row {
        const char* name;
        float refLat, refLon;
        bool shown, crossesDateLine;
        bool drawn;
    } rows[] = {
        {"inside", 50, 10, true, false, true},
        {"not shown", 50, 10, false, false, false},
        {"on the north edge (strict)", 55, 10, true, false, false},
        {"west of the window", 50, 4.9f, true, false, false},
        {"across the date line, east side", 50, 179.8f, true, true, true},
        {"across the date line, west side", 50, -179.8f, true, true, true},
        {"across the date line, far away", 50, 0, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        view_.map.ClearCalls();
        AirspaceCount = -1;
        // The boundary runs into the window even when the reference point does not.
        AirspaceRecord a = Square(8, 50, 10, 1);
        // Only the reference point and the shown mark change; the boundary stays the same square
        // in every row.
        a.RefLat = r.refLat, a.RefLon = r.refLon, a.Spare = r.shown ? -1 : 0;
        AddAirspace(a);
        ViewCrossesDateLine = r.crossesDateLine;
        // With the view across the date line, its west edge at 179.3 is numerically above its east
        // edge at -179.3. The view then holds 179.8 and -179.8 but not 0.
        if (r.crossesDateLine)
            ViewWest = 179.3f, ViewEast = -179.3f;
        else
            ViewWest = 5, ViewEast = 15;
        DrawAirspaces();
        EXPECT_EQ(Calls("Polygon").size(), r.drawn ? 1u : 0u);
    }
}

TEST_F(AirspaceHelperTest, ClassMenuSwitchesTheShownMarkOfItsClassOnly) {
    AddAirspace(Square(8, 50, 10, 0.2f, false)); // FIR
    AddAirspace(Square(3, 51, 11, 0.2f, false)); // ARTCC
    // Only the kind 8 record becomes shown; the kind 3 record keeps its hidden mark.
    SetAirspaceKindShown(8, true);
    DrawAirspaces();
    ASSERT_EQ(Calls("Polygon").size(), 1u);
    EXPECT_EQ(Calls("Polygon")[0].state.foreColor, kAir2);
    SetAirspaceKindShown(8, false);
    view_.map.ClearCalls();
    DrawAirspaces();
    EXPECT_TRUE(Calls("Polygon").empty());
}

TEST_F(AirspaceHelperTest, AirspaceBoundaryProjectedWholeAndStateRestored) {
    AddAirspace(Square(8, 50, 10, 0.2f));
    gui::Surface& map = view_.map;
    // The draw style, width, fill style and fill colour are set beforehand and must come back
    // unchanged after the layer draws.
    map.SetDrawStyle(3), map.SetDrawWidth(3), map.SetFillStyle(6), map.SetFillColor(0x123456);
    DrawAirspaces();
    // Each vertex lands on its projected pixel: the outline passes through it.
    for (const ShapePoint& p : AirspaceTable[0].Points) {
        const gui::PixelPoint px = PixelOf(p.Lat, p.Lon);
        EXPECT_EQ(view_.map.Pixel(px.x, px.y), kAir2) << "vertex " << p.Lat << " " << p.Lon;
    }
    EXPECT_EQ(map.DrawStyle(), 3);
    EXPECT_EQ(map.DrawWidth(), 3);
    EXPECT_EQ(map.FillStyle(), 6);
    EXPECT_EQ(map.FillColor(), 0x123456);
    // The reference dot is drawn last in the highlight colour, and the fore colour keeps that
    // value.
    EXPECT_EQ(map.ForeColor(), kHilite) << "the last colour used stays";
}

// Looking down from near the pole at 6000 NM the picture is wider than the world: its sides meet
// on the meridian half a world from the centre, inside the picture. An airspace and a sector over
// that meridian are drawn in two parts, one at each end of the world, not as one polygon joining
// them across the picture.
TEST_F(AirspaceHelperTest, BoundaryOverTheFoldIsDrawnAtBothEndsOfTheWorld) {
    MapCenterLat = 75;
    MapCenterLon = 10; // the fold lies at 170 W
    SetRange(6000);
    ViewNorth = 90, ViewSouth = 60, ViewWest = -180, ViewEast = 180;
    // Centred at 171 W, ±3 degrees reaches 174 W and 168 W, either side of the fold at 170 W.
    const AirspaceRecord overFold = Square(8, 75, -171, 3); // from 174 W to 168 W
    for (bool sector : {false, true}) {
        SCOPED_TRACE(sector ? "online sector" : "airspace");
        const gui::Color outline = DrawOnly(overFold, sector);
        const gui::PixelPoint west = PixelOf(78, -168), east = PixelOf(78, -174);
        ASSERT_LT(west.x, 100) << "168 W lies at the west end of the world";
        ASSERT_GT(east.x, view_.map.PixelWidth() - 100) << "174 W lies at the east end";
        EXPECT_EQ(view_.map.Pixel(west.x, west.y), outline);
        EXPECT_EQ(view_.map.Pixel(east.x, east.y), outline);
        // Scans both edge latitudes between the two pieces, keeping 20 pixels from each end. Any
        // outline pixel there would be a polygon joined across the picture.
        for (float lat : {72.0f, 78.0f})
            for (int x = west.x + 20; x < east.x - 20; ++x)
                ASSERT_NE(view_.map.Pixel(x, PixelOf(lat, 0).y), outline)
                    << "across the picture at " << lat << ", x " << x;
    }
    // DrawOnly may have turned the IVAO view on; it is switched off so later state does not
    // inherit it.
    ShowIvaoAirspace = false;
}

// A boundary round the pole crosses the fold once; listed from just east of the fold round to
// just west of it, its only edge over the fold is the closing one, from the last point back to the
// first. Drawn as one polygon, that edge would run across the picture (from 70 N at its east end to
// 85 N at its west end, over the centre near 78 N).
TEST_F(AirspaceHelperTest, BoundaryWhoseOnlyEdgeOverTheFoldIsTheClosingOne) {
    MapCenterLat = 75;
    MapCenterLon = 10; // the fold lies at 170 W
    SetRange(6000);
    ViewNorth = 90, ViewSouth = 60, ViewWest = -180, ViewEast = 180;
    AirspaceRecord roundThePole = Square(8, 88, 10, 0);
    // Four points at 85 N are 90 degrees apart, then one at 70 N 175 E. The closing edge, from 175
    // E to 135 W, crosses 180 and the fold at 170 W.
    const ShapePoint points[] = {{85, -135}, {85, -45}, {85, 45}, {85, 135}, {70, 175}};
    roundThePole.LastPointIndex = 4;
    roundThePole.Points.redim(4);
    for (int j = 0; j <= 4; ++j)
        roundThePole.Points[j] = points[j];
    for (bool sector : {false, true}) {
        SCOPED_TRACE(sector ? "online sector" : "airspace");
        const gui::Color outline = DrawOnly(roundThePole, sector);
        const gui::PixelPoint last = PixelOf(70, 175), first = PixelOf(85, -135);
        ASSERT_GT(last.x, view_.map.PixelWidth() / 2 + 100) << "175 E lies east of the centre";
        ASSERT_LT(first.x, view_.map.PixelWidth() / 2 - 100) << "135 W lies west of it";
        EXPECT_EQ(view_.map.Pixel(last.x, last.y), outline) << "the last point is drawn";
        EXPECT_EQ(view_.map.Pixel(first.x, first.y), outline) << "the first point is drawn";
        // Around the centre, between 83 N and 72 N, where only the wrong closing edge would run.
        const int centre = PixelOf(78, 10).x;
        // Counts outline pixels in an 81-pixel band around the centre, from the row of 83 N to the
        // row of 72 N.
        int across = 0;
        for (int y = PixelOf(83, 10).y; y <= PixelOf(72, 10).y; ++y)
            for (int x = centre - 40; x <= centre + 40; ++x)
                across += view_.map.Pixel(x, y) == outline;
        EXPECT_EQ(across, 0) << "outline pixels across the middle of the picture";
    }
    ShowIvaoAirspace = false;
}

// The list holds shown control zones with the reference point in view, numbered from 1 in table
// order, whatever range is set. Each entry records its table index, name and parsed upper limit.
// The hidden zone, the zone out of view and the kind 8 record are left out.
TEST_F(AirspaceHelperTest, VisibleZonesListedWhileViolationCheckIsOn) {
    AddAirspace(Square(7, 50, 10, 0.2f, true, "2500"));
    AddAirspace(Square(7, 51, 11, 0.2f, true, "FL95"));
    AddAirspace(Square(7, 52, 12, 0.2f, false, "3000")); // class switched off
    AddAirspace(Square(7, 60, 10, 0.2f, true, "3000"));  // out of view
    AddAirspace(Square(8, 50, 10, 0.2f, true, "9000"));  // not a control zone
    Check(MapMenu::MenuViolation);
    SetRange(400); // zones are listed even where they are not drawn
    DrawAirspaces();
    EXPECT_TRUE(Calls("Polygon").size() == 1u) << "only the FIR is drawn at 400 NM";
    ASSERT_EQ(VisibleZoneCount, 2);
    EXPECT_EQ(VisibleZones[1].ZoneIndex, 0);
    EXPECT_EQ(VisibleZones[1].ZoneName, "TEST ZONE");
    EXPECT_EQ(VisibleZones[1].UpperLimit, 2500);
    EXPECT_EQ(VisibleZones[1].WaypointIndex, 0);
    EXPECT_EQ(VisibleZones[2].ZoneIndex, 1);
    EXPECT_EQ(VisibleZones[2].UpperLimit, 0) << "a text starting with letters gives 0";

    // With the check off, the next drawing empties the list.
    Check(MapMenu::MenuViolation, false);
    DrawAirspaces();
    EXPECT_EQ(VisibleZoneCount, 0);
}

// IvaoActive -1 marks a sector as staffed: fill 5 and width 2, against fill 1 and width 1. The
// VATSIM flag is ignored under the IVAO view. At 2000 NM the dot shrinks to 5. Two points draw
// nothing. A reference 9 degrees past the north edge is still drawn, but one 11 degrees past is
// not.
TEST_F(AirspaceHelperTest, OnlineSectorsStaffedHatchedWithIdent) {
    struct Row {
        const char* name;
        bool ivaoView, vatsimView;
        int16_t ivaoActive, vatsimActive;
        int16_t lastPoint;
        float refLat;
        int rangeNm;
        bool drawn;
        int16_t fill, width, dotWidth;
    } rows[] = {
        {"staffed on IVAO", true, false, -1, 0, 3, 50, 100, true, 5, 2, 7},
        {"not staffed", true, false, 0, 0, 3, 50, 100, true, 1, 1, 7},
        {"VATSIM flag with only the IVAO view", true, false, 0, -1, 3, 50, 100, true, 1, 1, 7},
        {"staffed at 2000 NM: small dot", true, false, -1, 0, 3, 50, 2000, true, 5, 2, 5},
        {"two points: nothing", true, false, -1, 0, 1, 50, 100, false, 0, 0, 0},
        {"reference 9 degrees north of the window", true, false, 0, 0, 3, 64, 100, true, 1, 1, 7},
        {"reference 11 degrees north of the window", true, false, 0, 0, 3, 66, 100, false, 0, 0, 0},
        {"no view on", false, false, -1, 0, 3, 50, 100, false, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        view_.map.ClearCalls();
        AirspaceRecord s = Square(20, r.refLat, 10, 1);
        s.Text1 = "EDGG";
        s.IvaoActive = r.ivaoActive, s.VatsimActive = r.vatsimActive;
        // LastPointIndex 1 means only two points; the row of that kind expects nothing to be
        // drawn.
        s.LastPointIndex = r.lastPoint;
        IvaoFirTable[0] = s;
        IvaoFirLast = 0;
        ShowIvaoAirspace = r.ivaoView, ShowVatsimAirspace = r.vatsimView;
        SetRange(r.rangeNm);
        DrawAirspaces();
        const auto polys = Calls("Polygon");
        const auto prints = Calls("Print");
        if (!r.drawn) {
            EXPECT_TRUE(polys.empty() && prints.empty()) << view_.map.Dump();
            continue;
        }
        ASSERT_EQ(polys.size(), 1u);
        EXPECT_EQ(polys[0].state.foreColor, kFir);
        EXPECT_EQ(polys[0].state.fillStyle, r.fill);
        EXPECT_EQ(polys[0].state.fillColor, kFir);
        EXPECT_EQ(polys[0].state.drawWidth, r.width);
        const auto dots = Calls("PSet");
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_EQ(dots[0].state.drawWidth, r.dotWidth);
        EXPECT_EQ(dots[0].state.foreColor, kHilite);
        ASSERT_EQ(prints.size(), 1u);
        // The ident is printed with three leading spaces, starting at the reference point's map X.
        EXPECT_EQ(prints[0].text, "   EDGG");
        EXPECT_FLOAT_EQ(prints[0].state.currentX, static_cast<float>(LonToMapX(10, r.refLat)));
    }
}

TEST_F(AirspaceHelperTest, OversizedAirspaceEndsTheLayerAtThatRecord) {
    // The boundary is projected before the group's own gates, so an oversized record, or one
    // with a point that is no position, fails also where its group would not draw it.
    struct Row {
        const char* name;
        int16_t bigKind;
        int rangeNm;
        bool oversized; // else one point lies far beyond the pole
    } rows[] = {
        {"drawn class", 8, 100, true},
        {"control zone above 300 NM", 7, 400, true},
        {"drawn class, point beyond the pole", 8, 100, false},
        {"control zone above 300 NM, point beyond the pole", 7, 400, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        view_.map.ClearCalls();
        AirspaceCount = -1;
        SetRange(r.rangeNm);
        AirspaceRecord big = Square(r.bigKind, 50, 10, 0.2f);
        if (r.oversized) {
            // 5002 points, one more than the point buffer holds.
            big.LastPointIndex = 5001; // 5002 points: one more than the buffer holds
            big.Points.redim(5001);
            for (int j = 0; j <= 5001; ++j)
                big.Points[j] = {50, 10};
        } else {
            // A latitude of 1e30 cannot be projected.
            big.Points[1].Lat = 1e30f;
        }
        // The first, normal record is drawn before the bad one raises; the third is never reached.
        AddAirspace(Square(8, 49, 9, 0.2f));
        AddAirspace(big);
        AddAirspace(Square(8, 51, 11, 0.2f));
        EXPECT_THROW(DrawAirspaces(), rt::Error);
        EXPECT_EQ(Calls("Polygon").size(), 1u) << "records after the oversized one are not drawn";
    }
}

// ---------------------------------------------------------------------------------------------
// Control zone checks

TEST(SegmentsIntersectTest, Cases) {
    // The eight floats are two segments, (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4). A crossing or a
    // shared end point counts as a hit, while parallel and collinear overlapping segments do not.
    struct Row {
        const char* name;
        float s[8];
        bool expected;
    } rows[] = {
        {"crossing X", {0, 0, 2, 2, 0, 2, 2, 0}, true},
        {"touching at an end point", {0, 0, 1, 1, 1, 1, 2, 0}, true},
        {"s = 1 and t = 0", {0, 0, 2, 0, 0, -1, 0, 0}, true},
        {"parallel", {0, 0, 2, 0, 0, 1, 2, 1}, false},
        {"collinear overlapping", {0, 0, 2, 0, 1, 0, 3, 0}, false},
        {"apart, lines would cross", {0, 0, 1, 1, 3, 0, 2, 1}, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SegmentsIntersect(r.s[0], r.s[1], r.s[2], r.s[3], r.s[4], r.s[5], r.s[6], r.s[7]),
                  r.expected)
            << r.name;
}

class RouteCheckTest : public AirspaceHelperTest {
  protected:
    // The three waypoints lie on 50 N at 8, 10 and 12 E. Their names mix case and spaces, which
    // shows how the mark text is tidied.
    void SetUp() override {
        AirspaceHelperTest::SetUp();
        FlightPlanFiled = true;
        SetWaypoint(0, 50, 8, "alpha one");
        SetWaypoint(1, 50, 10, "  bravo-two ");
        SetWaypoint(2, 50, 12, "CHARLIE");
        PlanLastIndex = 2;
    }
    static void SetWaypoint(int k, float lat, float lon, const char* name) {
        PlanWaypoints[k] = PlanWaypoint{};
        PlanWaypoints[k].Latitude = lat, PlanWaypoints[k].Longitude = lon;
        PlanWaypoints[k].Name = name;
    }
    gui::FakeSystem system_;
    // Installs the fake system for the fixture's lifetime, so busy-pointer changes and beeps are
    // counted instead of performed.
    gui::ServiceOverride<gui::SystemService> sys_{&gui::SetSystem, &system_};
};

TEST_F(RouteCheckTest, ZoneCrossedByTwoLegsGivesTwoHitsAndTwoMarks) {
    AddAirspace(Square(8, 50, 10, 0.5f)); // not a control zone: never tested
    AddAirspace(Square(7, 50, 10, 0.5f)); // straddles waypoint 1: crossed by both legs
    AddAirspace(Square(7, 60, 10, 0.5f)); // far away
    // A stale count of 5 shows that the check restarts the list rather than adding to it.
    RouteZoneHitCount = 5;
    CheckRouteControlZones();
    ASSERT_EQ(RouteZoneHitCount, 2);
    EXPECT_EQ(RouteZoneHits[1].ZoneIndex, 1);
    // Hits are numbered from 1, and WaypointIndex is the leg's starting waypoint.
    EXPECT_EQ(RouteZoneHits[1].WaypointIndex, 0);
    EXPECT_EQ(RouteZoneHits[2].ZoneIndex, 1);
    EXPECT_EQ(RouteZoneHits[2].WaypointIndex, 1);
    ASSERT_EQ(grid_.marks.size(), 2u);
    // Each mark goes to the leg's end waypoint, one grid row below its index (waypoint 1 is row
    // 2), in column 2. The name is trimmed and capitalised per word, and " [CTRZ!!]" is appended.
    EXPECT_EQ(grid_.marks[0].row, 2);
    EXPECT_EQ(grid_.marks[0].col, 2);
    EXPECT_EQ(grid_.marks[0].color, 255);
    EXPECT_EQ(grid_.marks[0].text, "Bravo-Two [CTRZ!!]");
    EXPECT_EQ(grid_.marks[1].row, 3);
    EXPECT_EQ(grid_.marks[1].text, "Charlie [CTRZ!!]");
    // Two changes: the busy pointer is switched on for the check and off after it.
    EXPECT_EQ(system_.busyChanges, 2);
    EXPECT_FALSE(system_.busy);
}

TEST_F(RouteCheckTest, LegInsideZoneOrZoneTooFarGivesNoHit) {
    // A zone that holds the whole route has no boundary edge crossed by any leg, so nothing is
    // listed.
    AddAirspace(Square(7, 50, 10, 5)); // every leg runs inside it
    CheckRouteControlZones();
    EXPECT_EQ(RouteZoneHitCount, 0);
    EXPECT_TRUE(grid_.marks.empty());

    // Only zones whose reference point lies within three leg lengths of the leg start are tested.
    PlanLastIndex = 1;
    SetWaypoint(0, 0, 0, "A");
    SetWaypoint(1, 1, 0, "B");
    AirspaceCount = -1;
    AirspaceRecord zone = Square(7, 0.5f, 0, 0.1f); // crossed by the leg
    zone.RefLat = 3.01f;
    AddAirspace(zone);
    CheckRouteControlZones();
    EXPECT_EQ(RouteZoneHitCount, 0);
    AirspaceTable[0].RefLat = 2.99f;
    CheckRouteControlZones();
    EXPECT_EQ(RouteZoneHitCount, 1);
}

TEST_F(RouteCheckTest, NoPlanChangesNothing) {
    FlightPlanFiled = false;
    AddAirspace(Square(7, 50, 10, 0.5f));
    RouteZoneHitCount = 3;
    CheckRouteControlZones();
    EXPECT_EQ(RouteZoneHitCount, 3);
    EXPECT_EQ(system_.busyChanges, 0);
    EXPECT_TRUE(grid_.marks.empty());
}

TEST_F(RouteCheckTest, FailingLegStillRestoresThePointer) {
    // The failure raises out of the check, but the busy pointer is still switched back off.
    SetWaypoint(1, 90, 10, "POLE"); // the rhumb distance to a pole fails
    AddAirspace(Square(7, 50, 10, 0.5f));
    EXPECT_THROW(CheckRouteControlZones(), rt::Error);
    EXPECT_FALSE(system_.busy);
}

TEST_F(AirspaceHelperTest, DrawControlZoneHatchesOnBackBufferAndMap) {
    view_.backBuffer.Resize(667, 467);
    AddAirspace(Square(8, 50, 10, 0.2f));
    AddAirspace(Square(7, 50, 10, 0.2f));
    Check(MapMenu::MenuCtrz);
    gui::Surface& map = view_.map;
    map.SetForeColor(0x111111), map.SetDrawStyle(0), map.SetDrawWidth(2), map.SetFillStyle(1);
    map.SetFillColor(0x222222);
    view_.map.ClearCalls();

    // Entries are numbered from 1, so two hits need indices 1..2.
    RouteZoneHits.redim(2);
    RouteZoneHits[1].ZoneIndex = 1;
    RouteZoneHits[2].ZoneIndex = 0; // not a control zone: nothing
    RouteZoneHitCount = 2;
    DrawRouteControlZones();

    const auto polys = Calls("Polygon");
    ASSERT_EQ(polys.size(), 1u);
    // Each listed control zone is drawn with the at-zone outline, style 2, width 1 and hatch fill
    // 4 in the control-zone colour. The same drawing goes to the back buffer, and afterwards both
    // pictures get their earlier state back.
    EXPECT_EQ(polys[0].state.foreColor, kAtCtrz);
    EXPECT_EQ(polys[0].state.drawStyle, 2);
    EXPECT_EQ(polys[0].state.drawWidth, 1);
    EXPECT_EQ(polys[0].state.fillStyle, 4);
    EXPECT_EQ(polys[0].state.fillColor, kCtrz);
    const auto dots = Calls("PSet");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].state.drawWidth, 7);
    // The same drawing on the back buffer: the reference dot in the about-to-enter colour.
    const gui::PixelPoint ref = PixelOf(50, 10);
    EXPECT_EQ(view_.backBuffer.Pixel(ref.x, ref.y), kAtCtrz);
    for (gui::Surface* s :
         {static_cast<gui::Surface*>(&view_.map), static_cast<gui::Surface*>(&view_.backBuffer)}) {
        EXPECT_EQ(s->ForeColor(), 0x111111);
        EXPECT_EQ(s->DrawStyle(), 0);
        EXPECT_EQ(s->DrawWidth(), 2);
        EXPECT_EQ(s->FillStyle(), 1);
        EXPECT_EQ(s->FillColor(), 0x222222);
    }

    view_.map.ClearCalls();
    int32_t beyond = 7;
    // Neither an index past the table nor a valid zone with the menu item off draws anything.
    DrawControlZone(beyond);
    Check(MapMenu::MenuCtrz, false);
    int32_t zone = 1;
    DrawControlZone(zone);
    EXPECT_TRUE(Calls("Polygon").empty());
}

TEST_F(AirspaceHelperTest, FailingRouteZoneIsPassedOverByTheRepaintLayer) {
    view_.backBuffer.Resize(667, 467);
    AirspaceRecord broken = Square(7, 50, 10, 0.2f);
    // Only indices 0..1 exist while LastPointIndex names 3, so drawing this zone fails part-way.
    broken.Points.redim(1); // fewer points than its last index names: fails part-way
    AddAirspace(broken);
    AddAirspace(Square(7, 51, 11, 0.2f));
    Check(MapMenu::MenuCtrz);
    RouteZoneHits.redim(2);
    RouteZoneHits[1].ZoneIndex = 0;
    RouteZoneHits[2].ZoneIndex = 1;
    RouteZoneHitCount = 2;
    DrawRouteControlZones();
    EXPECT_EQ(Calls("Polygon").size(), 1u) << "the next entry is still drawn";
}

class LiveZoneTest : public AirspaceHelperTest {
  protected:
    void SetUp() override {
        AirspaceHelperTest::SetUp();
        view_.backBuffer.Resize(667, 467);
        // The zone spans 9.8..10.2 E on 50 N, with a 2500 ft upper limit. A stale route hit count
        // of 4 shows that the live checks empty it.
        AddAirspace(Square(7, 50, 10, 0.2f, true, "2500"));
        VisibleZones.redim(1);
        VisibleZones[1].ZoneIndex = 0;
        VisibleZones[1].UpperLimit = 2500;
        VisibleZoneCount = 1;
        RouteZoneHitCount = 4;
    }
    // Look-ahead from (lat, lon1) to (lat, lon2), in map units.
    static void Probe(float lat, float lon1, float lon2) {
        // Positions are cut to whole map units, as the probe fields hold integers.
        AircraftProbe.X = static_cast<int32_t>(LonToMapX(lon1, lat));
        AircraftProbe.Y = static_cast<int32_t>(LatToMapY(lat));
        AircraftProbe.EndX = static_cast<int32_t>(LonToMapX(lon2, lat));
        AircraftProbe.EndY = AircraftProbe.Y;
    }
};

TEST_F(LiveZoneTest, LookAheadColoursByCrossingAndUpperLimit) {
    struct Row {
        const char* name;
        float lon1, lon2;
        int32_t altitude;
        gui::Color pen;
    } rows[] = {
        {"crossing at upper limit + 500", 9.5f, 9.9f, 3000, kAtCtrz},
        {"crossing at upper limit + 501", 9.5f, 9.9f, 3001, kCtrz},
        {"not reaching the zone", 9.5f, 9.7f, 1000, kCtrz},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        view_.map.ClearCalls();
        RouteZoneHitCount = 4;
        Probe(50, r.lon1, r.lon2);
        AircraftAltitude = r.altitude;
        CheckAircraftControlZone();
        EXPECT_EQ(RouteZoneHitCount, 0);
        const auto polys = Calls("Polygon");
        ASSERT_EQ(polys.size(), 1u);
        EXPECT_EQ(polys[0].state.foreColor, r.pen);
        EXPECT_EQ(polys[0].state.fillStyle, 1);
        EXPECT_EQ(polys[0].state.drawStyle, 2);
    }
}

TEST_F(LiveZoneTest, RecordingAlsoRunsTheViolationOutline) {
    Probe(50, 9.5f, 9.6f);
    SimConnected = true;
    // The aircraft sits at the zone's centre, but without a recording only the look-ahead is
    // drawn.
    LastSimPosition = {50, 10};
    CheckAircraftControlZone();
    EXPECT_EQ(Calls("Polygon").size(), 1u) << "no recording: look-ahead outline only";
    view_.map.ClearCalls();
    // While recording, the violation outline follows the look-ahead in the in-zone colour.
    RecordingCount = 1;
    CheckAircraftControlZone();
    const auto polys = Calls("Polygon");
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[1].state.foreColor, kInCtrz);
}

// Connected, the position comes from LastSimPosition; in replay it comes from AircraftLat and
// AircraftLon; otherwise there is no check. The outline is drawn only inside the zone and at most
// 500 ft above its limit.
TEST_F(LiveZoneTest, ViolationOutlineForTheZoneHoldingTheAircraft) {
    struct Row {
        const char* name;
        bool connected, replay;
        float lat, lon;
        int32_t altitude;
        bool drawn;
    } rows[] = {
        {"connected, inside at limit + 500", true, false, 50, 10, 3000, true},
        {"connected, inside at limit + 501", true, false, 50, 10, 3001, false},
        {"connected, outside", true, false, 50, 10.5f, 1000, false},
        {"replay uses the replayed position", false, true, 50, 10, 1000, true},
        {"neither connected nor replaying", false, false, 50, 10, 1000, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        view_.map.ClearCalls();
        RouteZoneHitCount = 4;
        SimConnected = r.connected, ReplayMode = r.replay;
        LastSimPosition = r.connected ? SimPosition{r.lat, r.lon} : SimPosition{};
        AircraftLat = r.replay ? r.lat : 0, AircraftLon = r.replay ? r.lon : 0;
        AircraftAltitude = r.altitude;
        DrawAirspaceViolation();
        EXPECT_EQ(RouteZoneHitCount, 0);
        const auto polys = Calls("Polygon");
        ASSERT_EQ(polys.size(), r.drawn ? 1u : 0u);
        if (r.drawn) {
            EXPECT_EQ(polys[0].state.foreColor, kInCtrz);
            EXPECT_EQ(polys[0].args[0], 4);
        }
    }
}

TEST_F(LiveZoneTest, NoVisibleZonesDrawsNothingButEmptiesRouteHits) {
    // The route hits are emptied even when no zone is visible and nothing is drawn.
    VisibleZoneCount = 0;
    SimConnected = true;
    CheckAircraftControlZone();
    EXPECT_EQ(RouteZoneHitCount, 0);
    RouteZoneHitCount = 2;
    DrawAirspaceViolation();
    EXPECT_EQ(RouteZoneHitCount, 0);
    EXPECT_TRUE(Calls("Polygon").empty());
}

// ---------------------------------------------------------------------------------------------
// Traffic

class TrafficTest : public AirspaceHelperTest {
  protected:
    void SetUp() override {
        AirspaceHelperTest::SetUp();
        // Slots 0..3 get a stored distance in each of the two tables.
        TcasLastDistance1.redim(3);
        TcasLastDistance2.redim(3);
        AircraftLat = 50, AircraftLon = 10;
        AircraftAltitude = 10000, AircraftAgl = 5000, AircraftGroundSpeed = 300;
        SetTcasAlertCounter(0);
    }
    void Airborne(int slot, float lat, float lon, int32_t heading, float altitude, bool sameFreq = false) {
        // The padded call sign prints trimmed, as "DLH123". Speed 250 is joined to the level text
        // on the second line.
        DrawAITraffic(slot, lat, lon, heading, "  DLH123 ", "FL100", altitude, 250, false, sameFreq,
                      "EDDF-EGLL");
    }
    // A traffic position at distance nm due north of the own aircraft.
    static float LatAt(double nm) { return static_cast<float>(50 + nm / 60); }
    gui::FakeSystem system_;
    gui::ServiceOverride<gui::SystemService> sys_{&gui::SetSystem, &system_};
};

// Lines sit 50 map units right of the aircraft, from 400 above it, one text height apart. With ATC
// ID on and speed off, the route moves up to row two. With ATC ID off and speed on, an empty first
// line is still printed to keep the rows. With nothing on, two empty lines are printed.
TEST_F(TrafficTest, LabelLinesFollowTheMenuSwitches) {
    struct Row {
        const char* name;
        bool atc, speedAlt, airports;
        std::vector<std::string> lines; // Print texts in order
        std::vector<int> rows;          // row of each print (0 = first line's top)
    } rows[] = {
        {"all three", true, true, true, {"DLH123", "FL100 250", "EDDF-EGLL"}, {0, 1, 2}},
        {"ATC ID and airports: route on row two", true, false, true, {"DLH123", "EDDF-EGLL"}, {0, 1}},
        {"only speed/altitude: empty first row kept", false, true, false, {"", "FL100 250", ""}, {0, 1, 2}},
        {"none", false, false, false, {"", ""}, {0, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        view_.map.ClearCalls();
        Check(MapMenu::menuAIATCID, r.atc);
        Check(MapMenu::menuAISpeedAlt, r.speedAlt);
        Check(MapMenu::menuAIAirports, r.airports);
        Airborne(0, 50, 10, 45, 30000);
        const auto prints = Calls("Print");
        ASSERT_EQ(prints.size(), r.lines.size()) << view_.map.Dump();
        const float top = static_cast<float>(LatToMapY(50)) - 400;
        const float lineHeight = view_.map.TextHeight("");
        for (size_t k = 0; k < prints.size(); ++k) {
            EXPECT_EQ(prints[k].text, r.lines[k]);
            EXPECT_FLOAT_EQ(prints[k].state.currentX, static_cast<float>(LonToMapX(10, 50)) + 50);
            EXPECT_NEAR(prints[k].state.currentY, top + r.rows[k] * lineHeight, 0.01);
        }
    }
}

// Headings up to 90 put the label 50 units right; 91..180 put it 150 right; 181 and above put it
// 300 right. Above 270 it also drops from 400 to 300 above the aircraft. Ground traffic always
// prints two lines.
TEST_F(TrafficTest, LabelPositionByHeading) {
    struct Row {
        int32_t heading;
        float dx, dy;
    } rows[] = {{0, 50, -400},    {90, 50, -400},   {91, 150, -400},  {180, 150, -400},
                {181, 300, -400}, {270, 300, -400}, {271, 300, -300}, {360, 300, -300}};
    Check(MapMenu::menuATCIDGround);
    const float x = static_cast<float>(LonToMapX(10, 50));
    const float y = static_cast<float>(LatToMapY(50));
    for (const Row& r : rows) {
        view_.map.ClearCalls();
        DrawAIGroundTraffic(0, 50, 10, r.heading, "GND1", false, false, "EDDF-EGLL");
        const auto prints = Calls("Print");
        ASSERT_EQ(prints.size(), 2u) << "ground: each line takes its row";
        EXPECT_EQ(prints[0].text, "GND1");
        EXPECT_EQ(prints[1].text, "") << "destination switched off";
        EXPECT_FLOAT_EQ(prints[0].state.currentX, x + r.dx) << "heading " << r.heading;
        EXPECT_FLOAT_EQ(prints[0].state.currentY, y + r.dy) << "heading " << r.heading;
    }
}

TEST_F(TrafficTest, SilhouetteFilledInTrafficColourAndRotated) {
    AircraftAgl = 0; // no collision check
    Airborne(0, 50, 10, 90, 30000, /*sameFreq=*/true);
    const auto polys = Calls("Polygon");
    ASSERT_EQ(polys.size(), 1u);
    // A 15-vertex outline, filled solid (fill style 0) in the same-frequency colour.
    EXPECT_EQ(polys[0].args[0], 15);
    EXPECT_EQ(polys[0].state.foreColor, kAiFreq);
    EXPECT_EQ(polys[0].state.fillColor, kAiFreq);
    EXPECT_EQ(polys[0].state.fillStyle, 0);
    // The nose and the tail tip (point 7: 164 degrees off the heading, 240 units) are on the outline.
    const float x = static_cast<float>(LonToMapX(10, 50));
    const float y = static_cast<float>(LatToMapY(50));
    // Heading 90 puts the tail point at 254 degrees; its sine is negative, so it lies west of the
    // centre.
    const double a = DegToRad(90 + 164);
    const gui::PixelPoint nose{rt::CLng(ScaleXToPixels(x, view_.map)),
                               rt::CLng(ScaleYToPixels(y, view_.map))};
    const gui::PixelPoint tail{rt::CLng(ScaleXToPixels(x + 240 * std::sin(a), view_.map)),
                               rt::CLng(ScaleYToPixels(y - 240 * std::cos(a), view_.map))};
    EXPECT_EQ(view_.map.Pixel(nose.x, nose.y), kAiFreq);
    EXPECT_EQ(view_.map.Pixel(tail.x, tail.y), kAiFreq);
    EXPECT_LT(tail.x, nose.x) << "heading east: the tail lies west of the nose";
}

TEST_F(TrafficTest, CollisionCheckZonesAndAltitudeBands) {
    // 300 kt: inner zone up to 2.9169 NM, outer zone up to 8.004 NM.
    struct Row {
        const char* name;
        int32_t agl;
        float altitude;
        double first, second; // NM, two successive ticks
        gui::Color secondColour;
        bool alert;
        float stored1, stored2; // distances stored after both ticks (-1: untouched)
    } rows[] = {
        {"outer zone closing", 5000, 10000, 7.5, 6.0, kTcas1, false, 6.0f, -1},
        {"outer zone opening", 5000, 10000, 6.0, 7.5, kAi, false, 7.5f, -1},
        {"inner zone closing", 5000, 10000, 2.5, 2.0, kTcas2, true, -1, 2.0f},
        {"outer band edge 2500 ft", 5000, 12500, 7.5, 6.0, kTcas1, false, 6.0f, -1},
        {"above 2500 ft nothing", 5000, 12501, 7.5, 6.0, kAi, false, -1, -1},
        {"inner zone at 1000 ft", 5000, 11000, 2.5, 2.0, kTcas2, true, -1, 2.0f},
        {"inner zone at 1001 ft nothing", 5000, 11001, 2.5, 2.0, kAi, false, -1, -1},
        {"beyond the outer zone", 5000, 10000, 8.5, 8.1, kAi, false, -1, -1},
        {"AGL 2000: no check", 2000, 10000, 2.5, 2.0, kAi, false, -1, -1},
        {"AGL 2001: checked", 2001, 10000, 2.5, 2.0, kTcas2, true, -1, 2.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Both stored distances are reset to -1, so the first call of each row is a first
        // sighting.
        TcasLastDistance1[1] = -1, TcasLastDistance2[1] = -1;
        view_.labels = {}, view_.labelVisible = {};
        AircraftAgl = r.agl;
        Airborne(1, LatAt(r.first), 10, 0, r.altitude);
        // A first sighting only stores the distance.
        EXPECT_FALSE(view_.labelVisible[static_cast<int>(MapLabel::lblTCAS)]);
        view_.map.ClearCalls();
        Airborne(1, LatAt(r.second), 10, 0, r.altitude);
        const auto polys = Calls("Polygon");
        ASSERT_EQ(polys.size(), 1u);
        EXPECT_EQ(polys[0].state.fillColor, r.secondColour);
        EXPECT_EQ(view_.labelVisible[static_cast<int>(MapLabel::lblTCAS)], r.alert);
        if (r.alert) {
            EXPECT_EQ(view_.labels[static_cast<int>(MapLabel::lblTCAS)], "TRAFFIC TRAFFIC");
        }
        // Closing or opening in the outer zone stores the new distance in the first table. An
        // inner-zone closing stores it in the second. Out of band, neither is touched.
        if (r.stored1 < 0)
            EXPECT_EQ(TcasLastDistance1[1], -1);
        else
            EXPECT_NEAR(TcasLastDistance1[1], r.stored1, 0.01);
        if (r.stored2 < 0)
            EXPECT_EQ(TcasLastDistance2[1], -1);
        else
            EXPECT_NEAR(TcasLastDistance2[1], r.stored2, 0.01);
    }
}

TEST_F(TrafficTest, ZeroGroundSpeedNeverWarns) {
    AircraftGroundSpeed = 0;
    // A stored 1 NM against a distance of 0 would look like closing traffic, yet zero ground speed
    // gives no zones and so no alert.
    TcasLastDistance2[0] = 1;
    Airborne(0, 50, 10, 0, 10000); // same position
    Airborne(0, 50, 10, 0, 10000); // not shrinking
    EXPECT_FALSE(view_.labelVisible[static_cast<int>(MapLabel::lblTCAS)]);
    EXPECT_EQ(Calls("Polygon").back().state.fillColor, kAi);
}

TEST_F(TrafficTest, AlertBeepsOnTheFourthCallThenEveryEleventh) {
    Check(MapMenu::menuTCASSound);
    std::vector<int> beepCalls;
    for (int call = 1; call <= 26; ++call) {
        const int before = system_.beeps;
        ShowTcasAlert();
        if (system_.beeps != before) beepCalls.push_back(call);
        EXPECT_EQ(view_.labels[static_cast<int>(MapLabel::lblTCAS)], "TRAFFIC TRAFFIC");
    }
    // The counter rises on every call. The fourth call beeps, then every eleventh after it.
    EXPECT_EQ(beepCalls, (std::vector<int>{4, 15, 26}));

    Check(MapMenu::menuTCASSound, false);
    SetTcasAlertCounter(3);
    ShowTcasAlert();
    // Three beeps come from the loop above; the counter still advances to 4 with no sound.
    EXPECT_EQ(system_.beeps, 3) << "no beep without the sound item";
    EXPECT_EQ(TcasAlertCounter(), 4);
}

// ---------------------------------------------------------------------------------------------
// Level-off arc and GPS text

TEST_F(AirspaceHelperTest, LevelOffArcPlacement) {
    // The distance is the altitude gap over the absolute climb rate, in minutes, times ground
    // speed over 60. For example, 1000 ft at 1000 fpm takes 1 minute, which is 5 NM at 300 kt. A
    // 250 ft gap draws nothing, and so does a distance under 0.5 NM (24 kt gives 0.4). Exactly 0.5
    // NM is drawn, and a rate of 0 is skipped without failing.
    struct Row {
        const char* name;
        int32_t altitude, target, vs, gs;
        float heading;
        double distanceNm; // < 0: nothing drawn
    } rows[] = {
        {"1000 ft at 1000 fpm and 300 kt: 5 NM", 5000, 6000, 1000, 300, 0, 5},
        {"climbing away from a lower target", 6000, 5000, 1000, 300, 0, 5},
        {"descending with a negative rate", 6000, 5000, -1000, 300, 90, 5},
        {"250 ft to go: nothing", 5000, 5250, 1000, 300, 0, -1},
        {"0.4 NM ahead: nothing", 5000, 6000, 1000, 24, 0, -1},
        {"exactly 0.5 NM", 5000, 6000, 1000, 30, 0, 0.5},
        {"vertical speed 0: nothing, no failure", 5000, 6000, 0, 300, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        view_.map.ClearCalls();
        AircraftLat = 50, AircraftLon = 10;
        AircraftAltitude = r.altitude, TargetAltitude = r.target;
        AircraftVerticalSpeed = r.vs, AircraftGroundSpeed = r.gs;
        DrawAltitudeArc(r.heading);
        const auto arcs = Calls("Circle");
        if (r.distanceNm < 0) {
            EXPECT_TRUE(arcs.empty());
            continue;
        }
        ASSERT_EQ(arcs.size(), 1u);
        const GeoPoint p = ProjectPosition(50, 10, r.heading, r.distanceNm);
        const double h = DegToRad(r.heading);
        // The centre is 300 map units back along the heading from the level-off point, with radius
        // 300, in the own-aircraft colour.
        EXPECT_NEAR(arcs[0].args[0], LonToMapX(p.Lon, p.Lat) - 300 * std::sin(h), 0.01);
        EXPECT_NEAR(arcs[0].args[1], LatToMapY(p.Lat) + 300 * std::cos(h), 0.01);
        EXPECT_EQ(arcs[0].args[2], 300);
        EXPECT_EQ(arcs[0].args[3], kOwn);
        if (r.heading == 0) {
            // The arc runs from 50 to 130 degrees counter-clockwise from east, bulging north.
            EXPECT_NEAR(arcs[0].args[4], 50 * 3.14159265 / 180, 1e-6);
            EXPECT_NEAR(arcs[0].args[5], 130 * 3.14159265 / 180, 1e-6);
            EXPECT_NEAR(arcs[0].args[1], LatToMapY(p.Lat) + 300, 0.01) << "centre south of the point";
        }
    }
}

TEST(BlitLabelSpriteTest, TextOverBackgroundThroughMaskAndImage) {
    constexpr gui::Color kBackground = 0x804000;
    constexpr gui::Color kGreen = 0x00FF00;
    gui::ImageSurface mask(150, 15), image(150, 15), background(150, 15), work(150, 15), window(400, 120);
    mask.SetBackColor(gui::kWhite);
    mask.SetForeColor(gui::kBlack);
    image.SetBackColor(gui::kBlack);
    background.SetBackColor(kBackground);
    window.SetBackColor(gui::kWhite);
    // The GPS window gives all four pictures one font; the call sets the image's size again.
    for (gui::ImageSurface* s : {&mask, &image})
        s->SetFontName("MS Sans Serif"), s->SetFontSize(8);
    SetGpsSpritePictures({{&mask, &image, &background, &work}, &window});

    // Eighty wide characters overrun the 150-pixel block, so the result shows the clipping.
    const std::string longText(80, 'W'); // far wider than 150 pixels
    // The position is rounded, so 10.4, 20.6 becomes 10, 21, and the block covers x 10..159 and y
    // 21..35.
    BlitLabelSprite(longText, 10.4, 20.6, 8, kGreen, false);
    // Clears the pictures so no later test draws into these surfaces.
    SetGpsSpritePictures({});

    EXPECT_EQ(image.FontSize(), 8);
    EXPECT_FALSE(image.FontBold());
    int green = 0, other = 0;
    for (int y = 21; y < 21 + 15; ++y)
        for (int x = 10; x < 10 + 150; ++x) {
            const gui::Color c = window.Pixel(x, y);
            if (c == kGreen)
                ++green;
            else if (c != kBackground)
                ++other;
        }
    EXPECT_GT(green, 0) << "text shows in its colour";
    EXPECT_EQ(other, 0) << "elsewhere the background shows through";
    // Cut at 150 by 15 pixels: nothing outside the block, which starts at the rounded position.
    EXPECT_EQ(window.Pixel(160, 25), gui::kWhite);
    EXPECT_EQ(window.Pixel(50, 36), gui::kWhite);
    EXPECT_EQ(window.Pixel(9, 25), gui::kWhite);
    EXPECT_EQ(window.Pixel(10, 20), gui::kWhite);
    EXPECT_NE(window.Pixel(159, 35), gui::kWhite);
}

TEST(BlitLabelSpriteTest, FailingPictureOperationEndsQuietly) {
    gui::ImageSurface mask(150, 15), image(150, 15), background(150, 15), work(150, 15), window(200, 50);
    window.SetBackColor(gui::kWhite);
    SetGpsSpritePictures({{&mask, &image, &background, &work}, &window});
    // The failure stays inside the call, and the window is left untouched.
    EXPECT_NO_THROW(BlitLabelSprite("X", 0, 0, 0, 0x00FF00, false)); // font size 0 fails
    SetGpsSpritePictures({});
    EXPECT_EQ(window.Pixel(5, 5), gui::kWhite);
}

} // namespace
} // namespace nvx
