// The import run as frmMain drives it: the states of its buttons, label and progress bar, the
// cancel question, and no second run inside a running one.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "dbmanager/import_run.h"
#include "dbwindow_fixture.h"
#include "platform/rt/text.h"
#include "tests/support/bgl_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/message_boxes.h"
#include "tests/support/text_writers.h"

namespace {

using namespace testsupport;

using ImportWindow = DbWindowTest;

const char* kCancelQuestion = "WARNING!\rCancelling this process will restore the old database files!\rDo "
                              "you wish to cancel this process?";

Bytes AirportFile(const std::string& ident) {
    BglFile f;
    BglAirportNames names{ident, "Europe", "Germany", "Hesse", "City " + ident, "Airport " + ident};
    f.nameList = MakeNameList({names});
    BglAirport a;
    a.ident = ident;
    a.position = {50.0, 8.5};
    f.airports = {a};
    return BuildBgl(f);
}

// What the window shows at one moment of the run.
struct Moment {
    bool world, cancel, exit, bar;
    std::string explain;
    int percent;
    bool operator==(const Moment&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Moment& m) {
    return o << "{world " << m.world << ", cancel " << m.cancel << ", exit " << m.exit << ", bar " << m.bar
             << ", \"" << m.explain << "\", " << m.percent << "}";
}

Moment Now(const frmMain& w) {
    return {w.cmdWorld->isEnabled(), w.cmdCancel->isEnabled(),           w.cmdExit->isEnabled(),
            !w.ShowBar->isHidden(),  w.lblExplain->text().toStdString(), w.ShowBar->value()};
}

class ImportRunTest : public ImportWindow {
  protected:
    // Two areas of two files each: the run pauses once in each, before its second file.
    std::string MakeWorld(const std::string& relative, bool fsx) {
        SceneryCfg cfg;
        cfg.areas = {{1, "World", "Scenery\\World", "", 1, true, false},
                     {2, "Frankfurt Addon", "Addon Scenery\\EDDF", "", 2, true, false}};
        const std::string sim = MakeSim(relative, fsx, SceneryCfgText(cfg));
        Put(relative + "/Scenery/World/scenery/a.bgl", AirportFile("EDDK"));
        Put(relative + "/Scenery/World/scenery/b.bgl", AirportFile("EDDL"));
        Put(relative + "/Addon Scenery/EDDF/scenery/x.bgl", AirportFile("EDDF"));
        Put(relative + "/Addon Scenery/EDDF/scenery/y.bgl", AirportFile("EDDM"));
        return sim;
    }
    frmMain& Ready(const std::string& sim) {
        frmMain& w = MainWindow();
        w.show();
        w.dirFS->SetPath(sim);
        return w;
    }
    // One run done over the world, an airport file written since, the folder chosen again.
    frmMain& ReadyForASecondRun(const std::string& sim) {
        frmMain& w = Ready(sim);
        w.cmdWorld_Click();
        Put("program/database/FS09/Airport.nvx", "previous airports");
        dialogs.folderAnswers.push_back(sim);
        w.dirFS->Browse();
        return w;
    }
};

TEST_F(ImportRunTest, CompletedRunFollowsTheStateTable) {
    struct Case {
        const char* name;
        bool fsx;
        const char* databaseFolder;
    };
    for (const Case& c : {Case{"FS2004", false, "FS09"}, Case{"FSX", true, "FS10"}}) {
        SCOPED_TRACE(c.name);
        DestroyMainWindow();
        frmMain& w = Ready(MakeWorld(c.name, c.fsx));
        const Moment ready = Now(w);
        EXPECT_EQ(ready.world && !ready.cancel && ready.exit && !ready.bar, true) << ready;

        std::vector<Moment> pauses;
        sys.onDoEvents = [&] {
            pauses.push_back(Now(w));
            w.cmdWorld_Click(); // a second run must not start inside this one
            EXPECT_EQ(Now(w), pauses.back());
        };
        w.cmdWorld_Click();
        sys.onDoEvents = nullptr;

        EXPECT_EQ(pauses,
                  (std::vector<Moment>{{true, true, false, true, "Frankfurt Addon\n ... reading:  y.bgl", 50},
                                       {true, true, false, true, "World\n ... reading:  b.bgl", 100}}));
        const Moment done = Now(w);
        EXPECT_EQ((std::vector<bool>{done.world, done.cancel, done.exit, done.bar}),
                  (std::vector<bool>{false, false, true, false}));
        EXPECT_EQ(done.explain, "Finished!");
        EXPECT_FALSE(w.RunInProgress());
        for (const auto& f : dbm::kDbFiles)
            EXPECT_TRUE(
                Exists("program/database/" + std::string(c.databaseFolder) + "/" + std::string(f.File)))
                << f.File;
        EXPECT_TRUE(Exists("program/NVXDBMGR_Airport.LOG"));
        EXPECT_TRUE(msg.shown.empty());

        // Picking the folder again allows the next run.
        dialogs.folderAnswers.push_back(Path(c.name));
        w.dirFS->Browse();
        EXPECT_TRUE(w.cmdWorld->isEnabled());
    }
}

TEST_F(ImportRunTest, CancelAnsweredNoHidesTheBarAndTheRunGoesOn) {
    frmMain& w = Ready(MakeWorld("fs9", false));
    msg.Script({gui::vbNo});
    bool barAfterNo = true;
    sys.onDoEvents = [&] {
        if (sys.doEvents != 1) return;
        w.cmdCancel_Click();
        barAfterNo = !w.ShowBar->isHidden();
    };
    w.cmdWorld_Click();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(ShownBox(msg).text, kCancelQuestion);
    EXPECT_EQ(ShownBox(msg).style, gui::vbYesNo + gui::vbCritical);
    EXPECT_EQ(ShownBox(msg).title, dbm::kProgramTitle);
    EXPECT_FALSE(barAfterNo);
    EXPECT_EQ(sys.doEvents, 2) << "the run went on to the second area";
    EXPECT_EQ(w.lblExplain->text().toStdString(), "Finished!");
    EXPECT_FALSE(w.cmdWorld->isEnabled());
}

TEST_F(ImportRunTest, CancelAnsweredYesKeepsTheOldFiles) {
    const std::string sim = MakeWorld("fs9", false);
    frmMain& w = ReadyForASecondRun(sim);

    msg.Script({gui::vbYes, gui::vbYes});
    sys.doEvents = 0;
    sys.onDoEvents = [&] { w.cmdCancel_Click(); };
    w.cmdWorld_Click();
    EXPECT_EQ(sys.doEvents, 1) << "the run stopped at its first pause";
    EXPECT_EQ(Now(w), (Moment{true, true, true, false, " ", w.ShowBar->value()}));
    EXPECT_EQ(Get("program/database/FS09/Airport.nvx"), "previous airports");
    EXPECT_FALSE(w.Import().ImportRunning());

    // Asking again finds nothing to restore.
    w.cmdCancel_Click();
    EXPECT_EQ(msg.shown.size(), 2u);
    EXPECT_EQ(ShownBox(msg, 1).text, kCancelQuestion);
    EXPECT_EQ(Get("program/database/FS09/Airport.nvx"), "previous airports");
    EXPECT_TRUE(w.cmdCancel->isEnabled());
}

// Update Airports while another import into the program folder runs (nvx-import, or this window in
// a second copy of the program; here the same engine in this process, held at its first pause):
// a message says so, no file is touched, and the window stays as it was and usable. The other
// import ends as it would alone.
TEST_F(ImportRunTest, UpdateWhileAnotherImportRunsIsRefused) {
    const std::string sim = MakeWorld("fs9", false);
    frmMain& w = ReadyForASecondRun(sim);
    const Moment ready = Now(w);
    auto programFiles = [&] {
        const std::filesystem::path root = Path("program");
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file())
                files[std::filesystem::relative(e.path(), root).string()] = ReadFile(e.path());
        return files;
    };

