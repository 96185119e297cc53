// The two networks' data readers: line ends, sections, callsign splitting, ATIS decoding, the
// sector matching, the summary, the failure path and damaged files.
#include "online/fir_matching.h"
#include "online/network_reader.h"
#include "tests/online/online_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/online_writers.h"

namespace nvx::test {
namespace {

using testsupport::NetClient;
using testsupport::NetFile;

// Builds a pilot client with the given position, altitude and ground speed. Departure and
// destination default to EDDF and EGLL.
NetClient Pilot(const std::string& callsign, double lat, double lon, int alt, int gs, std::string dep = "EDDF",
                std::string dest = "EGLL") {
    NetClient c;
    c.callsign = callsign;
    c.member = "145678"; // real member numbers pass 32767
    c.lat = lat;
    c.lon = lon;
    c.altitude = alt;
    c.groundSpeed = gs;
    c.departure = dep;
    c.destination = dest;
    return c;
}

// Builds an ATC client whose position defaults to 0,0. atis carries the IVAO ATIS text, and tail
// is the line's last field, which an IVAO centre can take as its ident.
NetClient Atc(const std::string& callsign, const std::string& freq, double lat = 0, double lon = 0,
              const std::string& atis = {}, const std::string& tail = {}) {
    NetClient c;
    c.callsign = callsign;
    c.type = "ATC";
    c.frequency = freq;
    c.lat = lat;
    c.lon = lon;
    c.atis = atis;
    c.tail = tail;
    return c;
}

// Each test runs once with CRLF and once with LF line ends, named by the instantiation below.
class NetworkReader : public OnlineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(NetworkReader, VatsimFileLoadsStationsPilotsSectorsAndSummary) {
    // This known airport lends its position to EDDF's towers, which ignore their own line's
    // position.
    AddTestAirport("EDDF", 50.03f, 8.57f);
    // The arguments are the IVAO flag, code, sector code, name, label, alias and position.
    AddSector(false, "EGTT", "", "London", "", "LON", 51, 0); // matched through the alias
    AddSector(false, "EDGG", "", "Langen", "EDGG", "", 50, 8); // matched through the label
    AddSector(false, "LFFF", "", "Paris");                     // nobody claims it
    AddSector(false, "EGTX", "", "London 2", "", "LON");       // LON_S_CTR claimed the first one
    NetFile f;
    f.eol = GetParam();
    // Among the towers, N gives "(North)", 1 gives "(1)" and a bare callsign gives no text. X, T
    // and the _OBS observer keep no station. ZZZZ_N_CTR matches no sector. There are ten ATC lines
    // in all, and each is counted whether it is kept or not.
    f.clients = {Pilot("DLH123", 50.5, 8.1, 35000, 450), Atc("EDDF_N_TWR", "119.900", 1, 2),
                 Atc("EDDF_1_TWR", "118.700"), Atc("EDDF_TWR", "118.500"), Atc("EDDF_X_TWR", "119.000"),
                 Atc("EDDF_T_TWR", "119.100"), Atc("EDDM_APP", "127.950", 48.1, 11.7),
                 Atc("LON_S_CTR", "129.420", 51, -1), Atc("EDGG_CTR", "136.950", 50, 8),
                 Atc("ZZZZ_N_CTR", "133.100", 10, 20), Atc("EDDF_TWR_OBS", "199.998"),
                 Pilot("BAW9", 51.2, -0.5, 4000, 210)};
    // A raw ";" comment line among the clients, which must neither fail the read nor be counted.
    f.rawClientLines = {";"};
    folder.Put("database/nvx_vatsim.txt", testsupport::NetDataFileText(f));

    ReadVatsimData();

