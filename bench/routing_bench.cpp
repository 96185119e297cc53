// The airway route search on the world-size sample's airway network: a transcontinental
// high-altitude route (New York area to Los Angeles area), a short low-altitude route and a
// radius search as the route commands run it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/load_airways.h"
#include "planning/airway_search.h"
#include "tests/support/nav_writers.h"
#include "tools/sampleworld/world_model.h"

using namespace nvx;

namespace {

void LoadWorldNetwork() {
    static bool loaded = false;
    if (loaded) return;
    sampleworld::WorldOptions options;
    options.size = sampleworld::WorldSize::World;
    const sampleworld::WorldModel world = sampleworld::BuildWorld(options, sampleworld::SourcesFor(options));
    const testsupport::Bytes file = testsupport::IntersectionFile(world.intersections);
    LoadIntersectionRecords(std::string_view(file.data(), file.size()));
    loaded = true;
}

bool HasLinks(int32_t i, bool victor) {
    const IntersectionEntry& e = IntersectionTable[i];
    return (victor ? e.VictorLinkCount : e.JetLinkCount) > 0;
}

int32_t Nearest(float lat, float lon, bool victor) {
    int32_t best = 0;
    double bestD = 1e9;
    for (int32_t i = 1; i <= IntersectionCount; ++i) {
        if (!HasLinks(i, victor)) continue;
        const IntersectionEntry& e = IntersectionTable[i];
        const double d = GreatCircleDistance(lat, lon, e.Latitude, e.Longitude);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// The goal: of the intersections the start reaches, the one nearest to the wanted place.
int32_t ReachableNear(int32_t start, float lat, float lon, bool victor) {
    FindAirwayPath(start, victor ? "V" : "J", 89.9f, 0, 0); // settles everything reachable
    int32_t best = 0;
    double bestD = 1e9;
    for (int32_t i = 1; i <= IntersectionCount; ++i) {
        const IntersectionEntry& e = IntersectionTable[i];
        if (i == start || e.SearchFlag == 0) continue;
        const double d = GreatCircleDistance(lat, lon, e.Latitude, e.Longitude);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

void Route(benchmark::State& state, bool victor, float lat1, float lon1, float lat2, float lon2) {
    LoadWorldNetwork();
    const int32_t start = Nearest(lat1, lon1, victor);
    const int32_t goal = ReachableNear(start, lat2, lon2, victor);
    int32_t result = 0;
    for (auto _ : state) {
        result = FindAirwayPathBetween(start, goal, victor ? "V" : "J");
        benchmark::DoNotOptimize(result);
    }
    if (result != goal) state.SkipWithError("no route");
    const IntersectionEntry& s = IntersectionTable[start];
    const IntersectionEntry& g = IntersectionTable[goal];
    state.counters["route_nm"] = IntersectionTable[goal].SearchDistance;
    state.counters["direct_nm"] = GreatCircleDistance(s.Latitude, s.Longitude, g.Latitude, g.Longitude);
    state.counters["touched"] = static_cast<double>(AirwaySearchTouchedCount());
}

void BM_TranscontinentalHighRoute(benchmark::State& state) {
    Route(state, /*victor=*/false, 40.6f, -73.8f, 33.9f, -118.4f);
}
void BM_ShortLowRoute(benchmark::State& state) {
    Route(state, /*victor=*/true, 50.0f, 8.6f, 48.35f, 11.8f);
}
void BM_RadiusSearchHigh(benchmark::State& state) {
    LoadWorldNetwork();
    const int32_t start = Nearest(50.0f, 8.6f, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAirwayPath(start, "J", 40.6f, -73.8f, 60));
}

BENCHMARK(BM_TranscontinentalHighRoute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLowRoute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadiusSearchHigh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
