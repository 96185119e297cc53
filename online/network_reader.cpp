/*
 * Reads the two online network data files into the controller and pilot tables, and tests
 * downloaded copies of them. ParseNetworkLines walks the trimmed lines in order. It notes where
 * the client section starts, stops at the network's end lines and takes the update stamp. Each
 * line whose controller suffix starts early goes to ReadStation, and each client line without an
 * underscore goes to ReadPilot; both step through colon fields with ColonFields. A line that
 * throws is rolled back to the table ends saved before it and counted as skipped. ReadNetwork runs
 * this on the data file and updates the menu, while ReadsAsNetworkData and IsWholeNetworkData
 * judge downloaded bytes.
 */
#include "online/network_reader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/db_tables.h"
#include "core/startup_log.h"
#include "core/table_generation.h"
#include "online/fir_matching.h"
#include "online/kept_copies.h"
#include "online/online_menus.h"
#include "online/text_lines.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// Title of the message box shown when a read fails.
constexpr char kTitle[] = "Norvane";
// The running field position was 16-bit: longer lines are not station or pilot lines.
constexpr size_t kLongestLine = 32767;
// A controller suffix counts only when it starts at position 1 to 12, so the ident before it has
// at most 11 characters: "EDDF_TWR" has its suffix at 5.
constexpr size_t kSuffixLastStart = 12;

// A needed colon field is missing or a line breaks a rule: the line cannot be read.
struct ReadFailure : std::exception {};

// Colon fields from the running position (1-based).
class ColonFields {
  public:
    // Holds a view, not a copy, so the line must outlive the object. Positions follow the 1-based
    // rt::InStr and rt::Mid, where 0 from InStr means no colon.
    explicit ColonFields(std::string_view line) : line_(line) {}
    // A field past the line's last colon is empty: the position stays past the line's end, and
    // a field taken there fails the line. It never comes round to the line's start again.
    void Skip() {
        const size_t c = rt::InStr(line_, ":", pos_);
        pos_ = c == 0 ? line_.size() + 1 : c + 1;
    }
    // Returns the text from the position up to the next colon and steps past that colon. On
    // "AB:CD:" the first call gives "AB" and moves to 4, the second gives "CD" and moves to 7.
    std::string Take() {
        const size_t c = rt::InStr(line_, ":", pos_);
        if (c == 0) throw ReadFailure{};
        std::string field = rt::Mid(line_, pos_, c - pos_);
        pos_ = c + 1;
        return field;
    }
    size_t Position() const { return pos_; }

  private:
    std::string_view line_;
    size_t pos_ = 1;
};

// A field with no colon after it throws ReadFailure, which fails the whole line.
float SingleField(ColonFields& f) {
    return rt::CSng(rt::Val(f.Take())); // overflow: rt::Error, the read fails
}

int32_t LongField(ColonFields& f) {
    return rt::CLng(rt::Val(f.Take()));
}

struct SuffixRule {
    const char* suffix;
    StationKind kind;
};
// Every suffix is checked on every line, and each one found within the first 12 characters gives
// its own record.
constexpr std::array<SuffixRule, 6> kSuffixes{{{"_TWR", StationKind::Tower},
                                               {"_GND", StationKind::Ground},
                                               {"_APP", StationKind::Approach},
                                               {"_DEL", StationKind::Delivery},
                                               {"_CTR", StationKind::Centre},
                                               {"_FSS", StationKind::Fss}}};

// The contains text is searched anywhere in the ident; code is what IVAO centres and FSS pass on
// to the FIR lookup.
struct SectorTest {
    const char* contains;
    const char* text; // nullptr: the station is skipped
    const char* code;
};

// The sector wording by the ident's sector part; first match wins, else "(" + rest + ")".
struct SectorResult {
    bool skip = false;
    std::string text;
    std::string code;
};

