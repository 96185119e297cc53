// Tables as the program keeps them: a fixed table whose every index is checked (error 9), and a
// growable table with the original's last index (-1 = empty).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rt/error.h"

namespace rt {

[[noreturn]] void RaiseSubscript(long long index, long long lower, long long upper);

// Indexes Lower..Upper inclusive, as declared in the original ("Dim t(0 To 40000)").
template <class T, long long Lower, long long Upper>
class FixedTable {
public:
    static constexpr long long lower = Lower;
    static constexpr long long upper = Upper;
    T& operator[](long long i) {
        if (i < Lower || i > Upper) RaiseSubscript(i, Lower, Upper);
        return items_[static_cast<size_t>(i - Lower)];
    }
    const T& operator[](long long i) const {
        if (i < Lower || i > Upper) RaiseSubscript(i, Lower, Upper);
        return items_[static_cast<size_t>(i - Lower)];
    }
    static constexpr bool inRange(long long i) { return i >= Lower && i <= Upper; }
    static constexpr size_t size() { return static_cast<size_t>(Upper - Lower + 1); }
    void fill(const T& v) {
        for (auto& x : items_) x = v;
    }

private:
    std::vector<T> items_ = std::vector<T>(static_cast<size_t>(Upper - Lower + 1));
};

// A 0-based dynamic table ("ReDim t(0 To n)") with bounds-checked access.
template <class T>
class Table {
public:
    T& operator[](long long i) {
        if (i < 0 || i >= static_cast<long long>(items_.size()))
            RaiseSubscript(i, 0, static_cast<long long>(items_.size()) - 1);
        return items_[static_cast<size_t>(i)];
    }
    const T& operator[](long long i) const {
        if (i < 0 || i >= static_cast<long long>(items_.size()))
            RaiseSubscript(i, 0, static_cast<long long>(items_.size()) - 1);
        return items_[static_cast<size_t>(i)];
    }
    // ReDim t(0 To upper): upper = -1 empties the table.
    void redim(long long upper) { items_.assign(static_cast<size_t>(upper + 1), T{}); }
    // ReDim Preserve t(0 To upper).
    void redimPreserve(long long upper) { items_.resize(static_cast<size_t>(upper + 1)); }
    long long upperBound() const { return static_cast<long long>(items_.size()) - 1; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    void push_back(const T& v) { items_.push_back(v); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& vec() { return items_; }
    const std::vector<T>& vec() const { return items_; }

private:
    std::vector<T> items_;
};

} // namespace rt
