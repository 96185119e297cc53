/*
 * Draws PlanWaypoints into the plan window's grid and switches the grid between an edit layout and
 * an extended layout with live columns. Row 0 holds the headers, and row r shows PlanWaypoints[r -
 * 1]. WritePlanRow fills the symbol, ident, name and frequency, plus course, distance and time for
 * legs. UpdateLivePlanRow writes columns 7 to 10 in red. RouteString condenses the plan into one
 * line from the waypoints and the SID/STAR captions. The mouse and menu handlers select rows, set
 * InsertionPoint and the map centre, and toggle between the layouts.
 */
#include "planning/plan_rows.h"

#include <array>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/globals.h"
#include "core/name_tables.h"
#include "core/state/map_view.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "core/units.h"
#include "planning/plan_model.h"
#include "planning/plan_view.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

// The fuel column is index 10. In the edit layout columns 7 to 10 get width 1, which hides them.
constexpr int kCols = 11;
// "Sym" and a time ("00:51") need a little more than the design's 400 and 500 with this style's
// cell margins.
constexpr std::array<int, kCols> kEditWidths = {420, 700, 2200, 600, 900, 750, 510, 1, 1, 1, 1};
// Widths of columns 7 to 10 in the extended layout.
constexpr std::array<int, 4> kLiveWidths = {500, 600, 700, 950};
constexpr int kAlignLeftCenter = 1;
constexpr int kPictureCentre = 4;
constexpr int kAltOnly = 4;

PlanGrid& Grid() {
    return PlanView().WPTable();
}

std::string Trimmed(const auto& field) {
    return rt::Trim(field.str());
}

// A failure to focus the picture is skipped, so the map is still redrawn.
void FocusMapPictureAndRedraw() {
    rt::SkipOnError([] { PlanView().FocusMapPicture(); });
    FocusMapOrSkip();
    RedrawMap();
}

// The leg readout belongs to the layout it was shown in: a change of layout hides it, as a row
// click does, until the mouse moves over the map again.
void HideReadoutOnLayoutChange(int tableWidth) {
    PlanWindowView& v = PlanView();
    // Called before the new width is set, so the readout hides only when the layout really
    // changes.
    if (v.WPTable().Width() != tableWidth) v.SetVisible(PlanControl::lblCourseRadial, false);
}

} // namespace

// ShowFuelHeader writes nothing until the grid has eleven columns and a row, so SetCols and
// SetRows come first.
void SetupWaypointTable() {
    PlanGrid& g = Grid();
    g.SetCols(kCols);
    if (g.Rows() < 1) g.SetRows(1);
    for (int c = 0; c < kCols; ++c) {
        g.SetColWidth(c, kEditWidths[static_cast<size_t>(c)]);
        g.SetColAlignment(c, kAlignLeftCenter);
    }
    g.SetRow(0);
    g.SetCol(0);
    static const char* const kHeaders[] = {"Sym", "Code", "Name", "Freq", "Course", "Distance",
                                           "ETA", "ATA", "GS", "Altitude"};
    for (int c = 0; c < kCols - 1; ++c) g.SetTextMatrix(0, c, kHeaders[c]);
    ShowFuelHeader();
    g.SetWidth(kPlanTableEditWidth);
}

void ShowFuelHeader() {
    PlanGrid& g = Grid();
    if (g.Cols() < kCols || g.Rows() < 1) return;
    // A FuelUnit outside the name table falls back to "gal".
    const std::string unit = FuelUnitNames.inRange(FuelUnit) ? FuelUnitNames[FuelUnit] : std::string("gal");
    const std::string header = "Fuel (" + unit + ")";
    if (g.TextMatrix(0, kCols - 1) != header) g.SetTextMatrix(0, kCols - 1, header);
}

void ShowExtendedTable() {
    HideReadoutOnLayoutChange(kPlanTableExtendedWidth);
    PlanWindowView& v = PlanView();
    v.SetVisible(PlanControl::txtManWP, false);
    v.SetVisible(PlanControl::lstDep, false);
    v.SetVisible(PlanControl::lstWP, false);
    v.SetVisible(PlanControl::lblTKTime, true);
    v.SetVisible(PlanControl::lblArrivalTime, true);
    for (int c = 7; c < kCols; ++c) v.WPTable().SetColWidth(c, kLiveWidths[static_cast<size_t>(c - 7)]);
    v.WPTable().SetWidth(kPlanTableExtendedWidth);
}

