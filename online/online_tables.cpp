/*
 * Defines both networks' station tables, the shared pilot table and the summaries. It also maps a
 * (network, kind) pair to the matching table and last-index reference, so callers can loop over
 * kinds. The station last indexes are defined in the core header, while the pilot last index lives
 * here.
 */
#include "online/online_tables.h"

namespace nvx {

std::vector<OnlineAtcRecord> IvaoTwrStations, IvaoGndStations, IvaoAppStations, IvaoDelStations, IvaoCtrStations,
    IvaoFssStations;
std::vector<OnlineAtcRecord> VatsimTwrStations, VatsimGndStations, VatsimAppStations, VatsimDelStations,
    VatsimCtrStations, VatsimFssStations;
std::vector<OnlinePilotRecord> OnlinePilots;
// -1 means empty; loops of the form i <= last then run zero times.
int32_t OnlinePilotLast = -1;
std::string IvaoSummary;
std::string VatsimSummary;

// Any network other than Ivao counts as VATSIM. Fss, and any kind the switch does not list, falls
// through to the FSS table.
std::vector<OnlineAtcRecord>& StationTable(Network net, StationKind kind) {
    const bool ivao = net == Network::Ivao;
    switch (kind) {
    case StationKind::Tower: return ivao ? IvaoTwrStations : VatsimTwrStations;
    case StationKind::Ground: return ivao ? IvaoGndStations : VatsimGndStations;
    case StationKind::Approach: return ivao ? IvaoAppStations : VatsimAppStations;
    case StationKind::Delivery: return ivao ? IvaoDelStations : VatsimDelStations;
    case StationKind::Centre: return ivao ? IvaoCtrStations : VatsimCtrStations;
    case StationKind::Fss: break;
    }
    return ivao ? IvaoFssStations : VatsimFssStations;
}

// Returns a reference so callers can reset the index as well as read it.
int32_t& StationLast(Network net, StationKind kind) {
    const bool ivao = net == Network::Ivao;
    switch (kind) {
    case StationKind::Tower: return ivao ? IvaoTwrLast : VatsimTwrLast;
    case StationKind::Ground: return ivao ? IvaoGndLast : VatsimGndLast;
    case StationKind::Approach: return ivao ? IvaoAppLast : VatsimAppLast;
    case StationKind::Delivery: return ivao ? IvaoDelLast : VatsimDelLast;
    case StationKind::Centre: return ivao ? IvaoCtrLast : VatsimCtrLast;
    case StationKind::Fss: break;
    }
    return ivao ? IvaoFssLast : VatsimFssLast;
}

// Clearing either network also empties the shared pilot table, whichever network filled it.
void ClearNetworkTables(Network net) {
    for (StationKind k : {StationKind::Tower, StationKind::Ground, StationKind::Approach, StationKind::Delivery,
                          StationKind::Centre, StationKind::Fss}) {
        StationTable(net, k).clear();
        StationLast(net, k) = -1;
    }
    OnlinePilots.clear();
    OnlinePilotLast = -1;
}

} // namespace nvx
