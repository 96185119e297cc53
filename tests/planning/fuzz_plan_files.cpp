// Fuzz target of the planning side's readers: the Aircraft window's reading of user\aircraft.nvx
// (and the file it writes back, which must read back to the same types) and the procedure header
// scan of \database\sid.nvx.

#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "planning/aircraft_file.h"
#include "planning/departure.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/nav_writers.h"
#include "tests/support/text_writers.h"

namespace {

// Builds the scratch program folder on the first call only: the static temporary directory lives
// for the whole fuzzing run, the app path is pointed at it once, and its user subfolder is made so
// that later writes of user/aircraft.nvx have somewhere to land.
const std::string& ProgramFolder() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string p = dir.path().toStdString();
        rt::SetAppPathForTesting(p);
        rt::MkDir(p + "/user");
        return p;
    }();
    return path;
}

} // namespace

// Each input goes first to the procedure header scan for EDDF, then becomes the whole aircraft
// file. Only an input the reader accepts goes on to the write-and-read-back check; std::abort
// marks a failing input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    nvx::ProcedureHeadersHold(bytes, "EDDF");

    std::ofstream(ProgramFolder() + "/user/aircraft.nvx", std::ios::binary | std::ios::trunc) << bytes;
    if (!nvx::ReadAircraftFile()) return 0;
    // The table is copied before the write, because the second read refills AircraftTable.
    const std::vector<nvx::AircraftType> first(nvx::AircraftTable.begin(), nvx::AircraftTable.end());
    if (!nvx::WriteAircraftFile() || !nvx::ReadAircraftFile()) std::abort();
    // After the round trip the count must match and each entry's Id must equal its position, since
    // reading renumbers by line. MaxRange and ApproachSpeed must come back unchanged.
    if (static_cast<size_t>(nvx::AircraftLastIndex + 1) != first.size()) std::abort();
    for (size_t i = 0; i < first.size(); ++i) {
        const nvx::AircraftType& a = nvx::AircraftTable[static_cast<long long>(i)];
        if (a.Id != static_cast<int16_t>(i) || a.MaxRange != first[i].MaxRange || a.ApproachSpeed != first[i].ApproachSpeed)
            std::abort();
    }
    return 0;
}

// The seeds are two aircraft entries, the second with a quoted name holding a comma, a one-record
// procedure file for EDDF, and an empty input.
std::vector<std::string> NvxFuzzSeeds() {
    testsupport::AircraftEntry cub;
    cub.name = "Cub";
    cub.cruiseSpeed = 90;
    cub.maxRange = 400;
    testsupport::AircraftEntry jet = cub;
    jet.id = 1;
    jet.name = "\"Jet, heavy\"";
    using testsupport::ProcedureFileRecord;
    const ProcedureFileRecord sid{"EDDF", "25C", "SID1", {{"I", "ABC", "", 50, 8}}};
    return {testsupport::AircraftFileText({cub, jet}), testsupport::ProcedureFile({sid}), ""};
}
