// How the plan code reaches the plan controls of the map window NvxMap: the plan table WPTable
// (kept here as a grid model that the window shows), the plan panel's labels, lists and buttons and
// the menu items the plan commands enable and check. NvxMap installs an adapter; tests and a
// program without the window use the headless TestPlanView.
// Controls the renderer already reaches through MapWindowView (TotTimeBox, TotDistanceBox, the
// trace menus) are written through that view, not here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nvx {

// The plan table as a flex grid: cell texts, colours and pictures, column widths, the current
// cell, the top visible row and the selection. Row 0 is the header. Setting Rows removes or adds
// rows at the end. Changed runs after every change, for the window that shows the grid.
class PlanGrid {
  public:
    static constexpr int kNoPicture = -1;
    struct Cell {
        std::string text;
        int32_t back = 0xFFFFFF;
        int32_t fore = 0x000000;
        int picture = kNoPicture; // index of Nicon
        int pictureAlignment = 0;
    };

    int Cols() const { return cols_; }
    void SetCols(int cols);
    int Rows() const { return static_cast<int>(cells_.size()); }
    void SetRows(int rows);
    int Row() const { return row_; }
    void SetRow(int row); // rt::Error 30009 outside the rows
    int Col() const { return col_; }
    void SetCol(int col);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int RowSel() const { return rowSel_; }
    // Selecting row 0 clears the selection.
    void SetRowSel(int row);
    int32_t BackColorSel() const { return backColorSel_; }
    void SetBackColorSel(int32_t color) { backColorSel_ = color; }
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int Width() const { return width_; }
    void SetWidth(int width);

    const Cell& At(int row, int col) const; // rt::Error 9 outside
    std::string TextMatrix(int row, int col) const { return At(row, col).text; }
    void SetTextMatrix(int row, int col, std::string_view text);
    // The current cell.
    void SetText(std::string_view text) { SetTextMatrix(row_, col_, text); }
    void SetCellForeColor(int32_t color);
    void SetCellBackColor(int32_t color);
    void SetCellPicture(int picture);
    void SetCellPictureAlignment(int alignment);

    std::function<void()> Changed;

  private:
    Cell& Current();
    void Touch() const;
    int cols_ = 0;
    std::vector<std::vector<Cell>> cells_;
    std::vector<int> colWidth_;
    std::vector<int> colAlignment_;
    int row_ = 0;
    int col_ = 0;
    int topRow_ = 1;
    int rowSel_ = 0;
    int width_ = 0;
    int32_t backColorSel_ = 0;
};

// A list box of the plan panel: texts with a number each, unsorted; assigning ListIndex raises
// Click as a user's pick does.
class PlanList {
  public:
    void AddItem(std::string_view text);
    void Clear(); // raises nothing
    int ListCount() const { return static_cast<int>(items_.size()); }
    std::string List(int index) const;
    int32_t ItemData(int index) const;
    void SetItemData(int index, int32_t data);
    int NewIndex() const { return ListCount() - 1; }
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    std::function<void()> Click;
    std::function<void()> Changed;

  private:
    struct Item {
        std::string text;
        int32_t data = 0;
    };
    std::vector<Item> items_;
    int listIndex_ = -1;
};

// Plan controls of NvxMap, by their names in the window.
enum class PlanControl : int {
    // the thirteen commands of UpdatePlanMenus, in its order
    cmdCreateFP,
    cmdLoAlt,
    cmdHiAlt,
    MenuCreateNavaid,
    MenuCreateLoAlt,
    MenuCreateHiAlt,
    MenuAddWPs,
    MenuSaveFPAs,
    MenuSaveFP,
    menuOpenSegment,
    menuSaveSegment,
    MenuPrintPlan,
    cmdAirportList,
    // further buttons and menu items
    cmdApproach,
    cmdTracing,
    MenuOpenSid,
    MenuOpenStar,
    menuDeleteSid,
    menuDeleteStar,
    MenuShowRoute,
    menuExtTable,
    menuShowCoords,
    MenuDisplayProc,
    MenuReplay,
    MenuTraceActive,
    menuShowAlt,
    // labels, boxes, panels
    lblTKTime,
    lblArrivalTime,
    lblSid,
    lblSTAR,
    lblRoute,
    lblCourseRadial,
    CrSpeedBox,
    FLBox,
    txtManWP,
    lstDep,
    lstWP,
    pnlFlightplan,
    pctVert,
    Count
};
inline constexpr int kPlanControlCount = static_cast<int>(PlanControl::Count);

