/*
 * Reads the VOR and NDB files into VorTable and NdbTable. Both files share one reader for the
 * leading identifier, name, position and frequency, and one check that drops records with no
 * identifier or an unusable position. Each kept station takes its variation from the open grid
 * cell at the floor of its latitude and longitude, and a type text decoded from its type code.
 */
#include "core/load_navaids.h"

#include <cmath>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/magvar.h"
#include "core/table_generation.h"
#include "platform/rt/binary.h"
#include "platform/rt/numbers.h"

namespace nvx {

namespace {

// floor, without a library call for the values a position can hold.
double FloorDeg(float v) {
    const double d = v;
    // NaN fails both comparisons and goes to std::floor, as do values beyond ±1e9; all other
    // values are truncated through int64_t.
    if (!(d > -1e9 && d < 1e9)) return std::floor(d);
    const double t = static_cast<double>(static_cast<int64_t>(d));
    // Truncation goes toward zero, so a negative fraction steps down one: -12.3 truncates to -12,
    // which is above -12.3, giving -13.
    return t > d ? t - 1 : t;
}

} // namespace

float RecordMagVar(float lat, float lon) {
    // Flooring picks the whole-degree cell that contains the position: 47.9, -122.4 reads the cell
    // 47, -123.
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

// The fields a VOR and an NDB record start with, up to the stored variation, which the grid's
// value replaces.
struct NavaidHead {
    std::string_view ident, name;
    float lat = 0, lon = 0, frequency = 0;
};

NavaidHead ReadHead(rt::ByteReader& in) {
    NavaidHead h;
    h.ident = in.view(10);
    h.name = in.view(20);
    h.lat = in.f32();
    h.lon = in.f32();
    h.frequency = in.f32();
    // The head is 46 bytes: 10 + 20 + three 4-byte floats + 4 skipped. A VOR adds 10 bytes to
    // reach 56, and an NDB adds 7 to reach 53.
    in.skip(4);
    return h;
}

// False for a record that is not loaded: no identifier, or a position that cannot be (counted).
bool Loadable(const NavaidHead& h, SkippedRecords& skipped) {
    if (h.ident[0] == '\0') return false;
    if (!UsablePosition(h.lat, h.lon)) {
        skipped.Position();
        return false;
    }
    return true;
}

template <class Entry> void FillHead(Entry& e, const NavaidHead& h) {
    e.Name = h.name;
    e.Ident = h.ident;
    e.Latitude = h.lat;
    e.Longitude = h.lon;
    e.Frequency = h.frequency;
    e.MagVar = RecordMagVar(h.lat, h.lon);
}

} // namespace

std::string VorTypeText(int16_t typeCode) {
    return VorType(typeCode);
}

std::string NdbTypeText(std::string_view typeCodeText) {
    return NdbType(typeCodeText);
}

void LoadVorRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kNavaids);
    SkippedRecords skipped("vor.nvx");
    RedimFresh(VorTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 56));
    rt::ByteReader in(fileBytes);
    int32_t n = 0;
    while (in.remaining() >= kVorFileRecordSize) {
        const NavaidHead head = ReadHead(in);
        const int32_t elevation = in.i32();
        const int16_t typeCode = in.i16();
        const int16_t secondCode = in.i16();
        const int16_t thirdCode = in.i16();
        // The whole record is read before the check, so a dropped record still leaves the reader
        // at the next record.
        if (!Loadable(head, skipped)) continue;
        VorEntry& e = VorTable[n];
        FillHead(e, head);
        e.Elevation = elevation;
        e.TypeCode = typeCode;
        e.SecondCode = secondCode;
        e.ThirdCode = thirdCode;
        e.TypeText = VorType(typeCode);
        ++n;
    }
    // When no VOR is kept, this gives -1.
    VorCount = n - 1;
}

void LoadNdbRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kNavaids);
    SkippedRecords skipped("ndb.nvx");
    RedimFresh(NdbTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 53));
    rt::ByteReader in(fileBytes);
    int32_t n = 0;
    while (in.remaining() >= kNdbFileRecordSize) {
        const NavaidHead head = ReadHead(in);
        const std::string_view fifth = in.view(4);
        const std::string_view typeCode = in.view(3);
        if (!Loadable(head, skipped)) continue;
        NdbEntry& e = NdbTable[n];
        FillHead(e, head);
        for (size_t i = 0; i < 4; ++i)
            e.FifthValue[i] = static_cast<uint8_t>(fifth[i]);
        e.TypeText = NdbType(typeCode);
        ++n;
    }
    NdbCount = n - 1;
}

} // namespace nvx
