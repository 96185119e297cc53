// Standalone driver of a fuzz target, for builds without libFuzzer and for CTest: replays the
// target's seeds, then a fixed number of deterministic mutations of them (byte flips, truncations,
// inserted and deleted runs, 16- and 32-bit values that often break counts and sizes, text
// separators, splices of two seeds).
//   driver [iterations] [extra seed files...]
//   driver --write-seeds FOLDER     writes the seeds as a libFuzzer corpus
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::string;

void Put(Bytes& b, size_t at, uint32_t v, size_t width) {
    for (size_t i = 0; i < width && at + i < b.size(); ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

Bytes Mutate(const Bytes& seed, const std::vector<Bytes>& all, std::mt19937& rng) {
    Bytes b = seed;
    static const uint32_t interesting[] = {0,      1,       2,          5,          0x7F,      0x80,   0xFF,
                                           0x7FFF, 0x8000,  0xFFFF,     0x10000,    0x7FFFFFFF, 0x80000000,
                                           0xFFFFFFFF};
    static const char* const tokens[] = {",", "\"", "\r", "\n", "\r\n", "=", ":", " ", "\t", "-",
                                         "99999999999", "1e300", "nan", "-1", "0", "\xff\xfe", "[", "]", ";"};
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    switch (rng() % 8) {
    case 0: // flip a few bytes
        for (int k = 0, n = 1 + int(rng() % 8); k < n && !b.empty(); ++k)
            b[pick(b.size())] ^= char(1 + rng() % 255);
        break;
    case 1: // truncate
        b.resize(pick(b.size() + 1));
        break;
    case 2: // a 32-bit value anywhere
        if (b.size() >= 4) Put(b, pick(b.size() - 3), interesting[pick(std::size(interesting))], 4);
        break;
    case 3: // a 16-bit value anywhere
        if (b.size() >= 2) Put(b, pick(b.size() - 1), interesting[pick(std::size(interesting))], 2);
        break;
    case 4: { // insert a token or a run of one byte
        const size_t at = pick(b.size() + 1);
        if (rng() % 2)
            b.insert(at, tokens[pick(std::size(tokens))]);
        else
            b.insert(at, 1 + pick(300), char(rng() % 256));
        break;
    }
    case 5: { // delete a run
        if (b.empty()) break;
        const size_t at = pick(b.size());
        b.erase(at, 1 + pick(std::min<size_t>(64, b.size() - at)));
        break;
    }
    case 6: { // duplicate a run
        if (b.empty()) break;
        const size_t at = pick(b.size());
        const size_t n = 1 + pick(std::min<size_t>(256, b.size() - at));
        b.insert(pick(b.size() + 1), b.substr(at, n));
        break;
    }
    default: { // splice with another seed
        const Bytes& other = all[pick(all.size())];
        b = b.substr(0, pick(b.size() + 1)) + other.substr(pick(other.size() + 1));
        break;
    }
    }
    return b;
}

Bytes ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Run(const Bytes& b) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Bytes> seeds = NvxFuzzSeeds();
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) {
        std::filesystem::create_directories(argv[2]);
        for (size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream out(std::filesystem::path(argv[2]) / ("seed" + std::to_string(i)), std::ios::binary);
            out.write(seeds[i].data(), std::streamsize(seeds[i].size()));
        }
        return 0;
    }
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    for (int i = 2; i < argc; ++i)
        seeds.push_back(ReadFile(argv[i]));
    if (seeds.empty()) seeds.push_back(Bytes());
    for (const auto& s : seeds)
        Run(s);
    std::mt19937 rng(20261212);
    for (long i = 0; i < iterations; ++i) {
        const Bytes& seed = seeds[rng() % seeds.size()];
        Bytes m = Mutate(seed, seeds, rng);
        // Mutations stack now and then, to get past the first broken field.
        while (rng() % 3 == 0)
            m = Mutate(m, seeds, rng);
        Run(m);
    }
    std::printf("%s: %zu seeds, %ld mutations read\n", argv[0], seeds.size(), iterations);
    return 0;
}
