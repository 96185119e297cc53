#include "dbmanager/bgl_records.h"

#include <cstdio>

#include "dbmanager/bgl_format.h"

namespace dbm {

std::string HexId(uint32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(id));
    return buf;
}

RecordHead ReadRecordHead(rt::ByteReader& r) {
    RecordHead h;
    h.start = r.pos();
    h.id = r.u16();
    h.size = r.u32();
    return h;
}

namespace {

// Out of line: the reason is only put together for a record that fails.
[[noreturn, gnu::noinline]] void ThrowBadHead(const RecordHead& h, size_t base, std::string_view what,
                                              const char* fault) {
    throw BglCorrupt(std::string(what) + " " + HexId(h.id) + " at offset " + std::to_string(base + h.start) +
                     ": size " + std::to_string(h.size) + fault);
}

} // namespace

void CheckRecordHead(const RecordHead& h, size_t limit, size_t base, std::string_view what) {
    if (h.size < bgl::kHeadSize) [[unlikely]]
        ThrowBadHead(h, base, what, " is below 6");
    if (h.start > limit || h.size > limit - h.start) [[unlikely]]
        ThrowBadHead(h, base, what, " runs past its parent");
}

rt::ByteReader RecordBody(const rt::ByteReader& r, const RecordHead& h, size_t skip) {
    return rt::ByteReader(r.data() + h.start + skip, h.size - skip);
}

} // namespace dbm
