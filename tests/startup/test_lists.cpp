// Start-up log, aircraft selection and the IVAO server list.
#include <string>
#include <vector>

#include "app_folder.h"
#include "core/aircraft_list.h"
#include "core/server_list.h"
#include "core/startup_log.h"
#include "core/state/plan_table.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/dates.h"
#include "tests/support/message_boxes.h"

namespace {

// Splits text at each CR LF pair and drops the pairs; text after the last pair is not returned but
// fails the EXPECT instead. For "a\r\nb\r\n" the lines are "a" and "b", and start ends at 6, the
// size. Empty text gives no lines and passes.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
        lines.push_back(text.substr(start, p - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// One fixed moment as an OLE date, so the expected log header can be built from the same value the
// fake clock returns.
double FixedNow() {
    return rt::ToOleDate({2009, 3, 14, 15, 9, 26});
}

using InfoLogTest = AppFolderTest;

// With the clock faked, WriteInfoLog(30) writes a header line and then entries 1..30, 31 CR LF
// lines in all.
TEST_F(InfoLogTest, WritesThirtyOneLinesWithHeaderAndLengthForm) {
    gui::FakeSystem system;
    system.now = FixedNow();
    gui::ServiceOverride<gui::SystemService> o(&gui::SetSystem, &system);
    // InfoLogLines is shared state across tests, so every entry is cleared before two are set.
    for (int i = 1; i <= 30; ++i)
        InfoLogLines[i] = "";
    InfoLogLines[13] = InfoLogEntry("\\database\\vor.nvx", 123);
    InfoLogLines[14] = InfoLogEntry("\\database\\ndb.nvx", 0);
    WriteInfoLog(30);

    const std::vector<std::string> lines = CrLfLines(Get("NVX_Info.LOG"));
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0], "NVX " + NvxVersionText() + " - " + rt::DateText(FixedNow()) + " - " +
                            rt::TimeText(FixedNow()));
    // The relative path is written as the full path under the test's program folder, followed by "
    // > " and the size with a leading space, as is 0 for the next entry.
    EXPECT_EQ(lines[13], Path("database/vor.nvx") + " >  123");
    EXPECT_EQ(lines[14], Path("database/ndb.nvx") + " >  0");
    for (int i : {1, 12, 15, 26, 27, 30})
        EXPECT_EQ(lines[i], "") << "line of entry " << i;

    // The airport loader's early write: header and entries 1..5 only, replacing the longer file.
    WriteInfoLog(5);
    // A header and 5 entries make 6 lines, so the shorter write replaces the 31-line file rather
    // than adding to it.
    EXPECT_EQ(CrLfLines(Get("NVX_Info.LOG")).size(), 6u);
}

// Index 31 is past the last entry, 30, so WriteInfoLog throws rt::Error with the subscript error
// number.
TEST_F(InfoLogTest, LastIndexBeyondTheTableIsASubscriptError) {
    try {
        WriteInfoLog(31);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrSubscript);
    }
}

// id, name, fuel, ceiling, maxWeight, empty, load, climbRate, climbSpeed, descentRate, descentSpeed,
// cruise, cruiseFL, approach, minRunway, range
std::string AircraftLine(const std::string& id, const std::string& name, int approach) {
    // One CR LF line with the 16 fields in the order above. Only the id, name and approach vary.
    // The minRunway field is 0, and the spaces around the range are trimmed when it is read, as
    // MaxRange 1000 shows.
    return id + "," + name + ",300,140,1150,750,10,1000,90,800,120,200,60," + std::to_string(approach) +
           ",0, 1000 \r\n";
}

class AircraftListTest : public AppFolderTest {
  protected:
    // Resets the global record and sets only the wanted id before loading, so fields from an
    // earlier selection cannot pass a later check.
    void Select(int16_t id) {
        nvx::CurrentAircraft = nvx::AircraftType{};
        nvx::CurrentAircraft.Id = id;
        LoadAircraftList();
    }
};

