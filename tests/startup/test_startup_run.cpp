// The start-up sequence as the program runs it: the start window, the load, the log, the choice of
// the map window or the airport finder by DIRCON=, and the end of the program.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "airports/nvxll.h"
#include "app_folder.h"
#include "apps/nvx/startup.h"
#include "core/database_loader.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/forms.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/file_lock.h"
#include "platform/rt/file_swap.h"
#include "tests/support/child_process.h"
#include "tests/support/folder_tree.h"
#include "tests/support/message_boxes.h"
#include "tests/support/sample_world_tools.h"
#include "tests/support/socket_file.h"
#include "tests/support/user_input.h"

namespace {

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
        lines.push_back(text.substr(start, p - start));
    return lines;
}

class StartupRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_startup_run";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        boxes_ =
            std::make_unique<gui::ServiceOverride<gui::MessageBoxService>>(&gui::SetMessageBoxes, &messages_);
        system_ = std::make_unique<gui::ServiceOverride<gui::SystemService>>(&gui::SetSystem, &sys_);
        AirportListStartup = false;
    }
    void TearDown() override {
        QApplication::processEvents(); // deleteLater of the unloaded windows
        system_.reset();
        boxes_.reset();
        rt::CloseAll();
        rt::SetAppPathForTesting("");
    }

    // The sample world with its FS2004 airport database, or false when the generator is not built.
    // Without the import tool the airport database is a stand-in that holds no airport: the start-up
    // only needs the five files to be there and not empty.
    bool SampleWorld() {
        const QString world = QString::fromStdString(root_);
        if (!testsupport::ToolBuilt("nvx-sampleworld")) return false;
        EXPECT_TRUE(testsupport::GenerateSampleWorld("tiny", world));
        if (testsupport::ToolBuilt("nvx-import")) {
            EXPECT_TRUE(testsupport::ImportSampleWorld(world));
        } else {
            for (const char* name : {"region.nvx", "country.nvx", "state.nvx", "city.nvx"})
                Write(Program(std::string("database/FS09/") + name), "\xff");
            Write(Program("database/FS09/airport.nvx"), std::string(4, '\xff')); // last index -1
        }
        rt::SetAppPathForTesting(root_ + "/program");
        return true;
    }
    std::string Program(const std::string& relative) const { return root_ + "/program/" + relative; }
    static std::string Read(const std::string& path) {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    }
    static void Write(const std::string& path, const std::string& bytes) {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // Runs the start-up; true when it ended the program.
    bool Start() {
        try {
            Intro();
        } catch (const gui::ProgramEnded&) {
            return true;
        }
        return false;
    }

    QTemporaryDir dir_;
    std::string root_;
    gui::FakeMessageBoxes messages_;
    gui::FakeSystem sys_;
    std::unique_ptr<gui::ServiceOverride<gui::MessageBoxService>> boxes_;
    std::unique_ptr<gui::ServiceOverride<gui::SystemService>> system_;
};

TEST_F(StartupRunTest, AiracCycleTextJoinsEveryFieldTrimmed) {
    rt::SetAppPathForTesting(root_);
    const struct {
        const char* name;
        const char* content; // nullptr: no file
        const char* text;
    } rows[] = {
        {"two lines, the second with a comma", "A\r\n B , C\r\n", "A - B - C"},
        {"a quoted field keeps its comma", "\"2409, 2410\"\r\n", "2409, 2410"},
        {"an empty file leaves no text", "", ""},
        {"no file leaves no text", nullptr, ""},
    };
    for (const auto& r : rows) {
        QFile::remove(QString::fromStdString(root_ + "/database/AIRAC.INI"));
        if (r.content) Write(root_ + "/database/AIRAC.INI", r.content);
        AiracCycleText = "stale";
        ShowAiracCycle();
        EXPECT_EQ(AiracCycleText, r.text) << r.name;
        EXPECT_FALSE(rt::IsOpen(1)) << r.name << ": the file is closed";
    }
}

