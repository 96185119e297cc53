#include "planning/plan_map_view.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "core/coord_text.h"
#include "core/loaded_windows.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "planning/aircraft_window.h"
#include "planning/departure.h"
#include "planning/fuel_window.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "planning/waypoint_entry.h"
#include "platform/gui/services.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

namespace nvx {

namespace {

constexpr int kTwipsPerPixel = 15;

QString Q(std::string_view s) {
    return rt::ToUnicode(s);
}

// NvxMap's plan controls; the grid and the two lists mirror the models kept here.
class MapPlanView : public PlanWindowView {
  public:
    explicit MapPlanView(NvxMap& w) : w_(w) {
        grid_.Changed = [this] { ScheduleGridSync(); };
        dep_.Changed = [this] { SyncList(dep_, *w_.lstDep); };
        wp_.Changed = [this] { SyncList(wp_, *w_.lstWP); };
        dep_.Click = [] { lstDep_Click(); };
        wp_.Click = [] { lstWP_Click(); };
    }

    PlanGrid& WPTable() override { return grid_; }
    PlanList& List(PlanControl list) override { return list == PlanControl::lstDep ? dep_ : wp_; }

    // The widget's pick reaches the model without raising Click twice.
    void PickFromWidget(PlanControl list) {
        gui::ListBox& box = list == PlanControl::lstDep ? *w_.lstDep : *w_.lstWP;
        PlanList& model = List(list);
        const int i = box.ListIndex();
        if (i == model.ListIndex()) {
            if (i >= 0 && model.Click) model.Click();
            return;
        }
        model.SetListIndex(i);
    }

    bool Enabled(PlanControl c) const override {
        if (QAction* a = Action(c)) return a->isEnabled();
        if (QWidget* x = Widget(c)) return x->isEnabled();
        return false;
    }
    void SetEnabled(PlanControl c, bool on) override {
        if (QAction* a = Action(c)) a->setEnabled(on);
        else if (QWidget* x = Widget(c)) x->setEnabled(on);
    }
    bool Checked(PlanControl c) const override {
        QAction* a = Action(c);
        return a && a->isChecked();
    }
    void SetChecked(PlanControl c, bool on) override {
        if (QAction* a = Action(c)) {
            a->setCheckable(true);
            a->setChecked(on);
        }
    }
    bool Visible(PlanControl c) const override {
        QWidget* x = Widget(c);
        return x && !x->isHidden();
    }
    void SetVisible(PlanControl c, bool on) override {
        if (QWidget* x = Widget(c)) x->setVisible(on);
    }
    std::string Caption(PlanControl c) const override {
        if (c == PlanControl::txtManWP) return rt::FromUnicode(w_.txtManWP->text());
        if (auto* l = dynamic_cast<QLabel*>(Widget(c))) return rt::FromUnicode(l->text());
        return {};
    }
    void SetCaption(PlanControl c, std::string_view text) override {
        if (c == PlanControl::txtManWP) {
            if (w_.txtManWP->text() != Q(text)) w_.txtManWP->setText(Q(text));
        } else if (auto* l = dynamic_cast<QLabel*>(Widget(c))) {
            l->setText(Q(text));
        }
    }
    int Top(PlanControl c) const override {
        QWidget* x = Widget(c);
        return x ? x->y() * kTwipsPerPixel : 0;
    }
    int Height(PlanControl c) const override {
        QWidget* x = Widget(c);
        return x ? x->height() * kTwipsPerPixel : 0;
    }
    void SetHeight(PlanControl c, int twips) override {
        if (QWidget* x = Widget(c)) x->resize(x->width(), twips / kTwipsPerPixel);
    }
    void SetForeColor(PlanControl c, int32_t color) override { Style(c, "color", color); }
    void SetBackColor(PlanControl c, int32_t color) override { Style(c, "background-color", color); }
    void FocusMapPicture() override { w_.Map->setFocus(); }
    void SetAircraftStatus(std::string_view name) override { w_.MapStatus[4]->setText(Q(name)); }

