// Saves of the user's work that fail as they do in the field (a read-only folder, a full file
// system, a folder at the file's name), made through the real windows: the user waypoint window,
// an AutoLog landing, nvx.ini at nvx's end and the logbook window. Each says so once, naming the
// file (never a temporary one) and the system's reason; the old file stays whole; the work stays
// in nvx and is written on a retry once the cause is gone.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/load_airport_details.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/state/user_wp_file_state.h"
#include "mapwindow/nvxmap.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "settings/frmuser.h"
#include "settings/logbook.h"
#include "settings/logbook_window.h"
#include "settings/settings_hooks.h"
#include "settings/user_wp_file.h"
#include "simlink/flight_progress.h"
#include "simlink/live_link.h"
#include "simlink/progress_hooks.h"
#include "simlink/sim_values.h"
#include "tests/support/logbook_writer.h"
#include "tests/support/message_boxes.h"
#include "tests/support/nav_writers.h"
#include "tests/support/save_blockers.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace nvx;
using testsupport::kSaveBlocks;
using testsupport::SaveBlocker;
using testsupport::SaveBlockRow;

// Message boxes whose answer a test may give while the box is up (as the user would after freeing
// space). An unanswered Retry/Cancel box answers Cancel: a test never waits for ever.
class AnsweringBoxes : public gui::FakeMessageBoxes {
  public:
    std::function<int(const Shown&)> answer; // 0: the scripted or default answer
    int Show(std::string_view text, int style, std::string_view title) override {
        const int scripted = FakeMessageBoxes::Show(text, style, title);
        if (answer && !answering_) {
            answering_ = true;
            const int a = answer(shown.back());
            answering_ = false;
            if (a != 0) return a;
        }
        return (style & 0x0F) == gui::vbRetryCancel && scripted == gui::vbRetry ? gui::vbCancel : scripted;
    }

  private:
    bool answering_ = false;
};

const testsupport::UserWaypointFileRecord kOld{"OLD1", "Old one", 47, 8, 0};

class FailingSaves : public ::testing::Test {
  protected:
    void SetUp() override { StartNvx(); }
    void TearDown() override { EndNvx(); }

    // nvx on a program folder of its own: the map window with its hooks, one user waypoint.
    void StartNvx() {
        EndNvx();
        folder = std::make_unique<ScratchFolder>();
        ScratchFolder& dir = *folder;
        ASSERT_TRUE(dir.Valid());
        rt::SetAppPathForTesting(dir.Root());
        dir.MakeFolder("database");
        dir.MakeFolder("user");
        ZoomLevel = 8;
        DirectMapStart = 0;
        MouseZoomMode = 0;
        SimConnected = false;
        FlightPlanFiled = false;
        Put("database/userwp.udb", testsupport::UserWaypointFile({kOld}));
        LoadUserWaypoints();
        InstallSettingsHooks();
        simlink::InstallProgressHooks();
        map = &MapWindow();
        boxes.shown.clear();
    }
    void EndNvx() {
        if (!folder) return;
        boxes.answer = nullptr;
        if (MapIfLoaded()) {
            EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded);
        }
        // The last of them to go ends the program (nvx's end already ran).
        try {
            UnloadFrmUser();
            UnloadLogbookWindow();
        } catch (const gui::ProgramEnded&) {
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FlightPlanFiled = false;
        PlanLastIndex = 0;
        rt::SetAppPathForTesting("");
        folder.reset();
    }

    std::string Host(const std::string& relative) const { return folder->Path(relative); }
    std::string Get(const std::string& relative) const { return folder->Get(relative); }
    void Put(const std::string& relative, const std::string& bytes) const { folder->Put(relative, bytes); }
    // The one message of a failed save: the file and the system's reason, no temporary name.
    void ExpectTold(const std::string& text, const std::string& file, int err) const {
        EXPECT_NE(text.find(file + ": " + rt::SystemReason(err)), std::string::npos) << text;
        EXPECT_EQ(text.find(".tmp"), std::string::npos) << text;
        EXPECT_EQ(text.find("TMP"), std::string::npos) << text;
    }

    // --- the user waypoint window ---
    frmUser* OpenUserWindow() {
        map->MenuEditUser->trigger();
        return UserWindowIfLoaded();
    }
    void AddWaypoint(frmUser* w, const char* ident, const char* name) {
        QTest::keyClicks(w->txtICAO, ident);
        QTest::keyClicks(w->txtName, name);
        QTest::keyClicks(w->txtLatDeg, "47");
        QTest::keyClicks(w->txtLonDeg, "9");
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    }
    static std::vector<std::string> Listed(const frmUser* w) {
        std::vector<std::string> out;
        for (int i = 0; i < w->lstWP->ListCount(); ++i)
            out.push_back(w->lstWP->List(i));
        return out;
    }

