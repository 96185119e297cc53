#include "dbmanager/db_writers.h"

#include <cassert>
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
static_assert(sizeof(RegionRecord::Name) == kRegionRecordBytes);
static_assert(sizeof(CountryRecord::Name) + sizeof(CountryRecord::Region) == kCountryRecordBytes);
static_assert(sizeof(StateRecord::State) + sizeof(StateRecord::Country) == kStateRecordBytes);
static_assert(sizeof(CityRecord::City) + sizeof(CityRecord::State) + sizeof(CityRecord::Country) ==
              kCityRecordBytes);

namespace {

// Checks in debug builds that a record came out at its size.
class RecordCheck {
  public:
    RecordCheck(const rt::ByteWriter& w, size_t bytes) : w_(w), start_(w.size()), bytes_(bytes) {}
    ~RecordCheck() { assert(w_.size() - start_ == bytes_); }

  private:
    const rt::ByteWriter& w_;
    size_t start_;
    size_t bytes_;
};

// Records gathered into large pieces before they go to the file.
class ChunkedOut {
  public:
    explicit ChunkedOut(const ByteSink& sink) : sink_(sink) {}
    rt::ByteWriter& w() { return w_; }
    void Spill() {
        if (w_.size() >= kChunk) Flush();
    }
    void Flush() {
        if (sink_ && w_.size() > 0) sink_(w_.buffer());
        w_.clear();
    }

  private:
    static constexpr size_t kChunk = 1 << 20;
    const ByteSink& sink_;
    rt::ByteWriter w_;
};

constexpr std::string_view kWorld = "World";

// The comparison form of a text field: blank-trimmed, upper-cased.
std::string Key(std::string_view raw) {
    return rt::UCase(rt::Trim(raw));
}

void ShowWalkProgress(ImportUi* ui, int32_t i, int32_t last) {
    if (ui && i > 0 && i % 10 == 0) ui->SetProgress(100.0 / (static_cast<double>(last) / i));
}

} // namespace

void PutAirport(rt::ByteWriter& w, const AirportRecord& r) {
    RecordCheck check(w, kAirportRecordBytes);
    w.i32(r.Id);
    w.text(r.Ident);
    w.text(r.Name);
    w.text(r.Country);
    w.text(r.State);
    w.text(r.City);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.f32(r.TowerLat);
    w.f32(r.TowerLon);
    w.f32(r.AtisMHz);
    w.i32(r.ElevationFt);
    w.text(r.SourceFile);
    w.i32(r.RunwayCount);
    w.i32(r.FrequencyCount);
    w.i32(r.IlsCount);
    w.i32(r.ParkingCount);
}

void PutRunway(rt::ByteWriter& w, const RunwayRecord& r) {
    RecordCheck check(w, kRunwayRecordBytes);
    w.text(r.AirportIdent);
    w.text(r.PrimaryEnd);
    w.text(r.SecondaryEnd);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.f32(r.Heading);
    w.i32(r.ElevationFt);
    w.i16(r.LengthFt);
    w.i16(r.WidthFt);
    w.i16(r.Surface);
    w.text(r.PrimaryIls);
    w.text(r.SecondaryIls);
    w.text(r.Kind);
}

void PutFrequency(rt::ByteWriter& w, const FrequencyRecord& r) {
    RecordCheck check(w, kFrequencyRecordBytes);
    w.text(r.AirportIdent);
    w.text(r.Name);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.f32(r.MHz);
    w.u8(r.Type);
}

void PutParking(rt::ByteWriter& w, const ParkingRecord& r) {
    RecordCheck check(w, kParkingRecordBytes);
    w.text(r.AirportIdent);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.i32(r.Number);
    w.i32(r.Type);
    w.i32(r.NameCode);
    w.f32(r.RadiusM);
}

void PutIls(rt::ByteWriter& w, const IlsRecord& r) {
    RecordCheck check(w, kIlsRecordBytes);
    w.i32(r.AirportIndex);
    w.text(r.Ident);
    w.text(r.Name);
    w.text(r.AirportIdent);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.f32(r.GsLat);
    w.f32(r.GsLon);
    w.f32(r.GsPitch);
    w.f32(r.MHz);
    w.f32(r.LocHeading);
    w.i32(r.ElevationFt);
    w.text(r.SourceFile);
    w.text(r.RunwayEnd);
    w.text(r.Kind);
}

void PutCountry(rt::ByteWriter& w, const CountryRecord& r) {
    RecordCheck check(w, kCountryRecordBytes);
    w.text(r.Name);
    w.text(r.Region);
}

