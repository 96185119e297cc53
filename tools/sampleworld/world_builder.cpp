// BuildWorld: everything of the sample world that is derived from its sources.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "tools/sampleworld/airport_builder.h"
#include "tools/sampleworld/geo.h"
#include "tools/sampleworld/names.h"
#include "tools/sampleworld/nav_builder.h"
#include "tools/sampleworld/world_model.h"

namespace sampleworld {

using namespace testsupport;

namespace {

struct AreaPlan {
    int bands;   // default scenery areas, split by longitude
    int perFile; // airports per compiled scenery file
    int perSubsection;
};

// Tiny: 1 band of 4-airport files. Region: 2 bands of 30. World: 12 bands of 61. Values outside
// the enum fall back to tiny.
AreaPlan areaPlanFor(WorldSize size) {
    switch (size) {
    case WorldSize::Tiny:
        return {1, 4, 0};
    case WorldSize::Region:
        return {2, 30, 0};
    case WorldSize::World:
        return {12, 61, 16};
    }
    return {1, 4, 0};
}

// Enough ILS idents for every hub and major airport of the real-geography worlds (the pool runs
// out silently, leaving the last airports without ILS); the tiny world keeps its small pool.
size_t ilsIdentCount(WorldSize size, const std::vector<AirportSite>& sites) {
    // Tiny: 8 sites give 20 idents. Otherwise it is 16 plus 8 per hub, 6 per major and 1 per
    // regional, so 4 hubs, 17 majors and 75 regionals give 225.
    if (size == WorldSize::Tiny) return std::min<size_t>(8000, sites.size() / 2 + 16);
    size_t wanted = 16;
    for (const auto& s : sites)
        wanted += s.cls == AirportClass::Hub        ? 8
                  : s.cls == AirportClass::Major    ? 6
                  : s.cls == AirportClass::Regional ? 1
                                                    : 0;
    return std::min<size_t>(9000, wanted); // DistinctCodes draws at most 70% of the 12 960 codes
}

// Zero-pads small values: 5 gives "05", or "005" via threeDigits, and 42 gives "042".
std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}
std::string threeDigits(int n) {
    return (n < 100 ? "0" : "") + twoDigits(n);
}

// Draws Q plus three letters or digits until a code is absent from used. Inserting it keeps later
// calls from drawing the same code.
std::string newIdent(Rng& rng, std::set<std::string>& used) {
    for (;;) {
        std::string id = "Q";
        for (int c = 0; c < 3; ++c)
            id += kLettersDigits[rng.below(kLettersDigits.size())];
        if (used.insert(id).second) return id;
    }
}

// Default scenery: longitude bands, each cut into files of neighbouring airports.
void partition(WorldModel& w, size_t defaultCount, const AreaPlan& plan) {
    // Only the first defaultCount airports, the source sites, are banded; airports appended later
    // stay out.
    double minLon = 1e9, maxLon = -1e9;
    for (size_t i = 0; i < defaultCount; ++i) {
        minLon = std::min(minLon, w.airports[i].site.lon);
        maxLon = std::max(maxLon, w.airports[i].site.lon);
    }
    std::vector<std::vector<size_t>> bands(static_cast<size_t>(plan.bands));
    for (size_t i = 0; i < defaultCount; ++i) {
        // Position within the longitude span as 0..1. The 1e-9 floor avoids dividing by zero when
        // all longitudes are equal. Example: 12 bands over -170..170, longitude 0 gives f 0.5 and
        // band 6; f 1 is clamped into the last band.
        double f = (w.airports[i].site.lon - minLon) / std::max(1e-9, maxLon - minLon);
        size_t b = std::min(static_cast<size_t>(f * plan.bands), bands.size() - 1);
        bands[b].push_back(i);
    }
    // The simulator's base area: no compiled airport files.
    w.areas.push_back({"Default Terrain", "Scenery\\World", 1, true, true, {}});
    // Band areas take layers 2, 3, ... above the base area's layer 1.
    int layer = 2;
    for (size_t b = 0; b < bands.size(); ++b) {
        auto& list = bands[b];
        // Sorts by 5-degree latitude row, then longitude, then ident. Each file thus holds
        // neighbouring airports, and the order is deterministic.
        std::sort(list.begin(), list.end(), [&](size_t x, size_t y) {
            const auto &a = w.airports[x].site, &c = w.airports[y].site;
            auto key = [](const AirportSite& s) {
                return std::make_pair(static_cast<int>(std::floor(s.lat / 5)), s.lon);
            };
            if (key(a) != key(c)) return key(a) < key(c);
            return a.ident < c.ident;
        });
        SceneryAreaModel area;
        std::string code = twoDigits(static_cast<int>(b) + 1);
        area.title = "Sample Airports " + code;
        area.local = "Scenery\\Ap" + code;
        area.layer = layer++;
        // Cuts the band into chunks of perFile indices into w.airports; band 1's second file is
        // ap01_002.bgl. A band without airports still becomes an area, with no files.
        for (size_t i = 0; i < list.size(); i += static_cast<size_t>(plan.perFile)) {
            SceneryFile f;
            f.name = "ap" + code + "_" + threeDigits(static_cast<int>(area.files.size()) + 1) + ".bgl";
            for (size_t k = i; k < list.size() && k < i + static_cast<size_t>(plan.perFile); ++k)
                f.airports.push_back(list[k]);
            area.files.push_back(std::move(f));
        }
        w.areas.push_back(std::move(area));
    }
}

// BuildWorld calls this before the disabled and add-on airports are appended, so none of the data
// below includes them.
void addOnlineAndMisc(WorldModel& w) {
    // Weather stations: every airport with a tower, ascending idents.
    for (const auto& a : w.airports)
        if (a.site.cls != AirportClass::Strip) w.wxStations.push_back({a.site.ident, a.site.lat, a.site.lon});
    // Sorted by ident, then reduced to one entry per ident.
    std::sort(w.wxStations.begin(), w.wxStations.end(),
              [](const WxStation& x, const WxStation& y) { return x.ident < y.ident; });
    w.wxStations.erase(std::unique(w.wxStations.begin(), w.wxStations.end(),
                                   [](const WxStation& x, const WxStation& y) { return x.ident == y.ident; }),
                       w.wxStations.end());

    // Online sectors: one per country over its airports, both networks.
    std::vector<std::string> countries;
    // Countries in order of first appearance, cut to the first 500.
    for (const auto& a : w.airports)
        if (std::find(countries.begin(), countries.end(), a.site.country) == countries.end())
            countries.push_back(a.site.country);
    if (countries.size() > 500) countries.resize(500);
    for (size_t c = 0; c < countries.size(); ++c) {
        double s = 90, n = -90, west = 180, e = -180;
        for (const auto& a : w.airports)
            if (a.site.country == countries[c]) {
                s = std::min(s, a.site.lat), n = std::max(n, a.site.lat);
                west = std::min(west, a.site.lon), e = std::max(e, a.site.lon);
            }
        // Box of the country's airports, widened by half a degree on each side.
        s -= 0.5, n += 0.5, west -= 0.5, e += 0.5;
        std::string code;
        // First two letters, upper-cased: Velmaria gives VE.
        for (char ch : countries[c])
            if (std::isalpha(static_cast<unsigned char>(ch)) && code.size() < 2)
                code += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        FirSector f;
        // Example: index 1 gives QVEBC. Every third sector has no f2, every fourth keeps its
        // default reference point, and the ring repeats its first corner.
        f.f1 = "Q" + code + std::string(1, kLetters[c % 26]) + "C";
        f.f2 = c % 3 == 0 ? "" : "NW";
        f.f3 = code;
        f.f4 = countries[c];
        f.f5 = "Center";
        if (c % 4 != 3) f.refLat = (s + n) / 2, f.refLon = (west + e) / 2;
        f.points = {{s, west}, {n, west}, {n, e}, {s, e}, {s, west}};
        w.ivaoSectors.push_back(f);
        // f8 is set after the IVAO copy was pushed. Only VATSIM sectors 1, 6, 11, ... with a
        // nonzero refLat get it, e.g. "#QVE".
        if (c % 5 == 1 && f.refLat) f.f8 = "#" + f.f1.substr(0, 3);
        w.vatsimSectors.push_back(f);
    }

    // User waypoints near the first airports.
    for (size_t k = 0; k < std::min<size_t>(w.airports.size(), 6); ++k) {
        const auto& a = w.airports[k].site;
        // Up to six waypoints USR01..USR06, each offset 7 from its airport at angle 45 k. Their
        // variation comes from the FS2004 grid.
        LatLon p = Offset({a.lat, a.lon}, 45.0 * static_cast<double>(k), 7);
        UserWaypointFileRecord u;
        u.ident = "USR" + twoDigits(static_cast<int>(k) + 1);
        u.name = "Sample point near " + a.name;
        u.lat = static_cast<float>(p.lat);
        u.lon = static_cast<float>(p.lon);
        u.magVar = static_cast<float>(GridMagVar(w.sources.magvar09, u.lat, u.lon));
        w.userWaypoints.push_back(u);
    }

    // Aircraft types: 14 so that the default selection (id 12) exists.
    static const char* const kTypes[] = {
        "Trainer 152",  "Tourer 172",   "Retract 201",     "Twin 58",        "Turboprop 350",
        "Commuter 19",  "Regional 72",  "Regional Jet 70", "Narrowbody 320", "Narrowbody 737",
        "Widebody 767", "Widebody 777", "Norvane Jet 100", "Bizjet 560"};
    for (int i = 0; i < 14; ++i) {
        AircraftEntry e;
        e.id = i;
        e.name = std::string("Sample ") + kTypes[i];
        // Indices 7 to 13 are jets, 0 to 6 are not. Index 8 gives maxWeight 60000, empty 36000 and
        // load 6000; index 2 gives 2900, 1740 and 290.
        const bool jet = i >= 7 && i != 13 ? true : i == 13;
        e.maxFuel = jet ? 5000 + 2500 * i : 150 + 100 * i;
        e.ceiling = jet ? 410 : 120 + 20 * i;
        e.maxWeight = jet ? 30000 + 15000 * (i - 6) : 1100 + 900 * i;
        e.emptyWeight = e.maxWeight * 6 / 10;
        e.load = e.maxWeight / 10;
        e.climbRate = jet ? 2500 : 700 + 100 * i;
        e.climbSpeed = jet ? 290 : 80 + 15 * i;
        e.descentRate = jet ? 2000 : 600 + 80 * i;
        e.descentSpeed = jet ? 300 : 100 + 15 * i;
        e.cruiseSpeed = jet ? 430 + 5 * i : 105 + 25 * i;
        e.cruiseFL = jet ? 350 : 45 + 15 * i;
        e.approachSpeed = jet ? 130 + 3 * i : 60 + 12 * i;
        e.minRunway = 0;
        e.maxRange = jet ? 2000 + 300 * i : 500 + 150 * i;
        w.aircraft.push_back(e);
    }

    // User map objects: a line and a filled area near the first airport.
    if (!w.airports.empty()) {
        const auto& a = w.airports[0].site;
        UserObject line{"L sample route", 2, 255, 128, 0, {}};
        // The line is four open points at 90-degree steps. The area's seven points at 60-degree
        // steps end where they start, closing it.
        for (int k = 0; k < 4; ++k) {
            LatLon p = Offset({a.lat, a.lon}, 90.0 * k, 20);
            line.points.push_back({p.lat, p.lon});
        }
        UserObject area{"FP sample training area", 1, 0, 128, 255, {}};
        for (int k = 0; k <= 6; ++k) {
            LatLon p = Offset(Offset({a.lat, a.lon}, 200, 25), 60.0 * k, 8);
            area.points.push_back({p.lat, p.lon});
        }
        w.userObjects = {line, area};
    }

    w.airacLines = {w.options.size == WorldSize::Tiny ? "Sample world (fictitious data)"
                                                      : "Sample world (real geography, made-up navaids)",
                    "Cycle 0000"};
    w.ivaoUrls = {"http://ivao-data-1.invalid/whazzup.txt", "http://ivao-data-2.invalid/whazzup.txt",
                  "http://ivao-data-3.invalid/whazzup/whazzup.txt"};
}

} // namespace

