// Little-endian byte building for the fixture writers, in plain std code so that a fault in the
// product's own byte layer cannot hide behind the fixtures. Bytes are held in a std::string, the
// form rt::ByteReader takes directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

using Bytes = std::string;

class LeBytes {
  public:
    LeBytes& u8(uint8_t v);
    LeBytes& i8(int8_t v) { return u8(static_cast<uint8_t>(v)); }
    LeBytes& u16(uint16_t v);
    LeBytes& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    LeBytes& u32(uint32_t v);
    LeBytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    LeBytes& f32(float v);
    LeBytes& raw(std::string_view b);
    // Text left-aligned in a field of `width` bytes, filled with `fill` (blank by default), cut when longer.
    LeBytes& text(std::string_view s, size_t width, char fill = ' ');
    // Text followed by one zero byte.
    LeBytes& cstr(std::string_view s);
    LeBytes& fill(size_t n, uint8_t value);

    // Overwrite at a 0-based offset already written.
    void patchU16(size_t at, uint16_t v);
    void patchU32(size_t at, uint32_t v);

    size_t size() const { return buf_.size(); }
    const Bytes& bytes() const { return buf_; }
    Bytes take() { return std::move(buf_); }

  private:
    Bytes buf_;
};

// Reads of a few values in tests and checks (no bounds surprises: out of range throws std::out_of_range).
uint16_t GetU16(std::string_view b, size_t at);
uint32_t GetU32(std::string_view b, size_t at);
int32_t GetI32(std::string_view b, size_t at);
float GetF32(std::string_view b, size_t at);
void PutU16(Bytes& b, size_t at, uint16_t v);
void PutU32(Bytes& b, size_t at, uint32_t v);

// Throws std::logic_error naming `what` when `actual` is not `expected`: every record writer
// checks its record length against the format's size with it.
void CheckSize(const char* what, size_t actual, size_t expected);

// Whole-file helpers; WriteFile creates the parent folders.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
Bytes ReadFile(const std::filesystem::path& path);

} // namespace testsupport
