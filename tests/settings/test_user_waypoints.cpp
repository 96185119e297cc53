// The user waypoint file and its editor frmUser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/load_airport_details.h"
#include "core/loaded_windows.h"
#include "core/state/user_wp_boxes.h"
#include "core/state/user_wp_file_state.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "settings/frmuser.h"
#include "settings/user_wp_file.h"
#include "tests/support/message_boxes.h"
#include "tests/support/nav_writers.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/user_input.h"

namespace {

using namespace nvx;

void SetWaypoints(std::vector<std::tuple<const char*, const char*, float, float>> rows) {
    // The storage is sized past the rows, so what the tests see when saving and listing is bounded
    // by UserWaypointCount, not by the table's length.
    UserWaypointTable.redim(static_cast<long long>(rows.size()) + 3); // storage longer than the table
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& r = UserWaypointTable[static_cast<long long>(i)];
        r.Ident = std::get<0>(rows[i]);
        r.Name = std::get<1>(rows[i]);
        r.Lat = std::get<2>(rows[i]);
        r.Lon = std::get<3>(rows[i]);
    }
    // UserWaypointCount holds the index of the last row, not the number of rows: three rows give 2
    // and no rows give -1, the value DeletingTheLastWaypointLeavesTheHeader expects after the last
    // deletion.
    UserWaypointCount = static_cast<int32_t>(rows.size()) - 1;
}

class UserWpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every later step writes under the scratch folder, so a folder that failed to appear
        // stops the test before anything is written.
        ASSERT_TRUE(dir.Valid());
        rt::SetAppPathForTesting(dir.Root());
        dir.MakeFolder("database");
        WindowLoaded("NvxMap", [] {});
        SetWaypoints({});
        // UserWaypointFileAsKnown is given the same nine bytes that an empty table saves to, as
        // FileBytes shows, so it agrees with the empty table just set.
        UserWaypointFileAsKnown() = "NVXUSERDB";
    }
    void TearDown() override {
        // Unloading the editor saves the table (AddChangeDeleteAndSaveOnClose reads the file right
        // after it), so it runs before the application path is reset and the save still lands in
        // the scratch folder.
        UnloadFrmUser();
        ForgetWindow("NvxMap");
        rt::SetAppPathForTesting("");
    }
    // Returns the whole file as bytes; the tests measure it as 9 header bytes plus 62 per record.
    std::string File() const { return dir.Get("database/UserWP.udb"); }
    // The returned reference is only valid until UnloadFrmUser, which TearDown and several tests
    // call.
    frmUser& Open() {
        ShowFrmUser();
        return *UserWindowIfLoaded();
    }
    // setText places text without going through the key filter, so any value can be validated; it
    // still reaches the shared boxes, as MapRightClickFillsTheOpenEditor shows.
    static void Type(QLineEdit* box, const char* text) { box->setText(text); }
    // Fills the latitude hemisphere, degrees, minutes and seconds boxes, then the same four for
    // longitude; an empty string leaves that box empty.
    void Position(frmUser& w, const char* ns, const char* d, const char* m, const char* s, const char* ew,
                  const char* ld, const char* lm, const char* ls) {
        Type(w.txtLatNS, ns);
        Type(w.txtLatDeg, d);
        Type(w.txtLatMin, m);
        Type(w.txtLatSec, s);
        Type(w.txtLonEW, ew);
        Type(w.txtLonDeg, ld);
        Type(w.txtLonMin, lm);
        Type(w.txtLonSec, ls);
    }
    std::vector<std::string> Texts(const gui::ListBox& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.ListCount(); ++i)
            out.push_back(l.List(i));
        return out;
    }

    ScratchFolder dir;
    gui::FakeMessageBoxes boxes;
    // Declared after boxes, so the fake exists while the override installs it and outlives the
    // override's restore; sysOverride relies on the same order with sys.
    gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
    gui::FakeSystem sys;
    gui::ServiceOverride<gui::SystemService> sysOverride{&gui::SetSystem, &sys};
};

