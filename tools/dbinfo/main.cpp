// nvx-dbinfo: loads the database of the program folder (NVX_HOME, else this program's folder)
// through the program's own loader, without a window, and prints each table's last index and the
// lines of the start-up log. The log file NVX_Info.LOG is nvx's: an nvx may be running and have
// added to it since its start (the failed downloads), so the tool never writes nor deletes it.
// Like nvx, it waits for an import that is putting its new files in place. The exit codes are in
// kHelp.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "core/startup_log.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/program_start.h"
#include "platform/rt/text.h"
#include "tools/cli/tool_cli.h"

namespace {

constexpr const char* kProgram = "nvx-dbinfo";

constexpr int kExitLoaded = 0;
constexpr int kExitFailed = 1;
constexpr int kExitInconsistent = 3;

constexpr const char* kHelp =
    "usage: nvx-dbinfo [--wait SECONDS] [-h | --help]\n"
    "Loads the database of the program folder as nvx does at start-up, without a window, and\n"
    "prints on standard output the last index of each table (the index of its last entry counted\n"
    "from 0; -1 when it holds none), then the lines nvx writes into its start-up log: one per\n"
    "database file with its size, what was repaired first, and the damage passed over. A load\n"
    "that fails prints those lines alone, up to the file it stopped at. The start-up log itself\n"
    "(NVX_Info.LOG) is left as it is, never written nor deleted: it is nvx's, which may be running\n"
    "and holds what it met since its start.\n"
    "While an import (nvx-import or the database manager) puts its new airport database in place,\n"
    "nvx-dbinfo waits for it, saying so on standard error, and then loads the new database whole;\n"
    "when the import has not finished after SECONDS, it says so in one line and exits 1, having\n"
    "loaded nothing. An import that was cut off while its files moved in (killed, a power cut)\n"
    "is first put back, or completed, and a line on standard error says which. When the journal\n"
    "of such an import (NVXDBMGR_Commit.jnl in the database folder) is damaged, is not a regular\n"
    "file, or does not match the files it names (a program folder restored or copied from\n"
    "elsewhere), nvx-dbinfo names it and exits 1, having loaded and changed nothing: an import\n"
    "(nvx-import or the database manager) builds a whole new database and sets the journal aside.\n"
    "One of the database's files under two spellings (Airport.nvx and AIRPORT.NVX, copied from a\n"
    "system that tells them apart) is refused in the same way, naming both: keep only one.\n"
    "\n"
    "Options:\n"
    "  --wait SECONDS  how long to wait for an import to put its files in place (default 60;\n"
    "                  0: refuse at once)\n"
    "  -h, --help      show this help and exit\n"
    "\n"
    "Reads:\n"
    "  NVX_HOME    the program folder; when it is not set, the folder that holds nvx-dbinfo (as\n"
    "              for nvx and nvx-import)\n"
    "  in the program folder: nvx.ini and nvxdbmanager.ini, the airport database in\n"
    "  database/FS09/ or database/FS10/ (as nvx.ini chooses) and the data files in database/\n"
    "  and map/, magvar09.swf or magvar10.swf\n"
    "\n"
    "Writes, in the program folder, as nvx does at start-up:\n"
    "  the folders database/FS09/ and database/FS10/ when missing, and an empty file in place of\n"
    "  each database file it finds missing (never one that an import is moving in)\n"
    "  NVX_Database.lock  the lock an import waits on while the database is read\n"
    "  None of these is ever written through a link or waited on: a link, a FIFO, a socket or a\n"
    "  folder at the lock's or a database file's name is refused and named; the file's line of\n"
    "  the start-up log says \"not read\" in place of its size.\n"
    "Deletes, when no import is running: the new database files (*nvx.new) that an import\n"
    "killed before its commit left behind, and the journal's temporary file\n"
    "(NVXDBMGR_Commit.jnl.tmp) of one killed while it wrote its journal, saying so on standard\n"
    "error and among the start-up log's lines; when they cannot be deleted, it says why there\n"
    "instead.\n"
    "Messages go to standard error.\n"
    "\n"
    "Exit codes:\n"
    "  0  loaded\n"
    "  1  the load failed (the reason is printed), an import was still putting its files in\n"
    "     place after the wait, one cut off could not be repaired or left a damaged journal, or\n"
    "     the database lock could not be taken (nothing was loaded), the program folder does\n"
    "     not exist, or the output could not be written\n"
    "  2  bad usage\n"
    "  3  loaded, but damaged records or an unreadable file were passed over (named on standard\n"
    "     error and among the start-up log's lines)\n";

// Tells the wait and the repair on the terminal.
struct TerminalProgress : nvx::SilentProgress {
    void waitingForImport(const std::string& dbFolder) override {
        std::fprintf(stderr,
                     "%s: waiting up to %ld seconds for the import into %s to put its new files in place\n",
                     kProgram, static_cast<long>(nvx::DatabaseWaitSeconds), dbFolder.c_str());
    }
    void repairedDatabase(const std::string& what) override {
        std::fprintf(stderr, "%s: %s\n", kProgram, what.c_str());
    }
};

// Settings problems are told on the terminal, not in a window.
class TerminalMessages : public gui::MessageBoxService {
  public:
    int Show(std::string_view text, int style, std::string_view) override {
        std::fprintf(stderr, "%s: %s\n", kProgram, Printable(text).c_str());
        return gui::DefaultAnswer(style);
    }
    static std::string Printable(std::string_view text) {
        std::string s(text);
        for (char& c : s)
            if (c == '\r') c = '\n';
        return s;
    }
};

// The loader's own message speaks to a window user; the tool says which file and where its log is.
struct RecordingFailure : nvx::LoadFailure {
    void missingFile(const std::string&) override {}
};

// What the load stopped at, from the required file whose start-up log entry has the length 0:
// the airport database (entries 1 to 5) or an installed data file. The taxiway, apron, marker,
// online, MSA and user waypoint files may be empty.
std::string WhatIsMissing() {
    for (const auto& [first, last] : {std::pair{1, 5}, std::pair{9, 15}, std::pair{22, 26}})
        for (int entry = first; entry <= last; ++entry) {
            const std::string& line = InfoLogLines[entry];
            const size_t at = line.rfind(" > ");
            if (at == std::string::npos || rt::Trim(line.substr(at + 3)) != "0") continue;
            return "missing or empty: " + line.substr(0, at) +
                   (entry <= 5 ? "; run the database manager (or nvx-import) first"
                               : "; it is installed with the program");
        }
    return "a required database file is missing or empty; run the database manager (or nvx-import) first";
}

void Line(const char* table, const char* lastIndex, long long value) {
    std::printf("%-18s %-18s %lld\n", table, lastIndex, value);
}

void PrintProblems() {
    for (const std::string& line : InfoLogProblems)
        std::fprintf(stderr, "  %s\n", line.c_str());
}

// The lines the load left for the start-up log, as nvx writes them, below a heading: each file the
// load reached with its size, then the repairs and the damage. nvx's header (its version and the
// time of the run) and the empty entries of files not reached are left out.
void PrintStartupLogLines() {
    std::vector<std::string> lines;
    for (int entry = 1; entry <= 30; ++entry)
        if (!InfoLogLines[entry].empty()) lines.push_back(InfoLogLines[entry]);
    lines.insert(lines.end(), InfoLogNotes.begin(), InfoLogNotes.end());
    lines.insert(lines.end(), InfoLogProblems.begin(), InfoLogProblems.end());
    if (lines.empty()) return;
    std::printf("start-up log lines (NVX_Info.LOG itself is left as it is):\n");
    for (const std::string& line : lines)
        std::printf("  %s\n", line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    rt::StartProgram();
    if (nvx::cli::HelpAsked(argc, argv)) return nvx::cli::PrintHelp(kProgram, kHelp);
    bool waitGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--wait") return nvx::cli::UnexpectedArgument(kProgram, arg);
        if (waitGiven) return nvx::cli::BadUsage(kProgram, "option '--wait' given twice");
        if (i + 1 >= argc) return nvx::cli::BadUsage(kProgram, "option '--wait' needs a value (SECONDS)");
        const std::string value = argv[++i];
        if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos)
            return nvx::cli::BadUsage(kProgram, "bad value for --wait: '" + value + "' (whole seconds)");
        nvx::DatabaseWaitSeconds = std::stod(value);
        waitGiven = true;
    }

