#include "dbmanager/bgl_airports.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "dbmanager/bgl_format.h"
#include "dbmanager/bgl_reader.h"
#include "dbmanager/bgl_records.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace dbm {

namespace {

constexpr double kFeetPerMetre = 3.2809;

struct AirportContext {
    RunState& run;
    BuilderAirport* entry = nullptr; // accepted and named in the name list
    float lat = 0;
    float lon = 0;
};

int16_t FloorToInteger(double v) {
    double f = std::floor(v);
    if (!(f >= -32768.0 && f <= 32767.0)) rt::Raise(rt::kErrOverflow);
    return static_cast<int16_t>(f);
}

// The decimal digits of v, zero-padded to at least `width`: Format(v, "0...0") without its general
// mask parse (two per airport's log line). Format shows a value of 10 digits or more that a Single
// holds exactly as that Single (7 digits): those, and negatives, go through Format itself.
void AppendZeroPadded(std::string& out, int64_t v, size_t width) {
    if (v < 0 || v >= 1000000000) {
        out += rt::Format(static_cast<double>(v), std::string(width, '0'));
        return;
    }
    char digits[24];
    const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
    if (n < width) out.append(width - n, '0');
    out.append(digits, n);
}

// The text between the first and last non-blank, as rt::Trim gives it.
std::string_view TrimBlanks(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Format(number, "00") and the designator's letter.
rt::FixedText<5> EndDesignator(uint8_t number, uint8_t designator) {
    char text[4];
    size_t n = 0;
    if (number >= 100) text[n++] = static_cast<char>('0' + number / 100);
    text[n++] = static_cast<char>('0' + number / 10 % 10);
    text[n++] = static_cast<char>('0' + number % 10);
    switch (designator) {
    case 1:
        text[n++] = 'L';
        break;
    case 2:
        text[n++] = 'R';
        break;
    case 3:
        text[n++] = 'C';
        break;
    case 5:
        text[n++] = 'A';
        break;
    case 6:
        text[n++] = 'B';
        break;
    default:
        break;
    }
    return rt::FixedText<5>(std::string_view(text, n));
}

// The bytes of a name field without its zero bytes (std::string keeps the short ones in place).
std::string WithoutNulls(std::string_view bytes) {
    std::string s;
    s.reserve(bytes.size());
    for (char c : bytes)
        if (c != 0) s += c;
    return s;
}

std::string PadIdent(std::string ident) {
    ident.resize(5, ' ');
    return ident;
}

// The runway's own children are stepped over; each must lie inside the runway.
void ReadRunwayRecord(AirportContext& a, rt::ByteReader& body, size_t bodyBase) {
    int16_t surface = body.i16();
    uint8_t primaryNumber = body.u8();
    uint8_t primaryDesignator = body.u8();
    uint8_t secondaryNumber = body.u8();
    uint8_t secondaryDesignator = body.u8();
    int32_t primaryIls = body.i32();
    int32_t secondaryIls = body.i32();
    int32_t lon = body.i32();
    int32_t lat = body.i32();
    int32_t elevationMm = body.i32();
    float lengthM = body.f32();
    float widthM = body.f32();
    float heading = body.f32();
    body.skip(8);

    RunwayRecord r;
    r.AirportIdent = a.run.CurrentIdent;
    r.PrimaryEnd = EndDesignator(primaryNumber, primaryDesignator);
    r.SecondaryEnd = EndDesignator(secondaryNumber, secondaryDesignator);
    r.Lat = static_cast<float>(BglLatitude(lat));
    r.Lon = static_cast<float>(BglLongitude(lon));
    r.PrimaryIls = rt::Left(DecodeIdent(primaryIls, false), 5);
    r.SecondaryIls = rt::Left(DecodeIdent(secondaryIls, false), 5);
    r.ElevationFt = rt::CLng(std::floor(elevationMm / 1000.0 * kFeetPerMetre));
    r.LengthFt = FloorToInteger(double{lengthM} * kFeetPerMetre);
    r.WidthFt = FloorToInteger(double{widthM} * kFeetPerMetre);
    r.Heading = heading;
    r.Surface = surface;
    r.Kind = "R";

    while (body.pos() + 1 < body.size()) {
        RecordHead h = ReadRecordHead(body);
        CheckRecordHead(h, body.size(), bodyBase, "runway child");
        body.seek(h.start + h.size);
    }
    if (a.entry) a.entry->AppendRunway(r);
}

void ReadFrequencyRecord(AirportContext& a, rt::ByteReader& body) {
    uint16_t type = body.u16();
    float mhz = FrequencyMHz(body.i32());
    if (type == 1 && a.entry) a.entry->Rec.AtisMHz = mhz; // never for a blind airport
    const std::string name = WithoutNulls(body.view(body.remaining()));
    const std::string_view trimmed = TrimBlanks(name);
    if (!a.run.AirportAccepted) return;
    FrequencyRecord f;
    f.AirportIdent = a.run.CurrentIdent;
    if (!trimmed.empty()) f.Name = trimmed;
    f.Lat = a.lat;
    f.Lon = a.lon;
    f.MHz = mhz;
    f.Type = rt::CByte(type);
    if (a.entry) a.entry->AppendFrequency(f);
}

void ReadTaxiPoints(RunState& run, rt::ByteReader& body) {
    const size_t n = body.u16();
    if (n * bgl::kTaxiPointSize > body.remaining()) rt::Raise(rt::kErrInputPastEnd);
    run.TaxiPoints.assign(n + 1, TaxiPoint{});
    for (size_t i = 0; i < n; ++i) {
        body.skip(4);
        int32_t lon = body.i32();
        int32_t lat = body.i32();
        run.TaxiPoints[i].Lon = static_cast<float>(BglLongitude(lon));
        run.TaxiPoints[i].Lat = static_cast<float>(BglLatitude(lat));
    }
}

void ReadParkingList(AirportContext& a, rt::ByteReader& body) {
    const size_t n = body.u16();
    const bool fsx = a.run.CurrentRecordId == bgl::kRecordAirportFsx;
    // At most what the body can hold: a count the body cannot hold fails on its first short entry.
    if (a.entry)
        a.entry->Parkings.reserve(a.entry->Parkings.size() +
                                  std::min(n, body.remaining() / bgl::kParkingEntryFs9));
    ParkingRecord p; // every field but the ident is set per entry
    if (a.entry) p.AirportIdent = a.run.CurrentIdent;
    for (size_t k = 0; k < n; ++k) {
        uint8_t b0 = body.u8(), b1 = body.u8(), b2 = body.u8(), b3 = body.u8();
        body.skip(4);
        float radius = body.f32();
        if (fsx) body.skip(16);
        int32_t lon = body.i32();
        int32_t lat = body.i32();
        ParkingFlags flags = UnpackParkingFlags(b0, b1, b2, b3);
        body.skip(size_t{flags.AirlineCount} * 4);
        if (!a.entry) continue;
        p.Lat = static_cast<float>(BglLatitude(lat));
        p.Lon = static_cast<float>(BglLongitude(lon));
        p.Number = flags.Number;
        p.Type = flags.Type;
        p.NameCode = flags.NameCode;
        p.RadiusM = radius;
        a.entry->AppendParking(p);
    }
}

// The names record that directly follows the paths record, read from the airport record `rec`
// positioned after the paths. Returns the name count when found.
std::optional<size_t> ReadTaxiNames(RunState& run, rt::ByteReader& rec, size_t recBase) {
    if (rec.remaining() < bgl::kHeadSize) return std::nullopt;
    RecordHead h = ReadRecordHead(rec);
    if (h.id != bgl::kChildTaxiNames) {
        rec.seek(h.start);
        return std::nullopt;
    }
    CheckRecordHead(h, rec.size(), recBase, "airport child");
    rec.seek(h.start + h.size);
    // A count the record cannot hold fails like any statement of the path reader: no names.
    rt::ByteReader body = RecordBody(rec, h, bgl::kHeadSize);
    if (body.remaining() < 2) return std::nullopt;
    const size_t m = body.u16();
    if (m * bgl::kTaxiNameSize > body.remaining()) return std::nullopt;
    run.TaxiNames.assign(m + 1, std::string());
    for (size_t i = 0; i < m; ++i)
        run.TaxiNames[i] = body.bytes(bgl::kTaxiNameSize);
    return m;
}

// Each statement that fails is skipped: a point index outside TaxiPoints leaves that coordinate
// 0, and paths the record cannot hold stay unset (type 0, never written).
void ReadTaxiPaths(AirportContext& a, rt::ByteReader& body, rt::ByteReader& rec, size_t recBase) {
    RunState& run = a.run;
    const size_t p = body.u16();
    const size_t fit = std::min(p, body.remaining() / bgl::kTaxiPathSize);
    std::vector<TaxiSegmentRecord> paths(fit);
    auto point = [&run](int64_t index) -> TaxiPoint {
        if (index < 0 || index >= static_cast<int64_t>(run.TaxiPoints.size())) return {};
        return run.TaxiPoints[static_cast<size_t>(index)];
    };
    for (auto& path : paths) {
        int16_t start = body.i16();
        uint8_t endLow = body.u8();
        uint8_t endHigh = body.u8();
        uint8_t type = body.u8();
        uint8_t nameIndex = body.u8();
        body.skip(14);
        int32_t end = (endHigh & 0x0F) * 256 + endLow;
        TaxiPoint s = point(start), e = point(end);
        path.StartLat = s.Lat;
        path.StartLon = s.Lon;
        path.EndLat = e.Lat;
        path.EndLon = e.Lon;
        path.Name = "";
        path.NameIndex = nameIndex;
        path.PathType = type;
    }
    if (auto m = ReadTaxiNames(run, rec, recBase)) {
        // Each name once, however many paths use it (name indexes are bytes).
        std::array<std::optional<rt::FixedText<8>>, 256> names;
        for (auto& path : paths) {
            if (path.NameIndex >= *m) continue;
            auto& name = names[path.NameIndex];
            if (!name) name.emplace(rt::Left(StripNulls(run.TaxiNames[path.NameIndex]), 8));
            path.Name = *name;
        }
    }
    if (!run.AirportAccepted || !run.TaxiOut) return;
    for (const auto& path : paths)
        if (path.PathType == bgl::kTaxiPathTaxi || path.PathType == bgl::kTaxiPathKeep04) {
            const TaxiSegmentBytes bytes = PackTaxiSegment(path);
            run.TaxiOut(std::string_view(bytes.data(), bytes.size()));
        }
}

void ReadApronRecord(RunState& run, rt::ByteReader& body) {
    body.skip(1);
    const size_t n = body.u16();
    ++run.PolygonCounter;
    // The whole polygon must be there before any vertex is written.
    if (n * bgl::kApronVertexSize > body.remaining()) rt::Raise(rt::kErrInputPastEnd);
    const bool write = run.AirportAccepted && run.PolyOut;
    ApronPointRecord v;
    v.PolygonNo = run.PolygonCounter;
    v.Spare = 0;
    v.Tag = "P";
    for (size_t i = 0; i < n; ++i) {
        int32_t lon = body.i32();
        int32_t lat = body.i32();
        if (!write) continue;
        v.Kind = i == 0 ? "M" : "L";
        v.Lat = static_cast<float>(BglLatitude(lat));
        v.Lon = static_cast<float>(BglLongitude(lon));
        const ApronPointBytes bytes = PackApronPoint(v);
        run.PolyOut(std::string_view(bytes.data(), bytes.size()));
    }
    // The rest of the body is not used; the caller moves to the child's end.
}

struct AcceptResult {
    bool accepted = true;
    bool foundSameLayer = false;
};

// First-match results of the scan of SeenIdents (entry 0 empty, then entries 1 to SeenCount),
// through the hash index. Each ident is in SeenIdents at most once: it is entered only when no
// entry matched.
AcceptResult ApplyAcceptRule(const RunState& run, const std::string& key) {
    AcceptResult r;
    if (run.SeenCount() == 0) return r;
    if (key.empty()) { // the empty entry 0 matches first; its layer 0 is never a reading layer
        r.accepted = false;
        return r;
    }
    auto it = run.SeenLayerByIdent.find(key);
    if (it == run.SeenLayerByIdent.end()) return r;
    if (it->second != run.CurrentLayer)
        r.accepted = false;
    else
        r.foundSameLayer = true;
    return r;
}

void CommitAcceptRule(RunState& run, const std::string& key, const AcceptResult& r) {
    if (r.foundSameLayer && (run.DoubledCount() == 0 || (!key.empty() && !run.DoubledSet.count(key)))) {
        run.DoubledIdents.push_back(run.CurrentIdent);
        run.DoubledSet.insert(key);
    }
    if (!run.InDefaultScenery && r.accepted && !r.foundSameLayer) {
        run.SeenIdents.push_back(run.CurrentIdent);
        run.SeenLayers.push_back(run.CurrentLayer);
        run.SeenLayerByIdent.emplace(key, run.CurrentLayer);
    }
}

} // namespace

ParkingFlags UnpackParkingFlags(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    ParkingFlags f;
    f.NameCode = b0 & 0x3F;
    f.Type = b1 & 0x0F;
    f.Number = (b1 >> 4) | (int32_t{b2} << 4);
    f.AirlineCount = b3;
    return f;
}

std::string StripNulls(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != 0) s += c;
    return rt::Trim(s);
}

