// Fuzz target: the colour scheme file nvxcolor.ini.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/colour_schemes.h"
#include "tests/support/fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Each name SchemeNames finds is looked up again. Every colour it yields must have a code from
    // 1 to 34 and a value within 24 bits (0 to 0xFFFFFF), or the run stops with a trap.
    for (const std::string& name : nvx::SchemeNames(bytes))
        for (const nvx::SchemeColour& c : nvx::SchemeColours(bytes, name))
            if (c.code < 1 || c.code > 34 || c.colour < 0 || c.colour > 0xFFFFFF) __builtin_trap();
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    // The first seed holds two schemes with CRLF line ends, the top decimal value and an &H hex
    // value. The second holds a bare "[" line, quotes, a comma and an exponent.
    return {"[Day]\r\nMAP=16777215\r\nVOR=255\r\n\r\n[Night]\r\nMAP=0\r\nROUTE=&HFF00\r\n",
            "[\r\n\"[Q,uoted]\", LAND=1\nRIVER=2.5e3\r\n"};
}
