/*
 * Searches the global airport and online-sector tables by linear scan, comparing trimmed text. It
 * also marks the sector records that online centre stations claim. Each scan stops at the table's
 * last-index variable or, for the sector tables, at index 500, whichever comes first. Both Match
 * functions hold a TableChange of the online kind while they write.
 */
#include "online/fir_matching.h"

#include "core/db_tables.h"
#include "core/table_generation.h"
#include "online/online_tables.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

int32_t FindAirportIndex(std::string_view ident) {
    // Both bounds are inclusive, and the scan stops at whichever of AirportCount or upperBound is
    // smaller.
    for (int32_t i = 0; i <= AirportCount && i <= AirportTable.upperBound(); ++i) {
        if (rt::Trim(AirportTable[i].Ident.view()) == ident) return i;
    }
    return -1;
}

std::string FindFirSectorName(std::string_view ident, std::string_view sectorCode) {
    // The result starts as the untrimmed ident and is returned unchanged when nothing matches.
    std::string result(ident);
    const std::string id = rt::Trim(ident);
    const std::string code = rt::Trim(sectorCode);
    // There is no break, so when several records match, the last one's label wins.
    for (int32_t j = 0; j <= IvaoFirLast && j <= 500; ++j) {
        const AirspaceRecord& rec = IvaoFirTable[j];
        if (rt::Trim(rec.Text1) == id && rt::Trim(rec.Text6) == code) result = rt::Trim(rec.Text5);
    }
    return result;
}

std::string FrequencyText(float mhz) {
    return rt::CStrSingle(mhz);
}

void MatchIvaoCentresToFirs() {
    const TableChange change(TableKind::kOnline);
    // For each station, only the first sector whose trimmed Text5 equals the station's label is
    // marked, and it gets the frequency.
    auto match = [](const std::vector<OnlineAtcRecord>& stations, int32_t last) {
        for (int32_t i = 0; i <= last && i < static_cast<int32_t>(stations.size()); ++i) {
            const std::string label = rt::Trim(stations[i].FirLabel);
            for (int32_t j = 0; j <= IvaoFirLast && j <= 500; ++j) {
                AirspaceRecord& rec = IvaoFirTable[j];
                if (rt::Trim(rec.Text5) != label) continue;
                rec.IvaoActive = -1;
                rec.Text7 = FrequencyText(stations[i].Frequency);
                break;
            }
        }
    };
    match(IvaoCtrStations, IvaoCtrLast);
    // FSS stations are matched after CTR stations, so a sector claimed by both keeps the FSS
    // frequency in Text7.
    match(IvaoFssStations, IvaoFssLast);
}

void MatchVatsimCentresToFirs() {
    const TableChange change(TableKind::kOnline);
    for (int32_t c = 0; c <= VatsimCtrLast && c < static_cast<int32_t>(VatsimCtrStations.size()); ++c) {
        OnlineAtcRecord& centre = VatsimCtrStations[c];
        const size_t q = centre.Ident.find('_');
        // The prefix is the ident before the first underscore ("ABCD_CTR" gives "ABCD"). Without
        // an underscore it is the whole, untrimmed ident.
        const std::string prefix = q == std::string::npos ? centre.Ident : centre.Ident.substr(0, q);
        const std::string ident = rt::Trim(centre.Ident);
        bool matched = false;
        for (int32_t j = 0; j <= VatsimFirLast && j <= 500; ++j) {
            AirspaceRecord& rec = VatsimFirTable[j];
            // A record matches on its label or on its alias, and the first match claims it.
            if (rt::Trim(rec.Text5) != ident && rt::Trim(rec.Text4) != prefix) continue;
            rec.Text10 = rt::CStr(c);
            rec.VatsimActive = -1;
            rec.Text8 = FrequencyText(centre.Frequency);
            matched = true;
            break;
        }
        // A centre that matches no sector has its SectorText set to "##".
        if (!matched) centre.SectorText = "##";
    }
}

} // namespace nvx
