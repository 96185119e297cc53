// Record heads of compiled scenery files and the checks that make a corrupt file cost only itself:
// every record and child has a size of at least its 6-byte head and lies inside its parent (or the
// file); a reader reads a record through a ByteReader bounded to that record, so a content that
// runs past its declared size fails instead of reading the neighbour's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dbmanager/bgl_format.h"
#include "platform/rt/binary.h"
#include "platform/rt/error.h"

namespace dbm {

// The file is corrupt; the reason names the place (offset, id). Ends the reading of that file.
class BglCorrupt : public std::runtime_error {
  public:
    explicit BglCorrupt(const std::string& reason) : std::runtime_error(reason) {}
};

struct RecordHead {
    uint16_t id = 0;
    uint32_t size = 0; // the whole record with its head and children
    size_t start = 0;  // 0-based, in the reader it was read from
};

std::string HexId(uint32_t id);

// Inline below: every record and child of every file passes through these.

// Reads the 6-byte head at the reader's position.
inline RecordHead ReadRecordHead(rt::ByteReader& r) {
    RecordHead h;
    h.start = r.pos();
    h.id = r.u16();
    h.size = r.u32();
    return h;
}

// Throws the BglCorrupt of CheckRecordHead; `fault` ends the reason (" is below 6").
[[noreturn]] void ThrowBadRecordHead(const RecordHead& h, size_t base, std::string_view what, const char* fault);

// The head's size is at least 6 and it ends at or before `limit` (its parent's end or the file's
// length, in the same reader). `base` turns the reader's offsets into file offsets for the reason.
inline void CheckRecordHead(const RecordHead& h, size_t limit, size_t base, std::string_view what) {
    if (h.size < bgl::kHeadSize) [[unlikely]]
        ThrowBadRecordHead(h, base, what, " is below 6");
    if (h.start > limit || h.size > limit - h.start) [[unlikely]]
        ThrowBadRecordHead(h, base, what, " runs past its parent");
}

// A reader over the record [h.start + skip, h.start + h.size) of `r`.
inline rt::ByteReader RecordBody(const rt::ByteReader& r, const RecordHead& h, size_t skip) {
    return rt::ByteReader(r.data() + h.start + skip, h.size - skip);
}

// Runs f; a read past the end of its bounded reader (error 62) becomes BglCorrupt naming the record.
template <class F> void WithinRecord(const RecordHead& h, size_t base, std::string_view what, F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        if (e.number() != rt::kErrInputPastEnd) throw;
        throw BglCorrupt(std::string(what) + " " + HexId(h.id) + " at offset " +
                         std::to_string(base + h.start) + ": content runs past its size " +
                         std::to_string(h.size));
    }
}

} // namespace dbm
