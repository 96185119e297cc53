// The repaint frame: view window, layer gates and order, status panels, continue-on-error, back
// buffer; the zoom table; FocusMap and SetMapLabelFont.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/table_generation.h"
#include "core/text_utils.h"
#include "core/ui_utils.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "render/layer_table.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "simlink/sim_values.h"
#include "tests/render/render_test_util.h"
#include "tests/support/nav_writers.h"

namespace nvx {
namespace {

// Slot numbers of the layer bodies that ran during the last repaint, in the order they ran.
std::vector<int> g_ran;
// Each slot gets its own instantiation, so every layer body is a distinct function that records
// which slot called it.
template <int Slot> void Spy() {
    g_ran.push_back(Slot);
}
// Fold expression over 0..kLayerSlotLast - 1 that binds Spy<n + 1> to slot n + 1, covering slots 1
// to kLayerSlotLast.
template <int... Slots> void BindSpies(std::integer_sequence<int, Slots...>) {
    (SetLayerBody(Slots + 1, &Spy<Slots + 1>), ...);
}

bool Ran(int slot) {
    for (int s : g_ran)
        if (s == slot) return true;
    return false;
}

// A view with every layer bound to a spy, every switch off, centre 50 N 8 E at 50 NM.
class FrameTest : public ::testing::Test {
  protected:
    // Resets every global the layer gates read, so each test starts with all layers shut and all
    // spies rebound. Scale 8400 is level 7's, matching ZoomLevel 7 (50 NM).
    void SetUp() override {
        ClearLayerBodies();
        BindSpies(std::make_integer_sequence<int, kLayerSlotLast>{});
        g_ran.clear();
        MapCenterLat = 50;
        MapCenterLon = 8;
        ZoomLevel = 7;
        MapScale = ZoomTable[7].Scale;
        menuRoundWorldChecked = false;
        SimConnected = false;
        FlightPlanFiled = false;
        ReplayMode = false;
        ShowHoldingPattern = false;
        DirectToPoint = {kNoDirectTo, 0};
        NatTracksShown = PacotTracksShown = WeatherShown = false;
        ShowIvaoAirspace = ShowVatsimAirspace = false;
        CoordinateFormatToggle = 0;
        MarkerCount = ApronCount = TaxiCount = 0;
        UserObjectTable.redim(-1);
        UserObjectLast = -1;
    }
    // Unbinds the spies so no other suite calls them, and empties the user objects that
    // GatesAtTheirExactRanges allocates.
    void TearDown() override {
        ClearLayerBodies();
        UserObjectTable.redim(-1);
        UserObjectLast = -1;
    }

