// Recording files, their dialogs, the trace and replay commands and the replay itself, ending with
// a flight flown against the stand-in, saved, loaded and replayed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "platform/gui/controls.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/dates.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "render/map_target.h"
#include "simlink/live_link.h"
#include "simlink/recording_dialogs.h"
#include "simlink/recording_end.h"
#include "simlink/recording_file.h"
#include "simlink/replay.h"
#include "tests/simlink/live_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/rcd_writer.h"
#include "tests/support/save_blockers.h"
#include "tests/support/scratch_folder.h"

namespace simlink {
namespace {

using namespace nvx;
using testsupport::RcdSample;
using testsupport::WriteRcd;

const std::vector<RcdSample> kThree = {{47, 8, 3000, 1500, 90, 2, -5, 180, "12:00:00"},
                                       {47.1f, 8.1f, 9800, 8000, 95, 3, 0, 185, "12:00:05"},
                                       {47.2f, 8.2f, 4000, 2500, 100, -1, 10, 190, "12:00:10"}};

void FillRecording(const std::vector<RcdSample>& samples) {
  RecordingSamples.redim(static_cast<long long>(samples.size()));
  RecordingTimes.redim(static_cast<long long>(samples.size()));
  for (size_t i = 0; i < samples.size(); ++i) {
    const RcdSample& s = samples[i];
    RecordingSamples[i] = RecordingSample{s.lat, s.lon, s.altitude, s.agl, s.heading, s.pitch, s.bank, s.tas};
    RecordingTimes[i] = s.time;
  }
  RecordingCount = static_cast<int16_t>(samples.size());
}

struct RecordingTest : ::testing::Test {
  // The scratch folder that SetUp makes the application path, so every "user/..." path in these
  // tests lands inside it and is gone with the fixture.
  ScratchFolder home;
  TestMapView view;
  FakeLiveWindow win;
  gui::FakeMessageBoxes boxes;
  // Routes each message box shown during a test to `boxes`, whose Script supplies the answers in
  // order and whose `shown` keeps the text, style and title of each box for the checks.
  gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};

