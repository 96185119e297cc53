// nvx.ini: defaults, read rules, the fixed write order, the database folder choice and the
// simulator folder from nvxdbmanager.ini.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app_folder.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "platform/gui/test_doubles.h"
#include "tests/support/message_boxes.h"
#include "tests/support/save_blockers.h"

namespace {

class SettingsTest : public AppFolderTest {
  protected:
    // Every test starts from the same globals: the folder-choice results are cleared so a test
    // sees only what its own ReadIni chose, and a "database" folder is made for that choice to
    // look in. Any map-menu provider left by an earlier test is removed, so WriteIni writes its
    // own menu values unless a test installs one.
    void SetUp() override {
        AppFolderTest::SetUp();
        TraceAltitudeType = false; // its value when the program starts
        SimIsFsx = false;
        DatabaseFolder.clear();
        SimCaptionSuffix.clear();
        MakeFolder("database");
        SetMapMenuStateProvider(nullptr);
    }
    // The provider is cleared before the base teardown so a lambda from this test never reaches
    // WriteIni in the next one.
    void TearDown() override {
        SetMapMenuStateProvider(nullptr);
        AppFolderTest::TearDown();
    }
    // Reads nvx.ini with the given text; returns the texts of the messages shown.
    std::vector<std::string> Read(const std::string& ini) {
        Put("nvx.ini", ini);
        return ReadShowingMessages();
    }
    std::vector<std::string> ReadShowingMessages() {
        // The fake records every box that ReadIni shows, and the override holds it in place only
        // for this scope. So messages are collected, not shown, and each one must carry the
        // program's title.
        gui::FakeMessageBoxes boxes;
        gui::ServiceOverride<gui::MessageBoxService> o(&gui::SetMessageBoxes, &boxes);
        ReadIni();
        std::vector<std::string> texts;
        for (const auto& s : boxes.shown) {
            EXPECT_EQ(s.title, "Norvane");
            texts.push_back(s.text);
        }
        return texts;
    }
};

// This is the single message expected when nvx.ini is missing or cannot be opened, as opposed to
// the bad-value message that lists lines.
const std::string kReadError = "Error reading in NVX.INI File! Using defaults settings!";

// Each line gets "\r\n", the last one too, so the text can be compared with WriteIni's output,
// which ends with "FSX=0\r\n" or "FSX=1\r\n".
std::string Lines(std::initializer_list<std::string> lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

TEST_F(SettingsTest, EveryKeyWithNonDefaultValuesSurvivesReadAndWriteByteForByte) {
    // An FS10 airport database lets FSX=1 stand through the folder choice. Without it the choice
    // falls back to FS09 and FSX=0 would be written.
    Put("database/FS10/airport.nvx", "x");
    const std::string ini = Lines({
        "MAPWIN=2",
        "SCALE=9",
        "AIRCRAFT=3",
        "MAP=1",
        "COAST=2",
        "LATLONG=3",
        "COMP=4",
        "WIND=5",
        "HILITE=6",
        "MEASURE=7",
        "ZOOM=8",
        "MSA=9",
        "VICTOR=10",
        "CTRZ=11",
        "JET=12",
        "AIR1=13",
        "AIR2=14",
        "VOR=15",
        "NDB=16",
        "ILS=17",
        "INT=18",
        "FIX=19",
        "USER=20",
        "MOVAC=21",
        "ACINCTRZ=22",
        "ROUTE=23",
        "ACATCTRZ=24",
        "AI=25",
        "AIFREQ=26",
        "TCAS1=27",
        "TCAS2=28",
        "AP=29",
        "RWY=30",
        "TAXI=31",
        "PARKING=32",
        "LAND=33",
        "RIVER=34",
        "IVAOFIR=35",
        "IVAOFSS=36",
        "IVAOTWR=37",
        "IVAOGND=38",
        "IVAOAPP=16777215",
        "FILL=1",
        "FONTSIZE=1",
        "LL=2",
        "SECLEN=60",
        "SECWIDTH=20",
        "FAFDIST=12",
        "DEFDIST=5",
        "FUEL=1",
        "BUTTON=1234",
        "AIMENU=7",
        "AIRSPACE=100",
        "AITRAFFIC=0",
        "GPSVISIBLE=0",
        "COMPMENU=0",
        "LATLONMENU=0",
        "GC=0",
        "REGION=3",
        "COUNTRY=10",
        "STATE=4",
        "CITY=-5",
        "DECSEC=0",
        "ARC=0",
        "DIRCON=1",
        "TRACEALT=20",
        "TRACEALTTYPE=1",
        "\"FPPATH09=C:\\plans,2004\\\"",
        "FPPATH10=/home/pilot/fsx plans",
        "NATRACKURL=http://tracks.example/t.html",
        "PACOTURL=http://tracks.example/p.html",
        "WXURL=http://wx.example/metar",
        "AUTODOWNLOAD=0",
        "DLINTERVAL=7",
        "SQUAWKBOXPATH=/sb",
        "IVAOPATH=/ivao",
        "STATICACCOLOR=0",
        "ONLUSRCALLSIGN=ABC123",
        "ONLSHOWALTSPEED=0",
        "ONLSHOWDEPDEST=0",
        "MZOOM=1",
        "VATSIMURLSTATUS=http://v.example/s.txt",
        "IVAOURLSTATUS=http://i.example/s.txt",
        "FSX=1",
    });
    // No message means every value was taken, including IVAOAPP=16777215 and CITY=-5.
    EXPECT_TRUE(Read(ini).empty());
    EXPECT_EQ(PlanFolder2004, "C:\\plans,2004\\") << "a quoted line is read whole";
    // The menu values written come from this provider. Its first numbers equal the text's
    // BUTTON=1234, AIMENU=7 and AIRSPACE=100, and it passes the ONLSHOW values just read back
    // through, so the write can reproduce the input.
    SetMapMenuStateProvider(
        [] { return MapMenuState{1234, 7, 100, 0, 0, 0, 0, OnlineShowAltSpeed, OnlineShowDepDest}; });
    WriteIni();
    // Byte-for-byte equality checks the key order, the CRLF endings and the re-quoting of the
    // FPPATH09 line that holds a comma.
    EXPECT_EQ(Get("nvx.ini"), ini);
}

// No Put is called, so nvx.ini does not exist.
TEST_F(SettingsTest, MissingFileShowsTheMessageAndEveryDefaultApplies) {
    const std::vector<std::string> shown = ReadShowingMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], kReadError);
    EXPECT_EQ(ZoomLevel, 6);
    EXPECT_EQ(nvx::CurrentAircraft.Id, 12);
    EXPECT_EQ(ColorMapBackground, 4194304);
    EXPECT_EQ(ColorStaticAircraft, 7012202);
    EXPECT_EQ(CountryIndex, 75);
    EXPECT_EQ(StateIndex, -1);
    EXPECT_EQ(CityIndex, 85);
    EXPECT_EQ(nvx::FuelUnit, 2);
    EXPECT_EQ(nvx::DecimalMinutes, 1);
    EXPECT_EQ(TraceAltitude, 15000);
    // This is True even though SetUp set it false: a missing TRACEALTTYPE= line gives True.
    EXPECT_TRUE(TraceAltitudeType);
    EXPECT_TRUE(GreatCircleMode);
    EXPECT_TRUE(AutoDownload);
    EXPECT_EQ(DownloadInterval, 3);
    EXPECT_EQ(NatTrackUrl, PacotUrl);
    // Hosts are configuration; protocol and path are fixed.
    const struct {
        std::string url, scheme, path;
    } addresses[] = {
        {NatTrackUrl, "https://", "/trackmain.html"},      {kNatTrackUrlOld, "https://", "/common/nat.html"},
        {WeatherUrl, "http://", "/network/metar.asp"},     {VatsimStatusUrl, "http://", "/data/status.txt"},
        {IvaoStatusUrl, "http://", "/whazzup/status.txt"},
    };
    for (const auto& a : addresses) {
        EXPECT_EQ(a.url.rfind(a.scheme, 0), 0u) << a.url;
        EXPECT_TRUE(a.url.size() > a.path.size() && a.url.substr(a.url.size() - a.path.size()) == a.path)
            << a.url;
        EXPECT_EQ(a.url.find('/', a.scheme.size()), a.url.size() - a.path.size())
            << a.url << ": host then path";
    }
    EXPECT_EQ(SquawkBoxFolder, rt::AppPath() + "/DAdadu/SquawkBox");
    EXPECT_EQ(IvaoFolder, rt::AppPath() + "/DAdadu/IVAO");
    // The folder choice still runs, so a first start finds its database.
    EXPECT_EQ(DatabaseFolder, "\\database\\FS09\\");
    EXPECT_EQ(SimCaptionSuffix, " for FS2004");

