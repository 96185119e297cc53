/*
 * Tests the flight-plan print window by filling the global airport, plan, aircraft and airspace
 * tables with a small fixed world, ticking the window's options and pressing OK. Each run draws on
 * a recording surface, and the tests then check the recorded calls: each one's op, its text, its
 * arguments and the cursor state at that moment. The fixture's SetUp builds the world, registers
 * the "NvxMap" window and installs the surface as the printer. TearDown undoes these steps in
 * reverse order. Helper functions look up recorded Print calls by exact text or by prefix. One
 * test prints to a PDF instead and reads word positions back through pdftotext.
 */
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <string>
#include <tuple>
#include <vector>

#include "briefing/print_fp.h"
#include "core/db_tables.h"
#include "core/globals.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "planning/plan_view.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/test_doubles.h"
#include "render/control_zones.h"
#include "tests/support/message_boxes.h"

namespace {

using Call = gui::RecordingSurface::Call;

// Letter paper: the waypoint list's 20-row pages.
class LetterPaper : public gui::RecordingSurface {
  public:
    // A plain RecordingSurface gives 25-row waypoint pages in the list test, while this paper size
    // gives 20.
    int PaperSize() const override { return 1; }
};

// Resets the entry at index, so the table must already be large enough; MakeWorld sizes it first.
// Runways.redim(0) leaves a single runway slot, in the same way that SetRunways uses redim(n - 1)
// for n runways.
nvx::AirportEntry& AddAirport(int32_t index, const char* ident, const char* name, float lat, float lon,
                              int16_t runwayFt = 9000) {
    // AirportCount holds the highest index in use, so MakeWorld starts it at -1. After adding
    // entries 0 and 1 it is 1.
    if (index > nvx::AirportCount) nvx::AirportCount = index;
    nvx::AirportEntry& a = nvx::AirportTable[index];
    a = nvx::AirportEntry{};
    a.Ident = ident;
    a.Name = name;
    a.City = "Town";
    a.Country = "Land";
    a.Lat = lat;
    a.Lon = lon;
    a.ElevationFt = 500;
    a.AtisMHz = 118.25f;
    a.Runways.redim(0);
    a.Runways[0].LengthFt = runwayFt;
    a.RunwayCount = 1;
    return a;
}

// redimPreserve takes the upper bound, so passing the current count opens exactly one new slot.
// For example, with a count of 0 it calls redim(0), writes slot 0 and the count becomes 1.
void AddFrequency(nvx::AirportEntry& a, uint8_t type, float mhz) {
    a.Frequencies.redimPreserve(a.FrequencyCount);
    a.Frequencies[a.FrequencyCount].Type = type;
    a.Frequencies[a.FrequencyCount].MHz = mhz;
    ++a.FrequencyCount;
}

// Departure 0 at 50N 8E, destination 1 three degrees north (beyond the alternate range); a plan
// of `count` waypoints.
void MakeWorld(nvx::TestPlanView& view, int count = 3) {
    // Room for indices 0 to 10. The tests use at most indices 0 to 3.
    nvx::AirportTable.redim(10);
    nvx::AirportCount = -1;
    AddAirport(0, "EDEP", "Departure Field", 50, 8);
    AddAirport(1, "EDST", "Destination Field", 53, 8);
    nvx::DepartureAirportIndex = 0;
    nvx::DestinationAirportIndex = 1;
    nvx::DepartureID = "27 ";
    nvx::DestinationLat = 53;
    nvx::DestinationLon = 8;
    nvx::CruiseFlightLevel = 350;
    nvx::RouteTotalDistance = 300;
    nvx::RouteTotalTime = 50;
    nvx::AutoRouteKind = 2;
    nvx::CurrentAircraft = nvx::AircraftType{};
    nvx::CurrentAircraft.Name = "Test Jet";
    nvx::CurrentAircraft.ClimbRate = 2000;
    nvx::CurrentAircraft.ClimbSpeed = 280;
    nvx::CurrentAircraft.DescentRate = 2000;
    nvx::CurrentAircraft.DescentSpeed = 290;
    nvx::CurrentAircraft.CruiseSpeed = 450;
    nvx::CurrentAircraft.ApproachSpeed = 140;
    nvx::CurrentAircraft.MinRunway = 5000;
    nvx::CurrentAircraft.MaxFuel = 20000;
    nvx::CurrentAircraft.MaxRange = 2000;
    nvx::CurrentAircraft.MaxWeight = 70000;
    nvx::CurrentAircraft.EmptyWeight = 40000;
    nvx::CurrentAircraft.Load = 10000;
    // PlanLastIndex is the last index rather than a count. The grid has one more row than
    // waypoints because row 0 is the header, and waypoint i sits on row i + 1.
    nvx::PlanLastIndex = static_cast<int16_t>(count - 1);
    view.grid.SetCols(11);
    view.grid.SetRows(count + 1);
    for (int i = 0; i < count; ++i) {
        nvx::PlanWaypoints[i] = nvx::PlanWaypoint{};
        nvx::PlanWaypoints[i].Name = "POINT " + std::to_string(i);
        // Columns 1 to 6 hold ident, name, frequency, course, distance and time. Only the second
        // waypoint has a frequency; the other rows hold six blanks, which the list test expects to
        // be printed as four blanks at x 3510.
        view.grid.SetTextMatrix(i + 1, 1, "W" + std::to_string(i + 1));
        view.grid.SetTextMatrix(i + 1, 2, "Point " + std::to_string(i));
        view.grid.SetTextMatrix(i + 1, 3, i == 1 ? "112.30" : "      ");
        view.grid.SetTextMatrix(i + 1, 4, "010\xB0/008\xB0");
        view.grid.SetTextMatrix(i + 1, 5, "020 NM");
        view.grid.SetTextMatrix(i + 1, 6, "00:10");
    }
    // Starts with no zone hits and an empty VOR table (-1 as the highest index), so the zone
    // option stays disabled unless a test adds hits.
    nvx::RouteZoneHitCount = 0;
    nvx::VorCount = -1;
}

// Returns the first exact match as a pointer into Calls(). The zone page test relies on this to
// compare call order by subtracting Calls().data().
const Call* PrintOf(const gui::RecordingSurface& s, const std::string& text) {
    for (const auto& c : s.Calls())
        if (c.op == "Print" && c.text == text) return &c;
    return nullptr;
}

// rfind(prefix, 0) == 0 is a starts-with test. Only the first matching call is returned.
const Call* PrintStarting(const gui::RecordingSurface& s, const std::string& prefix) {
    for (const auto& c : s.Calls())
        if (c.op == "Print" && c.text.rfind(prefix, 0) == 0) return &c;
    return nullptr;
}

// Collects every Print call with the prefix, in the order the calls were recorded.
std::vector<std::string> PrintsStarting(const gui::RecordingSurface& s, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& c : s.Calls())
        if (c.op == "Print" && c.text.rfind(prefix, 0) == 0) out.push_back(c.text);
    return out;
}

