// Real-world geography for the sample world: land and coastlines (Natural Earth), magnetic
// variation (World Magnetic Model) and airports (OurAirports), read from the compact files in
// tools/sampleworld/data that convert/convert.js made once from their npm packages.
// Called by the sample-world generator; plain C++, no Qt and no project library.
// Every loader throws std::runtime_error naming the file when a data file is missing or
// malformed: the generator has no sensible fallback for a broken checkout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace realworld {

// The data folder compiled in by realworld.cmake (NVX_SAMPLEWORLD_DATA_DIR).
std::string DefaultDataDir();

// ---- Airports ----------------------------------------------------------------------------

// One airport. Texts are Windows-1252 bytes, as the product's files hold them; city, region
// or country may be empty.
struct RealAirport {
    std::string ident;       // four letters, ICAO-like, unique
    std::string name;        // "London Heathrow Airport"
    std::string city;        // "London"
    std::string country;     // "United Kingdom"
    std::string countryCode; // ISO 3166-1, "GB"
    std::string region;      // "England"
    std::string regionCode;  // ISO 3166-2, "GB-ENG"
    std::string continent;   // "EU", "NA", "SA", "AF", "AS", "OC", "AN"
    double lat = 0;          // degrees, north positive
    double lon = 0;          // degrees, east positive, -180..180
    int elevationFt = 0;     // 0 where the source gives none
    bool large = false;      // large airport; the rest are medium ones (the source has no small ones)
};

// All airports of data/airports.txt (about 5000: every medium and large airport with an
// ICAO-like ident), sorted by ident.
std::vector<RealAirport> LoadRealAirports(const std::string& dataDir = DefaultDataDir());

// ---- Land and coastlines -----------------------------------------------------------------

// Limits of the world shape tables and of the map's point buffer for one shape.
inline constexpr size_t kMaxWorldPolygons = 15201; // table indices 0..15200
inline constexpr size_t kMaxWorldLines = 601;      // table indices 0..600
inline constexpr size_t kMaxShapePoints = 15401;   // points per shape the map can draw

// Shapes keep their longitudes within +-kShapeEdgeLon: the map folds longitudes around the
// antipode of its centre, where 180 and -180 are one meridian and a point exactly on it may
// land on the far side from its neighbours; a point just inside keeps its side.
inline constexpr double kShapeEdgeLon = 179.9999;

enum class Resolution {
    Coarse, // Natural Earth 1:110m: ~130 polygons, ~5 000 points
    Medium, // Natural Earth 1:50m: ~1 400 polygons, ~61 000 points
};

// One shape, ready for a world shape file record.
struct Shape {
    std::vector<std::pair<float, float>> points;    // latitude, longitude in degrees
    float north = 0, east = 0, south = 0, west = 0; // box of the points (largest lat, largest
                                                    // lon, smallest lat, smallest lon)
    bool water = false;      // polygons: inland water (a hole of the land, e.g. the Caspian Sea),
                             // to be drawn after the land with kind 1
    bool southPolar = false; // polygons: the Antarctic land closed along latitude -90; exactly
                             // one shape has it, the one the map's polar handling is meant for
};

// Land as closed polygons (last point = first point, since the map passes all but the last
// point and lets the polygon close itself). Land shapes come first in source order, inland
// water shapes after them. Every longitude lies within +-kShapeEdgeLon: a ring that crosses
// the antimeridian is cut there into one shape per side, and the Antarctic ring, which
// circles the pole, is closed along latitude -90. At most kMaxWorldPolygons shapes of at most
// kMaxShapePoints points each.
std::vector<Shape> LoadLandPolygons(Resolution resolution, const std::string& dataDir = DefaultDataDir());

// Coastlines as open polylines: the outlines of the land and of the inland water, broken at
// the antimeridian and without the artificial edges along it or along the pole. Lines longer
// than kMaxShapePoints are split into pieces that share their end points. When there are more
// than maxShapes pieces the ones with the fewest points (the smallest islands) are dropped;
// the others keep their order. water is false and southPolar false for every line.
std::vector<Shape> LoadCoastlines(Resolution resolution, size_t maxShapes = kMaxWorldLines,
                                  const std::string& dataDir = DefaultDataDir());

// The processing behind both loaders, for one ring of the source (closed: last point =
// first point; longitudes -180..180 with the jumps of a ring that crosses the antimeridian).
// isHole marks inland water. Exposed for tests.
std::vector<Shape> RingToPolygons(const std::vector<std::pair<double, double>>& ring, bool isHole);
std::vector<Shape> RingToLines(const std::vector<std::pair<double, double>>& ring);

// ---- Magnetic variation ------------------------------------------------------------------

// One World Magnetic Model (degree 12 spherical harmonics with linear secular change).
class MagneticModel {
  public:
    // Reads a coefficient file of data/ (wmm2015.cof, wmm2020.cof, wmm2025.cof).
    static MagneticModel Load(const std::string& path);

    // Declination (magnetic variation) in degrees, east positive, -180..180, at a geodetic
    // (WGS 84) position and height above the ellipsoid, at a decimal year (2025.5 = the middle
    // of 2025). Latitudes beyond +-89.9999 are taken at +-89.9999, where the declination
    // still follows the meridian of lonDeg. Outside the model's five years the secular change
    // is extrapolated linearly.
    double Declination(double latDeg, double lonDeg, double altKm, double decimalYear) const;

    double epoch() const { return epoch_; }
    const std::string& name() const { return name_; }

  private:
    static constexpr int kDegree = 12;
    double epoch_ = 0;
    std::string name_;
    // Schmidt semi-normalised Gauss coefficients (nT) and their change per year, [n][m].
    double g_[kDegree + 1][kDegree + 1] = {};
    double h_[kDegree + 1][kDegree + 1] = {};
    double gDot_[kDegree + 1][kDegree + 1] = {};
    double hDot_[kDegree + 1][kDegree + 1] = {};
};

// The model for a decimal year: the latest of WMM2015, WMM2020, WMM2025 whose epoch is not
// after the year, or WMM2015 for earlier years.
MagneticModel ModelForYear(double decimalYear, const std::string& dataDir = DefaultDataDir());

// ModelForYear(decimalYear).Declination(...): one-off lookups; reads the coefficients each call.
double WmmDeclination(double latDeg, double lonDeg, double altKm, double decimalYear,
                      const std::string& dataDir = DefaultDataDir());

// The magnetic variation grid files: 360 x 181 whole-degree cells, each the declination at sea
// level times 182.04, rounded to the nearest integer (halves away from zero), as a signed
// 16-bit value. Cell order: longitude-major, east longitude 0..359, and within a longitude
// latitude -90..90, i.e. cell index 181 * lon + (lat + 90).
inline constexpr size_t kMagVarCells = 360 * 181;                // 65 160
inline constexpr size_t kMagVarFileBytes = 8 + 2 * kMagVarCells; // 130 328
inline constexpr double kMagVarUnitsPerDegree = 182.04;

// Epochs chosen for the two simulators' grids: an older one for FS2004 (magvar09.swf) and a
// current one for FSX (magvar10.swf).
inline constexpr double kMagVarYearFs2004 = 2015.0;
inline constexpr double kMagVarYearFsx = 2025.0;

std::vector<int16_t> MagVarGrid(double decimalYear, const std::string& dataDir = DefaultDataDir());

// The whole grid file: an 8-byte header of zeros (never read) and the cells of MagVarGrid,
// little-endian; kMagVarFileBytes bytes.
std::vector<uint8_t> MagVarGridFile(double decimalYear, const std::string& dataDir = DefaultDataDir());

} // namespace realworld
