// The logbook file, the automatic entry and the logbook window with its printout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/globals.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "settings/logbook.h"
#include "settings/logbook_window.h"
#include "settings/settings_hooks.h"
#include "tests/support/le_bytes.h"
#include "tests/support/logbook_writer.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/user_input.h"

namespace {

using namespace nvx;
using testsupport::GetU32;
using testsupport::LogbookFixture;

// Tests the logbook file, the automatic entry and the logbook window. WriteLogbookEntry turns a
// FlightEndState into one record appended to user/Logbook.nvx after a 32-bit flight count;
// ReadLogbook parses the bytes back, and LogbookFileBytes builds files from LogbookFixture
// flights. LogbookTest installs fake boxes, dialogs and system, airports and a DisarmAutoLog hook
// that counts calls; LogbookWindowTest opens frmLogbook directly or through the map's menu.
// SetAirports gives the airport table one row per pair, with the same city, state "0" and country.
void SetAirports(std::vector<std::pair<const char*, const char*>> rows) {
    AirportTable.redim(static_cast<long long>(rows.size()) - 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        AirportTable[i].Ident = rows[i].first;
        AirportTable[i].Name = rows[i].second;
        AirportTable[i].City = "City";
        AirportTable[i].State = "0";
        AirportTable[i].Country = "Land";
    }
    AirportCount = static_cast<int32_t>(rows.size()) - 1;
}

class LogbookTest : public ::testing::Test {
  protected:
    // Airport 0, EGL, is the departure and airport 1, KLAXX, the destination; the five-letter
    // ident shows that only 4 bytes are stored. Each call of DisarmAutoLog adds one to disarmed,
    // and FuelUnit 0 shows fuel in gallons.
    void SetUp() override {
        ASSERT_TRUE(dir.Valid());
        rt::SetAppPathForTesting(dir.Root());
        WindowLoaded("NvxMap", [] {});
        SetAirports({{"EGL", "Egelsbach"},
                     {"KLAXX", "Los Angeles"},
                     {"EDDF", "Frankfurt Main"},
                     {"EDDM", "Muenchen"}});
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        CurrentFlight = LogbookEntry{};
        disarmed = 0;
        DisarmAutoLog = [this] { ++disarmed; };
        FillFuelUnitNames();
        FuelUnit = 0;
    }
    void TearDown() override {
        UnloadLogbookWindow();
        ForgetWindow("NvxMap");
        // The hook is cleared so no later test calls into this finished fixture.
        DisarmAutoLog = nullptr;
        rt::SetAppPathForTesting("");
    }
    // The halves in take-off time, UTC minutes and distance test how each is rounded: 600.5 goes
    // to 601, 1439.5 to 1440 and 12.5 to 12.
    FlightEndState Flight() const {
        FlightEndState f;
        f.DistanceFlownNm = 12.5;
        f.TakeoffTime = 600.5f;
        f.SimUtcMinutes = 1439.5f;
        f.MaxAltitudeFt = 9500;
        f.FuelAtTakeoffGal = 300;
        f.FuelTotalGal = 250;
        f.Identity = {"DLH123", "D-EABC", "Lufthansa", "boeing 737-800 advanced winglets"};
        f.LocalNow = 46000.75;
        return f;
    }
    std::string Log() const { return dir.Get("user/Logbook.nvx"); }