TEST_F(StartupRunTest, MissingAirportDatabaseEndsWithTheDatabaseManagerMessage) {
    rt::SetAppPathForTesting(root_);
    Write(root_ + "/nvx.ini", "DIRCON=1\r\n");
    EXPECT_TRUE(Start());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(ShownBox(messages_).text, "       You have to run the Database Manager first!!        \r"
                                        "File missing or zero bytes! Check NVX_Info.log for details!");
    EXPECT_EQ(ShownBox(messages_).title, "Norvane");
    EXPECT_EQ(CrLfLines(Read(root_ + "/NVX_Info.LOG")).size(), 6u) << "header and the airport-family entries";
    EXPECT_EQ(LoadedWindowCount(), 0u);
    EXPECT_EQ(IntroIfLoaded(), nullptr);
    EXPECT_EQ(MapIfLoaded(), nullptr) << "the map window is not created just to be unloaded";
    EXPECT_EQ(Read(root_ + "/nvx.ini"), "DIRCON=1\r\n") << "no settings written";
}

TEST_F(StartupRunTest, SampleWorldOpensTheFinderThenItsExitEndsWithoutWritingSettings) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld not built";
    Write(Program("nvx.ini"), "DIRCON=0\r\nSCALE=8\r\n");
    ASSERT_FALSE(Start());
    EXPECT_TRUE(messages_.shown.empty());
    NvxIntro* intro = IntroIfLoaded();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->isVisible()) << "the start window stays loaded, hidden";
    EXPECT_FALSE(intro->Airac->isHidden()) << "shown once a cycle text was read";
    EXPECT_EQ(intro->Airac->text().toStdString(), AiracCycleText);
    EXPECT_FALSE(AiracCycleText.empty());
    EXPECT_EQ(intro->lblProgress->text().toStdString().rfind("...loading", 0), 0u)
        << "the loader's last progress text: " << intro->lblProgress->text().toStdString();

    const std::vector<std::string> log = CrLfLines(Read(Program("NVX_Info.LOG")));
    ASSERT_EQ(log.size(), 31u);
    EXPECT_EQ(log[0].rfind("NVX ", 0), 0u);
    for (int i = 1; i <= 26; ++i)
        EXPECT_NE(log[i].find(" >  "), std::string::npos) << "line " << i;
    for (int i = 27; i <= 30; ++i)
        EXPECT_EQ(log[i], "");

    EXPECT_TRUE(AirportListStartup);
    EXPECT_EQ(MapIfLoaded(), nullptr);
    NvxLL* finder = AirportFinderIfLoaded();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->cmdClose->text().toStdString(), "Exit");

    EXPECT_THROW(finder->cmdClose_Click(), gui::ProgramEnded);
    EXPECT_EQ(sys_.ended, 1);
    EXPECT_EQ(LoadedWindowCount(), 0u);
    EXPECT_EQ(Read(Program("nvx.ini")), "DIRCON=0\r\nSCALE=8\r\n")
        << "the map window never loaded: no settings written";
}

TEST_F(StartupRunTest, SampleWorldWithDirectStartOpensTheMapAndItsUnloadWritesTheSettings) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld not built";
    Write(Program("nvx.ini"),
          "DIRCON=1\r\nSCALE=8\r\nBUTTON=1025\r\nAIRSPACE=1\r\nCOMPMENU=2\r\nMAPWIN=2\r\n");
    ASSERT_FALSE(Start());
    NvxMap* map = MapIfLoaded();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_TRUE(map->MenuVOR->isChecked());
    EXPECT_TRUE(map->MenuCoastlines->isChecked());
    EXPECT_FALSE(map->MenuNDB->isChecked());
    EXPECT_TRUE(map->menuUIR->isChecked());
    EXPECT_FALSE(map->MenuCtrz->isChecked());
    EXPECT_FALSE(map->MenuCompass->isChecked()) << "only exactly 1 ticks the compass";
    // No simulator link yet: the finder opens in start-up mode beside the map.
    ASSERT_NE(AirportFinderIfLoaded(), nullptr);
    EXPECT_TRUE(AirportListStartup);
    map->MenuNDB->setChecked(true);

    EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded);
    EXPECT_EQ(LoadedWindowCount(), 0u);
    const std::string ini = Read(Program("nvx.ini"));
    EXPECT_EQ(CrLfLines(ini).size(), 84u);
    EXPECT_NE(ini.find("\r\nSCALE=8\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nBUTTON=1537\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nAIRSPACE=1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nCOMPMENU=0\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nDIRCON=1\r\n"), std::string::npos);
}

