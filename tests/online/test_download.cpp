// Online downloads against a small HTTP server on 127.0.0.1: attempts, the size rule, the server
// choice, the .old rotation and undo, the bounds of a download, the daily status refresh and the
// server lists.
#include <QUrl>

#include "core/server_list.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "online/network_reader.h"
#include "online/online_download.h"
#include "online/online_menus.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "tests/online/online_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/support/online_writers.h"
#include "tests/support/save_blockers.h"

namespace nvx::test {
namespace {

using testsupport::LocalHttpServer;

std::string DataFile(bool ivao, int pilots) {
    testsupport::NetFile f;
    f.ivao = ivao;
    for (int i = 0; i < pilots; ++i) {
        testsupport::NetClient c;
        c.callsign = "P" + std::to_string(i);
        c.groundSpeed = 300;
        c.departure = "EDDF";
        c.destination = "EGLL";
        f.clients.push_back(c);
    }
    return testsupport::NetDataFileText(f);
}

class Download : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        ASSERT_TRUE(server.Running());
        ResetOnlineMenus();
        system.now = 40000; // 2009-07-06
        ShowIvaoAirspace = ShowVatsimAirspace = false;
        OnlineServerPick = [this](int32_t low, int32_t high) {
            picks.push_back({low, high});
            return high;
        };
    }
    void TearDown() override {
        ShowIvaoAirspace = ShowVatsimAirspace = false;
        VatsimUrlCount = 0;
        OnlineDownloadBudgetMs = kOnlineDownloadBudgetMs;
        OnlineFixture::TearDown();
    }
    void Servers(bool ivao, const std::vector<std::string>& paths) {
        rt::Table<std::string>& list = ivao ? IvaoUrlList : VatsimUrlList;
        list.redim(static_cast<long long>(paths.size()));
        for (size_t i = 0; i < paths.size(); ++i) list[static_cast<long long>(i) + 1] = server.Url(paths[i]);
        (ivao ? IvaoUrlCount : VatsimUrlCount) = static_cast<int16_t>(paths.size());
    }

    LocalHttpServer server{64};
    gui::FakeSystem system;
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
    std::vector<std::pair<int32_t, int32_t>> picks;
};

TEST_F(Download, SmallAnswersEveryTimeUndoTheDownload) {
    const std::string previous = DataFile(false, 60);
    folder.Put("database/nvx_vatsim.txt", previous);
    Servers(false, {"/a"});
    server.Script("/a", {{200, std::string(4096, 'x')}});
    ShowVatsimAirspace = true;
    DownloadOnlineData(true);
    EXPECT_EQ(server.Hits("/a"), kDownloadAttempts);
    EXPECT_TRUE(picks.empty()); // one address: no draw
    EXPECT_EQ(Message(), "Error downloading file!\r" + server.Url("/a") +
                             " answered with 4096 bytes, an error page rather than a data file");
    EXPECT_EQ(folder.Get("database/nvx_vatsim.txt"), previous);
    EXPECT_EQ(OnlinePilotLast, -1); // nothing read
}

TEST_F(Download, EndlessSlowOrMisdirectedAnswersKeepTheData) {
    const std::string previous = DataFile(false, 60);
    const struct {
        const char* name;
        LocalHttpServer::Answer answer;
        gui::HttpLimits limits; // each row meets only its own bound
        const char* why;        // what the message says after the server's address
    } rows[] = {
        {"endless body",
         LocalHttpServer::Answer::Endless(),
         {1 << 20, gui::kHttpDeadlineMs},
         ": too large: more than 1048576 bytes"},
        {"slow drip",
         LocalHttpServer::Answer::Drip(previous, 20),
         {gui::kHttpMaxBytes, 200},
         ": time-out: not complete within 200 ms"},
        {"redirect to a file",
         LocalHttpServer::Answer::Redirect(302, "file:///etc/passwd"),
         {},
         ": redirect refused: file:///etc/passwd is not an http or https address"},
        {"error page", {404, "<html>Not Found</html>"}, {}, " answered with an error page (HTTP status 404)"},
        {"empty answer", {200, ""}, {}, " answered with an empty file"},
    };
    for (const auto& row : rows) {
        gui::HttpLimitsOverride limits(row.limits);
        folder.Put("database/nvx_vatsim.txt", previous);
        boxes.shown.clear();
        Servers(false, {"/a"});
        server.Script("/a", {row.answer});
        ShowVatsimAirspace = true;
        DownloadOnlineData(true);
        EXPECT_EQ(Message(), "Error downloading file!\r" + server.Url("/a") + row.why) << row.name;
        EXPECT_EQ(folder.Get("database/nvx_vatsim.txt"), previous) << row.name;
        EXPECT_EQ(OnlinePilotLast, -1) << row.name;
    }
}

