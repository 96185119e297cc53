// The journaled swap and the file lock at the edges a user's folder can hold: journals that are not
// the swap's own, links where the swap or a lock writes, a full disk at the journal, a read-only
// folder at the lock. Nothing outside the swap's folder is touched or made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/rt/file_lock.h"
#include "platform/rt/file_swap.h"
#include "platform/rt/files.h"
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

// A journal entry: the four names, then what identifies the new file, the live file it replaces
// and that file's backup ("-": none): inode:size:modified seconds.nanoseconds.
std::string Entry(const std::string& names, const std::string& ids = "1:1:1.0\t2:2:2.0\t3:3:3.0") {
    return names + "\t" + ids + "\n";
}
const std::string kTaxiNames = "Taxi.nvx\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older";
const std::string kAirportNames = "Airport.nvx\tAirportnvx.old\tAirportnvx.new\tAirportnvx.older";
const std::string kTaxi = Entry(kTaxiNames);
const std::string kAirport = Entry(kAirportNames);
std::string Journal(const std::string& state, const std::string& entries) {
    return "NVX file swap journal\nstate " + state + "\n" + entries + "end\n";
}

// What a journal records of the file at path ("-" when there is none).
std::string IdOf(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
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
    // The entry of one file as the commit of a swap cut off after its renames wrote it: the new
    // file at its live name, the previous one kept as its backup, the earlier backup set aside.
    std::string CutOffEntry(const rt::SwapFile& f) const {
        return Entry(f.Live + "\t" + f.Backup + "\t" + f.Staging + "\t" + f.Older,
                     IdOf(Db() + "/" + f.Live) + "\t" + IdOf(Db() + "/" + f.Backup) + "\t" +
                         IdOf(Db() + "/" + f.Older));
    }
    // The journal of this swap cut off after its renames, as its commit wrote it.
    std::string CutOffJournal(const std::string& state = "back") const {
        std::string entries;
        for (const auto& f : Own())
            entries += CutOffEntry(f);
        return Journal(state, entries);
    }

    TempDir dir_;
};