// Only IVAO approach, centre and FSS have their own tables; every other case uses kStandard. Order
// matters where one test is part of another: "EDGG_NW" also contains "_N", so "_NW" is listed
// first and gives "(Northwest)" with code "NW". An ident holding "_X" or "_T" anywhere, such as
// "EDDF_TEST", is skipped.
SectorResult DecideSector(Network net, StationKind kind, const std::string& ident) {
    static const std::vector<SectorTest> kStandard{{"_X", nullptr, ""}, {"_T", nullptr, ""},
                                                   {"_N", "(North)", ""},  {"_E", "(East)", ""},
                                                   {"_S", "(South)", ""},  {"_W", "(West)", ""}};
    static const std::vector<SectorTest> kApproach{{"_X", nullptr, ""},    {"_T", nullptr, ""},
                                                   {"_N", "(North)", ""},  {"_E", "(East)", ""},
                                                   {"_S", "(South)", ""},  {"_W", "(West)", ""},
                                                   {"_D", "(Director)", ""}};
    static const std::vector<SectorTest> kCentre{
        {"_X", nullptr, ""},          {"_T", nullptr, ""},       {"_NW", "(Northwest)", "NW"},
        {"_SE", "(Southeast)", "SE"}, {"_N", "(North)", "N"},    {"_E", "(East)", "E"},
        {"_S", "(South)", "S"},       {"_W", "(West)", "W"},     {"_L", "(Lower)", "L"},
        {"_U", "(Upper)", "U"},       {"_O", "", "O"}};
    static const std::vector<SectorTest> kFss{
        {"_X", nullptr, ""},    {"_T", nullptr, ""},   {"_N", "(North)", "N"}, {"_E", "(East)", "E"},
        {"_S", "(South)", "S"}, {"_W", "(West)", "W"}, {"_L", "(Lower)", "L"}, {"_U", "(Upper)", "U"},
        {"_O", "", "O"}};

    const std::vector<SectorTest>* tests = &kStandard;
    if (net == Network::Ivao) {
        if (kind == StationKind::Approach) tests = &kApproach;
        if (kind == StationKind::Centre) tests = &kCentre;
        if (kind == StationKind::Fss) tests = &kFss;
    }
    SectorResult r;
    const size_t q = ident.find('_');
    for (const SectorTest& t : *tests) {
        if (ident.find(t.contains) == std::string::npos) continue;
        if (!t.text) {
            r.skip = true;
            return r;
        }
        r.text = t.text;
        r.code = t.code;
        return r;
    }
    // No test matched, so the text after the first underscore goes in brackets: "EDDF_1" gives
    // "(1)" with an empty code. The only caller passes idents that hold an underscore, so q is
    // never npos here.
    r.text = "(" + ident.substr(q + 1) + ")";
    return r;
}

// Lat and Lon: the airport's when the ident is one, else fields 5 and 6.
void ReadPosition(OnlineAtcRecord& rec, ColonFields& f, bool centre) {
    // Centres are never placed at an airport. For the others, an ident found by FindAirportIndex
    // takes that airport's position and leaves the two fields untaken.
    if (!centre) {
        const int32_t a = FindAirportIndex(rec.Ident);
        if (a >= 0) {
            rec.Lat = AirportTable[a].Lat;
            rec.Lon = AirportTable[a].Lon;
            return;
        }
    }
    rec.Lat = SingleField(f);
    rec.Lon = SingleField(f);
}

// s is the running field position just after the frequency. The landing text runs from the
// character after the § to two characters before "Take-off". The take-off text runs from
// "Take-off" up to the "^§" after it. With "§Landing" at 10 and "Take-off" at 30, the landing text
// is the 17 characters from 11 to 27.
void ReadRunwayTexts(OnlineAtcRecord& rec, const std::string& line, size_t s) {
    const size_t p = rt::InStr(line, "\xA7Landing", s);
    const size_t t = rt::InStr(line, "Take-off", s);
    // If either word is missing, both texts keep their previous values.
    if (p == 0 || t == 0) return;
    if (t < p + 3) throw ReadFailure{}; // "Take-off" before its "§Landing"
    rec.LandingText = rt::Mid(line, p + 1, t - p - 3);
    const size_t r = rt::InStr(line, "^\xA7", t);
    if (r != 0) rec.TakeoffText = rt::Mid(line, t, r - t);
}

// The text between "Confirm information" (19 characters) and "on initial contact" follows
// "Information ". Then each "Q" in the line, searched from the line's start, has its next four
// characters read as a number and rounded. The first value in 948 to 1084 is added, so "Q1013"
// adds " - QNH 1013".
void ReadInformationText(OnlineAtcRecord& rec, const std::string& line) {
    rec.InformationText = "No Information ";
    // Kept as the whole text when either phrase is missing.
    const size_t c = rt::InStr(line, "Confirm information");
    if (c == 0) return;
    const size_t e = rt::InStr(line, "on initial contact", c);
    if (e == 0) return;
    rec.InformationText = "Information " + (e > c + 19 ? rt::Mid(line, c + 19, e - c - 19) : std::string());
    for (size_t q = rt::InStr(line, "Q"); q != 0; q = rt::InStr(line, "Q", q + 1)) {
        const double v = std::nearbyint(rt::Val(rt::Mid(line, q + 1, 4)));
        if (v >= 948 && v <= 1084) {
            rec.InformationText += " - QNH " + rt::CStr(static_cast<int32_t>(v));
            return;
        }
    }
}

