// The object search frmFind over a small world: every kind, hits, message lines and choosing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/state/map_view.h"
#include "platform/gui/fonts.h"
#include "platform/gui/test_doubles.h"
#include "render/map_target.h"
#include "settings/frmfind.h"
#include "tests/support/user_input.h"

namespace {

using namespace nvx;

// Runs the object search window over a small world built in the global navigation tables.
// BuildWorld fills every table the search reads, SetUp turns every map layer on and clears the
// highlight and map centre, and Search ticks one kind, types the text, clicks Find and reads the
// list back. The tests check the lines or message line for each kind, the highlight kind and ident
// left behind, centring and closing when a line is chosen, Enter and Tab, kind options that follow
// the layers, and the layout. Size gives a table the top index n - 1 and stores that index as its
// count.
template <class T> void Size(T& table, int32_t& count, int n) {
    table.redim(n - 1);
    count = n - 1;
}

// The duplicates and case pairs are deliberate. Two airports share ABCD, so only the first is
// listed. IABC and iabc sit at different airports, so one ILS search finds both. FFM and ffm are
// two VOR records at latitudes 50 and 52.
void BuildWorld() {
    Size(AirportTable, AirportCount, 3);
    const char* airports[] = {"ABCD", "ABCD", "EFGH"};
    for (int i = 0; i < 3; ++i) {
        AirportTable[i].Ident = airports[i];
        AirportTable[i].Lat = 10.0f + i;
        AirportTable[i].Lon = 20.0f + i;
        AirportTable[i].IlsCount = 0;
    }
    // redim(0) gives the second airport one ILS slot; the first airport keeps IlsCount 0.
    AirportTable[1].IlsEntries.redim(0);
    AirportTable[1].IlsEntries[0].Ident = "IABC";
    AirportTable[1].IlsCount = 1;
    AirportTable[2].IlsEntries.redim(1);
    AirportTable[2].IlsEntries[0].Ident = "IXYZ";
    AirportTable[2].IlsEntries[1].Ident = "iabc";
    AirportTable[2].IlsCount = 2;

    Size(VorTable, VorCount, 3);
    const char* vors[] = {"FFM", "TAU", "ffm"};
    for (int i = 0; i < 3; ++i) {
        VorTable[i].Ident = vors[i];
        VorTable[i].Latitude = 50.0f + i;
        VorTable[i].Longitude = 8.0f;
    }
    Size(NdbTable, NdbCount, 1);
    NdbTable[0].Ident = "CHA";
    NdbTable[0].Latitude = 40;
    // Intersections are filled from index 1 up to the count, with nothing written at 0, unlike the
    // other tables, which start at 0. An airway's FirstId refers to these indices.
    IntersectionCount = 3;
    const char* ints[] = {"", "ALPHA", "BRAVO", "CHARL"};
    for (int i = 1; i <= 3; ++i) {
        IntersectionTable[i].Ident = ints[i];
        IntersectionTable[i].Latitude = 30.0f + i;
        IntersectionTable[i].Longitude = 5.0f + i;
    }
    Size(FixTable, FixCount, 2);
    FixTable[0].Ident = "FIX01";
    FixTable[1].Ident = "FIX02";
    FixTable[1].Latitude = 12;
    Size(VictorTable, VictorCount, 6);
    // Searching v1 gives one line for the run of records 0 and 1, then V10 as a prefix match, then
    // <<V15, whose name after << starts with V1, then the lone V1 at index 5; XV1 does not match.
    // <<V15 starts at intersection 1, ALPHA at 31 N 6 E, which the choosing test expects.
    const char* victor[] = {"V1", "V1", "V10", "<<V15", "XV1", "V1"};
    const int firsts[] = {1, 2, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        VictorTable[i].Airway = victor[i];
        VictorTable[i].FirstId = firsts[i];
    }
    Size(JetTable, JetCount, 1);
    JetTable[0].Airway = "J5";
    JetTable[0].FirstId = 2;
}

class FindTest : public ::testing::Test {
  protected:
    // With every layer on, every kind option stays enabled. HighlightKind 0 and a centre of 0 are
    // the values the tests read as unchanged.
    void SetUp() override {
        WindowLoaded("NvxMap", [] {});
        BuildWorld();
        view.checked.fill(true);
        HighlightKind = 0;
        HighlightIdent.clear();
        MapCenterLat = MapCenterLon = 0;
    }
    void TearDown() override {
        UnloadFrmFind();
        ForgetWindow("NvxMap");
    }
    frmFind& Open() {
        ShowFrmFind();
        return *FindWindowIfLoaded();
    }
    // The option is passed as a pointer to member so table rows can name a kind. The returned
    // lines are the list after one Find, message lines included.
    std::vector<std::string> Search(QRadioButton* frmFind::*option, const char* text) {
        frmFind& w = *FindWindowIfLoaded();
        (w.*option)->setChecked(true);
        w.txtFind->setText(text);
        w.cmdFind_Click();
        std::vector<std::string> out;
        for (int i = 0; i < w.lstFind->ListCount(); ++i)
            out.push_back(w.lstFind->List(i));
        return out;
    }

