// The saved holding pattern file: layout, damaged files, safe rewriting.
#include <gtest/gtest.h>

#include "platform/rt/error.h"
#include "procedures/proc_file.h"
#include "tests/support/le_bytes.h"
#include "tests/support/proc_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace nvx;

TEST(ProcFile, RecordLayoutMatchesTheFixtureWriter) {
    testsupport::ProcFixture f;
    f.name = "Morning hold";
    f.refIdent = "ABCDEFG"; // cut to 5
    f.refName = "A VERY LONG NAVAID NAME OF MANY LETTERS";
    f.refPoint = 3;
    f.distanceNm = 12;
    const std::string fixture = testsupport::ProcFileBytes({f});
    ASSERT_EQ(fixture.size(), 105u);

    const auto records = ReadProcedures(fixture);
    ASSERT_EQ(records.size(), 1u);
    const UserProcedure& r = records[0];
    EXPECT_EQ(r.Name.str(), "Morning hold");
    EXPECT_EQ(r.SpeedKt, 180);
    EXPECT_EQ(r.TimeMin, 4);
    EXPECT_EQ(r.CircuitDistanceNm, 12.0f);
    EXPECT_EQ(r.HeadingDeg, 90);
    EXPECT_EQ(r.RadialDeg, 270);
    EXPECT_EQ(r.RefFreq, 114.2f);
    EXPECT_EQ(r.RefIdent.str(), "ABCDE");
    EXPECT_EQ(r.RefName.str(), "A VERY LONG NAVAID N");
    EXPECT_EQ(r.DistanceNm, 12.0f);
    EXPECT_EQ(r.RefPoint, 3);
    // And back to the same bytes.
    EXPECT_EQ(nvx::ProcFileBytes(records), fixture);
}

TEST(ProcFile, DamagedFilesRaiseAndYieldNothing) {
    testsupport::ProcFixture f;
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"count beyond the records", testsupport::ProcFileBytes({f, f}, 3)},
        {"negative count", testsupport::ProcFileBytes({f}, -2)},
        {"one byte only", std::string("\x01", 1)},
        {"record cut short", testsupport::ProcFileBytes({f}).substr(0, 80)},
    };
    for (const Row& r : rows)
        EXPECT_THROW(ReadProcedures(r.bytes), rt::Error) << r.what;
    // Bytes after the counted records carry no meaning.
    EXPECT_EQ(ReadProcedures(testsupport::ProcFileBytes({f, f}, 1)).size(), 1u);
    EXPECT_TRUE(ReadProcedures("").empty());
}

TEST(ProcFile, WriteCreatesTheFolderAndKeepsTheOldFileOnFailure) {
    ScratchFolder dir;
    const std::string path = dir.Path("user/proc.nvx");
    UserProcedure p;
    p.Name = "X";
    WriteProcFile(path, {p});
    EXPECT_EQ(dir.Get("user/proc.nvx").size(), 105u);

    // A "user" that is a file: the folder cannot be made, and the failure is raised.
    dir.Put("other/user", "x");
    EXPECT_THROW(WriteProcFile(dir.Path("other/user/proc.nvx"), {p}), rt::Error);
    // A target that cannot be replaced keeps what it holds.
    dir.MakeFolder("busy/proc.nvx/inside");
    EXPECT_THROW(WriteProcFile(dir.Path("busy/proc.nvx"), {p}), std::exception);
    EXPECT_TRUE(dir.Exists("busy/proc.nvx/inside"));
}

} // namespace
