/*
 * Keeps the program's settings in global variables and moves them to and from nvx.ini as KEY=value
 * lines. ReadIni resets the settings through SetDefaultSettings, reads the whole file and hands
 * each value to ApplyLine. It then chooses the simulator database folder and reads the simulator
 * folder from the database manager's settings file. WriteIni rebuilds the file from the globals
 * with BuildIniText, writes it atomically and asks the user to retry on failure. The colour
 * settings run through one key table that drives defaults, reading and writing alike.
 */
#include "core/settings.h"

#include <cerrno>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "core/state/plan_table.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

// Each colour global gets its default, its read and its write through its ColorKeys entry. The
// exception is ColorStaticAircraft, which has its own key and default.
int32_t ColorMapBackground, ColorCoast, ColorLatLon, ColorCompass, ColorWind, ColorHighlight, ColorMeasure,
    ColorZoom, ColorMsa, ColorVictorAirway, ColorControlZone, ColorJetAirway, ColorAirspace1, ColorAirspace2,
    ColorVor, ColorNdb, ColorIls, ColorIntersection, ColorFix, ColorUserWaypoint, ColorOwnAircraft,
    ColorInControlZone, ColorRoute, ColorAtControlZone, ColorAiTraffic, ColorAiFrequency, ColorTcasTraffic,
    ColorTcasAlert, ColorAirport, ColorRunway, ColorTaxiway, ColorParking, ColorLand, ColorRiver,
    ColorOnlineFir, ColorOnlineFss, ColorOnlineTower, ColorOnlineGround, ColorOnlineApproach,
    ColorStaticAircraft;

uint8_t MapWindowState;
int16_t ZoomLevel;
uint8_t FillLand;
uint8_t MapFontLarge;
int16_t LatLonGridOption;
int16_t SectorLength;
int16_t SectorWidth;
int16_t FafDistance;
int16_t DefDistance;
bool GreatCircleMode;
int32_t RegionIndex;
int32_t CountryIndex;
int32_t StateIndex;
int32_t CityIndex;
uint8_t ShowArc;
uint8_t DirectMapStart;
int32_t TraceAltitude;
bool TraceAltitudeType;
std::string PlanFolder2004;
std::string PlanFolderX;
std::string NatTrackUrl;
std::string PacotUrl;
std::string WeatherUrl;
bool AutoDownload;
int16_t DownloadInterval;
std::string SquawkBoxFolder;
std::string IvaoFolder;
std::string OnlineUserCallsign;
bool OnlineShowAltSpeed;
bool OnlineShowDepDest;
uint8_t MouseZoomMode;
std::string VatsimStatusUrl;
std::string IvaoStatusUrl;
bool SimIsFsx;

// DatabaseFolder and SimCaptionSuffix end up set by ChooseSimFolder at the end of ReadIni;
// SimFolder is set by ReadSimFolder.
std::string DatabaseFolder;
std::string SimCaptionSuffix;
std::string SimFolder;

