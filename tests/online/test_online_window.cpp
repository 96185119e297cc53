// The map window with the online hooks installed: its menu items follow the online state both
// ways, the clock writes the panel, and a weather download shows its progress on the map before
// the new file is read.
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>

#include "core/text_utils.h"
#include "mapwindow/map_hooks.h"
#include "online/metar.h"
#include "online/network_reader.h"
#include "online/online_download.h"
#include "online/online_menus.h"
#include "online/online_tables.h"
#include "online/online_window.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "tests/mapwindow/map_fixture.h"
#include "tests/online/online_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/support/message_boxes.h"
#include "tests/support/online_writers.h"
#include "tests/support/save_blockers.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_writers.h"

namespace {

class OnlineWindow : public MapWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Valid());
        rt::SetAppPathForTesting(folder.Root());
        nvx::ResetOnlineMenus();
        nvx::InstallOnlineHooks();
        MapWindowTest::SetUp();
    }
    void TearDown() override {
        MapWindowTest::TearDown();
        nvx::Hooks() = nvx::MapHooks{};
        nvx::OnlineMenuChanged = nullptr;
        nvx::MapCaptionSource = nullptr;
        nvx::MapCaptionChanged = nullptr;
        nvx::ClockPanelChanged = nullptr;
        nvx::DownloadLabelChanged = nullptr;
        nvx::ShowBarChanged = nullptr;
        nvx::ShowIvaoAirspace = nvx::ShowVatsimAirspace = false;
        nvx::ClearNetworkTables(nvx::Network::Ivao);
        rt::SetAppPathForTesting("");
    }
    // The METAR file and its copy as the user has them, the weather layer off and its station list
    // not read yet.
    void WeatherFilesBefore(const std::string& metar, const std::string& old) {
        folder.Put("database/nvx_metar.txt", metar);
        folder.Put("database/nvx_metar.old", old);
        nvx::WeatherStationLast = -1;
        nvx::WeatherShown = false;
    }
    // Weather > Download Weather > Yes.
    void DownloadWeatherCommand() {
        boxes.shown.clear();
        boxes.Script({gui::vbYes});
        map->menuDownloadWx->trigger();
    }
    ScratchFolder folder;
};

TEST_F(OnlineWindow, MenusFollowTheOnlineStateBothWays) {
    testsupport::NetFile f;
    f.ivao = true;
    for (const char* cs : {"AFR1", "AFR2"}) {
        testsupport::NetClient c;
        c.callsign = cs;
        f.clients.push_back(c);
    }
    folder.Put("database/nvx_ivao.txt", testsupport::NetDataFileText(f));
    map->menuIvaoAirspace->setEnabled(true);
    map->menuIvaoAirspace->trigger();
    ASSERT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    EXPECT_TRUE(nvx::ShowIvaoAirspace);
    EXPECT_TRUE(map->menuIvaoAirspace->isChecked());
    EXPECT_EQ(map->menuIvao->title().toStdString(), "&IVAO     - 05.03.2008-14:32 h / ATC:0 - Pilots:2");
    map->menuShowAll->trigger();
    EXPECT_TRUE(map->menuShowAll->isChecked());
    EXPECT_TRUE(map->menuShowApproach->isChecked());

    // An item the window switches itself comes back into the online state.
    map->menuIvaoAircraft->trigger();
    EXPECT_EQ(nvx::OnlineMenu(nvx::OnlineMenuItem::menuIvaoAircraft).checked, map->menuIvaoAircraft->isChecked());

    nvx::Hooks().Clock_Timer();
    EXPECT_FALSE(map->MapStatus[0]->text().isEmpty());
}

// What the map showed of the progress display at one moment.
struct ProgressMoment {
    std::string label;
    bool barShown = false;
    QRgb left = 0, right = 0; // pixels just inside the bar's ends
    float percent = 0;
};