    // --- a flight along a filed plan, AutoLog armed on the map window ---
    void FilePlan() {
        AirportTable.redim(1);
        AirportTable[0].Ident = "LSZH";
        AirportTable[1].Ident = "LSGG";
        AirportCount = 1;
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        const float lon[] = {8.5f, 6.1f};
        for (int i = 0; i < 2; ++i) {
            PlanWaypoint p;
            p.Kind = "Airport";
            p.Ident = AirportTable[i].Ident.str();
            p.Latitude = 47;
            p.Longitude = lon[i];
            p.LegTime = 30;
            p.LegCourse = 270;
            PlanWaypoints[i] = p;
        }
        PlanLastIndex = 1;
        FlightPlanFiled = true;
        plan.grid.SetCols(11);
        plan.grid.SetRows(PlanLastIndex + 2);
        plan.grid.SetWidth(9100);
        simlink::GpsPage = 0;
        ProcWaypointIndex = -1;
        DirectToMode = false;
    }
    // Take-off at `minute` UTC, then the tick on the ground 40 minutes later, which lands.
    void TakeOff(float minute) {
        simlink::flight::ResetFlightProgress();
        ActiveWaypointIndex = 1;
        simlink::flight::Progress = {};
        AircraftLat = 47;
        AircraftLon = 8.4f;
        AircraftAltitude = 5000;
        AircraftAgl = 3000;
        AircraftTas = AircraftGroundSpeed = 200;
        FuelTotal = 400;
        simlink::Airborne = true;
        SimUtcMinutes = minute;
        simlink::flight::UpdateFlightProgress();
        ASSERT_TRUE(simlink::flight::FlightInProgress);
        simlink::Airborne = false;
        AircraftAgl = 0;
        SimUtcMinutes = minute + 40;
    }
    static void Tick() { simlink::flight::UpdateFlightProgress(); }

    std::unique_ptr<ScratchFolder> folder;
    AnsweringBoxes boxes;
    gui::FakeSystem system;
    gui::ServiceOverride<gui::MessageBoxService> boxesOverride{&gui::SetMessageBoxes, &boxes};
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
    TestPlanView plan;
    NvxMap* map = nullptr;
};

TEST_F(FailingSaves, UserWaypointWindowKeepsTheWaypointsAndNvxSavesThemAtItsEnd) {
    for (const SaveBlockRow& r : kSaveBlocks) {
        SCOPED_TRACE(r.name);
        if (&r != &kSaveBlocks[0]) StartNvx();
        const std::string old = Get("database/userwp.udb");
        frmUser* w = OpenUserWindow();
        ASSERT_NE(w, nullptr);
        AddWaypoint(w, "NEW1", "New point");
        EXPECT_EQ(ShownBox(boxes, -1).text, "NEW1 has been added");
        boxes.shown.clear();

        SaveBlocker block(r.block, Host("database/userwp.udb"));
        block.During([&] { QTest::mouseClick(w->cmdCancel, Qt::LeftButton); });
        EXPECT_EQ(UserWindowIfLoaded(), nullptr) << "the window closes";
        ASSERT_EQ(boxes.shown.size(), 1u);
        ExpectTold(ShownBox(boxes).text, Host("database/userwp.udb"), r.err);
        EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
        block.Lift();
        EXPECT_EQ(Get("database/userwp.udb"), old);
        EXPECT_FALSE(folder->Exists("database/TMPUserWP.udb"));

        // Still in nvx: opened again, the window lists it.
        w = OpenUserWindow();
        EXPECT_EQ(Listed(w), (std::vector<std::string>{"OLD1  Old one", "NEW1  New point"}));
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        ASSERT_EQ(boxes.shown.size(), 1u) << "saved without a word once the cause is gone";
        const std::string saved = Get("database/userwp.udb");
        ASSERT_EQ(saved.size(), 9u + 2 * 62);
        EXPECT_EQ(saved.substr(9 + 62, 10), "NEW1      ");
    }
}

// Not even opened again: nvx's end writes what the window could not.
TEST_F(FailingSaves, UserWaypointsAFailedSaveLeftAreWrittenAtNvxsEnd) {
    frmUser* w = OpenUserWindow();
    AddWaypoint(w, "END1", "At the end");
    {
        SaveBlocker block(testsupport::SaveBlock::kFullDisk, Host("database/userwp.udb"));
        block.During([&] { QTest::mouseClick(w->cmdCancel, Qt::LeftButton); });
    }
    EXPECT_TRUE(UserWaypointSaveFailed());
    boxes.shown.clear();
    EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Get("database/userwp.udb").substr(9 + 62, 10), "END1      ");
    EXPECT_FALSE(UserWaypointSaveFailed());
}

