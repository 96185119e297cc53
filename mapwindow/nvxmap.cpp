/*
 * Builds the single map window, gives the renderer its view of it, and handles load, unload and
 * exit. MapWindow creates the window on first use, registers it and runs Form_Load. Form_Load
 * installs the view, the wheel hook and the layers, restores the menu ticks from nvx.ini through
 * SetButtons, centres the map on the aircraft, and sets MapReady only before the first redraw. The
 * renderer reads and writes labels, status panels and menu ticks through the MapWindowView
 * overrides. Unload goes through UnloadNvxMap, which guards against re-entry, runs Form_Unload and
 * then drops the window; the destructor clears the globals the load installed.
 */
#include "mapwindow/nvxmap.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QFrame>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/magvar.h"
#include "core/startup_state.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "mapwindow/hover.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/map_measure.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/table.h"
#include "platform/rt/text.h"
#include "render/layer_table.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "simlink/live_window.h"
#include "simlink/recording_end.h"
#include "simlink/sim_values.h"

namespace {

// The one instance. MapWindow sets it, and both the destructor and UnloadNvxMap's forget clear it,
// but only while it still points at that window.
NvxMap* g_map = nullptr;
// True while UnloadNvxMap runs, so a second unload request during the unload (a close event, for
// example) returns at once.
bool g_unloading = false;

// Bit k of a saved mask is on exactly when the whole part of value / 2^k equals 1; the value then
// keeps the remainder. A value above the highest bit therefore reads that bit as off.
bool TakeBit(double& value, int bit) {
    const double weight = std::ldexp(1.0, bit);
    // Example: value 3983 at bit 11 gives weight 2048 and floor(1.94) = 1, so the bit is on and
    // 1935 is left; at bit 13 floor(3983 / 8192) = 0, so it is off and 3983 is kept.
    const bool on = std::floor(value / weight) == 1;
    value = std::fmod(value, weight);
    return on;
}

} // namespace

NvxMap::NvxMap() : pictureScale_(nullptr) {
    setObjectName("NvxMap");
    setWindowTitle("Norvane");
    // Command bar above the map; the status panels below it.
    auto* client = new QWidget(this);
    auto* rows = new QVBoxLayout(client);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    pnlButton = new QFrame(client);
    pnlButton->setObjectName("pnlButton");
    static_cast<QFrame*>(pnlButton)->setFrameShape(QFrame::Panel);
    // Each button keeps its whole caption; a window narrower than the captions cuts the bar at its
    // edge, as in the design.
    pnlButton->setMinimumWidth(1);
    rows->addWidget(pnlButton);
    Map = new gui::PictureBox(client);
    Map->setObjectName("Map");
    // The projection's ScaleWidth and ScaleHeight are read in these twips units.
    Map->Surface().SetScaleMode(gui::kScaleTwips);
    // Stretch 1: the picture takes all the height the command bar leaves.
    rows->addWidget(Map, 1);
    setCentralWidget(client);
    pictureScale_ = PictureScale(Map);
    nvx::SetMapPicture(&pictureScale_);

    for (size_t i = 0; i < MapStatus.size(); ++i) {
        MapStatus[i] = new QLabel(this);
        MapStatus[i]->setObjectName(QString("MapStatus_%1").arg(i));
        // Panel 3 gets the stretch, so it takes whatever width the other panels leave.
        statusBar()->addWidget(MapStatus[i], i == 3 ? 1 : 0);
    }
    MapStatus[1]->setToolTip("LeftClick Zoom IN/RightClick Zoom OUT");
    // The timer is owned by mousePosTimer_; tmrMousePos is only a view of it. It stays off until
    // the last step of Form_Load, so the hover code never runs on an unready map.
    mousePosTimer_ = std::make_unique<gui::Timer>();
    tmrMousePos = mousePosTimer_.get();
    tmrMousePos->SetInterval(250);
    tmrMousePos->SetEnabled(false);
    tmrMousePos->OnTimer = nvx::tmrMousePos_Timer;
    TotDistanceBox = new QLabel(this);
    TotDistanceBox->setObjectName("TotDistanceBox");
    statusBar()->addPermanentWidget(TotDistanceBox);
    TotTimeBox = new QLabel(this);
    TotTimeBox->setObjectName("TotTimeBox");
    statusBar()->addPermanentWidget(TotTimeBox);
    // A child of Map, so it lies over the picture; it stays hidden until the renderer shows it
    // through SetLabelVisible.
    lblTCAS = new QLabel(Map);
    lblTCAS->setObjectName("lblTCAS");
    lblTCAS->hide();

    // Menus come first: the lines below use the item pointers and the menu bar height, and
    // CreateZoomControls connects the zoom items.
    CreateMenus();
    // The design's client area, below the menu bar.
    resize(gui::TwipsRect(0, 0, 9915, 7815).size() + QSize(0, menuBar()->sizeHint().height()));
    menuRoundWorld->setChecked(nvx::menuRoundWorldChecked);
    CreateZoomControls();
    CreateLayerButtons();
    CreateMeasureControls();
    CreateControls();
    CreateKeyPreview();

    // The picture follows the window: a new size needs a new scale, map and back buffer.
    Map->Resized = [this] { Form_Resize(); };
    // Strong focus lets the map take the keyboard by click or tab; SetMapFocus relies on this.
    Map->setFocusPolicy(Qt::StrongFocus);
    Map->MouseDown = [this](int b, int sh, float x, float y) { Map_MouseDown(b, sh, x, y); };
    Map->MouseMove = [this](int b, int sh, float x, float y) { Map_MouseMove(b, sh, x, y); };
    Map->MouseUp = [this](int b, int sh, float x, float y) { Map_MouseUp(b, sh, x, y); };
    Map->DblClick = [this] { Map_DblClick(); };
    BoundByScreen();
    // The bound follows the screens: one added, removed or with a new free area.
    const auto follow = [this] { BoundByScreen(); };
    // Each connection uses this window as context, so it ends with the window.
    const auto watch = [this, follow](QScreen* s) { connect(s, &QScreen::availableGeometryChanged, this, follow); };
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    // A newly added screen is watched as well, and the bound is taken again because the virtual
    // desktop has grown.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [watch, follow](QScreen* s) {
        watch(s);
        follow();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, follow);
}

