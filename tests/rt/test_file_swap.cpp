// The journaled swap and the file lock at the edges a user's folder can hold: journals that are not
// the swap's own, links where the swap or a lock writes, a full disk at the journal, a read-only
// folder at the lock. Nothing outside the swap's folder is touched or made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/rt/file_lock.h"
#include "platform/rt/file_swap.h"
#include "tests/rt/temp_dir.h"
#include "tests/support/folder_tree.h"
#include "tests/support/save_blockers.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournal = "NVXDBMGR_Commit.jnl";

std::vector<rt::SwapFile> Own() {
    return {{"Taxi.nvx", "Taxinvx.old", "Taxinvx.new", "Taxinvx.older"},
            {"Airport.nvx", "Airportnvx.old", "Airportnvx.new", "Airportnvx.older"}};
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below root: a file's bytes, a link's target, a folder.
std::map<std::string, std::string> Tree(const std::string& root) {
    return testsupport::FolderTree(root, [](const fs::path& p) { return ReadFile(p.string()); });
}

const std::string kTaxi = "Taxi.nvx\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older\t1\t1\n";
const std::string kAirport = "Airport.nvx\tAirportnvx.old\tAirportnvx.new\tAirportnvx.older\t1\t1\n";
std::string Journal(const std::string& state, const std::string& entries) {
    return "NVX file swap journal\nstate " + state + "\n" + entries + "end\n";
}

// A swap folder db/ inside a folder that holds a file of the user's, and a subfolder of db/ with
// another: each a file a journal might try to reach.
class SwapFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.write("Victim.nvx", "the user's");
        dir_.write("db/sub/Victim.nvx", "the user's too");
        // A swap cut off after its renames: every role of both files present.
        for (const char* name : {"Taxi.nvx", "Taxinvx.old", "Taxinvx.older", "Airport.nvx", "Airportnvx.old",
                                 "Airportnvx.older"})
            dir_.write(std::string("db/") + name, name);
    }
    std::string Db() const { return dir_ / "db"; }
    rt::FileSwap Swap() const { return rt::FileSwap(Db(), kJournal, Own()); }

    TempDir dir_;
};