    struct HeldUi : dbm::ImportUi {
        std::function<void()> atFirstPause;
        void LetEventsRun() override {
            if (atFirstPause) std::exchange(atFirstPause, nullptr)();
        }
    } otherUi;
    otherUi.atFirstPause = [&] {
        const auto before = programFiles();
        QTest::mouseClick(w.cmdWorld, Qt::LeftButton);
        EXPECT_EQ(programFiles(), before) << "no file touched";
        ASSERT_EQ(msg.shown.size(), 1u);
        EXPECT_EQ(ShownBox(msg).text,
                  "Another import into " + Path("program") +
                      " is running!\rNothing was changed. Update the airports when it has "
                      "finished.");
        EXPECT_EQ(ShownBox(msg).style, gui::vbOKOnly + gui::vbExclamation);
        EXPECT_EQ(ShownBox(msg).title, dbm::kProgramTitle);
        EXPECT_EQ(Now(w), ready);
        EXPECT_FALSE(w.RunInProgress());
    };
    dbm::ImportRun other(&otherUi);
    const dbm::ImportResult result =
        other.Run({rt::AppPath(), sim + "/", "\\database\\FS09\\", rt::UCase(sim + "/Scenery")});
    EXPECT_EQ(result.Outcome, dbm::ImportOutcome::Completed) << result.Reason;
    EXPECT_EQ(Get("program/database/FS09/Airportnvx.old"), "previous airports");

