/*
 * Keeps one spatial index per map table, made from each entry's point or bounding box, and answers
 * candidate queries from it. IndexCandidates compares the table's range, size and change count
 * with the values the kept index was made from and rebuilds it on any difference, so callers never
 * announce changes. An entry that lies off the globe, has its corners out of order or lies past
 * the table's end becomes a default entry.
 */
#include "core/table_index.h"

#include <array>
#include <cmath>

#include "core/db_tables.h"
#include "core/table_generation.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

using Entry = SpatialIndex::Entry;

bool OnGlobe(double lat, double lon) {
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180; // false for NaN too
}

// A point is stored as a box of zero size: south equals north and west equals east.
Entry PointEntry(double lat, double lon) {
    if (!OnGlobe(lat, lon)) return {};
    return {Entry::kAt, {lat, lat, lon, lon}};
}

Entry BoxEntry(double south, double north, double west, double east) {
    // A box crossing 180° has west above east, so it gives the default entry; example: west 170,
    // east -170.
    if (!OnGlobe(south, west) || !OnGlobe(north, east) || south > north || west > east) return {};
    return {Entry::kAt, {south, north, west, east}};
}

// A table's entry, or nullptr past its end (such an entry is left to the layer's own access).
template <class T> const T* At(const rt::Table<T>& table, int32_t i) {
    // Because i >= 0 is tested first, the size_t cast never sees a negative value and cannot wrap.
    return i >= 0 && size_t(i) < table.size() ? &table[i] : nullptr;
}
template <class T, long long L, long long U> const T* At(const rt::FixedTable<T, L, U>& table, int32_t i) {
    return rt::FixedTable<T, L, U>::inRange(i) ? &table[i] : nullptr;
}

template <class Table> Entry PointOf(const Table& table, int32_t i) {
    const auto* e = At(table, i);
    return e ? PointEntry(e->Latitude, e->Longitude) : Entry{};
}

template <class Table> Entry ShapeBoxOf(const Table& table, int32_t i) {
    const auto* s = At(table, i);
    return s ? BoxEntry(s->South, s->North, s->West, s->East) : Entry{};
}

// An airway segment sits at its first end, when that names a loaded intersection.
Entry FirstEndOf(const rt::Table<AirwaySegmentRecord>& table, int32_t i) {
    const AirwaySegmentRecord* s = At(table, i);
    if (!s) return {};
    // FirstId indexes IntersectionTable directly; an id outside the table, or an entry whose Ident
    // was never assigned, leaves the segment without a position.
    const IntersectionEntry* end = At(IntersectionTable, s->FirstId);
    if (!end || end->Ident.neverAssigned()) return {};
    return PointEntry(end->Latitude, end->Longitude);
}

struct Source {
    int32_t first, last;
    size_t size;
    uint64_t generation;
};

// What an index is made from now: its range, the table's size and the change count of every
// table it reads.
Source SourceOf(IndexedTable t) {
    auto gen = [](TableKind k) { return TableGeneration(k); };
    switch (t) {
    case IndexedTable::kAirports:
        return {0, AirportCount, AirportTable.size(), gen(TableKind::kAirports)};
    case IndexedTable::kVors:
        return {0, VorCount, VorTable.size(), gen(TableKind::kNavaids)};
    case IndexedTable::kNdbs:
        return {0, NdbCount, NdbTable.size(), gen(TableKind::kNavaids)};
    case IndexedTable::kMarkers:
        return {0, MarkerCount, MarkerTable.size(), gen(TableKind::kMarkers)};
    case IndexedTable::kIntersections:
        // Intersections are indexed from 1, so entry 0 is left out; the other tables start at 0.
        return {1, IntersectionCount, IntersectionTable.size(), gen(TableKind::kIntersections)};
    case IndexedTable::kJetAirways:
        // Airways take their positions from intersections, so the sum of both counts moves when
        // either table is bumped.
        return {0, JetCount, JetTable.size(), gen(TableKind::kAirways) + gen(TableKind::kIntersections)};
    case IndexedTable::kVictorAirways:
        return {0, VictorCount, VictorTable.size(),
                gen(TableKind::kAirways) + gen(TableKind::kIntersections)};
    case IndexedTable::kFixes:
        return {0, FixCount, FixTable.size(), gen(TableKind::kFixes)};
    case IndexedTable::kAirspaces:
        return {0, AirspaceCount, AirspaceTable.size(), gen(TableKind::kAirspaces)};
    case IndexedTable::kApronOutlines:
        return {0, ApronCount, ApronTable.size(), gen(TableKind::kGroundLayout)};
    case IndexedTable::kTaxiways:
        return {0, TaxiCount, TaxiTable.size(), gen(TableKind::kGroundLayout)};
    case IndexedTable::kWorldPolygons:
        return {0, WorldPolygonCount, WorldPolygonTable.size(), gen(TableKind::kWorldShapes)};
    case IndexedTable::kWorldLines:
        return {0, WorldLineCount, WorldLineTable.size(), gen(TableKind::kWorldShapes)};
    case IndexedTable::kCount:
        break;
    }
    // Only kCount reaches here; it gets an empty range, with last -1 below first 0.
    return {0, -1, 0, 0};
}