// FakeGuiServices supplies the dialogs answer list and the record of shown message boxes that the
// tests read.
class PrintTest : public ::testing::Test, protected testsupport::FakeGuiServices {
  protected:
    void SetUp() override {
        nvx::FillFuelUnitNames();
        nvx::FuelUnit = 0;
        // The final-fix distance for most tests. The descent test compares this value with 0.
        FafDistance = 11;
        MakeWorld(view);
        // The print window needs "NvxMap" to count as loaded. TearDown forgets it again.
        WindowLoaded("NvxMap", [] {});
        gui::SetPrinter(&paper);
    }
    void TearDown() override {
        // Detaching the printer first keeps unloading from drawing on the fixture's paper.
        // Flushing DeferredDelete events makes sure the unloaded window is really gone before the
        // next test opens a new one.
        gui::SetPrinter(nullptr);
        UnloadPrintFP();
        ForgetWindow("NvxMap");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Assumes ShowPrintFP loads the window, because the pointer returned by PrintFPIfLoaded is
    // dereferenced without a check.
    PrintFP& Open() {
        ShowPrintFP();
        return *PrintFPIfLoaded();
    }
    // A run with only the given boxes ticked.
    void Run(int gfi, int wp, int ctrz) {
        PrintFP& w = Open();
        w.chckGFI->SetValue(gfi);
        w.chckWPList->SetValue(wp);
        w.chckCtrz->SetValue(ctrz);
        dialogs.printerAnswers = {true};
        w.cmdOK_Click();
    }
    nvx::TestPlanView view;
    gui::RecordingSurface paper;
};

// --- the window and the run --------------------------------------------------------------------

TEST_F(PrintTest, WindowOpensWithItsInitialOptions) {
    PrintFP& w = Open();
    EXPECT_EQ(w.chckGFI->Value(), 1);
    EXPECT_EQ(w.chckWPList->Value(), 1);
    EXPECT_EQ(w.chckCtrz->Value(), 0);
    // The zone checkbox is disabled when no zone hit exists. After unloading and setting one hit,
    // a freshly opened window enables it.
    EXPECT_FALSE(w.chckCtrz->isEnabled()) << "no zone crossed";
    UnloadPrintFP();
    nvx::RouteZoneHitCount = 1;
    EXPECT_TRUE(Open().chckCtrz->isEnabled());
}

TEST_F(PrintTest, CancelledPrinterDialogPrintsNothingUntilConfirmed) {
    PrintFP& w = Open();
    // Three clicks use up the three answers. The two cancels leave the same window visible and
    // nothing drawn; only the third click prints and ends the document.
    dialogs.printerAnswers = {false, false, true};
    w.cmdOK_Click();
    w.cmdOK_Click();
    EXPECT_EQ(PrintFPIfLoaded(), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(paper.Calls().empty());
    w.cmdOK_Click();
    EXPECT_EQ(paper.CallsOf("EndDoc").size(), 1u);
    EXPECT_EQ(PrintFPIfLoaded(), nullptr) << "the run unloads the window";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrintTest, NoOptionsGivesOneBlankSheet) {
    // Even with every box cleared the job still runs: one empty Print, no lines or new pages, and
    // one EndDoc.
    Run(0, 0, 0);
    EXPECT_EQ(paper.CallsOf("NewPage").size(), 0u);
    EXPECT_EQ(paper.CallsOf("Line").size(), 0u);
    const auto prints = paper.CallsOf("Print");
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].text, "");
    EXPECT_EQ(paper.CallsOf("EndDoc").size(), 1u);
}

