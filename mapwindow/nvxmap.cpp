#include "mapwindow/nvxmap.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <cmath>

#include "airports/nvxll.h"
#include "core/loaded_windows.h"
#include "core/startup_state.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/table.h"
#include "platform/rt/text.h"
#include "mapwindow/hover.h"
#include "mapwindow/map_measure.h"
#include "render/layer_table.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "simlink/sim_state.h"

namespace {

NvxMap* g_map = nullptr;
bool g_unloading = false;

QAction* Item(QMenu* menu, const char* name, const char* caption, bool ticked = false) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setChecked(ticked);
    return a;
}

// Bit k of a saved mask is on exactly when the whole part of value / 2^k equals 1; the value then
// keeps the remainder. A value above the highest bit therefore reads that bit as off.
bool TakeBit(double& value, int bit) {
    const double weight = std::ldexp(1.0, bit);
    const bool on = std::floor(value / weight) == 1;
    value = std::fmod(value, weight);
    return on;
}

} // namespace

NvxMap::NvxMap() : pictureScale_(nullptr) {
    setObjectName("NvxMap");
    setWindowTitle("Norvane");
    Map = new gui::PictureBox(this);
    Map->setObjectName("Map");
    Map->Surface().SetScaleMode(gui::kScaleTwips);
    setCentralWidget(Map);
    pictureScale_ = PictureScale(Map);
    nvx::SetMapPicture(&pictureScale_);

    for (size_t i = 0; i < MapStatus.size(); ++i) {
        MapStatus[i] = new QLabel(this);
        MapStatus[i]->setObjectName(QString("MapStatus_%1").arg(i));
        statusBar()->addWidget(MapStatus[i], i == 3 ? 1 : 0);
    }
    MapStatus[1]->setToolTip("LeftClick Zoom IN/RightClick Zoom OUT");
    MapStatus[1]->installEventFilter(this);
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
    lblTCAS = new QLabel(Map);
    lblTCAS->setObjectName("lblTCAS");
    lblTCAS->hide();
    resize(800, 600);

    QMenu* mapMenu = menuBar()->addMenu("&Map");
    mapMenu->setObjectName("MenuMap");
    menuAirport = Item(mapMenu, "menuAirport", "&Airports");
    QMenu* navaids = mapMenu->addMenu("&Navaids");
    navaids->setObjectName("MenuNavaid");
    MenuVOR = Item(navaids, "MenuVOR", "V&OR");
    MenuNDB = Item(navaids, "MenuNDB", "&NDB");
    MenuILS = Item(navaids, "MenuILS", "&ILS");
    MenuIntersection = Item(navaids, "MenuIntersection", "Int&ersection");
    MenuGPSFix = Item(navaids, "MenuGPSFix", "&GPS Fix");
    MenuUserWP = Item(navaids, "MenuUserWP", "&User Waypoints");
    QMenu* airways = mapMenu->addMenu("Air&ways");
    airways->setObjectName("MenuAirways");
    MenuJet = Item(airways, "MenuJet", "&Jet (High Alt)");
    MenuVictor = Item(airways, "MenuVictor", "&Victor (Low Alt)");
    QMenu* airspaces = mapMenu->addMenu("A&irspaces");
    airspaces->setObjectName("MenuAirspaces");
    MenuADA = Item(airspaces, "MenuADA", "&Advisory Area");
    MenuADIZ = Item(airspaces, "MenuADIZ", "Air &Defense Identification Zone");
    menuARTCC = Item(airspaces, "menuARTCC", "Air &Route Traffic Control Center");
    MenuACC = Item(airspaces, "MenuACC", "Area &Control Center");
    MenuBZ = Item(airspaces, "MenuBZ", "&Buffer Zone");
    MenuCTA = Item(airspaces, "MenuCTA", "C&ontrol Area");
    MenuCtrz = Item(airspaces, "MenuCtrz", "Control &Zones");
    menuFIR = Item(airspaces, "menuFIR", "&Flight Information Region");
    MenuOCA = Item(airspaces, "MenuOCA", "Oc&ean Control Area");
    menuRA = Item(airspaces, "menuRA", "&Radar Area");
    menuTCA = Item(airspaces, "menuTCA", "&Terminal Control Area");
    menuUIR = Item(airspaces, "menuUIR", "&Upper Flight Information Region");
    MenuMSA = Item(mapMenu, "MenuMSA", "Minimum Sa&fe Altitude");
    MenuCoastlines = Item(mapMenu, "MenuCoastlines", "Coastline&s");
    mapMenu->addSeparator();
    MenuCompass = Item(mapMenu, "MenuCompass", "&Compass");
    MenuLatLong = Item(mapMenu, "MenuLatLong", "La&tLong");
    menuRoundWorld = Item(mapMenu, "menuRoundWorld", "Round &World", nvx::menuRoundWorldChecked);
    menuRoundWorld->setVisible(false);
    menuRoundWorld->setEnabled(false);
    CreatePrintControls(mapMenu);

    QMenu* gps = menuBar()->addMenu("&GPS");
    gps->setObjectName("MenuGPS");
    MenuGPSWindow = Item(gps, "MenuGPSWindow", "&GPS Window", true);
    MenuGPSWindow->setEnabled(false);
    gps->addSeparator();
    MenuAi = Item(gps, "MenuAi", "AI &Traffic");
    QMenu* aiInfo = gps->addMenu("AI &Info Airborne");
    aiInfo->setObjectName("menuAIInfo");
    menuAIATCID = Item(aiInfo, "menuAIATCID", "&ATC ID", true);
    menuAISpeedAlt = Item(aiInfo, "menuAISpeedAlt", "&Speed/Altitude", true);
    menuAIAirports = Item(aiInfo, "menuAIAirports", "Air&ports");
    QMenu* aiGround = gps->addMenu("AI I&nfo Ground");
    aiGround->setObjectName("menuAIInfoGround");
    menuATCIDGround = Item(aiGround, "menuATCIDGround", "&ATC ID", true);
    menuAIDestination = Item(aiGround, "menuAIDestination", "&Destination", true);

    QMenu* online = menuBar()->addMenu("&Online");
    online->setObjectName("menuOnline");
    QMenu* display = online->addMenu("&Display Settings");
    display->setObjectName("menuDisplaySettings");
    menuShowAltSpeed = Item(display, "menuShowAltSpeed", "Show Altitude/&Speed");
    menuShowDepDest = Item(display, "menuShowDepDest", "Show De&parture/Destination");

    QMenu* zoom = menuBar()->addMenu("&Zoom");
    zoom->setObjectName("MenuZoom");
    menuAutozoom = Item(zoom, "menuAutozoom", "&Autozoom");
    zoom->addSeparator();
    Menu3NM = zoom->addAction("&3NM");
    Menu10NM = zoom->addAction("&10NM");
    Menu30NM = zoom->addAction("30&NM");
    Menu50NM = zoom->addAction("&50NM");
    Menu100NM = zoom->addAction("1&00NM");
    Menu200NM = zoom->addAction("&200NM");
    Menu400NM = zoom->addAction("&400NM");
    Menu800NM = zoom->addAction("&800NM");
    Menu2000NM = zoom->addAction("2&000NM");

    MenuExit = menuBar()->addAction("&Exit");
    MenuExit->setObjectName("MenuExit");

    CreateZoomControls();
    CreateLayerButtons();
    CreateMeasureControls();

    connect(MenuExit, &QAction::triggered, this, [this] { MenuExit_Click(); });
    // The picture follows the window: a new size needs a new scale, map and back buffer.
    Map->Resized = [this] { Form_Resize(); };
    Map->setFocusPolicy(Qt::StrongFocus);
    Map->MouseDown = [this](int b, int sh, float x, float y) { Map_MouseDown(b, sh, x, y); };
    Map->MouseMove = [this](int b, int sh, float x, float y) { Map_MouseMove(b, sh, x, y); };
    Map->MouseUp = [this](int b, int sh, float x, float y) { Map_MouseUp(b, sh, x, y); };
    Map->DblClick = [this] { Map_DblClick(); };
    // A Qt action flips its own tick on a click; the handler then reads the new state.
    connect(menuRoundWorld, &QAction::triggered, this,
            [this] { nvx::menuRoundWorldChecked = menuRoundWorld->isChecked(); });
}