    // The window enables its kind options from this view's checked flags when it opens.
    TestMapView view;
    gui::FakeSystem sys;
    // The fake system service is installed for each test's lifetime.
    gui::ServiceOverride<gui::SystemService> sysOverride{&gui::SetSystem, &sys};
};

using Lines = std::vector<std::string>;

// Each row checks only the start of every line, as far as its expected text reaches, so later
// coordinates need not be spelt out.
TEST_F(FindTest, EveryKind) {
    Open();
    struct Row {
        const char* what;
        QRadioButton* frmFind::*option;
        const char* text;
        Lines lines;
        int16_t kind; // highlight afterwards (0: unchanged from the reset)
    } rows[] = {
        {"airport: case and blanks ignored, first only", &frmFind::optAP, " abcd ", {"ABCD       N10"}, 1},
        {"airport: no prefix match", &frmFind::optAP, "ABC", {"No Airport found"}, 0},
        {"VOR: every record of that ident", &frmFind::optVOR, "ffm", {"FFM  N50", "ffm  N52"}, 2},
        {"NDB", &frmFind::optNDB, "cha", {"CHA"}, 3},
        {"NDB: nothing", &frmFind::optNDB, "XX", {"No NDB found"}, 0},
        {"ILS of several airports", &frmFind::optILS, "IABC", {"IABC", "iabc"}, 4},
        {"intersection", &frmFind::optInt, "bravo", {"BRAVO"}, 5},
        {"intersection: nothing", &frmFind::optInt, "ZULU", {"No intersection found"}, 0},
        {"GPS fix", &frmFind::optFix, "FIX02", {"FIX02"}, 6},
        {"victor: runs, prefix, <<",
         &frmFind::optVictor,
         "v1",
         {"V1      ", "V10     ", "<<V15   ", "V1      "},
         7},
        {"jet: nothing", &frmFind::optJet, "J6", {"No jet airway found"}, 0},
        {"jet", &frmFind::optJet, "J", {"J5      "}, 8},
    };
    for (const Row& r : rows) {
        // Reset before each row, so a row whose search finds nothing must show 0, not the kind
        // left by the row before.
        HighlightKind = 0;
        const Lines got = Search(r.option, r.text);
        ASSERT_EQ(got.size(), r.lines.size()) << r.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].substr(0, r.lines[i].size()), r.lines[i]) << r.what;
        EXPECT_EQ(HighlightKind, r.kind) << r.what;
    }
}

TEST_F(FindTest, ChoosingALineCentresHighlightsAndCloses) {
    frmFind& w = Open();
    Search(&frmFind::optVOR, "FFM");
    // The ident is stored padded to 20 characters: 3 letters and 17 blanks.
    EXPECT_EQ(HighlightIdent, "ffm" + std::string(17, ' ')); // the last hit, as stored
    // Index 1 is the ffm record at latitude 52. Choosing it centres the map there, closes the
    // window and keeps kind 2.
    w.lstFind->SetListIndex(1);
    EXPECT_EQ(MapCenterLat, 52.0f);
    EXPECT_EQ(FindWindowIfLoaded(), nullptr);
    EXPECT_EQ(HighlightKind, 2);

    frmFind& again = Open();
    Search(&frmFind::optVictor, "V1");
    // Airway idents are stored padded to 8 characters.
    EXPECT_EQ(HighlightIdent, "V1      "); // the last matching segment
    again.lstFind->SetListIndex(2);        // <<V15, first end intersection 1
    EXPECT_EQ(HighlightIdent, "<<V15   ");
    EXPECT_EQ(MapCenterLat, 31.0f);
    EXPECT_EQ(MapCenterLon, 6.0f);
}

TEST_F(FindTest, MessageLineKeepsTheMapAndTheEarlierHighlight) {
    frmFind& w = Open();
    Search(&frmFind::optAP, "EFGH");
    // The failed search leaves in place the kind and the ident from EFGH, which is padded to 10.
    Search(&frmFind::optAP, "NONE");
    EXPECT_EQ(HighlightKind, 1);
    EXPECT_EQ(HighlightIdent, "EFGH      ");
    // The only line is the message line. Choosing it closes the window without moving the map.
    w.lstFind->SetListIndex(0);
    EXPECT_EQ(MapCenterLat, 0.0f);
    EXPECT_EQ(FindWindowIfLoaded(), nullptr);
}