  private:
    QAction* Action(PlanControl c) const {
        switch (c) {
        case PlanControl::MenuCreateNavaid: return w_.MenuCreateNavaid;
        case PlanControl::MenuCreateLoAlt: return w_.MenuCreateLoAlt;
        case PlanControl::MenuCreateHiAlt: return w_.MenuCreateHiAlt;
        case PlanControl::MenuAddWPs: return w_.MenuAddWPs;
        case PlanControl::MenuSaveFPAs: return w_.MenuSaveFPAs;
        case PlanControl::MenuSaveFP: return w_.MenuSaveFP;
        case PlanControl::menuOpenSegment: return w_.menuOpenSegment;
        case PlanControl::menuSaveSegment: return w_.menuSaveSegment;
        case PlanControl::MenuPrintPlan: return w_.MenuPrintPlan;
        case PlanControl::MenuOpenSid: return w_.MenuOpenSid;
        case PlanControl::MenuOpenStar: return w_.MenuOpenStar;
        case PlanControl::menuDeleteSid: return w_.menuDeleteSid;
        case PlanControl::menuDeleteStar: return w_.menuDeleteStar;
        case PlanControl::MenuShowRoute: return w_.MenuShowRoute;
        case PlanControl::menuExtTable: return w_.menuExtTable;
        case PlanControl::menuShowCoords: return w_.menuShowCoords;
        case PlanControl::MenuDisplayProc: return w_.MenuDisplayProc;
        case PlanControl::MenuReplay: return w_.MenuReplay;
        case PlanControl::MenuTraceActive: return w_.MenuTraceActive;
        case PlanControl::menuShowAlt: return w_.menuShowAlt;
        default: return nullptr;
        }
    }
    QWidget* Widget(PlanControl c) const {
        switch (c) {
        case PlanControl::cmdCreateFP: return w_.cmdCreateFP;
        case PlanControl::cmdLoAlt: return w_.cmdLoAlt;
        case PlanControl::cmdHiAlt: return w_.cmdHiAlt;
        case PlanControl::cmdAirportList: return w_.cmdAirportList;
        case PlanControl::cmdApproach: return w_.cmdApproach;
        case PlanControl::cmdTracing: return w_.cmdTracing;
        case PlanControl::lblTKTime: return w_.lblTKTime;
        case PlanControl::lblArrivalTime: return w_.lblArrivalTime;
        case PlanControl::lblSid: return w_.lblSid;
        case PlanControl::lblSTAR: return w_.lblSTAR;
        case PlanControl::lblRoute: return w_.lblRoute;
        case PlanControl::lblCourseRadial: return w_.lblCourseRadial;
        case PlanControl::CrSpeedBox: return w_.CrSpeedBox;
        case PlanControl::FLBox: return w_.FLBox;
        case PlanControl::txtManWP: return w_.txtManWP;
        case PlanControl::lstDep: return w_.lstDep;
        case PlanControl::lstWP: return w_.lstWP;
        case PlanControl::pnlFlightplan: return w_.pnlFlightplan;
        case PlanControl::pctVert: return w_.pctVert;
        default: return nullptr;
        }
    }
    void Style(PlanControl c, const char* property, int32_t bgr) {
        QWidget* x = Widget(c);
        if (!x) return;
        const QColor colour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        // Both colours live in one style sheet; keep the other one.
        const char* other = std::string_view(property) == "color" ? "background-color" : "color";
        const QVariant kept = x->property(other);
        x->setProperty(property, colour.name());
        QString sheet = QString("%1: %2;").arg(property, colour.name());
        if (kept.isValid()) sheet += QString("%1: %2;").arg(other, kept.toString());
        x->setStyleSheet(sheet);
    }

    static void SyncList(const PlanList& model, gui::ListBox& box) {
        const auto click = std::move(box.Click);
        box.Click = nullptr;
        box.Clear();
        for (int i = 0; i < model.ListCount(); ++i) {
            box.AddItem(model.List(i));
            box.SetItemData(box.NewIndex(), model.ItemData(i));
        }
        if (model.ListIndex() >= 0) box.SetListIndex(model.ListIndex());
        box.Click = click;
    }

