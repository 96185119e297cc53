/*
 * Keeps a grid of taken flags over Map, one per cell of about 170 by 170 map units, numbered
 * column by column so that cell = DeclutterRows * column + row. DeclutterReset sizes and clears
 * the grid. PlaceLabel maps a label's top and bottom edges to cells; a label covers its row of
 * cells plus LabelSpan more columns to the right. When those cells are taken, FindFreeCells tries
 * nearby rows and columns through TryLabelCells, which records the winning slot in LabelShiftSlot
 * for ShiftLabel to turn into a new print position.
 */
#include "render/declutter.h"

#include <cmath>

#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_target.h"

namespace nvx {

int32_t DeclutterCellWidth = 0;
int32_t DeclutterCellHeight = 0;
int32_t DeclutterCols = 0;
int32_t DeclutterRows = 0;
int32_t DeclutterCellCount = 0;
int32_t LabelSpan = 0;
int32_t LabelShiftSlot = 0;

namespace {

// Wanted cell edge; DeclutterReset rounds the real cell size to whole units and the cell counts to
// the nearest whole number, so a Map 1000 units wide gets 6 columns of 170.
constexpr float kCellSize = 170;

// Taken flags, cell index = DeclutterRows * column + row.
rt::Table<uint8_t> g_grid;

// Floating division with the original's failures: 0/0 overflows, x/0 divides by zero.
double Divide(double a, double b) {
    if (b == 0) rt::Raise(a == 0 ? rt::kErrOverflow : rt::kErrDivisionByZero);
    return a / b;
}

// Cells of one label row starting at first; indexes outside the grid are ignored. Below 0 can only
// come from a move above the top row, which the original would have failed on with the whole layer.
bool InGrid(int64_t cell) {
    return cell >= 0 && cell <= int64_t{DeclutterCellCount} - 1;
}

// A label covers cells first, first + rows, and so on up to first + rows * LabelSpan, which is the
// same row in LabelSpan + 1 adjacent columns; cells past the grid count as free.
bool RowFree(int64_t first) {
    for (int64_t k = 0; k <= LabelSpan; ++k) {
        const int64_t cell = first + int64_t{DeclutterRows} * k;
        if (InGrid(cell) && g_grid[cell]) return false;
    }
    return true;
}

void MarkRow(int64_t first) {
    for (int64_t k = 0; k <= LabelSpan; ++k) {
        const int64_t cell = first + int64_t{DeclutterRows} * k;
        if (InGrid(cell)) g_grid[cell] = 1;
    }
}

int32_t SpanOf(gui::Surface& map, std::string_view text) {
    // Extra columns beyond the first, rounded: a trimmed text 400 units wide gives CLng(2.35) = 2,
    // so the label covers three cells.
    return rt::CLng(map.TextWidth(rt::Trim(text)) / kCellSize);
}

// Floor of a / b as real numbers (a candidate below 0 lies in column -1).
int64_t ColumnOf(int64_t cell) {
    // With DeclutterRows still 0, before any reset, Divide raises instead of returning.
    return static_cast<int64_t>(std::floor(Divide(static_cast<double>(cell), DeclutterRows)));
}

} // namespace

bool DeclutterCellTaken(int32_t cell) {
    return cell >= 0 && cell < static_cast<int32_t>(g_grid.size()) && g_grid[cell] != 0;
}

void DeclutterReset() {
    gui::Surface& map = MapSurface();
    const float w = map.ScaleWidth();
    const float h = map.ScaleHeight();
    const float colsApprox = static_cast<float>(w / kCellSize);
    // w / (w / 170) comes back to about 170, so the width is normally 170 and the column count is
    // w / 170 rounded; a Map of zero width fails here with 0/0.
    DeclutterCellWidth = rt::CLng(Divide(w, colsApprox));
    DeclutterCols = rt::CLng(Divide(w, DeclutterCellWidth));
    const float rowsApprox = static_cast<float>(h / kCellSize);
    DeclutterCellHeight = rt::CLng(Divide(h, rowsApprox));
    DeclutterRows = rt::CLng(Divide(h, DeclutterCellHeight));
    DeclutterCellCount = rt::CLng(double(DeclutterRows) * DeclutterCols);
    // Upper bound count - 1 gives one flag per cell, all cleared.
    g_grid.redim(DeclutterCellCount - 1);
}

int32_t LabelCell(float x, float y) {
    const float h = MapSurface().ScaleHeight();
    const int32_t rows = rt::CLng(Divide(h, DeclutterCellHeight));
    const double col = std::floor(Divide(x, DeclutterCellWidth));
    double row = std::floor(Divide(y, DeclutterCellHeight));
    // y on the bottom edge lands one row past the grid: with height 680 there are 4 rows and y =
    // 680 gives row 4, pulled back to 3. x on the right edge is not clamped.
    if (row == rows) row = rows - 1;
    return rt::CLng(double(rows) * col + row);
}

int32_t TryLabelCells(int32_t cell, int32_t slot, std::string_view text) {
    LabelSpan = SpanOf(MapSurface(), text);
    // LabelSpan is recomputed for this text first because RowFree and MarkRow read it.
    if (!RowFree(cell)) return kLabelCellsTaken;
    MarkRow(cell);
    LabelShiftSlot = slot;
    return cell;
}

int32_t FindFreeCells(int32_t cell, std::string_view text, int16_t kind) {
    const int64_t rows = DeclutterRows;
    const int64_t count = DeclutterCellCount;
    const int64_t column = ColumnOf(cell);
    auto sameColumn = [&](int64_t candidate) { return ColumnOf(candidate) == column; };
    // A cell index divisible by the row count is a top-row cell.
    const bool notTopRow = cell % rows != 0;
    const bool upAllowed = kind < 2 || kind == 5;

    struct Candidate {
        int32_t slot;
        int64_t cell;
        bool allowed;
    };
    // Trials run one away first (down, up, left column, right column), then two, then three and
    // four. Row moves must stay in the same column. NDBs never move down; upward moves are kept
    // for airports, ILS and airways, two up only for airports and ILS.
    const Candidate candidates[] = {
        {0, cell + 1, kind != 3 && sameColumn(cell + 1)},
        {4, cell - 1, upAllowed && notTopRow},
        {8, cell - rows, cell - rows >= 0},
        {11, cell + rows, cell + rows < count},
        {1, cell + 2, kind != 3 && sameColumn(cell + 2)},
        {5, cell - 2, kind < 2 && sameColumn(cell - 2)},
        {9, cell - 2 * rows, cell - 2 * rows >= 0},
        {12, cell + 2 * rows, cell + 2 * rows < count},
        {2, cell + 3, kind != 3 && sameColumn(cell + 3)},
        {3, cell + 4, kind < 3 && sameColumn(cell + 4)},
        {6, cell - 3, upAllowed && sameColumn(cell - 3)},
        {7, cell - 4, upAllowed && sameColumn(cell - 4)},
        {10, cell - 3 * rows, cell - 3 * rows >= 0},
        {13, cell + 3 * rows, cell + 3 * rows < count},
    };
    for (const Candidate& c : candidates) {
        if (!c.allowed) continue;
        const int32_t found = TryLabelCells(static_cast<int32_t>(c.cell), c.slot, text);
        if (found != kLabelCellsTaken) return found;
    }
    // Nothing free: the label keeps its cell, and LabelShiftSlot keeps the slot of the last
    // successful trial.
    return cell;
}

LabelPoint ShiftLabel(int32_t cell, float x, float y, int32_t slot) {
    const int32_t c = static_cast<int32_t>(ColumnOf(cell));
    // Row within the column; with 4 rows, cell 9 is column 2, row 1.
    const int32_t r = cell - DeclutterRows * c;
    const float w = static_cast<float>(DeclutterCellWidth);
    const float h = static_cast<float>(DeclutterCellHeight);
    // Row moves keep x and take y from the row; column moves keep y and take x from the column.
    // With 170-unit cells, slot 0 in row 1 prints at y = 255.
    switch (slot) {
    case 0:
        return {x, r * h + h / 2};
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
        return {x, r * h};
    case 4:
        return {x, r * h - h / 2};
    case 8:
    case 9:
    case 10:
        return {c * w + w / 2, y};
    case 11:
    case 12:
    case 13:
        return {c * w, y};
    default:
        return {c * w + w / 2, r * h + h / 2};
    }
}

LabelPoint PlaceLabel(float x, float y, std::string_view text, int16_t kind) {
    gui::Surface& map = MapSurface();
    LabelPoint result{x, y};
    const float scaleWidth = map.ScaleWidth();
    const float scaleHeight = map.ScaleHeight();
    if (x > scaleWidth || x < 0 || y > scaleHeight || y < 0) return result;

    const int32_t top = LabelCell(x, y);
    const float th = map.TextHeight(text);
    // The bottom edge is looked up only while the text ends on the map; otherwise the label is
    // treated as one row.
    const int32_t bottom = y + th <= scaleHeight ? LabelCell(x, y + th) : top;
    // A label at the right edge can map past the last cell; it is printed where asked and marks
    // nothing.
    if (top > DeclutterCellCount - 1) return result;

    LabelSpan = SpanOf(map, text);
    const bool free = RowFree(top) && (bottom == top || RowFree(bottom));
    if (free) {
        MarkRow(top);
        MarkRow(bottom);
        return result;
    }

    const int32_t target = FindFreeCells(top, text, kind);
    result = ShiftLabel(target, x, y, LabelShiftSlot);
    if (result.y + th > scaleHeight) return result;
    // After a move only the row under the label's bottom edge is marked here, and nothing when
    // that edge leaves the map; TryLabelCells has already marked the target row.
    MarkRow(LabelCell(result.x, result.y + th));
    return result;
}

} // namespace nvx
