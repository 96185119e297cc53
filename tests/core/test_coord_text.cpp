/*
 * Checks the coordinate text routines against fixed inputs: the seconds and decimal-minutes
 * display forms chosen by the global DecimalMinutes switch, the plan-file form, the grid labels
 * and the editor boxes that FormatLatText and FormatLonText fill. The fixture resets the default
 * QLocale to C before and after each test and puts DecimalMinutes back to 1, because both are
 * process-wide and a leftover German locale or seconds form would change the expectations of later
 * tests.
 */
#include <limits>
#include <string>

#include <QLocale>
#include <gtest/gtest.h>

#include "core/coord_text.h"
#include "core/globals.h"
#include "core/state/user_wp_boxes.h"

using namespace nvx;

namespace {

// The degree sign in Windows-1252 and the double quote that ends the seconds form.
const std::string kDeg = "\xB0";
const std::string kDq = "\"";

class CoordText : public ::testing::Test {
  protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        DecimalMinutes = 1;
    }
};

TEST_F(CoordText, DisplayFormsTable) {
    // Each row carries both expected forms for one value. For example, -33.875 has 0.875 x 60 =
    // 52.5 minutes, so it shows as 52'30" in seconds and 52.50' in decimal minutes.
    struct Row {
        const char* name;
        bool isLat;
        float value;
        std::string seconds, decimal;
    } rows[] = {
        {"south latitude", true, -33.875f, "S33" + kDeg + "52'30" + kDq, "S33" + kDeg + "52.50'"},
        {"north latitude", true, 47.25f, "N47" + kDeg + "15'00" + kDq, "N47" + kDeg + "15.00'"},
        {"east longitude", false, 8.5f, "E008" + kDeg + "30'00" + kDq, "E008" + kDeg + "30.00'"},
        {"west longitude", false, -122.375f, "W122" + kDeg + "22'30" + kDq, "W122" + kDeg + "22.50'"},
        {"zero latitude is north", true, 0, "N00" + kDeg + "00'00" + kDq, "N00" + kDeg + "00.00'"},
        {"zero longitude is east", false, 0, "E000" + kDeg + "00'00" + kDq, "E000" + kDeg + "00.00'"},
        {"just south of the equator", true, -0.25f, "S00" + kDeg + "15'00" + kDq, "S00" + kDeg + "15.00'"},
        {"minutes round to 60 without carry", true, 47.99999f, "N47" + kDeg + "59'59" + kDq,
         "N47" + kDeg + "60.00'"},
    };
    // Each row is formatted twice, first with DecimalMinutes = 0 for the seconds form and then
    // with 1 for decimal minutes. The last row pins that 47.99999 shows 59 seconds but rounds its
    // minutes to 60.00 with the degrees left at 47.
    for (const auto& r : rows) {
        DecimalMinutes = 0;
        EXPECT_EQ(r.isLat ? FormatLatitude(r.value) : FormatLongitude(r.value), r.seconds) << r.name;
        DecimalMinutes = 1;
        EXPECT_EQ(r.isLat ? FormatLatitude(r.value) : FormatLongitude(r.value), r.decimal) << r.name;
    }
}

// A value no position holds gives no text in either display form; it never ends the caller.
TEST_F(CoordText, DisplayFormsOfValuesBeyondAnyPositionAreEmpty) {
    // NaN, both infinities, plus or minus 1e30 and 40000 all lie outside any latitude or
    // longitude, and each must give an empty string.
    const float rows[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 40000.0f};
    for (const float v : rows) {
        for (const int decimal : {0, 1}) {
            DecimalMinutes = decimal;
            EXPECT_EQ(FormatLatitude(v), "") << v << " decimal " << decimal;
            EXPECT_EQ(FormatLongitude(v), "") << v << " decimal " << decimal;
        }
    }
}

// The plan-file form writes '*' for the degree, a space before the minutes and a trailing ", ". It
// always uses a decimal point, as the German-locale test below confirms.
TEST_F(CoordText, PlanFileForm) {
    EXPECT_EQ(FormatPlnLatitude(47.25f), "N47* 15.00', ");
    EXPECT_EQ(FormatPlnLongitude(-122.375f), "W122* 22.50', ");
    EXPECT_EQ(FormatPlnLongitude(8.5f), "E008* 30.00', ");
    EXPECT_EQ(FormatPlnLatitude(-33.875f), "S33* 52.50', ");
}

// Only the display form follows the default locale's decimal comma. The plan-file form and the
// editor's seconds box keep the point.
TEST_F(CoordText, CommaLocaleChangesOnlyTheDisplayForm) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DecimalMinutes = 1;
    EXPECT_EQ(FormatLatitude(47.25f), "N47" + kDeg + "15,00'");
    EXPECT_EQ(FormatPlnLatitude(47.25f), "N47* 15.00', ");
    FormatLatText(-33.875f);
    EXPECT_EQ(frmUserBoxes().txtLatSec, ".50");
}

// Longitudes past 180 wrap to the other hemisphere, so 190 gives W170 and -190 gives E170. Zero
// gets a space instead of a hemisphere letter.
TEST_F(CoordText, GridLabels) {
    struct Row {
        float lon;
        std::string text;
    } lons[] = {{8, "E008"}, {-10, "W010"}, {0, " 000"}, {190, "W170"}, {-190, "E170"}};
    for (const auto& r : lons)
        EXPECT_EQ(FormatGridLon(r.lon), r.text) << "lon " << r.lon;

    struct LatRow {
        float lat;
        std::string text;
        float after;
    } lats[] = {{45, "N45", 45}, {-30, "S30", -30}, {0, " 00", 0}, {100, "N80", 80}, {-100, "S80", -80}};
    for (const auto& r : lats) {
        // A copy is passed so that the row keeps its input and the write-back can be compared with
        // after.
        float v = r.lat;
        EXPECT_EQ(FormatGridLat(v), r.text) << "lat " << r.lat;
        EXPECT_EQ(v, r.after) << "caller's variable after lat " << r.lat;
    }
}

// The editor boxes take the hemisphere letter, zero-padded degrees, whole minutes and the minute
// fraction with its leading point. For example, 52.5 minutes of -33.875 become "52" and ".50".
TEST_F(CoordText, EditorBoxes) {
    FormatLatText(-33.875f);
    FormatLonText(8.5f);
    const UserWpCoordinateBoxes& b = frmUserBoxes();
    EXPECT_EQ(b.txtLatNS + "|" + b.txtLatDeg + "|" + b.txtLatMin + "|" + b.txtLatSec, "S|33|52|.50");
    EXPECT_EQ(b.txtLonEW + "|" + b.txtLonDeg + "|" + b.txtLonMin + "|" + b.txtLonSec, "E|008|30|.00");
    // Minutes 15.996: the fraction rounds to a whole minute and shows as 1.00.
    FormatLatText(10 + 15.996f / 60);
    EXPECT_EQ(b.txtLatMin, "15");
    EXPECT_EQ(b.txtLatSec, "1.00");
}

} // namespace
