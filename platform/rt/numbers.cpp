/*
 * Converts between numbers and the original's text and integer forms: Val parses decimal text or
 * &H/&O/& radix text, the C-conversions round half to even and raise overflow, and CStr, Str and
 * Format print. Printing has one path: NumberDecimal picks 15 or 7 significant digits through
 * ToDecimal, and DecimalText lays them out in fixed or exponent form. Format reuses NumberDecimal
 * but rounds those digits itself to its mask's fraction count. No state is kept between calls.
 */
#include "platform/rt/numbers.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/rt/error.h"

namespace rt {

namespace {

bool IsValBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "&H1F", "&O17", "&17": 16-bit unless more digits than 16 bits hold or a trailing '&'.
double ValRadix(std::string_view t, size_t i) {
    const size_t n = t.size();
    int base = 8;
    if (i < n && (t[i] == 'H' || t[i] == 'h')) {
        base = 16;
        ++i;
    } else if (i < n && (t[i] == 'O' || t[i] == 'o')) {
        ++i;
    } else if (!(i < n && IsDigit(t[i]))) {
        return 0;
    }
    uint64_t acc = 0;
    bool any = false;
    for (; i < n; ++i) {
        char c = t[i];
        // Blanks between digits are skipped, so "&H 1F" reads as 31.
        if (IsValBlank(c)) continue;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // A digit beyond the base stops the scan (an 8 in octal), leaving i there for the '&'
        // check below.
        if (d >= base) break;
        acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (acc > 0xFFFFFFFFull) Raise(kErrOverflow, "Val");
        any = true;
    }
    if (!any) return 0;
    const bool longForm = i < n && t[i] == '&';
    // Short form wraps to a signed 16-bit value: "&HFFFF" gives -1 and "&H8000" gives -32768,
    // while "&HFFFF&" gives 65535.
    if (!longForm && acc <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(acc));
    return static_cast<int32_t>(static_cast<uint32_t>(acc));
}

// The decimal digits of a value: digits[0] stands at 10^exp; no trailing zeros; empty for zero.
struct Decimal {
    bool neg = false;
    std::string digits;
    int exp = 0;
};

Decimal ToDecimal(double v, int significant) {
    Decimal d;
    d.neg = std::signbit(v);
    // Zero, infinities and NaN yield empty digits; only the sign is kept.
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[64];
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf)); // "1.234500e+05"
    size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (IsDigit(s[i])) d.digits += s[i];
    int ex = 0;
    // from_chars takes no leading '+', so it is stepped over.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), ex);
    d.exp = ex;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

bool IsWidenedSingle(double v) {
    return std::isfinite(v) && std::fabs(v) <= FLT_MAX && static_cast<double>(static_cast<float>(v)) == v;
}

// The original's text form of a number: 15 significant digits, or 7 for a widened Single.
Decimal NumberDecimal(double v, int* significant) {
    Decimal d = ToDecimal(v, 15);
    *significant = 15;
    // A widened Single such as 0.1f shows about 15 digits (0.100000001490116) and is redone at 7,
    // giving "1"; short digit strings already print the same either way.
    if (d.digits.size() > 9 && IsWidenedSingle(v)) {
        *significant = 7;
        return ToDecimal(v, 7);
    }
    return d;
}

// Fixed form while the exponent is within -4 .. significant-1, else "1.5E-07" / "1E+16".
std::string DecimalText(const Decimal& d, int significant) {
    if (d.digits.empty()) return "0";
    std::string out = d.neg ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    // Examples: digits "15" exp -7 gives "1.5E-07"; "1" exp 16 at 15 significant gives "1E+16";
    // "15" exp 2 gives "150"; "15" exp 0 gives "1.5".
    if (d.exp >= significant || d.exp < -4) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += 'E';
        out += d.exp < 0 ? '-' : '+';
        int a = std::abs(d.exp);
        if (a < 10) out += '0';
        out += std::to_string(a);
    } else if (d.exp >= 0) {
        const int intLen = d.exp + 1;
        if (n <= intLen) {
            out += d.digits;
            out.append(static_cast<size_t>(intLen - n), '0');
        } else {
            out.append(d.digits, 0, static_cast<size_t>(intLen));
            out += '.';
            out.append(d.digits, static_cast<size_t>(intLen));
        }
    } else {
        // Fractions below one get no leading zero: digits "15" exp -2 gives ".015".
        out += '.';
        out.append(static_cast<size_t>(-d.exp - 1), '0');
        out += d.digits;
    }
    return out;
}

double RoundHalfEven(double v) {
    double r = std::floor(v);
    double diff = v - r;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 (floor -3 is odd).
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    return r;
}

} // namespace

