// The city keys' sort: ascending by character code.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dbmanager/sort.h"

// Each row gives a list and what SortArray is expected to return: false for the empty and
// one-element lists, true for every other row here.
TEST(SortArray, Cases) {
    struct Row {
        const char* name;
        std::vector<std::string> list;
        bool sorted;
    } rows[] = {
        {"empty list is left alone", {}, false},
        {"one element is left alone", {"x"}, false},
        {"upper case before lower case", {"Paris", "PARIS", "paris"}, true},
        {"a blank before letters and digits", {"AB", "A1", "A "}, true},
        {"all equal", {"K", "K", "K", "K"}, true},
        {"codes above 127 after ASCII", {"\xe9t\xe9", "zone", "Ab"}, true},
    };
    for (auto r : rows) {
        std::vector<std::string> expected = r.list;
        // The reference order compares bytes as unsigned. That puts "\xe9t\xe9" (first byte 0xE9)
        // after "zone" and "Ab", where a signed char comparison would put it first.
        std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](char x, char y) { return uint8_t(x) < uint8_t(y); });
        });
        EXPECT_EQ(dbm::SortArray(r.list), r.sorted) << r.name;
        EXPECT_EQ(r.list, expected) << r.name;
    }
}

// The fixed seed 7 makes any failure repeat, and values 0 to 49 force many equal keys in the
// longer lists.
TEST(SortArray, LargeListsWithManyRepeats) {
    std::mt19937 rng(7);
    for (int n : {2, 3, 17, 1000, 20000}) {
        std::vector<int> v(n);
        for (auto& x : v)
            x = int(rng() % 50);
        std::vector<int> expected = v;
        std::sort(expected.begin(), expected.end());
        dbm::SortArray(v);
        EXPECT_EQ(v, expected) << n;
    }
    // Despite its name, this vector holds 100000 down to 1, so the sort gets a fully reversed
    // large input.
    std::vector<int> ascending(100000);
    for (int i = 0; i < 100000; ++i)
        ascending[i] = 100000 - i;
    dbm::SortArray(ascending);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
}