float FrequencyMHz(int32_t hz) {
    // The first 6 characters of the decimal text, sign included, as a whole number: what Val
    // reads from them, without the text.
    int64_t v = hz;
    const int64_t limit = hz < 0 ? -99999 : 999999;
    while (hz < 0 ? v < limit : v > limit)
        v /= 10; // truncates toward zero, dropping the last digit of the text
    return static_cast<float>(static_cast<double>(v) / 1000.0);
}

int32_t ElevationFeet(int32_t elevationMm) {
    return rt::CLng(std::floor(elevationMm / 1000.0) * kFeetPerMetre);
}

void ReadAirportRecord(RunState& run, rt::ByteReader& file, int64_t position, int32_t recordCount, int32_t) {
    file.seek(static_cast<size_t>(position - 1));
    // Room for the airports the subsection can hold, growing geometrically: each growth moves
    // every entry read so far.
    auto& airports = run.BuilderAirports;
    const size_t fit = std::min(static_cast<size_t>(std::max(recordCount, 0)), file.remaining() / bgl::kAirportHeadFs9);
    if (airports.capacity() - airports.size() < fit)
        airports.reserve(std::max(airports.capacity() * 2, airports.size() + fit));
    std::string logLine; // one buffer for every airport of the subsection
    for (int32_t k = 0; k < recordCount; ++k) {
        RecordHead h = ReadRecordHead(file);
        run.CurrentRecordId = h.id;
        if (h.id != bgl::kRecordAirportFs9 && h.id != bgl::kRecordAirportFsx) return;
        CheckRecordHead(h, file.size(), 0, "airport record");
        const size_t headSize = h.id == bgl::kRecordAirportFs9 ? bgl::kAirportHeadFs9 : bgl::kAirportHeadFsx;
        if (h.size < headSize)
            throw BglCorrupt("airport record " + HexId(h.id) + " at offset " + std::to_string(h.start) +
                             ": size " + std::to_string(h.size) + " is below its head");
        rt::ByteReader rec = RecordBody(file, h, 0);
        rec.seek(bgl::kHeadSize + 6);
        int32_t lon = rec.i32();
        int32_t lat = rec.i32();
        int32_t elevationMm = rec.i32();
        int32_t towerLon = rec.i32();
        int32_t towerLat = rec.i32();
        rec.skip(8);
        uint32_t ident = rec.u32();
        rec.seek(headSize);

        // DecodeIdent gives at most 5 of "0"-"9" and "A"-"Z": already upper-case and without
        // blanks, so it is also the trimmed, upper-cased key.
        const std::string key = DecodeIdent(ident, true);
        run.CurrentIdent = PadIdent(key);
        const AcceptResult accept = ApplyAcceptRule(run, key);
        run.AirportAccepted = accept.accepted;
        const int32_t index = run.LastAirportIndex() + 1;

        AirportContext a{run};
        a.lat = static_cast<float>(BglLatitude(lat));
        a.lon = static_cast<float>(BglLongitude(lon));
        // The entry is built in its place at the end of BuilderAirports and taken off again when
        // the record fails before its end: only a completely read airport stays.
        struct Pending {
            std::vector<BuilderAirport>* list = nullptr;
            ~Pending() {
                if (list) list->pop_back();
            }
        } pending;
        std::optional<int32_t> b = run.Names.FindKey(key);
        if (b && run.AirportAccepted) {
            const IcaoEntry& e = run.Names.IcaoEntries[static_cast<size_t>(*b)];
            BuilderAirport& entry = airports.emplace_back();
            pending.list = &airports;
            AirportRecord& r = entry.Rec;
            r.Id = index;
            r.Ident = key;
            r.Name = e.Name;
            r.City = e.City;
            r.State = e.State.size() < 2 ? std::string_view("0") : std::string_view(e.State);
            r.Country = e.Country;
            r.Lat = a.lat;
            r.Lon = a.lon;
            r.ElevationFt = ElevationFeet(elevationMm);
            r.TowerLat = static_cast<float>(BglLatitude(towerLat));
            r.TowerLon = static_cast<float>(BglLongitude(towerLon));
            r.SourceFile = std::string_view(run.CurrentBglName).substr(0, 15);
            r.AtisMHz = 0;
            a.entry = &entry;
            logLine.clear();
            AppendZeroPadded(logLine, index, 5);
            logLine += " , ";
            AppendZeroPadded(logLine, run.CurrentLayer, 4);
            logLine += " , ";
            logLine += run.CurrentIdent;
            logLine += " - ";
            logLine += TrimBlanks(std::string_view(r.Name.bytes, r.Name.size()));
            run.WriteLog(logLine);
        }

        while (rec.pos() + 1 < rec.size()) {
            RecordHead c;
            WithinRecord(h, 0, "airport record", [&] { c = ReadRecordHead(rec); });
            CheckRecordHead(c, rec.size(), h.start, "airport child");
            rt::ByteReader body = RecordBody(rec, c, bgl::kHeadSize);
            const size_t bodyBase = h.start + c.start + bgl::kHeadSize;
            rec.seek(c.start + c.size);
            WithinRecord(c, h.start, "airport child", [&] {
                switch (c.id) {
                case bgl::kChildRunway:
                    ReadRunwayRecord(a, body, bodyBase);
                    break;
                case bgl::kChildFrequency:
                    ReadFrequencyRecord(a, body);
                    break;
                case bgl::kChildName:
                    break; // names come from the name list
                case bgl::kChildTaxiPoints:
                    ReadTaxiPoints(run, body);
                    break;
                case bgl::kChildParkingFs9:
                    if (run.CurrentRecordId == bgl::kRecordAirportFs9) ReadParkingList(a, body);
                    break;
                case bgl::kChildParkingFsx:
                    if (run.CurrentRecordId == bgl::kRecordAirportFsx) ReadParkingList(a, body);
                    break;
                case bgl::kChildTaxiPaths:
                    ReadTaxiPaths(a, body, rec, h.start);
                    break;
                case bgl::kChildApron:
                    ReadApronRecord(run, body);
                    break;
                default:
                    break; // stepped over
                }
            });
        }

        // Only a completely read airport leaves its mark in the tables.
        CommitAcceptRule(run, key, accept);
        if (run.AirportAccepted && !b) run.WriteLog("Blind Airport found at: " + std::to_string(index));
        pending.list = nullptr; // the entry stays
        file.seek(h.start + h.size);
    }
}

} // namespace dbm