// Slow servers one after another: once the download's time is up no further server is tried, and
// it ends as a failure that keeps the data (the window test runs this with the real bounds).
TEST_F(Download, NoFurtherServerOnceTheTimeIsUp) {
    const std::string previous = DataFile(false, 60);
    folder.Put("database/nvx_vatsim.txt", previous);
    Servers(false, {"/a", "/b", "/c"});
    for (const char* path : {"/a", "/b", "/c"}) server.Script(path, {LocalHttpServer::Answer::Drip(previous, 20)});
    gui::HttpLimitsOverride limits({gui::kHttpMaxBytes, 300});
    OnlineDownloadBudgetMs = 750;
    ShowVatsimAirspace = true;
    DownloadOnlineData(true);
    // Transfers of 300 ms each, begun at 0, 300 and 600 ms; none after 750 ms.
    EXPECT_GE(picks.size(), 2u);
    EXPECT_LE(picks.size(), 3u);
    EXPECT_EQ(Message(),
              "Error downloading file!\r" + server.Url("/c") + ": time-out: not complete within 300 ms");
    EXPECT_EQ(folder.Get("database/nvx_vatsim.txt"), previous);
    EXPECT_EQ(OnlinePilotLast, -1);
}

TEST_F(Download, RetriesUntilADataFileThenReadsIt) {
    const std::string previous = DataFile(false, 50);
    folder.Put("database/nvx_vatsim.txt", previous);
    Servers(false, {"/a", "/b", "/c"});
    server.Script("/c", {{404, "gone"}, {200, "tiny"}, {200, DataFile(false, 60)}});
    ShowVatsimAirspace = true;
    DownloadOnlineData(false);
    EXPECT_TRUE(boxes.shown.empty()) << Message();
    EXPECT_EQ(server.Hits("/c"), 3);
    EXPECT_EQ(picks, (std::vector<std::pair<int32_t, int32_t>>(3, {1, 3})));
    EXPECT_EQ(folder.Get("database/nvx_vatsim.old"), previous);
    EXPECT_EQ(OnlinePilotLast, 59);
    EXPECT_TRUE(OnlineMenu(OnlineMenuItem::menuVatsimAirspace).checked);
}

// The clock's download onto a disk that takes nothing more: nothing shown, one request, every
// file as it was.
// With a .old copy small enough for the disk, the newer data file is still the one kept.
TEST_F(Download, AutomaticDownloadOntoAFullDiskKeepsTheFilesSilently) {
    const std::pair<bool, int> networksAndOlderCopies[] = {{false, 90}, {true, 90}, {false, 2}, {true, 2}};
    for (const auto& [ivao, olderPilots] : networksAndOlderCopies) {
        SCOPED_TRACE(std::string(ivao ? "IVAO" : "VATSIM") + (olderPilots == 2 ? ", a .old that fits" : ""));
        const std::string txt = ivao ? "database/nvx_ivao.txt" : "database/nvx_vatsim.txt";
        const std::string old = ivao ? "database/nvx_ivao.old" : "database/nvx_vatsim.old";
        const std::string previous = DataFile(ivao, 100), older = DataFile(ivao, olderPilots);
        ASSERT_EQ(older.size() < 4096, olderPilots == 2);
        folder.Put(txt, previous);
        folder.Put(old, older);
        const std::string path = (ivao ? "/i" : "/v") + std::to_string(olderPilots);
        Servers(ivao, {path, path, path});
        server.Script(path, {{200, DataFile(ivao, 120)}});
        (ivao ? ShowIvaoAirspace : ShowVatsimAirspace) = true;
        const QStringList entries = testsupport::FolderEntries(folder.Path("database"));
        {
            const testsupport::FileSizeLimit full(4096);
            DownloadOnlineData(false);
        }
        (ivao ? ShowIvaoAirspace : ShowVatsimAirspace) = false;
        EXPECT_TRUE(boxes.shown.empty()) << Message();
        EXPECT_EQ(server.Hits(path), 1);
        EXPECT_TRUE(folder.Get(txt) == previous) << folder.Get(txt).size() << " bytes";
        EXPECT_TRUE(folder.Get(old) == older) << folder.Get(old).size() << " bytes";
        EXPECT_EQ(testsupport::FolderEntries(folder.Path("database")), entries) << "nothing left behind";
        EXPECT_EQ(OnlinePilotLast, -1);
    }
}