Entry EntryOf(IndexedTable t, int32_t i) {
    switch (t) {
    case IndexedTable::kAirports: {
        const AirportEntry* a = At(AirportTable, i);
        return a ? PointEntry(a->Lat, a->Lon) : Entry{};
    }
    case IndexedTable::kVors:
        return PointOf(VorTable, i);
    case IndexedTable::kNdbs:
        return PointOf(NdbTable, i);
    case IndexedTable::kMarkers: {
        const MarkerRecord* m = At(MarkerTable, i);
        return m ? PointEntry(m->Lat, m->Lon) : Entry{};
    }
    case IndexedTable::kIntersections:
        return PointOf(IntersectionTable, i);
    case IndexedTable::kJetAirways:
        return FirstEndOf(JetTable, i);
    case IndexedTable::kVictorAirways:
        return FirstEndOf(VictorTable, i);
    case IndexedTable::kFixes:
        return PointOf(FixTable, i);
    case IndexedTable::kAirspaces: {
        const AirspaceRecord* a = At(AirspaceTable, i);
        return a ? PointEntry(a->RefLat, a->RefLon) : Entry{};
    }
    case IndexedTable::kApronOutlines: {
        const ApronPoint* p = At(ApronTable, i);
        if (!p) return {};
        // Only the points that start an outline are looked up; the walk goes on from them.
        if (rt::Trim(p->Kind.raw()) != "M") return {Entry::kNever, {}};
        return PointEntry(p->Lat, p->Lon);
    }
    case IndexedTable::kTaxiways: {
        const TaxiSegmentRecord* s = At(TaxiTable, i);
        return s ? PointEntry(s->StartLat, s->StartLon) : Entry{};
    }
    case IndexedTable::kWorldPolygons:
        return ShapeBoxOf(WorldPolygonTable, i);
    case IndexedTable::kWorldLines:
        return ShapeBoxOf(WorldLineTable, i);
    case IndexedTable::kCount:
        break;
    }
    return {};
}

struct Kept {
    // made stays false until the first query for the table, so the first call always builds.
    bool made = false;
    Source source{};
    SpatialIndex index;
};

} // namespace

std::vector<int32_t> IndexCandidates(IndexedTable table, const GeoQuery& query) {
    // Function-local, so each index is made on first use and kept for the rest of the run.
    static std::array<Kept, static_cast<size_t>(IndexedTable::kCount)> kept;
    Kept& k = kept[static_cast<size_t>(table)];
    const Source now = SourceOf(table);
    // Example: AirportCount going from 100 to 101 without a bump still rebuilds, because last
    // differs; a resized table rebuilds through size.
    if (!k.made || k.source.first != now.first || k.source.last != now.last || k.source.size != now.size ||
        k.source.generation != now.generation) {
        // The lambda binds EntryOf to this table, so Build asks for entries by index alone.
        k.index.Build(now.first, now.last, static_cast<int32_t>(now.size),
                      [&](int32_t i) { return EntryOf(table, i); });
        // Recorded after Build, so the next call compares against the values this index was
        // actually made from.
        k.source = now;
        k.made = true;
    }
    return k.index.Candidates(query);
}

} // namespace nvx
