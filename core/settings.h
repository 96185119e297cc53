// The settings of NVX: one global per setting, the settings file nvx.ini in the program folder,
// and the choice of the simulator database folder. ReadIni runs once at start-up (start window);
// WriteIni runs once when the map window unloads. Every subsystem reads its settings here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/globals.h"

// ---- Colours: 0x00BBGGRR, written as decimal numbers ----
extern int32_t ColorMapBackground;  // MAP=
extern int32_t ColorCoast;          // COAST=
extern int32_t ColorLatLon;         // LATLONG=
extern int32_t ColorCompass;        // COMP=
extern int32_t ColorWind;           // WIND=
extern int32_t ColorHighlight;      // HILITE=
extern int32_t ColorMeasure;        // MEASURE=
extern int32_t ColorZoom;           // ZOOM=
extern int32_t ColorMsa;            // MSA=
extern int32_t ColorVictorAirway;   // VICTOR=
extern int32_t ColorControlZone;    // CTRZ=
extern int32_t ColorJetAirway;      // JET=
extern int32_t ColorAirspace1;      // AIR1=
extern int32_t ColorAirspace2;      // AIR2=
extern int32_t ColorVor;            // VOR=
extern int32_t ColorNdb;            // NDB=
extern int32_t ColorIls;            // ILS=
extern int32_t ColorIntersection;   // INT=
extern int32_t ColorFix;            // FIX=
extern int32_t ColorUserWaypoint;   // USER=
extern int32_t ColorOwnAircraft;    // MOVAC=
extern int32_t ColorInControlZone;  // ACINCTRZ=
extern int32_t ColorRoute;          // ROUTE=
extern int32_t ColorAtControlZone;  // ACATCTRZ=
extern int32_t ColorAiTraffic;      // AI=
extern int32_t ColorAiFrequency;    // AIFREQ=
extern int32_t ColorTcasTraffic;    // TCAS1=
extern int32_t ColorTcasAlert;      // TCAS2=
extern int32_t ColorAirport;        // AP=
extern int32_t ColorRunway;         // RWY=
extern int32_t ColorTaxiway;        // TAXI=
extern int32_t ColorParking;        // PARKING=
extern int32_t ColorLand;           // LAND=
extern int32_t ColorRiver;          // RIVER=
extern int32_t ColorOnlineFir;      // IVAOFIR=
extern int32_t ColorOnlineFss;      // IVAOFSS=
extern int32_t ColorOnlineTower;    // IVAOTWR=
extern int32_t ColorOnlineGround;   // IVAOGND=
extern int32_t ColorOnlineApproach; // IVAOAPP=
extern int32_t ColorStaticAircraft; // STATICACCOLOR=

// ---- Other settings ----
extern uint8_t MapWindowState; // MAPWIN=   2 maximised, 0 normal
extern int16_t ZoomLevel;      // SCALE=    zoom table index 0..21; written limited to 6..10
// AIRCRAFT= is the Id of CurrentAircraft (flight planning).
extern uint8_t FillLand;         // FILL=     0 filled, 1 not filled
extern uint8_t MapFontLarge;     // FONTSIZE= 0 small, else large
extern int16_t LatLonGridOption; // LL=
extern int16_t SectorLength;     // SECLEN=
extern int16_t SectorWidth;      // SECWIDTH=
extern int16_t FafDistance;      // FAFDIST=
extern int16_t DefDistance;      // DEFDIST=  0 becomes 4
// FUEL= is nvx::FuelUnit (core/globals.h): 0 gallons, 1 pounds, 2 kilograms, 3 litres.
extern bool GreatCircleMode; // GC=
extern int32_t RegionIndex;  // REGION=
extern int32_t CountryIndex; // COUNTRY=
extern int32_t StateIndex;   // STATE=
extern int32_t CityIndex;    // CITY=
// DECSEC= is nvx::DecimalMinutes (core/globals.h).
extern uint8_t ShowArc;                // ARC=
extern uint8_t DirectMapStart;         // DIRCON=   1 starts with the map window
extern int32_t TraceAltitude;          // TRACEALT= feet, 1000..50000, written in thousands
extern bool TraceAltitudeType;         // TRACEALTTYPE= True above sea level (written "0")
extern std::string PlanFolder2004;     // FPPATH09=
extern std::string PlanFolderX;        // FPPATH10=
extern std::string NatTrackUrl;        // NATRACKURL=
extern std::string PacotUrl;           // PACOTURL=
extern std::string WeatherUrl;         // WXURL=
extern bool AutoDownload;              // AUTODOWNLOAD=
extern int16_t DownloadInterval;       // DLINTERVAL= minutes
extern std::string SquawkBoxFolder;    // SQUAWKBOXPATH=
extern std::string IvaoFolder;         // IVAOPATH=
extern std::string OnlineUserCallsign; // ONLUSRCALLSIGN=
extern bool OnlineShowAltSpeed;        // ONLSHOWALTSPEED=
extern bool OnlineShowDepDest;         // ONLSHOWDEPDEST=
extern uint8_t MouseZoomMode;          // MZOOM=    1 installs the mouse-wheel hook
extern std::string VatsimStatusUrl;    // VATSIMURLSTATUS=
extern std::string IvaoStatusUrl;      // IVAOURLSTATUS=
extern bool SimIsFsx;                  // FSX=      False FS2004, True FSX

