// nvx-import --sim SIMFOLDER
// Rebuilds the airport database of the simulator in SIMFOLDER for the program folder (NVX_HOME,
// else this program's folder), as the database manager's Update Airports button does: FS2004
// into database\FS09\, FSX (fsx.exe in the folder) into database\FS10\. Prints the import log's
// path; exits 0 when the run completed, 1 with the reason when it did not, 2 on bad usage.
#include <algorithm>
#include <cstdio>
#include <string>

#include "dbmanager/import_run.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: nvx-import --sim SIMFOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--sim") return Usage();
    std::string sim = rt::ResolvePath(argv[2]);
    while (sim.size() > 1 && sim.back() == '/')
        sim.pop_back();
    if (!rt::FolderExists(sim)) {
        std::fprintf(stderr, "nvx-import: no such folder: %s\n", argv[2]);
        return 1;
    }
    // The folder check of the window: scenery.cfg makes a simulator folder, fsx.exe an FSX one.
    if (!rt::FileExists(sim + "/scenery.cfg")) {
        std::fprintf(stderr, "nvx-import: not a simulator folder (no scenery.cfg): %s\n", sim.c_str());
        return 1;
    }
    const bool fsx = rt::FileExists(sim + "/fsx.exe");

    dbm::ImportFolders folders;
    folders.ProgramFolder = rt::AppPath();
    folders.SimFolder = sim + "/";
    folders.DatabaseFolder = fsx ? "\\database\\FS10\\" : "\\database\\FS09\\";
    folders.DefaultSceneryMarker = rt::UCase(folders.SimFolder + "Scenery");

    dbm::ImportRun run;
    const dbm::ImportResult result = run.Run(folders);
    std::printf("%s\n", rt::ResolvePath(run.ImportLogPath()).c_str());
    if (result.Outcome != dbm::ImportOutcome::Completed) {
        std::fprintf(stderr, "nvx-import: import failed: %s\n",
                     result.Reason.empty() ? "cancelled" : result.Reason.c_str());
        return 1;
    }
    // Entries folded into a merged one ("#" idents) are not in Airport.nvx.
    const auto& airports = run.State().BuilderAirports;
    const long written = std::count_if(airports.begin(), airports.end(), [](const dbm::BuilderAirport& a) {
        return a.Rec.Ident.bytes[0] != '#';
    });
    std::printf("Finished! %ld airports into %s\n", written,
                rt::ResolvePath(folders.ProgramFolder + folders.DatabaseFolder).c_str());
    return 0;
}
