// The waypoint list: the plan grid's cells as a ruled table, 20 rows a page (25 on A4).
#include "briefing/print_fp.h"
#include "core/state/plan_table.h"
#include "planning/plan_view.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"

namespace {

// Compared with the printer's PaperSize(); that paper size gets 25 rows a page.
constexpr int kPaperA4 = 9;
// Each heading and cell starts 100 units right of the rule on its left in kRuleX.
constexpr float kHeadX[6] = {610, 1310, 3510, 4210, 5110, 5910};
const char* const kHeads[6] = {"Code", "Name", "Freq", "Course", "Distance", "Time"};
// Seven vertical rules bound the six columns; the last equals kTableRight, where every horizontal
// rule ends.
constexpr float kRuleX[7] = {510, 1210, 3410, 4110, 5010, 5810, 6310};
constexpr float kTableRight = 6310;

// Any AutoRouteKind other than 1 to 3 leaves the title empty after the colon.
std::string ListTitle(int16_t kind) {
    switch (kind) {
    case 1:
        return "(High Altitude Airways)";
    case 2:
        return "(Low Altitude Airways)";
    case 3:
        return "(Navaid to Navaid)";
    default:
        return "";
    }
}

void TableRule(gui::Surface& p, float y) {
    p.SetCurrentX(510);
    p.Line(510, y, kTableRight, y);
}

} // namespace

// With general information checked, the list begins on a new numbered page; otherwise it continues
// on the current one. Each page repeats the title block, the range heading and the column heads.
void PrintFP::PrintWaypointList() {
    gui::Surface& p = gui::Printer();
    // Every step may fail on its own; the list goes on with the next one.
    auto step = [](auto&& f) { rt::SkipOnError(f); };
    // Stays 20 if reading the paper size fails.
    int rowsPerPage = 20;
    step([&] { rowsPerPage = p.PaperSize() == kPaperA4 ? 25 : 20; });
    const std::string title = ListTitle(nvx::AutoRouteKind);
    // Grid rows 1 to PlanLastIndex + 1 are printed.
    const int count = nvx::PlanLastIndex + 1;
    int first = 1;
    nvx::PlanGrid& grid = nvx::PlanView().WPTable();

    if (chckGFI->Value() == 1) {
        step([&] { p.NewPage(); });
        step([&] { p.Print(rt::PrintNumber(p.Page())); });
    }
    step([&] { InitializePrinter(); });
    while (true) {
        // This only labels the range: with 30 rows and 20 a page, the headings read 1-20 and
        // 21-30.
        const int last = std::min(first + rowsPerPage - 1, count);
        step([&] { printout::TitleBlock(p); });
        step([&] { p.SetFontSize(10); });
        step([&] {
            p.Print("");
            p.Print("");
        });
        step([&] {
            p.SetCurrentX(510);
            p.Print("Waypoints " + std::to_string(first) + "-" + std::to_string(last) + ": " + title);
            p.Print("");
        });
        // Top of the vertical rules; it stays 0 if this step fails.
        float top = 0;
        step([&] {
            top = static_cast<float>(rt::CLng(p.CurrentY()));
            TableRule(p, p.CurrentY());
            p.SetCurrentY(p.CurrentY() + 50);
        });
        step([&] {
            for (int c = 0; c < 6; ++c) {
                p.SetCurrentX(kHeadX[c]);
                p.Print(kHeads[c], c == 5);
            }
        });
        step([&] { TableRule(p, p.CurrentY() + 50); });
        // Stays past the end unless a page fills, and in that case the outer loop ends.
        int next = count + 1;
        for (int i = first; i <= count; ++i) {
            step([&] {
                p.SetCurrentX(510);
                p.SetCurrentY(p.CurrentY() + 100);
            });
            for (int c = 0; c < 6; ++c) {
                step([&] {
                    grid.SetRow(i);
                    grid.SetCol(c + 1);
                    std::string text = grid.TextMatrix(i, c + 1);
                    // No frequency: blanks, not "000.00".
                    if (c == 2 && rt::Val(text) == 0) text = "    ";
                    p.SetCurrentX(kHeadX[c]);
                    p.Print(text, c == 5);
                });
            }
            step([&] { TableRule(p, p.CurrentY() + 50); });
            // Rows are numbered from 1, so pages break on multiples of rowsPerPage: row 20 closes
            // page one and row 21 opens page two.
            if (i % rowsPerPage == 0) {
                next = i + 1;
                break;
            }
        }
        // The vertical rules are drawn last, from the top rule down to the last row's y, so their
        // length fits the rows actually printed.
        step([&] {
            const float bottom = p.CurrentY();
            for (float x : kRuleX) {
                p.Line(x, top, x, bottom);
            }
        });
        step([&] {
            p.Print("  ");
            p.Print("  ");
        });
        if (next > count) break;
        first = next;
        step([&] { p.NewPage(); });
        step([&] { p.Print(rt::PrintNumber(p.Page())); });
    }
}