double Val(std::string_view t) {
    const size_t n = t.size();
    size_t i = 0;
    auto skip = [&] {
        while (i < n && IsValBlank(t[i]))
            ++i;
    };
    skip();
    if (i < n && t[i] == '&') {
        ++i;
        skip();
        return ValRadix(t, i);
    }
    std::string buf;
    bool neg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        neg = t[i] == '-';
        ++i;
    }
    bool any = false, dot = false;
    for (;; ++i) {
        // Blanks are skipped anywhere in the mantissa and after the sign, so "- 1 2.5" reads as
        // -12.5.
        skip();
        if (i >= n) break;
        if (IsDigit(t[i])) {
            buf += t[i];
            any = true;
        } else if (t[i] == '.' && !dot) {
            buf += '.';
            dot = true;
        } else {
            break;
        }
    }
    // No digit at all ("", "-", ".", "abc") reads as 0 without error.
    if (!any) return 0;
    bool hasExp = false;
    long long expValue = 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        ++i;
        skip();
        bool expNeg = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) {
            expNeg = t[i] == '-';
            ++i;
        }
        std::string ed;
        for (;; ++i) {
            skip();
            if (i >= n || !IsDigit(t[i])) break;
            // At most nine exponent digits are kept so atoll stays in range; later ones are still
            // consumed.
            if (ed.size() < 9) ed += t[i];
        }
        if (!ed.empty()) {
            hasExp = true;
            expValue = std::atoll(ed.c_str()) * (expNeg ? -1 : 1);
            buf += 'e';
            buf += std::to_string(expValue);
        }
    }
    double v = 0;
    auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large is an overflow in the original; too small is zero.
        size_t intDigits = buf.find_first_of(".e");
        if (intDigits == std::string::npos) intDigits = buf.size();
        // The integer digit count plus the exponent decides the direction: "1e400" gives 1+400 > 0
        // and raises, "1e-400" gives 1-400 and reads as 0; a digit string with no exponent can
        // only be too large.
        if (!hasExp || expValue + static_cast<long long>(intDigits) > 0) Raise(kErrOverflow, "Val");
        v = 0;
    }
    return neg ? -v : v;
}

int16_t CInt(double v) {
    double r = RoundHalfEven(v);
    // The negated range test also catches NaN.
    if (!(r >= -32768.0 && r <= 32767.0)) Raise(kErrOverflow, "CInt");
    return static_cast<int16_t>(r);
}

void RaiseClngOverflow() { Raise(kErrOverflow, "CLng"); }

uint8_t CByte(double v) {
    double r = RoundHalfEven(v);
    if (!(r >= 0.0 && r <= 255.0)) Raise(kErrOverflow, "CByte");
    return static_cast<uint8_t>(r);
}

float CSng(double v) {
    if (std::isnan(v)) Raise(kErrOverflow, "CSng");
    float f = static_cast<float>(v);
    // A finite double beyond the float range becomes infinite when narrowed, which is an overflow;
    // an infinite input passes through.
    if (std::isinf(f) && !std::isinf(v)) Raise(kErrOverflow, "CSng");
    return f;
}

double Int(double v) {
    return std::floor(v);
}
double Fix(double v) {
    return std::trunc(v);
}

std::string CStr(double v) {
    int sig = 15;
    Decimal d = NumberDecimal(v, &sig);
    return DecimalText(d, sig);
}

std::string CStrSingle(float v) {
    return DecimalText(ToDecimal(v, 7), 7);
}
std::string CStr(float v) {
    return CStrSingle(v);
}
std::string CStr(int32_t v) {
    return std::to_string(v);
}

std::string Str(double v) {
    // Non-negative values get a leading space where the minus sign would stand.
    return (v < 0 ? "" : " ") + CStr(v);
}
std::string StrSingle(float v) {
    return (v < 0 ? "" : " ") + CStrSingle(v);
}
std::string PrintNumber(double v) {
    return Str(v) + " ";
}
std::string PrintNumberSingle(float v) {
    return StrSingle(v) + " ";
}