QRgb Rgb(int32_t bgr) {
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TEST_F(OnlineWindow, WeatherDownloadShowsItsProgressThenReadsTheNewFile) {
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    std::vector<testsupport::WxStation> stations;
    std::string metar;
    for (int i = 0; i < 30; ++i) {
        const std::string ident = std::string("KA") + char('A' + i / 26) + char('A' + i % 26);
        stations.push_back({ident, 40 + i * 0.1, -100});
        metar += "METAR " + ident + " 051450Z 27010KT 9999 FEW030 15/05 Q1013\n";
    }
    folder.Put("database/WxStation.txt", testsupport::WxStationText(stations));
    folder.Put("database/nvx_metar.txt", "KAAA 041450Z 09005KT 9999 Q1020\r\n");
    server.Script("/network/metar.asp", {{200, metar}});
    WeatherUrl = server.Url("/network/metar.asp");
    ColorLand = 0x00C0E0;
    nvx::WeatherStationLast = -1;

    // Every change of the bar is looked at on the window itself, while the download or read runs.
    std::vector<ProgressMoment> moments;
    const auto windowHook = nvx::ShowBarChanged;
    ASSERT_TRUE(windowHook);
    nvx::ShowBarChanged = [&] {
        windowHook();
        const QImage bar = map->ShowBar->grab().toImage();
        moments.push_back({map->lblDownLoad->text().toStdString(), map->ShowBar->isVisible(),
                           bar.pixel(2, bar.height() / 2), bar.pixel(bar.width() - 3, bar.height() / 2),
                           map->ShowBar->FloodPercent()});
    };

    boxes.Script({gui::vbYes});
    map->menuDownloadWx->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
    EXPECT_EQ(server.Hits("/network/metar.asp"), 1);

    const QRgb fill = Rgb(nvx::InvertColor(ColorLand)), back = Rgb(ColorLand);
    bool downloading = false, reading = false;
    for (const ProgressMoment& m : moments) {
        EXPECT_TRUE(m.barShown) << m.label;
        if (m.label == "Downloading file from Server" && m.percent > 0) {
            downloading = true;
            EXPECT_EQ(m.left, fill) << "the filled part in the inverted land colour";
        }
        if (m.label == "Reading Weather Station..." && m.percent > 0 && m.percent < 90) {
            reading = true;
            EXPECT_EQ(m.left, fill);
            EXPECT_EQ(m.right, back) << "the rest in the land colour";
        }
    }
    EXPECT_TRUE(downloading) << "the bar moved during the transfer";
    EXPECT_TRUE(reading) << "the bar moved while the reports were read";
    EXPECT_GT(map->ShowBar->y(), map->lblDownLoad->y()) << "the bar stands under its label";
    EXPECT_LE(std::abs(map->ShowBar->x() + map->ShowBar->width() / 2 - map->Map->width() / 2), 1);
    EXPECT_FALSE(map->ShowBar->isVisible()) << "hidden again afterwards";
    EXPECT_FALSE(map->lblDownLoad->isVisible());

    EXPECT_EQ(folder.Get("database/nvx_metar.txt"), metar);
    EXPECT_EQ(folder.Get("database/nvx_metar.old"), "KAAA 041450Z 09005KT 9999 Q1020\r\n");
    EXPECT_TRUE(nvx::WeatherShown);
    EXPECT_TRUE(map->menuShowWx->isChecked());
    ASSERT_EQ(nvx::MetarReportLast, 29);
    EXPECT_EQ(nvx::MetarReports[0].Day, 5) << "the new reports, not the old one";

    // A failed download says so and reads the previous file again.
    server.Script("/network/metar.asp", {{500, "down"}});
    boxes.Script({gui::vbYes});
    map->menuDownloadWx->trigger();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(ShownBox(boxes, 2).text, "Error downloading Weather file!\r" +
                                           server.Url("/network/metar.asp") +
                                           " answered with an error page (HTTP status 500)");
    EXPECT_EQ(folder.Get("database/nvx_metar.txt"), metar);
    EXPECT_TRUE(nvx::WeatherShown);
    EXPECT_EQ(nvx::MetarReportLast, 29);
}

// The ways a disk refuses a download, laid on the file the download writes: its folder read-only
// (for the ordinary user the program folder above it too), no room for a single byte, and room for
// 8192 bytes, where a file is cut part-way.
struct RefusingDisk {
    const char* name;
    testsupport::SaveBlock block;
    rlim_t roomBytes;
    int err;
};
constexpr RefusingDisk kRefusingDisks[] = {
    {"read-only folder", testsupport::SaveBlock::kReadOnlyFolder, 0, EACCES},
    {"no room for a byte", testsupport::SaveBlock::kFullDisk, 0, EFBIG},
    {"room for 8192 bytes", testsupport::SaveBlock::kFullDisk, 8192, EFBIG},
};

// Every file of the program folder and of its database folder with its bytes; the log, which a
// failure may add a line to, left out.
std::map<std::string, std::string> Files(const ScratchFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string sub : {"", "database/"}) {
        for (const QString& name : testsupport::FolderEntries(folder.Path(sub))) {
            const std::string relative = sub + name.toStdString();
            if (relative != "NVX_Info.LOG" &&
                QFileInfo(QString::fromStdString(folder.Path(relative))).isFile())
                files[relative] = folder.Get(relative);
        }
    }
    return files;
}

void ExpectSameFiles(const std::map<std::string, std::string>& before,
                     const std::map<std::string, std::string>& after) {
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            ADD_FAILURE() << name << " is gone";
        } else {
            EXPECT_TRUE(now->second == bytes)
                << name << ": " << bytes.size() << " bytes before, " << now->second.size() << " after";
        }
    }
    for (const auto& [name, bytes] : after) {
        EXPECT_TRUE(before.count(name)) << name << " was left behind";
    }
}

