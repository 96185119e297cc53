// The stand-in's scenario file and its flight: refused lines name their line, every number is
// held to its range, the file reads the same in any locale and with a byte-order mark, the served
// local time follows half and quarter hour offsets, the aircraft waits at the gate until told to
// start or until its wait ends, and a short scenario flies through every phase to the landing,
// burning fuel and obeying the autopilot, whose heading hold only steers: the flight still lands,
// and a release resumes the route ahead. Across 180 degrees it flies to each waypoint in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/comma_locale.h"
#include "tools/simpeer/control.h"
#include "tools/simpeer/flight.h"

namespace simpeer {
namespace {

TEST(Scenario, RefusedLinesNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } rows[] = {
        {"start 47 8 1000 90\n", "line 1: start LAT LON ELEVATION HEADING PARKSECONDS (elevation -1500 to 15000 feet)"},
        {"# comment\n\nstart 95 8 1000 90 0\n",
         "line 3: start LAT LON ELEVATION HEADING PARKSECONDS (elevation -1500 to 15000 feet)"},
        {"cruise 9000 0\n", "line 1: cruise ALTITUDE TAS (500 to 60000 feet, above 0 to 1000 knots)"},
        {"utc 25:00:00\n", "line 1: utc HH:MM:SS"},
        {"tank 80 60\n",
         "line 1: tank LEVEL CAPACITY (gallons: capacity above 0, at most 100000; level 0 to the capacity; "
         "at most 7 tanks)"},
        {"traffic air ABC 47 8\n", "line 1: traffic air|ground ..."},
        {"fly away\n", "line 1: unknown keyword fly"},
        {"climb nan\n", "line 1: climb VALUE (above 0, at most 10000 feet a minute)"},
        {"weather 25 14 6 101\n",
         "line 1: weather VISIBILITY_KM TEMPERATURE DEWPOINT QNH (0 to 500 km, -90 to 60 C, -90 to 60 C, 850 to "
         "1100 hPa)"},
        {"traffic air ABC 47 8 9000 90 70000 EDDF LSZH\n",
         "line 1: traffic air CALLSIGN LAT LON ALTITUDE HEADING KNOTS DEP DEST (-1500 to 60000 feet, 0 to 1000 "
         "knots)"},
        {"gate -1\n", "line 1: gate MINUTES (0 to 1440)"},
    };
    // Each text gets a fresh Scenario so nothing carries over between rows. The whole error string
    // must match, form and ranges included. For example, "tank 80 60" is refused because the level
    // of 80 is above the capacity of 60.
    for (const auto& r : rows) {
        Scenario s;
        std::string error;
        EXPECT_FALSE(ParseScenario(r.text, s, error)) << r.text;
        EXPECT_EQ(error, r.error);
    }
}

// Each number of each line at the end of its range is taken, and just past it refused with the
// line's form.
TEST(Scenario, EachNumberIsHeldToItsRange) {
    // These strings are the forms a refused line of each keyword must repeat. Several rows share
    // one, so a change to a message has to show up in every row that uses it.
    const std::string start = "start LAT LON ELEVATION HEADING PARKSECONDS (elevation -1500 to 15000 feet)";
    const std::string cruise = "cruise ALTITUDE TAS (500 to 60000 feet, above 0 to 1000 knots)";
    const std::string land = "land LAT LON ELEVATION (elevation -1500 to 15000 feet)";
    const std::string tank =
        "tank LEVEL CAPACITY (gallons: capacity above 0, at most 100000; level 0 to the capacity; at most 7 tanks)";
    const std::string offset =
        "localoffset HOURS (-14 to 14 in quarter hours, 5.5 for 5 h 30 min ahead of UTC)";
    const std::string weather = "weather VISIBILITY_KM TEMPERATURE DEWPOINT QNH "
                                "(0 to 500 km, -90 to 60 C, -90 to 60 C, 850 to 1100 hPa)";
    const std::string air = "traffic air CALLSIGN LAT LON ALTITUDE HEADING KNOTS DEP DEST "
                            "(-1500 to 60000 feet, 0 to 1000 knots)";
    const std::string ground = "traffic ground CALLSIGN LAT LON HEADING DEST";
    const std::string names = "call sign up to 15 characters, airport codes up to 4";
    // Builds the form shared by the keywords that take one value. For example, value("climb",
    // "10000 feet a minute") gives "climb VALUE (above 0, at most 10000 feet a minute)".
    const auto value = [](const char* key, const char* unit) {
        return std::string(key) + " VALUE (above 0, at most " + unit + ")";
    };
    // Six tank lines. With the row's own "tank 1 2" after them, `inside` (empty) gives seven
    // tanks, the most allowed. `past` adds an eighth, which must be refused.
    const std::string tanks6 = "tank 1 2\ntank 1 2\ntank 1 2\ntank 1 2\ntank 1 2\ntank 1 2\n";
    // The line with @ for the number: taken with `inside`, refused with `past`.
    const struct {
        std::string line;
        const char* inside;
        const char* past;
        std::string why;
    } rows[] = {
        {"start @ 8 1000 90 0", "89", "89.01", start},
        {"start @ 8 1000 90 0", "-89", "-89.01", start},
        {"start 47 @ 1000 90 0", "180", "180.01", start},
        {"start 47 @ 1000 90 0", "-180", "-180.01", start},
        {"start 47 8 @ 90 0", "15000", "15000.5", start},
        {"start 47 8 @ 90 0", "-1500", "-1500.5", start},
        {"start 47 8 1000 90 @", "0", "-0.01", start},
        {"gate @", "0", "-0.01", "gate MINUTES (0 to 1440)"},
        {"gate @", "1440", "1440.01", "gate MINUTES (0 to 1440)"},
        {"cruise @ 250", "500", "499.9", cruise},
        {"cruise @ 250", "60000", "60000.1", cruise},
        {"cruise 12000 @", "0.01", "0", cruise},
        {"cruise 12000 @", "1000", "1000.1", cruise},
        {"climb @", "0.01", "0", value("climb", "10000 feet a minute")},
        {"climb @", "10000", "10000.1", value("climb", "10000 feet a minute")},
        {"descent @", "0.01", "0", value("descent", "10000 feet a minute")},
        {"descent @", "10000", "10000.1", value("descent", "10000 feet a minute")},
        {"rotate @", "0.01", "0", value("rotate", "300 knots")},
        {"rotate @", "300", "300.1", value("rotate", "300 knots")},
        {"burn @", "0.01", "0", value("burn", "100000 gallons an hour")},
        {"burn @", "100000", "100000.1", value("burn", "100000 gallons an hour")},
        {"timescale @", "0.01", "0", value("timescale", "1000")},
        {"timescale @", "1000", "1000.1", value("timescale", "1000")},
        {"waypoint @ 8", "89", "89.01", "waypoint LAT LON"},
        {"waypoint @ 8", "-89", "-89.01", "waypoint LAT LON"},
        {"waypoint 47 @", "180", "180.01", "waypoint LAT LON"},
        {"waypoint 47 @", "-180", "-180.01", "waypoint LAT LON"},
        {"land @ 8 1000", "89", "89.01", land},
        {"land @ 8 1000", "-89", "-89.01", land},
        {"land 47 @ 1000", "180", "180.01", land},
        {"land 47 @ 1000", "-180", "-180.01", land},
        {"land 47 8 @", "15000", "15000.5", land},
        {"land 47 8 @", "-1500", "-1500.5", land},
        {"tank @ 60", "0", "-0.01", tank},
        {"tank @ 60", "60", "60.01", tank},
        {"tank 0 @", "0.01", "0", tank},
        {"tank 0 @", "100000", "100000.01", tank},
        {tanks6 + "@tank 1 2", "", "tank 1 2\n", tank},
        {"utc @:00:00", "23", "24", "utc HH:MM:SS"},
        {"utc 12:@:00", "59", "60", "utc HH:MM:SS"},
        {"utc 12:00:@", "59", "60", "utc HH:MM:SS"},
        {"localoffset @", "14", "14.25", offset},
        {"localoffset @", "-14", "-14.25", offset},
        {"localoffset @", "5.75", "5.3", offset},
        {"wind 240 @", "0", "-0.01", "wind DIRECTION KNOTS"},
        {"wind 240 @", "300", "300.1", "wind DIRECTION KNOTS"},
        {"magvar @", "180", "180.01", "magvar DEGREES (east positive)"},
        {"magvar @", "-180", "-180.01", "magvar DEGREES (east positive)"},
        {"com1 @", "118", "117.99", "com1 MHZ"},
        {"com1 @", "136.99", "137", "com1 MHZ"},
        {"weather @ 14 6 1016", "0", "-0.01", weather},
        {"weather @ 14 6 1016", "500", "500.1", weather},
        {"weather 25 @ 6 1016", "-90", "-90.1", weather},
        {"weather 25 @ 6 1016", "60", "60.1", weather},
        {"weather 25 14 @ 1016", "-90", "-90.1", weather},
        {"weather 25 14 @ 1016", "60", "60.1", weather},
        {"weather 25 14 6 @", "850", "849.9", weather},
        {"weather 25 14 6 @", "1100", "1100.1", weather},
        {"traffic air ABC @ 8 9000 90 250 EDDF LSZH", "89", "89.01", air},
        {"traffic air ABC @ 8 9000 90 250 EDDF LSZH", "-89", "-89.01", air},
        {"traffic air ABC 47 @ 9000 90 250 EDDF LSZH", "180", "180.01", air},
        {"traffic air ABC 47 @ 9000 90 250 EDDF LSZH", "-180", "-180.01", air},
        {"traffic air ABC 47 8 @ 90 250 EDDF LSZH", "-1500", "-1500.1", air},
        {"traffic air ABC 47 8 @ 90 250 EDDF LSZH", "60000", "60000.1", air},
        {"traffic air ABC 47 8 9000 90 @ EDDF LSZH", "0", "-0.01", air},
        {"traffic air ABC 47 8 9000 90 @ EDDF LSZH", "1000", "1000.1", air},
        {"traffic air @ 47 8 9000 90 250 EDDF LSZH", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", names},
        {"traffic air ABC 47 8 9000 90 250 @ LSZH", "EDDF", "EDDFX", names},
        {"traffic air ABC 47 8 9000 90 250 EDDF @", "LSZH", "LSZHX", names},
        {"traffic ground ABC @ 8 90 LEPA", "89", "89.01", ground},
        {"traffic ground ABC @ 8 90 LEPA", "-89", "-89.01", ground},
        {"traffic ground ABC 47 @ 90 LEPA", "180", "180.01", ground},
        {"traffic ground ABC 47 @ 90 LEPA", "-180", "-180.01", ground},
        {"traffic ground @ 47 8 90 LEPA", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", names},
        {"traffic ground ABC 47 8 90 @", "LEPA", "LEPAX", names},
    };
    for (const auto& r : rows) {
        const auto text = [&](const char* number) {
            std::string line = r.line;
            // Only the first '@' is replaced. In the tank row it follows the six tank lines, and
            // nothing is put there for `inside`.
            line.replace(line.find('@'), 1, number);
            return (line.starts_with("start") ? "" : "start 47 8 1000 90 0\n") + line + "\n";
        };
        SCOPED_TRACE(text(r.past));
        Scenario s;
        std::string error;
        // One Scenario and one error string serve both parses. Only the error of the refused parse
        // is compared.
        EXPECT_TRUE(ParseScenario(text(r.inside), s, error)) << error;
        EXPECT_FALSE(ParseScenario(text(r.past), s, error));
        const std::string past = text(r.past);
        EXPECT_EQ(error, "line " + std::to_string(std::count(past.begin(), past.end(), '\n')) + ": " + r.why);
    }
}

// A byte-order mark before the first line, as many editors write one, is no part of it.
TEST(Scenario, AByteOrderMarkIsSkipped) {
    // The three bytes are the UTF-8 byte-order mark. Skipping it lets the first keyword be read as
    // plain "start".
    Scenario s;
    std::string error;
    EXPECT_TRUE(ParseScenario("\xEF\xBB\xBFstart 47.5 8.25 1000 90 0\n", s, error)) << error;
    EXPECT_EQ(s.startLat, 47.5);
    // The mark is also skipped when a comment line follows it.
    EXPECT_TRUE(ParseScenario("\xEF\xBB\xBF# Nadi to Apia\nstart -17.7553 177.4431 59 63 0\n", s, error))
        << error;
    EXPECT_FALSE(ParseScenario("start 47.5 8.25 1000 90 0\n\xEF\xBB\xBFgate 5\n", s, error));
    EXPECT_EQ(error, "line 2: unknown keyword \xEF\xBB\xBFgate") << "only at the very start";
}

// The served clock (local hour and minute, then UTC second, hour and minute) with offsets of whole,
// half and quarter hours either way, across midnight too.
TEST(Scenario, LocalTimeTakesHalfAndQuarterHourOffsets) {
    // Each row gives the offset, the UTC time, and the local hour and minute expected. For
    // example, 5.75 at 23:30 gives 29:15, which wraps past midnight to 05:15. The row with -3.25
    // at 00:00 goes back to 20:45 of the previous day. The row with +12.75 at 12:00 gives 00:45
    // and shows that a leading plus sign is taken.
    const struct {
        const char* offset;
        const char* utc;
        int localHour, localMinute;
    } rows[] = {
        {"5.5", "12:00:07", 17, 30},   {"5.75", "23:30:07", 5, 15},   {"-9.5", "02:10:07", 16, 40},
        {"+12.75", "12:00:07", 0, 45}, {"-3.25", "00:00:07", 20, 45}, {"1", "14:30:07", 15, 30},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("localoffset ") + r.offset + ", utc " + r.utc);
        Scenario s;
        std::string error;
        ASSERT_TRUE(ParseScenario(
            std::string("start 47 8 1000 90 0\nutc ") + r.utc + "\nlocaloffset " + r.offset + "\n", s, error))
            << error;
        SimPeer peer;
        Flight f(peer, s);
        // The five bytes are read from the peer after the Flight is built. The second byte of
        // every row is 7, the seconds of the UTC string.
        const std::vector<uint8_t> clock = peer.Peek(0x0238, 5);
        // The hour and minute are cut out of "HH:MM:SS" by position: two characters at offset 0
        // and two at offset 3.
        const int utcHour = std::stoi(std::string(r.utc, 2)),
                  utcMinute = std::stoi(std::string(r.utc + 3, 2));
        EXPECT_EQ(clock, (std::vector<uint8_t>{
                             static_cast<uint8_t>(r.localHour), static_cast<uint8_t>(r.localMinute), 7,
                             static_cast<uint8_t>(utcHour), static_cast<uint8_t>(utcMinute)}));
    }
}

// The process switched to a language that writes a decimal comma (as Qt switches a program to the
// user's): a scenario still reads with periods, and `state` answers with them.
TEST(Scenario, ReadAndToldTheSameInACommaLocale) {
    // Restore keeps the process locale and three environment variables before UseCommaLocale
    // changes them. Its destructor puts each one back and unsets those that were absent, so the
    // tests after this one run as they would otherwise.
    struct Restore {
        std::string locale = std::setlocale(LC_ALL, nullptr);
        std::vector<std::pair<const char*, std::optional<std::string>>> env;
        Restore() {
            for (const char* name : {"LOCPATH", "LC_ALL", "LANG"}) {
                const char* v = std::getenv(name);
                env.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            }
        }
        ~Restore() {
            for (const auto& [name, v] : env)
                v ? setenv(name, v->c_str(), 1) : unsetenv(name);
            std::setlocale(LC_ALL, locale.c_str());
        }
    } restore;
    std::string why;
    ASSERT_TRUE(testsupport::UseCommaLocale(&why)) << why;

    // Every number has a decimal fraction, so a parse that followed the comma locale would stop at
    // the period and misread or refuse the line.
    Scenario s;
    std::string error;
    ASSERT_TRUE(
        ParseScenario("start 47.5 8.25 1000.25 90.5 2.5\ngate 0.5\ncruise 6000.5 240.5\ntimescale 2.5\n"
                      "waypoint 47.25 9.75\nland 47.75 10.5 1200.5\ntank 10.3 20.5\nlocaloffset 5.5\n"
                      "wind 240.5 18.5\nmagvar -2.5\ncom1 119.95\nweather 25.5 14.5 6.5 1016.5\n"
                      "traffic air ABC 47.5 8.5 9000.5 200.5 280.5 EDDF LSZH\n",
                      s, error))
        << error;
    EXPECT_EQ(s.startLat, 47.5);
    EXPECT_EQ(s.startLon, 8.25);
    EXPECT_EQ(s.gateMinutes, 0.5);
    EXPECT_EQ(s.cruiseTasKt, 240.5);
    EXPECT_EQ(s.timeScale, 2.5);
    ASSERT_EQ(s.waypoints.size(), 1u);
    EXPECT_EQ(s.waypoints[0].lon, 9.75);
    EXPECT_EQ(s.landElevationFt, 1200.5);
    // The offset is kept in minutes: 5.5 hours times 60 is 330.
    EXPECT_EQ(s.localOffsetMinutes, 330);
    EXPECT_EQ(s.magVarDeg, -2.5);
    EXPECT_EQ(s.com1Mhz, 119.95);
    EXPECT_EQ(s.dewPointC, 6.5);
    EXPECT_EQ(s.qnhHpa, 1016.5);
    ASSERT_EQ(s.traffic.size(), 1u);
    EXPECT_EQ(s.traffic[0].speedKt, 280.5);

    // The state reply is checked in the same locale. It must print with periods: 47.5 as 47.50000,
    // heading 90.5, and fuel 10.3, which is the level of the one tank.
    SimPeer peer;
    PeerServer server(peer, "");
    Flight f(peer, s);
    EXPECT_EQ(RunControlCommand("state", peer, server, &f),
              "phase parked lat 47.50000 lon 8.25000 alt 1000 hdg 90.5 gs 0 fuel 10.3 clients 0 exchanges 0");
}

// The gate wait is 0 to 1440 minutes, both ends taken, as its message says.
TEST(Scenario, GateTakesZeroTo1440Minutes) {
    // -1 marks a refused row, since no accepted value in the table is negative.
    constexpr double kRefused = -1;
    const struct {
        const char* value;
        double minutes;
    } rows[] = {
        {"-1", kRefused},  {"0", 0},          {"0.5", 0.5},          {"1", 1},
        {"1439", 1439},    {"1440", 1440},    {"1440.01", kRefused}, {"1441", kRefused},
        {"ten", kRefused}, {"nan", kRefused}, {"inf", kRefused},     {"", kRefused},
        {"5 5", kRefused},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("gate ") + r.value);
        Scenario s;
        std::string error;
        const bool accepted = ParseScenario(std::string("start 47 8 1000 90 0\ngate ") + r.value + "\n", s, error);
        EXPECT_EQ(accepted, r.minutes != kRefused) << error;
        if (accepted)
            EXPECT_EQ(s.gateMinutes, r.minutes);
        else
            EXPECT_EQ(error, "line 2: gate MINUTES (0 to 1440)");
    }
}

// The gate wait runs on the wall clock (four simulator seconds a second here): parked and still,
// as the control channel's state tells, until the start command or the wait's end.
TEST(Scenario, TheAircraftWaitsAtTheGateUntilStartOrTheEndOfTheWait) {
    // A startAtSecond of -1 never equals the loop counter, so in that row no start command is
    // sent.
    const struct {
        const char* name;
        int startAtSecond; // -1: never sent
        int leavesAtSecond;
    } rows[] = {{"the start command ends the wait", 10, 10}, {"the wait ends by itself", -1, 30}};
    // With timescale 4, each Advance(4) stands for one wall-clock second, so `second` counts wall
    // seconds. A gate of 0.5 minutes is 30 of them, which is why the row without a start leaves at
    // 30.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Scenario s;
        std::string error;
        ASSERT_TRUE(ParseScenario(
            "timescale 4\nstart 47.0 8.0 1000 90 2\ngate 0.5\nrotate 60\nland 47.0 8.5 1200\n", s, error))
            << error;
        SimPeer peer;
        PeerServer server(peer, "");
        Flight f(peer, s);
        auto ask = [&](const std::string& line) { return RunControlCommand(line, peer, server, &f); };
        int leftAt = -1;
        for (int second = 0; second <= 40 && leftAt < 0; ++second) {
            if (second == r.startAtSecond) EXPECT_EQ(ask("start"), "ok");
            // The aircraft counts as waiting only while the state begins with exactly the parked
            // position, heading and zero ground speed. State is asked before Advance, so a start
            // sent at second 10 already shows at second 10.
            if (ask("state").rfind("phase parked lat 47.00000 lon 8.00000 alt 1000 hdg 90.0 gs 0 ", 0) != 0)
                leftAt = second;
            f.Advance(4);
        }
        EXPECT_EQ(leftAt, r.leavesAtSecond);
        // Thirty more wall seconds must take the aircraft into the climb and east of its start. A
        // second start command is then refused because it is no longer parked.
        for (int i = 0; i < 30; ++i)
            f.Advance(4);
        EXPECT_EQ(f.CurrentPhase(), Phase::Climb) << f.Describe();
        EXPECT_GT(f.Lon(), 8.01);
        EXPECT_EQ(ask("start"), "error: not parked at the gate (phase climb)");
    }
}