// Without a simulator the finder opens on top of the map window and takes the keyboard; "Go to
// Airport" brings the open finder back in front of the map.
TEST_F(StartupRunTest, FinderIsTheActiveTopWindowAfterStartupAndAfterGoToAirport) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld not built";
    Write(Program("nvx.ini"), "DIRCON=1\r\n");
    testsupport::WindowStack stack;
    ASSERT_FALSE(Start());
    NvxMap* map = MapIfLoaded();
    NvxLL* finder = AirportFinderIfLoaded();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(stack.Top(), finder);
    EXPECT_TRUE(testsupport::BecomesActive(finder));

    // The user goes on in the map window; the finder stays open behind it.
    gui::ShowOnTop(map);
    ASSERT_TRUE(testsupport::BecomesActive(map));
    ASSERT_EQ(stack.Top(), map);
    QTest::mouseClick(map->cmdSelectAP, Qt::LeftButton);
    EXPECT_EQ(AirportFinderIfLoaded(), finder) << "the loaded finder, not a new one";
    EXPECT_EQ(stack.Top(), finder);
    EXPECT_TRUE(testsupport::BecomesActive(finder));

    EXPECT_THROW(UnloadNvxMap(), gui::ProgramEnded);
}

// While an import holds the database to put its new files in place (the test holds its lock), the
// start window says why it waits and goes on once the import is done; when the import is not done
// within the wait, a message says so and the program ends, having loaded nothing.
TEST_F(StartupRunTest, StartUpWaitsForAnImportPuttingItsFilesInPlace) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld not built";
    Write(Program("nvx.ini"), "DIRCON=0\r\n");
    struct System : gui::FakeSystem {
        std::function<void()> onEvents;
        void DoEvents() override {
            FakeSystem::DoEvents();
            if (onEvents) onEvents();
        }
    } sys;
    gui::ServiceOverride<gui::SystemService> events(&gui::SetSystem, &sys);
    const std::string waiting = "...waiting for another program to finish its import of the airport database";
    for (bool giveUp : {true, false}) {
        SCOPED_TRACE(giveUp ? "the wait runs out" : "the import finishes");
        const size_t boxes = messages_.shown.size();
        auto import = std::make_unique<rt::FileLock>(Program("NVX_Database.lock"));
        ASSERT_TRUE(import->Held());
        std::string shown;
        sys.onEvents = [&] {
            NvxIntro* intro = IntroIfLoaded();
            if (import && intro && intro->lblProgress->text().toStdString() == waiting) {
                shown = waiting;
                import.reset();
            }
        };
        const double wait = nvx::DatabaseWaitSeconds;
        if (giveUp) nvx::DatabaseWaitSeconds = 0;
        const bool ended = Start();
        nvx::DatabaseWaitSeconds = wait;
        sys.onEvents = nullptr;
        if (giveUp) {
            EXPECT_TRUE(ended);
            EXPECT_EQ(
                ShownBox(messages_).text,
                "Another program (the Database Manager or nvx-import) is putting a new airport database "
                "in place!\rStart NVX again when it has finished.");
            EXPECT_EQ(ShownBox(messages_).title, "Norvane");
            EXPECT_EQ(Read(Program("NVX_Info.LOG")), "<missing>") << "nothing loaded";
            EXPECT_EQ(IntroIfLoaded(), nullptr);
            EXPECT_EQ(gui::ExitStatus(), 1) << "a start-up that was refused is a failure";
            gui::SetExitStatus(0);
            continue;
        }
        ASSERT_FALSE(ended);
        EXPECT_EQ(shown, waiting);
        EXPECT_EQ(messages_.shown.size(), boxes);
        EXPECT_NE(Read(Program("NVX_Info.LOG")), "<missing>");
        NvxLL* finder = AirportFinderIfLoaded();
        ASSERT_NE(finder, nullptr);
        EXPECT_THROW(finder->cmdClose_Click(), gui::ProgramEnded);
    }
}

