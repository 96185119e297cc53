/*
 * Writes the airport database files from the run's BuilderAirports: each airport followed by its
 * runways, frequencies, parkings and ILS records, and then the region, country, state and city
 * tables taken from the airports' text fields. Each record is built field by field in a
 * RecordWriter and appended to a ByteWriter, and ChunkedOut hands the bytes to a ByteSink in
 * pieces of at least 1 MiB. Apart from the region file, each file begins with a 32-bit count
 * written as its number of entries minus one. The country and state tables keep the first of each
 * blank-trimmed, upper-cased key in airport order. The city table sorts whole records and drops
 * byte-equal repeats.
 */
#include "dbmanager/db_writers.h"

#include <cassert>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dbmanager/sort.h"

namespace dbm {

// Field widths add up to the record sizes the files define; a field added, dropped or resized
// fails here rather than in NVX's loader.
static_assert(sizeof(AirportRecord::Id) + sizeof(AirportRecord::Ident) + sizeof(AirportRecord::Name) +
                  sizeof(AirportRecord::Country) + sizeof(AirportRecord::State) +
                  sizeof(AirportRecord::City) + sizeof(AirportRecord::Lat) + sizeof(AirportRecord::Lon) +
                  sizeof(AirportRecord::TowerLat) + sizeof(AirportRecord::TowerLon) +
                  sizeof(AirportRecord::AtisMHz) + sizeof(AirportRecord::ElevationFt) +
                  sizeof(AirportRecord::SourceFile) + sizeof(AirportRecord::RunwayCount) +
                  sizeof(AirportRecord::FrequencyCount) + sizeof(AirportRecord::IlsCount) +
                  sizeof(AirportRecord::ParkingCount) ==
              kAirportRecordBytes);
static_assert(sizeof(RunwayRecord::AirportIdent) + sizeof(RunwayRecord::PrimaryEnd) +
                  sizeof(RunwayRecord::SecondaryEnd) + sizeof(RunwayRecord::Lat) + sizeof(RunwayRecord::Lon) +
                  sizeof(RunwayRecord::Heading) + sizeof(RunwayRecord::ElevationFt) +
                  sizeof(RunwayRecord::LengthFt) + sizeof(RunwayRecord::WidthFt) +
                  sizeof(RunwayRecord::Surface) + sizeof(RunwayRecord::PrimaryIls) +
                  sizeof(RunwayRecord::SecondaryIls) + sizeof(RunwayRecord::Kind) ==
              kRunwayRecordBytes);
static_assert(sizeof(FrequencyRecord::AirportIdent) + sizeof(FrequencyRecord::Name) +
                  sizeof(FrequencyRecord::Lat) + sizeof(FrequencyRecord::Lon) + sizeof(FrequencyRecord::MHz) +
                  sizeof(FrequencyRecord::Type) ==
              kFrequencyRecordBytes);
static_assert(sizeof(ParkingRecord::AirportIdent) + sizeof(ParkingRecord::Lat) + sizeof(ParkingRecord::Lon) +
                  sizeof(ParkingRecord::Number) + sizeof(ParkingRecord::Type) +
                  sizeof(ParkingRecord::NameCode) + sizeof(ParkingRecord::RadiusM) ==
              kParkingRecordBytes);
static_assert(sizeof(IlsRecord::AirportIndex) + sizeof(IlsRecord::Ident) + sizeof(IlsRecord::Name) +
                  sizeof(IlsRecord::AirportIdent) + sizeof(IlsRecord::Lat) + sizeof(IlsRecord::Lon) +
                  sizeof(IlsRecord::GsLat) + sizeof(IlsRecord::GsLon) + sizeof(IlsRecord::GsPitch) +
                  sizeof(IlsRecord::MHz) + sizeof(IlsRecord::LocHeading) + sizeof(IlsRecord::ElevationFt) +
                  sizeof(IlsRecord::SourceFile) + sizeof(IlsRecord::RunwayEnd) + sizeof(IlsRecord::Kind) ==
              kIlsRecordBytes);
static_assert(sizeof(TaxiSegmentRecord::StartLat) + sizeof(TaxiSegmentRecord::StartLon) +
                  sizeof(TaxiSegmentRecord::EndLat) + sizeof(TaxiSegmentRecord::EndLon) +
                  sizeof(TaxiSegmentRecord::Name) + sizeof(TaxiSegmentRecord::NameIndex) +
                  sizeof(TaxiSegmentRecord::PathType) ==
              kTaxiSegmentRecordBytes);
static_assert(sizeof(ApronPointRecord::Kind) + sizeof(ApronPointRecord::PolygonNo) +
                  sizeof(ApronPointRecord::Lat) + sizeof(ApronPointRecord::Lon) +
                  sizeof(ApronPointRecord::Spare) + sizeof(ApronPointRecord::Tag) ==
              kApronPointRecordBytes);
static_assert(sizeof(MarkerRecord::Type) + sizeof(MarkerRecord::Lat) + sizeof(MarkerRecord::Lon) +
                  sizeof(MarkerRecord::AltitudeFt) ==
              kMarkerRecordBytes);
// Region, country, state and city records hold only text fields, so each record's size is the sum
// of its text widths.
static_assert(sizeof(RegionRecord::Name) == kRegionRecordBytes);
static_assert(sizeof(CountryRecord::Name) + sizeof(CountryRecord::Region) == kCountryRecordBytes);
static_assert(sizeof(StateRecord::State) + sizeof(StateRecord::Country) == kStateRecordBytes);
static_assert(sizeof(CityRecord::City) + sizeof(CityRecord::State) + sizeof(CityRecord::Country) ==
              kCityRecordBytes);

namespace {

// A whole record to the stream; checks in debug builds that it came out at its size.
template <size_t N>
void Append(rt::ByteWriter& w, const rt::RecordWriter<N>& rec) {
    // Only debug builds check that the record is full; release builds append whatever view()
    // holds.
    assert(rec.full());
    w.bytes(rec.view());
}

// Records gathered into large pieces before they go to the file.
class ChunkedOut {
  public:
    // `expectedBytes`: the file's size when known, so that the buffer grows once.
    explicit ChunkedOut(const ByteSink& sink, size_t expectedBytes = 0) : sink_(sink) {
        // Reserves the expected size, capped at one chunk plus slack: a 200 KB file reserves 200
        // KB, and a 50 MB file reserves 1 MiB + 64 KiB, because Spill empties the buffer once it
        // reaches kChunk.
        w_.reserve(expectedBytes < kChunk + kSlack ? expectedBytes : kChunk + kSlack);
    }
    rt::ByteWriter& w() { return w_; }
    // Call between whole records: the buffer is sent only after it has reached kChunk, so every
    // piece except the one sent by the final Flush is at least 1 MiB.
    void Spill() {
        if (w_.size() >= kChunk) Flush();
    }
    // Sends the buffered bytes unless the buffer is empty or the sink tests false, and clears the
    // buffer either way, so with no sink the output is dropped.
    void Flush() {
        if (sink_ && w_.size() > 0) sink_(w_.buffer());
        w_.clear();
    }

