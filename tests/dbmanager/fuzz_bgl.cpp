// Fuzz target of the compiled scenery reader: any bytes are read or abandoned, never a crash, a
// hang or an exception out of the reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dbmanager/bgl_reader.h"
#include "dbmanager/run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dbm::RunState run;
    size_t written = 0;
    run.Log = [&written](std::string_view l) { written += l.size(); };
    auto sink = [&written](std::string_view b) { written += b.size(); };
    run.TaxiOut = sink;
    run.PolyOut = sink;
    run.MarkerOut = sink;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Twice, so the second read meets the idents and the name list of the first (accept rule,
    // doubled idents, the name list kept for a later file).
    run.CurrentLayer = 2;
    run.CurrentBglName = "fuzz.bgl";
    dbm::ReadBglData(run, bytes, "fuzz.bgl");
    run.CurrentLayer = 1;
    dbm::ReadBglData(run, bytes, "fuzz.bgl");
    run.InDefaultScenery = true;
    dbm::ReadBglData(run, bytes, "fuzz.bgl");
    return 0;
}
