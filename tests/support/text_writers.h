// Writers of the small text files: the simulator's scenery.cfg, nvxdbmanager.ini, AIRAC.INI,
// URLIVAO.INI, userObj.txt, user\aircraft.nvx, the online sector boundary files nvx_Ivao.dat /
// nvx_Vatsim.dat and WxStation.txt. Every line ends in CR LF; numbers never depend on the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// A decimal number with at most `decimals` places, trailing zeros (and a bare point) removed.
std::string FormatDecimal(double value, int decimals = 6);

struct SceneryArea {
    int number = 1; // [Area.nnn]
    std::string title;
    std::string local;  // Local= (written when not empty)
    std::string remote; // Remote= (written when not empty)
    int layer = 1;
    bool active = true;
    bool required = false;
};

struct SceneryCfg {
    std::string title = "Scenery Library";
    std::vector<SceneryArea> areas;
};
std::string SceneryCfgText(const SceneryCfg& cfg);

// Three lines, the simulator chosen last first; folder values as given (they should end in the
// folder separator).
std::string DbManagerIniText(std::string_view fsPath09, std::string_view fsPath10, int fsLast);

// One line per entry (AIRAC.INI, URLIVAO.INI, any plain line file).
std::string LinesText(const std::vector<std::string>& lines);

struct UserObject {
    std::string head = "L"; // "L", "FP" or "UP", any text may follow before the first comma
    double width = 1;
    int red = 0, green = 0, blue = 0;
    std::vector<std::pair<double, double>> points; // latitude, longitude
};
// A comment line ("#" & comment) when comment is not empty, then each object line and its points.
std::string UserObjectsText(const std::vector<UserObject>& objects, std::string_view comment = {});

struct AircraftEntry {
    int id = 0;
    std::string name;
    int maxFuel = 0, ceiling = 0, maxWeight = 0, emptyWeight = 0, load = 0;
    int climbRate = 0, climbSpeed = 0, descentRate = 0, descentSpeed = 0;
    int cruiseSpeed = 0, cruiseFL = 0, approachSpeed = 0, minRunway = 0, maxRange = 0;
};
// 15 fields each followed by a comma, then the range as a printed number (" 1000 ").
std::string AircraftLine(const AircraftEntry& a);
std::string AircraftFileText(const std::vector<AircraftEntry>& list);

struct FirSector {
    std::string f1, f2, f3, f4, f5;       // ident, sector code, two-letter code, name, name suffix
    std::optional<double> refLat, refLon; // F6 and F7, both or neither
    std::optional<std::string> f8;
    std::vector<std::pair<double, double>> points; // latitude, longitude
};
// "#F1:F2:F3:F4:F5[:F6:F7[:F8]]" headers and "lat:lon" point lines, after an optional ";" comment.
std::string FirBoundaryText(const std::vector<FirSector>& sectors, std::string_view comment = {});

struct WxStation {
    std::string ident;
    double lat = 0, lon = 0;
};
// "IDENT,lat,lon" lines in the order given (the reader wants ascending idents).
std::string WxStationText(const std::vector<WxStation>& stations);

} // namespace testsupport
