#include "core/ils_linking.h"

#include <algorithm>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/units.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

std::string Key(std::string_view text) {
    return rt::UCase(rt::Trim(text));
}

} // namespace

void LinkIlsToRunways() {
    const int64_t last = std::min<int64_t>(AirportCount, AirportTable.upperBound());
    for (int64_t a = 0; a <= last; ++a) {
        AirportEntry& airport = AirportTable[a];
        const int64_t ilsCount =
            std::min<int64_t>(airport.IlsCount, static_cast<int64_t>(airport.IlsEntries.size()));
        const int64_t runwayCount =
            std::min<int64_t>(airport.RunwayCount, static_cast<int64_t>(airport.Runways.size()));
        for (int64_t k = 0; k < ilsCount; ++k) {
            IlsEntry& ils = airport.IlsEntries[k];
            const std::string x = Key(ils.Ident.raw());
            for (int64_t j = 0; j < runwayCount; ++j) {
                const RunwayEntry& runway = airport.Runways[j];
                if (x != Key(runway.PrimaryIls.raw()) && x != Key(runway.SecondaryIls.raw())) continue;
                ils.RunwayLengthFt = runway.LengthFt;
                const float distanceNm = FeetToNm(ils.RunwayLengthFt);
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
