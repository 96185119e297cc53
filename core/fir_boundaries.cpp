/*
 * Reads a text file of sector boundaries into a fixed table. A line starting with '#' opens a new
 * sector and fills one AirspaceRecord from its fields. Each later lat:lon line appends a point to
 * that sector, and lines starting with ';' or empty after trimming are skipped. The two network
 * entry points differ only in file, table, count variable and how the sector code is taken.
 */
#include "core/fir_boundaries.h"

#include <algorithm>
#include <memory>

#include "core/db_tables.h"
#include "core/table_generation.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// Fills rec from a header line (leading '#'); false when the header is malformed.
bool ParseSectorHeader(const std::string& line, AirspaceRecord& rec, bool vatsimSectorCode) {
    // Counted from the second character: four colons give fields F1 to F5, six add the reference
    // position, and seven or more add an eighth field.
    const size_t colons = static_cast<size_t>(std::count(line.begin() + 1, line.end(), ':'));
    if (colons < 4 || colons == 5) return false; // too few fields, or F6 without F7

    // Positions count from 1 as Mid takes them, and 0 means no further colon; the search starts at
    // 2 to pass the '#'.
    const size_t p1 = rt::InStr(line, ":", 2);
    const size_t p2 = rt::InStr(line, ":", p1 + 1);
    const size_t p3 = rt::InStr(line, ":", p2 + 1);
    const size_t p4 = rt::InStr(line, ":", p3 + 1);
    const size_t p5 = rt::InStr(line, ":", p4 + 1);

    rec = AirspaceRecord{};
    rec.Text1 = rt::Mid(line, 2, p1 - 2);
    rec.Text5 = rec.Text1;
    rec.Kind = 20;
    rec.Text7 = "-500";
    rec.Text8 = "-500";
    rec.LastPointIndex = -1;
    // An empty F2 leaves Text6 at its default; otherwise the code is the last character of F2 or
    // the whole of F2.
    if (p2 - p1 > 1)
        rec.Text6 = vatsimSectorCode ? rt::Mid(line, p2 - 1, 1) : rt::Mid(line, p1 + 1, p2 - p1 - 1);
    // The two characters just before the third colon, the end of F3.
    rec.Text2 = rt::Mid(line, p3 - 2, 2);
    const std::string f4 = rt::Mid(line, p3 + 1, p4 - p3 - 1);
    const std::string f5 = p5 ? rt::Mid(line, p4 + 1, p5 - p4 - 1) : rt::Mid(line, p4 + 1);
    rec.Text3 = f4 + " " + f5;
    rec.RefLat = -500;
    rec.RefLon = -500;
    if (!p5) return true;
    const size_t p6 = rt::InStr(line, ":", p5 + 1);
    rec.RefLat = rt::CSng(rt::Val(rt::Mid(line, p5 + 1, p6 - p5 - 1)));
    const size_t p7 = rt::InStr(line, ":", p6 + 1);
    if (!p7) {
        rec.RefLon = rt::CSng(rt::Val(rt::Mid(line, p6 + 1)));
        return true;
    }
    rec.RefLon = rt::CSng(rt::Val(rt::Mid(line, p6 + 1, p7 - p6 - 1)));
    const std::string f8 = rt::Mid(line, p7 + 1);
    // An eighth field starting with '#' goes, without it, to Text4; any other eighth field
    // replaces the copy of F1 in Text5.
    if (!f8.empty() && f8[0] == '#')
        rec.Text4 = f8.substr(1);
    else
        rec.Text5 = f8;
    return true;
}

} // namespace

bool LoadFirBoundaries(std::string_view relativePath, rt::FixedTable<AirspaceRecord, 0, 500>& table,
                       int32_t& last, bool vatsimSectorCode) {
    // Reset before opening, so a file that cannot be opened counts no sectors; older records stay
    // in the table but are no longer counted.
    last = -1;
    std::unique_ptr<rt::File> file;
    try {
        file = std::make_unique<rt::File>(rt::AppFile(relativePath), rt::OpenMode::Input);
        int32_t pointIndex = -1;
        while (!file->Eof()) {
            const std::string line = rt::Trim(file->LineInput());
            if (line.empty() || line[0] == ';') continue;
            if (line[0] == '#') {
                // last starts at -1, so at 500 sectors 0 to 500 are already stored.
                if (last >= kFirTableLast) return false; // a 502nd sector: the table keeps 501
                AirspaceRecord rec;
                if (!ParseSectorHeader(line, rec, vatsimSectorCode)) return false;
                ++last;
                table[last] = std::move(rec);
                pointIndex = -1;
                continue;
            }
            if (last < 0) return false; // a point before the first sector
            const size_t p = rt::InStr(line, ":");
            if (p == 0) return false;
            if (pointIndex >= kFirMaxPointIndex) return false; // the 16-bit point index is full
            const float lat = rt::CSng(rt::Val(rt::Left(line, p - 1)));
            float lon = rt::CSng(rt::Val(rt::Mid(line, p + 1)));
            // -180 becomes 180, and -190 becomes 170.
            if (lon <= -180) lon += 360;
            ++pointIndex;
            AirspaceRecord& rec = table[last];
            rec.LastPointIndex = static_cast<int16_t>(pointIndex);
            rec.Points.redimPreserve(pointIndex);
            rec.Points[pointIndex].Lat = lat;
            rec.Points[pointIndex].Lon = lon;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool LoadIvaoFirBoundaries() {
    const TableChange change(TableKind::kOnline);
    return LoadFirBoundaries("\\database\\nvx_Ivao.dat", IvaoFirTable, IvaoFirLast,
                             /*vatsimSectorCode=*/false);
}

bool LoadVatsimFirBoundaries() {
    const TableChange change(TableKind::kOnline);
    return LoadFirBoundaries("\\database\\nvx_Vatsim.dat", VatsimFirTable, VatsimFirLast,
                             /*vatsimSectorCode=*/true);
}

} // namespace nvx
