// The user waypoint merge of frmUserWP.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "dbmanager/frm_user_wp.h"
#include "dbwindow_fixture.h"
#include "platform/gui/controls.h"
#include "tests/support/message_boxes.h"
#include "tests/support/nav_writers.h"
#include "tests/support/save_blockers.h"

namespace {

using testsupport::UserWaypointFile;
using testsupport::UserWaypointFileRecord;

using UserWpMerge = DbWindowTest;

// Three distinct records; kHome is reused across files so the tests can show that a repeated ident
// is kept rather than merged away.
const UserWaypointFileRecord kHome{"HOME", "My home field", 50.0f, 8.5f, -1.5f};
const UserWaypointFileRecord kLake{"LAKE", "Lake", 47.5f, -8.25f, 2.0f};
const UserWaypointFileRecord kHill{"HILL", "Hill", 10.0f, 20.0f, 0.5f};

// Copies the list box rows in display order, so a whole listing can be compared in one EXPECT_EQ.
std::vector<std::string> Items(const gui::ListBox* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->ListCount(); ++i)
        items.push_back(list->List(i));
    return items;
}

// An empty record (first Ident byte 0) between real ones.
std::string WithEmptyRecord(const std::vector<UserWaypointFileRecord>& records) {
    std::string file = UserWaypointFile(records);
    // The zero-filled record goes after the last real record and is one full record size long, so
    // the file ends with an empty record, not a truncated one.
    return file + std::string(dbm::kUserWaypointRecordSize, '\0');
}

void Pick(frmUserWP& d, const std::string& name) {
    const auto items = Items(d.lstUserFile);
    const auto it = std::find(items.begin(), items.end(), name);
    // A failed ASSERT in this void helper returns from Pick only: the calling test goes on with
    // the selection unchanged.
    ASSERT_NE(it, items.end()) << name;
    d.lstUserFile->SetListIndex(static_cast<int>(it - items.begin()));
}

TEST_F(UserWpMerge, ListsOtherFilesButNeverTheDatabaseOrTheTemporaryFile) {
    Put("program/database/userwp.udb", UserWaypointFile({kHome}));
    Put("program/database/USERWP.UDB.bak", "x");
    Put("program/database/TMPUserWP.udb", UserWaypointFile({kLake}));
    Put("program/database/friends.udb", UserWaypointFile({kLake}));
    Put("program/database/Club.UDB", UserWaypointFile({kHill}));
    Put("program/database/notes.txt", "x");
    frmUserWP d;
    d.Form_Load();
    // Matching ignores case, so userwp.udb and TMPUserWP.udb are left out in any spelling, along
    // with the .bak and .txt files; only the two other .udb files remain.
    EXPECT_EQ(Items(d.lstUserFile), (std::vector<std::string>{"Club.UDB", "friends.udb"}));
    EXPECT_EQ(d.lblMessage->text().toStdString(), "Select file to be merged with User Waypoint Database!");
    EXPECT_TRUE(d.cmdOK->isEnabled());
    // No row is chosen until the user picks one; ExistingLast is 0 for this one-record database,
    // against -1 for the corrupt one further down.
    EXPECT_EQ(d.SelectedFileIndex, -1);
    EXPECT_EQ(d.ExistingLast, 0);
    EXPECT_TRUE(msg.shown.empty());
}

// The only .udb files present are the database and the temporary file under other spellings, so
// the list is empty and only Cancel stays usable.
TEST_F(UserWpMerge, NothingToMergeLeavesOnlyCancel) {
    Put("program/database/UserWP.udb", UserWaypointFile({kHome}));
    Put("program/database/tmpuserwp.udb", UserWaypointFile({kLake}));
    frmUserWP d;
    d.Form_Load();
    EXPECT_EQ(d.lstUserFile->ListCount(), 0);
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_FALSE(d.lstUserFile->isEnabled());
    EXPECT_TRUE(d.cmdCancel->isEnabled());
    EXPECT_EQ(d.lblMessage->text().toStdString(), "No mergeable files found!");
}