TEST_F(PrintTest, HeadingPlacesNumbersWithTheirBlanks) {
    Run(1, 0, 0);
    // Numbers are printed with a blank on each side. The page number sits at x 0 and the flight
    // level 350 at x 1250.
    const Call* page = PrintOf(paper, " 1 ");
    ASSERT_TRUE(page) << paper.Dump();
    EXPECT_EQ(page->state.currentX, 0);
    const Call* fl = PrintOf(paper, " 350 ");
    ASSERT_TRUE(fl);
    EXPECT_EQ(fl->state.currentX, 1250);
    EXPECT_TRUE(PrintOf(paper, "Departure Field(EDEP) to Destination Field(EDST)"));
    EXPECT_TRUE(PrintOf(paper, "300"));
    EXPECT_TRUE(PrintOf(paper, "Rwy 27"));
    EXPECT_EQ(paper.State().fontName, "arial");
}

TEST_F(PrintTest, ZeroDistancePrintsNothingAfterItsLabel) {
    nvx::RouteTotalDistance = 0;
    Run(1, 0, 0);
    const auto& calls = paper.Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        // Finds the "Distance:" label and then checks only the next Print call after it, which
        // must be empty at x 1300 when the distance is 0.
        if (calls[i].op != "Print" || calls[i].text != "Distance:") continue;
        // The next print is the distance itself, at 1300.
        for (size_t j = i + 1; j < calls.size(); ++j) {
            if (calls[j].op != "Print") continue;
            EXPECT_EQ(calls[j].text, "");
            EXPECT_EQ(calls[j].state.currentX, 1300);
            return;
        }
    }
    FAIL() << paper.Dump();
}

TEST_F(PrintTest, FailureShowsTheMessageAndKeepsThePagesSoFar) {
    // A cruise speed of 0 makes the run fail partway. The expected result is one "Printer not
    // ready!!" box, the general heading kept, no climb or waypoint text, one EndDoc and an
    // unloaded window.
    nvx::CurrentAircraft.CruiseSpeed = 0;
    Run(1, 1, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "Printer not ready!!");
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    EXPECT_TRUE(PrintOf(paper, "   General Flight Information "));
    EXPECT_FALSE(PrintStarting(paper, "   Climb:")) << "the block stops before printing";
    EXPECT_FALSE(PrintStarting(paper, "Waypoints ")) << "the run stops";
    EXPECT_EQ(paper.CallsOf("EndDoc").size(), 1u);
    EXPECT_EQ(PrintFPIfLoaded(), nullptr);
}

// --- climb, cruise, descent and fuel --------------------------------------------------------

TEST_F(PrintTest, ClimbDistanceRoundsHalvesToEven) {
    // Elevation, level, speed and rate chosen so that the climb covers exactly 34.5 or 35.5 NM.
    struct Case {
        // Each case sets airport 0's elevation, the flight level, and the climb speed and rate.
        int32_t elevation, level, speed, rate;
        const char* suffix;
    } cases[] = {
        {1358, 160, 260, 2100, " min and 34 nm after takeoff"},
        {691, 140, 300, 2100, " min and 36 nm after takeoff"},
    };
    // The first case covers 34.5 NM and expects 34, the second covers 35.5 NM and expects 36, so
    // halves round to the even neighbour.
    for (const Case& c : cases) {
        nvx::AirportTable[0].ElevationFt = c.elevation;
        nvx::CruiseFlightLevel = c.level;
        nvx::CurrentAircraft.ClimbSpeed = c.speed;
        nvx::CurrentAircraft.ClimbRate = c.rate;
        // The fixture's paper keeps its calls across runs, so each case clears them before
        // printing.
        paper.ClearCalls();
        Run(1, 0, 0);
        const Call* climb = PrintStarting(paper, "   2100 ft/min at ");
        ASSERT_TRUE(climb) << paper.Dump();
        EXPECT_TRUE(climb->text.ends_with(c.suffix)) << climb->text;
    }
}