    // The defaults as written, in the fixed order.
    SetMapMenuStateProvider(nullptr);
    WriteIni();
    const std::string written = Get("nvx.ini");
    // The 39 characters cover the three lines with their CRLFs plus "MAP=419", the start of
    // MAP=4194304, the map background colour.
    EXPECT_EQ(written.substr(0, 39), "MAPWIN=0\r\nSCALE=6\r\nAIRCRAFT=12\r\nMAP=419");
    EXPECT_NE(written.find("\r\nBUTTON=3983\r\nAIMENU=30\r\nAIRSPACE=32\r\nAITRAFFIC=1\r\n"),
              std::string::npos);
    // The trace altitude is written in thousands, 15000 as 15. TRACEALTTYPE is written as 0 while
    // the global is true, since reading 0 gives true.
    EXPECT_NE(written.find("\r\nTRACEALT=15\r\nTRACEALTTYPE=0\r\n"), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 7), "FSX=0\r\n");
}

// The holds member is checked against the globals after the read. When badValue is null, no
// message may appear at all.
struct ReadRow {
    const char* name;
    std::string ini;
    std::function<bool()> holds;
    const char* badValue = nullptr; // named in the message of values not taken
};

// The two .5 rows fix the rounding: 7.5 goes to 8 and 6.5 goes to 6, the even neighbour. Values
// past the zoom table are clamped to 0 or 21 rather than refused.
TEST_F(SettingsTest, ReadRules) {
    const ReadRow rows[] = {
        {"FONTSIZE=300 does not fit a byte: its default alone, the earlier SCALE= is kept",
         "SCALE=8\r\nFONTSIZE=300\r\n", [] { return ZoomLevel == 8 && MapFontLarge == 0; }, "FONTSIZE=300"},
        {"SCALE=40000 does not fit 16 bits", "SCALE=40000\r\n", [] { return ZoomLevel == 6; }, "SCALE=40000"},
        {"a lower-case key is ignored", "scale=8\r\n", [] { return ZoomLevel == 6; }},
        {"SCALE=7.5 gives 8", "SCALE=7.5\r\n", [] { return ZoomLevel == 8; }},
        {"SCALE=6.5 gives 6", "SCALE=6.5\r\n", [] { return ZoomLevel == 6; }},
        {"SCALE=25 is past the zoom table: the last level", "SCALE=25\r\n", [] { return ZoomLevel == 21; }},
        {"SCALE=-3: the first level", "SCALE=-3\r\n", [] { return ZoomLevel == 0; }},
        {"TRACEALT=0 gives 1000", "TRACEALT=0\r\n", [] { return TraceAltitude == 1000; }},
        {"TRACEALT=60 gives 50000", "TRACEALT=60\r\n", [] { return TraceAltitude == 50000; }},
        {"DEFDIST=0 gives 4", "DEFDIST=0\r\n", [] { return DefDistance == 4; }},
        {"GC=2 is True", "GC=2\r\n", [] { return GreatCircleMode; }},
        {"GC=0 is False", "GC=0\r\n", [] { return !GreatCircleMode; }},
        {"AUTODOWNLOAD=2 is False", "AUTODOWNLOAD=2\r\n", [] { return !AutoDownload; }},
        {"ONLSHOWDEPDEST=1 is True", "ONLSHOWDEPDEST=1\r\n", [] { return OnlineShowDepDest; }},
        {"no TRACEALTTYPE= line gives True", "MAPWIN=0\r\n", [] { return TraceAltitudeType; }},
        {"TRACEALTTYPE=0 gives True", "TRACEALTTYPE=0\r\n", [] { return TraceAltitudeType; }},
        {"TRACEALTTYPE=1 leaves False", "TRACEALTTYPE=1\r\n", [] { return !TraceAltitudeType; }},
        {"an unquoted comma cuts FPPATH09=", "FPPATH09=C:\\a,b\\\r\n",
         [] { return PlanFolder2004 == "C:\\a"; }},
        {"DLINTERVAL=0 would download on every tick: 1", "DLINTERVAL=0\r\n",
         [] { return DownloadInterval == 1; }},
        {"DLINTERVAL=9999 would overflow the counter: 546", "DLINTERVAL=9999\r\n",
         [] { return DownloadInterval == 546; }},
        {"a later line overrides an earlier one", "SECLEN=10\r\nSECLEN=20\r\n",
         [] { return SectorLength == 20; }},
        {"VATSIMURLSTATUS= at the end is used", "MAPWIN=2\r\nSCALE=7\r\nVATSIMURLSTATUS=http://x/s.txt\r\n",
         [] { return VatsimStatusUrl == "http://x/s.txt"; }},
        {"the old NAT track page becomes the current one",
         std::string("NATRACKURL=") + kNatTrackUrlOld + "  \r\nPACOTURL=" + kNatTrackUrlOld + "\r\n",
         [] { return NatTrackUrl == kNatTrackUrlDefault && PacotUrl == kNatTrackUrlOld; }},
        {"a blank SQUAWKBOXPATH= gets the default", "SQUAWKBOXPATH=   \r\nIVAOPATH=\r\n",
         [] {
             return SquawkBoxFolder == rt::AppPath() + "/DAdadu/SquawkBox" &&
                    IvaoFolder == rt::AppPath() + "/DAdadu/IVAO";
         }},
        {"a stray quote ends at its line: the lines after it still count", "\"ONLUSRCALLSIGN=AB\r\nSCALE=8\r\n",
         [] { return OnlineUserCallsign == "AB" && ZoomLevel == 8; }},
        {"text keeps what follows the key", "ONLUSRCALLSIGN=N12 AB\r\n",
         [] { return OnlineUserCallsign == "N12 AB"; }},
    };
    for (const ReadRow& r : rows) {
        // The TRACEALTTYPE rows depend on the value before the read, since TRACEALTTYPE=1 leaves
        // it unchanged. An earlier row may have made it true.
        TraceAltitudeType = false;
        const std::vector<std::string> shown = Read(r.ini);
        EXPECT_TRUE(r.holds()) << r.name;
        if (r.badValue) {
            ASSERT_EQ(shown.size(), 1u) << r.name;
            // The bad-value message is kIniBadValueText followed by "\r" and the offending line as
            // written.
            EXPECT_EQ(shown[0], std::string(kIniBadValueText) + "\r" + r.badValue) << r.name;
        } else {
            EXPECT_TRUE(shown.empty()) << r.name;
        }
    }
}

