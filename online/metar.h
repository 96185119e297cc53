// METAR reports of the weather file, decoded and placed at their stations, and the station list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nvx {

struct MetarReport {
    std::string Ident;
    float Lat = 0;
    float Lon = 0;
    int16_t Day = 0;
    int16_t Hour = 0;
    int16_t Minute = 0;
    int16_t WindKnots = 0;
    int16_t WindFrom = 0;  // degrees; -1 variable, -2 NIL report
    int16_t GustKnots = 0; // 0 = none
    int16_t Visibility = 0; // km 1..10; -1 10 km or more; -2 CAVOK; 10000 + whole statute miles
    float VisibilityMiles = 0; // the statute miles as reported, fractions kept (1 1/2SM: 1.5)
    std::string CloudText;
    int16_t Temperature = 0;
    int16_t DewPoint = 0;
    int16_t Pressure = 0; // hPa; negative: inches of mercury x 100, negated
    bool HasRain = false, HasDrizzle = false, HasSnow = false, HasIcePellets = false, HasHail = false,
         HasFog = false, HasMist = false, HasHaze = false, HasFume = false, HasThunderstorm = false,
         HasCumulonimbus = false;
};

extern std::vector<MetarReport> MetarReports;
extern int32_t MetarReportLast;
extern std::vector<MetarReport> WeatherStations; // Ident, Lat, Lon only
extern int32_t WeatherStationLast;
extern int32_t WeatherStationCursor;

// \database\WxStation.txt into WeatherStations.
void ReadWeatherStations();
// The station's position from WeatherStationCursor on (the list and the reports share one
// ascending order); latitude -500 when not found.
struct StationPosition {
    float Lat = -500;
    float Lon = 0;
};
StationPosition FindWeatherStation(const std::string& ident);
// Parses the station list lines (used by ReadWeatherStations and the fuzz target).
void ParseWeatherStationLines(const std::vector<std::string>& lines);

// One METAR line: appends a report when its station is known. True when the report counts as
// decoded for the progress display (not skipped, not NIL).
bool DecodeMetarLine(const std::string& line);

// True when the bytes hold at least one METAR report: a line that, after the type the services
// put before it, begins with a station ident of four letters or digits and a day and time group
// ("EDDF 051450Z"). A download without one is no METAR file.
bool HoldsMetarReport(std::string_view bytes);

// True when the bytes end as a METAR file ends, with its last report whole: the last line with
// text ends with a line break, and where every report before the last ends with "=" the last one
// has its "=" too (a file that mixes reports with and without "=" asks nothing of the last). A
// download is kept, and the METAR file copied to .old, only when it is whole and holds a report.
bool IsWholeMetarFile(std::string_view bytes);

// \database\nvx_metar.txt into MetarReports; on failure the weather layer is switched off with a
// message. So it is when no station of \database\WxStation.txt can be read.
void ReadMetarData();

} // namespace nvx