TEST_F(Download, IvaoFailureDeletesTheRawFileAndRestoresTheData) {
    folder.Put("database/nvx_ivao.old", "older");
    Servers(true, {"/i"});
    server.Script("/i", {{500, "down"}});
    ShowIvaoAirspace = true;
    DownloadOnlineData(false);
    EXPECT_TRUE(boxes.shown.empty()); // the automatic download is silent
    EXPECT_EQ(folder.Get("database/nvx_ivao.txt"), "older");
    EXPECT_FALSE(folder.Exists("database/nvx_ivao.ori"));

    server.Script("/i", {{200, DataFile(true, 60)}});
    DownloadOnlineData(false);
    EXPECT_EQ(OnlinePilotLast, 59);
    EXPECT_FALSE(folder.Exists("database/nvx_ivao.ori"));
    EXPECT_EQ(folder.Get("database/nvx_ivao.old"), "older");
}

TEST_F(Download, StatusRefreshOncePerDayAndItsServerList) {
    VatsimStatusUrl = server.Url("/status");
    server.Script("/status", {{200, "; status\nurl0=" + server.Url("/d") + "\n\nurl0=ftp://bad.example/x\n   url0=" +
                                         server.Url("/d") + "\nURL0=http://no\n; END\nurl0=http://after\n"}});
    server.Script("/d", {{200, DataFile(false, 60)}});
    boxes.Script({gui::vbYes});
    menuDownloadVatSim_Click();
    EXPECT_EQ(server.Hits("/status"), 1);
    EXPECT_EQ(folder.Get("URLVATSIM.INI"), server.Url("/d") + "\r\n" + server.Url("/d") + "\r\n");
    EXPECT_EQ(VatsimUrlCount, 2);
    EXPECT_TRUE(ShowVatsimAirspace);
    EXPECT_EQ(OnlinePilotLast, 59);
    EXPECT_EQ(DownloadSeconds, 0);

    // The same day (by date, not by text): no second status transfer.
    system.now = rt::FileDateTime(folder.Path("VatSim_Status.txt"));
    boxes.Script({gui::vbYes});
    menuDownloadVatSim_Click();
    EXPECT_EQ(server.Hits("/status"), 1);
    EXPECT_EQ(server.Hits("/d"), 2);
}

TEST_F(Download, MovedStatusFileEndsTheCommand) {
    IvaoStatusUrl = server.Url("/status");
    folder.Put("URLIVAO.INI", "http://kept.example/whazzup.txt\r\n");
    server.Script("/status", {{200, "moveto0=file:///etc/passwd\nmoveto0=http://new.example/status.txt\nurl0=http://x\n"}});
    boxes.Script({gui::vbYes});
    menuDownloadIVAO_Click();
    EXPECT_EQ(Message(1), "Error downloading file, try again!");
    EXPECT_EQ(IvaoStatusUrl, "http://new.example/status.txt"); // only a web address is taken
    EXPECT_EQ(folder.Get("URLIVAO.INI"), "http://kept.example/whazzup.txt\r\n");
    EXPECT_FALSE(ShowIvaoAirspace);

    boxes.Script({gui::vbNo});
    menuDownloadIVAO_Click(); // No: nothing happens
    EXPECT_EQ(boxes.shown.size(), 3u);
}

