// Little-endian records read and written field by field, with no padding.
// The reader fails on a short read (error 62) instead of returning zeros.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/rt/text.h"

namespace rt {

// A little-endian 32-bit value stored into or loaded from a byte buffer in place.
inline void StoreU32LE(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t LoadU32LE(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

namespace detail {
// v with its bytes swapped on a big-endian host, so that its memory image is little-endian.
template <class U>
U LittleEndian(U v) {
    if constexpr (std::endian::native == std::endian::big) {
        U le = 0;
        for (size_t i = 0; i < sizeof(U); ++i)
            le = static_cast<U>(le | (((v >> (8 * i)) & 0xFF) << (8 * (sizeof(U) - 1 - i))));
        return le;
    } else {
        return v;
    }
}
[[noreturn]] void RaiseRecordOverflow(size_t at, size_t n, size_t size);
} // namespace detail

class ByteReader {
public:
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}

    // Inline: the database loader reads millions of fields through these.
    uint8_t u8() {
        need(1);
        return data_[pos_++];
    }
    int8_t i8() { return static_cast<int8_t>(u8()); }
    uint16_t u16() { return take<uint16_t>(); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() { return take<uint32_t>(); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64() { return take<uint64_t>(); }
    int64_t i64() { return static_cast<int64_t>(u64()); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }
    std::string bytes(size_t n); // n bytes as they are
    // n bytes as they are, without a copy: valid as long as the reader's data.
    std::string_view view(size_t n) {
        need(n);
        std::string_view v(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return v;
    }
    template <size_t N>
    FixedText<N> text() {
        FixedText<N> t;
        need(N);
        std::memcpy(t.bytes, data_ + pos_, N);
        pos_ += N;
        return t;
    }
    void skip(size_t n) {
        need(n);
        pos_ += n;
    }

    size_t pos() const { return pos_; } // 0-based
    void seek(size_t pos0);             // beyond the end raises error 62
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    const uint8_t* data() const { return data_; }

private:
    void need(size_t n) const {
        if (n > size_ - pos_) [[unlikely]]
            raiseShortRead(n);
    }
    [[noreturn]] void raiseShortRead(size_t n) const;
    template <class U>
    U take() {
        need(sizeof(U));
        U v;
        std::memcpy(&v, data_ + pos_, sizeof(U));
        if constexpr (std::endian::native == std::endian::big) {
            U le = 0;
            for (size_t i = 0; i < sizeof(U); ++i)
                le = static_cast<U>(le | (((v >> (8 * (sizeof(U) - 1 - i))) & 0xFF) << (8 * i)));
            v = le;
        }
        pos_ += sizeof(U);
        return v;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class ByteWriter {
public:
    // Inline, each field appended as one piece: the import writes millions of fields.
    void u8(uint8_t v) { buf_.push_back(static_cast<char>(v)); }
    void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void u16(uint16_t v) { put(v); }
    void i16(int16_t v) { put(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) { put(v); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v)); }
    void u64(uint64_t v) { put(v); }
    void i64(int64_t v) { put(static_cast<uint64_t>(v)); }
    void f32(float v) { put(std::bit_cast<uint32_t>(v)); }
    void f64(double v) { put(std::bit_cast<uint64_t>(v)); }
    void bytes(std::string_view b) { buf_.append(b); }
    template <size_t N>
    void text(const FixedText<N>& t) {
        buf_.append(t.bytes, N);
    }
    // Text blank-padded (or cut) to width: an assigned fixed-width field.
    void padded(std::string_view s, size_t width);
    void zeros(size_t n);
    // Room for n bytes in all, so that a writer of known size grows its buffer once.
    void reserve(size_t n) { buf_.reserve(n); }

    size_t size() const { return buf_.size(); }
    const std::string& buffer() const { return buf_; }
    std::string take() { return std::move(buf_); }
    void clear() { buf_.clear(); }

private:
    template <class U>
    void put(U v) {
        v = detail::LittleEndian(v);
        char b[sizeof(U)];
        std::memcpy(b, &v, sizeof(U));
        buf_.append(b, sizeof(U));
    }
    std::string buf_;
};

// One record of N bytes laid out on the stack with ByteWriter's field rules, then appended whole
// (w.bytes(r.view())): the fields of a fixed-size record cost a store each. A field past N
// raises error 9.
template <size_t N>
class RecordWriter {
public:
    void u8(uint8_t v) { put(v); }
    void i8(int8_t v) { put(static_cast<uint8_t>(v)); }
    void u16(uint16_t v) { put(v); }
    void i16(int16_t v) { put(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) { put(v); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v)); }
    void u64(uint64_t v) { put(v); }
    void i64(int64_t v) { put(static_cast<uint64_t>(v)); }
    void f32(float v) { put(std::bit_cast<uint32_t>(v)); }
    void f64(double v) { put(std::bit_cast<uint64_t>(v)); }
    template <size_t M>
    void text(const FixedText<M>& t) {
        need(M);
        std::memcpy(buf_ + pos_, t.bytes, M);
        pos_ += M;
    }

    size_t size() const { return pos_; } // bytes laid so far
    bool full() const { return pos_ == N; }
    std::string_view view() const { return std::string_view(buf_, pos_); }

private:
    void need(size_t n) const {
        if (n > N - pos_) [[unlikely]]
            detail::RaiseRecordOverflow(pos_, n, N);
    }
    template <class U>
    void put(U v) {
        need(sizeof(U));
        v = detail::LittleEndian(v);
        std::memcpy(buf_ + pos_, &v, sizeof(U));
        pos_ += sizeof(U);
    }
    char buf_[N];
    size_t pos_ = 0;
};

} // namespace rt
