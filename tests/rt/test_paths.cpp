/*
 * Tests how rt maps Windows-style paths onto the host file system. ResolvePath takes backslashes
 * and any letter case and gives back a host path spelled as the folders and files that already
 * exist; parts that do not exist keep the spelling they were given. AppPath, AppFile and rt::File
 * all rest on that lookup, and drive paths are taken through the links of a Wine prefix. Each test
 * works in its own TempDir.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "temp_dir.h"

namespace {

class PathTest : public ::testing::Test {
  protected:
    // Clearing the override after every test lets AppPath fall back to NVX_HOME or to the
    // executable's folder again, as AppPathAndAppFile checks.
    void TearDown() override { rt::SetAppPathForTesting(""); }
    TempDir dir;
};

TEST_F(PathTest, ComponentsMatchWithoutRegardToCase) {
    dir.write("database/FS09/Airport.nvx", "A");
    struct Row {
        const char* name;
        std::string given;
        std::string expected;
    };
    // Only parts that exist take the host's spelling: fs09 becomes FS09, but Taxi.nvx and the
    // folder FS10 do not exist, so they and everything after them keep the given case.
    const Row rows[] = {
        {"exact spelling", dir.path() + "/database/FS09/Airport.nvx", dir / "database/FS09/Airport.nvx"},
        {"lower case file", dir.path() + "/database/FS09/airport.nvx", dir / "database/FS09/Airport.nvx"},
        {"backslashes and folder case", dir.path() + "\\DATABASE\\fs09\\AIRPORT.NVX",
         dir / "database/FS09/Airport.nvx"},
        {"new file keeps its spelling", dir.path() + "\\database\\fs09\\Taxi.nvx",
         dir / "database/FS09/Taxi.nvx"},
        {"missing folder keeps the rest", dir.path() + "\\database\\FS10\\Ils.nvx",
         dir / "database/FS10/Ils.nvx"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(rt::ResolvePath(r.given), r.expected) << r.name;

    // Opening a file goes through the same lookup, so the lower-case name reads the file that was
    // written as Airport.nvx.
    rt::File f(dir.path() + "\\Database\\FS09\\airport.nvx", rt::OpenMode::BinaryRead);
    EXPECT_EQ(f.ReadAll(), "A") << "Airport.nvx reached as airport.nvx";
}

// Both names differ only in case. An exact match is taken first; failing that, the lower in byte
// order wins, and 'X' (0x58) sorts before 'x' (0x78).
TEST_F(PathTest, AmbiguousCaseMatchIsDeterministic) {
    dir.write("ab/X.txt", "upper");
    dir.write("ab/x.txt", "lower");
    EXPECT_EQ(rt::ResolvePath(dir.path() + "/AB/x.txt"), dir / "ab/x.txt") << "exact spelling wins";
    EXPECT_EQ(rt::ResolvePath(dir.path() + "/ab/X.TXT"), dir / "ab/X.txt") << "lowest in byte order";
}

// The given path is Windows-1252, so its single byte 0xFC matches the two-byte UTF-8 name on disk,
// and DirList turns the host name back into one byte.
TEST_F(PathTest, Windows1252NamesBecomeUtf8OnTheHost) {
    dir.write("Z\xC3\xBCrich/a.bgl", ""); // "Zürich" as the host names it
    EXPECT_EQ(rt::ResolvePath(dir.path() + "\\z\xFCrich\\A.BGL"), dir / "Z\xC3\xBCrich/a.bgl");
    EXPECT_EQ(rt::DirList(dir.path() + "\\*", /*folders=*/true), std::vector<std::string>{"Z\xFCrich"});
}

TEST_F(PathTest, AppPathAndAppFile) {
    dir.write("Database/vor.nvx", "v");
    // The trailing slash of the override is dropped, and AppFile resolves its argument below that
    // folder with or without a leading backslash.
    rt::SetAppPathForTesting(dir.path() + "/");
    EXPECT_EQ(rt::AppPath(), dir.path());
    EXPECT_EQ(rt::AppFile("\\database\\VOR.nvx"), dir / "Database/vor.nvx");
    EXPECT_EQ(rt::AppFile("map\\new.bin"), dir / "map/new.bin");

    rt::SetAppPathForTesting("");
    // NVX_HOME is saved and put back at the end so that later tests see the environment as it was.
    const char* old = std::getenv("NVX_HOME");
    std::string saved = old ? old : "";
    ::setenv("NVX_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(rt::AppPath(), dir.path());
    ::unsetenv("NVX_HOME");
    EXPECT_EQ(rt::AppPath(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    if (old) ::setenv("NVX_HOME", saved.c_str(), 1);
}

TEST_F(PathTest, DrivePathsMapThroughTheWinePrefix) {
    dir.write("prefix/drive_c/Program Files/Sim/Scenery/World/scenery/a.bgl", "");
    std::filesystem::create_directories(dir / "prefix/dosdevices");
    // The link stands in for the drive link of a Wine prefix; ResolveDrivePath is expected to find
    // the prefix above the given simulator folder.
    std::filesystem::create_directory_symlink("../drive_c", dir / "prefix/dosdevices/c:");
    const std::string sim = dir / "prefix/drive_c/Program Files/Sim";

    EXPECT_TRUE(rt::IsDrivePath("C:\\x"));
    EXPECT_FALSE(rt::IsDrivePath("\\database\\x"));
    auto p = rt::ResolveDrivePath("C:\\PROGRAM FILES\\sim\\scenery\\world\\SCENERY", sim);
    ASSERT_TRUE(p.has_value());
    // The result goes through dosdevices/c:, not drive_c, and every existing component takes its
    // on-disk case.
    EXPECT_EQ(*p, dir / "prefix/dosdevices/c:/Program Files/Sim/Scenery/World/scenery");
    EXPECT_TRUE(std::filesystem::is_directory(*p));
    EXPECT_EQ(rt::DirList(*p + "/*.bgl"), std::vector<std::string>{"a.bgl"});

    // A missing drive link, no prefix above the folder, or a path without a drive letter each
    // yield an empty optional instead of a guessed path.
    EXPECT_FALSE(rt::ResolveDrivePath("D:\\Scenery", sim).has_value()) << "no link for drive d:";
    EXPECT_FALSE(rt::ResolveDrivePath("C:\\Scenery", dir / "elsewhere").has_value()) << "no prefix above";
    EXPECT_FALSE(rt::ResolveDrivePath("\\Scenery", sim).has_value()) << "not a drive path";
}

} // namespace
