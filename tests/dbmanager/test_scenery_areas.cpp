// From scenery.cfg to the builder's tables: every area highest layer first, corrupt files skipped.
#include <gtest/gtest.h>

#include <algorithm>

#include "dbm_test_util.h"
#include "dbmanager/scenery_areas.h"
#include "platform/rt/text.h"

using namespace testsupport;
using dbmtest::Harness;

namespace {

// One airport named "Name <ident>" in the name list, plus one marker, so each accepted file adds
// one marker row.
Bytes AirportFile(const std::string& ident) {
    BglFile f;
    f.nameList = MakeNameList({dbmtest::Names(ident, "Name " + ident)});
    BglAirport a;
    a.ident = ident;
    f.airports = {a};
    f.markers = {{0, {50, 8}, 0}};
    return BuildBgl(f);
}

bool Contains(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

} // namespace

// Three areas at layers 10, 40 and 20. The world folder holds a good file, a half-truncated one,
// one with an upper-case extension, and a non-BGL file.
TEST(ReadSceneryAreas, HighestLayerFirstAndCorruptFilesSkipped) {
    dbmtest::ScratchDir dir;
    const auto sim = dir.path();
    WriteFile(sim / "scenery.cfg",
              "[Area.001]\r\nTitle=World\r\nLocal=Scenery\\World\r\nLayer=10\r\nActive=TRUE\r\n"
              "[Area.002]\r\nTitle=Frankfurt\r\nLocal=Addon Scenery\\EDDF\r\nLayer=40\r\n"
              "Active=TRUE\r\n"
              "[Area.003]\r\nTitle=Empty\r\nLocal=Addon Scenery\\Nothing\r\nLayer=20\r\n"
              "Active=TRUE\r\n");
    const auto world = sim / "SCENERY" / "world" / "scenery";
    WriteFile(world / "a.bgl", AirportFile("EDDF"));
    Bytes corrupt = AirportFile("EDDK");
    WriteFile(world / "b.bgl", corrupt.substr(0, corrupt.size() / 2));
    WriteFile(world / "c.BGL", AirportFile("EDDM"));
    WriteFile(world / "readme.txt", "not scenery");
    WriteFile(sim / "Addon Scenery" / "EDDF" / "scenery" / "eddf.bgl", AirportFile("EDDF"));
    std::filesystem::create_directories(sim / "Addon Scenery" / "Nothing" / "scenery");

    Harness h;
    h.run.ResetForRun();
    const std::string simFolder = dir.slash();
    // SceneryAreaCount comes out as 40, the highest layer, not the three areas listed.
    dbm::SceneryConfig cfg = dbm::ParseSceneryCfg(h.run, simFolder);
    ASSERT_EQ(cfg.SceneryAreaCount, 40);
    std::vector<int> slots;
    std::vector<std::string> files;
    dbm::AreaHooks hooks;
    hooks.onSlot = [&](int i) { slots.push_back(i); };
    hooks.onFile = [&](const std::string& title, const std::string& name) {
        files.push_back(title + ":" + name);
    };
    EXPECT_TRUE(dbm::ReadSceneryAreas(h.run, cfg, rt::UCase(simFolder + "Scenery"), hooks));

    // onSlot fires for 40 slots, starting at 39, so the walk runs from the highest layer down.
    EXPECT_EQ(slots.size(), 40u);
    EXPECT_EQ(slots.front(), 39);
    // The add-on comes first and the empty layer-20 area adds nothing. readme.txt gets no onFile
    // call, while c.BGL does, so the extension is matched regardless of case. The corrupt b.bgl
    // still counts as a visited file.
    EXPECT_EQ(files,
              (std::vector<std::string>{"Frankfurt:eddf.bgl", "World:a.bgl", "World:b.bgl", "World:c.BGL"}));
    // Two airports remain: the add-on's EDDF and c.BGL's EDDM. a.bgl's EDDF loses to the higher
    // layer, and b.bgl is abandoned.
    ASSERT_EQ(h.run.LastAirportIndex(), 1);
    EXPECT_EQ(h.Airport(0).Rec.SourceFile.str(), "eddf.bgl")
        << "the add-on in layer 40 wins over default scenery";
    EXPECT_EQ(h.Airport(1).Rec.Ident.str(), "EDDM");
    EXPECT_EQ(h.Airport(1).Rec.SourceFile.str(), "c.BGL");
    // Both values come from the last area read, the world folder at layer 10.
    EXPECT_TRUE(h.run.InDefaultScenery);
    EXPECT_EQ(h.run.CurrentLayer, 10);

    const std::string addonPath = simFolder + "Addon Scenery\\EDDF\\scenery\\eddf.bgl";
    const std::string worldPath = simFolder + "Scenery\\World\\scenery\\";
    // The airport line carries the area's layer as 0040.
    EXPECT_TRUE(Contains(h.log, "00000 , 0040 , EDDF  - Name EDDF"));
    EXPECT_TRUE(Contains(h.log, addonPath));
    EXPECT_TRUE(Contains(h.log, worldPath + "a.bgl"));
    EXPECT_FALSE(Contains(h.log, worldPath + "b.bgl")) << "an abandoned file is not logged as read";
    EXPECT_EQ(std::count_if(h.log.begin(), h.log.end(),
                            [](const std::string& l) { return l.rfind("Corrupt file abandoned: ", 0) == 0; }),
              1);
    EXPECT_TRUE(Contains(h.log, worldPath + "c.BGL"));
    EXPECT_EQ(h.run.AbandonedFiles, 1);
    EXPECT_EQ(dbmtest::MarkerRows(h.marker).size(), 2u)
        << "a.bgl's EDDF was skipped, so its marker is dropped";
}

// Areas naming one folder (in any spelling) read it once: reading it again stored every airport
// and ILS once more, and the ILS assignment grew with the square of the copies.
TEST(ReadSceneryAreas, FolderNamedByManyAreasIsReadOnce) {
    // The four spellings differ in letter case, a trailing backslash and a doubled backslash. Area
    // i uses spellings[i % 4], so area 200 uses the first.
    dbmtest::ScratchDir dir;
    const char* spellings[] = {"Scenery\\World", "SCENERY\\world", "Scenery\\World\\", "Scenery\\\\World"};
    std::string cfgText;
    const int kAreas = 200;
    // These config lines end in LF only, unlike the CRLF lines of the first test.
    for (int i = 1; i <= kAreas; ++i)
        cfgText += "[Area." + std::to_string(i) + "]\nLocal=" + spellings[i % 4] + "\nLayer=" + std::to_string(i) +
                   "\nActive=TRUE\n";
    WriteFile(dir.path() / "scenery.cfg", cfgText);
    BglFile f;
    f.nameList = MakeNameList({dbmtest::Names("EDDF", "Frankfurt")});
    BglAirport a;
    a.ident = "EDDF";
    f.airports = {a};
    BglNavaid ils;
    ils.ident = "IFRA";
    f.navaids = {ils};
    WriteFile(dir.path() / "Scenery" / "World" / "scenery" / "a.bgl", BuildBgl(f));

    Harness h;
    h.run.ResetForRun();
    auto cfg = dbm::ParseSceneryCfg(h.run, dir.slash());
    ASSERT_EQ(cfg.SceneryAreaCount, kAreas);
    std::vector<int> read;
    dbm::AreaHooks hooks;
    hooks.onFile = [&](const std::string&, const std::string&) { read.push_back(h.run.CurrentLayer); };
    EXPECT_TRUE(dbm::ReadSceneryAreas(h.run, cfg, rt::UCase(dir.slash() + "Scenery"), hooks));
    // Only the layer-200 area reads the folder; the other 199 log a skip. One airport and one ILS
    // remain.
    EXPECT_EQ(read, std::vector<int>{kAreas}) << "read once, for the highest layer";
    EXPECT_EQ(h.run.LastAirportIndex(), 0);
    EXPECT_EQ(h.run.IlsTableCount(), 1);
    EXPECT_EQ(std::count_if(h.log.begin(), h.log.end(),
                            [](const std::string& l) { return l.rfind("Folder already read, area skipped: ", 0) == 0; }),
              kAreas - 1);
}

// betweenFiles returns false on its first call, since ++asked is 1. That cancels after a.bgl, so
// ReadSceneryAreas returns false, b.bgl is never read, and only EDDF is stored.
TEST(ReadSceneryAreas, CancelBetweenFiles) {
    dbmtest::ScratchDir dir;
    WriteFile(dir.path() / "scenery.cfg", "[Area.001]\nLocal=Addon\nLayer=1\nActive=TRUE\n");
    WriteFile(dir.path() / "Addon" / "scenery" / "a.bgl", AirportFile("EDDF"));
    WriteFile(dir.path() / "Addon" / "scenery" / "b.bgl", AirportFile("EDDM"));
    Harness h;
    auto cfg = dbm::ParseSceneryCfg(h.run, dir.slash());
    dbm::AreaHooks hooks;
    int asked = 0;
    hooks.betweenFiles = [&] { return ++asked == 0; };
    EXPECT_FALSE(dbm::ReadSceneryAreas(h.run, cfg, rt::UCase(dir.slash() + "Scenery"), hooks));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(h.run.LastAirportIndex(), 0);
    // The only area is an add-on folder, so the default-scenery flag stays false.
    EXPECT_FALSE(h.run.InDefaultScenery);
}

// D:\Addons\KSEA is reached through dosdevices/d:, a symlink to drive_d. On disk the folders are
// lowercase addons/ksea and the scenery folder is capitalised, so the lookup must match names
// regardless of case.
TEST(ReadSceneryAreas, DrivePathThroughTheWinePrefix) {
    dbmtest::ScratchDir dir;
    const auto prefix = dir.path() / "wine";
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directories(prefix / "drive_d");
    std::filesystem::create_directory_symlink("../drive_d", prefix / "dosdevices" / "d:");
    const auto sim = prefix / "drive_c" / "FS9";
    WriteFile(sim / "scenery.cfg", "[Area.001]\nLocal=D:\\Addons\\KSEA\nLayer=5\nActive=TRUE\n");
    WriteFile(prefix / "drive_d" / "addons" / "ksea" / "Scenery" / "k.bgl", AirportFile("KSEA"));
    Harness h;
    const std::string simFolder = sim.string() + "/";
    auto cfg = dbm::ParseSceneryCfg(h.run, simFolder);
    ASSERT_EQ(cfg.SceneryAreaCount, 5);
    // No hooks are passed, so the default AreaHooks must be enough.
    EXPECT_TRUE(dbm::ReadSceneryAreas(h.run, cfg, rt::UCase(simFolder + "Scenery")));
    ASSERT_EQ(h.run.LastAirportIndex(), 0);
    EXPECT_EQ(h.Airport(0).Rec.Ident.str(), "KSEA");
    // With one area at layer 5, both SceneryAreaCount and CurrentLayer are 5.
    EXPECT_EQ(h.run.CurrentLayer, 5);
    EXPECT_FALSE(h.run.InDefaultScenery);
}

// A drive path into the simulator's own scenery folder reaches it through dosdevices/c:, a
// spelling the simulator folder does not share; it is default scenery all the same.
TEST(ReadSceneryAreas, DrivePathIntoTheSimulatorsSceneryIsDefaultScenery) {
    dbmtest::ScratchDir dir;
    const auto prefix = dir.path() / "wine";
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directories(prefix / "drive_c");
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    const auto sim = prefix / "drive_c" / "FS9";
    WriteFile(sim / "scenery.cfg",
              "[Area.001]\nLocal=C:\\FS9\\Scenery\\World\nLayer=2\nActive=TRUE\n"
              "[Area.002]\nLocal=C:\\FS9\\Addon Scenery\\EDDF\nLayer=1\nActive=TRUE\n");
    WriteFile(sim / "Scenery" / "World" / "scenery" / "w.bgl", AirportFile("EDDF"));
    WriteFile(sim / "Addon Scenery" / "EDDF" / "scenery" / "a.bgl", AirportFile("EDDM"));
    Harness h;
    const std::string simFolder = sim.string() + "/";
    auto cfg = dbm::ParseSceneryCfg(h.run, simFolder);
    std::vector<bool> inDefault;
    dbm::AreaHooks hooks;
    hooks.onFile = [&](const std::string&, const std::string&) { inDefault.push_back(h.run.InDefaultScenery); };
    EXPECT_TRUE(dbm::ReadSceneryAreas(h.run, cfg, rt::UCase(simFolder + "Scenery"), hooks));
    // The layer-2 world area is read first and flagged as default scenery; the layer-1 add-on is
    // not.
    EXPECT_EQ(inDefault, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.run.SeenCount(), 1) << "only the add-on's ident enters the seen list";
}

// The second argument is the upper-cased Scenery root. A folder below it matches in any letter
// case and with either separator, while the Addon Scenery folder does not.
TEST(ReadSceneryAreas, DefaultSceneryMarker) {
    EXPECT_TRUE(dbm::IsDefaultScenery("/x/FS9/Scenery\\World\\scenery\\", "/X/FS9/SCENERY"));
    EXPECT_FALSE(dbm::IsDefaultScenery("/x/FS9/Addon Scenery\\EDDF\\Scenery\\", "/X/FS9/SCENERY"));
    EXPECT_TRUE(dbm::IsDefaultScenery("C:\\FS9\\Scenery\\World\\scenery\\", "C:\\FS9\\SCENERY"));
}
