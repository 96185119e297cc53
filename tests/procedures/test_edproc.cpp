// The holding pattern editor EdProc with its save and load windows, over a small hand-made world.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/plan_table.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "procedures/edproc.h"
#include "procedures/proc_file.h"
#include "procedures/proc_windows.h"
#include "tests/support/le_bytes.h"
#include "tests/support/message_boxes.h"
#include "tests/support/proc_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace nvx;

// One row for the VOR or NDB table built below.
struct Navaid {
    const char* ident;
    const char* name;
    float lat, lon, freq;
};

// Table order on purpose not alphabetical; the last VOR (index VorCount) is never listed.
const Navaid kVors[] = {{"TAU", "TAUNUS", 50.2f, 8.4f, 116.7f},
                        {"FFM", "FRANKFURT", 50.05f, 8.64f, 114.2f},
                        {"LNG", "LONGNAMEVILLE INTERNATIONAL VORTAC", 49.0f, 9.0f, 112.3f},
                        {"AAA", "NEVER LISTED", 1, 1, 1}};
// As with the VORs, the last row ZZZ is left out of the list.
const Navaid kNdbs[] = {{"CHA", "CHARLIE", 50.1f, 8.1f, 0.35f},
                        {"BOT", "BRAVO", 50.3f, 8.3f, 0.4f},
                        {"ZZZ", "NOT LISTED", 0, 0, 0}};

// Table bound and count are both n - 1, the index of the last row, which the editor does not list.
template <class T> void FillNavaids(T& table, int32_t& count, const Navaid* rows, size_t n) {
    table.redim(static_cast<long long>(n) - 1);
    for (size_t i = 0; i < n; ++i) {
        table[i].Ident = rows[i].ident;
        table[i].Name = rows[i].name;
        table[i].Latitude = rows[i].lat;
        table[i].Longitude = rows[i].lon;
        table[i].Frequency = rows[i].freq;
    }
    count = static_cast<int32_t>(n) - 1;
}

// Files a plan from kind/ident pairs; each name is the ident plus " POINT" and latitudes rise by
// 0.1 from 50.
void SetPlan(std::vector<std::pair<const char*, const char*>> points) {
    for (size_t i = 0; i < points.size(); ++i) {
        PlanWaypoint w;
        w.Kind = points[i].first;
        w.Ident = points[i].second;
        w.Name = std::string(points[i].second) + " POINT";
        w.Latitude = 50 + 0.1f * static_cast<float>(i);
        w.Longitude = 8;
        PlanWaypoints[static_cast<long long>(i)] = w;
    }
    PlanLastIndex = static_cast<int16_t>(points.size() - 1);
    // A filed plan is what makes the editor offer route waypoints instead of navaids.
    FlightPlanFiled = true;
}

class EdProcTest : public ::testing::Test {
  protected:
    // Every test runs in a scratch application folder, with NvxMap registered as loaded and the
    // navaid tables filled, but no intersections and no plan.
    void SetUp() override {
        ASSERT_TRUE(dir.Valid());
        rt::SetAppPathForTesting(dir.Root());
        WindowLoaded("NvxMap", [] { WindowUnloaded("NvxMap"); });
        FillNavaids(VorTable, VorCount, kVors, std::size(kVors));
        FillNavaids(NdbTable, NdbCount, kNdbs, std::size(kNdbs));
        IntersectionCount = 0;
        FlightPlanFiled = false;
        PlanLastIndex = 0;
        CurrentAircraft.ApproachSpeed = 120;
        ShowHoldingPattern = false;
        ProcRefCode.clear();
        ProcRefName.clear();
        menuChecks = 0;
        // Counts menu refreshes, so placing a pattern can be checked to refresh it once.
        CheckMenuDisplayProc = [this] { ++menuChecks; };
    }
    void TearDown() override {
        // The editor is unloaded after each test, so the next one opens a fresh window that reads
        // the globals again.
        UnloadEdProc();
        ForgetWindow("NvxMap");
        CheckMenuDisplayProc = nullptr;
        rt::SetAppPathForTesting("");
    }
    std::vector<std::string> ListTexts(const gui::ListBox& l) const {
        std::vector<std::string> out;
        for (int i = 0; i < l.ListCount(); ++i)
            out.push_back(l.List(i));
        return out;
    }
    std::string Text(const QLabel* l) const { return rt::FromUnicode(l->text()); }

