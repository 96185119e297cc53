// nvx-import --sim SIMFOLDER
// Rebuilds the airport database of the simulator in SIMFOLDER for the program folder (NVX_HOME,
// else this program's folder), as the database manager's Update Airports button does: FS2004
// into database\FS09\, FSX (fsx.exe in the folder) into database\FS10\. Prints the import log's
// path; the exit codes are in kHelp.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dbmanager/import_run.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/program_start.h"
#include "platform/rt/text.h"
#include "tools/cli/file_stamp.h"
#include "tools/cli/tool_cli.h"

namespace {

constexpr const char* kProgram = "nvx-import";

constexpr int kExitCompleted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitAbandonedFiles = 3;
constexpr int kExitReportLost = 4;

constexpr const char* kHelp =
    "usage: nvx-import --sim SIMFOLDER\n"
    "Rebuilds the airport database of the simulator in SIMFOLDER, as the database manager's\n"
    "Update Airports button does, without a window.\n"
    "\n"
    "Options:\n"
    "  --sim SIMFOLDER  the simulator folder, the one that holds scenery.cfg; with fsx.exe in it,\n"
    "                   an FSX folder, else an FS2004 one\n"
    "  -h, --help       show this help and exit\n"
    "\n"
    "Reads:\n"
    "  NVX_HOME         the program folder; when it is not set, the folder that holds nvx-import\n"
    "  SIMFOLDER/scenery.cfg and the compiled scenery files (*.bgl) of its active areas\n"
    "\n"
    "Writes, in the program folder:\n"
    "  database/FS09/ (FS2004) or database/FS10/ (FSX): Airport.nvx, Ils.nvx, Taxi.nvx, Poly.nvx,\n"
    "    Marker.nvx, Region.nvx, Country.nvx, State.nvx and City.nvx; the previous files are kept\n"
    "    as Airportnvx.old and the like; a link, FIFO or socket at a database file's name is\n"
    "    set aside as its backup in the same way, and said on standard error\n"
    "  NVXDBMGR_Airport.LOG  the import log, made anew by every run (whatever stands at its\n"
    "                        name, a link included, is removed first)\n"
    "  NVXDBMGR_Import.lock and NVX_Database.lock  its locks (never reached through a link;\n"
    "                        anything but a file at their names is refused)\n"
    "The new files are written anew as Airportnvx.new and the like (whatever stands at those\n"
    "names, a link included, is removed first), and move in all together once no\n"
    "nvx or nvx-dbinfo is reading the database: the run waits for them up to 120 seconds, saying\n"
    "so on standard error. An import cut off while its files moved in (killed, a power cut) is\n"
    "put back whole, or completed, by the next import, nvx or nvx-dbinfo before anything else;\n"
    "new files left by one killed before they moved in are removed by the next of them.\n"
    "A damaged journal of such an import (database/FS09/NVXDBMGR_Commit.jnl) is set aside as\n"
    "NVXDBMGR_Commit.jnl.damaged once this import has built a whole new database, which then\n"
    "takes the place of the files as they stand; when only some of the nine stand while every\n"
    "backup does (new files of the import cut off), they are set aside beside the journal\n"
    "(Taxi.nvx.damaged and the like) and the backups stay the whole previous database.\n"
    "Deletes: the database files of the older layout directly in database/ (Airport.nvx,\n"
    "Airportnvx.old and the like, in any spelling), each named in the import log.\n"
    "SIGINT, SIGTERM and SIGHUP delete the new files and end the import with the signal: the\n"
    "database stays as it was. Once the new files are all in place (the journal's forward\n"
    "mark), a signal no longer stops it: the import completes, says so on standard error and\n"
    "exits as it would without the signal. A signal ignored when it started (nohup) stays\n"
    "ignored.\n"
    "On standard output: the import log's path (when it was written whole; else standard error\n"
    "says why not), then \"Finished! N airports into FOLDER\".\n"
    "Messages go to standard error.\n"
    "\n"
    "Exit codes:\n"
    "  0  completed\n"
    "  1  failed or cancelled (the previous database files are kept, unless the message names\n"
    "     those that could not be put back; also when nvx or nvx-dbinfo still read the database\n"
    "     after the wait), another import into the same program folder is running (nothing is\n"
    "     changed), the program folder or SIMFOLDER is missing, or the help could not be written\n"
    "     (the messages say which)\n"
    "  2  bad usage\n"
    "  3  completed, but damaged scenery files were abandoned (named in the import log)\n"
    "  4  completed, the new database in place, but the report on standard output could not be\n"
    "     written: standard error says so, with what the report held (and the abandoned scenery\n"
    "     files, if any)\n"
    "Ended by SIGINT, SIGTERM or SIGHUP before its new files were all in place, it has no exit\n"
    "code of its own: the shell reports the signal (130, 143, 129) and the database is as it was.\n";

// For tests: NVX_IMPORT_TEST_STOP_AT names a step (a step of the commit, "write the log's last
// lines", "close the log", "print the result", "end") before which the program stops itself
// (SIGSTOP), so that a test can send it a signal there and let it go on.
void StopAt(const std::string& step) {
    static const char* const at = std::getenv("NVX_IMPORT_TEST_STOP_AT");
    if (at && step == at) ::raise(SIGSTOP);
}

// Only the wait is told: the run's other status texts are for the window.
struct TerminalUi : dbm::ImportUi {
    void Waiting(std::string_view why) override {
        std::fprintf(stderr, "%s: %.*s\n", kProgram, static_cast<int>(why.size()), why.data());
    }
};

} // namespace