    ScratchFolder dir;
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
    gui::FakeDialogs dialogs;
    gui::ServiceOverride<gui::DialogService> dialogOverride{&gui::SetDialogs, &dialogs};
    gui::FakeSystem sys;
    gui::ServiceOverride<gui::SystemService> sysOverride{&gui::SetSystem, &sys};
    int disarmed = 0;
};

TEST_F(LogbookTest, EntryLayoutByteByByte) {
    dir.Put("user/Logbook.nvx", "");
    CurrentFlight.Points = {{std::string_view("V"), std::string_view("FFM"), 610},
                            {std::string_view("I"), std::string_view("ABCDEFGH"), 650}};
    WriteLogbookEntry(Flight());
    EXPECT_EQ(disarmed, 1);
    const std::string b = Log();
    // The file is a 4-byte count, one 104-byte record and 13 bytes for each of the two passed
    // points: 134 bytes.
    ASSERT_EQ(b.size(), 4u + 104 + 2 * 13);
    EXPECT_EQ(GetU32(b, 0), 1u);
    // The offsets below count from the start of the record, after the count.
    const size_t e = 4;
    // Idents take 4 bytes each: EGL is padded with a blank and KLAXX is cut to KLAX.
    EXPECT_EQ(b.substr(e + 0, 4), "EGL ");
    EXPECT_EQ(b.substr(e + 4, 4), "KLAX");
    double date = 0;
    std::memcpy(&date, b.data() + e + 8, 8);
    // Only the whole day of LocalNow is stored: 46000.75 becomes 46000.
    EXPECT_EQ(date, 46000.0);
    EXPECT_EQ(GetU32(b, e + 16), 601u);  // 600.5 goes up
    EXPECT_EQ(GetU32(b, e + 20), 1440u); // 23:59:30
    EXPECT_EQ(GetU32(b, e + 24), 12u);   // 12.5 to even
    // The flight number and airline are padded with zero bytes to 10 and 20.
    EXPECT_EQ(b.substr(e + 28, 10), std::string("DLH123") + std::string(4, '\0'));
    EXPECT_EQ(b.substr(e + 48, 20), std::string("Lufthansa") + std::string(11, '\0'));
    // The aircraft title is capitalised word by word and cut to its 20 bytes, with no terminator.
    EXPECT_EQ(b.substr(e + 68, 20), "Boeing 737-800 Advan");
    EXPECT_EQ(GetU32(b, e + 88), 300u);
    EXPECT_EQ(GetU32(b, e + 92), 250u);
    EXPECT_EQ(GetU32(b, e + 96), 9500u);
    // The point count comes next, then 13 bytes per point: the kind letter, the ident padded to 8
    // with blanks, and a 4-byte minute at 104 + 9.
    EXPECT_EQ(GetU32(b, e + 100), 2u);
    EXPECT_EQ(b.substr(e + 104, 9), "VFFM     ");
    EXPECT_EQ(GetU32(b, e + 113), 610u);
    EXPECT_EQ(b.substr(e + 117, 9), "IABCDEFGH");
}

TEST_F(LogbookTest, EntriesAppendInOrderAndDistanceRoundsToEven) {
    LogbookFixture a, b;
    b.departure = "KSFO";
    b.points = {{'V', "SFO", 100}};
    const std::string before = testsupport::LogbookFileBytes({a, b});
    // Two fixture flights are already in the file, so the new one must come third.
    dir.Put("user/Logbook.nvx", before);
    FlightEndState f = Flight();
    f.DistanceFlownNm = 13.5;
    WriteLogbookEntry(f);
    const std::string after = Log();
    EXPECT_EQ(GetU32(after, 0), 3u);
    // Everything after the count stays byte for byte as it was.
    EXPECT_EQ(after.substr(4, before.size() - 4), before.substr(4));
    const auto entries = ReadLogbook(after);
    ASSERT_EQ(entries.size(), 3u);
    // 13.5 rounds to 14, as 12.5 rounded to 12: halves go to the even number.
    EXPECT_EQ(entries[2].DistanceNm, 14);
    EXPECT_TRUE(entries[2].Points.empty());
    // The new flight has no passed points, so the file grows by exactly one record.
    EXPECT_EQ(after.size(), before.size() + 104);
}

// A distance with no whole 32-bit value fails the entry, as any failing step does; the logbook
// stays as it was.
TEST_F(LogbookTest, DistanceWithoutAWholeNumberLogsNothing) {
    const std::string before = testsupport::LogbookFileBytes({LogbookFixture{}});
    // Each value falls outside the signed 32-bit range: NaN has no value, 1e12 is too large and
    // -3e9 is below -2147483648.
    for (double distance : {std::numeric_limits<double>::quiet_NaN(), 1e12, -3e9}) {
        dir.Put("user/Logbook.nvx", before);
        FlightEndState f = Flight();
        f.DistanceFlownNm = distance;
        EXPECT_THROW(WriteLogbookEntry(f), rt::Error) << distance;
        // The throw leaves the file unchanged byte for byte.
        EXPECT_EQ(Log(), before) << distance;
    }
}

TEST_F(LogbookTest, MissingLogbookIsCreated) {
    // No file exists yet, so the entry creates it with a count of 1 and asks nothing.
    WriteLogbookEntry(Flight());
    EXPECT_EQ(disarmed, 1);
    EXPECT_EQ(ReadLogbook(Log()).size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

class LogbookWindowTest : public LogbookTest {
  protected:
    // Writes the flights to the file first, since the window reads it when shown.
    frmLogbook& OpenWith(const std::vector<LogbookFixture>& flights) {
        dir.Put("user/Logbook.nvx", testsupport::LogbookFileBytes(flights));
        ShowLogbookWindow();
        frmLogbook* w = LogbookWindowIfLoaded();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Converts the shown text back to stored bytes, so tests compare against stored characters
    // such as the ellipsis byte.
    static std::string Label(const QLabel* l) { return rt::FromUnicode(l->text()); }
    // Logbook > Show Logbook on the real map window.
    frmLogbook* OpenFromMenu(const std::string& bytes) {
        dir.Put("user/Logbook.nvx", bytes);
        // The map window and the hooks are made once per test and reused by later calls; TearDown
        // deletes the map.
        if (!map) {
            ZoomLevel = 8;
            DirectMapStart = 0;
            MouseZoomMode = 0;
            InstallSettingsHooks();
            map = &MapWindow();
            // Set again after installing the hooks so that disarming keeps counting into disarmed.
            DisarmAutoLog = [this] { ++disarmed; };
        }
        map->menuShowLogbook->trigger();
        return LogbookWindowIfLoaded();
    }
    void TearDown() override {
        // The base teardown unloads the logbook window before the map is deleted.
        LogbookTest::TearDown();
        if (map) {
            delete map;
            ForgetWindow("NvxMap");
        }
    }
    NvxMap* map = nullptr;
};

TEST_F(LogbookWindowTest, EmptyLogbookDoesNotOpen) {
    // Shown first with no file at all, then with an empty one. Each attempt shows one box and
    // neither leaves a window.
    ShowLogbookWindow();
    dir.Put("user/Logbook.nvx", "");
    ShowLogbookWindow();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(ShownBox(boxes, 1).text, "Logbook is still empty!");
    EXPECT_EQ(LogbookWindowIfLoaded(), nullptr);
}

// A count that does not match the file: the automatic entry and the window both keep every byte,
// and both say why.
TEST_F(LogbookWindowTest, DamagedLogbookIsKeptByTheEntryAndTheWindow) {
    LogbookFixture a, b;
    a.points = {{'V', "FFM", 610}, {'I', "ALPHA", 620}};
    const std::string sound = testsupport::LogbookFileBytes({a, b});
    // Copies the sound file with its first 4 bytes replaced by count n.
    auto withCount = [&](uint32_t n) {
        std::string bytes = sound;
        testsupport::PutU32(bytes, 0, n);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"negative count", withCount(0xFFFFFFFFu)},
        {"count beyond the flights", withCount(9)},
        {"the last flight cut short", sound.substr(0, sound.size() - 5)},
    };
    // Each damaged file must survive both an entry and the window. The entry shows one box naming
    // the path and the damage. The window opens with only its header row and a zero total, Delete
    // asks nothing, and Close writes nothing.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        dir.Put("user/Logbook.nvx", r.bytes);
        boxes.shown.clear();
        // The flight is kept back, not written into the damaged file.
        WriteLogbookEntry(Flight());
        EXPECT_EQ(boxes.shown.size(), 1u);
        const std::string& told = ShownBox(boxes).text;
        EXPECT_NE(told.find(dir.Path("user/Logbook.nvx") + ": " + kLogbookDamaged), std::string::npos) << told;
        EXPECT_NE(told.find("AutoLog stays on and keeps"), std::string::npos) << told;
        EXPECT_EQ(Log(), r.bytes);

        ShowLogbookWindow();
        frmLogbook* w = LogbookWindowIfLoaded();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(ShownBox(boxes, -1).text, kLogbookDamaged);
        EXPECT_EQ(w->grdLogbook->Rows(), 1);
        EXPECT_EQ(Label(w->lblTotalFlightTime), "Total Flight Time: 0 hours 0 min");
        const size_t shown = boxes.shown.size();
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        EXPECT_EQ(boxes.shown.size(), shown) << "nothing to delete, nothing asked";
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        EXPECT_EQ(LogbookWindowIfLoaded(), nullptr);
        EXPECT_EQ(Log(), r.bytes);
    }
    // The flights waited for the file: once it is sound again they are written after its own.
    ASSERT_EQ(UnloggedFlights().size(), std::size(rows));
    dir.Put("user/Logbook.nvx", sound);
    // An empty return means every kept flight was written; the file then holds its own 2 flights
    // and the 3 kept ones.
    EXPECT_EQ(WriteUnloggedFlights(), "");
    EXPECT_EQ(ReadLogbook(Log()).size(), 2 + std::size(rows));
}

// A count of 0 before whole flights is what a logbook rewritten in place holds once its last
// flight is gone: an empty logbook, and the next flight is logged.
TEST_F(LogbookWindowTest, CountZeroBeforeOldFlightsIsAnEmptyLogbook) {
    std::string bytes = testsupport::LogbookFileBytes({LogbookFixture{}, LogbookFixture{}});
    // Count 0 with two whole records still after it.
    testsupport::PutU32(bytes, 0, 0);
    frmLogbook* w = OpenFromMenu(bytes);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    EXPECT_EQ(w->grdLogbook->Rows(), 1);
    EXPECT_EQ(Label(w->lblTotalFlightTime), "Total Flight Time: 0 hours 0 min");
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    // Closing the empty window leaves the bytes untouched.
    EXPECT_EQ(Log(), bytes);

    WriteLogbookEntry(Flight());
    EXPECT_TRUE(boxes.shown.empty());
    // The new entry is read as the only flight, so the old records after the count are not
    // counted.
    const auto entries = ReadLogbook(Log());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Departure.str(), "EGL");
}

// A well-formed logbook whose flight holds a value out of any sensible range: the window opens
// from the menu, shows what it can and leaves the rest blank, prints, and closes without touching
// the file; the next automatic entry keeps the odd flight as it is and appends the new one.
TEST_F(LogbookWindowTest, OutOfRangeValuesShowBlankAndTheFileIsKept) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    struct Check {
        std::string what, text;
    };
    struct Row {
        const char* name;
        std::vector<LogbookFixture> flights; // the first one is shown
        int fuelUnit;
        std::vector<Check> checks;
    };
    // Builds a default fixture changed by the given lambda, so each row names only what it alters.
    auto flight = [](auto change) {
        LogbookFixture f;
        change(f);
        return f;
    };
    // kMax - kMin is 4294967295 minutes per flight. Two such flights total 8589934590 minutes,
    // which is 143165576 hours and 30 minutes and lies beyond 32 bits.
    const LogbookFixture endsOfTheClock = flight([&](LogbookFixture& f) {
        f.takeoff = kMin;
        f.landing = kMax;
    });
    const Row rows[] = {
        {"take-off minute beyond 16 bits",
         {flight([](LogbookFixture& f) { f.takeoff = 40000; })},
         0,
         {{"grid takeoff", ""}, {"grid landing", "11:00"}, {"ATE", "Time Enroute:   "}, {"print ATD", "     "},
          {"print ATA", "11:00"}, {"print Total", "     "}}},
        {"minutes at the 32-bit ends, total beyond 32 bits",
         {endsOfTheClock, endsOfTheClock},
         0,
         {{"grid takeoff", ""}, {"ATE", "Time Enroute:   "},
          {"total", "Total Flight Time: 143165576 hours 30 min"},
          {"print total", std::string(53, ' ') + "Total Flight Time: 143165576 hours 30 min"}}},
        {"passed minute beyond 16 bits",
         {flight([](LogbookFixture& f) { f.points = {{'V', "FFM", 99999}, {'I', "ALPHA", 610}}; })},
         0,
         {{"point 0", "FFM      ()"}, {"point 1", "ALPHA    (10:10)"}}},
        {"2147483647 NM in one minute",
         {flight([&](LogbookFixture& f) {
             // 2147483647 NM over 1 minute gives 2147483647 × 60 = 128849018820 kn.
             f.distance = kMax;
             f.landing = f.takeoff + 1;
         })},
         0,
         {{"distance", "Distance:         2147483647"}, {"GS", "Average GS      128849018820kn"}}},
        {"fuel at the 32-bit ends, in gallons",
         {flight([&](LogbookFixture& f) {
             // Fuel used is 2147483647 - (-2147483648) = 4294967295 gal. Over the fixture's one
             // hour, the average is the same number.
             f.fuelTakeoff = kMax;
             f.fuelLanding = kMin;
         })},
         0,
         {{"FOB takeoff", "FOB at Takeoff:   2147483647 gal"},
          {"FOB landing", "FOB at Landing:   -2147483648 gal"},
          {"fuel used", "Fuel Used:            4294967295 gal"},
          {"fuel average", "Average Fuel:       4294967295 gal/h"}}},
        {"fuel beyond what pounds can hold",
         {flight([&](LogbookFixture& f) {
             // In pounds, the take-off fuel has no value the label can show, so it and fuel used
             // stay blank, while 100 gal at landing shows as 666 lbs.
             f.fuelTakeoff = kMax;
             f.fuelLanding = 100;
         })},
         1,
         {{"FOB takeoff", "FOB at Takeoff:   "},
          {"FOB landing", "FOB at Landing:   666 lbs"},
          {"fuel used", "Fuel Used:            "},
          {"fuel average", "Average Fuel:       0 lbs/h"}}},
        {"date not a number",
         {flight([](LogbookFixture& f) { f.date = std::numeric_limits<double>::quiet_NaN(); })},
         0,
         {{"grid date", ""}, {"print date", std::string(10, ' ')}}},
        {"date 1e300", {flight([](LogbookFixture& f) { f.date = 1e300; })}, 0, {{"grid date", ""}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The fuel unit is set per row: 0 for gallons and 1 for pounds.
        FuelUnit = r.fuelUnit;
        boxes.shown.clear();
        const std::string bytes = testsupport::LogbookFileBytes(r.flights);
        frmLogbook* w = OpenFromMenu(bytes);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
        // One grid row per flight, plus the header row.
        EXPECT_EQ(w->grdLogbook->Rows(), static_cast<int>(r.flights.size()) + 1);

        // The printer is swapped for a recording surface for one print and then put back; the true
        // answer accepts the print dialog.
        gui::RecordingSurface paper(700, 990);
        gui::Surface* old = gui::SetPrinter(&paper);
        dialogs.printerAnswers = {true};
        QTest::mouseClick(w->cmdPrintLogBook, Qt::LeftButton);
        gui::SetPrinter(old);
        EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
        std::vector<std::string> lines;
        for (const auto& c : paper.CallsOf("Print"))
            lines.push_back(c.text);
        ASSERT_GE(lines.size(), 9u);
        // The seventh printed line is the first flight's row, 89 characters wide; the print checks
        // below cut their columns from it at fixed offsets.
        const std::string row = lines[6];
        EXPECT_EQ(row.size(), 89u);

        for (const Check& c : r.checks) {
            std::string shown;
            if (c.what == "grid date") shown = w->grdLogbook->TextMatrix(1, 0);
            else if (c.what == "grid takeoff") shown = w->grdLogbook->TextMatrix(1, 3);
            else if (c.what == "grid landing") shown = w->grdLogbook->TextMatrix(1, 4);
            else if (c.what == "ATE") shown = Label(w->lblATE);
            else if (c.what == "total") shown = Label(w->lblTotalFlightTime);
            else if (c.what == "distance") shown = Label(w->lblDistance);
            else if (c.what == "GS") shown = Label(w->lblAverageGS);
            else if (c.what == "FOB takeoff") shown = Label(w->lblFOBTakeoff);
            else if (c.what == "FOB landing") shown = Label(w->lblFOBLanding);
            else if (c.what == "fuel used") shown = Label(w->lblFuelUsed);
            else if (c.what == "fuel average") shown = Label(w->lblAverageFuel);
            else if (c.what == "point 0") shown = w->lstLogWP->List(0);
            else if (c.what == "point 1") shown = w->lstLogWP->List(1);
            else if (c.what == "print date") shown = row.substr(6, 10);
            else if (c.what == "print ATD") shown = row.substr(70, 5);
            else if (c.what == "print ATA") shown = row.substr(77, 5);
            else if (c.what == "print Total") shown = row.substr(84, 5);
            else if (c.what == "print total") shown = lines[lines.size() - 3];
            else ADD_FAILURE() << "no check named " << c.what;
            EXPECT_EQ(shown, c.text) << c.what;
        }

        // Closing must leave the odd file exactly as written.
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        EXPECT_EQ(LogbookWindowIfLoaded(), nullptr);
        EXPECT_EQ(Log(), bytes) << "showing the logbook changes nothing";

        // The next entry appends after the odd flights without rewriting them: one more record of
        // 104 bytes.
        WriteLogbookEntry(Flight());
        const std::string after = Log();
        EXPECT_EQ(GetU32(after, 0), r.flights.size() + 1);
        EXPECT_EQ(after.substr(4, bytes.size() - 4), bytes.substr(4)) << "the odd flights are kept as they were";
        EXPECT_EQ(after.size(), bytes.size() + 104);
    }
}

// The window keeps one size whatever it shows: the sample flights, the widest texts a logbook can
// hold with the widest values its formatting gives (each flight chosen with a click on its row),
// after Print Logbook > Cancel, and empty after a damaged file. Every text it shows fits its label
// (an airport's long name ends in an ellipsis) and the waypoint list never scrolls sideways.
TEST_F(LogbookWindowTest, KeepsOneSizeWhateverItShows) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    // 40 characters, longer than the airport labels can show.
    const std::string longName(40, 'M');
    SetAirports({{"EDDF", "Frankfurt Main"}, {"EDDM", "Muenchen"}, {"LONG", longName.c_str()}});
    AirportTable[2].City = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch";
    AirportTable[2].Country = "United Kingdom of Great Britain and Northern Ireland";

    auto sizeOf = [](const QWidget* w) {
        return std::to_string(w->width()) + "x" + std::to_string(w->height());
    };
    frmLogbook* w = OpenFromMenu(testsupport::LogbookFileBytes({LogbookFixture{}}));
    ASSERT_NE(w, nullptr);
    // The size with the sample flight is the one every later case must match.
    const std::string size = sizeOf(w);
    // With the least frame a window system draws round it (borders of 6 pixels) the window fits a
    // screen 800 pixels wide.
    EXPECT_LE(w->width() + 2 * 6, 800) << size;
    // The character of a stored text that the window's face draws widest.
    const QFontMetrics fm(w->lblAirline->font());
    auto width = [&](char c) { return fm.horizontalAdvance(rt::ToUnicode(std::string(1, c))); };
    // Finds the byte from 0x20 to 0xFF, skipping 0x7F, that the label font draws widest, starting
    // from W. Texts of that byte at full stored length are the widest a record can hold.
    char wide = 'W';
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F && width(static_cast<char>(b)) > width(wide)) wide = static_cast<char>(b);
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);

    // Every flight fills its text fields to their full lengths of 10 and 20 with the widest
    // character, and uses the LONG airport at both ends.
    auto flight = [&](auto change) {
        LogbookFixture f;
        f.flightNumber = f.tail = std::string(10, wide);
        f.airline = f.aircraft = std::string(20, wide);
        f.departure = f.destination = "LONG";
        f.points = {{'V', std::string(8, wide), -32759}, {'I', "ALPHA", 600}}; // "-546:-59"
        change(f);
        return f;
    };
    std::string damaged = testsupport::LogbookFileBytes({LogbookFixture{}, LogbookFixture{}});
    // Cutting 5 bytes off the last record makes the file damaged.
    damaged.resize(damaged.size() - 5);
    const struct {
        const char* name;
        std::string bytes;
        bool longPlaces = false; // the airports' long names and places end in an ellipsis
    } files[] = {
        {"the sample flights", testsupport::LogbookFileBytes({LogbookFixture{}, LogbookFixture{}})},
        {"the widest texts and values",
         testsupport::LogbookFileBytes({
             flight([&](LogbookFixture& f) { // fuel and ground speed per hour at their widest
                 f.fuelTakeoff = kMin;
                 f.fuelLanding = kMax;
                 f.distance = kMin;
                 f.maxAltitude = kMin;
                 f.takeoff = 0;
                 f.landing = 1;
             }),
             flight([&](LogbookFixture& f) {
                 f.fuelTakeoff = kMax;
                 f.fuelLanding = kMin;
                 f.distance = kMax;
                 f.maxAltitude = kMax;
             }),
             flight([](LogbookFixture& f) { // the longest time enroute shown: "522:07"
                 f.takeoff = 0;
                 f.landing = 32767;
             }),
             flight([&](LogbookFixture& f) { // the total beyond 32 bits
                 f.takeoff = kMin;
                 f.landing = kMax;
             }),
         }),
         true},
        {"a damaged file", damaged},
    };
    // Returns the text of every label wider than its room, plus a note when the waypoint list can
    // scroll sideways; an empty string means everything fits.
    auto fits = [](const frmLogbook& w) {
        std::string out;
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                out += " " + rt::FromUnicode(l->text());
        if (w.lstLogWP->horizontalScrollBar()->maximum() > 0) out += " the waypoint list scrolls sideways";
        return out;
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        boxes.shown.clear();
        w = OpenFromMenu(f.bytes);
        ASSERT_NE(w, nullptr);
        // Pending events are processed so layout changes settle before the size is read.
        QApplication::processEvents();
        EXPECT_EQ(sizeOf(w), size);
        // Clicks column 3 of each data row, checks that the row became current, then checks that
        // size and fit still hold for its details.
        for (int row = 1; row < w->grdLogbook->Rows(); ++row) {
            QTest::mouseClick(w->grdLogbook->viewport(), Qt::LeftButton, Qt::NoModifier,
                              w->grdLogbook->visualItemRect(w->grdLogbook->item(row, 3)).center());
            ASSERT_EQ(w->grdLogbook->Row(), row);
            QApplication::processEvents();
            EXPECT_EQ(sizeOf(w), size) << "flight " << row;
            EXPECT_EQ(fits(*w), "") << "flight " << row;
        }
        if (f.longPlaces) {
            const std::string place =
                " (Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch United Kingdom "
                "of Great Britain and Northern Ireland)";
            EXPECT_EQ(Label(w->lblDeparture).back(), '\x85') << "an ellipsis";
            EXPECT_EQ(rt::FromUnicode(w->lblDeparture->toolTip()), "Departure:   " + longName + place);
            EXPECT_EQ(rt::FromUnicode(w->lblDestination->toolTip()), "Destination: " + longName + place);
        }
        // Answering the print dialog with false cancels it; the window must stay open and keep its
        // size.
        dialogs.printerAnswers = {false};
        QTest::mouseClick(w->cmdPrintLogBook, Qt::LeftButton);
        ASSERT_TRUE(w->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(sizeOf(w), size) << "after Print Logbook > Cancel";
        EXPECT_EQ(fits(*w), "");
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    }
    // The last box shown is the damage message from the damaged file.
    EXPECT_EQ(ShownBox(boxes, -1).text, kLogbookDamaged);
}

