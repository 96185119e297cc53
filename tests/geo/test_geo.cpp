// Real-world geography of the sample world: the magnetic model against the model's published
// test values, the grid file layout, the airport list and the land shapes read from the
// committed data files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "realworld.h"

using namespace realworld;

namespace {

// ---- Magnetic model ------------------------------------------------------------------------

struct WmmCase {
    // Printed with any failure, so the failing case can be told apart from the others.
    const char* name;
    // year is fractional, so 2.5 years after an epoch is written 2017.5; altKm is the height in
    // kilometres; lat and lon are in degrees with south and west negative; declination is the
    // expected result in degrees.
    double year, altKm, lat, lon, declination;
};

// Test values published with WMM2015, WMM2020 and WMM2025 (as shipped in the geomagnetism
// package's test table); they give the declination to 0.01 degree.
const WmmCase kWmmCases[] = {
    {"WMM2015 80N 0E sea level", 2015.0, 0, 80, 0, -3.85},
    {"WMM2015 80S 240E at 100 km", 2015.0, 100, -80, 240, 69.22},
    {"WMM2015 equator 120E 2.5 years on", 2017.5, 0, 0, 120, 0.32},
    {"WMM2020 89N 121W near the pole", 2020.0, 28, 89, -121, -112.41},
    {"WMM2020 43N 93E", 2020.0, 65, 43, 93, 0.71},
    {"WMM2020 13S 59W 2.5 years on", 2022.5, 0, -13, -59, -16.65},
    {"WMM2020 87S 38E 2.5 years on", 2022.5, 72, -87, 38, -64.66},
    {"WMM2025 89N 121W near the pole", 2025.0, 28, 89, -121, -99.77},
    {"WMM2025 33S 109E", 2025.0, 51, -33, 109, -5.49},
    {"WMM2025 66N 178W 2.5 years on", 2027.5, 16, 66, -178, 0.37},
    {"WMM2025 72S 95E 2.5 years on", 2027.5, 73, -72, 95, -102.64},
};

TEST(Wmm, DeclinationMatchesPublishedTestValues) {
    // Every case runs even if an earlier one fails, and each is held to within 0.01 degree.
    for (const WmmCase& c : kWmmCases) {
        EXPECT_NEAR(WmmDeclination(c.lat, c.lon, c.altKm, c.year), c.declination, 0.01)
            << c.name << ": declination in degrees against the published value";
    }
}

TEST(Wmm, ShortCoefficientFileIsRefused) {
    std::string text;
    {
        std::ifstream in(DefaultDataDir() + "/wmm2025.cof");
        std::string line;
        // Keeps only the first 40 lines of the shipped coefficient file, so the copy has a valid
        // start but too few coefficients.
        for (int i = 0; i < 40 && std::getline(in, line); ++i)
            text += line + "\n";
    }
    auto path = std::filesystem::temp_directory_path() / "test_geo_short.cof";
    std::ofstream(path) << text;
    // Load throws std::runtime_error for the short file and, below, for a path that does not
    // exist.
    EXPECT_THROW(MagneticModel::Load(path.string()), std::runtime_error);
    std::filesystem::remove(path);
    EXPECT_THROW(MagneticModel::Load("/nonexistent/wmm.cof"), std::runtime_error);
}

int16_t CellAt(const std::vector<uint8_t>& file, int lat, int lon) {
    // There are 8 header bytes, then 2 bytes per cell, stored column by column: each longitude
    // column holds 181 latitudes from -90 to 90. For lat 90, lon 359: 8 + 2 × (181 × 359 + 180) =
    // 130326, the last cell, whose bytes end the 130328-byte file.
    size_t offset = 8 + 2 * (181 * size_t(lon) + size_t(lat + 90));
    // The low byte comes first, then the high byte shifted up; the result is read as signed, so
    // western values come out negative.
    return static_cast<int16_t>(file[offset] | (file[offset + 1] << 8));
}

TEST(MagVarGrid, FileHasTheGridLayoutAndValues) {
    std::vector<uint8_t> file = MagVarGridFile(kMagVarYearFsx);
    ASSERT_EQ(file.size(), kMagVarFileBytes);
    // 8 + 2 × 181 × 360 = 130328.
    ASSERT_EQ(kMagVarFileBytes, 130328u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(file[i], 0) << "header byte " << i;

    struct Cell {
        const char* name;
        int lat, lon; // east longitude 0..359
    };
    const Cell cells[] = {
        {"south pole, first cell", -90, 0},      {"north pole, last cell of the last column", 90, 359},
        {"London, column 359 (1W)", 51, 359},    {"New York, column 286 (74W)", 40, 286},
        {"Seattle, column 237 (123W)", 47, 237}, {"equator at 0E", 0, 0},
    };
    for (const Cell& c : cells) {
        // The expected cell is the sea-level declination for that epoch, times 182.04, rounded to
        // the nearest integer.
        double expected = std::round(WmmDeclination(c.lat, c.lon, 0, kMagVarYearFsx) * 182.04);
        EXPECT_EQ(CellAt(file, c.lat, c.lon), expected) << c.name;
    }
    // The sign convention: east positive. New York lies well west, Seattle well east.
    EXPECT_LT(CellAt(file, 40, 286) / 182.04, -10.0) << "New York variation in degrees";
    EXPECT_GT(CellAt(file, 47, 237) / 182.04, 14.0) << "Seattle variation in degrees";

    // MagVarGrid returns the cells without the header but in the same order, so index 181 × 286 +
    // 130 is lon 286, lat 40 (40 + 90): the New York cell again.
    std::vector<int16_t> older = MagVarGrid(kMagVarYearFs2004);
    ASSERT_EQ(older.size(), kMagVarCells);
    EXPECT_NE(older[181 * 286 + 130], CellAt(file, 40, 286)) << "the two epochs give different grids";
}

// ---- Airports ------------------------------------------------------------------------------

TEST(Airports, LoadWithRealPositionsAndNames) {
    std::vector<RealAirport> airports = LoadRealAirports();
    ASSERT_GT(airports.size(), 4000u);
    ASSERT_LT(airports.size(), 6000u);
    // insert returns false as its second member when the ident was already in the set, which fails
    // the check below.
    std::set<std::string> idents;
    size_t large = 0;
    for (const RealAirport& a : airports) {
        EXPECT_EQ(a.ident.size(), 4u) << a.ident;
        EXPECT_TRUE(idents.insert(a.ident).second) << "ident twice: " << a.ident;
        EXPECT_LE(std::fabs(a.lat), 90.0) << a.ident;
        EXPECT_LE(std::fabs(a.lon), 180.0) << a.ident;
        EXPECT_FALSE(a.name.empty()) << a.ident;
        // large is a bool, so each large airport adds 1.
        large += a.large;
    }
    EXPECT_GT(large, 400u);
    // This sorting by ident is what lets find below use a binary search.
    EXPECT_TRUE(std::is_sorted(airports.begin(), airports.end(),
                               [](const RealAirport& x, const RealAirport& y) { return x.ident < y.ident; }));

    auto find = [&](const char* ident) {
        auto it = std::lower_bound(airports.begin(), airports.end(), std::string(ident),
                                   [](const RealAirport& a, const std::string& id) { return a.ident < id; });
        // lower_bound gives the first ident not below the key; only an exact match counts, and
        // anything else gives nullptr.
        return it != airports.end() && it->ident == ident ? &*it : nullptr;
    };
    const RealAirport* egll = find("EGLL");
    ASSERT_NE(egll, nullptr);
    EXPECT_NEAR(egll->lat, 51.47, 0.01);
    EXPECT_NEAR(egll->lon, -0.46, 0.01);
    EXPECT_EQ(egll->elevationFt, 83);
    EXPECT_TRUE(egll->large);
    EXPECT_EQ(egll->country, "United Kingdom");
    EXPECT_EQ(egll->countryCode, "GB");
    // Texts come as Windows-1252 bytes: the I with circumflex is the single byte 0xCE.
    const RealAirport* lfpg = find("LFPG");
    ASSERT_NE(lfpg, nullptr);
    EXPECT_EQ(lfpg->region, "\xCE"
                            "le-de-France");
}

TEST(Airports, MissingDataFolderThrows) {
    EXPECT_THROW(LoadRealAirports("/nonexistent"), std::runtime_error);
}

// ---- Shapes --------------------------------------------------------------------------------

using Ring = std::vector<std::pair<double, double>>;

const float kEdge = static_cast<float>(kShapeEdgeLon); // where cut shapes end, just inside 180

bool Contains(const Shape& s, float lat, float lon) {
    if (lat < s.south || lat > s.north || lon < s.west || lon > s.east) return false;
    bool inside = false;
    for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
        auto [yi, xi] = s.points[i];
        auto [yj, xj] = s.points[j];
        // Box test first, then even-odd ray casting, with y as latitude and x as longitude: every
        // edge that the eastward ray from the point crosses flips inside. Because j starts at the
        // last point, the closing edge is tested too. The straddle test also keeps flat edges (yi
        // == yj) away from the division.
        if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Box and range checks every shape must pass, and no edge may jump across the map.
void ExpectWellFormed(const Shape& s, const std::string& what) {
    ASSERT_GE(s.points.size(), 2u) << what;
    ASSERT_LE(s.points.size(), kMaxShapePoints) << what;
    // These start values lie outside any valid coordinate, so the first point sets all four.
    float north = -1000, south = 1000, east = -1000, west = 1000;
    for (size_t i = 0; i < s.points.size(); ++i) {
        auto [lat, lon] = s.points[i];
        // Longitudes stay just inside 180, where the map's fold would send them to the far side.
        ASSERT_TRUE(lat >= -90 && lat <= 90 && lon > -180 && lon < 180) << what << " point " << i;
        north = std::max(north, lat), south = std::min(south, lat);
        east = std::max(east, lon), west = std::min(west, lon);
        // Only the closing edge of the polar land runs across the map, along the pole.
        bool alongPole = i > 0 && std::fabs(lat) == 90.0f && s.points[i - 1].first == lat;
        if (i > 0 && !alongPole) {
            // A step of more than 180 degrees of longitude would be an edge crossing the
            // antimeridian, drawn across the whole map.
            ASSERT_LE(std::fabs(lon - s.points[i - 1].second), 180.0f) << what << " jumps at point " << i;
        }
    }
    // The stored box must equal the box of the points exactly, not just enclose it.
    EXPECT_EQ(s.north, north) << what;
    EXPECT_EQ(s.south, south) << what;
    EXPECT_EQ(s.east, east) << what;
    EXPECT_EQ(s.west, west) << what;
}

class Land : public ::testing::TestWithParam<Resolution> {};

TEST_P(Land, PolygonsFitTheTablesAndCoverTheRightPlaces) {
    std::vector<Shape> polygons = LoadLandPolygons(GetParam());
    ASSERT_GT(polygons.size(), 100u);
    ASSERT_LE(polygons.size(), kMaxWorldPolygons);
    size_t polar = 0, water = 0;
    bool waterSeen = false;
    for (size_t i = 0; i < polygons.size(); ++i) {
        const Shape& s = polygons[i];
        ExpectWellFormed(s, "polygon " + std::to_string(i));
        // A closed ring needs at least three corners plus the repeated first point.
        ASSERT_GE(s.points.size(), 4u);
        EXPECT_EQ(s.points.front(), s.points.back()) << "polygon " << i << " is closed";
        // Once a water polygon appears no land polygon may follow, so water is always painted over
        // land.
        EXPECT_FALSE(waterSeen && !s.water) << "land polygon " << i << " after water";
        waterSeen = waterSeen || s.water;
        water += s.water;
        // The single polygon that wraps the south pole spans the full width from -kEdge to kEdge
        // and reaches -90.
        if (s.southPolar) {
            ++polar;
            EXPECT_EQ(s.south, -90.0f);
            EXPECT_EQ(s.west, -kEdge);
            EXPECT_EQ(s.east, kEdge);
        }
    }
    EXPECT_EQ(polar, 1u);
    EXPECT_GE(water, 1u);

    struct Place {
        const char* name;
        float lat, lon;
        bool land;
    };
    const Place places[] = {
        {"London", 51.5f, -0.1f, true},
        {"Mid-Atlantic", 30, -40, false},
        {"Chukotka, east of 180", 66, -175, true},
        {"Siberia, west of 180", 66, 170, true},
        {"Fiji, Viti Levu", -17.8f, 178, true},
        {"Antarctica, near the pole", -88, 60, true},
        {"Caspian Sea", 42, 50.5f, false},
        {"Central Pacific", 0, -150, false},
    };
    for (const Place& p : places) {
        // Later shapes paint over earlier ones: the last shape holding the place decides.
        bool land = false;
        for (const Shape& s : polygons)
            if (Contains(s, p.lat, p.lon)) land = !s.water;
        EXPECT_EQ(land, p.land) << p.name;
    }
}

TEST_P(Land, CoastlinesFitTheLineTable) {
    std::vector<Shape> lines = LoadCoastlines(GetParam());
    ASSERT_GT(lines.size(), 100u);
    ASSERT_LE(lines.size(), kMaxWorldLines);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Shape& s = lines[i];
        ExpectWellFormed(s, "line " + std::to_string(i));
        // Staying above -90 means no coastline is drawn along the pole itself.
        EXPECT_GT(s.south, -90.0f) << "line " << i << " runs along the pole";
        for (size_t k = 1; k < s.points.size(); ++k) {
            // Two points in a row at the same ±kEdge longitude form an edge along the cut, which
            // is no real coast.
            bool alongCut =
                std::fabs(s.points[k].second) == kEdge && s.points[k].second == s.points[k - 1].second;
            ASSERT_FALSE(alongCut) << "line " << i << " runs along the antimeridian at point " << k;
        }
    }
    // The second argument caps the count; with more than 100 lines available, exactly 50 come
    // back.
    EXPECT_EQ(LoadCoastlines(GetParam(), 50).size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(BothResolutions, Land, ::testing::Values(Resolution::Coarse, Resolution::Medium),
                         [](const auto& info) {
                             // Gives the generated test names readable suffixes instead of
                             // parameter indexes.
                             return info.param == Resolution::Coarse ? "Coarse110m" : "Medium50m";
                         });

TEST(Rings, AntimeridianAndPoleHandling) {
    // The square runs from 170 to -170 across 180, so it is cut at both crossings.
    const Ring across = {{10, 170}, {10, -170}, {20, -170}, {20, 170}, {10, 170}};
    auto halves = RingToPolygons(across, /*isHole=*/false);
    ASSERT_EQ(halves.size(), 2u) << "a square across 180 gives one polygon per side";
    // The eastern half, from 170 to kEdge, comes first, then the western half from -kEdge to -170.
    EXPECT_EQ(halves[0].west, 170.0f);
    EXPECT_EQ(halves[0].east, kEdge);
    EXPECT_EQ(halves[1].west, -kEdge);
    EXPECT_EQ(halves[1].east, -170.0f);
    auto lines = RingToLines(across);
    ASSERT_EQ(lines.size(), 2u) << "the outline is broken at 180 on both edges";
    for (const Shape& s : lines)
        ExpectWellFormed(s, "line of the square");

    // A shape the source already cut at 180: its edge along the cut is no coast.
    const Ring cut = {{70, 178}, {70, 180}, {72, 180}, {72, 178}, {70, 178}};
    // The edge from (70,180) to (72,180) lies on the cut and is dropped, leaving one line of 4
    // points along the other three edges.
    auto cutLines = RingToLines(cut);
    ASSERT_EQ(cutLines.size(), 1u);
    EXPECT_EQ(cutLines[0].points.size(), 4u);
    ASSERT_EQ(RingToPolygons(cut, false).size(), 1u);

    // A ring around the south pole, crossing 180 once.
    const Ring polar = {{-70, -170}, {-75, -90}, {-70, 0}, {-72, 90}, {-70, 170}, {-70, -170}};
    // The ring crosses 180 only once, between 170 and -170, so it encloses the pole; it is closed
    // down to -90 and marked southPolar.
    auto cap = RingToPolygons(polar, false);
    ASSERT_EQ(cap.size(), 1u);
    EXPECT_TRUE(cap[0].southPolar);
    EXPECT_EQ(cap[0].south, -90.0f);
    EXPECT_EQ(cap[0].west, -kEdge);
    EXPECT_EQ(cap[0].east, kEdge);
    auto polarLines = RingToLines(polar);
    ASSERT_EQ(polarLines.size(), 1u) << "the coast around the pole, cut once at 180";
    // The line's lowest point is the ring's -75, since the closing edge along the pole is not part
    // of the coast.
    EXPECT_EQ(polarLines[0].south, -75.0f) << "no edge along the pole";
    EXPECT_EQ(polarLines[0].west, -kEdge);
    EXPECT_EQ(polarLines[0].east, kEdge);

    // The pole's own cap, carried as a hole in the source, is dropped.
    const Ring poleCap = {{-89.999, -180}, {-89.999, 90}, {-89.999, 0}, {-89.999, -90}, {-89.999, -180}};
    // All points lie at -89.999 and the ring is marked as a hole; both conversions return nothing
    // for it.
    EXPECT_TRUE(RingToPolygons(poleCap, true).empty());
    EXPECT_TRUE(RingToLines(poleCap).empty());
}

} // namespace