// The scenario parks for 20 seconds and has one waypoint. The loop records each change of phase
// once, so the list must show every phase in order, each exactly once, within 3000 one-second
// steps.
TEST(Scenario, AShortFlightGoesThroughEveryPhase) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(
        ParseScenario("start 47.0 8.0 1000 90 20\nrotate 60\ncruise 4000 180\nclimb 1500\ndescent 1500\n"
                      "waypoint 47.0 8.4\nland 47.0 8.8 1200\ntank 50 60\nburn 60\n",
                      s, error))
        << error;
    SimPeer peer;
    Flight f(peer, s);
    std::vector<Phase> seen{f.CurrentPhase()};
    for (int i = 0; i < 3000 && f.CurrentPhase() != Phase::Arrived; ++i) {
        f.Advance(1);
        if (f.CurrentPhase() != seen.back()) seen.push_back(f.CurrentPhase());
    }
    const std::vector<Phase> expected = {Phase::Parked,  Phase::TakeoffRoll, Phase::Climb,  Phase::Cruise,
                                         Phase::Descent, Phase::LandingRoll, Phase::Arrived};
    EXPECT_EQ(seen, expected);
    EXPECT_NEAR(f.Lat(), 47.0, 0.05);
    EXPECT_NEAR(f.Lon(), 8.8, 0.05);
    EXPECT_EQ(f.AltitudeFt(), 1200);
    // The fuel must end below the starting 50 gallons of the one tank because of the burn of 60
    // gallons an hour.
    EXPECT_LT(f.FuelGal(), 50);
    EXPECT_EQ(peer.PeekU16(0x0366), 1) << "on the ground";

    // Paused: nothing moves.
    f.SetPaused(true);
    // The latitude is taken after the pause so that sixty paused seconds can be checked to leave
    // it unchanged.
    const double lat = f.Lat();
    f.Advance(60);
    EXPECT_EQ(f.Lat(), lat);
    EXPECT_EQ(peer.PeekU16(0x0264), 1);
}

