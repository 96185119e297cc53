#include "core/airport_tables.h"

#include <algorithm>
#include <cmath>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/load_navaids.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/startup_log.h"
#include "core/table_generation.h"
#include "platform/rt/binary.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// Name files may announce more slots than they hold records (city.nvx announces the last airport
// index), but a damaged leading value must not size a table beyond any real database.
constexpr int64_t kMaxNameUpper = 200'000;

struct NameFile {
    int64_t upper = -1; // the leading value, within sane bounds
    rt::ByteReader records{std::string_view{}};
};

NameFile OpenNameFile(std::string_view bytes, size_t recordSize) {
    NameFile f;
    if (bytes.size() < 4) return f;
    rt::ByteReader in(bytes);
    const int64_t n = in.i32();
    const int64_t records = static_cast<int64_t>((bytes.size() - 4) / recordSize);
    f.upper = std::clamp<int64_t>(n, -1, std::max(kMaxNameUpper, records));
    f.records = rt::ByteReader(bytes.substr(4));
    return f;
}

std::string Field(std::string_view raw, size_t from1, size_t length) {
    return std::string(rt::TrimView(raw.substr(from1 - 1, length)));
}

// Reads the records of a name file into a table of (leading value + spare) slots; records beyond
// them are passed over. Returns the last index filled.
template <class T, class Fill>
int32_t ReadNameRecords(std::string_view bytes, size_t recordSize, int spare, rt::Table<T>& table,
                        Fill fill) {
    NameFile f = OpenNameFile(bytes, recordSize);
    RedimFresh(table, f.upper + spare - 1);
    int32_t i = 0;
    while (f.records.remaining() >= recordSize) {
        const std::string_view raw(reinterpret_cast<const char*>(f.records.data()) + f.records.pos(),
                                   recordSize);
        f.records.skip(recordSize);
        if (raw[0] == '\0') continue;
        if (i >= static_cast<int64_t>(table.size())) continue;
        fill(table[i], raw);
        ++i;
    }
    return i - 1;
}

// A designator that RunwayDesignator leaves as it is: anything but two digits above 36 (Val of two
// characters passes 36 only when both are digits).
bool KeepsDesignator(const char* text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !(digit(text[0]) && digit(text[1]) && (text[0] - '0') * 10 + (text[1] - '0') > 36);
}

void ReadRunway(rt::ByteReader& in, RunwayEntry& r) {
    in.skip(5); // AirportIdent: not kept
    const auto primary = in.text<5>();
    const auto secondary = in.text<5>();
    r.Lat = in.f32();
    r.Lon = in.f32();
    r.Heading = in.f32();
    r.ElevationFt = in.i32();
    r.LengthFt = in.i16();
    r.WidthFt = in.i16();
    r.Surface = static_cast<uint8_t>(in.i16() & 0xFF);
    r.PrimaryIls = in.text<5>();
    r.SecondaryIls = in.text<5>();
    r.Kind = in.text<1>();
    r.PrimaryEnd = KeepsDesignator(primary.bytes) ? primary : rt::FixedText<5>(RunwayDesignator(primary.raw()));
    r.SecondaryEnd =
        KeepsDesignator(secondary.bytes) ? secondary : rt::FixedText<5>(RunwayDesignator(secondary.raw()));
}

void ReadFrequency(rt::ByteReader& in, ComEntry& c) {
    c.AirportIdent = in.view(5);
    c.Name = in.view(40).substr(0, 30);
    c.Lat = in.f32();
    c.Lon = in.f32();
    c.MHz = in.f32();
    const uint8_t type = in.u8();
    c.Type = type > kFrequencyTypeLast ? kFrequencyTypeLast : type;
}

void ReadParking(rt::ByteReader& in, ParkingEntry& p) {
    p.AirportIdent = in.view(5);
    p.Lat = in.f32();
    p.Lon = in.f32();
    p.Number = in.i32();
    p.Type = in.i32();
    p.NameCode = in.i32();
    p.RadiusM = in.f32();
}