// A file nvx could not read at start-up may hold waypoints it never saw: the window's save leaves
// it as it is and says why, and once it can be read its waypoints and the new one are both kept.
TEST_F(FailingSaves, UserWaypointFileUnreadableAtStartIsNotReplaced) {
    const std::string file = Host("database/userwp.udb");
    const std::string old = Get("database/userwp.udb");
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    // Root reads any file: nvx runs as an ordinary user who may write the folder.
    ::chmod(folder->Root().c_str(), 0755);
    ::chmod(Host("database").c_str(), 0777);
    {
        const testsupport::OrdinaryUser user;
        LoadUserWaypoints();
        ASSERT_TRUE(UserWaypointFileUnreadable());
        frmUser* w = OpenUserWindow();
        AddWaypoint(w, "NEW1", "New point");
        boxes.shown.clear();
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    ExpectTold(ShownBox(boxes).text, file, EACCES);
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(Get("database/userwp.udb"), old);
    EXPECT_TRUE(UserWaypointSaveFailed());

    // Readable again: nvx's end keeps the file's waypoint beside the new one.
    EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded);
    const std::string saved = Get("database/userwp.udb");
    ASSERT_EQ(saved.size(), 9u + 2 * 62);
    EXPECT_EQ(saved.substr(9, 10) + saved.substr(9 + 62, 10), "NEW1      OLD1      ");
}

TEST_F(FailingSaves, AutoLogKeepsTheLandedFlightArmedAndLogsItWithTheNext) {
    for (const SaveBlockRow& r : kSaveBlocks) {
        SCOPED_TRACE(r.name);
        if (&r != &kSaveBlocks[0]) StartNvx();
        testsupport::LogbookFixture earlier;
        earlier.departure = "EDDF";
        const std::string old = testsupport::LogbookFileBytes({earlier});
        Put("user/Logbook.nvx", old);
        FilePlan();
        QTest::mouseClick(map->cmdLogBook, Qt::LeftButton);
        ASSERT_TRUE(map->menuAutolog->isChecked());

        TakeOff(600);
        SaveBlocker block(r.block, Host("user/Logbook.nvx"));
        // The live tick goes on while the message is up: it must not say it again.
        boxes.answer = [](const gui::FakeMessageBoxes::Shown&) {
            Tick();
            Tick();
            return 0;
        };
        block.During([] { Tick(); });
        boxes.answer = nullptr;
        ASSERT_EQ(boxes.shown.size(), 1u);
        ExpectTold(ShownBox(boxes).text, Host("user/Logbook.nvx"), r.err);
        EXPECT_NE(ShownBox(boxes).text.find("AutoLog stays on"), std::string::npos);
        EXPECT_TRUE(map->menuAutolog->isChecked()) << "still armed";
        ASSERT_EQ(UnloggedFlights().size(), 1u);
        EXPECT_EQ(UnloggedFlights()[0].TakeoffMinute, 600);
        block.Lift();
        EXPECT_EQ(Get("user/Logbook.nvx"), old);

        // The next flight's landing writes both.
        TakeOff(800);
        Tick();
        EXPECT_EQ(boxes.shown.size(), 1u);
        const std::vector<LogbookEntry> logged = ReadLogbook(Get("user/Logbook.nvx"));
        ASSERT_EQ(logged.size(), 3u);
        EXPECT_EQ(logged[0].Departure.str(), "EDDF");
        EXPECT_EQ(logged[1].TakeoffMinute, 600);
        EXPECT_EQ(logged[1].Departure.str(), "LSZH");
        EXPECT_EQ(logged[2].TakeoffMinute, 800);
        EXPECT_TRUE(UnloggedFlights().empty());
        EXPECT_FALSE(map->menuAutolog->isChecked()) << "disarmed once logged";
    }
}

// No logbook yet and none can be made: the logbook menu says the flight is kept, not only that
// the logbook is empty.
TEST_F(FailingSaves, AnEmptyLogbookSaysWhatAutoLogKeeps) {
    FilePlan();
    QTest::mouseClick(map->cmdLogBook, Qt::LeftButton);
    TakeOff(600);
    {
        SaveBlocker block(testsupport::SaveBlock::kFolderAtName, Host("user/Logbook.nvx"));
        block.During([] { Tick(); });
        ASSERT_EQ(UnloggedFlights().size(), 1u);
        boxes.shown.clear();
        map->menuShowLogbook->trigger();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(ShownBox(boxes).text, "Logbook is still empty!\rAutoLog keeps a flight it could not write "
                                        "yet; it goes into the logbook with its next entry or when Norvane ends.");
    }
    EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded);
    EXPECT_EQ(ReadLogbook(Get("user/Logbook.nvx")).size(), 1u) << "written at nvx's end";
}