void ShowEditTable() {
    HideReadoutOnLayoutChange(kPlanTableEditWidth);
    PlanWindowView& v = PlanView();
    v.SetVisible(PlanControl::txtManWP, true);
    v.SetVisible(PlanControl::lstDep, true);
    v.SetVisible(PlanControl::lstWP, true);
    v.SetVisible(PlanControl::lblTKTime, false);
    v.SetVisible(PlanControl::lblArrivalTime, false);
    for (int c = 7; c < kCols; ++c) v.WPTable().SetColWidth(c, 1);
    v.WPTable().SetWidth(kPlanTableEditWidth);
}

// The enroute role takes a kind's first picture and any other role its second: NDB enroute gives
// 1, NDB in a SID gives 5. The departure and destination roles override the kind.
int PlanSymbolPicture(const PlanWaypoint& w) {
    static constexpr struct {
        const char* kind;
        int enroute;
        int other;
    } kPictures[] = {{"VOR", 0, 4}, {"NDB", 1, 5}, {"Int", 2, 6}, {"Fix", 3, 7}, {"Uwp", 10, 11}};
    int picture = PlanGrid::kNoPicture;
    const std::string kind = Trimmed(w.Kind);
    for (const auto& p : kPictures)
        if (kind == p.kind) picture = w.Role == kRoleEnroute ? p.enroute : p.other;
    if (w.Role == kRoleDeparture) picture = 8;
    if (w.Role == kRoleDestination) picture = 9;
    return picture;
}

std::string PlanNameText(const PlanWaypoint& w) {
    if (PlanView().Checked(PlanControl::menuShowCoords))
        return FormatLatitude(w.Latitude) + " " + FormatLongitude(w.Longitude);
    std::string text = ProperCase(Trimmed(w.Name));
    // An airway is shown only when its first byte is ASCII '0' or above, so a blank or zero-filled
    // field adds nothing. Limits are stored in hundreds: V16 with limits 4500 and 18000 shows as
    // V16 45-180. A value of -1 in either limit drops both.
    if (static_cast<unsigned char>(w.Airway.bytes[0]) >= 48) {
        const std::string airway = Trimmed(w.Airway);
        if (w.LowerLimit == -1 || w.UpperLimit == -1)
            text += " (" + airway + ")";
        else
            text += " (" + airway + " " + rt::CStr(w.LowerLimit / 100.0) + "-" + rt::CStr(w.UpperLimit / 100.0) + ")";
    }
    return text;
}

void WritePlanRow(int32_t row, const PlanWaypoint& w, float magVar) {
    PlanGrid& g = Grid();
    // The row count becomes row + 1 on each write, so rows must be written in ascending order.
    g.SetRows(row + 1);
    g.SetRow(row);
    g.SetCol(0);
    g.SetBackColorSel(kPlanWhite);
    const int picture = PlanSymbolPicture(w);
    if (picture != PlanGrid::kNoPicture) {
        g.SetCellPicture(picture);
        g.SetCellPictureAlignment(kPictureCentre);
    }
    auto put = [&](int col, const std::string& text) {
        g.SetCol(col);
        g.SetCellForeColor(kPlanBlack);
        g.SetText(text);
    };
    put(1, Trimmed(w.Ident));
    put(2, PlanNameText(w));
    std::string freq = rt::Format(w.Frequency, "000.00");
    // A zero frequency shows as six blanks.
    if (rt::Val(freq) == 0) freq = rt::Space(6);
    put(3, freq);
    if (w.Role == kRoleEnroute || w.Role == kRoleStar || w.Role == kRoleSid) {
        // True course minus the previous waypoint's variation: 090 with variation -12 shows
        // 090/102. Departure and destination rows get no leg columns.
        const float magnetic = NormalizeHeading(static_cast<float>(w.LegCourse - magVar));
        put(4, rt::Format(w.LegCourse, "000") + "\xB0/" + rt::Format(magnetic, "000") + "\xB0");
        put(5, rt::Format(rt::CLng(w.LegDistance), "000") + " NM");
        put(6, FormatClockTime(w.LegTime));
    }
    g.SetRowSel(0);
    // The route line is rebuilt from PlanLastIndex as it stands when this row is written.
    ShowRouteString();
}