// Only a journal that names the swap's own files, each once, is taken: every other one changes
// nothing, in the folder or outside it, and is told as damaged, naming the journal.
TEST_F(SwapFolder, AJournalThatIsNotTheSwapsOwnIsDamagedAndMovesNothing) {
    const std::string outside = Entry("Outside.nvx\tOutsidenvx.old\tOutsidenvx.new\tOutsidenvx.older");
    const struct Row {
        const char* name;
        std::string journal;
        const char* why = nullptr; // the reason given, where one row must fail for it alone
    } rows[] = {
        {"empty", ""},
        {"junk", "hello\r\n"},
        {"a cut line", "NVX file swap journal\nstate back\n" + kTaxi + "Airport.nvx\tAirpor"},
        {"no end", "NVX file swap journal\nstate back\n" + kTaxi},
        {"a wildcard as the staging name", Journal("back", Entry("Taxi.nvx\tTaxinvx.old\t*\tTaxinvx.older"))},
        {"*.old", Journal("back", Entry("Taxi.nvx\tTaxinvx.old\t*.old\tTaxinvx.older"))},
        {"Air?ort.nvx", Journal("back", Entry("Taxi.nvx\tTaxinvx.old\tAir?ort.nvx\tTaxinvx.older"))},
        {"a live name as the staging name",
         Journal("back", Entry("Taxi.nvx\tTaxinvx.old\tAirport.nvx\tTaxinvx.older"))},
        {"a name outside the swap's files", Journal("back", kTaxi + kAirport + outside)},
        {"..", Journal("back", Entry("Taxi.nvx\tTaxinvx.old\t../Victim.nvx\tTaxinvx.older"))},
        {"..\\", Journal("back", Entry("Taxi.nvx\tTaxinvx.old\t..\\Victim.nvx\tTaxinvx.older"))},
        {"/", Journal("back", Entry("Taxi.nvx\tTaxinvx.old\tsub/Victim.nvx\tTaxinvx.older"))},
        {"a forward journal reaching out",
         Journal("forward", Entry("Taxi.nvx\tTaxinvx.old\tTaxinvx.new\t../Victim.nvx") + kAirport)},
        {"a file named twice", Journal("back", kTaxi + kAirport + kTaxi)},
        // A commit names every file it swaps, and what each one is.
        {"no entries", Journal("back", "")},
        // With the true identities of the file it names: nothing else refuses it.
        {"a file not named", Journal("back", CutOffEntry(Own()[0])), "Airport.nvx is not named"},
        {"an entry of the earlier layout", Journal("back", kTaxiNames + "\t1\t1\n" + kAirport)},
        {"a backup without a live file",
         Journal("back", Entry(kTaxiNames, "1:1:1.0\t-\t3:3:3.0") + kAirport)},
        {"no new file", Journal("back", Entry(kTaxiNames, "-\t2:2:2.0\t3:3:3.0") + kAirport)},
        {"a signed number", Journal("back", Entry(kTaxiNames, "+1:1:1.0\t2:2:2.0\t3:3:3.0") + kAirport)},
        {"no time", Journal("back", Entry(kTaxiNames, "1:1\t2:2:2.0\t3:3:3.0") + kAirport)},
        {"nanoseconds past a second",
         Journal("back", Entry(kTaxiNames, "1:1:1.1000000000\t-\t-") + kAirport)},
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
            if (r.why) {
                EXPECT_EQ(std::string(e.what()),
                          "the journal " + Db() + "/" + kJournal + " is damaged (" + r.why + ")");
            }
        }
        EXPECT_EQ(Tree(dir_.path()), before);
    }

    // Nor is anything but a regular file at the journal's name: it is never opened (a FIFO would
    // hold the repair for good) and never followed.
    dir_.write("journal elsewhere", CutOffJournal());
    const struct Standing {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    } standing[] = {
        {"a link to a journal",
         [&](const std::string& p) { fs::create_symlink(dir_ / "journal elsewhere", p); },
         "a link stands at its name"},
        {"a dangling link", [&](const std::string& p) { fs::create_symlink(dir_ / "gone", p); },
         "a link stands at its name"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "a folder stands at its name"},
    };
    for (const Standing& r : standing) {
        SCOPED_TRACE(r.name);
        const std::string journal = Db() + "/" + kJournal;
        fs::remove(journal);
        r.make(journal);
        const auto before = Tree(dir_.path());
        rt::FileSwap swap = Swap();
        EXPECT_TRUE(swap.Pending());
        try {
            swap.Repair();
            ADD_FAILURE() << "the journal was taken";
        } catch (const rt::DamagedJournal& e) {
            EXPECT_EQ(std::string(e.what()), "the journal " + journal + " is damaged (" + r.why + ")");
        }
        EXPECT_EQ(Tree(dir_.path()), before);
        const rt::SwapResult refused = swap.Commit();
        EXPECT_EQ(refused.Failure, "a swap that was cut off is not repaired yet: " + journal);
        // Set aside as a damaged journal, itself: a link is renamed, not followed.
        EXPECT_EQ(swap.SetAsideJournal().Journal, std::string(kJournal) + ".damaged");
        EXPECT_FALSE(swap.Pending());
        fs::remove_all(Db() + "/" + kJournal + ".damaged");
    }
}

