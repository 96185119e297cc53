// nvx-dbinfo: loads the database of the program folder (NVX_HOME, else this program's folder)
// through the program's own loader, without a window, and prints each table's last index and the
// path of the start-up log. Exits 1 with the loader's message when a required file is missing,
// 2 when the load failed otherwise, and 3 when it completed but passed over damaged records or a
// file it could not read (each named on standard error and in the log).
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

int main() {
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
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nvx-dbinfo: %s\n", e.what());
        return 2;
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
        return 3;
    }
    return 0;
}