// One controller record for the suffix starting at p (1-based).
void ReadStation(Network net, StationKind kind, const std::string& line, size_t p) {
    // The ident is the text before the suffix. Any part after an underscore picks the sector and
    // is then cut off, so "EDGG_N_CTR" is stored as "EDGG" with "(North)".
    std::string ident = rt::Left(line, p - 1);
    SectorResult sector;
    const size_t q = ident.find('_');
    if (q != std::string::npos) {
        sector = DecideSector(net, kind, ident);
        ident.resize(q);
    }
    const bool ivao = net == Network::Ivao;
    const bool centreOrFss = kind == StationKind::Centre || kind == StationKind::Fss;
    // For IVAO centres, the text after the line's last colon replaces the ident when its first
    // character is above 64. A centre line with no colon fails.
    if (ivao && kind == StationKind::Centre) {
        const size_t lastColon = rt::InStrRev(line, ":");
        if (lastColon == 0) throw ReadFailure{};
        if (lastColon < line.size() && static_cast<unsigned char>(line[lastColon]) > 64)
            ident = line.substr(lastColon);
    }
    if (sector.skip) return;

    int32_t& last = StationLast(net, kind);
    std::vector<OnlineAtcRecord>& table = StationTable(net, kind);
    // The table is kept one longer than its last index, the same size TableEnds restores; once the
    // last index reaches kOnlineTableLast, further stations are dropped without failing the line.
    if (last >= kOnlineTableLast) return; // the table is full: the rest is skipped
    ++last;
    table.resize(static_cast<size_t>(last) + 1);
    OnlineAtcRecord& rec = table[static_cast<size_t>(last)];
    rec.Ident = ident;
    rec.SectorText = sector.text;

    // For every kind, fields 1 to 4 are skipped and field 5 is the frequency.
    ColonFields f(line);
    // IVAO centres and FSS keep only ident, sector and frequency; FindFirSectorName gives their
    // label from the ident and sector code.
    if (ivao && centreOrFss) {
        rec.SectorCode = sector.code;
        rec.FirLabel = FindFirSectorName(ident, sector.code);
        for (int i = 0; i < 4; ++i) f.Skip();
        rec.Frequency = SingleField(f);
        return; // no position: the sector label places them
    }
    for (int i = 0; i < 4; ++i) f.Skip();
    rec.Frequency = SingleField(f);
    // Only IVAO tower, ground and approach lines carry runway and information texts. The runway
    // texts are searched from just after the frequency, before the position fields are taken.
    const bool atis = ivao && (kind == StationKind::Tower || kind == StationKind::Ground ||
                               kind == StationKind::Approach);
    if (atis) ReadRunwayTexts(rec, line, f.Position());
    // VATSIM FSS lines are placed like towers, at an airport when their ident is one.
    ReadPosition(rec, f, kind == StationKind::Centre);
    if (atis) ReadInformationText(rec, line);
}

// All fourteen fields up to the destination, each with a colon after it, are taken before the
// client type is checked. A short line therefore fails and counts as skipped even when it is no
// pilot, while a whole line of another client type is dropped quietly.
void ReadPilot(const std::string& line) {
    ColonFields f(line);
    OnlinePilotRecord rec;
    rec.Callsign = f.Take();
    (void)rt::Val(f.Take()); // member number: real ones pass 32767, nothing keeps it
    rec.RealName = f.Take();
    const std::string clientType = f.Take();
    f.Skip();
    rec.Lat = SingleField(f);
    rec.Lon = SingleField(f);
    rec.Altitude = LongField(f);
    rec.GroundSpeed = LongField(f);
    f.Skip();
    f.Skip();
    rec.Departure = f.Take();
    f.Skip();
    rec.Destination = f.Take();
    if (clientType != "PILOT") return;
    // OnlinePilots stays one longer than OnlinePilotLast because both grow together; a full table
    // drops the pilot without failing the line.
    if (OnlinePilotLast >= kOnlineTableLast) return;
    ++OnlinePilotLast;
    OnlinePilots.push_back(std::move(rec));
}