    TestMapView view;
};

TEST(ZoomTable, RangesAndScalesOfTheTwentyTwoLevels) {
    // Scale is 420000 / range for every level except 900 NM and the two above 2000. For example,
    // 50 NM gives 8400 and 300 NM gives 1400. The three exceptions are checked one by one below.
    const int16_t ranges[] = {1,   2,   3,   5,   10,  20,  30,  50,  75,   100,  150,
                              200, 300, 400, 500, 600, 700, 800, 900, 2000, 4000, 6000};
    for (int i = 0; i < kZoomLevels; ++i) {
        EXPECT_EQ(ZoomTable[i].RangeNM, ranges[i]) << "level " << i;
        if (ranges[i] <= 2000 && ranges[i] != 900) {
            EXPECT_EQ(ZoomTable[i].Scale, 420000 / ranges[i]) << "level " << i;
        }
    }
    EXPECT_EQ(ZoomTable[18].Scale, 465);
    EXPECT_EQ(ZoomTable[20].Scale, 105);
    EXPECT_EQ(ZoomTable[21].Scale, 80);
    // Level 12 is the thirteenth entry, 300 NM.
    ZoomLevel = 12;
    EXPECT_EQ(RangeNM(), 300);
    ZoomLevel = 22;
    // Level 22 is one past the 22-entry table. RangeNM must raise rt::Error number 9 rather than
    // read beyond the table.
    try {
        RangeNM();
        ADD_FAILURE() << "level 22 is outside the table";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
    // Leaves a level inside the table for later tests in this process.
    ZoomLevel = 6;
}

TEST_F(FrameTest, ViewWindowIsTheMapEdgesWidenedByHalfADegree) {
    // MapScale is twips per degree here. Half of 10005 twips is 5002.5, and 5002.5 / 1000 = 5.0025
    // degrees to each side edge. Half of 7005 gives 3.5025 degrees to the top and bottom.
    MapScale = 1000; // 10005 x 7005 twips: 5.0025 x 3.5025 degrees either side at the equator
    MapCenterLat = 0;
    MapCenterLon = 0;
    RedrawMap();
    EXPECT_NEAR(ViewNorth, 3.5025 + 0.5, 1e-4);
    EXPECT_NEAR(ViewSouth, -3.5025 - 0.5, 1e-4);
    EXPECT_NEAR(ViewWest, -5.0025 - 0.5, 1e-4);
    EXPECT_NEAR(ViewEast, 5.0025 + 0.5, 1e-4);
    EXPECT_FALSE(ViewCrossesDateLine);
    EXPECT_EQ(TraceRibbonScale, 5);
}

TEST_F(FrameTest, ViewWindowAtThePolesIsCapped) {
    // 3502.5 / 1400 = 2.5018 degrees from the centre to the top edge. A centre at 89 would put
    // that edge past the pole, so the repaint moves the centre south.
    MapScale = 1400; // 2.502 degrees of latitude from centre to edge
    MapCenterLat = 89;
    RedrawMap();
    EXPECT_LE(MapCenterLat, 90 - 2.5);
    EXPECT_EQ(ViewNorth, 90.0f) << "the top edge plus 0.5 is capped";
    // Mirrors the northern case: the centre is pushed north until the bottom edge stays at or
    // above -90.
    MapCenterLat = -89.9f;
    RedrawMap();
    EXPECT_EQ(ViewSouth, -90.0f);
    EXPECT_GE(MapCenterLat, -90 + 2.5);
}

// A view crosses the date line when its west edge lies east of its east edge: a narrow view over
// 180 degrees, and any view wider than half the world whose edges' longitudes wrap round, whatever
// their signs. Both track layers run in every view: what they show is where their points lie.
TEST_F(FrameTest, DateLineCrossingAndTheTracksThatFollowIt) {
    NatTracksShown = PacotTracksShown = true;
    MapCenterLat = 0;
    // Edges are 0.2001 + 0.5 degrees from 180. West is 179.2999, and east is 180.7001, which wraps
    // to -179.2999, so west lies east of east.
    MapCenterLon = 180;
    MapScale = 25000; // 0.2001 degrees from centre to the side edges
    RedrawMap();
    EXPECT_NEAR(ViewWest, 179.3, 1e-3);
    EXPECT_NEAR(ViewEast, -179.3, 1e-3);
    EXPECT_TRUE(ViewCrossesDateLine);
    EXPECT_TRUE(Ran(kLayerNatTracks));
    EXPECT_TRUE(Ran(kLayerPacotTracks));

    const struct {
        const char* name;
        float centreLon;
        int32_t scale; // 40: 125.0625 degrees from centre to the side edges; 25000: 0.2001
        float west, westTolerance;
        bool crosses;
    } rows[] = {
        {"west edge exactly 0 with the east edge wrapped negative", 125.5625f, 40, 0.0f, 0, true},
        {"wide, west edge just below 0, east edge wrapped round to W109", 125.546875f, 40, -0.015625f, 0,
         true},
        {"wide over W100, both edges east of 0", -100, 40, 134.4375f, 0, true},
        {"wide over E100, both edges west of 0", 100, 40, -25.5625f, 0, true},
        {"small, just west of 0", -0.8f, 25000, -1.5001f, 1e-3f, false},
        {"small, west edge just below 0", 0.7f, 25000, -0.0001f, 1e-4f, false},
    };
    // Row 1 traced: 125.5625 - 125.0625 - 0.5 = 0 for west. East is 125.5625 + 125.5625 = 251.125,
    // which wraps to -108.875. West is greater than east, so the view crosses. Small rows keep
    // both edges near 0 unwrapped.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MapScale = r.scale;
        MapCenterLon = r.centreLon;
        // Cleared per row so Ran sees only this repaint's layers.
        g_ran.clear();
        RedrawMap();
        EXPECT_NEAR(ViewWest, r.west, r.westTolerance);
        EXPECT_EQ(ViewCrossesDateLine, r.crosses) << ViewWest << " .. " << ViewEast;
        EXPECT_TRUE(Ran(kLayerNatTracks));
    }
}

// A picture wider than the world shows it whole, its sides' longitudes wrapped round past the
// meridian half a world from the centre: the window takes every longitude, or the layers would
// look for their objects in a narrow slice near that meridian only. So does a picture just short
// of the world's width whose sides, widened by half a degree each, meet round the back.
TEST_F(FrameTest, ViewWindowOfAPictureWiderThanTheWorldIsTheWholeWorld) {
    // Half a 1600 pixel picture is 12000 twips: at scale 67 the latitude where that is 179.75 or
    // 179.25 degrees of longitude.
    const auto latOfHalfWidth = [](double degrees) {
        // Degrees of longitude shrink by cos(lat). 12000 twips at scale 67 spans 12000 / (67 * cos
        // lat) degrees, so acos of 12000 / (67 * degrees) gives the latitude where the half width
        // reaches that many degrees.
        return float(std::acos(12000 / (67 * degrees)) * 180 / 3.14159265358979);
    };
    const struct {
        const char* name;
        float centreLat, centreLon;
        int32_t scale;
        bool roundWorld;
        int widthPx, heightPx;
        bool whole;
        bool crosses; // else: the edges as they are, wrapped round or not
    } rows[] = {
        {"200 degrees either side", 0, -100, 25, false, 667, 467, true, false},
        {"125 degrees either side", 0, -100, 40, false, 667, 467, false, true},
        {"round world up to the pole", 85, 20, 1000, true, 667, 467, true, false},
        {"round world short of the pole", 60, 20, 1000, true, 667, 467, false, false},
        {"359.5 degrees wide and the half degree on either side", latOfHalfWidth(179.75), 20, 67, false, 1600,
         300, true, false},
        {"358.5 degrees wide and the half degree on either side", latOfHalfWidth(179.25), 20, 67, false, 1600,
         300, false, true},
    };
    // Scale 25 gives 5002.5 / 25 = 200.1 degrees to each side, so the picture is wider than the
    // world. Scale 40 gives about 125 degrees, so the edges wrap and cross. At 179.75 + 0.5 the
    // widened sides reach past 180 and meet; at 179.25 + 0.5 they stop short.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row needs its own picture size, so a fresh view is built inside the loop.
        TestMapView picture(r.widthPx, r.heightPx);
        MapCenterLat = r.centreLat;
        MapCenterLon = r.centreLon;
        MapScale = r.scale;
        menuRoundWorldChecked = r.roundWorld;
        RedrawMap();
        if (r.whole) {
            EXPECT_EQ(ViewWest, -180.5f);
            EXPECT_EQ(ViewEast, 180.5f);
        } else {
            EXPECT_NE(ViewWest, -180.5f) << "the edges as they are";
            EXPECT_NE(ViewEast, 180.5f);
        }
        EXPECT_EQ(ViewCrossesDateLine, r.crosses) << ViewWest << " .. " << ViewEast;
    }
    // The round-world switch is a global the fixture's SetUp also clears; it is reset here so the
    // last row's true does not outlive the test.
    menuRoundWorldChecked = false;
}

// Views wider than half the world in the picture of a maximised window (1600 x 905 pixels): the
// edges' longitudes wrap round and may share their sign. The real layers draw an airport, a VOR
// and a jet airway placed in the view; read back from the picture by their colours.
class WideViews : public FrameTest {
  protected:
    // Distinct colours let DrawnNear tell which layer painted a pixel; the paper colour is none of
    // them.
    static constexpr gui::Color kPaper = 0xFFFFFF, kAirport = 0x0000C0, kVor = 0x00A000, kJet = 0xC00000;

