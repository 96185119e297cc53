// The map files of the real-geography sample world, read back through nvx's own shape loader:
// every shape arrives, its box (from the file, never recomputed) encloses its points, the
// Antarctic shape carries the number the map closes below its picture, water is kind 1, and
// known places fall on land or water as they should.
#include <gtest/gtest.h>

#include <string>

#include "core/db_tables.h"
#include "core/load_shapes.h"
#include "tests/support/nav_writers.h"
#include "tools/sampleworld/world_model.h"

using namespace nvx;

namespace {

// Sources made once: the land file is the largest input of the sample world.
const sampleworld::WorldSources& RegionSources() {
    static const sampleworld::WorldSources s = sampleworld::RealSources({sampleworld::WorldSize::Region, 1});
    return s;
}

bool Inside(const ShapeRecord& s, float lat, float lon) {
    bool in = false;
    for (int32_t i = 0, j = s.LastPointIndex; i <= s.LastPointIndex; j = i++) {
        const ShapePoint &a = s.Points[i], &b = s.Points[j];
        if ((a.Lat > lat) != (b.Lat > lat) && lon < (b.Lon - a.Lon) * (lat - a.Lat) / (b.Lat - a.Lat) + a.Lon)
            in = !in;
    }
    return in;
}

// 'L' land, 'W' inland water (over land), '-' sea: the last shape that holds the point wins, as
// the map paints a later shape over an earlier one.
char SurfaceAt(float lat, float lon) {
    char surface = '-';
    for (int32_t i = 0; i <= WorldPolygonCount; ++i) {
        const ShapeRecord& s = WorldPolygonTable[i];
        if (lat < s.South || lat > s.North || lon < s.West || lon > s.East) continue;
        if (Inside(s, lat, lon)) surface = s.Kind == 1 ? 'W' : 'L';
    }
    return surface;
}

void ExpectSaneBoxes(const char* file, int32_t count, const auto& table) {
    for (int32_t i = 0; i <= count; ++i) {
        const ShapeRecord& s = table[i];
        ASSERT_GE(s.LastPointIndex, 1) << file << " shape " << i;
        ASSERT_LE(s.LastPointIndex, 15400) << file << " shape " << i << ": the map's point buffer";
        ASSERT_TRUE(s.South <= s.North && s.West <= s.East) << file << " shape " << i;
        ASSERT_TRUE(s.South >= -90 && s.North <= 90 && s.West >= -180 && s.East <= 180)
            << file << " shape " << i;
        for (int32_t k = 0; k <= s.LastPointIndex; ++k) {
            const ShapePoint& p = s.Points[k];
            ASSERT_TRUE(p.Lat >= s.South && p.Lat <= s.North && p.Lon >= s.West && p.Lon <= s.East)
                << file << " shape " << i << " point " << k << " outside its box";
        }
    }
}

} // namespace

TEST(WorldFiles, PolygonFileLoadsWithSaneBoxesAndRealPlaces) {
    const auto& src = RegionSources();
    LoadWorldPolygons(testsupport::ShapeFile(src.polygons));
    ASSERT_EQ(WorldPolygonCount + 1, static_cast<int32_t>(src.polygons.size())) << "every shape loaded";
    ASSERT_GT(WorldPolygonCount, 1000) << "the medium-resolution land set";
    ExpectSaneBoxes("worldpolygon.bin", WorldPolygonCount, WorldPolygonTable);

    int polar = 0, water = 0;
    for (int32_t i = 0; i <= WorldPolygonCount; ++i) {
        const ShapeRecord& s = WorldPolygonTable[i];
        EXPECT_NE(s.Colour, kWorldPolygonEndMarker) << "shape " << i << " would end the file early";
        if (s.Colour == 15970) {
            ++polar;
            EXPECT_EQ(s.South, -90.0f) << "the Antarctic shape is closed along the pole";
            EXPECT_NE(s.Kind, 1);
        }
        water += s.Kind == 1;
    }
    EXPECT_EQ(polar, 1);
    EXPECT_GT(water, 0) << "inland water such as the Caspian Sea";

    const struct {
        const char* name;
        float lat, lon;
        char surface;
    } places[] = {
        {"Frankfurt", 50.03f, 8.57f, 'L'},  {"Denver", 39.86f, -104.67f, 'L'},
        {"Sydney", -33.87f, 151.0f, 'L'},   {"Antarctic interior", -85.0f, 30.0f, 'L'},
        {"Fiji", -17.8f, 178.0f, 'L'},      {"Chukotka, west of the antimeridian", 66.5f, -175.0f, 'L'},
        {"North Sea", 55.0f, 3.0f, '-'},    {"mid-Atlantic", 30.0f, -40.0f, '-'},
        {"Caspian Sea", 42.0f, 50.5f, 'W'},
    };
    for (const auto& p : places)
        EXPECT_EQ(SurfaceAt(p.lat, p.lon), p.surface) << p.name;
}

TEST(WorldFiles, LineFileLoadsCoastlinesInTheCoastColour) {
    const auto& src = RegionSources();
    LoadWorldLines(testsupport::ShapeFile(src.lines));
    ASSERT_EQ(WorldLineCount + 1, static_cast<int32_t>(src.lines.size())) << "every line loaded";
    ASSERT_EQ(WorldLineCount, 600) << "the line table filled to its 601 shapes";
    ExpectSaneBoxes("worldline.bin", WorldLineCount, WorldLineTable);
    for (int32_t i = 0; i <= WorldLineCount; ++i) {
        EXPECT_NE(WorldLineTable[i].Kind, 1) << "line " << i << " would be drawn as a river";
        EXPECT_NE(WorldLineTable[i].Colour, kWorldLineEndMarker)
            << "line " << i << " would end the file early";
    }
}