WorldModel BuildWorld(const WorldOptions& options, WorldSources sources) {
    WorldModel w;
    w.options = options;
    w.sources = std::move(sources);
    // Seeded differently from SyntheticSources. Each fork advances root, so the fork order must
    // stay fixed.
    Rng root(options.seed * 0x9E3779B97F4A7C15ull + 0x5A17);
    Rng airportRng = root.fork(1), sceneryRng = root.fork(2), navRng = root.fork(3);

    // Taken before anything is appended, so indices below it are the default airports.
    const size_t siteCount = w.sources.airports.size();
    std::vector<std::string> ilsIdents =
        DistinctCodes(airportRng, ilsIdentCount(options.size, w.sources.airports), "I",
                      {kDigits, kLettersDigits, kLettersDigits});
    // One model airport per source site, in source order, so index i < siteCount matches source
    // site i.
    for (const auto& site : w.sources.airports)
        w.airports.push_back(BuildAirport(site, airportRng, ilsIdents));

    AreaPlan plan = areaPlanFor(options.size);
    partition(w, siteCount, plan);
    // Navigation data hangs off the default airports only, so that every airport's procedures
    // stay in one run of the procedure files.
    BuildNavigation(w, NavCountsFor(options.size), navRng);
    addOnlineAndMisc(w);

    // An area that is switched off, holding an airport that must never be read.
    std::set<std::string> used;
    // Holds every ident in use so far. newIdent adds its results, so the disabled strip and the
    // add-on field get two distinct new idents.
    for (const auto& a : w.airports)
        used.insert(a.site.ident);
    {
        // Copies the first source site as a strip with a fresh ident. Its area takes the next
        // layer, and its one file points at the airport just appended.
        AirportSite s = w.sources.airports.front();
        s.ident = newIdent(sceneryRng, used);
        s.name = "Disabled Strip";
        s.cls = AirportClass::Strip;
        w.airports.push_back(BuildAirport(s, sceneryRng, ilsIdents));
        SceneryAreaModel off{"Old Add-on (off)",
                             "Addon Scenery\\Old",
                             static_cast<int>(w.areas.size()) + 1,
                             false,
                             false,
                             {{"old_strip.bgl", {w.airports.size() - 1}}}};
        w.areas.push_back(std::move(off));
    }

    // The add-on area, highest layer: redefines the first two important airports and adds a new one.
    SceneryAreaModel addon{
        "Addon Scenery", "Addon Scenery", static_cast<int>(w.areas.size()) + 1, true, false, {}};
    // In the world size this area gets layer 15: base 1, bands 2-13, disabled area 14.
    SceneryFile addonFile{"addon_airports.bgl", {}};
    int overridden = 0;
    // Scans class values 3, 2, then 1 over the default airports in list order and stops after two
    // copies. Copies keep their ident, so they redefine the originals. They drop ILS, markers,
    // VORs and runway ILS links, take a renamed name child and a tower moved by 0.002 degrees.
    for (int cls = 3; cls >= 1 && overridden < 2; --cls)
        for (size_t i = 0; i < siteCount && overridden < 2; ++i) {
            if (static_cast<int>(w.airports[i].site.cls) != cls) continue;
            ModelAirport copy = w.airports[i];
            copy.ils.clear();
            copy.markers.clear();
            copy.vorStations.clear();
            copy.bgl.nameChild = copy.site.name + " (add-on)";
            copy.bgl.tower = {copy.site.lat + 0.002, copy.site.lon - 0.002};
            for (auto& r : copy.bgl.runways)
                r.primaryIls = r.secondaryIls = "";
            // Adds parkings 90-93, one every 0.001 degrees of latitude, 0.003 degrees east of the
            // site.
            for (int k = 0; k < 4; ++k) {
                BglParking p;
                p.nameCode = 11; // Dock
                p.type = 13;     // Service
                p.number = static_cast<uint16_t>(90 + k);
                p.radiusM = 12;
                p.position = {copy.site.lat + 0.001 * k, copy.site.lon + 0.003};
                copy.bgl.parkings.push_back(p);
            }
            w.airports.push_back(std::move(copy));
            addonFile.airports.push_back(w.airports.size() - 1);
            ++overridden;
        }
    {
        // A new regional airport, offset 12 from the first site at angle 135 and named after its
        // city.
        AirportSite s = w.sources.airports.front();
        s.ident = newIdent(sceneryRng, used);
        LatLon p = Offset({s.lat, s.lon}, 135, 12);
        s.lat = p.lat, s.lon = p.lon;
        s.name = s.city + " Add-on Field";
        s.cls = AirportClass::Regional;
        w.airports.push_back(BuildAirport(s, sceneryRng, ilsIdents));
        addonFile.airports.push_back(w.airports.size() - 1);
    }
    addon.files.push_back(std::move(addonFile));
    w.areas.push_back(std::move(addon));

    return w;
}

} // namespace sampleworld