    EXPECT_TRUE(boxes.shown.empty()) << Message();
    ASSERT_EQ(VatsimTwrLast, 2); // X, T and the observer are not stations
    EXPECT_EQ(VatsimTwrStations.size(), 3u);
    EXPECT_EQ(VatsimTwrStations[0].Ident, "EDDF");
    EXPECT_EQ(VatsimTwrStations[0].SectorText, "(North)");
    EXPECT_EQ(VatsimTwrStations[1].SectorText, "(1)");
    EXPECT_EQ(VatsimTwrStations[2].SectorText, "");
    EXPECT_FLOAT_EQ(VatsimTwrStations[0].Lat, 50.03f); // the airport's, not the line's
    EXPECT_FLOAT_EQ(VatsimTwrStations[0].Frequency, 119.9f);
    ASSERT_EQ(VatsimAppLast, 0);
    EXPECT_FLOAT_EQ(VatsimAppStations[0].Lat, 48.1f); // no airport: the line's own position
    // The centres are LON_S_CTR, EDGG_CTR and ZZZZ_N_CTR, in file order.
    ASSERT_EQ(VatsimCtrLast, 2);
    EXPECT_FLOAT_EQ(VatsimCtrStations[0].Lon, -1.0f);
    EXPECT_EQ(VatsimCtrStations[0].SectorText, "(South)");
    EXPECT_EQ(VatsimCtrStations[2].SectorText, "##"); // no sector claims it

    // The sectors keep the order they were added in. EGTT is claimed by LON_S_CTR and EDGG by
    // EDGG_CTR. Text8 holds the frequency with its trailing zero dropped, and Text10 holds the
    // claiming centre's index, 0 and 1.
    EXPECT_TRUE(VatsimFirTable[0].VatsimActive);
    EXPECT_EQ(VatsimFirTable[0].Text8, "129.42");
    EXPECT_EQ(VatsimFirTable[0].Text10, "0");
    EXPECT_TRUE(VatsimFirTable[1].VatsimActive);
    EXPECT_EQ(VatsimFirTable[1].Text10, "1");
    EXPECT_FALSE(VatsimFirTable[2].VatsimActive);
    EXPECT_FALSE(VatsimFirTable[3].VatsimActive);