TEST_F(PrintTest, DescentStartsFromTheFinalFixAfterClimbAndCruiseTime) {
    // Prints with the given final-fix distance and reads the integer that follows the descent
    // prefix, using stoi. It returns -1 when the line is missing.
    const auto descentNm = [&](int16_t faf) {
        FafDistance = faf;
        paper.ClearCalls();
        Run(1, 0, 0);
        const Call* c = PrintStarting(paper, "    2000 ft/min at 290kts; beginning at ");
        EXPECT_TRUE(c) << paper.Dump();
        return c ? std::stoi(c->text.substr(std::string("    2000 ft/min at 290kts; beginning at ").size())) : -1;
    };
    const int atDestination = descentNm(0);
    const int atFix = descentNm(11);
    // The fix is about 3503 ft above the field: the descent is shorter by that height's worth.
    EXPECT_LT(atFix, atDestination);
    EXPECT_GE(atDestination - atFix, 8);
    EXPECT_LE(atDestination - atFix, 14);

    // Top of descent after takeoff: climb minutes (17) plus the cruise minutes, a real number,
    // rounded once. Climb 104 NM and descent 99 NM of the 500 ft fields at FL350.
    const struct {
        int32_t routeNm, cruiseKt;
        const char* cruise;
        const char* descent;
    } rows[] = {
        {300, 450, "    450 kts for 00:13 h/m  and 97 nm to final fix", "99 nm from final fix and 00:30 h/m after takeoff"},
        {260, 400, "    400 kts for 00:09 h/m  and 57 nm to final fix", "99 nm from final fix and 00:26 h/m after takeoff"},
        {150, 450, nullptr, "99 nm from final fix and 00:10 h/m after takeoff"}, // cruise -53 NM
    };
    // Set explicitly so the table does not depend on which call the lambda made last.
    FafDistance = 11;
    for (const auto& r : rows) {
        nvx::RouteTotalDistance = r.routeNm;
        nvx::CurrentAircraft.CruiseSpeed = r.cruiseKt;
        paper.ClearCalls();
        Run(1, 0, 0);
        if (r.cruise) EXPECT_TRUE(PrintOf(paper, r.cruise)) << r.routeNm << "\n" << paper.Dump();
        EXPECT_TRUE(PrintOf(paper, std::string("    2000 ft/min at 290kts; beginning at ") + r.descent))
            << r.routeNm << "\n" << paper.Dump();
    }
}

TEST_F(PrintTest, FuelBlockNamesTheUnitAndTotalsThePrintedParts) {
    const char* names[] = {"gal", "lbs", "kg", "lit"};
    for (uint8_t unit = 0; unit < 4; ++unit) {
        nvx::FuelUnit = unit;
        paper.ClearCalls();
        Run(1, 0, 0);
        const Call* head = PrintOf(paper, std::string("   Fuel (in ") + names[unit] + "):");
        ASSERT_TRUE(head) << names[unit];
        // Strips the label, requires exactly two decimals ending in ".00", skips leading blanks
        // and parses the rest with from_chars. A missing line counts as 0.
        const auto parts = [&](const char* label) {
            const Call* c = PrintStarting(paper, label);
            EXPECT_TRUE(c) << label;
            if (!c) return 0.0;
            const std::string t = c->text.substr(std::string(label).size());
            EXPECT_EQ(t.substr(t.size() - 3), ".00") << t;
            const size_t digits = t.find_first_not_of(' ');
            double v = 0;
            if (digits != std::string::npos) std::from_chars(t.data() + digits, t.data() + t.size(), v);
            return v;
        };
        const double climb = parts("   Climb: "), cruise = parts("Cruise: ");
        const double sum = climb + cruise + parts("Descent: ") + parts("Approach: ");
        // Exact equality of doubles holds here because every part is a whole number.
        EXPECT_EQ(parts("Total: "), sum) << names[unit];
        // Climb 648.98 and cruise 261.67 gallons of this plan: whole gallons to the nearest first,
        // then the unit (649 gal is 1965 kg, 262 gal 793 kg).
        if (unit == 0) EXPECT_EQ(std::make_pair(climb, cruise), std::make_pair(649.0, 262.0));
        if (unit == 2) EXPECT_EQ(std::make_pair(climb, cruise), std::make_pair(1965.0, 793.0));
    }
    // Unit 7 has no name in the fuel unit table, and the test expects the run to stop with one
    // message box.
    nvx::FuelUnit = 7;
    paper.ClearCalls();
    Run(1, 0, 0);
    EXPECT_EQ(boxes.shown.size(), 1u) << "a unit without a name stops the run";
}

// --- airports -----------------------------------------------------------------------------------