std::string Format(double v, std::string_view mask) {
    // Infinities and NaN format as empty text.
    if (!std::isfinite(v)) return {};

    // The mask's shape: integer and fraction placeholders around the first period.
    struct Item {
        char kind; // '0', '#', '.', or 'L' literal
        std::string text;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        // A backslash makes the next character literal; a quoted run is literal up to its closing
        // quote or the mask's end.
        if (c == '\\' && i + 1 < mask.size()) {
            items.push_back({'L', std::string(1, mask[++i])});
        } else if (c == '"') {
            size_t end = mask.find('"', i + 1);
            if (end == std::string_view::npos) end = mask.size();
            items.push_back({'L', std::string(mask.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '0' || c == '#') {
            items.push_back({c, {}});
        } else if (c == '.') {
            bool seen = false;
            for (auto& it : items)
                seen = seen || it.kind == '.';
            // Only the first period is the decimal point; later ones print as literals.
            items.push_back(seen ? Item{'L', "."} : Item{'.', {}});
        } else {
            items.push_back({'L', std::string(1, c)});
        }
    }
    int nInt = 0, minInt = 0, nFrac = 0, minFrac = 0;
    bool inFrac = false, zeroSeen = false;
    for (auto& it : items) {
        if (it.kind == '.') inFrac = true;
        if (it.kind != '0' && it.kind != '#') continue;
        if (inFrac) {
            ++nFrac;
            if (it.kind == '0') minFrac = nFrac;
        } else {
            ++nInt;
            zeroSeen = zeroSeen || it.kind == '0';
            // minInt counts integer placeholders from the first '0' on: "#0.0#" gives nInt 2,
            // minInt 1; minFrac is the position of the last fraction '0', here 1 of nFrac 2.
            if (zeroSeen) ++minInt;
        }
    }

    // Round half away from zero on the decimal digits of the value.
    int sig = 15;
    Decimal d = NumberDecimal(v, &sig);
    std::string kept;
    int keptExp = d.exp;
    // k is how many leading digits reach the last fraction place: 2.345 with "0.00" gives exp 0, k
    // 3, kept "234", next digit 5 rounds it to "235".
    const long long k = static_cast<long long>(d.exp) + nFrac + 1;
    if (d.digits.empty() || k < 0) {
        kept.clear();
    } else if (k == 0) {
        // With k 0 the first digit sits just past the last place: 0.006 with "0.00" rounds up to
        // kept "1" at 10^-2, giving 0.01.
        if (d.digits[0] >= '5') {
            kept = "1";
            keptExp = -nFrac;
        }
    } else if (k >= static_cast<long long>(d.digits.size())) {
        kept = d.digits;
    } else {
        kept = d.digits.substr(0, static_cast<size_t>(k));
        if (d.digits[static_cast<size_t>(k)] >= '5') {
            long long j = k - 1;
            while (j >= 0 && kept[static_cast<size_t>(j)] == '9')
                kept[static_cast<size_t>(j--)] = '0';
            // A carry through all nines grows the number by a place: 9.996 with "0.00" becomes
            // "1000" with keptExp 1, printing 10.00.
            if (j < 0) {
                kept.insert(0, "1");
                ++keptExp;
            } else {
                ++kept[static_cast<size_t>(j)];
            }
        }
    }
    auto digitAt = [&](int p) -> char { // digit at 10^p
        long long idx = static_cast<long long>(keptExp) - p;
        return idx >= 0 && idx < static_cast<long long>(kept.size()) ? kept[static_cast<size_t>(idx)] : '0';
    };
    std::string intDigits, fracDigits;
    // A value rounded to nothing gets no integer digits, so "0.00" prints "0.00" from minInt
    // padding while "#.##" prints ".".
    if (!kept.empty())
        for (int p = keptExp; p >= 0; --p)
            intDigits += digitAt(p);
    for (int p = -1; p >= -nFrac; --p)
        fracDigits += digitAt(p);
    const bool isZero = kept.empty();
    while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');

    std::string out;
    // The minus sign is dropped when rounding leaves zero: -0.001 with "0.00" gives "0.00".
    if (d.neg && !isZero) out += '-';
    const int L = static_cast<int>(intDigits.size());
    int intSlot = 0, fracSlot = 0;
    inFrac = false;
    for (auto& it : items) {
        if (it.kind == 'L') {
            out += it.text;
        } else if (it.kind == '.') {
            if (nInt == 0) out += intDigits; // no integer placeholders: the integer part still shows
            out += '.';
            inFrac = true;
        } else if (!inFrac) {
            // Integer digits beyond the placeholders all go out at the first slot: 123 with "00"
            // gives "123"; short values skip leading slots, so 5 with "##0" gives "5".
            if (intSlot == 0 && L > nInt) out.append(intDigits, 0, static_cast<size_t>(L - nInt));
            int idx = intSlot - (nInt - L);
            if (idx >= 0) out += intDigits[static_cast<size_t>(idx)];
            ++intSlot;
        } else {
            // Fraction slots past the trimmed digits write nothing, so 1.5 with "0.##" gives
            // "1.5".
            if (fracSlot < static_cast<int>(fracDigits.size()))
                out += fracDigits[static_cast<size_t>(fracSlot)];
            ++fracSlot;
        }
    }
    return out;
}

} // namespace rt