  // The application path must point at the scratch folder before anything touches files, and the
  // "user" folder must exist because every save and load below goes there.
  void SetUp() override {
    rt::SetAppPathForTesting(home.Root());
    home.MakeFolder("user");
    SetLiveWindow(&win);
    ::ZoomLevel = 9;
    MapScale = ZoomTable[::ZoomLevel].Scale;
    // The recording, replay and live-link flags are globals shared by all tests, so each test
    // starts with no samples, no replay, no connection and index 0.
    EraseRecording();
    ReplayMode = SimConnected = false;
    ReplayIndex = 0;
  }
  // Both dialogs are unloaded while the live window is still set, and only then is the window
  // cleared and the application path reset.
  void TearDown() override {
    UnloadSaveRecordingDialog();
    UnloadLoadRecordingDialog();
    SetLiveWindow(nullptr);
    rt::SetAppPathForTesting("");
    EraseRecording();
    ReplayMode = false;
  }
  // Returns an empty string when no box was shown, so the find() checks on it fail instead of
  // reading past an empty list.
  std::string LastMessage() const { return boxes.shown.empty() ? "" : boxes.shown.back().text; }
  // A click of the mouse on the load dialog's entry of that name.
  static void ClickFile(frmLoadRec* d, const std::string& name) {
    // Finds the entry by its exact text, scrolls it into view and clicks the viewport at its
    // centre; without the scroll, an entry below the visible part would have a rectangle outside
    // the viewport and the click would miss it.
    gui::ListBox* l = d->flstFiles;
    for (int i = 0; i < l->ListCount(); ++i) {
      if (l->List(i) != name) continue;
      l->scrollToItem(l->item(i));
      QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
      return;
    }
    // Only reached when no entry matched: the test is marked failed, but the caller goes on.
    ADD_FAILURE() << name << " is not listed";
  }
  // Types text into box as keys: a letter outside ASCII comes as the key event of a keyboard
  // layout that has it (no key code of its own, its text).
  static void Type(QLineEdit* box, const QString& text) {
    // ASCII characters go through keyClick with their Latin-1 code; any other character is sent as
    // Key_unknown carrying its text, which QLineEdit inserts as typed.
    for (const QChar c : text) {
      if (c.unicode() < 128)
        QTest::keyClick(box, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  // Returns the entries in the order the list box holds them, for comparing a whole list at once.
  std::vector<std::string> Listed(const frmLoadRec* d) const {
    std::vector<std::string> names;
    for (int i = 0; i < d->flstFiles->ListCount(); ++i) names.push_back(d->flstFiles->List(i));
    return names;
  }
  // The Blackbox menu's Flight Analysis, then the file chosen in its load dialog and OK.
  void ReplayThroughTheLoadDialog(const std::string& name) {
    // MenuReplay must be unchecked for the click to start a replay; the state table below shows
    // that the same click on a checked item leaves the replay instead.
    win.checked[static_cast<int>(LiveItem::MenuReplay)] = false;
    MenuReplay_Click();
    frmLoadRec* d = LoadRecordingDialog();
    // An ASSERT in a void helper returns only from the helper; the calling test goes on after the
    // failure is recorded.
    ASSERT_NE(d, nullptr);
    ClickFile(d, name);
    // The click must have made the file the dialog's choice before OK, since OK with nothing
    // chosen keeps the dialog open, as the load dialog test shows.
    ASSERT_EQ(d->strFilename, name);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
  }
};

TEST_F(RecordingTest, ThreeSamplesAre191BytesAndReadBackEqual) {
  // Serializing is checked against the test writer first, so that the save and load steps below
  // have a known byte layout to compare with.
  FillRecording(kThree);
  const std::string bytes = SerializeRecording("three", 3, RecordingSamples, RecordingTimes);
  // 191 = 47 + 36 × 4; the sizes asserted in this file (119 for one sample, 191 for three, 7139
  // for 196) all fit 47 bytes plus count + 1 records of 36 bytes.
  EXPECT_EQ(bytes.size(), 191u);
  EXPECT_EQ(bytes, WriteRcd("three", kThree)) << "the layout of the independent writer";

  RecordingFileName = "three";
  RecordingDescription = "three";
  // SaveRecord writes RecordingFileName with ".rcd" into the user folder; the loaded file must
  // equal the serialized bytes exactly.
  ASSERT_TRUE(SaveRecord());
  EXPECT_EQ(home.Get("user/three.rcd"), bytes);
  EraseRecording();
  // Erasing first shows that the values checked below came from the file and not from memory.
  ASSERT_TRUE(LoadRecord("three.rcd"));
  ASSERT_EQ(RecordingCount, 3);
  EXPECT_EQ(RecordingSamples.upperBound(), 3);
  EXPECT_EQ(RecordingSamples[2].Tas, 190);
  EXPECT_EQ(RecordingSamples[2].Bank, 10);
  EXPECT_EQ(RecordingTimes[1], "12:00:05");
  // The description comes back padded with spaces to 40 characters: 5 for "three" plus 35.
  EXPECT_EQ(RecordingDescription, "three" + std::string(35, ' '));
  // A successful load switches on ReplayMode and sets the map centre and aircraft to the first
  // sample, latitude 47 and longitude 8.
  EXPECT_TRUE(ReplayMode);
  EXPECT_EQ(MapCenterLat, 47);
  EXPECT_EQ(AircraftLon, 8);
}

TEST_F(RecordingTest, OlderFilesReadWithBlankTimes) {
  // With newFormat false the writer leaves out the times, and each loaded time reads as eight
  // spaces while the samples and description are still read.
  home.Put("user/old.rcd", WriteRcd("old flight", kThree, /*newFormat=*/false));
  ASSERT_TRUE(LoadRecord("old.rcd"));
  EXPECT_EQ(RecordingCount, 3);
  EXPECT_EQ(RecordingTimes[0], "        ");
  EXPECT_EQ(RecordingSamples[1].Altitude, 9800);
  EXPECT_EQ(RecordingDescription.substr(0, 10), "old flight");
}

TEST_F(RecordingTest, DamagedFilesGiveAMessageAndKeepThePreviousRecording) {
  const std::string good = WriteRcd("good", kThree);
  // One row for each way the bytes can be unusable: too short, a count that is impossible, text,
  // or nothing at all.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 10)},
      {"count larger than the file", WriteRcd("liar", kThree, true, 30000)},
      {"negative count", WriteRcd("neg", kThree, true, 0xFFFF)},
      {"foreign file", "This is a plain text file and not a recording at all.\r\n"},
      {"empty file", ""},
  };
  // Two samples are in memory before each load, so every check in the loop proves that a refused
  // file leaves the previous recording untouched.
  FillRecording({kThree[0], kThree[1]});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    home.Put("user/bad.rcd", c.bytes);
    boxes.shown.clear();
    EXPECT_FALSE(LoadRecord("bad.rcd"));
    // Exactly one exclamation box, naming bad.rcd, and ReplayMode stays off.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
    EXPECT_NE(LastMessage().find("bad.rcd"), std::string::npos);
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_EQ(RecordingSamples[1].Altitude, 9800);
    EXPECT_FALSE(ReplayMode);
  }
}

TEST_F(RecordingTest, SaveRefusesNamesOutsideTheUserFolderAndLeavesNoOldTail) {
  FillRecording(kThree);
  // Each name either leaves the user folder or contains a path separator, and each is refused with
  // exactly one message.
  for (const char* name : {"..", "../escape", "a/b", "a\\b"}) {
    SCOPED_TRACE(name);
    boxes.shown.clear();
    RecordingFileName = name;
    EXPECT_FALSE(SaveRecord());
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
  // escape.rcd at the scratch root would be where "../escape" lands if it were written.
  EXPECT_FALSE(home.Exists("escape.rcd"));

  // The older file has five samples, 47 + 36 × 6 = 263 bytes; the new save of one sample is
  // answered Yes to the replace question.
  home.Put("user/long.rcd", WriteRcd("long", {kThree[0], kThree[1], kThree[2], kThree[0], kThree[1]}));
  FillRecording({kThree[0]});
  RecordingFileName = "long";
  boxes.Script({gui::vbYes});
  ASSERT_TRUE(SaveRecord());
  // 47 + 2 × 36 = 119 bytes: the file is cut to the new length, so no bytes of the longer file
  // remain after it.
  EXPECT_EQ(home.Get("user/long.rcd").size(), 47u + 2 * 36) << "no bytes of the older, longer file";

  // An empty name falls back to untitled.rcd.
  RecordingFileName = "";
  ASSERT_TRUE(SaveRecord());
  EXPECT_TRUE(home.Exists("user/untitled.rcd"));
}

TEST_F(RecordingTest, SaveDialogSavesOrDiscardsAndEmptiesTheRecording) {
  FillRecording(kThree);
  ShowSaveRecordingDialog();
  frmSaveRec* d = SaveRecordingDialog();
  ASSERT_NE(d, nullptr);
  // Defaults when the dialog opens: name "untitled", description a single space.
  EXPECT_EQ(d->strFilename, "untitled");
  EXPECT_EQ(d->strFileDescription, " ");
  // The name box is emptied so that OK falls back to untitled, while the description is taken from
  // the text box.
  d->txtFilename->setText("");
  d->txtFileDescription->setPlainText("Frankfurt to Zurich");
  d->cmdOK_Click();
  // A save through OK closes the dialog and empties the recording; the stored description, 19
  // characters, is padded with 21 spaces to 40.
  EXPECT_EQ(SaveRecordingDialog(), nullptr);
  EXPECT_EQ(RecordingCount, 0);
  EXPECT_EQ(RecordingDescriptionOf(home.Get("user/untitled.rcd")), "Frankfurt to Zurich" + std::string(21, ' '));

  FillRecording(kThree);
  ShowSaveRecordingDialog();
  // ".." is refused here as in SaveRecord, but through the dialog the dialog and the samples both
  // stay open for another try.
  SaveRecordingDialog()->txtFilename->setText("..");
  SaveRecordingDialog()->cmdOK_Click();
  EXPECT_NE(SaveRecordingDialog(), nullptr) << "a refused name keeps the dialog";
  EXPECT_EQ(RecordingCount, 3) << "and the recording";
  SaveRecordingDialog()->cmdCancel_Click();
  EXPECT_EQ(RecordingCount, 0) << "cancel discards";
}

// A save that fails (read-only folder, full disk, a folder at the name) names the file and the
// reason and keeps the dialog, the recording and the old file; OK saves once the cause is gone.
TEST_F(RecordingTest, AFailedSaveNamesTheFileAndTheReasonAndKeepsTheRecording) {
  // One pass for each blocking condition in kSaveBlocks; every pass rebuilds the old file, the
  // recording and the dialog so that the passes do not depend on each other.
  for (const testsupport::SaveBlockRow& r : testsupport::kSaveBlocks) {
    SCOPED_TRACE(r.name);
    const std::string old = WriteRcd("old", {kThree[0]});
    home.Put("user/flight.rcd", old);
    FillRecording(kThree);
    ShowSaveRecordingDialog();
    frmSaveRec* d = SaveRecordingDialog();
    d->txtFilename->setText("flight");
    boxes.shown.clear();
    // The block is in force only for the click run by During and is removed by Lift before the old
    // file is compared.
    testsupport::SaveBlocker block(r.block, home.Path("user/flight.rcd"));
    // The old file is replaced only when the user says so; a folder at its name is no recording.
    const size_t asked = r.block == testsupport::SaveBlock::kFolderAtName ? 0 : 1;
    if (asked) boxes.Script({gui::vbYes});
    block.During([&] { QTest::mouseClick(d->cmdOK, Qt::LeftButton); });
    // The replace question, if any, plus the one failure message.
    ASSERT_EQ(boxes.shown.size(), asked + 1);
    // The failure text holds the full target path, ": " and the system's reason for the row's
    // errno.
    EXPECT_NE(LastMessage().find(home.Path("user/flight.rcd") + ": " + rt::SystemReason(r.err)), std::string::npos)
        << LastMessage();
    // The message names only the target file, never a ".tmp" name.
    EXPECT_EQ(LastMessage().find(".tmp"), std::string::npos) << LastMessage();
    EXPECT_EQ(SaveRecordingDialog(), d);
    EXPECT_EQ(RecordingCount, 3);
    block.Lift();
    // After a failed save the old recording is still there byte for byte.
    EXPECT_EQ(home.Get("user/flight.rcd"), old);

    // With the cause gone, the same dialog saves on the next OK; the replace question is asked and
    // answered Yes again.
    boxes.Script({gui::vbYes});
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(SaveRecordingDialog(), nullptr);
    EXPECT_EQ(boxes.shown.size(), asked + 2) << "asked about the old file, nothing failed";
    // 191 bytes is the three-sample file, so the old one-sample file has been replaced.
    EXPECT_EQ(home.Get("user/flight.rcd").size(), 191u);
  }
}

// Saving under the name of a recording on disk asks first, No the default: No keeps the file, the
// dialog and the recording; Yes replaces the file. A name typed in other letters reaches the same
// file and is asked about as the folder spells it; an empty name asks about untitled.rcd.
TEST_F(RecordingTest, SavingUnderANameInUseAsksAndNoKeepsTheFile) {
  std::vector<RcdSample> longFlight;
  // 196 samples cycling through kThree make a 7139-byte file, 47 + 36 × 197, whose size differs
  // from the 191 a new save gives, so a replacement shows at once.
  for (int i = 0; i < 196; ++i) longFlight.push_back(kThree[i % 3]);
  const std::string kept = WriteRcd("day 1", longFlight);
  ASSERT_EQ(kept.size(), 7139u);
  const struct {
    const char* name;
    const char* file;
    const char* typed;
  } rows[] = {
      {"the same name", "day1 EDDF-LSZH.rcd", "day1 EDDF-LSZH"},
      {"in other letters", "day1 EDDF-LSZH.rcd", "DAY1 eddf-lszh"},
      {"an empty name", "untitled.rcd", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    home.Put(std::string("user/") + r.file, kept);
    FillRecording(kThree);
    ShowSaveRecordingDialog();
    frmSaveRec* d = SaveRecordingDialog();
    ASSERT_NE(d, nullptr);
    d->txtFilename->clear();
    // keyClicks types through key events, so the dialog's handlers see the name as a user would
    // enter it.
    QTest::keyClicks(d->txtFilename, r.typed);
    boxes.shown.clear();
    boxes.Script({gui::vbNo});
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, std::string(r.file) + " already exists. Replace it?");
    // Yes/No with the second button, No, as the default.
    EXPECT_EQ(ShownBox(boxes).style, gui::vbYesNo | gui::vbExclamation | gui::vbDefaultButton2) << "Enter keeps it";
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    EXPECT_EQ(home.Get(std::string("user/") + r.file), kept) << "No keeps the file";
    // One entry in the folder: a refused replace leaves no temporary or other file behind.
    EXPECT_EQ(testsupport::FolderEntries(home.Path("user")).size(), 1u) << "and writes no other";
    EXPECT_EQ(SaveRecordingDialog(), d) << "No keeps the dialog";
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(RecordingCount, 3) << "and the recording";

    boxes.Script({gui::vbYes});
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(SaveRecordingDialog(), nullptr);
    EXPECT_EQ(home.Get(std::string("user/") + r.file).size(), 191u) << "Yes replaces it";
    EXPECT_EQ(testsupport::FolderEntries(home.Path("user")).size(), 1u);
    EXPECT_EQ(RecordingCount, 0);
    // Removing the file lets the next row start with only its own file in the folder.
    QFile::remove(QString::fromStdString(home.Path(std::string("user/") + r.file)));
  }

  // The real question: Enter answers No.
  home.Put("user/day1 EDDF-LSZH.rcd", kept);
  FillRecording(kThree);
  ShowSaveRecordingDialog();
  frmSaveRec* d = SaveRecordingDialog();
  d->txtFilename->clear();
  QTest::keyClicks(d->txtFilename, "day1 EDDF-LSZH");
  // An override with nullptr, for the rest of this test, lets the replace question appear as an
  // actual QMessageBox.
  gui::ServiceOverride<gui::MessageBoxService> realBoxes{&gui::SetMessageBoxes, nullptr};
  std::string asked;
  int tries = 0;
  // The click below does not return while the modal box is open, so the answer has to come from a
  // timer running inside the box's own event loop; it polls every 10 ms, gives up after 500 tries,
  // and once the box is visible keeps its text and presses Return.
  std::function<void()> answer = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      if (++tries < 500) QTimer::singleShot(10, answer);
      return;
    }
    asked = box->text().toStdString();
    QTest::keyClick(box, Qt::Key_Return);
  };
  // Queued before the click, so the first attempt runs as soon as the event loop turns, at the
  // latest inside the box's loop.
  QTimer::singleShot(0, answer);
  QTest::mouseClick(d->cmdOK, Qt::LeftButton);
  EXPECT_EQ(asked, "day1 EDDF-LSZH.rcd already exists. Replace it?");
  // Return picked the default No: the file, the dialog and the recording all stay.
  EXPECT_EQ(home.Get("user/day1 EDDF-LSZH.rcd"), kept);
  EXPECT_EQ(SaveRecordingDialog(), d);
  EXPECT_EQ(RecordingCount, 3);
}

// A delete the folder refuses says so with the file and the reason; the file stays listed and
// chosen. Once the folder takes it, the delete goes through.
TEST_F(RecordingTest, ADeleteThatFailsNamesTheFileAndTheReason) {
  home.Put("user/a.rcd", WriteRcd("first flight", {kThree[0], kThree[1]}));
  home.Put("user/b.rcd", WriteRcd("second flight", kThree));
  ShowLoadRecordingDialog();
  frmLoadRec* d = LoadRecordingDialog();
  ASSERT_NE(d, nullptr);
  // The first file in the list is chosen when the dialog opens.
  ASSERT_EQ(d->strFilename, "a.rcd");
  // With the folder read-only the delete fails with EACCES, which the second box must name after
  // the file's path.
  testsupport::SaveBlocker block(testsupport::SaveBlock::kReadOnlyFolder, home.Path("user/a.rcd"));
  boxes.Script({gui::vbOK});
  block.During([&] { QTest::mouseClick(d->cmdDelete, Qt::LeftButton); });
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(ShownBox(boxes, 0).text, "do you really want to delete a.rcd?");
  // Two lines joined by a carriage return: the file that could not be deleted, then the path and
  // the system's reason.
  EXPECT_EQ(ShownBox(boxes, 1).text,
            "a.rcd could not be deleted!\r" + home.Path("user/a.rcd") + ": " + rt::SystemReason(EACCES));
  EXPECT_EQ(ShownBox(boxes, 1).style, gui::vbExclamation);
  EXPECT_TRUE(home.Exists("user/a.rcd"));
  // Both files stay listed, a.rcd stays chosen and its description stays shown.
  EXPECT_EQ(d->flstFiles->ListCount(), 2);
  EXPECT_EQ(d->strFilename, "a.rcd");
  EXPECT_EQ(d->lbldescription->text().trimmed().toStdString(), "first flight");

  // After Lift the same delete goes through, and the only new box is the question.
  block.Lift();
  boxes.Script({gui::vbOK});
  QTest::mouseClick(d->cmdDelete, Qt::LeftButton);
  EXPECT_EQ(boxes.shown.size(), 3u) << "nothing more to say";
  EXPECT_FALSE(home.Exists("user/a.rcd"));
  EXPECT_EQ(d->flstFiles->ListCount(), 1);
}

// A sample holding what no simulator sends makes the file damaged: the message names the file,
// the sample and the field, and nothing is replayed. One row per field and kind of value, in the
// second of three samples.
TEST_F(RecordingTest, DamagedSamplesAreRefusedNamingTheSampleAndTheField) {
  // NaN, the infinities and the int32_t extremes are the values no simulator sends.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
  // newFormat defaults to true; only the last row writes the older layout, to show the same checks
  // apply to it.
  const struct {
    const char* name;
    std::function<void(RcdSample&)> damage;
    const char* fault;
    bool newFormat = true;
  } rows[] = {
      {"latitude NaN", [&](RcdSample& s) { s.lat = nan; }, "a latitude that is not a number"},
      {"latitude infinite", [&](RcdSample& s) { s.lat = inf; }, "an infinite latitude"},
      {"latitude minus infinite", [&](RcdSample& s) { s.lat = -inf; }, "an infinite latitude"},
      {"latitude 1e30", [](RcdSample& s) { s.lat = 1e30f; }, "a latitude of 1E+30, outside -90 to 90"},
      {"latitude beyond the pole", [](RcdSample& s) { s.lat = -90.5f; }, "a latitude of -90.5, outside -90 to 90"},
      {"longitude NaN", [&](RcdSample& s) { s.lon = nan; }, "a longitude that is not a number"},
      {"longitude infinite", [&](RcdSample& s) { s.lon = inf; }, "an infinite longitude"},
      {"longitude 1e30", [](RcdSample& s) { s.lon = -1e30f; }, "a longitude of -1E+30, outside -180 to 180"},
      {"longitude beyond the date line", [](RcdSample& s) { s.lon = 180.5f; },
       "a longitude of 180.5, outside -180 to 180"},
      {"heading NaN", [&](RcdSample& s) { s.heading = nan; }, "a heading that is not a number"},
      {"heading infinite", [&](RcdSample& s) { s.heading = -inf; }, "an infinite heading"},
      {"heading 1e30", [](RcdSample& s) { s.heading = 1e30f; }, "a heading of 1E+30, outside 0 to 360"},
      {"heading below north", [](RcdSample& s) { s.heading = -1; }, "a heading of -1, outside 0 to 360"},
      {"heading past a full turn", [](RcdSample& s) { s.heading = 360.5f; }, "a heading of 360.5, outside 0 to 360"},
      {"altitude of the largest number", [&](RcdSample& s) { s.altitude = big; },
       "an altitude of 2147483647, outside -100000 to 1000000"},
      {"altitude of the smallest number", [&](RcdSample& s) { s.altitude = small; },
       "an altitude of -2147483648, outside -100000 to 1000000"},
      {"altitude just too high", [](RcdSample& s) { s.altitude = 1000001; },
       "an altitude of 1000001, outside -100000 to 1000000"},
      {"height above ground too high", [&](RcdSample& s) { s.agl = big; },
       "a height above ground of 2147483647, outside -100000 to 1000000"},
      {"height above ground too low", [&](RcdSample& s) { s.agl = -100001; },
       "a height above ground of -100001, outside -100000 to 1000000"},
      {"pitch past a half turn", [](RcdSample& s) { s.pitch = 181; }, "a pitch of 181, outside -180 to 180"},
      {"pitch of the smallest number", [](RcdSample& s) { s.pitch = -32768; },
       "a pitch of -32768, outside -180 to 180"},
      {"bank of the largest number", [](RcdSample& s) { s.bank = 32767; }, "a bank of 32767, outside -180 to 180"},
      {"bank past a half turn", [](RcdSample& s) { s.bank = -181; }, "a bank of -181, outside -180 to 180"},
      {"airspeed of the largest number", [&](RcdSample& s) { s.tas = big; },
       "a true airspeed of 2147483647, outside -100000 to 100000"},
      {"airspeed of the smallest number", [&](RcdSample& s) { s.tas = small; },
       "a true airspeed of -2147483648, outside -100000 to 100000"},
      {"time past midnight", [](RcdSample& s) { s.time = "24:00:00"; }, "a UTC time that is not hh:mm:ss"},
      {"time with 60 minutes", [](RcdSample& s) { s.time = "12:60:00"; }, "a UTC time that is not hh:mm:ss"},
      {"time with 60 seconds", [](RcdSample& s) { s.time = "12:00:60"; }, "a UTC time that is not hh:mm:ss"},
      {"time of letters", [](RcdSample& s) { s.time = "ab:cd:ef"; }, "a UTC time that is not hh:mm:ss"},
      {"time of other bytes", [](RcdSample& s) { s.time = std::string("12:\xff\x00:00", 8); },
       "a UTC time that is not hh:mm:ss"},
      {"older file, latitude NaN", [&](RcdSample& s) { s.lat = nan; }, "a latitude that is not a number", false},
  };
  // Each row damages only the second of three samples, which the message must call "sample 2 of
  // 3", counting from 1.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<RcdSample> samples = kThree;
    r.damage(samples[1]);
    home.Put("user/bad.rcd", WriteRcd("damaged", samples, r.newFormat));
    // The window is cleared and AircraftLat set to 12, so that any profile, label or aircraft move
    // left by a refused file would show.
    win.Reset();
    win.labels = {};
    boxes.shown.clear();
    AircraftLat = 12;
    ReplayThroughTheLoadDialog("bad.rcd");
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text,
              std::string("bad.rcd: This recording is damaged: sample 2 of 3 has ") + r.fault + ".");
    EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
    EXPECT_NE(LoadRecordingDialog(), nullptr) << "the dialog stays for another choice";
    EXPECT_EQ(RecordingCount, 0) << "nothing is replayed";
    EXPECT_FALSE(win.profile);
    EXPECT_EQ(win.labels, decltype(win.labels){}) << "and nothing shown";
    EXPECT_EQ(AircraftLat, 12);
    // Unloaded so the next row opens a fresh dialog through the menu.
    UnloadLoadRecordingDialog();
  }

  // The edges themselves are what a simulator sends: replayed step by step with every text.
  const std::vector<RcdSample> edges = {{90, 180, 1000000, 1000000, 360, 180, 180, 100000, "23:59:59"},
                                        {-90, -180, -100000, -100000, 0, -180, -180, -100000, "00:00:00"},
                                        {0, 0, 0, 0, 0, 0, 0, 0, "        "}};
  home.Put("user/edges.rcd", WriteRcd("edges", edges));
  boxes.shown.clear();
  ReplayThroughTheLoadDialog("edges.rcd");
  EXPECT_TRUE(boxes.shown.empty()) << LastMessage();
  ASSERT_EQ(RecordingCount, 3);
  // Minutes carry the user's decimal separator, as every coordinate display does.
  const std::string dp = rt::FromUnicode(QLocale().decimalPoint());
  // Right after loading, the replay shows sample 1, here the southern and western ends at
  // 00:00:00.
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecLat)], "S90\xB0" "00" + dp + "00'");
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecLon)], "W180\xB0" "00" + dp + "00'");
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecTime)], "UTC: 00:00:00");
  // ReplayStep(40) moves back to sample 0, whose values are the upper ends: N90, course 360,
  // altitude 1000000, TAS 100000.
  ReplayStep(40);
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecLat)], "N90\xB0" "00" + dp + "00'");
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecCourse)], "Course: 360\xB0");
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecAlt)], "Alt: 1000000");
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecSpeed)], "TAS: 100000");
  // Two steps of 38 move forward past sample 1 to sample 2, whose blank time shows as eight spaces
  // after "UTC: ".
  ReplayStep(38);
  ReplayStep(38);
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecTime)], "UTC:         ");
}

