// In-place ascending sort of a list (the city table's keys): a quicksort with the middle element as
// pivot and two moving indices. Strings compare by character code, without locale or case folding.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dbm {

// Sorts slots low to high; false (and nothing done) when low >= high. Recurses into the smaller
// part only, so the depth stays logarithmic.
template <class T> bool QuickSort(std::vector<T>& list, int32_t low, int32_t high) {
    if (low >= high) return false;
    while (low < high) {
        // The pivot value is followed to wherever a swap moves it rather than copied: the same
        // comparisons (hence the same order of equal elements) without a copy per step.
        size_t pivot = static_cast<size_t>((int64_t{low} + high) / 2);
        int32_t i = low;
        int32_t j = high;
        while (j >= i) {
            while (list[static_cast<size_t>(i)] < list[pivot] && i < high)
                ++i;
            while (list[pivot] < list[static_cast<size_t>(j)] && j > low)
                --j;
            if (j < i) break;
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
            if (pivot == static_cast<size_t>(i))
                pivot = static_cast<size_t>(j);
            else if (pivot == static_cast<size_t>(j))
                pivot = static_cast<size_t>(i);
            ++i;
            --j;
        }
        // Parts low..j and i..high: recurse into the smaller, loop on the larger.
        if (int64_t{j} - low < int64_t{high} - i) {
            if (low < j) QuickSort(list, low, j);
            low = i;
        } else {
            if (i < high) QuickSort(list, i, high);
            high = j;
        }
    }
    return true;
}

// The whole list; false when it has fewer than two elements (it is then left unchanged).
template <class T> bool SortArray(std::vector<T>& list) {
    if (list.size() < 2) return false;
    return QuickSort(list, 0, static_cast<int32_t>(list.size()) - 1);
}

} // namespace dbm