// Consecutive SID points collapse to the SID caption, and the first STAR point ends the line with
// the STAR caption. An airway is named when it changes, and its exit point when the next airway
// differs. Example: A, B, C as Int on V1, V1, V2, then a VOR D without an airway, gives V1 B V2 C
// D.
std::string RouteString() {
    PlanWindowView& v = PlanView();
    const std::string sid = rt::Trim(v.Caption(PlanControl::lblSid));
    const std::string star = rt::Trim(v.Caption(PlanControl::lblSTAR));
    std::string route = Trimmed(PlanWaypoints[0].Ident) + " ";
    std::string lastAirway;
    for (int32_t i = 1; i <= PlanLastIndex - 1; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        const PlanWaypoint& next = PlanWaypoints[i + 1];
        if (w.Role == kRoleSid) {
            if (next.Role == kRoleSid) continue;
            route += sid + " ";
            if (next.Role == kRoleEnroute && Trimmed(next.Airway).size() > 1) route += Trimmed(w.Ident) + " ";
        } else if (w.Role == kRoleStar) {
            route += star + " ";
            break;
        } else {
            const std::string airway = Trimmed(w.Airway);
            if (Trimmed(w.Kind) == "Int" && !airway.empty()) {
                if (airway != lastAirway) {
                    route += airway + " ";
                    lastAirway = airway;
                }
                if (Trimmed(next.Airway) != lastAirway) route += Trimmed(w.Ident) + " ";
            } else {
                route += Trimmed(w.Ident) + " ";
            }
        }
    }
    if (DestinationSet && DestinationAirportIndex >= 0 &&
        DestinationAirportIndex < static_cast<int32_t>(AirportTable.size()))
        route += Trimmed(AirportTable[DestinationAirportIndex].Ident);
    return route;
}

void ShowRouteString() {
    PlanWindowView& v = PlanView();
    v.SetCaption(PlanControl::lblRoute, RouteString());
    // The panel grows to 100 below the route label only while the route display is checked.
    if (v.Checked(PlanControl::MenuShowRoute))
        v.SetHeight(PlanControl::pnlFlightplan, v.Top(PlanControl::lblRoute) + v.Height(PlanControl::lblRoute) + 100);
}

void UpdateLivePlanRow(int32_t row, int32_t altitude, int32_t groundSpeed, float time, int32_t& fuel) {
    PlanWindowView& v = PlanView();
    PlanGrid& g = v.WPTable();
    v.SetEnabled(PlanControl::menuExtTable, true);
    v.SetChecked(PlanControl::menuExtTable, true);
    const int32_t takeoffFuel = LiveLinks().FuelAtTakeoff ? LiveLinks().FuelAtTakeoff() : 0;
    // Blanks the first leg's time column once the grid has a data row.
    if (g.Rows() > 1) g.SetTextMatrix(1, 6, rt::Space(4));
    auto put = [&](int col, const std::string& text) {
        g.SetRow(row);
        g.SetCol(col);
        g.SetCellForeColor(kPlanRed);
        g.SetText(text);
    };
    put(7, FormatClockTime(time));
    put(8, rt::Format(groundSpeed, "000") + " kn");
    put(9, rt::Format(altitude, "00000") + " ft");
    std::string fuelText = rt::Format(ConvertFuelUnits(fuel), "00000");
    // Without a recorded take-off there is no share of fuel used to show.
    if (takeoffFuel > 0) {
        // Worked in double so the product by 100 cannot overflow. Example: 2000 at take-off and
        // 1500 now gives 25%. The percentage uses raw fuel, while the shown amount is converted.
        const int16_t used = rt::CInt((static_cast<double>(takeoffFuel) - fuel) * 100 / takeoffFuel);
        fuelText += "/" + std::to_string(used) + "%";
    }
    put(10, fuelText);
    g.SetRowSel(0);
}

void ResetPlanGrid() {
    PlanGrid& g = Grid();
    g.SetRows(1);
    // Shrinks to the header row, then grows to six rows.
    g.SetRows(6);
    g.SetRowSel(0);
}

void SetTableColors(int32_t back, int32_t textLeft, int32_t textRight) {
    PlanGrid& g = Grid();
    for (int r = 1; r < g.Rows(); ++r) {
        g.SetRow(r);
        for (int c = 0; c < kCols && c < g.Cols(); ++c) {
            g.SetCol(c);
            g.SetCellBackColor(back);
            // Columns 0 to 6 take textLeft and columns 7 to 10 take textRight.
            g.SetCellForeColor(c <= 6 ? textLeft : textRight);
        }
    }
    // The selection is restored only when SelectedPlanRow is a grid row.
    g.SetRowSel(SelectedPlanRow >= 0 && SelectedPlanRow < g.Rows() ? SelectedPlanRow : 0);
}