void ReadIls(rt::ByteReader& in, IlsEntry& e) {
    in.skip(4); // AirportIndex: not kept
    e.Ident = in.view(5);
    e.Name = in.view(40);
    e.AirportIdent = in.view(5);
    e.Lat = in.f32();
    e.Lon = in.f32();
    e.GsLat = in.f32();
    e.GsLon = in.f32();
    e.GsPitch = in.f32();
    e.MHz = in.f32();
    e.LocHeading = in.f32();
    e.ElevationFt = in.i32();
    in.skip(15); // SourceFile: not kept
    e.RunwayEnd = in.text<5>();
    e.Kind = in.text<1>();
    e.IlsType = -1;
    e.RunwayLengthFt = 0;
}

template <class T, class Read>
void ReadList(rt::ByteReader& in, int32_t count, rt::Table<T>& list, Read read) {
    RedimFresh(list, count - 1);
    for (int32_t k = 0; k < count; ++k)
        read(in, list[k]);
}

} // namespace

std::string RunwayDesignator(std::string_view fileText) {
    if (rt::Val(rt::Left(fileText, 2)) <= 36) return std::string(fileText);
    return rt::FixedText<5>(RunwayNumberText(fileText)).raw();
}

void LoadRegionRecords(std::string_view fileBytes) {
    RegionCount = ReadNameRecords(fileBytes, kRegionFileRecordSize, 1, RegionTable,
                                  [](std::string& e, std::string_view raw) { e = rt::TrimView(raw); });
}

void LoadCountryRecords(std::string_view fileBytes) {
    CountryCount = ReadNameRecords(fileBytes, kCountryFileRecordSize, 3, CountryTable,
                                   [](CountryEntry& e, std::string_view raw) {
                                       e.Country = Field(raw, 1, 40);
                                       e.Region = Field(raw, 41, 30);
                                   });
}

void LoadStateRecords(std::string_view fileBytes) {
    StateCount = ReadNameRecords(fileBytes, kStateFileRecordSize, 3, StateTable,
                                 [](StateEntry& e, std::string_view raw) {
                                     e.State = Field(raw, 1, 40);
                                     e.Country = Field(raw, 41, 40);
                                 });
}

void LoadCityRecords(std::string_view fileBytes) {
    CityCount =
        ReadNameRecords(fileBytes, kCityFileRecordSize, 3, CityTable, [](CityEntry& e, std::string_view raw) {
            e.City = Field(raw, 1, 40);
            e.State = Field(raw, 41, 40);
            e.Country = Field(raw, 81, 40);
        });
}

void LoadAirportRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kAirports);
    int64_t upper = -1;
    rt::ByteReader in(std::string_view{});
    if (fileBytes.size() >= 4) {
        rt::ByteReader head(fileBytes);
        // The leading value is the last airport index; no more airports fit in the file than this.
        const int64_t fit = static_cast<int64_t>((fileBytes.size() - 4) / kAirportFileRecordSize);
        upper = std::clamp<int64_t>(head.i32(), -1, fit);
        in = rt::ByteReader(fileBytes.substr(4));
    }
    RedimFresh(AirportTable, upper + 50);

    SkippedRecords skipped("airport.nvx");
    int32_t stored = -1;
    while (in.remaining() >= kAirportFileRecordSize) {
        int32_t id = in.i32();
        const std::string_view ident = in.view(5);
        const std::string_view name = in.view(40);
        const std::string_view country = in.view(40);
        const std::string_view state = in.view(40);
        const std::string_view city = in.view(40);
        const float lat = in.f32();
        const float lon = in.f32();
        in.skip(8); // TowerLat, TowerLon: not kept
        const float atis = in.f32();
        const int32_t elevation = in.i32();
        in.skip(15); // SourceFile: not kept
        const int32_t runwayField = in.i32();
        const int32_t frequencyField = in.i32();
        const int32_t ilsField = in.i32();
        const int32_t parkingField = in.i32();
        const int32_t runways = std::max(runwayField, 0);
        const int32_t frequencies = std::max(frequencyField, 0);
        const int32_t ils = std::max(ilsField, 0);
        const int32_t parking = std::max(parkingField, 0);

        // A blank record once an airport is stored: the zero-filled tail an interrupted copy
        // leaves. Every one of them is passed over, not only the first after an airport.
        if (id == 0 && lat == 0 && lon == 0 && stored >= 0) {
            skipped.Blank();
            continue;
        }
        if (id < 0) continue;

        const uint64_t listBytes = static_cast<uint64_t>(runways) * kRunwayFileRecordSize +
                                   static_cast<uint64_t>(frequencies) * kFrequencyFileRecordSize +
                                   static_cast<uint64_t>(parking) * kParkingFileRecordSize +
                                   static_cast<uint64_t>(ils) * kIlsFileRecordSize;
        if (in.remaining() < listBytes) { // an airport cut short by the end of the file
            skipped.Other("the file ends inside the lists of an airport");
            break;
        }
        if (id > AirportTable.upperBound()) { // an id the table cannot hold
            skipped.Other("an airport id beyond the table the file's head sizes, skipped");
            in.skip(static_cast<size_t>(listBytes));
            continue;
        }
        if (!UsablePosition(lat, lon)) {
            skipped.Position();
            in.skip(static_cast<size_t>(listBytes));
            continue;
        }

        ++stored;
        // Every field is set below, the lists included: a later record of the same id replaces it whole.
        AirportEntry& e = AirportTable[id];
        e.Ident = rt::TrimView(ident);
        e.Name = rt::TrimView(name);
        e.Country = rt::TrimView(country);
        e.State = rt::TrimView(state);
        e.City = rt::TrimView(city);
        e.Lat = lat;
        e.Lon = lon;
        e.AtisMHz = atis;
        e.ElevationFt = elevation;
        e.RunwayCount = runways;
        e.FrequencyCount = frequencies;
        e.IlsCount = ils;
        e.ParkingCount = parking;
        e.MagVar = RecordMagVar(lat, lon);
        // The lists follow in the order runways, frequencies, parking, ILS.
        ReadList(in, runways, e.Runways, ReadRunway);
        ReadList(in, frequencies, e.Frequencies, ReadFrequency);
        ReadList(in, parking, e.ParkingSpots, ReadParking);
        ReadList(in, ils, e.IlsEntries, ReadIls);
    }
    // Everything that walks the airports walks 0 to AirportCount: never beyond the table, even
    // when a damaged file repeats ids.
    if (stored > AirportTable.upperBound()) {
        skipped.Other(std::to_string(stored + 1) + " airport records for " +
                      std::to_string(AirportTable.upperBound() + 1) + " slots");
        stored = static_cast<int32_t>(AirportTable.upperBound());
    }
    AirportCount = stored;
}

void LoadAirportTables(LoadProgress& progress, LoadFailure& failure) {
    struct Step {
        const char* name;
        void (*load)(std::string_view);
    };
    static constexpr Step kSteps[] = {
        {"region.nvx", LoadRegionRecords},   {"country.nvx", LoadCountryRecords},
        {"state.nvx", LoadStateRecords},     {"city.nvx", LoadCityRecords},
        {"airport.nvx", LoadAirportRecords},
    };
    int logEntry = 1;
    for (const Step& step : kSteps) {
        const DataFile file = OpenDataFile(DatabaseFolder + step.name, logEntry);
        if (file.length < 1) FailMissingFile(failure, 5, file);
        if (logEntry == 5) progress.show("...loading airports" + SimCaptionSuffix);
        step.load(file.bytes);
        ++logEntry;
    }
    WriteInfoLog(5);
}

} // namespace nvx