    ASSERT_EQ(OnlinePilotLast, 1); // the pre-filed plan after "!PREFILE:" is not read
    EXPECT_EQ(OnlinePilots[0].Callsign, "DLH123");
    EXPECT_EQ(OnlinePilots[0].RealName, "Some Name");
    EXPECT_EQ(OnlinePilots[0].Altitude, 35000);
    EXPECT_EQ(OnlinePilots[0].GroundSpeed, 450);
    EXPECT_EQ(OnlinePilots[0].Destination, "EGLL");
    // The ten counted ATC lines include those that keep no station, next to two pilots. The time
    // part comes from the file's UPDATE line.
    EXPECT_EQ(VatsimSummary, "05.03.2008-14:32 h / ATC:10 - Pilots:2");
    // The menu caption is "&VATSIM - " followed by the summary.
    EXPECT_EQ(OnlineMenu(OnlineMenuItem::menuVatsim).caption, "&VATSIM - 05.03.2008-14:32 h / ATC:10 - Pilots:2");
}

TEST_P(NetworkReader, IvaoFileWithSectionsAfterTheClients) {
    AddTestAirport("EDDF", 50.03f, 8.57f);
    AddSector(true, "EDGG", "O", "Langen", "EDGG-O");
    AddSector(true, "EDGG", "NW", "Langen NW", "EDGG-NW");
    AddSector(true, "EDGG", "N", "Langen N");
    AddSector(true, "EDGG", "N", "Langen N2", "EDGG-N2"); // the later record of a code wins
    AddSector(true, "EDDF", "W", "Frankfurt W", "EDDF-W"); // claimed by the FSS
    AddSector(true, "EDGX", "", "Langen O2", "EDGG-O");    // EDGG_O_CTR claimed the first one
    NetFile f;
    f.ivao = true;
    f.eol = GetParam();
    // EDDF_APP's ATIS holds a landing runway and a take-off runway, each between \xA7 and ^,
    // followed by an information line.
    f.clients = {Pilot("AFR1", 49, 2, 9999, 300), Atc("EDDF_APP", "120.800", 0, 0,
                                                      "\xA7Landing 25R^\xA7Take-off 25L^\xA7" "Confirm information B on initial contact Q1013"),
                 Atc("EDGG_O_CTR", "136.950"), Atc("EDGG_NW_CTR", "128.050"), Atc("EDGG_NE_CTR", "127.500"),
                 Atc("XXXX_CTR", "132.000", 0, 0, {}, "EDGG"), Atc("EDDF_W_FSS", "122.800", 5, 5),
                 Atc("EDDM_D_APP", "118.820", 48, 11), Pilot("AFR2", 48, 2, 100, 0)};
    folder.Put("database/nvx_ivao.txt", testsupport::NetDataFileText(f));

    ReadIvaoData();

    EXPECT_TRUE(boxes.shown.empty()) << Message();
    // There are two approaches: EDDF_APP first, then EDDM_D_APP, whose D shows as "(Director)".
    ASSERT_EQ(IvaoAppLast, 1);
    const OnlineAtcRecord& app = IvaoAppStations[0];
    EXPECT_EQ(app.LandingText, "Landing 25R");
    EXPECT_EQ(app.TakeoffText, "Take-off 25L");
    // The letter after "information" and the Q group build this text, with the leading-zero rule
    // shown in the ATIS test below.
    EXPECT_EQ(app.InformationText, "Information  B  - QNH 1013");
    EXPECT_FLOAT_EQ(app.Lat, 50.03f);
    EXPECT_EQ(IvaoAppStations[1].SectorText, "(Director)");

    // Four centres in file order: EDGG_O, EDGG_NW, EDGG_NE and XXXX, which takes its ident from
    // its last field.
    ASSERT_EQ(IvaoCtrLast, 3);
    // The O part keeps its sector code and label but gets no sector text.
    EXPECT_EQ(IvaoCtrStations[0].SectorText, "");
    EXPECT_EQ(IvaoCtrStations[0].SectorCode, "O");
    EXPECT_EQ(IvaoCtrStations[0].FirLabel, "EDGG-O");
    EXPECT_EQ(IvaoCtrStations[1].SectorText, "(Northwest)");
    EXPECT_EQ(IvaoCtrStations[1].FirLabel, "EDGG-NW");
    // EDGG_NE_CTR shows as "(North)" and takes the label of the later N record, EDGG-N2.
    EXPECT_EQ(IvaoCtrStations[2].SectorText, "(North)");
    EXPECT_EQ(IvaoCtrStations[2].FirLabel, "EDGG-N2");
    EXPECT_EQ(IvaoCtrStations[3].Ident, "EDGG"); // the line's last field
    EXPECT_EQ(IvaoCtrStations[3].FirLabel, "EDGG");
    EXPECT_FLOAT_EQ(IvaoCtrStations[0].Lat, 0.0f);
    ASSERT_EQ(IvaoFssLast, 0);
    EXPECT_EQ(IvaoFssStations[0].SectorCode, "W");
    EXPECT_FLOAT_EQ(IvaoFssStations[0].Lat, 0.0f); // an FSS at an airport still has no position

    // The sectors are in the order added: O, NW, N, N2, EDDF W and EDGX. N2 is claimed through
    // EDGG_NE_CTR and W by the FSS. EDGX stays dark, and Text7 holds the frequency with its
    // trailing zeros dropped.
    EXPECT_TRUE(IvaoFirTable[0].IvaoActive);
    EXPECT_EQ(IvaoFirTable[0].Text7, "136.95");
    EXPECT_TRUE(IvaoFirTable[1].IvaoActive);
    EXPECT_TRUE(IvaoFirTable[2].IvaoActive); // claimed through XXXX_CTR's last field
    EXPECT_TRUE(IvaoFirTable[3].IvaoActive);
    EXPECT_TRUE(IvaoFirTable[4].IvaoActive);
    EXPECT_EQ(IvaoFirTable[4].Text7, "122.8");
    EXPECT_FALSE(IvaoFirTable[5].IvaoActive);
    EXPECT_EQ(OnlinePilotLast, 1);
    // Seven ATC lines and two pilots are counted. The IVAO caption pads the network name with
    // spaces before the summary.
    EXPECT_EQ(OnlineMenu(OnlineMenuItem::menuIvao).caption, "&IVAO     - 05.03.2008-14:32 h / ATC:7 - Pilots:2");
}

// Names the instances CrLf and Lf after the first character of the line end.
INSTANTIATE_TEST_SUITE_P(LineEnds, NetworkReader, ::testing::Values("\r\n", "\n"),
                         [](const auto& info) { return std::string(info.param[0] == '\r' ? "CrLf" : "Lf"); });

TEST(IvaoAtisText, RunwayAndInformationCases) {
    // A runway text needs its closing ^. An information needs "Confirm information X on initial
    // contact" followed by a Q group. When several Q groups follow, the last one gives the QNH
    // with its leading zero dropped: Q0947 Q0948 gives 948, and Q1085 Q1084 gives 1084.
    struct Case {
        std::string atis;
        std::string landing, takeoff, information;
    } cases[] = {
        {"\xA7Landing 25R^\xA7Take-off 25L^\xA7", "Landing 25R", "Take-off 25L", "No Information "},
        {"Confirm information B on initial contact Q0999", "", "", "Information  B  - QNH 999"},
        {"Q2992 Confirm information C on initial contact Q1020", "", "", "Information  C  - QNH 1020"},
        {"Confirm information E on initial contact Q0947 Q0948", "", "", "Information  E  - QNH 948"},
        {"Confirm information F on initial contact Q1085 Q1084", "", "", "Information  F  - QNH 1084"},
        {"Confirm information D Q1013", "", "", "No Information "},
        {"\xA7Landing 07^\xA7Take-off 07", "Landing 07", "", "No Information "},
        {"", "", "", "No Information "},
    };
    for (const Case& c : cases) {
        // Each case starts from empty tables, so the single tower lands at index 0.
        EmptyOnlineTables();
        NetFile f;
        f.ivao = true;
        // Two pilots and one tower in an IVAO file written with the writer's default line ends.
        f.clients = {Pilot("A1", 1, 1, 0, 0), Pilot("A2", 1, 1, 0, 0), Atc("LOWW_TWR", "119.400", 1, 1, c.atis)};
        NetworkReadCounts counts;
        std::vector<std::string> lines;
        const std::string text = testsupport::NetDataFileText(f);
        // Splits the written text at each CRLF into lines without their breaks. Any text after the
        // last CRLF is dropped.
        for (size_t s = 0, e; (e = text.find("\r\n", s)) != std::string::npos; s = e + 2) lines.push_back(text.substr(s, e - s));
        // ParseNetworkLines works on lines that are already split, so no file is involved.
        ParseNetworkLines(Network::Ivao, lines, counts);
        ASSERT_EQ(counts.skippedLines, 0) << c.atis;
        ASSERT_EQ(IvaoTwrLast, 0);
        EXPECT_EQ(IvaoTwrStations[0].LandingText, c.landing) << c.atis;
        EXPECT_EQ(IvaoTwrStations[0].TakeoffText, c.takeoff) << c.atis;
        EXPECT_EQ(IvaoTwrStations[0].InformationText, c.information) << c.atis;
    }
    EmptyOnlineTables();
}

// The file that failed stays as it is: its .old copy comes back only for a missing file.
TEST_F(OnlineFixture, OnePilotFailsTheReadAndKeepsTheSectorsDark) {
    // EDGG_CTR would claim this sector if the read succeeded.
    AddSector(false, "EDGG", "", "Langen", "EDGG");
    // A preset summary shows whether the failed read replaces it.
    VatsimSummary = "old";
    NetFile f;
    // One pilot is enough to fail the read, as the message below shows.
    f.clients = {Pilot("DLH1", 1, 1, 0, 0), Atc("EDGG_CTR", "136.950", 50, 8)};
    const std::string failing = testsupport::NetDataFileText(f);
    folder.Put("database/nvx_vatsim.txt", failing);
    NetFile older;
    older.clients = {Pilot("DLH1", 1, 1, 0, 0), Pilot("DLH2", 1, 1, 0, 0)};
    // The older file, with two pilots, would read, but it does not come back while the failing
    // file is present.
    folder.Put("database/nvx_vatsim.old", testsupport::NetDataFileText(older));
    ReadVatsimData();
    // The failing file is left as it was, not replaced by the .old copy.
    EXPECT_EQ(folder.Get("database/nvx_vatsim.txt"), failing);
    EXPECT_EQ(Message(), "Error reading in VATSIM File! Download the file again!");
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    EXPECT_EQ(VatsimCtrLast, 0); // what was read stays
    // The centre read before the failure still claims no sector.
    EXPECT_FALSE(VatsimFirTable[0].VatsimActive);
    EXPECT_EQ(VatsimSummary, "05.03.2008-14:32 h"); // the new time stamp, no counts
    // Without counts the caption is the network name alone.
    EXPECT_EQ(OnlineMenu(OnlineMenuItem::menuVatsim).caption, "&VATSIM");
}

// One damaged line costs only itself, in either network: its record is not kept, the lines
// after it are read, and the log counts it. Comments and blank lines are no damage. The tower's
// airport is known, so a tower line needs no field after its frequency.
TEST_F(OnlineFixture, DamagedLineIsSkippedCountedAndTheRestRead) {
    // counted says whether the log records one skipped line. ivaoOnly rows run only for IVAO.
    struct Row {
        const char* name;
        bool ivaoOnly;
        std::string line;
        bool counted;
    } rows[] = {
        {"altitude beyond a whole number", false, "DLH9:1:Name:PILOT::50:8:99999999999:300:::::EGLL:", true},
        {"latitude beyond a float", false, "DLH9:1:Name:PILOT::1e39:8:100:300:::::EGLL:", true},
        {"pilot line cut short", false, "DLH9:1:Name:PILOT", true},
        // Fields past the last colon are empty: none comes from the line's start.
        {"pilot line cut in its fields", false,
         "BEL9794:300980:Lukas Weber EBBR:PILOT::48.46275:4.21576:35000:352:E190:3", true},
        {"tower line cut in its fields", false, "EDDF_TWR:1:N", true},
        {"tower frequency beyond a float", false, "EDDM_TWR:1:N:ATC:1e39:48:11:", true},
        {"take-off before landing", true,
         "EDDM_TWR:1:N:ATC:118.5:48:11::::::::::::\xA7Take-off 25L^\xA7Landing 25R^\xA7:", true},
        {"comment among the clients", false, "; a comment between the clients", false},
        {"empty line among the clients", false, "", false},
    };
    for (bool ivao : {false, true}) {
        for (const Row& r : rows) {
            if (r.ivaoOnly && !ivao) continue;
            SCOPED_TRACE(std::string(ivao ? "IVAO: " : "VATSIM: ") + r.name);
            // Each row starts with empty tables, the tower's airport known, no shown boxes and no
            // log file, so the log can hold only this read's line.
            EmptyOnlineTables();
            AddTestAirport("EDDF", 50.03f, 8.57f);
            boxes.shown.clear();
            QFile::remove(QString::fromStdString(folder.Path("NVX_Info.LOG")));
            NetFile f;
            f.ivao = ivao;
            // P1, the tower and P2 come first, so the row's raw line sits between them and P3.
            f.clients = {Pilot("P1", 1, 1, 0, 0), Atc("EDDF_TWR", "118.500", 1, 1), Pilot("P2", 1, 1, 0, 0)};
            f.rawClientLines = {r.line, testsupport::NetClientLine(Pilot("P3", 1, 1, 0, 0))};
            folder.Put(ivao ? "database/nvx_ivao.txt" : "database/nvx_vatsim.txt", testsupport::NetDataFileText(f));
            if (ivao)
                ReadIvaoData();
            else
                ReadVatsimData();
            EXPECT_TRUE(boxes.shown.empty()) << Message();
            // P1, P2 and P3 are kept, so Last is 2 and the damaged line added no pilot.
            ASSERT_EQ(OnlinePilotLast, 2);
            EXPECT_EQ(OnlinePilots[2].Callsign, "P3") << "the line after the damaged one is read";
            // The tower read before the raw line stays the only tower, whatever the row.
            EXPECT_EQ(StationLast(f.ivao ? Network::Ivao : Network::Vatsim, StationKind::Tower), 0);
            EXPECT_EQ(StationTable(f.ivao ? Network::Ivao : Network::Vatsim, StationKind::Tower).size(), 1u);
            const std::string log = folder.Exists("NVX_Info.LOG") ? folder.Get("NVX_Info.LOG") : "";
            // The log line names the file and the count and ends with CRLF.
            const std::string logLine = std::string(ivao ? "nvx_ivao.txt" : "nvx_vatsim.txt") + ": 1 damaged line skipped\r\n";
            EXPECT_EQ(log.find(logLine) != std::string::npos, r.counted) << log;
            // A comment or a blank line leaves the log empty or absent, not merely without the
            // count line.
            if (!r.counted) {
                EXPECT_EQ(log, "");
            }
        }
    }
}

TEST_F(OnlineFixture, MissingFileFailsAndRestoresThePreviousCopy) {
    NetFile good;
    // Two pilots, so this copy reads without error once it is back.
    good.clients = {Pilot("DLH1", 1, 1, 0, 0), Pilot("DLH2", 1, 1, 0, 0)};
    folder.Put("database/nvx_vatsim.old", testsupport::NetDataFileText(good));
    ReadVatsimData(); // missing: message, then the copy comes back
    ASSERT_EQ(boxes.shown.size(), 1u);
    // After the failed read the caption shows the bare network name.
    EXPECT_EQ(OnlineMenu(OnlineMenuItem::menuVatsim).caption, "&VATSIM");
    // The .old copy is written back as the data file.
    EXPECT_EQ(folder.Get("database/nvx_vatsim.txt"), folder.Get("database/nvx_vatsim.old"));
    ReadVatsimData();
    // The restored file reads without a second message, and its two pilots are kept.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(OnlinePilotLast, 1);
}

TEST_F(OnlineFixture, IvaoFailureShowsItsMessageRestoresTheFileAndKeepsTheSectorsDark) {
    AddSector(true, "EDGG", "O", "Langen", "EDGG-O");
    IvaoSummary = "old";
    NetFile one;
    one.ivao = true;
    one.clients = {Pilot("AFR1", 1, 1, 0, 0), Atc("EDGG_O_CTR", "136.950")};
    folder.Put("database/nvx_ivao.old", testsupport::NetDataFileText(one));

    ReadIvaoData(); // no data file
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "Error reading in IVAO File! Download the file again!");
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    // A missing file leaves the summary as it was. The failed read below instead sets it to the
    // new time stamp alone.
    EXPECT_EQ(IvaoSummary, "old");
    // As with VATSIM, the .old copy comes back for a missing file.
    EXPECT_EQ(folder.Get("database/nvx_ivao.txt"), folder.Get("database/nvx_ivao.old"));