// A recording without samples says so and shows nothing as flown: no profile, no panel values.
TEST_F(RecordingTest, AnEmptyRecordingIsSaidToBeEmptyAndShowsNoValues) {
  // A file of header only, no samples.
  home.Put("user/empty.rcd", WriteRcd("nothing flown", {}));
  ReplayThroughTheLoadDialog("empty.rcd");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(ShownBox(boxes).text, "empty.rcd: This recording is empty: it holds no samples.");
  EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
  EXPECT_NE(LoadRecordingDialog(), nullptr);
  // No profile, no markers and no labels, and nothing is kept in memory.
  EXPECT_FALSE(win.profile);
  EXPECT_TRUE(win.markers.empty());
  EXPECT_EQ(win.labels, decltype(win.labels){});
  EXPECT_EQ(RecordingCount, 0);
}

// A delete removes the one file chosen, whatever letters its name holds: every other recording
// stays byte for byte. A file another program removed meanwhile is gone as asked: only the
// question, then the list and the description are refreshed.
TEST_F(RecordingTest, ADeleteRemovesOnlyTheFileChosen) {
  // Five files, each holding one sample with its own name as description, that must all survive.
  const char* const kept[] = {"Day1.rcd", "Day2.rcd", "Day3.rcd", "Dayz.rcd", "a.rcd"};
  for (const char* n : kept) home.Put(std::string("user/") + n, WriteRcd(n, {kThree[0]}));
  // Two names whose ? and * would match other files if taken as patterns: Day?.rcd matches each of
  // Day1 to Dayz, *.rcd every file.
  home.Put("user/Day?.rcd", WriteRcd("pattern day", kThree));
  home.Put("user/*.rcd", WriteRcd("pattern all", kThree));
  win.checked[static_cast<int>(LiveItem::MenuReplay)] = false;
  MenuReplay_Click();
  frmLoadRec* d = LoadRecordingDialog();
  ASSERT_NE(d, nullptr);
  // Each of the two is chosen and deleted in turn from the same open dialog.
  for (const char* chosen : {"Day?.rcd", "*.rcd"}) {
    SCOPED_TRACE(chosen);
    ClickFile(d, chosen);
    boxes.shown.clear();
    boxes.Script({gui::vbOK});
    QTest::mouseClick(d->cmdDelete, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, std::string("do you really want to delete ") + chosen + "?");
    EXPECT_FALSE(home.Exists(std::string("user/") + chosen));
    // After each delete every kept file is compared byte for byte with what was written.
    for (const char* n : kept) EXPECT_EQ(home.Get(std::string("user/") + n), WriteRcd(n, {kThree[0]})) << n;
  }
  // The expected order puts a.rcd before Day1.rcd, which a plain byte order of the names would
  // not.
  EXPECT_EQ(Listed(d), (std::vector<std::string>{"a.rcd", "Day1.rcd", "Day2.rcd", "Day3.rcd", "Dayz.rcd"}));

  ClickFile(d, "Day1.rcd");
  // The description shown is the one stored in the file, here the file's name.
  ASSERT_EQ(d->lbldescription->text().trimmed().toStdString(), "Day1.rcd");
  // The file is removed behind the dialog's back before Delete is pressed.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(home.Path("user/Day1.rcd"))));
  boxes.shown.clear();
  boxes.Script({gui::vbOK});
  QTest::mouseClick(d->cmdDelete, Qt::LeftButton);
  // Only the question appears; the delete counts as done, the list drops Day1.rcd and the choice
  // and description are cleared.
  ASSERT_EQ(boxes.shown.size(), 1u) << "only the question: " << LastMessage();
  EXPECT_EQ(ShownBox(boxes).text, "do you really want to delete Day1.rcd?");
  EXPECT_EQ(Listed(d), (std::vector<std::string>{"a.rcd", "Day2.rcd", "Day3.rcd", "Dayz.rcd"}));
  EXPECT_TRUE(d->lbldescription->text().isEmpty());
  EXPECT_EQ(d->strFilename, "");
}