TEST_F(FindTest, AnAirwayEndOutsideTheIntersectionsDoesNotEndTheProgram) {
    // This end index lies far beyond the three intersections. The whole list stays empty, not just
    // that segment's line, and the window stays open.
    VictorTable[0].FirstId = 50000;
    frmFind& w = Open();
    w.optVictor->setChecked(true);
    w.txtFind->setText("V1");
    w.cmdFind_Click();
    EXPECT_EQ(w.lstFind->ListCount(), 0);
    EXPECT_NE(FindWindowIfLoaded(), nullptr);
}

// Enter searches whichever control has the focus; Tab goes from the search box to the kinds.
TEST_F(FindTest, EnterSearchesFromAnyControl) {
    frmFind& w = Open();
    w.optVOR->setChecked(true);
    w.txtFind->setText("FFM");
    // The list is cleared before each key, so every count of 2 comes from that one press.
    for (QWidget* c : std::initializer_list<QWidget*>{w.txtFind, w.optVOR, w.cmdCancel, w.cmdFind}) {
        w.lstFind->Clear();
        testsupport::PressKey(c, Qt::Key_Return);
        EXPECT_EQ(w.lstFind->ListCount(), 2) << c->metaObject()->className();
        EXPECT_EQ(FindWindowIfLoaded(), &w) << "Enter belongs to the search: Cancel was not pressed";
    }
    // Tab goes into the kinds at the chosen one, as into any group of options.
    EXPECT_EQ(testsupport::FocusAfterTab(w.txtFind), w.optVOR);
}

TEST_F(FindTest, KindsFollowTheLayersAndCancelClears) {
    // With the NDB layer off, the NDB option opens disabled.
    view.checked[static_cast<int>(MapMenu::MenuNDB)] = false;
    frmFind& w = Open();
    EXPECT_FALSE(w.optNDB->isEnabled());
    EXPECT_TRUE(w.optVOR->isEnabled());
    // No kind chosen: Find does nothing. Enter runs Find.
    w.txtFind->setText("FFM");
    // Key code 13 with no shift state, sent to the form's own key handler.
    w.Form_KeyDown(13, 0);
    EXPECT_EQ(w.lstFind->ListCount(), 0);
    w.optVOR->setChecked(true);
    w.Form_KeyDown(13, 0);
    EXPECT_EQ(w.lstFind->ListCount(), 2);
    // Another kind empties the list and searches nothing.
    w.optFix->setChecked(true);
    EXPECT_EQ(w.lstFind->ListCount(), 0);
    EXPECT_EQ(HighlightKind, 2);
    // Cancel clears both highlight values and unloads the window.
    w.cmdCancel_Click();
    EXPECT_EQ(HighlightKind, 0);
    EXPECT_EQ(HighlightIdent, "");
    EXPECT_EQ(FindWindowIfLoaded(), nullptr);
}

// The window as its Part lays it out, in its faces; an option as wide as its caption needs.
TEST_F(FindTest, WindowSizeAndFaceOfItsPart) {
    frmFind& w = Open();
    // Sizes are given in twips at 15 per pixel: 4500 by 3045 twips give 300 by 203 pixels.
    EXPECT_EQ(w.size(), QSize(4500 / 15, 3045 / 15));
    const QFont face = gui::FaceFont("MS Sans Serif", 9.75f, /*bold=*/true);
    EXPECT_EQ(w.txtFind->font().family(), face.family());
    EXPECT_EQ(w.txtFind->font().pixelSize(), face.pixelSize());
    EXPECT_TRUE(w.txtFind->font().bold());
    EXPECT_EQ(w.txtFind->geometry(), gui::TwipsRect(1590, 120, 1500, 345));
    EXPECT_EQ(w.lstFind->geometry(), gui::TwipsRect(90, 600, 3000, 1815));
    const struct {
        QRadioButton* option;
        int top, width;
    } rows[] = {{w.optAP, 200, 800},       {w.optVOR, 550, 800},   {w.optNDB, 900, 800},
                {w.optILS, 1250, 800},     {w.optInt, 1600, 1200}, {w.optFix, 1950, 900},
                {w.optVictor, 2300, 1000}, {w.optJet, 2650, 800}};
    // The options stand in one column at left 3285, 350 twips apart from top 200. Each must be at
    // least as wide as both its part and its size hint, and must end inside the window.
    for (const auto& r : rows) {
        const QRect part = gui::TwipsRect(3285, r.top, r.width, 255);
        const QRect got = r.option->geometry();
        const std::string caption = r.option->text().toStdString();
        EXPECT_EQ(got.topLeft(), part.topLeft()) << caption;
        EXPECT_GE(got.width(), std::max(part.width(), r.option->sizeHint().width()))
            << caption << ": cut off";
        EXPECT_LE(got.right(), w.width() - 1) << caption << ": beyond the window";
    }
}

} // namespace
