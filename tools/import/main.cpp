// nvx-import --sim SIMFOLDER
// Rebuilds the airport database of the simulator in SIMFOLDER for the program folder (NVX_HOME,
// else this program's folder), as the database manager's Update Airports button does: FS2004
// into database\FS09\, FSX (fsx.exe in the folder) into database\FS10\. Prints the import log's
// path; the exit codes are in kHelp.
#include <algorithm>
#include <cstdio>
#include <string>

#include "dbmanager/import_run.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitAbandonedFiles = 3;

constexpr const char* kHelp =
    "usage: nvx-import --sim SIMFOLDER\n"
    "Rebuilds the airport database of the simulator in SIMFOLDER, as the database manager's\n"
    "Update Airports button does.\n"
    "Exit codes:\n"
    "  0  completed\n"
    "  1  failed or cancelled: the previous database files are kept\n"
    "  2  bad usage\n"
    "  3  completed, but damaged scenery files were abandoned (named in the import log)\n";

int Usage() {
    std::fputs(kHelp, stderr);
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kHelp, stdout);
        return kExitCompleted;
    }
    if (argc != 3 || std::string(argv[1]) != "--sim") return Usage();
    std::string sim = rt::ResolvePath(argv[2]);
    while (sim.size() > 1 && sim.back() == '/')
        sim.pop_back();
    if (!rt::FolderExists(sim)) {
        std::fprintf(stderr, "nvx-import: no such folder: %s\n", argv[2]);
        return kExitFailed;
    }
    // The folder check of the window: scenery.cfg makes a simulator folder, fsx.exe an FSX one.
    if (!rt::FileExists(sim + "/scenery.cfg")) {
        std::fprintf(stderr, "nvx-import: not a simulator folder (no scenery.cfg): %s\n", sim.c_str());
        return kExitFailed;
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
        return kExitFailed;
    }
    // Entries folded into a merged one ("#" idents) are not in Airport.nvx.
    const auto& airports = run.State().BuilderAirports;
    const long written = std::count_if(airports.begin(), airports.end(), [](const dbm::BuilderAirport& a) {
        return a.Rec.Ident.bytes[0] != '#';
    });
    std::printf("Finished! %ld airports into %s\n", written,
                rt::ResolvePath(folders.ProgramFolder + folders.DatabaseFolder).c_str());
    if (result.AbandonedFiles > 0) {
        std::fprintf(stderr, "nvx-import: %d damaged scenery file%s abandoned; see the log: %s\n",
                     result.AbandonedFiles, result.AbandonedFiles == 1 ? " was" : "s were",
                     rt::ResolvePath(run.ImportLogPath()).c_str());
        return kExitAbandonedFiles;
    }
    return kExitCompleted;
}