    // Once it has ended, the window's own run goes ahead.
    QTest::mouseClick(w.cmdWorld, Qt::LeftButton);
    EXPECT_EQ(w.lblExplain->text().toStdString(), "Finished!");
    EXPECT_EQ(msg.shown.size(), 1u);
}

// A journal of an import cut off that is damaged: Update Airports builds a whole new database,
// sets the journal aside and says what it did.
TEST_F(ImportRunTest, UpdateRecoversADamagedJournal) {
    const std::string sim = MakeWorld("fs9", false);
    frmMain& w = ReadyForASecondRun(sim);
    Put("program/database/FS09/NVXDBMGR_Commit.jnl", "NVX file swap journal\nstate back\nTaxi.nvx\tTa");
    QTest::mouseClick(w.cmdWorld, Qt::LeftButton);
    EXPECT_EQ(
        w.lblExplain->text().toStdString(),
        "Finished!\nthe damaged journal " + Path("program/database/FS09/NVXDBMGR_Commit.jnl") +
            " was set aside as NVXDBMGR_Commit.jnl.damaged; a whole new database was built and put in place");
    EXPECT_FALSE(Exists("program/database/FS09/NVXDBMGR_Commit.jnl"));
    EXPECT_EQ(Get("program/database/FS09/NVXDBMGR_Commit.jnl.damaged"),
              "NVX file swap journal\nstate back\nTaxi.nvx\tTa");
    EXPECT_EQ(Get("program/database/FS09/Airportnvx.old"), "previous airports");
    EXPECT_TRUE(msg.shown.empty());
}

// A stop signal to the window while its import puts the new files in place: before the journal's
// forward mark the old files are put back and the program ends by the signal; from the mark until
// the window has shown the result (the log's last lines and close included) the import completes,
// says so, and the program ends (exit 0), the new files in place. Once the result is shown, a
// signal ends the program at once.
TEST_F(ImportRunTest, StopSignalDuringTheCommitUndoesOrCompletesIt) {
    const std::string sim = MakeWorld("fs9", false);
    frmMain& w = ReadyForASecondRun(sim);
    // In a child: the window's import, with sig raised before `step` (none: after the run).
    auto child = [&](const char* step, int sig) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(sig, SIG_DFL); // taken, however the tests were started
            dbm::ImportRun::StopOnSignals();
            w.Import().BeforeCommitStep = [=](const std::string& at) {
                if (step && at == step) ::raise(sig);
            };
            w.cmdWorld_Click();
            if (!step) ::raise(sig);
            ::_exit(0);
        }
        int status = 0;
        EXPECT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid);
        return status;
    };
    int status = child("rename Airport.nvx to Airportnvx.old", SIGTERM);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Get("program/database/FS09/Airport.nvx"), "previous airports");
    EXPECT_FALSE(Exists("program/database/FS09/Airportnvx.new"));
    EXPECT_FALSE(Exists("program/database/FS09/NVXDBMGR_Commit.jnl"));

    status = child(nullptr, SIGHUP);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP)
        << "the result shown, a signal acts at once";
    EXPECT_NE(Get("program/database/FS09/Airport.nvx"), "previous airports");

    struct sigaction defaults[3] = {};
    const int stops[3] = {SIGINT, SIGTERM, SIGHUP};
    for (int i = 0; i < 3; ++i)
        ::sigaction(stops[i], nullptr, &defaults[i]);
    for (const int sig : stops)
        for (const char* step : {"remove the journal", "write the log's last lines", "close the log"}) {
            SCOPED_TRACE(dbm::SignalName(sig) + " before: " + step);
            Put("program/database/FS09/Airport.nvx", "previous airports");
            ::signal(sig, SIG_DFL);
            dbm::ImportRun::StopOnSignals();
            auto raiseAt = [&](const std::string& at) {
                if (at == step) ::raise(sig);
            };
            w.Import().BeforeCommitStep = raiseAt;
            w.Import().BeforeLastStep = raiseAt;
            const int ended = sys.ended;
            EXPECT_THROW(w.cmdWorld_Click(), gui::ProgramEnded);
            for (int i = 0; i < 3; ++i)
                ::sigaction(stops[i], &defaults[i], nullptr);
            EXPECT_EQ(sys.ended, ended + 1);
            EXPECT_EQ(w.lblExplain->text().toStdString(), "Finished!\n" + dbm::LateSignalNote(sig));
            EXPECT_EQ(Get("program/database/FS09/Airportnvx.old"), "previous airports");
            EXPECT_NE(Get("program/database/FS09/Airport.nvx"), "previous airports");
            EXPECT_FALSE(Exists("program/database/FS09/NVXDBMGR_Commit.jnl"));
            dialogs.folderAnswers.push_back(sim);
            w.dirFS->Browse(); // the next run
        }
}

