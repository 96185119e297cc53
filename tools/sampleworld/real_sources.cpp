// Real geography for the sample world: Natural Earth land and coastlines, the World Magnetic
// Model's grids and OurAirports airports, through realworld.h. Region takes the airports of one
// area; World takes every airport of the list and tops it up with generated ones on land near
// them, to the full-world count.
#include <algorithm>
#include <cmath>

#include "realworld.h"
#include "tools/sampleworld/geo.h"
#include "tools/sampleworld/names.h"
#include "tools/sampleworld/world_model.h"

namespace sampleworld {

using testsupport::ShapeFileRecord;

namespace {

// Central Europe from the Channel to Poland: about 400 medium and large airports.
constexpr double kRegionSouth = 44.0, kRegionNorth = 56.0, kRegionWest = -5.0, kRegionEast = 20.0;
constexpr size_t kWorldAirports = 24370;
// The map closes this polygon below its picture; the other shapes keep their table index.
constexpr int32_t kSouthPolarShapeNumber = 15970;
constexpr uint8_t kWaterKind = 1;

std::string continentName(const std::string& code) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"EU", "Europe"}, {"NA", "North America"}, {"SA", "South America"}, {"AF", "Africa"},
        {"AS", "Asia"},   {"OC", "Oceania"},       {"AN", "Antarctica"}};
    for (const auto& [c, name] : kNames)
        if (code == c) return name;
    return "Other";
}

ShapeFileRecord shapeRecord(const realworld::Shape& s, int32_t number, uint8_t kind) {
    ShapeFileRecord r;
    r.number = number;
    r.kind = kind;
    r.points.reserve(s.points.size());
    for (const auto& [lat, lon] : s.points)
        r.points.push_back({lat, lon});
    r.north = s.north, r.south = s.south, r.east = s.east, r.west = s.west;
    return r;
}

testsupport::MagVarGrid gridFor(double year) {
    testsupport::MagVarGrid g;
    g.cells = realworld::MagVarGrid(year);
    return g;
}

AirportSite siteOf(const realworld::RealAirport& a, Rng& rng) {
    AirportSite s;
    s.ident = a.ident;
    s.name = a.name;
    // Frequency and ILS names lead with the city; a few airports have none in the list.
    s.city = a.city.empty() ? a.name : a.city;
    s.state = a.region;
    s.country = a.country;
    s.region = continentName(a.continent);
    s.lat = a.lat;
    s.lon = a.lon;
    s.elevationFt = a.elevationFt;
    // The list has no traffic figures: large airports are hubs, medium ones mostly regional.
    double pick = rng.unit();
    s.cls = a.large      ? AirportClass::Hub
            : pick < 0.2 ? AirportClass::Major
            : pick < 0.9 ? AirportClass::Regional
                         : AirportClass::Strip;
    return s;
}

// Land test on the coarse outlines: inside a land shape and not inside a water shape.
class LandMask {
  public:
    explicit LandMask(std::vector<realworld::Shape> shapes) : shapes_(std::move(shapes)) {}

    bool onLand(double lat, double lon) const {
        bool land = false;
        for (const auto& s : shapes_) {
            if (lat < s.south || lat > s.north || lon < s.west || lon > s.east) continue;
            if (!inside(s, lat, lon)) continue;
            if (s.water) return false;
            land = true;
        }
        return land;
    }

  private:
    static bool inside(const realworld::Shape& s, double lat, double lon) {
        bool in = false;
        const auto& p = s.points;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            double yi = p[i].first, xi = p[i].second, yj = p[j].first, xj = p[j].second;
            if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    }

    std::vector<realworld::Shape> shapes_;
};

const char* toppedUpSuffix(AirportClass c, Rng& rng) {
    if (c == AirportClass::Regional) return rng.chance(0.5) ? "Regional" : "Airport";
    return rng.chance(0.5) ? "Field" : "Airstrip";
}

// Generated airports on land within reach of real ones, sharing their country and state.
void topUp(WorldSources& src, size_t target, Rng& rng) {
    if (src.airports.size() >= target) return;
    const size_t realCount = src.airports.size();
    LandMask land(realworld::LoadLandPolygons(realworld::Resolution::Coarse));
    Rng nameRng = rng.fork(1);
    NameMaker names(nameRng.fork(1));
    std::vector<std::string> idents =
        DistinctCodes(rng, target - realCount, "Q", {kLettersDigits, kLettersDigits, kLettersDigits});
    for (size_t i = 0; src.airports.size() < target; ++i) {
        const AirportSite anchor = src.airports[rng.below(realCount)];
        LatLon p{anchor.lat, anchor.lon};
        // Small islands may have no land in reach: after a few tries the field goes close by.
        for (int attempt = 0; attempt < 12; ++attempt) {
            LatLon q = Offset({anchor.lat, anchor.lon}, rng.uniform(0, 360),
                              attempt < 8 ? rng.uniform(10, 120) : rng.uniform(3, 12));
            if (land.onLand(q.lat, q.lon) || attempt == 11) {
                p = q;
                break;
            }
        }
        AirportSite s;
        s.ident = idents[i];
        s.cls = rng.chance(0.7) ? AirportClass::Strip : AirportClass::Regional;
        s.city = names.word(2, 3);
        s.name = s.city + " " + toppedUpSuffix(s.cls, rng);
        s.state = anchor.state;
        s.country = anchor.country;
        s.region = anchor.region;
        s.lat = p.lat;
        s.lon = p.lon;
        s.elevationFt = std::max(0, anchor.elevationFt + rng.range(-300, 600));
        src.airports.push_back(std::move(s));
    }
}

} // namespace

WorldSources RealSources(const WorldOptions& options) {
    Rng root(options.seed * 0x2545F4914F6CDD1Dull + 29);
    Rng classRng = root.fork(1), topUpRng = root.fork(2);
    WorldSources src;

    std::vector<realworld::Shape> land = realworld::LoadLandPolygons(realworld::Resolution::Medium);
    for (size_t i = 0; i < land.size(); ++i) {
        const auto& s = land[i];
        src.polygons.push_back(shapeRecord(s, s.southPolar ? kSouthPolarShapeNumber : static_cast<int32_t>(i),
                                           s.water ? kWaterKind : 0));
    }
    // The line file holds rivers on the map (kind 1); coastlines in the coast colour stand in.
    std::vector<realworld::Shape> coast = realworld::LoadCoastlines(realworld::Resolution::Medium);
    for (size_t i = 0; i < coast.size(); ++i)
        src.lines.push_back(shapeRecord(coast[i], static_cast<int32_t>(i), 0));

    for (const auto& a : realworld::LoadRealAirports()) {
        if (options.size == WorldSize::Region &&
            (a.lat < kRegionSouth || a.lat > kRegionNorth || a.lon < kRegionWest || a.lon > kRegionEast))
            continue;
        src.airports.push_back(siteOf(a, classRng));
    }
    if (options.size == WorldSize::World) topUp(src, kWorldAirports, topUpRng);

    src.magvar09 = gridFor(realworld::kMagVarYearFs2004);
    src.magvar10 = gridFor(realworld::kMagVarYearFsx);
    return src;
}

WorldSources SourcesFor(const WorldOptions& options) {
    return options.size == WorldSize::Tiny ? SyntheticSources(options) : RealSources(options);
}

} // namespace sampleworld