// The airport labels take the room under the grid and the frames: a name of 22 characters shows
// whole; a name and place longer than that room show the whole name and end in an ellipsis at the
// frames' right edge, with the whole text in the tip.
TEST_F(LogbookWindowTest, AirportLabelsTakeTheRoomUnderTheGridAndTheFrames) {
    const std::string longName(40, 'M');
    // Frankfurt Main Airport has 22 characters.
    SetAirports({{"EDDF", "Frankfurt Main Airport"}, {"LONG", longName.c_str()}});
    AirportTable[0].City = "Frankfurt am Main";
    AirportTable[0].State = "Hesse";
    AirportTable[0].Country = "Germany";
    AirportTable[1].City = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch";
    AirportTable[1].Country = "United Kingdom of Great Britain and Northern Ireland";
    LogbookFixture f;
    f.destination = "LONG";
    frmLogbook& w = OpenWith({f});
    QApplication::processEvents();
    // A state other than "0" follows the city after a comma, and a text that fits gets no tip.
    EXPECT_EQ(Label(w.lblDeparture), "Departure:   Frankfurt Main Airport (Frankfurt am Main,Hesse Germany)");
    EXPECT_TRUE(w.lblDeparture->toolTip().isEmpty());

    const std::string shown = Label(w.lblDestination);
    // 55 characters: 13 for the caption, 40 for the name and 2 for the opening parenthesis.
    EXPECT_EQ(shown.substr(0, 55), "Destination: " + longName + " (") << shown;
    EXPECT_EQ(shown.back(), '\x85') << "an ellipsis: " << shown;
    // The tip holds the full text, which has no state because the state is "0".
    EXPECT_EQ(rt::FromUnicode(w.lblDestination->toolTip()),
              "Destination: " + longName +
                  " (Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch United Kingdom of Great "
                  "Britain and Northern Ireland)");
    EXPECT_GE(w.lblDestination->geometry().right(), w.Frame1->geometry().right())
        << "cut at the frames' edge";
}

