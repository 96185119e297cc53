// The program started on a sample world for the benchmarks that time its commands and repaints:
// the world's program folder as NVX_HOME, then the start-up as main runs it (settings, database,
// map window; offscreen). Install the hooks the benchmark needs before the call.
#pragma once

#include <filesystem>

class NvxMap;

namespace bench {

// The map window the start-up opened; a start-up that opens none ends the run. Message boxes
// answer by themselves from then on: the sample world connects to the simulator at once, and
// with none running its failure box must not wait for a click.
NvxMap& StartProgram(const std::filesystem::path& world);

} // namespace bench