// Reports of stations KAAA, KAAB, ...; end is what closes each report ("=" where the service
// marks the end of a report).
std::string MetarText(int stations, int day, const std::string& end = "") {
    std::string text;
    for (int i = 0; i < stations; ++i)
        text += "METAR KA" + std::string(1, char('A' + i / 26)) + char('A' + i % 26) + " 0" +
                std::to_string(day) + "1450Z 27010KT 9999 FEW030 15/05 Q1013 RMK AO2 SLP132 T01500050" + end +
                "\r\n";
    return text;
}

// The 300 stations KAAA, KAAB, ... that MetarText reports on, as the station list.
std::string WeatherStations300() {
    std::vector<testsupport::WxStation> stations;
    for (int i = 0; i < 300; ++i)
        stations.push_back(
            {std::string("KA") + char('A' + i / 26) + char('A' + i % 26), 40 + i * 0.01, -100});
    return testsupport::WxStationText(stations);
}

// A network's data file of pilots DLH100, DLH101, ... flying EDDF to EGLL.
std::string NetData(bool ivao, int pilots, const std::string& update, const std::string& eol) {
    testsupport::NetFile f;
    f.ivao = ivao;
    f.update = update;
    f.eol = eol;
    testsupport::NetClient c;
    c.groundSpeed = 300;
    c.departure = "EDDF";
    c.destination = "EGLL";
    for (int i = 0; i < pilots; ++i) {
        c.callsign = "DLH" + std::to_string(100 + i);
        f.clients.push_back(c);
    }
    return testsupport::NetDataFileText(f);
}

// Weather > Download Weather > Yes onto a disk that refuses the file: the METAR file and its copy
// stay byte for byte, one request is made, the message names the file and why, and the layer
// shows the reports the user had.
TEST_F(OnlineWindow, WeatherDownloadOntoARefusingDiskKeepsTheFileAndItsCopy) {
    const std::string previous = MetarText(300, 4), older = MetarText(150, 3), fresh = MetarText(300, 5);
    ASSERT_GT(older.size(), 8192u);
    for (const RefusingDisk& disk : kRefusingDisks) {
        SCOPED_TRACE(disk.name);
        testsupport::LocalHttpServer server;
        ASSERT_TRUE(server.Running());
        server.Script("/network/metar.asp", {{200, fresh}});
        WeatherUrl = server.Url("/network/metar.asp");
        folder.Put("database/WxStation.txt", WeatherStations300());
        WeatherFilesBefore(previous, older);
        const auto before = Files(folder);
        boxes.shown.clear();
        boxes.Script({gui::vbYes});
        testsupport::SaveBlocker block(disk.block, folder.Path("database/nvx_metar.txt"),
                                       {.fileSizeLimit = disk.roomBytes, .emptyFolder = false});
        block.During([&] { map->menuDownloadWx->trigger(); });
        block.Lift();

        ExpectSameFiles(before, Files(folder));
        EXPECT_EQ(server.Hits("/network/metar.asp"), 1);
        ASSERT_EQ(boxes.shown.size(), 2u) << ShownBox(boxes, -1).text;
        EXPECT_EQ(ShownBox(boxes, 1).text, "Error downloading Weather file!\r" +
                                               folder.Path("database/nvx_metar.txt") + ": " +
                                               rt::SystemReason(disk.err));
        EXPECT_TRUE(nvx::WeatherShown);
        EXPECT_EQ(nvx::MetarReportLast, 299);
        EXPECT_EQ(nvx::MetarReports[0].Day, 4) << "the reports the user had";
    }
}

// Weather > Download Weather > Yes where the server sends an error page or junk with status 200,
// then fails: the METAR file and its copy keep their bytes, the message names the server and what
// it sent, and the layer shows the reports the user had. A METAR file without a report (one an
// older version stored) never becomes the copy of the next good download.
TEST_F(OnlineWindow, WeatherAnswersWithoutAReportKeepTheFileAndItsCopy) {
    folder.Put("database/WxStation.txt", WeatherStations300());
    const std::string previous = MetarText(300, 4), older = MetarText(150, 3);
    const std::vector<testsupport::NoDataAnswer> rows = testsupport::NoDataAnswers();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::LocalHttpServer server;
        ASSERT_TRUE(server.Running());
        WeatherUrl = server.Url("/network/metar.asp");
        WeatherFilesBefore(previous, older);

        server.Script("/network/metar.asp", {{200, row.answer}});
        DownloadWeatherCommand();
        ASSERT_EQ(boxes.shown.size(), 2u) << ShownBox(boxes, -1).text;
        EXPECT_EQ(ShownBox(boxes, 1).text, "Error downloading Weather file!\r" + WeatherUrl +
                                               " answered with " + row.what + ", no METAR report");
        EXPECT_TRUE(folder.Get("database/nvx_metar.txt") == previous);
        EXPECT_TRUE(folder.Get("database/nvx_metar.old") == older);
        EXPECT_TRUE(nvx::WeatherShown);
        EXPECT_EQ(nvx::MetarReportLast, 299) << "the reports the user had";

        server.Script("/network/metar.asp", {{404, "gone"}});
        DownloadWeatherCommand();
        ASSERT_EQ(boxes.shown.size(), 2u) << ShownBox(boxes, -1).text;
        EXPECT_TRUE(folder.Get("database/nvx_metar.txt") == previous);
        EXPECT_TRUE(folder.Get("database/nvx_metar.old") == older);

        folder.Put("database/nvx_metar.txt", row.answer);
        const std::string fresh = MetarText(200, 5);
        server.Script("/network/metar.asp", {{200, fresh}});
        DownloadWeatherCommand();
        EXPECT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
        EXPECT_TRUE(folder.Get("database/nvx_metar.txt") == fresh);
        EXPECT_TRUE(folder.Get("database/nvx_metar.old") == older) << "not the file without a report";
        EXPECT_EQ(nvx::MetarReportLast, 199);
    }
}