// Reads fixed positions from the line's start. With "UPDATE = " at 1, the digits begin at 10 as
// year (4), then month, day, hour and minute (2 each), so "UPDATE = YYYYMMDDhhmm" becomes
// "DD.MM.YYYY-hh:mm h".
std::string TimeStamp(const std::string& line) {
    return rt::Mid(line, 16, 2) + "." + rt::Mid(line, 14, 2) + "." + rt::Mid(line, 10, 4) + "-" +
           rt::Mid(line, 18, 2) + ":" + rt::Mid(line, 20, 2) + " h";
}

// The callsign is the text before the first colon, or the whole line when there is none; callsigns
// ending in "_OBS" are never read as stations.
bool IsObserver(const std::string& line) {
    const size_t colon = line.find(':');
    const std::string callsign = line.substr(0, colon);
    return callsign.size() >= 4 && callsign.compare(callsign.size() - 4, 4, "_OBS") == 0;
}

} // namespace

namespace {

// Same kind order as kSuffixes; TableEnds and NetworkTablesAside index their arrays by it.
constexpr std::array<StationKind, 6> kKinds{StationKind::Tower,    StationKind::Ground, StationKind::Approach,
                                            StationKind::Delivery, StationKind::Centre, StationKind::Fss};

// The tables' ends before a line, so that a line that fails halfway leaves nothing behind.
struct TableEnds {
    std::array<int32_t, 6> stations{};
    int32_t pilots = -1;
    NetworkReadCounts counts;

    TableEnds(Network net, const NetworkReadCounts& c) : pilots(OnlinePilotLast), counts(c) {
        for (size_t k = 0; k < kKinds.size(); ++k) stations[k] = StationLast(net, kKinds[k]);
    }
    // Cuts every table back to its saved last index plus one, so rows the line appended are
    // removed. It also puts back the pilot and ATC line counts the line raised, while the skipped
    // count stays as it stands at the restore.
    void Restore(Network net, NetworkReadCounts& c) const {
        for (size_t k = 0; k < kKinds.size(); ++k) {
            StationLast(net, kKinds[k]) = stations[k];
            StationTable(net, kKinds[k]).resize(static_cast<size_t>(stations[k] + 1));
        }
        OnlinePilotLast = pilots;
        OnlinePilots.resize(static_cast<size_t>(pilots + 1));
        const int32_t skipped = c.skippedLines;
        c = counts;
        c.skippedLines = skipped;
    }
};

enum class SectionEnd { None, StopLine, LaterSection };

// Whether a trimmed line ends the reading: the network's stop lines, and in an IVAO file any
// section after the clients (real files carry !AIRPORTS and others there).
SectionEnd EndsReading(Network net, const std::string& line, bool clientSection) {
    if (net == Network::Ivao) {
        if (line == "!SERVERS") return SectionEnd::StopLine;
        // Once the clients have begun, any IVAO line starting with "!" other than "!CLIENTS" ends
        // the read; before that, such headers pass.
        if (clientSection && !line.empty() && line[0] == '!' && line != "!CLIENTS")
            return SectionEnd::LaterSection;
        return SectionEnd::None;
    }
    // VATSIM end lines carry a trailing colon, and no other header ends a VATSIM read.
    return line == "!SERVERS:" || line == "!PREFILE:" ? SectionEnd::StopLine : SectionEnd::None;
}

// Comments and blank lines are no clients, whatever section they stand in.
bool IsCommentOrBlank(const std::string& line) {
    return line.empty() || line[0] == ';';
}

} // namespace

void ParseNetworkLines(Network net, const std::vector<std::string>& lines, NetworkReadCounts& counts) {
    const bool ivao = net == Network::Ivao;
    const std::string clients = ivao ? "!CLIENTS" : "!CLIENTS:";
    std::string& summary = ivao ? IvaoSummary : VatsimSummary;
    bool clientSection = false;
    for (const std::string& raw : lines) {
        // Checked on the raw line, before trimming.
        if (raw.size() > kLongestLine || HasControlBytes(raw)) { // garbage: skipped
            ++counts.skippedLines;
            continue;
        }
        const std::string line = rt::Trim(raw);
        // Set before the end test, so the "!CLIENTS" line itself never ends an IVAO read.
        if (line == clients) clientSection = true;
        if (EndsReading(net, line, clientSection) != SectionEnd::None) break;
        // The stamp is taken before the comment test, and a later stamp line replaces an earlier
        // one.
        if (line.find("UPDATE = ") != std::string::npos) {
            summary = TimeStamp(line);
            counts.stamped = true;
        }
        if (IsCommentOrBlank(line)) continue;
        // One damaged line costs only itself: what it appended is taken back and the read goes on.
        const TableEnds before(net, counts);
        try {
            // Counted inside the try, so Restore undoes the counts of a failed line.
            if (line.find(":PILOT:") != std::string::npos) ++counts.pilotLines;
            if (line.find(":ATC:") != std::string::npos) ++counts.atcLines;
            const bool observer = IsObserver(line);
            // Suffixes are looked for in every section before the end, not only among the clients.
            for (const SuffixRule& s : kSuffixes) {
                const size_t p = rt::InStr(line, s.suffix);
                if (p >= 1 && p <= kSuffixLastStart && !observer) ReadStation(net, s.kind, line, p);
            }
            // A line with an underscore anywhere is never read as a pilot, and neither is the
            // clients header.
            if (clientSection && line != clients && line.find('_') == std::string::npos) ReadPilot(line);
        } catch (const std::exception&) {
            before.Restore(net, counts);
            ++counts.skippedLines;
        }
    }
}

