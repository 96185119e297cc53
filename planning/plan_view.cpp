/*
 * Implements the in-memory plan grid and list box models and the choice of plan view. PlanGrid
 * stores cells row by row, checks indexes against its current size and raises the grid's error
 * numbers, and calls Changed through Touch after most edits so the window showing it can repaint.
 * PlanList raises Changed on edits and Click when a pick lands on an item. PlanView() returns the
 * installed view or, when none is installed, a headless TestPlanView that never installs itself.
 */
#include "planning/plan_view.h"

#include "platform/rt/error.h"

namespace nvx {

// The list handlers of the plan panel (planning/departure.h, planning/waypoint_entry.h).
void lstDep_Click();
void lstWP_Click();

namespace {
constexpr int kErrBadRow = 30009; // the grid's "invalid row value"
constexpr int kErrBadCol = 30010;
} // namespace

void PlanGrid::Touch() const {
    if (Changed) Changed();
}

// New cells take Cell defaults, and new columns take width and alignment 0. If the current column
// falls outside, it moves to the last column: column 5 with 3 columns becomes 2.
void PlanGrid::SetCols(int cols) {
    cols_ = cols;
    for (auto& r : cells_) r.resize(static_cast<size_t>(cols));
    colWidth_.resize(static_cast<size_t>(cols), 0);
    colAlignment_.resize(static_cast<size_t>(cols), 0);
    if (col_ >= cols) col_ = cols > 0 ? cols - 1 : 0;
    Touch();
}

void PlanGrid::SetRows(int rows) {
    if (rows < 0) rt::Raise(kErrBadRow);
    // New rows get cols_ default cells each. The top row falls back to 1, so the header row 0
    // stays above it, unless one row or none remain.
    cells_.resize(static_cast<size_t>(rows), std::vector<Cell>(static_cast<size_t>(cols_)));
    if (row_ >= rows) row_ = rows > 0 ? rows - 1 : 0;
    if (rowSel_ >= rows) rowSel_ = 0;
    if (topRow_ >= rows) topRow_ = rows > 1 ? 1 : 0;
    Touch();
}

void PlanGrid::SetRow(int row) {
    if (row < 0 || row >= Rows()) rt::Raise(kErrBadRow);
    row_ = row;
}

void PlanGrid::SetCol(int col) {
    if (col < 0 || col >= cols_) rt::Raise(kErrBadCol);
    col_ = col;
}

void PlanGrid::SetTopRow(int row) {
    if (row < 0 || row >= Rows()) rt::Raise(kErrBadRow);
    topRow_ = row;
    Touch();
}

void PlanGrid::SetRowSel(int row) {
    if (row < 0 || row >= Rows()) rt::Raise(kErrBadRow);
    rowSel_ = row;
    Touch();
}

int PlanGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) rt::Raise(kErrBadCol);
    return colWidth_[static_cast<size_t>(col)];
}

void PlanGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= cols_) rt::Raise(kErrBadCol);
    colWidth_[static_cast<size_t>(col)] = width;
    Touch();
}

int PlanGrid::ColAlignment(int col) const {
    if (col < 0 || col >= cols_) rt::Raise(kErrBadCol);
    return colAlignment_[static_cast<size_t>(col)];
}

void PlanGrid::SetColAlignment(int col, int alignment) {
    if (col < 0 || col >= cols_) rt::Raise(kErrBadCol);
    colAlignment_[static_cast<size_t>(col)] = alignment;
}

void PlanGrid::SetWidth(int width) {
    width_ = width;
    Touch();
}

const PlanGrid::Cell& PlanGrid::At(int row, int col) const {
    // Backs every indexed read, and also the write check in SetTextMatrix.
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) rt::Raise(rt::kErrSubscript);
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

PlanGrid::Cell& PlanGrid::Current() {
    // Only upper bounds are checked, because the setters never store a negative row or column.
    // With zero rows or columns, position 0 is out of range and this raises.
    if (row_ >= Rows() || col_ >= cols_) rt::Raise(kErrBadRow);
    return cells_[static_cast<size_t>(row_)][static_cast<size_t>(col_)];
}

void PlanGrid::SetTextMatrix(int row, int col, std::string_view text) {
    // Called only for its range check, which raises before the cell is written.
    At(row, col);
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)].text = std::string(text);
    Touch();
}

void PlanGrid::SetCellForeColor(int32_t color) {
    Current().fore = color;
    Touch();
}

void PlanGrid::SetCellBackColor(int32_t color) {
    Current().back = color;
    Touch();
}

void PlanGrid::SetCellPicture(int picture) {
    Current().picture = picture;
    Touch();
}

void PlanGrid::SetCellPictureAlignment(int alignment) {
    Current().pictureAlignment = alignment;
}

void PlanList::AddItem(std::string_view text) {
    items_.push_back({std::string(text), 0});
    if (Changed) Changed();
}

void PlanList::Clear() {
    items_.clear();
    listIndex_ = -1;
    if (Changed) Changed();
}

std::string PlanList::List(int index) const {
    // An index out of range gives an empty string instead of an error, unlike ItemData.
    if (index < 0 || index >= ListCount()) return {};
    return items_[static_cast<size_t>(index)].text;
}

int32_t PlanList::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) rt::Raise(rt::kErrInvalidPropertyIndex);
    return items_[static_cast<size_t>(index)].data;
}

void PlanList::SetItemData(int index, int32_t data) {
    if (index < 0 || index >= ListCount()) rt::Raise(rt::kErrInvalidPropertyIndex);
    items_[static_cast<size_t>(index)].data = data;
}

void PlanList::SetListIndex(int index) {
    // -1 clears the pick. Setting the same index again returns before Changed or Click, and Click
    // runs only for an actual item.
    if (index < -1 || index >= ListCount()) rt::Raise(rt::kErrInvalidPropertyValue);
    if (index == listIndex_) return;
    listIndex_ = index;
    if (Changed) Changed();
    if (index >= 0 && Click) Click();
}

namespace {
PlanWindowView* g_view = nullptr;

TestPlanView& Headless() {
    // Built with install false, so creating it never replaces an installed view.
    static TestPlanView headless(false);
    return headless;
}
} // namespace

PlanWindowView& PlanView() {
    return g_view ? *g_view : Headless();
}

void SetPlanView(PlanWindowView* view) {
    g_view = view;
}

TestPlanView::TestPlanView() : TestPlanView(true) {}

TestPlanView::TestPlanView(bool install) : installed_(install) {
    // Controls start visible, enabled and unchecked. The panel height equals kPlanPanelHeight, and
    // lblRoute gets a top and height.
    visible.fill(true);
    enabled.fill(true);
    height[static_cast<int>(PlanControl::pnlFlightplan)] = 2183;
    top[static_cast<int>(PlanControl::lblRoute)] = 1800;
    height[static_cast<int>(PlanControl::lblRoute)] = 255;
    // The list clicks go to the same handlers as in the window, so setting ListIndex in a test
    // runs them.
    lstDep.Click = [] { lstDep_Click(); };
    lstWP.Click = [] { lstWP_Click(); };
    if (installed_) {
        previous_ = g_view;
        g_view = this;
    }
}

TestPlanView::~TestPlanView() {
    // Restores the view it replaced only while it is still the installed one, so nested test views
    // unwind in order.
    if (installed_ && g_view == this) g_view = previous_;
}

PlanList& TestPlanView::List(PlanControl list) {
    // Any control other than lstDep gives lstWP.
    return list == PlanControl::lstDep ? lstDep : lstWP;
}

} // namespace nvx
