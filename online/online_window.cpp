/*
 * Ties the online code to the Qt map window. InstallOnlineHooks installs the layers and routes the
 * window's menu hooks through Hooked, so each click first connects the window. It also sets
 * callbacks that push changes of the online state onto actions, title, clock panel, label and bar.
 * ConnectWindow pulls each action's state into the menu state once per window and then follows
 * QAction::changed; Push writes the other way. Window is looked up on each call, so every callback
 * does nothing until a window is loaded.
 */
#include "online/online_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPointer>

#include <array>

#include "core/settings.h"
#include "core/text_utils.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/map_measure.h"
#include "mapwindow/nvxmap.h"
#include "online/fir_matching.h"
#include "online/metar.h"
#include "online/online_clock.h"
#include "online/online_download.h"
#include "online/online_install.h"
#include "online/online_layers.h"
#include "online/online_menus.h"
#include "online/track_layers.h"
#include "online/weather_layer.h"
#include "render/map_target.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// Converted at 15 twips per pixel with integer division: 250 / 15 gives 16 pixels.
constexpr int kBarBelowLabelTwips = 250;

// Reads 0x00BBGGRR with red in the low byte; for example, 0x00FF8000 gives red 0, green 128, blue
// 255.
QColor ToQ(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The network submenus map through their menuAction; Count gives nullptr, and callers skip it.
QAction* ActionOf(NvxMap& m, OnlineMenuItem item) {
    switch (item) {
    case OnlineMenuItem::menuIvao: return m.menuIvao->menuAction();
    case OnlineMenuItem::menuVatsim: return m.menuVatsim->menuAction();
    case OnlineMenuItem::menuIvaoAirspace: return m.menuIvaoAirspace;
    case OnlineMenuItem::menuVatsimAirspace: return m.menuVatsimAirspace;
    case OnlineMenuItem::menuIvaoAircraft: return m.menuIvaoAircraft;
    case OnlineMenuItem::menuVatsimAircraft: return m.menuVatsimAircraft;
    case OnlineMenuItem::menuShowAll: return m.menuShowAll;
    case OnlineMenuItem::menuShowApproach: return m.menuShowApproach;
    case OnlineMenuItem::menuShowTower: return m.menuShowTower;
    case OnlineMenuItem::menuShowGround: return m.menuShowGround;
    case OnlineMenuItem::menuShowDelivery: return m.menuShowDelivery;
    case OnlineMenuItem::menuShowFSS: return m.menuShowFSS;
    case OnlineMenuItem::menuShowAltSpeed: return m.menuShowAltSpeed;
    case OnlineMenuItem::menuShowDepDest: return m.menuShowDepDest;
    case OnlineMenuItem::menuNatrackRoutes: return m.menuNatrackRoutes;
    case OnlineMenuItem::menuPacotRoutes: return m.menuPacotRoutes;
    case OnlineMenuItem::menuShowWx: return m.menuShowWx;
    case OnlineMenuItem::menuShowWa: return m.menuShowWa;
    case OnlineMenuItem::MenuShowSym: return m.MenuShowSym;
    case OnlineMenuItem::Count: break;
    }
    return nullptr;
}

// Guarded: a window destroyed and another made at the same address is connected anew.
QPointer<NvxMap> connected;

// The loaded map window: the program's one instance, or the window that installed itself as the
// renderer's view.
NvxMap* Window() {
    if (NvxMap* m = MapIfLoaded()) return m;
    return dynamic_cast<NvxMap*>(MapView());
}

// Writes only the fields that differ. The changed signal that setChecked raises therefore reaches
// Pull with equal state, and no further write follows. Captions are never pulled back.
void Push(OnlineMenuItem item) {
    NvxMap* m = Window();
    if (!m) return;
    QAction* a = ActionOf(*m, item);
    if (!a) return;
    const MenuItemState& s = OnlineMenu(item);
    const QString caption = rt::ToUnicode(s.caption);
    if (a->text() != caption) a->setText(caption);
    if (a->isCheckable() && a->isChecked() != s.checked) a->setChecked(s.checked);
    if (a->isEnabled() != s.enabled) a->setEnabled(s.enabled);
}

// The window's own handlers (aircraft, weather and label items) and its load set items as well:
// their state comes back into the online menu state.
void Pull(OnlineMenuItem item, QAction* a) {
    const MenuItemState& s = OnlineMenu(item);
    if (a->isCheckable() && a->isChecked() != s.checked) SetMenuChecked(item, a->isChecked());
    if (a->isEnabled() != s.enabled) SetMenuEnabled(item, a->isEnabled());
}

// Returns early for the window already connected. The initial Pull makes the window's design state
// override the stored state. The connections use the window as context, so they end with it.
void ConnectWindow() {
    NvxMap* m = Window();
    if (!m || m == connected) return;
    connected = m;
    for (int i = 0; i < static_cast<int>(OnlineMenuItem::Count); ++i) {
        const auto item = static_cast<OnlineMenuItem>(i);
        QAction* a = ActionOf(*m, item);
        if (!a) continue;
        Pull(item, a);
        QObject::connect(a, &QAction::changed, m, [item, a] { Pull(item, a); });
    }
}

// The bar's fill and visibility; repainted at once, since a download or a read holds the event loop.
void ShowProgressBar() {
    NvxMap* m = Window();
    if (!m || !m->ShowBar) return;
    gui::FloodPanel* bar = m->ShowBar;
    bar->SetFloodPercent(nvx::ShowBar.FloodPercent);
    bar->setVisible(nvx::ShowBar.Visible);
    if (bar->isVisible()) bar->repaint();
}

// The label and the bar centred on the map, the bar 250 twips below the label's top, both in the
// land colour with the inverted colour for the text and the fill.
void ShowLabel() {
    // The label is centred horizontally, with its top at the parent's vertical middle. The bar is
    // raised above the map only while it is shown or about to be shown.
    NvxMap* m = Window();
    if (!m || !m->lblDownLoad) return;
    QLabel* label = m->lblDownLoad;
    label->setText(rt::ToUnicode(DownloadLabelCaption));
    label->adjustSize();
    if (QWidget* parent = label->parentWidget())
        label->move(parent->width() / 2 - label->width() / 2, parent->height() / 2);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, ToQ(ColorLand));
    p.setColor(QPalette::WindowText, ToQ(InvertColor(ColorLand)));
    label->setPalette(p);
    label->setAutoFillBackground(true);
    label->setVisible(DownloadLabelVisible);
    label->repaint();
    if (gui::FloodPanel* bar = m->ShowBar) {
        if (QWidget* parent = bar->parentWidget())
            bar->move(parent->width() / 2 - bar->width() / 2, parent->height() / 2 + kBarBelowLabelTwips / 15);
        bar->SetBackColor(ColorLand);
        bar->SetFloodColor(InvertColor(ColorLand));
        if (bar->isVisible() || nvx::ShowBar.Visible) bar->raise();
    }
    ShowProgressBar();
}

