// Fuzz target of the commit journal that a cut-off import leaves in its database folder: any bytes
// in its place are repaired or refused with an error, without a crash, and nothing outside the
// database folder is moved or made.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/file_swap.h"
#include "tests/support/fuzz_program_folder.h"
#include "tests/support/fuzz_seeds.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournal = "NVXDBMGR_Commit.jnl";

const std::string& ProgramFolder() {
    static const std::string folder = [] {
        const std::string f = testsupport::MakeFuzzProgramFolder("journal", {});
        testsupport::PutFuzzFile(f, "Outside.nvx", "outside");
        return f;
    }();
    return folder;
}

// A commit cut off between its renames: some names of each role present.
void LayOutDatabase(const fs::path& db) {
    std::error_code ec;
    fs::remove_all(db, ec);
    fs::create_directories(db);
    for (const char* name : {"Taxinvx.new", "Taxinvx.old", "Taxinvx.older", "Airport.nvx", "Airportnvx.new"})
        testsupport::PutFuzzFile(db.string(), name, name);
}

std::vector<std::string> Outside() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(ProgramFolder()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A journal records the inode, size and time of each file it moves, which differ on every run:
// "{name}" in the input stands for those of the file laid out at that name ("-" when none is), so that
// mutations of a matching journal reach the renames and deletes of a repair.
std::string WithIds(std::string text, const fs::path& db) {
    for (size_t open; (open = text.find('{')) != std::string::npos;) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const fs::path file = db / text.substr(open + 1, close - open - 1);
        struct stat st;
        const std::string id = file.parent_path() == db && ::lstat(file.c_str(), &st) == 0
                                   ? std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
                                         std::to_string(st.st_mtim.tv_sec) + "." +
                                         std::to_string(st.st_mtim.tv_nsec)
                                   : std::string("-");
        text.replace(open, close - open + 1, id);
    }
    return text;
}

} // namespace

std::vector<std::string> NvxFuzzSeeds() {
    // As laid out: Taxi.nvx kept as its backup, its earlier backup aside; Airport.nvx untouched.
    const std::string taxi =
        "Taxi.nvx\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older\t{Taxinvx.new}\t{Taxinvx.old}\t{"
        "Taxinvx.older}\n";
    const std::string airport =
        "Airport.nvx\tAirportnvx.old\tAirportnvx.new\tAirportnvx.older\t{Airportnvx.new}\t{Airport.nvx}\t-\n";
    return {
        "NVX file swap journal\nstate back\n" + taxi + airport + "end\n",
        "NVX file swap journal\nstate forward\n" + taxi + airport + "end\n",
        "NVX file swap journal\nstate back\n" + airport + taxi + "end\n",
        "NVX file swap journal\nstate back\n..\\Outside.nvx\tx\ty\tz\t1:1:1.0\t-\t-\nend\n",
        "NVX file swap journal\nstate "
        "back\n*\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older\t1:2:3.4\t5:6:7.8\t9:10:11.12\nend\n",
        "NVX file swap journal\nstate back\n" + taxi,
        "NVX file swap journal\nstate back\nend\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path db = fs::path(ProgramFolder()) / "db";
    LayOutDatabase(db);
    static const std::vector<std::string> outside = Outside();
    testsupport::PutFuzzFile(db.string(), kJournal,
                             WithIds(std::string(reinterpret_cast<const char*>(data), size), db));
    try {
        rt::FileSwap(db.string(), kJournal,
                     {{"Taxi.nvx", "Taxinvx.old", "Taxinvx.new", "Taxinvx.older"},
                      {"Airport.nvx", "Airportnvx.old", "Airportnvx.new", "Airportnvx.older"}})
            .Repair();
    } catch (const std::exception&) {
        // Refused: the journal stays for its owner to look at.
    }
    if (Outside() != outside) std::abort();
    if (!fs::is_regular_file(fs::path(ProgramFolder()) / "Outside.nvx")) std::abort();
    return 0;
}