TEST_F(PrintTest, AlternateIsTheNearestLongEnoughFieldBetween20And150Nm) {
    struct Case {
        const char* name;
        float northNm; // north of the destination
        int16_t runwayFt;
        bool taken;
    } cases[] = {
        {"exactly 20 NM", 20.0f, 9000, false},
        {"20.1 NM", 20.1f, 9000, true},
        {"150.2 NM, beyond the range", 150.2f, 9000, false},
        {"runway too short", 40.0f, 4000, false},
    };
    for (const Case& c : cases) {
        MakeWorld(view);
        // A minute of latitude is one nautical mile, so dividing by 60 places the field that many
        // NM due north of the destination.
        AddAirport(2, "ALTN", "Other Field", 53 + c.northNm / 60, 8, c.runwayFt);
        paper.ClearCalls();
        Run(1, 0, 0);
        // 20.0 NM is excluded and 20.1 NM is taken, so the lower bound is strict. 150.2 NM and a
        // 4000 ft runway, below the aircraft's 5000 ft minimum, are both rejected.
        EXPECT_EQ(PrintStarting(paper, "   ALTN Other Field (") != nullptr, c.taken) << c.name;
        EXPECT_EQ(PrintOf(paper, "   no alternate airport available within 150 nm") != nullptr, !c.taken)
            << c.name;
    }
    // Two at the same distance: the earlier entry; the course is true and three digits.
    MakeWorld(view);
    // Both fields lie 0.5 degrees, or 30 NM, due north of the destination. That gives the expected
    // true course 000 and distance 30NM, and the lower index FRST wins the tie.
    AddAirport(2, "FRST", "First", 53.5f, 8);
    AddAirport(3, "SCND", "Second", 53.5f, 8);
    paper.ClearCalls();
    Run(1, 0, 0);
    EXPECT_TRUE(PrintStarting(paper, "   FRST First ("));
    EXPECT_TRUE(PrintOf(paper, "   -  Course: 000\xB0"));
    EXPECT_TRUE(PrintOf(paper, "   Distance: 30NM"));
    // The general information box closes at 510 and 7010 (its first vertical sides).
    std::vector<Call> verticals;
    // Vertical lines have equal x at both ends. The first two must share the same top y.
    for (const auto& l : paper.CallsOf("Line"))
        if (l.args[0] == l.args[2]) verticals.push_back(l);
    ASSERT_GE(verticals.size(), 2u);
    EXPECT_EQ(verticals[0].args[0], 510);
    EXPECT_EQ(verticals[1].args[0], 7010);
    EXPECT_EQ(verticals[0].args[1], verticals[1].args[1]);
}

TEST_F(PrintTest, FrequencyListsStandSideBySide) {
    nvx::AirportEntry& dep = nvx::AirportTable[0];
    // Type 1 is used five times. Together with the type 0 entry and the 0 MHz entry, this checks
    // that only valid frequencies appear and that a long list still keeps its column.
    for (float f : {121.1f, 121.2f, 121.3f, 121.4f, 121.5f}) AddFrequency(dep, 1, f);
    AddFrequency(dep, 0, 130.0f);  // type 0: never printed
    AddFrequency(dep, 6, 0.0f);    // 0 MHz: never printed
    AddFrequency(dep, 6, 119.7f);
    AddFrequency(nvx::AirportTable[1], 5, 121.9f);
    Run(1, 0, 0);
    const Call* depHead = PrintOf(paper, "Departure Frequencies:");
    const Call* arrHead = PrintOf(paper, "Arrival Frequencies:");
    ASSERT_TRUE(depHead && arrHead) << paper.Dump();
    // The arrival list starts at the departure list's top, kept as a whole unit.
    EXPECT_NEAR(arrHead->state.currentY, depHead->state.currentY, 0.5);
    EXPECT_EQ(arrHead->state.currentX, 4000);
    const Call* atis = PrintOf(paper, "ATIS:");
    const Call* first = PrintOf(paper, " 121.100");
    const Call* fifth = PrintOf(paper, " 121.500");
    const Call* tower = PrintOf(paper, "Tower:");
    ASSERT_TRUE(atis && first && fifth && tower);
    EXPECT_EQ(atis->state.currentX, 510);
    // Frequency values stand at x 1310, to the right of their labels at 510.
    EXPECT_EQ(first->state.currentX, 1310);
    EXPECT_EQ(fifth->state.currentX, 1310);
    // These y offsets fix the spacing the layout is expected to give: 150 below the ATIS label,
    // then 200 more before the Tower label.
    EXPECT_EQ(fifth->state.currentY, atis->state.currentY + 150);
    EXPECT_EQ(tower->state.currentY, fifth->state.currentY + 200);
    EXPECT_FALSE(PrintOf(paper, " 130.000"));
    EXPECT_FALSE(PrintOf(paper, " 000.000"));
    const Call* ground = PrintOf(paper, "Ground:");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->state.currentX, 4000);
}

// --- route description pages ---------------------------------------------------------------

// A letter-sized sheet (8.5 x 11 inches), so that the page units hold as many lines as on paper.
class Sheet : public gui::RecordingSurface {
  public:
    // 816 by 1056 is 8.5 by 11 inches at 96 units per inch.
    Sheet() : gui::RecordingSurface(816, 1056) {}
};

// redim(n - 1) opens n runway slots. Every runway sits at the airport's position with heading 0,
// and its ends are named 36 and 18.
void SetRunways(nvx::AirportEntry& a, int n) {
    a.Runways.redim(n - 1);
    a.RunwayCount = n;
    for (int r = 0; r < n; ++r) {
        a.Runways[r].Lat = a.Lat;
        a.Runways[r].Lon = a.Lon;
        a.Runways[r].LengthFt = 9000;
        a.Runways[r].Heading = 0;
        a.Runways[r].PrimaryEnd = "36";
        a.Runways[r].SecondaryEnd = "18";
    }
}