TEST_F(LogbookWindowTest, DetailsOfTheChosenFlight) {
    // Takes off at 23:00 and lands at 01:00, which gives 02:00 enroute across midnight.
    LogbookFixture midnight;
    midnight.departure = "EDDF";
    midnight.destination = "XXXX";
    midnight.takeoff = 1380;
    midnight.landing = 60;
    midnight.points = {{'V', "FFM", 1390}, {'I', "ALPHA", 10}};
    LogbookFixture fast;
    // 300 NM in 75 minutes gives 240 kn. 100 and 55 gal are 666 and 366 lbs, so 300 lbs are used
    // at 240 lbs/h.
    fast.distance = 300;
    fast.takeoff = 600;
    fast.landing = 675;
    fast.fuelTakeoff = 100;
    fast.fuelLanding = 55;
    LogbookFixture zero;
    zero.takeoff = zero.landing = 700;
    LogbookFixture hour = fast; // the used fuel is converted at both ends, not as a difference
    hour.distance = 301;
    hour.landing = 660;
    LogbookFixture odd = hour; // averages rounded to the nearest whole number
    odd.landing = 665;
    // Fuel is shown in pounds.
    FuelUnit = 1;
    frmLogbook& w = OpenWith({midnight, fast, zero, hour, odd});

    EXPECT_EQ(w.grdLogbook->Rows(), 6);
    EXPECT_TRUE(w.grdLogbook->isRowHidden(0)) << "the header row is the grid's fixed header";
    EXPECT_EQ(w.grdLogbook->model()->headerData(4, Qt::Horizontal).toString().toStdString(), "Landing");
    EXPECT_EQ(w.grdLogbook->TextMatrix(1, 3), "23:00");
    EXPECT_EQ(w.grdLogbook->TextMatrix(1, 4), "01:00");
    EXPECT_EQ(Label(w.lblATE), "Time Enroute:   02:00");
    // The minutes of the five flights added up; the zero flight adds 0.
    EXPECT_EQ(w.TotalMinutes, 120 + 75 + 60 + 65);
    EXPECT_EQ(Label(w.lblTotalFlightTime), "Total Flight Time: 5 hours 20 min");
    ASSERT_EQ(w.lstLogWP->ListCount(), 2);
    EXPECT_EQ(w.lstLogWP->List(1), "ALPHA    (00:10)");
    EXPECT_EQ(Label(w.lblDeparture), "Departure:   Frankfurt Main (City Land)");
    EXPECT_EQ(Label(w.lblDestination), "Destination: XXXX"); // no airport of that ident

    // Each row is made current and its details are shown explicitly.
    w.grdLogbook->SetRow(2);
    w.ShowFlightDetails();
    EXPECT_EQ(Label(w.lblAverageGS), "Average GS      240kn");
    EXPECT_EQ(Label(w.lblFOBTakeoff), "FOB at Takeoff:   666 lbs");
    EXPECT_EQ(Label(w.lblFOBLanding), "FOB at Landing:   366 lbs");
    EXPECT_EQ(Label(w.lblFuelUsed), "Fuel Used:            300 lbs");
    EXPECT_EQ(Label(w.lblAverageFuel), "Average Fuel:       240 lbs/h");
    EXPECT_EQ(Label(w.lblDestination), "Destination: Muenchen (City Land)");

    w.grdLogbook->SetRow(3);
    w.ShowFlightDetails();
    // A flight of 0 minutes shows averages of 0.
    EXPECT_EQ(Label(w.lblAverageGS), "Average GS      0kn");
    EXPECT_EQ(Label(w.lblAverageFuel), "Average Fuel:       0 lbs/h");

    w.grdLogbook->SetRow(4);
    w.ShowFlightDetails();
    // 60 minutes gives 301 kn and 300 lbs/h.
    EXPECT_EQ(Label(w.lblAverageGS), "Average GS      301kn");
    EXPECT_EQ(Label(w.lblAverageFuel), "Average Fuel:       300 lbs/h");
    w.grdLogbook->SetRow(5);
    w.ShowFlightDetails();
    EXPECT_EQ(Label(w.lblAverageGS), "Average GS      278kn");   // 277.8
    EXPECT_EQ(Label(w.lblAverageFuel), "Average Fuel:       277 lbs/h"); // 276.9
}

