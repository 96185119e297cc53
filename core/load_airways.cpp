/*
 * Reads the intersection, airway segment and fix files through a byte reader. Each intersection is
 * stored at the index its id gives and is followed in the file by its victor links, then its jet
 * links. Segments and fixes are packed from index 0 in file order. Each kept intersection and fix
 * takes its variation from RecordMagVar rather than from the file, so it gets 0 unless the
 * variation grid is open.
 */
#include "core/load_airways.h"

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/load_navaids.h"
#include "core/table_generation.h"
#include "platform/rt/binary.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// A link is 26 bytes: a 4-byte neighbour id, an 8-byte airway, a 4-byte length and two 5-byte
// limits.
AirwayLinkRecord ReadLink(rt::ByteReader& in) {
    AirwayLinkRecord l;
    l.NeighbourId = in.i32();
    l.Airway = in.text<8>();
    l.Length = in.f32();
    l.Limit1 = in.text<5>();
    l.Limit2 = in.text<5>();
    return l;
}

// StripLeadingChars("0", text) without a copy: blanks off both ends, then the leading zeros.
std::string_view LimitView(std::string_view fileText) {
    std::string_view s = rt::TrimView(fileText);
    while (!s.empty() && s.front() == '0')
        s.remove_prefix(1);
    // Unlike the airspace limits, nothing left gives "n/a": "00000" gives "n/a", and " 0180" gives
    // "180".
    return s.empty() ? std::string_view("n/a") : s;
}

} // namespace

std::string AirwayLimitText(std::string_view fileText) {
    return std::string(LimitView(fileText));
}

void LoadIntersectionRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kIntersections);
    // The count ends as the largest id stored, because ids may arrive in any order, and it stays 0
    // when none is stored.
    IntersectionCount = 0;
    SkippedRecords skipped("dijinter.nvx");
    rt::ByteReader in(fileBytes);
    while (in.remaining() >= kIntersectionFileRecordSize) {
        const int32_t id = in.i32();
        const std::string_view code = in.view(2);
        const std::string_view ident = in.view(5);
        const std::string_view name = in.view(25);
        const float value1 = in.f32();
        const float lat = in.f32();
        const float lon = in.f32();
        in.skip(4); // stored variation: the grid's value replaces it
        const uint8_t victorCount = in.u8();
        const uint8_t jetCount = in.u8();
        const std::string_view flag1 = in.view(1);
        const std::string_view flag2 = in.view(1);
        if (ident[0] == '\0') break;
        // Each count is one byte, so at most 255. With 2 victor links and 1 jet link, 3 × 26 = 78
        // bytes follow the header.
        const size_t linkBytes = (static_cast<size_t>(victorCount) + jetCount) * kAirwayLinkFileRecordSize;
        if (in.remaining() < linkBytes) break; // a block cut short by the end of the file
        if (!IntersectionTable.inRange(id)) {
            // An id the table cannot hold: pass the block over so the next one is read in step.
            in.skip(linkBytes);
            continue;
        }
        // The links are skipped here too, so the reader stays in step with the next block.
        if (!UsablePosition(lat, lon)) {
            skipped.Position();
            in.skip(linkBytes);
            continue;
        }
        // A repeated id overwrites the earlier block in the same slot.
        IntersectionEntry& e = IntersectionTable[id];
        e.Id = id;
        e.Ident = ident;
        e.Name = name;
        e.Code = code;
        e.Latitude = lat;
        e.Longitude = lon;
        e.Value1 = value1;
        e.MagVar = RecordMagVar(lat, lon);
        e.VictorLinkCount = victorCount;
        e.JetLinkCount = jetCount;
        e.Flag1 = flag1;
        e.Flag2 = flag2;
        if (id > IntersectionCount) IntersectionCount = id;
        // The link arrays are sized by their counts and filled from index 1 up to the count.
        RedimFresh(e.VictorLinks, victorCount);
        RedimFresh(e.JetLinks, jetCount);
        for (int k = 1; k <= victorCount; ++k)
            e.VictorLinks[k] = ReadLink(in);
        for (int k = 1; k <= jetCount; ++k)
            e.JetLinks[k] = ReadLink(in);
    }
}

int32_t LoadAirwaySegmentRecords(std::string_view fileBytes, rt::Table<AirwaySegmentRecord>& table) {
    const TableChange change(TableKind::kAirways);
    RedimFresh(table, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 20));
    rt::ByteReader in(fileBytes);
    int32_t n = 0;
    while (in.remaining() >= kAirwaySegmentFileRecordSize) {
        const std::string_view airway = in.view(8);
        const int32_t firstId = in.i32();
        const int32_t secondId = in.i32();
        const std::string_view value3 = in.view(4);
        const std::string_view limit1 = in.view(5);
        const std::string_view limit2 = in.view(5);
        // A record with an empty airway name takes no slot.
        if (airway[0] == '\0') continue;
        AirwaySegmentRecord& s = table[n];
        s.Airway = rt::TrimView(airway);
        s.FirstId = firstId;
        s.SecondId = secondId;
        for (size_t i = 0; i < 4; ++i)
            s.Value3[i] = static_cast<uint8_t>(value3[i]);
        s.Limit1 = LimitView(limit1);
        s.Limit2 = LimitView(limit2);
        ++n;
    }
    // When no segment is kept, this gives -1.
    return n - 1;
}

void LoadFixRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kFixes);
    RedimFresh(FixTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 47));
    SkippedRecords skipped("fixes.nvx");
    rt::ByteReader in(fileBytes);
    int32_t n = 0;
    while (in.remaining() >= kFixFileRecordSize) {
        const std::string_view code = in.view(2);
        const std::string_view ident = in.view(5);
        const std::string_view name = in.view(25);
        const float value1 = in.f32();
        const float lat = in.f32();
        const float lon = in.f32();
        in.skip(4); // stored variation: the grid's value replaces it
        // An empty ident only passes the record over, whereas in the intersection file it ends the
        // read.
        if (ident[0] == '\0') continue;
        if (!UsablePosition(lat, lon)) {
            skipped.Position();
            continue;
        }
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
    // When no fix is kept, this gives -1.
    FixCount = n - 1;
}

} // namespace nvx
