#include "core/startup_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/db_tables.h"
#include "core/online_tables.h"
#include "core/table_generation.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/dates.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"

rt::FixedTable<std::string, 0, 30> InfoLogLines;
std::vector<std::string> InfoLogNotes;
std::vector<std::string> InfoLogProblems;
bool InfoLogToFile = true;

namespace {

// The log is the program's own file: made anew by each load, whatever stood at its name (a link
// is replaced, never written through; a FIFO never waited on), and appended to only while it is
// a file. A write or close that fails names the log.
void WriteLogFile(bool append, std::string_view bytes) {
    const std::string path = rt::AppFile("\\NVX_Info.LOG");
    const int fd = append ? rt::OpenOwnFile(rt::ResolvePath(path), O_WRONLY | O_APPEND | O_CREAT)
                          : rt::CreateOwnFileAnew(path);
    int err = rt::WriteAll(fd, bytes);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) rt::RaiseSystemError(err, rt::ResolvePath(path), rt::kErrIo);
}

} // namespace

void ReportLoadProblem(std::string line) {
    InfoLogProblems.push_back(std::move(line));
}

std::string NvxVersionText() {
    return "1.0";
}

std::string InfoLogEntry(std::string_view relativePath, int64_t lengthBytes) {
    return rt::AppFile(relativePath) + " > " + rt::Str(static_cast<double>(lengthBytes));
}

void WriteInfoLog(int16_t lastIndex) {
    const double now = gui::System().Now();
    InfoLogLines[0] = "NVX " + NvxVersionText() + " - " + rt::DateText(now) + " - " + rt::TimeText(now);
    // Check the bound before the file is touched, as the original's loop would on its first entry.
    if (lastIndex >= 0) (void)InfoLogLines[lastIndex];
    if (!InfoLogToFile) return;
    std::string bytes;
    for (int16_t i = 0; i <= lastIndex; ++i) {
        bytes += InfoLogLines[i];
        bytes += "\r\n";
    }
    for (const std::string& line : InfoLogNotes) {
        bytes += line;
        bytes += "\r\n";
    }
    for (const std::string& line : InfoLogProblems) {
        bytes += line;
        bytes += "\r\n";
    }
    WriteLogFile(/*append=*/false, bytes);
}

void AppendInfoLog(std::string_view line) {
    rt::SkipOnError([&] { WriteLogFile(/*append=*/true, std::string(line) + "\r\n"); });
}

void ResetTables() {
    nvx::BumpAllTables();
    nvx::RegionCount = 0;
    nvx::CountryCount = 0;
    nvx::StateCount = 0;
    nvx::CityCount = 0;
    nvx::AirportCount = 0;
    nvx::MarkerCount = 0;
    nvx::TaxiCount = 0;
    nvx::ApronCount = 0;
    nvx::AirspaceCount = 0;
    nvx::UserWaypointCount = 0;

    IvaoTwrLast = -1;
    IvaoGndLast = -1;
    IvaoAppLast = -1;
    IvaoCtrLast = -1;
    IvaoFssLast = -1;
    IvaoDelLast = -1;
    VatsimTwrLast = -1;
    VatsimGndLast = -1;
    VatsimAppLast = -1;
    VatsimCtrLast = -1;
    VatsimFssLast = -1;
    VatsimDelLast = -1;
}