// Weather > Download Weather > Yes, twice in a row, where the server sends the METAR file cut
// short: inside a report with a length that matches, right after a report's "=" with no length
// and the connection closed, and inside a report of a service that ends no report with "=". The
// METAR file and its copy keep their bytes, the message names the server, that the file was cut
// short and what came, and the layer shows the reports the user had. A whole file is then kept,
// with the previous one as the copy, and never a file cut short that an older version stored.
TEST_F(OnlineWindow, WeatherFileCutShortKeepsTheFileAndItsCopy) {
    folder.Put("database/WxStation.txt", WeatherStations300());
    const std::string marked = MetarText(300, 5, "="), unmarked = MetarText(300, 5);
    const size_t middle = marked.find("Q1013", marked.size() * 2 / 5);
    const struct {
        const char* name;
        std::string cut;
        bool unsized;
        const std::string& whole;
    } rows[] = {
        {"inside a report, its length", marked.substr(0, middle), false, marked},
        {"after a report's =, no length", marked.substr(0, marked.find("=\r\n", middle) + 1), true, marked},
        {"inside a report without =, its length", unmarked.substr(0, unmarked.find("Q1013", middle)), false,
         unmarked},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::LocalHttpServer server;
        ASSERT_TRUE(server.Running());
        WeatherUrl = server.Url("/network/metar.asp");
        const std::string previous = MetarText(300, 4, "=");
        WeatherFilesBefore(previous, MetarText(150, 3, "="));
        server.Script("/network/metar.asp",
                      {row.unsized ? testsupport::LocalHttpServer::Answer::Unsized(row.cut)
                                   : testsupport::LocalHttpServer::Answer{200, row.cut}});
        const auto before = Files(folder);
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE("download " + std::to_string(time));
            DownloadWeatherCommand();
            ExpectSameFiles(before, Files(folder));
            ASSERT_EQ(boxes.shown.size(), 2u) << ShownBox(boxes, -1).text;
            EXPECT_EQ(ShownBox(boxes, 1).text, "Error downloading Weather file!\r" + WeatherUrl +
                                                   " answered with a METAR file cut short (" +
                                                   std::to_string(row.cut.size()) + " bytes)");
            EXPECT_TRUE(nvx::WeatherShown);
            ASSERT_EQ(nvx::MetarReportLast, 299) << "the reports the user had";
            EXPECT_EQ(nvx::MetarReports[299].Day, 4);
        }
        server.Script("/network/metar.asp", {{200, row.whole}});
        DownloadWeatherCommand();
        EXPECT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
        EXPECT_TRUE(folder.Get("database/nvx_metar.txt") == row.whole);
        EXPECT_TRUE(folder.Get("database/nvx_metar.old") == previous);
        ASSERT_EQ(nvx::MetarReportLast, 299);
        EXPECT_EQ(nvx::MetarReports[299].Day, 5) << "the new reports";

        // A file cut short that an older version stored never becomes the copy.
        folder.Put("database/nvx_metar.txt", row.cut);
        DownloadWeatherCommand();
        EXPECT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
        EXPECT_TRUE(folder.Get("database/nvx_metar.txt") == row.whole);
        EXPECT_TRUE(folder.Get("database/nvx_metar.old") == previous) << "not the file cut short";
    }
}