// A FIFO at Airport.nvx, or a link there to one outside, and a scenery that holds no airport:
// Update Airports looks at the airport file in place before it would replace it with empty tables,
// never waiting on what stands there: it ends at once with a message that names it, Exit enabled
// again, the database as it was. Clicked in a child with a deadline, so that a hang fails the test.
TEST_F(ImportRunTest, UpdateOverAFifoAtTheAirportFileEndsAtOnce) {
    const std::string sim = MakeSim("fs9", false); // a scenery.cfg without areas
    frmMain& w = Ready(sim);
    Put("program/database/FS09/City.nvx", "previous cities");
    const std::string airport = Path("program/database/FS09/Airport.nvx"), fifo = Path("outside.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        const char* name;
        std::function<void()> make;
        std::string what;
    } rows[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(airport.c_str(), 0644), 0); },
         airport + " is a FIFO, not a file"},
        {"a link to a FIFO outside", [&] { std::filesystem::create_symlink(fifo, airport); },
         airport + " is a link, and the program's own files are never reached through one; remove the link"},
    };
    const std::string result = Path("result");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove(airport);
        r.make();
        std::filesystem::remove(result);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            w.cmdWorld_Click();
            Put("result",
                w.lblExplain->text().toStdString() + "\n" + (w.cmdExit->isEnabled() ? "Exit" : "no Exit"));
            ::_exit(0);
        }
        // A deadline long enough for a busy machine under the sanitizers.
        const testsupport::ChildWait child = testsupport::WaitForChild(pid, std::chrono::seconds(90));
        if (!child.ended) FAIL() << "the window hangs";
        EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
        EXPECT_EQ(
            Get("result"),
            "Import failed!\nno airport was found in the scenery (0 scenery areas in scenery.cfg; see the "
            "log), and whether the database in place holds any cannot be told: " +
                r.what + "\nThe old database files are kept.\nExit");
        EXPECT_EQ(Get("program/database/FS09/City.nvx"), "previous cities");
        EXPECT_FALSE(Exists("program/database/FS09/Citynvx.new"));
    }
}

// Closing the window while a run waits cancels the run first; the window closes when it returned.
TEST_F(ImportRunTest, ClosingDuringARunRestoresAndThenCloses) {
    const std::string sim = MakeWorld("fs9", false);
    frmMain& w = ReadyForASecondRun(sim);

    bool visibleAfterClose = false;
    sys.onDoEvents = [&] {
        w.close();
        visibleAfterClose = w.isVisible();
    };
    w.cmdWorld_Click();
    EXPECT_TRUE(visibleAfterClose) << "the window stays while the run holds its files";
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Get("program/database/FS09/Airport.nvx"), "previous airports");
    EXPECT_EQ(Get("program/nvxdbmanager.ini"), "FSPATH09=" + sim + "/\r\nFSPATH10=\r\nFSLAST=0\r\n");
}

} // namespace
