// METAR decoding, the station list, the weather layer's icons and arrows, and the hover texts of
// weather reports and track points.
#include <cmath>

#include "core/settings.h"
#include "core/state/map_view.h"
#include "online/metar.h"
#include "online/oceanic_tracks.h"
#include "online/online_hover.h"
#include "online/online_menus.h"
#include "online/weather_layer.h"
#include "render/redraw_map.h"
#include "tests/hover/hover_fixture.h"
#include "tests/online/online_fixture.h"
#include "tests/support/text_writers.h"

namespace nvx::test {
namespace {

// Gives every ident the same position in the comma-separated form the station parser keeps (ident,
// latitude, longitude). The decoding cases need only the idents in the list, not distinct places.
void Stations(const std::vector<std::string>& idents) {
    std::vector<std::string> lines;
    for (const std::string& i : idents) lines.push_back(i + ",47.5,8.5");
    ParseWeatherStationLines(lines);
}

// Empties the report table and moves the station cursor back to the start before each line. Every
// line is therefore decoded as the first report, and its station is looked up from the top of the
// list. A line that adds no report, or more than one, yields a default MetarReport, which the
// table's Ident check then catches.
MetarReport Decode(const std::string& line) {
    MetarReports.clear();
    MetarReportLast = -1;
    WeatherStationCursor = 0;
    DecodeMetarLine(line);
    return MetarReportLast == 0 ? MetarReports[0] : MetarReport{};
}

TEST(MetarDecode, GroupsAsOneTable) {
    Stations({"LSZH"});
    struct Case {
        std::string line;
        // windFrom is -2 for a report with no data and -1 for variable wind. MPS values are
        // doubled (5 gives 10, 12G18 gives 24 and 36), and 18KMH gives 10 knots. vis is -1 for
        // 9999 and -2 for CAVOK. Metres appear as kilometres: 4000 gives 4, 1500 and 2500 give 2,
        // and 0800 gives 0. Statute miles appear as 10000 plus the whole miles: 10SM gives 10010
        // and 1 1/2SM gives 10001.
        int16_t windFrom, knots, gust, vis;
        std::string clouds;
        // A Q group is kept in hectopascals and an A group in hundredths of an inch with its sign
        // turned (A2992 gives -2992), so the sign tells the unit. An M before a temperature makes
        // it negative.
        int16_t temp, dew, pressure;
    } cases[] = {
        {"LSZH 121250Z NIL", -2, 0, 0, 0, "", 0, 0, 0},
        {"LSZH NIL=", -2, 0, 0, 0, "", 0, 0, 0}, // no time group
        {"LSZH 121250Z AUTO 27015G25KT 9999 FEW030 M02/M05 Q1013 NOSIG", 270, 15, 25, -1, "few at  3000ft ", -2, -5, 1013},
        {"METAR LSZH 121250Z COR 24005MPS 0800 BKN008 OVC015CB 10/08 A2992 RA", 240, 10, 0, 0,
         "brkn at  800ft ovcst at  1500ft ", 10, 8, -2992},
        {"SPECI LSZH 121250Z 24018KMH 4000NDV SCT020 Q0999", 240, 10, 0, 4, "sct at  2000ft ", 0, 0, 999},
        {"METAR COR LSZH 121250Z 27015KT 9999 FEW030 M02/M05 Q1013", 270, 15, 0, -1, "few at  3000ft ", -2, -5, 1013},
        {"SPECI COR LSZH 121250Z VRB02KT CAVOK 20/10 Q1020", -1, 2, 0, -2, "", 20, 10, 1020},
        {"LSZH 121250Z VRB02KT CAVOK 20/10 Q1020", -1, 2, 0, -2, "", 20, 10, 1020},
        {"LSZH 121250Z 24012G18MPS 1500 SKC 05/M01 Q1013", 240, 24, 36, 2, "clear", 5, -1, 1013},
        {"LSZH 121250Z 27010KT 10SM CLR 15/05 A3001 RMK AO2 NIL", 270, 10, 0, 10010, "clear", 15, 5, -3001},
        {"LSZH 121250Z 27010KT 250V310 2500 1200 Q1015", 270, 10, 0, 2, "", 0, 0, 1015}, // 1200 is no visibility
        {"LSZH 121250Z 27010KT 1 1/2SM BR OVC004 M01/M02 A2990", 270, 10, 0, 10001, "ovcst at  400ft ", -1, -2, -2990},
        {"LSZH 121250Z 27010KT M1/4SM FG VV001 Q1010", 270, 10, 0, 10000, "", 0, 0, 1010},
        {"LSZH 121250Z 27010KT", 0, 0, 0, 0, "", 0, 0, 0}, // the wind as the last group is not decoded
        {"LSZH 121250Z 27010KT -9e999SM FEW9e9 Q1013", 270, 10, 0, 10000, "few at  2147483647ft ", 0, 0, 1013}, // garbage digits
    };
    for (const Case& c : cases) {
        const MetarReport r = Decode(c.line);
        // SCOPED_TRACE names the METAR line in every failure below, since the table's rows carry
        // no other label.
        SCOPED_TRACE(c.line);
        // The ident is set even when the rest stays empty, as in the NIL rows and the row with the
        // wind as the last group.
        EXPECT_EQ(r.Ident, "LSZH");
        EXPECT_EQ(r.WindFrom, c.windFrom);
        EXPECT_EQ(r.WindKnots, c.knots);
        EXPECT_EQ(r.GustKnots, c.gust);
        EXPECT_EQ(r.Visibility, c.vis);
        EXPECT_EQ(r.CloudText, c.clouds);
        EXPECT_EQ(r.Temperature, c.temp);
        EXPECT_EQ(r.DewPoint, c.dew);
        EXPECT_EQ(r.Pressure, c.pressure);
    }
    // Day comes from the first two digits of the time group 121250Z.
    EXPECT_EQ(Decode("LSZH 121250Z NIL").Day, 12);
    // Visibility keeps only the whole miles (10001), while VisibilityMiles carries the fraction: 1
    // + 1/2 = 1.5.
    EXPECT_FLOAT_EQ(Decode("LSZH 121250Z 27010KT 1 1/2SM BR Q1000").VisibilityMiles, 1.5f);
    const MetarReport wx = Decode("LSZH 121250Z 27010KT -TSRA BR A2992 SN");
    // The single group -TSRA sets both the thunderstorm flag and the rain flag.
    EXPECT_TRUE(wx.HasThunderstorm && wx.HasRain && wx.HasMist);
    EXPECT_FALSE(wx.HasSnow); // after the pressure nothing is read
    // NIL after RMK is a remark, not the no-data marker, so WindFrom does not become -2.
    EXPECT_FALSE(Decode("LSZH 121250Z 27010KT 9999 Q1013 RMK NIL").WindFrom == -2);
}

// A METAR file is whole when its last line with text ends with a line break and, where every
// report before the last ends with "=", the last report has its "=" (a report may go on over a
// second line). Lines that are no report (a heading, a date, a blank line) do not count as its
// last. Feeds gathered from many sources mix reports with and without "=": such a file asks
// nothing of its last report.
TEST(MetarFile, WholeOnlyWithItsLastReportWhole) {
    const std::string a = "EDDF 051450Z 27010KT 9999 FEW030 15/05 Q1013 NOSIG=";
    const std::string b = "EDDM 051450Z 24005KT CAVOK 18/06 Q1015=";
    const std::string plainA = "EDDF 051450Z 27010KT 9999 Q1013", plainB = "EDDM 051450Z 24005KT Q1015";
    const std::string nil = "EBCV 051450Z NIL=";
    // Fourteen reports, every seventh with its "=", the last without.
    std::string seventh;
    // Builds fourteen reports with idents KAAA to KNAA. Only i = 0 and i = 7 carry "=", so the
    // file mixes both kinds, and its last report, which has no "=", still leaves the file whole.
    for (int i = 0; i < 14; ++i)
        seventh +=
            "K" + std::string(1, char('A' + i)) + "AA 051450Z 27010KT Q1013" + (i % 7 == 0 ? "=" : "") + "\n";
    // A time stamp line before each report is not a report and must not be taken for the last one.
    const std::string date = "2026/12/05 14:50\n";
    // In the NIL row the only earlier report ends with "=", so the last report must have one, and
    // plainB lacks it. The row cut after the last "=" fails because the text has no closing line
    // break.
    const struct {
        const char* name;
        std::string bytes;
        bool whole;
    } rows[] = {
        {"reports with = and line breaks", "SA 051450\r\n" + a + "\r\n" + b + "\r\n", true},
        {"trailing blank lines and blanks", a + "\n" + b + "\n\n  ", true},
        {"reports without = at all", "EDDF 051450Z 27010KT 9999 Q1013\nEDDM 051450Z 24005KT Q1015\n", true},
        {"a report over two lines", a + "\n" + "EDDM 051450Z 24005KT CAVOK\n   18/06 Q1015=\n", true},
        {"cut inside the last report", a + "\n" + b.substr(0, 20), false},
        {"cut after the last =", a + "\n" + b, false},
        {"cut at the break inside a report over two lines", a + "\n" + "EDDM 051450Z 24005KT CAVOK\n", false},
        {"cut inside a report without =", "EDDF 051450Z 27010KT 9999 Q1013\nEDDM 0514", false},
        {"no report", "<html>\n</html>\n", false},
        {"a NIL= among reports without =", plainA + "\n" + nil + "\n" + plainB + "\n", true},
        {"a NIL= first, one report after it", nil + "\n" + plainB + "\n", false},
        {"every seventh report with =", seventh, true},
        {"every seventh with =, cut inside the last line", seventh.substr(0, seventh.size() - 6), false},
        {"a date before each report, mixed =", date + a + "\n" + date + plainA + "\n" + date + plainB + "\n",
         true},
        {"a date before each report, all with =", date + a + "\n\n" + date + b + "\n\n", true},
        {"a date before each report, without =", date + plainA + "\n" + date + plainB + "\n", true},
        {"a date before each report, all with = but the last, cut at a break",
         date + a + "\n" + date + "EDDM 051450Z 24005KT CAVOK\n", false},
        {"one report without =", date + plainA + "\r\n", true},
    };
    // row.name labels the failing row, since EXPECT_EQ alone would show only the two booleans.
    for (const auto& row : rows)
        EXPECT_EQ(IsWholeMetarFile(row.bytes), row.whole) << row.name;
}

TEST(MetarStations, ListAndForwardLookup) {
    // Three lines survive: EDDF, EDDM and LSZH. "  X,1" has too few fields, EGLL's latitude 95 is
    // beyond 90, EHRD's 1e999 overflows a float, and EHAM has no commas.
    ParseWeatherStationLines({"EDDF,50.03,8.57", "EDDM,48.35,11.78", "  X,1", "EGLL,95,0", "EHAM 52.0 4.0",
                              "EHRD,1e999,4", "LSZH,47.46,8.55"});
    ASSERT_EQ(WeatherStationLast, 2); // short, bad latitude, overflowing and comma-less lines dropped
    // The lookup searches forward from WeatherStationCursor, so the test starts the cursor at the
    // top of the list.
    WeatherStationCursor = 0;
    EXPECT_FLOAT_EQ(FindWeatherStation("EDDM").Lat, 48.35f);
    // Finding EDDM moved the cursor past it, and EDDF lies earlier in the list. -500 is the
    // latitude returned when nothing is found.
    EXPECT_EQ(FindWeatherStation("EDDF").Lat, -500); // before the cursor: not found
    // The ident is matched without regard to case, and LSZH lies after the cursor.
    EXPECT_FLOAT_EQ(FindWeatherStation("lszh").Lon, 8.55f);
    EXPECT_EQ(FindWeatherStation("").Lat, -500);
}

class WeatherRead : public OnlineFixture {};

TEST_F(WeatherRead, FileWithLfEndsAndAMissingCopy) {
    // Three stations are listed, but only EDDF and LSZH have reports in the file below.
    folder.Put("database/WxStation.txt", testsupport::WxStationText({{"EDDF", 50, 8.5}, {"EDDM", 48, 11},
                                                                      {"LSZH", 47, 8.5}}));
    // Only the .old copy exists, not nvx_metar.txt. Its junk line and blank line give no report,
    // which leaves two reports: EDDF at index 0 and LSZH at index 1.
    folder.Put("database/nvx_metar.old", "EDDF 121250Z 27010KT 9999 Q1013\nJUNK LINE\n\nLSZH 121250Z NIL\n");
    WeatherShown = true;
    ReadMetarData();
    EXPECT_TRUE(boxes.shown.empty()) << Message();
    ASSERT_EQ(MetarReportLast, 1);
    // The NIL report stays in the table as a no-data entry, marked by WindFrom -2.
    EXPECT_EQ(MetarReports[1].WindFrom, -2);
    // The .old copy was put back as nvx_metar.txt before the read.
    EXPECT_TRUE(folder.Exists("database/nvx_metar.txt"));
    ReadMetarData(); // the same table again
    // A second read rebuilds the table instead of appending to it, so the count stays at two
    // reports.
    EXPECT_EQ(MetarReportLast, 1);
    // Removing the station file and emptying the station table makes the next read look for the
    // file again.
    QFile::remove(QString::fromStdString(folder.Path("database/WxStation.txt")));
    WeatherStationLast = -1;
    ReadMetarData();
    EXPECT_EQ(Message(), "No Weather Station File available!");
    // A failed read also switches the weather layer off.
    EXPECT_FALSE(WeatherShown);
}

// Shows a 20 by 20 degree view around latitude and longitude 0 at zoom 5, with menuShowWa and
// MenuShowSym checked. It holds one LSZH report with default fields, which the drawing tests below
// look for at the map point of 0,0.
class WeatherLayer : public HoverFixture {
  protected:
    void SetUp() override {
        HoverFixture::SetUp();
        ResetOnlineMenus();
        SetMenuChecked(OnlineMenuItem::menuShowWa, true);
        SetMenuChecked(OnlineMenuItem::MenuShowSym, true);
        ViewNorth = 10;
        ViewSouth = -10;
        ViewWest = -10;
        ViewEast = 10;
        ViewCrossesDateLine = false;
        ZoomLevel = 5;
        MetarReports.assign(1, MetarReport{});
        MetarReportLast = 0;
        MetarReports[0].Ident = "LSZH";
    }
    // Empties the report table so the next test neither draws nor describes this report.
    void TearDown() override {
        MetarReports.clear();
        MetarReportLast = -1;
        HoverFixture::TearDown();
    }
};

TEST_F(WeatherLayer, IconPriorityAndWindColours) {
    MetarReport r;
    // Snow wins over a thunderstorm. In the cases below, fog wins over rain, drizzle takes the
    // rain icon, a cloud layer gives the cloud icon and "clear" gives the sun.
    r.HasSnow = r.HasThunderstorm = true;
    EXPECT_EQ(IconFor(r), WeatherIcon::snow);
    r = MetarReport{};
    r.HasRain = r.HasFog = true;
    EXPECT_EQ(IconFor(r), WeatherIcon::fog);
    r = MetarReport{};
    r.HasDrizzle = true;
    EXPECT_EQ(IconFor(r), WeatherIcon::rain);
    r = MetarReport{};
    r.CloudText = "few at  3000ft ";
    EXPECT_EQ(IconFor(r), WeatherIcon::cloud);
    r.CloudText = "clear";
    EXPECT_EQ(IconFor(r), WeatherIcon::sun);

    // Tries each side of the two limits: 10 knots and below, 11 to 20 knots, and 21 knots and
    // above each get their own fill colour.
    for (auto [knots, colour] : {std::pair<int16_t, gui::Color>{10, 0x00FF00}, {11, 0x0080FF}, {20, 0x0080FF}, {21, 0x0000FF}}) {
        view.map.ClearCalls();
        MetarReports[0].WindKnots = knots;
        // One report draws exactly one polygon, and its outline is white at every speed tried.
        DrawWeather();
        const auto polys = view.map.CallsOf("Polygon");
        ASSERT_EQ(polys.size(), 1u);
        EXPECT_EQ(polys[0].state.fillColor, colour) << knots;
        EXPECT_EQ(polys[0].state.foreColor, gui::kWhite);
    }
}

TEST_F(WeatherLayer, MaskAndImageCombineOnTheMap) {
    // In twips mode the map coordinates are in twips, which is why they are divided by 15 below to
    // get pixels.
    view.map.SetScaleMode(gui::kScaleTwips);
    // A grey back colour tells the map's pixels apart from the icon's black and white ones.
    view.map.SetBackColor(0x808080);
    MetarReports[0].WindFrom = -1; // variable: nothing at all
    DrawWeather();
    EXPECT_TRUE(view.map.CallsOf("BitBlt").empty());
    // 0 is a real direction, unlike -1, so the report is drawn again.
    MetarReports[0].WindFrom = 0;
    SetMenuChecked(OnlineMenuItem::menuShowWa, false);
    DrawWeather();
    // The pixel under latitude and longitude 0, where the report's icon is centred.
    const int cx = static_cast<int>(std::nearbyint(LonToMapX(0, 0) / 15));
    const int cy = static_cast<int>(std::nearbyint(LatToMapY(0) / 15));
    // The sun's middle shows the image, its corner keeps the map.
    EXPECT_EQ(view.map.Pixel(cx, cy), WeatherIconImage(WeatherIcon::sun).Pixel(12, 12));
    // The icon's pixel 12,12 sits on the point, so 11 pixels up and left is near the icon's
    // corner. There, as at its pixel 0,0 checked next, a white mask over a black image leaves the
    // map's grey.
    EXPECT_EQ(view.map.Pixel(cx - 11, cy - 11), 0x808080u);
    EXPECT_EQ(WeatherIconMask(WeatherIcon::sun).Pixel(0, 0), gui::kWhite);
    EXPECT_EQ(WeatherIconImage(WeatherIcon::sun).Pixel(0, 0), gui::kBlack);
}

TEST_F(WeatherLayer, HoverTexts) {
    MetarReport& r = MetarReports[0];
    struct Case {
        // vis uses the decoder's codes: -1 reads ">10km", 0 "N/A", -2 "CAVOK" and 10005 "5nm". A
        // negative pressure is printed in inches, so -2992 gives 29.92 and -992 gives 09.92, while
        // 0 prints as 00.00.
        int16_t windFrom, knots, gust, vis, pressure;
        bool rain, mist;
        std::string clouds;
        // Gusts appear only when above zero, and the weather flags get a line of their own. The
        // cloud text is dropped under CAVOK (the "x" row). A no-data report shrinks to its ident,
        // a notice and a blank line.
        std::vector<std::string> lines;
    } cases[] = {
        {270, 12, 25, -1, 1013, false, false, "", {"Wx: LSZH - Wind: 270\xB0/ 12/gusts: 25", "Visibility: >10km", "Temp: 0  Dewpoint: 0", "QNH: 1013"}},
        {-1, 3, 0, 0, -2992, true, true, "few at  3000ft ",
         {"Wx: LSZH - Wind: variable/ 3", "Visibility: N/A", "rain mist ", "few at  3000ft ", "Temp: 0  Dewpoint: 0", "QNH: 29.92"}},
        {90, 5, 0, -2, -992, false, false, "x", {"Wx: LSZH - Wind: 90\xB0/ 5", "CAVOK", "Temp: 0  Dewpoint: 0", "QNH: 09.92"}},
        {90, 5, 0, 10005, 0, false, false, "", {"Wx: LSZH - Wind: 90\xB0/ 5", "Visibility: 5nm", "Temp: 0  Dewpoint: 0", "QNH: 00.00"}},
        {-2, 0, 0, 0, 0, false, false, "", {"LSZH", "No weatherdata available", " "}},
    };
    for (const Case& c : cases) {
        r.WindFrom = c.windFrom;
        r.WindKnots = c.knots;
        r.GustKnots = c.gust;
        r.Visibility = c.vis;
        r.Pressure = c.pressure;
        r.HasRain = c.rain;
        r.HasMist = c.mist;
        r.CloudText = c.clouds;
        // StartHoverRun resets the run, so each case's stored lines are compared on their own.
        StartHoverRun(run);
        DescribeWeather(run);
        EXPECT_EQ(Stored(), c.lines);
    }
    // A report without data ends the kind: the second station is not described.
    MetarReports.push_back(MetarReports[0]);
    MetarReports[1].WindFrom = 0;
    MetarReportLast = 1;
    StartHoverRun(run);
    DescribeWeather(run);
    // Only the three lines of the no-data report at index 0 are stored.
    EXPECT_EQ(Stored().size(), 3u);
    EXPECT_FALSE(run.Found);
}

TEST_F(WeatherLayer, TrackPointHoverTexts) {
    // Both NAT tracks and the PACOT track share one point at 0,0 named DOGAL.
    OceanicTrack& t = NatTracks[0];
    t.Name = "Track A";
    // The levels are given in feet and appear in the text divided by 100, so 31000 shows as 310.
    t.LowestLevel = 31000;
    t.HighestLevel = 39000;
    t.Points.assign(1, TrackPoint{});
    t.Points[0].Ident = "DOGAL";
    t.Points[0].Name = "DOGAL";
    t.Points[0].Lat = t.Points[0].Lon = 0;
    t.LastPoint = 0;
    NatTracks[1] = t;
    NatTracks[1].Name = "Track B";
    NatTrackLast = 1;
    PacotTracks[0] = t;
    PacotTracks[0].Name = "11";
    PacotTrackLast = 0;
    // NAT points are described before PACOT points in the same run, matching the order of the
    // expected lines.
    DescribeNatTrackPoints(run);
    DescribePacotTrackPoints(run);
    // A NAT point gives the track name with the ident, the level range and a blank line. A PACOT
    // point gives one line with "Track" before the name.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"Track A DOGAL", "(FL310-390)", " ", "Track B DOGAL", "(FL310-390)", " ",
                                                 "Track 11 - DOGAL"}));
    // Empties both track tables so later tests find no tracks.
    NatTrackLast = PacotTrackLast = -1;
}

} // namespace
} // namespace nvx::test
