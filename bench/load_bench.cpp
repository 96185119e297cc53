// The start-up load of a whole sample world (nvx-sampleworld --size world) against a raw read of
// the same files in the same run: both times, their ratio (goal: the load within 2x of the raw
// read) and the resident memory after loading.
// The airport database is made by the database manager's import of the world's FS2004 folder.
// "nvx_load_bench --prepare DIR" writes the world and its airport database to DIR and ends (DIR/program is then a program folder for nvx-dbinfo);
// NVX_BENCH_WORLD=DIR then runs the benchmarks on it instead of a world of their own.
// "nvx_load_bench --digest" loads the world once and prints a digest of every table (to show that
// a change to the loader loads the same).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "bench/bench_world.h"
#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace fs = std::filesystem;

namespace {

// The world of this run, made once in a temporary folder (or one made by --prepare, named by
// NVX_BENCH_WORLD).
const fs::path& WorldProgramFolder() {
    static const fs::path program = bench::World("load", /*withDatabase=*/true) / "program";
    rt::SetAppPathForTesting(program.string());
    DatabaseFolder = "\\database\\FS09\\";
    SimCaptionSuffix = " for FS2004";
    SimIsFsx = false;
    return program;
}

// Every file the load reads, as the raw read takes them.
std::vector<fs::path> LoadedFiles(const fs::path& program) {
    std::vector<fs::path> files;
    for (const char* f : {"database/FS09/Region.nvx",  "database/FS09/Country.nvx",
                          "database/FS09/State.nvx",   "database/FS09/City.nvx",
                          "database/FS09/Airport.nvx", "database/FS09/Taxi.nvx",
                          "database/FS09/Poly.nvx",    "database/FS09/Marker.nvx",
                          "database/dijinter.nvx",     "database/vicways.nvx",
                          "database/jetways.nvx",      "database/fixes.nvx",
                          "database/vor.nvx",          "database/ndb.nvx",
                          "database/airspace.nvx",     "database/nvx_Ivao.dat",
                          "database/nvx_Vatsim.dat",   "database/msa.nvx",
                          "database/userwp.udb",       "database/sid.nvx",
                          "database/star.nvx",         "map/worldpolygon.bin",
                          "map/worldline.bin",         "database/WxStation.txt",
                          "database/userObj.txt",      "magvar09.swf"})
        files.push_back(program / f);
    return files;
}

void Load() {
    nvx::SilentProgress progress;
    struct Failure : nvx::LoadFailure {
        void missingFile(const std::string&) override {}
    } failure;
    nvx::LoadDatabase(progress, failure);
}

// The tables as a fresh start finds them, so that a timed load does not also free the last one.
void EmptyTables() {
    using namespace nvx;
    RegionTable.clear();
    CountryTable.clear();
    StateTable.clear();
    CityTable.clear();
    AirportTable.clear();
    TaxiTable.clear();
    ApronTable.clear();
    MarkerTable.clear();
    VictorTable.clear();
    JetTable.clear();
    FixTable.clear();
    VorTable.clear();
    NdbTable.clear();
    MsaTable.clear();
    UserWaypointTable.clear();
    UserObjectTable.clear();
    IntersectionTable.fill(IntersectionEntry{});
    AirspaceTable.fill(AirspaceRecord{});
    WorldPolygonTable.fill(ShapeRecord{});
    WorldLineTable.fill(ShapeRecord{});
    IvaoFirTable.fill(AirspaceRecord{});
    VatsimFirTable.fill(AirspaceRecord{});
    // The allocator merges the freed blocks at its next large request: make it here, untimed, so
    // that neither the raw read nor the load pays for the tables of the previous round.
    // Handed over read-only: the read-write form may let the compiler free the variable's own
    // address (the sanitizer build did).
    void* block = std::malloc(1 << 20);
    benchmark::DoNotOptimize(static_cast<const void*>(block));
    std::free(block);
}

double ResidentMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::string(key).size()) / 1024.0;
    return 0;
}

// Resident memory before the first load (the world generation's memory handed back), so that the
// growth shows what the loaded tables hold.
double BaselineMiB() {
    static const double baseline = [] {
        WorldProgramFolder();
        EmptyTables();
        ::malloc_trim(0);
        return ResidentMiB("VmRSS:");
    }();
    return baseline;
}

void BM_RawRead(benchmark::State& state) {
    const auto files = LoadedFiles(WorldProgramFolder());
    size_t bytes = 0;
    for (auto _ : state)
        bytes = bench::RawRead(files);
    state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}

