// Number conversions and number text with the original's rules: text to number,
// rounding halves to even, Print/Str forms and Format masks. Never locale-dependent.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

// The decimal number at the start of the text: blanks (space, tab, LF, CR) skipped anywhere
// inside the number, optional sign, period as decimal point, E or D exponent, &H / &O prefixes
// (hex/octal, 16-bit or with trailing & 32-bit). 0 when the text starts with no number.
double Val(std::string_view text);

// Round half to even; out of range raises error 6 (overflow).
int16_t CInt(double v);
[[noreturn]] void RaiseClngOverflow();
// Inline, as the map converts every drawn point with it: in the default rounding mode the
// processor's conversion rounds half to even, and these are the bounds whose rounding stays
// within 32 bits.
inline int32_t CLng(double v) {
    if (!(v >= -2147483648.5 && v < 2147483647.5)) RaiseClngOverflow();
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v));
#else
    return static_cast<int32_t>(std::nearbyint(v));
#endif
}
uint8_t CByte(double v);
// Single store: a double narrowed to 32 bits (round to nearest), overflow raises error 6.
float CSng(double v);

double Int(double v); // floor
double Fix(double v); // truncate toward zero

// Str: a blank before a non-negative number, "-" before a negative one; number text as CStr.
std::string Str(double v);
std::string StrSingle(float v);
// CStr: up to 15 significant digits for a Double, 7 for a Single; no trailing zeros,
// "-.5" / ".25" for magnitudes below 1, exponent form ("1E+15", "1E+07" for a Single,
// "1.5E-07", "1E-05") from 10^15 (10^7 for a Single) up and below 0.0001.
//
// A Double that is exactly a Single value and needs more than 9 digits in its 15-digit form
// (a Single widened on its way here) is shown as the Single it came from; this applies to every
// double-taking function below (CStr, Str, PrintNumber, Format).
std::string CStr(double v);
std::string CStr(float v); // same as CStrSingle
std::string CStrSingle(float v);
std::string CStr(int32_t v);

// The form "Print #" gives a number: leading blank or "-", and one trailing blank (" 350 ", "-5 ").
std::string PrintNumber(double v);
std::string PrintNumberSingle(float v);

// Format(v, mask) for the numeric masks the program uses: "0" digit, "#" optional digit,
// "." decimal point (always a period), other characters literal (such as "°" in Windows-1252
// or a leading blank). Ties are rounded away from zero. "-" before negatives (unless the
// rounded result is zero). An all-"#" mask gives "" for 0. The integer part is never cut.
// The value is first taken as the original's text form (15 significant digits for a Double,
// 7 for a Single), then rounded on those decimal digits: Format(0.125, "0.00") = "0.13".
// A backslash makes the next mask character literal, and text in double quotes is literal.
std::string Format(double v, std::string_view mask);

} // namespace rt
