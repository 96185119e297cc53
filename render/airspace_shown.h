// The Shown mark of an airspace record: the record's third 16-bit integer (after the two online
// activity flags), which no loader sets and the airspace class menus switch through
// SetAirspaceKindShown. The airspace layer draws only records whose mark is set.
#pragma once

#include <cstdint>

#include "core/db_tables.h"

namespace nvx {

inline bool AirspaceShown(const AirspaceRecord& rec) {
    return rec.Spare != 0;
}

// Sets the mark (True = -1) of every record of AirspaceTable whose Kind equals the class code;
// the twelve airspace class menu items of the map window call it with codes 1..12.
inline void SetAirspaceKindShown(int16_t kind, bool shown) {
    for (long long i = AirspaceTable.lower; i <= AirspaceTable.upper; ++i) {
        AirspaceRecord& rec = AirspaceTable[i];
        if (rec.Kind == kind) rec.Spare = shown ? -1 : 0;
    }
}

} // namespace nvx
