// Little-endian records read and written field by field, with no padding.
// The reader fails on a short read (error 62) instead of returning zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rt/text.h"

namespace rt {

class ByteReader {
public:
    ByteReader(const void* data, size_t size);
    explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}

    uint8_t u8();
    int8_t i8();
    int16_t i16();
    uint16_t u16();
    int32_t i32();
    uint32_t u32();
    int64_t i64();
    uint64_t u64();
    float f32();
    double f64();
    std::string bytes(size_t n); // n bytes as they are
    template <size_t N>
    FixedText<N> text() {
        FixedText<N> t;
        need(N);
        for (size_t i = 0; i < N; ++i) t.bytes[i] = static_cast<char>(data_[pos_ + i]);
        pos_ += N;
        return t;
    }
    void skip(size_t n);

    size_t pos() const { return pos_; } // 0-based
    void seek(size_t pos0);             // beyond the end raises error 62
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    const uint8_t* data() const { return data_; }

private:
    void need(size_t n) const;
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class ByteWriter {
public:
    void u8(uint8_t v);
    void i8(int8_t v);
    void i16(int16_t v);
    void u16(uint16_t v);
    void i32(int32_t v);
    void u32(uint32_t v);
    void i64(int64_t v);
    void u64(uint64_t v);
    void f32(float v);
    void f64(double v);
    void bytes(std::string_view b);
    template <size_t N>
    void text(const FixedText<N>& t) {
        buf_.append(t.bytes, N);
    }
    // Text blank-padded (or cut) to width: an assigned fixed-width field.
    void padded(std::string_view s, size_t width);
    void zeros(size_t n);

    size_t size() const { return buf_.size(); }
    const std::string& buffer() const { return buf_; }
    std::string take() { return std::move(buf_); }
    void clear() { buf_.clear(); }

private:
    std::string buf_;
};

} // namespace rt
