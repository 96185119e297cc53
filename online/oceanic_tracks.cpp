/*
 * Reads the saved North Atlantic and Pacific track pages into NatTracks and PacotTracks, whose
 * last used slot is kept in NatTrackLast and PacotTrackLast (-1 for none). The North Atlantic
 * parse walks the page line by line. It takes each track line inside a message part and the four
 * lines after it, and places each token as a named point or a lat/lon. The Pacific parse joins the
 * page into one text and reads the Oakland part before the Fukuoka part, which skips track numbers
 * Oakland already gave. Tracks with no placed point are left out and logged; a failed read
 * restores the page from its .old copy.
 */
#include "online/oceanic_tracks.h"

#include <cmath>

#include "core/db_tables.h"
#include "core/magvar.h"
#include "core/startup_log.h"
#include "core/state/map_view.h"
#include "core/table_generation.h"
#include "core/text_utils.h"
#include "online/kept_copies.h"
#include "online/online_menus.h"
#include "online/text_lines.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

namespace nvx {

// Slots 0..NatTrackLast hold the tracks of the last North Atlantic parse; each parse resets the
// count to -1 before reading.
rt::FixedTable<OceanicTrack, 0, kTrackTableLast> NatTracks;
int16_t NatTrackLast = -1;
rt::FixedTable<OceanicTrack, 0, kTrackTableLast> PacotTracks;
int16_t PacotTrackLast = -1;
std::string NatTracksUpdated;
std::string PacotTracksUpdated;
// Cleared at the start of each parse, so it names only the tracks left out by the latest one.
std::vector<std::string> TracksLeftOut;

namespace {

constexpr char kTitle[] = "Norvane";
constexpr char kNatPage[] = "\\Database\\North Atlantic Tracks.htm";
constexpr char kNatOld[] = "\\Database\\North Atlantic Tracks.old";
constexpr char kPacotPage[] = "\\database\\United States NOTAM Office.htm";
constexpr char kPacotOld[] = "\\Database\\United States NOTAM Office.old";

void CopyIgnoringErrors(const char* from, const char* to) {
    CopyWholeIgnoringErrors(rt::AppFile(from), rt::AppFile(to));
}

// Adds a slot for a new point; the caller gives it back when the point does not resolve.
TrackPoint& NewSlot(OceanicTrack& t) {
    // After a slot is given back, Points keeps one element past LastPoint; this resize reuses that
    // element, and -500 marks it unplaced again.
    ++t.LastPoint;
    t.Points.resize(static_cast<size_t>(t.LastPoint) + 1);
    TrackPoint& slot = t.Points[static_cast<size_t>(t.LastPoint)];
    slot.Lat = -500;
    slot.Lon = -500;
    return slot;
}

// The variation is looked up on whole-degree cells: lat 53.5, lon -30.5 gives GetMagVar(53, -31),
// since floor rounds negatives down.
float MagVarAt(float lat, float lon) {
    return static_cast<float>(GetMagVar(std::floor(lat), std::floor(lon)));
}

// Degrees of a coordinate written whole (53) or with minutes (5330, 04530 for 45 30).
double Degrees(std::string_view text, double wholeLimit) {
    const double v = rt::Val(text);
    // Only a value beyond the limit is read as degrees and minutes: "5330" with limit 90 gives 53
    // + 30/60 = 53.5, and "04530" with limit 180 gives 45.5.
    if (std::fabs(v) <= wholeLimit) return v;
    const double whole = std::trunc(v / 100);
    return whole + (v - whole * 100) / 60;
}

bool InNatWindow(float lat, float lon) {
    // Ident matches outside this box are passed over, so a name used elsewhere in the world is not
    // taken for a North Atlantic point.
    return lat > 25 && lon < -1 && lon > -80;
}

// A named fix or a lat/lon point into the slot; false when it cannot be placed.
bool ResolveNatToken(const std::string& token, TrackPoint& slot) {
    const size_t slash = token.find('/');
    if (slash == std::string::npos) {
        const std::string want = rt::Trim(token);
        // Intersections are searched first and the first match inside the window wins; the index
        // never passes 40000 whatever IntersectionCount says.
        for (int32_t i = 0; i <= IntersectionCount && i <= 40000; ++i) {
            const IntersectionEntry& e = IntersectionTable[i];
            if (rt::Trim(e.Ident.view()) != want || !InNatWindow(e.Latitude, e.Longitude)) continue;
            slot.Name = e.Name.view();
            slot.Lat = e.Latitude;
            slot.Lon = e.Longitude;
            slot.MagVar = e.MagVar;
            return true;
        }
        // Reached only when no intersection matched, so an intersection beats an entry of FixTable
        // with the same ident.
        for (int32_t i = 0; i <= FixCount && i <= FixTable.upperBound(); ++i) {
            const FixRecord& f = FixTable[i];
            if (rt::Trim(f.Ident.view()) != want || !InNatWindow(f.Latitude, f.Longitude)) continue;
            slot.Name = f.Name.view();
            slot.Lat = f.Latitude;
            slot.Lon = f.Longitude;
            slot.MagVar = f.MagVar;
            return true;
        }
        return false;
    }
    // Degrees north / degrees west; 5330/30 is 53 degrees 30 minutes north.
    slot.Name = token;
    slot.Lat = rt::CSng(Degrees(token.substr(0, slash), 90));
    // The part after the slash is always negated, so each coordinate token is a west longitude:
    // 5330/30 places the point at 53.5, -30.
    slot.Lon = rt::CSng(-Degrees(token.substr(slash + 1), 180));
    slot.MagVar = MagVarAt(slot.Lat, slot.Lon);
    return true;
}

// The label on the second point, as the labels have always been placed, or on the only one. Only
// slots up to LastPoint hold placed points: a slot given back by an unplaced token does not count.
void SetLabelPoint(OceanicTrack& t) {
    // Callers reach this only with LastPoint >= 0, so slot 0 always exists.
    const size_t slot = t.LastPoint >= 1 ? 1 : 0;
    t.Lat = t.Points[slot].Lat;
    t.Lon = t.Points[slot].Lon;
}

// A track without a placed point has nothing to draw, label or insert: it is left out.
void LeaveOut(int16_t& last, const OceanicTrack& t) {
    TracksLeftOut.push_back(t.Name);
    // The slot stays in the table and the next track read overwrites it.
    --last;
}

void LogTracksLeftOut(const char* page) {
    for (const std::string& name : TracksLeftOut)
        AppendInfoLog(rt::AppFile(page) + ": track " + name + " left out, none of its points could be placed");
}

void ReadNatTrackLine(OceanicTrack& t, const std::string& line) {
    const size_t space = line.find(' ');
    // The caller passes only lines with a blank at index 1, so the name is the single character
    // before it and reading starts at index 2.
    t.Name = "Track " + line.substr(0, space);
    t.LastPoint = -1;
    size_t p = space + 1; // 0-based
    // The loop stops once LastPoint reaches kTrackPointLast, so a track keeps at most 200 points.
    while (p + 1 < line.size() && t.LastPoint < kTrackPointLast) {
        size_t q = line.find(' ', p);
        if (q == std::string::npos) q = line.size();
        const std::string token = line.substr(p, q - p);
        p = q + 1;
        TrackPoint& slot = NewSlot(t);
        slot.Ident = token;
        bool resolved = false;
        try {
            resolved = ResolveNatToken(token, slot);
        } catch (const std::exception&) {
            resolved = false; // digits beyond any range: not a point
        }
        // Giving the slot back keeps LastPoint on placed points only; the next NewSlot reuses the
        // same element.
        if (!resolved) --t.LastPoint;
    }
}

void ReadLevelLine(OceanicTrack& t, const std::string& line) {
    // Only the first four characters, in any case, choose the field; a line that matches none is
    // dropped but still counts as one of the four lines the caller reads.
    const std::string head = rt::UCase(rt::Left(line, 4));
    if (head == "EAST")
        t.EastText = ProperCase(line);
    else if (head == "WEST")
        t.WestText = ProperCase(line);
    else if (head.starts_with("EUR"))
        t.EurText = ProperCase(line);
    else if (head.starts_with("NAR"))
        t.NarText = ProperCase(line);
}

void SetLevels(OceanicTrack& t) {
    // The east text is used unless it says Nil, then the west text.
    const std::string& level = t.EastText.find("Nil") == std::string::npos ? t.EastText : t.WestText;
    // Mid is 1-based: in "East Lvls 310 320" characters 11 to 13 are "310", giving 31000 feet, and
    // the last three "320" give 32000.
    t.LowestLevel = rt::CLng(rt::Val(rt::Mid(level, 11, 3)) * 100);
    t.HighestLevel = rt::CLng(rt::Val(rt::Right(level, 3)) * 100);
}

} // namespace

TrackParse ParseNatTrackLines(const std::vector<std::string>& lines) {
    NatTrackLast = -1;
    TracksLeftOut.clear();
    bool inMessage = false;
    try {
        size_t i = 0;
        while (i < lines.size()) {
            std::string line = rt::Trim(lines[i++]);
            // Returns at once, even after tracks were read; the reader then offers the previous
            // page.
            if (line.find("NO DATA IS ACTIVE") != std::string::npos) return TrackParse::NoData;
            const size_t upd = rt::InStr(line, "Last updated at");
            // InStr is 1-based and 0 means not found; "Last updated at" is 15 characters, so upd +
            // 16 skips it and the blank after it, taking the next 20.
            if (upd != 0) NatTracksUpdated = rt::Mid(line, upd + 16, 20);
            // A message ends at an END or REMARKS line and a later PART line opens the next, so
            // only lines between them are read as tracks.
            if (line.starts_with("END") || line.starts_with("REMARKS")) inMessage = false;
            // A track line is a one-character name and a blank, as in "A 5530/20 ...".
            if (!line.empty() && inMessage && line.size() >= 2 && line[1] == ' ') {
                // A full table ends the page, and the tracks already read are kept.
                if (NatTrackLast >= kTrackTableLast) break; // the table is full: the rest is not read
                OceanicTrack& t = NatTracks[++NatTrackLast];
                ReadNatTrackLine(t, line);
                // The level and route lines that follow; a page cut short keeps what it had.
                for (int found = 0; found < 4 && i < lines.size();) {
                    line = lines[i++];
                    if (line.empty()) continue;
                    ++found;
                    ReadLevelLine(t, line);
                }
                SetLevels(t);
                if (t.LastPoint < 0) {
                    LeaveOut(NatTrackLast, t);
                    continue;
                }
                SetLabelPoint(t);
            }
            // Every part of a message holds tracks ("PART THREE OF THREE PARTS").
            if (line.starts_with("PART ")) inMessage = true;
        }
    } catch (const std::exception&) {
        return TrackParse::Failed;
    }
    // A page without a single kept track is a failure, even with no exception.
    return NatTrackLast >= 0 ? TrackParse::Ok : TrackParse::Failed;
}

void ReadNatTracks() {
    const TableChange change(TableKind::kTracks);
    const std::string page = rt::AppFile(kNatPage);
    // Without the page the .old copy is put in its place and read; with neither, a message is
    // shown and the menu entry is disabled.
    if (!rt::FileExists(page)) {
        if (!rt::FileExists(rt::AppFile(kNatOld))) {
            gui::MsgBox("No NATrack File available! Download a new NATrack File!", gui::vbOKOnly, kTitle);
            FocusMapOrSkip();
            NatTracksShown = !NatTracksShown;
            SetMenuChecked(OnlineMenuItem::menuNatrackRoutes, NatTracksShown);
            SetMenuEnabled(OnlineMenuItem::menuNatrackRoutes, false);
            return;
        }
        CopyIgnoringErrors(kNatOld, kNatPage);
    }
    TrackParse result = TrackParse::Failed;
    {
        gui::WaitCursor wait;
        try {
            result = ParseNatTrackLines(ReadTextLines(page));
        } catch (const std::exception&) {
            result = TrackParse::Failed;
        }
        LogTracksLeftOut(kNatPage);
        // Any result but Ok puts the .old copy back over the page before the message.
        if (result != TrackParse::Ok) CopyIgnoringErrors(kNatOld, kNatPage);
    }
    if (result == TrackParse::Ok) return;
    if (result == TrackParse::NoData) {
        const int answer = gui::MsgBox(
            "Currently no NaTrack Data available!\r Do You want to use previous data?", gui::vbYesNo, kTitle);
        if (answer == gui::vbYes) {
            // Reads the page just restored from the .old copy; each page without data asks again.
            ReadNatTracks();
            return;
        }
    } else {
        gui::MsgBox("Error reading in NATrack File! Download the file again!", gui::vbOKOnly, kTitle);
    }
    // Reached on a failed read or a No answer: the layer stays off.
    NatTracksShown = false;
}

PacificFix FindPacificFix(std::string_view name) {
    const std::string want = rt::UCase(rt::Trim(name));
    // North of 10 degrees and beyond 130 east or -120 west, the two sides of the date line.
    auto inWindow = [](float lat, float lon) { return lat > 10 && (lon > 130 || lon < -120); };
    for (int32_t i = 0; i <= IntersectionCount && i <= 40000; ++i) {
        const IntersectionEntry& e = IntersectionTable[i];
        if (rt::UCase(rt::Trim(e.Ident.view())) == want && inWindow(e.Latitude, e.Longitude))
            return {e.Latitude, e.Longitude, e.MagVar};
    }
    for (int32_t i = 0; i <= FixCount && i <= FixTable.upperBound(); ++i) {
        const FixRecord& f = FixTable[i];
        if (rt::UCase(rt::Trim(f.Ident.view())) == want && inWindow(f.Latitude, f.Longitude))
            return {f.Latitude, f.Longitude, f.MagVar};
    }
    // Not found returns the default, whose Lat of -500 callers test for.
    return {};
}

namespace {

struct PacotScan {
    // Holds a reference: the text must outlive the scan, as the joined page in
    // ParsePacotTrackLines does.
    explicit PacotScan(const std::string& page) : text(page) {}
    const std::string& text; // the whole page as one line
    // 1-based, matching rt::InStr and rt::Mid.
    size_t cursor = 1;       // 1-based
    // Track numbers 0 to 20 already read from the Oakland part; the Fukuoka part skips them.
    bool seen[21] = {};
    // Designator of the last track begun, so a repeated "TDM TRK" of the same track is read once.
    std::string previous;
};

// The next token up to the next blank; false at the end of the page.
bool NextToken(PacotScan& s, std::string& token) {
    // Each line was joined with a blank after it, so the last token of the page also ends at a
    // blank; two blanks in a row give an empty token.
    const size_t space = rt::InStr(s.text, " ", s.cursor);
    if (space == 0) return false;
    token = rt::Mid(s.text, s.cursor, space - s.cursor);
    s.cursor = space + 1;
    return true;
}

// Declared ahead so the wrapper below can call it.
void AddPacificPoint(OceanicTrack& t, const std::string& token);

// A token whose digits overflow every range is no point.
void AddPacificPointOrSkip(OceanicTrack& t, const std::string& token) {
    const int16_t before = t.LastPoint;
    try {
        AddPacificPoint(t, token);
    } catch (const std::exception&) {
        // An exception after NewSlot leaves LastPoint raised; restoring it gives the slot back.
        t.LastPoint = before;
    }
}

void AddPacificPoint(OceanicTrack& t, const std::string& token) {
    // A full track ignores the token.
    if (t.LastPoint >= kTrackPointLast) return;
    TrackPoint& slot = NewSlot(t);
    slot.Name = token;
    const double lead = rt::Val(token);
    const size_t n = token.find('N');
    // A token with a leading number, an N and a W or E is a coordinate; other tokens are looked up
    // as named points.
    if (lead > 0 && n != std::string::npos &&
        (token.find('W') != std::string::npos || token.find('E') != std::string::npos)) {
        slot.Lat = rt::CSng(lead);
        // The text between the N and the last character is the longitude: "40N150W" gives lat 40,
        // and characters 3 to 5, "150", negated for W to -150.
        float lon = rt::CSng(rt::Val(token.substr(n + 1, token.size() - n - 2)));
        if (token.back() == 'W') lon = -lon;
        slot.Lon = lon;
        slot.MagVar = MagVarAt(slot.Lat, slot.Lon);
        return;
    }
    const PacificFix fix = FindPacificFix(token);
    // -500 is FindPacificFix's not-found value; the slot is given back.
    if (fix.Lat == -500) {
        --t.LastPoint;
        return;
    }
    slot.Lat = fix.Lat;
    slot.Lon = fix.Lon;
    slot.MagVar = fix.MagVar;
}

// Direction and label point of a track just read; false when it cannot be kept.
bool FinishPacotTrack(PacotScan& s, OceanicTrack& t) {
    const double number = rt::Val(t.Name);
    // A designator worth 0 is taken as westbound, any other as eastbound.
    if (number == 0) {
        t.WestText = "West";
        t.EastText = "Nil";
    } else {
        t.WestText = "Nil";
        t.EastText = "East";
        const double n = std::nearbyint(number);
        // A track number from 0 to 20 is marked so the Fukuoka part will not read it again.
        if (n >= 0 && n <= 20) s.seen[static_cast<int>(n)] = true;
    }
    // The direction texts are set even on a track about to be left out.
    if (t.LastPoint < 0) return false;
    SetLabelPoint(t);
    return true;
}

OceanicTrack* NewPacotTrack(PacotScan& s, const std::string& designator) {
    // A full table returns null, and the callers stop reading their part.
    if (PacotTrackLast >= kTrackTableLast) return nullptr;
    OceanicTrack& t = PacotTracks[++PacotTrackLast];
    t.Name = designator;
    t.LastPoint = -1;
    s.previous = designator;
    return &t;
}

void ReadOaklandPart(PacotScan& s, size_t from, size_t limit) {
    s.cursor = from;
    while (s.cursor < limit) {
        const size_t q = rt::InStr(s.text, "TDM TRK", s.cursor);
        // A marker at or past the limit belongs to the Fukuoka part.
        if (q == 0 || q >= limit) return;
        s.cursor = q + 7;
        // The cursor stands on the blank after "TDM TRK", so the next three characters " 11" trim
        // to "11".
        const std::string designator = rt::Trim(rt::Mid(s.text, s.cursor, 3));
        s.cursor += 3;
        if (designator != rt::Trim(s.previous)) {
            OceanicTrack* t = NewPacotTrack(s, designator);
            if (!t) return;
            std::string token;
            // Points are read up to the token starting "RTS"; tokens longer than 8 characters are
            // skipped.
            while (NextToken(s, token) && !token.starts_with("RTS")) {
                if (token.size() <= 8 && !token.empty()) AddPacificPointOrSkip(*t, token);
            }
            if (!FinishPacotTrack(s, *t)) LeaveOut(PacotTrackLast, *t);
        }
        // Steps past the current position so the same marker is not found again.
        ++s.cursor;
    }
}

void ReadFukuokaPart(PacotScan& s, size_t from) {
    s.cursor = from;
    while (s.cursor < s.text.size()) {
        const size_t q = rt::InStr(s.text, "TRACK ", s.cursor);
        if (q == 0) return;
        s.cursor = q + 6;
        std::string designator = rt::Trim(rt::Mid(s.text, s.cursor, 3));
        // "TRACK 5. " gives the three characters "5. ", trimmed to "5." and then "5".
        if (!designator.empty() && designator.back() == '.') designator.pop_back();
        s.cursor += 3;
        const double n = std::nearbyint(rt::Val(designator));
        // Only numbers 0 to 20 that the Oakland part did not give are read.
        if (n >= 0 && n <= 20 && !s.seen[static_cast<int>(n)]) {
            OceanicTrack* t = NewPacotTrack(s, designator);
            if (!t) return;
            std::string token;
            while (NextToken(s, token)) {
                token = rt::Trim(token);
                // A token starting RCTP or JAPAN ends the track.
                if (token.starts_with("RCTP") || token.starts_with("JAPAN")) break;
                if (token != "FLEX" && token != "ROUTE" && token != ":" && !token.empty()) AddPacificPointOrSkip(*t, token);
            }
            if (!FinishPacotTrack(s, *t)) LeaveOut(PacotTrackLast, *t);
        }
        ++s.cursor;
    }
}

// Both the idents and the name are searched from `from`, each on its own; the result is the
// 1-based position just after the name, so "OAKLAND" found at 120 gives 127, or 0 when either is
// absent.
size_t MarkerAfter(const std::string& text, size_t from, std::initializer_list<const char*> idents, const char* name) {
    bool ident = false;
    for (const char* i : idents) ident = ident || rt::InStr(text, i, from) != 0;
    const size_t at = rt::InStr(text, name, from);
    return ident && at != 0 ? at + std::char_traits<char>::length(name) : 0;
}

} // namespace

TrackParse ParsePacotTrackLines(const std::vector<std::string>& lines) {
    PacotTrackLast = -1;
    TracksLeftOut.clear();
    // One text of the whole page: positions found on the marker line hold for the track lines
    // below it, whatever their length and line ends.
    std::string text;
    for (const std::string& line : lines) {
        // Trimmed lines joined with one blank, so NextToken finds tokens across line ends.
        text += rt::Trim(line);
        text += ' ';
    }
    try {
        PacotScan s(text);
        const size_t data = rt::InStr(text, "Data");
        // With no "Data" InStr gives 0 and the scan starts at position 1.
        s.cursor = data + 1;
        PacotTracksUpdated = StatedPageDate(text);
        // Oakland publishes as KZOA and as KZAK.
        const size_t oakland = MarkerAfter(text, s.cursor, {"KZOA", "KZAK"}, "OAKLAND");
        const size_t fukuoka = MarkerAfter(text, s.cursor, {"RJJJ"}, "FUKUOKA");
        // The Oakland part ends where the Fukuoka marker begins when it follows, else at the end;
        // it runs first so `seen` is filled before the Fukuoka part reads.
        if (oakland != 0) ReadOaklandPart(s, oakland, fukuoka > oakland ? fukuoka : text.size());
        if (fukuoka != 0) ReadFukuokaPart(s, fukuoka);
    } catch (const std::exception&) {
        return TrackParse::Failed;
    }
    return PacotTrackLast >= 0 ? TrackParse::Ok : TrackParse::Failed;
}

void ReadPacotTracks() {
    const TableChange change(TableKind::kTracks);
    // Reset before anything, so a missing page leaves the table empty.
    PacotTrackLast = -1;
    const std::string page = rt::AppFile(kPacotPage);
    if (!rt::FileExists(page)) {
        if (!rt::FileExists(rt::AppFile(kPacotOld))) {
            gui::MsgBox("No Pacot File available! Download a new Pacot File!", gui::vbOKOnly, kTitle);
            FocusMapOrSkip();
            PacotTracksShown = !PacotTracksShown;
            SetMenuChecked(OnlineMenuItem::menuPacotRoutes, PacotTracksShown);
            // Unlike the North Atlantic reader, the menu entry's enabled state follows the flipped
            // flag.
            SetMenuEnabled(OnlineMenuItem::menuPacotRoutes, PacotTracksShown);
            return;
        }
        CopyIgnoringErrors(kPacotOld, kPacotPage);
    }
    TrackParse result = TrackParse::Failed;
    try {
        result = ParsePacotTrackLines(ReadTextLines(page));
    } catch (const std::exception&) {
        result = TrackParse::Failed;
    }
    LogTracksLeftOut(kPacotPage);
    if (result == TrackParse::Ok) return;
    PacotTracksShown = false;
    gui::MsgBox("Error reading in Pacot File! Download the file again!", gui::vbOKOnly, kTitle);
    // The .old copy replaces the page only after the message is closed.
    CopyIgnoringErrors(kPacotOld, kPacotPage);
}

namespace {

// The page's text with its markup passed over: tags and entities read as blanks.
std::string PlainText(std::string_view page) {
    std::string out;
    out.reserve(page.size());
    bool inTag = false;
    for (size_t i = 0; i < page.size(); ++i) {
        const char c = page[i];
        if (inTag) {
            // A tag with no closing '>' passes over the rest of the window.
            if (c == '>') inTag = false;
            continue;
        }
        if (c == '<') {
            // Each tag gives one blank, so words on either side stay apart.
            inTag = true;
            out += ' ';
        } else if (c == '&') {
            const size_t end = page.find(';', i);
            // Only an '&' with a ';' at most 8 characters on, as in "&nbsp;", is an entity; any
            // other '&' is kept as text.
            if (end != std::string_view::npos && end - i <= 8) {
                i = end;
                out += ' ';
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> Words(std::string_view text, size_t most) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size() && words.size() < most) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',' || text[i] == ':')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != ',') ++i;
        if (i > start) {
            std::string w(text.substr(start, i - start));
            while (!w.empty() && (w.back() == ':' || w.back() == '.')) w.pop_back();
            if (!w.empty()) words.push_back(std::move(w));
        }
    }
    return words;
}

// True only when the length is within least..most and each character is an ASCII digit.
bool Digits(std::string_view w, size_t least, size_t most) {
    if (w.size() < least || w.size() > most) return false;
    for (char c : w)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsMonth(std::string_view w) {
    static const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    // A prefix of at least three letters in any case counts: "Mar" and "sept" do, "MAYBE" does
    // not.
    if (w.size() < 3) return false;
    const std::string upper = rt::UCase(w);
    for (const char* m : kMonths)
        if (std::string_view(m).starts_with(upper)) return true;
    return false;
}

bool IsDay(std::string_view w) {
    // One or two digits worth 1 to 31: "05" is day 5.
    return Digits(w, 1, 2) && rt::Val(w) >= 1 && rt::Val(w) <= 31;
}

bool IsYear(std::string_view w) {
    // Four digits starting 19 or 20.
    return Digits(w, 4, 4) && (w.starts_with("19") || w.starts_with("20"));
}

// 2008/03/05, 2008-03-05, 03/05/2008, 05.03.2008.
bool IsNumericDate(std::string_view w) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The loop runs one past the end so the last part is also pushed: "05.03.2008" gives "05",
    // "03", "2008".
    for (size_t i = 0; i <= w.size(); ++i) {
        if (i < w.size() && w[i] != '/' && w[i] != '-' && w[i] != '.') continue;
        parts.push_back(w.substr(start, i - start));
        start = i + 1;
    }
    if (parts.size() != 3) return false;
    // The year stands first or last; the other two parts need one or two digits, with no range
    // checked.
    if (IsYear(parts[0])) return Digits(parts[1], 1, 2) && Digits(parts[2], 1, 2);
    return Digits(parts[0], 1, 2) && Digits(parts[1], 1, 2) && IsYear(parts[2]);
}

// 14:32, 14:32:10, 14:32Z, 1432Z.
bool IsTime(std::string_view w) {
    // "1432Z" is a time only with its Z; without it four digits are not taken.
    if (w.size() == 5 && w.back() == 'Z' && Digits(w.substr(0, 4), 4, 4)) return true;
    if (!w.empty() && w.back() == 'Z') w.remove_suffix(1);
    const size_t colon = w.find(':');
    if (colon == std::string_view::npos || !Digits(w.substr(0, colon), 1, 2)) return false;
    const std::string_view rest = w.substr(colon + 1);
    // The rest after the hour is minutes, or minutes and seconds: "14:32:10" has the rest "32:10".
    return Digits(rest, 2, 2) || (rest.size() == 5 && rest[2] == ':' && Digits(rest.substr(0, 2), 2, 2) &&
                                  Digits(rest.substr(3), 2, 2));
}

bool IsZone(std::string_view w) {
    return w == "UTC" || w == "GMT" || w == "Z" || w == "UT";
}

// The date that starts at word i, with the time and zone that follow it; empty when none does.
std::string DateAt(const std::vector<std::string>& w, size_t i) {
    size_t n = 0;
    // Words at i, i+1 and i+2 as day month year or month day year; i + 2 < size keeps all three
    // inside the list.
    if (IsNumericDate(w[i]))
        n = 1;
    else if (i + 2 < w.size() && IsDay(w[i]) && IsMonth(w[i + 1]) && IsYear(w[i + 2]))
        n = 3;
    else if (i + 2 < w.size() && IsMonth(w[i]) && IsDay(w[i + 1]) && IsYear(w[i + 2]))
        n = 3;
    if (n == 0) return {};
    if (i + n < w.size() && IsTime(w[i + n])) ++n;
    if (i + n < w.size() && IsZone(w[i + n])) ++n;
    std::string date;
    // "05", "Mar", "2008", "14:32:10", "UTC" join as "05 Mar 2008 14:32:10 UTC".
    for (size_t k = i; k < i + n; ++k) date += (k > i ? " " : "") + w[k];
    return date;
}

} // namespace

std::string StatedPageDate(std::string_view page) {
    // A date stands within a few words of its marker; farther text is the page's content.
    constexpr size_t kWindowBytes = 400;
    constexpr size_t kWindowWords = 14;
    constexpr int kMostMarkers = 32; // of each kind: a page is not searched word by word
    // Each occurrence of a marker, up to 32 of them, is tried before the next marker; the first
    // date found wins.
    for (const char* marker : {"Data", "as of", "updated", "Updated"}) {
        int tried = 0;
        for (size_t at = page.find(marker); at != std::string_view::npos && tried < kMostMarkers;
             at = page.find(marker, at + 1), ++tried) {
            const std::vector<std::string> words = Words(PlainText(page.substr(at, kWindowBytes)), kWindowWords);
            // Word 0 is the marker itself and is skipped: in "Data Current as of Wed, 05 Mar 2008
            // 14:32:10 UTC" the date starts at word 5.
            for (size_t i = 1; i < words.size(); ++i) {
                std::string date = DateAt(words, i);
                if (!date.empty()) return date;
            }
        }
    }
    return {};
}

} // namespace nvx
