/*
 * One shared counter stamps each bumped table, so a bump always gives a value above every earlier
 * stamp.
 */
#include "core/table_generation.h"

#include <array>
#include <cstddef>

namespace nvx {

namespace {
uint64_t g_counter = 0;
std::array<uint64_t, static_cast<size_t>(TableKind::kCount)> g_generation{};
} // namespace

void BumpTable(TableKind table) {
    // Because the increment comes first, the first bump stamps 1, and 0 is left for a table never
    // bumped.
    g_generation[static_cast<size_t>(table)] = ++g_counter;
}

void BumpAllTables() {
    for (int t = 0; t < static_cast<int>(TableKind::kCount); ++t)
        BumpTable(static_cast<TableKind>(t));
}

uint64_t TableGeneration(TableKind table) {
    return g_generation[static_cast<size_t>(table)];
}

} // namespace nvx