// The picture and its back buffer follow the window's size: a window stretched far beyond the
// free area of the desktop (all screens less their task bars) would take gigabytes for pixels
// nobody sees.
void NvxMap::BoundByScreen() {
    // Before the window is shown screen() can be null, so the primary screen is used instead; with
    // no screen at all the bound is left as it was.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QSize desktop = s->availableVirtualSize();
    setMaximumSize(desktop);
    Map->setMaximumSize(desktop);
}

NvxMap::~NvxMap() {
    RemoveLiveWindow();
    nvx::HoverDrawAtcSector = nullptr;
    nvx::MapReady = false;
    if (nvx::MapView() == this) nvx::SetMapView(nullptr);
    nvx::SetMapPicture(nullptr);
    if (g_map == this) g_map = nullptr;
}

void NvxMap::SetButtons() {
    // Defaults when a key is missing. BUTTON 3983 is 2048+1024+512+256+128+8+4+2+1: MSA, VOR, NDB,
    // ILS and intersections, ident labels, airports, frequency labels and coastlines. AIMENU 30
    // ticks all but the AI airports. AIRSPACE 32 (bit 5) ticks only MenuCtrz.
    double button = 3983, aiMenu = 30, airspace = 32;
    uint8_t aiTraffic = 1, gpsVisible = 1, compass = 1, latLon = 1;
    int fileNo = 0;
    try {
        fileNo = rt::FreeFile();
        rt::File& f = rt::Open(fileNo, rt::AppFile("\\nvx.ini"), rt::OpenMode::Input);
        while (!f.Eof()) {
            const std::string item = f.InputValue();
            // Gives the text after the key when the line starts with it (case-sensitive), else
            // nullptr. Lines with no known key are skipped, and a key given twice keeps its last
            // value.
            auto rest = [&](const char* key) -> const char* {
                const size_t n = std::char_traits<char>::length(key);
                return item.compare(0, n, key) == 0 ? item.c_str() + n : nullptr;
            };
            if (const char* v = rest("BUTTON="))
                button = rt::CLng(rt::Val(v));
            else if (const char* v = rest("AIMENU="))
                aiMenu = rt::CLng(rt::Val(v));
            else if (const char* v = rest("AITRAFFIC="))
                aiTraffic = rt::CByte(rt::Val(v));
            else if (const char* v = rest("AIRSPACE="))
                airspace = rt::Val(v);
            else if (const char* v = rest("GPSVISIBLE="))
                gpsVisible = rt::CByte(rt::Val(v));
            else if (const char* v = rest("COMPMENU="))
                compass = rt::CByte(rt::Val(v));
            else if (const char* v = rest("LATLONMENU="))
                latLon = rt::CByte(rt::Val(v));
        }
        rt::Close(fileNo);
    } catch (const std::exception&) {
        if (fileNo != 0 && rt::IsOpen(fileNo)) rt::Close(fileNo);
        button = 3983;
    }

    Map->Surface().SetBackColor(static_cast<gui::Color>(ColorMapBackground));

    // BUTTON=, bit 13 down to 0; bits 13, 3 and 1 are the label switches without a menu.
    QAction* const buttonMenus[14] = {MenuCoastlines, nullptr,    menuAirport,      nullptr, MenuVictor,
                                      MenuJet,        MenuGPSFix, MenuIntersection, MenuILS, MenuNDB,
                                      MenuVOR,        MenuMSA,    MenuUserWP,       nullptr};
    // Bits must be taken from high to low: TakeBit compares the whole part with 1, so the higher
    // bits have to be stripped first. Bit 0 of an untouched 3983 would read floor(3983) as off.
    for (int bit = 13; bit >= 0; --bit) {
        const bool on = TakeBit(button, bit);
        if (bit == 13)
            nvx::ShowNameLabels = on ? -1 : 0;
        else if (bit == 3)
            nvx::ShowIdentLabels = on ? -1 : 0;
        else if (bit == 1)
            nvx::ShowFreqLabels = on ? -1 : 0;
        else
            buttonMenus[bit]->setChecked(on);
    }
    QAction* const aiMenus[5] = {menuAIAirports, menuAISpeedAlt, menuAIATCID, menuATCIDGround,
                                 menuAIDestination};
    // Same scheme with aiMenus indexed by bit: 30 leaves bits 4 to 1 on and bit 0, menuAIAirports,
    // off.
    for (int bit = 4; bit >= 0; --bit)
        aiMenus[bit]->setChecked(TakeBit(aiMenu, bit));
    QAction* const airspaceMenus[12] = {menuUIR, menuTCA, menuRA,  MenuOCA,   menuFIR,  MenuCtrz,
                                        MenuCTA, MenuBZ,  MenuACC, menuARTCC, MenuADIZ, MenuADA};
    for (int bit = 11; bit >= 0; --bit) {
        const bool on = TakeBit(airspace, bit);
        airspaceMenus[bit]->setChecked(on);
        // A class switched off keeps the marks its records were loaded with.
        if (on) SetAirspaceKindShown(static_cast<int16_t>(12 - bit), true);
    }
    // AI traffic and the GPS window count as on for any non-zero value; the compass and the
    // lat/long grid only for exactly 1.
    MenuAi->setChecked(aiTraffic != 0);
    MenuGPSWindow->setChecked(gpsVisible != 0);
    MenuCompass->setChecked(compass == 1);
    MenuLatLong->setChecked(latLon == 1);
    // Runs after every tick is set, so the buttons copy the final state.
    MirrorLayerButtons();
}

