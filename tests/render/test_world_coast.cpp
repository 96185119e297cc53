// The coast layer on the sample world's real coastlines (the world's land, lakes and coasts that
// nvx-sampleworld writes into every sample world), repainted at the widest zooms over the whole
// world, views across 180 degrees and a picture wider than the world among them. Read back from
// the picture: open sea keeps the sea colour and land far inland the land colour, with the land
// filled; with outlines only, no line crosses a stretch of open sea.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/load_shapes.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/ui_utils.h"
#include "render/layer_table.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "tests/render/render_test_util.h"
#include "tests/support/nav_writers.h"
#include "tools/sampleworld/world_model.h"

namespace nvx {
namespace {

// Repaints the coastline layer of a world loaded from generated shape files and reads pixels back
// from the picture. The shape files are produced once per suite from the sample-world model and
// loaded into the world polygon and line tables. Each test walks a table of views, repaints each
// one with only the coastlines switched on, and converts known positions to pixels with the same
// projection functions the map uses. Distinct colours for sea, land, lakes and coasts let each
// pixel read back be assigned to one of them.
constexpr gui::Color kSea = 0xFFFFFF;
constexpr gui::Color kLand = 0x00C0E0;
constexpr gui::Color kLake = 0xFF8000;
constexpr gui::Color kCoast = 0x000080;

// A named position whose pixel must lie inside the picture.
struct Spot {
    float lat, lon;
    const char* name;
};

// A stretch of a meridian over open sea.
struct SeaMeridian {
    // The meridian's longitude and the southern and northern latitudes of the stretch that must
    // read as sea.
    float lon, south, north;
};

// One view to repaint: its centre, range, round-world switch and picture size, together with the
// spots and sea stretches checked in it.
struct ViewRow {
    const char* name;
    float lat, lon;
    int rangeNm;
    bool roundWorld;
    int widthPx, heightPx;
    std::vector<Spot> sea, land;
    std::vector<SeaMeridian> openSea;
};

// The sample world's shape files, made as nvx-sampleworld makes them, loaded as at start-up.
class WorldCoast : public ::testing::Test {
  protected:
    // Runs once for the whole suite, so every test shares the loaded world tables. The Region size
    // selects the sources the sample-world model gives for that size.
    static void SetUpTestSuite() {
        sampleworld::WorldOptions options;
        options.size = sampleworld::WorldSize::Region;
        const sampleworld::WorldSources sources = sampleworld::SourcesFor(options);
        LoadWorldPolygons(testsupport::ShapeFile(sources.polygons));
        LoadWorldLines(testsupport::ShapeFile(sources.lines));
    }

    void SetUp() override {
        // These thresholds only show that a load happened; the exact counts depend on the
        // generated world.
        ASSERT_GT(WorldPolygonCount, 1000) << "the world's land did not load";
        ASSERT_GT(WorldLineCount, 100) << "the world's coasts did not load";
        // Layers are installed for each test, and TearDown clears their bodies.
        InstallLayers();
        ColorLand = kLand;
        ColorRiver = kLake;
        ColorCoast = kCoast;
        UserObjectLast = -1;
        AirspaceCount = -1;
    }
    void TearDown() override {
        ClearLayerBodies();
        menuRoundWorldChecked = false;
        FillLand = 0;
    }

    // The repaint of the view with the coastlines as the only layer switched on.
    static void Repaint(TestMapView& view, const ViewRow& r, int16_t fill) {
        // All menu checks are cleared first, so the coastlines are the only layer drawn, whatever
        // the previous row switched on.
        view.checked.fill(false);
        view.SetMenuChecked(MapMenu::MenuCoastlines, true);
        view.SetMenuChecked(MapMenu::menuRoundWorld, r.roundWorld);
        // The round-world choice is set both in the view's menu and in the global flag, which
        // TearDown resets.
        menuRoundWorldChecked = r.roundWorld;
        // The back colour is the sea colour, so any pixel left unpainted reads as sea.
        view.map.SetBackColor(kSea);
        FillLand = fill;
        MapCenterLat = r.lat;
        MapCenterLon = r.lon;
        ZoomLevel = static_cast<int16_t>(ZoomLevelOfRange(r.rangeNm));
        // The scale is taken from the zoom table entry for the range.
        MapScale = ZoomTable[ZoomLevel].Scale;
        RedrawMap();
    }

    // Where the map puts a position, in pixels of the picture.
    static bool PixelOf(const gui::Surface& map, float lat, float lon, int& x, int& y) {
        // X is computed from latitude as well as longitude, then scaled to pixels and rounded to
        // the nearest.
        x = static_cast<int>(std::lround(ScaleXToPixels(LonToMapX(lon, lat), map)));
        y = static_cast<int>(std::lround(ScaleYToPixels(LatToMapY(lat), map)));
        // Returns false for a position outside the picture, which the callers turn into a failed
        // assertion.
        return x >= 0 && y >= 0 && x < map.PixelWidth() && y < map.PixelHeight();
    }