// A damaged journal of an import: the start-up names it, says that an import builds a whole new
// database, moves nothing, and ends as a failure.
TEST_F(StartupRunTest, DamagedJournalIsNamedAndTheStartUpRefused) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld not built";
    Write(Program("nvx.ini"), "DIRCON=0\r\n");
    const std::string journal = Program("database/FS09/NVXDBMGR_Commit.jnl");
    Write(journal,
          "NVX file swap journal\nstate back\n*\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older\t1\t1\nend\n");
    const std::string airports = Read(Program("database/FS09/Airport.nvx"));
    EXPECT_TRUE(Start());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(ShownBox(messages_).text,
              "The airport database cannot be read: the journal " + journal +
                  " is damaged (line 3 names files that are not its own)!\rAn import (the Database Manager's "
                  "Update Airports, or nvx-import) will build a whole new database.");
    EXPECT_EQ(gui::ExitStatus(), 1);
    gui::SetExitStatus(0);
    EXPECT_EQ(Read(Program("database/FS09/Airport.nvx")), airports);
    EXPECT_NE(Read(journal), "<missing>") << "the journal stays for the import";
    EXPECT_EQ(IntroIfLoaded(), nullptr);
}

// What the start-up did first about an import that was cut off (its commit killed part-way and
// put back, or its new files and its journal's temporary file left by a kill before they moved
// in): said under the start window's notice, where it stays while the window shows, and in
// NVX_Info.LOG, in the words nvx-dbinfo uses.
TEST_F(StartupRunTest, ARepairIsToldInTheStartWindowAndTheLog) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld not built";
    Write(Program("nvx.ini"), "DIRCON=0\r\n");
    const std::string db = Program("database/FS09");
    std::string staging;
    for (const rt::SwapFile& f : nvx::CommitFiles())
        staging += (staging.empty() ? "" : ", ") + f.Staging;
    const struct Row {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> told;
    } rows[] = {
        {"a commit killed while the new files moved in",
         [&] {
             for (const rt::SwapFile& f : nvx::CommitFiles())
                 Write(db + "/" + f.Staging, "new " + f.Live);
             const pid_t pid = ::fork();
             ASSERT_GE(pid, 0);
             if (pid == 0) {
                 rt::FileSwap swap(db, nvx::kCommitJournalName, nvx::CommitFiles());
                 swap.BeforeStep = [](const std::string& step) {
                     if (step == "rename Airportnvx.new to Airport.nvx") ::raise(SIGKILL);
                 };
                 swap.Commit();
                 ::_exit(0);
             }
             int status = 0;
             ASSERT_EQ(::waitpid(pid, &status, 0), pid);
             ASSERT_TRUE(WIFSIGNALED(status)) << status;
         },
         {"an import cut off while its new files moved in was undone: the previous airport database is back "
          "in "
          "place"}},
        {"new files and a journal's temporary file left by a kill",
         [&] {
             for (const rt::SwapFile& f : nvx::CommitFiles())
                 Write(db + "/" + f.Staging, "new " + f.Live);
             Write(db + "/NVXDBMGR_Commit.jnl.tmp", "NVX file swap journal\n");
         },
         {"the new files of an import cut off before they moved in were removed from " + db + ": " + staging,
          "the journal's temporary file of an import or a repair cut off was removed from " + db +
              ": NVXDBMGR_Commit.jnl.tmp"}},
    };
    const std::string airports = Read(Program("database/FS09/Airport.nvx"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(r.arrange());
        ASSERT_FALSE(Start());
        NvxIntro* intro = IntroIfLoaded();
        ASSERT_NE(intro, nullptr);
        std::string notice = NvxNoticeText();
        for (const std::string& line : r.told)
            notice += "\n" + line;
        EXPECT_EQ(intro->lblNotice->text().toStdString(), notice);
        const std::vector<std::string> log = CrLfLines(Read(Program("NVX_Info.LOG")));
        for (const std::string& line : r.told)
            EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
        EXPECT_EQ(Read(Program("database/FS09/Airport.nvx")), airports);
        NvxLL* finder = AirportFinderIfLoaded();
        ASSERT_NE(finder, nullptr);
        EXPECT_THROW(finder->cmdClose_Click(), gui::ProgramEnded);
        QApplication::processEvents();
    }
}