MapMenuState NvxMap::MenuState() const {
    auto v = [](QAction* a, int32_t weight) { return a->isChecked() ? weight : 0; };
    MapMenuState m;
    // Uses the same weights SetButtons reads, so the packed value restores the same ticks; the
    // default ticks pack back to 3983. A label switch counts for any non-zero value, True being
    // -1.
    m.button = (nvx::ShowNameLabels ? 8192 : 0) + v(MenuUserWP, 4096) + v(MenuMSA, 2048) + v(MenuVOR, 1024) +
               v(MenuNDB, 512) + v(MenuILS, 256) + v(MenuIntersection, 128) + v(MenuGPSFix, 64) +
               v(MenuJet, 32) + v(MenuVictor, 16) + (nvx::ShowIdentLabels ? 8 : 0) + v(menuAirport, 4) +
               (nvx::ShowFreqLabels ? 2 : 0) + v(MenuCoastlines, 1);
    m.airspace = v(MenuADA, 2048) + v(MenuADIZ, 1024) + v(menuARTCC, 512) + v(MenuACC, 256) + v(MenuBZ, 128) +
                 v(MenuCTA, 64) + v(MenuCtrz, 32) + v(menuFIR, 16) + v(MenuOCA, 8) + v(menuRA, 4) +
                 v(menuTCA, 2) + v(menuUIR, 1);
    m.aiMenu = v(menuAIDestination, 16) + v(menuATCIDGround, 8) + v(menuAIATCID, 4) + v(menuAISpeedAlt, 2) +
               v(menuAIAirports, 1);
    m.aiTraffic = MenuAi->isChecked() ? 1 : 0;
    m.gpsVisible = MenuGPSWindow->isChecked() ? 1 : 0;
    m.compass = MenuCompass->isChecked() ? 1 : 0;
    m.latLon = MenuLatLong->isChecked() ? 1 : 0;
    m.showAltSpeed = menuShowAltSpeed->isChecked();
    m.showDepDest = menuShowDepDest->isChecked();
    return m;
}