// One overflowing value once reset every setting, and the defaults were then written over the
// user's file. Each bad value now takes its own default; the file as it was is kept beside.
TEST_F(SettingsTest, BadValuesCostOnlyTheirOwnSetting) {
    // MAP=255 fits its field. SCALE=99999 is past 16 bits, and TRACEALT=1e300 and SECLEN=1e10
    // overflow, so just those three fall back to their defaults.
    const std::string ini = Lines({"MAP=255", "SCALE=99999", "FPPATH09=C:\\Plans\\", "TRACEALT=1e300",
                                   "ONLUSRCALLSIGN=DLH123", "SECLEN=1e10", "FILL=1"});
    const std::vector<std::string> shown = Read(ini);
    ASSERT_EQ(shown.size(), 1u);
    // A single message lists every refused line, each after a "\r", in file order.
    EXPECT_EQ(shown[0], std::string(kIniBadValueText) + "\rSCALE=99999\rTRACEALT=1e300\rSECLEN=1e10");
    EXPECT_EQ(ZoomLevel, 6);
    EXPECT_EQ(TraceAltitude, 15000);
    EXPECT_EQ(SectorLength, 50);
    EXPECT_EQ(ColorMapBackground, 255);
    EXPECT_EQ(PlanFolder2004, "C:\\Plans\\");
    EXPECT_EQ(OnlineUserCallsign, "DLH123");
    EXPECT_EQ(FillLand, 1);
    EXPECT_EQ(Get("nvx.ini.bak"), ini) << "the file as it was, before any rewrite";

    // The rewrite keeps the good values that were read; only the refused settings are written with
    // their defaults.
    WriteIni();
    const std::string written = Get("nvx.ini");
    for (const char* kept : {"\r\nMAP=255\r\n", "\r\nFPPATH09=C:\\Plans\\\r\n", "\r\nONLUSRCALLSIGN=DLH123\r\n",
                             "\r\nFILL=1\r\n"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept;

    // nvx.ini.bak already exists, so the second read with bad values puts its copy in
    // nvx.ini.bak2.
    Read(ini);
    EXPECT_EQ(Get("nvx.ini.bak"), ini);
    EXPECT_EQ(Get("nvx.ini.bak2"), ini) << "an earlier backup is not overwritten";
}

// A settings file that cannot be read is kept aside before the defaults are ever written.
TEST_F(SettingsTest, UnreadableFileIsKeptBeforeItIsRewritten) {
    const std::string ini = Lines({"MAP=255", "ONLUSRCALLSIGN=DLH123"});
    Put("nvx.ini", ini);
    const std::string file = Root() + "/nvx.ini";
    // Mode 0 makes the file unreadable, so ReadIni takes the missing-file path.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    // Root reads any file: read as an ordinary user who may write the program folder.
    if (::geteuid() == 0) ::chmod(Root().c_str(), 0777);
    // The lambda limits OrdinaryUser to the read; WriteIni below runs after the scope has ended.
    const std::vector<std::string> shown = [&] {
        const testsupport::OrdinaryUser user;
        return ReadShowingMessages();
    }();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], kReadError);
    EXPECT_EQ(ColorMapBackground, 4194304);

    WriteIni();
    const std::string backup = Root() + "/nvx.ini.bak";
    ::chmod(backup.c_str(), 0644);
    EXPECT_EQ(Get("nvx.ini.bak"), ini);
    EXPECT_NE(Get("nvx.ini").find("MAP=4194304"), std::string::npos) << "the defaults were written";
}

