// Label declutter grid: Map is covered by 170-unit cells for one repaint; each placed label marks
// the cells it covers and a label whose cells are taken moves to a free neighbour, searched in an
// order that depends on its kind. RedrawMap calls DeclutterReset; the layers call PlaceLabel just
// before they print a label and print it where PlaceLabel says. All measuring is done on Map.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rt/table.h"

namespace nvx {

// Label kinds as the layers pass them.
enum LabelKind : int16_t {
    kLabelAirport = 0,
    kLabelIls = 1,
    kLabelVor = 2,
    kLabelNdb = 3,
    kLabelIntersection = 4, // intersections and GPS fixes
    kLabelAirway = 5,
};

struct LabelPoint {
    float x = 0;
    float y = 0;
};

// Grid state (map units; the grid numbers cells column by column).
extern int32_t DeclutterCellWidth;
extern int32_t DeclutterCellHeight;
extern int32_t DeclutterCols;
extern int32_t DeclutterRows;
extern int32_t DeclutterCellCount;
extern int32_t LabelSpan;
// Slot 0..13 of the last successful trial; survives labels and repaints.
extern int32_t LabelShiftSlot;
// Taken state of cell i (false outside the grid).
bool DeclutterCellTaken(int32_t cell);

// A new, empty grid for the current size of Map. A Map of zero width or height fails (rt::Error)
// at that division and leaves the values not yet computed, and the grid, as they were.
void DeclutterReset();
// Where to print a label whose wanted top-left corner is (x, y).
LabelPoint PlaceLabel(float x, float y, std::string_view text, int16_t kind);

// The steps of PlaceLabel.
int32_t LabelCell(float x, float y);
int32_t FindFreeCells(int32_t cell, std::string_view text, int16_t kind);
constexpr int32_t kLabelCellsTaken = -555;
int32_t TryLabelCells(int32_t cell, int32_t slot, std::string_view text);
LabelPoint ShiftLabel(int32_t cell, float x, float y, int32_t slot);

} // namespace nvx