// Weather > Download Weather > Yes from a service that mixes reports with and without "=" (a
// NIL report with its "=" here and there, every seventh report with "=", a date line before each
// report) and ends its last report without one: the whole file is kept, the previous one becomes
// the copy and the new reports are shown.
TEST_F(OnlineWindow, WeatherFileMixingEqualsSignsIsKept) {
    folder.Put("database/WxStation.txt", WeatherStations300());
    const auto mixed = [](const std::function<std::string(int)>& end, bool dated) {
        std::string text;
        for (int i = 0; i < 300; ++i) {
            const std::string ident = std::string("KA") + char('A' + i / 26) + char('A' + i % 26);
            if (dated) text += "2026/12/05 14:50\r\n";
            text += end(i) == "NIL"
                        ? ident + " 051450Z NIL=\r\n"
                        : "METAR " + ident + " 051450Z 27010KT 9999 FEW030 15/05 Q1013" + end(i) + "\r\n";
        }
        return text;
    };
    const auto seventh = [](int i) { return std::string(i % 7 == 0 ? "=" : ""); };
    const struct {
        const char* name;
        std::string file;
    } rows[] = {
        {"a NIL= here and there", mixed([](int i) { return std::string(i % 50 == 3 ? "NIL" : ""); }, false)},
        {"every seventh report with =", mixed(seventh, false)},
        {"a date line before each report", mixed(seventh, true)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.file.ends_with("=\r\n"));
        testsupport::LocalHttpServer server;
        ASSERT_TRUE(server.Running());
        WeatherUrl = server.Url("/network/metar.asp");
        const std::string previous = MetarText(300, 4);
        WeatherFilesBefore(previous, MetarText(150, 3));
        server.Script("/network/metar.asp", {{200, row.file}});
        DownloadWeatherCommand();
        EXPECT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
        EXPECT_TRUE(folder.Get("database/nvx_metar.txt") == row.file);
        EXPECT_TRUE(folder.Get("database/nvx_metar.old") == previous);
        EXPECT_TRUE(nvx::WeatherShown);
        ASSERT_EQ(nvx::MetarReportLast, 299);
        EXPECT_EQ(nvx::MetarReports[299].Day, 5) << "the new reports";
    }
}

// A station list of which no line reads: the weather layer stays off, and the message says why.
TEST_F(OnlineWindow, StationListWithoutAStationLeavesTheWeatherOff) {
    folder.Put("database/WxStation.txt", "not a station\r\nEDDF;50;8\r\n,1,2\r\n");
    folder.Put("database/nvx_metar.txt", MetarText(10, 4));
    nvx::WeatherStationLast = -1;
    nvx::WeatherShown = false;
    boxes.shown.clear();
    map->menuShowWx->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "No station of the Weather Station File " +
                                        folder.Path("database/WxStation.txt") +
                                        " can be read! The weather is not shown.");
    EXPECT_FALSE(nvx::WeatherShown);
    EXPECT_FALSE(map->menuShowWx->isChecked());
}

// Online > IVAO or VATSIM > Download current data onto a disk that refuses the files: the data
// file, its copy, the status file, its copy and the server list stay byte for byte, the disk is
// not tried again with the other servers, and the message names the data file and why (also
// where the raw IVAO download failed: that file means nothing to the user). The IVAO raw download
// may fit where its converted file (a CR more on each line) does not.
TEST_F(OnlineWindow, OnlineDownloadOntoARefusingDiskKeepsEveryFile) {
    const nvx::test::StatusUrlsKept restore;
    for (const bool ivao : {false, true}) {
        const std::string txt = ivao ? "database/nvx_ivao.txt" : "database/nvx_vatsim.txt";
        const std::string old = ivao ? "database/nvx_ivao.old" : "database/nvx_vatsim.old";
        const std::string status = ivao ? "Ivao_Status.txt" : "VatSim_Status.txt";
        const std::string statusOld = ivao ? "ivao_Status.old" : "VatSim_Status.old";
        const std::string previous = NetData(ivao, 160, "20080305143210", "\r\n");
        const std::string fresh = NetData(ivao, 200, "20080306143210", ivao ? "\n" : "\r\n");
        // A raw IVAO file that fits under the limit, converted into one that does not.
        const std::string freshSmall = NetData(true, 100, "20080306143210", "\n");
        struct Row {
            RefusingDisk disk;
            const std::string& answer;
        };
        std::vector<Row> rows;
        for (const RefusingDisk& disk : kRefusingDisks)
            rows.push_back({disk, fresh});
        ASSERT_GT(previous.size(), 8192u);
        if (ivao) {
            const rlim_t room = freshSmall.size() + 8;
            rows.push_back(
                {{"room for the raw file only", testsupport::SaveBlock::kFullDisk, room, EFBIG}, freshSmall});
            ASSERT_GT(previous.size(), room);
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(ivao ? "IVAO, " : "VATSIM, ") + row.disk.name);
            testsupport::LocalHttpServer server;
            ASSERT_TRUE(server.Running());
            std::string list, statusText = ivao ? "" : "; status\n";
            for (const char* path : {"/a", "/b", "/c"}) {
                server.Script(path, {{200, row.answer}});
                list += server.Url(path) + "\r\n";
                statusText += "url0=" + server.Url(path) + "\n";
            }
            while (statusText.size() < 16384)
                statusText +=
                    ivao ? "msg0=all servers are running normally today\n" : "; the servers run normally\n";
            if (!ivao) statusText += "; END\n";
            server.Script("/status", {{200, statusText}});
            (ivao ? IvaoStatusUrl : VatsimStatusUrl) = server.Url("/status");
            folder.Put(txt, previous);
            folder.Put(old, NetData(ivao, 150, "20080304143210", "\r\n"));
            folder.Put(status, statusText.substr(0, 14000) + "\n");
            folder.Put(statusOld, statusText.substr(0, 12000) + "\n");
            folder.Put(ivao ? "URLIVAO.INI" : "URLVATSIM.INI", list);
            nvx::VatsimUrlCount = 0;
            map->menuIvaoAirspace->setChecked(false);
            map->menuVatsimAirspace->setChecked(false);
            const auto before = Files(folder);
            boxes.shown.clear();
            boxes.Script({gui::vbYes});
            testsupport::SaveBlocker block(row.disk.block, folder.Path(txt),
                                           {.fileSizeLimit = row.disk.roomBytes, .emptyFolder = false});
            block.During([&] { (ivao ? map->menuDownloadIVAO : map->menuDownloadVatSim)->trigger(); });
            block.Lift();

            ExpectSameFiles(before, Files(folder));
            EXPECT_EQ(server.Hits("/status"), 1);
            EXPECT_EQ(server.Hits("/a") + server.Hits("/b") + server.Hits("/c"), 1)
                << "a disk that takes nothing more is not tried with the other servers";
            ASSERT_EQ(boxes.shown.size(), 2u) << ShownBox(boxes, -1).text;
            EXPECT_EQ(ShownBox(boxes, 1).text,
                      "Error downloading file!\r" + folder.Path(txt) + ": " + rt::SystemReason(row.disk.err));
            EXPECT_FALSE((ivao ? map->menuIvaoAirspace : map->menuVatsimAirspace)->isChecked());
        }
    }
}

