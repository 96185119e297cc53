// The label declutter grid: sizes, the first and second label, the moves each kind may make,
// the edges of the picture and a full grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "render/declutter.h"
#include "render/map_target.h"

namespace nvx {
namespace {

// Cell edge in twips. ResetSizesTheGridFromThePicture requires DeclutterReset to give both
// DeclutterCellWidth and DeclutterCellHeight this value, so expected positions below are written
// as multiples of it.
constexpr float kCell = 170;

// A 667 x 467 pixel map (10005 x 7005 twips: 59 columns, 41 rows) in the small label font.
class DeclutterTest : public ::testing::Test {
  protected:
    // SetUp runs after this constructor, so DeclutterReset sizes the grid from this view's
    // picture. A subclass such as NarrowDeclutterTest only has to pass another width.
    explicit DeclutterTest(int widthPx = 667, int heightPx = 467) : view(widthPx, heightPx) {}
    void SetUp() override {
        view.map.SetFontName("Small Fonts");
        view.map.SetFontSize(7);
        DeclutterReset();
    }
    // Cells are numbered column by column, so the index is rows * col + row. For example, Cell(2,
    // 1) = 41 * 2 + 1 = 83, which is what LabelCell(340, 170) must return.
    int32_t Cell(int col, int row) const { return DeclutterRows * col + row; }
    float TextHeight() { return view.map.TextHeight("X"); }
    // Counts marked cells over the whole grid, so a test can prove that a placement marked nothing
    // beyond the cells it checks.
    int TakenCount() const {
        int n = 0;
        for (int32_t i = 0; i < DeclutterCellCount; ++i)
            n += DeclutterCellTaken(i) ? 1 : 0;
        return n;
    }
    // Marks every cell except the ones given.
    void FillAllBut(std::vector<int32_t> freeCells, int32_t slot = 99) {
        // Each cell not in freeCells goes through TryLabelCells with the given slot and empty
        // text. The slot of this last fill is what LabelShiftSlot holds when a later label finds
        // nothing free, as the full-grid tests rely on.
        for (int32_t i = 0; i < DeclutterCellCount; ++i) {
            bool keep = false;
            for (int32_t f : freeCells)
                keep = keep || f == i;
            if (!keep) TryLabelCells(i, slot, "");
        }
    }

