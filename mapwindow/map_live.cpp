// The map window as the live flight sees it: the menu items and buttons it ticks and enables,
// the live timers, the caption, the plan panel, the replay profile and the GPS window.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/loaded_windows.h"
#include "core/state/plan_table.h"
#include "mapwindow/map_controls.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "platform/rt/text.h"
#include "simlink/live_window.h"

namespace {

// The live side measures in twips, 15 to a pixel: a panel 145 pixels high reports 2175.
constexpr int kTwipsPerPixel = 15;

// Lets the simulator link read and drive the map's menu items, buttons, timers and profile through
// LiveItem values without knowing the widgets; an item with no widget here reads false and is
// ignored when set.
class MapLiveWindow : public simlink::LiveWindow {
  public:
    explicit MapLiveWindow(NvxMap& map) : m_(map) {}

    bool Checked(simlink::LiveItem item) const override {
        // btnAI is a layer button, not a menu item, so its Value is asked instead of a tick.
        if (item == simlink::LiveItem::btnAI) return m_.btnAI->Value();
        if (QAction* a = Action(item)) return a->isChecked();
        return false;
    }
    void SetChecked(simlink::LiveItem item, bool checked) override {
        // The layer button runs its handler, which ticks its twin menu item.
        if (item == simlink::LiveItem::btnAI) {
            m_.btnAI->SetValue(checked);
        } else if (QAction* a = Action(item)) {
            a->setChecked(checked);
        }
    }
    bool Enabled(simlink::LiveItem item) const override {
        if (item == simlink::LiveItem::btnAI) return m_.btnAI->isEnabled();
        // cmdTracing is only a button, so only its enabled state is reachable; Checked reports
        // false for it.
        if (item == simlink::LiveItem::cmdTracing) return m_.cmdTracing->isEnabled();
        if (QAction* a = Action(item)) return a->isEnabled();
        return false;
    }
    void SetEnabled(simlink::LiveItem item, bool enabled) override {
        if (item == simlink::LiveItem::btnAI)
            m_.btnAI->setEnabled(enabled);
        else if (item == simlink::LiveItem::cmdTracing)
            m_.cmdTracing->setEnabled(enabled);
        else if (QAction* a = Action(item))
            a->setEnabled(enabled);
    }
    void SetTracingColor(int32_t color) override {
        // The colour is 0x00BBGGRR with red in the low byte, so 0x0000FF becomes rgb(255, 0, 0).
        m_.cmdTracing->setStyleSheet(
            QString("color: rgb(%1, %2, %3)").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF));
    }
    void SetCaption(const std::string& caption) override { m_.setWindowTitle(rt::ToUnicode(caption)); }
    void SetGpsTimer(bool enabled) override { m_.tmGPS->SetEnabled(enabled); }
    bool GpsTimerEnabled() const override { return m_.tmGPS->Enabled(); }
    void SetAutopilotTimer(bool enabled) override { m_.tmAutoPilot->SetEnabled(enabled); }
    bool Minimized() const override { return m_.isMinimized(); }
    float FlightPlanPanelTop() const override {
        // This is zero while the plan panel is hidden, and otherwise its height in twips.
        return m_.pnlFlightplan->isVisible() ? float(m_.pnlFlightplan->height() * kTwipsPerPixel) : 0;
    }
    void ResetPlanRowBeyondPlan() override {
        // A selected row past the row after the last plan waypoint goes back to row 0.
        if (m_.WPTable->Row() > nvx::PlanLastIndex + 1) m_.WPTable->SetRow(0);
    }
    void SetZoom(int level, bool manual) override { m_.SetZoom(level, manual); }
    void ShowGpsWindow(bool visible) override { m_.ShowGpsWindow(visible); }
    void UnloadGpsWindow() override {
        UnloadWindow("frmGPSMM");
        nvx::HideStandIn("frmGPSMM");
    }
    // Other programs' windows cannot be raised from here.
    void ActivateSimWindow() override {}
    bool ZoomBoxActive() const override { return m_.ZoomBoxActive; }
    void PrintAircraftReadout() override {
        if (m_.AircraftReadoutShown) m_.PrintAircraftReadout();
    }
    void SetProfileVisible(bool visible) override { m_.pctVert->setVisible(visible); }
    gui::Surface* ProfilePicture() override { return &m_.pctVert->Surface(); }
    void PlaceProfile() override {
        // Centres the profile horizontally with its bottom 100 units above the map's bottom in the
        // surface's scale, then converts to pixels: a width of 9000 and a 3000-twip profile give
        // 3000, which is pixel 200.
        const gui::Surface& map = m_.Map->Surface();
        const float w = float(m_.pctVert->width() * kTwipsPerPixel);
        const float h = float(m_.pctVert->height() * kTwipsPerPixel);
        m_.pctVert->move(int(map.ScaleWidth() / 2 - w / 2) / kTwipsPerPixel,
                         int(map.ScaleHeight() - h - 100) / kTwipsPerPixel);
    }
    void SetProfileMarker(float left, float top) override {
        // Positions arrive in twips and are truncated to whole pixels, so 1520 becomes 101.
        m_.shpPlane->move(int(left) / kTwipsPerPixel, int(top) / kTwipsPerPixel);
    }
    void SetProfileMarkerTop(float top) override {
        m_.shpPlane->move(m_.shpPlane->x(), int(top) / kTwipsPerPixel);
    }
    float ProfileMarkerHeight() const override { return float(m_.shpPlane->height() * kTwipsPerPixel); }
    int32_t SetMaxVert(int32_t feet) override {
        // Returns the value the spinner kept, which SetValue holds within Min..Max, so the caller
        // learns the clamped maximum.
        m_.updnMaxVert->SetValue(feet);
        return m_.updnMaxVert->Value();
    }
    int32_t MaxVert() const override { return m_.updnMaxVert->Value(); }
    void SetReplayLabel(simlink::ReplayLabel label, const std::string& text) override {
        QLabel* const labels[] = {m_.lblRecLat, m_.lblRecLon, m_.lblRecCourse, m_.lblRecPitch, m_.lblRecBank,
                                  m_.lblRecAlt, m_.lblRecAGL, m_.lblRecTime, m_.lblRecSpeed};
        const int i = static_cast<int>(label);
        // Labels are indexed in ReplayLabel order; a value outside the nine is ignored.
        if (i >= 0 && i < int(std::size(labels))) labels[i]->setText(rt::ToUnicode(text));
    }
    bool PostUpKey() override {
        // Sends the Up key code 38 through the map's key handler, which steps the replay only in
        // replay mode and then returns the focus to the map.
        m_.Form_KeyDown(38, 0);
        return true;
    }