    ScratchFolder dir;
    gui::FakeMessageBoxes boxes;
    // Message boxes and system calls go to fakes for the fixture's lifetime; Script sets the
    // answers in order.
    gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
    gui::FakeSystem sys;
    gui::ServiceOverride<gui::SystemService> sysOverride{&gui::SetSystem, &sys};
    int menuChecks = 0;
};

TEST_F(EdProcTest, OpeningWithoutPlanListsVorsAndTakesTheFirst) {
    EdProc& ed = EdProcWindow();
    EXPECT_TRUE(ed.optType[kRefVor]->isChecked());
    EXPECT_TRUE(ed.optType[kRefNdb]->isEnabled());
    EXPECT_FALSE(ed.optType[kRefInt]->isEnabled()); // no intersections loaded
    EXPECT_FALSE(ed.optType[kRefRoute]->isEnabled());
    EXPECT_FALSE(ed.ButtonADD->isEnabled());
    EXPECT_TRUE(ed.ButtonPlace->isEnabled());
    // The table order is TAU FFM LNG, but the list is sorted by ident and the first entry, FFM,
    // becomes the reference.
    EXPECT_EQ(ListTexts(*ed.VORList),
              (std::vector<std::string>{"FFM\tFRANKFURT", "LNG\tLONGNAMEVILLE INTERNATIONAL VORTAC",
                                        "TAU\tTAUNUS"}));
    EXPECT_EQ(ProcRefCode, "FFM");
    EXPECT_EQ(ProcRefFreq, 114.2f);
    EXPECT_EQ(ProcRefPoint, 1);
    EXPECT_FALSE(ProcSaved);
    EXPECT_EQ(ed.updnHeading->Value(), 90);
    EXPECT_EQ(ed.updnTime->Value(), 4);
    EXPECT_EQ(ed.updnRadial->Value(), 270);
    EXPECT_EQ(ed.updnVORDist->Value(), 0);
    EXPECT_EQ(ed.updnSpeed->Value(), 180);
    // 180 kt for 4 minutes is 180 × 4 / 60 = 12.0 NM.
    EXPECT_EQ(Text(ed.DistanceBox), "12.0");
    // Distance 0: the pattern sits on the reference.
    EXPECT_EQ(ProcLat, 50.05f);
    EXPECT_EQ(ProcLon, 8.64f);
    EXPECT_EQ(Text(ed.VORLatLon).rfind("VOR: ", 0), 0u);

    // Switching to NDB relists that table, sorted, and again takes the first entry.
    ed.optType_Click(kRefNdb);
    EXPECT_EQ(ListTexts(*ed.VORList), (std::vector<std::string>{"BOT\tBRAVO", "CHA\tCHARLIE"}));
    EXPECT_EQ(ProcRefCode, "BOT");
}

TEST_F(EdProcTest, DefaultSpeedFromTheApproachSpeed) {
    // The rows agree with one and a half times the approach speed, cut down to tens and capped at
    // 250: 133 × 1.5 = 199.5 gives 190, and 174 × 1.5 = 261 gives 250.
    const struct { int approach, speed; } rows[] = {{120, 180}, {133, 190}, {174, 250}, {300, 250}};
    for (const auto& r : rows) {
        CurrentAircraft.ApproachSpeed = r.approach;
        EXPECT_EQ(EdProcWindow().updnSpeed->Value(), r.speed) << r.approach;
        // The window is reloaded, since the default is set when it opens.
        UnloadEdProc();
    }
}

TEST_F(EdProcTest, CircuitDistanceFollowsSpeedAndTime) {
    EdProc& ed = EdProcWindow();
    ed.updnSpeed->SetValue(40);
    ed.updnTime->SetValue(2);
    // 40 kt for 2 minutes is 1.33 NM, shown with one decimal.
    EXPECT_EQ(Text(ed.DistanceBox), "1.3");
    ed.updnSpeed->SetValue(300);
    ed.updnTime->SetValue(20);
    // 300 kt for 20 minutes is 100 NM.
    EXPECT_EQ(Text(ed.DistanceBox), "100.0");
    EXPECT_EQ(ProcCircuitDistance, 100.0f);
}