    // A full refresh writes thousands of cells: the widget catches up once, after the command.
    void ScheduleGridSync() {
        if (syncPending_) return;
        syncPending_ = true;
        QTimer::singleShot(0, &w_, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) SyncGrid();
        });
    }
    void SyncGrid() {
        syncPending_ = false;
        gui::Grid& g = *w_.WPTable;
        g.SetCols(grid_.Cols());
        g.SetRows(grid_.Rows());
        // The design's widths were drawn for a narrower face: a column whose texts must show whole
        // takes the width of its widest one, and the table grows by as much to the right.
        int wider = 0;
        for (int c = 0; c < grid_.Cols(); ++c) {
            int width = grid_.ColWidth(c) / kTwipsPerPixel;
            if (width > 1 && ShowsWholeTexts(c)) {
                const int fitted = std::max(width, WidestTextWidth(g, c));
                wider += fitted - width;
                width = fitted;
            }
            g.setColumnWidth(c, width);
        }
        for (int r = 0; r < grid_.Rows(); ++r) {
            for (int c = 0; c < grid_.Cols(); ++c) {
                const PlanGrid::Cell& cell = grid_.At(r, c);
                g.SetTextMatrix(r, c, cell.text);
                if (r > 0) g.SetCellColors(r, c, cell.back, cell.fore);
                const QLabel* icon = cell.picture >= 0 && cell.picture < static_cast<int>(w_.Nicon.size())
                                         ? w_.Nicon[static_cast<size_t>(cell.picture)]
                                         : nullptr;
                g.SetCellPicture(r, c, icon ? icon->pixmap().toImage() : QImage());
            }
        }
        PlaceTable(grid_.Width() / kTwipsPerPixel + wider);
        if (grid_.RowSel() > 0) g.selectRow(grid_.RowSel());
        else g.clearSelection();
        if (grid_.TopRow() > 0 && grid_.TopRow() < g.rowCount())
            g.scrollToItem(g.item(grid_.TopRow(), 0), QAbstractItemView::PositionAtTop);
    }

    // Every column but the symbol and the name never cuts its texts: the code, the frequency,
    // course, distance (four digits on a long leg) and time, and the live columns (time, ground
    // speed, altitude, fuel of a passed waypoint, in whatever unit).
    static constexpr int kSymbolColumn = 0;
    static constexpr int kCodeColumn = 1;
    static constexpr int kNameColumn = 2;
    static bool ShowsWholeTexts(int col) { return col != kSymbolColumn && col != kNameColumn; }

    // The width that shows every text of the column whole, its header's too; the code column
    // holds at least any ident of five letters or digits, so that it keeps its width while a
    // route is built.
    int WidestTextWidth(const gui::Grid& g, int col) {
        const QFontMetrics fm = g.fontMetrics();
        std::string widest;
        int widestAdvance = -1;
        for (int r = 0; r < grid_.Rows(); ++r) {
            const std::string& text = grid_.At(r, col).text;
            const int advance = fm.horizontalAdvance(rt::ToUnicode(text));
            if (advance > widestAdvance) widestAdvance = advance, widest = text;
        }
        const int width = g.ColWidthFor(widest);
        return col == kCodeColumn ? std::max(width, WidestIdentWidth(g)) : width;
    }

    // Idents of navaids, intersections and fixes are at most five letters or digits.
    int WidestIdentWidth(const gui::Grid& g) {
        if (widestIdent_ < 0)
            for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
                widestIdent_ = std::max(widestIdent_, g.ColWidthFor(std::string(5, c)));
        return widestIdent_;
    }

    // The extended table is wider than the panel beside the editing column: it takes that column's
    // place (the entry box and lists are hidden with the layout; their captions and the SID and
    // STAR names step aside with them), and the panel grows when the table needs still more room.
    void PlaceTable(int tableWidth) {
        QWidget& table = *w_.WPTable;
        QWidget& panel = *w_.pnlFlightplan;
        if (editLeft_ < 0) editLeft_ = table.x(), panelWidth_ = panel.width();
        const bool extended = grid_.Width() > kPlanTableEditWidth;
        for (QLabel* l : {w_.lblManWP, w_.Label2, w_.Label4, w_.lblSid, w_.Label1, w_.lblSTAR})
            l->setVisible(!extended);
        const int margin = w_.lstWP->x();
        table.setFixedWidth(tableWidth);
        table.move(extended ? margin : editLeft_, table.y());
        panel.resize(std::max(panelWidth_, table.x() + tableWidth + margin), panel.height());
    }

