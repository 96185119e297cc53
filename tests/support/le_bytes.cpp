/*
 * Builds and reads little-endian binary data for tests. LeBytes appends values lowest byte first
 * and returns itself so that calls chain. The Get and Put functions read or overwrite at a byte
 * offset and throw out_of_range past the end. WriteFile and ReadFile move whole byte strings to
 * and from disk and throw runtime_error on failure.
 */
#include "tests/support/le_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace testsupport {

LeBytes& LeBytes::u8(uint8_t v) {
    buf_.push_back(static_cast<char>(v));
    return *this;
}

LeBytes& LeBytes::u16(uint16_t v) {
    // Low byte first: 0x1234 appends 0x34 then 0x12.
    u8(static_cast<uint8_t>(v & 0xFF));
    return u8(static_cast<uint8_t>(v >> 8));
}

LeBytes& LeBytes::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        u8(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    return *this;
}

LeBytes& LeBytes::f32(float v) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    // The float's bits are copied unchanged: 1.0f is 0x3F800000 and appends 00 00 80 3F.
    std::memcpy(&bits, &v, sizeof bits);
    return u32(bits);
}

LeBytes& LeBytes::raw(std::string_view b) {
    buf_.append(b.data(), b.size());
    return *this;
}

// Always exactly width bytes, since longer text is cut and shorter text is padded: "ab" with width
// 4 and fill ' ' gives "ab  ".
LeBytes& LeBytes::text(std::string_view s, size_t width, char fill) {
    if (s.size() > width) s = s.substr(0, width);
    buf_.append(s.data(), s.size());
    buf_.append(width - s.size(), fill);
    return *this;
}

LeBytes& LeBytes::cstr(std::string_view s) {
    raw(s);
    return u8(0);
}

LeBytes& LeBytes::fill(size_t n, uint8_t value) {
    buf_.append(n, static_cast<char>(value));
    return *this;
}

// Overwrites bytes already appended, such as a size known only later, and throws out_of_range past
// the end.
void LeBytes::patchU16(size_t at, uint16_t v) {
    PutU16(buf_, at, v);
}
void LeBytes::patchU32(size_t at, uint32_t v) {
    PutU32(buf_, at, v);
}

static void need(std::string_view b, size_t at, size_t n) {
    // at is compared first so that size - at cannot wrap around.
    if (at > b.size() || b.size() - at < n) throw std::out_of_range("read beyond the end of the bytes");
}

uint16_t GetU16(std::string_view b, size_t at) {
    need(b, at, 2);
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

uint32_t GetU32(std::string_view b, size_t at) {
    need(b, at, 4);
    uint32_t v = 0;
    // Bytes are taken from the highest down, each shifted in below the last: 44 33 22 11 gives
    // 0x11223344.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

int32_t GetI32(std::string_view b, size_t at) {
    // The same bits read as signed: FF FF FF FF gives -1.
    return static_cast<int32_t>(GetU32(b, at));
}

float GetF32(std::string_view b, size_t at) {
    uint32_t bits = GetU32(b, at);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void PutU16(Bytes& b, size_t at, uint16_t v) {
    need(b, at, 2);
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void PutU32(Bytes& b, size_t at, uint32_t v) {
    need(b, at, 4);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void CheckSize(const char* what, size_t actual, size_t expected) {
    if (actual != expected)
        throw std::logic_error(std::string(what) + ": " + std::to_string(actual) + " bytes written, " +
                               std::to_string(expected) + " expected");
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // The system's reason in English whatever the locale ("File too large", "No space left on device").
    auto reason = [] {
        const char* text = ::strerrordesc_np(errno);
        return std::string(text ? text : "write error");
    };
    // errno is cleared so that the reason reflects this open or write, not an earlier call.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path.string() + ": " + reason());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check makes a failed buffered write, such as on a full disk, show in the
    // stream state here.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + path.string() + ": " + reason());
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace testsupport