void NvxMap::Form_Load() {
    if (MapWindowState == 2)
        setWindowState(Qt::WindowMaximized);
    else
        setWindowState(Qt::WindowNoState);
    // Reads MouseZoomMode; the hook exists only when it is 1.
    InstallWheelHook();
    nvx::DirectToPoint.Lat = nvx::kNoDirectTo;
    MapStatus[4]->setText(rt::ToUnicode(nvx::CurrentAircraft.Name));
    // The menu state provider and the view are registered before the layers install and before
    // anything draws.
    SetMapMenuStateProvider([this] { return MenuState(); });
    nvx::SetMapView(this);
    InstallLiveWindow();
    nvx::InstallLayers();
    // The network number is narrowed to uint8_t for DrawAtcSector.
    nvx::HoverDrawAtcSector = [this](int32_t index, int16_t network) {
        DrawAtcSector(index, static_cast<uint8_t>(network));
    };
    SetButtons();
    BuildZoomTable();
    nvx::RunHook(nvx::Hooks().SetupWaypointTable);
    nvx::SetMapLabelFont();
    nvx::ApproachEndIndex = -1;
    nvx::AutoRouteKind = 0;
    const gui::Color back = static_cast<gui::Color>(ColorMapBackground);
    ApplyProfileBackColor(back);
    gui::SetLabelColors(*lblTCAS, back, /*filled=*/true);
    // The map opens centred on the aircraft. The variation cell is the whole-degree floor, so
    // latitude -33.4 gives cell -34.
    nvx::MapCenterLat = nvx::AircraftLat;
    nvx::MapCenterLon = nvx::AircraftLon;
    nvx::MagVarRefLat = nvx::AircraftLat;
    nvx::MagVarRefLon = nvx::AircraftLon;
    nvx::MagVarCellLat = static_cast<int16_t>(std::floor(nvx::AircraftLat));
    nvx::MagVarCellLon = static_cast<int16_t>(std::floor(nvx::AircraftLon));
    // The first resize applies the window factor.
    ApplyZoomScale(/*withFactor=*/false);
    nvx::RunHook(nvx::Hooks().UpdatePlanMenus);
    try {
        nvx::MapMagVar = static_cast<float>(::GetMagVar(nvx::MagVarCellLat, nvx::MagVarCellLon));
        MapStatus[2]->setText(rt::ToUnicode("MagVar: " + nvx::FormatMagVar(nvx::MapMagVar)));
    } catch (const std::exception&) {
        // A missing variation grid leaves the panel empty; the map still opens.
    }
    // The connection comes before MapReady: a failed one opens the airport finder on top.
    if (DirectMapStart == 1) {
        MenuLocal_Click();
        if (!nvx::SimConnected) {
            AirportListStartup = true;
            nvx::ShowWindowHook(nvx::Hooks().NvxLL, "NvxLL");
        }
    }
    // The opener shows the window (ShowNvxMap); its first resize applies the window factor.
    MenuShowRoute->setEnabled(false);
    lblRoute->hide();
    menuIvaoAirspace->setEnabled(nvx::OnlineDataPresent[nvx::kIvaoDataPresent] != 0);
    menuVatsimAirspace->setEnabled(nvx::OnlineDataPresent[nvx::kVatsimDataPresent] != 0);
    // Each network's submenu opens only when its sectors are loaded, and display settings opens
    // when either network's are.
    for (QMenu* m : {menuIvao, menuVatsim, menuDisplaySettings})
        m->menuAction()->setEnabled(false);
    if (nvx::OnlineDataPresent[nvx::kIvaoSectorsLoaded] != 0) {
        menuIvao->menuAction()->setEnabled(true);
        menuDisplaySettings->menuAction()->setEnabled(true);
    }
    if (nvx::OnlineDataPresent[nvx::kVatsimSectorsLoaded] != 0) {
        menuVatsim->menuAction()->setEnabled(true);
        menuDisplaySettings->menuAction()->setEnabled(true);
    }
    if (menuIvao->menuAction()->isEnabled() || menuVatsim->menuAction()->isEnabled()) {
        menuShowAll_Click();
        menuShowAltSpeed_Click();
        menuShowDepDest_Click();
    }
    // Set after the display handlers above have run, so the saved settings decide these two ticks.
    menuShowAltSpeed->setChecked(OnlineShowAltSpeed);
    menuShowDepDest->setChecked(OnlineShowDepDest);
    RestoreTrackPage("\\Database\\North Atlantic Tracks", nvx::NatTracksShown, menuNatrackRoutes);
    RestoreTrackPage("\\Database\\United States NOTAM Office", nvx::PacotTracksShown, menuPacotRoutes);
    // MapReady comes only now, so earlier SetZoom calls skipped their redraw. The hover timer
    // starts last.
    nvx::MapReady = true;
    MapTakesFocus();
    MapStatus[2]->setToolTip(SimIsFsx ? "Magnetic Variation FS X Data" : "Magnetic Variation FS2004 Data");
    nvx::RedrawMap();
    nvx::ResetHoverTimer();
    tmrMousePos->SetEnabled(true);
}

