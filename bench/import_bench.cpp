// The import of a whole sample world (nvx-sampleworld --size world, FS2004 folder) against a raw
// read of the same compiled scenery files in the same run: both times and their ratio (goal: the
// import within 2x of the raw read), and the scenery readers alone against the same raw read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "dbmanager/import_run.h"
#include "dbmanager/run_state.h"
#include "dbmanager/scenery_areas.h"
#include "dbmanager/scenery_cfg.h"
#include "platform/rt/text.h"

namespace fs = std::filesystem;

namespace {

// The world of this run, made once (without an airport database: the import is what is timed).
const fs::path& World() {
    static const fs::path out = bench::World("import", /*withDatabase=*/false);
    return out;
}

dbm::ImportFolders Folders() {
    return bench::ImportFoldersOf(World());
}

// Every compiled scenery file below the simulator folder.
const std::vector<fs::path>& SceneryFiles() {
    static const std::vector<fs::path> files = [] {
        std::vector<fs::path> list;
        for (const auto& e : fs::recursive_directory_iterator(World() / "fs9"))
            if (e.is_regular_file() && rt::UCase(e.path().extension().string()) == ".BGL")
                list.push_back(e.path());
        return list;
    }();
    return files;
}

size_t RawRead() {
    return bench::RawRead(SceneryFiles());
}

int32_t Import() {
    return bench::ImportWorld(World());
}

// The scenery readers alone (scenery.cfg and every compiled scenery file), with the log and the
// streamed records gathered in memory: the part of the import that the raw read bounds.
size_t ReadScenery() {
    const dbm::ImportFolders folders = Folders();
    dbm::RunState run;
    std::string log, taxi, poly, marker;
    run.Log = [&log](std::string_view line) {
        log.append(line);
        log.append("\r\n");
    };
    run.TaxiOut = [&taxi](std::string_view b) { taxi.append(b); };
    run.PolyOut = [&poly](std::string_view b) { poly.append(b); };
    run.MarkerOut = [&marker](std::string_view b) { marker.append(b); };
    run.ResetForRun();
    const dbm::SceneryConfig cfg = dbm::ParseSceneryCfg(run, folders.SimFolder);
    dbm::ReadSceneryAreas(run, cfg, folders.DefaultSceneryMarker);
    return run.BuilderAirports.size() + log.size() + taxi.size() + poly.size() + marker.size();
}

void BM_RawRead(benchmark::State& state) {
    SceneryFiles(); // the world is made before the clock runs
    size_t bytes = 0;
    for (auto _ : state)
        bytes = RawRead();
    state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
    state.counters["files"] = static_cast<double>(SceneryFiles().size());
}

void BM_Import(benchmark::State& state) {
    SceneryFiles();
    int32_t airports = 0;
    for (auto _ : state)
        airports = Import();
    state.counters["airports"] = airports;
}

void BM_ReadScenery(benchmark::State& state) {
    SceneryFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadScenery());
}

// Both in the same iteration, so that the ratio compares like with like (warm file cache).
void BM_ImportToRawRatio(benchmark::State& state) {
    SceneryFiles();
    double raw = 0, import = 0, readers = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        RawRead();
        auto t1 = std::chrono::steady_clock::now();
        Import();
        auto t2 = std::chrono::steady_clock::now();
        ReadScenery();
        auto t3 = std::chrono::steady_clock::now();
        raw += bench::Seconds(t1 - t0);
        import += bench::Seconds(t2 - t1);
        readers += bench::Seconds(t3 - t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = raw / n * 1e3;
    state.counters["import_ms"] = import / n * 1e3;
    state.counters["import_to_raw"] = import / raw;
    // The readers' share: what the import costs before post-processing and writing its files.
    state.counters["readers_ms"] = readers / n * 1e3;
    state.counters["readers_to_raw"] = readers / raw;
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScenery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportToRawRatio)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