TEST_F(EdProcTest, FiledPlanOffersOnlyItsEnrouteWaypoints) {
    // The two AP ends are not offered; the three points between are listed sorted by ident.
    SetPlan({{"AP", "EDDF"}, {"VOR", "TAU"}, {"Int", "ALPHA"}, {"NDB", "CHA"}, {"AP", "EDDM"}});
    EdProc& ed = EdProcWindow();
    EXPECT_TRUE(ed.optType[kRefRoute]->isChecked());
    for (int k : {kRefVor, kRefNdb, kRefInt})
        EXPECT_FALSE(ed.optType[k]->isEnabled()) << k;
    EXPECT_TRUE(ed.ButtonADD->isEnabled());
    EXPECT_FALSE(ed.ButtonPlace->isEnabled());
    EXPECT_EQ(ListTexts(*ed.VORList),
              (std::vector<std::string>{"ALPHA\tALPHA POINT", "CHA\tCHA POINT", "TAU\tTAU POINT"}));
    EXPECT_EQ(ProcRefCode, "ALPHA");
    // ALPHA stands at plan index 2, and the preview takes its kind from there.
    EXPECT_EQ(ProcWaypointIndex, 2);
    EXPECT_EQ(ed.Preview.RefWaypointKind, "Int");
    EXPECT_EQ(Text(ed.VORLatLon).rfind("WP:  ", 0), 0u);
    UnloadEdProc();

    // Departure and destination only: nothing to choose, the reference stays.
    SetPlan({{"AP", "EDDF"}, {"AP", "EDDM"}});
    EdProc& again = EdProcWindow();
    EXPECT_EQ(again.VORList->ListCount(), 0);
    EXPECT_EQ(ProcRefCode, "ALPHA");
}

TEST_F(EdProcTest, SearchTextSelectsByPrefixInCapitals) {
    EdProc& ed = EdProcWindow();
    // Lowercase input is matched in capitals against the start of the idents.
    ed.VorText->setText("t");
    EXPECT_EQ(ProcRefCode, "TAU");
    ed.VorText->setText("tx"); // nothing matches: the selection stays
    EXPECT_EQ(ProcRefCode, "TAU");
    ed.VorText->setText("");
    EXPECT_EQ(ProcRefCode, "FFM");
}

TEST_F(EdProcTest, RadialMovesThePositionButNotTheReferenceLabel) {
    EdProc& ed = EdProcWindow();
    const std::string refLabel = Text(ed.VORLatLon);
    const std::string procLabel = Text(ed.ProcLatLon);
    ed.updnVORDist->SetValue(6);
    ed.updnRadial->SetValue(180);
    // 6 NM on radial 180 moves the point 0.1° south: 50.05 - 0.1 = 49.95.
    EXPECT_FLOAT_EQ(ProcLat, 49.95f);
    EXPECT_EQ(Text(ed.VORLatLon), refLabel);
    EXPECT_NE(Text(ed.ProcLatLon), procLabel);
}

TEST_F(EdProcTest, PlacingAnUnsavedPatternAsksFirst) {
    EdProc& ed = EdProcWindow();
    // Button index 1 gives reference point 2.
    ed.Refpoint_Click(1);
    EXPECT_EQ(ProcRefPoint, 2);
    boxes.Script({gui::vbCancel});
    ed.ButtonPlace_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "Are sure you don't want to save procedure?");
    EXPECT_EQ(ShownBox(boxes).style, gui::vbOKCancel + gui::vbExclamation);
    EXPECT_FALSE(ShowHoldingPattern);
    // Cancel leaves the pattern hidden and the editor open.
    ASSERT_EQ(EdProcIfLoaded(), &ed);

    boxes.Script({gui::vbOK});
    ed.ButtonPlace_Click();
    EXPECT_TRUE(ShowHoldingPattern);
    EXPECT_EQ(menuChecks, 1);
    // OK shows the pattern, refreshes the menu once and closes the editor.
    EXPECT_EQ(EdProcIfLoaded(), nullptr);
    // With distance 0 the first pattern point lies on the reference.
    EXPECT_EQ(ProcPoints[1].Lat, 50.05f);
    EXPECT_NE(ProcPoints[7].Lat, 0.0f); // the racetrack was built
}

