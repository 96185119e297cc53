// Made-up geography: land masses as wavy star-shaped outlines, airports inside them, lakes,
// rivers, and two smooth magnetic variation fields. Everything a real-data pass may replace.
#include <algorithm>
#include <cmath>

#include "tools/sampleworld/geo.h"
#include "tools/sampleworld/names.h"
#include "tools/sampleworld/world_model.h"

namespace sampleworld {

using testsupport::GeoF;
using testsupport::ShapeFileRecord;

namespace {

// One made-up land mass: an ellipse around centre, bent by radiusFactor. The three phases shift
// the waves, so masses with the same box still differ. Islands and lakes reuse it with weight 0
// and no region or countries.
struct Landmass {
    LatLon centre;
    double rLat, rLon; // half extents in degrees
    double weight;     // share of the airports
    double phase[3];
    std::string region;
    std::vector<std::string> countries;
};

// Outline radius factor by angle: between about 0.6 and 1.4.
double radiusFactor(const Landmass& m, double theta) {
    // The wave amplitudes add up to 0.39, so the factor stays within 1 ± 0.39.
    return 1.0 + 0.25 * std::sin(3 * theta + m.phase[0]) + 0.1 * std::sin(7 * theta + m.phase[1]) +
           0.04 * std::sin(13 * theta + m.phase[2]);
}

// Point at angle theta (0 is east, pi/2 north) and relative radius r, where r equal to
// radiusFactor lies on the outline. Example: centre (47, 8), rLat 1.5, rLon 2.2, theta 0, r 1
// gives (47, 10.2). Only the longitude is wrapped.
LatLon pointAt(const Landmass& m, double theta, double r) {
    return {m.centre.lat + m.rLat * r * std::sin(theta),
            WrapLon(m.centre.lon + m.rLon * r * std::cos(theta))};
}

// Samples points equal angles and then repeats the first point, so the record holds points + 1
// points, e.g. 65 for the tiny world. The calls below pass kind 0 for land and 1 for lakes.
ShapeFileRecord outline(const Landmass& m, int points, int number, uint8_t kind) {
    ShapeFileRecord s;
    s.number = number;
    s.kind = kind;
    for (int k = 0; k < points; ++k) {
        double theta = 2 * kPi * k / points;
        LatLon p = pointAt(m, theta, radiusFactor(m, theta));
        s.points.push_back({static_cast<float>(p.lat), static_cast<float>(p.lon)});
    }
    s.points.push_back(s.points.front()); // the map leaves out the last point and closes the outline itself
    testsupport::SetShapeBox(s);
    return s;
}

struct SizePlan {
    int airports;
    int outlinePoints;
    int islands;
    int lakes;
    int rivers;
};

SizePlan planFor(WorldSize size) {
    switch (size) {
    case WorldSize::Tiny:
        return {8, 64, 1, 1, 1};
    case WorldSize::Region:
        return {300, 720, 25, 12, 20};
    case WorldSize::World:
        return {24370, 3000, 1400, 300, 420};
    }
    return {8, 64, 1, 1, 1};
}

// Builds one mass per box (lat, lon, half extents, airport weight); the nine world weights add up
// to 1. Phases come from rng and names from names, interleaved in box order, so reordering the
// boxes changes every later draw.
std::vector<Landmass> landmasses(WorldSize size, Rng& rng, NameMaker& names) {
    struct Box {
        double lat, lon, rLat, rLon, weight;
    };
    std::vector<Box> boxes;
    if (size == WorldSize::Tiny)
        boxes = {{47.0, 8.0, 1.5, 2.2, 1}};
    else if (size == WorldSize::Region)
        boxes = {{48.5, 10.0, 6.5, 10.0, 1}};
    else
        boxes = {{45, -100, 17, 30, 0.36}, {-15, -60, 20, 14, 0.09}, {50, 15, 11, 20, 0.2},
                 {5, 20, 22, 17, 0.07},    {50, 95, 15, 38, 0.12},   {-25, 135, 11, 17, 0.06},
                 {22, 80, 9, 10, 0.06},    {64, -40, 7, 12, 0.02},   {36, 138, 6, 5, 0.02}};
    std::vector<Landmass> out;
    for (const auto& b : boxes) {
        Landmass m{{b.lat, b.lon}, b.rLat, b.rLon, b.weight, {}, names.word(2, 3), {}};
        for (double& p : m.phase)
            p = rng.uniform(0, 2 * kPi);
        int countries = size == WorldSize::Tiny ? 2 : size == WorldSize::Region ? 5 : 8;
        for (int c = 0; c < countries; ++c)
            m.countries.push_back(names.word(2, 3) + (rng.chance(0.5) ? "ia" : "land"));
        out.push_back(std::move(m));
    }
    return out;
}

// Airport class by rank in a shuffled order: a few hubs, more majors, many strips.
AirportClass classForRank(size_t rank, size_t count) {
    // Up to eight airports, rank is below count and indexes the table directly.
    if (count <= 8) {
        static const AirportClass tiny[] = {
            AirportClass::Hub,   AirportClass::Major, AirportClass::Regional, AirportClass::Regional,
            AirportClass::Strip, AirportClass::Strip, AirportClass::Strip,    AirportClass::Strip};
        return tiny[rank];
    }
    // Example with 300 airports: ranks 0-3 are hubs (3/300 = 0.01), 4-20 majors (20/300 ≈ 0.067),
    // 21-95 regionals (95/300 ≈ 0.317), the rest strips.
    double f = static_cast<double>(rank) / static_cast<double>(count);
    if (f < 0.012) return AirportClass::Hub;
    if (f < 0.07) return AirportClass::Major;
    if (f < 0.32) return AirportClass::Regional;
    return AirportClass::Strip;
}

// Hubs take no draw; every other class uses one draw, which shifts all later draws of the stream.
const char* suffixFor(AirportClass c, Rng& rng) {
    switch (c) {
    case AirportClass::Hub:
        return "Intl";
    case AirportClass::Major:
        return rng.chance(0.5) ? "Intl" : "Airport";
    case AirportClass::Regional:
        return rng.chance(0.5) ? "Regional" : "Airport";
    case AirportClass::Strip:
        return rng.chance(0.5) ? "Field" : "Airstrip";
    }
    return "Field";
}

// Smooth made-up variation field in degrees; FSX's epoch drifts a little from FS2004's.
double variationDeg(double lat, double lon, bool fsx) {
    double v =
        16.0 * std::sin(Rad(lon + 70)) * std::cos(Rad(lat) * 0.8) + 0.18 * lat * std::sin(Rad(lon * 2 - 30));
    if (fsx) v += 0.9 * std::cos(Rad(lon + lat));
    // ±45 degrees scale to about ±8192 units, well inside int16.
    return std::clamp(v, -45.0, 45.0);
}

// Fills every cell, turning east longitudes 180..359 into -180..-1 for the field. lround rounds
// halves away from zero: 10 degrees gives 1820.4, stored as 1820.
testsupport::MagVarGrid grid(bool fsx) {
    testsupport::MagVarGrid g;
    for (int lonE = 0; lonE < testsupport::kMagVarColumns; ++lonE)
        for (int lat = -90; lat <= 90; ++lat) {
            double lon = lonE >= 180 ? lonE - 360 : lonE;
            g.at(lat, lonE) = static_cast<int16_t>(std::lround(variationDeg(lat, lon, fsx) * 182.04));
        }
    return g;
}

} // namespace

WorldSources SyntheticSources(const WorldOptions& options) {
    // Each fork advances root, so the three forks must stay in this order. Shapes, sites and names
    // draw from separate streams, so site draws never shift the coastline.
    Rng root(options.seed * 0x2545F4914F6CDD1Dull + 17);
    Rng shapeRng = root.fork(1), siteRng = root.fork(2), nameRng = root.fork(3);
    NameMaker names(nameRng.fork(1));
    SizePlan plan = planFor(options.size);
    WorldSources src;
    std::vector<Landmass> masses = landmasses(options.size, shapeRng, names);

    // Polygons: land masses first, then islands over them, lakes last (a later shape paints over).
    int number = 0;
    for (const auto& m : masses)
        src.polygons.push_back(outline(m, plan.outlinePoints, number++, 0));
    if (options.size == WorldSize::World) {
        // The southern polar land: its shape number is the one the map closes below the picture.
        ShapeFileRecord polar;
        // Fixed number, above the 1709 numbers the counter hands out in the world size (9 masses,
        // 1400 islands, 300 lakes).
        polar.number = 15970;
        polar.kind = 0;
        // 721 points from -180 to 180 in half-degree steps, a coast wavering 3 degrees around -70.
        // The two points at -90 run back along the pole, closing the ring below the map.
        for (int k = 0; k <= 720; ++k) {
            double lon = -180.0 + k * 0.5;
            polar.points.push_back(
                {static_cast<float>(-70.0 + 3.0 * std::sin(Rad(lon * 5))), static_cast<float>(lon)});
        }
        polar.points.push_back({-90.0f, 180.0f});
        polar.points.push_back({-90.0f, -180.0f});
        polar.points.push_back(polar.points.front());
        testsupport::SetShapeBox(polar);
        src.polygons.push_back(std::move(polar));
    }
    for (int i = 0; i < plan.islands; ++i) {
        const Landmass& near = masses[shapeRng.below(masses.size())];
        double theta = shapeRng.uniform(0, 2 * kPi);
        // Islands sit just outside a random mass, at 1.05 to 1.35 times its outline radius.
        LatLon c = pointAt(near, theta, radiusFactor(near, theta) * shapeRng.uniform(1.05, 1.35));
        Landmass isle{c, shapeRng.uniform(0.1, 0.8), shapeRng.uniform(0.1, 1.0), 0, {}, {}, {}};
        for (double& p : isle.phase)
            p = shapeRng.uniform(0, 2 * kPi);
        src.polygons.push_back(outline(isle, shapeRng.range(16, 48), number++, 0));
    }
    for (int i = 0; i < plan.lakes; ++i) {
        const Landmass& in = masses[shapeRng.below(masses.size())];
        double theta = shapeRng.uniform(0, 2 * kPi);
        // Lakes sit inside, at 0.1 to 0.7 of the outline radius, and are added last so they paint
        // over land.
        LatLon c = pointAt(in, theta, radiusFactor(in, theta) * shapeRng.uniform(0.1, 0.7));
        Landmass lake{c, shapeRng.uniform(0.05, 0.4), shapeRng.uniform(0.05, 0.5), 0, {}, {}, {}};
        for (double& p : lake.phase)
            p = shapeRng.uniform(0, 2 * kPi);
        src.polygons.push_back(outline(lake, shapeRng.range(12, 32), number++, 1));
    }

    // Lines: rivers (kind 1) wandering from inland towards the coast.
    for (int i = 0; i < plan.rivers; ++i) {
        const Landmass& in = masses[shapeRng.below(masses.size())];
        double theta = shapeRng.uniform(0, 2 * kPi);
        double r = shapeRng.uniform(0.05, 0.4);
        ShapeFileRecord river;
        river.number = 16000 + i;
        // Every tenth river (i = 9, 19, ...) gets kind 0. River numbers start at 16000, above the
        // polar 15970.
        river.kind = i % 10 == 9 ? 0 : 1;
        int n = shapeRng.range(8, 60);
        for (int k = 0; k < n; ++k) {
            LatLon p = pointAt(in, theta, r * radiusFactor(in, theta));
            river.points.push_back({static_cast<float>(p.lat), static_cast<float>(p.lon)});
            // Each step moves out by 0.9 / n and turns up to 0.04 rad. Starting at 0.4 with n =
            // 10, the last point lands at 1.21, past the outline.
            r += 0.9 / n;
            theta += shapeRng.uniform(-0.04, 0.04);
        }
        testsupport::SetShapeBox(river);
        src.lines.push_back(std::move(river));
    }

    // Airport sites inside the land masses.
    std::vector<double> cumulative;
    double total = 0;
    for (const auto& m : masses)
        cumulative.push_back(total += m.weight);
    std::vector<std::string> idents = DistinctCodes(siteRng, static_cast<size_t>(plan.airports), "Q",
                                                    {kLettersDigits, kLettersDigits, kLettersDigits});
    std::vector<size_t> rank(static_cast<size_t>(plan.airports));
    for (size_t i = 0; i < rank.size(); ++i)
        rank[i] = i;
    // The shuffled ranks make a site's class independent of its list position and ident.
    siteRng.shuffle(rank);
    std::string city;
    for (int i = 0; i < plan.airports; ++i) {
        double pick = siteRng.uniform(0, total);
        size_t mi = static_cast<size_t>(std::lower_bound(cumulative.begin(), cumulative.end(), pick) -
                                        cumulative.begin());
        const Landmass& m = masses[std::min(mi, masses.size() - 1)];
        double theta = siteRng.uniform(0, 2 * kPi);
        // The square root spreads sites evenly over the area instead of crowding the centre. r
        // stays below 0.9.
        double r = std::sqrt(siteRng.unit()) * 0.9;
        LatLon p = pointAt(m, theta, r * radiusFactor(m, theta));

        AirportSite s;
        s.ident = idents[static_cast<size_t>(i)];
        s.cls = classForRank(rank[static_cast<size_t>(i)], static_cast<size_t>(plan.airports));
        s.lat = p.lat;
        s.lon = p.lon;
        s.region = m.region;
        // With 8 countries, theta = pi gives sector 4.
        size_t sector =
            static_cast<size_t>(std::floor(theta / (2 * kPi) * static_cast<double>(m.countries.size())));
        s.country = m.countries[std::min(sector, m.countries.size() - 1)];
        // States: rings of the land mass; the innermost ring has none (a blank state name).
        int ring = static_cast<int>(r * 4);
        s.state = ring == 0 ? ""
                            : s.country.substr(0, 3) + " " + std::string(1, static_cast<char>('A' + ring)) +
                                  "-" + std::to_string(sector + 1);
        // The first airport always takes a new name without a chance draw. After that, 15 % of
        // airports reuse the previous city.
        if (city.empty() || !siteRng.chance(0.15)) city = names.word(2, 3); // some cities have two airports
        s.city = city;
        s.name = city + " " + suffixFor(s.cls, siteRng);
        // Height grows with the square of the distance inward. At r = 0 it is 20 plus 3500 times a
        // 0.1..1.0 factor; at r = 0.9 it is only about 24-55 ft. Noise of 0-300 ft comes on top.
        double inland = 1.0 - r;
        s.elevationFt = static_cast<int>(std::lround(
            20 + 3500 * inland * inland * (0.55 + 0.45 * std::sin(p.lat * 0.7) * std::cos(p.lon * 0.5)) +
            siteRng.uniform(0, 300)));
        src.airports.push_back(std::move(s));
    }

    src.magvar09 = grid(false);
    src.magvar10 = grid(true);
    return src;
}

double GridMagVar(const testsupport::MagVarGrid& g, double lat, double lon) {
    int la = static_cast<int>(std::floor(lat));
    int lo = static_cast<int>(std::floor(lon));
    if (lo < 0) lo += 360;
    la = std::clamp(la, -90, 90);
    lo = std::clamp(lo, 0, 359);
    return g.at(la, lo) / 182.04;
}

} // namespace sampleworld
