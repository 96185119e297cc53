// The saved oceanic track pages: the first byte picks the North Atlantic or the Pacific reader.
#include <cstdint>
#include <string>

#include "online/oceanic_tracks.h"
#include "online/text_lines.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/online_writers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> lines = nvx::SplitTextLines(text);
    if (data[0] & 1) {
        nvx::ParsePacotTrackLines(lines);
        if (nvx::PacotTrackLast > nvx::kTrackTableLast) __builtin_trap();
    } else {
        nvx::ParseNatTrackLines(lines);
        if (nvx::NatTrackLast > nvx::kTrackTableLast) __builtin_trap();
    }
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    testsupport::NatPage nat;
    nat.parts = {{"PART ONE OF ONE PART-",
                  {{"A 51/50 5230/40 53/30", {"EAST LVLS NIL", "WEST LVLS 310 320", "EUR NIL", "NAR NIL"}}}}};
    testsupport::PacotPage pac;
    pac.oakland = {{"A", {"40N150W", "41N160W"}}};
    pac.fukuoka = {{"12", {"40N150E", "42N160E"}}};
    pac.eol = "\n";
    return {std::string(1, '\0') + testsupport::NatTrackPageText(nat),
            std::string(1, '\1') + testsupport::PacotPageText(pac)};
}
