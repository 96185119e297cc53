// The route commands' work on the world-size sample world, after the program's own start-up
// (settings, the imported database, map window; offscreen): the airway route search for a
// transcontinental high-altitude route (New York area to Los Angeles area), a short low-altitude
// route and a radius search as the route commands run it, and the navaid-to-navaid, high and low
// altitude commands from their menu handlers, with each route's length over the direct distance.
// The world comes from NVX_BENCH_WORLD (a folder written by "nvx_load_bench --prepare DIR"), else
// one is made in a temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_program.h"
#include "bench/bench_world.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/state/plan_table.h"
#include "mapwindow/nvxmap.h"
#include "planning/airway_search.h"
#include "planning/departure.h"
#include "planning/plan_state.h"
#include "planning/routing_install.h"
#include "platform/rt/text.h"

using namespace nvx;

namespace {

NvxMap* g_map = nullptr;

// The program as main starts it, with the hooks the route commands and the plan panel need.
void StartProgram() {
    InstallRoutingHooks();
    InstallPlanningHooks();
    g_map = &bench::StartProgram(bench::World("routing", /*withDatabase=*/true));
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
    const int32_t start = Nearest(50.0f, 8.6f, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAirwayPath(start, "J", 40.6f, -73.8f, 60));
}

int32_t AirportIndex(const char* ident) {
    for (int32_t i = 0; i <= AirportCount; ++i)
        if (rt::Trim(AirportTable[i].Ident.str()) == ident) return i;
    return -1;
}

// A route command from its menu on a freshly filed two-point plan, with VORs, NDBs and
// intersections all allowed for the navaid route; the route's length against the direct distance.
void BM_RouteCommand(benchmark::State& state, void (NvxMap::*command)(), const char* from, const char* to) {
    const int32_t dep = AirportIndex(from);
    const int32_t dest = AirportIndex(to);
    if (dep < 0 || dest < 0) {
        state.SkipWithError("airport not in the world");
        return;
    }
    for (MapMenu m : {MapMenu::MenuVOR, MapMenu::MenuNDB, MapMenu::MenuIntersection}) g_map->SetMenuChecked(m, true);
    for (auto _ : state) {
        state.PauseTiming();
        NewPlan();
        DepartureAirportIndex = dep;
        SetDeparture();
        DestinationAirportIndex = dest;
        SetDestination();
        state.ResumeTiming();
        (g_map->*command)();
    }
    double routeNm = 0;
    for (int32_t k = 1; k <= PlanLastIndex; ++k) routeNm += PlanWaypoints[k].LegDistance;
    const PlanWaypoint& a = PlanWaypoints[0];
    const PlanWaypoint& b = PlanWaypoints[PlanLastIndex];
    state.counters["waypoints"] = PlanLastIndex - 1;
    state.counters["route_nm"] = routeNm;
    state.counters["ratio"] = routeNm / GreatCircleDistance(a.Latitude, a.Longitude, b.Latitude, b.Longitude);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    StartProgram();
    benchmark::RegisterBenchmark("TranscontinentalHighRoute", BM_TranscontinentalHighRoute)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ShortLowRoute", BM_ShortLowRoute)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RadiusSearchHigh", BM_RadiusSearchHigh)->Unit(benchmark::kMillisecond);
    const struct {
        const char* name;
        void (NvxMap::*command)();
        const char *from, *to;
    } commands[] = {{"NavaidRoute/EDDF-LOWW", &NvxMap::MenuCreateNavaid_Click, "EDDF", "LOWW"},
                    {"NavaidRoute/KJFK-KLAX", &NvxMap::MenuCreateNavaid_Click, "KJFK", "KLAX"},
                    {"HighAltRoute/EDDF-LOWW", &NvxMap::MenuCreateHiAlt_Click, "EDDF", "LOWW"},
                    {"HighAltRoute/KJFK-KLAX", &NvxMap::MenuCreateHiAlt_Click, "KJFK", "KLAX"},
                    {"LowAltRoute/EDDF-LOWW", &NvxMap::MenuCreateLoAlt_Click, "EDDF", "LOWW"}};
    for (const auto& c : commands)
        benchmark::RegisterBenchmark(c.name, BM_RouteCommand, c.command, c.from, c.to)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::_Exit(0);
}