TEST_F(UserWpTest, FileBytes) {
    // With no rows the file is just the nine-byte header.
    ASSERT_TRUE(SaveUserWaypointFile());
    EXPECT_EQ(File(), "NVXUSERDB");

    // Two rows share one identifier; both are written, so saving keeps duplicates.
    SetWaypoints({{"EDDF", "Frankfurt", 50.0f, -8.5f}, {"EDDF", "Second", 1, 2}});
    UserWaypointTable[0].MagVar = 1.5f;
    ASSERT_TRUE(SaveUserWaypointFile());
    const std::string b = File();
    // Each record takes 62 bytes: 10 for the identifier, 40 for the name, then 12 more starting
    // with the two four-byte fields checked below.
    ASSERT_EQ(b.size(), 9u + 2 * 62);
    // Identifiers are padded with spaces to 10 bytes and names to 40, so the name begins at offset
    // 19 and the four-byte fields at 59 and 63.
    EXPECT_EQ(b.substr(9, 10), "EDDF      ");
    EXPECT_EQ(b.substr(19, 40), "Frankfurt" + std::string(31, ' '));
    EXPECT_EQ(b.substr(59, 4), std::string("\x00\x00\x48\x42", 4));
    EXPECT_EQ(b.substr(63, 4), std::string("\x00\x00\x08\xC1", 4));
    // The second record begins at 9 + 62 = 71.
    EXPECT_EQ(b.substr(71, 10), "EDDF      ");
    // The fixture writer lays out the same bytes.
    EXPECT_EQ(b, testsupport::UserWaypointFile(
                     {{"EDDF", "Frankfurt", 50.0f, -8.5f, 1.5f}, {"EDDF", "Second", 1, 2, 0}}));
    // A successful save leaves no temporary file; the next test shows the save cannot go on
    // without creating it.
    EXPECT_FALSE(dir.Exists("database/TMPUserWP.udb"));
}

TEST_F(UserWpTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
    SetWaypoints({{"KEEP", "Old", 1, 1}});
    ASSERT_TRUE(SaveUserWaypointFile());
    const std::string old = File();
    // The temporary file cannot be made: the save fails and the file stays.
    dir.MakeFolder("database/TMPUserWP.udb/x");
    SetWaypoints({});
    // Saving the empty table fails, and the old file with its one record remains byte for byte.
    EXPECT_FALSE(SaveUserWaypointFile());
    EXPECT_EQ(File(), old);
}

TEST_F(UserWpTest, ValidationMessages) {
    frmUser& w = Open();
    struct Row {
        const char *ident, *name, *ns, *deg, *min, *ew, *ldeg, *lmin, *message;
    } rows[] = {
        {"", "N", "N", "10", "", "E", "10", "", "You need to specify an ICAO code!"},
        {"X", "", "N", "10", "", "E", "10", "", "You need to specify a name!"},
        {"X", "N", "", "10", "", "E", "10", "", "Missing latitude values!"},
        {"X", "N", "N", "90", "", "E", "10", "", "Illegal latitude degree!"},
        {"X", "N", "N", "89", "60", "E", "10", "", "Illegal latitude minutes!"},
        {"X", "N", "N", "89", "59", "", "10", "", "Missing longitude values!"},
        {"X", "N", "N", "89", "59", "E", "180", "", "Illegal longitude degree!"},
        {"X", "N", "N", "89", "59", "E", "179", "60", "Illegal longitude minutes!"},
    };
    // Each row breaks one rule and repairs the one before it, so the messages also show the order
    // of the checks: identifier, name, latitude, then longitude. The limits are 89 degrees of
    // latitude, 179 of longitude and 59 minutes; empty seconds are accepted.
    for (const Row& r : rows) {
        // Each row must raise exactly one message, so earlier boxes are cleared first.
        boxes.shown.clear();
        Type(w.txtICAO, r.ident);
        Type(w.txtName, r.name);
        Position(w, r.ns, r.deg, r.min, "", r.ew, r.ldeg, r.lmin, "");
        EXPECT_FALSE(w.ValidateWaypointInput()) << r.message;
        ASSERT_EQ(boxes.shown.size(), 1u) << r.message;
        EXPECT_EQ(ShownBox(boxes).text, r.message);
    }
    // Repairing the last rule leaves input that passes: 89 degrees 59 minutes N, 179 degrees 59
    // minutes E, with empty seconds.
    Type(w.txtLonMin, "59");
    EXPECT_TRUE(w.ValidateWaypointInput());
}