void NvxMap::RestoreTrackPage(const std::string& base, bool& shown, QAction* routesMenu) {
    const std::string page = rt::AppFile(base + ".htm");
    // An existing page is left as it is. A failed copy changes nothing; with no .old copy the
    // layer is marked off and its menu is disabled.
    if (rt::FileExists(page)) return;
    const std::string old = rt::AppFile(base + ".old");
    if (rt::FileExists(old)) {
        try {
            rt::FileCopy(old, page);
        } catch (const std::exception&) {
            // The page stays missing until the next start; the track layer then finds none.
        }
    } else {
        shown = false;
        routesMenu->setEnabled(false);
    }
}

float NvxMap::WindowWidth() const {
    // Frame pixels times a fixed 15 twips per pixel, including the window frame; for example a
    // 700-pixel-high frame gives 10500 twips, which ApplyWidthFactor turns into 10500 / 8535 ≈
    // 1.23.
    return float(frameGeometry().width() * 15);
}

float NvxMap::WindowHeight() const {
    return float(frameGeometry().height() * 15);
}

QLabel* NvxMap::LabelOf(nvx::MapLabel label) const {
    switch (label) {
    case nvx::MapLabel::lblTCAS:
        return lblTCAS;
    case nvx::MapLabel::TotDistanceBox:
        return TotDistanceBox;
    case nvx::MapLabel::TotTimeBox:
        return TotTimeBox;
    default:
        // Any label other than these three raises a subscript error, and so do the four label
        // accessors that use it.
        rt::Raise(rt::kErrSubscript);
    }
}

