// Window modes of the map window: the reduced window (menus, command bar and status panels
// hidden), always on top, the minimum sizes and the layer column in one or two columns; the
// resize that lays the window out; the flight level and profile ceiling spinners.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

#include "core/db_tables.h"
#include "core/performance.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "mapwindow/map_controls.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/services.h"
#include "render/map_focus.h"
#include "simlink/replay.h"

namespace {

// Pixels are taken as a fixed 15 twips each, whatever the screen's DPI; every twips constant in
// this file is converted through it.
constexpr int kTwipsPerPixel = 15;

// Integer division truncates, so Px(400) gives 26 pixels, not 27, and negative twips round toward
// zero.
int Px(int twips) {
    return twips / kTwipsPerPixel;
}

// Outer minimum sizes in twips, enforced in the normal window state only.
constexpr int kMinWidth = 6945, kMinHeight = 4980;
// The reduced window may be smaller than the normal window because its bars and status panels are
// hidden.
constexpr int kMinWidthReduced = 4065, kMinHeightReduced = 3825;
// Map heights (twips) from which the layer column fits in one column.
constexpr int kOneColumnHeight = 6865, kOneColumnHeightReduced = 7185;
// Extra height the reduced window gives up besides the command bar and the status panels.
constexpr int kReducedExtraTwips = 400;

// Any index outside the airport table, negative included, gives an elevation of 0 ft instead of
// reading out of range.
int32_t AirportElevation(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(nvx::AirportTable.size())) return 0;
    return nvx::AirportTable[index].ElevationFt;
}

} // namespace

// The list mixes the menus' own actions with the plain actions MenuExit, MenuHelp and MenuAbout,
// in menu bar order. btnReducedWindow_Click toggles pnlButton when its loop reaches MenuAbout.
QList<QAction*> NvxMap::BarMenusInOrder() const {
    return {MenuMap->menuAction(), MenuFlightplan->menuAction(), MenuSidStar->menuAction(),
            MenuWindow->menuAction(), MenuGPS->menuAction(), MenuZoom->menuAction(),
            MenuTrace->menuAction(), MenuExit, MenuHelp,
            menuLogbook->menuAction(), menuVFR->menuAction(), MenuAbout,
            menuOnline->menuAction(), menuTracks->menuAction(), menuWx->menuAction()};
}

// The same amount is taken off when entering the reduced window and added back when leaving it, so
// the height returns to where it was as long as the bar and panel heights have not changed.
int NvxMap::ReducedHeightChangePx() const {
    return pnlButton->height() + MapStatus[0]->height() + Px(kReducedExtraTwips);
}

// ReducedEntered and ReducedLeft mark the resize this click causes, so Form_Resize only lays the
// window out and skips its minimum-size checks.
void NvxMap::btnReducedWindow_Click() {
    nvx::FocusMapOrSkip();
    const int change = ReducedHeightChangePx();
    if (btnReducedWindow->Value()) {
        ReducedEntered = true;
        for (QAction* menu : BarMenusInOrder()) {
            menu->setVisible(false);
            if (menu == MenuAbout) pnlButton->hide();
        }
        menuBar()->hide();
        for (QLabel* panel : MapStatus) panel->hide();
        statusBar()->hide();
        // When entering, the window shrinks after the bars are hidden. When leaving, it grows
        // before they are shown again.
        resize(width(), height() - change);
    } else {
        ReducedLeft = true;
        resize(width(), height() + change);
        statusBar()->show();
        for (QLabel* panel : MapStatus) panel->show();
        menuBar()->show();
        for (QAction* menu : BarMenusInOrder()) {
            menu->setVisible(true);
            if (menu == MenuAbout) pnlButton->show();
        }
    }
}

// The tick is flipped by hand here. When turning on, the GPS hook runs before the map window
// becomes topmost; when turning off, it runs after the map window has lost topmost.
void NvxMap::MenuOnTop_Click() {
    MenuOnTop->setChecked(!MenuOnTop->isChecked());
    auto gpsOnTop = [] { nvx::RunHook(nvx::Hooks().GpsWindowOnTop); };
    if (MenuOnTop->isChecked()) {
        gpsOnTop();
        SetTopmost(true);
    } else {
        SetTopmost(false);
        gpsOnTop();
    }
    nvx::FocusMapOrSkip();
}

// Changing a window flag hides the window, so it is shown again only if it was visible before the
// call.
void NvxMap::SetTopmost(bool topmost) {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // A changed window flag hides the window; position and size stay.
    if (wasVisible) show();
}

void NvxMap::LayoutToggleButtons() {
    LayoutToggleButtons(Map->height() * kTwipsPerPixel);
}

