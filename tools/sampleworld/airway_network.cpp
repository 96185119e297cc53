#include "tools/sampleworld/airway_network.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "tools/sampleworld/geo.h"
#include "tools/sampleworld/point_index.h"

namespace sampleworld {

using namespace testsupport;

namespace {

struct NetworkShape {
    bool jet;
    double spacingNm; // no two intersections of the network closer than this
    double maxLegNm;  // the longest leg
    // A leg is laid only where the legs already laid take more than this many times its
    // length between its ends: a route along the network is then at most that much longer
    // than one leg by leg between neighbouring intersections.
    double stretch;
    double maxTurnDeg; // an airway goes on through an intersection turning at most this much
};

// Victor airways join most intersections with short legs; jet airways a sparser set with
// longer ones. The longest legs cross where intersections are few (mountains, open water).
constexpr NetworkShape kVictor{false, 12, 100, 1.25, 45};
constexpr NetworkShape kJet{true, 30, 160, 1.25, 45};

constexpr size_t kMaxLinks = 255; // links of one class an intersection can hold in the file
// Legs are tried only to an intersection's nearest neighbours: longer ones across a crowded area
// are never laid, and trying them made the world's networks slow to build.
constexpr size_t kNearest = 16;

struct Leg {
    uint32_t a, b; // intersection indexes
};

LatLon at(const WorldModel& w, uint32_t i) {
    return {w.intersections[i].lat, w.intersections[i].lon};
}

// The intersections of the network: in table order (the VORs' own first, then those of the most
// important airports), each one that keeps the spacing to those taken before it.
std::vector<uint32_t> pickIntersections(const WorldModel& w, double spacingNm) {
    PointIndex taken;
    std::vector<uint32_t> out;
    const int degrees = static_cast<int>(std::ceil(spacingNm / 60));
    for (uint32_t i = 0; i < w.intersections.size(); ++i) {
        const LatLon p = at(w, i);
        bool crowded = false;
        taken.near(p, degrees, [&](uint32_t j) { crowded = crowded || DistanceNm(p, at(w, j)) < spacingNm; });
        if (crowded) continue;
        taken.add(p, i);
        out.push_back(i);
    }
    return out;
}

// The legs: pairs of network intersections within reach, shortest first, each laid unless the
// legs laid before already join its ends within the stretch (a greedy spanner).
std::vector<Leg> layLegs(const WorldModel& w, const std::vector<uint32_t>& nodes, const NetworkShape& shape) {
    struct Pair {
        double nm;
        uint32_t a, b;
    };
    PointIndex index;
    for (uint32_t i : nodes)
        index.add(at(w, i), i);
    const int degrees = static_cast<int>(std::ceil(shape.maxLegNm / 60));
    auto shorter = [](const Pair& x, const Pair& y) {
        return x.nm != y.nm ? x.nm < y.nm : std::pair(x.a, x.b) < std::pair(y.a, y.b);
    };
    std::vector<Pair> pairs, around;
    for (uint32_t a : nodes) {
        around.clear();
        index.near(at(w, a), degrees, [&](uint32_t b) {
            if (b == a) return;
            const double d = DistanceNm(at(w, a), at(w, b));
            if (d <= shape.maxLegNm) around.push_back({d, std::min(a, b), std::max(a, b)});
        });
        std::sort(around.begin(), around.end(), shorter);
        if (around.size() > kNearest) around.resize(kNearest);
        pairs.insert(pairs.end(), around.begin(), around.end());
    }
    std::sort(pairs.begin(), pairs.end(), shorter);
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                pairs.end());