void NvxMap::SetStatusCaption(int index, const std::string& caption) {
    // Valid indexes are 0 to 6; any other raises a subscript error that reports those bounds.
    if (index < 0 || index >= int(MapStatus.size())) rt::RaiseSubscript(index, 0, MapStatus.size() - 1);
    MapStatus[size_t(index)]->setText(rt::ToUnicode(caption));
}

std::string NvxMap::StatusCaption(int index) const {
    if (index < 0 || index >= int(MapStatus.size())) rt::RaiseSubscript(index, 0, MapStatus.size() - 1);
    return rt::FromUnicode(MapStatus[size_t(index)]->text());
}

void NvxMap::SetLabelCaption(nvx::MapLabel label, const std::string& caption) {
    LabelOf(label)->setText(rt::ToUnicode(caption));
}

std::string NvxMap::LabelCaption(nvx::MapLabel label) const {
    return rt::FromUnicode(LabelOf(label)->text());
}

void NvxMap::SetLabelVisible(nvx::MapLabel label, bool visible) {
    LabelOf(label)->setVisible(visible);
}

bool NvxMap::LabelVisible(nvx::MapLabel label) const {
    // Uses isHidden rather than isVisible, so a label not hidden explicitly counts as visible even
    // while the window is not shown.
    return !LabelOf(label)->isHidden();
}

QAction* NvxMap::MenuAction(nvx::MapMenu item) const {
    using M = nvx::MapMenu;
    switch (item) {
    case M::MenuCoastlines:
        return MenuCoastlines;
    case M::MenuLatLong:
        return MenuLatLong;
    case M::MenuCompass:
        return MenuCompass;
    case M::MenuMSA:
        return MenuMSA;
    case M::menuAirport:
        return menuAirport;
    case M::MenuILS:
        return MenuILS;
    case M::MenuVOR:
        return MenuVOR;
    case M::MenuNDB:
        return MenuNDB;
    case M::MenuIntersection:
        return MenuIntersection;
    case M::MenuGPSFix:
        return MenuGPSFix;
    case M::MenuUserWP:
        return MenuUserWP;
    case M::MenuJet:
        return MenuJet;
    case M::MenuVictor:
        return MenuVictor;
    case M::menuRoundWorld:
        return menuRoundWorld;
    case M::MenuCtrz:
        return MenuCtrz;
    case M::MenuADA:
        return MenuADA;
    case M::MenuADIZ:
        return MenuADIZ;
    case M::menuARTCC:
        return menuARTCC;
    case M::MenuACC:
        return MenuACC;
    case M::MenuBZ:
        return MenuBZ;
    case M::MenuCTA:
        return MenuCTA;
    case M::menuFIR:
        return menuFIR;
    case M::MenuOCA:
        return MenuOCA;
    case M::menuRA:
        return menuRA;
    case M::menuTCA:
        return menuTCA;
    case M::menuUIR:
        return menuUIR;
    case M::menuAIATCID:
        return menuAIATCID;
    case M::menuAISpeedAlt:
        return menuAISpeedAlt;
    case M::menuAIAirports:
        return menuAIAirports;
    case M::menuATCIDGround:
        return menuATCIDGround;
    case M::menuAIDestination:
        return menuAIDestination;
    case M::MenuTraceActive:
        return MenuTraceActive;
    case M::menuShowAlt:
        return menuShowAlt;
    case M::MenuViolation:
        return MenuViolation;
    case M::menuCheckControlzone:
        return menuCheckControlzone;
    case M::menuTCASSound:
        return menuTCASSound;
    case M::menuIvaoAirspace:
        return menuIvaoAirspace;
    case M::menuVatsimAirspace:
        return menuVatsimAirspace;
    default:
        // Items not listed give nullptr: MenuChecked then reports false and SetMenuChecked does
        // nothing.
        return nullptr;
    }
}

bool NvxMap::MenuChecked(nvx::MapMenu item) const {
    QAction* a = MenuAction(item);
    return a && a->isChecked();
}

void NvxMap::SetMenuChecked(nvx::MapMenu item, bool checked) {
    if (QAction* a = MenuAction(item)) a->setChecked(checked);
}