// A name is saved as typed or not at all: the characters a Windows file name cannot hold, and
// letters the recording's code page cannot, are refused with a message; the dialog, the recording
// and the folder stay as they were.
TEST_F(RecordingTest, SaveRefusesNamesAFileOrTheCodePageCannotHold) {
  // The text shown for every forbidden character, the same whatever the character.
  const std::string kWindows =
      "A recording name may not contain \"..\", a control character or any of \\ / : * ? \" < > |";
  const struct {
    const char* name;
    QString typed;
    std::string message;
    bool pasted = false;  // no key types it
  } rows[] = {
      {"a star", "*", kWindows},
      {"a question mark", "a?b", kWindows},
      {"a colon", "EDDF:LSZH", kWindows},
      {"a double quote", "\"x\"", kWindows},
      {"angle brackets", "<x>", kWindows},
      {"a bar", "a|b", kWindows},
      {"a slash", "a/b", kWindows},
      {"a backslash", "a\\b", kWindows},
      {"a pasted control character", "a\tb", kWindows, /*pasted=*/true},
      {"letters of other alphabets", QString::fromUtf8("Z\u00fcrich\u0436\u03b1"),
       "A recording name may hold only letters of the Western European code page (Windows-1252); this name also "
       "holds U+0436, U+03B1."},
      {"such a letter twice", QString::fromUtf8("\u0436\u0436*"),
       "A recording name may hold only letters of the Western European code page (Windows-1252); this name also "
       "holds U+0436."},
  };
  FillRecording(kThree);
  // Yes to the reset question opens the save dialog with the three samples.
  boxes.Script({gui::vbYes});
  MenuTraceReset_Click();
  frmSaveRec* d = SaveRecordingDialog();
  ASSERT_NE(d, nullptr);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    d->txtFilename->clear();
    if (r.pasted)
      d->txtFilename->setText(r.typed);
    else
      Type(d->txtFilename, r.typed);
    // The box must hold exactly what was meant, so the refusal is about the name and not about
    // keys that never arrived.
    ASSERT_EQ(d->txtFilename->text(), r.typed);
    boxes.shown.clear();
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, r.message);
    EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
    EXPECT_EQ(SaveRecordingDialog(), d);
    EXPECT_EQ(RecordingCount, 3);
    // Every refusal leaves the user folder empty; on failure the listed names are printed.
    EXPECT_TRUE(testsupport::FolderEntries(home.Path("user")).isEmpty())
        << testsupport::FolderEntries(home.Path("user")).join(", ").toStdString();
  }
  // a.rcd at the scratch root would be where "a/b" escapes the user folder.
  EXPECT_FALSE(home.Exists("a.rcd"));
  d->txtFilename->clear();
  // A name with ü is accepted and saved under exactly that spelling.
  Type(d->txtFilename, QString::fromUtf8("Z\u00fcrich"));
  QTest::mouseClick(d->cmdOK, Qt::LeftButton);
  EXPECT_EQ(SaveRecordingDialog(), nullptr) << LastMessage();
  EXPECT_EQ(testsupport::FolderEntries(home.Path("user")), QStringList{QString::fromUtf8("Z\u00fcrich.rcd")});
}

