/*
 * Table-driven checks of the core text and unit helpers and of the name tables, each row echoing
 * its input in the failure message. Some helpers depend on shared globals: ConvertFuelUnits reads
 * FuelUnit, and the name tables must be filled before they are read, so those tests set that state
 * first.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/name_tables.h"
#include "core/text_utils.h"
#include "core/units.h"

using namespace nvx;

namespace {

const std::string kDeg = "\xB0";

// Numbers above 18 lose their leading zero in the reciprocal (27R gives 9L), the side letter swaps
// while C stays, compass letters reverse, and unknown text gives a blank. The caller's variable
// keeps its text, except that '27L ' loses its trailing blank.
TEST(ReciprocalDirection, Table) {
    struct Row {
        std::string in, out, after;
    } rows[] = {
        {"01", "19 ", "01"},   {"09L", "27R", "09L"}, {"27R", "9L", "27R"}, {"36", "18 ", "36"},
        {"18C", "36C", "18C"}, {"27L ", "9R", "27L"}, {"19", "1 ", "19"},   {"  XY", " ", "  XY"},
        {"NE", "SW ", "NE"},   {"N", "S ", "N"},      {"X", " ", "X"},      {"NW   ", "SE ", "NW   "},
    };
    for (auto r : rows) {
        std::string d = r.in;
        EXPECT_EQ(ReciprocalDirection(d), r.out) << "'" << r.in << "'";
        EXPECT_EQ(d, r.after) << "caller's variable after '" << r.in << "'";
    }
}

TEST(TextHelpers, ProperCase) {
    EXPECT_EQ(ProperCase("NEW YORK-KENNEDY"), "New York-Kennedy");
    EXPECT_EQ(ProperCase("o'HARE"), "O'Hare");
    EXPECT_EQ(ProperCase("mcdonald"), "Mcdonald");
    EXPECT_EQ(ProperCase(""), "");
}

// Minutes round half to even, so 59.5 and 60.5 both give 60 minutes and 01:00. 1440 and 1500 wrap
// past midnight, while 2880 gives 24:00.
TEST(TextHelpers, FormatClockTime) {
    struct Row {
        double minutes;
        const char* text;
    } rows[] = {{0, "00:00"},    {75, "01:15"},   {59.5, "01:00"}, {1439, "23:59"},
                {1440, "00:00"}, {1500, "01:00"}, {2880, "24:00"}, {60.5, "01:00"}};
    for (const auto& r : rows)
        EXPECT_EQ(FormatClockTime(r.minutes), r.text) << r.minutes;
}

TEST(TextHelpers, FormatMagVar) {
    EXPECT_EQ(FormatMagVar(0), "E 00" + kDeg);
    EXPECT_EQ(FormatMagVar(-3), "W 03" + kDeg);
    EXPECT_EQ(FormatMagVar(12.4), "E 12" + kDeg);
    EXPECT_EQ(FormatMagVar(-12.6), "W 13" + kDeg);
}

TEST(TextHelpers, StripHelpers) {
    std::string t = "00500";
    EXPECT_EQ(StripLeadingChars("0", t), "500");
    t = "00000";
    EXPECT_EQ(StripLeadingChars("0", t), "");
    // The caller's text is trimmed in place to '0 5' before its leading zero goes, so the result
    // keeps the blank that followed the zero.
    t = " 0 5";
    EXPECT_EQ(StripLeadingChars("0", t), " 5");
    EXPECT_EQ(t, "0 5") << "the caller's text is trimmed";
    t = "";
    EXPECT_EQ(StripLeadingChars("", t), "");

    EXPECT_EQ(ToPointDecimal("1,5,7"), "1.5.7");
    EXPECT_EQ(StripNulls(std::string("  C:\\Docs\0\0", 12)), "C:\\Docs");
    EXPECT_EQ(StripArrowMarks("<<V12"), "V12");
    EXPECT_EQ(StripArrowMarks("V12>>"), "V12");
    EXPECT_EQ(StripArrowMarks("<<V12>>"), "<<V12");
    EXPECT_EQ(StripArrowMarks("V12"), "V12");
}

TEST(TextHelpers, IsAlphaNumericBounds) {
    for (int code : {47, 58, 64, 91, 96, 123})
        EXPECT_FALSE(IsAlphaNumeric(code)) << code;
    for (int code : {48, 57, 65, 90, 97, 122})
        EXPECT_TRUE(IsAlphaNumeric(code)) << code;
}

TEST(TextHelpers, RandomAndColour) {
    EXPECT_EQ(RandomInRange(1, 1), 1);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000 && seen.size() < 10; ++i) {
        int32_t v = RandomInRange(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    double idx = RandomIndex(1, 3);
    EXPECT_TRUE(idx == 1 || idx == 2 || idx == 3);
    EXPECT_EQ(InvertColor(0), 16777215);
    EXPECT_EQ(InvertColor(0x0000FF), 0xFFFF00);
}

// Halves round towards plus infinity: 2.5 gives 3 but -2.5 gives -2, while -2.6 still goes to -3.
TEST(Units, Conversions) {
    struct Row {
        float x;
        int32_t rounded;
    } rows[] = {{2.5f, 3}, {-2.5f, -2}, {-2.6f, -3}, {0.49999f, 0}, {0.5f, 1}};
    for (const auto& r : rows)
        EXPECT_EQ(RoundToLong(r.x), r.rounded) << r.x;
    // Feet to metres drops to the whole metre below: 1000 ft is 304.8 m and gives 304, and -1 ft
    // gives -1.
    EXPECT_EQ(FeetToMetres(1000), 304);
    EXPECT_EQ(FeetToMetres(3.28), 0);
    EXPECT_EQ(FeetToMetres(-1), -1);
    EXPECT_EQ(FeetToNm(6076.131), 1.0f);
    EXPECT_EQ(NmToFeet(1), 6076.115);
    // The two directions use slightly different factors, 6076.115 feet per NM one way and about
    // 6076.131 the other, so one NM sent there and back returns as 0.99999737.
    EXPECT_NEAR(FeetToNm(NmToFeet(1)), 0.99999737, 1e-8);
}

TEST(Units, ConvertFuelUnits) {
    struct Row {
        uint8_t unit;
        int32_t gallons, result;
    } rows[] = {{0, 100, 100}, {4, 100, 100}, {1, 100, 666}, {2, 100, 302}, {3, 100, 378}, {2, 1, 3}};
    for (const auto& r : rows) {
        FuelUnit = r.unit;
        EXPECT_EQ(ConvertFuelUnits(r.gallons), r.result) << "unit " << int(r.unit);
    }
    // FuelUnit is shared global state, so it is left at 2 when the test ends, whatever the last
    // row set.
    FuelUnit = 2;
}

TEST(Units, DocumentsFolderEndsWithNul) {
    std::string folder = GetDocumentsFolder();
    if (!folder.empty()) {
        EXPECT_EQ(folder.back(), '\0');
        EXPECT_EQ(StripNulls(folder).size(), folder.size() - 1);
    }
}

TEST(NameTables, FilledEntriesAndGaps) {
    FillParkingNames();
    FillParkingTypeNames();
    FillComTypeNames();
    FillSurfaceNames();
    FillFuelUnitNames();
    EXPECT_EQ(ParkingNames[0], "None");
    EXPECT_EQ(ParkingNames[11], "Dock");
    EXPECT_EQ(ParkingNames[12], "Gate A");
    EXPECT_EQ(ParkingNames[37], "Gate Z");
    EXPECT_EQ(ParkingTypeNames[0], "");
    EXPECT_EQ(ParkingTypeNames[13], "Service");
    EXPECT_EQ(ComTypeNames[0], "");
    EXPECT_EQ(ComTypeNames[7], "Clearance");
    EXPECT_EQ(ComTypeNames[12], "ASOS");
    EXPECT_EQ(SurfaceNames[24], "Dirt");
    EXPECT_EQ(SurfaceNames[16], "Steel Mats");
    // Codes without a name read as empty strings up to 256; 257 lies outside the table and throws.
    for (int code : {25, 253, 255, 256})
        EXPECT_EQ(SurfaceNames[code], "") << code;
    EXPECT_EQ(SurfaceNames[254], "Unknown");
    EXPECT_EQ(FuelUnitNames[3], "lit");
    EXPECT_THROW(SurfaceNames[257], std::exception);
}

// Numbers past 36 become compass points, and a side letter survives only when the text ends right
// after it: '40R' gives 'SER' but '40R  ' gives 'SE '.
TEST(NameTables, RunwayNumberText) {
    struct Row {
        std::string in, out;
    } rows[] = {{"37   ", "N  "}, {"40R  ", "SE "}, {"40R", "SER"}, {"41L  ", "S  "},
                {"41L", "S L"},   {"44C", "NWC"},   {"45L", "  L"}, {"36", "  6"}};
    for (const auto& r : rows)
        EXPECT_EQ(RunwayNumberText(r.in), r.out) << "'" << r.in << "'";
}

} // namespace
