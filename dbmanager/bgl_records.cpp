/*
 * Formats record ids and builds the BglCorrupt reason thrown when CheckRecordHead rejects a record
 * head.
 */
#include "dbmanager/bgl_records.h"

#include <cstdio>

namespace dbm {

std::string HexId(uint32_t id) {
    char buf[16];
    // At least four upper-case hex digits, so id 0x3C prints as "0x003C".
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(id));
    return buf;
}

void ThrowBadRecordHead(const RecordHead& h, size_t base, std::string_view what, const char* fault) {
    throw BglCorrupt(std::string(what) + " " + HexId(h.id) + " at offset " + std::to_string(base + h.start) +
                     ": size " + std::to_string(h.size) + fault);
}

} // namespace dbm