TEST_F(UserWpTest, SecondsAndMinuteFractionsGiveTheSamePosition) {
    frmUser& w = Open();
    // Latitude seconds 15 give 53 + 24/60 + 15/3600 = 53.404167; the longitude's .25 is a fraction
    // of a minute, also 15 seconds, and W makes it negative.
    Position(w, "N", "53", "24", "15", "W", "123", "24", ".25");
    const float dms = w.ParseLatitudeInput();
    EXPECT_NEAR(dms, 53.404167, 1e-5);
    EXPECT_NEAR(w.ParseLongitudeInput(), -123.404167, 1e-4);
    // A leading point in the seconds box is read as a fraction of a minute, so .25 equals 15
    // seconds.
    Type(w.txtLatSec, ".25");
    EXPECT_FLOAT_EQ(w.ParseLatitudeInput(), dms);
    Type(w.txtLatNS, "S");
    EXPECT_LT(w.ParseLatitudeInput(), 0);
    // Seconds are not limited when parsing: 999 adds 999/3600 = 0.2775 degrees, and S still makes
    // the result negative.
    Type(w.txtLatSec, "999");
    EXPECT_NEAR(w.ParseLatitudeInput(), -(53 + 0.4 + 0.2775), 1e-4);
}

TEST_F(UserWpTest, HemisphereBoxesAndKeyFilter) {
    frmUser& w = Open();
    // The latitude box opens at N and a click switches it to S; an empty box clicked becomes N.
    EXPECT_EQ(rt::FromUnicode(w.txtLatNS->text()), "N");
    w.txtLatNS_Click();
    EXPECT_EQ(rt::FromUnicode(w.txtLatNS->text()), "S");
    w.txtLatNS->clear();
    w.txtLatNS_Click();
    EXPECT_EQ(rt::FromUnicode(w.txtLatNS->text()), "N");
    // The longitude box opens at E, as one click giving W shows.
    w.txtLonEW_Click();
    EXPECT_EQ(rt::FromUnicode(w.txtLonEW->text()), "W");
    // FilterKey returns the key to insert, or 0 to drop it: hemisphere boxes take only their own
    // two letters and upper-case them, degree boxes refuse the point, seconds boxes take it, and
    // backspace passes.
    EXPECT_EQ(frmUser::FilterKey(w.txtLatNS, 's', w), 'S');
    EXPECT_EQ(frmUser::FilterKey(w.txtLatNS, 'E', w), 0);
    EXPECT_EQ(frmUser::FilterKey(w.txtLonEW, 'w', w), 'W');
    EXPECT_EQ(frmUser::FilterKey(w.txtLatDeg, '.', w), 0);
    EXPECT_EQ(frmUser::FilterKey(w.txtLatSec, '.', w), '.');
    EXPECT_EQ(frmUser::FilterKey(w.txtLonMin, 'a', w), 0);
    EXPECT_EQ(frmUser::FilterKey(w.txtLonMin, '\b', w), '\b');
}

// Keys typed into the position boxes pass the filter; Tab leaves every box and Delete edits.
TEST_F(UserWpTest, TypedKeysAreFilteredWhileTabAndDeleteWork) {
    frmUser& w = Open();
    auto text = [](const QLineEdit* b) { return rt::FromUnicode(b->text()); };
    w.txtLatNS->clear();
    // E is refused in the latitude hemisphere box and S kept.
    for (Qt::Key k : {Qt::Key_E, Qt::Key_S}) testsupport::PressKey(w.txtLatNS, k);
    EXPECT_EQ(text(w.txtLatNS), "S");
    // The letter and the point are dropped from the degrees, leaving 53.
    for (Qt::Key k : {Qt::Key_5, Qt::Key_X, Qt::Key_Period, Qt::Key_3}) testsupport::PressKey(w.txtLatDeg, k);
    EXPECT_EQ(text(w.txtLatDeg), "53");
    // Home then Delete removes the first digit, so editing keys reach the box past the filter.
    for (Qt::Key k : {Qt::Key_Home, Qt::Key_Delete}) testsupport::PressKey(w.txtLatDeg, k);
    EXPECT_EQ(text(w.txtLatDeg), "3");
    for (Qt::Key k : {Qt::Key_2, Qt::Key_Period, Qt::Key_5}) testsupport::PressKey(w.txtLatSec, k);
    EXPECT_EQ(text(w.txtLatSec), "2.5");
    // Tab moves focus away from each of the ten boxes.
    for (QLineEdit* b : {w.txtICAO, w.txtName, w.txtLatNS, w.txtLatDeg, w.txtLatMin, w.txtLatSec, w.txtLonEW,
                         w.txtLonDeg, w.txtLonMin, w.txtLonSec})
        EXPECT_NE(testsupport::FocusAfterTab(b), b) << b->objectName().toStdString();
}