// One instantiation per handler, so each hook gets a plain function that connects the window
// before running the handler.
template <void (*F)()>
void Hooked() {
    ConnectWindow();
    F();
}

} // namespace

void InstallOnlineHooks() {
    InstallOnlineLayers();
    MapHooks& h = Hooks();
    // Sets the clock panel to local time on every tick, before Clock_Timer runs.
    h.Clock_Timer = [] {
        ConnectWindow();
        ClockPanelMode = ClockShowsLocal;
        Clock_Timer();
    };
    h.menuIvaoAirspace_Click = Hooked<menuIvaoAirspace_Click>;
    h.menuVatsimAirspace_Click = Hooked<menuVatsimAirspace_Click>;
    h.menuVatsimAircraft_Click = Hooked<menuVatsimAircraft_Click>;
    h.menuShowAll_Click = Hooked<menuShowAll_Click>;
    h.menuShowApproach_Click = Hooked<menuShowApproach_Click>;
    h.menuShowTower_Click = Hooked<menuShowTower_Click>;
    h.menuShowGround_Click = Hooked<menuShowGround_Click>;
    h.menuShowDelivery_Click = Hooked<menuShowDelivery_Click>;
    h.menuShowFSS_Click = Hooked<menuShowFSS_Click>;
    h.menuDownloadIVAO_Click = Hooked<menuDownloadIVAO_Click>;
    h.menuDownloadVatSim_Click = Hooked<menuDownloadVatSim_Click>;
    h.menuNatrackRoutes_Click = Hooked<menuNatrackRoutes_Click>;
    h.menuPacotRoutes_Click = Hooked<menuPacotRoutes_Click>;
    h.menuDownloadNATrack_Click = Hooked<menuDownloadNATrack_Click>;
    h.menuDownloadPacot_Click = Hooked<menuDownloadPacot_Click>;
    h.menuDownloadWx_Click = Hooked<menuDownloadWx_Click>;
    h.ReadMetarData = Hooked<ReadMetarData>;
    // Assigned unwrapped, so it does not connect the window first.
    h.MatchVatsimCentresToFirs = MatchVatsimCentresToFirs;

    OnlineMenuChanged = [](OnlineMenuItem item) { Push(item); };
    // Falls back to "Norvane" while no window is loaded.
    MapCaptionSource = [] {
        NvxMap* m = Window();
        return m ? rt::FromUnicode(m->windowTitle()) : std::string("Norvane");
    };
    MapCaptionChanged = [] {
        if (NvxMap* m = Window()) m->setWindowTitle(rt::ToUnicode(MapCaption()));
    };
    ClockPanelChanged = [] {
        NvxMap* m = Window();
        if (!m || !m->MapStatus[0]) return;
        QPalette p = m->MapStatus[0]->palette();
        p.setColor(QPalette::WindowText, ToQ(ClockPanelColor));
        m->MapStatus[0]->setPalette(p);
    };
    DownloadLabelChanged = ShowLabel;
    ShowBarChanged = ShowProgressBar;
}

} // namespace nvx
