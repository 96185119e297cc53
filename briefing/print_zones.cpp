// The control zone pages: the zones the route crosses, leg by leg, with their vertical limits.
#include <vector>

#include "briefing/print_fp.h"
#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/text.h"
#include "render/control_zones.h"

namespace {

// Marks a leg whose zones were moved to its first occurrence. No real leg text can match it, since
// each starts with "Leg:".
const std::string kMerged = "XXX";
// Checked before each leg, so a page can run past 50 counted lines by one leg's lines.
constexpr int kLinesPerPage = 50;

void ZonePageTitle(gui::Surface& p, int page) {
    p.Print("");
    printout::TitleBlock(p);
    p.Print("");
    p.SetCurrentX(510);
    p.Print("Control Zone Information - Page: " + std::to_string(page));
    p.SetFontSize(10);
}

std::string WaypointName(int32_t index) {
    return nvx::ProperCase(rt::Trim(nvx::PlanWaypoints[index].Name.view()));
}

} // namespace

void PrintFP::PrintControlZones() {
    gui::Surface& p = gui::Printer();
    int page = 1;
    int lines = 0;
    // Starts a new page only when the general information or the waypoint list was printed before;
    // otherwise the zones follow on the current page.
    if (chckGFI->Value() == 1 || chckWPList->Value() == 1) p.NewPage();
    ZonePageTitle(p, page);

    std::vector<std::string> legs, zones;
    // Hits are numbered from 1, and hit h covers the leg from its waypoint to the next.
    for (int h = 1; h <= nvx::RouteZoneHitCount; ++h) {
        const nvx::ControlZoneRef& hit = nvx::RouteZoneHits[h];
        const int32_t w = hit.WaypointIndex;
        legs.push_back("Leg: " + WaypointName(w) + " to " + WaypointName(w + 1) + " crossing:");
        const nvx::AirspaceRecord& z = nvx::AirspaceTable[hit.ZoneIndex];
        zones.push_back(rt::Trim(z.Text3) + " (" + rt::Trim(z.Text12) + " to " + rt::Trim(z.Text11) + ")");
    }
    // A leg crossed more than once keeps its first place and gathers all its zones there.
    for (size_t i = 0; i < legs.size(); ++i) {
        // Legs are compared by text, so two legs whose end waypoints share names merge too. Zones
        // are joined with a carriage return, which the print loop splits again.
        for (size_t j = i + 1; j < legs.size(); ++j) {
            if (legs[j] == legs[i]) {
                legs[j] = kMerged;
                zones[i] += '\r' + zones[j];
            }
        }
    }
    for (size_t k = 0; k < legs.size(); ++k) {
        if (legs[k] == kMerged) continue;
        if (lines > kLinesPerPage) {
            p.NewPage();
            ++page;
            ZonePageTitle(p, page);
            lines = 0;
        }
        p.Print("");
        p.Print("");
        p.SetCurrentX(510);
        p.Print(legs[k]);
        int parts = 0;
        size_t start = 0;
        // Prints each carriage-return-separated zone on its own line at x 510.
        while (true) {
            const size_t cr = zones[k].find('\r', start);
            p.SetCurrentX(510);
            p.Print(zones[k].substr(start, cr == std::string::npos ? std::string::npos : cr - start));
            ++parts;
            if (cr == std::string::npos) break;
            start = cr + 1;
        }
        // Counts two blank lines, the leg line and one line per zone: a leg with two zones counts
        // 5.
        lines += 3 + parts;
    }
}