    void SetUp() override {
        FrameTest::SetUp();
        // Replaces the spies that FrameTest::SetUp bound with the drawing layers, so the picture
        // is actually painted.
        InstallLayers();
        ColorAirport = kAirport;
        ColorVor = kVor;
        ColorJetAirway = kJet;
        ColorIntersection = 0x808080;
        HighlightKind = 0;
        AirspaceCount = -1;
        ClearTables();
    }
    void TearDown() override {
        ClearTables();
        FrameTest::TearDown();
    }
    // Each table is emptied with redim(-1) and count -1. Intersection ids 0 to 2 are cleared
    // because PlaceObjects writes ids 1 and 2.
    static void ClearTables() {
        AirportTable.redim(-1), AirportCount = -1;
        VorTable.redim(-1), VorCount = -1;
        NdbTable.redim(-1), NdbCount = -1;
        JetTable.redim(-1), JetCount = -1;
        VictorTable.redim(-1), VictorCount = -1;
        for (int id = 0; id <= 2; ++id)
            IntersectionTable[id] = IntersectionEntry{};
        IntersectionCount = 0;
        BumpAllTables();
    }
    // The airport at (lat, lon), the VOR 3 degrees south of it, the airway from 3 degrees north of
    // it to 4 north and 8 east.
    static void PlaceObjects(float lat, float lon) {
        // Every table is sized to one entry with count 0, the same index convention ClearTables
        // uses with -1 for empty.
        AirportTable.redim(0), AirportCount = 0;
        AirportTable[0].Ident = "WIDE";
        AirportTable[0].Lat = lat, AirportTable[0].Lon = lon;
        VorTable.redim(0), VorCount = 0;
        VorTable[0].Ident = "WVR";
        VorTable[0].Latitude = lat - 3, VorTable[0].Longitude = lon, VorTable[0].TypeCode = 1;
        const auto end = [](int id, const char* ident, float endLat, float endLon) {
            IntersectionEntry& e = IntersectionTable[id];
            e.Id = id, e.Ident = ident, e.Latitude = endLat, e.Longitude = endLon, e.Flag1 = "H";
        };
        end(1, "WIDEA", lat + 3, lon);
        end(2, "WIDEB", lat + 4, lon + 8);
        IntersectionCount = 2;
        JetTable.redim(0), JetCount = 0;
        JetTable[0].Airway = "J500";
        JetTable[0].FirstId = 1, JetTable[0].SecondId = 2;
        const float distanceNm = 350;
        // Value3 is a byte field, so the 350 NM distance is stored as the raw bytes of a float.
        std::memcpy(JetTable[0].Value3.data(), &distanceNm, sizeof distanceNm);
        BumpAllTables();
    }
    // A pixel of the colour within radius pixels of where the map puts the position.
    static bool DrawnNear(const gui::RecordingSurface& map, float lat, float lon, gui::Color colour,
                          int radius) {
        // Projects the position through the same map conversion the layers use. It then searches a
        // (2 * radius + 1) square of pixels, skipping any outside the picture.
        const int x = int(std::lround(ScaleXToPixels(LonToMapX(lon, lat), map)));
        const int y = int(std::lround(ScaleYToPixels(LatToMapY(lat), map)));
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < map.PixelWidth() && py < map.PixelHeight() &&
                    map.Pixel(px, py) == colour)
                    return true;
            }
        return false;
    }
};