// The database's records first, then the chosen file's, empty records dropped from both; the
// chosen file stays; a second merge starts from the database as rewritten.
TEST_F(UserWpMerge, AppendsTheChosenFileAndAgainOnASecondMerge) {
    Put("program/database/userwp.udb", WithEmptyRecord({kHome}));
    const std::string friends = WithEmptyRecord({kLake, kHome});
    Put("program/database/friends.udb", friends);
    Put("program/database/club.udb", UserWaypointFile({kHill}));
    frmUserWP d;
    d.Form_Load();

    // OK with no row chosen only prompts; the database still has its trailing empty record, which
    // shows it was not rewritten.
    d.cmdOK_Click();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Please select file to be merged"});
    EXPECT_EQ(ShownBox(msg).title, "Database Manager");
    EXPECT_EQ(Get("program/database/userwp.udb"), WithEmptyRecord({kHome}));

    Pick(d, "friends.udb");
    d.cmdOK_Click();
    EXPECT_EQ(ShownBox(msg, -1).text, "File successfully merged!");
    EXPECT_EQ(ShownBox(msg, -1).title, "Database Manager");
    // HOME from the database, then LAKE and HOME from friends.udb: the duplicate HOME stays, and
    // the empty records of both files are gone.
    EXPECT_EQ(Get("program/database/userwp.udb"), UserWaypointFile({kHome, kLake, kHome}));
    EXPECT_EQ(Get("program/database/friends.udb"), friends);

    Pick(d, "club.udb");
    d.cmdOK_Click();
    // The second merge reads the three-record database written by the first, so the result has
    // four records.
    EXPECT_EQ(Get("program/database/userwp.udb"), UserWaypointFile({kHome, kLake, kHome, kHill}));
    EXPECT_FALSE(Exists("program/database/TMPUserWP.udb"));
    // Only the database itself and the two sources remain: no temporary file is left behind.
    EXPECT_EQ(rt::DirList(Path("program/database/*")).size(), 3u);
}

// NVX saves its waypoints while the dialog is open: the merge keeps them.
TEST_F(UserWpMerge, MergesIntoTheDatabaseAsItIsWhenOkIsPressed) {
    Put("program/database/userwp.udb", UserWaypointFile({kHome}));
    Put("program/database/friends.udb", UserWaypointFile({kLake}));
    frmUserWP d;
    d.Form_Load();
    d.show();
    // The database is replaced after Form_Load; the result kHill, kLake shows that the merge reads
    // the database when OK is pressed, not at load.
    Put("program/database/userwp.udb", UserWaypointFile({kHill}));
    // A real click at the centre of the first row; the dialog must be shown for the row to have
    // geometry, and friends.udb is the only row.
    QTest::mouseClick(d.lstUserFile->viewport(), Qt::LeftButton, {},
                      d.lstUserFile->visualItemRect(d.lstUserFile->item(0)).center());
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(Shown(), std::vector<std::string>{"File successfully merged!"});
    EXPECT_EQ(Get("program/database/userwp.udb"), UserWaypointFile({kHill, kLake}));
}

TEST_F(UserWpMerge, InvalidSourceChangesNothing) {
    const std::string db = UserWaypointFile({kHome});
    Put("program/database/userwp.udb", db);
    Put("program/database/bad.udb", "NOTUSERDB" + testsupport::UserWaypointBytes(kLake));
    frmUserWP d;
    d.Form_Load();
    Pick(d, "bad.udb");
    d.cmdOK_Click();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(ShownBox(msg).text, "The file bad.udb is not a valid user waypoint file!");
    // This error uses dbm::kProgramTitle as its title, while the other messages here use the
    // literal "Database Manager".
    EXPECT_EQ(ShownBox(msg).title, dbm::kProgramTitle);
    EXPECT_EQ(Get("program/database/userwp.udb"), db);
}