TEST_F(PrintTest, RouteBlocksForEveryRunwayEnd) {
    SetRunways(nvx::AirportTable[0], 1);
    SetRunways(nvx::AirportTable[1], 1);
    // Waypoint 1 lies 8 NM north of the departure runway: on track from 36, a turn from 18.
    nvx::PlanWaypoints[1].Kind = "VOR";
    nvx::PlanWaypoints[1].Ident = "ABC";
    // 8/60 degrees puts the waypoint 8 NM north of the departure runway.
    nvx::PlanWaypoints[1].Latitude = 50 + 8.0f / 60;
    nvx::PlanWaypoints[1].Longitude = 8;
    // Two VOR entries, with VorCount as the highest index. FAR lies 5 degrees south and DEF just
    // east of the field, and the expected climb text names DEF.
    nvx::VorTable.redim(1);
    nvx::VorCount = 1;
    nvx::VorTable[0].Ident = "FAR";
    nvx::VorTable[0].Latitude = 45;
    nvx::VorTable[0].Longitude = 8;
    nvx::VorTable[1].Ident = "DEF";
    nvx::VorTable[1].Latitude = 50;
    nvx::VorTable[1].Longitude = 8.2f;
    Run(1, 0, 0);
    EXPECT_TRUE(PrintOf(paper, "Departure and Arrival Routes"));
    EXPECT_TRUE(PrintOf(paper, "   Departure for Rwy 36   "));
    EXPECT_TRUE(PrintOf(paper, "   On track 0\xB0 ABC to ABC VOR"));
    EXPECT_TRUE(PrintStarting(paper, "   climb straight ahead until crossing DEF R-")) << paper.Dump();
    EXPECT_TRUE(PrintStarting(paper, "   turn ") && PrintStarting(paper, "   turn ")->text.find(", intercept ABC R-") !=
                                                      std::string::npos);
    // The destination lies far from the last enroute waypoint: a turn, no localizer.
    const Call* arrival = PrintStarting(paper, "   leave VOR ABC heading ");
    ASSERT_TRUE(arrival);
    EXPECT_TRUE(arrival->text.ends_with(" to final fix")) << arrival->text;
    EXPECT_TRUE(PrintOf(paper, "   Arrival for Rwy 18   ")) << "the secondary designator as stored";

    // Five runways in all share a sheet, six start a new one for the arrivals.
    for (auto [depRunways, destRunways, sheets] : {std::tuple{2, 3, 1u}, std::tuple{3, 3, 2u}}) {
        SetRunways(nvx::AirportTable[0], depRunways);
        SetRunways(nvx::AirportTable[1], destRunways);
        Sheet sheet;
        gui::SetPrinter(&sheet);
        Run(1, 0, 0);
        EXPECT_EQ(sheet.CallsOf("NewPage").size(), sheets) << depRunways << "+" << destRunways;
        EXPECT_EQ(PrintsStarting(sheet, "   Departure for Rwy ").size(), 2u * depRunways);
        EXPECT_EQ(PrintsStarting(sheet, "   Arrival for Rwy ").size(), 2u * destRunways);
        // Restored before the local sheet goes out of scope, so later runs do not draw on a
        // destroyed surface.
        gui::SetPrinter(&paper);
    }
}

TEST_F(PrintTest, RouteBlocksThatWouldRunPastTheSheetStartANewOne) {
    // Eight runways at each airport: sixteen blocks a box, more than one sheet holds.
    SetRunways(nvx::AirportTable[0], 8);
    SetRunways(nvx::AirportTable[1], 8);
    // Distinct primary ends, 10 to 17, let the heading order check tell the arrival runways apart.
    for (int r = 0; r < 8; ++r) nvx::AirportTable[1].Runways[r].PrimaryEnd = std::to_string(r + 10).c_str();
    Sheet sheet;
    gui::SetPrinter(&sheet);
    Run(1, 0, 0);
    gui::SetPrinter(&paper);

    struct SheetSeen {
        std::vector<std::string> numbers, titles;
        std::vector<std::pair<std::string, float>> blocks; // heading and its y
        std::vector<std::pair<float, float>> boxes;       // left side: top and bottom y
    };
    std::vector<SheetSeen> sheets(1);
    // Splits the calls into sheets at each NewPage. A page number is recognised as a blank-wrapped
    // text starting with a digit and printed at x 0, and each box side is a vertical line at x
    // 510, recorded with its top and bottom y.
    for (const Call& c : sheet.Calls()) {
        if (c.op == "NewPage") sheets.emplace_back();
        if (c.op == "Print" && c.state.currentX == 0 && c.text.size() > 2 && c.text.front() == ' ' &&
            c.text.back() == ' ' && std::isdigit(static_cast<unsigned char>(c.text[1])))
            sheets.back().numbers.push_back(c.text);
        if (c.op == "Print" && c.text == "Departure and Arrival Routes") sheets.back().titles.push_back(c.text);
        if (c.op == "Print" && c.text.find(" for Rwy ") != std::string::npos)
            sheets.back().blocks.emplace_back(c.text, c.state.currentY);
        if (c.op == "Line" && c.args[0] == 510 && c.args[2] == 510)
            sheets.back().boxes.emplace_back(c.args[1], c.args[3]);
    }
    std::vector<std::string> headings;
    int routeSheets = 0, lastNumber = 0;
    for (const SheetSeen& s : sheets) {
        if (s.titles.empty()) continue;
        ++routeSheets;
        // Every sheet of the section starts with its page number and the section title.
        ASSERT_EQ(s.numbers.size(), 1u);
        const int number = std::stoi(s.numbers[0]);
        // Page numbers on consecutive route sheets must rise by one.
        if (lastNumber) EXPECT_EQ(number, lastNumber + 1);
        lastNumber = number;
        // Every block stands inside a box closed on its own sheet, above the sheet's bottom edge.
        for (const auto& [heading, y] : s.blocks) {
            headings.push_back(heading);
            bool inside = false;
            // A block counts as inside when some box side on the same sheet spans its y, and that
            // side ends no lower than 10620.
            for (auto [top, bottom] : s.boxes) inside |= top < y && y < bottom && bottom <= 10620;
            EXPECT_TRUE(inside) << heading << " at " << y << " on sheet " << number;
        }
    }
    EXPECT_GE(routeSheets, 3) << sheet.Dump();
    std::vector<std::string> expected;
    for (int r = 0; r < 8; ++r) {
        expected.push_back("   Departure for Rwy 36   ");
        expected.push_back("   Departure for Rwy 18   ");
    }
    for (int r = 0; r < 8; ++r) {
        expected.push_back("   Arrival for Rwy " + std::to_string(r + 10) + "   ");
        expected.push_back("   Arrival for Rwy 18   ");
    }
    // Departure ends come first and arrival ends after them, each in runway order, with every end
    // printed once.
    EXPECT_EQ(headings, expected) << "every runway end once, in list order";
}