TEST_F(SettingsTest, WriteRules) {
    // An empty but readable file shows no message, unlike a missing one.
    EXPECT_TRUE(Read("").empty());
    auto line = [&](const std::string& key) {
        WriteIni();
        const std::string text = Get("nvx.ini");
        const size_t at = text.find("\r\n" + key);
        if (at == std::string::npos) return std::string("<none>");
        const size_t start = at + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    };
    // SCALE is written within 6 to 10, a narrower range than the 0 to 21 accepted on read, and the
    // global is changed to match.
    ZoomLevel = 12;
    EXPECT_EQ(line("SCALE="), "SCALE=10");
    EXPECT_EQ(ZoomLevel, 10) << "the global itself is limited";
    ZoomLevel = 3;
    EXPECT_EQ(line("SCALE="), "SCALE=6");
    // 15500 writes 15, not 16, so the thousands are cut, not rounded.
    TraceAltitude = 15500;
    EXPECT_EQ(line("TRACEALT="), "TRACEALT=15");
    GreatCircleMode = true;
    EXPECT_EQ(line("GC="), "GC=1");
    IvaoStatusUrl = "  http://i/s.txt ";
    EXPECT_EQ(line("IVAOURLSTATUS="), "IVAOURLSTATUS=http://i/s.txt");
    // A comma makes the whole line quoted, key included. That is why the search key starts with a
    // quote.
    OnlineUserCallsign = "A,B";
    EXPECT_EQ(line("\"ONLUSRCALLSIGN="), "\"ONLUSRCALLSIGN=A,B\"");
}