// Only a journal that names the swap's own files, each once, is taken: every other one changes
// nothing, in the folder or outside it, and is told as damaged, naming the journal.
TEST_F(SwapFolder, AJournalThatIsNotTheSwapsOwnIsDamagedAndMovesNothing) {
    const std::string outside = "Outside.nvx\tOutsidenvx.old\tOutsidenvx.new\tOutsidenvx.older\t1\t1\n";
    const struct Row {
        const char* name;
        std::string journal;
    } rows[] = {
        {"empty", ""},
        {"junk", "hello\r\n"},
        {"a cut line", "NVX file swap journal\nstate back\n" + kTaxi + "Airport.nvx\tAirpor"},
        {"no end", "NVX file swap journal\nstate back\n" + kTaxi},
        {"a wildcard as the staging name",
         Journal("back", "Taxi.nvx\tTaxinvx.old\t*\tTaxinvx.older\t1\t1\n")},
        {"*.old", Journal("back", "Taxi.nvx\tTaxinvx.old\t*.old\tTaxinvx.older\t1\t1\n")},
        {"Air?ort.nvx", Journal("back", "Taxi.nvx\tTaxinvx.old\tAir?ort.nvx\tTaxinvx.older\t1\t1\n")},
        {"a live name as the staging name",
         Journal("back", "Taxi.nvx\tTaxinvx.old\tAirport.nvx\tTaxinvx.older\t1\t1\n")},
        {"a name outside the swap's files", Journal("back", kTaxi + outside)},
        {"..", Journal("back", "Taxi.nvx\tTaxinvx.old\t../Victim.nvx\tTaxinvx.older\t1\t1\n")},
        {"..\\", Journal("back", "Taxi.nvx\tTaxinvx.old\t..\\Victim.nvx\tTaxinvx.older\t1\t1\n")},
        {"/", Journal("back", "Taxi.nvx\tTaxinvx.old\tsub/Victim.nvx\tTaxinvx.older\t1\t1\n")},
        {"a forward journal reaching out",
         Journal("forward", "Taxi.nvx\tTaxinvx.old\tTaxinvx.new\t../Victim.nvx\t1\t1\n")},
        {"a file named twice", Journal("back", kTaxi + kAirport + kTaxi)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        dir_.write("db/" + std::string(kJournal), r.journal);
        const auto before = Tree(dir_.path());
        rt::FileSwap swap = Swap();
        ASSERT_TRUE(swap.Pending());
        try {
            swap.Repair();
            ADD_FAILURE() << "the journal was taken";
        } catch (const rt::DamagedJournal& e) {
            EXPECT_EQ(std::string(e.what()).rfind("the journal " + Db() + "/" + kJournal + " is damaged", 0),
                      0u)
                << e.what();
        }
        EXPECT_EQ(Tree(dir_.path()), before);
    }

    // A link at the journal's name is no journal either, whatever it points to.
    fs::remove(Db() + "/" + kJournal);
    dir_.write("journal elsewhere", Journal("back", kTaxi));
    fs::create_symlink(dir_ / "journal elsewhere", Db() + "/" + kJournal);
    const auto before = Tree(dir_.path());
    EXPECT_THROW(Swap().Repair(), rt::DamagedJournal);
    EXPECT_EQ(Tree(dir_.path()), before);
}

// The swap's own names in another case are its own; a first swap put back is told apart from one
// that had files to put back; the journal's temporary file goes with the journal.
TEST_F(SwapFolder, RepairTakesItsOwnNamesInAnyCaseAndRemovesTheTemporaryJournal) {
    const struct Row {
        const char* name;
        std::string journal;
        rt::SwapRepair done;
        std::vector<std::string> left; // the database folder after
    } rows[] = {
        {"cut off before its forward mark",
         Journal("back", "TAXI.NVX\ttaxinvx.old\tTaxiNvx.New\tTAXINVX.OLDER\t1\t1\n" + kAirport),
         rt::SwapRepair::PutBack,
         {"Airport.nvx", "Airportnvx.old", "Taxi.nvx", "Taxinvx.old", "sub"}},
        {"a first swap: nothing to put back",
         Journal("back", "Taxi.nvx\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older\t0\t0\n"),
         rt::SwapRepair::TakenAway,
         {"Airport.nvx", "Airportnvx.old", "Airportnvx.older", "Taxinvx.old", "Taxinvx.older", "sub"}},
        {"cut off after its forward mark",
         Journal("forward", kTaxi + kAirport),
         rt::SwapRepair::Completed,
         {"Airport.nvx", "Airportnvx.old", "Taxi.nvx", "Taxinvx.old", "sub"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(Db());
        SetUp();
        // Cut off while the forward mark was written: the mark's temporary file stands.
        dir_.write("db/" + std::string(kJournal), r.journal);
        dir_.write("db/" + std::string(kJournal) + ".tmp", Journal("forward", kTaxi + kAirport));
        rt::FileSwap swap = Swap();
        EXPECT_EQ(swap.Repair(), r.done);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(Db()))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, r.left);
        EXPECT_FALSE(swap.Pending());
    }
}

// Links at the names a commit writes reach nothing outside: a staging file that is a link is not
// moved in, and one at the journal's temporary name is replaced, not written through.
TEST_F(SwapFolder, ACommitNeverWritesThroughALink) {
    fs::remove_all(Db());
    fs::create_directories(Db());
    for (const auto& f : Own()) {
        dir_.write("db/" + f.Live, "old " + f.Live);
        dir_.write("db/" + f.Staging, "new " + f.Live);
    }
    fs::create_symlink(dir_ / "made through the link", Db() + "/" + kJournal + ".tmp");
    rt::FileSwap swap = Swap();
    const rt::SwapResult done = swap.Commit();
    ASSERT_TRUE(done.Done) << done.Failure;
    EXPECT_FALSE(fs::exists(dir_ / "made through the link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Db() + "/" + kJournal + ".tmp")));
    EXPECT_EQ(dir_.read("db/Taxi.nvx"), "new Taxi.nvx");

    // A link standing as a staging file is refused, the folder as it was.
    fs::remove(Db() + "/Taxinvx.old");
    fs::remove(Db() + "/Airportnvx.old");
    dir_.write("db/Airportnvx.new", "new again");
    fs::create_symlink(dir_ / "Victim.nvx", Db() + "/Taxinvx.new");
    const auto before = Tree(dir_.path());
    const rt::SwapResult refused = swap.Commit();
    EXPECT_FALSE(refused.Done);
    EXPECT_NE(refused.Failure.find("Taxinvx.new"), std::string::npos) << refused.Failure;
    EXPECT_EQ(Tree(dir_.path()), before);

    // CreateFileAnew removes a link at the name, in any case, and makes a file of its own.
    fs::create_symlink(dir_ / "made through the link", Db() + "/STAGING.NEW");
    const int fd = rt::CreateFileAnew(Db() + "/Staging.new");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_FALSE(fs::exists(dir_ / "made through the link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Db() + "/STAGING.NEW")));
    EXPECT_EQ(dir_.read("db/Staging.new"), "x");
}

// A disk that takes no more (here a file-size limit) while the journal is written: the failure
// names the journal and the system's reason, not an I/O error, and leaves the folder as it was.
TEST_F(SwapFolder, AFullDiskAtTheJournalNamesTheJournalAndTheReason) {
    fs::remove_all(Db());
    fs::create_directories(Db());
    for (const auto& f : Own()) {
        dir_.write("db/" + f.Live, "old");
        dir_.write("db/" + f.Staging, "new");
    }
    const auto before = Tree(dir_.path());
    const rt::SwapResult r = [&] {
        const testsupport::FileSizeLimit full(40); // less than the journal
        return Swap().Commit();
    }();
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Failure, "cannot write the journal: " + Db() + "/" + kJournal + ": File too large");
    EXPECT_EQ(Tree(dir_.path()), before);
}

// A lock is never taken through a link: none is made or locked elsewhere, and the error says so.
// In a read-only folder where the lock file must be made, the error says the folder is read-only.
TEST(FileLockEdges, LinksAndReadOnlyFolders) {
    TempDir dir;
    dir.write("program/.keep", "");
    const std::string lock = dir / "program/NVX_Database.lock";
    for (rt::LockMode mode : {rt::LockMode::Shared, rt::LockMode::Exclusive}) {
        SCOPED_TRACE(mode == rt::LockMode::Shared ? "shared" : "exclusive");
        for (bool dangling : {true, false}) {
            fs::remove(lock);
            fs::remove(dir / "elsewhere");
            if (!dangling) dir.write("elsewhere", "the user's");
            fs::create_symlink(dir / "elsewhere", lock);
            try {
                rt::FileLock l(lock, mode);
                ADD_FAILURE() << "locked through the link";
            } catch (const rt::Error& e) {
                EXPECT_EQ(std::string(e.what()),
                          lock + " is a link, and a lock file is never reached through one; remove the link");
            }
            EXPECT_EQ(fs::exists(dir / "elsewhere"), !dangling);
            if (!dangling) {
                EXPECT_EQ(dir.read("elsewhere"), "the user's");
            }
        }
    }
    fs::remove(lock);

    const std::string folder = dir / "program";
    std::vector<std::string> errors;
    testsupport::SaveBlocker blocked(testsupport::SaveBlock::kReadOnlyFolder, lock);
    blocked.During([&] {
        for (rt::LockMode mode : {rt::LockMode::Shared, rt::LockMode::Exclusive})
            try {
                rt::FileLock l(lock, mode);
                errors.push_back(l.Held() ? "held" : "not held");
            } catch (const rt::Error& e) {
                errors.push_back(std::to_string(e.number()) + " " + e.what());
            }
    });
    blocked.Lift();
    const std::string readOnly = "70 the lock file " + lock + " cannot be created: the folder " + folder +
                                 " is read-only (Permission denied)";
    EXPECT_EQ(errors, (std::vector<std::string>{readOnly, readOnly}));
}

} // namespace