// After 60 one-second steps the flight must be climbing. The writes below then set the peer fields
// the flight steers by, and within 120 more seconds the heading must come within half a degree of
// 270, although the route runs east.
TEST(Scenario, TheAutopilotHeadingTurnsTheFlight) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(ParseScenario("start 47.0 8.0 1000 90 0\nrotate 60\ncruise 4000 180\nwaypoint 47.0 12\n"
                              "land 47.0 12.5 1000\nmagvar 0\n",
                              s, error));
    SimPeer peer;
    Flight f(peer, s);
    for (int i = 0; i < 60; ++i)
        f.Advance(1);
    ASSERT_EQ(f.CurrentPhase(), Phase::Climb);
    peer.PokeU32(0x07BC, 1);
    peer.PokeU32(0x07C8, 1);
    // The negative value is cast through int16_t so its two's-complement bits land in the 16-bit
    // field. The trailing comment gives the heading it stands for.
    peer.PokeU16(0x07CC, static_cast<uint16_t>(static_cast<int16_t>(-90 * 182.045))); // 270
    for (int i = 0; i < 120; ++i)
        f.Advance(1);
    EXPECT_NEAR(f.HeadingDeg(), 270, 0.5);
}

// Course (true degrees) and distance (NM) on a flat earth, apart from the stand-in's own.
double CourseDeg(double lat1, double lon1, double lat2, double lon2) {
    // The east difference is scaled by the cosine of the mean latitude. atan2(east, north) then
    // measures from north, clockwise. Adding 360 and taking fmod folds the result into 0 to 360:
    // due east gives 90 and due west gives 270. Unlike the lambda further down, nothing here wraps
    // across 180 degrees.
    const double dx = (lon2 - lon1) * std::cos((lat1 + lat2) / 2 * std::numbers::pi / 180);
    return std::fmod(std::atan2(dx, lat2 - lat1) * 180 / std::numbers::pi + 360, 360);
}
// One degree of arc counts as 60 nautical miles, so the flat-earth distance in degrees is
// multiplied by 60.
double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    const double dx = (lon2 - lon1) * std::cos((lat1 + lat2) / 2 * std::numbers::pi / 180);
    return std::hypot(dx, lat2 - lat1) * 60;
}

