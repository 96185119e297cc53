// The oceanic track pages: parts and levels, half-degree points, the no-data question, Pacific
// markers and stops, the layers' drawing and labels, the hit test and the layer switches.
#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "online/oceanic_tracks.h"
#include "online/online_menus.h"
#include "online/track_layers.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "tests/online/online_fixture.h"
#include "tests/support/online_writers.h"

namespace nvx::test {
namespace {

using testsupport::NatPage;
using testsupport::PacotPage;

// IntersectionCount is raised only when id is larger, so it stays the highest index used whatever
// order entries are added in. The Name, the ident plus " NAME", lets a test see that a point took
// its name from the table.
void AddIntersection(int32_t id, const std::string& ident, float lat, float lon) {
    IntersectionTable[id] = IntersectionEntry{};
    IntersectionTable[id].Ident = ident;
    IntersectionTable[id].Name = ident + " NAME";
    IntersectionTable[id].Latitude = lat;
    IntersectionTable[id].Longitude = lon;
    IntersectionCount = std::max(IntersectionCount, id);
}

// Tests declared with TEST_P run once for each line ending given in the instantiation below;
// TEST_F tests use the same fixture without a parameter.
class Tracks : public OnlineFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // A zero-filled file of 8 + 2 * 361 * 181 = 130690 bytes is placed under this name before
        // each test.
        folder.Put("magvar09.swf", std::string(8 + 2 * 361 * 181, '\0'));
        // A value of -1 marks an empty table, both for the counts and for the tracks' last
        // indices.
        IntersectionCount = -1;
        FixTable.redim(-1);
        FixCount = -1;
        NatTrackLast = PacotTrackLast = -1;
        NatTracksShown = PacotTracksShown = false;
        ResetOnlineMenus();
    }
    void TearDown() override {
        IntersectionCount = -1;
        OnlineFixture::TearDown();
    }
    // The page holds parts one and three only. Track A has East Nil, so its levels come from the
    // West line, while track C's come from the East line.
    static NatPage ThreeParts(const std::string& eol) {
        NatPage page;
        page.eol = eol;
        page.parts = {
            {"PART ONE OF THREE PARTS-",
             {{"A CYMON 51/50 5330/40 54/30 DOGAL FARAW",
               {"EAST LVLS NIL", "WEST LVLS 310 320 330 340", "EUR RTS WEST NIL", "NAR N123B-"}}}},
            {"PART THREE OF THREE PARTS-",
             {{"C DOGAL 55/20 56/30", {"EAST LVLS 350 360 370", "WEST LVLS NIL", "EUR NIL", "NAR NIL"}}}}};
        return page;
    }
};