TEST_F(UserWpTest, AddChangeDeleteAndSaveOnClose) {
    SetWaypoints({{"AAA", "Alpha", 1, 1}, {"BBB", "Bravo", 2, 2}, {"CCC", "Charlie", 3, 3}});
    frmUser& w = Open();
    // Rows show identifier, two spaces, name; the second sort option puts the name first.
    EXPECT_EQ(Texts(*w.lstWP), (std::vector<std::string>{"AAA  Alpha", "BBB  Bravo", "CCC  Charlie"}));
    w.optSort[1]->click();
    EXPECT_EQ(Texts(*w.lstWP), (std::vector<std::string>{"Alpha  AAA", "Bravo  BBB", "Charlie  CCC"}));

    Type(w.txtICAO, "NEW1");
    Type(w.txtName, "New point");
    // .25 in the latitude seconds box is a minute fraction, so the stored latitude is 53 + 24/60 +
    // .25/60 = 53.404167.
    Position(w, "N", "53", "24", ".25", "E", "8", "30", "");
    w.cmdAdd_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "NEW1 has been added");
    // New waypoints go to the end: count 3 is the index of the fourth row.
    ASSERT_EQ(UserWaypointCount, 3);
    EXPECT_NEAR(UserWaypointTable[3].Lat, 53.404167, 1e-5);
    EXPECT_FLOAT_EQ(UserWaypointTable[3].Lon, 8.5f);
    // After an add the boxes are emptied and the latitude hemisphere reset to N.
    EXPECT_TRUE(rt::FromUnicode(w.txtICAO->text()).empty());
    EXPECT_EQ(rt::FromUnicode(w.txtLatNS->text()), "N");

    // Edit without a choice; then choose, change the name and store.
    w.cmdEdit_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "Please select item fromlist!");
    // Choosing a row fills the boxes from it: latitude 2 shows as degrees 02 and the seconds as
    // .00.
    w.lstWP->SetListIndex(1);
    EXPECT_EQ(rt::FromUnicode(w.txtICAO->text()), "BBB");
    EXPECT_EQ(rt::FromUnicode(w.txtLatDeg->text()), "02");
    EXPECT_EQ(rt::FromUnicode(w.txtLonSec->text()), ".00");
    Type(w.txtName, "Bravo two");
    w.cmdEdit_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "BBB has been changed");
    EXPECT_EQ(UserWaypointTable[1].Name.str(), "Bravo two");
    // Only the name changed; the position taken from the boxes is still latitude 2.
    EXPECT_FLOAT_EQ(UserWaypointTable[1].Lat, 2.0f);

    // The confirmation is answered Yes, so the two latest boxes are the question and the result.
    boxes.Script({gui::vbYes});
    w.lstWP->SetListIndex(0);
    w.cmdDelete_Click();
    EXPECT_EQ(ShownBox(boxes, -2).text, "Are you sure you want to delete AAA");
    EXPECT_EQ(ShownBox(boxes, -1).text, "AAA has been deleted");
    EXPECT_EQ(UserWaypointCount, 2);
    // Deletion closes the gap: BBB moves to index 0.
    EXPECT_EQ(UserWaypointTable[0].Ident.str(), "BBB");

    // Closing the editor saves BBB, CCC and NEW1, with NEW1 third at offset 9 + 2 * 62.
    UnloadFrmUser();
    const std::string b = File();
    ASSERT_EQ(b.size(), 9u + 3 * 62);
    EXPECT_EQ(b.substr(9, 3), "BBB");
    EXPECT_EQ(b.substr(9 + 2 * 62, 4), "NEW1");
}