// The message names the file and the reason; Retry tries again, Cancel gives up.
TEST_F(SettingsTest, WriteFailureShowsItsMessage) {
    // A folder named nvx.ini makes the open fail with "Is a directory", which the message quotes
    // after the path.
    MakeFolder("nvx.ini/blocked"); // a folder where the file should go
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> o(&gui::SetMessageBoxes, &boxes);
    // Retry makes WriteIni try again and fail again, which shows the second, identical box; Cancel
    // then ends the attempts.
    boxes.Script({gui::vbRetry, gui::vbCancel});
    WriteIni();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(ShownBox(boxes).text.rfind(
                  "Error in writing ini-file\r" + Root() + "/nvx.ini: Is a directory\r\r", 0),
              0u)
        << ShownBox(boxes).text;
    EXPECT_EQ(ShownBox(boxes).style, gui::vbRetryCancel | gui::vbExclamation);
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    EXPECT_EQ(ShownBox(boxes, 1).text, ShownBox(boxes).text);
    // The failed write must leave what stands at the name untouched.
    EXPECT_TRUE(Exists("nvx.ini/blocked"));
}

// Each row holds the FSX= value read, which airport databases exist, and the expected folder,
// simulator flag and caption suffix. The last two fields say which sim folders exist afterwards.
struct FolderRow {
    const char* name;
    const char* fsx;
    bool fs09Db, fs10Db;
    const char* folder;
    bool isFsx;
    const char* suffix;
    bool fs09Made, fs10Made;
};