void PutState(rt::ByteWriter& w, const StateRecord& r) {
    RecordCheck check(w, kStateRecordBytes);
    w.text(r.State);
    w.text(r.Country);
}

void PutCity(rt::ByteWriter& w, const CityRecord& r) {
    RecordCheck check(w, kCityRecordBytes);
    w.text(r.City);
    w.text(r.State);
    w.text(r.Country);
}

void WriteAirports2File(RunState& run, const ByteSink& out) {
    int32_t count = 0;
    for (const BuilderAirport& a : run.BuilderAirports)
        if (a.Rec.Ident.bytes[0] != '#') ++count;
    ChunkedOut file(out);
    file.w().i32(count - 1);
    int32_t id = 0;
    for (BuilderAirport& a : run.BuilderAirports) {
        if (a.Rec.Ident.bytes[0] == '#') continue;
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
        file.Spill();
    }
    file.Flush();
}

void FillRegionTable(const ByteSink& out) {
    rt::ByteWriter w;
    w.i32(1);
    w.text(RegionRecord{kWorld}.Name);
    if (out) out(w.buffer());
}

void FillCountryTable(const RunState& run, const ByteSink& out, ImportUi* ui) {
    if (ui) ui->SetExplain("   ...filling country table!  ");
    const int32_t last = run.LastAirportIndex();
    // First of each equal country, in walk order (a set in place of the pairwise comparison).
    std::vector<rt::FixedText<40>> countries;
    std::unordered_set<std::string> seen;
    for (int32_t i = 0; i <= last; ++i) {
        ShowWalkProgress(ui, i, last);
        const rt::FixedText<40>& country = run.BuilderAirports[static_cast<size_t>(i)].Rec.Country;
        if (seen.insert(Key(country.raw())).second) countries.push_back(country);
    }
    if (ui) ui->SetExplain("   ...writing results! ");
    ChunkedOut file(out);
    file.w().i32(static_cast<int32_t>(countries.size()) - 1);
    for (const auto& c : countries) {
        CountryRecord r;
        r.Name = c;
        r.Region = kWorld;
        PutCountry(file.w(), r);
    }
    file.Flush();
}

void FillStateTable(const RunState& run, const ByteSink& out, ImportUi* ui) {
    if (ui) ui->SetExplain("   ...filling state table!   ");
    const int32_t last = run.LastAirportIndex();
    std::vector<StateRecord> pairs;
    std::unordered_set<std::string> seen;
    for (int32_t i = 0; i <= last; ++i) {
        ShowWalkProgress(ui, i, last);
        const AirportRecord& a = run.BuilderAirports[static_cast<size_t>(i)].Rec;
        const std::string state = Key(a.State.raw());
        // Length-prefixed so that no two different pairs share a key.
        const std::string key = std::to_string(state.size()) + ':' + state + Key(a.Country.raw());
        if (seen.insert(key).second) pairs.push_back(StateRecord{a.State, a.Country});
    }
    ChunkedOut file(out);
    // Counts the "0" pairs too, which are not written.
    file.w().i32(static_cast<int32_t>(pairs.size()) - 1);
    for (const StateRecord& p : pairs)
        if (rt::Trim(p.State.raw()) != "0") PutState(file.w(), p);
    file.Flush();
}

void FillCityTable(const RunState& run, const ByteSink& out, ImportUi* ui) {
    if (ui) ui->SetExplain("   ...writing city table ");
    const int32_t last = run.LastAirportIndex();
    std::vector<std::string> cityKeys(static_cast<size_t>(last + 1));
    for (int32_t i = 0; i <= last; ++i) {
        ShowWalkProgress(ui, i, last);
        const AirportRecord& a = run.BuilderAirports[static_cast<size_t>(i)].Rec;
        std::string& k = cityKeys[static_cast<size_t>(i)];
        k.reserve(kCityRecordBytes);
        k.append(a.City.bytes, sizeof a.City.bytes);
        k.append(a.State.bytes, sizeof a.State.bytes);
        k.append(a.Country.bytes, sizeof a.Country.bytes);
    }
    SortArray(cityKeys);
    ChunkedOut file(out);
    file.w().i32(last);
    // An empty table has no first key: the file is the Long alone.
    if (!cityKeys.empty()) {
        const std::string* written = &cityKeys[0];
        file.w().bytes(*written);
        for (size_t i = 1; i < cityKeys.size(); ++i) {
            if (cityKeys[i] == *written) continue;
            written = &cityKeys[i];
            file.w().bytes(*written);
            file.Spill();
        }
    }
    file.Flush();
    if (ui) ui->SetProgressVisible(false);
}

} // namespace dbm
