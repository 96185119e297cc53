/*
 * For every counted airport, compares each ILS ident with the primary and secondary ILS idents of
 * the airport's runways. It does this case-insensitively and with blanks trimmed, through a byte
 * uppercase table built once. On the first match the ILS takes the runway length and is moved back
 * along its localizer heading by that length in NM.
 */
#include "core/ils_linking.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/table_generation.h"
#include "core/units.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// Uppercase of every byte value through rt::UCase, built on first use, so comparisons need no new
// strings.
const std::array<char, 256>& UpperBytes() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            t[static_cast<size_t>(i)] = rt::UCase(std::string_view(&c, 1))[0];
        }
        return t;
    }();
    return table;
}

// UCase(Trim(a)) = UCase(Trim(b)), without building either text.
bool SameKey(std::string_view trimmedA, std::string_view b, const std::array<char, 256>& upper) {
    b = rt::TrimView(b);
    if (trimmedA.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (upper[static_cast<unsigned char>(trimmedA[i])] != upper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

// The whole fixed-width buffer, padding included; callers trim.
template <size_t N>
std::string_view View(const rt::FixedText<N>& t) {
    return std::string_view(t.bytes, N);
}

} // namespace

void LinkIlsToRunways() {
    const TableChange change(TableKind::kAirports);
    const auto& upper = UpperBytes();
    // Counts are capped at the real table and vector sizes, so a stored count larger than the data
    // is never indexed past.
    const int64_t last = std::min<int64_t>(AirportCount, AirportTable.upperBound());
    for (int64_t a = 0; a <= last; ++a) {
        AirportEntry& airport = AirportTable[a];
        const int64_t ilsCount =
            std::min<int64_t>(airport.IlsCount, static_cast<int64_t>(airport.IlsEntries.size()));
        const int64_t runwayCount =
            std::min<int64_t>(airport.RunwayCount, static_cast<int64_t>(airport.Runways.size()));
        for (int64_t k = 0; k < ilsCount; ++k) {
            IlsEntry& ils = airport.IlsEntries[k];
            const std::string_view x = rt::TrimView(View(ils.Ident));
            for (int64_t j = 0; j < runwayCount; ++j) {
                const RunwayEntry& runway = airport.Runways[j];
                if (!SameKey(x, View(runway.PrimaryIls), upper) && !SameKey(x, View(runway.SecondaryIls), upper))
                    continue;
                ils.RunwayLengthFt = runway.LengthFt;
                const float distanceNm = FeetToNm(ils.RunwayLengthFt);
                // On failure the ILS keeps its old position but already holds the runway length.
                rt::SkipOnError([&] {
                    const GeoPoint g = ProjectPositionBack(ils.Lat, ils.Lon, ils.LocHeading, distanceNm);
                    ils.Lat = g.Lat;
                    ils.Lon = g.Lon;
                });
                break; // moved once: a second match would push it another runway length back
            }
        }
    }
}

} // namespace nvx