// A client steering the heading hold as the program's AutoHdg does: straight for the landing
// point, no write within a mile of it, the autopilot left on. The route's first waypoint lies
// off to the north; a release after passing abeam of it goes on east, never back to it.
TEST(Scenario, TheHeadingHoldOnlySteersTheFlightStillLands) {
    // No longitude reaches 999, so the first row never releases the autopilot. The second releases
    // at 8.6, east of the first waypoint at 8.3.
    const struct {
        const char* name;
        double releaseAtLon; // above 180: never released
    } rows[] = {{"autopilot on until the landing", 999}, {"released past the first waypoint", 8.6}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Scenario s;
        std::string error;
        ASSERT_TRUE(
            ParseScenario("start 47.0 8.0 1000 90 0\nrotate 60\ncruise 5000 180\nclimb 1500\ndescent 1200\n"
                          "waypoint 47.25 8.3\nwaypoint 47.0 9.0\nland 47.0 9.4 1200\nmagvar 2\n",
                          s, error))
            << error;
        SimPeer peer;
        Flight f(peer, s);
        peer.PokeU32(0x07BC, 1);
        peer.PokeU32(0x07C8, 1);
        bool released = false;
        double releasedAt = 0, farthestAfter = 0;
        // Until the release, the heading is written every second toward the landing point, except
        // within one mile of it. From the release on, farthestAfter keeps the greatest distance to
        // the landing. That distance may not grow more than 0.1 NM past its value at the release,
        // which it would if the flight turned back toward the first waypoint to the north.
        for (int i = 0; i < 4000 && f.CurrentPhase() != Phase::Arrived; ++i) {
            const double toLand = DistanceNm(f.Lat(), f.Lon(), 47.0, 9.4);
            if (!released && f.Lon() >= r.releaseAtLon) {
                released = true;
                releasedAt = toLand;
                // Writing 0 to the field that was set to 1 before the loop is the release. The
                // other field keeps its 1.
                peer.PokeU32(0x07BC, 0);
            }
            if (released) farthestAfter = std::max(farthestAfter, toLand);
            if (!released && toLand > 1) {
                // The scenario's magvar of 2 is east, so 2 is subtracted from the true course: a
                // true course of 90 is written as 88.
                const double magnetic = CourseDeg(f.Lat(), f.Lon(), 47.0, 9.4) - 2;
                peer.PokeU16(0x07CC,
                             static_cast<uint16_t>(static_cast<int16_t>(std::lround(magnetic * 182.045))));
            }
            f.Advance(1);
        }
        EXPECT_EQ(f.CurrentPhase(), Phase::Arrived) << f.Describe();
        EXPECT_EQ(peer.PeekU16(0x0366), 1) << "on the ground";
        EXPECT_EQ(f.AltitudeFt(), 1200);
        EXPECT_LT(DistanceNm(f.Lat(), f.Lon(), 47.0, 9.4), 2.5) << f.Describe();
        EXPECT_EQ(released, r.releaseAtLon < 180);
        if (released) EXPECT_LE(farthestAfter, releasedAt + 0.1) << "flew back towards the first waypoint";
    }
}

