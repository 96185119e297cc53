// Fuzz target of the commit journal that a cut-off import leaves in its database folder: any bytes
// in its place are repaired or refused with an error, without a crash, and nothing outside the
// database folder is moved or made.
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

} // namespace

std::vector<std::string> NvxFuzzSeeds() {
    const std::string taxi = "Taxi.nvx\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older\t1\t1\n";
    const std::string airport = "Airport.nvx\tAirportnvx.old\tAirportnvx.new\tAirportnvx.older\t1\t0\n";
    return {
        "NVX file swap journal\nstate back\n" + taxi + airport + "end\n",
        "NVX file swap journal\nstate forward\n" + taxi + airport + "end\n",
        "NVX file swap journal\nstate back\n..\\Outside.nvx\tx\ty\tz\t1\t1\nend\n",
        "NVX file swap journal\nstate back\n*\tTaxinvx.old\tTaxinvx.new\tTaxinvx.older\t1\t1\nend\n",
        "NVX file swap journal\nstate back\n" + taxi,
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path db = fs::path(ProgramFolder()) / "db";
    LayOutDatabase(db);
    static const std::vector<std::string> outside = Outside();
    testsupport::PutFuzzFile(db.string(), kJournal,
                             std::string_view(reinterpret_cast<const char*>(data), size));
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