TEST_F(WideViews, DrawTheAirportNavaidAndAirwayInThem) {
    // The window keeps the picture clear of the poles: the centres move south as far as needed.
    const struct {
        const char* name;
        float centreLat, centreLon;
        int rangeNm;
        float lat, lon; // where the airport stands
    } rows[] = {
        {"4000 NM over N50 W85, objects at W140", 50, -85, 4000, 45, -140},
        {"4000 NM over N50 W85, objects across 180 at E170", 50, -85, 4000, 45, 170},
        {"4000 NM over N50 E90, objects at E150", 50, 90, 4000, 45, 150},
        {"2000 NM over N70 W90, objects at W150", 70, -90, 2000, 65, -150},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // 1600 x 905 pixels is the maximised picture named in the class comment; rows reuse one
        // size.
        TestMapView picture(1600, 905);
        picture.map.SetBackColor(kPaper);
        for (MapMenu m : {MapMenu::menuAirport, MapMenu::MenuVOR, MapMenu::MenuJet})
            picture.SetMenuChecked(m, true);
        PlaceObjects(r.lat, r.lon);
        MapCenterLat = r.centreLat;
        MapCenterLon = r.centreLon;
        // The scale is taken from the table at the level chosen for the range, as the zoom steps
        // set it.
        ZoomLevel = int16_t(ZoomLevelOfRange(r.rangeNm));
        MapScale = ZoomTable[ZoomLevel].Scale;
        RedrawMap();
        const std::string window = "window " + std::to_string(ViewWest) + " .. " + std::to_string(ViewEast);
        EXPECT_TRUE(DrawnNear(picture.map, r.lat, r.lon, kAirport, 2)) << "the airport; " << window;
        EXPECT_TRUE(DrawnNear(picture.map, r.lat - 3, r.lon, kVor, 2)) << "the VOR; " << window;
        // The point lies midway between the airway's ends in latitude and longitude. The drawn
        // line need not pass exactly through it, hence the larger radius of 6.
        EXPECT_TRUE(DrawnNear(picture.map, r.lat + 3.5f, r.lon + 4, kJet, 6)) << "the airway; " << window;
    }
}