// Every data server answers the network's data file cut short in the middle of a pilot line,
// with a length that matches or with none and the connection closed early; the cut file reads,
// with fewer pilots. Online > Download current data twice in a row, then the automatic download
// twice: the data file, its copy, the status file and the server list keep their bytes, the
// command's message names the server, that the file was cut short and what came, the automatic
// download logs each server it tried and the map keeps the traffic read before. A whole file is
// then kept, with the previous one as the copy, and never a file cut short that an older version
// stored.
TEST_F(OnlineWindow, DataFileCutShortKeepsTheFileAndItsCopy) {
    struct Restore {
        bool autoDownload = AutoDownload;
        int16_t interval = DownloadInterval;
        std::function<int32_t(int32_t, int32_t)> pick = nvx::OnlineServerPick;
        ~Restore() {
            AutoDownload = autoDownload;
            DownloadInterval = interval;
            nvx::OnlineServerPick = pick;
            nvx::VatsimUrlCount = 0;
        }
    } restore;
    AutoDownload = true;
    DownloadInterval = 3;
    // The servers in turn, so that every one is asked.
    int pick = 0;
    nvx::OnlineServerPick = [&pick](int32_t low, int32_t high) { return low + pick++ % (high - low + 1); };
    // As the networks serve them: IVAO's lines end in LF.
    auto data = [](bool ivao, int pilots, const std::string& update) {
        return NetData(ivao, pilots, update, ivao ? "\n" : "\r\n");
    };
    for (const bool ivao : {false, true}) {
        const std::string network = ivao ? "IVAO" : "VATSIM";
        const std::string txt = ivao ? "database/nvx_ivao.txt" : "database/nvx_vatsim.txt";
        const std::string old = ivao ? "database/nvx_ivao.old" : "database/nvx_vatsim.old";
        QMenu* menu = ivao ? map->menuIvao : map->menuVatsim;
        const std::string caption = ivao ? "&IVAO     - " : "&VATSIM - ";
        const std::string previous = data(ivao, 400, "20080305143210");
        const std::string older = data(ivao, 390, "20080305142710");
        const std::string fresh = data(ivao, 420, "20080305143710");
        // Cut in the middle of a pilot line, as a connection closed early leaves it.
        const std::string cut = fresh.substr(0, fresh.find(":B738:450:", fresh.size() * 2 / 5) + 11);
        ASSERT_TRUE(nvx::ReadsAsNetworkData(ivao ? nvx::Network::Ivao : nvx::Network::Vatsim, cut));
        for (const bool unsized : {false, true}) {
            SCOPED_TRACE(network + (unsized ? ", no length" : ", its length"));
            testsupport::LocalHttpServer server(80);
            ASSERT_TRUE(server.Running());
            std::string list;
            for (const char* path : {"/a", "/b"}) {
                server.Script(path, {unsized ? testsupport::LocalHttpServer::Answer::Unsized(cut)
                                             : testsupport::LocalHttpServer::Answer{200, cut}});
                list += server.Url(path) + "\r\n";
            }
            folder.Put(ivao ? "URLIVAO.INI" : "URLVATSIM.INI", list);
            folder.Put(ivao ? "Ivao_Status.txt" : "VatSim_Status.txt", "refreshed today\n");
            folder.Put(txt, previous);
            folder.Put(old, older);
            QFile::remove(QString::fromStdString(folder.Path("NVX_Info.LOG")));
            nvx::VatsimUrlCount = 0;
            // The traffic the user had, read through the network's airspace menu.
            QAction* airspace = ivao ? map->menuIvaoAirspace : map->menuVatsimAirspace;
            airspace->setEnabled(true);
            if (airspace->isChecked()) airspace->trigger();
            airspace->trigger();
            ASSERT_EQ(nvx::OnlinePilotLast, 399);
            const std::string shown = caption + "05.03.2008-14:32 h / ATC:0 - Pilots:400";
            ASSERT_EQ(menu->title().toStdString(), shown);
            const auto before = Files(folder);
            const std::string why = " answered with " + std::string(ivao ? "an IVAO" : "a VATSIM") +
                                    " data file cut short (" + std::to_string(cut.size()) + " bytes)";
            auto keptAsBefore = [&] {
                ExpectSameFiles(before, Files(folder));
                EXPECT_FALSE(folder.Exists("database/nvx_ivao.ori"));
                EXPECT_EQ(nvx::OnlinePilotLast, 399) << "the traffic stays on the map";
                EXPECT_EQ(menu->title().toStdString(), shown);
            };
            for (int time = 1; time <= 2; ++time) {
                SCOPED_TRACE("command " + std::to_string(time));
                boxes.shown.clear();
                boxes.Script({gui::vbYes});
                (ivao ? map->menuDownloadIVAO : map->menuDownloadVatSim)->trigger();
                keptAsBefore();
                ASSERT_EQ(boxes.shown.size(), 2u) << ShownBox(boxes, -1).text;
                const std::string message = ShownBox(boxes, 1).text;
                EXPECT_TRUE(message == "Error downloading file!\r" + server.Url("/a") + why ||
                            message == "Error downloading file!\r" + server.Url("/b") + why)
                    << message;
            }
            EXPECT_GE(server.Hits("/a") + server.Hits("/b"), 2 * nvx::kDownloadAttempts);
            for (int time = 1; time <= 2; ++time) {
                SCOPED_TRACE("automatic download " + std::to_string(time));
                boxes.shown.clear();
                nvx::DownloadSeconds = static_cast<int16_t>(DownloadInterval * 60 - 1);
                nvx::Hooks().Clock_Timer();
                keptAsBefore();
                EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
            }
            EXPECT_GE(server.Hits("/a") + server.Hits("/b"), 4 * nvx::kDownloadAttempts);
            // Each server tried, and each automatic download that failed with the last one.
            const std::string log = folder.Get("NVX_Info.LOG");
            int failed = 0;
            for (const char* path : {"/a", "/b"}) {
                EXPECT_NE(log.find("Download of " + server.Url(path) + " not kept: cut short after " +
                                   std::to_string(cut.size()) + " bytes\r\n"),
                          std::string::npos)
                    << log;
                const std::string line = "Online data not downloaded: " + server.Url(path) + why + "\r\n";
                for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
                    ++failed;
            }
            EXPECT_EQ(failed, 2) << log;

            // The whole file is kept, and the file it replaces becomes the copy.
            for (const char* path : {"/a", "/b"})
                server.Script(path, {{200, fresh}});
            boxes.shown.clear();
            boxes.Script({gui::vbYes});
            (ivao ? map->menuDownloadIVAO : map->menuDownloadVatSim)->trigger();
            EXPECT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
            std::string stored = fresh;
            if (ivao)
                for (size_t at = stored.find('\n'); at != std::string::npos; at = stored.find('\n', at + 2))
                    stored.insert(at, 1, '\r');
            EXPECT_TRUE(folder.Get(txt) == stored) << folder.Get(txt).size() << " bytes";
            EXPECT_TRUE(folder.Get(old) == previous) << folder.Get(old).size() << " bytes";
            EXPECT_EQ(nvx::OnlinePilotLast, 419);
            EXPECT_EQ(menu->title().toStdString(), caption + "05.03.2008-14:37 h / ATC:0 - Pilots:420");

            // A file cut short that an older version stored never becomes the copy.
            folder.Put(txt, cut);
            boxes.shown.clear();
            boxes.Script({gui::vbYes});
            (ivao ? map->menuDownloadIVAO : map->menuDownloadVatSim)->trigger();
            EXPECT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
            EXPECT_TRUE(folder.Get(txt) == stored) << folder.Get(txt).size() << " bytes";
            EXPECT_TRUE(folder.Get(old) == previous) << "not the file cut short";
        }
    }
}