TEST_P(Tracks, NorthAtlanticPagePartsLevelsAndPoints) {
    // Track A resolves as follows: CYMON is entry 1; of the two DOGAL entries, entry 2 at latitude
    // 25 is skipped and entry 3 is used; FARAW matches nothing and is dropped, so five points
    // remain.
    AddIntersection(1, "CYMON", 52, -55);
    AddIntersection(2, "DOGAL", 25, -30); // outside the window: dropped
    AddIntersection(3, "DOGAL", 55, -15);
    folder.Put("Database/North Atlantic Tracks.htm", testsupport::NatTrackPageText(ThreeParts(GetParam())));
    NatTracksShown = true;
    ReadNatTracks();
    EXPECT_TRUE(boxes.shown.empty()) << Message();
    ASSERT_EQ(NatTrackLast, 1); // PART THREE is read, REMARKS is not
    const OceanicTrack& a = NatTracks[0];
    EXPECT_EQ(a.Name, "Track A");
    ASSERT_EQ(a.LastPoint, 4); // FARAW is nowhere
    EXPECT_EQ(a.Points[0].Name.str(), "CYMON NAME");
    EXPECT_FLOAT_EQ(a.Points[1].Lat, 51);
    EXPECT_FLOAT_EQ(a.Points[1].Lon, -50);
    // The token 5330/40 gives latitude 53.5 and longitude -40, so the second number is read as
    // degrees west.
    EXPECT_FLOAT_EQ(a.Points[2].Lat, 53.5f); // 5330 is 53 degrees 30 minutes
    EXPECT_EQ(a.Points[2].Ident.str(), "5330/40");
    EXPECT_FLOAT_EQ(a.Points[4].Lat, 55);
    EXPECT_FLOAT_EQ(a.Lat, 51); // the label stands at the second point
    // Level lines are stored with each word's first letter in upper case and the rest in lower
    // case.
    EXPECT_EQ(a.WestText, "West Lvls 310 320 330 340");
    // Flight levels become feet: the lowest, 310, gives 31000, and the highest, 340, gives 34000.
    EXPECT_EQ(a.LowestLevel, 31000);
    EXPECT_EQ(a.HighestLevel, 34000);
    EXPECT_EQ(a.EurText, "Eur Rts West Nil");
    EXPECT_EQ(a.NarText, "Nar N123B-"); // a letter after a digit stays upper case
    const OceanicTrack& c = NatTracks[1];
    EXPECT_EQ(c.Name, "Track C");
    EXPECT_EQ(c.LowestLevel, 35000); // the east line when it is not Nil
    EXPECT_EQ(c.HighestLevel, 37000);
    EXPECT_EQ(NatTracksUpdated, "2008/03/05 14:32 UTC");
    EXPECT_TRUE(NatTracksShown);
}

// Oakland lists A twice, and the second copy is not kept as a track. In the first copy the bare
// number and NOWIN, at latitude 5, are dropped, leaving BEBOP, 40N150W and 45N160W, hence
// LastPoint 2.
TEST_P(Tracks, PacificPageWithBothCentres) {
    AddIntersection(1, "BEBOP", 30, -135);
    AddIntersection(2, "DINTY", 35, 140);
    AddIntersection(3, "NOWIN", 5, 140); // outside the window
    PacotPage page;
    page.eol = GetParam();
    page.oaklandIdent = "KZAK";
    page.oakland = {{"A", {"BEBOP", "40N150W", "1234567890", "45N160W", "NOWIN"}},
                    {"A", {"BEBOP", "41N150W"}}, // the same designator again: one track
                    {"5", {"40N150E", "DINTY"}}};
    // Fukuoka's tracks follow Oakland's in the table, so track 12 becomes index 2 and
    // PacotTrackLast is 2.
    page.fukuoka = {{"5", {"DINTY", "42N160E"}}, {"12", {"DINTY", "43N165E", "44N170E"}}};
    folder.Put("database/United States NOTAM Office.htm", testsupport::PacotPageText(page));
    PacotTracksShown = true;
    ReadPacotTracks();
    EXPECT_TRUE(boxes.shown.empty()) << Message();
    ASSERT_EQ(PacotTrackLast, 2);
    const OceanicTrack& a = PacotTracks[0];
    EXPECT_EQ(a.Name, "A");
    ASSERT_EQ(a.LastPoint, 2);
    EXPECT_FLOAT_EQ(a.Points[1].Lat, 40);
    EXPECT_FLOAT_EQ(a.Points[1].Lon, -150);
    EXPECT_FLOAT_EQ(a.Points[2].Lon, -160);
    EXPECT_EQ(a.EastText, "Nil");
    EXPECT_EQ(a.WestText, "West");
    EXPECT_EQ(PacotTracks[1].Name, "5");
    // An E suffix gives a positive longitude and a W suffix a negative one, as 40N150E and 40N150W
    // show.
    EXPECT_FLOAT_EQ(PacotTracks[1].Points[0].Lon, 150);
    EXPECT_EQ(PacotTracks[1].EastText, "East");
    EXPECT_EQ(PacotTracks[2].Name, "12"); // Fukuoka's 5 was read from Oakland already
    EXPECT_EQ(PacotTracks[2].LastPoint, 2);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, Tracks, ::testing::Values("\r\n", "\n"),
                         [](const auto& info) { return std::string(info.param[0] == '\r' ? "CrLf" : "Lf"); });