// Example: the map is 400 px high, or 6000 twips, below the normal threshold of 6865. The movable
// buttons then go to left 460 with tops from 50, and the panel becomes 900 by 3400 twips. At 500
// px (7500 twips) they stack under the fixed buttons at left 30 from top 3350, and the panel
// becomes 450 by 6750 twips.
void NvxMap::LayoutToggleButtons(int mapHeightTwips) {
    struct Place {
        QWidget* control;
        int oneColumnTop;
        int twoColumnTop;
    };
    const Place movable[] = {
        {btnFreq, 3350, 50},         {btnCtrz, 3650, 350},   {btnAir1, 3950, 650},   {btnAir2, 4250, 950},
        {btnMsa, 4550, 1250},        {btnMap, 4850, 1550},   {btnAI, 5150, 1850},    {cmdZoom, 5450, 2150},
        {cmdUnzoom, 5750, 2450},     {btnReducedWindow, 6050, 2750}, {cmdApproach, 6350, 3050},
    };
    const std::pair<QWidget*, int> fixed[] = {
        {btnAP, 50},      {btnVor, 350},     {btnNdb, 650},     {btnIls, 950},   {btnInter, 1250}, {btnFix, 1550},
        {btnUser, 1850},  {btnJet, 2150},    {btnVictor, 2450}, {btnIcao, 2750}, {btnName, 3050},
    };
    // The listed buttons get 375 twips of width and the others 380. WidenToCaption may then widen
    // any of them to fit its caption.
    auto place = [](QWidget* control, int left, int top) {
        const bool narrow = control->objectName() == "btnVor" || control->objectName() == "btnFix" ||
                            control->objectName() == "btnUser" || control->objectName() == "btnReducedWindow" ||
                            control->objectName() == "cmdZoom" || control->objectName() == "cmdUnzoom";
        control->setGeometry(gui::TwipsRect(left, top, narrow ? 375 : 380, 300));
        gui::WidenToCaption(*control);
    };
    for (const auto& [control, top] : fixed)
        place(control, 30, top);
    const int threshold = btnReducedWindow->Value() ? kOneColumnHeightReduced : kOneColumnHeight;
    const bool twoColumns = mapHeightTwips < threshold;
    for (const Place& p : movable)
        place(p.control, twoColumns ? 460 : 30, twoColumns ? p.twoColumnTop : p.oneColumnTop);
    if (twoColumns)
        pnlToggleButtons->resize(Px(900), Px(3400));
    else
        pnlToggleButtons->resize(Px(450), Px(6750));
}

// Sets the outer size in twips, keeping the frame.
void NvxMap::SetOuterSizeTwips(int widthTwips, int heightTwips) {
    // The frame size is measured in pixels and taken from the pixel outer size. Example: 6945
    // twips gives 463 px, so a 16 px frame leaves a 447 px client width.
    const int frameW = frameGeometry().width() - width();
    const int frameH = frameGeometry().height() - height();
    resize(Px(widthTwips) - frameW, Px(heightTwips) - frameH);
}

// The same text is queued only once, however many resizes ask for it.
void NvxMap::ShowAfterResize(const std::string& text) {
    if (std::find(resizeMessages_.begin(), resizeMessages_.end(), text) == resizeMessages_.end())
        resizeMessages_.push_back(text);
    PostResizeMessages();
}

// Only one queued call is pending at a time. ShowResizeMessages clears the flag when it finishes,
// so a later text posts a new call.
void NvxMap::PostResizeMessages() {
    if (resizeMessagesPosted_) return;
    resizeMessagesPosted_ = true;
    // The call is queued, so the boxes and showNormal run after the current resize handler has
    // returned, not inside it.
    QMetaObject::invokeMethod(this, [this] { ShowResizeMessages(); }, Qt::QueuedConnection);
}

void NvxMap::ShowResizeMessages() {
    // A text stays queued while its box is up, so that a resize meanwhile does not queue it again;
    // what a resize queues meanwhile is shown by this loop.
    for (;;) {
        if (normalAfterResize_) {
            normalAfterResize_ = false;
            if (isMaximized()) showNormal();
        }
        if (resizeMessages_.empty()) break;
        gui::MsgBox(resizeMessages_.front(), gui::vbExclamation, "Norvane");
        resizeMessages_.erase(resizeMessages_.begin());
        nvx::FocusMapOrSkip();
    }
    resizeMessagesPosted_ = false;
}

