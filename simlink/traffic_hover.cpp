/*
 * Builds the hover text for AI traffic under the pointer, but only while connected and with the
 * live window's AI item checked. The first airborne slot that HoverHit accepts adds its departure
 * and destination codes, each followed by the matching airport's name, city and country. The first
 * ground slot that HoverHit accepts adds only its destination pair. The destination text becomes
 * the run's description, and HoverTrafficShown is set. InstallLiveHooks routes the map's hover
 * hook here.
 */
#include "simlink/traffic_hover.h"

#include <QString>

#include "core/db_tables.h"
#include "core/state/sim_state.h"
#include "platform/rt/text.h"
#include "simlink/live_window.h"
#include "simlink/sim_values.h"

namespace simlink {

using namespace nvx;

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Trims both sides and upper-cases ASCII letters, so " egll" matches "EGLL".
bool Matches(const std::string& ident, const std::string& code) {
  return Upper(rt::Trim(ident)) == Upper(rt::Trim(code));
}

std::string AirportText(int32_t i) {
  const auto& a = AirportTable[i];
  return rt::Trim(a.Name.str()) + "  " + rt::Trim(a.City) + "  " + rt::Trim(a.Country);
}

// An empty line before an aircraft when something was described before it (stored empty, so no
// text of an earlier run shows through).
void LeaveEmptyLine(const HoverRun& run) {
  if (run.Found) AddHoverLineUnmeasured("");
}

}  // namespace

void DescribeAirborneTraffic(HoverRun& run) {
  // Bounded by the table size as well as the header's count, so a table smaller than the count is
  // never overrun.
  for (int32_t slot = 0; slot < AirborneTrafficSlots && slot < static_cast<int32_t>(AirborneTraffic.size()); ++slot) {
    const TrafficEntry& e = AirborneTraffic[slot];
    if (!HoverHit(run, e.Lat, e.Lon, 150, 150)) continue;
    const TrafficRouteEntry route =
        slot < static_cast<int32_t>(AirborneTrafficRoutes.size()) ? AirborneTrafficRoutes[slot] : TrafficRouteEntry{};
    const std::string dep = route.DepartureCode(), dest = route.DestinationCode();
    std::string depText, destText;
    // Airport indices run from 0 to AirportCount inclusive; the search stops once both texts are
    // found.
    for (int32_t i = 0; i <= AirportCount && (depText.empty() || destText.empty()); ++i) {
      if (Matches(AirportTable[i].Ident.str(), dep)) depText = AirportText(i);
      if (Matches(AirportTable[i].Ident.str(), dest)) destText = AirportText(i);
    }
    LeaveEmptyLine(run);
    AddHoverLine(run, dep);
    AddHoverLine(run, depText);
    AddHoverLine(run, dest);
    AddHoverLine(run, destText);
    run.Description = destText;
    HoverTrafficShown = true;
    // Only the first hit slot is described; ground traffic is still searched afterwards by
    // DescribeAiTraffic.
    return;
  }
}

void DescribeGroundTraffic(HoverRun& run) {
  for (int32_t slot = 0; slot < GroundTrafficSlots && slot < static_cast<int32_t>(GroundTraffic.size()); ++slot) {
    const TrafficEntry& e = GroundTraffic[slot];
    // HoverHit gets 100 here as its last argument, where airborne traffic uses 150.
    if (!HoverHit(run, e.Lat, e.Lon, 150, 100)) continue;
    const TrafficRouteEntry route =
        slot < static_cast<int32_t>(GroundTrafficRoutes.size()) ? GroundTrafficRoutes[slot] : TrafficRouteEntry{};
    const std::string dest = route.DestinationCode();
    std::string destText;
    for (int32_t i = 0; i <= AirportCount; ++i)
      if (Matches(AirportTable[i].Ident.str(), dest)) {
        destText = AirportText(i);
        break;
      }
    LeaveEmptyLine(run);
    AddHoverLine(run, dest);
    AddHoverLine(run, destText);
    run.Description = destText;
    HoverTrafficShown = true;
    return;
  }
}

void DescribeAiTraffic(HoverRun& run) {
  if (!SimConnected || !LiveWin() || !LiveWin()->Checked(LiveItem::MenuAi)) return;
  DescribeAirborneTraffic(run);
  DescribeGroundTraffic(run);
}

void InstallLiveHooks() {
  nvx::HoverDescribeAiTraffic = [](HoverRun& run) { DescribeAiTraffic(run); };
}

}  // namespace simlink