// Anything at the name that is not a file is no earlier recording to replace: refused with a
// message naming it, without the replace question, and left as it stands.
TEST_F(RecordingTest, SaveRefusesWhatIsNotAFileAtTheName) {
  // A FIFO stands at the name, in lower case.
  ASSERT_EQ(::mkfifo(home.Path("user/flight.rcd").c_str(), 0644), 0);
  FillRecording(kThree);
  boxes.Script({gui::vbYes});
  MenuTraceReset_Click();
  frmSaveRec* d = SaveRecordingDialog();
  ASSERT_NE(d, nullptr);
  d->txtFilename->clear();
  // Typed in upper case: the message keeps the typed spelling in "saved as FLIGHT.rcd" but gives
  // the folder's path to the FIFO.
  QTest::keyClicks(d->txtFilename, "FLIGHT");
  boxes.shown.clear();
  boxes.Script({gui::vbYes});
  QTest::mouseClick(d->cmdOK, Qt::LeftButton);
  // Yes is scripted, but no replace question may be asked at all.
  ASSERT_EQ(boxes.shown.size(), 1u) << "no replace question";
  EXPECT_EQ(ShownBox(boxes).text,
            "The recording could not be saved as FLIGHT.rcd!\r" + home.Path("user/flight.rcd") +
                " is a FIFO, not a file");
  struct stat st {};
  // lstat shows the FIFO still standing and unchanged as a FIFO.
  ASSERT_EQ(::lstat(home.Path("user/flight.rcd").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The folder holds that one entry and nothing else was written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path("user")), {}), 1) << "nothing else written";
  EXPECT_EQ(SaveRecordingDialog(), d);
  EXPECT_EQ(RecordingCount, 3);
}