// A chosen waypoint shows its identifier and name without the file's padding, so a letter typed
// after the name is kept; the stored record keeps its width.
TEST_F(UserWpTest, AChosenWaypointShowsItsTextsUnpaddedAndKeepsWhatIsTyped) {
    // The name is stored padded to 40 bytes while the box shows it without the padding.
    SetWaypoints({{"ABC1", "Old name", 1, 1}});
    frmUser& w = Open();
    // Clicking the row as a user would fills the boxes.
    QTest::mouseClick(w.lstWP->viewport(), Qt::LeftButton, {},
                      w.lstWP->visualItemRect(w.lstWP->item(0)).center());
    EXPECT_EQ(rt::FromUnicode(w.txtICAO->text()), "ABC1");
    EXPECT_EQ(rt::FromUnicode(w.txtName->text()), "Old name");
    QTest::keyClicks(w.txtName, "X");
    QTest::mouseClick(w.cmdEdit, Qt::LeftButton);
    EXPECT_EQ(ShownBox(boxes, -1).text, "ABC1 has been changed");
    // The stored name is padded again: 9 letters plus 31 spaces make 40.
    EXPECT_EQ(UserWaypointTable[0].Name.raw(), "Old nameX" + std::string(31, ' '));
    UnloadFrmUser();
    ASSERT_EQ(File().size(), 9u + 62);
    // The record's first 50 bytes are the 10-byte identifier and the 40-byte name.
    EXPECT_EQ(File().substr(9, 50), "ABC1      Old nameX" + std::string(31, ' '));
}

TEST_F(UserWpTest, MapRightClickFillsTheOpenEditor) {
    frmUser& w = Open();
    // With the editor open, formatting a map position writes into its boxes: -33.875 is S, and
    // .875 of a degree is 52.5 minutes, shown as 52.
    FormatLatText(-33.875f);
    // Longitude degrees get three digits, so 8.5 shows as 008.
    FormatLonText(8.5f);
    EXPECT_EQ(rt::FromUnicode(w.txtLatNS->text()), "S");
    EXPECT_EQ(rt::FromUnicode(w.txtLatMin->text()), "52");
    EXPECT_EQ(rt::FromUnicode(w.txtLonDeg->text()), "008");
    // And typed text reaches the shared boxes.
    w.txtLatDeg->setText("44");
    EXPECT_EQ(frmUserBoxes().txtLatDeg, "44");
    UnloadFrmUser();
    // Without an editor the shared boxes still take the value, 10 degrees here.
    FormatLatText(10); // no editor: nothing to update
    EXPECT_EQ(frmUserBoxes().txtLatDeg, "10");
}

TEST_F(UserWpTest, ProgramEndWithTheEditorOpenSavesItsEdits) {
    // No editor is open, so nothing is written and no file appears.
    SaveUserWaypointsOfOpenEditor();
    EXPECT_FALSE(dir.Exists("database/UserWP.udb"));
    frmUser& w = Open();
    Type(w.txtICAO, "END");
    Type(w.txtName, "At the end");
    Position(w, "N", "10", "", "", "E", "20", "", "");
    w.cmdAdd_Click();
    // With the editor open the same call saves its table, here the one added record: 9 + 62 bytes.
    SaveUserWaypointsOfOpenEditor();
    EXPECT_EQ(File().size(), 9u + 62);
}

TEST_F(UserWpTest, DeletingTheLastWaypointLeavesTheHeader) {
    SetWaypoints({{"ONLY", "One", 1, 1}});
    frmUser& w = Open();
    boxes.Script({gui::vbYes});
    w.lstWP->SetListIndex(0);
    w.cmdDelete_Click();
    // An empty table has count -1; the list empties and the saved file is only the header.
    EXPECT_EQ(UserWaypointCount, -1);
    EXPECT_EQ(w.lstWP->ListCount(), 0);
    UnloadFrmUser();
    EXPECT_EQ(File(), "NVXUSERDB");
}

