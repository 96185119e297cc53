/*
 * Reads shape files, each shape a 25-byte header followed by 8-byte latitude and longitude points,
 * into a fixed table. One template serves both the 15200-entry polygon table and the 600-entry
 * line table. The header's number is stored as the shape's colour and is also compared with the
 * file's end marker, which stops the read once that shape is handled. A shape with a non-finite
 * bounding box or any unusable point is cleared and counted as skipped.
 */
#include "core/load_shapes.h"

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/table_generation.h"
#include "platform/rt/binary.h"

namespace nvx {

template <long long Upper>
int32_t LoadShapeRecords(std::string_view fileBytes, rt::FixedTable<ShapeRecord, 0, Upper>& table,
                         int32_t endMarker) {
    rt::ByteReader in(fileBytes);
    // Only the end marker tells which file is being read, and so which name the skip count
    // carries.
    SkippedRecords skipped(endMarker == kWorldPolygonEndMarker ? "worldpolygon.bin" : "worldline.bin");
    int32_t n = 0;
    while (in.remaining() >= kShapeHeaderFileSize) {
        const int32_t number = in.i32();
        const uint8_t kind = in.u8();
        const int32_t lastPoint = in.i32();
        const float north = in.f32();
        const float south = in.f32();
        const float east = in.f32();
        const float west = in.f32();
        if (lastPoint < -1) {
            // No point count to read: passed over, unless it is the end marker.
            if (number == endMarker) break;
            continue;
        }
        // The size is computed in 64 bits. Last index -1 gives 0 bytes and a shape with no points.
        const uint64_t pointBytes = (static_cast<uint64_t>(lastPoint) + 1) * kShapePointFileSize;
        if (in.remaining() < pointBytes) break; // a shape cut short by the end of the file
        // A shape beyond the table still has its points skipped and its number checked against the
        // end marker below.
        if (!table.inRange(n)) {
            in.skip(static_cast<size_t>(pointBytes)); // more shapes than the table holds
        } else {
            ShapeRecord& s = table[n];
            s = ShapeRecord{};
            s.Colour = number;
            s.Kind = kind;
            s.LastPointIndex = lastPoint;
            s.North = north;
            s.South = south;
            s.East = east;
            s.West = west;
            RedimFresh(s.Points, lastPoint);
            bool usable = std::isfinite(north) && std::isfinite(south) && std::isfinite(east) && std::isfinite(west);
            for (int32_t k = 0; k <= lastPoint; ++k) {
                s.Points[k].Lat = in.f32();
                s.Points[k].Lon = in.f32();
                usable = usable && UsablePosition(s.Points[k].Lat, s.Points[k].Lon);
            }
            // n advances only for a usable shape, so a cleared slot is reused by the next shape.
            if (usable) {
                ++n;
            } else {
                s = ShapeRecord{};
                skipped.Position();
            }
        }
        // The marker shape is handled, and stored if it is usable, before the read stops; bytes
        // after it are ignored.
        if (number == endMarker) break;
    }
    return n - 1;
}

// The template is defined in this file, so only these two table sizes are instantiated for
// callers.
template int32_t LoadShapeRecords<15200>(std::string_view, rt::FixedTable<ShapeRecord, 0, 15200>&, int32_t);
template int32_t LoadShapeRecords<600>(std::string_view, rt::FixedTable<ShapeRecord, 0, 600>&, int32_t);

void LoadWorldPolygons(std::string_view fileBytes) {
    const TableChange change(TableKind::kWorldShapes);
    WorldPolygonCount = LoadShapeRecords(fileBytes, WorldPolygonTable, kWorldPolygonEndMarker);
}

void LoadWorldLines(std::string_view fileBytes) {
    const TableChange change(TableKind::kWorldShapes);
    WorldLineCount = LoadShapeRecords(fileBytes, WorldLineTable, kWorldLineEndMarker);
}

} // namespace nvx