  private:
    // btnAI, cmdTracing and any item not listed map to no action.
    QAction* Action(simlink::LiveItem item) const {
        using L = simlink::LiveItem;
        switch (item) {
        case L::MenuLocal:
            return m_.MenuLocal;
        case L::MenuTraceActive:
            return m_.MenuTraceActive;
        case L::menuShowAlt:
            return m_.menuShowAlt;
        case L::MenuReplay:
            return m_.MenuReplay;
        case L::MenuTraceReset:
            return m_.MenuTraceReset;
        case L::MenuSelParking:
            return m_.MenuSelParking;
        case L::MenuGPSWindow:
            return m_.MenuGPSWindow;
        case L::MenuAoM:
            return m_.MenuAoM;
        case L::menuAutozoom:
            return m_.menuAutozoom;
        case L::MenuCtrz:
            return m_.MenuCtrz;
        case L::MenuViolation:
            return m_.MenuViolation;
        case L::MenuAi:
            return m_.MenuAi;
        default:
            return nullptr;
        }
    }

    NvxMap& m_;
};

} // namespace

void NvxMap::InstallLiveWindow() {
    liveWindow_ = std::make_unique<MapLiveWindow>(*this);
    simlink::SetLiveWindow(liveWindow_.get());
}

void NvxMap::RemoveLiveWindow() {
    // The link is cleared only while it still points at this window, so a window installed later
    // stays in place.
    if (liveWindow_ && simlink::LiveWin() == liveWindow_.get()) simlink::SetLiveWindow(nullptr);
    liveWindow_.reset();
}
