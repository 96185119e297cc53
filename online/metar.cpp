#include "online/metar.h"

#include <algorithm>
#include <cmath>

#include "core/db_tables.h"
#include "core/state/map_view.h"
#include "online/kept_copies.h"
#include "online/online_menus.h"
#include "online/text_lines.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

namespace nvx {

std::vector<MetarReport> MetarReports;
int32_t MetarReportLast = -1;
std::vector<MetarReport> WeatherStations;
int32_t WeatherStationLast = -1;
int32_t WeatherStationCursor = 0;

namespace {

constexpr char kTitle[] = "Norvane";
constexpr char kStations[] = "\\database\\WxStation.txt";
constexpr char kMetar[] = "\\database\\nvx_metar.txt";
constexpr char kMetarOld[] = "\\database\\nvx_metar.old";

// The number at the start of a text; digits beyond any range read as no number.
double Num(std::string_view text) {
    try {
        return rt::Val(text);
    } catch (const std::exception&) {
        return 0;
    }
}

int16_t Whole(std::string_view text) {
    const double v = std::nearbyint(Num(text));
    if (v > 32767 || v < -32768) return 0; // garbage digits: not a value
    return static_cast<int16_t>(v);
}

int16_t ToKnots(int16_t value, const std::string& group) {
    const std::string unit = rt::Right(group, 3);
    if (unit == "MPS") return static_cast<int16_t>(std::nearbyint(value * 3.6 / 1.8));
    if (unit == "KMH") return static_cast<int16_t>(std::nearbyint(value / 1.8));
    return value;
}

bool IsNil(std::string_view group) {
    return group == "NIL" || group == "NIL=";
}

bool IsModifier(std::string_view group) {
    return group == "AUTO" || group == "COR";
}

// dddVddd: the wind's variable sector, which stands between the wind and the visibility.
bool IsVariableSector(std::string_view g) {
    return g.size() == 7 && g[3] == 'V';
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Statute miles of a visibility group ("10SM", "1/2SM", "M1/4SM", "P6SM"); wholeBefore is the
// group before it when that is a lone whole number ("1" of "1 1/2SM").
float StatuteMiles(std::string g, int wholeBefore) {
    g.resize(g.size() - 2);
    if (!g.empty() && (g[0] == 'M' || g[0] == 'P')) g.erase(0, 1);
    const size_t slash = g.find('/');
    if (slash == std::string::npos) return static_cast<float>(Num(g));
    const double num = Num(g.substr(0, slash));
    const double den = Num(g.substr(slash + 1));
    return static_cast<float>(wholeBefore + (den > 0 ? num / den : 0));
}

void WeatherCodes(MetarReport& r, const std::string& g) {
    auto has = [&](const char* code) { return g.find(code) != std::string::npos; };
    if (has("RA")) r.HasRain = true;
    if (has("DZ")) r.HasDrizzle = true;
    if (has("SN")) r.HasSnow = true;
    if (has("PE")) r.HasIcePellets = true;
    if (has("GR")) r.HasHail = true;
    if (has("FG")) r.HasFog = true;
    if (has("HZ")) r.HasHaze = true;
    if (has("BR")) r.HasMist = true;
    if (has("FU")) r.HasFume = true;
    if (has("CB")) r.HasCumulonimbus = true;
    if (has("TS")) r.HasThunderstorm = true;
}

// The groups after the wind; p is the blank before the first of them (1-based).
void ScanGroups(MetarReport& r, const std::string& L, size_t p) {
    bool visibilityPosition = true;
    int wholeMiles = 0; // a lone whole number before a fraction of miles
    while (true) {
        const size_t s = p + 1;
        if (s >= L.size()) return;
        p = rt::InStr(L, " ", s);
        if (p == 0) p = L.size() + 1;
        const std::string g = rt::Mid(L, s, p - s);
        const bool atVisibility = visibilityPosition;
        visibilityPosition = IsVariableSector(g) || (atVisibility && AllDigits(g) && g.size() == 1);
        const int before = wholeMiles;
        wholeMiles = AllDigits(g) && g.size() == 1 ? g[0] - '0' : 0;

        const std::string three = rt::Mid(L, s, 3);
        if (three == "RMK") return;
        const double v4 = Num(rt::Mid(L, s, 4));
        if (rt::Mid(L, s, 5) == "CAVOK") {
            r.Visibility = -2;
        } else if (atVisibility && (g.size() == 4 || g.find("NDV") != std::string::npos) && v4 > 1000 &&
                   v4 < 10000) {
            r.Visibility = v4 == 9999 ? -1 : static_cast<int16_t>(std::nearbyint(v4 / 1000));
        } else if (g.size() >= 2 && rt::Right(g, 2) == "SM") {
            r.VisibilityMiles = StatuteMiles(g, before);
            r.Visibility = static_cast<int16_t>(10000 + std::clamp(std::floor(r.VisibilityMiles), 0.0f, 9999.0f));
        } else if (three == "CLR" || three == "SKC") {
            r.CloudText += "clear";
        } else if (three == "FEW" || three == "SCT" || three == "BKN" || three == "OVC") {
            const double h = Num(rt::Mid(L, s + 3, 3)) * 100;
            const char* word = three == "FEW" ? "few at " : three == "SCT" ? "sct at " : three == "BKN" ? "brkn at " : "ovcst at ";
            // Garbage digits ("9e9") stay within a whole number's range.
            const double feet = std::clamp(h, -2147483648.0, 2147483647.0);
            r.CloudText += std::string(word) + " " + rt::CStr(static_cast<int32_t>(feet)) + "ft ";
        } else if (g.find('/') != std::string::npos) {
            const size_t k = g.find('/') + 1;
            auto degrees = [&](size_t at) {
                if (rt::UCase(rt::Mid(L, at, 1)) == "M") return static_cast<int16_t>(-Whole(rt::Mid(L, at + 1, 2)));
                return Whole(rt::Mid(L, at, 2));
            };
            r.Temperature = degrees(s);
            r.DewPoint = degrees(s + k);
        } else if (L[s - 1] == 'Q') {
            r.Pressure = Whole(rt::Mid(L, s + 1, 4));
            return;
        } else if (L[s - 1] == 'A') {
            r.Pressure = static_cast<int16_t>(-Whole(rt::Mid(L, s + 1, 4)));
            return;
        }
        WeatherCodes(r, g);
    }
}

} // namespace

void ParseWeatherStationLines(const std::vector<std::string>& lines) {
    WeatherStationLast = -1;
    for (const std::string& raw : lines) {
        const std::string line = rt::Trim(raw);
        if (line.size() < 6) continue;
        const size_t c1 = line.find(',');
        if (c1 == std::string::npos || c1 == 0) continue;
        const size_t c2 = line.find(',', c1 + 1);
        double lat = 0, lon = 0;
        try {
            lat = rt::Val(line.substr(c1 + 1));
            lon = c2 == std::string::npos ? rt::Val(line) : rt::Val(line.substr(c2 + 1));
        } catch (const std::exception&) {
            continue; // a position beyond any range: no station
        }
        if (std::fabs(lat) > 90 || std::fabs(lon) > 180) continue;
        MetarReport st;
        st.Ident = line.substr(0, c1);
        st.Lat = static_cast<float>(lat);
        st.Lon = static_cast<float>(lon);
        ++WeatherStationLast;
        WeatherStations.resize(static_cast<size_t>(WeatherStationLast) + 1);
        WeatherStations[static_cast<size_t>(WeatherStationLast)] = std::move(st);
    }
}

void ReadWeatherStations() {
    ParseWeatherStationLines(ReadTextLines(rt::AppFile(kStations)));
}

StationPosition FindWeatherStation(const std::string& ident) {
    if (ident.empty()) return {};
    const std::string key = rt::UCase(rt::Trim(ident));
    const unsigned char letter = static_cast<unsigned char>(rt::UCase(ident.substr(0, 1))[0]);
    for (int32_t i = std::max(0, WeatherStationCursor); i <= WeatherStationLast && i < static_cast<int32_t>(WeatherStations.size()); ++i) {
        const MetarReport& st = WeatherStations[static_cast<size_t>(i)];
        const std::string first = rt::UCase(st.Ident.substr(0, 1));
        if (!first.empty() && static_cast<unsigned char>(first[0]) > letter) break;
        if (rt::UCase(rt::Trim(st.Ident)) == key) {
            WeatherStationCursor = i;
            return {st.Lat, st.Lon};
        }
    }
    return {};
}

namespace {

// The report of a line: many services prefix each with its type, a corrected one with "COR" after it.
std::string ReportText(const std::string& line) {
    std::string L = rt::Trim(line);
    if (rt::Left(L, 6) == "METAR " || rt::Left(L, 6) == "SPECI ") {
        L = rt::Trim(L.substr(6));
        if (rt::Left(L, 4) == "COR ") L = rt::Trim(L.substr(4));
    }
    return L;
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A line that begins a report: a station ident of four letters or digits and the day and time.
bool BeginsReport(const std::string& line) {
    const std::string L = ReportText(line);
    if (L.size() < 12 || !IsAsciiLetter(L[0]) || L[4] != ' ' || L[11] != 'Z') return false;
    for (size_t i = 1; i < 4; ++i)
        if (!IsAsciiLetter(L[i]) && !IsAsciiDigit(L[i])) return false;
    for (size_t i = 5; i < 11; ++i)
        if (!IsAsciiDigit(L[i])) return false;
    return true;
}

bool EndsWithEqualsSign(const std::string& line) {
    const std::string t = rt::Trim(line);
    return !t.empty() && t.back() == '=';
}

} // namespace

bool HoldsMetarReport(std::string_view bytes) {
    for (const std::string& line : SplitTextLines(bytes))
        if (BeginsReport(line)) return true;
    return false;
}

bool IsWholeMetarFile(std::string_view bytes) {
    // The last line with text ends with its line break.
    const size_t last = bytes.find_last_not_of(" \t");
    if (last == std::string_view::npos || (bytes[last] != '\r' && bytes[last] != '\n')) return false;
    // Whether each report carries an "=" on one of its lines (a report runs from the line that
    // begins it to the next one that begins a report: lines that continue it, blank lines, dates).
    std::vector<bool> marked;
    for (const std::string& line : SplitTextLines(bytes)) {
        if (BeginsReport(line)) marked.push_back(false);
        if (!marked.empty() && EndsWithEqualsSign(line)) marked.back() = true;
    }
    if (marked.empty()) return false;
    // Feeds gathered from many sources mix reports with and without "=": only where every report
    // before the last has its "=" does the last one without it tell a cut (inside a report that
    // goes on over a second line).
    const bool allBeforeMarked = std::all_of(marked.begin(), marked.end() - 1, [](bool m) { return m; });
    return marked.back() || marked.size() == 1 || !allBeforeMarked;
}

bool DecodeMetarLine(const std::string& line) {
    const std::string L = ReportText(line);
    if (L.empty()) return false;
    const std::string ident = rt::Left(L, 4);
    const StationPosition pos = FindWeatherStation(ident);
    if (pos.Lat == -500) return false;
    ++MetarReportLast;
    MetarReports.resize(static_cast<size_t>(MetarReportLast) + 1);
    MetarReport& r = MetarReports[static_cast<size_t>(MetarReportLast)];
    r = MetarReport{};
    r.Ident = ident;
    r.Lat = pos.Lat;
    r.Lon = pos.Lon;

    size_t p = rt::InStr(L, " ", 6);
    if (p == 0) {
        // "XXXX NIL": a NIL report without a time group.
        if (IsNil(rt::Mid(L, 6))) {
            r.WindFrom = -2;
            return false;
        }
        return true;
    }
    r.Day = Whole(rt::Mid(L, 6, 2));
    r.Hour = Whole(rt::Mid(L, 8, 2));
    r.Minute = Whole(rt::Mid(L, 10, 2));
    if (IsNil(rt::Mid(L, 6, p - 6))) {
        r.Day = r.Hour = r.Minute = 0;
        r.WindFrom = -2;
        return false;
    }
    // Modifiers before the wind group (AUTO, COR) are not the wind.
    size_t s = p + 1;
    while (true) {
        const size_t e = rt::InStr(L, " ", s);
        const std::string g = e ? rt::Mid(L, s, e - s) : rt::Mid(L, s);
        if (IsNil(g)) {
            r.WindFrom = -2;
            return false;
        }
        if (!IsModifier(g) || e == 0) break;
        s = e + 1;
    }
    p = rt::InStr(L, " ", s);
    if (p == 0) return true; // the wind is the last group: not decoded
    const std::string wind = rt::Mid(L, s, p - s);
    r.WindFrom = rt::UCase(rt::Trim(rt::Mid(L, s, 3))) == "VRB" ? -1 : Whole(rt::Mid(L, s, 3));
    r.WindKnots = ToKnots(Whole(rt::Mid(L, s + 3, 2)), wind);
    r.GustKnots = rt::Mid(L, s + 5, 1) == "G" ? ToKnots(Whole(rt::Mid(L, s + 6, 2)), wind) : 0;
    ScanGroups(r, L, p);
    return true;
}

void ReadMetarData() {
    auto switchOff = [] {
        WeatherShown = false;
        SetMenuChecked(OnlineMenuItem::menuShowWx, false);
    };
    if (!rt::FileExists(rt::AppFile(kStations))) {
        gui::MsgBox("No Weather Station File available!", gui::vbOKOnly, kTitle);
        FocusMapOrSkip();
        switchOff();
        return;
    }
    if (!rt::FileExists(rt::AppFile(kMetar))) {
        if (!rt::FileExists(rt::AppFile(kMetarOld))) {
            gui::MsgBox("No Weather File available! Download a new Weather File!", gui::vbOKOnly, kTitle);
            FocusMapOrSkip();
            switchOff();
            return;
        }
        CopyWholeIgnoringErrors(rt::AppFile(kMetarOld), rt::AppFile(kMetar));
    }
    bool ok = true;
    bool noStation = false;
    {
        gui::WaitCursor wait;
        ShowDownloadProgress("Reading Weather Station...");
        try {
            if (WeatherStationLast < 10) ReadWeatherStations();
            // Without a station no report can be placed: the layer would be on and empty.
            noStation = WeatherStationLast < 0;
            WeatherStationCursor = 0;
            MetarReports.clear();
            MetarReportLast = -1;
            int32_t counter = -1;
            const std::vector<std::string> lines =
                noStation ? std::vector<std::string>() : ReadTextLines(rt::AppFile(kMetar));
            for (const std::string& line : lines) {
                if (!DecodeMetarLine(line)) continue;
                ++counter;
                if (counter > 0 && counter % 10 == 0 && WeatherStationLast > 0)
                    SetShowBarPercent(std::min(100.0f, 100.0f * static_cast<float>(counter + 1) /
                                                           static_cast<float>(WeatherStationLast)));
            }
        } catch (const std::exception&) {
            ok = false;
        }
        HideDownloadProgress();
    }
    if (noStation) {
        switchOff();
        gui::MsgBox("No station of the Weather Station File " + rt::AppFile(kStations) +
                        " can be read! The weather is not shown.",
                    gui::vbOKOnly, kTitle);
        FocusMapOrSkip();
        return;
    }
    if (ok) return;
    switchOff();
    gui::MsgBox("Error reading in Weather File! Download the file again!", gui::vbOKOnly, kTitle);
    CopyWholeIgnoringErrors(rt::AppFile(kMetarOld), rt::AppFile(kMetar));
}

} // namespace nvx