    NvxMap& w_;
    PlanGrid grid_;
    int widestIdent_ = -1;
    int editLeft_ = -1, panelWidth_ = 0; // pixels, as the window laid the panel out
    PlanList dep_, wp_;
    bool syncPending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::unique_ptr<MapPlanView> g_view;
// The window g_view shows the plan in.
const NvxMap* g_viewWindow = nullptr;

// The plan panel and the profile picture are dragged over the map by hand: the grabbed point stays
// under the mouse. A press on the plan panel also switches the table's layout.
class PanelDrag : public QObject {
  public:
    PanelDrag(QWidget* panel, bool switchesTable) : QObject(panel), panel_(panel), switchesTable_(switchesTable) {
        panel->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            grab_ = static_cast<QMouseEvent*>(e)->position().toPoint();
            dragging_ = true;
            if (switchesTable_) pnlFlightplan_MouseDown();
            return false;
        }
        if (e->type() == QEvent::MouseMove && dragging_) {
            const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            QWidget* parent = panel_->parentWidget();
            panel_->move((parent ? parent->mapFromGlobal(global) : global) - grab_);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && dragging_) {
            dragging_ = false;
            FocusMapOrSkip();
        }
        return false;
    }

  private:
    // A press on the panel switches the table layout as a click on the leg readout does.
    static void pnlFlightplan_MouseDown() { lblCourseRadial_Click(); }
    QWidget* panel_;
    bool switchesTable_;
    QPoint grab_;
    bool dragging_ = false;
};

// A press on the leg readout lblCourseRadial switches the table layout, once: the press does not
// go on to the panel, whose own press would switch it back.
class LabelClick : public QObject {
  public:
    explicit LabelClick(QWidget* label) : QObject(label) { label->installEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress) return false;
        lblCourseRadial_Click();
        return true;
    }
};

// The leg readout lblCourseRadial has a line of its own at the foot of the plan panel, below the
// table, the lists, the totals and the route line when that shows, so that it covers none of them
// in either layout. The panel grows by that line while the readout shows and gives it back when
// the readout hides; whoever else sets the panel's size (the route line, a new plan, the extended
// table) sets it without the line, which then goes below again, as wide as the panel.
class ReadoutLine : public QObject {
  public:
    ReadoutLine(QWidget* panel, QWidget* readout)
        : QObject(readout), panel_(panel), readout_(readout), margin_(readout->x()),
          line_(readout->height()) {
        panel->installEventFilter(this);
        readout->installEventFilter(this);
        if (!readout->isHidden()) Grow();
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == readout_ && e->type() == QEvent::ShowToParent)
            Grow();
        else if (o == readout_ && e->type() == QEvent::HideToParent)
            Shrink();
        else if (o == panel_ && e->type() == QEvent::Resize && grown_ >= 0 && !placing_)
            Follow();
        return false;
    }

  private:
    static constexpr int kBelow = 3; // pixels between the line and the panel's bottom edge

    void Grow() {
        if (grown_ < 0) base_ = panel_->height();
        Place();
    }
    void Follow() {
        if (panel_->height() != grown_) base_ = panel_->height();
        Place();
    }
    void Place() {
        placing_ = true;
        readout_->setGeometry(margin_, base_, std::max(0, panel_->width() - 2 * margin_), line_);
        grown_ = base_ + line_ + kBelow;
        panel_->resize(panel_->width(), grown_);
        placing_ = false;
    }
    void Shrink() {
        if (grown_ < 0) return;
        const bool stillGrown = panel_->height() == grown_;
        grown_ = -1;
        if (stillGrown) panel_->resize(panel_->width(), base_);
    }

    QWidget* panel_;
    QWidget* readout_;
    int margin_, line_; // pixels, as the window laid the readout out
    int base_ = 0;      // the panel's height without the line
    int grown_ = -1;    // the panel's height with it; -1 while the readout is hidden
    bool placing_ = false;
};

// Right button on the map: waypoint insertion while the plan is routable, else the airport pick.
bool PlanMapMouseDown(float x, float y, int button, int shift, bool trackHit) {
    if (button != 2) return false;
    PlanWindowView& v = PlanView();
    if (!v.Visible(PlanControl::pnlFlightplan)) return false;
    if (PlanRoutable) {
        // A click on an oceanic track label has inserted that track instead of a navaid.
        PlanMapRightClick(x, y, shift, trackHit);
        return true;
    }
    if (AirportPickArmed) {
        gui::WaitCursor busy;
        PickPlanAirport(x, y);
    }
    return false;
}

constexpr float kPickMarkRadius = 50; // map units