// Each flight shows its own airports, whichever flight was shown before: an identifier the
// database does not hold shows as stored, alone.
TEST_F(LogbookWindowTest, AirportLabelsShowOnlyTheChosenFlightsAirports) {
    SetAirports({{"EDDF", "Frankfurt Airport"}, {"LSZH", "Z\xFCrich Airport"}});
    auto flight = [](const char* from, const char* to) {
        LogbookFixture f;
        f.departure = from;
        f.destination = to;
        return f;
    };
    const std::string frankfurt = "Departure:   Frankfurt Airport (City Land)";
    const std::string zurichFrom = "Departure:   Z\xFCrich Airport (City Land)";
    const std::string zurich = "Destination: Z\xFCrich Airport (City Land)";
    // Each step acts, then both labels must show the current flight's airports. An unknown ident
    // shows as stored in 4 bytes, so QQQ keeps a trailing blank.
    enum class Do { Nothing, Down, Up, ClickRow1, ClickRow2, ClickRow3 };
    struct Step {
        Do action;
        std::string departure, destination;
    };
    const struct {
        const char* name;
        std::vector<LogbookFixture> flights;
        std::vector<Step> steps;
    } rows[] = {
        {"known pair first",
         {flight("EDDF", "LSZH"), flight("ZZZZ", "QQQ"), flight("LSZH", "XXXX")},
         {{Do::Nothing, frankfurt, zurich},
          {Do::Down, "Departure:   ZZZZ", "Destination: QQQ "},
          {Do::Down, zurichFrom, "Destination: XXXX"},
          {Do::Up, "Departure:   ZZZZ", "Destination: QQQ "},
          {Do::ClickRow1, frankfurt, zurich},
          {Do::ClickRow3, zurichFrom, "Destination: XXXX"},
          {Do::ClickRow1, frankfurt, zurich}}},
        {"unknown pair first",
         {flight("ZZZZ", "QQQ"), flight("EDDF", "LSZH")},
         {{Do::Nothing, "Departure:   ZZZZ", "Destination: QQQ "},
          {Do::Down, frankfurt, zurich},
          {Do::Up, "Departure:   ZZZZ", "Destination: QQQ "},
          {Do::ClickRow2, frankfurt, zurich},
          {Do::ClickRow1, "Departure:   ZZZZ", "Destination: QQQ "}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        frmLogbook& w = OpenWith(r.flights);
        gui::Grid* grid = w.grdLogbook;
        // Clicks the centre of column 1 in the given row.
        auto click = [&](int row) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid->visualItemRect(grid->item(row, 1)).center());
        };
        for (size_t i = 0; i < r.steps.size(); ++i) {
            const Step& s = r.steps[i];
            switch (s.action) {
            case Do::Nothing:
                break;
            case Do::Down:
                testsupport::PressKey(grid, Qt::Key_Down);
                break;
            case Do::Up:
                testsupport::PressKey(grid, Qt::Key_Up);
                break;
            case Do::ClickRow1:
                click(1);
                break;
            case Do::ClickRow2:
                click(2);
                break;
            case Do::ClickRow3:
                click(3);
                break;
            }
            EXPECT_EQ(Label(w.lblDeparture), s.departure) << "step " << i << ", row " << grid->Row();
            EXPECT_EQ(Label(w.lblDestination), s.destination) << "step " << i << ", row " << grid->Row();
        }
        // Unloaded so the next case opens a fresh window from its own file.
        UnloadLogbookWindow();
    }
}

