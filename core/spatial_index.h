// A coarse spatial index of one table: a grid of 2-degree cells over the globe, each entry of
// the table entered in every cell its box touches. A query gives, in ascending table order, every
// entry whose box meets the query's area, and maybe some more: the caller still applies its own
// exact test, the index only spares it the entries that cannot pass. An entry without a usable
// box (a position outside the globe, not a number, a box the wrong way round) is a candidate of
// every query, so no entry is ever lost to the index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nvx {

struct GeoBox {
    double south = 0, north = 0, west = 0, east = 0;
};

// The latitudes south..north and one or two longitude ranges (two across the date line).
// Bounds that are not numbers or the wrong way round widen the query to the whole range.
struct GeoQuery {
    double south = -90, north = 90;
    double west[2] = {-180, 0}, east[2] = {180, 0};
    int lonRanges = 1;

    // The view window south..north, west..east, widened by marginDeg on every side; across the
    // date line the longitudes above west and those below east.
    static GeoQuery Window(double south, double north, double west, double east, bool crossesDateLine,
                           double marginDeg);
    // Plain ranges, no date line.
    static GeoQuery Box(double south, double north, double west, double east);
};

class SpatialIndex {
  public:
    // How an entry takes part: at its box, in every query, or in none (entries the caller reaches
    // by other means, such as the continuation points of an apron outline).
    struct Entry {
        enum Kind { kAt, kAlways, kNever } kind = kAlways;
        GeoBox box;
    };
    // Entries first..last of a table whose entries end before tableEnd. Numbers from tableEnd on
    // name no entry: of those only the first is given as a candidate (its access fails where a
    // layer's loop would have failed first).
    template <class EntryOf> void Build(int32_t first, int32_t last, int32_t tableEnd, EntryOf&& entryOf) {
        BuildFrom(first, last, tableEnd, [&](int32_t i) { return entryOf(i); });
    }
    std::vector<int32_t> Candidates(const GeoQuery& query) const;

  private:
    template <class F> void BuildFrom(int32_t first, int32_t last, int32_t tableEnd, F&& entryOf);

    int32_t first_ = 0;
    int32_t last_ = -1;              // the last entry indexed
    int32_t pastEnd_ = -1;           // the first number past the table when asked for, else -1
    std::vector<int32_t> cellStart_; // per cell, into items_; one more at the end
    std::vector<int32_t> items_;
    std::vector<int32_t> always_;
};

// The grid's cells.
inline constexpr int kIndexCellDeg = 2;
inline constexpr int kIndexRows = 180 / kIndexCellDeg;
inline constexpr int kIndexColumns = 360 / kIndexCellDeg;

int IndexRowOf(double lat);
int IndexColumnOf(double lon);

template <class F> void SpatialIndex::BuildFrom(int32_t first, int32_t last, int32_t tableEnd, F&& entryOf) {
    first_ = first;
    pastEnd_ = last >= tableEnd && tableEnd >= first ? tableEnd : -1;
    if (last >= tableEnd) last = tableEnd - 1;
    last_ = last;
    items_.clear();
    always_.clear();
    cellStart_.assign(kIndexRows * kIndexColumns + 1, 0);
    std::vector<Entry> entries;
    entries.reserve(last >= first ? size_t(last - first + 1) : 0);
    for (int32_t i = first; i <= last; ++i) {
        entries.push_back(entryOf(i));
        const Entry& e = entries.back();
        if (e.kind == Entry::kAlways) always_.push_back(i);
        if (e.kind != Entry::kAt) continue;
        for (int r = IndexRowOf(e.box.south); r <= IndexRowOf(e.box.north); ++r)
            for (int c = IndexColumnOf(e.box.west); c <= IndexColumnOf(e.box.east); ++c)
                ++cellStart_[r * kIndexColumns + c + 1];
    }
    for (size_t k = 1; k < cellStart_.size(); ++k)
        cellStart_[k] += cellStart_[k - 1];
    items_.resize(size_t(cellStart_.back()));
    std::vector<int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int32_t i = first; i <= last; ++i) {
        const Entry& e = entries[size_t(i - first)];
        if (e.kind != Entry::kAt) continue;
        for (int r = IndexRowOf(e.box.south); r <= IndexRowOf(e.box.north); ++r)
            for (int c = IndexColumnOf(e.box.west); c <= IndexColumnOf(e.box.east); ++c)
                items_[size_t(fill[r * kIndexColumns + c]++)] = i;
    }
}

} // namespace nvx
