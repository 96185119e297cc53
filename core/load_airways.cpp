#include "core/load_airways.h"

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/load_navaids.h"
#include "core/text_utils.h"
#include "platform/rt/binary.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

AirwayLinkRecord ReadLink(rt::ByteReader& in) {
    AirwayLinkRecord l;
    l.NeighbourId = in.i32();
    l.Airway = in.text<8>();
    l.Length = in.f32();
    l.Limit1 = in.text<5>();
    l.Limit2 = in.text<5>();
    return l;
}

} // namespace

std::string AirwayLimitText(std::string_view fileText) {
    std::string text(fileText);
    std::string stripped = StripLeadingChars("0", text);
    return stripped.empty() ? "n/a" : stripped;
}

void LoadIntersectionRecords(std::string_view fileBytes) {
    IntersectionCount = 0;
    rt::ByteReader in(fileBytes);
    while (in.remaining() >= kIntersectionFileRecordSize) {
        const int32_t id = in.i32();
        const auto code = in.text<2>();
        const auto ident = in.text<5>();
        const auto name = in.text<25>();
        const float value1 = in.f32();
        const float lat = in.f32();
        const float lon = in.f32();
        in.skip(4); // stored variation: the grid's value replaces it
        const uint8_t victorCount = in.u8();
        const uint8_t jetCount = in.u8();
        const auto flag1 = in.text<1>();
        const auto flag2 = in.text<1>();
        if (ident.bytes[0] == '\0') break;
        const size_t linkBytes = (static_cast<size_t>(victorCount) + jetCount) * kAirwayLinkFileRecordSize;
        if (in.remaining() < linkBytes) break; // a block cut short by the end of the file
        if (!IntersectionTable.inRange(id)) {
            // An id the table cannot hold: pass the block over so the next one is read in step.
            in.skip(linkBytes);
            continue;
        }
        IntersectionEntry& e = IntersectionTable[id];
        e.Id = id;
        e.Ident = ident.raw();
        e.Name = name.raw();
        e.Code = code.raw();
        e.Latitude = lat;
        e.Longitude = lon;
        e.Value1 = value1;
        e.MagVar = RecordMagVar(lat, lon);
        e.VictorLinkCount = victorCount;
        e.JetLinkCount = jetCount;
        e.Flag1 = flag1.raw();
        e.Flag2 = flag2.raw();
        if (id > IntersectionCount) IntersectionCount = id;
        e.VictorLinks.redim(victorCount);
        e.JetLinks.redim(jetCount);
        for (int k = 1; k <= victorCount; ++k)
            e.VictorLinks[k] = ReadLink(in);
        for (int k = 1; k <= jetCount; ++k)
            e.JetLinks[k] = ReadLink(in);
    }
}

int32_t LoadAirwaySegmentRecords(std::string_view fileBytes, rt::Table<AirwaySegmentRecord>& table) {
    table.redim(EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 20));
    rt::ByteReader in(fileBytes);
    int32_t n = 0;
    while (in.remaining() >= kAirwaySegmentFileRecordSize) {
        const auto airway = in.text<8>();
        const int32_t firstId = in.i32();
        const int32_t secondId = in.i32();
        const std::string value3 = in.bytes(4);
        const auto limit1 = in.text<5>();
        const auto limit2 = in.text<5>();
        if (airway.bytes[0] == '\0') continue;
        AirwaySegmentRecord& s = table[n];
        s.Airway = rt::Trim(airway.raw());
        s.FirstId = firstId;
        s.SecondId = secondId;
        for (size_t i = 0; i < 4; ++i)
            s.Value3[i] = static_cast<uint8_t>(value3[i]);
        s.Limit1 = AirwayLimitText(limit1.raw());
        s.Limit2 = AirwayLimitText(limit2.raw());
        ++n;
    }
    return n - 1;
}

void LoadFixRecords(std::string_view fileBytes) {
    FixTable.redim(EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 47));
    rt::ByteReader in(fileBytes);
    int32_t n = 0;
    while (in.remaining() >= kFixFileRecordSize) {
        const auto code = in.text<2>();
        const auto ident = in.text<5>();
        const auto name = in.text<25>();
        const float value1 = in.f32();
        const float lat = in.f32();
        const float lon = in.f32();
        in.skip(4); // stored variation: the grid's value replaces it
        if (ident.bytes[0] == '\0') continue;
        FixRecord& f = FixTable[n];
        f.Code = code;
        f.Ident = ident;
        f.Name = name;
        f.Value1 = value1;
        f.Latitude = lat;
        f.Longitude = lon;
        f.MagVar = RecordMagVar(lat, lon);
        ++n;
    }
    FixCount = n - 1;
}

} // namespace nvx