void NvxMap::Form_Resize() {
    if (isMinimized()) return;
    // The guard counts this handler in resizeDepth_ and undoes the count on every return path.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } inResize(resizeDepth_);
    const bool reduced = btnReducedWindow->Value();
    if (isMaximized() && reduced) {
        // Leaving the maximised state here would lay the window out again inside its own layout.
        normalAfterResize_ = true;
        ShowAfterResize("You cannot maximize the reduced window!");
        return;
    }
    // This path applies only while the reduced window is on; it clears both flags, so the check is
    // skipped just once.
    if (reduced && (ReducedEntered || ReducedLeft)) {
        // The layout already gives the map the whole window (or, after leaving, the normal share).
        ReducedEntered = false;
        ReducedLeft = false;
        LayoutToggleButtons();
        ApplyWidthFactor();
        return;
    }
    if (!isMaximized() && !isFullScreen()) {
        const int w = int(WindowWidth()), h = int(WindowHeight());
        const int minW = reduced ? kMinWidthReduced : kMinWidth;
        const int minH = reduced ? kMinHeightReduced : kMinHeight;
        // The slack of 14 twips is less than one pixel. Example: minH 4980 is exactly 332 px, and
        // heights from 4966 up to 4979 twips pass. Each correction returns, and the resize it
        // causes runs this handler again, so the width is checked on the next pass.
        if (h < minH - (kTwipsPerPixel - 1)) {
            SetOuterSizeTwips(w, minH);
            return;
        }
        if (w < minW - (kTwipsPerPixel - 1)) {
            // MenuShowPlan_Click toggles the plan panel, so it is called only when the panel is
            // shown, which hides it before the width grows.
            if (MenuShowPlan->isChecked()) MenuShowPlan_Click();
            SetOuterSizeTwips(minW, h);
            return;
        }
    }
    LayoutToggleButtons();
    ApplyWidthFactor();
    const gui::Surface& map = Map->Surface();
    const float mapW = map.ScaleWidth(), mapH = map.ScaleHeight();
    const float panelW = float(pnlFlightplan->width() * kTwipsPerPixel);
    // Example: a map 9000 twips wide with a 3000 twip panel gives max(3000, minLeft) = 3000 twips,
    // so the panel is placed at 200 px.
    const float minLeft = Map->height() * kTwipsPerPixel < 6500 ? 878.0f : 460.0f;
    pnlFlightplan->move(int(std::max(mapW / 2 - panelW / 2, minLeft)) / kTwipsPerPixel, 0);
    if (pctVert->isVisible()) {
        const float w = float(pctVert->width() * kTwipsPerPixel), hh = float(pctVert->height() * kTwipsPerPixel);
        // The picture is centred horizontally and its bottom edge sits 100 twips above the bottom
        // of the map.
        pctVert->move(int(mapW / 2 - w / 2) / kTwipsPerPixel, int(mapH - hh - 100) / kTwipsPerPixel);
    }
    lblTCAS->move(int(mapW / 2 - lblTCAS->width() * kTwipsPerPixel / 2.0f) / kTwipsPerPixel,
                  int(mapH / 2) / kTwipsPerPixel);
    // A maximised window cannot enter the reduced window, because maximising a reduced window is
    // undone above.
    btnReducedWindow->setEnabled(!isMaximized());
    // The zoom is applied again at the current level for the new map size.
    SetZoom(ZoomLevel, /*manual=*/true);
}

// --- spinners ---------------------------------------------------------------------------------

void NvxMap::updnFL_DownClick() {
    // The level never goes below 20: 40 becomes 20, and 20 stays 20. The box is rewritten in
    // either case.
    if (nvx::CruiseFlightLevel - 20 >= 20) nvx::CruiseFlightLevel -= 20;
    FLBox->setText(QString::number(nvx::CruiseFlightLevel));
}

// Example: level 340 with ceiling 370 rises to 360, and the check uses 36000 ft. If climb 90 plus
// descent 110 exceeds a 180 NM route, the level drops back to 340. The check also runs when the
// level did not rise, so an up click can lower it.
void NvxMap::updnFL_UpClick() {
    int32_t level = nvx::CruiseFlightLevel;
    if (level + 20 <= nvx::CurrentAircraft.Ceiling) level += 20;
    // Level 600 is the highest, whatever the aircraft ceiling.
    if (level > 600) level -= 20;
    const double altitudeFt = double(level) * 100;
    const float climb = nvx::ClimbDistance(AirportElevation(nvx::DepartureAirportIndex), altitudeFt);
    const float descent = nvx::DescentDistance(AirportElevation(nvx::DestinationAirportIndex), altitudeFt);
    if (climb + descent > float(nvx::RouteTotalDistance)) level -= 20;
    nvx::CruiseFlightLevel = level;
    FLBox->setText(QString::number(level));
}

// The replay draws the profile and places the marker.
void NvxMap::updnMaxVert_MouseUp(int, int, float, float) {
    simlink::updnMaxVert_MouseUp();
}