// ---- Set from the settings, not stored under a key of their own ----
extern std::string DatabaseFolder;   // "\database\FS09\" or "\database\FS10\"
extern std::string SimCaptionSuffix; // " for FS2004" or " for FS X"
extern std::string SimFolder;        // the simulator folder from nvxdbmanager.ini

// Default addresses.
inline constexpr const char* kNatTrackUrlDefault = "https://www.notams.faa.gov/trackmain.html";
inline constexpr const char* kNatTrackUrlOld = "https://www.notams.faa.gov/common/nat.html";
inline constexpr const char* kWeatherUrlDefault = "http://www.ivao.aero/network/metar.asp";
inline constexpr const char* kVatsimStatusUrlDefault = "http://status.vatsim.net/data/status.txt";
inline constexpr const char* kIvaoStatusUrlDefault = "http://www.ivao.aero/whazzup/status.txt";

inline constexpr const char* kIniReadErrorText = "Error reading in NVX.INI File! Using defaults settings!";
inline constexpr const char* kIniWriteErrorText = "Error in writing ini-file";
// Followed by the values that were not taken, one per line (CR).
inline constexpr const char* kIniBadValueText = "Error reading in NVX.INI File! Default settings used for:";

void SetDefaultSettings();
// A value that does not fit its setting leaves that setting at its default (the others are
// kept) and is named in a message. A file that exists but cannot be read gives every default; it
// is kept as nvx.ini.bak (renamed when it cannot be copied) before WriteIni ever replaces it, and
// when neither works WriteIni leaves it alone. Bad values also keep the file as it was.
void ReadIni();
// Writes nvx.ini at nvx's end. When it cannot, the message names the file and the system's reason
// and lets the user remove the cause and try again (Retry) or end without the session's settings
// (Cancel); the old file stays whole either way.
void WriteIni();

// nvx's end when a file of the user's could not be written: failure (what, the file and the
// reason) with Retry, which keeps nvx open while the user removes the cause the reason names (a
// file-size limit, a full disk, a folder that cannot be written, a folder at the name) and then
// saves again, and Cancel, which ends without saving `what`. True for Retry.
bool RetrySaveAtProgramEnd(const std::string& failure, const std::string& what);

// The map window's switches that WriteIni packs into BUTTON=, AIMENU=, AIRSPACE=, AITRAFFIC=,
// GPSVISIBLE=, COMPMENU=, LATLONMENU=, ONLSHOWALTSPEED= and ONLSHOWDEPDEST=.
struct MapMenuState {
    int32_t button = 3983;
    int32_t aiMenu = 30;
    int32_t airspace = 32;
    uint8_t aiTraffic = 1;
    uint8_t gpsVisible = 1;
    uint8_t compass = 1;
    uint8_t latLon = 1;
    bool showAltSpeed = true;
    bool showDepDest = true;
};

// The map window installs the reader of its menus; without one (the map never loaded) WriteIni
// writes the map window's own start values and the two online label settings as they stand.
void SetMapMenuStateProvider(std::function<MapMenuState()> provider);

// The fixed text of nvx.ini that WriteIni writes for the given menu state (84 lines, CR LF). Like
// WriteIni it first limits ZoomLevel itself to 6..10.
std::string BuildIniText(const MapMenuState& menus);
