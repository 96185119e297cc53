// The world-size sample world the benchmarks run on, and the plain read they measure against.
// NVX_BENCH_WORLD names a world written before ("nvx_load_bench --prepare DIR"); otherwise each
// run writes its own into a temporary folder that goes when the run ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "dbmanager/import_run.h"

namespace bench {

// The world-size sample world into out; withDatabase: also the FS2004 airport database, as the
// database manager's import writes it into out/program (a failed import ends the run).
void WriteWorld(const std::filesystem::path& out, bool withDatabase);

// The world of this run: NVX_BENCH_WORLD, else one written into nvx-TAG-bench-PID in the
// temporary folder, removed at exit. Callers keep the result (each call writes a new world).
std::filesystem::path World(const char* tag, bool withDatabase);

// What the import is given for the world's FS2004 folder.
dbm::ImportFolders ImportFoldersOf(const std::filesystem::path& world);

// The database manager's import of the world's FS2004 folder; the number of airports. A failed
// import ends the run.
int32_t ImportWorld(const std::filesystem::path& world);

inline double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The fastest plain read: each file whole into a buffer of its size. Bytes read; missing files
// are passed over.
size_t RawRead(const std::vector<std::filesystem::path>& files);

} // namespace bench