namespace {

// What a read needs to count as one: the reader's own measure of a data file.
bool EnoughForARead() {
    // The pilot table must reach index 1; station tables do not count.
    return OnlinePilotLast >= 1;
}

// The tables a parse of one network fills, taken aside and put back whole.
class NetworkTablesAside {
  public:
    // The pilot table is shared by both networks and is moved aside whichever network is given.
    // ClearNetworkTables then leaves fresh tables for the trial parse. Copying is deleted so the
    // saved tables are put back only once.
    explicit NetworkTablesAside(Network net)
        : net_(net), pilots_(std::move(OnlinePilots)), pilotLast_(OnlinePilotLast),
          summary_(net == Network::Ivao ? IvaoSummary : VatsimSummary) {
        for (size_t k = 0; k < kKinds.size(); ++k) {
            stations_[k] = std::move(StationTable(net, kKinds[k]));
            lasts_[k] = StationLast(net, kKinds[k]);
        }
        ClearNetworkTables(net);
    }
    // Runs on every way out of the caller, a throw included, so the live tables and the summary
    // come back unchanged.
    ~NetworkTablesAside() {
        for (size_t k = 0; k < kKinds.size(); ++k) {
            StationTable(net_, kKinds[k]) = std::move(stations_[k]);
            StationLast(net_, kKinds[k]) = lasts_[k];
        }
        OnlinePilots = std::move(pilots_);
        OnlinePilotLast = pilotLast_;
        (net_ == Network::Ivao ? IvaoSummary : VatsimSummary) = summary_;
    }
    NetworkTablesAside(const NetworkTablesAside&) = delete;
    NetworkTablesAside& operator=(const NetworkTablesAside&) = delete;

  private:
    Network net_;
    std::array<std::vector<OnlineAtcRecord>, kKinds.size()> stations_;
    std::array<int32_t, kKinds.size()> lasts_{};
    std::vector<OnlinePilotRecord> pilots_;
    int32_t pilotLast_;
    std::string summary_;
};

} // namespace

bool ReadsAsNetworkData(Network net, std::string_view bytes) {
    const NetworkTablesAside aside(net);
    NetworkReadCounts counts;
    try {
        ParseNetworkLines(net, SplitTextLines(bytes), counts);
    } catch (const std::exception&) {
        return false;
    }
    // The return value is computed on the trial tables, before aside's destructor puts the live
    // ones back.
    return EnoughForARead();
}

// Does not parse the lines. It needs a stop line after the client section has begun, or a later
// section header that is a whole line; a stop line before the clients, or no end line at all,
// gives false.
bool IsWholeNetworkData(Network net, std::string_view bytes) {
    const std::string clients = net == Network::Ivao ? "!CLIENTS" : "!CLIENTS:";
    const std::vector<std::string> lines = SplitTextLines(bytes);
    // Tells whether the last split line is complete.
    const bool lastEnded = !bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n');
    bool clientSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = rt::Trim(lines[i]);
        if (line == clients) clientSection = true;
        switch (EndsReading(net, line, clientSection)) {
        case SectionEnd::None:
            continue;
        case SectionEnd::StopLine:
            return clientSection;
        case SectionEnd::LaterSection:
            // Only a whole line: the last one may be the start of a longer one ("!SERV").
            return i + 1 < lines.size() || lastEnded;
        }
    }
    return false;
}