TEST_F(EdProcTest, SaveAppendsRecordsAndPlacingAfterASaveDoesNotAsk) {
    EdProc& ed = EdProcWindow();
    ed.MenuSave_Click();
    ProcSave* save = ProcSaveIfLoaded();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(rt::FromUnicode(save->ProcNameBox->text()), "unspecified");
    save->ButtonOK_Click();
    EXPECT_TRUE(ProcSaved);
    EXPECT_EQ(ProcSaveIfLoaded(), nullptr);
    // The user folder did not exist: it is made, and one record is 105 bytes in all.
    const std::string one = dir.Get("user/proc.nvx");
    // 105 bytes are a 2-byte record count and one 103-byte record. The name sits padded to 40
    // characters at offset 2, the ident padded to 5 at offset 70 and the frequency as a float at 2
    // + 93.
    ASSERT_EQ(one.size(), 105u);
    EXPECT_EQ(testsupport::GetU16(one, 0), 1);
    EXPECT_EQ(one.substr(2, 40), std::string("unspecified") + std::string(29, ' '));
    EXPECT_EQ(one.substr(70, 5), "FFM  ");
    EXPECT_EQ(testsupport::GetF32(one, 2 + 93), 114.2f);

    ed.MenuSave_Click();
    ProcSaveIfLoaded()->ProcNameBox->setText("Second");
    // The handler is called after typing, as leaving the box would.
    ProcSaveIfLoaded()->ProcNameBox_LostFocus();
    ProcSaveIfLoaded()->ButtonOK_Click();
    const auto records = ReadProcFile(ProcFilePath());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Name.str(), "Second");

    // After a save the placing asks nothing.
    ed.ButtonPlace_Click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(ShowHoldingPattern);
}

TEST_F(EdProcTest, AFailedSaveIsReportedAndNothingIsMarkedSaved) {
    // A file named "user" stands where the folder must be made, so writing fails.
    dir.Put("user", "a file where the folder should be");
    EdProcWindow().MenuSave_Click();
    ProcSaveIfLoaded()->ButtonOK_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text.rfind("The procedure file could not be written!", 0), 0u);
    EXPECT_EQ(ShownBox(boxes).style, gui::vbCritical);
    EXPECT_FALSE(ProcSaved);
    // The save window stays open after the failure.
    EXPECT_NE(ProcSaveIfLoaded(), nullptr);
}

// Name, reference ident and reference name of one stored record.
struct Stored {
    const char* name;
    const char* ident;
    const char* refName;
};

class ProcLoadTest : public EdProcTest {
  protected:
    // Writes records whose values differ from the editor defaults, so a load is visible. count
    // goes to the writer as the record count; EmptyAndDamagedFiles passes 4 for a single record.
    void Store(std::vector<Stored> rows, int count = testsupport::kCountOfRecords) {
        std::vector<testsupport::ProcFixture> out;
        for (const Stored& s : rows) {
            testsupport::ProcFixture f;
            f.name = s.name;
            f.refIdent = s.ident;
            f.refName = s.refName;
            f.speed = 220;
            f.time = 6;
            f.circuitNm = 22;
            f.heading = 45;
            f.radial = 120;
            f.distanceNm = 7;
            f.refPoint = 4;
            out.push_back(f);
        }
        dir.Put("user/proc.nvx", testsupport::ProcFileBytes(out, count));
    }
};

TEST_F(ProcLoadTest, DeletingTwoOfFiveAndCancellingRewritesThree) {
    Store({{"A", "FFM", "FRANKFURT"},
           {"B", "FFM", "FRANKFURT"},
           {"C", "FFM", "FRANKFURT"},
           {"D", "FFM", "FRANKFURT"},
           {"E", "FFM", "FRANKFURT"}});
    EdProcWindow().MenuOpen_Click();
    ProcLoad* load = ProcLoadIfLoaded();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->ProcList->ListCount(), 5);
    boxes.Script({gui::vbYes, gui::vbNo, gui::vbYes});
    // Index 1 is B; after it goes, A at index 0 is selected and answered No. Index 2 of A C D E is
    // then D.
    load->ProcList->SetListIndex(1);
    load->ButtonDelete_Click(); // B
    EXPECT_EQ(ShownBox(boxes, -1).text, "Are you sure you want to delete B");
    load->ButtonDelete_Click(); // A is selected now; answered No
    load->ProcList->SetListIndex(2);
    load->ButtonDelete_Click(); // D
    EXPECT_EQ(load->RemainingCount, 3);
    // Nothing is written before the window closes.
    EXPECT_EQ(ReadProcFile(ProcFilePath()).size(), 5u);
    load->ButtonCancel_Click();
    const auto left = ReadProcFile(ProcFilePath());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].Name.str(), "A");
    EXPECT_EQ(left[1].Name.str(), "C");
    EXPECT_EQ(left[2].Name.str(), "E");
    // Closing rewrites the three kept records: 2 + 3 × 103 bytes.
    EXPECT_EQ(dir.Get("user/proc.nvx").size(), 2u + 3 * 103);
}