TEST_F(AircraftListTest, SelectsTheNamedIdElseIdZero) {
    Put("user/aircraft.nvx", AircraftLine("0", "Cub", 60) + AircraftLine("1", "\"Jet, heavy\"", 150) +
                                 AircraftLine("12", "Twin", 121));
    Select(12);
    EXPECT_EQ(nvx::CurrentAircraft.Id, 12);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "Twin");
    EXPECT_EQ(nvx::CurrentAircraft.MaxFuel, 300);
    EXPECT_EQ(nvx::CurrentAircraft.Ceiling, 140);
    EXPECT_EQ(nvx::CurrentAircraft.MaxWeight, 1150);
    EXPECT_EQ(nvx::CurrentAircraft.EmptyWeight, 750);
    EXPECT_EQ(nvx::CurrentAircraft.Load, 10);
    EXPECT_EQ(nvx::CurrentAircraft.ClimbRate, 1000);
    EXPECT_EQ(nvx::CurrentAircraft.ClimbSpeed, 90);
    EXPECT_EQ(nvx::CurrentAircraft.DescentRate, 800);
    EXPECT_EQ(nvx::CurrentAircraft.DescentSpeed, 120);
    EXPECT_EQ(nvx::CurrentAircraft.CruiseSpeed, 200);
    EXPECT_EQ(nvx::CurrentAircraft.CruiseFL, 60);
    EXPECT_EQ(nvx::CurrentAircraft.ApproachSpeed, 121);
    // An approach speed of 121 kt falls in the 121..140 band, giving 7000 ft even though the file
    // holds 0.
    EXPECT_EQ(nvx::CurrentAircraft.MinRunway, 7000) << "derived from the approach speed, not read";
    EXPECT_EQ(nvx::CurrentAircraft.MaxRange, 1000);

    Select(1);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "Jet, heavy") << "a quoted name keeps its comma";

    // There is no id 99, so the id-0 record is taken, and its 60 kt approach gives 3500 ft.
    Select(99);
    EXPECT_EQ(nvx::CurrentAircraft.Id, 0);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "Cub");
    EXPECT_EQ(nvx::CurrentAircraft.MinRunway, 3500);
}

// Under half-to-even rounding, "2.5" reads as 2 and "3.5" as 4, so these records are found by
// Select(2) and Select(4).
TEST_F(AircraftListTest, IdTextRoundsHalfToEven) {
    Put("user/aircraft.nvx", AircraftLine("2.5", "Two", 100) + AircraftLine("3.5", "Four", 100));
    Select(2);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "Two");
    Select(4);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "Four");
}

// With no file, only the id falls back to 0. The name stays, and MinRunway is derived from the
// kept 161 kt approach: 10000 ft.
TEST_F(AircraftListTest, MissingFileOrNoIdZeroKeepsTheRecordWithIdZero) {
    nvx::CurrentAircraft = nvx::AircraftType{};
    nvx::CurrentAircraft.Id = 5;
    nvx::CurrentAircraft.Name = "kept";
    nvx::CurrentAircraft.ApproachSpeed = 161;
    LoadAircraftList(); // no file at all
    EXPECT_EQ(nvx::CurrentAircraft.Id, 0);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "kept");
    EXPECT_EQ(nvx::CurrentAircraft.MinRunway, 10000);

    // A file that ends inside an aircraft: the partial one is not a type of the list.
    Put("user/aircraft.nvx", AircraftLine("3", "Full", 100) + "7,Partial,300,140\r\n");
    // Record 7 is cut short and there is no id 0, so the record left by Select's reset stays with
    // id 0 and an empty name.
    Select(7);
    EXPECT_EQ(nvx::CurrentAircraft.Id, 0);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "");
}

// The reader cannot hold 40000 in 16 bits, so the search ends at that line before reaching id 12.
// The id-0 record found earlier is kept.
TEST_F(AircraftListTest, UnreadableRecordShowsTheMessageOnceAndFallsBack) {
    // An id past 16 bits cannot be read: the search stops there, the start-up goes on.
    Put("user/aircraft.nvx",
        AircraftLine("0", "Cub", 60) + AircraftLine("40000", "Bad", 150) + AircraftLine("12", "Twin", 121));
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> o(&gui::SetMessageBoxes, &boxes);
    Select(12);
    EXPECT_EQ(nvx::CurrentAircraft.Id, 0);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "Cub");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "Error in reading aircraft properties");
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");

    boxes.shown.clear();
    // Id 0 is found on the first line, before the broken record, so no message box is raised.
    Select(0);
    EXPECT_EQ(nvx::CurrentAircraft.Name, "Cub");
    EXPECT_TRUE(boxes.shown.empty()) << "found before the broken record: nothing to report";
}