void NvxMap::SetMapFocus() {
    Map->setFocus(Qt::OtherFocusReason);
}

// Raising another program's window has no toolkit service yet; the results were ignored anyway.
void NvxMap::ActivateForeignWindow(int32_t) {}

void NvxMap::ApplyProfileBackColor(gui::Color back) {
    pctVert->Surface().SetBackColor(back);
    for (QLabel* l : {lblRecAlt, lblRecAGL, lblRecTime, lblRecSpeed, lblRecPitch, lblRecBank, lblRecCourse,
                      lblRecLat, lblRecLon, lblMaxVert})
        gui::SetLabelColors(*l, back, /*filled=*/true);
    // The plane marker takes the background colour without a fill, unlike the labels.
    gui::SetLabelColors(*shpPlane, back, /*filled=*/false);
}

void NvxMap::Form_Unload() {
    // The hover timer stops first, so no tick runs against a window being torn down; dropping Msg
    // removes the wheel hook.
    tmrMousePos->SetEnabled(false);
    if (nvx::SimConnected) simlink::Link().FSUIPC_Close();
    Msg.reset();
    // A minimised window is kept as maximised: the next start never opens minimised.
    MapWindowState = (isMinimized() || isMaximized()) ? 2 : 0;
    UnloadWindow("frmGPSMM");
    // The user's work not in its files yet (a save that failed, an editor still open) goes first;
    // each failure may be retried before the program ends.
    nvx::RunHook(nvx::Hooks().SaveAtProgramEnd);
    WriteIni();
    UnloadWindow("NvxIntro");
    // MapReady drops before every file closes, so a late redraw request is not acted on.
    nvx::MapReady = false;
    rt::CloseAll();
    gui::System().EndProgram();
}

void NvxMap::MenuExit_Click() {
    const std::string question = nvx::FlightPlanFiled
                                     ? "Are you sure you want to exit without saving flight plan?"
                                     : std::string("Are you sure you want to exit ") + "Norvane" + "?";
    // The question's text depends on whether a flight plan is filed; any answer but Yes leaves the
    // program running.
    if (gui::MsgBox(question, gui::vbYesNo, "Norvane") != gui::vbYes) return;
    // The flight recorded and not saved is the user's: kept, dropped or Cancel, before anything ends.
    if (!simlink::MayEndWithRecording()) return;
    if (nvx::SimConnected) simlink::Link().FSUIPC_Close();
    tmGPS->SetEnabled(false);
    UnloadWindow("frmGPSMM");
    // The unload saves the settings, unloads the start window, closes every file and ends.
    UnloadNvxMap();
}

void NvxMap::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps Qt from closing the window itself; UnloadNvxMap hides it and
    // deletes it later.
    e->ignore();
    // The close box ends nvx as Exit does, without the plan's question but never without the
    // recording's.
    if (!simlink::MayEndWithRecording()) return;
    UnloadNvxMap();
}

NvxMap& MapWindow() {
    if (!g_map) {
        // g_map is set before Form_Load, so a MapWindow call made during the load gets this same
        // window rather than a second one.
        g_map = new NvxMap();
        WindowLoaded("NvxMap", [] { UnloadNvxMap(); });
        g_map->Form_Load();
    }
    return *g_map;
}

NvxMap* MapIfLoaded() {
    return g_map;
}

void ShowNvxMap() {
    // The finder a failed start-up connection opened at load stays above the map.
    gui::ShowBelowTopmost(&MapWindow());
}

void UnloadNvxMap() {
    NvxMap* map = g_map;
    if (!map || g_unloading) return;
    // The Reset guard clears the flag on every exit, including a throw from Form_Unload.
    g_unloading = true;
    struct Reset {
        ~Reset() { g_unloading = false; }
    } reset;
    // The unload ends the program; where the end is only recorded (tests), the window still goes.
    auto forget = [map] {
        SetMapMenuStateProvider(nullptr);
        if (g_map == map) g_map = nullptr;
        ForgetWindow("NvxMap");
        map->hide();
        map->deleteLater();
    };
    try {
        map->Form_Unload();
    } catch (...) {
        forget();
        throw;
    }
    forget();
}
