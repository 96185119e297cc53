/*
 * Checks the runtime's number routines against tables of expected results: leading-number parsing
 * in Val, the rounding integer conversions CInt, CLng, CByte and CSng, Int and Fix, the text forms
 * from CStr, Str and PrintNumber, and Format with digit masks. Each test walks an array of rows
 * and streams the row's name into the failure message, so a failing case is named in the output.
 * Overflow cases run inside ErrorNumberOf, which turns a thrown rt::Error into its number so it
 * can be compared with rt::kErrOverflow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/rt/error.h"
#include "platform/rt/numbers.h"

namespace {

// Runs f and returns the number of any rt::Error it throws, or 0 when f returns normally; other
// exception types are not caught and leave the test. A check against 0 therefore passes only when
// f throws nothing.
template <class F> int ErrorNumberOf(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

// Val reads only the leading number: blanks are skipped even between digits and around the
// exponent, and reading stops at the first character that cannot continue it. With no digits at
// all the result is 0. An &H value of up to 16 bits wraps, so &HFFFF is -1, while a trailing & or
// a value beyond 16 bits keeps it positive (65535, 65536).
TEST(Val, LeadingNumberRules) {
    struct Row {
        const char* name;
        const char* text;
        double expected;
    };
    // Some rows show where the number ends: a second period, a comma, or "=" after letters. Also,
    // an exponent letter with no digits adds nothing, and an underflowing exponent yields 0
    // instead of an error.
    const Row rows[] = {
        {"blanks, sign, exponent, stop at x", "  -1.5e2x", -150},
        {"blanks inside the number are skipped", "1 2 3", 123},
        {"tab and line feed are blanks", "\t\n 42", 42},
        {"hex prefix", "&H1F", 31},
        {"hex lower case", "&h1f", 31},
        {"hex 16-bit wraps to negative", "&HFFFF", -1},
        {"hex with trailing & is 32-bit", "&HFFFF&", 65535},
        {"hex beyond 16 bits", "&H10000", 65536},
        {"octal prefix", "&O17", 15},
        {"D exponent", "2.5D1", 25},
        {"exponent with blanks", "1 E - 2", 0.01},
        {"exponent without digits is ignored", "7e", 7},
        {"second period ends the number", "1.2.3", 1.2},
        {"leading period", ".5", 0.5},
        {"plus sign", "+8", 8},
        {"sign after blanks", " - 5", -5},
        {"no number", "abc", 0},
        {"empty", "", 0},
        {"sign only", "-", 0},
        {"period only", ".", 0},
        {"key=value is not a number", "SCALE=5", 0},
        {"comma is no decimal point", "3,75", 3},
        {"underflow is zero", "1e-400", 0},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(rt::Val(r.text), r.expected) << r.name;
}

// Unlike underflow, an exponent too large for a double raises kErrOverflow instead of returning a
// value.
TEST(Val, HugeExponentOverflows) {
    EXPECT_EQ(ErrorNumberOf([] { rt::Val("1e400"); }), rt::kErrOverflow);
}

// CInt and CLng share these rows. Exact halves go to the nearest even integer (2.5 to 2, 3.5 to 4,
// -2.5 to -2), and other fractions round to the nearest integer.
TEST(IntegerConversion, RoundsHalfToEven) {
    struct Row {
        const char* name;
        double v;
        int expected;
    };
    const Row rows[] = {
        {"2.5 to even 2", 2.5, 2},
        {"3.5 to even 4", 3.5, 4},
        {"-2.5 to even -2", -2.5, -2},
        {"-3.5 to even -4", -3.5, -4},
        {"0.5 to 0", 0.5, 0},
        {"1.5 to 2", 1.5, 2},
        {"2.51 up", 2.51, 3},
        {"-2.49 down", -2.49, -2},
        {"32767.4 in range", 32767.4, 32767},
        {"-32768.5 to even", -32768.5, -32768},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(rt::CInt(r.v), r.expected) << r.name;
        EXPECT_EQ(rt::CLng(r.v), r.expected) << r.name;
    }
    // Long edge cases: -2147483648.5 ties to the even -2147483648, the lowest Long, so it does not
    // overflow. -0.5 gives 0, and 1e9 + 0.5 ties down to 1000000000, while -1e9 - 1.5 ties to
    // -1000000002.
    EXPECT_EQ(rt::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(rt::CLng(-2147483648.5), -2147483648);
    EXPECT_EQ(rt::CLng(-0.5), 0);
    EXPECT_EQ(rt::CLng(1e9 + 0.5), 1000000000);
    EXPECT_EQ(rt::CLng(-1e9 - 1.5), -1000000002);
    // CByte rounds the same way: 254.5 ties to even 254 and 255.4 stays within range as 255.
    EXPECT_EQ(rt::CByte(254.5), 254);
    EXPECT_EQ(rt::CByte(255.4), 255);
}

// The range test applies to the rounded value, so 32767.5 fails because it rounds to 32768, and
// -2147483648.6 fails because it rounds past the lowest Long. NaN and infinity also raise
// overflow, and CSng overflows on values beyond the float range.
TEST(IntegerConversion, OutOfRangeRaisesOverflow) {
    struct Row {
        const char* name;
        std::function<void()> f;
    };
    const Row rows[] = {
        {"CInt 32767.5 rounds to 32768", [] { rt::CInt(32767.5); }},
        {"CInt -32769", [] { rt::CInt(-32769); }},
        {"CInt NaN", [] { rt::CInt(std::nan("")); }},
        {"CLng 2147483647.5", [] { rt::CLng(2147483647.5); }},
        {"CLng -2147483649", [] { rt::CLng(-2147483649.0); }},
        {"CLng -2147483648.6", [] { rt::CLng(-2147483648.6); }},
        {"CLng NaN", [] { rt::CLng(std::nan("")); }},
        {"CLng infinity", [] { rt::CLng(HUGE_VAL); }},
        {"CByte -0.6", [] { rt::CByte(-0.6); }},
        {"CByte 255.5", [] { rt::CByte(255.5); }},
        {"CSng 1e39", [] { rt::CSng(1e39); }},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ErrorNumberOf(r.f), rt::kErrOverflow) << r.name;
    // -0.5 rounds to 0, which is in Byte range, whereas -0.6 rounds to -1 and overflows.
    EXPECT_EQ(ErrorNumberOf([] { rt::CByte(-0.5); }), 0) << "-0.5 rounds to 0";
}

// Int rounds toward minus infinity and Fix toward zero, so the two differ only for negative values
// with a fraction.
TEST(IntegerConversion, IntFloorsFixTruncates) {
    EXPECT_EQ(rt::Int(-2.5), -3);
    EXPECT_EQ(rt::Fix(-2.5), -2);
    EXPECT_EQ(rt::Int(2.7), 2);
    EXPECT_EQ(rt::Fix(2.7), 2);
}

// CStr drops the leading zero below 1 and prints negative zero as 0. Doubles show 15 significant
// digits, so 0.1 + 0.2 prints .3, and switch to a two-digit exponent form from 1E+15 up and below
// .0001. Singles show 7 digits, so 9999999.6f rounds up into 1E+07. A widened float passed as
// double is still expected to print 2.675. Str adds a leading blank for non-negative values, and
// PrintNumber adds a trailing blank as well.
TEST(NumberText, CStrStrAndPrint) {
    struct Row {
        const char* name;
        std::string got;
        const char* expected;
    };
    const Row rows[] = {
        {"double integer", rt::CStr(350.0), "350"},
        {"double fraction", rt::CStr(2.25), "2.25"},
        {"below 1 has no leading zero", rt::CStr(0.25), ".25"},
        {"negative below 1", rt::CStr(-0.5), "-.5"},
        {"zero", rt::CStr(0.0), "0"},
        {"negative zero", rt::CStr(-0.0), "0"},
        {"double 15 digits", rt::CStr(1.0 / 3.0), ".333333333333333"},
        {"double sum shows 15 digits", rt::CStr(0.1 + 0.2), ".3"},
        {"double 1E+15", rt::CStr(1e15), "1E+15"},
        {"double below 1E+15 fixed", rt::CStr(123456789012345.0), "123456789012345"},
        {"double small exponent", rt::CStr(1.5e-7), "1.5E-07"},
        {"double 0.0001 fixed", rt::CStr(0.0001), ".0001"},
        {"double 0.00001 exponent", rt::CStr(0.00001), "1E-05"},
        {"single 7 digits", rt::CStrSingle(1.0f / 3.0f), ".3333333"},
        {"single 0.1", rt::CStrSingle(0.1f), ".1"},
        {"single 1234567", rt::CStrSingle(1234567.0f), "1234567"},
        {"single 1E+07", rt::CStrSingle(10000000.0f), "1E+07"},
        {"single rounds up into exponent form", rt::CStrSingle(9999999.6f), "1E+07"},
        {"single 12345678", rt::CStrSingle(12345678.0f), "1.234568E+07"},
        {"single negative", rt::CStrSingle(-45.5f), "-45.5"},
        {"CStr of a float picks the Single form", rt::CStr(0.1f), ".1"},
        {"widened Single passed as double", rt::CStr(static_cast<double>(2.675f)), "2.675"},
        {"CStr Long", rt::CStr(int32_t{-42}), "-42"},
        {"Str leading blank", rt::Str(350), " 350"},
        {"Str negative", rt::Str(-5), "-5"},
        {"Str fraction", rt::Str(0.5), " .5"},
        {"Str single", rt::StrSingle(1.5f), " 1.5"},
        {"Print number", rt::PrintNumber(350), " 350 "},
        {"Print negative", rt::PrintNumber(-5), "-5 "},
        {"Print single", rt::PrintNumberSingle(0.25f), " .25 "},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;
}

TEST(NumberText, FormatMasks) {
    struct Row {
        const char* name;
        double v;
        const char* mask;
        const char* expected;
    };
    const Row rows[] = {
        {"tie away from zero", 2.5, "0", "3"},
        {"tie away from zero, negative", -2.5, "0", "-3"},
        {"0.125 on the decimal value", 0.125, "0.00", "0.13"},
        {"1.005 on the decimal value", 1.005, "0.00", "1.01"},
        {"2.675 on the decimal value", 2.675, "0.00", "2.68"},
        {"3 digits zero-padded", 7, "000", "007"},
        {"more digits than placeholders are kept", 12345, "000", "12345"},
        {"5 digits", 42, "00000", "00042"},
        {"2 digits", 5, "00", "05"},
        {"4 digits", 5, "0000", "0005"},
        {"000.0", 5.25, "000.0", "005.3"},
        {"000.00", 5.255, "000.00", "005.26"},
        {"000.000", 123.4564, "000.000", "123.456"},
        {"00.00", 3.14159, "00.00", "03.14"},
        {".00 below 1", 0.5, ".00", ".50"},
        {".00 above 1 keeps the integer part", 1.5, ".00", "1.50"},
        {"### zero is empty", 0, "###", ""},
        {"##### zero is empty", 0, "#####", ""},
        {"### drops leading zeros", 42, "###", "42"},
        {"### rounds to zero is empty", 0.4, "###", ""},
        {"##0.0", 0.04, "##0.0", "0.0"},
        {"##0.0 large", 1234.56, "##0.0", "1234.6"},
        {"###.00 below 1", 0.5, "###.00", ".50"},
        {"###.00 zero", 0, "###.00", ".00"},
        {"##0.0000", 12.3456789, "##0.0000", "12.3457"},
        {"##.000000", 1.5, "##.000000", "1.500000"},
        {"###.000000 below 1", 0.1234567, "###.000000", ".123457"},
        {"000000.00", 1234.5, "000000.00", "001234.50"},
        {"#0.0", 0.25, "#0.0", "0.3"},
        {"###0.0", 5, "###0.0", "5.0"},
        {"leading blank literal", 12.34, " ###0.0", " 12.3"},
        {"#000", 5, "#000", "005"},
        {"#000 four digits", 1234, "#000", "1234"},
        {"degree sign literal", 7, "000\xB0", "007\xB0"},
        {"negative", -12.345, "00.00", "-12.35"},
        {"negative below 1", -0.5, "0.0", "-0.5"},
        {"negative rounding to zero loses the sign", -0.04, "0.0", "0.0"},
        {"negative rounding to zero under ###", -0.2, "###", ""},
        {"rounding carries into a new digit", 9.96, "0.0", "10.0"},
        {"large value", 1e20, "0", "100000000000000000000"},
        {"quoted literal", 5, "0\" nm\"", "5 nm"},
        {"escaped literal", 5, "\\#0", "#5"},
        {"widened Single rounds as the Single", static_cast<double>(2.675f), "0.00", "2.68"},
        {"widened Single 0.1", static_cast<double>(0.1f), "0.00000000", "0.10000000"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(rt::Format(r.v, r.mask), r.expected) << r.name;
}

} // namespace