// Each band's edges: up to 100 kt gives 3500 ft, 101..120 gives 5000, 121..140 gives 7000,
// 141..160 gives 8500, and above 160 gives 10000.
TEST(MinRunwayForApproach, Bounds) {
    const struct {
        int32_t knots, feet;
    } rows[] = {{0, 3500},   {100, 3500}, {101, 5000}, {120, 5000}, {121, 7000},
                {140, 7000}, {141, 8500}, {160, 8500}, {161, 10000}};
    for (const auto& r : rows)
        EXPECT_EQ(MinRunwayForApproach(r.knots), r.feet) << r.knots << " kt";
}

using IvaoUrlListTest = AppFolderTest;

// Without the file, the loader writes the three built-in addresses, each ended by CR LF, and loads
// them into entries 1..3. Entry 0 stays empty because the list starts at 1.
TEST_F(IvaoUrlListTest, MissingFileIsCreatedWithTheBuiltInAddresses) {
    LoadIvaoUrlList();
    const std::string expected = std::string(kIvaoBuiltInUrls[0]) + "\r\n" + kIvaoBuiltInUrls[1] + "\r\n" +
                                 kIvaoBuiltInUrls[2] + "\r\n";
    EXPECT_EQ(Get("URLIVAO.INI"), expected);
    ASSERT_EQ(IvaoUrlCount, 3);
    EXPECT_EQ(IvaoUrlList[0], "");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(IvaoUrlList[i], kIvaoBuiltInUrls[i - 1]);
    // Plain HTTP, three different servers, the paths in the fixed order.
    const char* const paths[] = {"/whazzup.txt", "/whazzup.txt", "/whazzup/whazzup.txt"};
    std::vector<std::string> hosts;
    for (int i = 0; i < 3; ++i) {
        const std::string url = kIvaoBuiltInUrls[i];
        ASSERT_EQ(url.rfind("http://", 0), 0u) << url;
        const size_t slash = url.find('/', 7);
        EXPECT_EQ(url.substr(slash), paths[i]) << url;
        hosts.push_back(url.substr(7, slash - 7));
    }
    EXPECT_NE(hosts[0], hosts[1]);
    EXPECT_NE(hosts[1], hosts[2]);
    EXPECT_NE(hosts[0], hosts[2]);
}

TEST_F(IvaoUrlListTest, TrimmedNonEmptyLinesInFileOrder) {
    // Spaces around an address are trimmed, and empty or space-only lines are skipped. A last line
    // without CR LF still counts.
    Put("URLIVAO.INI", "\r\n  http://a/w.txt  \r\n\r\n   \r\nhttp://b/w.txt\r\nhttp://c/w.txt");
    LoadIvaoUrlList();
    ASSERT_EQ(IvaoUrlCount, 3);
    EXPECT_EQ(IvaoUrlList[1], "http://a/w.txt");
    EXPECT_EQ(IvaoUrlList[2], "http://b/w.txt");
    EXPECT_EQ(IvaoUrlList[3], "http://c/w.txt");
}

TEST_F(IvaoUrlListTest, BlankFileGivesTheFirstBuiltInAddressAndStaysAsItIs) {
    // An empty file and a space-only file both give a count of 1 with the first built-in address,
    // and neither file is rewritten.
    for (const std::string content : {"", "  \r\n\r\n"}) {
        Put("URLIVAO.INI", content);
        LoadIvaoUrlList();
        ASSERT_EQ(IvaoUrlCount, 1);
        EXPECT_EQ(IvaoUrlList[1], kIvaoBuiltInUrls[0]);
        EXPECT_EQ(Get("URLIVAO.INI"), content);
    }
}

} // namespace