    ReadIvaoData(); // the restored copy has one pilot: a failed read
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(IvaoCtrLast, 0) << "what was read stays";
    // EDGG_O_CTR was read, yet its sector is not claimed after the failure.
    EXPECT_FALSE(IvaoFirTable[0].IvaoActive);
    EXPECT_EQ(IvaoSummary, "05.03.2008-14:32 h");
    EXPECT_EQ(OnlineMenu(OnlineMenuItem::menuIvao).caption, "&IVAO");
}

// A sector claimed by the first read and by nobody in the second is dark again; its frequency
// text keeps the earlier station's value.
TEST_F(OnlineFixture, SecondReadClearsTheSectorFlags) {
    for (bool ivao : {true, false}) {
        SCOPED_TRACE(ivao ? "IVAO" : "VATSIM");
        // Empties the tables so the IVAO pass leaves nothing behind for the VATSIM pass.
        EmptyOnlineTables();
        // The IVAO sector needs the O code and the EDGG-O label to match EDGG_O_CTR. The VATSIM
        // one matches EDGG_CTR through its EDGG label.
        AirspaceRecord& sector = AddSector(ivao, "EDGG", ivao ? "O" : "", "Langen", ivao ? "EDGG-O" : "EDGG");
        NetFile f;
        f.ivao = ivao;
        f.clients = {Pilot("P1", 1, 1, 0, 0), Pilot("P2", 1, 1, 0, 0), Atc(ivao ? "EDGG_O_CTR" : "EDGG_CTR", "136.950", 50, 8)};
        const char* file = ivao ? "database/nvx_ivao.txt" : "database/nvx_vatsim.txt";
        auto read = [ivao] { ivao ? ReadIvaoData() : ReadVatsimData(); };
        auto active = [&] { return ivao ? sector.IvaoActive : sector.VatsimActive; };
        // IVAO keeps the frequency text in Text7 and VATSIM in Text8. The reference follows the
        // same sector record across both reads.
        const std::string& frequency = ivao ? sector.Text7 : sector.Text8;
        folder.Put(file, testsupport::NetDataFileText(f));
        read();
        EXPECT_TRUE(active());
        EXPECT_EQ(frequency, "136.95");
        // Drops the centre but keeps the two pilots, so the second read still succeeds.
        f.clients.pop_back();
        folder.Put(file, testsupport::NetDataFileText(f));
        read();
        EXPECT_TRUE(boxes.shown.empty()) << Message();
        EXPECT_FALSE(active());
        EXPECT_EQ(frequency, "136.95");
    }
}

// A file without an "UPDATE = " line shows its own counts, not the last read's text with more
// counts behind it, however often it is read.
TEST_F(OnlineFixture, SummaryWithoutTimeStampHoldsOneReadsCounts) {
    NetFile f;
    // Clearing update leaves the file without its UPDATE line.
    f.update.clear();
    f.clients = {Pilot("P1", 1, 1, 0, 0), Pilot("P2", 1, 1, 0, 0), Atc("EDDF_TWR", "118.500", 1, 1)};
    folder.Put("database/nvx_vatsim.txt", testsupport::NetDataFileText(f));
    // A summary from an earlier read that had a time stamp and other counts.
    VatsimSummary = "05.03.2008-14:32 h / ATC:4 - Pilots:9";
    ReadVatsimData();
    // Reading twice would show any counts stacking onto the old text.
    ReadVatsimData();
    // One ATC line and two pilots, from this file alone.
    EXPECT_EQ(VatsimSummary, "ATC:1 - Pilots:2");
    EXPECT_EQ(OnlineMenu(OnlineMenuItem::menuVatsim).caption, "&VATSIM - ATC:1 - Pilots:2");
}

// Both networks share OnlinePilots but keep separate station tables.
TEST_F(OnlineFixture, ReadingOneNetworkKeepsTheOtherOnesStations) {
    NetFile v;
    v.clients = {Pilot("V1", 1, 1, 0, 0), Pilot("V2", 1, 1, 0, 0), Atc("EDDF_TWR", "118.5", 1, 1)};
    folder.Put("database/nvx_vatsim.txt", testsupport::NetDataFileText(v));
    NetFile i;
    i.ivao = true;
    i.clients = {Pilot("I1", 1, 1, 0, 0), Pilot("I2", 1, 1, 0, 0), Pilot("I3", 1, 1, 0, 0)};
    folder.Put("database/nvx_ivao.txt", testsupport::NetDataFileText(i));
    ReadVatsimData();
    ReadIvaoData();
    // The VATSIM tower survives the IVAO read.
    EXPECT_EQ(VatsimTwrLast, 0);
    ASSERT_EQ(OnlinePilotLast, 2);
    // The pilot table now holds the three IVAO pilots in their file order.
    EXPECT_EQ(OnlinePilots[0].Callsign, "I1");
}

TEST_F(OnlineFixture, LineEndConversionAddsCrOnlyWhereMissing) {
    // The .ori text mixes a lone LF, a CRLF, an empty line and a last line without a break.
    folder.Put("database/nvx_ivao.ori", std::string("a\nb\r\nc\n\nd"));
    folder.Put("database/nvx_ivao.txt", "stale");
    ConvertIvaoLineEnds();
    // Only the lone LFs gained a CR. The existing CRLF and the unbroken last line are left alone,
    // and the stale .txt is overwritten.
    EXPECT_EQ(folder.Get("database/nvx_ivao.txt"), "a\r\nb\r\nc\r\n\r\nd");
    // The conversion removes the .ori file once it has been used.
    EXPECT_FALSE(folder.Exists("database/nvx_ivao.ori"));
    ConvertIvaoLineEnds(); // no .ori: nothing changes
    EXPECT_EQ(folder.Get("database/nvx_ivao.txt"), "a\r\nb\r\nc\r\n\r\nd");
}

TEST_F(OnlineFixture, DamagedFilesAreReadUpToWhatFits) {
    std::vector<std::string> lines = {"!CLIENTS:"};
    // The explicit length of 12 keeps the NUL byte and everything after it, which the char pointer
    // constructor would cut off.
    lines.push_back(std::string("\x01\x02\xff\x00garbage:", 12)); // binary garbage: skipped
    lines.push_back(std::string(40000, 'A') + "_TWR:1:"); // over-long: skipped
    lines.push_back("EDDF_TWR:1:N:ATC:118.5:1:2:" + std::string(5000, 'x') + ":"); // long field: read
    // Writes kOnlineTableLast + 11 pilot lines, eleven more than the table holds.
    for (int i = 0; i <= kOnlineTableLast + 10; ++i)
        lines.push_back("P" + std::to_string(i) + ":99999999:N:PILOT::1:2:3:4:::::X:");
    NetworkReadCounts counts;
    ParseNetworkLines(Network::Vatsim, lines, counts);
    EXPECT_EQ(counts.skippedLines, 2) << "the garbage and the over-long line";
    EXPECT_EQ(VatsimTwrLast, 0);
    EXPECT_EQ(OnlinePilotLast, kOnlineTableLast); // full table: the rest skipped
    EXPECT_EQ(OnlinePilots.size(), static_cast<size_t>(kOnlineTableLast) + 1);
    // The pilot count includes the lines left out of the full table.
    EXPECT_EQ(counts.pilotLines, kOnlineTableLast + 11); // counts do not overflow
}

// A data file is whole when it ends as the network's files end: the stop line after the client
// section, or in an IVAO file the whole line of any later section. Cut anywhere before, it is not.
TEST(NetworkDataFile, WholeOnlyWithTheEndAfterTheClients) {
    // Runs the same rows for both networks, each with its own end line and line break.
    for (const bool ivao : {false, true}) {
        SCOPED_TRACE(ivao ? "IVAO" : "VATSIM");
        const Network net = ivao ? Network::Ivao : Network::Vatsim;
        NetFile f;
        f.ivao = ivao;
        // VATSIM is written with CRLF and IVAO with LF, so both break styles are tried.
        f.eol = ivao ? "\n" : "\r\n";
        f.clients = {Pilot("P1", 1, 1, 0, 0), Pilot("P2", 1, 1, 0, 0)};
        const std::string whole = testsupport::NetDataFileText(f);
        // The first section line after the clients: "!SERVERS:" for VATSIM, "!AIRPORTS" for IVAO.
        const std::string end = ivao ? "!AIRPORTS" : "!SERVERS:";
        const size_t endAt = whole.find(end);
        ASSERT_NE(endAt, std::string::npos);
        // The same clients written with no section after them.
        f.sectionsAfterClients = false;
        const std::string clientsOnly = testsupport::NetDataFileText(f);
        // The row cut after the end line keeps three bytes of the next line and still counts as
        // whole. The last row shows that the end line must come after the clients, not merely
        // somewhere in the file.
        const struct {
            const char* name;
            std::string bytes;
            bool whole;
        } rows[] = {
            {"whole", whole, true},
            {"cut after the end line", whole.substr(0, endAt + end.size() + f.eol.size() + 3), true},
            {"cut in a pilot line", whole.substr(0, whole.rfind("P2:") + 20), false},
            {"cut at a line break before the end", whole.substr(0, endAt), false},
            {"cut inside the end line", whole.substr(0, endAt + 4), false},
            {"no section after the clients", clientsOnly, false},
            {"the end line before the clients", end + f.eol + clientsOnly, false},
        };
        for (const auto& row : rows)
            EXPECT_EQ(IsWholeNetworkData(net, row.bytes), row.whole) << row.name;
        // IVAO: "!SERVERS" straight after the clients ends them as well; any other section line
        // counts only with its line break, as it may be the start of a longer line.
        if (ivao) {
            // "!SERVERS" right after the clients is enough, even without its line break.
            EXPECT_TRUE(IsWholeNetworkData(net, clientsOnly + "!SERVERS"));
            // The +1 adds IVAO's one-byte LF, which completes the "!AIRPORTS" line.
            EXPECT_TRUE(IsWholeNetworkData(net, whole.substr(0, endAt + end.size() + 1)));
            EXPECT_FALSE(IsWholeNetworkData(net, whole.substr(0, endAt + end.size())));
        }
    }
}

TEST_F(OnlineFixture, AirportAndSectorLookups) {
    // Two records share one ident, and the lookup returns the first, index 0.
    AddTestAirport("EDDF", 1, 1);
    AddTestAirport("EDDF", 2, 2);
    EXPECT_EQ(FindAirportIndex("EDDF"), 0);
    EXPECT_EQ(FindAirportIndex("EDDF "), -1); // the given ident is not trimmed
    AddSector(true, "EDGG", "N", "Langen", "EDGG-N");
    // Given a code and a sector code, the label of the matching record is returned.
    EXPECT_EQ(FindFirSectorName("EDGG", "N"), "EDGG-N");
    // For a sector code with no record, the plain code comes back.
    EXPECT_EQ(FindFirSectorName("EDGG", "S"), "EDGG");
}

} // namespace
} // namespace nvx::test