// --- waypoint list --------------------------------------------------------------------------

TEST_F(PrintTest, WaypointListPagesAndCells) {
    struct Case {
        bool a4;
        int waypoints;
        std::vector<std::string> headings;
    } cases[] = {
        {false, 3, {"Waypoints 1-3: (Low Altitude Airways)"}},
        {false, 20, {"Waypoints 1-20: (Low Altitude Airways)"}},
        {false, 21, {"Waypoints 1-20: (Low Altitude Airways)", "Waypoints 21-21: (Low Altitude Airways)"}},
        {true, 26, {"Waypoints 1-25: (Low Altitude Airways)", "Waypoints 26-26: (Low Altitude Airways)"}},
    };
    for (const Case& c : cases) {
        MakeWorld(view, c.waypoints);
        LetterPaper letter;
        gui::RecordingSurface a4;
        // Picks the plain surface for the A4 cases and LetterPaper for the others. Both are local
        // to the loop body, so the printer is reset at the end.
        gui::RecordingSurface& p = c.a4 ? a4 : letter;
        gui::SetPrinter(&p);
        Run(0, 1, 0);
        EXPECT_EQ(PrintsStarting(p, "Waypoints "), c.headings) << c.waypoints;
        // The first list page needs no NewPage, so the count is one less than the number of
        // headings.
        EXPECT_EQ(p.CallsOf("NewPage").size(), c.headings.size() - 1) << c.waypoints;
        if (c.waypoints == 3) {
            const Call* freq = PrintOf(p, "112.30");
            ASSERT_TRUE(freq);
            EXPECT_EQ(freq->state.currentX, 3510);
            size_t blanks = 0;
            // Counts the four-blank texts printed at the frequency column. The bool adds as 0 or
            // 1.
            for (const auto& call : p.CallsOf("Print")) blanks += call.text == "    " && call.state.currentX == 3510;
            EXPECT_EQ(blanks, 2u) << "two rows without a frequency";
            EXPECT_FALSE(PrintOf(p, " 1 ")) << "no page number line on the job's first page";
        }
        gui::SetPrinter(&paper);
    }
    // After the general information the list starts a sheet with its page number.
    MakeWorld(view, 3);
    // With AutoRouteKind 0 the test expects a route page and a list page after the general
    // information, and the list's page number is 3.
    nvx::AutoRouteKind = 0;
    paper.ClearCalls();
    Run(1, 1, 0);
    EXPECT_EQ(paper.CallsOf("NewPage").size(), 2u) << "route page, list page";
    EXPECT_TRUE(PrintOf(paper, " 3 "));
    EXPECT_TRUE(PrintOf(paper, "Waypoints 1-3: "));
    // Departure and destination alone: no list.
    MakeWorld(view, 2);
    paper.ClearCalls();
    Run(0, 1, 0);
    EXPECT_FALSE(PrintStarting(paper, "Waypoints "));
}

// --- control zones ----------------------------------------------------------------------------

void AddHit(int n, int32_t zone, int32_t waypoint) {
    nvx::RouteZoneHits.redimPreserve(n);
    nvx::RouteZoneHits[n].ZoneIndex = zone;
    nvx::RouteZoneHits[n].WaypointIndex = waypoint;
    nvx::RouteZoneHitCount = static_cast<int16_t>(n);
    nvx::AirspaceRecord& z = nvx::AirspaceTable[zone];
    z.Text3 = "ZONE " + std::to_string(zone) + "  ";
    z.Text12 = "GND ";
    z.Text11 = " 2500 FT";
}

