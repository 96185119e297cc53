/*
 * Implements the Windows-1252 text helpers: byte-wise case mapping, conversion to and from Qt's
 * UTF-16 text, and 1-based search and slicing. Case-insensitive comparison and search all rest on
 * UpperByte. Only bytes 0x80..0x9F go through the lookup table; every other byte is taken as the
 * code point of the same value.
 */
#include "platform/rt/text.h"

#include <QString>

#include "platform/rt/error.h"

namespace rt {

namespace {

// Windows-1252 0x80..0x9F; the five undefined codes keep their C1 code point.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// ASCII letters and 0xE0..0xFE (except 0xF7) move down by 0x20, four bytes are mapped by the
// switch, and every other byte stays as it is.
char UpperByte(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u < 0x80) return c;
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
    switch (u) {
    case 0x9A:
        return static_cast<char>(0x8A);
    case 0x9C:
        return static_cast<char>(0x8C);
    case 0x9E:
        return static_cast<char>(0x8E);
    case 0xFF:
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

// The inverse of UpperByte: 0xC0..0xDE (except 0xD7) move up by 0x20, and the switch holds the
// same four pairs reversed.
char LowerByte(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u < 0x80) return c;
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
    switch (u) {
    case 0x8A:
        return static_cast<char>(0x9A);
    case 0x8C:
        return static_cast<char>(0x9C);
    case 0x8E:
        return static_cast<char>(0x9E);
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        return c;
    }
}

size_t Find(std::string_view s, std::string_view needle, size_t start, bool noCase) {
    if (start == 0) Raise(kErrInvalidCall, "InStr start 0");
    // An empty needle may stand at size+1: for "abc", start 4 gives 4 and start 5 gives 0.
    if (start > s.size() + (needle.empty() ? 1 : 0)) return 0;
    if (needle.empty()) return start;
    if (!noCase) {
        size_t p = s.find(needle, start - 1);
        // The 0-based find from start-1 is turned back into a 1-based position.
        return p == std::string_view::npos ? 0 : p + 1;
    }
    // Every window of needle's length is compared from start on: "xAb" searched for "ab" from 1
    // gives 2.
    for (size_t i = start - 1; i + needle.size() <= s.size(); ++i)
        if (EqualsNoCase(s.substr(i, needle.size()), needle)) return i + 1;
    return 0;
}

} // namespace

QString ToUnicode(std::string_view bytes) {
    QString out;
    // One UTF-16 unit per byte, since every byte maps to a single unit.
    out.resize(static_cast<qsizetype>(bytes.size()));
    QChar* d = out.data();
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char u = static_cast<unsigned char>(bytes[i]);
        d[i] = (u >= 0x80 && u < 0xA0) ? QChar(kHigh[u - 0x80]) : QChar(static_cast<char16_t>(u));
    }
    return out;
}

std::string FromUnicode(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // ASCII and 0xA0..0xFF are written back as the same byte.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        // A surrogate pair has no Windows-1252 form, so both units are taken and one '?' is
        // written.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        char b = '?';
        // Any code point found in the table gives back its byte; any other code point, including
        // one of 0x80..0x9F not in the table, becomes '?'.
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == c) {
                b = static_cast<char>(0x80 + k);
                break;
            }
        out += b;
    }
    return out;
}

std::string LTrim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string UCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = UpperByte(c);
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = LowerByte(c);
    return out;
}

size_t InStr(std::string_view s, std::string_view needle, size_t start) {
    return Find(s, needle, start, false);
}
size_t InStrNoCase(std::string_view s, std::string_view needle, size_t start) {
    return Find(s, needle, start, true);
}

size_t InStrRev(std::string_view s, std::string_view needle) {
    // With no start argument the search runs from the end; an empty needle gives the length of s,
    // 3 for "abc".
    if (needle.empty()) return s.size();
    size_t p = s.rfind(needle);
    return p == std::string_view::npos ? 0 : p + 1;
}

std::string Mid(std::string_view s, size_t start, size_t length) {
    if (start == 0) Raise(kErrInvalidCall, "Mid start 0");
    if (start > s.size()) return {};
    // substr limits the length, so Mid("abc", 2) gives "bc" and Mid("abc", 2, 9) does too.
    return std::string(s.substr(start - 1, length));
}

std::string Left(std::string_view s, size_t n) {
    return std::string(s.substr(0, n));
}
std::string Right(std::string_view s, size_t n) {
    // An n of the length or more gives the whole text.
    return std::string(n >= s.size() ? s : s.substr(s.size() - n));
}
std::string Space(size_t n) {
    return std::string(n, ' ');
}

std::string StripNul(std::string_view s) {
    size_t p = s.find('\0');
    return std::string(p == std::string_view::npos ? s : s.substr(0, p));
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && UpperByte(a[i]) != UpperByte(b[i])) return false;
    return true;
}

} // namespace rt