int main(int argc, char** argv) {
    rt::StartProgram();
    if (nvx::cli::HelpAsked(argc, argv)) return nvx::cli::PrintHelp(kProgram, kHelp);
    const char* simArg = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sim") {
            if (simArg) return nvx::cli::BadUsage(kProgram, "option '--sim' given twice");
            if (i + 1 >= argc)
                return nvx::cli::BadUsage(kProgram, "option '--sim' needs a value (SIMFOLDER)");
            simArg = argv[++i];
            if (!*simArg) return nvx::cli::BadUsage(kProgram, "option '--sim' needs a value (SIMFOLDER)");
        } else {
            return nvx::cli::UnexpectedArgument(kProgram, arg);
        }
    }
    if (!simArg) return nvx::cli::BadUsage(kProgram, "missing --sim SIMFOLDER");

    const std::string program = rt::AppPath();
    if (!nvx::cli::ProgramFolderReady(kProgram, program)) return kExitFailed;
    std::string sim = rt::ResolvePath(simArg);
    while (sim.size() > 1 && sim.back() == '/')
        sim.pop_back();
    if (!rt::FolderExists(sim)) {
        std::fprintf(stderr, "%s: no such folder: %s\n", kProgram, simArg);
        return kExitFailed;
    }
    // The folder check of the window: scenery.cfg makes a simulator folder, fsx.exe an FSX one.
    if (!rt::FileExists(sim + "/scenery.cfg")) {
        std::fprintf(stderr, "%s: not a simulator folder (no scenery.cfg): %s\n", kProgram, sim.c_str());
        return kExitFailed;
    }
    const bool fsx = rt::FileExists(sim + "/fsx.exe");

    dbm::ImportFolders folders;
    folders.ProgramFolder = program;
    folders.SimFolder = sim + "/";
    folders.DatabaseFolder = fsx ? "\\database\\FS10\\" : "\\database\\FS09\\";
    folders.DefaultSceneryMarker = rt::UCase(folders.SimFolder + "Scenery");

    TerminalUi ui;
    dbm::ImportRun run(&ui);
    if (std::getenv("NVX_IMPORT_TEST_STOP_AT")) run.BeforeCommitStep = run.BeforeLastStep = StopAt;
    dbm::ImportRun::StopOnSignals();
    const nvx::cli::FileStamp logBefore(rt::ResolvePath(program + "\\" + std::string(dbm::kImportLogName)));
    const dbm::ImportResult result = run.Run(folders);
    if (result.Outcome == dbm::ImportOutcome::Busy) {
        std::fprintf(stderr, "%s: %s; nothing was changed\n", kProgram, result.Reason.c_str());
        return kExitFailed;
    }
    if (!result.Repaired.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, result.Repaired.c_str());
    for (const std::string& note : result.Notes)
        std::fprintf(stderr, "%s: %s\n", kProgram, note.c_str());
    // From a completed run on, a stop signal is held until the program ends: what is left is told.
    StopAt("print the result");
    // The log is named only when this run wrote it whole; a run that stopped before it says
    // nothing of it.
    const std::string log =
        run.ImportLogPath().empty() ? std::string() : rt::ResolvePath(run.ImportLogPath());
    const bool logWritten = !log.empty() && logBefore.WrittenAs(log) && result.LogNotWhole.empty();
    if (logWritten)
        std::printf("%s\n", log.c_str());
    else if (!log.empty() && !result.LogNotWhole.empty())
        std::fprintf(stderr, "%s: %s\n", kProgram, dbm::LogNotWholeNote(log, result.LogNotWhole).c_str());
    else if (!log.empty())
        std::fprintf(stderr, "%s: the import log could not be written: %s\n", kProgram, log.c_str());
    if (result.Outcome != dbm::ImportOutcome::Completed) {
        std::fprintf(stderr, "%s: import failed: %s\n", kProgram,
                     result.Reason.empty() ? "cancelled" : result.Reason.c_str());
        return kExitFailed;
    }
    // Entries folded into a merged one ("#" idents) are not in Airport.nvx.
    const auto& airports = run.State().BuilderAirports;
    const long written = std::count_if(airports.begin(), airports.end(), [](const dbm::BuilderAirport& a) {
        return a.Rec.Ident.bytes[0] != '#';
    });
    const std::string report = "Finished! " + std::to_string(written) + " airports into " +
                               rt::ResolvePath(folders.ProgramFolder + folders.DatabaseFolder);
    std::printf("%s\n", report.c_str());
    const bool outputWritten = nvx::cli::OutputWritten(kProgram);
    // The import stands whatever became of its report: the exit code and the message say so.
    if (!outputWritten)
        std::fprintf(stderr,
                     "%s: the import was completed and the new database is in place; only its report could "
                     "not be written: %s%s%s\n",
                     kProgram, report.c_str(), logWritten ? "; the import log is " : "",
                     logWritten ? log.c_str() : "");
    if (result.AbandonedFiles > 0)
        std::fprintf(stderr, "%s: %d damaged scenery file%s abandoned; see the log%s%s\n", kProgram,
                     result.AbandonedFiles, result.AbandonedFiles == 1 ? " was" : "s were",
                     logWritten ? ": " : "", logWritten ? log.c_str() : " (not written whole)");
    StopAt("end");
    // Last, so that a signal up to here is told; one after it ends nothing either.
    const int late = result.StopSignal != 0 ? result.StopSignal : dbm::ImportRun::TakeLateStopSignal();
    if (late != 0) std::fprintf(stderr, "%s: %s\n", kProgram, dbm::LateSignalNote(late).c_str());
    if (!outputWritten) return kExitReportLost;
    return result.AbandonedFiles > 0 ? kExitAbandonedFiles : kExitCompleted;
}