// The page is read twice with no data. Answering Yes loads the saved .old page with its two tracks
// and keeps the layer on; answering No switches the layer off.
TEST_F(Tracks, NoDataPageOffersThePreviousOne) {
    folder.Put("Database/North Atlantic Tracks.old", testsupport::NatTrackPageText(ThreeParts("\r\n")));
    NatPage empty;
    empty.noData = true;
    const std::string noData = testsupport::NatTrackPageText(empty);
    folder.Put("Database/North Atlantic Tracks.htm", noData);
    // Script queues the answers that the next message boxes return.
    boxes.Script({gui::vbYes});
    NatTracksShown = true;
    ReadNatTracks();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Message(), "Currently no NaTrack Data available!\r Do You want to use previous data?");
    EXPECT_EQ(NatTrackLast, 1);
    EXPECT_TRUE(NatTracksShown);

    folder.Put("Database/North Atlantic Tracks.htm", noData);
    boxes.Script({gui::vbNo});
    ReadNatTracks();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_FALSE(NatTracksShown);
    EXPECT_NE(folder.Get("Database/North Atlantic Tracks.htm"), noData); // the previous page is back
}

// Message(0) and Message(1) are the first and second boxes shown in this test. Only the NAT
// failure is checked for disabling its menu item.
TEST_F(Tracks, MissingPagesSwitchTheLayerOffWithTheirMessage) {
    NatTracksShown = true;
    ReadNatTracks();
    EXPECT_EQ(Message(0), "No NATrack File available! Download a new NATrack File!");
    EXPECT_FALSE(NatTracksShown);
    EXPECT_FALSE(OnlineMenu(OnlineMenuItem::menuNatrackRoutes).enabled);
    folder.Put("database/United States NOTAM Office.htm", "<html>nothing here</html>");
    PacotTracksShown = true;
    ReadPacotTracks();
    EXPECT_EQ(Message(1), "Error reading in Pacot File! Download the file again!");
    EXPECT_FALSE(PacotTracksShown);
}

// Sixty complete tracks are more than the table holds, so the read stops at kTrackTableLast and
// still reports Ok. The huge slash line, the binary line and the track with no level lines after
// it must not make the parse fail.
TEST_F(Tracks, DamagedPagesAreReadUpToWhatFits) {
    std::vector<std::string> lines = {"PART ONE OF ONE PART-"};
    for (int i = 0; i < 60; ++i) {
        lines.push_back("A 50/20 51/30");
        for (const char* l : {"EAST LVLS NIL", "WEST LVLS 310", "EUR NIL", "NAR NIL"}) lines.push_back(l);
    }
    lines.push_back("B " + std::string(100000, '/'));
    // The length argument keeps the NUL bytes at the end, which a plain literal would cut at the
    // first one.
    lines.push_back(std::string("\x01\xff garbage \x00", 13));
    lines.push_back("Z 52/20"); // cut short: no level lines follow
    EXPECT_EQ(ParseNatTrackLines(lines), TrackParse::Ok);
    EXPECT_EQ(NatTrackLast, kTrackTableLast);
    // Headings with no track lines under them make the Pacific parse fail.
    EXPECT_EQ(ParsePacotTrackLines({"KZOA OAKLAND TDM TRK", "RJJJ FUKUOKA TRACK 99. TRACK"}), TrackParse::Failed);
}

