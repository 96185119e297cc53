/*
 * Prepares sample worlds for the benchmarks. World writes a generated world into a temporary
 * folder named per process, or returns NVX_BENCH_WORLD untouched, and can import its database
 * through an import run. Each folder it writes is registered for removal at exit. RawRead reads
 * files whole through the C library.
 */
#include "bench/bench_world.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/rt/text.h"
#include "tools/sampleworld/world_writer.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

// The folders this run wrote; made before the clean-up is registered, so it outlives it.
std::vector<fs::path>& Written() {
    static std::vector<fs::path> folders;
    return folders;
}

void RemoveWritten() {
    for (const fs::path& folder : Written()) {
        std::error_code ec;
        // The error_code form keeps a missing or locked folder from throwing while the program
        // exits.
        fs::remove_all(folder, ec);
    }
}

} // namespace

dbm::ImportFolders ImportFoldersOf(const fs::path& world) {
    const fs::path sim = world / "fs9";
    return {(world / "program").string(), sim.string() + "/", "\\database\\FS09\\",
            rt::UCase(sim.string() + "/Scenery")};
}

int32_t ImportWorld(const fs::path& world) {
    dbm::ImportRun run;
    const dbm::ImportResult result = run.Run(ImportFoldersOf(world));
    if (result.Outcome != dbm::ImportOutcome::Completed) {
        std::fprintf(stderr, "import failed: %s\n", result.Reason.c_str());
        std::exit(1);
    }
    // The last airport index plus one: a last index of 4999 gives 5000.
    return run.State().LastAirportIndex() + 1;
}

void WriteWorld(const fs::path& out, bool withDatabase) {
    sampleworld::WorldOptions options;
    options.size = sampleworld::WorldSize::World;
    sampleworld::GenerateWorld(options, out);
    if (withDatabase) ImportWorld(out);
}

fs::path World(const char* tag, bool withDatabase) {
    // A prepared world is neither written nor removed, and withDatabase has no effect on it.
    if (const char* prepared = std::getenv("NVX_BENCH_WORLD")) return fs::path(prepared);
    const fs::path out =
        fs::temp_directory_path() / ("nvx-" + std::string(tag) + "-bench-" + std::to_string(::getpid()));
    // The process id in the name keeps parallel runs apart. A leftover folder of the same name is
    // removed first, and a failure there throws.
    fs::remove_all(out);
    WriteWorld(out, withDatabase);
    // The clean-up is registered only once, when the first folder is written.
    if (Written().empty()) std::atexit(RemoveWritten);
    Written().push_back(out);
    return out;
}

size_t RawRead(const std::vector<fs::path>& files) {
    size_t total = 0;
    std::string buffer;
    for (const fs::path& f : files) {
        std::FILE* fp = std::fopen(f.c_str(), "rb");
        // Files that cannot be opened are skipped. The total counts only the bytes fread returned,
        // so a short read shows as a smaller total.
        if (!fp) continue;
        // One buffer is reused and resized to each file's size.
        buffer.resize(static_cast<size_t>(fs::file_size(f)));
        total += std::fread(buffer.data(), 1, buffer.size(), fp);
        std::fclose(fp);
        benchmark::DoNotOptimize(buffer.data());
    }
    return total;
}

} // namespace bench