// A row chosen with the arrow keys or the mouse shows its flight and is marked as a whole; Tab
// leaves the grid.
TEST_F(LogbookWindowTest, ArrowKeysAndClicksChooseAWholeRowAndShowItsFlight) {
    LogbookFixture a, b, c;
    a.distance = 100;
    b.distance = 200;
    c.distance = 300;
    frmLogbook& w = OpenWith({a, b, c});
    gui::Grid* grid = w.grdLogbook;
    // Checks that the row is current and its distance shown, that all five cells of that row are
    // selected, and that Close holds the focus.
    auto shows = [&](int row, const char* distance) {
        EXPECT_EQ(grid->Row(), row);
        EXPECT_EQ(Label(w.lblDistance), std::string("Distance:         ") + distance);
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(row, QModelIndex())) << "row " << row << " marked";
        EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 5) << "one row of five cells";
        EXPECT_EQ(w.focusWidget(), w.cmdClose) << "the details give the focus to Close";
    };
    shows(1, "100");
    testsupport::PressKey(grid, Qt::Key_Down);
    shows(2, "200");
    // Page Down from row 2 stops at the last row, 3.
    testsupport::PressKey(grid, Qt::Key_PageDown);
    shows(3, "300");
    testsupport::PressKey(grid, Qt::Key_Up);
    shows(2, "200");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualItemRect(grid->item(1, 3)).center());
    shows(1, "100");
    EXPECT_NE(testsupport::FocusAfterTab(grid), grid);
}

