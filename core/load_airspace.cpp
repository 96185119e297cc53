/*
 * Reads the airspace and minimum safe altitude files into AirspaceTable and MsaTable, fixed-layout
 * binary records taken in order through a byte reader. Each load sets AirspaceCount or MsaCount to
 * the last filled index, not to the count of records. A record with a non-finite reference or an
 * unusable position is counted by SkippedRecords, and its slot is reused by the next record, so
 * the kept records stay packed from index 0.
 */
#include "core/load_airspace.h"

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/table_generation.h"
#include "platform/rt/binary.h"

namespace nvx {

namespace {

// StripLeadingChars("0", text) without a copy: blanks off both ends, then the leading zeros.
std::string_view LimitView(std::string_view fileText) {
    // Trimming comes first so that leading blanks do not shield the zeros: " 0500" gives "500",
    // and "000" gives an empty view.
    std::string_view s = rt::TrimView(fileText);
    while (!s.empty() && s.front() == '0')
        s.remove_prefix(1);
    return s;
}

} // namespace

// The string owns its characters, while LimitView's result points into fileText.
std::string AirspaceLimitText(std::string_view fileText) {
    return std::string(LimitView(fileText));
}

void LoadAirspaceRecords(std::string_view fileBytes) {
    const TableChange change(TableKind::kAirspaces);
    rt::ByteReader in(fileBytes);
    SkippedRecords skipped("airspace.nvx");
    int32_t n = 0;
    // The loop needs a whole 132-byte header, and any shorter tail is ignored.
    while (in.remaining() >= kAirspaceHeaderFileSize) {
        const int16_t kind = in.i16();
        in.skip(7); // not kept
        const std::string_view ident = in.view(4);
        const std::string_view name = in.view(38);
        const std::string_view unit = in.view(38);
        const std::string_view freq1 = in.view(6);
        const std::string_view freq2 = in.view(6);
        const std::string_view cls = in.view(1);
        const std::string_view cls2 = in.view(1);
        const std::string_view upper = in.view(10);
        const std::string_view lower = in.view(9);
        const float refLat = in.f32();
        const float refLon = in.f32();
        const int16_t lastPoint = in.i16();
        // An ident starting with NUL ends the data, and the header's bytes have already been
        // consumed.
        if (ident[0] == '\0') break;
        if (lastPoint < -1) continue; // no point count to read: passed over
        // The check above keeps lastPoint at -1 or more, so the count is never negative. Last
        // index 3 gives 4 points of 8 bytes, 32 bytes, and -1 gives none.
        const size_t pointBytes = static_cast<size_t>(lastPoint + 1) * kAirspacePointFileSize;
        if (in.remaining() < pointBytes) break; // a block cut short by the end of the file
        if (!AirspaceTable.inRange(n)) {
            in.skip(pointBytes); // more airspaces than the table holds
            continue;
        }
        AirspaceRecord& a = AirspaceTable[n];
        // The slot is reset so that no field from an earlier record in it survives.
        a = AirspaceRecord{};
        a.Kind = kind;
        a.Text1 = ident;
        a.Text3 = name;
        a.Text5 = unit;
        a.Text7 = freq1;
        a.Text8 = freq2;
        a.Text9 = cls;
        a.Text10 = cls2;
        a.Text11 = LimitView(upper);
        a.Text12 = LimitView(lower);
        a.RefLat = refLat;
        a.RefLon = refLon;
        a.LastPointIndex = lastPoint;
        RedimFresh(a.Points, lastPoint);
        // Every point is read even after one fails, so the reader ends at the next header.
        bool usable = std::isfinite(refLat) && std::isfinite(refLon);
        for (int k = 0; k <= lastPoint; ++k) {
            a.Points[k].Lat = in.f32();
            a.Points[k].Lon = in.f32();
            usable = usable && UsablePosition(a.Points[k].Lat, a.Points[k].Lon);
        }
        // n does not advance, so the next airspace overwrites the cleared slot.
        if (!usable) {
            a = AirspaceRecord{};
            skipped.Position();
            continue;
        }
        ++n;
    }
    // When no airspace is kept, this gives -1.
    AirspaceCount = n - 1;
}

void LoadMsaRecords(std::string_view fileBytes) {
    if (fileBytes.empty()) {
        // No cell: -1, not 0, so that no reader takes an entry that does not exist.
        MsaTable.clear();
        MsaCount = -1;
        return;
    }
    // MsaTable is sized from the file length before any record is read.
    RedimFresh(MsaTable, EstimateUpperIndex(static_cast<int64_t>(fileBytes.size()), 50, 10));
    rt::ByteReader in(fileBytes);
    SkippedRecords skipped("msa.nvx");
    int32_t n = 0;
    while (in.remaining() >= kMsaFileRecordSize) {
        MsaRecord r;
        r.FirstText = in.text<6>();
        r.Altitude = in.text<5>();
        for (auto& c : r.Corners) {
            c.Lat = in.f32();
            c.Lon = in.f32();
        }
        r.LastText = in.text<7>();
        // A record with an empty last text is passed over, and reading goes on with the next
        // record rather than stopping.
        if (r.LastText.bytes[0] == '\0') continue;
        bool usable = true;
        for (const auto& c : r.Corners)
            usable = usable && UsablePosition(c.Lat, c.Lon);
        if (!usable) {
            skipped.Position();
            continue;
        }
        // n advances only for kept cells, so skipped records leave no gaps.
        MsaTable[n] = r;
        ++n;
    }
    MsaCount = n - 1;
}

} // namespace nvx