// What Retry asks the user to do, by the reason the failure ends with: only what removes it.
std::string RetryAdvice(int err) {
    switch (err) {
    case EFBIG:
        return "you raise the limit on the size of the files it may write";
    case ENOSPC:
    case EDQUOT:
        return "you free space on the disk";
    case EACCES:
    case EPERM:
    case EROFS:
        return "you make the folder writable";
    case EISDIR:
        return "you move away the folder that stands at the file's name";
    default:
        return "you free space on the disk or make the folder writable";
    }
}

void ExpectAdvice(const std::string& text, int err) {
    EXPECT_NE(text.find("\r\rRetry: Norvane stays open while " + RetryAdvice(err) + ", then saves again.\r"),
              std::string::npos)
        << text;
    if (err == EFBIG) {
        EXPECT_EQ(text.find("free space"), std::string::npos) << "a full disk is not the cause: " << text;
        EXPECT_EQ(text.find("writable"), std::string::npos) << "the folder is not the cause: " << text;
    }
}

// The advice follows the reason as every caller passes it (what failed, CR, "file: reason"),
// also for the causes the save blockers cannot lay: a full disk, a quota, a read-only file system,
// an I/O error.
TEST(RetryAdvice, FollowsTheReasonTheFailureEndsWith) {
    AnsweringBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> use(&gui::SetMessageBoxes, &boxes);
    for (const int err : {EFBIG, ENOSPC, EDQUOT, EROFS, EACCES, EISDIR, EIO}) {
        SCOPED_TRACE(rt::SystemReason(err));
        boxes.shown.clear();
        EXPECT_FALSE(RetrySaveAtProgramEnd(
            "The logbook could not be written!\r/home/pilot/nvx/user/Logbook.nvx: " + rt::SystemReason(err),
            "the flights AutoLog kept"));
        ASSERT_EQ(boxes.shown.size(), 1u);
        ExpectAdvice(ShownBox(boxes).text, err);
        EXPECT_NE(
            ShownBox(boxes).text.find("\rCancel: Norvane ends without saving the flights AutoLog kept."),
            std::string::npos);
    }
}

TEST_F(FailingSaves, NvxIniAtTheEndLetsTheUserRemoveTheCauseAndRetry) {
    for (const SaveBlockRow& r : kSaveBlocks) {
        SCOPED_TRACE(r.name);
        if (&r != &kSaveBlocks[0]) StartNvx();
        const std::string old = "SCALE=8\r\nFUEL=0\r\n";
        Put("nvx.ini", old);
        FuelUnit = 2; // changed in the options this session
        SaveBlocker block(r.block, Host("nvx.ini"));
        int asked = 0;
        boxes.answer = [&](const gui::FakeMessageBoxes::Shown& box) {
            ++asked;
            if (asked == 2) {
                // The user freed space: the old file is whole, and Retry saves.
                block.Lift();
                EXPECT_EQ(Get("nvx.ini"), old);
            }
            return gui::vbRetry;
        };
        block.During([&] { EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded); });
        boxes.answer = nullptr;
        ASSERT_EQ(boxes.shown.size(), 2u) << "asked again while it still fails";
        for (const auto& box : boxes.shown) {
            EXPECT_EQ(box.text.rfind(kIniWriteErrorText, 0), 0u) << box.text;
            ExpectTold(box.text, Host("nvx.ini"), r.err);
            EXPECT_EQ(box.style, gui::vbRetryCancel | gui::vbExclamation);
            ExpectAdvice(box.text, r.err);
            EXPECT_NE(box.text.find("Cancel: Norvane ends without saving"), std::string::npos);
        }
        EXPECT_NE(Get("nvx.ini").find("\r\nFUEL=2\r\n"), std::string::npos) << "the session's option";
        FuelUnit = 0;
    }
}