// The real time bounds: the status address and every server in URLVATSIM.INI send a byte every
// 2 s. Each transfer gives up after 15 s and no server is tried after 60 s, so the command ends
// well within 90 s with the message, and the data file is the one from before. Meanwhile the
// label stays up and names the server being tried.
TEST_F(OnlineWindow, VatsimDownloadFromDrippingServersEndsWithin90Seconds) {
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    testsupport::NetFile f;
    testsupport::NetClient c;
    c.callsign = "DLH123";
    f.clients.assign(40, c);
    const std::string previous = testsupport::NetDataFileText(f);
    folder.Put("database/nvx_vatsim.txt", previous);
    std::string list;
    for (const char* path : {"/a", "/b", "/c"}) {
        server.Script(path, {testsupport::LocalHttpServer::Answer::Drip(previous, 2000)});
        list += server.Url(path) + "\r\n";
    }
    folder.Put("URLVATSIM.INI", list);
    server.Script("/status", {testsupport::LocalHttpServer::Answer::Drip("url0=" + server.Url("/a") + "\n", 2000)});
    VatsimStatusUrl = server.Url("/status");
    nvx::VatsimUrlCount = 0;

    // What the map shows, looked at every second while the command waits for its servers.
    std::vector<std::pair<std::string, bool>> seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        seen.emplace_back(map->lblDownLoad->text().toStdString(), map->lblDownLoad->isVisible());
    });
    look.start(1000);

    boxes.Script({gui::vbYes});
    const auto began = std::chrono::steady_clock::now();
    map->menuDownloadVatSim->trigger();
    const auto took = std::chrono::steady_clock::now() - began;
    look.stop();

    EXPECT_LT(took, std::chrono::seconds(90));
    ASSERT_EQ(boxes.shown.size(), 2u) << ShownBox(boxes, -1).text;
    // The message names the last server tried and why it failed.
    const std::string message = ShownBox(boxes, 1).text;
    bool named = false;
    for (const char* path : {"/a", "/b", "/c"})
        named |= message ==
                 "Error downloading file!\r" + server.Url(path) + ": time-out: not complete within 15000 ms";
    EXPECT_TRUE(named) << message;
    EXPECT_EQ(folder.Get("database/nvx_vatsim.txt"), previous);
    EXPECT_EQ(server.Hits("/status"), 1);
    const int tried = server.Hits("/a") + server.Hits("/b") + server.Hits("/c");
    EXPECT_GE(tried, 2) << "servers are tried while the time lasts";
    EXPECT_LE(tried, 3) << "and none begun after 60 s";

    int naming = 0;
    for (const auto& [text, visible] : seen) {
        EXPECT_TRUE(visible) << text;
        EXPECT_TRUE(text.starts_with("Downloading file from Server")) << text;
        if (text.starts_with("Downloading file from Server:  ")) {
            ++naming;
            EXPECT_TRUE(text.ends_with("  1") || text.ends_with("  2") || text.ends_with("  3")) << text;
        }
    }
    EXPECT_GE(naming, 20) << "the label named a server through the attempts";
    EXPECT_FALSE(map->lblDownLoad->isVisible());
}