    std::vector<std::vector<std::pair<uint32_t, double>>> next(w.intersections.size());
    std::vector<double> dist(w.intersections.size(), std::numeric_limits<double>::infinity());
    std::vector<uint32_t> touched;
    using Entry = std::pair<double, uint32_t>; // distance so far plus straight on to b, intersection
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    // Whether the legs laid so far lead from a to b within `limit` NM: a best-first search that
    // only goes where the rest of the way, straight on to b, still fits.
    auto joined = [&](uint32_t a, uint32_t b, double limit) {
        for (uint32_t t : touched)
            dist[t] = std::numeric_limits<double>::infinity();
        touched.clear();
        heap = {};
        dist[a] = 0;
        touched.push_back(a);
        heap.push({DistanceNm(at(w, a), at(w, b)), a});
        while (!heap.empty()) {
            const uint32_t v = heap.top().second;
            heap.pop();
            for (const auto& [n, len] : next[v]) {
                const double nd = dist[v] + len;
                if (nd >= dist[n]) continue;
                if (n == b) {
                    if (nd <= limit) return true;
                    continue;
                }
                const double guess = nd + DistanceNm(at(w, n), at(w, b));
                if (guess > limit) continue;
                if (dist[n] == std::numeric_limits<double>::infinity()) touched.push_back(n);
                dist[n] = nd;
                heap.push({guess, n});
            }
        }
        return false;
    };
    std::vector<Leg> legs;
    for (const Pair& p : pairs) {
        if (next[p.a].size() >= kMaxLinks || next[p.b].size() >= kMaxLinks) continue;
        if (joined(p.a, p.b, p.nm * shape.stretch)) continue;
        next[p.a].push_back({p.b, p.nm});
        next[p.b].push_back({p.a, p.nm});
        legs.push_back({p.a, p.b});
    }
    return legs;
}

// The airways: at each intersection the legs that go on most nearly straight are paired,
// straightest first; each run of paired legs is one airway, in the order of its first leg.
std::vector<std::vector<uint32_t>> chainLegs(const WorldModel& w, const std::vector<Leg>& legs, double maxTurnDeg) {
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    std::vector<std::vector<size_t>> legsAt(w.intersections.size());
    for (size_t k = 0; k < legs.size(); ++k) {
        legsAt[legs[k].a].push_back(k);
        legsAt[legs[k].b].push_back(k);
    }
    auto far = [&](size_t k, uint32_t from) { return legs[k].a == from ? legs[k].b : legs[k].a; };
    auto end = [&](size_t k, uint32_t v) { return legs[k].a == v ? 0 : 1; };
    std::vector<std::array<size_t, 2>> onward(legs.size(), {kNone, kNone}); // by leg and end
    for (uint32_t v = 0; v < legsAt.size(); ++v) {
        const auto& here = legsAt[v];
        struct Turn {
            double deg;
            size_t x, y;
        };
        std::vector<Turn> turns;
        for (size_t i = 0; i < here.size(); ++i)
            for (size_t j = i + 1; j < here.size(); ++j) {
                const double turn = 180 - AngleDiff(BearingDeg(at(w, v), at(w, far(here[i], v))),
                                                    BearingDeg(at(w, v), at(w, far(here[j], v))));
                if (turn <= maxTurnDeg) turns.push_back({turn, here[i], here[j]});
            }
        std::sort(turns.begin(), turns.end(), [](const Turn& x, const Turn& y) {
            return x.deg != y.deg ? x.deg < y.deg : std::pair(x.x, x.y) < std::pair(y.x, y.y);
        });
        for (const Turn& t : turns) {
            auto& ox = onward[t.x][end(t.x, v)];
            auto& oy = onward[t.y][end(t.y, v)];
            if (ox != kNone || oy != kNone) continue;
            ox = t.y;
            oy = t.x;
        }
    }
    std::vector<bool> done(legs.size(), false);
    std::vector<std::vector<uint32_t>> airways;
    // From leg k, entering at its end `from`, along the paired legs until the airway ends (or,
    // for a ring, comes round to where it started).
    auto walk = [&](size_t k, int from) {
        std::vector<uint32_t> chain{from == 0 ? legs[k].a : legs[k].b};
        while (k != kNone && !done[k]) {
            done[k] = true;
            const uint32_t v = far(k, chain.back());
            chain.push_back(v);
            k = onward[k][end(k, v)];
        }
        airways.push_back(std::move(chain));
    };
    for (size_t k = 0; k < legs.size(); ++k)
        for (int e = 0; e < 2; ++e)
            if (!done[k] && onward[k][e] == kNone) walk(k, e);
    for (size_t k = 0; k < legs.size(); ++k)
        if (!done[k]) walk(k, 0);
    return airways;
}

std::string pad5(int feet) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", std::clamp(feet, 0, 99999));
    return buf;
}

void buildNetwork(WorldModel& w, const NetworkShape& shape, Rng& rng) {
    const auto legs = layLegs(w, pickIntersections(w, shape.spacingNm), shape);
    const auto airways = chainLegs(w, legs, shape.maxTurnDeg);
    for (size_t n = 0; n < airways.size(); ++n) {
        const std::string name = (shape.jet ? "J" : "V") + std::to_string(n + 1);
        std::string lower = shape.jet ? "FL180" : pad5(rng.range(2, 6) * 1000);
        const std::string upper = shape.jet ? "FL450" : "FL180";
        if (!shape.jet && rng.chance(0.05)) lower = "00000";
        const auto& chain = airways[n];
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            auto& a = w.intersections[chain[i]];
            auto& b = w.intersections[chain[i + 1]];
            const float len = static_cast<float>(DistanceNm({a.lat, a.lon}, {b.lat, b.lon}));
            (shape.jet ? a.jetLinks : a.victorLinks).push_back({b.id, name, len, lower, upper});
            (shape.jet ? b.jetLinks : b.victorLinks).push_back({a.id, name, len, lower, upper});
            (shape.jet ? w.jetSegments : w.victorSegments)
                .push_back({name, a.id, b.id, std::bit_cast<uint32_t>(len), lower, upper});
        }
    }
}

} // namespace

void BuildAirwayNetworks(WorldModel& w, Rng& rng) {
    buildNetwork(w, kVictor, rng);
    buildNetwork(w, kJet, rng);
}

} // namespace sampleworld