TEST_F(FrameTest, GatesAtTheirExactRanges) {
    struct Row {
        const char* name;
        int level;
        void (*setup)(TestMapView&);
        int slot;
        bool runs;
    };
    // Levels are table indices: 12 is 300 NM and 13 is 400; 4 is 10 NM and 5 is 20; 8 is 75 and 9
    // is 100; 1 is 2 NM and 2 is 3.
    const Row rows[] = {
        {"MSA at 300", 12, [](TestMapView& v) { v.SetMenuChecked(MapMenu::MenuMSA, true); }, kLayerMsaGrid,
         true},
        {"MSA at 400", 13, [](TestMapView& v) { v.SetMenuChecked(MapMenu::MenuMSA, true); }, kLayerMsaGrid,
         false},
        {"MSA unchecked", 12, [](TestMapView&) {}, kLayerMsaGrid, false},
        {"aprons at 10", 4,
         [](TestMapView& v) {
             v.SetMenuChecked(MapMenu::menuAirport, true);
             ApronCount = 1;
         },
         kLayerAprons, true},
        {"aprons at 20", 5,
         [](TestMapView& v) {
             v.SetMenuChecked(MapMenu::menuAirport, true);
             ApronCount = 1;
         },
         kLayerAprons, false},
        {"no aprons loaded", 4, [](TestMapView& v) { v.SetMenuChecked(MapMenu::menuAirport, true); },
         kLayerAprons, false},
        {"taxiways at 10 without aprons", 4,
         [](TestMapView& v) {
             v.SetMenuChecked(MapMenu::menuAirport, true);
             TaxiCount = 1;
         },
         kLayerTaxiways, true},
        {"taxiway names at 3", 2, [](TestMapView& v) { v.SetMenuChecked(MapMenu::menuAirport, true); },
         kLayerTaxiwayNames, false},
        {"taxiway names at 2", 1, [](TestMapView& v) { v.SetMenuChecked(MapMenu::menuAirport, true); },
         kLayerTaxiwayNames, true},
        {"GPS fixes at 100", 9, [](TestMapView& v) { v.SetMenuChecked(MapMenu::MenuGPSFix, true); },
         kLayerGpsFixes, false},
        {"GPS fixes at 75", 8, [](TestMapView& v) { v.SetMenuChecked(MapMenu::MenuGPSFix, true); },
         kLayerGpsFixes, true},
        {"violation at 100", 9,
         [](TestMapView& v) {
             SimConnected = true;
             v.SetMenuChecked(MapMenu::MenuCtrz, true);
             v.SetMenuChecked(MapMenu::MenuViolation, true);
         },
         kLayerViolation, true},
        {"violation at 150", 10,
         [](TestMapView& v) {
             SimConnected = true;
             v.SetMenuChecked(MapMenu::MenuCtrz, true);
             v.SetMenuChecked(MapMenu::MenuViolation, true);
         },
         kLayerViolation, false},
        {"violation not connected", 9,
         [](TestMapView& v) {
             v.SetMenuChecked(MapMenu::MenuCtrz, true);
             v.SetMenuChecked(MapMenu::MenuViolation, true);
         },
         kLayerViolation, false},
        {"user waypoint layer at 150 (its points gate themselves)", 10,
         [](TestMapView& v) { v.SetMenuChecked(MapMenu::MenuUserWP, true); }, kLayerUserWaypoints, true},
        {"intersections through the jet switch", 7,
         [](TestMapView& v) { v.SetMenuChecked(MapMenu::MenuJet, true); }, kLayerIntersections, true},
        {"intersections through the victor switch", 7,
         [](TestMapView& v) { v.SetMenuChecked(MapMenu::MenuVictor, true); }, kLayerIntersections, true},
        {"no intersections", 7, [](TestMapView&) {}, kLayerIntersections, false},
        {"trace while replaying, menu off", 7, [](TestMapView&) { ReplayMode = true; }, kLayerTrace, true},
        {"no direct-to point", 7, [](TestMapView&) {}, kLayerDirectTo, false},
        {"direct-to point set", 7,
         [](TestMapView&) {
             DirectToPoint = {10, 10};
         },
         kLayerDirectTo, true},
        {"active waypoint needs the link", 7, [](TestMapView&) { FlightPlanFiled = true; },
         kLayerActiveWaypoint, false},
        {"no user objects", 7, [](TestMapView&) {}, kLayerUserObjects, false},
        {"one user object", 7,
         [](TestMapView&) {
             UserObjectTable.redim(0);
             UserObjectLast = 0;
         },
         kLayerUserObjects, true},
        {"the last index decides, not the room in the table", 7,
         [](TestMapView&) { UserObjectTable.redim(3); }, kLayerUserObjects, false},
    };
    for (const Row& r : rows) {
        // SetUp is called by hand so each row starts from reset globals and freshly bound spies,
        // then unchecks every menu before the row's own setup.
        SetUp();
        view.checked.fill(false);
        ZoomLevel = int16_t(r.level);
        r.setup(view);
        RedrawMap();
        EXPECT_EQ(Ran(r.slot), r.runs) << r.name;
    }

    const struct {
        const char* name;
        int32_t scale;
        bool runs;
    } markers[] = {{"markers at scale 14000 (30 NM)", 14000, true}, {"markers at 8400 (50 NM)", 8400, false}};
    for (const auto& m : markers) {
        SetUp();
        view.checked.fill(false);
        view.SetMenuChecked(MapMenu::MenuILS, true);
        MarkerCount = 3;
        MapScale = m.scale;
        RedrawMap();
        EXPECT_EQ(Ran(kLayerMarkers), m.runs) << m.name;
    }
}