// With no program on the computer to open web pages, both track page commands say so: the page's
// address, and the file to save the page as by hand.
TEST_F(OnlineWindow, TrackPageThatNoBrowserOpensSaysWhereToSaveIt) {
    struct NoBrowser : gui::FakeSystem {
        bool OpenUrl(std::string_view url) override {
            openedUrls.emplace_back(url);
            return false;
        }
    } noBrowser;
    gui::ServiceOverride<gui::SystemService> noBrowserOverride{&gui::SetSystem, &noBrowser};
    struct Restore {
        std::string nat = NatTrackUrl, pacot = PacotUrl;
        ~Restore() {
            NatTrackUrl = nat;
            PacotUrl = pacot;
        }
    } restore;
    folder.MakeFolder("database");
    const struct {
        const char* page;
        QAction* item;
        std::string& setting;
        const char* url;
        const char* why;
        const char* file;
    } rows[] = {
        {"NATrack", map->menuDownloadNATrack, NatTrackUrl, "https://tracks.example/nat/current.html",
         "no program on this computer opens web pages", "database/North Atlantic Tracks.htm"},
        {"Pacot", map->menuDownloadPacot, PacotUrl, "http://notams.example/pacific?tracks=1",
         "no program on this computer opens web pages", "database/United States NOTAM Office.htm"},
        {"Pacot", map->menuDownloadPacot, PacotUrl, "ftp://notams.example/pacific",
         "only http and https addresses are opened", "database/United States NOTAM Office.htm"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.url);
        r.setting = r.url;
        boxes.shown.clear();
        noBrowser.openedUrls.clear();
        boxes.Script({gui::vbYes});
        ASSERT_TRUE(r.item->isEnabled());
        r.item->trigger();
        ASSERT_EQ(boxes.shown.size(), 2u) << "the question, then why the page did not open";
        EXPECT_EQ(ShownBox(boxes, 1).text,
                  std::string("The ") + r.page + " page " + r.url + " could not be opened: " + r.why +
                      ".\rOpen it in a web browser and save it as " + folder.Path(r.file) + ".");
        EXPECT_EQ(ShownBox(boxes, 1).style & 0x70, gui::vbExclamation);
        // Only web addresses reach the system.
        EXPECT_EQ(noBrowser.openedUrls.size(), gui::IsWebAddress(r.url) ? 1u : 0u);
    }
}

} // namespace