TEST_F(FailingSaves, LogbookWindowStaysOpenWithItsDeletionUntilItCanWrite) {
    for (const SaveBlockRow& r : kSaveBlocks) {
        SCOPED_TRACE(r.name);
        if (&r != &kSaveBlocks[0]) StartNvx();
        testsupport::LogbookFixture a, b;
        a.departure = "AAAA";
        b.departure = "BBBB";
        const std::string old = testsupport::LogbookFileBytes({a, b});
        Put("user/Logbook.nvx", old);
        map->menuShowLogbook->trigger();
        frmLogbook* w = LogbookWindowIfLoaded();
        ASSERT_NE(w, nullptr);
        boxes.Script({gui::vbYes});
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        ASSERT_EQ(w->grdLogbook->Rows(), 2);
        boxes.shown.clear();

        SaveBlocker block(r.block, Host("user/Logbook.nvx"));
        block.During([&] { QTest::mouseClick(w->cmdClose, Qt::LeftButton); });
        ASSERT_EQ(boxes.shown.size(), 1u);
        ExpectTold(ShownBox(boxes).text, Host("user/Logbook.nvx"), r.err);
        EXPECT_EQ(LogbookWindowIfLoaded(), w) << "the window stays open";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->grdLogbook->TextMatrix(1, 1), "BBBB") << "with the deletion";
        block.Lift();
        EXPECT_EQ(Get("user/Logbook.nvx"), old);

        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        EXPECT_EQ(LogbookWindowIfLoaded(), nullptr);
        EXPECT_EQ(boxes.shown.size(), 1u);
        const std::vector<LogbookEntry> left = ReadLogbook(Get("user/Logbook.nvx"));
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].Departure.str(), "BBBB");
    }
}

// nvx's end on a full disk with a waypoint, a flight and a logbook deletion not written: each
// file is asked about, Retry asks again while it fails, Cancel ends and every old file is whole.
TEST_F(FailingSaves, AtTheEndEveryFileStillFailingIsAskedAboutAndCancelEnds) {
    const std::string oldWaypoints = Get("database/userwp.udb");
    testsupport::LogbookFixture a, b;
    const std::string oldLog = testsupport::LogbookFileBytes({a, b});
    Put("user/Logbook.nvx", oldLog);
    Put("nvx.ini", "SCALE=8\r\n");
    frmUser* u = OpenUserWindow();
    AddWaypoint(u, "NEW1", "New point");
    FilePlan();
    QTest::mouseClick(map->cmdLogBook, Qt::LeftButton);
    map->menuShowLogbook->trigger();
    frmLogbook* w = LogbookWindowIfLoaded();
    boxes.Script({gui::vbYes});
    QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
    TakeOff(600);
    SaveBlocker block(testsupport::SaveBlock::kFullDisk, Host("user/Logbook.nvx"));
    block.During([] { Tick(); });
    ASSERT_EQ(UnloggedFlights().size(), 1u);
    boxes.shown.clear();

    int answers = 0;
    boxes.answer = [&](const gui::FakeMessageBoxes::Shown&) {
        return ++answers == 1 ? gui::vbRetry : gui::vbCancel;
    };
    block.During([&] { EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded); });
    boxes.answer = nullptr;
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(ShownBox(boxes, 0).text.rfind("The user waypoints could not be saved!", 0), 0u);
    EXPECT_EQ(ShownBox(boxes, 1).text, ShownBox(boxes, 0).text) << "Retry: asked again";
    EXPECT_EQ(ShownBox(boxes, 2).text.rfind("The logbook could not be written!", 0), 0u);
    EXPECT_NE(
        ShownBox(boxes, 2).text.find("the deletions made in the logbook window and the flights AutoLog kept"),
        std::string::npos);
    EXPECT_EQ(ShownBox(boxes, 3).text.rfind(kIniWriteErrorText, 0), 0u);
    ExpectTold(ShownBox(boxes, 0).text, Host("database/userwp.udb"), EFBIG);
    ExpectTold(ShownBox(boxes, 2).text, Host("user/Logbook.nvx"), EFBIG);
    ExpectTold(ShownBox(boxes, 3).text, Host("nvx.ini"), EFBIG);
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.style, gui::vbRetryCancel | gui::vbExclamation);
        ExpectAdvice(box.text, EFBIG);
    }
    EXPECT_EQ(Get("database/userwp.udb"), oldWaypoints);
    EXPECT_EQ(Get("user/Logbook.nvx"), oldLog);
    EXPECT_EQ(Get("nvx.ini"), "SCALE=8\r\n");
    block.Lift();

    // The program's exit after the user's Cancel stays quiet and writes nothing more.
    SaveUserWaypointsOfOpenEditor();
    EXPECT_EQ(Get("database/userwp.udb"), oldWaypoints);
    // Leave the process as a later test expects it.
    ASSERT_TRUE(SaveUserWaypointFile());
    EXPECT_EQ(WriteUnloggedFlights(), "");
    LogbookWindowIfLoaded()->LogChanged = false;
}

} // namespace
