// The networks' data files: the first byte picks IVAO or VATSIM rules, the rest is the file. The
// check of a download reads it the same way and leaves the tables as they were; its check for a
// whole file looks at the same lines.
#include <cstdint>
#include <string>

#include "online/network_reader.h"
#include "online/online_tables.h"
#include "online/text_lines.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/online_writers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const nvx::Network net = data[0] & 1 ? nvx::Network::Ivao : nvx::Network::Vatsim;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    nvx::ClearNetworkTables(net);
    nvx::NetworkReadCounts counts;
    nvx::ParseNetworkLines(net, nvx::SplitTextLines(text), counts);
    const size_t pilots = nvx::OnlinePilots.size();
    if (nvx::ReadsAsNetworkData(net, text) != (nvx::OnlinePilotLast >= 1)) __builtin_trap();
    if (nvx::OnlinePilots.size() != pilots) __builtin_trap();
    // A whole file stays whole with more lines after it.
    if (nvx::IsWholeNetworkData(net, text) && !nvx::IsWholeNetworkData(net, text + "\n!CLIENTS\nP:1:"))
        __builtin_trap();
    // Every table holds exactly its last index + 1 records, also after damaged lines were taken back.
    if (nvx::OnlinePilots.size() != static_cast<size_t>(nvx::OnlinePilotLast + 1)) __builtin_trap();
    for (nvx::StationKind kind : {nvx::StationKind::Tower, nvx::StationKind::Ground, nvx::StationKind::Approach,
                                  nvx::StationKind::Delivery, nvx::StationKind::Centre, nvx::StationKind::Fss})
        if (nvx::StationTable(net, kind).size() != static_cast<size_t>(nvx::StationLast(net, kind) + 1)) __builtin_trap();
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    std::vector<std::string> seeds;
    for (bool ivao : {false, true}) {
        testsupport::NetFile f;
        f.ivao = ivao;
        testsupport::NetClient p;
        p.callsign = "DLH1";
        p.groundSpeed = 300;
        testsupport::NetClient t;
        t.callsign = ivao ? "EDGG_NW_CTR" : "EDDF_N_TWR";
        t.type = "ATC";
        t.frequency = "118.5";
        t.atis = std::string("\xA7Landing 25R^\xA7Take-off 25L^\xA7") + "Confirm information B on initial contact Q1013";
        f.clients = {p, t, p};
        f.eol = ivao ? "\n" : "\r\n";
        seeds.push_back(std::string(1, ivao ? '\1' : '\0') + testsupport::NetDataFileText(f));
    }
    return seeds;
}