TEST_F(StartupRunTest, FinderExitWithTheMapLoadedEndsThroughTheMapUnloadAndWritesTheSettings) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld not built";
    Write(Program("nvx.ini"), "DIRCON=1\r\nSCALE=9\r\n");
    ASSERT_FALSE(Start());
    ASSERT_NE(MapIfLoaded(), nullptr);
    NvxLL* finder = AirportFinderIfLoaded();
    ASSERT_NE(finder, nullptr) << "no simulator connection: the finder in start-up mode";
    EXPECT_EQ(finder->cmdClose->text().toStdString(), "Exit");

    // Exit unloads the finder, then the start window, whose list reaches the loaded map window.
    EXPECT_THROW(finder->cmdClose_Click(), gui::ProgramEnded);
    EXPECT_EQ(sys_.ended, 1);
    EXPECT_EQ(LoadedWindowCount(), 0u);
    EXPECT_EQ(IntroIfLoaded(), nullptr);
    const std::string ini = Read(Program("nvx.ini"));
    EXPECT_EQ(CrLfLines(ini).size(), 84u);
    EXPECT_NE(ini.find("\r\nSCALE=9\r\n"), std::string::npos);
}

// What stands at the start-up's own names (the log, the database lock, a database file the loader
// makes when it is missing, a required one): a FIFO, a folder, a link to a file of the user's
// outside the program folder, a dangling link pointing out of it, a socket. The start-up (in a
// child, with a deadline, so that a hang fails the test) never waits on it and writes or makes
// nothing outside: the log is made anew in its place, the lock refused with a message that names
// it and what stands there, the database file named in the log with what stands there, and never
// with a size.
TEST_F(StartupRunTest, WhatStandsAtItsOwnNamesIsNeitherWaitedOnNorWrittenThrough) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld not built";
    Write(Program("nvx.ini"), "DIRCON=0\r\n");
    const std::string outside = root_ + "/outside";
    Write(outside + "/mine.txt", "the user's");
    const std::string log = Program("NVX_Info.LOG"), lock = Program("NVX_Database.lock"),
                      taxi = Program("database/FS09/Taxi.nvx"),
                      airport = Program("database/FS09/Airport.nvx");
    const std::string taxiBytes = Read(taxi), airportBytes = Read(airport);
    enum Kind { kFifo, kFolder, kLink, kDanglingLink, kSocket };
    const char* const kKinds[] = {"a FIFO", "a folder", "a link to a file of the user's", "a dangling link",
                                  "a socket"};
    const std::string dbLink = " is a link, and the program's database files are never read through one; put "
                               "the file itself there in place of the link";
    const std::string lockLink = " is a link, and a lock file is never reached through one; remove the link";
    const std::string unreadable = "A database file cannot be read: {}";
    const std::string details = "!\rCheck NVX_Info.log for details!";
    // How the start-up ends with one kind at the name: the message it shows ("": it starts) and a
    // line of the log it writes ("": none is checked). {} stands for the name's path.
    struct Outcome {
        std::string message;
        std::string logLine;
    };
    struct Row {
        std::string name;
        Outcome at[5]; // by Kind
    };
    const std::string lockRefused = "The airport database cannot be read!\r";
    const Row table[] = {
        {log, {{"", ""}, {"Error 75: {} is a folder, not a file", ""}, {"", ""}, {"", ""}, {"", ""}}},
        {lock,
         {{lockRefused + "{} is a FIFO, not a file", ""},
          {lockRefused + "{} is a folder, not a file", ""},
          {lockRefused + "{}" + lockLink, ""},
          {lockRefused + "{}" + lockLink, ""},
          {lockRefused + "{} is a socket, not a file", ""}}},
        {taxi,
         {{"", "{} cannot be read: {} is a FIFO, not a file"},
          {"", "{} cannot be read: {} is a folder, not a file"},
          {"", "{} cannot be read: {}" + dbLink},
          {"", "{} cannot be read: {}" + dbLink},
          {"", "{} cannot be read: {} is a socket, not a file"}}},
        {airport,
         {{unreadable + " is a FIFO, not a file" + details, "{} > not read"},
          {unreadable + " is a folder, not a file" + details, "{} > not read"},
          {unreadable + dbLink + details, "{} > not read"},
          {unreadable + dbLink + details, "{} > not read"},
          {unreadable + " is a socket, not a file" + details, "{} > not read"}}},
    };
    auto outsideTree = [&] {
        return testsupport::FolderTree(std::filesystem::path(outside),
                                       [](const std::filesystem::path& p) { return Read(p.string()); });
    };
    const std::string result = root_ + "/result";
    for (const Row& row : table)
        for (const Kind kind : {kFifo, kFolder, kLink, kDanglingLink, kSocket}) {
            SCOPED_TRACE(std::string(kKinds[kind]) + " at " + row.name);
            auto fill = [&](std::string text) {
                for (size_t at; (at = text.find("{}")) != std::string::npos;)
                    text.replace(at, 2, row.name);
                return text;
            };
            const Outcome want{fill(row.at[kind].message), fill(row.at[kind].logLine)};
            std::filesystem::remove_all(row.name);
            switch (kind) {
            case kFifo:
                ASSERT_EQ(::mkfifo(row.name.c_str(), 0644), 0);
                break;
            case kFolder:
                std::filesystem::create_directories(row.name + "/inside");
                break;
            case kLink:
                std::filesystem::create_symlink(outside + "/mine.txt", row.name);
                break;
            case kDanglingLink:
                std::filesystem::create_symlink(outside + "/made.txt", row.name);
                break;
            case kSocket:
                ASSERT_TRUE(testsupport::MakeSocketFile(row.name));
                break;
            }
            const auto before = outsideTree();
            std::filesystem::remove(result);
            if (row.name != log) std::filesystem::remove(log);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const bool ended = Start();
                std::string shown;
                for (const auto& box : messages_.shown)
                    shown += box.text + "\n";
                Write(result, std::string(ended ? "ended" : "started") + "\n" + shown);
                ::_exit(0);
            }
            // A deadline long enough for a busy machine under the sanitizers.
            const testsupport::ChildWait child = testsupport::WaitForChild(pid, std::chrono::seconds(90));
            if (!child.ended) FAIL() << "the start-up hangs";
            EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
            EXPECT_EQ(Read(result), want.message.empty() ? "started\n" : "ended\n" + want.message + "\n");
            EXPECT_EQ(outsideTree(), before) << "nothing written or made outside the program folder";
            const std::vector<std::string> lines = CrLfLines(Read(log));
            if (want.message.empty()) {
                EXPECT_GE(lines.size(), 31u) << "the whole log, made anew";
                EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(log)));
            }
            if (!want.logLine.empty()) {
                EXPECT_NE(std::find(lines.begin(), lines.end(), want.logLine), lines.end()) << Read(log);
            }
            std::filesystem::remove_all(row.name);
            if (row.name == taxi) Write(taxi, taxiBytes);
            if (row.name == airport) Write(airport, airportBytes);
        }
}

} // namespace