    TestMapView view;
};

TEST_F(DeclutterTest, ResetSizesTheGridFromThePicture) {
    EXPECT_EQ(DeclutterCellWidth, 170);
    EXPECT_EQ(DeclutterCellHeight, 170);
    // Columns round 58.85 up but rows round 41.2 down. The asymmetry matters at the edges:
    // NarrowDeclutterTest checks the effect of the column rounding on a right-edge anchor.
    EXPECT_EQ(DeclutterCols, 59) << "10005 / 170 = 58.85 rounds up";
    EXPECT_EQ(DeclutterRows, 41) << "7005 / 170 = 41.2 rounds down";
    EXPECT_EQ(DeclutterCellCount, 59 * 41);
    EXPECT_EQ(TakenCount(), 0);
    // x 340 is 2 * 170 and y 170 is 1 * 170, so the anchor sits on the corner of column 2, row 1.
    EXPECT_EQ(LabelCell(340, 170), Cell(2, 1)) << "numbered column by column";
    // y 7005 would be row 41, one past the last row, so it is clamped to row 40.
    EXPECT_EQ(LabelCell(100, 7005), Cell(0, 40)) << "the bottom edge belongs to the last row";
}

TEST_F(DeclutterTest, FirstLabelStaysAndMarksItsRows) {
    ASSERT_LT(TextHeight(), kCell) << "the small font is less than one cell high";
    const std::string text = "  ABCDEFGH  ";
    // The span is measured on the trimmed text and rounded to whole cells. The label then marks
    // span + 1 columns, counted from the anchor's column (1700 / 170 = 10).
    const int32_t span = int32_t(std::lround(view.map.TextWidth("ABCDEFGH") / kCell));
    // Anchor 100 units into row 5: the lower edge lies in row 6.
    const LabelPoint p = PlaceLabel(1700, 5 * kCell + 100, text, kLabelAirport);
    EXPECT_EQ(p.x, 1700);
    EXPECT_EQ(p.y, 5 * kCell + 100);
    EXPECT_EQ(LabelSpan, span) << "width of the trimmed text";
    for (int k = 0; k <= span; ++k) {
        EXPECT_TRUE(DeclutterCellTaken(Cell(10 + k, 5))) << k;
        EXPECT_TRUE(DeclutterCellTaken(Cell(10 + k, 6))) << k;
    }
    EXPECT_EQ(TakenCount(), 2 * (span + 1));
}

TEST_F(DeclutterTest, SecondAirportLabelMovesOneRowDown) {
    // The first label anchored at the top of row 5 takes that cell. The identical second one must
    // move, and slot 0 sends it one row down.
    const float x = 1700, y = 5 * kCell;
    PlaceLabel(x, y, "EDDF", kLabelAirport);
    const int before = TakenCount();
    const LabelPoint p = PlaceLabel(x, y, "EDDF", kLabelAirport);
    EXPECT_EQ(p.x, x);
    // A down move keeps x and puts y at the centre of the new row: 6 * 170 + 85 = 1105.
    EXPECT_EQ(p.y, 6 * kCell + 85);
    EXPECT_EQ(LabelShiftSlot, 0);
    EXPECT_TRUE(DeclutterCellTaken(Cell(10, 6)));
    EXPECT_TRUE(DeclutterCellTaken(Cell(10, 7))) << "the row of the moved label's lower edge";
    EXPECT_GT(TakenCount(), before);
}

TEST_F(DeclutterTest, SecondNdbLabelMovesSidewaysOnly) {
    // The anchor is 20 units into row 5, so with the small font the lower edge stays in row 5.
    const float y = 5 * kCell + 20;
    const struct {
        const char* name;
        int col;
        bool leftTaken;
        float x;
    } rows[] = {
        {"one column left", 10, false, 9 * kCell + 85},
        {"left taken: one column right", 10, true, 11 * kCell},
        {"no column left: one column right", 0, false, 1 * kCell},
    };
    for (const auto& r : rows) {
        // The grid is shared global state, so each row starts from an empty grid.
        DeclutterReset();
        const float x = r.col * kCell + 30;
        PlaceLabel(x, y, "", kLabelNdb);
        // TryLabelCells takes the left neighbour before the second label is placed, forcing the
        // right move.
        if (r.leftTaken) TryLabelCells(Cell(r.col - 1, 5), 99, "");
        const LabelPoint p = PlaceLabel(x, y, "", kLabelNdb);
        EXPECT_EQ(p.x, r.x) << r.name;
        EXPECT_EQ(p.y, y) << r.name;
    }
}

// For each kind, only one neighbour is free; the label takes it exactly when the kind may move there.
TEST_F(DeclutterTest, MovesEachKindMayTry) {
    // Slots 0-3 move down 1-4 rows (+1..+4), slots 4-7 move up 1-4 rows, slots 8-10 move left 1-3
    // columns (-R each) and slots 11-13 move right 1-3 columns.
    const int32_t R = DeclutterRows;
    const struct {
        int32_t slot, offset;
    } moves[] = {{0, 1},  {1, 2},  {2, 3},      {3, 4},       {4, -1}, {5, -2},     {6, -3},
                 {7, -4}, {8, -R}, {9, -2 * R}, {10, -3 * R}, {11, R}, {12, 2 * R}, {13, 3 * R}};
    const struct {
        int16_t kind;
        std::vector<int32_t> allowed;
    } kinds[] = {
        {kLabelAirport, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {kLabelIls, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {kLabelVor, {0, 1, 2, 3, 8, 9, 10, 11, 12, 13}},
        {kLabelNdb, {8, 9, 10, 11, 12, 13}},
        {kLabelIntersection, {0, 1, 2, 8, 9, 10, 11, 12, 13}},
        {kLabelAirway, {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    // Column 20, row 20 is far enough from every edge that all fourteen offsets stay inside the 59
    // x 41 grid and in the same column for the row moves.
    const int32_t home = Cell(20, 20);
    for (const auto& k : kinds) {
        for (const auto& m : moves) {
            DeclutterReset();
            FillAllBut({home + m.offset});
            PlaceLabel(20 * kCell + 10, 20 * kCell, "", k.kind);
            // When the kind may not take the only free cell, nothing is free for it.
            // LabelShiftSlot then stays at the fill's slot 99, which matches none of the table's
            // slots.
            const bool allowed = std::find(k.allowed.begin(), k.allowed.end(), m.slot) != k.allowed.end();
            EXPECT_EQ(LabelShiftSlot == m.slot, allowed) << "kind " << k.kind << " slot " << m.slot;
            if (allowed) {
                EXPECT_TRUE(DeclutterCellTaken(home + m.offset)) << "kind " << k.kind << " slot " << m.slot;
            }
        }
    }
}

// Up moves that would wrap into the bottom of the column to the left are not tried.
TEST_F(DeclutterTest, UpMovesStayInTheirColumn) {
    // Cell(20, 0) - 1 and Cell(20, 1) - 2 both equal Cell(19, 40). An up move of one row from row
    // 0, or of two rows from row 1, would land in the bottom of column 19 if the column bound were
    // not checked.
    for (int row : {0, 1}) {
        DeclutterReset();
        FillAllBut({Cell(19, 40)});
        const LabelPoint p = PlaceLabel(20 * kCell + 10, row * kCell, "", kLabelAirport);
        EXPECT_EQ(LabelShiftSlot, 99) << "row " << row << ": nothing free in reach";
        EXPECT_FALSE(DeclutterCellTaken(Cell(19, 40))) << "row " << row;
        // x = 20 * 170 + 85 = 3485. The slot 99 left by FillAllBut is not one of the fourteen
        // moves.
        EXPECT_EQ(p.x, 20 * kCell + 85) << "an unknown slot centres the label in its own cell";
        EXPECT_EQ(p.y, row * kCell + 85);
    }
}

TEST_F(DeclutterTest, AnchorsOutsideThePictureAreReturnedUnchanged) {
    // x 10006 and y 7006 are one unit past the 10005 x 7005 picture, and negative values lie
    // before it. None of them may mark a cell.
    const std::pair<float, float> outside[] = {{-1, 100}, {100, -1}, {10006, 100}, {100, 7006}};
    for (const auto& [x, y] : outside) {
        const LabelPoint p = PlaceLabel(x, y, "ABC", kLabelVor);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
    }
    EXPECT_EQ(TakenCount(), 0);
    // The bottom edge passes and is pulled back into the last row.
    PlaceLabel(100, 7005, "", kLabelVor);
    EXPECT_TRUE(DeclutterCellTaken(Cell(0, 40)));
    EXPECT_EQ(TakenCount(), 1) << "the lower edge falls below the picture: one row only";
}

TEST_F(DeclutterTest, LowerEdgeBelowThePictureTestsOnlyTheAnchorRow) {
    // y = 6995 is row 41 before clamping, like the bottom-edge case, so it lands in row 40. Its
    // lower edge is past the picture, so no second row is tested.
    const float y = 7005 - 10;
    ASSERT_GT(y + TextHeight(), 7005.0f);
    PlaceLabel(3 * kCell, y, "", kLabelVor);
    EXPECT_TRUE(DeclutterCellTaken(Cell(3, 40)));
    EXPECT_EQ(TakenCount(), 1);
}

TEST_F(DeclutterTest, EmptyTextCoversItsAnchorCellAndItsLowerEdge) {
    // y = 780 lies in row 4. Adding the text height crosses 850 into row 5, while span 0 keeps the
    // label in column 3.
    PlaceLabel(3 * kCell + 5, 4 * kCell + 100, "", kLabelIntersection);
    EXPECT_EQ(LabelSpan, 0);
    EXPECT_TRUE(DeclutterCellTaken(Cell(3, 4)));
    EXPECT_TRUE(DeclutterCellTaken(Cell(3, 5)));
    EXPECT_EQ(TakenCount(), 2);
}

TEST_F(DeclutterTest, FullGridKeepsTheWantedCellShiftedByTheLastSlot) {
    // With every cell taken there is no move to try, so LabelShiftSlot keeps the 11 written by the
    // fill.
    FillAllBut({}, /*slot=*/11); // the last success went one column right
    const float x = 10 * kCell + 60, y = 5 * kCell + 20;
    const LabelPoint p = PlaceLabel(x, y, "ABC", kLabelAirport);
    // Under slot 11, x lands on a column's left edge with y unchanged, as in the NDB right move.
    // Here the column is the anchor's own: 10 * 170 = 1700.
    EXPECT_EQ(p.x, 10 * kCell) << "the left edge of its own column";
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(LabelShiftSlot, 11);
}

TEST_F(DeclutterTest, AMoveAboveTheTopRowDoesNotFail) {
    // The last success moved one row up; a full grid then shifts a top-row label above the picture.
    view.map.SetFontSize(2);
    ASSERT_LT(TextHeight(), 85.0f);
    FillAllBut({}, /*slot=*/4);
    LabelPoint p{};
    EXPECT_NO_THROW(p = PlaceLabel(10, 0, "ABC", kLabelAirport)) << "its lower edge lies above cell 0";
    EXPECT_EQ(p.x, 10);
    // Slot 4 is one row up. From row 0 that is row -1, whose centre is -170 + 85 = -85; x is kept
    // for up moves.
    EXPECT_EQ(p.y, -85);
}

class NarrowDeclutterTest : public DeclutterTest {
  protected:
    // At 650 pixels the 57 columns end at 57 * 170 = 9690. Anchors from there to 9750 lie inside
    // the picture but outside every column.
    NarrowDeclutterTest() : DeclutterTest(650, 467) {} // 9750 twips: 57.35 rounds to 57 columns
};

TEST_F(NarrowDeclutterTest, RightEdgeOutsideTheLastColumnIsNotPlaced) {
    EXPECT_EQ(DeclutterCols, 57);
    // x 9750 is exactly the picture's right edge, which passes the picture test, yet it maps to
    // column 57, which does not exist.
    const LabelPoint p = PlaceLabel(9750, 100, "ABC", kLabelVor);
    EXPECT_EQ(p.x, 9750);
    EXPECT_EQ(TakenCount(), 0);
}

} // namespace
} // namespace nvx