namespace {

// Both folders end in a separator. HoldsAirportDatabase strips it before MkDir and keeps it when
// appending airport.nvx.
constexpr const char* kFolderFs2004 = "\\database\\FS09\\";
constexpr const char* kFolderFsx = "\\database\\FS10\\";
// SCALE= is clamped to 0..21 when read, but BuildIniText narrows the stored level to 6..10 before
// writing.
constexpr int16_t kZoomLevelLast = 21;        // the zoom table has levels 0..21
// 546 x 60 = 32760, the largest multiple of 60 that stays below 32767.
constexpr int16_t kDownloadIntervalMax = 546; // interval x 60 must fit 16 bits

// Empty until SetMapMenuStateProvider is called. Without it, WriteIni takes only the two online
// flags from the globals and leaves the other menu fields as a default MapMenuState has them.
std::function<MapMenuState()> g_menuProvider;

// One entry per colour setting: the key with its trailing '=', the global it fills, and the value
// SetDefaultSettings gives it.
struct ColorKey {
    const char* key;
    int32_t* global;
    int32_t defaultValue;
};

// Lines 4..42 of the file, in written order; STATICACCOLOR= (line 77) stands apart.
const std::vector<ColorKey>& ColorKeys() {
    // Built on the first call and shared afterwards. Its order fixes the order in which the colour
    // lines are written.
    static const std::vector<ColorKey> keys = {
        {"MAP=", &ColorMapBackground, 4194304},
        {"COAST=", &ColorCoast, 98},
        {"LATLONG=", &ColorLatLon, 6250335},
        {"COMP=", &ColorCompass, 8388608},
        {"WIND=", &ColorWind, 255},
        {"HILITE=", &ColorHighlight, 255},
        {"MEASURE=", &ColorMeasure, 16776960},
        {"ZOOM=", &ColorZoom, 255},
        {"MSA=", &ColorMsa, 8421504},
        {"VICTOR=", &ColorVictorAirway, 16744448},
        {"CTRZ=", &ColorControlZone, 4144959},
        {"JET=", &ColorJetAirway, 16776960},
        {"AIR1=", &ColorAirspace1, 21760},
        {"AIR2=", &ColorAirspace2, 5963867},
        {"VOR=", &ColorVor, 33023},
        {"NDB=", &ColorNdb, 48896},
        {"ILS=", &ColorIls, 32896},
        {"INT=", &ColorIntersection, 12615680},
        {"FIX=", &ColorFix, 19948},
        {"USER=", &ColorUserWaypoint, 8421504},
        {"MOVAC=", &ColorOwnAircraft, 16776960},
        {"ACINCTRZ=", &ColorInControlZone, 255},
        {"ROUTE=", &ColorRoute, 255},
        {"ACATCTRZ=", &ColorAtControlZone, 16776960},
        {"AI=", &ColorAiTraffic, 65535},
        {"AIFREQ=", &ColorAiFrequency, 65280},
        {"TCAS1=", &ColorTcasTraffic, 33023},
        {"TCAS2=", &ColorTcasAlert, 255},
        {"AP=", &ColorAirport, 11513775},
        {"RWY=", &ColorRunway, 4144959},
        {"TAXI=", &ColorTaxiway, 14671839},
        {"PARKING=", &ColorParking, 65280},
        {"LAND=", &ColorLand, 12079},
        {"RIVER=", &ColorRiver, 12615680},
        {"IVAOFIR=", &ColorOnlineFir, 6553700},
        {"IVAOFSS=", &ColorOnlineFss, 65280},
        {"IVAOTWR=", &ColorOnlineTower, 255},
        {"IVAOGND=", &ColorOnlineGround, 65535},
        {"IVAOAPP=", &ColorOnlineApproach, 16744576},
    };
    return keys;
}
constexpr int32_t kColorStaticAircraftDefault = 7012202;

bool IsBlank(const std::string& s) {
    return rt::Trim(s).empty();
}

// What one read of nvx.ini found that is applied after the loop.
struct ReadState {
    int16_t traceAltitudeType = 0; // held apart; 0 when the file has no TRACEALTTYPE= line
};

// One line of the file against the keys; numbers that do not fit their global raise error 6.
void ApplyLine(const std::string& line, ReadState& st) {
    // Prefix test on the raw line, so "MAP=4194304" yields "4194304". Every key ends in '=' and
    // holds no earlier '=', so a line matches at most one key, and the order of the tests below
    // does not change the result.
    auto value = [&](std::string_view key) -> std::optional<std::string> {
        if (line.size() >= key.size() && line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
        return std::nullopt;
    };
    for (const ColorKey& c : ColorKeys()) {
        if (auto v = value(c.key)) {
            *c.global = rt::CLng(rt::Val(*v));
            return;
        }
    }
    if (auto v = value("STATICACCOLOR=")) {
        ColorStaticAircraft = rt::CLng(rt::Val(*v));
        return;
    }
    if (auto v = value("MAPWIN=")) {
        MapWindowState = rt::CByte(rt::Val(*v));
        return;
    }
    if (auto v = value("SCALE=")) {
        // A level outside the zoom table would index past it: take the nearest level.
        int16_t level = rt::CInt(rt::Val(*v));
        // SCALE=30 gives 21 and SCALE=-2 gives 0. A value past 16 bits still raises in rt::CInt
        // first.
        ZoomLevel = level < 0 ? int16_t{0} : (level > kZoomLevelLast ? kZoomLevelLast : level);
        return;
    }
    if (auto v = value("AIRCRAFT=")) {
        nvx::CurrentAircraft.Id = rt::CInt(rt::Val(*v));
        return;
    }
    if (auto v = value("FILL=")) {
        FillLand = rt::CByte(rt::Val(*v));
        return;
    }
    if (auto v = value("FONTSIZE=")) {
        MapFontLarge = rt::CByte(rt::Val(*v));
        return;
    }
    if (auto v = value("LL=")) {
        LatLonGridOption = rt::CInt(rt::Val(*v));
        return;
    }
    if (auto v = value("SECLEN=")) {
        SectorLength = rt::CInt(rt::Val(*v));
        return;
    }
    if (auto v = value("SECWIDTH=")) {
        SectorWidth = rt::CInt(rt::Val(*v));
        return;
    }
    if (auto v = value("FAFDIST=")) {
        FafDistance = rt::CInt(rt::Val(*v));
        return;
    }
    if (auto v = value("DEFDIST=")) {
        DefDistance = rt::CInt(rt::Val(*v));
        return;
    }
    if (auto v = value("FUEL=")) {
        nvx::FuelUnit = rt::CByte(rt::Val(*v));
        return;
    }
    if (auto v = value("GC=")) {
        // Any nonzero number turns great-circle mode on. The on/off keys AUTODOWNLOAD=,
        // ONLSHOWALTSPEED= and ONLSHOWDEPDEST= count only an exact 1.
        GreatCircleMode = rt::Val(*v) != 0;
        return;
    }
    if (auto v = value("REGION=")) {
        RegionIndex = rt::CLng(rt::Val(*v));
        return;
    }
    if (auto v = value("COUNTRY=")) {
        CountryIndex = rt::CLng(rt::Val(*v));
        return;
    }
    if (auto v = value("STATE=")) {
        StateIndex = rt::CLng(rt::Val(*v));
        return;
    }
    if (auto v = value("CITY=")) {
        CityIndex = rt::CLng(rt::Val(*v));
        return;
    }
    if (auto v = value("DECSEC=")) {
        nvx::DecimalMinutes = rt::CInt(rt::Val(*v));
        return;
    }
    if (auto v = value("ARC=")) {
        ShowArc = rt::CByte(rt::Val(*v));
        return;
    }
    if (auto v = value("DIRCON=")) {
        DirectMapStart = rt::CByte(rt::Val(*v));
        return;
    }
    if (auto v = value("TRACEALTTYPE=")) {
        // Kept in st rather than applied, so ReadIni acts on it once the whole file is read. An
        // absent line and an explicit 0 both leave 0.
        st.traceAltitudeType = rt::CInt(rt::Val(*v));
        return;
    }
    if (auto v = value("TRACEALT=")) {
        // Stored in thousands of feet: TRACEALT=15 gives 15000, TRACEALT=0.5 gives 500 and is
        // raised to 1000, and TRACEALT=60 is cut to 50000.
        int32_t feet = rt::CLng(rt::Val(*v) * 1000);
        TraceAltitude = feet < 1000 ? 1000 : (feet > 50000 ? 50000 : feet);
        return;
    }
    // Text values are taken exactly as they follow the '='. Trimming happens only in ReadIni's
    // later blank-path and NAT checks, and when the status URLs are written.
    if (auto v = value("FPPATH09=")) {
        PlanFolder2004 = *v;
        return;
    }
    if (auto v = value("FPPATH10=")) {
        PlanFolderX = *v;
        return;
    }
    if (auto v = value("NATRACKURL=")) {
        NatTrackUrl = *v;
        return;
    }
    if (auto v = value("PACOTURL=")) {
        PacotUrl = *v;
        return;
    }
    if (auto v = value("WXURL=")) {
        WeatherUrl = *v;
        return;
    }
    if (auto v = value("AUTODOWNLOAD=")) {
        AutoDownload = rt::Val(*v) == 1;
        return;
    }
    if (auto v = value("DLINTERVAL=")) {
        // 0 would start a download on every clock tick, and a long interval overflows the counter.
        int16_t minutes = rt::CInt(rt::Val(*v));
        // 0 becomes 1 and 600 becomes 546. A value past 16 bits still raises in rt::CInt.
        DownloadInterval =
            minutes < 1 ? int16_t{1} : (minutes > kDownloadIntervalMax ? kDownloadIntervalMax : minutes);
        return;
    }
    if (auto v = value("SQUAWKBOXPATH=")) {
        SquawkBoxFolder = *v;
        return;
    }
    if (auto v = value("IVAOPATH=")) {
        IvaoFolder = *v;
        return;
    }
    if (auto v = value("ONLUSRCALLSIGN=")) {
        OnlineUserCallsign = *v;
        return;
    }
    if (auto v = value("ONLSHOWALTSPEED=")) {
        OnlineShowAltSpeed = rt::Val(*v) == 1;
        return;
    }
    if (auto v = value("ONLSHOWDEPDEST=")) {
        OnlineShowDepDest = rt::Val(*v) == 1;
        return;
    }
    if (auto v = value("MZOOM=")) {
        MouseZoomMode = rt::CByte(rt::Val(*v));
        return;
    }
    if (auto v = value("VATSIMURLSTATUS=")) {
        VatsimStatusUrl = *v;
        return;
    }
    if (auto v = value("IVAOURLSTATUS=")) {
        IvaoStatusUrl = *v;
        return;
    }
    if (auto v = value("FSX=")) {
        // Only 0 selects FS2004; any other number selects FSX. ChooseSimFolder replaces the folder
        // and caption set here at the end of ReadIni, so this line acts only through SimIsFsx, the
        // preference passed there.
        if (rt::Val(*v) == 0) {
            SimIsFsx = false;
            DatabaseFolder = kFolderFs2004;
            SimCaptionSuffix = " for Flight Simulator 2004";
        } else {
            SimIsFsx = true;
            DatabaseFolder = kFolderFsx;
            SimCaptionSuffix = " for Flight Simulator X";
        }
        return;
    }
}

// ChooseSimFolder always ends in this function or UseFsx. So after ReadIni the caption has this
// shorter form, not the one the FSX= line sets.
void UseFs2004() {
    DatabaseFolder = kFolderFs2004;
    SimIsFsx = false;
    SimCaptionSuffix = " for FS2004";
}

void UseFsx() {
    DatabaseFolder = kFolderFsx;
    SimIsFsx = true;
    SimCaptionSuffix = " for FS X";
}

// Creates the candidate folder when missing, then tests for an airport database in it.
bool HoldsAirportDatabase(const char* candidate) {
    std::string folder = candidate;
    folder.pop_back(); // no trailing separator for MkDir
    // Each step runs under SkipOnError, so a folder that cannot be created or tested counts as
    // holding no database.
    rt::SkipOnError([&] {
        if (!rt::FolderExists(rt::AppFile(folder))) rt::MkDir(rt::AppFile(folder));
    });
    bool found = false;
    rt::SkipOnError([&] { found = rt::FileExists(rt::AppFile(std::string(candidate) + "airport.nvx")); });
    return found;
}

// With the FSX preference, only the FSX folder is tested and created, and FS2004 is the fallback
// even without a database. Otherwise FS2004 is tested first, then FSX, and FS2004 is taken when
// neither holds airport.nvx.
void ChooseSimFolder(bool preferFsx) {
    if (preferFsx) {
        if (HoldsAirportDatabase(kFolderFsx))
            UseFsx();
        else
            UseFs2004();
    } else if (HoldsAirportDatabase(kFolderFs2004)) {
        UseFs2004();
    } else if (HoldsAirportDatabase(kFolderFsx)) {
        UseFsx();
    } else {
        UseFs2004();
    }
}

// FSPATH09= or FSPATH10= of the database manager's settings, by the simulator chosen.
void ReadSimFolder() {
    const std::string path = rt::AppFile("\\nvxdbmanager.ini");
    if (!rt::FileExists(path)) return; // an empty SimFolder is accepted everywhere
    const int fileNo = rt::FreeFile();
    rt::File& f = rt::Open(fileNo, path, rt::OpenMode::Input);
    try {
        while (!f.Eof()) {
            const std::string line = f.InputValue();
            // Both keys are nine characters long, so substr(9) takes what follows the '='. When
            // several values match, the last one wins.
            if (!SimIsFsx && line.rfind("FSPATH09=", 0) == 0) SimFolder = line.substr(9);
            if (SimIsFsx && line.rfind("FSPATH10=", 0) == 0) SimFolder = line.substr(9);
        }
    } catch (...) {
        rt::Close(fileNo);
        throw;
    }
    rt::Close(fileNo);
}

std::string Num(long long v) {
    return std::to_string(v);
}

// A value holding a comma would be cut there when read back: the whole line goes in quotes, which
// the reader takes whole.
std::string Line(std::string_view key, const std::string& value) {
    std::string line = std::string(key) + value;
    // Key "WXURL=" with value "a,b" gives "\"WXURL=a,b\"". A value that already holds a quote is
    // left bare.
    if (value.find(',') != std::string::npos && value.find('"') == std::string::npos) line = '"' + line + '"';
    return line;
}

} // namespace

// Gives the keyed settings their defaults. TraceAltitudeType, MouseZoomMode, SimIsFsx,
// DatabaseFolder and SimCaptionSuffix are not touched here and keep their current values.
void SetDefaultSettings() {
    for (const ColorKey& c : ColorKeys())
        *c.global = c.defaultValue;
    ColorStaticAircraft = kColorStaticAircraftDefault;
    MapWindowState = 0;
    ZoomLevel = 6;
    nvx::CurrentAircraft.Id = 12;
    FillLand = 0;
    MapFontLarge = 0;
    LatLonGridOption = 3;
    SectorLength = 50;
    SectorWidth = 30;
    FafDistance = 11;
    DefDistance = 4;
    nvx::FuelUnit = 2;
    GreatCircleMode = true;
    RegionIndex = 0;
    CountryIndex = 75;
    StateIndex = -1;
    CityIndex = 85;
    nvx::DecimalMinutes = 1;
    ShowArc = 1;
    DirectMapStart = 0;
    TraceAltitude = 15000;
    PlanFolder2004.clear();
    PlanFolderX.clear();
    NatTrackUrl = kNatTrackUrlDefault;
    PacotUrl = kNatTrackUrlDefault;
    WeatherUrl = kWeatherUrlDefault;
    AutoDownload = true;
    DownloadInterval = 3;
    SquawkBoxFolder = rt::AppFile("\\DAdadu\\SquawkBox");
    IvaoFolder = rt::AppFile("\\DAdadu\\IVAO");
    OnlineUserCallsign.clear();
    OnlineShowAltSpeed = true;
    OnlineShowDepDest = true;
    VatsimStatusUrl = kVatsimStatusUrlDefault;
    IvaoStatusUrl = kIvaoStatusUrlDefault;
    nvx::PlanDialogFolder.clear();
    SimFolder.clear();
}

namespace {

// Set when nvx.ini could not be read and could not be kept as a backup either: WriteIni must not
// put the defaults in place of the user's file.
bool g_keepUnreadIni = false;

std::string FreeIniBackupPath() {
    return rt::FreeBackupName(rt::AppFile("\\nvx.ini.bak"));
}

// Keeps nvx.ini as it is before anything rewrites it: copied, or renamed when it cannot even be
// read. False when neither could be done.
bool KeepIniBackup(const std::string& path) {
    const std::string backup = FreeIniBackupPath();
    // A copy that completes returns true here; only a failed copy goes on to the delete and the
    // rename.
    if (rt::SkipOnError([&] { rt::FileCopy(path, backup); })) return true;
    rt::SkipOnError([&] { rt::Kill(backup); }); // a part-copy
    return rt::SkipOnError([&] { rt::Name(path, backup); });
}

} // namespace

// The whole file is read and closed before any value is applied, so a bad value never leaves the
// file open.
void ReadIni() {
    ReadState st;
    g_keepUnreadIni = false;
    const std::string path = rt::AppFile("\\nvx.ini");
    std::vector<std::string> badValues;
    int fileNo = 0;
    try {
        // Defaults come first, so every key the file lacks keeps its default.
        SetDefaultSettings();
        fileNo = rt::FreeFile();
        rt::File& f = rt::Open(fileNo, path, rt::OpenMode::Input);
        const std::string text = f.ReadAll();
        rt::Close(fileNo);
        for (const std::string& value : rt::InputValues(text)) {
            // A value its setting cannot hold leaves that setting at its default; the rest of the
            // file still counts.
            try {
                ApplyLine(value, st);
            } catch (const rt::Error&) {
                // The raw value is kept so it can be listed back to the user.
                badValues.push_back(value);
            }
        }
    } catch (const std::exception&) {
        // Reached when the file cannot be opened or read, including when nvx.ini does not exist
        // yet; the message box is shown in that case too.
        if (fileNo != 0 && rt::IsOpen(fileNo)) rt::Close(fileNo);
        const bool present = rt::FileExists(path);
        // A missing file needs no backup. An existing one that can be neither copied nor renamed
        // sets g_keepUnreadIni, so WriteIni leaves it alone.
        if (present && !KeepIniBackup(path)) g_keepUnreadIni = true;
        gui::MsgBox(kIniReadErrorText, gui::vbOKOnly, "Norvane");
        SetDefaultSettings();
        // Every default again, the held-apart altitude type included; the folder choice below still
        // runs so that a first start without nvx.ini finds its database.
        st = ReadState{};
        badValues.clear();
    }
    if (!badValues.empty()) {
        // The values are lost at the next write: the file as it was is kept first.
        KeepIniBackup(path);
        // Each rejected value goes on its own line after the message text.
        std::string text = kIniBadValueText;
        for (const std::string& v : badValues)
            text += "\r" + v;
        gui::MsgBox(text, gui::vbOKOnly, "Norvane");
    }

    // Only a TRACEALTTYPE of 0, or no such line, sets the flag. Any other value leaves
    // TraceAltitudeType as it was before ReadIni.
    if (st.traceAltitudeType == 0) TraceAltitudeType = true;
    // DEFDIST=0 is taken as the default 4.
    if (DefDistance == 0) DefDistance = 4;

    // This runs after the file is read, so an FSX= line acts as the preference. After a failed
    // read it runs with SimIsFsx as it stood.
    ChooseSimFolder(SimIsFsx);
    // A database manager settings file that cannot be read leaves the simulator folder empty,
    // which every reader accepts.
    if (!rt::SkipOnError([] { ReadSimFolder(); })) SimFolder.clear();

    // Host paths, like the program folder they start with: nvx.ini gets one separator style.
    if (IsBlank(SquawkBoxFolder)) SquawkBoxFolder = rt::AppFile("\\DAdadu\\SquawkBox");
    if (IsBlank(IvaoFolder)) IvaoFolder = rt::AppFile("\\DAdadu\\IVAO");
    // The old NAT track address is swapped for the current default, whether it came from the file
    // or from elsewhere.
    if (rt::Trim(NatTrackUrl) == kNatTrackUrlOld) NatTrackUrl = kNatTrackUrlDefault;
}

// Replaces any earlier provider; WriteIni calls it once per save attempt.
void SetMapMenuStateProvider(std::function<MapMenuState()> provider) {
    g_menuProvider = std::move(provider);
}

// Clamps the stored zoom level to 6..10 as a side effect, in ZoomLevel itself and not only in the
// text: 3 becomes 6 and 15 becomes 10.
std::string BuildIniText(const MapMenuState& m) {
    if (ZoomLevel < 6) ZoomLevel = 6;
    if (ZoomLevel > 10) ZoomLevel = 10;

    std::vector<std::string> lines;
    // 84 entries are pushed below: three, then the 39 colour keys, then 42 more, with
    // STATICACCOLOR= among the last group.
    lines.reserve(84);
    lines.push_back(Line("MAPWIN=", Num(MapWindowState)));
    lines.push_back(Line("SCALE=", Num(ZoomLevel)));
    lines.push_back(Line("AIRCRAFT=", Num(nvx::CurrentAircraft.Id)));
    for (const ColorKey& c : ColorKeys())
        lines.push_back(Line(c.key, Num(*c.global)));
    lines.push_back(Line("FILL=", Num(FillLand)));
    lines.push_back(Line("FONTSIZE=", Num(MapFontLarge)));
    lines.push_back(Line("LL=", Num(LatLonGridOption)));
    lines.push_back(Line("SECLEN=", Num(SectorLength)));
    lines.push_back(Line("SECWIDTH=", Num(SectorWidth)));
    lines.push_back(Line("FAFDIST=", Num(FafDistance)));
    lines.push_back(Line("DEFDIST=", Num(DefDistance)));
    lines.push_back(Line("FUEL=", Num(nvx::FuelUnit)));
    lines.push_back(Line("BUTTON=", Num(m.button)));
    lines.push_back(Line("AIMENU=", Num(m.aiMenu)));
    lines.push_back(Line("AIRSPACE=", Num(m.airspace)));
    lines.push_back(Line("AITRAFFIC=", Num(m.aiTraffic)));
    lines.push_back(Line("GPSVISIBLE=", Num(m.gpsVisible)));
    lines.push_back(Line("COMPMENU=", Num(m.compass)));
    lines.push_back(Line("LATLONMENU=", Num(m.latLon)));
    lines.push_back(Line("GC=", GreatCircleMode ? "1" : "0"));
    lines.push_back(Line("REGION=", Num(RegionIndex)));
    lines.push_back(Line("COUNTRY=", Num(CountryIndex)));
    lines.push_back(Line("STATE=", Num(StateIndex)));
    lines.push_back(Line("CITY=", Num(CityIndex)));
    lines.push_back(Line("DECSEC=", Num(nvx::DecimalMinutes)));
    lines.push_back(Line("ARC=", Num(ShowArc)));
    lines.push_back(Line("DIRCON=", Num(DirectMapStart)));
    // Written back in thousands, floored: 15500 ft is written as 15 and read again as 15000.
    lines.push_back(Line("TRACEALT=", Num(static_cast<long long>(std::floor(TraceAltitude / 1000.0)))));
    // Inverted on write: true goes out as 0, the value that ReadIni turns back into true.
    lines.push_back(Line("TRACEALTTYPE=", TraceAltitudeType ? "0" : "1"));
    lines.push_back(Line("FPPATH09=", PlanFolder2004));
    lines.push_back(Line("FPPATH10=", PlanFolderX));
    lines.push_back(Line("NATRACKURL=", NatTrackUrl));
    lines.push_back(Line("PACOTURL=", PacotUrl));
    lines.push_back(Line("WXURL=", WeatherUrl));
    lines.push_back(Line("AUTODOWNLOAD=", AutoDownload ? "1" : "0"));
    lines.push_back(Line("DLINTERVAL=", Num(DownloadInterval)));
    lines.push_back(Line("SQUAWKBOXPATH=", SquawkBoxFolder));
    lines.push_back(Line("IVAOPATH=", IvaoFolder));
    lines.push_back(Line("STATICACCOLOR=", Num(ColorStaticAircraft)));
    lines.push_back(Line("ONLUSRCALLSIGN=", OnlineUserCallsign));
    // These two come from the menu state, which WriteIni fills from the provider or, without one,
    // from OnlineShowAltSpeed and OnlineShowDepDest.
    lines.push_back(Line("ONLSHOWALTSPEED=", m.showAltSpeed ? "1" : "0"));
    lines.push_back(Line("ONLSHOWDEPDEST=", m.showDepDest ? "1" : "0"));
    lines.push_back(Line("MZOOM=", Num(MouseZoomMode)));
    lines.push_back(Line("VATSIMURLSTATUS=", rt::Trim(VatsimStatusUrl)));
    lines.push_back(Line("IVAOURLSTATUS=", rt::Trim(IvaoStatusUrl)));
    lines.push_back(Line("FSX=", SimIsFsx ? "1" : "0"));

    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

namespace {

// What the user can do about a failed save, by the system's reason the failure ends with ("path:
// reason", as rt's file errors give it).
std::string SaveAdvice(const std::string& failure) {
    // Looks for the system's reason text for an error number after ': '. The first reason found,
    // in the order below, picks the advice.
    const auto says = [&failure](int err) {
        return failure.find(": " + rt::SystemReason(err)) != std::string::npos;
    };
    if (says(EFBIG)) return "you raise the limit on the size of the files it may write";
    if (says(ENOSPC) || says(EDQUOT)) return "you free space on the disk";
    if (says(EROFS) || says(EACCES) || says(EPERM)) return "you make the folder writable";
    if (says(EISDIR)) return "you move away the folder that stands at the file's name";
    // No listed reason matched, so both common remedies are offered.
    return "you free space on the disk or make the folder writable";
}

} // namespace

// True only when the user picks Retry. The text names the failure, the advice and what ending now
// would lose.
bool RetrySaveAtProgramEnd(const std::string& failure, const std::string& what) {
    const std::string text = failure + "\r\rRetry: Norvane stays open while " + SaveAdvice(failure) +
                             ", then saves again.\rCancel: Norvane ends without saving " + what + ".";
    return gui::MsgBox(text, gui::vbRetryCancel | gui::vbExclamation, "Norvane") == gui::vbRetry;
}

void WriteIni() {
    if (g_keepUnreadIni) {
        // The user's file could be neither read nor kept aside: left as it is.
        gui::MsgBox(kIniWriteErrorText, gui::vbOKOnly | gui::vbExclamation, "Norvane");
        return;
    }
    // Loops until the write succeeds or the user picks Cancel. Each failure shows the error text
    // and asks again.
    for (;;) {
        try {
            MapMenuState menus;
            if (g_menuProvider) {
                // The menu state is fetched anew on each attempt.
                menus = g_menuProvider();
            } else {
                menus.showAltSpeed = OnlineShowAltSpeed;
                menus.showDepDest = OnlineShowDepDest;
            }
            // Through a temporary file: a failure part-way keeps the old settings.
            rt::WriteFileAtomic(rt::AppFile("\\nvx.ini"), BuildIniText(menus));
            // Files are closed on success and failure alike, so no handle is held while the retry
            // dialog waits.
            rt::CloseAll();
            return;
        } catch (const std::exception& e) {
            rt::CloseAll();
            if (!RetrySaveAtProgramEnd(kIniWriteErrorText + std::string("\r") + e.what(),
                                       "the settings of this session"))
                return;
        }
    }
}