TEST_F(LogbookWindowTest, DeletingRewritesOnCloseAndKeepsFlightsLoggedMeanwhile) {
    LogbookFixture a, b, c;
    a.departure = "AAAA";
    b.departure = "BBBB";
    // Flight b lasts 100 minutes from the default take-off, which is what the total loses when it
    // is deleted.
    b.landing = 700;
    c.departure = "CCCC";
    frmLogbook& w = OpenWith({a, b, c});
    const int32_t total = w.TotalMinutes;
    w.grdLogbook->SetRow(2);
    // The scripted Yes answers the confirmation.
    boxes.Script({gui::vbYes});
    w.cmdDelete_Click();
    EXPECT_EQ(ShownBox(boxes, -1).text, "Are you sure you want to delete flight from BBBB to EDDM?");
    EXPECT_EQ(w.grdLogbook->Rows(), 3);
    // The rows close up, so CCCC moves to row 2.
    EXPECT_EQ(w.grdLogbook->TextMatrix(2, 1), "CCCC");
    EXPECT_EQ(w.TotalMinutes, total - 100);
    // A landing logged while the window is open.
    WriteLogbookEntry(Flight());
    UnloadLogbookWindow();
    const auto left = ReadLogbook(Log());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].Departure.str(), "AAAA");
    EXPECT_EQ(left[1].Departure.str(), "CCCC");
    EXPECT_EQ(left[2].Departure.str(), "EGL");
    // Three records without points follow the count.
    EXPECT_EQ(Log().size(), 4u + 3 * 104);
}