// The requested simulator is kept when its folder has an airport file. Otherwise the other one is
// used if it has one, and with neither, FS09 is chosen.
TEST_F(SettingsTest, DatabaseFolderChoice) {
    const FolderRow rows[] = {
        {"FSX with its database", "1", false, true, "\\database\\FS10\\", true, " for FS X", false, true},
        {"FSX asked, only FS2004 has one", "1", true, false, "\\database\\FS09\\", false, " for FS2004", true,
         true},
        {"FS2004 with its database", "0", true, true, "\\database\\FS09\\", false, " for FS2004", true, true},
        {"FS2004 asked, only FSX has one", "0", false, true, "\\database\\FS10\\", true, " for FS X", true,
         true},
        {"none, FS2004 asked: both made", "0", false, false, "\\database\\FS09\\", false, " for FS2004", true,
         true},
        {"none, FSX asked: only FS10 made", "1", false, false, "\\database\\FS09\\", false, " for FS2004",
         false, true},
    };
    for (const FolderRow& r : rows) {
        // A fresh database folder per row.
        QDir(QString::fromStdString(Path("database"))).removeRecursively();
        MakeFolder("database");
        if (r.fs09Db) Put("database/FS09/Airport.nvx", "");
        if (r.fs10Db) Put("database/FS10/airport.nvx", "");
        EXPECT_TRUE(Read(std::string("FSX=") + r.fsx + "\r\n").empty()) << r.name;
        EXPECT_EQ(DatabaseFolder, r.folder) << r.name;
        EXPECT_EQ(SimIsFsx, r.isFsx) << r.name;
        EXPECT_EQ(SimCaptionSuffix, r.suffix) << r.name;
        EXPECT_EQ(Exists("database/FS09"), r.fs09Made) << r.name;
        EXPECT_EQ(Exists("database/FS10"), r.fs10Made) << r.name;
    }
}

// SimFolder is taken from FSPATH09= or FSPATH10= according to the simulator chosen, not FSLAST=.
// Both databases exist so each request stands.
TEST_F(SettingsTest, SimulatorFolderFromTheDatabaseManagerSettings) {
    const std::string dbm = "FSPATH10=C:\\FSX\\\r\nFSPATH09=C:\\FS9\\\r\nFSLAST=1\r\n";
    Put("nvxdbmanager.ini", dbm);
    Put("database/FS09/airport.nvx", "");
    Put("database/FS10/airport.nvx", "");
    Read("FSX=0\r\n");
    EXPECT_EQ(SimFolder, "C:\\FS9\\");
    Read("FSX=1\r\n");
    EXPECT_EQ(SimFolder, "C:\\FSX\\");

    Put("nvxdbmanager.ini", "FSPATH09=C:\\old\\\r\nFSPATH09=C:\\new\\\r\n");
    Read("FSX=0\r\n");
    EXPECT_EQ(SimFolder, "C:\\new\\") << "a later line overrides";

    // Without nvxdbmanager.ini, SimFolder is left empty and no message is shown.
    rt::Kill(rt::AppFile("\\nvxdbmanager.ini"));
    EXPECT_TRUE(Read("FSX=0\r\n").empty());
    EXPECT_EQ(SimFolder, "") << "no database manager settings: no simulator folder, no message";
}

} // namespace