void BM_LoadDatabase(benchmark::State& state) {
    const double baseline = BaselineMiB();
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTables();
        state.ResumeTiming();
        Load();
    }
    state.counters["airports"] = nvx::AirportCount + 1;
    state.counters["rss_MiB"] = ResidentMiB("VmRSS:");
    state.counters["tables_MiB"] = ResidentMiB("VmRSS:") - baseline;
}

// Both in the same iteration, so that the ratio compares like with like (warm file cache).
void BM_LoadToRawRatio(benchmark::State& state) {
    const auto files = LoadedFiles(WorldProgramFolder());
    double raw = 0, load = 0;
    for (auto _ : state) {
        EmptyTables();
        auto t0 = std::chrono::steady_clock::now();
        bench::RawRead(files);
        auto t1 = std::chrono::steady_clock::now();
        Load();
        auto t2 = std::chrono::steady_clock::now();
        raw += bench::Seconds(t1 - t0);
        load += bench::Seconds(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = raw / n * 1e3;
    state.counters["load_ms"] = load / n * 1e3;
    state.counters["load_to_raw"] = load / raw;
    state.counters["rss_MiB"] = ResidentMiB("VmRSS:");
}

// --- a digest of every loaded table, so that a faster loader can be shown to load the same -----

struct Digest {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    }
    template <class T>
        requires std::is_arithmetic_v<T>
    Digest& operator<<(T v) {
        bytes(&v, sizeof v);
        return *this;
    }
    template <size_t N>
    Digest& operator<<(const rt::FixedText<N>& t) {
        bytes(t.bytes, N);
        return *this;
    }
    Digest& operator<<(const std::string& s) {
        *this << s.size();
        bytes(s.data(), s.size());
        return *this;
    }
    template <class T, size_t N>
    Digest& operator<<(const std::array<T, N>& a) {
        for (const auto& x : a)
            *this << x;
        return *this;
    }
    Digest& operator<<(const nvx::ShapePoint& p) { return *this << p.Lat << p.Lon; }
    template <class T>
    Digest& operator<<(const rt::Table<T>& t) {
        *this << t.size();
        for (const auto& x : t)
            *this << x;
        return *this;
    }
    Digest& operator<<(const nvx::RunwayEntry& r) {
        return *this << r.Lat << r.Lon << r.ElevationFt << r.Heading << r.LengthFt << r.WidthFt << r.Surface
                     << r.PrimaryEnd << r.SecondaryEnd << r.PrimaryIls << r.SecondaryIls << r.Kind;
    }
    Digest& operator<<(const nvx::ComEntry& c) {
        return *this << c.AirportIdent << c.Name << c.Lat << c.Lon << c.MHz << c.Type;
    }
    Digest& operator<<(const nvx::ParkingEntry& p) {
        return *this << p.AirportIdent << p.Lat << p.Lon << p.Number << p.Type << p.NameCode << p.RadiusM;
    }
    Digest& operator<<(const nvx::IlsEntry& e) {
        return *this << e.Ident << e.Name << e.AirportIdent << e.Lat << e.Lon << e.GsLat << e.GsLon << e.MHz
                     << e.IlsType << e.LocHeading << e.ElevationFt << e.GsPitch << e.RunwayEnd << e.RunwayLengthFt
                     << e.Kind;
    }
    Digest& operator<<(const nvx::AirportEntry& a) {
        return *this << a.Ident << a.Name << a.Country << a.State << a.City << a.Lat << a.Lon << a.AtisMHz
                     << a.ElevationFt << a.MagVar << a.Runways << a.RunwayCount << a.Frequencies << a.FrequencyCount
                     << a.IlsEntries << a.IlsCount << a.ParkingSpots << a.ParkingCount;
    }
    Digest& operator<<(const nvx::CountryEntry& c) { return *this << c.Country << c.Region; }
    Digest& operator<<(const nvx::StateEntry& c) { return *this << c.State << c.Country; }
    Digest& operator<<(const nvx::CityEntry& c) { return *this << c.City << c.State << c.Country; }
    Digest& operator<<(const nvx::VorEntry& v) {
        return *this << v.Ident << v.Name << v.Latitude << v.Longitude << v.Frequency << v.MagVar << v.Elevation
                     << v.TypeCode << v.SecondCode << v.ThirdCode << v.Spare << v.TypeText;
    }
    Digest& operator<<(const nvx::NdbEntry& v) {
        return *this << v.Ident << v.Name << v.Latitude << v.Longitude << v.Frequency << v.FifthValue << v.MagVar
                     << v.Spare << v.TypeText;
    }
    Digest& operator<<(const nvx::TaxiSegmentRecord& t) {
        return *this << t.StartLat << t.StartLon << t.EndLat << t.EndLon << t.Name << t.NameIndex << t.PathType;
    }
    Digest& operator<<(const nvx::ApronPoint& p) { return *this << p.Kind << p.PolygonNo << p.Lat << p.Lon; }
    Digest& operator<<(const nvx::MarkerRecord& m) { return *this << m.Type << m.Lat << m.Lon << m.AltitudeFt; }
    Digest& operator<<(const nvx::UserWaypointRecord& w) {
        return *this << w.Ident << w.Name << w.Lat << w.Lon << w.MagVar;
    }
    Digest& operator<<(const nvx::AirwayLinkRecord& l) {
        return *this << l.NeighbourId << l.Airway << l.Length << l.Limit1 << l.Limit2;
    }
    Digest& operator<<(const nvx::IntersectionEntry& e) {
        return *this << e.Id << e.Code << e.Name << e.Ident << e.Value1 << e.Latitude << e.Longitude << e.MagVar
                     << e.VictorLinkCount << e.JetLinkCount << e.Flag1 << e.Flag2 << e.VictorLinks << e.JetLinks;
    }
    Digest& operator<<(const nvx::AirwaySegmentRecord& s) {
        return *this << s.Airway << s.FirstId << s.SecondId << s.Value3 << s.Limit1 << s.Limit2;
    }
    Digest& operator<<(const nvx::FixRecord& f) {
        return *this << f.Code << f.Ident << f.Name << f.Value1 << f.Latitude << f.Longitude << f.MagVar;
    }
    Digest& operator<<(const nvx::AirspaceRecord& a) {
        return *this << a.Kind << a.Text1 << a.Text2 << a.Text3 << a.Text4 << a.Text5 << a.Text6 << a.Text7 << a.Text8
                     << a.Text9 << a.Text10 << a.Text11 << a.Text12 << a.RefLat << a.RefLon << a.IvaoActive
                     << a.VatsimActive << a.Spare << a.LastPointIndex << a.Points;
    }
    Digest& operator<<(const nvx::MsaRecord& m) {
        return *this << m.FirstText << m.Altitude << m.Corners << m.LastText;
    }
    Digest& operator<<(const nvx::ShapeRecord& s) {
        return *this << s.Colour << s.Kind << s.LineWidth << s.LastPointIndex << s.North << s.East << s.South
                     << s.West << s.Points;
    }
    template <class Fixed>
    Digest& fixed(const Fixed& t) {
        for (long long i = Fixed::lower; i <= Fixed::upper; ++i)
            *this << t[i];
        return *this;
    }
};

// Prints one line per table: its last index and the digest of its entries.
void PrintDigest() {
    using namespace nvx;
    const auto line = [](const char* name, long long last, const Digest& d) {
        std::printf("%-18s %8lld %016llx\n", name, last, static_cast<unsigned long long>(d.h));
    };
    line("regions", RegionCount, Digest{} << RegionTable);
    line("countries", CountryCount, Digest{} << CountryTable);
    line("states", StateCount, Digest{} << StateTable);
    line("cities", CityCount, Digest{} << CityTable);
    line("airports", AirportCount, Digest{} << AirportTable);
    line("vors", VorCount, Digest{} << VorTable);
    line("ndbs", NdbCount, Digest{} << NdbTable);
    line("taxiways", TaxiCount, Digest{} << TaxiTable);
    line("aprons", ApronCount, Digest{} << ApronTable);
    line("markers", MarkerCount, Digest{} << MarkerTable);
    line("user waypoints", UserWaypointCount, Digest{} << UserWaypointTable);
    line("intersections", IntersectionCount, Digest{}.fixed(IntersectionTable));
    line("victor airways", VictorCount, Digest{} << VictorTable);
    line("jet airways", JetCount, Digest{} << JetTable);
    line("fixes", FixCount, Digest{} << FixTable);
    line("airspaces", AirspaceCount, Digest{}.fixed(AirspaceTable));
    line("msa", MsaCount, Digest{} << MsaTable);
    line("world polygons", WorldPolygonCount, Digest{}.fixed(WorldPolygonTable));
    line("world lines", WorldLineCount, Digest{}.fixed(WorldLineTable));
    line("ivao sectors", IvaoFirLast, Digest{}.fixed(IvaoFirTable));
    line("vatsim sectors", VatsimFirLast, Digest{}.fixed(VatsimFirTable));
    line("user objects", UserObjectLast, Digest{} << UserObjectTable);
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadToRawRatio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--prepare") {
        bench::WriteWorld(argv[2], /*withDatabase=*/true);
        std::printf("sample world with its airport database in %s (program folder %s/program)\n", argv[2],
                    argv[2]);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--digest") {
        // The tables of one load of the world (NVX_BENCH_WORLD, else one made here), digested.
        WorldProgramFolder();
        Load();
        PrintDigest();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