class PlanWindowView {
  public:
    virtual ~PlanWindowView() = default;
    virtual PlanGrid& WPTable() = 0;
    virtual PlanList& List(PlanControl list) = 0; // lstDep or lstWP

    virtual bool Enabled(PlanControl c) const = 0;
    virtual void SetEnabled(PlanControl c, bool on) = 0;
    virtual bool Checked(PlanControl c) const = 0;
    virtual void SetChecked(PlanControl c, bool on) = 0;
    virtual bool Visible(PlanControl c) const = 0;
    virtual void SetVisible(PlanControl c, bool on) = 0;
    // Caption of a label, text of a text box.
    virtual std::string Caption(PlanControl c) const = 0;
    virtual void SetCaption(PlanControl c, std::string_view text) = 0;
    // Twips.
    virtual int Top(PlanControl c) const = 0;
    virtual int Height(PlanControl c) const = 0;
    virtual void SetHeight(PlanControl c, int twips) = 0;
    virtual void SetForeColor(PlanControl c, int32_t color) = 0;
    virtual void SetBackColor(PlanControl c, int32_t color) = 0;
    // Keyboard focus onto the map picture Map.
    virtual void FocusMapPicture() = 0;
    // Caption of MapStatus(4), the current aircraft's name.
    virtual void SetAircraftStatus(std::string_view name) = 0;
};

// The installed view; a headless TestPlanView until the window installs its adapter.
PlanWindowView& PlanView();
void SetPlanView(PlanWindowView* view); // nullptr: back to the headless one

// Headless plan controls in plain members; installs itself while it lives.
class TestPlanView : public PlanWindowView {
  public:
    TestPlanView();
    explicit TestPlanView(bool install);
    ~TestPlanView() override;

    PlanGrid grid;
    PlanList lstDep, lstWP;
    std::array<bool, kPlanControlCount> enabled{};
    std::array<bool, kPlanControlCount> checked{};
    std::array<bool, kPlanControlCount> visible{};
    std::array<std::string, kPlanControlCount> caption{};
    std::array<int, kPlanControlCount> top{};
    std::array<int, kPlanControlCount> height{};
    std::array<int32_t, kPlanControlCount> foreColor{};
    std::array<int32_t, kPlanControlCount> backColor{};
    int mapFocusCalls = 0;
    std::string aircraftStatus;

    PlanGrid& WPTable() override { return grid; }
    PlanList& List(PlanControl list) override;
    bool Enabled(PlanControl c) const override { return enabled[I(c)]; }
    void SetEnabled(PlanControl c, bool on) override { enabled[I(c)] = on; }
    bool Checked(PlanControl c) const override { return checked[I(c)]; }
    void SetChecked(PlanControl c, bool on) override { checked[I(c)] = on; }
    bool Visible(PlanControl c) const override { return visible[I(c)]; }
    void SetVisible(PlanControl c, bool on) override { visible[I(c)] = on; }
    std::string Caption(PlanControl c) const override { return caption[I(c)]; }
    void SetCaption(PlanControl c, std::string_view t) override { caption[I(c)] = std::string(t); }
    int Top(PlanControl c) const override { return top[I(c)]; }
    int Height(PlanControl c) const override { return height[I(c)]; }
    void SetHeight(PlanControl c, int twips) override { height[I(c)] = twips; }
    void SetForeColor(PlanControl c, int32_t color) override { foreColor[I(c)] = color; }
    void SetBackColor(PlanControl c, int32_t color) override { backColor[I(c)] = color; }
    void FocusMapPicture() override { ++mapFocusCalls; }
    void SetAircraftStatus(std::string_view name) override { aircraftStatus = std::string(name); }

  private:
    static int I(PlanControl c) { return static_cast<int>(c); }
    bool installed_ = false;
    PlanWindowView* previous_ = nullptr;
};

} // namespace nvx
