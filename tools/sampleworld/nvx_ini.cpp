#include "tools/sampleworld/nvx_ini.h"

#include <utility>
#include <vector>

namespace sampleworld {

namespace {

// Layers shown at first start: coastlines, airports with ident labels, VORs, NDBs, jet airways.
constexpr int kButtonMask = 1 + 4 + 8 + 32 + 512 + 1024;
// Airspace classes shown: control zones and control areas.
constexpr int kAirspaceMask = 32 + 64;
// Departures from the defaults: the airport finder's remembered list positions start at the top
// (the defaults point past the end of a small world's lists), and nothing is downloaded until
// the user asks.

} // namespace

std::string SampleNvxIniText(const SampleIniOptions& o) {
    const std::vector<std::pair<const char*, std::string>> lines = {
        {"MAPWIN=", "0"},
        {"SCALE=", std::to_string(o.zoomLevel)},
        {"AIRCRAFT=", "12"},
        {"MAP=", "4194304"},
        {"COAST=", "98"},
        {"LATLONG=", "6250335"},
        {"COMP=", "8388608"},
        {"WIND=", "255"},
        {"HILITE=", "255"},
        {"MEASURE=", "16776960"},
        {"ZOOM=", "255"},
        {"MSA=", "8421504"},
        {"VICTOR=", "16744448"},
        {"CTRZ=", "4144959"},
        {"JET=", "16776960"},
        {"AIR1=", "21760"},
        {"AIR2=", "5963867"},
        {"VOR=", "33023"},
        {"NDB=", "48896"},
        {"ILS=", "32896"},
        {"INT=", "12615680"},
        {"FIX=", "19948"},
        {"USER=", "8421504"},
        {"MOVAC=", "16776960"},
        {"ACINCTRZ=", "255"},
        {"ROUTE=", "255"},
        {"ACATCTRZ=", "16776960"},
        {"AI=", "65535"},
        {"AIFREQ=", "65280"},
        {"TCAS1=", "33023"},
        {"TCAS2=", "255"},
        {"AP=", "11513775"},
        {"RWY=", "4144959"},
        {"TAXI=", "14671839"},
        {"PARKING=", "65280"},
        {"LAND=", "12079"},
        {"RIVER=", "12615680"},
        {"IVAOFIR=", "6553700"},
        {"IVAOFSS=", "65280"},
        {"IVAOTWR=", "255"},
        {"IVAOGND=", "65535"},
        {"IVAOAPP=", "16744576"},
        {"FILL=", "0"},
        {"FONTSIZE=", "0"},
        {"LL=", "3"},
        {"SECLEN=", "50"},
        {"SECWIDTH=", "30"},
        {"FAFDIST=", "11"},
        {"DEFDIST=", "4"},
        {"FUEL=", "2"},
        {"BUTTON=", std::to_string(kButtonMask)},
        {"AIMENU=", "0"},
        {"AIRSPACE=", std::to_string(kAirspaceMask)},
        {"AITRAFFIC=", "0"},
        {"GPSVISIBLE=", "0"},
        {"COMPMENU=", "1"},
        {"LATLONMENU=", "1"},
        {"GC=", "1"},
        {"REGION=", "0"},
        {"COUNTRY=", "0"},
        {"STATE=", "-1"},
        {"CITY=", "0"},
        {"DECSEC=", "1"},
        {"ARC=", "1"},
        {"DIRCON=", o.directMap ? "1" : "0"},
        {"TRACEALT=", "15"},
        {"TRACEALTTYPE=", "0"},
        {"FPPATH09=", ""},
        {"FPPATH10=", ""},
        {"AUTODOWNLOAD=", "0"},
        {"DLINTERVAL=", "3"},
        {"SQUAWKBOXPATH=", ""},
        {"IVAOPATH=", ""},
        {"STATICACCOLOR=", "7012202"},
        {"ONLUSRCALLSIGN=", ""},
        {"ONLSHOWALTSPEED=", "1"},
        {"ONLSHOWDEPDEST=", "1"},
        {"MZOOM=", "0"},
        {"FSX=", o.fsx ? "1" : "0"},
    };
    std::string text;
    for (const auto& [key, value] : lines)
        text += std::string(key) + value + "\r\n";
    return text;
}

} // namespace sampleworld