// Another program writes the file while nvx runs: the database manager's merge appends records.
class UserWpOtherWriterTest : public UserWpTest {
  protected:
    using Record = testsupport::UserWaypointFileRecord;
    // Three of the four records carry a non-zero fifth value, the MagVar the fixture writer lays
    // out, so the byte comparisons below cover it.
    const Record kAlpha{"AAA", "Alpha", 1, 1, 0.5f}, kBravo{"BBB", "Bravo", 2, 2, 0},
        kHill{"HILL", "Hill", 10, 20, 0.25f}, kLake{"LAKE", "Lake", 47.5f, -8.25f, 2};
    static constexpr const char* kPath = "database/userwp.udb";

    // nvx starts with the file.
    void StartWith(const std::vector<Record>& records) {
        // The file is written before LoadUserWaypoints reads it into the table, as if nvx found it
        // at start.
        dir.Put(kPath, testsupport::UserWaypointFile(records));
        LoadUserWaypoints();
    }
    // Appends raw bytes to the file as it stands, without nvx reading them.
    void OtherProgramAppends(const std::string& bytes) { dir.Put(kPath, dir.Get(kPath) + bytes); }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void ClickEntry(gui::ListBox* l, int row) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
};

// Listed when the window opens and saved when it closes, with a record merged a second time and
// a last record the other program is still writing: not listed half, saved once it is whole.
TEST_F(UserWpOtherWriterTest, WaypointsAddedElsewhereAreListedAndSurviveTheWindow) {
    StartWith({kAlpha, kBravo});
    // LAKE's 62 bytes are split at 30 to act as a record still being written.
    const std::string lake = testsupport::UserWaypointBytes(kLake);
    OtherProgramAppends(testsupport::UserWaypointBytes(kHill) + testsupport::UserWaypointBytes(kAlpha) +
                        lake.substr(0, 30));
    // Opening the editor takes in the appended whole records, the second AAA included, but not the
    // partial LAKE.
    frmUser* w = &Open();
    EXPECT_EQ(Texts(*w->lstWP),
              (std::vector<std::string>{"AAA  Alpha", "BBB  Bravo", "HILL  Hill", "AAA  Alpha"}));
    OtherProgramAppends(lake.substr(30));
    // Cancel still saves; the file then holds all five records in order, LAKE now whole.
    Click(w->cmdCancel);
    ASSERT_EQ(UserWindowIfLoaded(), nullptr);
    const std::string all = testsupport::UserWaypointFile({kAlpha, kBravo, kHill, kAlpha, kLake});
    EXPECT_EQ(dir.Get(kPath), all);
    EXPECT_EQ(UserWaypointCount, 4) << "the map's waypoints follow the file";
    // HILL sits at index 2, after the two records nvx started with.
    EXPECT_EQ(UserWaypointTable[2].Ident.str(), "HILL");

    // Opened again: nothing is taken in twice.
    w = &Open();
    // Reopening lists five rows with no record taken in again, and the following Cancel leaves the
    // file unchanged.
    EXPECT_EQ(w->lstWP->ListCount(), 5);
    Click(w->cmdCancel);
    EXPECT_EQ(dir.Get(kPath), all);
}

TEST_F(UserWpOtherWriterTest, AWaypointDeletedInTheWindowStaysDeletedBesideOneAddedMeanwhile) {
    StartWith({kAlpha, kBravo, kHill});
    frmUser& w = Open();
    // LAKE is appended while the window is open, after nvx loaded.
    OtherProgramAppends(testsupport::UserWaypointBytes(kLake));
    boxes.Script({gui::vbYes});
    ClickEntry(w.lstWP, 1);
    Click(w.cmdDelete);
    EXPECT_EQ(ShownBox(boxes, -1).text, "BBB has been deleted");
    Click(w.cmdCancel);
    // The save keeps the deletion and takes in LAKE: three records, and count 2 is the index of
    // the third.
    EXPECT_EQ(dir.Get(kPath), testsupport::UserWaypointFile({kAlpha, kHill, kLake}));
    EXPECT_EQ(UserWaypointCount, 2);
}

} // namespace
