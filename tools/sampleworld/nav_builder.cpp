/*
 * Builds every navigation table of the sample world from its airports, one step after another, all
 * drawing from the one rng. The order of steps and of draws decides the whole result for a seed,
 * so adding or moving a draw changes everything that comes after it. VORs come first; the first
 * intersections are placed on them, and their idents go into a `used` set that intersections and
 * fixes also fill. Airways are then linked through a PointIndex over intersection positions,
 * followed by fixes, airspaces, MSA cells, and SIDs and STARs for the larger airports, which
 * search the same indexes.
 */
#include "tools/sampleworld/nav_builder.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "tools/sampleworld/airway_network.h"
#include "tools/sampleworld/geo.h"
#include "tools/sampleworld/names.h"
#include "tools/sampleworld/point_index.h"

namespace sampleworld {

using namespace testsupport;

// The fields in order are VORs, NDBs, intersections, fixes, airspaces, victor airways, jet airways
// and the network switch. Tiny therefore has 3 victor and 2 jet chains of random intersections,
// and Region and World use the airway networks instead.
NavCounts NavCountsFor(WorldSize size) {
    switch (size) {
    case WorldSize::Tiny:
        return {4, 4, 14, 8, 4, 3, 2};
    case WorldSize::Region:
        // Intersections enough for airway networks that pass close to every large airport.
        return {70, 95, 2000, 1000, 140, 0, 0, true};
    case WorldSize::World:
        return {3500, 5000, 40000, 60000, 8000, 0, 0, true};
    }
    // A value outside the enum gets the Tiny counts.
    return {4, 4, 14, 8, 4, 3, 2};
}

namespace {

// nInt is capped at kMaxIntersections - 1 = 40000, so ids k + 1 run from 1 to 40000. World asks
// for exactly 40000.
constexpr size_t kMaxIntersections = 40001; // ids 0..40000
// Entry 0 of the intersection table is never an intersection (a route search from it would look
// like a success), so the file's ids start at 1: the intersection at index k has id k + 1.
constexpr int32_t kFirstIntersectionId = 1;
// Caps the airspace count nAir even when counts asks for more.
constexpr size_t kMaxAirspaces = 15001;

LatLon pos(const ModelAirport& a) {
    return {a.site.lat, a.site.lon};
}
float f32(double v) {
    return static_cast<float>(v);
}

// Takes the first two letters, uppercased, and pads with 'X' if there are fewer: "de" -> "DE",
// "1a" -> "AX", "" -> "XX".
std::string upper2(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && out.size() < 2)
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (out.size() < 2)
        out += 'X';
    return out;
}

// Clamps to 0..99999 and zero-pads to five digits: 3000 -> "03000", -20 -> "00000".
std::string pad5(int feet) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", std::clamp(feet, 0, 99999));
    return buf;
}

// Hz to MHz with two decimals, e.g. 118250000 -> "118.25". to_chars writes no terminator, so the
// string is built from the returned end pointer.
std::string mhzText(int32_t hz) {
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, hz / 1e6, std::chars_format::fixed, 2).ptr);
}

// Airports in a fixed order of importance: hubs, majors, regionals, strips (index order inside).
std::vector<size_t> byImportance(const WorldModel& w) {
    // Class values run from 3 down to 0, so the highest class comes first. Airports whose ident is
    // not four characters are left out entirely, so they never anchor navaids or get airspaces or
    // procedures.
    std::vector<size_t> order;
    for (int cls = 3; cls >= 0; --cls)
        for (size_t i = 0; i < w.airports.size(); ++i)
            if (static_cast<int>(w.airports[i].site.cls) == cls && w.airports[i].site.ident.size() == 4)
                order.push_back(i);
    return order;
}

// Makes points + 1 vertices, the last at 360 degrees, repeating the first to close the ring: 24
// segments give 25 points.
std::vector<LatLon> circle(LatLon c, double radiusNm, int points) {
    std::vector<LatLon> out;
    for (int k = 0; k <= points; ++k)
        out.push_back(Offset(c, 360.0 * k / points, radiusNm));
    return out;
}

std::vector<GeoF> geo(const std::vector<LatLon>& pts) {
    std::vector<GeoF> out;
    for (const auto& p : pts)
        out.push_back({f32(p.lat), f32(p.lon)});
    return out;
}

