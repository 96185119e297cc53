// The Shown mark of an airspace record: the record's third 16-bit integer (after the two online
// activity flags), which no loader sets and the airspace class menus switch (SetAirspaceKindShown).
#pragma once

#include "core/db_tables.h"

namespace nvx {

inline bool AirspaceShown(const AirspaceRecord& rec) {
    return rec.Spare != 0;
}

} // namespace nvx
