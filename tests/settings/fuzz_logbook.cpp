// Fuzz target: the logbook file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "settings/logbook.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/logbook_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Input the reader refuses by throwing a std::exception is not a finding. Only a read that
    // succeeds is checked further.
    try {
        const auto entries = nvx::ReadLogbook(bytes);
        // What was read writes back as the same flights.
        const auto again = nvx::ReadLogbook(nvx::LogbookBytes(entries));
        // Only the entry counts are compared, so a round trip that changes fields inside an entry
        // passes.
        if (again.size() != entries.size()) __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    testsupport::LogbookFixture a, b;
    b.points = {{'V', "FFM", 610}, {'I', "ALPHA", 640}};
    // The seeds are one entry, two entries where the second carries two points, and four zero
    // bytes.
    return {testsupport::LogbookFileBytes({a}), testsupport::LogbookFileBytes({a, b}), std::string(4, '\0')};
}