// Through the download commands: a server that sends an error page or junk with status 200, then
// one that fails. The data file and its .old copy keep their bytes, the message names the server
// and what it sent, and the traffic read before stays. A data file that does not read (one an
// older version stored) never becomes the .old copy of the next good download.
TEST_F(Download, AnswersThatAreNoDataKeepTheFileAndItsCopy) {
    const std::vector<testsupport::NoDataAnswer> rows = testsupport::NoDataAnswers();
    for (const bool ivao : {false, true})
        for (const auto& row : rows) {
            const std::string network = ivao ? "IVAO" : "VATSIM";
            SCOPED_TRACE(network + ", " + row.name);
            const std::string txt = ivao ? "database/nvx_ivao.txt" : "database/nvx_vatsim.txt";
            const std::string old = ivao ? "database/nvx_ivao.old" : "database/nvx_vatsim.old";
            const std::string status = ivao ? "Ivao_Status.txt" : "VatSim_Status.txt";
            auto command = [&] {
                boxes.shown.clear();
                boxes.Script({gui::vbYes});
                ivao ? menuDownloadIVAO_Click() : menuDownloadVatSim_Click();
            };
            // Every failed command tries the server 8 times.
            LocalHttpServer server(32);
            ASSERT_TRUE(server.Running());
            const std::string previous = DataFile(ivao, 100), older = DataFile(ivao, 90);
            folder.Put(txt, previous);
            folder.Put(old, older);
            folder.Put(ivao ? "URLIVAO.INI" : "URLVATSIM.INI", server.Url("/d") + "\r\n");
            folder.Put(status, "refreshed today\n");
            system.now = rt::FileDateTime(folder.Path(status));
            ivao ? ReadIvaoData() : ReadVatsimData();
            ASSERT_EQ(OnlinePilotLast, 99);

            server.Script("/d", {{200, row.answer}});
            command();
            ASSERT_EQ(boxes.shown.size(), 2u) << Message(boxes.shown.size() - 1);
            EXPECT_EQ(Message(1), "Error downloading file!\r" + server.Url("/d") + " answered with " +
                                      row.what + ", not " + network + " data");
            EXPECT_TRUE(folder.Get(txt) == previous) << folder.Get(txt).size() << " bytes";
            EXPECT_TRUE(folder.Get(old) == older) << folder.Get(old).size() << " bytes";
            EXPECT_FALSE(folder.Exists("database/nvx_ivao.ori"));
            EXPECT_EQ(OnlinePilotLast, 99) << "the traffic stays on the map";

            server.Script("/d", {{404, "gone"}});
            command();
            EXPECT_EQ(Message(1), "Error downloading file!\r" + server.Url("/d") +
                                      " answered with an error page (HTTP status 404)");
            EXPECT_TRUE(folder.Get(txt) == previous) << folder.Get(txt).size() << " bytes";
            EXPECT_TRUE(folder.Get(old) == older) << folder.Get(old).size() << " bytes";

            folder.Put(txt, row.answer);
            const std::string fresh = DataFile(ivao, 120);
            server.Script("/d", {{200, fresh}});
            command();
            EXPECT_EQ(boxes.shown.size(), 1u) << Message(1);
            EXPECT_EQ(OnlinePilotLast, 119);
            EXPECT_TRUE(folder.Get(old) == older) << "not the file that did not read";
            (ivao ? ShowIvaoAirspace : ShowVatsimAirspace) = false;
        }
}

// A status file that names no http or https data server (a maintenance page, or only addresses
// that are not on the web): the server list, the status file with its date and its copy stay as
// they were, a message says so, and the download goes to the user's servers.
TEST_F(Download, StatusFileWithoutAServerKeepsTheListAndTheStatusFile) {
    const struct {
        bool ivao;
        std::string status;
        const char* what;
    } rows[] = {
        {true, testsupport::MaintenancePage(), "an HTML page"},
        {false,
         "; status\nurl0=ftp://data.example/vatsim-data.txt\nurl0=file:///etc/passwd\n"
         "url0=javascript:alert(1)\n; END\n",
         "a status file"},
    };
    const StatusUrlsKept restore;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ivao ? "IVAO" : "VATSIM");
        const std::string status = row.ivao ? "Ivao_Status.txt" : "VatSim_Status.txt";
        const std::string statusOld = row.ivao ? "ivao_Status.old" : "VatSim_Status.old";
        const std::string list = row.ivao ? "URLIVAO.INI" : "URLVATSIM.INI";
        const std::string listed = server.Url("/mine") + "\r\n";
        folder.Put(list, listed);
        folder.Put(status, "url0=" + server.Url("/mine") + "\n");
        folder.Put(statusOld, "url0=" + server.Url("/older") + "\n");
        const double statusDate = rt::FileDateTime(folder.Path(status));
        system.now = statusDate + 1;
        (row.ivao ? IvaoStatusUrl : VatsimStatusUrl) = server.Url("/status");
        server.Script("/status", {{200, row.status}});
        server.Script("/mine", {{200, DataFile(row.ivao, 60)}});
        boxes.shown.clear();
        boxes.Script({gui::vbYes});
        row.ivao ? menuDownloadIVAO_Click() : menuDownloadVatSim_Click();
        ASSERT_EQ(boxes.shown.size(), 2u) << Message(boxes.shown.size() - 1);
        EXPECT_EQ(Message(1), server.Url("/status") + " answered with " + row.what +
                                  " that names no http or https data server.\rThe server list " +
                                  folder.Path(list) + " stays as it is.");
        EXPECT_EQ(folder.Get(list), listed);
        EXPECT_EQ(folder.Get(status), "url0=" + server.Url("/mine") + "\n");
        EXPECT_EQ(rt::FileDateTime(folder.Path(status)), statusDate) << "asked again on the next command";
        EXPECT_EQ(folder.Get(statusOld), "url0=" + server.Url("/older") + "\n");
        EXPECT_EQ(OnlinePilotLast, 59) << "the data came from the user's server";
        (row.ivao ? ShowIvaoAirspace : ShowVatsimAirspace) = false;
    }
}