// The label stands on a placed point: the second one, or the only one. A track with no placed
// point is left out, with a log line.
TEST_F(Tracks, LabelPointsOfTracksWithUnplacedPoints) {
    AddIntersection(1, "CYMON", 52, -55);
    AddIntersection(2, "BEBOP", 30, -135);
    struct Row {
        const char* name;
        bool pacific;
        std::vector<std::string> tokens;
        float lat, lon; // -999: the track is left out
    } rows[] = {
        {"placed point, then an unplaced one", false, {"CYMON", "FARAW"}, 52, -55},
        {"unplaced point first", false, {"FARAW", "CYMON"}, 52, -55},
        {"unplaced between two placed", false, {"50/20", "FARAW", "51/30"}, 51, -30},
        {"no placed point", false, {"FARAW", "NOWHERE"}, -999, 0},
        {"Pacific: placed, then outside the window", true, {"BEBOP", "NOWIN"}, 30, -135},
        {"Pacific: unplaced, then placed", true, {"NOWIN", "40N150W"}, 40, -150},
        {"Pacific: no placed point", true, {"NOWIN", "FARAW"}, -999, 0},
    };
    // Worked row: "50/20 FARAW 51/30" keeps the two coordinate points and labels the track at the
    // second placed one, latitude 51, longitude -30.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The log is removed before each row, so the checks below see only the lines this row
        // wrote.
        QFile::remove(QString::fromStdString(folder.Path("NVX_Info.LOG")));
        NatTrackLast = PacotTrackLast = -1;
        std::string line;
        for (const std::string& t : r.tokens) line += " " + t;
        const bool leftOut = r.lat == -999;
        const char* page = r.pacific ? "database/United States NOTAM Office.htm" : "database/North Atlantic Tracks.htm";
        if (r.pacific) {
            PacotPage p;
            // Track B always has a placed point, so when A is left out the table still holds one
            // track, at index 0.
            p.oakland = {{"A", r.tokens}, {"B", {"BEBOP", "41N150W"}}};
            folder.Put(page, testsupport::PacotPageText(p));
            PacotTracksShown = true;
            ReadPacotTracks();
        } else {
            NatPage p;
            p.parts = {{"PART ONE OF ONE PART-",
                        {{"A" + line, {"EAST LVLS NIL", "WEST LVLS 310", "EUR NIL", "NAR NIL"}},
                         {"B 50/20 51/30", {"EAST LVLS NIL", "WEST LVLS 310", "EUR NIL", "NAR NIL"}}}}};
            folder.Put(page, testsupport::NatTrackPageText(p));
            NatTracksShown = true;
            ReadNatTracks();
        }
        EXPECT_TRUE(boxes.shown.empty()) << Message();
        const auto& table = r.pacific ? PacotTracks : NatTracks;
        const int16_t last = r.pacific ? PacotTrackLast : NatTrackLast;
        // A missing log reads as empty, so the equality check below covers both no file and an
        // empty one.
        const std::string log = folder.Exists("NVX_Info.LOG") ? folder.Get("NVX_Info.LOG") : "";
        const std::string name = r.pacific ? "A" : "Track A";
        if (leftOut) {
            ASSERT_EQ(last, 0) << "only track B is kept";
            EXPECT_EQ(table[0].Name, r.pacific ? "B" : "Track B");
            EXPECT_NE(log.find("track " + name + " left out"), std::string::npos) << log;
            continue;
        }
        ASSERT_EQ(last, 1);
        EXPECT_EQ(table[0].Name, name);
        EXPECT_FLOAT_EQ(table[0].Lat, r.lat);
        EXPECT_FLOAT_EQ(table[0].Lon, r.lon);
        EXPECT_EQ(log, "");
    }
}

