// Standalone driver of the fuzz target for compilers without libFuzzer: fixture files from the
// test writers, then a fixed number of deterministic mutations of them (byte flips, truncations,
// corrupted size and count fields). Usage: fuzz_bgl [iterations] [extra seed files...], or
// fuzz_bgl --write-seeds FOLDER to give a libFuzzer build its starting corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/bgl_writer.h"
#include "tests/support/le_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

using namespace testsupport;

namespace {

std::vector<Bytes> Seeds() {
    BglAirport a;
    a.ident = "EDDF";
    a.position = {50, 8};
    BglRunway r;
    r.lengthM = 3000;
    r.widthM = 45;
    r.children = {ChildRecord(0x05, "abcd")};
    a.runways = {r, r};
    a.frequencies = {{1, 118300000, "ATIS"}, {6, 121900000, ""}};
    a.taxiPoints = {{50, 8}, {50.01, 8.01}, {50.02, 8.02}};
    BglParking p;
    p.airlineCodes = {1, 2};
    a.parkings = {p, p};
    a.taxiPaths = {{0, 1, 0x61, 0}, {1, 2, 0x04, 1}, {2, 5, 0x21, 0}};
    a.taxiNames = {"A", "B"};
    a.aprons = {BglApron{{{50, 8}, {50.1, 8.1}, {50.2, 8}}, "xx"}};
    a.nameChild = "EDDF";
    BglAirport fsx = a;
    fsx.fsx = true;
    fsx.ident = "VHHHX";
    BglAirport blind = a;
    blind.ident = "XXXX";

    BglNavaid ils;
    ils.ident = "IFRA";
    ils.localizerHeading = 250;
    ils.glideSlope = BglGlideSlope{};
    ils.dme = true;
    ils.name = "ILS";
    BglNavaid vor = ils;
    vor.kind = 1;

    BglFile f;
    f.nameList = MakeNameList({{"EDDF", "", "Germany", "", "Frankfurt", "Main"},
                               {"VHHHX", "Asia", "China", "HK", "Hong Kong", "Chek Lap Kok"}});
    f.airports = {a, fsx, blind};
    f.navaids = {ils, vor};
    f.markers = {{0, {50, 8}, 100}, {2, {50, 8}, 100}};
    BglFile first = f;
    first.airportSectionFirst = true;
    first.airportsPerSubsection = 1;
    return {BuildBgl(f), BuildBgl(first)};
}

// Offsets of fields that look like a record or child size: a known id followed by a size that fits.
std::vector<size_t> SizeFields(const Bytes& b) {
    static const uint16_t ids[] = {0x03, 0x3C, 0x13, 0x18, 0x27, 0x04, 0x12, 0x19, 0x1A,
                                   0x1B, 0x1C, 0x1D, 0x37, 0x3D, 0x14, 0x15, 0x16};
    std::vector<size_t> at;
    for (size_t i = 56; i + 6 <= b.size(); ++i) {
        uint16_t id = GetU16(b, i);
        uint32_t size = GetU32(b, i + 2);
        for (uint16_t k : ids)
            if (id == k && size >= 6 && size <= b.size() - i) at.push_back(i + 2);
    }
    return at;
}

Bytes Mutate(const Bytes& seed, const std::vector<size_t>& sizes, std::mt19937& rng) {
    Bytes b = seed;
    static const uint32_t interesting[] = {0,      1,       5,          6,          7,         0x7FFF,
                                           0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    auto pick = [&](size_t n) { return n == 0 ? 0 : size_t(rng() % n); };
    switch (rng() % 5) {
    case 0: // flip a few bytes
        for (int k = 0, n = 1 + int(rng() % 8); k < n && !b.empty(); ++k)
            b[pick(b.size())] ^= char(1 + rng() % 255);
        break;
    case 1: // truncate
        b.resize(pick(b.size()));
        break;
    case 2: // a size field
        if (!sizes.empty()) {
            size_t at = sizes[pick(sizes.size())];
            if (at + 4 > b.size()) break; // an earlier mutation cut it off
            uint32_t v = rng() % 2 ? interesting[pick(std::size(interesting))]
                                   : GetU32(b, at) + uint32_t(rng() % 64) - 32;
            PutU32(b, at, v);
        }
        break;
    case 3: // a count or offset anywhere in the tables and heads
        if (b.size() >= 4) {
            size_t at = pick(std::min<size_t>(b.size(), 400) - 3);
            PutU32(b, at, interesting[pick(std::size(interesting))]);
        }
        break;
    default: // a 16-bit count anywhere
        if (b.size() >= 2) PutU16(b, pick(b.size() - 1), uint16_t(interesting[pick(std::size(interesting))]));
        break;
    }
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
        std::vector<Bytes> seeds = Seeds();
        for (size_t i = 0; i < seeds.size(); ++i)
            WriteFile(std::filesystem::path(argv[2]) / ("seed" + std::to_string(i) + ".bgl"), seeds[i]);
        return 0;
    }
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
    std::vector<Bytes> seeds = Seeds();
    for (int i = 2; i < argc; ++i)
        seeds.push_back(ReadFile(argv[i]));
    auto run = [](const Bytes& b) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    };
    std::vector<std::vector<size_t>> sizes;
    for (const auto& s : seeds) {
        run(s);
        sizes.push_back(SizeFields(s));
    }
    std::mt19937 rng(20240611);
    for (long i = 0; i < iterations; ++i) {
        size_t k = rng() % seeds.size();
        Bytes m = Mutate(seeds[k], sizes[k], rng);
        // Mutations stack now and then, to get past the first broken field.
        if (rng() % 4 == 0) m = Mutate(m, sizes[k], rng);
        run(m);
    }
    std::printf("fuzz_bgl: %zu seeds, %ld mutations read\n", seeds.size(), iterations);
    return 0;
}
