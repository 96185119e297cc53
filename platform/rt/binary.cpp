/*
 * Out-of-line parts of the record reader and writer: the error raising kept out of the inline
 * field paths, and the string operations. Each error message names the byte count, the offset and
 * the size.
 */
#include "platform/rt/binary.h"

#include <bit>
#include <cstring>

#include "platform/rt/error.h"

namespace rt {

void detail::RaiseRecordOverflow(size_t at, size_t n, size_t size) {
    // For example: "4 bytes at offset 10 of a 12-byte record".
    Raise(kErrSubscript, std::to_string(n) + " bytes at offset " + std::to_string(at) + " of a " +
                             std::to_string(size) + "-byte record");
}

void ByteReader::raiseShortRead(size_t n) const {
    Raise(kErrInputPastEnd, std::to_string(n) + " bytes at offset " + std::to_string(pos_) + " of " +
                                std::to_string(size_));
}

std::string ByteReader::bytes(size_t n) {
    // need raises error 62 before anything is copied or the position moves.
    need(n);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
}

void ByteReader::seek(size_t pos0) {
    // Seeking to exactly size_ is allowed and leaves the reader at its end.
    if (pos0 > size_)
        Raise(kErrInputPastEnd, "seek to " + std::to_string(pos0) + " of " + std::to_string(size_));
    pos_ = pos0;
}

void ByteWriter::padded(std::string_view s, size_t width) {
    // With width 3, "abcd" becomes "abc" and "ab" becomes "ab " (blank-padded).
    if (s.size() >= width) {
        buf_.append(s.substr(0, width));
    } else {
        buf_.append(s);
        buf_.append(width - s.size(), ' ');
    }
}

void ByteWriter::zeros(size_t n) {
    buf_.append(n, '\0');
}

} // namespace rt