bool UserWaypointPick(float x, float y) {
    NvxMap* w = MapIfLoaded();
    if (!w || !IsWindowLoaded("frmUser")) return false;
    const float lat = static_cast<float>(MapYToLat(y));
    FormatLatText(lat);
    FormatLonText(static_cast<float>(MapXToLon(x, lat)));
    w->Map->Surface().Circle(x, y, kPickMarkRadius, static_cast<gui::Color>(ColorHighlight));
    return true;
}

void PlanMapMouseMove(float x, float y) {
    const float lat = static_cast<float>(MapYToLat(y));
    const float lon = static_cast<float>(MapXToLon(x, lat));
    UpdateCourseRadial(lat, lon, MapMagVar);
}

// A press below the last row selects no row.
void GridMouseDown(int button, int shift, int row) {
    if (row >= 1 && MapIfLoaded()) WPTable_MouseDown(button, shift, row);
}

} // namespace

void BindPlanViewToMapWindow() {
    NvxMap* w = MapIfLoaded();
    if (!w) return;
    SetPlanView(nullptr);
    g_view = std::make_unique<MapPlanView>(*w);
    SetPlanView(g_view.get());
    // Once the window is gone the plan code goes back to the headless controls, unless a newer
    // window has its own view by then (a window closed is deleted later).
    g_viewWindow = w;
    QObject::connect(w, &QObject::destroyed, [w] {
        if (g_viewWindow != w) return;
        g_viewWindow = nullptr;
        SetPlanView(nullptr);
        g_view.reset();
    });
    new PanelDrag(w->pnlFlightplan, /*switchesTable=*/true);
    new PanelDrag(w->pctVert, /*switchesTable=*/false);
    new LabelClick(w->lblCourseRadial);
    new ReadoutLine(w->pnlFlightplan, w->lblCourseRadial);
}

void InstallPlanMapHooks() {
    MapHooks& h = Hooks();
    h.NewPlan = NewPlan;
    h.SetupWaypointTable = [] {
        BindPlanViewToMapWindow();
        SetupWaypointTable();
    };
    h.ShowFuelHeader = ShowFuelHeader;
    h.UpdatePlanMenus = UpdatePlanMenus;
    h.MenuNewFP_Click = MenuNewFP_Click;
    h.MenuDeleteEnrouteWPs_Click = MenuDeleteEnrouteWPs_Click;
    h.menuShowCoords_Click = menuShowCoords_Click;
    h.menuExtTable_Click = menuExtTable_Click;
    h.ShowRouteString = ShowRouteString;
    h.SetTableColors = SetTableColors;
    h.ShowExtendedTable = ShowExtendedTable;
    h.ShowEditTable = ShowEditTable;
    h.SetDeparture = SetDeparture;
    h.SetDestination = SetDestination;
    h.ListMatchingWaypoints = ListMatchingWaypoints;
    h.DeleteSelectedWaypoint = DeleteSelectedWaypoint;
    h.InsertNavaidWaypoint = [](float x, float y, int shift, const std::string& kind, int index) {
        InsertNavaidWaypoint(x, y, shift, kind, index);
    };
    h.WPTable_MouseDown = GridMouseDown;
    h.lstWP_Click = [] {
        if (g_view) g_view->PickFromWidget(PlanControl::lstWP);
    };
    h.lstDep_Click = [] {
        if (g_view) g_view->PickFromWidget(PlanControl::lstDep);
    };
    h.txtManWP_Change = txtManWP_Change;
    h.PlanMapMouseDown = PlanMapMouseDown;
    h.PlanMapMouseMove = PlanMapMouseMove;
    h.UserWaypointPick = UserWaypointPick;
    h.PlanEscape = PlanEscape;
    h.CopyRouteToClipboard = CopyRouteToClipboard;
    ProcedureRemovalCommands().menuDeleteSid_Click = [] { RunHook(Hooks().menuDeleteSid_Click); };
    ProcedureRemovalCommands().menuDeleteStar_Click = [] { RunHook(Hooks().menuDeleteStar_Click); };
    // Until the live flight code installs its own link, the map window's hook clears the flag.
    if (!LiveLinks().ClearPlanTimesReady)
        LiveLinks().ClearPlanTimesReady = [] {
            if (Hooks().PlanTimesReady) Hooks().PlanTimesReady(false);
        };
    h.Aircraft = ShowAircraftWindow;
    h.Fuel = [] { ShowFuelWindow(/*fromButton=*/false); };
}

} // namespace nvx