    static std::string Saved(const TestMapView& view, const std::string& name) {
        // The PNG goes to the temporary directory, named with a fixed prefix plus the row name.
        const std::string file = QDir::tempPath().toStdString() + "/nvx-world-coast-" + name + ".png";
        view.map.Image()->save(QString::fromStdString(file), "PNG");
        return file;
    }
};

// Turns a row name into a file name by replacing each non-alphanumeric character with '_', so
// "Canada at N54 W109, 4000 NM" becomes "Canada_at_N54_W109__4000_NM".
std::string FileName(const char* name) {
    std::string s(name);
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

// The rows are built on the first call and returned by reference afterwards. kLat and kLon convert
// degrees and minutes: 54 + 5/60 = 54.0833 and -(109 + 15/60) = -109.25.
const std::vector<ViewRow>& Views() {
    // The view of the report: N54 05 W109 15 at 4000 NM reaches from E170 to W030.
    constexpr float kLat = 54 + 5 / 60.0f, kLon = -(109 + 15 / 60.0f);
    // Land spots shared by four of the rows.
    const std::vector<Spot> northAmerica = {{52, -106, "Saskatchewan"},
                                            {64, -110, "Northwest Territories"},
                                            {39, -99, "Kansas"},
                                            {65, -150, "Alaska"},
                                            {72, -40, "Greenland"}};
    // Each row gives, in order: the name, the centre latitude and longitude, the range in NM, the
    // round-world switch, the picture width and height, then the sea spots, the land spots and the
    // open-sea stretches as {longitude, south, north}.
    static const std::vector<ViewRow> rows = {
        {"Canada at N54 W109, 4000 NM",
         kLat,
         kLon,
         4000,
         false,
         667,
         467,
         {{50, -150, "Gulf of Alaska"},
          {35, -55, "mid-Atlantic"},
          {25, -45, "mid-Atlantic south"},
          {56, -178, "Bering Sea"},
          {30, -130, "Pacific off California"},
          {60, -85, "Hudson Bay"}},
         northAmerica,
         {{-150, 30, 55}, {-45, 25, 40}, {-130, 25, 45}}},
        {"over Saskatchewan, 4000 NM: the view reaches from E178 to W018",
         54,
         -100,
         4000,
         false,
         667,
         467,
         {{50, -150, "Gulf of Alaska"}, {35, -50, "mid-Atlantic"}, {25, -40, "mid-Atlantic south"}},
         northAmerica,
         {{-150, 30, 55}, {-40, 25, 40}}},
        {"Canada at N54 W109, 4000 NM, round world",
         kLat,
         kLon,
         4000,
         true,
         667,
         467,
         {{50, -150, "Gulf of Alaska"}, {35, -55, "mid-Atlantic"}, {30, -130, "Pacific off California"}},
         northAmerica,
         {{-150, 30, 55}, {-60, 30, 40}}},
        {"Canada at N54 W109, 2000 NM",
         kLat,
         kLon,
         2000,
         false,
         667,
         467,
         {{50, -140, "Pacific off Canada"}, {60, -85, "Hudson Bay"}},
         {{52, -106, "Saskatchewan"}, {64, -110, "Northwest Territories"}, {45, -100, "South Dakota"}},
         {{-140, 40, 55}}},
        {"Canada at N54 W109, 2000 NM in a wide window",
         kLat,
         kLon,
         2000,
         false,
         1200,
         800,
         {{50, -150, "Gulf of Alaska"}, {35, -55, "mid-Atlantic"}, {60, -85, "Hudson Bay"}},
         northAmerica,
         {{-150, 35, 55}, {-45, 30, 40}}},
        {"Bering Sea across 180, 2000 NM",
         60,
         180,
         2000,
         false,
         667,
         467,
         {{55, -175, "Bering Sea"}, {50, 170, "North Pacific"}, {45, -170, "North Pacific east"}},
         {{65, -150, "Alaska"}, {66, 170, "Chukotka"}, {62, 140, "Yakutia"}},
         {{-170, 45, 51.5f}, {-176, 53.5f, 59}, {170, 45, 52}}},
        {"New Zealand across 180, 2000 NM",
         -40,
         180,
         2000,
         false,
         667,
         467,
         {{-40, -170, "South Pacific"}, {-35, 165, "Tasman Sea"}, {-50, 175, "south of New Zealand"}},
         {{-45, 169.5f, "Otago"}},
         {{-170, -55, -25}}},
        {"Pacific across 180, 6000 NM",
         0,
         -160,
         6000,
         false,
         667,
         467,
         {{20, -140, "North Pacific"}, {-20, -120, "South Pacific"}, {30, 160, "west Pacific"}},
         {{40, -110, "Utah"}, {-25, 140, "Australia"}},
         {{-120, -40, 30}, {-140, 10, 30}}},
        {"a picture wider than the world, 6000 NM",
         0,
         -100,
         6000,
         false,
         2000,
         600,
         {{0, 75, "Indian Ocean west of the fold"},
          {-20, 85, "Indian Ocean east of the fold"},
          {10, -30, "Atlantic"},
          {20, -140, "Pacific"}},
         {{20, 78, "India"},
          {25, 90, "Bangladesh"},
          {-25, 135, "Australia"},
          {10, 20, "Africa"},
          {40, -100, "Kansas"},
          {-10, -55, "Brazil"}},
         {{-140, -40, 15}, {-30, -40, 0}}},
        {"Bering Strait across 180, 500 NM",
         64,
         -175,
         500,
         false,
         667,
         467,
         {{62, -176, "Gulf of Anadyr"}, {60, -172, "Bering Sea"}},
         {{66, -178, "Chukotka"}, {65.5f, -163, "Seward Peninsula"}},
         {{-176, 60.5f, 62.5f}}},
        {"round world over the Bering Sea, 2000 NM",
         60,
         180,
         2000,
         true,
         667,
         467,
         {{55, -175, "Bering Sea"}, {50, 170, "North Pacific"}},
         {{65, -150, "Alaska"}, {66, 170, "Chukotka"}},
         {{-170, 45, 51.5f}, {-176, 53.5f, 59}}},
    };
    return rows;
}

TEST_F(WorldCoast, OpenSeaStaysSeaAndLandStaysLand) {
    // Setting NVX_KEEP_PICTURES saves each picture and adds its file name to any failure message.
    const bool keep = std::getenv("NVX_KEEP_PICTURES") != nullptr;
    for (const ViewRow& r : Views()) {
        SCOPED_TRACE(r.name);
        TestMapView view(r.widthPx, r.heightPx);
        // FillLand 0 for this check, under which land spots are expected to show the land colour.
        Repaint(view, r, /*fill=*/0);
        const std::string where = keep ? " (picture: " + Saved(view, FileName(r.name)) + ")" : "";
        int x = 0, y = 0;
        for (const Spot& s : r.sea) {
            // ASSERT ends the row when a spot falls outside the picture, because its pixel cannot
            // be read.
            ASSERT_TRUE(PixelOf(view.map, s.lat, s.lon, x, y)) << s.name << " is not in the picture";
            EXPECT_EQ(view.map.Pixel(x, y), kSea) << s.name << " at " << x << "," << y << where;
        }
        for (const Spot& s : r.land) {
            ASSERT_TRUE(PixelOf(view.map, s.lat, s.lon, x, y)) << s.name << " is not in the picture";
            EXPECT_EQ(view.map.Pixel(x, y), kLand) << s.name << " at " << x << "," << y << where;
        }
    }
}

TEST_F(WorldCoast, NoOutlineCrossesOpenSea) {
    for (const ViewRow& r : Views()) {
        SCOPED_TRACE(r.name);
        TestMapView view(r.widthPx, r.heightPx);
        // FillLand 1 is used here, so any coast or lake line drawn across a sea stretch would show
        // against the sea colour.
        Repaint(view, r, /*fill=*/1);
        for (const SeaMeridian& m : r.openSea) {
            int x = 0, top = 0, bottom = 0;
            // North gives the top row and south the bottom row, so the loop runs down the picture
            // from top to bottom.
            ASSERT_TRUE(PixelOf(view.map, m.north, m.lon, x, top)) << m.lon << " " << m.north;
            ASSERT_TRUE(PixelOf(view.map, m.south, m.lon, x, bottom)) << m.lon << " " << m.south;
            for (int y = top; y <= bottom; ++y) {
                // The meridian's pixel in this row (with the round world it leans).
                const double mapY = (y + 0.5) * view.map.ScaleHeight() / view.map.PixelHeight();
                int px = 0, py = 0;
                // Projecting that row's latitude again at the meridian's longitude gives the
                // column to test; with the round world that column shifts from row to row.
                PixelOf(view.map, MapYToLat(mapY), m.lon, px, py);
                ASSERT_EQ(view.map.Pixel(px, y), kSea)
                    << "a line over the sea at longitude " << m.lon << ", " << px << "," << y;
            }
        }
    }
}

} // namespace
} // namespace nvx