// The first command of a new day meets a status file cut short, sent with a length that matches
// or with none and the connection closed: a VATSIM one inside its second url0= line (no "; END"),
// an IVAO one at "url0=http" of the second of three servers. The server list, the status file
// with its date and its copy keep their bytes, the message says the status file was cut short,
// and the data come from the user's servers. The next command asks for the status file again.
// The status file is short, or long with its notes before the servers, as the networks' are.
TEST_F(Download, CutStatusFileOnANewDayKeepsTheListAndTheStatusFile) {
    const StatusUrlsKept restore;
    for (const bool ivao : {false, true})
        for (const bool unsized : {false, true})
            for (const int notes : {0, 40}) {
                SCOPED_TRACE(std::string(ivao ? "IVAO" : "VATSIM") +
                             (unsized ? ", no length" : ", its length") + ", " + std::to_string(notes) +
                             " lines of notes");
                const std::string status = ivao ? "Ivao_Status.txt" : "VatSim_Status.txt";
                const std::string statusOld = ivao ? "ivao_Status.old" : "VatSim_Status.old";
                const std::string list = ivao ? "URLIVAO.INI" : "URLVATSIM.INI";
                std::string whole = ivao ? "msg0=three servers\n" : "; status\nmsg0=two servers\n";
                for (int n = 0; n < notes; ++n)
                    whole += "; note " + std::to_string(n) +
                             ": data servers are listed below, one url0= line each\n";
                for (const char* path : {"/s1", "/s2", "/s3"})
                    if (ivao || std::string(path) != "/s3") whole += "url0=" + server.Url(path) + "\n";
                whole += ivao ? "\n" : "; END\n";
                // Up to the given start of the second server's line.
                const std::string second = ivao ? "url0=http" : "url0=http://12";
                const std::string cut =
                    whole.substr(0, whole.find("url0=", whole.find("/s1")) + second.size());
                ASSERT_TRUE(cut.ends_with(second));
                const std::string listed = server.Url("/mine") + "\r\n";
                folder.Put(list, listed);
                folder.Put(status, "url0=" + server.Url("/mine") + "\n" + (ivao ? "\n" : "; END\n"));
                folder.Put(statusOld, "url0=" + server.Url("/older") + "\n");
                const std::string statusBefore = folder.Get(status);
                const double statusDate = rt::FileDateTime(folder.Path(status));
                system.now = statusDate + 1;
                (ivao ? IvaoStatusUrl : VatsimStatusUrl) = server.Url("/status");
                server.Script("/status", {unsized ? LocalHttpServer::Answer::Unsized(cut)
                                                  : LocalHttpServer::Answer{200, cut}});
                server.Script("/mine", {{200, DataFile(ivao, 60)}});
                for (int command = 1; command <= 2; ++command) {
                    SCOPED_TRACE("command " + std::to_string(command));
                    const int asked = server.Hits("/status");
                    boxes.shown.clear();
                    boxes.Script({gui::vbYes});
                    ivao ? menuDownloadIVAO_Click() : menuDownloadVatSim_Click();
                    // (A connection closed at the end of a body without length may be asked twice.)
                    EXPECT_GT(server.Hits("/status"), asked) << "asked again on the next command";
                    ASSERT_EQ(boxes.shown.size(), 2u) << Message(boxes.shown.size() - 1);
                    EXPECT_EQ(Message(1), server.Url("/status") + " answered with a status file cut short (" +
                                              std::to_string(cut.size()) + " bytes).\rThe server list " +
                                              folder.Path(list) + " stays as it is.");
                    EXPECT_EQ(folder.Get(list), listed);
                    EXPECT_EQ(folder.Get(status), statusBefore);
                    EXPECT_EQ(rt::FileDateTime(folder.Path(status)), statusDate);
                    EXPECT_EQ(folder.Get(statusOld), "url0=" + server.Url("/older") + "\n");
                    EXPECT_EQ(OnlinePilotLast, 59) << "the data came from the user's server";
                    (ivao ? ShowIvaoAirspace : ShowVatsimAirspace) = false;
                }
                // The whole status file is taken as before.
                server.Script("/status", {{200, whole}});
                for (const char* path : {"/s1", "/s2", "/s3"})
                    server.Script(path, {{200, DataFile(ivao, 60)}});
                boxes.shown.clear();
                boxes.Script({gui::vbYes});
                ivao ? menuDownloadIVAO_Click() : menuDownloadVatSim_Click();
                EXPECT_EQ(boxes.shown.size(), 1u) << Message(boxes.shown.size() - 1);
                EXPECT_EQ(folder.Get(status), whole);
                EXPECT_EQ(folder.Get(statusOld), statusBefore);
                EXPECT_EQ(folder.Get(list), ivao ? server.Url("/s1") + "\r\n" + server.Url("/s2") + "\r\n" +
                                                       server.Url("/s3") + "\r\n"
                                                 : server.Url("/s1") + "\r\n" + server.Url("/s2") + "\r\n");
                (ivao ? ShowIvaoAirspace : ShowVatsimAirspace) = false;
            }
}