void PaintPlanRow(int32_t back, int32_t text) {
    PlanGrid& g = Grid();
    // Paints the row that the caller last made current with SetRow.
    for (int c = 0; c < kCols && c < g.Cols(); ++c) {
        g.SetCol(c);
        g.SetCellBackColor(back);
        g.SetCellForeColor(text);
    }
}

void WPTable_MouseDown(int button, int shift, int row) {
    PlanWindowView& v = PlanView();
    PlanGrid& g = v.WPTable();
    SelectedPlanRow = static_cast<int16_t>(row);
    SkipToRowMarked = false;
    v.SetVisible(PlanControl::lblCourseRadial, false);
    SetTableColors(kPlanWhite, kPlanBlack, kPlanRed);
    // A header click counts as row 1, and the map centres on the waypoint of the clicked row.
    if (SelectedPlanRow < 1) SelectedPlanRow = 1;
    if (SelectedPlanRow >= g.Rows()) return; // a click below the rows selects nothing
    g.SetRowSel(SelectedPlanRow);
    MapCenterLat = PlanWaypoints[SelectedPlanRow - 1].Latitude;
    MapCenterLon = PlanWaypoints[SelectedPlanRow - 1].Longitude;

    auto selectNothing = [&] {
        g.SetRowSel(0);
        SelectedPlanRow = 0;
        InsertionPoint = 0;
        FocusMapPictureAndRedraw();
    };
    // Alt with the left button marks a row past the first in yellow as the skip-to row, with
    // InsertionPoint on the waypoint before it. A plain left click on any row but the last paints
    // it blue, with InsertionPoint on the clicked waypoint.
    if (button == 1 && shift == kAltOnly) {
        if (SelectedPlanRow != 1) {
            g.SetRow(SelectedPlanRow);
            SkipToRowMarked = true;
            PaintPlanRow(kPlanYellow, kPlanRed);
            InsertionPoint = SelectedPlanRow - 2;
            v.SetVisible(PlanControl::lblCourseRadial, true);
        } else {
            selectNothing();
            return;
        }
    } else if (button == 1) {
        if (SelectedPlanRow < g.Rows() - 1) {
            g.SetRow(SelectedPlanRow);
            PaintPlanRow(kPlanBlue, kPlanRed);
            InsertionPoint = SelectedPlanRow - 1;
        } else {
            selectNothing();
            return;
        }
    }
    RedrawMap();
    // While connected, a click returns to the edit layout and disables the extended layout menu.
    if (SimConnected) {
        ShowEditTable();
        v.SetChecked(PlanControl::menuExtTable, false);
        v.SetEnabled(PlanControl::menuExtTable, false);
    }
}

void menuExtTable_Click() {
    PlanWindowView& v = PlanView();
    const bool on = !v.Checked(PlanControl::menuExtTable);
    v.SetChecked(PlanControl::menuExtTable, on);
    if (on)
        ShowExtendedTable();
    else
        ShowEditTable();
    FocusMapOrSkip();
}

void lblCourseRadial_Click() {
    PlanWindowView& v = PlanView();
    // Leaves the extended layout and disables its menu when it is on and enabled; otherwise shows
    // the extended layout and enables the menu.
    if (v.Enabled(PlanControl::menuExtTable) && v.Checked(PlanControl::menuExtTable)) {
        ShowEditTable();
        v.SetChecked(PlanControl::menuExtTable, false);
        v.SetEnabled(PlanControl::menuExtTable, false);
    } else {
        ShowExtendedTable();
        v.SetChecked(PlanControl::menuExtTable, true);
        v.SetEnabled(PlanControl::menuExtTable, true);
    }
    FocusMapOrSkip();
}

void menuShowCoords_Click() {
    PlanWindowView& v = PlanView();
    v.SetChecked(PlanControl::menuShowCoords, !v.Checked(PlanControl::menuShowCoords));
    // The checked state always flips, but names are rewritten only while the panel is visible and
    // the plan is filed, up to the grid's last row.
    if (v.Visible(PlanControl::pnlFlightplan) && FlightPlanFiled) {
        PlanGrid& g = v.WPTable();
        for (int32_t i = 0; i <= PlanLastIndex && i + 1 < g.Rows(); ++i)
            g.SetTextMatrix(i + 1, 2, PlanNameText(PlanWaypoints[i]));
        g.SetRowSel(0);
    }
    FocusMapOrSkip();
}

} // namespace nvx
