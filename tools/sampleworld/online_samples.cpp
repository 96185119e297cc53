/*
 * Builds made-up online data over a WorldModel and writes it as five files into the program's
 * database folder. Network fills one NetFile per network with controllers at a spread of airports,
 * centre controllers from that network's sectors, one centre that no sector claims, and pilots
 * between pairs of airports. The testsupport writers then turn each NetFile, the fixed oceanic
 * track pages and the METAR text into file contents. Every value comes from index arithmetic
 * rather than a random source, so the same world always gives the same files.
 */
#include "tools/sampleworld/online_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/le_bytes.h"
#include "tests/support/online_writers.h"

namespace sampleworld {

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Spreads frequencies over 118 to 135 with the thousandths stepping by 25: i = 7 gives "125.175",
// and i = 40 gives "122.000" because 1000 wraps to 000.
std::string Frequency(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%03d", 118 + i % 18, (i * 25) % 1000);
    return text;
}

NetClient Controller(const std::string& callsign, int i, double lat, double lon, const std::string& atis = {}) {
    NetClient c;
    c.callsign = callsign;
    // Controller member numbers start at 100000 and pilot numbers at 200000, so the two sets stay
    // apart at the counts used here.
    c.member = std::to_string(100000 + i * 37);
    c.name = "Sample Controller " + std::to_string(i);
    c.type = "ATC";
    c.frequency = Frequency(i);
    c.lat = lat;
    c.lon = lon;
    c.atis = atis;
    return c;
}

// Pilots fly between pairs of airports; one in ten sits on the ground.
std::vector<NetClient> Pilots(const WorldModel& w, const char* prefix, int count) {
    std::vector<NetClient> out;
    const size_t n = w.airports.size();
    // Without two airports there is no pair to fly between, so there are no pilots.
    if (n < 2) return out;
    for (int i = 0; i < count; ++i) {
        // The strides 7 and 13 (offset 5) pick the two ends of the route. They can land on the
        // same airport, and the pilot then sits on it.
        const AirportSite& from = w.airports[(static_cast<size_t>(i) * 7) % n].site;
        const AirportSite& to = w.airports[(static_cast<size_t>(i) * 13 + 5) % n].site;
        // f is the fraction of the route already flown, from 0 to 0.9. When i % 10 == 0 it is 0,
        // which puts the pilot at the departure airport, matching the zero altitude and speed
        // below.
        const double f = (i % 10) / 10.0;
        NetClient c;
        c.callsign = std::string(prefix) + std::to_string(100 + i);
        c.member = std::to_string(200000 + i * 91);
        c.name = "Sample Pilot " + std::to_string(i);
        c.lat = from.lat + (to.lat - from.lat) * f;
        c.lon = from.lon + (to.lon - from.lon) * f;
        // For example, i = 3 gives 3000 + 5100 = 8100 ft and 140 + 69 = 209 kt.
        c.altitude = i % 10 == 0 ? 0 : 3000 + (i * 1700) % 36000;
        c.groundSpeed = i % 10 == 0 ? 0 : 140 + (i * 23) % 340;
        c.departure = from.ident;
        c.destination = to.ident;
        out.push_back(c);
    }
    return out;
}

NetFile Network(const WorldModel& w, bool ivao) {
    NetFile f;
    f.ivao = ivao;
    f.update = "20080305143210";
    const std::string atis = std::string("\xA7Landing 25R^\xA7Take-off 25L^\xA7") +
                             "Confirm information A on initial contact Q1013";
    // Up to 30 staffed airports on IVAO and 25 on VATSIM. VATSIM's index starts at 7, so its
    // frequencies and member numbers differ from IVAO's.
    const size_t staffed = std::min<size_t>(w.airports.size(), ivao ? 30 : 25);
    int i = ivao ? 0 : 7;
    for (size_t a = 0; a < staffed; ++a, ++i) {
        // Takes every third airport, wrapping around. With 10 airports, a = 4 picks airport 12 %
        // 10 = 2, so small worlds repeat airports.
        const AirportSite& s = w.airports[a * 3 % w.airports.size()].site;
        // The position suffix cycles APP, TWR, GND, DEL.
        const char* suffix = a % 4 == 0 ? "_APP" : a % 4 == 1 ? "_TWR" : a % 4 == 2 ? "_GND" : "_DEL";
        f.clients.push_back(Controller(s.ident + suffix, i, s.lat, s.lon, ivao ? atis : ""));
    }
    const auto& sectors = ivao ? w.ivaoSectors : w.vatsimSectors;
    // Uses sectors 0, 2, 4 and so on below 12, so there are at most six centres. A sector without
    // a reference point is placed at 0, 0.
    for (size_t k = 0; k < sectors.size() && k < 12; k += 2, ++i) {
        const FirSector& sec = sectors[k];
        // Only IVAO centres carry the sector's second field, as in "<f1>_<f2>_CTR".
        const std::string part = ivao && !sec.f2.empty() ? "_" + sec.f2 : "";
        f.clients.push_back(Controller(sec.f1 + part + "_CTR", i, sec.refLat.value_or(0), sec.refLon.value_or(0)));
    }
    // A centre that no sector claims.
    if (!w.airports.empty()) {
        const AirportSite& s = w.airports.front().site;
        // Placed one degree north and east of the first airport.
        f.clients.push_back(Controller("ZZZZ_CTR", i, s.lat + 1, s.lon + 1));
    }
    // 80 pilots on IVAO and 120 on VATSIM, each listed after all the controllers.
    for (NetClient& p : Pilots(w, ivao ? "IVA" : "VAT", ivao ? 80 : 120)) f.clients.push_back(p);
    return f;
}

NatPage NatTracks() {
    NatPage page;
    page.updated = "2008/03/05 14:32 UTC";
    page.parts = {{"PART ONE OF TWO PARTS-",
                   {{"A 57/10 58/20 59/30 60/40 60/50", {"EAST LVLS NIL", "WEST LVLS 320 330 340 350", "EUR RTS WEST NIL", "NAR NIL"}},
                    {"B 5630/10 5730/20 5830/30 5930/40 59/50", {"EAST LVLS NIL", "WEST LVLS 310 320 330 340 350 360", "EUR RTS WEST NIL", "NAR NIL"}}}},
                  {"PART TWO OF TWO PARTS-",
                   {{"Z 47/50 48/40 49/30 50/20 51/15", {"EAST LVLS 310 320 330 340 350 360 370 380 390", "WEST LVLS NIL", "EUR NIL", "NAR N53A-"}}}}};
    return page;
}

PacotPage PacificTracks() {
    PacotPage page;
    page.oaklandIdent = "KZAK";
    page.oakland = {{"A", {"40N140W", "42N150W", "44N160W", "45N170W", "46N180E"}},
                    {"11", {"30N140W", "31N150W", "33N160W", "35N170W"}}};
    page.fukuoka = {{"2", {"35N150E", "38N160E", "40N170E", "42N180E"}}};
    return page;
}

// A report per station: wind, visibility, weather and clouds in turn, some without data.
std::string MetarText(const WorldModel& w) {
    // kWeather has ten entries, indexed by i % 10. An empty entry means no weather group, and the
    // format drops its leading blank for it.
    static const char* const kWeather[] = {"", "-RA", "BR", "SN", "TSRA", "FG", "", "DZ", "", "HZ"};
    static const char* const kClouds[] = {"FEW030", "SCT045 BKN080", "OVC012", "NSC", "BKN020CB", "CLR"};
    std::string out;
    int i = 0;
    for (const WxStation& s : w.wxStations) {
        char line[160];
        // Stations 5, 22, 39 and so on report no data.
        if (i % 17 == 5) {
            std::snprintf(line, sizeof line, "%s 051450Z NIL=", s.ident.c_str());
        } else {
            // For i = 3: dir = 111 % 36 * 10 = 30 and speed = 2 + 21 = 23, giving "03023KT".
            const int dir = (i * 37) % 36 * 10;
            const int speed = 2 + (i * 7) % 28;
            const char* wind = i % 13 == 0 ? "VRB" : nullptr;
            char windGroup[24];
            if (wind)
                std::snprintf(windGroup, sizeof windGroup, "VRB%02dKT", speed % 5 + 1);
            else if (i % 11 == 0)
                std::snprintf(windGroup, sizeof windGroup, "%03d%02dG%02dKT", dir, speed, speed + 10);
            else
                std::snprintf(windGroup, sizeof windGroup, "%03d%02dKT", dir, speed);
            // Temperatures run from 15 down to -9. For i = 20, t = -5 and d = -7, written
            // "M05/M07".
            const int t = 15 - (i % 25);
            const int d = t - 2 - i % 5;
            char temp[16];
            std::snprintf(temp, sizeof temp, "%s%02d/%s%02d", t < 0 ? "M" : "", std::abs(t), d < 0 ? "M" : "", std::abs(d));
            // CAVOK on every 19th station takes the place of the visibility cycle.
            const char* vis = i % 19 == 0 ? "CAVOK" : i % 3 == 0 ? "9999" : i % 3 == 1 ? "6000" : "3500";
            const char* wx = kWeather[i % 10];
            // QNH runs from 1000 to 1029. snprintf cuts the line at 159 characters if it is
            // longer.
            std::snprintf(line, sizeof line, "%s 051450Z %s%s %s%s%s %s %s Q%04d NOSIG=", s.ident.c_str(),
                          i % 4 == 0 ? "AUTO " : "", windGroup, vis, *wx ? " " : "", wx, kClouds[i % 6], temp,
                          1000 + (i * 3) % 30);
        }
        out += line;
        // Each report ends with CR LF.
        out += "\r\n";
        ++i;
    }
    return out;
}

} // namespace

void WriteOnlineSamples(const WorldModel& w, WorldFiles& files, const fs::path& program) {
    // Every file goes into the database folder under the program folder.
    const fs::path db = program / "database";
    files.Write(db / "nvx_ivao.txt", NetDataFileText(Network(w, true)));
    files.Write(db / "nvx_vatsim.txt", NetDataFileText(Network(w, false)));
    files.Write(db / "North Atlantic Tracks.htm", NatTrackPageText(NatTracks()));
    files.Write(db / "United States NOTAM Office.htm", PacotPageText(PacificTracks()));
    files.Write(db / "nvx_metar.txt", MetarText(w));
}

} // namespace sampleworld