NvxMap::~NvxMap() {
    nvx::MapReady = false;
    if (nvx::MapView() == this) nvx::SetMapView(nullptr);
    nvx::SetMapPicture(nullptr);
    if (g_map == this) g_map = nullptr;
}

void NvxMap::menuRoundWorld_Click() {
    menuRoundWorld->setChecked(!menuRoundWorld->isChecked());
    nvx::menuRoundWorldChecked = menuRoundWorld->isChecked();
}

void NvxMap::SetButtons() {
    double button = 3983, aiMenu = 30, airspace = 32;
    uint8_t aiTraffic = 1, gpsVisible = 1, compass = 1, latLon = 1;
    int fileNo = 0;
    try {
        fileNo = rt::FreeFile();
        rt::File& f = rt::Open(fileNo, rt::AppFile("\\nvx.ini"), rt::OpenMode::Input);
        while (!f.Eof()) {
            const std::string item = f.InputValue();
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
    MenuAi->setChecked(aiTraffic != 0);
    MenuGPSWindow->setChecked(gpsVisible != 0);
    MenuCompass->setChecked(compass == 1);
    MenuLatLong->setChecked(latLon == 1);
    MirrorLayerButtons();
}

MapMenuState NvxMap::MenuState() const {
    auto v = [](QAction* a, int32_t weight) { return a->isChecked() ? weight : 0; };
    MapMenuState m;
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
    InstallWheelHook();
    SetButtons();
    menuShowAltSpeed->setChecked(OnlineShowAltSpeed);
    menuShowDepDest->setChecked(OnlineShowDepDest);
    SetMapMenuStateProvider([this] { return MenuState(); });
    nvx::SetMapView(this);
    nvx::InstallLayers();
    nvx::SetMapLabelFont();
    BuildZoomTable();
    nvx::DirectToPoint.Lat = nvx::kNoDirectTo;
    nvx::MagVarRefLat = nvx::AircraftLat;
    nvx::MagVarRefLon = nvx::AircraftLon;
    nvx::MagVarCellLat = static_cast<int16_t>(std::floor(nvx::AircraftLat));
    nvx::MagVarCellLon = static_cast<int16_t>(std::floor(nvx::AircraftLon));
    // The first resize applies the window factor.
    ApplyZoomScale(/*withFactor=*/false);
    nvx::MapReady = true;
    nvx::RedrawMap();
    nvx::ResetHoverTimer();
    tmrMousePos->SetEnabled(true);
    if (DirectMapStart == 1 && !ConnectToSimulator()) {
        AirportListStartup = true;
        ShowNvxLL();
    }
}

float NvxMap::WindowWidth() const {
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
        rt::Raise(rt::kErrSubscript);
    }
}

void NvxMap::SetStatusCaption(int index, const std::string& caption) {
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
    return !LabelOf(label)->isHidden();
}

// Items the window does not have yet read as unchecked.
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
    default:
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

void NvxMap::Form_Unload() {
    tmrMousePos->SetEnabled(false);
    MapWindowState = isMaximized() ? 2 : 0;
    Msg.reset();
    UnloadWindow("frmGPSMM");
    WriteIni();
    UnloadWindow("NvxIntro");
    nvx::MapReady = false;
    rt::CloseAll();
    gui::System().EndProgram();
}

void NvxMap::MenuExit_Click() {
    UnloadWindow("frmGPSMM");
    UnloadNvxMap();
}

void NvxMap::closeEvent(QCloseEvent* e) {
    e->ignore();
    UnloadNvxMap();
}

NvxMap& MapWindow() {
    if (!g_map) {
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
    MapWindow().show();
}

void UnloadNvxMap() {
    NvxMap* map = g_map;
    if (!map || g_unloading) return;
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
