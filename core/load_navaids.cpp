#include "core/load_navaids.h"

#include <cmath>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/magvar.h"
#include "platform/rt/binary.h"
#include "platform/rt/numbers.h"

namespace nvx {

namespace {

// floor, without a library call for the values a position can hold.
double FloorDeg(float v) {
    const double d = v;
    if (!(d > -1e9 && d < 1e9)) return std::floor(d);
    const double t = static_cast<double>(static_cast<int64_t>(d));
    return t > d ? t - 1 : t;
}

} // namespace

float RecordMagVar(float lat, float lon) {
    return static_cast<float>(GetMagVarOpen(FloorDeg(lat), FloorDeg(lon)));
}

namespace {

const char* VorType(int16_t typeCode) {
    switch (typeCode) {
    case 2:
        return "VORTAC";
    case 3:
        return "TACAN";
    case 4:
        return "VOR-DME";
    case 9:
        return "DME";
    default:
        return "VOR";
    }
}

const char* NdbType(std::string_view typeCodeText) {
    return rt::Val(typeCodeText) == 7 ? "NDB-DME" : "NDB";
}

} // namespace

std::string VorTypeText(int16_t typeCode) {
    return VorType(typeCode);
}

std::string NdbTypeText(std::string_view typeCodeText) {
    return NdbType(typeCodeText);
}

void LoadVorRecords(std::string_view fileBytes) {
    SkippedRecords skipped("vor.nvx");
    RedimFresh(VorTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 56));
    rt::ByteReader in(fileBytes);
    int32_t n = 0;
    while (in.remaining() >= kVorFileRecordSize) {
        const std::string_view ident = in.view(10);
        const std::string_view name = in.view(20);
        const float lat = in.f32();
        const float lon = in.f32();
        const float frequency = in.f32();
        in.skip(4); // stored variation: the grid's value replaces it
        const int32_t elevation = in.i32();
        const int16_t typeCode = in.i16();
        const int16_t secondCode = in.i16();
        const int16_t thirdCode = in.i16();
        if (ident[0] == '\0') continue;
        if (!UsablePosition(lat, lon)) {
            skipped.Position();
            continue;
        }
        VorEntry& e = VorTable[n];
        e.Name = name;
        e.Ident = ident;
        e.Latitude = lat;
        e.Longitude = lon;
        e.Frequency = frequency;
        e.Elevation = elevation;
        e.MagVar = RecordMagVar(lat, lon);
        e.TypeCode = typeCode;
        e.SecondCode = secondCode;
        e.ThirdCode = thirdCode;
        e.TypeText = VorType(typeCode);
        ++n;
    }
    VorCount = n - 1;
}

void LoadNdbRecords(std::string_view fileBytes) {
    SkippedRecords skipped("ndb.nvx");
    RedimFresh(NdbTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 53));
    rt::ByteReader in(fileBytes);
    int32_t n = 0;
    while (in.remaining() >= kNdbFileRecordSize) {
        const std::string_view ident = in.view(10);
        const std::string_view name = in.view(20);
        const float lat = in.f32();
        const float lon = in.f32();
        const float frequency = in.f32();
        in.skip(4); // stored variation: the grid's value replaces it
        const std::string_view fifth = in.view(4);
        const std::string_view typeCode = in.view(3);
        if (ident[0] == '\0') continue;
        if (!UsablePosition(lat, lon)) {
            skipped.Position();
            continue;
        }
        NdbEntry& e = NdbTable[n];
        e.Name = name;
        e.Ident = ident;
        e.Latitude = lat;
        e.Longitude = lon;
        e.Frequency = frequency;
        for (size_t i = 0; i < 4; ++i)
            e.FifthValue[i] = static_cast<uint8_t>(fifth[i]);
        e.MagVar = RecordMagVar(lat, lon);
        e.TypeText = NdbType(typeCode);
        ++n;
    }
    NdbCount = n - 1;
}

} // namespace nvx
