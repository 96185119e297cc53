// Reading nvxcolor.ini: scheme names and the colours of one scheme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/colour_schemes.h"

namespace {

using namespace nvx;

// Flattens SchemeColours into (code, colour) pairs in the order it returns them, so a whole scheme
// compares in one EXPECT_EQ.
std::vector<std::pair<int, int32_t>> Colours(const std::string& file, const std::string& name) {
    std::vector<std::pair<int, int32_t>> out;
    for (const SchemeColour& c : SchemeColours(file, name))
        out.emplace_back(c.code, c.colour);
    return out;
}

using Pairs = std::vector<std::pair<int, int32_t>>;

TEST(ColourSchemes, NamesInFileOrderWithDuplicates) {
    const std::string file = "[Day]\r\nMAP=1\r\n[Night]\r\nMAP=2\r\n[Day]\r\nMAP=3\r\n[\r\n";
    // A lone "[" line still starts a scheme, named by the empty string, and a repeated name is
    // listed each time it appears.
    EXPECT_EQ(SchemeNames(file), (std::vector<std::string>{"Day", "Night", "Day", ""}));
    // Both "Day" entries apply the first scheme of that name.
    EXPECT_EQ(Colours(file, "Day"), (Pairs{{1, 1}}));
    EXPECT_EQ(Colours(file, "Night"), (Pairs{{1, 2}}));
    // A name the file lacks yields an empty list.
    EXPECT_TRUE(Colours(file, "Dusk").empty());
}

// The rows pin the key codes (MAP 1, LAND 2, RIVER 3, COMP 4, RWY 12, VOR 15, NDB 16, AI 21, ROUTE
// 27). They also pin the value range: only 0 to 16777215 passes, so -1, 16777216 and both exponent
// values are dropped, while 2.5 and 3.5 give 2 and 4.
TEST(ColourSchemes, WhatASchemeSets) {
    struct Row {
        const char* what;
        std::string file;
        // Pairs in file order; a repeated key keeps both of its entries.
        Pairs expected;
    } rows[] = {
        {"an empty line ends the scheme",
         "[S]\r\nMAP=1\r\nLAND=2\r\nRIVER=3\r\n\r\nCOMP=4\r\n",
         {{1, 1}, {2, 2}, {3, 3}}},
        {"a lower-case key is ignored", "[S]\r\nvor=255\r\nVOR=255\r\n", {{15, 255}}},
        {"the later of two lines wins", "[S]\r\nVOR=1\r\nVOR=2\r\n", {{15, 1}, {15, 2}}},
        {"online and static aircraft keys are not scheme keys",
         "[S]\r\nIVAOFIR=5\r\nSTATICACCOLOR=6\r\nAI=7\r\n",
         {{21, 7}}},
        {"hex values, blanks inside the number",
         "[S]\r\nROUTE=&HFF0000\r\nNDB= 1 2\r\n",
         {{27, 0xFF0000}, {16, 12}}},
        {"a value without a number is black", "[S]\r\nRWY=red\r\n", {{12, 0}}},
        {"commas split entries, quotes go", "[S]\r\nMAP=1, \"LAND=2\"\r\n", {{1, 1}, {2, 2}}},
        {"a lone LF ends an entry too", "[S]\nMAP=1\nLAND=2\n", {{1, 1}, {2, 2}}},
        {"garbage lines are skipped", "[S]\r\n???\r\nMAP\r\n=5\r\nMAP=9\r\n", {{1, 9}}},
        {"no colour: negative, too large, beyond 32 bits",
         "[S]\r\nMAP=-1\r\nLAND=16777216\r\nRIVER=1e40\r\nCOMP=16777215\r\nWIND=1e999\r\n",
         {{4, 16777215}}},
        {"halves round to even", "[S]\r\nMAP=2.5\r\nLAND=3.5\r\n", {{1, 2}, {2, 4}}},
    };
    // A failing row is named by its label in the test output.
    for (const Row& r : rows)
        EXPECT_EQ(Colours(r.file, "S"), r.expected) << r.what;
}

} // namespace
