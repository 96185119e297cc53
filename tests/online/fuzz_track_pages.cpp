// The saved oceanic track pages: the first byte picks the North Atlantic or the Pacific reader.
#include <cmath>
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
    const bool pacific = data[0] & 1;
    if (pacific)
        nvx::ParsePacotTrackLines(lines);
    else
        nvx::ParseNatTrackLines(lines);
    const int16_t last = pacific ? nvx::PacotTrackLast : nvx::NatTrackLast;
    if (last > nvx::kTrackTableLast) __builtin_trap();
    // Every track kept has a placed point, and its label stands on one of its placed points. The
    // last track may be one whose reading was cut short by a failure.
    for (int16_t i = 0; i < last; ++i) {
        const nvx::OceanicTrack& t = (pacific ? nvx::PacotTracks : nvx::NatTracks)[i];
        if (t.LastPoint < 0) __builtin_trap();
        const nvx::TrackPoint& label = t.Points[t.LastPoint >= 1 ? 1 : 0];
        if (!(t.Lat == label.Lat || (std::isnan(t.Lat) && std::isnan(label.Lat)))) __builtin_trap();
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