// The save dialog saves the flight it was opened for: Flight Analysis, which would empty the
// recording, is refused while it is open (whether it would start or leave a replay), and the
// dialog comes to the front. The program's end with the dialog open says the recording is lost.
TEST_F(RecordingTest, TheSaveDialogSavesTheFlightItWasOpenedFor) {
  // Day1.rcd is the only file allowed to remain at the end.
  home.Put("user/Day1.rcd", WriteRcd("day one", {kThree[2], kThree[1]}));
  // Both passes: the click would start a replay, or it would leave one.
  for (const bool replaying : {false, true}) {
    SCOPED_TRACE(replaying ? "leaving a replay" : "starting a replay");
    FillRecording(kThree);
    boxes.shown.clear();
    boxes.Script({gui::vbYes});
    MenuTraceReset_Click();
    frmSaveRec* d = SaveRecordingDialog();
    ASSERT_NE(d, nullptr);
    // The menu check and ReplayMode are set to match, so the second pass is a click that would
    // leave a running replay.
    win.checked[static_cast<int>(LiveItem::MenuReplay)] = replaying;
    ReplayMode = replaying;
    MenuReplay_Click();
    // The reset question and then the refusal; nothing about the replay or the recording changes.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(ShownBox(boxes, 1).text,
              "The recording in the Save Recording dialog has not been saved yet, and Flight Analysis would "
              "discard it. Save it or cancel that dialog first.");
    EXPECT_EQ(LoadRecordingDialog(), nullptr);
    EXPECT_EQ(win.Checked(LiveItem::MenuReplay), replaying);
    EXPECT_EQ(ReplayMode, replaying);
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(RecordingCount, 3);

    d->txtFilename->clear();
    QTest::keyClicks(d->txtFilename, "during");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(SaveRecordingDialog(), nullptr);
    // Saved without a typed description, the file equals the writer's output with an empty one.
    EXPECT_EQ(home.Get("user/during.rcd"), WriteRcd("", kThree)) << "the flight the dialog was opened for";
    EXPECT_FALSE(IsWindowLoaded("frmSaveRec"));
    QFile::remove(QString::fromStdString(home.Path("user/during.rcd")));
  }

  // The program's end unloads the loaded windows: an open save dialog says what is lost.
  FillRecording(kThree);
  boxes.shown.clear();
  boxes.Script({gui::vbYes});
  MenuTraceReset_Click();
  ASSERT_TRUE(IsWindowLoaded("frmSaveRec"));
  UnloadWindow("frmSaveRec");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(ShownBox(boxes, 1).text,
            "The recording has not been saved: Norvane ends with the Save Recording dialog still open.");
  EXPECT_EQ(ShownBox(boxes, 1).style, gui::vbExclamation);
  EXPECT_EQ(SaveRecordingDialog(), nullptr);
  EXPECT_FALSE(IsWindowLoaded("frmSaveRec"));
  // Nothing was saved: only Day1.rcd remains.
  EXPECT_EQ(testsupport::FolderEntries(home.Path("user")), QStringList{"Day1.rcd"});
}

// What replaces or grows the recording in memory while the save dialog is open (another flight's
// samples, samples the live link takes meanwhile) or leaves it as it is (the flight plan's New)
// never loses the flight: OK saves the samples the dialog was opened for, with those taken since,
// then empties the recording as always.
TEST_F(RecordingTest, TheSaveDialogKeepsItsFlightWhateverHappensToTheRecordingMeanwhile) {
  TestPlanView plan;
  // goesOn begins with the three samples the dialog was opened with and adds a fourth; the second
  // row's new flight does not begin with them.
  const std::vector<RcdSample> goesOn{kThree[0], kThree[1], kThree[2], kThree[0]};
  const struct {
    const char* name;
    std::function<void()> meanwhile;
    std::vector<RcdSample> saved;
  } rows[] = {
      {"the flight plan's New", [] { MenuNewFP_Click(); }, kThree},
      {"New, then a new flight's samples", [] { MenuNewFP_Click(); FillRecording({kThree[1], kThree[0]}); }, kThree},
      {"more samples of the same flight", [&] { FillRecording(goesOn); }, goesOn},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    FillRecording(kThree);
    boxes.Script({gui::vbYes});
    MenuTraceReset_Click();
    frmSaveRec* d = SaveRecordingDialog();
    ASSERT_NE(d, nullptr);
    // Runs after the dialog is open and before OK.
    r.meanwhile();
    d->txtFilename->clear();
    QTest::keyClicks(d->txtFilename, "during");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(SaveRecordingDialog(), nullptr) << LastMessage();
    // What OK saves is chosen by the row: kThree where the recording was replaced or kept, goesOn
    // where it grew, and in every case memory is emptied afterwards.
    EXPECT_EQ(home.Get("user/during.rcd"), WriteRcd("", r.saved));
    EXPECT_EQ(RecordingCount, 0);
    QFile::remove(QString::fromStdString(home.Path("user/during.rcd")));
  }
}

