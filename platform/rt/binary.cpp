#include "platform/rt/binary.h"

#include <bit>
#include <cstring>

#include "platform/rt/error.h"

namespace rt {

namespace {

template <class U> void StoreLe(std::string& buf, U v) {
    for (size_t i = 0; i < sizeof(U); ++i)
        buf += static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

void ByteReader::raiseShortRead(size_t n) const {
    Raise(kErrInputPastEnd, std::to_string(n) + " bytes at offset " + std::to_string(pos_) + " of " +
                                std::to_string(size_));
}

std::string ByteReader::bytes(size_t n) {
    need(n);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
}

void ByteReader::seek(size_t pos0) {
    if (pos0 > size_)
        Raise(kErrInputPastEnd, "seek to " + std::to_string(pos0) + " of " + std::to_string(size_));
    pos_ = pos0;
}

void ByteWriter::u8(uint8_t v) {
    buf_ += static_cast<char>(v);
}
void ByteWriter::i8(int8_t v) {
    u8(static_cast<uint8_t>(v));
}
void ByteWriter::u16(uint16_t v) {
    StoreLe(buf_, v);
}
void ByteWriter::i16(int16_t v) {
    StoreLe(buf_, static_cast<uint16_t>(v));
}
void ByteWriter::u32(uint32_t v) {
    StoreLe(buf_, v);
}
void ByteWriter::i32(int32_t v) {
    StoreLe(buf_, static_cast<uint32_t>(v));
}
void ByteWriter::u64(uint64_t v) {
    StoreLe(buf_, v);
}
void ByteWriter::i64(int64_t v) {
    StoreLe(buf_, static_cast<uint64_t>(v));
}
void ByteWriter::f32(float v) {
    StoreLe(buf_, std::bit_cast<uint32_t>(v));
}
void ByteWriter::f64(double v) {
    StoreLe(buf_, std::bit_cast<uint64_t>(v));
}
void ByteWriter::bytes(std::string_view b) {
    buf_.append(b);
}

void ByteWriter::padded(std::string_view s, size_t width) {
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