// The rows trace the date text that is kept. A weekday and its comma are dropped, &nbsp; becomes a
// space, and the comma after the day goes. The text ends at the next tag or at the heading that
// follows, and no date after the phrase, or no phrase at all, gives an empty string.
TEST(PageDate, TheDateThePageStatesOrNone) {
    const struct {
        const char* page;
        const char* date;
    } rows[] = {
        {"Data Current as of 05 Mar 2008 14:32:10 UTC  Pacific Organized Track System", "05 Mar 2008 14:32:10 UTC"},
        {"<td><b>Data Current as of:</b></td><td>Wed, 05 Mar&nbsp;2008 14:32:10 GMT</td>", "05 Mar 2008 14:32:10 GMT"},
        {"Data Current as of March 5, 2008 1432Z", "March 5 2008 1432Z"},
        {"<p>Data Current as of 2008/03/05 14:32</p>", "2008/03/05 14:32"},
        {"Data Current as of: Pacific Organized Track System", ""},
        {"<html>KZAK OAKLAND TDM TRK A 080305130001 40N140W RTS</html>", ""},
        {"Data 1234 5678 Pacific", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(StatedPageDate(r.page), r.date) << r.page;
}

// The page request keeps both saved pages as .old, opens the page in the browser and enables
// both layers' items; No changes nothing.
TEST_F(Tracks, PageRequestRotatesThePagesAndOpensTheBrowser) {
    gui::FakeSystem system;
    // A FakeSystem records opened URLs in place of the real system service for the rest of this
    // test.
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
    folder.Put("database/North Atlantic Tracks.htm", "nat page");
    folder.Put("database/United States NOTAM Office.htm", "pacific page");
    folder.Put("database/United States NOTAM Office.old", "older pacific page");
    SetMenuEnabled(OnlineMenuItem::menuNatrackRoutes, false);
    SetMenuEnabled(OnlineMenuItem::menuPacotRoutes, false);

    // Answering No leaves both pages and the older .old file as they were, and nothing is opened.
    boxes.Script({gui::vbNo});
    menuDownloadPacot_Click();
    EXPECT_EQ(Message(), "Make sure that you are connected with the Internet!\r  Are you sure you want to call the Pacot page?");
    EXPECT_TRUE(system.openedUrls.empty());
    EXPECT_FALSE(folder.Exists("database/North Atlantic Tracks.old"));
    EXPECT_EQ(folder.Get("database/United States NOTAM Office.old"), "older pacific page");

    NatTrackUrl = "http://nat.example/common/nat.html";
    // Answering Yes opens the URL held in NatTrackUrl and copies each saved .htm page over its
    // .old file, replacing an older one. It also enables both layers' menu items.
    boxes.Script({gui::vbYes});
    menuDownloadNATrack_Click();
    EXPECT_EQ(Message(1), "Make sure that you are connected with the Internet!\r  Are you sure you want to call the NATrack page?");
    EXPECT_EQ(system.openedUrls, std::vector<std::string>{NatTrackUrl});
    EXPECT_EQ(folder.Get("database/North Atlantic Tracks.old"), "nat page");
    EXPECT_EQ(folder.Get("database/United States NOTAM Office.old"), "pacific page") << "both pages rotate";
    EXPECT_TRUE(OnlineMenu(OnlineMenuItem::menuNatrackRoutes).enabled);
    EXPECT_TRUE(OnlineMenu(OnlineMenuItem::menuPacotRoutes).enabled);
}

// There are two NAT tracks, A with East Nil and C with east levels, and one Pacific track, 11. All
// three have the same two points and label point near the map centre.
class TrackLayers : public Tracks {
  protected:
    void SetUp() override {
        Tracks::SetUp();
        MapCenterLat = 50;
        MapCenterLon = -30;
        MapScale = 1000;
        menuRoundWorldChecked = false;
        OceanicTrack& a = NatTracks[0];
        a.Name = "Track A";
        a.EastText = "East Lvls Nil";
        a.Points.assign(2, TrackPoint{});
        a.Points[0].Lat = 50;
        a.Points[0].Lon = -30;
        a.Points[1].Lat = 51;
        a.Points[1].Lon = -31;
        a.LastPoint = 1;
        a.Lat = 51;
        a.Lon = -31;
        OceanicTrack& c = NatTracks[1];
        c = a;
        c.Name = "Track C";
        c.EastText = "East Lvls 350";
        NatTrackLast = 1;
        PacotTracks[0] = a;
        PacotTracks[0].Name = "11";
        PacotTracks[0].EastText = "East";
        PacotTrackLast = 0;
    }
    TestMapView view;
};

// The arrow follows the East text: Nil puts "<< " before the name, and levels put " >>" after it.
// Pacific labels also get "Track " before the designator.
TEST_F(TrackLayers, DrawsLinesSymbolsAndLabels) {
    Nav.objTarget = &view.map; // as the repaint leaves it
    view.map.SetForeColor(0x123456);
    DrawNatTracks();
    DrawPacotTracks();
    EXPECT_EQ(view.map.ForeColor(), 0x123456u); // put back
    std::vector<std::string> labels;
    for (const auto& call : view.map.CallsOf("Print")) labels.push_back(call.text);
    ASSERT_EQ(labels.size(), 3u) << view.map.Dump();
    EXPECT_EQ(labels[0], "<< Track A");
    EXPECT_EQ(labels[1], "Track C >>");
    EXPECT_EQ(labels[2], "Track 11 >>");
    const auto prints = view.map.CallsOf("Print");
    const float labelX = LonToMapX(-31, 51), labelY = LatToMapY(51);
    EXPECT_FLOAT_EQ(prints[0].state.currentX, labelX);
    EXPECT_FLOAT_EQ(prints[2].state.currentX, labelX - 200); // Pacific labels stand off the point
    EXPECT_FLOAT_EQ(prints[2].state.currentY, labelY + 150);
    EXPECT_EQ(prints[0].state.foreColor, static_cast<gui::Color>(ColorRoute));
    // At least one line segment is drawn per track, whichever of the two calls draws it.
    EXPECT_EQ(view.map.CallsOf("LineTo").size() + view.map.CallsOf("Line").size() >= 3u, true);
}

TEST_F(TrackLayers, HitTestBoundsAndShownLayerOnly) {
    // Traced against the label point: 99 units right and up still hits, but 100 units right or
    // down misses, so the hit area reaches less than 100 units from the point.
    const float x = LonToMapX(-31, 51), y = LatToMapY(51);
    NatTracks[0].LastPoint = NatTracks[1].LastPoint = -1; // nothing to insert here
    EXPECT_EQ(HitTestNatTrack(x, y), -1);                 // the layer is hidden
    NatTracksShown = true;
    EXPECT_EQ(HitTestNatTrack(x + 99, y - 99), 0); // the lower index wins
    EXPECT_EQ(HitTestNatTrack(x + 100, y), -1);
    EXPECT_EQ(HitTestNatTrack(x, y + 100), -1);
}

// Choosing the Pacific routes hides the NAT layer, unchecks it, cuts its caption back to "&Show
// Routes" and clears NatTracksUpdated. The Pacific read then fails on a page with no tracks.
TEST_F(TrackLayers, ShowRoutesSwitchesTheOtherLayerOff) {
    folder.Put("database/United States NOTAM Office.htm", "nothing");
    NatTracksShown = true;
    SetMenuChecked(OnlineMenuItem::menuNatrackRoutes, true);
    SetMenuCaption(OnlineMenuItem::menuNatrackRoutes, "&Show Routes - x");
    NatTracksUpdated = "x";
    menuPacotRoutes_Click();
    EXPECT_FALSE(NatTracksShown);
    EXPECT_FALSE(OnlineMenu(OnlineMenuItem::menuNatrackRoutes).checked);
    EXPECT_EQ(OnlineMenu(OnlineMenuItem::menuNatrackRoutes).caption, "&Show Routes");
    EXPECT_EQ(NatTracksUpdated, "");
    EXPECT_TRUE(OnlineMenu(OnlineMenuItem::menuPacotRoutes).checked); // the failed read leaves the check
    EXPECT_FALSE(PacotTracksShown);
}

// The Pacific layer's caption carries the date the saved page states.
TEST_F(TrackLayers, PacificCaptionShowsThePagesDate) {
    // The date the page writer states reaches the caption after the "&Show Routes - " prefix.
    PacotPage page;
    page.oakland = {{"A", {"40N140W", "42N150W"}}};
    folder.Put("database/United States NOTAM Office.htm", testsupport::PacotPageText(page));
    menuPacotRoutes_Click();
    EXPECT_TRUE(boxes.shown.empty()) << Message();
    EXPECT_EQ(OnlineMenu(OnlineMenuItem::menuPacotRoutes).caption, "&Show Routes - 05 Mar 2008 14:32:10 UTC");
}

} // namespace
} // namespace nvx::test