TEST_F(ProcLoadTest, ARecordNamedHashesIsDroppedAndNotCounted) {
    Store({{"###", "FFM", "FRANKFURT"}, {"B", "FFM", "FRANKFURT"}, {"C", "FFM", "FRANKFURT"}});
    EdProcWindow().MenuOpen_Click();
    boxes.Script({gui::vbYes});
    // Index 2 is C, so "###" holds row 0. The rewrite on unload leaves it out and keeps B alone: a
    // count of 1 and 2 + 103 bytes.
    ProcLoadIfLoaded()->ProcList->SetListIndex(2);
    ProcLoadIfLoaded()->ButtonDelete_Click();
    UnloadProcLoad();
    const std::string bytes = dir.Get("user/proc.nvx");
    EXPECT_EQ(testsupport::GetU16(bytes, 0), 1);
    EXPECT_EQ(bytes.size(), 105u);
    EXPECT_EQ(ReadProcFile(ProcFilePath())[0].Name.str(), "B");
}

TEST_F(ProcLoadTest, LoadingRestoresTheEditorAndRefusesUnknownReferences) {
    Store({{"To NDB", "CHA", "CHARLIE"},
           {"Long VOR", "LNG", "LONGNAMEVILLE INTERNATIONAL VORTAC"},
           {"Frankfurt", "FFM", "FRANKFURT"}});
    EdProc& ed = EdProcWindow();
    ed.MenuOpen_Click();
    ProcLoad* load = ProcLoadIfLoaded();
    EXPECT_EQ(rt::FromUnicode(load->VorCodeLabel->text()), "CHA");
    // The first record, on CHA, is refused; the load window stays open and the editor keeps its
    // values.
    load->ButtonOK_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "Reference navaid is not in database!");
    EXPECT_EQ(ShownBox(boxes).style, gui::vbCritical);
    EXPECT_EQ(ProcLoadIfLoaded(), load);
    EXPECT_EQ(ed.updnSpeed->Value(), 180);

    // The name was stored cut to 20 characters; the VOR still matches.
    load->ProcList->SetListIndex(1);
    load->ButtonOK_Click();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ProcLoadIfLoaded(), nullptr);
    EXPECT_EQ(ed.updnSpeed->Value(), 220);
    EXPECT_EQ(ed.updnTime->Value(), 6);
    EXPECT_EQ(ed.updnHeading->Value(), 45);
    EXPECT_EQ(ed.updnRadial->Value(), 120);
    EXPECT_EQ(ed.updnVORDist->Value(), 7);
    EXPECT_EQ(ProcRefPoint, 4);
    // Reference point 4 marks its button, index 3, in red.
    EXPECT_EQ(ed.Refpoint[3]->styleSheet(), "color: #ff0000;");
    // The list entry of the VOR is chosen again, so the reference comes from the table.
    EXPECT_EQ(rt::FromUnicode(ed.VORList->currentItem()->text()).substr(0, 3), "LNG");
    EXPECT_EQ(ProcRefName, "LONGNAMEVILLE INTERNATIONAL VORTAC");
    EXPECT_EQ(ProcRefLat, 49.0f);
}

TEST_F(ProcLoadTest, EmptyAndDamagedFiles) {
    // A count of zero gives the message, and the list holds one entry.
    dir.Put("user/proc.nvx", std::string("\0\0", 2));
    EdProcWindow().MenuOpen_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "No Procedure available!");
    EXPECT_EQ(ProcLoadIfLoaded()->ProcList->ListCount(), 1);
    UnloadProcLoad();

    // A count of 4 over one record makes a file the reader rejects.
    Store({{"A", "FFM", "FRANKFURT"}}, 4);
    const std::string damaged = dir.Get("user/proc.nvx");
    EdProcWindow().MenuOpen_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "The procedure file is damaged and cannot be read!");
    EXPECT_EQ(ProcLoadIfLoaded()->ProcList->ListCount(), 0);
    ProcLoadIfLoaded()->ButtonOK_Click(); // nothing to load
    UnloadProcLoad();
    // Saving does not append to what it cannot read.
    EdProcWindow().MenuSave_Click();
    ProcSaveIfLoaded()->ButtonOK_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "The procedure file is damaged and cannot be read!");
    EXPECT_FALSE(ProcSaved);
    EXPECT_EQ(dir.Get("user/proc.nvx"), damaged);
}

} // namespace