namespace {

struct NetworkFiles {
    Network net;
    const char* dataFile;
    const char* oldFile;
    const char* message;
};

// Parses straight into the live tables. On success, centres are matched to FIRs, the summary is
// built and the menu caption shows it. On failure, a message is shown, RestoreMissingFromOld gets
// the data and .old paths, and the caption is left bare.
void ReadNetwork(const NetworkFiles& files) {
    const TableChange change(TableKind::kOnline);
    const bool ivao = files.net == Network::Ivao;
    std::string& summary = ivao ? IvaoSummary : VatsimSummary;
    bool ok = false;
    {
        // The wait cursor lives only for this block, so it ends before the captions or the failure
        // message.
        gui::WaitCursor wait;
        ClearNetworkTables(files.net);
        const int32_t firLast = ivao ? IvaoFirLast : VatsimFirLast;
        // Active flags are reset up to index 500 at most, even when the FIR table's last index is
        // higher.
        for (int32_t j = 0; j <= firLast && j <= 500; ++j) {
            AirspaceRecord& rec = ivao ? IvaoFirTable[j] : VatsimFirTable[j];
            (ivao ? rec.IvaoActive : rec.VatsimActive) = 0;
        }
        NetworkReadCounts counts;
        try {
            const std::vector<std::string> lines = ReadTextLines(rt::AppFile(files.dataFile));
            ParseNetworkLines(files.net, lines, counts);
            ok = EnoughForARead();
        } catch (const std::exception&) {
            ok = false;
        }
        // Logged whether or not the read succeeded.
        if (counts.skippedLines > 0)
            AppendInfoLog(rt::AppFile(files.dataFile) + ": " + rt::CStr(counts.skippedLines) +
                          (counts.skippedLines == 1 ? " damaged line skipped" : " damaged lines skipped"));
        if (ok) {
            if (ivao)
                MatchIvaoCentresToFirs();
            else
                MatchVatsimCentresToFirs();
            // Without a time stamp line in this file the summary holds this read's counts alone,
            // not the previous read's text with further counts behind it.
            const std::string tally = "ATC:" + rt::CStr(counts.atcLines) + " - Pilots:" + rt::CStr(counts.pilotLines);
            // With a stamp the summary reads like "DD.MM.YYYY-hh:mm h / ATC:12 - Pilots:340".
            summary = counts.stamped ? summary + " / " + tally : tally;
        }
    }
    if (ok) {
        if (ivao)
            SetMenuCaption(OnlineMenuItem::menuIvao, "&IVAO    " " - " + summary);
        else
            SetMenuCaption(OnlineMenuItem::menuVatsim, "&VATSIM - " + summary);
        return;
    }
    // The summary text is left as it was; only the caption drops it.
    gui::MsgBox(files.message, gui::vbOKOnly, kTitle);
    RestoreMissingFromOld(rt::AppFile(files.dataFile), rt::AppFile(files.oldFile));
    if (ivao)
        SetMenuCaption(OnlineMenuItem::menuIvao, "&IVAO");
    else
        SetMenuCaption(OnlineMenuItem::menuVatsim, "&VATSIM");
}

} // namespace

void ReadVatsimData() {
    ReadNetwork({Network::Vatsim, "\\database\\nvx_vatsim.txt", "\\Database\\nvx_vatsim.old",
                 "Error reading in VATSIM File! Download the file again!"});
}

void ReadIvaoData() {
    ReadNetwork({Network::Ivao, "\\Database\\nvx_ivao.txt", "\\Database\\nvx_ivao.old",
                 "Error reading in IVAO File! Download the file again!"});
}

// Converts the downloaded .ori copy, when present, into the IVAO data file with CR LF line ends,
// then deletes the .ori; "a\nb\r\nc" becomes "a\r\nb\r\nc".
void ConvertIvaoLineEnds() {
    const std::string ori = rt::AppFile("\\database\\nvx_ivao.ori");
    if (!rt::FileExists(ori)) return;
    gui::WaitCursor wait;
    const std::string raw = rt::ReadWholeFile(ori);
    std::string out;
    // Reserves room for one added CR per 32 bytes; more only makes the string grow.
    out.reserve(raw.size() + raw.size() / 32);
    for (size_t i = 0; i < raw.size(); ++i) {
        // Only a bare LF gets its CR: a file that has CR LF already stays as it is.
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) out.push_back('\r');
        out.push_back(raw[i]);
    }
    // Renamed over the data file, which stays as it was when the converted file cannot be written.
    rt::WriteFileAtomic(rt::AppFile("\\database\\nvx_ivao.txt"), out);
    // Reached only after the write call has returned.
    rt::Kill(ori);
}

} // namespace nvx
