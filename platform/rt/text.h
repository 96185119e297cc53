// Text as the program's files hold it: bytes in Windows-1252 (std::string), converted to
// QString only at the window boundary. 1-based helpers that let code read as the original.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class QString;

namespace rt {

// Windows-1252 <-> Unicode. Lossless for every byte (the five undefined codes map to
// U+0081.. and back). Characters with no Windows-1252 form become '?'.
QString ToUnicode(std::string_view bytes);
std::string FromUnicode(const QString& text);

// Blanks only (space), not tabs or NULs.
std::string Trim(std::string_view s);
// The same as a view, without a copy. Blank runs are passed eight bytes at a time:
// the fixed-width texts of the database files are mostly padding.
inline std::string_view TrimView(std::string_view s) {
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    size_t first = 0, end = s.size();
    uint64_t w = 0;
    while (end - first >= 8 && (std::memcpy(&w, s.data() + end - 8, 8), w == kBlanks))
        end -= 8;
    while (end > first && s[end - 1] == ' ')
        --end;
    while (end - first >= 8 && (std::memcpy(&w, s.data() + first, 8), w == kBlanks))
        first += 8;
    while (first < end && s[first] == ' ')
        ++first;
    return s.substr(first, end - first);
}
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s); // ASCII and Windows-1252 letters
std::string LCase(std::string_view s);

// 1-based position of needle in s from start (1-based), 0 when absent. Empty needle gives start.
size_t InStr(std::string_view s, std::string_view needle, size_t start = 1);
size_t InStrNoCase(std::string_view s, std::string_view needle, size_t start = 1);
size_t InStrRev(std::string_view s, std::string_view needle);
// Mid(s, start 1-based, length); past the end gives "".
std::string Mid(std::string_view s, size_t start, size_t length = std::string::npos);
std::string Left(std::string_view s, size_t n);
std::string Right(std::string_view s, size_t n);
std::string Space(size_t n);
// Text cut at the first NUL.
std::string StripNul(std::string_view s);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A fixed-width text field: NUL-filled when never assigned, blank-padded (and cut) when assigned.
template <size_t N>
struct FixedText {
    char bytes[N] = {};

    FixedText() = default;
    FixedText(std::string_view s) { assign(s); }
    FixedText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    void assign(std::string_view s) {
        const size_t n = s.size() < N ? s.size() : N;
        if (n > 0) std::memmove(bytes, s.data(), n); // s may lie inside this field
        if (n < N) std::memset(bytes + n, ' ', N - n);
    }
    // All N bytes as stored.
    std::string raw() const { return std::string(bytes, N); }
    // The same N bytes without a copy: valid as long as the field.
    std::string_view view() const { return std::string_view(bytes, N); }
    // The stored text with trailing blanks and NULs removed (what the readers compare).
    std::string str() const {
        size_t n = N;
        while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0')) --n;
        return std::string(bytes, n);
    }
    bool neverAssigned() const { return bytes[0] == '\0'; }
    static constexpr size_t size() { return N; }
    bool operator==(const FixedText&) const = default;
};

} // namespace rt