TEST_F(FrameTest, EveryOpenLayerRunsOnceInTableOrder) {
    // Every switch, count and flag is opened, and the 2 NM level passes every range gate in
    // GatesAtTheirExactRanges. The only thing left to check is the order.
    view.checked.fill(true);
    ZoomLevel = 1; // 2 NM
    MapScale = 14000;
    SimConnected = FlightPlanFiled = ReplayMode = ShowHoldingPattern = true;
    NatTracksShown = PacotTracksShown = WeatherShown = ShowIvaoAirspace = ShowVatsimAirspace = true;
    DirectToPoint = {50, 8};
    MarkerCount = ApronCount = TaxiCount = 1;
    UserObjectTable.redim(0);
    UserObjectLast = 0;
    RedrawMap();
    // Slot 6 must not run even with everything open, and slot 32 must run between 9 and 10.
    const std::vector<int> order = {1,  2,  3,  4,  5,  7,  8,  9,  32, 10, 11, 12, 13, 14, 15, 16,
                                    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    EXPECT_EQ(g_ran, order);
}

// Draws a red box over the top left of the map.
void PaintRed() {
    // 1500 twips is 100 pixels (10005 twips over 667 pixels), so pixel (10, 10) lies inside the
    // box.
    MapSurface().Line(0, 0, 1500, 1500, gui::Color(0x0000FF), gui::LineShape::kFilledBox);
}
void FailDivision() {
    // Two kinds of failure: a run-time error raised through rt::Raise, and a std exception that is
    // not one. The repaint must absorb both.
    rt::Raise(rt::kErrDivisionByZero);
}
void FailOther() {
    throw std::runtime_error("not a run-time error");
}

TEST_F(FrameTest, AFailingLayerLeavesTheOthersAndTheBackBufferCopy) {
    view.checked.fill(true);
    // Coastlines, the grid and the compass rose get the failures and the painter; every other slot
    // keeps its spy, so Ran shows which later layers still ran.
    SetLayerBody(kLayerCoastlines, &FailDivision);
    SetLayerBody(kLayerLatLonGrid, &FailOther);
    SetLayerBody(kLayerCompassRose, &PaintRed);
    EXPECT_NO_THROW(RedrawMap());
    EXPECT_TRUE(Ran(kLayerAirspaces)) << "the layer after the failing grid";
    EXPECT_TRUE(Ran(kLayerVors));
    EXPECT_TRUE(Ran(kLayerTrace)) << "the last open layer";
    EXPECT_EQ(view.map.Pixel(10, 10), 0x0000FF);
    EXPECT_EQ(view.backBuffer.Pixel(10, 10), 0x0000FF) << "the copy ran after the failures";
    // A point outside the red box checks that the whole picture is copied, not just the painted
    // part.
    EXPECT_EQ(view.backBuffer.Pixel(200, 200), view.map.Pixel(200, 200));
    EXPECT_FALSE(view.status.empty()) << "the status panels ran";
}

TEST_F(FrameTest, RepaintStartsFromAPlainPenAndKeepsTheFont) {
    // Every pen and fill property is set away from its default. Only the font name and size must
    // survive the repaint; bold must not.
    gui::Surface& map = view.map;
    map.SetFontName("Small Fonts");
    map.SetFontSize(7);
    map.SetFontBold(true);
    map.SetDrawStyle(gui::kDrawDash);
    map.SetDrawWidth(3);
    map.SetFillStyle(gui::kFillSolid);
    map.SetFillColor(0x0000FF);
    map.SetCurrentX(500);
    map.SetCurrentY(600);
    RedrawMap();
    EXPECT_FALSE(map.FontBold());
    EXPECT_EQ(map.DrawStyle(), gui::kDrawSolid);
    EXPECT_EQ(map.DrawWidth(), 1);
    EXPECT_EQ(map.FillStyle(), gui::kFillTransparent);
    EXPECT_EQ(map.FillColor(), gui::kBlack);
    EXPECT_EQ(map.CurrentX(), 0) << "Cls";
    EXPECT_EQ(map.CurrentY(), 0);
    EXPECT_EQ(map.FontName(), "Small Fonts") << "the label font is SetMapLabelFont's";
    EXPECT_EQ(map.FontSize(), 7.0f);
}

// The route layer drops the plan: the later gates that read the flag see it dropped.
void RouteDropsThePlan() {
    // This body replaces the route spy, so it records its own slot before clearing the flag.
    g_ran.push_back(kLayerRoute);
    FlightPlanFiled = false;
}

TEST_F(FrameTest, EachGateIsTestedWhenItsTurnComes) {
    SetLayerBody(kLayerRoute, &RouteDropsThePlan);
    SimConnected = true;
    FlightPlanFiled = true;
    // If the gates were all read before the first layer ran, the active and plan waypoint layers
    // would see the flag still set and run.
    RedrawMap();
    EXPECT_TRUE(Ran(kLayerRoute));
    EXPECT_FALSE(Ran(kLayerActiveWaypoint));
    EXPECT_FALSE(Ran(kLayerPlanWaypoints));
    // SimConnected is not reset in TearDown, so it is cleared here.
    SimConnected = false;
}

TEST_F(FrameTest, NoViewAndZeroScaleNeverReachTheCaller) {
    // The first repaint records valid edges, which the zero-scale repaint must leave untouched.
    RedrawMap();
    const float north = ViewNorth, south = ViewSouth, west = ViewWest, east = ViewEast;
    MapScale = 0;
    // 15000 twips is 1000 pixels. The back buffer width proves the copy step ran after the failed
    // edge calculation.
    view.windowWidth = 15000;
    EXPECT_NO_THROW(RedrawMap()) << "a division by a zero scale";
    EXPECT_EQ(ViewNorth, north) << "a failed edge keeps the previous repaint's value";
    EXPECT_EQ(ViewSouth, south);
    EXPECT_EQ(ViewWest, west);
    EXPECT_EQ(ViewEast, east);
    EXPECT_EQ(MapCenterLat, 50.0f);
    EXPECT_EQ(view.backBuffer.PixelWidth(), 1000) << "the copy still ran";
    MapScale = ZoomTable[7].Scale;
    {
        // A 1 x 1 picture with zero scale must also be absorbed. The block ends its view before
        // MapScale is restored by the next test's SetUp.
        TestMapView empty(1, 1);
        MapScale = 0;
        EXPECT_NO_THROW(RedrawMap()) << "a division by a zero scale";
    }
    // With no view at all, RedrawMap must return quietly. The fixture's view is put back so
    // TearDown and later code find it.
    SetMapView(nullptr);
    EXPECT_NO_THROW(RedrawMap()) << "no map window";
    SetMapView(&view);
}

TEST_F(FrameTest, BackBufferTakesTheWindowsOuterSize) {
    view.windowWidth = 12000;
    view.windowHeight = 9000;
    RedrawMap();
    // 12000 and 9000 twips are 800 x 600 pixels at 15 twips per pixel.
    EXPECT_EQ(view.backBuffer.PixelWidth(), 800);
    EXPECT_EQ(view.backBuffer.PixelHeight(), 600);
    view.windowWidth = 15000;
    view.windowHeight = 6000;
    SetLayerBody(kLayerCompassRose, &PaintRed);
    view.SetMenuChecked(MapMenu::MenuCompass, true);
    RedrawMap();
    EXPECT_EQ(view.backBuffer.PixelWidth(), 1000) << "the new outer size after a resize";
    EXPECT_EQ(view.backBuffer.PixelHeight(), 400);
    // The red box reaches pixel (50, 50), proving the resized buffer also received the new
    // picture.
    EXPECT_EQ(view.backBuffer.Pixel(50, 50), 0x0000FF);
}

// Status panels need the variation grid of the program folder.
class StatusPanelTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        // The variation file is looked for in the program folder, so the folder is pointed at a
        // fresh temporary directory before the file is written there.
        rt::SetAppPathForTesting(dir_.path().toStdString());
        SimIsFsx = false;
        testsupport::MagVarGrid grid;
        // The two neighbouring grid cells get opposite signs, so the repaint's result shows which
        // way it rounds the centre's longitude of -122.3.
        grid.at(47, 360 - 123) = 910;  // 5 degrees east at the floored centre
        grid.at(47, 360 - 122) = -910; // 5 degrees west at the truncated one
        const testsupport::Bytes bytes = testsupport::MagVarFile(grid);
        QFile f(dir_.path() + "/magvar09.swf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    QTemporaryDir dir_;
};

TEST_F(StatusPanelTest, VariationAndPositionOfTheMapCentreOrTheAircraft) {
    MapCenterLat = 47.6f;
    MapCenterLon = -122.3f;
    MapMagVar = 99;
    RedrawMap();
    // E 5 proves the floored cell at -123 was read, not the truncated one at -122.
    EXPECT_NEAR(MapMagVar, 5.0, 0.01) << "the grid cell at (47, -123)";
    EXPECT_EQ(view.StatusCaption(2), "MagVar: " + FormatMagVar(MapMagVar));
    EXPECT_EQ(view.StatusCaption(2), "MagVar: E 05\xB0");
    EXPECT_EQ(view.StatusCaption(3), FormatLatitude(47.6f) + " - " + FormatLongitude(-122.3f));

    const struct {
        const char* name;
        bool connected;
        float lat, lon;
        const char* position;
    } rows[] = {
        {"centre, decimal degrees", false, -5.25f, 1.5f, "-05.2500 / 001.5000"},
        {"centre, west and north", false, 12.125f, -100.5f, "12.1250 / -100.5000"},
        {"aircraft while connected", true, 33.5f, 44.25f, "33.5000 / 044.2500"},
    };
    for (const auto& r : rows) {
        // Toggle 1 selects the signed decimal form seen in the expected strings: latitude with two
        // integer digits and longitude with three, both with four decimals.
        CoordinateFormatToggle = 1;
        SimConnected = r.connected;
        MapMagVar = 3;
        if (r.connected) {
            AircraftLat = r.lat;
            AircraftLon = r.lon;
            // The centre is moved away from the aircraft, so a matching caption can only come from
            // the aircraft's position.
            MapCenterLat = 10;
            MapCenterLon = 10;
        } else {
            MapCenterLat = r.lat;
            MapCenterLon = r.lon;
        }
        RedrawMap();
        EXPECT_EQ(view.StatusCaption(3), r.position) << r.name;
        if (r.connected) {
            EXPECT_EQ(MapMagVar, 3.0f) << r.name << ": the link keeps the variation";
            EXPECT_EQ(view.StatusCaption(2), "MagVar: " + FormatMagVar(3)) << r.name;
        }
    }
    SimConnected = false;
}

TEST(MapFocus, FirstMatchingRuleWins) {
    TestMapView view;
    const struct {
        const char* name;
        bool viaMain, connected;
        uint8_t mouseZoom;
        bool focusMap, activate;
    } rows[] = {
        {"not connected", false, false, 0, true, false},
        {"connected, wheel zoom off", false, true, 0, false, true},
        {"connected, wheel zoom on", false, true, 1, false, false},
        {"through the simulator's main window, connected", true, true, 0, true, false},
        {"through the simulator's main window, not connected", true, false, 1, true, false},
    };
    for (const auto& r : rows) {
        view.mapFocusCalls = 0;
        view.activatedWindows.clear();
        simlink::Link().IpcViaFs98Main = r.viaMain;
        SimConnected = r.connected;
        MouseZoomMode = r.mouseZoom;
        // The window handle is fixed, so activatedWindows can show exactly which window was
        // activated.
        SimWindowHandle = 4242;
        FocusMap();
        EXPECT_EQ(view.mapFocusCalls, r.focusMap ? 1 : 0) << r.name;
        EXPECT_EQ(view.activatedWindows, r.activate ? std::vector<int32_t>{4242} : std::vector<int32_t>{})
            << r.name;
    }
    simlink::Link().IpcViaFs98Main = false;
    SimConnected = false;
    MouseZoomMode = 0;
    view.failMapFocus = true;
    // Unlike the repaint, FocusMap does not absorb the failure: rt::Error reaches the caller.
    EXPECT_THROW(FocusMap(), rt::Error) << "a failing SetFocus goes to the caller";
}

TEST(MapLabelFont, SmallOrLargeAndTheRepaintKeepsIt) {
    TestMapView view;
    const struct {
        uint8_t option;
        const char* font;
        float size;
    } rows[] = {{0, "Small Fonts", 7}, {1, "MS Sans Serif", 8}, {2, "MS Sans Serif", 8}};
    for (const auto& r : rows) {
        MapFontLarge = r.option;
        SetMapLabelFont();
        MapScale = 8400;
        // Bold is set after SetMapLabelFont, so a correct result proves the repaint cleared it
        // while keeping the name and size.
        view.map.SetFontBold(true);
        RedrawMap();
        EXPECT_EQ(view.map.FontName(), r.font) << int(r.option);
        EXPECT_EQ(view.map.FontSize(), r.size) << int(r.option);
        EXPECT_FALSE(view.map.FontBold()) << "the repaint clears bold only";
    }
    MapFontLarge = 0;
}

} // namespace
} // namespace nvx