// A journal whose files are not the ones at its names (a folder restored or copied from
// elsewhere, a file written since) is damaged: its names alone move and delete nothing.
TEST_F(SwapFolder, AJournalThatDoesNotMatchTheFilesMovesNothing) {
    const struct Row {
        const char* name;
        std::function<void(const TempDir&)> change; // after the journal was written
        const char* file;                           // the first file found not to match
    } rows[] = {
        // With the times of the files it was copied from, as a copy that keeps them has: the
        // inodes freed may well be given again, in the same order.
        {"the folder restored from a copy",
         [](const TempDir& d) {
             for (const auto& e : fs::directory_iterator(d / "db"))
                 if (e.is_regular_file() && e.path().filename() != kJournal) {
                     const std::string bytes = ReadFile(e.path().string());
                     const auto copied = fs::last_write_time(e.path()) - std::chrono::hours(24);
                     fs::remove(e.path());
                     d.write("db/" + e.path().filename().string(), bytes);
                     fs::last_write_time(e.path(), copied);
                 }
         },
         "Taxi.nvx"},
        {"one live file copied over",
         [](const TempDir& d) {
             fs::copy_file(d / "db/Airport.nvx", d / "copy");
             fs::rename(d / "copy", d / "db/Airport.nvx");
         },
         "Airport.nvx"},
        {"a backup written since",
         [](const TempDir& d) { std::ofstream(d / "db/Taxinvx.old", std::ios::app) << "+"; }, "Taxi.nvx"},
        {"an earlier backup gone", [](const TempDir& d) { fs::remove(d / "db/Taxinvx.older"); }, "Taxi.nvx"},
        {"a new file beside the placed one", [](const TempDir& d) { d.write("db/Airportnvx.new", "x"); },
         "Airport.nvx"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(Db());
        SetUp();
        dir_.write("db/" + std::string(kJournal), CutOffJournal());
        r.change(dir_);
        const auto before = Tree(dir_.path());
        try {
            Swap().Repair();
            ADD_FAILURE() << "the journal was taken";
        } catch (const rt::DamagedJournal& e) {
            EXPECT_EQ(std::string(e.what()), "the journal " + Db() + "/" + kJournal +
                                                 " is damaged (it does not match the files of " + r.file +
                                                 ")");
        }
        EXPECT_EQ(Tree(dir_.path()), before);
    }
}

// One file of the swap under two spellings (copied from a system that tells them apart): a commit
// refuses before it changes anything, naming both; a repair moves neither.
TEST_F(SwapFolder, TwoSpellingsOfOneNameAreRefusedBeforeAnyChange) {
    fs::remove_all(Db());
    for (const auto& f : Own()) {
        dir_.write("db/" + f.Live, "old " + f.Live);
        dir_.write("db/" + f.Backup, "older " + f.Live);
        dir_.write("db/" + f.Staging, "new " + f.Live);
    }
    const struct {
        std::string name, first, second; // first: laid out above when empty
    } rows[] = {
        {"Airport.nvx", "", "AIRPORT.NVX"},
        {"Airportnvx.old", "", "airportnvx.old"},
        {"Taxinvx.new", "", "TAXINVX.NEW"},
        {"Taxinvx.older", "Taxinvx.older", "TAXINVX.OLDER"},
        {std::string(kJournal) + ".tmp", std::string(kJournal) + ".tmp", "nvxdbmgr_commit.jnl.TMP"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.second);
        if (!r.first.empty()) dir_.write("db/" + r.first, "the first");
        dir_.write("db/" + r.second, "another system's");
        const auto before = Tree(dir_.path());
        const rt::SwapResult refused = Swap().Commit();
        EXPECT_FALSE(refused.Done);
        const auto [low, high] = std::minmax(r.second, r.name); // in byte order
        EXPECT_EQ(refused.Failure, "more than one file answers to the name " + r.name +
                                       " in different case: " + Db() + "/" + low + " and " + Db() + "/" +
                                       high + "; keep only one of them");
        EXPECT_EQ(refused.NotPutBack, "");
        EXPECT_EQ(Tree(dir_.path()), before);
        fs::remove(Db() + "/" + r.second);
        if (!r.first.empty()) fs::remove(Db() + "/" + r.first);
    }
    ASSERT_TRUE(Swap().Commit().Done);
    // A repair cannot tell which of the two its journal means: a stray copy under another
    // spelling, or the swap's files under another spelling (as a copy from Windows has them) with
    // a stray copy under the program's, which no identity matches: the two spellings are told.
    dir_.write("db/" + std::string(kJournal), CutOffJournal());
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> respelled; // renames that keep the files
        std::string stray;
    } layouts[] = {
        {"a stray copy under another spelling", {}, "TAXI.NVX"},
        {"the swap's files under another spelling, a stray copy under the program's",
         {{"Taxi.nvx", "TAXI.NVX"}, {"Taxinvx.old", "TAXINVX.OLD"}},
         "Taxi.nvx"},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        for (const auto& [from, to] : l.respelled)
            fs::rename(Db() + "/" + from, Db() + "/" + to);
        dir_.write("db/" + l.stray, "another system's");
        const auto cutOff = Tree(dir_.path());
        try {
            Swap().Repair();
            ADD_FAILURE() << "repaired";
        } catch (const rt::TwoSpellings& e) {
            EXPECT_EQ(std::string(e.what()),
                      "more than one file answers to the name Taxi.nvx in different case: " + Db() +
                          "/TAXI.NVX and " + Db() + "/Taxi.nvx; keep only one of them");
        } catch (const rt::Error& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(Tree(dir_.path()), cutOff) << "nothing moved";
        fs::remove(Db() + "/" + l.stray);
        for (const auto& [from, to] : l.respelled)
            fs::rename(Db() + "/" + to, Db() + "/" + from);
    }
    EXPECT_EQ(Swap().Repair(), rt::SwapRepair::PutBack);
    EXPECT_EQ(dir_.read("db/Taxi.nvx"), "old Taxi.nvx");
    EXPECT_EQ(dir_.read("db/Airport.nvx"), "old Airport.nvx");
}

// A repair that cannot put a file back (a folder stands at its staging name) says which, and
// keeps the journal and the backups, so that a later one, the obstacle gone, finishes the job.
TEST_F(SwapFolder, ARepairThatCannotPutAFileBackKeepsItsJournal) {
    const std::string journal = CutOffJournal();
    dir_.write("db/" + std::string(kJournal), journal);
    fs::create_directory(Db() + "/Taxinvx.new");
    rt::FileSwap swap = Swap();
    try {
        swap.Repair();
        ADD_FAILURE() << "repaired";
    } catch (const rt::DamagedJournal& e) {
        ADD_FAILURE() << e.what();
    } catch (const rt::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the new Taxi.nvx could not be removed (" + Db() + "/Taxinvx.new is a folder, not a file)");
    }
    EXPECT_TRUE(swap.Pending());
    EXPECT_EQ(dir_.read("db/" + std::string(kJournal)), journal);
    EXPECT_EQ(dir_.read("db/Taxi.nvx"), "Taxi.nvx") << "the new file stays";
    EXPECT_EQ(dir_.read("db/Taxinvx.old"), "Taxinvx.old") << "the backup untouched";
    EXPECT_EQ(dir_.read("db/Taxinvx.older"), "Taxinvx.older");

    fs::remove(Db() + "/Taxinvx.new");
    EXPECT_EQ(swap.Repair(), rt::SwapRepair::PutBack);
    EXPECT_FALSE(swap.Pending());
    for (const auto& f : Own()) {
        EXPECT_EQ(dir_.read("db/" + f.Live), f.Backup) << "the previous file back";
        EXPECT_EQ(dir_.read("db/" + f.Backup), f.Older) << "its backup back";
        EXPECT_FALSE(fs::exists(Db() + "/" + f.Staging));
        EXPECT_FALSE(fs::exists(Db() + "/" + f.Older));
    }
}

// The swap's own names in another case are its own; a first swap put back is told apart from one
// that had files to put back; the journal's temporary file goes with the journal.
TEST_F(SwapFolder, RepairTakesItsOwnNamesInAnyCaseAndRemovesTheTemporaryJournal) {
    const std::string db = Db() + "/";
    const struct Row {
        const char* name;
        std::function<std::string()> journal; // of the files as they were laid out
        rt::SwapRepair done;
        std::vector<std::string> left; // the database folder after
    } rows[] = {
        {"cut off before its forward mark",
         [&] {
             return Journal("back", Entry("TAXI.NVX\ttaxinvx.old\tTaxiNvx.New\tTAXINVX.OLDER",
                                          IdOf(db + "Taxi.nvx") + "\t" + IdOf(db + "Taxinvx.old") + "\t" +
                                              IdOf(db + "Taxinvx.older")) +
                                        Entry(kAirportNames, IdOf(db + "Airport.nvx") + "\t" +
                                                                 IdOf(db + "Airportnvx.old") + "\t" +
                                                                 IdOf(db + "Airportnvx.older")));
         },
         rt::SwapRepair::PutBack,
         {"Airport.nvx", "Airportnvx.old", "Taxi.nvx", "Taxinvx.old", "sub"}},
        {"a first swap: nothing to put back, a lone backup stays",
         [&] {
             return Journal("back", Entry(kTaxiNames, IdOf(db + "Taxi.nvx") + "\t-\t-") +
                                        Entry(kAirportNames, IdOf(db + "Airport.nvx") + "\t-\t-"));
         },
         rt::SwapRepair::TakenAway,
         {"Airportnvx.old", "Airportnvx.older", "Taxinvx.old", "Taxinvx.older", "sub"}},
        {"cut off after its forward mark",
         [&] { return CutOffJournal("forward"); },
         rt::SwapRepair::Completed,
         {"Airport.nvx", "Airportnvx.old", "Taxi.nvx", "Taxinvx.old", "sub"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(Db());
        SetUp();
        // Cut off while the forward mark was written: the mark's temporary file stands.
        dir_.write("db/" + std::string(kJournal), r.journal());
        dir_.write("db/" + std::string(kJournal) + ".tmp", CutOffJournal("forward"));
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

    // CreateOwnFileAnew removes a link at the name, in any case, and makes a file of its own.
    fs::create_symlink(dir_ / "made through the link", Db() + "/STAGING.NEW");
    const int fd = rt::CreateOwnFileAnew(Db() + "/Staging.new");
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