// No URLVATSIM.INI, and the program folder cannot take the built-in list: the message names the
// list file and why, not a missing server.
TEST_F(Download, ServerListThatCannotBeMadeIsNamed) {
    for (const testsupport::SaveBlockRow& r : testsupport::kSaveBlocks) {
        SCOPED_TRACE(r.name);
        folder.Put("VatSim_Status.txt", "refreshed today\n");
        system.now = rt::FileDateTime(folder.Path("VatSim_Status.txt"));
        VatsimUrlCount = 0;
        boxes.shown.clear();
        testsupport::SaveBlocker block(r.block, folder.Path("URLVATSIM.INI"),
                                       {.fileSizeLimit = 0, .emptyFolder = true});
        block.During([&] {
            boxes.Script({gui::vbYes});
            menuDownloadVatSim_Click();
        });
        block.Lift();
        ASSERT_EQ(boxes.shown.size(), 2u) << Message(boxes.shown.size() - 1);
        EXPECT_EQ(Message(1), "Error downloading file!\r" + folder.Path("URLVATSIM.INI") + ": " +
                                  rt::SystemReason(r.err));
        ShowVatsimAirspace = false;
    }
}

TEST_F(Download, EmptyListFileGivesTheFallback) {
    folder.Put("URLVATSIM.INI", "\r\n   \r\n");
    LoadVatsimUrlList();
    ASSERT_EQ(VatsimUrlCount, 1);
    EXPECT_EQ(VatsimUrlList[1], kVatsimFallbackUrl);
    QFile::remove(QString::fromStdString(folder.Path("URLVATSIM.INI")));
    LoadVatsimUrlList();
    ASSERT_EQ(VatsimUrlCount, 4);
    // Each built-in server's file path, and the fallback's.
    const char* const paths[] = {"/servinfo/satnet-data.txt", "/satnet-data.txt", "/data/satnet-data.txt",
                                 "/data/satnet-data.txt"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(QUrl(QString::fromStdString(VatsimUrlList[i])).path().toStdString(), paths[i - 1]) << i;
    EXPECT_EQ(QUrl(kVatsimFallbackUrl).path().toStdString(), "/satnet-data.txt");
}

} // namespace
} // namespace nvx::test