TEST_F(LogbookWindowTest, DeletingTheOnlyFlightKeepsIt) {
    frmLogbook& w = OpenWith({LogbookFixture{}});
    boxes.Script({gui::vbYes});
    w.cmdDelete_Click();
    // The last flight is not removed: the header and one row remain.
    EXPECT_EQ(w.grdLogbook->Rows(), 2);
    UnloadLogbookWindow();
    EXPECT_EQ(ReadLogbook(Log()).size(), 1u);
}

TEST_F(LogbookWindowTest, PrintoutPagesRowsAndTotal) {
    // 31 flights give one page break, after flight 30.
    std::vector<LogbookFixture> flights(31);
    flights[0].departure = "EDDF";
    flights[1].departure = "ZZZZ"; // unknown: its identifier as stored, its name blank
    frmLogbook& w = OpenWith(flights);
    gui::RecordingSurface paper(700, 990);
    gui::Surface* old = gui::SetPrinter(&paper);
    dialogs.printerAnswers = {true};
    w.cmdPrintLogBook_Click();
    gui::SetPrinter(old);

    std::vector<std::string> lines;
    for (const auto& c : paper.CallsOf("Print"))
        lines.push_back(c.text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Norvane Logbook");
    EXPECT_EQ(lines[3], std::string(90, '-'));
    // The first flight row starts with its number in 4 digits.
    EXPECT_EQ(lines[6].substr(0, 5), "0001 ");
    // The airport column is 25 characters: the ident, a blank, then the name padded.
    EXPECT_EQ(lines[6].substr(18, 25), "EDDF Frankfurt Main      ");
    EXPECT_EQ(lines[6].size(), 89u);
    EXPECT_EQ(lines[8].substr(18, 25), "ZZZZ" + std::string(21, ' '));
    EXPECT_EQ(lines[8].substr(44, 25), "EDDM Muenchen            ");
    // The default flight lasts 01:00.
    EXPECT_EQ(lines[8].substr(84, 5), "01:00");
    EXPECT_EQ(paper.CallsOf("NewPage").size(), 1u);
    // After flight 30 the new page starts with the head, then flight 31.
    const auto head = std::find(lines.begin() + 1, lines.end(), "Norvane Logbook");
    ASSERT_NE(head, lines.end());
    EXPECT_EQ((head + 6)->substr(0, 4), "0031");
    // 31 flights of one hour each.
    EXPECT_EQ(lines[lines.size() - 3], std::string(53, ' ') + "Total Flight Time: 31 hours 0 min");
    EXPECT_EQ(paper.CallsOf("EndDoc").size(), 1u);
}

// Read back from the PDF: each row prints its own airports; an unknown pair prints its
// identifiers and blank names, not the row before's.
TEST_F(LogbookWindowTest, PrintoutToPdf) {
    SetAirports({{"EDDF", "Frankfurt Airport"}, {"LSZH", "Z\xFCrich Airport"}, {"EDDM", "Muenchen"}});
    std::vector<LogbookFixture> flights(31);
    flights[0].destination = "LSZH";
    flights[1].departure = "ZZZZ";
    flights[1].destination = "QQQ";
    frmLogbook& w = OpenWith(flights);
    const std::string pdf = dir.Path("logbook.pdf");
    // Sends the real printer's output to a PDF file in the scratch folder.
    gui::SystemPrinter().SetPdfOutput(pdf);
    dialogs.printerAnswers = {true};
    w.cmdPrintLogBook_Click();
    ASSERT_TRUE(dir.Exists("logbook.pdf"));
    const std::string text = dir.Path("logbook.txt");
    // pdftotext -layout keeps each printed row on one line with its columns in order.
    ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + text).c_str()), 0);
    const std::string body = dir.Get("logbook.txt");
    // Finds the number followed by a blank and returns the whole line around it, or an empty
    // string when it is absent.
    auto rowOf = [&](const std::string& number) { // the whole line of that row
        const size_t at = body.find(number + " ");
        if (at == std::string::npos) return std::string();
        const size_t start = body.rfind('\n', at) + 1;
        return body.substr(start, body.find('\n', at) - start);
    };
    const std::string known = rowOf("0001"), unknown = rowOf("0002"), next = rowOf("0003");
    // The stored single-byte name comes back from the PDF as UTF-8.
    EXPECT_TRUE(
        std::regex_search(known, std::regex("EDDF Frankfurt Airport +LSZH Z\xC3\xBCrich Airport +10:00")))
        << known;
    // The unknown pair prints only its idents, with nothing between them and the times.
    EXPECT_TRUE(std::regex_search(unknown, std::regex("[0-9] +ZZZZ +QQQ +10:00 +11:00 +01:00$"))) << unknown;
    EXPECT_TRUE(std::regex_search(next, std::regex("EDDF Frankfurt Airport +EDDM Muenchen +10:00"))) << next;
    EXPECT_NE(body.find("0031"), std::string::npos);
    EXPECT_NE(body.find("Total Flight Time: 31 hours 0 min"), std::string::npos);
    // pdftotext ends each page with a form feed, so two form feeds mean two pages.
    EXPECT_EQ(std::count(body.begin(), body.end(), '\f'), 2);
}

} // namespace
