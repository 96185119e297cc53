#include "dbmanager/bgl_airports.h"

#include <algorithm>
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

std::string EndDesignator(uint8_t number, uint8_t designator) {
    std::string s = rt::Format(number, "00");
    switch (designator) {
    case 1:
        return s + "L";
    case 2:
        return s + "R";
    case 3:
        return s + "C";
    case 5:
        return s + "A";
    case 6:
        return s + "B";
    default:
        return s;
    }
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
    std::string name;
    while (!body.atEnd()) {
        uint8_t c = body.u8();
        if (c != 0) name += static_cast<char>(c);
    }
    name = rt::Trim(name);
    if (!a.run.AirportAccepted) return;
    FrequencyRecord f;
    f.AirportIdent = a.run.CurrentIdent;
    if (!name.empty()) f.Name = name;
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
        ParkingRecord p;
        p.AirportIdent = a.run.CurrentIdent;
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
        for (auto& path : paths)
            if (path.NameIndex < *m) path.Name = rt::Left(StripNulls(run.TaxiNames[path.NameIndex]), 8);
    }
    if (!run.AirportAccepted) return;
    for (const auto& path : paths)
        if (path.PathType == bgl::kTaxiPathTaxi || path.PathType == bgl::kTaxiPathKeep04)
            if (run.TaxiOut) run.TaxiOut(EncodeTaxiSegment(path));
}

void ReadApronRecord(RunState& run, rt::ByteReader& body) {
    body.skip(1);
    const size_t n = body.u16();
    ++run.PolygonCounter;
    // The whole polygon must be there before any vertex is written.
    if (n * bgl::kApronVertexSize > body.remaining()) rt::Raise(rt::kErrInputPastEnd);
    for (size_t i = 0; i < n; ++i) {
        int32_t lon = body.i32();
        int32_t lat = body.i32();
        ApronPointRecord v;
        v.Kind = i == 0 ? "M" : "L";
        v.PolygonNo = run.PolygonCounter;
        v.Lat = static_cast<float>(BglLatitude(lat));
        v.Lon = static_cast<float>(BglLongitude(lon));
        v.Spare = 0;
        v.Tag = "P";
        if (run.AirportAccepted && run.PolyOut) run.PolyOut(EncodeApronPoint(v));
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
    return static_cast<float>(rt::Val(rt::Left(std::to_string(hz), 6)) / 1000.0);
}

int32_t ElevationFeet(int32_t elevationMm) {
    return rt::CLng(std::floor(elevationMm / 1000.0) * kFeetPerMetre);
}

void ReadAirportRecord(RunState& run, rt::ByteReader& file, int64_t position, int32_t recordCount, int32_t) {
    file.seek(static_cast<size_t>(position - 1));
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

        run.CurrentIdent = PadIdent(rt::Left(DecodeIdent(ident, true), 5));
        const std::string key = rt::UCase(rt::Trim(run.CurrentIdent));
        const AcceptResult accept = ApplyAcceptRule(run, key);
        run.AirportAccepted = accept.accepted;
        const int32_t index = run.LastAirportIndex() + 1;

        AirportContext a{run};
        a.lat = static_cast<float>(BglLatitude(lat));
        a.lon = static_cast<float>(BglLongitude(lon));
        std::optional<BuilderAirport> pending;
        std::optional<int32_t> b = run.Names.Find(run.CurrentIdent);
        if (b && run.AirportAccepted) {
            const IcaoEntry& e = run.Names.IcaoEntries[static_cast<size_t>(*b)];
            AirportRecord& r = pending.emplace().Rec;
            r.Id = index;
            r.Ident = rt::Trim(run.CurrentIdent);
            r.Name = e.Name;
            r.City = e.City;
            r.State = e.State.size() < 2 ? std::string("0") : e.State;
            r.Country = e.Country;
            r.Lat = a.lat;
            r.Lon = a.lon;
            r.ElevationFt = ElevationFeet(elevationMm);
            r.TowerLat = static_cast<float>(BglLatitude(towerLat));
            r.TowerLon = static_cast<float>(BglLongitude(towerLon));
            r.SourceFile = rt::Left(run.CurrentBglName, 15);
            r.AtisMHz = 0;
            a.entry = &*pending;
            run.WriteLog(rt::Format(index, "00000") + " , " + rt::Format(run.CurrentLayer, "0000") + " , " +
                         run.CurrentIdent + " - " + rt::Trim(r.Name.raw()));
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
        if (pending) run.BuilderAirports.push_back(std::move(*pending));
        file.seek(h.start + h.size);
    }
}

} // namespace dbm
