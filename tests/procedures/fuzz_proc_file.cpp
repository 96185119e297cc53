// Fuzz target: the saved holding pattern file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "procedures/proc_file.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/proc_writer.h"

// Feeds raw bytes to the procedure reader. Whatever it accepts must give the same record count
// after a write and a second read, or the trap stops the run. A thrown exception counts as
// rejected input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto records = nvx::ReadProcedures(bytes);
        // What was read writes back as the same records.
        if (nvx::ReadProcedures(nvx::ProcFileBytes(records)).size() != records.size()) __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    testsupport::ProcFixture a, b;
    b.name = "Second";
    b.refPoint = 4;
    // Seeds: one record, two records, a count of 2 over one record, and a count of zero.
    return {testsupport::ProcFileBytes({a}), testsupport::ProcFileBytes({a, b}),
            testsupport::ProcFileBytes({a}, 2), std::string("\0\0", 2)};
}
