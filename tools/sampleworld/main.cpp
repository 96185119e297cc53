// nvx-sampleworld [--size tiny|region|world] --out DIR [--seed N]
// Writes a sample world: DIR/program, DIR/fs9 and DIR/fsx. region (the default) and world stand
// on real geography with real airports; tiny is made up, for unit tests.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/sampleworld/world_writer.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: nvx-sampleworld [--size tiny|region|world] --out DIR [--seed N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    sampleworld::WorldOptions options;
    options.size = sampleworld::WorldSize::Region;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--size") {
            if (value == "tiny")
                options.size = sampleworld::WorldSize::Tiny;
            else if (value == "region")
                options.size = sampleworld::WorldSize::Region;
            else if (value == "world")
                options.size = sampleworld::WorldSize::World;
            else
                return usage();
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--seed") {
            char* end = nullptr;
            options.seed = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0') return usage();
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();
    // Never mix with an earlier world: stale compiled scenery files would be imported with it.
    for (const char* part : {"program", "fs9", "fsx"}) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(out) / part, ec)) {
            std::fprintf(stderr, "nvx-sampleworld: %s/%s exists already; remove it first\n", out.c_str(),
                         part);
            return 1;
        }
    }
    try {
        sampleworld::GenerateWorld(options, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nvx-sampleworld: %s\n", e.what());
        return 1;
    }
    return 0;
}