  private:
    static constexpr size_t kChunk = 1 << 20;
    static constexpr size_t kSlack = 1 << 16; // the records that pass kChunk before a spill
    // Held by reference: the sink must outlive the ChunkedOut.
    const ByteSink& sink_;
    rt::ByteWriter w_;
};

// The only region; FillCountryTable writes every country under it.
constexpr std::string_view kWorld = "World";

// A state and its country as stored.
struct RawPair {
    std::string_view state, country;
    bool operator==(const RawPair&) const = default;
};
struct RawPairHash {
    // Folds the country's hash into the state's with a constant and shifts of the state's hash, so
    // a pair and the same pair swapped usually hash differently; equal pairs always hash alike, as
    // the set needs.
    size_t operator()(const RawPair& p) const {
        const size_t h = std::hash<std::string_view>{}(p.state);
        return h ^ (std::hash<std::string_view>{}(p.country) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

// The comparison form of a text field: blank-trimmed, upper-cased.
std::string Key(std::string_view raw) {
    // For example, " us " and "US" both give the key "US".
    return rt::UCase(rt::Trim(raw));
}

// The first of each set of equal keys, in walk order. A field's bytes decide its key, so bytes
// seen before (most airports repeat a country or state exactly) skip the key and its allocation.
// The views point into the run's records, which stay in place while a writer walks them.
template <class RawKey, class RawHash = std::hash<RawKey>>
class FirstOfEach {
  public:
    explicit FirstOfEach(size_t expected) { raw_.reserve(expected); }
    // True when `raw` has a key not seen before; `key` is called only for new bytes.
    template <class MakeKey>
    bool Insert(const RawKey& raw, const MakeKey& key) {
        // Bytes seen before return false at once. New bytes whose key is already known, such as
        // "Spain" after "SPAIN", are still added to raw_ so that later copies take the fast path,
        // but they also return false.
        if (!raw_.insert(raw).second) return false;
        return keys_.insert(key()).second;
    }

  private:
    std::unordered_set<RawKey, RawHash> raw_;
    std::unordered_set<std::string> keys_;
};

// A city key (a whole City record) for the sort. Ordered as its bytes by character code; the first
// eight bytes, read as one big-endian number, settle most comparisons without memcmp.
struct CityKey {
    // The first eight record bytes with the first one highest, so comparing heads as unsigned
    // numbers orders them as memcmp would; this needs kCityRecordBytes to be at least 8.
    uint64_t head = 0;
    const char* bytes = nullptr;

    explicit CityKey(const char* b) : bytes(b) {
        for (size_t i = 0; i < sizeof head; ++i)
            head = head << 8 | static_cast<uint8_t>(b[i]);
    }
    // Needed by std::vector<CityKey>(n). A key made this way has no bytes and must be assigned
    // before it is compared.
    CityKey() = default;
    bool operator<(const CityKey& o) const {
        // Different heads settle the order. When the heads are equal, only the bytes after the
        // first eight are compared, since those eight are known to match.
        if (head != o.head) return head < o.head;
        return std::memcmp(bytes + sizeof head, o.bytes + sizeof head, kCityRecordBytes - sizeof head) < 0;
    }
    bool operator==(const CityKey& o) const {
        // The head test rejects most unequal keys before memcmp compares the whole record.
        return head == o.head && std::memcmp(bytes, o.bytes, kCityRecordBytes) == 0;
    }
    std::string_view view() const { return std::string_view(bytes, kCityRecordBytes); }
};

void ShowWalkProgress(ImportUi* ui, int32_t i, int32_t last) {
    // Updates only on every tenth index and skips 0. For example, with last 200, i = 50 gives 100
    // / (200 / 50) = 25 percent. Since i never exceeds last, a positive i means last is positive
    // too.
    if (ui && i > 0 && i % 10 == 0) ui->SetProgress(100.0 / (static_cast<double>(last) / i));
}

} // namespace

// Writes the fields in the file's order. Id is whatever the record holds; WriteAirports2File sets
// it before calling here.
void PutAirport(rt::ByteWriter& w, const AirportRecord& r) {
    rt::RecordWriter<kAirportRecordBytes> rec;
    rec.i32(r.Id);
    rec.text(r.Ident);
    rec.text(r.Name);
    rec.text(r.Country);
    rec.text(r.State);
    rec.text(r.City);
    rec.f32(r.Lat);
    rec.f32(r.Lon);
    rec.f32(r.TowerLat);
    rec.f32(r.TowerLon);
    rec.f32(r.AtisMHz);
    rec.i32(r.ElevationFt);
    rec.text(r.SourceFile);
    rec.i32(r.RunwayCount);
    rec.i32(r.FrequencyCount);
    rec.i32(r.IlsCount);
    rec.i32(r.ParkingCount);
    Append(w, rec);
}

void PutRunway(rt::ByteWriter& w, const RunwayRecord& r) {
    rt::RecordWriter<kRunwayRecordBytes> rec;
    rec.text(r.AirportIdent);
    rec.text(r.PrimaryEnd);
    rec.text(r.SecondaryEnd);
    rec.f32(r.Lat);
    rec.f32(r.Lon);
    rec.f32(r.Heading);
    rec.i32(r.ElevationFt);
    rec.i16(r.LengthFt);
    rec.i16(r.WidthFt);
    rec.i16(r.Surface);
    rec.text(r.PrimaryIls);
    rec.text(r.SecondaryIls);
    rec.text(r.Kind);
    Append(w, rec);
}

void PutFrequency(rt::ByteWriter& w, const FrequencyRecord& r) {
    rt::RecordWriter<kFrequencyRecordBytes> rec;
    rec.text(r.AirportIdent);
    rec.text(r.Name);
    rec.f32(r.Lat);
    rec.f32(r.Lon);
    rec.f32(r.MHz);
    rec.u8(r.Type);
    Append(w, rec);
}

void PutParking(rt::ByteWriter& w, const ParkingRecord& r) {
    rt::RecordWriter<kParkingRecordBytes> rec;
    rec.text(r.AirportIdent);
    rec.f32(r.Lat);
    rec.f32(r.Lon);
    rec.i32(r.Number);
    rec.i32(r.Type);
    rec.i32(r.NameCode);
    rec.f32(r.RadiusM);
    Append(w, rec);
}

void PutIls(rt::ByteWriter& w, const IlsRecord& r) {
    rt::RecordWriter<kIlsRecordBytes> rec;
    rec.i32(r.AirportIndex);
    rec.text(r.Ident);
    rec.text(r.Name);
    rec.text(r.AirportIdent);
    rec.f32(r.Lat);
    rec.f32(r.Lon);
    rec.f32(r.GsLat);
    rec.f32(r.GsLon);
    rec.f32(r.GsPitch);
    rec.f32(r.MHz);
    rec.f32(r.LocHeading);
    rec.i32(r.ElevationFt);
    rec.text(r.SourceFile);
    rec.text(r.RunwayEnd);
    rec.text(r.Kind);
    Append(w, rec);
}

void PutCountry(rt::ByteWriter& w, const CountryRecord& r) {
    rt::RecordWriter<kCountryRecordBytes> rec;
    rec.text(r.Name);
    rec.text(r.Region);
    Append(w, rec);
}

void PutState(rt::ByteWriter& w, const StateRecord& r) {
    rt::RecordWriter<kStateRecordBytes> rec;
    rec.text(r.State);
    rec.text(r.Country);
    Append(w, rec);
}

void PutCity(rt::ByteWriter& w, const CityRecord& r) {
    rt::RecordWriter<kCityRecordBytes> rec;
    rec.text(r.City);
    rec.text(r.State);
    rec.text(r.Country);
    Append(w, rec);
}

void WriteAirports2File(RunState& run, const ByteSink& out) {
    int32_t count = 0;
    // An airport whose ident begins with '#' is left out of the count, the size estimate and the
    // output alike.
    for (const BuilderAirport& a : run.BuilderAirports)
        if (a.Rec.Ident.bytes[0] != '#') ++count;
    // The exact file size, so that the buffer is reserved once: 4 bytes for the count plus each
    // kept airport's records. For example, one airport with 2 runways and 3 frequencies takes 224
    // + 2·48 + 3·58 = 494 bytes.
    size_t bytes = sizeof(int32_t);
    for (const BuilderAirport& a : run.BuilderAirports)
        if (a.Rec.Ident.bytes[0] != '#')
            bytes += kAirportRecordBytes + a.Runways.size() * kRunwayRecordBytes +
                     a.Frequencies.size() * kFrequencyRecordBytes + a.Parkings.size() * kParkingRecordBytes +
                     a.Ils.size() * kIlsRecordBytes;
    ChunkedOut file(out, bytes);
    // One less than the airports kept, so an empty run writes -1.
    file.w().i32(count - 1);
    int32_t id = 0;
    for (BuilderAirport& a : run.BuilderAirports) {
        if (a.Rec.Ident.bytes[0] == '#') continue;
        // Ids run 0, 1, 2… over the kept airports only and are stored back into the run's records,
        // so skipped airports leave no gaps.
        a.Rec.Id = id++;
        rt::ByteWriter& w = file.w();
        PutAirport(w, a.Rec);
        for (const RunwayRecord& r : a.Runways)
            PutRunway(w, r);
        for (const FrequencyRecord& f : a.Frequencies)
            PutFrequency(w, f);
        for (const ParkingRecord& p : a.Parkings)
            PutParking(w, p);
        for (const IlsRecord& i : a.Ils)
            PutIls(w, i);
        // Spills only between airports, so no airport's records are split across two pieces.
        file.Spill();
    }
    file.Flush();
}

void FillRegionTable(const ByteSink& out) {
    rt::ByteWriter w;
    // A count of 1 and then the one name, sent in a single call without ChunkedOut.
    w.i32(1);
    w.text(RegionRecord{kWorld}.Name);
    if (out) out(w.buffer());
}

void FillCountryTable(const RunState& run, const ByteSink& out, ImportUi* ui) {
    if (ui) ui->SetExplain("   ...filling country table!  ");
    // The walks below cover indices 0 through last, inclusive.
    const int32_t last = run.LastAirportIndex();
    // First of each equal country, in walk order (a set in place of the pairwise comparison).
    std::vector<rt::FixedText<40>> countries;
    FirstOfEach<std::string_view> seen(256);
    for (int32_t i = 0; i <= last; ++i) {
        ShowWalkProgress(ui, i, last);
        const rt::FixedText<40>& country = run.BuilderAirports[static_cast<size_t>(i)].Rec.Country;
        // The key lambda runs only for bytes not seen before. The country is stored as it is spelt
        // in the first airport, with its padding.
        if (seen.Insert(country.view(), [&] { return Key(country.view()); })) countries.push_back(country);
    }
    if (ui) ui->SetExplain("   ...writing results! ");
    ChunkedOut file(out, sizeof(int32_t) + countries.size() * kCountryRecordBytes);
    // Entries minus one, as in the airport file.
    file.w().i32(static_cast<int32_t>(countries.size()) - 1);
    for (const auto& c : countries) {
        CountryRecord r;
        r.Name = c;
        // Every country gets the single region written by FillRegionTable.
        r.Region = kWorld;
        PutCountry(file.w(), r);
    }
    file.Flush();
}

void FillStateTable(const RunState& run, const ByteSink& out, ImportUi* ui) {
    if (ui) ui->SetExplain("   ...filling state table!   ");
    const int32_t last = run.LastAirportIndex();
    std::vector<StateRecord> pairs;
    FirstOfEach<RawPair, RawPairHash> seen(1024);
    for (int32_t i = 0; i <= last; ++i) {
        ShowWalkProgress(ui, i, last);
        const AirportRecord& a = run.BuilderAirports[static_cast<size_t>(i)].Rec;
        // For state " ny" and country "usa" the key is "2:NYUSA"; the prefix keeps "AB"+"C" apart
        // from "A"+"BC".
        const auto key = [&] {
            const std::string state = Key(a.State.view());
            // Length-prefixed so that no two different pairs share a key.
            return std::to_string(state.size()) + ':' + state + Key(a.Country.view());
        };
        // The pair keeps the state and country exactly as spelt in the first airport that has it.
        if (seen.Insert(RawPair{a.State.view(), a.Country.view()}, key))
            pairs.push_back(StateRecord{a.State, a.Country});
    }
    ChunkedOut file(out, sizeof(int32_t) + pairs.size() * kStateRecordBytes);
    // Counts the "0" pairs too, which are not written.
    file.w().i32(static_cast<int32_t>(pairs.size()) - 1);
    for (const StateRecord& p : pairs)
        if (rt::Trim(p.State.view()) != "0") PutState(file.w(), p);
    file.Flush();
}

void FillCityTable(const RunState& run, const ByteSink& out, ImportUi* ui) {
    if (ui) ui->SetExplain("   ...writing city table ");
    const int32_t last = run.LastAirportIndex();
    // Every key is a whole record (City, State, Country as stored), kept side by side in one
    // block; the sort moves small handles to them.
    const size_t n = static_cast<size_t>(last + 1);
    // One block of n = last + 1 records, left uninitialised because the loop overwrites every
    // byte.
    const auto block = std::make_unique_for_overwrite<char[]>(n * kCityRecordBytes);
    std::vector<CityKey> cityKeys(n);
    for (int32_t i = 0; i <= last; ++i) {
        ShowWalkProgress(ui, i, last);
        const AirportRecord& a = run.BuilderAirports[static_cast<size_t>(i)].Rec;
        // Each key is City, then State, then Country, so the sort orders by city first, then
        // state, then country.
        char* k = block.get() + static_cast<size_t>(i) * kCityRecordBytes;
        std::memcpy(k, a.City.bytes, sizeof a.City.bytes);
        std::memcpy(k + sizeof a.City.bytes, a.State.bytes, sizeof a.State.bytes);
        std::memcpy(k + sizeof a.City.bytes + sizeof a.State.bytes, a.Country.bytes, sizeof a.Country.bytes);
        cityKeys[static_cast<size_t>(i)] = CityKey(k);
    }
    // The loop below drops a key only when it equals the last one written, so a repeat is removed
    // only when the sort has placed it next to its twin.
    SortArray(cityKeys);
    ChunkedOut file(out, sizeof(int32_t) + n * kCityRecordBytes);
    // The count is n - 1 over all airports, taken before repeats are dropped.
    file.w().i32(last);
    // An empty table has no first key: the file is the Long alone.
    if (!cityKeys.empty()) {
        CityKey written = cityKeys[0];
        file.w().bytes(written.view());
        for (size_t i = 1; i < cityKeys.size(); ++i) {
            // Only byte-equal records are skipped; trimming and case are not applied here, so
            // "Paris" and "PARIS" are both written.
            if (cityKeys[i] == written) continue;
            written = cityKeys[i];
            file.w().bytes(written.view());
            // Spills only after whole records, so no record is split across two pieces.
            file.Spill();
        }
    }
    file.Flush();
    // Hides the progress display that ShowWalkProgress has been updating.
    if (ui) ui->SetProgressVisible(false);
}

} // namespace dbm