// Before nvx ends (Exit, the window's close) a flight recorded and not saved is asked about:
// Cancel keeps nvx and the recording, No ends without a file, Yes saves the flight under a name of
// its own, never over a file there, and says the name; a save that fails keeps nvx running. A
// replayed recording, or none, asks nothing. An open save dialog's flight is the one asked about,
// and the dialog then goes without a word.
TEST_F(RecordingTest, TheEndAsksAboutAFlightNotSavedAndSavesItUnderANameOfItsOwn) {
  // A fixed clock makes the generated file name known in advance.
  gui::FakeSystem system;
  gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
  system.now = rt::ToOleDate({2024, 5, 6, 14, 37, 6});
  const std::string earlier = WriteRcd("earlier", {kThree[0]});
  // A file already at the first generated name forces the save to the "-2" name and must stay
  // untouched.
  home.Put("user/flight-20240506-143706.rcd", earlier);
  const std::string kName = "user/flight-20240506-143706-2.rcd";
  const std::vector<RcdSample> goesOn{kThree[0], kThree[1], kThree[2], kThree[1]};
  // A live recording: the three samples in memory with ReplayMode off.
  const auto live = [] { FillRecording(kThree); };
  // The live link goes on sampling while the question stands (its box runs the event loop).
  struct SamplingWhileAsked : gui::MessageBoxService {
    explicit SamplingWhileAsked(gui::FakeMessageBoxes& b) : boxes(b) {}
    gui::FakeMessageBoxes& boxes;
    std::function<void()> meanwhile;
    // Runs the pending change at most once, since exchange leaves it empty, then lets the wrapped
    // boxes answer; so the recording changes between the question being put and answered.
    int Show(std::string_view text, int style, std::string_view title) override {
      if (meanwhile) std::exchange(meanwhile, nullptr)();
      return boxes.Show(text, style, title);
    }
  } asking{boxes};
  // Replaces the fixture's override for this test, wrapping the same boxes so scripting and the
  // shown list still work.
  gui::ServiceOverride<gui::MessageBoxService> askingOverride{&gui::SetMessageBoxes, &asking};
  const struct {
    const char* name;
    std::function<void()> before;
    int answer;  // 0: nothing asked
    bool ends;
    std::vector<RcdSample> saved;
    testsupport::SaveBlock block = testsupport::SaveBlock::kNone;
    // The recording as the live link leaves it while the question stands.
    std::optional<std::vector<RcdSample>> whileAsked = std::nullopt;
  } rows[] = {
      {"a live recording, Cancel", live, gui::vbCancel, false, {}},
      {"a live recording, No", live, gui::vbNo, true, {}},
      {"a live recording, Yes", live, gui::vbYes, true, kThree},
      {"a live recording of one sample, Yes", [] { FillRecording({kThree[0]}); }, gui::vbYes, true, {kThree[0]}},
      {"a live recording, a sample taken while asked, Yes", live, gui::vbYes, true, goesOn,
       testsupport::SaveBlock::kNone, goesOn},
      {"a live recording emptied while asked, Yes", live, gui::vbYes, true, kThree, testsupport::SaveBlock::kNone,
       std::vector<RcdSample>{}},
      {"Yes on a full disk", live, gui::vbYes, false, {}, testsupport::SaveBlock::kFullDisk},
      {"nothing recorded", [] {}, 0, true, {}},
      {"a replayed recording", [] { FillRecording(kThree); ReplayMode = true; }, 0, true, {}},
      {"the save dialog open, samples taken since",
       [&] {
         live();
         boxes.Script({gui::vbYes});
         MenuTraceReset_Click();
         FillRecording(goesOn);
       },
       gui::vbYes, true, goesOn},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EraseRecording();
    ReplayMode = false;
    r.before();
    // Only rows with whileAsked change the recording during the question.
    if (r.whileAsked) asking.meanwhile = [&] { FillRecording(*r.whileAsked); };
    // The end does not empty the recording, so the count afterwards is the count as the question
    // is answered: whileAsked's size where the recording changes meanwhile, otherwise the count
    // before.
    const int16_t count = r.whileAsked ? static_cast<int16_t>(r.whileAsked->size()) : RecordingCount;
    boxes.shown.clear();
    if (r.answer) boxes.Script({r.answer});
    testsupport::SaveBlocker block(r.block, home.Path(kName));
    bool ends = false;
    // MayEndWithRecording reports whether the program may end.
    block.During([&] { ends = MayEndWithRecording(); });
    EXPECT_EQ(ends, r.ends);
    if (r.answer) {
      EXPECT_EQ(ShownBox(boxes).text, "Do you want to save the recording data?");
      EXPECT_EQ(ShownBox(boxes).style, gui::vbYesNoCancel);
      EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    }
    if (!r.saved.empty()) {
      // The question and then a box naming the saved file.
      ASSERT_EQ(boxes.shown.size(), 2u);
      EXPECT_EQ(ShownBox(boxes, 1).text,
                "The recording has been saved as flight-20240506-143706-2.rcd in the user folder; Blackbox > "
                "Flight Analysis lists it.");
      // The description runs from the first sample's time to the last's; every saved row starts
      // with kThree[0], so it always begins 12:00:00.
      EXPECT_EQ(home.Get(kName), WriteRcd("Flight of UTC 12:00:00 - " + r.saved.back().time, r.saved));
    } else if (r.block != testsupport::SaveBlock::kNone) {
      // A failed save shows the question and then a message starting with the file it could not be
      // written as, and the program does not end.
      ASSERT_EQ(boxes.shown.size(), 2u);
      EXPECT_EQ(ShownBox(boxes, 1).text.rfind("The recording could not be saved as flight-20240506-143706-2.rcd!", 0),
                0u)
          << ShownBox(boxes, 1).text;
    } else {
      // Otherwise only the question, or nothing when there was nothing to ask about.
      EXPECT_EQ(boxes.shown.size(), r.answer ? 1u : 0u) << LastMessage();
    }
    block.Lift();
    if (r.saved.empty()) EXPECT_FALSE(home.Exists(kName));
    // The file at the first generated name is never overwritten.
    EXPECT_EQ(home.Get("user/flight-20240506-143706.rcd"), earlier) << "never over another file";
    EXPECT_EQ(RecordingCount, count) << "the recording stays as it was";
    EXPECT_EQ(SaveRecordingDialog(), nullptr);
    // The save dialog opened in the last row is gone, and its unloading added no message of its
    // own.
    EXPECT_FALSE(IsWindowLoaded("frmSaveRec")) << "the program's end says nothing more of it";
    QFile::remove(QString::fromStdString(home.Path(kName)));
  }
}

TEST(ReplayCeilingTest, HighestAltitudeGivesTheProfileTop) {
  const struct {
    int32_t highest, ceiling;
  } rows[] = {{9800, 10000}, {10000, 10000}, {10001, 15000}, {35000, 40000}, {0, 10000}};
  for (const auto& r : rows) EXPECT_EQ(ReplayCeiling(r.highest), r.ceiling) << r.highest;
}

TEST_F(RecordingTest, TwoSampleReplayPutsTheMarkerAtTheLeftEdge) {
  home.Put("user/two.rcd", WriteRcd("two", {kThree[0], kThree[1]}));
  ASSERT_TRUE(LoadRecord("two.rcd"));
  // ReplayStart draws the profile for the loaded file.
  ReplayStart();
  EXPECT_TRUE(win.profile);
  // 10000 is what ReplayCeiling gives for 0, which is the highest of the inner samples (none for
  // two) as the last test reckons it.
  EXPECT_EQ(win.maxVert, 10000);
  // With two samples the profile is one line from x 0 to the surface's full width.
  ASSERT_EQ(win.profileSurface.CallsOf("Line").size(), 1u) << "one line across the whole width";
  const auto line = win.profileSurface.CallsOf("Line")[0].args;
  EXPECT_FLOAT_EQ(line[0], 0);
  EXPECT_FLOAT_EQ(line[2], win.profileSurface.ScaleWidth());

  win.markers.clear();
  // ReplayStep(38) moves to the next sample; the aircraft takes its altitude and the labels its
  // time and course.
  ReplayStep(38);
  EXPECT_EQ(ReplayIndex, 1);
  EXPECT_EQ(AircraftAltitude, 9800);
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecTime)], "UTC: 12:00:05");
  EXPECT_EQ(win.labels[static_cast<int>(ReplayLabel::lblRecCourse)], "Course: 95\xB0");
  ASSERT_EQ(win.markers.size(), 1u);
  // The marker is drawn at index 0 while the replay is at index 1.
  EXPECT_EQ(win.markers[0].first, 0) << "the marker stands one sample behind";
  ReplayStep(38);
  // At the last sample a further step forward leaves the index at 1.
  EXPECT_EQ(ReplayIndex, 1) << "never past the last sample";
  win.markers.clear();
  // Two steps of 40 go back from 1 to 0, and the second leaves the index at 0 without drawing a
  // marker.
  ReplayStep(40);
  ReplayStep(40);
  EXPECT_EQ(ReplayIndex, 0);
  EXPECT_TRUE(win.markers.empty()) << "at sample 0 the marker stays";
}