// Across 180 degrees each waypoint is flown to before the turn for the next: a zigzag over the line,
// east and back west, its legs an hour's flight apart.
TEST(Scenario, AcrossTheDatelineTheAircraftReachesEachWaypointBeforeItTurns) {
    // The waypoints alternate between 179.5 and -179.5 or -179.0 in longitude. Each leg crosses
    // 180 degrees, so a course worked out without wrapping would point the long way round the
    // earth.
    Scenario s;
    std::string error;
    ASSERT_TRUE(
        ParseScenario("start -17.7553 177.4431 59 70 0\nrotate 140\ncruise 12000 250\nclimb 2000\n"
                      "descent 1500\nwaypoint -17.0 179.5\nwaypoint -16.5 -179.5\nwaypoint -16.0 179.5\n"
                      "waypoint -15.5 -179.0\nland -15.0 -178.0 58\n",
                      s, error))
        << error;
    // Distance (NM) the short way round, on a flat earth.
    const auto distanceNm = [](double lat1, double lon1, double lat2, double lon2) {
        const double dx =
            std::remainder(lon2 - lon1, 360.0) * std::cos((lat1 + lat2) / 2 * std::numbers::pi / 180);
        return std::hypot(dx, lat2 - lat1) * 60;
    };
    SimPeer peer;
    Flight f(peer, s);
    // Each waypoint's nearest approach starts at 1e9 NM, so the first step replaces it. After the
    // flight, every waypoint must have been passed within 1.5 NM, which shows that none was
    // skipped for the next.
    std::vector<double> nearest(s.waypoints.size(), 1e9);
    for (int i = 0; i < 20000 && f.CurrentPhase() != Phase::Arrived; ++i) {
        f.Advance(1);
        for (size_t w = 0; w < nearest.size(); ++w)
            nearest[w] =
                std::min(nearest[w], distanceNm(f.Lat(), f.Lon(), s.waypoints[w].lat, s.waypoints[w].lon));
    }
    EXPECT_EQ(f.CurrentPhase(), Phase::Arrived) << f.Describe();
    for (size_t w = 0; w < nearest.size(); ++w)
        EXPECT_LT(nearest[w], 1.5) << "waypoint " << w << " (" << s.waypoints[w].lat << ", "
                                   << s.waypoints[w].lon << ") passed no nearer than " << nearest[w] << " NM";
    // The flight must also end within 3 NM of the landing point, measured the short way round.
    EXPECT_LT(distanceNm(f.Lat(), f.Lon(), -15.0, -178.0), 3) << f.Describe();
}

} // namespace
} // namespace simpeer
