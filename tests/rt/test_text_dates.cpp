/*
 * Tests rt's runtime helpers: Windows-1252 conversion to and from QString, string functions with
 * 1-based positions, fixed-width text fields, dates held as OLE automation doubles (days from
 * 1899-12-30, with the time of day as a fraction), bounds-checked tables, and errors raised as
 * rt::Error carrying a number and a description. Most cases are rows of got and expected values
 * checked in a loop, and each failure is labelled with the row's name.
 */
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <limits>

#include "platform/rt/dates.h"
#include "platform/rt/error.h"
#include "platform/rt/table.h"
#include "platform/rt/text.h"

namespace {

// All 256 bytes must survive the trip through Unicode and back, so that text read from files is
// never lost.
TEST(Text, Windows1252RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString u = rt::ToUnicode(all);
    ASSERT_EQ(u.size(), 256);
    EXPECT_EQ(u[0x80], QChar(0x20AC)) << "euro sign";
    EXPECT_EQ(u[0xB0], QChar(0x00B0)) << "degree sign";
    // Bytes that Windows-1252 leaves undefined map to the matching C1 code point, which is what
    // makes the round trip lossless.
    EXPECT_EQ(u[0x81], QChar(0x0081)) << "undefined code keeps its C1 point";
    EXPECT_EQ(rt::FromUnicode(u), all);
}

TEST(Text, UnicodeWithoutWindows1252FormBecomesQuestionMark) {
    // The emoji takes two QChars in a QString, yet it must still become a single question mark,
    // just as the one-QChar letter does.
    EXPECT_EQ(rt::FromUnicode(QString::fromUtf8("a\u0416b\U0001F600c")), "a?b?c");
}

TEST(Text, TrimCaseAndSearch) {
    struct Row {
        const char* name;
        std::string got;
        std::string expected;
    };
    // Trim removes spaces only: in "  ab \t " the final space goes but the tab stays. UCase moves
    // 0xE0..0xFE down by 0x20, skipping 0xF7, and also maps 0xFF to 0x9F and 0x9A to 0x8A; 0xDF
    // has no upper form.
    const Row rows[] = {
        {"Trim blanks only", rt::Trim("  ab \t "), "ab \t"},
        {"Trim keeps NULs", rt::Trim(std::string(" a\0 ", 4)), std::string("a\0", 2)},
        {"Trim all blanks", rt::Trim("   "), ""},
        {"LTrim", rt::LTrim("  a "), "a "},
        {"RTrim", rt::RTrim("  a "), "  a"},
        {"UCase ASCII", rt::UCase("Zurich-1"), "ZURICH-1"},
        {"UCase Windows-1252 letters", rt::UCase("\xFC\xE9\xFF\x9A"), "\xDC\xC9\x9F\x8A"},
        {"UCase keeps sharp s and division sign", rt::UCase("\xDF\xF7"), "\xDF\xF7"},
        {"UCase ends of the accented range", rt::UCase("\xE0\xFE"), "\xC0\xDE"},
        {"LCase", rt::LCase("AB\xC4"), "ab\xE4"},
        {"LCase ends of the accented range, times sign kept", rt::LCase("\xC0\xDE\xD7"), "\xE0\xFE\xD7"},
        {"Mid 1-based", rt::Mid("abcdef", 2, 3), "bcd"},
        {"Mid to end", rt::Mid("abcdef", 4), "def"},
        {"Mid past end", rt::Mid("abc", 5, 2), ""},
        {"Left beyond length", rt::Left("abc", 5), "abc"},
        {"Right", rt::Right("abcdef", 2), "ef"},
        {"Space", rt::Space(3), "   "},
        {"StripNul", rt::StripNul(std::string("ab\0cd", 5)), "ab"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;

    // InStr returns a 1-based position, or 0 when nothing is found. A start past the end gives 0,
    // and an empty needle gives the start itself (2 here).
    EXPECT_EQ(rt::InStr("abcabc", "c"), 3u);
    EXPECT_EQ(rt::InStr("abcabc", "c", 4), 6u);
    EXPECT_EQ(rt::InStr("abc", "x"), 0u);
    EXPECT_EQ(rt::InStr("abc", "", 2), 2u);
    EXPECT_EQ(rt::InStr("abc", "c", 9), 0u);
    EXPECT_EQ(rt::InStrNoCase("Title=Scenery", "SCENERY"), 7u);
    // The backslashes of a\b\c sit at positions 2 and 4; InStrRev reports the last one.
    EXPECT_EQ(rt::InStrRev("a\\b\\c", "\\"), 4u);
    EXPECT_TRUE(rt::StartsWithNoCase("LAYER=3", "layer="));
    EXPECT_TRUE(rt::EqualsNoCase("Airport.NVX", "airport.nvx"));
    EXPECT_FALSE(rt::EqualsNoCase("Airport.nvx", "airport.nv"));
    try {
        // A start of 0 is not clamped: it raises kErrInvalidCall.
        rt::Mid("abc", 0, 1);
        ADD_FAILURE() << "Mid start 0 must raise";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrInvalidCall);
    }
}

TEST(Text, FixedTextNulFilledUntilAssigned) {
    // Before any assignment the field holds all NULs, so neverAssigned can tell it apart from a
    // field that was assigned empty text and holds blanks.
    rt::FixedText<6> never;
    EXPECT_EQ(never.raw(), std::string(6, '\0'));
    EXPECT_TRUE(never.neverAssigned());
    rt::FixedText<6> t("EDDF");
    // Assignment pads with spaces to the fixed width, or cuts longer text to fit; str() drops the
    // trailing padding.
    EXPECT_EQ(t.raw(), "EDDF  ");
    EXPECT_EQ(t.str(), "EDDF");
    t = "TOOLONGNAME";
    EXPECT_EQ(t.raw(), "TOOLON");
    t = "";
    EXPECT_EQ(t.raw(), "      ");
    EXPECT_FALSE(t.neverAssigned());
    t = "ABCDEF";
    // The source view points into the field's own storage, so the assignment must cope with an
    // overlapping source and still give "CDE" padded.
    t = t.view().substr(2, 3); // from inside the field itself
    EXPECT_EQ(t.view(), "CDE   ");
}

TEST(Dates, OleDateRules) {
    // Serial 0 is 1899-12-30, so 1899-12-31 is 1 and 1900-01-01 is 2. A month or day outside its
    // range carries into the neighbouring month or year instead of failing.
    EXPECT_EQ(rt::DateSerial(1899, 12, 30), 0);
    EXPECT_EQ(rt::DateSerial(1900, 1, 1), 2);
    EXPECT_EQ(rt::DateSerial(2000, 1, 1), 36526);
    EXPECT_EQ(rt::DateSerial(2024, 13, 1), rt::DateSerial(2025, 1, 1)) << "month overflow";
    EXPECT_EQ(rt::DateSerial(2024, 0, 1), rt::DateSerial(2023, 12, 1)) << "month 0";
    EXPECT_EQ(rt::DateSerial(2024, 3, 0), rt::DateSerial(2024, 2, 29))
        << "day 0 is the last of the month before";
    EXPECT_DOUBLE_EQ(rt::TimeSerial(6, 0, 0), 0.25);
    // 25569 is the serial of 1970-01-01. A second argument of 3600 adds 3600 seconds, one
    // twenty-fourth of a day.
    EXPECT_EQ(rt::NowFromEpochMs(0, 0), 25569);
    EXPECT_DOUBLE_EQ(rt::NowFromEpochMs(0, 3600), 25569 + 1.0 / 24);

    const rt::DateParts p{2009, 7, 14, 13, 5, 59};
    const double d = rt::ToOleDate(p);
    const rt::DateParts back = rt::FromOleDate(d);
    EXPECT_EQ(back.year, 2009);
    EXPECT_EQ(back.month, 7);
    EXPECT_EQ(back.day, 14);
    EXPECT_EQ(back.hour, 13);
    EXPECT_EQ(back.minute, 5);
    EXPECT_EQ(back.second, 59);

    const rt::DateParts before{1899, 12, 29, 6, 0, 0};
    // For a negative date the sign covers both parts: the whole part counts days back, while the
    // fraction still counts time forward from midnight, so day -1 at 06:00 is written -1.25.
    EXPECT_DOUBLE_EQ(rt::ToOleDate(before), -1.25) << "before the epoch the time counts forward";
    EXPECT_EQ(rt::FromOleDate(-1.25).day, 29);
    EXPECT_EQ(rt::FromOleDate(-1.25).hour, 6);

    // 0.1 s before serial 1 is 23:59:59.9 on 1899-12-30; rounding to whole seconds gives 00:00:00
    // on 1899-12-31.
    const rt::DateParts almost = rt::FromOleDate(1.0 - 0.1 / 86400);
    EXPECT_EQ(almost.day, 31) << "rounding to the second carries into the next day";
    EXPECT_EQ(almost.hour, 0);
}

TEST(Dates, TextForms) {
    const double d = rt::ToOleDate({2009, 7, 4, 3, 5, 9});
    EXPECT_EQ(rt::DateText(d), "2009-07-04");
    EXPECT_EQ(rt::TimeText(d), "03:05:09");
    // d, m, yy, h, n and s give numbers without leading zeros, and their doubled forms pad to two
    // digits (yyyy gives four). n stands for minutes.
    EXPECT_EQ(rt::FormatDate(d, "d.m.yy h:n:s"), "4.7.09 3:5:9");
    EXPECT_EQ(rt::FormatDate(d, "dd/mm/yyyy hh:nn"), "04/07/2009 03:05");
    // Characters that are not tokens, here the quotes and Z, are copied to the output as they are.
    EXPECT_EQ(rt::FormatDate(d, "yyyymmdd\"Z\""), "20090704\"Z\"");
}

// A stored date outside the calendar is no date: the text forms raise overflow rather than
// compute with it (a logbook holds whatever number its file has).
TEST(Dates, OnlyTheCalendarsDaysAreDates) {
    // The ends of the range are 0100-01-01 18:00 (whole part -657434, fraction .75) and 9999-12-31
    // 12:00; one day beyond either end already raises overflow.
    EXPECT_EQ(rt::DateText(-657434.75), "0100-01-01");
    EXPECT_EQ(rt::DateText(2958465.5), "9999-12-31");
    const double notDates[] = {-657435, 2958466, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    for (double d : notDates) {
        try {
            rt::DateText(d);
            ADD_FAILURE() << d << " read as a date";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), rt::kErrOverflow) << d;
        }
    }
}

TEST(Tables, BoundsCheckedAccessRaisesSubscript) {
    // A FixedTable's bounds are inclusive, 1..3 here. A Table starts empty with upper bound -1,
    // and redim(n) makes indices 0..n usable.
    rt::FixedTable<int, 1, 3> fixed;
    fixed[1] = 5;
    fixed[3] = 7;
    EXPECT_EQ(fixed[1] + fixed[3], 12);
    rt::Table<int> table;
    EXPECT_EQ(table.upperBound(), -1);
    table.redim(2);
    table[2] = 9;
    table.redimPreserve(4);
    EXPECT_EQ(table[2], 9);
    EXPECT_EQ(table.upperBound(), 4);

    struct Row {
        const char* name;
        std::function<void()> f;
    };
    // Each lambda only indexes the table, so the subscript error must come from the access itself.
    const Row rows[] = {
        {"fixed below lower", [&] { fixed[0]; }},
        {"fixed above upper", [&] { fixed[4]; }},
        {"table negative", [&] { table[-1]; }},
        {"table past last", [&] { table[5]; }},
    };
    for (const auto& r : rows) {
        try {
            r.f();
            ADD_FAILURE() << r.name << ": no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), rt::kErrSubscript) << r.name;
            EXPECT_EQ(e.description(), "Subscript out of range") << r.name;
        }
    }
}

TEST(Errors, SkipOnErrorSwallowsAndReports) {
    int after = 0;
    // SkipOnError catches the rt::Error and returns false; when the callback runs to its end it
    // returns true.
    EXPECT_FALSE(rt::SkipOnError([] { rt::Raise(rt::kErrFileNotFound, "x.nvx"); }));
    EXPECT_TRUE(rt::SkipOnError([&] { after = 1; }));
    EXPECT_EQ(after, 1);
    const rt::Error e(rt::kErrOverflow);
    // An Error built from a number alone takes that number's standard description as its what()
    // text.
    EXPECT_STREQ(e.what(), "Overflow");
}

} // namespace