// A merge that cannot be written (a folder at the database's name, a full disk: here a file-size
// limit) says so with the file and the system's reason; the database stays as it was.
TEST_F(UserWpMerge, AFailedWriteNamesTheFileAndTheReason) {
    using testsupport::SaveBlock;
    // Each row pairs a way to block the save with the system's reason text that the message must
    // end with.
    const struct Row {
        const char* name;
        SaveBlock block;
        const char* reason;
    } rows[] = {{"a folder at the database's name", SaveBlock::kFolderAtName, "Is a directory"},
                {"a full disk", SaveBlock::kFullDisk, "File too large"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        msg.shown.clear();
        // Clears whatever the previous row left at the database's name, whether a file or a
        // folder.
        std::filesystem::remove_all(Path("program/database/userwp.udb"));
        const std::string db = UserWaypointFile({kHome});
        const bool folderAtTheName = r.block == SaveBlock::kFolderAtName;
        // In the folder row the name is left free, because the blocker puts a folder there.
        if (!folderAtTheName) Put("program/database/userwp.udb", db);
        // The 100-byte file-size limit is far below the merged size that the 50-record source
        // below produces, so the write fails in the full-disk row.
        testsupport::SaveBlocker block(r.block, Path("program/database/userwp.udb"),
                                       {.fileSizeLimit = 100, .emptyFolder = true});
        Put("program/database/friends.udb", UserWaypointFile(std::vector<UserWaypointFileRecord>(50, kLake)));
        frmUserWP d;
        d.Form_Load();
        Pick(d, "friends.udb");
        // The block holds only while OK is handled, so the Put calls above are not limited by it.
        block.During([&] { d.cmdOK_Click(); });
        ASSERT_FALSE(msg.shown.empty());
        EXPECT_EQ(ShownBox(msg, -1).text,
                  "The User Waypoint Database could not be written! It was not changed.\r" +
                      Path("program/database/userwp.udb") + ": " + r.reason);
        if (!folderAtTheName) {
            EXPECT_EQ(Get("program/database/userwp.udb"), db);
        }
        // The expected counts are friends.udb alone in the folder row, and friends.udb with the
        // unchanged database in the other row.
        EXPECT_EQ(rt::DirList(Path("program/database/*")).size(), folderAtTheName ? 1u : 2u)
            << "no temporary file left";
    }
}

// A database with a damaged header is kept beside the database before the merge rewrites it.
TEST_F(UserWpMerge, CorruptDatabaseIsKeptAsBackup) {
    // Nine bytes replace the header, followed by one well-formed record.
    const std::string corrupt = "GARBAGE!!" + testsupport::UserWaypointBytes(kHome);
    Put("program/database/userwp.udb", corrupt);
    Put("program/database/friends.udb", UserWaypointFile({kLake}));
    frmUserWP d;
    d.Form_Load();
    // The damage is reported at Form_Load, before any merge is attempted.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Corrupted User Waypoint File!"});
    EXPECT_EQ(ShownBox(msg).title, "Database Manager");
    // At -1 the database counts as holding no usable records, so the merge below yields kLake
    // alone and drops the kHome after the bad header.
    EXPECT_EQ(d.ExistingLast, -1);
    Pick(d, "friends.udb");
    d.cmdOK_Click();
    EXPECT_EQ(Get("program/database/userwp.udb"), UserWaypointFile({kLake}));
    // The backup holds the corrupt bytes exactly as they were.
    EXPECT_EQ(Get("program/database/userwp.udb.bak"), corrupt);
    EXPECT_EQ(ShownBox(msg, -1).text,
              "File successfully merged!\rThe corrupted User Waypoint Database was kept as "
              "userwp.udb.bak in the database folder.");
    // The backup is not offered for a merge, and an older backup is not overwritten.
    Put("program/database/userwp.udb", corrupt + "2");
    // A fresh dialog on a new corrupt database; userwp.udb.bak already exists, so the new backup
    // must take another name.
    frmUserWP again;
    again.Form_Load();
    EXPECT_EQ(Items(again.lstUserFile), std::vector<std::string>{"friends.udb"});
    Pick(again, "friends.udb");
    again.cmdOK_Click();
    EXPECT_EQ(Get("program/database/userwp.udb.bak"), corrupt);
    // The second backup gets a 2 after .bak, and the first backup stays intact.
    EXPECT_EQ(Get("program/database/userwp.udb.bak2"), corrupt + "2");
}

// With no database there is no message at load, and the merge writes a new database from the
// source's records.
TEST_F(UserWpMerge, MissingDatabaseIsCreatedByTheMerge) {
    Put("program/database/friends.udb", UserWaypointFile({kLake}));
    frmUserWP d;
    d.Form_Load();
    EXPECT_TRUE(msg.shown.empty());
    Pick(d, "friends.udb");
    d.cmdOK_Click();
    // A new database takes the merge's spelling; NVX reaches it as userwp.udb all the same.
    EXPECT_EQ(Get("program/database/UserWP.udb"), UserWaypointFile({kLake}));
}

TEST(UserWaypointRecords, DropsEmptyAndIncompleteRecords) {
    const std::string a = testsupport::UserWaypointBytes(kHome);
    const std::string b = testsupport::UserWaypointBytes(kLake);
    // Valid header, record a, 62 zero bytes, record b, then only the first 30 bytes of b as an
    // incomplete last record.
    const std::string file = "NVXUSERDB" + a + std::string(62, '\0') + b + b.substr(0, 30);
    // Only the two complete, non-empty records come back, as their raw bytes.
    EXPECT_EQ(dbm::UserWaypointRecords(file), (std::vector<std::string>{a, b}));
}

} // namespace
