// Download of the networks' data files: the two download commands with the daily status refresh,
// the server lists taken from the status files, and DownloadOnlineData with its retries and the
// .old copies. A failed download leaves the data file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rt/table.h"

namespace nvx {

extern rt::Table<std::string> VatsimUrlList; // entries 1..VatsimUrlCount
extern int16_t VatsimUrlCount;
// Seconds since the last online download (the clock counts them).
extern int16_t DownloadSeconds;

// The server index for an attempt, low..high inclusive; tests put in their own generator.
extern std::function<int32_t(int32_t low, int32_t high)> OnlineServerPick;

// The status file's servers into URLIVAO.INI / URLVATSIM.INI. False when the status file names a
// new status address (kept in the setting; the list file stays as it was). The download commands
// call them only for a whole status file that names an http or https server or a new address.
bool ReadIvaoServerList();
bool ReadVatsimServerList();
// True when a status file ends as its kind ends, so that every address in it is whole: a VATSIM
// one has its "; END" line, an IVAO one its empty stop line or a line break after its last line.
// A status file cut short is not kept and leaves the server list as it was.
bool IsWholeStatusFile(bool ivao, std::string_view bytes);
// URLVATSIM.INI into VatsimUrlList (created from the built-in addresses when missing).
void LoadVatsimUrlList();
// The built-in VATSIM data servers and the fallback when the list file holds none.
extern const char* const kVatsimBuiltInUrls[4];
extern const char* const kVatsimFallbackUrl;

void menuDownloadIVAO_Click();
void menuDownloadVatSim_Click();
// Downloads the shown network's data file (up to 8 attempts, none more once the file cannot be
// written), reads it and repaints. Only a whole answer that reads as the network's data is kept
// (one cut short is a failed attempt), and only a whole data file that reads goes to .old first,
// so .old always holds the last good file; a failed download leaves both as they were. manual
// shows the progress and the failure message with what failed (the server and its answer, or the
// file and the reason).
void DownloadOnlineData(bool manual);

// Answers of this size or smaller are error pages, not data files.
constexpr int64_t kSmallestDataFile = 4097;
constexpr int kDownloadAttempts = 8;
// No further server is tried once this long has passed since the download (or its command)
// began; with a transfer's own 15 s, a download ends within about 75 s. Tests shorten it.
constexpr int kOnlineDownloadBudgetMs = 60'000;
extern int OnlineDownloadBudgetMs;

} // namespace nvx
