// Map repaint (RedrawMap) on the world-size sample world after the program's own start-up
// (settings, database load, map window; offscreen): every zoom level at five centres (dense
// central Europe, open ocean, near a pole, over the date line, and over Canada, whose widest views
// reach across 180 degrees), with the sample's switches and with every switch on.
// The world comes from NVX_BENCH_WORLD (a folder written by "nvx_load_bench --prepare DIR"), else
// one is made in a temporary folder.
// "--pictures DIR" writes the picture of each of those repaints to DIR instead.
// "--once CENTRE all|start ZOOM" makes one repaint for callgrind (see OneRepaint).
// "--layers" prints the time of each layer slot per repaint instead (median of a few repaints).
// "--counts" makes every repaint once under callgrind, each in a dump of its own (see AllCounts).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>
#include <valgrind/callgrind.h>

#include "apps/nvx/startup.h"
#include "bench/bench_program.h"
#include "bench/bench_world.h"
#include "core/settings.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/fonts.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/text.h"
#include "render/airspace_shown.h"
#include "render/layer_table.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace fs = std::filesystem;

namespace {

struct Centre {
    const char* name;
    float lat, lon;
};
// The date line centre's view reaches across 180 degrees at every zoom level, Canada's at the widest.
constexpr std::array<Centre, 5> kCentres{{{"europe", 50.0f, 10.0f},
                                          {"ocean", 35.0f, -40.0f},
                                          {"pole", 84.0f, -40.0f},
                                          {"dateline", 60.0f, 180.0f},
                                          {"canada", 54.08f, -109.25f}}};

// The map window as the start-up leaves it, with the switches it started with.
struct Program {
    NvxMap* map = nullptr;
    std::array<bool, static_cast<int>(nvx::MapMenu::Count)> startChecks{};
    bool idents = false, names = false, freqs = false;
};
Program g_program;

void StartProgram() {
    g_program.map = &bench::StartProgram(bench::World("redraw", /*withDatabase=*/true));
    for (int i = 0; i < static_cast<int>(nvx::MapMenu::Count); ++i)
        g_program.startChecks[i] = g_program.map->MenuChecked(static_cast<nvx::MapMenu>(i));
    g_program.idents = nvx::ShowIdentLabels;
    g_program.names = nvx::ShowNameLabels;
    g_program.freqs = nvx::ShowFreqLabels;
}

void SetSwitches(bool everySwitch) {
    NvxMap& map = *g_program.map;
    for (int i = 0; i < static_cast<int>(nvx::MapMenu::Count); ++i) {
        const auto item = static_cast<nvx::MapMenu>(i);
        bool on = everySwitch || g_program.startChecks[i];
        // Live-only switches stay as they were: no simulator in this run.
        if (item == nvx::MapMenu::MenuTraceActive || item == nvx::MapMenu::MenuViolation ||
            item == nvx::MapMenu::menuTCASSound || item == nvx::MapMenu::menuRoundWorld)
            on = g_program.startChecks[i];
        map.SetMenuChecked(item, on);
    }
    nvx::ShowIdentLabels = everySwitch || g_program.idents;
    nvx::ShowNameLabels = everySwitch || g_program.names;
    nvx::ShowFreqLabels = everySwitch || g_program.freqs;
    static const nvx::MapMenu kClassMenus[12] = {
        nvx::MapMenu::MenuADA, nvx::MapMenu::MenuADIZ, nvx::MapMenu::menuARTCC, nvx::MapMenu::MenuACC,
        nvx::MapMenu::MenuBZ,  nvx::MapMenu::MenuCTA,  nvx::MapMenu::MenuCtrz,  nvx::MapMenu::menuFIR,
        nvx::MapMenu::MenuOCA, nvx::MapMenu::menuRA,   nvx::MapMenu::menuTCA,   nvx::MapMenu::menuUIR};
    // Class codes 1..12 in the order ADA, ADIZ, ARTCC, ACC, BZ, CTA, CTR, FIR, OCA, RA, TCA, UIR.
    for (int16_t kind = 1; kind <= 12; ++kind)
        nvx::SetAirspaceKindShown(kind, map.MenuChecked(kClassMenus[kind - 1]));
}

void Aim(const Centre& c, int zoom) {
    nvx::MapCenterLat = c.lat;
    nvx::MapCenterLon = c.lon;
    ZoomLevel = static_cast<int16_t>(zoom);
    nvx::MapScale = nvx::ZoomTable[zoom].Scale;
}

void BM_RedrawMap(benchmark::State& state, Centre centre, bool everySwitch) {
    const int zoom = static_cast<int>(state.range(0));
    SetSwitches(everySwitch);
    for (auto _ : state) {
        state.PauseTiming();
        Aim(centre, zoom);
        state.ResumeTiming();
        nvx::RedrawMap();
    }
    state.counters["range_NM"] = nvx::ZoomTable[zoom].RangeNM;
}

// --- per-layer times: each bound slot wrapped by a timing trampoline ----------------------------

std::array<nvx::LayerBody, nvx::kLayerSlotLast + 1> g_bodies{};
std::array<double, nvx::kLayerSlotLast + 1> g_seconds{};

template <int Slot> void Timed() {
    const auto t0 = std::chrono::steady_clock::now();
    g_bodies[Slot]();
    g_seconds[Slot] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
template <int... Slots> void WrapSlots(std::integer_sequence<int, Slots...>) {
    ((g_bodies[Slots + 1] = nvx::GetLayerBody(Slots + 1),
      g_bodies[Slots + 1] ? nvx::SetLayerBody(Slots + 1, &Timed<Slots + 1>) : void()),
     ...);
}

void PrintLayerTimes() {
    WrapSlots(std::make_integer_sequence<int, nvx::kLayerSlotLast>{});
    constexpr int kRounds = 5;
    std::printf("%-8s %-6s %4s %9s  %s\n", "centre", "switch", "zoom", "total_ms", "slot:ms (slots over 0.05 ms)");
    for (bool every : {false, true}) {
        SetSwitches(every);
        for (const Centre& c : kCentres) {
            for (int zoom = 0; zoom < nvx::kZoomLevels; ++zoom) {
                std::vector<std::array<double, nvx::kLayerSlotLast + 1>> rounds;
                std::vector<double> totals;
                for (int r = 0; r < kRounds; ++r) {
                    g_seconds.fill(0);
                    Aim(c, zoom);
                    const auto t0 = std::chrono::steady_clock::now();
                    nvx::RedrawMap();
                    totals.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                    rounds.push_back(g_seconds);
                }
                std::sort(totals.begin(), totals.end());
                std::printf("%-8s %-6s %4d %9.2f ", c.name, every ? "all" : "start", zoom, totals[kRounds / 2] * 1e3);
                for (int s = 1; s <= nvx::kLayerSlotLast; ++s) {
                    std::vector<double> v;
                    for (const auto& r : rounds)
                        v.push_back(r[s]);
                    std::sort(v.begin(), v.end());
                    if (v[kRounds / 2] * 1e3 >= 0.05) std::printf(" %d:%.2f", s, v[kRounds / 2] * 1e3);
                }
                std::printf("\n");
            }
        }
    }
}

// Aims at every benchmarked view in turn (both switch sets, every centre and zoom level) and
// calls view with its name "centre_switch_zoom".
template <class View> void ForEveryView(View&& view) {
    for (bool every : {false, true}) {
        SetSwitches(every);
        for (const Centre& c : kCentres)
            for (int zoom = 0; zoom < nvx::kZoomLevels; ++zoom) {
                Aim(c, zoom);
                view(std::string(c.name) + (every ? "_all_" : "_start_") + std::to_string(zoom), c, zoom);
            }
    }
}

// Writes the picture of every benchmarked repaint to a folder, to compare two builds pixel by pixel.
void WritePictures(const std::string& folder) {
    fs::create_directories(folder);
    ForEveryView([&](const std::string& name, const Centre&, int) {
        nvx::RedrawMap();
        const QImage* image = g_program.map->MapPictureSurface().Image();
        image->save(QString::fromStdString(folder + "/" + name + ".png"), "PNG");
    });
}

// A first repaint, then one more with callgrind's collection on for it alone (run under
// "valgrind --tool=callgrind --collect-atstart=no"): instruction counts that machine load does
// not disturb.
void CountedRepaint(const Centre& c, int zoom) {
    nvx::RedrawMap();
    Aim(c, zoom);
    CALLGRIND_TOGGLE_COLLECT;
    nvx::RedrawMap();
    CALLGRIND_TOGGLE_COLLECT;
}

// One counted repaint of a view.
void OneRepaint(const std::string& centre, bool everySwitch, int zoom) {
    SetSwitches(everySwitch);
    for (const Centre& c : kCentres)
        if (centre == c.name) {
            Aim(c, zoom);
            CountedRepaint(c, zoom);
        }
}

// Every repaint of the benchmark counted once, each into a callgrind dump named
// "centre_switch_zoom": the instruction count of every repaint in one run.
void AllCounts() {
    ForEveryView([](const std::string& name, const Centre& c, int zoom) {
        CountedRepaint(c, zoom);
        CALLGRIND_DUMP_STATS_AT(name.c_str());
    });
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    gui::LoadFaces();
    QApplication::setQuitOnLastWindowClosed(false);
    StartProgram();
    if (argc == 3 && std::string(argv[1]) == "--pictures") {
        WritePictures(argv[2]);
        std::_Exit(0);
    }
    if (argc == 5 && std::string(argv[1]) == "--once") {
        OneRepaint(argv[2], std::string(argv[3]) == "all", std::atoi(argv[4]));
        std::_Exit(0);
    }
    if (argc == 2 && std::string(argv[1]) == "--counts") {
        AllCounts();
        std::_Exit(0);
    }
    if (argc == 2 && std::string(argv[1]) == "--layers") {
        PrintLayerTimes();
        std::fflush(stdout);
        std::_Exit(0);
    }
    for (bool every : {false, true})
        for (const Centre& c : kCentres)
            benchmark::RegisterBenchmark((std::string("RedrawMap/") + c.name + (every ? "/all" : "/start")).c_str(),
                                         BM_RedrawMap, c, every)
                ->DenseRange(0, nvx::kZoomLevels - 1)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows' unload would write the settings back into the world folder: end here.
    std::_Exit(0);
}