    // Nothing is made in a folder that is not there: the loader would fail on every file.
    const std::string program = rt::AppPath();
    if (!nvx::cli::ProgramFolderReady(kProgram, program)) return kExitFailed;

    TerminalMessages messages;
    gui::SetMessageBoxes(&messages);
    InfoLogToFile = false;
    // What a failed load reached; lines that could not be written are told, the exit is 1 anyway.
    auto failed = [] {
        PrintStartupLogLines();
        (void)nvx::cli::OutputWritten(kProgram);
        return kExitFailed;
    };

    RecordingFailure failure;
    try {
        ReadIni();
        TerminalProgress progress;
        nvx::LoadDatabase(progress, failure);
    } catch (const nvx::DatabaseNotReady& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return kExitFailed;
    } catch (const nvx::DatabaseFileUnreadable& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        PrintProblems();
        return failed();
    } catch (const nvx::DatabaseLoadFailed&) {
        std::fprintf(stderr, "%s: %s\n", kProgram, WhatIsMissing().c_str());
        PrintProblems();
        return failed();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: the load failed: %s\n", kProgram, e.what());
        PrintProblems();
        return failed();
    }
    using namespace nvx;
    std::printf("database folder    %s\n", rt::AppFile(DatabaseFolder).c_str());
    Line("RegionTable", "RegionCount", RegionCount);
    Line("CountryTable", "CountryCount", CountryCount);
    Line("StateTable", "StateCount", StateCount);
    Line("CityTable", "CityCount", CityCount);
    Line("AirportTable", "AirportCount", AirportCount);
    Line("TaxiTable", "TaxiCount", TaxiCount);
    Line("ApronTable", "ApronCount", ApronCount);
    Line("MarkerTable", "MarkerCount", MarkerCount);
    Line("IntersectionTable", "IntersectionCount", IntersectionCount);
    Line("VictorTable", "VictorCount", VictorCount);
    Line("JetTable", "JetCount", JetCount);
    Line("FixTable", "FixCount", FixCount);
    Line("VorTable", "VorCount", VorCount);
    Line("NdbTable", "NdbCount", NdbCount);
    Line("AirspaceTable", "AirspaceCount", AirspaceCount);
    Line("IvaoFirTable", "IvaoFirLast", IvaoFirLast);
    Line("VatsimFirTable", "VatsimFirLast", VatsimFirLast);
    Line("MsaTable", "MsaCount", MsaCount);
    Line("UserWaypointTable", "UserWaypointCount", UserWaypointCount);
    Line("WorldPolygonTable", "WorldPolygonCount", WorldPolygonCount);
    Line("WorldLineTable", "WorldLineCount", WorldLineCount);
    Line("UserObjectTable", "UserObjectLast", UserObjectLast);
    PrintStartupLogLines();
    if (!nvx::cli::OutputWritten(kProgram)) return nvx::cli::kExitOutputLost;
    if (!InfoLogProblems.empty()) {
        std::fprintf(stderr, "%s: the database is inconsistent:\n", kProgram);
        PrintProblems();
        return kExitInconsistent;
    }
    return kExitLoaded;
}
