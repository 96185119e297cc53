/*
 * Answers SpatialIndex queries: GeoQuery::Window turns a view window into latitude bounds and one
 * or two longitude ranges, and Candidates walks the grid cells those bounds cover. Each entry
 * found is marked in a bitset over first_..last_, and the bits are read back in ascending order.
 * Entries of kind kAlways are marked first, and the first number past the table, when recorded, is
 * appended last.
 */
#include "core/spatial_index.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace nvx {

namespace {

// Query bounds are widened by this much, so that a test written in single precision elsewhere
// never finds an entry just outside the cells asked for.
constexpr double kSlackDeg = 0.01;

// False for NaN or infinity, so such bounds leave the query at its whole-range defaults.
bool Ordered(double lo, double hi) {
    return std::isfinite(lo) && std::isfinite(hi) && lo <= hi;
}

} // namespace

// Rows count up from the south pole: latitude 45 gives floor(135/2) = 67, and latitudes beyond the
// poles land in row 0 or 89.
int IndexRowOf(double lat) {
    const double r = std::floor((lat + 90) / kIndexCellDeg);
    return int(std::clamp(r, 0.0, double(kIndexRows - 1)));
}

// Longitude 180 gives column 180, clamped to 179.
int IndexColumnOf(double lon) {
    const double c = std::floor((lon + 180) / kIndexCellDeg);
    return int(std::clamp(c, 0.0, double(kIndexColumns - 1)));
}

GeoQuery GeoQuery::Window(double south, double north, double west, double east, bool crossesDateLine,
                          double marginDeg) {
    GeoQuery q;
    if (Ordered(south - marginDeg, north + marginDeg)) {
        q.south = south - marginDeg - kSlackDeg;
        q.north = north + marginDeg + kSlackDeg;
    }
    const double w = west - marginDeg - kSlackDeg, e = east + marginDeg + kSlackDeg;
    // Across the date line no order of w and e is required: the query spans w..180 and -180..e.
    if (crossesDateLine && std::isfinite(w) && std::isfinite(e)) {
        q.lonRanges = 2;
        q.west[0] = w;
        q.east[0] = 180;
        q.west[1] = -180;
        q.east[1] = e;
    } else if (!crossesDateLine && Ordered(w, e)) {
        q.west[0] = w;
        q.east[0] = e;
    }
    return q;
}

GeoQuery GeoQuery::Box(double south, double north, double west, double east) {
    return Window(south, north, west, east, /*crossesDateLine=*/false, /*marginDeg=*/0);
}

std::vector<int32_t> SpatialIndex::Candidates(const GeoQuery& q) const {
    std::vector<int32_t> out;
    // Nothing is indexed, so only the past-end number, if any, is a candidate.
    if (last_ < first_) {
        if (pastEnd_ >= 0) out.push_back(pastEnd_);
        return out;
    }
    // A mark per entry, read back in table order: entries in several cells come out once.
    const size_t n = size_t(last_ - first_ + 1);
    std::vector<uint64_t> marks((n + 63) / 64, 0);
    size_t marked = 0;
    auto mark = [&](int32_t i) {
        const size_t k = size_t(i - first_);
        marks[k / 64] |= uint64_t(1) << (k % 64);
        ++marked;
    };
    for (int32_t i : always_)
        mark(i);
    const int r0 = IndexRowOf(q.south), r1 = IndexRowOf(q.north);
    for (int range = 0; range < q.lonRanges; ++range) {
        const int c0 = IndexColumnOf(q.west[range]), c1 = IndexColumnOf(q.east[range]);
        for (int r = r0; r <= r1; ++r) {
            const int32_t from = cellStart_[size_t(r * kIndexColumns + c0)];
            // A row's cells c0..c1 lie side by side in items_, so one span runs from c0's start to
            // the start of c1+1.
            const int32_t to = cellStart_[size_t(r * kIndexColumns + c1 + 1)];
            for (int32_t k = from; k < to; ++k)
                mark(items_[size_t(k)]);
        }
    }
    // marked counts an entry once per cell it was found in, so it is capped at n.
    out.reserve(std::min(marked, n));
    for (size_t w = 0; w < marks.size(); ++w)
        for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1)
            out.push_back(first_ + int32_t(w * 64 + size_t(std::countr_zero(bits))));
    if (pastEnd_ >= 0) out.push_back(pastEnd_);
    return out;
}

} // namespace nvx