// What each trace and replay command leaves behind, one row per command from a fixed start.
TEST_F(RecordingTest, TraceAndReplayCommandsLeaveTheirStateTable) {
  // The expected menu states, tracing colour, replay mode and sample count after one command.
  struct Row {
    const char* name;
    std::function<void()> act;
    bool traceChecked, traceEnabled, altChecked, altEnabled, replayChecked, replayEnabled, resetEnabled;
    int32_t tracingColor;
    bool replayMode;
    int16_t recording;
  };
  // Sets an item's check and enable state in the window before a row acts.
  auto item = [&](LiveItem i, bool checked, bool enabled) {
    win.checked[static_cast<int>(i)] = checked;
    win.enabled[static_cast<int>(i)] = enabled;
  };
  // "reset, answer No" empties the recording; "Yes" keeps the three samples and opens the save
  // dialog; starting a replay after No to the unsaved question empties it and enters ReplayMode,
  // and Cancel changes neither.
  const Row rows[] = {
      {"trace shown", [] { MenuTraceActive_Click(); }, true, true, false, true, false, false, true, 255, false, 3},
      {"trace hidden", [&] { item(LiveItem::MenuTraceActive, true, true); MenuTraceActive_Click(); },
       false, true, false, false, false, true, true, 0, false, 3},
      {"reset, answer No", [&] { boxes.Script({gui::vbNo}); MenuTraceReset_Click(); },
       true, true, false, true, false, false, false, 255, false, 0},
      {"reset, answer Yes", [&] { boxes.Script({gui::vbYes}); MenuTraceReset_Click(); },
       true, true, false, true, false, false, false, 255, false, 3},
      {"replay started, the recording not saved", [&] { boxes.Script({gui::vbNo}); MenuReplay_Click(); },
       false, false, false, true, true, true, true, 0, true, 0},
      {"replay not started: Cancel to the recording's question",
       [&] { boxes.Script({gui::vbCancel}); MenuReplay_Click(); },
       false, true, false, false, false, true, true, 0, false, 3},
      {"replay left", [&] { item(LiveItem::MenuReplay, true, true); MenuReplay_Click(); },
       false, true, false, false, false, true, true, 0, false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The fixed start: three samples, no replay, trace unchecked and enabled, altitude unchecked
    // and disabled, replay unchecked and enabled, reset enabled.
    FillRecording(kThree);
    ReplayMode = false;
    win.Reset();
    item(LiveItem::MenuTraceActive, false, true);
    item(LiveItem::menuShowAlt, false, false);
    item(LiveItem::MenuReplay, false, true);
    item(LiveItem::MenuTraceReset, false, true);
    r.act();
    EXPECT_EQ(win.Checked(LiveItem::MenuTraceActive), r.traceChecked);
    EXPECT_EQ(win.Enabled(LiveItem::MenuTraceActive), r.traceEnabled);
    EXPECT_EQ(win.Checked(LiveItem::menuShowAlt), r.altChecked);
    EXPECT_EQ(win.Enabled(LiveItem::menuShowAlt), r.altEnabled);
    EXPECT_EQ(win.Checked(LiveItem::MenuReplay), r.replayChecked);
    EXPECT_EQ(win.Enabled(LiveItem::MenuReplay), r.replayEnabled);
    EXPECT_EQ(win.Enabled(LiveItem::MenuTraceReset), r.resetEnabled);
    EXPECT_EQ(win.tracingColor, r.tracingColor);
    EXPECT_EQ(ReplayMode, r.replayMode);
    EXPECT_EQ(RecordingCount, r.recording);
    // Some rows leave a dialog open; both are unloaded so the next row starts from the same state.
    UnloadSaveRecordingDialog();
    UnloadLoadRecordingDialog();
  }
}

TEST_F(RecordingTest, LoadDialogListsDeletesAndCancels) {
  home.Put("user/a.rcd", WriteRcd("first flight", {kThree[0], kThree[1]}));
  home.Put("user/b.rcd", WriteRcd("second flight", kThree));
  // MenuReplay is checked so Cancel must be seen to uncheck it.
  win.checked[static_cast<int>(LiveItem::MenuReplay)] = true;
  ShowLoadRecordingDialog();
  frmLoadRec* d = LoadRecordingDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->flstFiles->ListCount(), 2);
  // The first file is chosen and its description shown when the dialog opens.
  EXPECT_EQ(d->strFilename, "a.rcd");
  EXPECT_EQ(d->lbldescription->text().trimmed().toStdString(), "first flight");
  boxes.Script({gui::vbOK});
  d->cmdDelete_Click();
  EXPECT_EQ(LastMessage(), "do you really want to delete a.rcd?");
  EXPECT_FALSE(home.Exists("user/a.rcd"));
  EXPECT_EQ(d->flstFiles->ListCount(), 1);
  // After the delete nothing is chosen: the description is empty.
  EXPECT_TRUE(d->lbldescription->text().isEmpty());
  d->cmdOK_Click();
  // OK with nothing chosen keeps the dialog; Cancel then closes it and unchecks MenuReplay.
  EXPECT_NE(LoadRecordingDialog(), nullptr) << "nothing chosen: the dialog stays";
  d->cmdCancel_Click();
  EXPECT_EQ(LoadRecordingDialog(), nullptr);
  EXPECT_FALSE(win.Checked(LiveItem::MenuReplay));
}

// A flight flown with the stand-in, saved, loaded and replayed with its profile.
TEST_F(RecordingTest, FlownSavedLoadedAndReplayed) {
  PeerHarness h;
  // The scenario starts at 47.0 8.0 at 1000 and climbs, so the recorded altitudes must rise above
  // the start.
  simpeer::Scenario s;
  std::string error;
  ASSERT_TRUE(simpeer::ParseScenario("start 47.0 8.0 1000 90 0\nrotate 60\ncruise 12000 300\nclimb 3000\n"
                                     "waypoint 47.0 9.5\nland 47.0 10.0 1200\n",
                                     s, error));
  simpeer::Flight flight(h.peer, s);
  // Matches the scenario's cruise speed of 300.
  CurrentAircraft.CruiseSpeed = 300;
  // Connects the live link; the test cannot go on without it.
  MenuLocal_Click();
  ASSERT_TRUE(SimConnected);
  // Sixty ticks, each advancing the flight by 10 and running the GPS timer handler that takes the
  // samples.
  for (int tick = 0; tick < 60; ++tick) {
    flight.Advance(10);
    tmGPS_Timer();
  }
  ASSERT_GE(RecordingCount, 5) << "samples every 6 qualifying ticks";
  const int16_t flown = RecordingCount;
  // The last sample is taken as the highest, and must be above the 1000 start.
  const int32_t highest = RecordingSamples[flown - 1].Altitude;
  EXPECT_GT(highest, 1000);
  std::vector<RcdSample> taken;
  // The samples taken are copied into writer rows to build the expected file bytes.
  for (int i = 0; i < flown; ++i) {
    const RecordingSample& s = RecordingSamples[i];
    taken.push_back({s.Lat, s.Lon, s.Altitude, s.HeightAgl, s.Heading, s.Pitch, s.Bank, s.Tas, RecordingTimes[i]});
  }

  // Yes to the reset question opens the save dialog with the flight in it.
  boxes.Script({gui::vbYes});
  MenuTraceReset_Click();
  ASSERT_NE(SaveRecordingDialog(), nullptr);
  SaveRecordingDialog()->txtFilename->setText("flight");
  SaveRecordingDialog()->cmdOK_Click();
  EXPECT_EQ(RecordingCount, 0);
  ASSERT_TRUE(home.Exists("user/flight.rcd"));
  // The saved file must equal the writer's bytes for exactly the samples taken.
  EXPECT_EQ(home.Get("user/flight.rcd"), WriteRcd("", taken)) << "the free record after the samples is all zeros";

  win.checked[static_cast<int>(LiveItem::MenuReplay)] = false;
  // Starting a replay ends the live link and stops the GPS timer before the load dialog opens.
  MenuReplay_Click();
  EXPECT_FALSE(SimConnected) << "a replay ends the live link";
  EXPECT_FALSE(win.gpsTimer);
  ASSERT_NE(LoadRecordingDialog(), nullptr);
  // The only file, flight.rcd, is chosen when the dialog opens.
  EXPECT_EQ(LoadRecordingDialog()->strFilename, "flight.rcd");
  LoadRecordingDialog()->cmdOK_Click();
  EXPECT_EQ(LoadRecordingDialog(), nullptr);
  EXPECT_EQ(RecordingCount, flown);
  // After OK the replay stands at sample 1, not 0.
  EXPECT_EQ(ReplayIndex, 1) << "the posted Up key shows sample 1";
  EXPECT_TRUE(win.profile);
  // The expected ceiling takes the highest altitude of samples 1 to flown − 2, leaving the first
  // and last out.
  EXPECT_EQ(win.maxVert, ReplayCeiling([&] {
              int32_t m = 0;
              for (int i = 1; i < flown - 1; ++i) m = std::max(m, RecordingSamples[i].Altitude);
              return m;
            }()));
  // Three steps more than there are samples leave the index at the last sample, and replaying adds
  // no samples.
  for (int i = 0; i < flown + 3; ++i) ReplayStep(38);
  EXPECT_EQ(ReplayIndex, flown - 1);
  EXPECT_EQ(RecordingCount, flown) << "replay steps add no samples";
  EXPECT_EQ(AircraftAltitude, RecordingSamples[flown - 1].Altitude);
}

}  // namespace
}  // namespace simlink
