// The spatial index of a drawn table: every entry that lies in the area asked for comes back, in
// table order; an entry moved in place is found at its new position once its table's change
// count moved; entries without a usable position and the first number past the table are always
// given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/db_tables.h"
#include "core/table_generation.h"
#include "core/table_index.h"

namespace nvx {
namespace {

struct VorTableScope {
    rt::Table<VorEntry> saved = VorTable;
    int32_t savedCount = VorCount;
    ~VorTableScope() {
        VorTable = saved;
        VorCount = savedCount;
        BumpTable(TableKind::kNavaids);
    }
};

void SetVors(const std::vector<std::pair<float, float>>& positions) {
    VorTable.redim(static_cast<long long>(positions.size()) - 1);
    for (size_t i = 0; i < positions.size(); ++i) {
        VorTable[long(i)].Latitude = positions[i].first;
        VorTable[long(i)].Longitude = positions[i].second;
    }
    VorCount = static_cast<int32_t>(positions.size()) - 1;
    BumpTable(TableKind::kNavaids);
}

// Every entry whose position passes the window test of the point layers, by brute force.
std::vector<int32_t> InWindow(double s, double n, double w, double e, bool crosses, double m) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i <= VorCount; ++i) {
        const float lat = VorTable[i].Latitude, lon = VorTable[i].Longitude;
        if (!(lat < n + m && lat > s - m)) continue;
        if (crosses ? (lon > w - m || lon < e + m) : (lon > w - m && lon < e + m)) out.push_back(i);
    }
    return out;
}

bool Contains(const std::vector<int32_t>& all, const std::vector<int32_t>& part) {
    size_t k = 0;
    for (int32_t i : all)
        if (k < part.size() && part[k] == i) ++k;
    return k == part.size();
}

TEST(TableIndex, EveryEntryInTheWindowComesBackInTableOrder) {
    VorTableScope scope;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::pair<float, float>> at;
    // A spread over the globe, the edges of cells, the poles, the date line and broken positions.
    for (int k = 0; k < 400; ++k)
        at.push_back({float(std::fmod(k * 37.3, 180.0) - 90), float(std::fmod(k * 71.9, 360.0) - 180)});
    for (float lat : {-90.0f, -2.0f, 0.0f, 1.999f, 2.0f, 90.0f})
        for (float lon : {-180.0f, -0.001f, 0.0f, 179.99f, 180.0f})
            at.push_back({lat, lon});
    at.push_back({nan, 10.0f});
    at.push_back({45.0f, 500.0f});
    SetVors(at);
    struct Window {
        const char* name;
        double s, n, w, e;
        bool crosses;
        double margin;
    };
    const Window windows[] = {
        {"close in", 47.2, 47.4, 8.1, 8.5, false, 1.5},
        {"on cell edges", -2, 2, -0.001, 0, false, 0},
        {"across the date line", -20, -10, 170, -175, true, 1.5},
        {"a pole", 80, 90, -180, 180, false, 0},
        {"wider than the world", -90, 90, -300, 300, false, 0},
        {"west beyond east", 10, 20, 50, 40, false, 0},
        {"not a number", nan, 20, 0, 10, false, 0},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        const std::vector<int32_t> got =
            IndexCandidates(IndexedTable::kVors, GeoQuery::Window(w.s, w.n, w.w, w.e, w.crosses, w.margin));
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
        EXPECT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end());
        EXPECT_TRUE(Contains(got, InWindow(w.s, w.n, w.w, w.e, w.crosses, w.margin)));
        // The broken positions are candidates everywhere.
        EXPECT_TRUE(Contains(got, {int32_t(at.size()) - 2, int32_t(at.size()) - 1}));
    }
}

TEST(TableIndex, AnEntryMovedInPlaceIsFoundWhereItIsNow) {
    VorTableScope scope;
    SetVors({{10, 10}, {20, 20}, {30, 30}});
    const GeoQuery nearTen = GeoQuery::Window(9, 11, 9, 11, false, 0);
    EXPECT_EQ(IndexCandidates(IndexedTable::kVors, nearTen), (std::vector<int32_t>{0}));
    // The same number of entries, one moved: the change count alone tells the index.
    VorTable[2].Latitude = 10.5f;
    VorTable[2].Longitude = 10.5f;
    BumpTable(TableKind::kNavaids);
    EXPECT_EQ(IndexCandidates(IndexedTable::kVors, nearTen), (std::vector<int32_t>{0, 2}));
}

TEST(TableIndex, ACountPastTheTableGivesTheFirstMissingEntry) {
    VorTableScope scope;
    SetVors({{10, 10}});
    VorCount = 5; // as a damaged load may leave it: the layer's access fails at entry 1
    EXPECT_EQ(IndexCandidates(IndexedTable::kVors, GeoQuery::Window(-1, 1, -1, 1, false, 0)),
              (std::vector<int32_t>{1}));
}

} // namespace
} // namespace nvx