TEST_F(PrintTest, ControlZonesGroupedByLeg) {
    MakeWorld(view, 4);
    AddHit(1, 1, 0);
    AddHit(2, 2, 1);
    AddHit(3, 3, 0);
    AddHit(4, 4, 0);
    // Hits 1, 3 and 4 fall on leg 0 and hit 2 on leg 1. The output groups them under two leg
    // headings, ordered as zones 1, 3, 4, then 2.
    Run(0, 0, 1);
    EXPECT_EQ(paper.CallsOf("NewPage").size(), 0u) << "only zones: on the first sheet";
    EXPECT_TRUE(PrintOf(paper, "Control Zone Information - Page: 1"));
    const auto legs = PrintsStarting(paper, "Leg: ");
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0], "Leg: Point 0 to Point 1 crossing:");
    const auto zones = PrintsStarting(paper, "ZONE ");
    EXPECT_EQ(zones, (std::vector<std::string>{"ZONE 1 (GND to 2500 FT)", "ZONE 3 (GND to 2500 FT)",
                                               "ZONE 4 (GND to 2500 FT)", "ZONE 2 (GND to 2500 FT)"}));
}

TEST_F(PrintTest, ControlZonePagesBreakAfter50CountedLines) {
    MakeWorld(view, 20);
    // One hit per leg, on waypoints 0 to 13, giving fourteen legs with one zone each.
    for (int n = 1; n <= 14; ++n) AddHit(n, n, n - 1);
    Run(0, 1, 1);
    // The ticked list option starts a sheet; 13 entries of four lines fit, the 14th goes on page 2.
    ASSERT_EQ(paper.CallsOf("NewPage").size(), 2u) << "zone page 1 after the list, zone page 2";
    const Call* page2 = PrintOf(paper, "Control Zone Information - Page: 2");
    const Call* last = PrintOf(paper, "Leg: Point 13 to Point 14 crossing:");
    const Call* before = PrintOf(paper, "Leg: Point 12 to Point 13 crossing:");
    ASSERT_TRUE(page2 && last && before);
    // The pointer differences give each call's position in the recorded list. The page 2 heading
    // must fall between the 13th and 14th leg headings.
    EXPECT_LT(page2 - paper.Calls().data(), last - paper.Calls().data());
    EXPECT_GT(page2 - paper.Calls().data(), before - paper.Calls().data());
}

// --- the printout on paper --------------------------------------------------------------------

QString PdfText(const QString& pdf) {
    // pdftotext with -bbox writes XHTML word boxes to stdout ("-"), and the test waits for it for
    // up to 10 s. An empty result makes the later checks fail.
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// xMin (or yMin) of the first word, in points; -1 when missing.
double WordPos(const QString& bbox, const QString& word, bool y = false) {
    // Captures the xMin and yMin attributes of the first word element whose text is exactly the
    // word, escaped so that dots are matched literally.
    QRegularExpression re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>" + QRegularExpression::escape(word) +
                          "</word>");
    const auto m = re.match(bbox);
    return m.hasMatch() ? m.captured(y ? 2 : 1).toDouble() : -1;
}

TEST_F(PrintTest, WholePlanOnPaper) {
    MakeWorld(view, 3);
    AddAirport(2, "ALTN", "Other Field", 53.5f, 8);
    AddFrequency(nvx::AirportTable[0], 6, 119.7f);
    AddHit(1, 1, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = QDir(dir.path()).filePath("plan.pdf");
    gui::PrinterSurface printer;
    printer.SetPdfOutput(pdf.toStdString());
    gui::SetPrinter(&printer);
    Run(1, 1, 1);
    gui::SetPrinter(&paper);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(boxes.shown.empty());

    const QString bbox = PdfText(pdf);
    // One page each for the general information, the routes, the waypoints and the control zones.
    EXPECT_EQ(bbox.count("<page "), 4) << "general information, routes, waypoints, control zones";
    const double width = QRegularExpression("<page width=\"([0-9.]+)\"").match(bbox).captured(1).toDouble();
    ASSERT_GT(width, 0);
    // The printable area is narrower than the sheet: positions are compared by their differences.
    const double unit = [&] {
        const double code = WordPos(bbox, "Code"), name = WordPos(bbox, "Name");
        return (name - code) / 700;
    }();
    ASSERT_GT(unit, 0);
    const double left = WordPos(bbox, "Code") - 610 * unit;
    for (const auto& [word, x] : std::vector<std::pair<QString, double>>{
             {"Aircraft:", 510}, {"350", 1250}, {"Freq", 3510}, {"Time", 5910}, {"Tower:", 510}, {"119.700", 1310}}) {
        const double at = WordPos(bbox, word);
        ASSERT_GE(at, 0) << word.toStdString() << "\n" << bbox.toStdString();
        // Words printed as numbers begin after their sign blank.
        EXPECT_NEAR((at - left) / unit, x, 120) << word.toStdString();
    }
    for (const char* word : {"Climb:", "Cruise:", "Descent", "Fuel", "ALTN", "ZONE", "Waypoints"})
        EXPECT_TRUE(bbox.contains(QString(">") + word)) << word;
}

} // namespace
