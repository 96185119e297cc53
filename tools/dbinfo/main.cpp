// nvx-dbinfo: loads the database of the program folder (NVX_HOME, else this program's folder)
// through the program's own loader, without a window, and prints each table's last index and the
// path of the start-up log, which the loader writes into the program folder as nvx does. The exit
// codes are in kHelp.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "core/startup_log.h"
#include "platform/gui/services.h"
#include "platform/rt/paths.h"

namespace {

constexpr int kExitLoaded = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInconsistent = 3;

constexpr const char* kHelp =
    "usage: nvx-dbinfo\n"
    "Loads the database of the program folder as nvx does at start-up, without a window, and\n"
    "prints the last index of each table.\n"
    "The program folder is NVX_HOME when it is set, else the folder that holds nvx-dbinfo, as for\n"
    "nvx and nvx-import. The start-up log NVX_Info.LOG is written there, as nvx writes it; its path\n"
    "is printed.\n"
    "Exit codes:\n"
    "  0  loaded\n"
    "  1  the load failed, for instance on a missing file (the reason is printed)\n"
    "  2  bad usage\n"
    "  3  loaded, but damaged records or an unreadable file were passed over (named on standard\n"
    "     error and in the log)\n";

// Settings problems are told on the terminal, not in a window.
class TerminalMessages : public gui::MessageBoxService {
  public:
    int Show(std::string_view text, int style, std::string_view) override {
        std::fprintf(stderr, "%s\n", Printable(text).c_str());
        return gui::DefaultAnswer(style);
    }
    static std::string Printable(std::string_view text) {
        std::string s(text);
        for (char& c : s)
            if (c == '\r') c = '\n';
        return s;
    }
};

struct RecordingFailure : nvx::LoadFailure {
    std::string message;
    void missingFile(const std::string& m) override { message = m; }
};

void Line(const char* table, const char* lastIndex, long long value) {
    std::printf("%-18s %-18s %lld\n", table, lastIndex, value);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kHelp, stdout);
        return kExitLoaded;
    }
    if (argc != 1) {
        std::fputs(kHelp, stderr);
        return kExitUsage;
    }
    TerminalMessages messages;
    gui::SetMessageBoxes(&messages);
    RecordingFailure failure;
    try {
        ReadIni();
        nvx::SilentProgress progress;
        nvx::LoadDatabase(progress, failure);
    } catch (const nvx::DatabaseLoadFailed&) {
        std::fprintf(stderr, "%s\nNVX_Info.LOG: %s\n", TerminalMessages::Printable(failure.message).c_str(),
                     nvx::InfoLogPath.c_str());
        return kExitFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nvx-dbinfo: %s\n", e.what());
        return kExitFailed;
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
    std::printf("NVX_Info.LOG: %s\n", InfoLogPath.c_str());
    if (!InfoLogProblems.empty()) {
        std::fprintf(stderr, "nvx-dbinfo: the database is inconsistent:\n");
        for (const std::string& line : InfoLogProblems)
            std::fprintf(stderr, "  %s\n", line.c_str());
        return kExitInconsistent;
    }
    return kExitLoaded;
}