struct NavPoint { // a point a procedure may use
    char kind;    // 'I', 'F', 'N', 'V'
    std::string ident;
    float lat, lon;
};

} // namespace

void BuildNavigation(WorldModel& w, const NavCounts& counts, Rng& rng) {
    const auto order = byImportance(w);
    const auto& grid = w.sources.magvar09;
    // For k in the first half of order, this walks the airports in order of importance. Later k
    // draw an airport at random, so only those calls use up an rng draw.
    auto anchor = [&](size_t k) -> const ModelAirport& {
        // The first anchors are the important airports, then any airport.
        if (k < order.size() / 2) return w.airports[order[k]];
        return w.airports[order[rng.below(order.size())]];
    };
    // NameMaker keeps its own Rng, made by rng.fork(11), so drawing names does not move rng
    // itself.
    NameMaker names(rng.fork(11));

    // VORs.
    std::vector<std::string> vorIdents = DistinctCodes(rng, counts.vors, "", {kLetters, kLetters, kLetters});
    std::vector<std::string> vorCountry;
    for (size_t k = 0; k < counts.vors; ++k) {
        // Uses the same choice as anchor, but written out so the airport index ai stays at hand
        // for vorCountry and for filing the station under that airport.
        const size_t ai = k < order.size() / 2 ? order[k] : order[rng.below(order.size())];
        vorCountry.push_back(w.airports[ai].site.country);
        const ModelAirport& a = w.airports[ai];
        // The station sits 2 to 15 nm from its airport, on a random bearing.
        LatLon p = Offset(pos(a), rng.uniform(0, 360), rng.uniform(2, 15));
        VorFileRecord v;
        v.ident = vorIdents[k];
        v.name = names.word(2, 3);
        v.lat = f32(p.lat);
        v.lon = f32(p.lon);
        // Channel 0..199 gives 108.00 + 0.05 * channel MHz, from 108.00 to 117.95; channel 3 gives
        // 10815 / 100 = 108.15. The station's hz below uses the same channel, so the two always
        // agree.
        int channel = static_cast<int>(rng.below(200));
        v.frequency = f32((10800 + 5 * channel) / 100.0);
        v.storedMagVar = f32(GridMagVar(grid, p.lat, p.lon));
        v.elevationFt = a.site.elevationFt + rng.range(-100, 300);
        // Type 1 is three entries out of ten and type 4 three, type 2 two, types 3 and 9 one each.
        // Every type except 1 marks the station as having DME below.
        static const int16_t types[] = {1, 1, 2, 2, 3, 4, 4, 4, 9, 1};
        v.typeCode = types[rng.below(std::size(types))];
        v.secondCode = static_cast<int16_t>(rng.range(0, 3));
        v.thirdCode = 0;
        w.vors.push_back(v);

        BglNavaid s; // the station as the simulator files it: read past by the builder
        s.kind = static_cast<uint8_t>(rng.range(1, 3));
        s.ident = v.ident;
        s.position = {v.lat, v.lon};
        // Feet to millimetres, 304.8 mm to the foot.
        s.elevationMm = static_cast<int32_t>(std::lround(v.elevationFt * 304.8));
        s.hz = 108000000 + 50000 * channel;
        s.dme = v.typeCode != 1;
        s.name = v.name;
        w.airports[ai].vorStations.push_back(std::move(s));
    }

    // NDBs.
    std::vector<std::string> ndbIdents = DistinctCodes(rng, counts.ndbs, "", {kLetters, kLetters, kLetters});
    for (size_t k = 0; k < counts.ndbs; ++k) {
        const ModelAirport& a = anchor(k);
        LatLon p = Offset(pos(a), rng.uniform(0, 360), rng.uniform(1, 12));
        NdbFileRecord n;
        n.ident = ndbIdents[k].substr(0, rng.chance(0.3) ? 2 : 3);
        n.name = names.word(2, 3);
        n.lat = f32(p.lat);
        n.lon = f32(p.lon);
        // 190 kHz plus 0..689 half-steps, giving 190.0 to 534.5.
        n.frequency = f32(190 + rng.below(690) * 0.5);
        n.storedMagVar = f32(GridMagVar(grid, p.lat, p.lon));
        n.fifthValue = static_cast<uint32_t>(rng.range(15, 75));
        n.typeCode = rng.chance(0.15) ? "7" : "5";
        w.ndbs.push_back(n);
    }

    // Intersections: one on each VOR (same ident and place), the rest around the airports.
    const size_t nInt = std::min(counts.intersections, kMaxIntersections - 1);
    // Shared by VORs, intersections and fixes, so idents are unique across all three tables.
    std::set<std::string> used;
    for (const auto& v : w.vors)
        used.insert(v.ident);
    std::vector<std::string> intIdents;
    // Only nInt minus the VOR count idents are made, because the first intersections reuse the VOR
    // idents. Tiny, with 4 VORs and 14 intersections, makes 10. If there are more VORs than nInt,
    // none are made.
    while (intIdents.size() + w.vors.size() < nInt) {
        std::string id;
        for (int c = 0; c < 5; ++c)
            id += kLetters[rng.below(26)];
        if (used.insert(id).second) intIdents.push_back(id);
    }
    PointIndex intIndex;
    for (size_t k = 0; k < nInt; ++k) {
        IntersectionFileRecord r;
        // The index holds the position k, while records and links carry the id k + 1. The airway
        // code below indexes w.intersections by position and stores ids.
        r.id = static_cast<int32_t>(k) + kFirstIntersectionId;
        LatLon p;
        std::string country;
        // The first intersections lie exactly on the VORs and take their ident and country.
        if (k < w.vors.size()) {
            p = {w.vors[k].lat, w.vors[k].lon};
            r.ident = w.vors[k].ident;
            country = vorCountry[k];
        } else {
            // The anchor count restarts at 0, so the airport-bound intersections first walk the
            // important airports again. They sit 5 to 120 nm out.
            const ModelAirport& a = anchor(k - w.vors.size());
            p = Offset(pos(a), rng.uniform(0, 360), rng.uniform(5, 120));
            r.ident = intIdents[k - w.vors.size()];
            country = a.site.country;
        }
        r.code = upper2(country);
        r.name = r.ident;
        r.lat = f32(p.lat);
        r.lon = f32(p.lon);
        r.storedMagVar = f32(GridMagVar(grid, p.lat, p.lon));
        r.flag1 = " ";
        r.flag2 = " ";
        intIndex.add({r.lat, r.lon}, static_cast<uint32_t>(k));
        w.intersections.push_back(std::move(r));
    }

    // The made-up world's airways: random chains of intersections, each leg roughly along the
    // airway's heading.
    auto buildAirways = [&](size_t count, bool jet) {
        const double minLeg = jet ? 60 : 15, maxLeg = jet ? 250 : 90;
        const int searchDeg = jet ? 5 : 2;
        for (size_t k = 0; k < count; ++k) {
            std::string name = (jet ? "J" : "V") + std::to_string(k + 1);
            // Mostly start at an intersection that has no airway of this kind yet, so the network
            // covers most intersections.
            uint32_t cur = static_cast<uint32_t>(rng.below(w.intersections.size()));
            // Redraws up to 8 times to find an intersection with no links of this kind. If all 8
            // draws are linked, the last one drawn is kept.
            for (int tries = 0; tries < 8; ++tries) {
                const auto& c = w.intersections[cur];
                if ((jet ? c.jetLinks : c.victorLinks).empty()) break;
                cur = static_cast<uint32_t>(rng.below(w.intersections.size()));
            }
            double heading = rng.uniform(0, 360);
            int legs = rng.range(3, jet ? 16 : 12);
            std::vector<uint32_t> chain{cur};
            for (int leg = 0; leg < legs; ++leg) {
                const auto& c = w.intersections[cur];
                LatLon cp{c.lat, c.lon};
                double best = 1e9;
                uint32_t next = cur;
                // Skips points already in the chain, so a chain never revisits one. Skips legs
                // outside the length window and points more than 40 degrees off the heading. The
                // score is degrees off plus 0.1 per nm: 10 degrees at 100 nm scores 20 and beats 5
                // degrees at 160 nm, which scores 21. The hashed term is at most 96e-6, so it only
                // separates equal scores.
                intIndex.near(cp, searchDeg, [&](uint32_t id) {
                    if (std::find(chain.begin(), chain.end(), id) != chain.end()) return;
                    const auto& n = w.intersections[id];
                    LatLon np{n.lat, n.lon};
                    double d = DistanceNm(cp, np);
                    if (d < minLeg || d > maxLeg) return;
                    double off = AngleDiff(BearingDeg(cp, np), heading);
                    if (off > 40) return;
                    double score = off + d * 0.1 + (id * 2654435761u % 97) * 1e-6; // ties broken by id
                    if (score < best) best = score, next = id;
                });
                // No candidate was found, so the chain ends early.
                if (next == cur) break;
                // The heading drifts up to 15 degrees each leg, and fmod keeps it within 0..360.
                heading = std::fmod(heading + rng.uniform(-15, 15) + 360, 360.0);
                chain.push_back(next);
                cur = next;
            }
            // A chain that never left its start makes no airway, but its number is still used up,
            // so the names can skip, e.g. J2 then J4.
            if (chain.size() < 2) continue;
            // Jets span FL180 to FL450. Victor airways start at 2000 to 6000 ft ("02000" to
            // "06000"), or at "00000" 5% of the time, and end at FL180.
            std::string lower = jet ? "FL180" : pad5(rng.range(2, 6) * 1000), upper = jet ? "FL450" : "FL180";
            if (!jet && rng.chance(0.05)) lower = "00000";
            for (size_t i = 0; i + 1 < chain.size(); ++i) {
                auto& a = w.intersections[chain[i]];
                auto& b = w.intersections[chain[i + 1]];
                float len = f32(DistanceNm({a.lat, a.lon}, {b.lat, b.lon}));
                auto& la = jet ? a.jetLinks : a.victorLinks;
                auto& lb = jet ? b.jetLinks : b.victorLinks;
                // Keeps each link list under 256 entries. A full intersection drops the segment,
                // which leaves a gap in that airway.
                if (la.size() >= 255 || lb.size() >= 255) continue;
                // Links go both ways and use ids (index + 1). The segment carries the float
                // length's bit pattern as a uint32.
                la.push_back({b.id, name, len, lower, upper});
                lb.push_back({a.id, name, len, lower, upper});
                (jet ? w.jetSegments : w.victorSegments)
                    .push_back({name, a.id, b.id, std::bit_cast<uint32_t>(len), lower, upper});
            }
        }
    };
    if (counts.airwayNetworks) {
        BuildAirwayNetworks(w, rng);
    } else {
        buildAirways(counts.victorAirways, false);
        buildAirways(counts.jetAirways, true);
    }
    // Runs after either airway method, so flag1 reflects whichever network was built.
    for (auto& r : w.intersections) {
        bool v = !r.victorLinks.empty(), j = !r.jetLinks.empty();
        // Airway level as the map reads it: "L" victor (low), "H" jet (high), "B" both.
        r.flag1 = v && j ? "B" : v ? "L" : j ? "H" : " ";
    }

    // Fixes: approach and enroute fixes around the airports.
    for (size_t k = 0; k < counts.fixes; ++k) {
        const ModelAirport& a = anchor(k);
        LatLon p = Offset(pos(a), rng.uniform(0, 360), rng.uniform(3, 40));
        FixFileRecord f;
        // The first character is drawn from the first 26 entries, which are letters. The rest draw
        // from all 36, letters and digits.
        for (int c = 0; c < 5; ++c)
            f.ident += kLettersDigits[rng.below(c == 0 ? 26 : 36)];
        // A duplicate repeats this k with fresh draws. For k = 0, --k wraps the unsigned value and
        // the loop's ++k brings it back to 0.
        if (!used.insert(f.ident).second) {
            --k;
            continue;
        }
        f.code = upper2(a.site.country);
        f.name = f.ident;
        f.lat = f32(p.lat);
        f.lon = f32(p.lon);
        f.storedMagVar = f32(GridMagVar(grid, p.lat, p.lon));
        w.fixes.push_back(f);
    }

    // Airspaces: control zones (7) and terminal areas (11) around the important airports, one
    // flight information region (8) per country, then other classes around airports.
    const size_t nAir = std::min(counts.airspaces, kMaxAirspaces);
    auto addAirspace = [&](int16_t kind, const ModelAirport& a, const std::string& name,
                           const std::string& cls, const std::string& upper, const std::string& lower,
                           const std::vector<LatLon>& pts, LatLon ref) {
        // Anything past nAir is dropped quietly, so later groups (FIRs, other classes) can end up
        // with none.
        if (w.airspaces.size() >= nAir) return;
        AirspaceFileRecord r;
        r.kind = kind;
        r.notKept = "SAMPLE";
        r.ident = a.site.ident;
        r.name = name;
        r.unit = a.site.city + (kind == 7 ? " Tower" : kind == 11 ? " Approach" : " Control");
        // freq1 is the airport's second frequency and freq2 its fourth, each empty when the
        // airport has too few.
        r.freq1 = a.bgl.frequencies.size() > 1 ? mhzText(a.bgl.frequencies[1].hz) : "";
        r.freq2 = a.bgl.frequencies.size() > 3 ? mhzText(a.bgl.frequencies[3].hz) : "";
        r.cls = cls;
        r.cls2 = " ";
        r.upper = upper;
        r.lower = lower;
        r.refLat = f32(ref.lat);
        r.refLon = f32(ref.lon);
        r.points = geo(pts);
        w.airspaces.push_back(std::move(r));
    };
    // Zones are added only while fewer than nAir / 2 exist. A major adds two, so the count can
    // pass the half by one. Strips end the loop because order is sorted by class, and regionals
    // get a zone only 35% of the time.
    for (size_t k = 0; k < order.size() && w.airspaces.size() < nAir / 2; ++k) {
        const ModelAirport& a = w.airports[order[k]];
        if (a.site.cls == AirportClass::Strip) break;
        if (a.site.cls == AirportClass::Regional && !rng.chance(0.35)) continue;
        // The zone top is the elevation rounded down to 500 ft, plus 2500: 1234 ft -> (2 + 5) *
        // 500 = "03500".
        addAirspace(7, a, a.site.city + " CTR", "D", pad5((a.site.elevationFt / 500 + 5) * 500), "00000",
                    circle(pos(a), rng.uniform(5, 8), 24), pos(a));
        if (a.site.cls >= AirportClass::Major)
            addAirspace(11, a, a.site.city + " TMA", "C", "FL095", pad5(1500),
                        circle(pos(a), rng.uniform(25, 35), 36), pos(a));
    }
    // The bounding box of each country's airports. countryAirport keeps the first airport of that
    // country in w.airports, which names the FIR and gives its unit.
    std::map<std::string, std::pair<LatLon, LatLon>> countryBox; // south-west, north-east
    std::map<std::string, size_t> countryAirport;
    for (size_t i = 0; i < w.airports.size(); ++i) {
        const auto& s = w.airports[i].site;
        auto [it, added] =
            countryBox.emplace(s.country, std::make_pair(LatLon{s.lat, s.lon}, LatLon{s.lat, s.lon}));
        if (added) countryAirport[s.country] = i;
        auto& [sw, ne] = it->second;
        sw.lat = std::min(sw.lat, s.lat), sw.lon = std::min(sw.lon, s.lon);
        ne.lat = std::max(ne.lat, s.lat), ne.lon = std::max(ne.lon, s.lon);
    }
    // Five points per side, going east along the south edge, north along the east edge, west along
    // the north edge and south along the west edge. That is 20 points, plus the first again to
    // close: 21.
    auto boxOutline = [](LatLon sw, LatLon ne) {
        std::vector<LatLon> pts;
        const int n = 5;
        for (int i = 0; i < n; ++i)
            pts.push_back({sw.lat, sw.lon + (ne.lon - sw.lon) * i / n});
        for (int i = 0; i < n; ++i)
            pts.push_back({sw.lat + (ne.lat - sw.lat) * i / n, ne.lon});
        for (int i = 0; i < n; ++i)
            pts.push_back({ne.lat, ne.lon - (ne.lon - sw.lon) * i / n});
        for (int i = 0; i < n; ++i)
            pts.push_back({ne.lat - (ne.lat - sw.lat) * i / n, sw.lon});
        pts.push_back(pts.front());
        return pts;
    };
    // The map visits countries in alphabetical order. The reference point is the centre of the
    // clamped box.
    for (const auto& [country, box] : countryBox) {
        // Half a degree around the country's airports, but on the globe: the loader refuses an
        // airspace with a point past a pole (Antarctica) or past the date line (Fiji).
        const LatLon sw{std::max(box.first.lat - 0.5, -90.0), std::max(box.first.lon - 0.5, -180.0)};
        const LatLon ne{std::min(box.second.lat + 0.5, 90.0), std::min(box.second.lon + 0.5, 180.0)};
        const ModelAirport& a = w.airports[countryAirport[country]];
        addAirspace(8, a, country + " FIR", "G", "FL245", "00000", boxOutline(sw, ne),
                    {(sw.lat + ne.lat) / 2, (sw.lon + ne.lon) / 2});
    }
    static const int16_t otherKinds[] = {1, 2, 3, 4, 5, 6, 9, 10, 12};
    // Fills the remaining space with classes other than 7, 8 and 11. Each is a circle of 8 to 50
    // nm centred up to 30 nm from an airport, with a top of FL50 to FL400 and a floor of "01000".
    while (w.airspaces.size() < nAir) {
        const ModelAirport& a = w.airports[order[rng.below(order.size())]];
        int16_t kind = otherKinds[rng.below(std::size(otherKinds))];
        LatLon c = Offset(pos(a), rng.uniform(0, 360), rng.uniform(0, 30));
        addAirspace(kind, a, names.word(2, 3) + " Area", "E", "FL" + std::to_string(rng.range(5, 40) * 10),
                    "01000", circle(c, rng.uniform(8, 50), rng.range(12, 40)), c);
    }

    // MSA: one 1-degree cell per cell that holds an airport, 2000 ft above its highest airport.
    std::map<std::pair<int, int>, int> cellTop;
    for (const auto& a : w.airports) {
        // floor puts -0.3 into cell -1, so cells south of the equator or west of Greenwich are
        // keyed by their south-west corner.
        auto key = std::make_pair(static_cast<int>(std::floor(a.site.lat)),
                                  static_cast<int>(std::floor(a.site.lon)));
        auto [it, added] = cellTop.emplace(key, a.site.elevationFt);
        if (!added) it->second = std::max(it->second, a.site.elevationFt);
    }
    for (const auto& [cell, top] : cellTop) {
        MsaFileRecord m;
        m.firstText = "GRID";
        // Rounds up to whole hundreds: a top of 1234 ft gives (3234 + 99) / 100 * 100 = 3300, so
        // "03300".
        m.altitude = pad5((top + 2000 + 99) / 100 * 100);
        float la = static_cast<float>(cell.first), lo = static_cast<float>(cell.second);
        // The corners run south-west, north-west, north-east, south-east.
        m.corners = {GeoF{la, lo}, GeoF{la + 1, lo}, GeoF{la + 1, lo + 1}, GeoF{la, lo + 1}};
        m.lastText = "SAMPLE";
        w.msas.push_back(m);
    }

    // SIDs and STARs for the hubs and majors, through navaids near the airport.
    PointIndex vorIndex, ndbIndex, fixIndex;
    for (size_t i = 0; i < w.vors.size(); ++i)
        vorIndex.add({w.vors[i].lat, w.vors[i].lon}, static_cast<uint32_t>(i));
    for (size_t i = 0; i < w.ndbs.size(); ++i)
        ndbIndex.add({w.ndbs[i].lat, w.ndbs[i].lon}, static_cast<uint32_t>(i));
    for (size_t i = 0; i < w.fixes.size(); ++i)
        fixIndex.add({w.fixes[i].lat, w.fixes[i].lon}, static_cast<uint32_t>(i));
    // order is sorted by class, so the loop stops at the first airport below Major.
    for (size_t oi : order) {
        const ModelAirport& a = w.airports[oi];
        if (a.site.cls < AirportClass::Major) break;
        LatLon ap = pos(a);
        std::vector<NavPoint> nearby;
        // Keeps candidates between 3 and 80 nm from the airport. A VOR and the intersection placed
        // on it share ident and place, so both can be taken.
        auto take = [&](char kind, const std::string& ident, float lat, float lon) {
            double d = DistanceNm(ap, {lat, lon});
            if (d > 3 && d < 80) nearby.push_back({kind, ident, lat, lon});
        };
        intIndex.near(ap, 2, [&](uint32_t id) {
            const auto& r = w.intersections[id];
            take('I', r.ident, r.lat, r.lon);
        });
        vorIndex.near(ap, 2,
                      [&](uint32_t id) { take('V', w.vors[id].ident, w.vors[id].lat, w.vors[id].lon); });
        ndbIndex.near(ap, 2,
                      [&](uint32_t id) { take('N', w.ndbs[id].ident, w.ndbs[id].lat, w.ndbs[id].lon); });
        fixIndex.near(ap, 1,
                      [&](uint32_t id) { take('F', w.fixes[id].ident, w.fixes[id].lat, w.fixes[id].lon); });
        // With fewer than two candidates the airport gets no procedures.
        if (nearby.size() < 2) continue;
        // Sorts by distance, with ties broken by index, and reverses for a STAR, then keeps five.
        // A SID keeps the five nearest and a STAR the five farthest. Either way the name comes
        // from the farthest point kept.
        auto procedure = [&](bool star, const std::string& runway, double bearing, int serial) {
            // Points within 50 degrees of the bearing, nearest first for a SID, farthest first for a STAR.
            std::vector<std::pair<double, size_t>> pick;
            for (size_t i = 0; i < nearby.size(); ++i) {
                double brg = BearingDeg(ap, {nearby[i].lat, nearby[i].lon});
                if (AngleDiff(brg, bearing) <= 50)
                    pick.push_back({DistanceNm(ap, {nearby[i].lat, nearby[i].lon}), i});
            }
            if (pick.empty()) return;
            std::sort(pick.begin(), pick.end());
            if (star) std::reverse(pick.begin(), pick.end());
            if (pick.size() > 5) pick.resize(5);
            ProcedureFileRecord p;
            p.airport = a.site.ident;
            p.runway = runway;
            const NavPoint& named = nearby[star ? pick.front().second : pick.back().second];
            // Ident, then a digit 1..9, then a letter: serial 30 gives ident + "4E".
            p.name = named.ident + std::to_string(serial % 9 + 1) + static_cast<char>('A' + serial % 26);
            for (const auto& [dist, i] : pick) {
                ProcedureFilePoint pt;
                pt.kind = std::string(1, nearby[i].kind);
                pt.ident = nearby[i].ident;
                // Altitudes use the whole nm distance. At 20.7 nm a SID says "CLIMB 10000" (20 *
                // 400 + 2000) and a STAR says "DESCEND 9000".
                pt.text = star ? "DESCEND " + std::to_string(static_cast<int>(dist) * 300 + 3000)
                               : "CLIMB " + std::to_string(static_cast<int>(dist) * 400 + 2000);
                pt.lat = nearby[i].lat;
                pt.lon = nearby[i].lon;
                pt.carriedLast = static_cast<uint32_t>(dist);
                p.points.push_back(std::move(pt));
            }
            (star ? w.stars : w.sids).push_back(std::move(p));
        };
        // serial starts at a random 0..99 and goes up with every call, including calls that find
        // no points and add nothing.
        int serial = static_cast<int>(rng.below(100));
        // Only the first two runways get SIDs, two each from the primary end, on bearings within
        // 60 and 90 degrees of the runway heading. Designator 1 adds "L" and 2 adds "R".
        for (size_t r = 0; r < a.bgl.runways.size() && r < 2; ++r) {
            const BglRunway& rw = a.bgl.runways[r];
            std::string end = (rw.primaryNumber < 10 ? "0" : "") + std::to_string(rw.primaryNumber);
            if (rw.primaryDesignator == 1) end += "L";
            if (rw.primaryDesignator == 2) end += "R";
            procedure(false, end, rw.headingDeg + rng.uniform(-60, 60), serial++);
            procedure(false, end, rw.headingDeg + rng.uniform(-90, 90), serial++);
        }
        // Two STARs on random bearings have no runway ("00"). A third goes to the first runway's
        // secondary end, with points picked around that runway's heading.
        procedure(true, "00", rng.uniform(0, 360), serial++);
        procedure(true, "00", rng.uniform(0, 360), serial++);
        if (!a.bgl.runways.empty()) {
            const BglRunway& rw = a.bgl.runways[0];
            std::string end = (rw.secondaryNumber < 10 ? "0" : "") + std::to_string(rw.secondaryNumber);
            procedure(true, end, rw.headingDeg, serial++);
        }
    }
}

} // namespace sampleworld
