#include "online/online_download.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "core/server_list.h"
#include "core/settings.h"
#include "core/startup_log.h"
#include "core/state/map_view.h"
#include "core/text_utils.h"
#include "core/ui_utils.h"
#include "online/kept_copies.h"
#include "online/network_reader.h"
#include "online/online_menus.h"
#include "online/text_lines.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"

namespace nvx {

rt::Table<std::string> VatsimUrlList;
int16_t VatsimUrlCount = 0;
int16_t DownloadSeconds = 0;
int OnlineDownloadBudgetMs = kOnlineDownloadBudgetMs;
std::function<int32_t(int32_t, int32_t)> OnlineServerPick = [](int32_t low, int32_t high) {
    return static_cast<int32_t>(RandomIndex(low, high));
};

const char* const kVatsimBuiltInUrls[4] = {
    "http://www.net-flyer.net/servinfo/satnet-data.txt",
    "http://www.klain.net/satnet-data.txt",
    "http://fsproshop.com/data/satnet-data.txt",
    "http://www.yavsimtools.com/data/satnet-data.txt",
};
const char* const kVatsimFallbackUrl = "http://info.vroute.net/satnet-data.txt";

namespace {

constexpr char kTitle[] = "Norvane";

using Clock = std::chrono::steady_clock;

struct NetworkFiles {
    bool ivao;
    const char* status;
    const char* statusOld;
    const char* list;
    std::string* statusUrl;
    const char* question;
};

NetworkFiles Files(bool ivao) {
    if (ivao)
        return {true, "\\Ivao_Status.txt", "\\ivao_Status.old", "\\URLIVAO.INI", &IvaoStatusUrl,
                "Are you sure you want to download the current IVAO data?"};
    return {false, "\\VatSim_Status.txt", "\\VatSim_Status.old", "\\URLVATSIM.INI", &VatsimStatusUrl,
            "Are you sure you want to download the current VATSIM data?"};
}

// The stop line of a status file (trimmed): an empty line (IVAO) or "; END" (VATSIM).
bool IsStatusStopLine(bool ivao, const std::string& line) {
    return ivao ? line.empty() : line == "; END";
}

// The lines of a status file up to its stop line.
std::vector<std::string> StatusLines(bool ivao, std::string_view bytes) {
    std::vector<std::string> out;
    for (const std::string& raw : SplitTextLines(bytes)) {
        const std::string line = rt::Trim(raw);
        if (IsStatusStopLine(ivao, line)) break;
        out.push_back(line);
    }
    return out;
}

// What a status file says: a new status address (only a web address may replace it), else the
// web addresses of its data servers.
struct StatusContent {
    std::optional<std::string> movedTo;
    std::vector<std::string> servers;
};

StatusContent ReadStatus(bool ivao, std::string_view bytes) {
    StatusContent content;
    const std::vector<std::string> lines = StatusLines(ivao, bytes);
    for (const std::string& line : lines) {
        if (!line.starts_with("moveto0=")) continue;
        const std::string value = line.substr(8);
        if (!gui::IsWebAddress(value)) continue;
        content.movedTo = value;
        return content;
    }
    for (const std::string& line : lines) {
        if (!line.starts_with("url0=")) continue;
        const std::string value = line.substr(5);
        if (gui::IsWebAddress(value)) content.servers.push_back(value);
    }
    return content;
}

bool ReadServerList(bool ivao) {
    const NetworkFiles f = Files(ivao);
    const StatusContent content = ReadStatus(ivao, rt::ReadWholeFile(rt::AppFile(f.status)));
    if (content.movedTo) {
        *f.statusUrl = *content.movedTo;
        HideDownloadProgress();
        return false;
    }
    std::string text;
    for (const std::string& server : content.servers)
        text += server + "\r\n";
    rt::WriteFileAtomic(rt::AppFile(f.list), text);
    return true;
}

// The day of an OLE date (local time).
double Day(double oleDate) {
    return std::floor(oleDate);
}

// The daily status refresh of a download command; false when the command is to end.
bool RefreshStatus(const NetworkFiles& f) {
    const std::string status = rt::AppFile(f.status);
    double fileDay = -1;
    rt::SkipOnError([&] { fileDay = Day(rt::FileDateTime(status)); });
    if (fileDay == Day(gui::System().Now())) return true;
    // A failed transfer, an answer cut short, or one that names neither a server nor a new
    // address, leaves the status file, its date and the server list as they were: the present
    // list serves.
    const std::optional<std::string> answer = FetchDownload(*f.statusUrl, nullptr);
    if (!answer) return true;
    // A status file cut short may end inside an address: nothing of it is taken. (An HTML page
    // is told apart below.)
    if (!IsHtmlPage(*answer) && !IsWholeStatusFile(f.ivao, *answer)) {
        AppendInfoLog("Download of " + *f.statusUrl + " not kept: cut short after " +
                      std::to_string(answer->size()) + " bytes");
        gui::MsgBox(*f.statusUrl + " answered with a status file cut short (" +
                        std::to_string(answer->size()) + " bytes).\rThe server list " + rt::AppFile(f.list) +
                        " stays as it is.",
                    gui::vbOKOnly, kTitle);
        return true;
    }
    const StatusContent content = ReadStatus(f.ivao, *answer);
    if (!content.movedTo && content.servers.empty()) {
        gui::MsgBox(*f.statusUrl + " answered with " +
                        (IsHtmlPage(*answer) ? std::string("an HTML page") : std::string("a status file")) +
                        " that names no http or https data server.\rThe server list " + rt::AppFile(f.list) +
                        " stays as it is.",
                    gui::vbOKOnly, kTitle);
        return true;
    }
    if (rt::FileExists(status)) CopyWholeIgnoringErrors(status, rt::AppFile(f.statusOld));
    if (!StoreDownload(status, *answer, nullptr)) return true;
    bool rewritten = true;
    rt::SkipOnError([&] { rewritten = ReadServerList(f.ivao); });
    if (rewritten) return true;
    gui::MsgBox("Error downloading file, try again!", gui::vbOKOnly, kTitle);
    return false;
}

// DownloadOnlineData for a download that began at `began`.
void DownloadOnlineDataSince(bool manual, Clock::time_point began) {
    const bool ivao = ShowIvaoAirspace;
    if (!ivao && !ShowVatsimAirspace) return;
    // A VATSIM download without a command before it takes the list file as the command would; a
    // list that cannot be made is what the failure names.
    std::string listFailure;
    if (!ivao && VatsimUrlCount < 1) {
        try {
            LoadVatsimUrlList();
        } catch (const std::exception& e) {
            listFailure = e.what();
        }
    }
    const rt::Table<std::string>& list = ivao ? IvaoUrlList : VatsimUrlList;
    const int32_t count = ivao ? IvaoUrlCount : VatsimUrlCount;
    const std::string txt = rt::AppFile(ivao ? "\\database\\nvx_ivao.txt" : "\\database\\nvx_vatsim.txt");
    const std::string old = rt::AppFile(ivao ? "\\database\\nvx_ivao.old" : "\\database\\nvx_vatsim.old");
    const std::string target = ivao ? rt::AppFile("\\database\\nvx_ivao.ori") : txt;
    const Network net = ivao ? Network::Ivao : Network::Vatsim;

    const std::string caption = MapCaption();
    bool ok = false;
    std::string why = listFailure.empty() ? "no data server is listed" : listFailure;
    {
        gui::WaitCursor wait;
        if (manual)
            ShowDownloadProgress(DownloadLabelCaption);
        else
            SetMapCaption("downloading online data...");
        const auto budget = std::chrono::milliseconds(OnlineDownloadBudgetMs);
        for (int attempt = 1; attempt <= kDownloadAttempts && count >= 1; ++attempt) {
            // Eight slow servers in a row would hold the window for minutes.
            if (attempt > 1 && Clock::now() - began >= budget) break;
            const int32_t index = count > 1 ? OnlineServerPick(1, count) : 1;
            if (manual) ShowDownloadProgress("Downloading file from Server: " + rt::Str(index));
            std::string url;
            rt::SkipOnError([&] { url = list[index]; });
            // The answer is looked at before it is kept: an error page never replaces the data.
            const std::optional<std::string> answer = FetchDownload(url, &why);
            if (!answer) continue;
            // An answer of 4096 bytes or less is an error page, never a data file.
            if (static_cast<int64_t>(answer->size()) < kSmallestDataFile) {
                why = url + " answered with " + std::to_string(answer->size()) +
                      " bytes, an error page rather than a data file";
                continue;
            }
            // An error or maintenance page sent as a success, or junk, is no data either.
            if (!ReadsAsNetworkData(net, *answer)) {
                why = url + " answered with " + WhatWasSent(*answer) + ", not " + (ivao ? "IVAO" : "VATSIM") +
                      " data";
                AppendInfoLog("Download of " + url + " not kept: " + WhatWasSent(*answer));
                continue;
            }
            // A file cut short may read, but it is not the network's traffic: it is not kept.
            if (!IsWholeNetworkData(net, *answer)) {
                why = url + " answered with " + (ivao ? "an IVAO" : "a VATSIM") + " data file cut short (" +
                      std::to_string(answer->size()) + " bytes)";
                AppendInfoLog("Download of " + url + " not kept: cut short after " +
                              std::to_string(answer->size()) + " bytes");
                continue;
            }
            // .old is only ever made of a whole file that reads, so it always holds the last good data.
            rt::SkipOnError([&] {
                if (!rt::FileExists(txt)) return;
                const std::string present = rt::ReadWholeFile(txt);
                if (ReadsAsNetworkData(net, present) && IsWholeNetworkData(net, present))
                    CopyWholeIgnoringErrors(txt, old);
            });
            // A disk that takes nothing more would fail the same way with any other server.
            ok = StoreDownload(target, *answer, &why);
            // The raw IVAO file is no file of the user's: the message names the data file.
            if (!ok && ivao && why.starts_with(target + ":")) why = txt + why.substr(target.size());
            break;
        }
        HideDownloadProgress();
        SetMapCaption(caption);
    }
    if (ok && ivao) {
        // The line ends are changed into a file of its own, renamed over the data file.
        try {
            ConvertIvaoLineEnds();
        } catch (const std::exception& e) {
            ok = false;
            why = e.what();
        }
    }
    if (!ok) {
        if (manual) {
            gui::MsgBox("Error downloading file!\r" + why, gui::vbOKOnly, kTitle);
            FocusMapOrSkip();
        } else {
            AppendInfoLog("Online data not downloaded: " + why);
        }
        // The data file is as it was; only a missing one comes back from its copy.
        RestoreMissingFromOld(txt, old);
        if (ivao) rt::SkipOnError([&] { rt::Kill(target); });
        return;
    }
    FocusMapOrSkip();
    if (ivao)
        ReadIvaoData();
    else
        ReadVatsimData();
    const OnlineMenuItem item = ivao ? OnlineMenuItem::menuIvaoAirspace : OnlineMenuItem::menuVatsimAirspace;
    SetMenuChecked(item, true);
    SetMenuEnabled(item, true);
    rt::SkipOnError([] { RedrawMap(); });
}

void DownloadCommand(bool ivao) {
    const NetworkFiles f = Files(ivao);
    const int answer = gui::MsgBox(std::string("   Make sure that you are connected with the Internet!\r") + f.question,
                                   gui::vbYesNo, kTitle);
    if (answer != gui::vbYes) {
        FocusMapOrSkip();
        return;
    }
    // The status refresh counts against the time the download may take.
    const Clock::time_point began = Clock::now();
    {
        gui::WaitCursor wait;
        ShowDownloadProgress(DownloadLabelCaption.empty() ? "Downloading file from Server: " : DownloadLabelCaption);
        if (!RefreshStatus(f)) {
            HideDownloadProgress();
            FocusMapOrSkip();
            return;
        }
        rt::SkipOnError([&] {
            if (ivao)
                LoadIvaoUrlList();
            else
                LoadVatsimUrlList();
        });
        ShowIvaoAirspace = ivao;
        ShowVatsimAirspace = !ivao;
        SetMenuChecked(ivao ? OnlineMenuItem::menuVatsimAirspace : OnlineMenuItem::menuIvaoAirspace, false);
    }
    DownloadOnlineDataSince(true, began);
    DownloadSeconds = 0;
}

} // namespace

bool IsWholeStatusFile(bool ivao, std::string_view bytes) {
    for (const std::string& raw : SplitTextLines(bytes))
        if (IsStatusStopLine(ivao, rt::Trim(raw))) return true;
    // An IVAO status file may end without its empty line, but its last line ends with a break.
    return ivao && !bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n');
}

bool ReadIvaoServerList() {
    return ReadServerList(true);
}

bool ReadVatsimServerList() {
    return ReadServerList(false);
}

void LoadVatsimUrlList() {
    const std::string path = rt::AppFile("\\URLVATSIM.INI");
    if (!rt::FileExists(path)) {
        std::string text;
        for (const char* url : kVatsimBuiltInUrls) text += std::string(url) + "\r\n";
        rt::WriteFileAtomic(path, text);
    }
    VatsimUrlList.redim(0);
    VatsimUrlCount = 0;
    for (const std::string& raw : ReadTextLines(path)) {
        const std::string line = rt::Trim(raw);
        if (line.empty() || VatsimUrlCount >= 32767) continue;
        ++VatsimUrlCount;
        VatsimUrlList.redimPreserve(VatsimUrlCount);
        VatsimUrlList[VatsimUrlCount] = line;
    }
    if (VatsimUrlCount == 0) {
        VatsimUrlList.redim(1);
        VatsimUrlList[1] = kVatsimFallbackUrl;
        VatsimUrlCount = 1;
    }
}

void menuDownloadIVAO_Click() {
    DownloadCommand(true);
}

void menuDownloadVatSim_Click() {
    DownloadCommand(false);
}

void DownloadOnlineData(bool manual) {
    DownloadOnlineDataSince(manual, Clock::now());
}

} // namespace nvx
