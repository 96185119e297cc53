// Layer switches of the map window: the toggle buttons of the layer column and their twin menu
// items always agree. A button's change (by the user or by the program) copies its state to the
// twin's tick and repaints; a twin menu item only inverts its button. The label buttons set a
// global flag instead; the airspace buttons also mark every record of their class shown or not.
#include <QAction>
#include <QPushButton>

#include "core/db_tables.h"
#include "mapwindow/nvxmap.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"

namespace {

// Airspace class codes of the three airspace buttons.
constexpr int16_t kKindControlArea = 6;
// These codes are matched against AirspaceRecord::Kind; the menu-only classes in the display menus
// use 1 to 5 and 9 to 12.
constexpr int16_t kKindControlZone = 7;
constexpr int16_t kKindFir = 8;

} // namespace

// Builds the layer column on a panel over the map; each toggle button hands its Click to the
// NvxMap handler it was added with.
void NvxMap::CreateLayerButtons() {
    pnlToggleButtons = new QWidget(Map);
    pnlToggleButtons->setObjectName("pnlToggleButtons");
    // LayoutToggleButtons places the controls in one or two columns.
    // The captions stand in for the buttons' pictures.
    auto add = [&](const char* name, const char* tip, const char* caption, void (NvxMap::*click)()) {
        // Each button is a child of the panel, so the panel frees it.
        auto* b = new gui::ToggleButton(pnlToggleButtons);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setText(caption);
        // The keys belong to the map, not to the button under the mouse.
        b->setFocusPolicy(Qt::NoFocus);
        // The member pointer is called on this window, so each button runs exactly the handler
        // passed alongside it.
        b->Click = [this, click] { (this->*click)(); };
        return b;
    };
    btnAP = add("btnAP", "toggle display airports", "AP", &NvxMap::btnAP_Click);
    btnVor = add("btnVor", "toggle display  VOR", "VOR", &NvxMap::btnVor_Click);
    btnNdb = add("btnNdb", "toggle display NDB", "NDB", &NvxMap::btnNdb_Click);
    btnIls = add("btnIls", "toggle display ILS", "ILS", &NvxMap::btnIls_Click);
    btnInter = add("btnInter", "toggle display intersecttions", "INT", &NvxMap::btnInter_Click);
    btnFix = add("btnFix", "toggle display GPS fixes", "FIX", &NvxMap::btnFix_Click);
    btnJet = add("btnJet", "toggle display jet airways", "JET", &NvxMap::btnJet_Click);
    btnVictor = add("btnVictor", "toggle display victor airways", "VIC", &NvxMap::btnVictor_Click);
    btnIcao = add("btnIcao", "toggle display ICAO codes", "ID", &NvxMap::btnIcao_Click);
    btnName = add("btnName", "toggle display names", "NAM", &NvxMap::btnName_Click);
    btnFreq = add("btnFreq", "toggle display frequencies", "FRQ", &NvxMap::btnFreq_Click);
    btnCtrz = add("btnCtrz", "toggle display control zones", "CTR", &NvxMap::btnCtrz_Click);
    btnAir1 = add("btnAir1", "toggle display small airspaces", "CTA", &NvxMap::btnAir1_Click);
    btnAir2 = add("btnAir2", "toggle display large airspaces", "FIR", &NvxMap::btnAir2_Click);
    btnMsa = add("btnMsa", "toggle display MSA", "MSA", &NvxMap::btnMsa_Click);
    btnMap = add("btnMap", "toggle display map", "MAP", &NvxMap::btnMap_Click);
    btnAI = add("btnAI", "toggle display AI traffic", "AI", &NvxMap::btnAI_Click);
    btnUser = add("btnUser", "toggle display user waypoints", "USR", &NvxMap::btnUser_Click);

    // The two zoom commands are plain push buttons without a state; each runs its handler on
    // clicked.
    auto command = [&](const char* name, const char* tip, const char* caption, void (NvxMap::*click)()) {
        auto* b = new QPushButton(caption, pnlToggleButtons);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        return b;
    };
    cmdZoom = command("cmdZoom", "zoom map", "+", &NvxMap::cmdZoom_Click);
    cmdUnzoom = command("cmdUnzoom", "unzoom map", "-", &NvxMap::cmdUnzoom_Click);
}

// For a checkable item the tick is inverted first, so the handler starts from the already inverted
// tick.
void NvxMap::OnMenuClick(QAction* item, void (NvxMap::*handler)()) {
    connect(item, &QAction::triggered, this, [this, item, handler] {
        if (item->isCheckable()) item->setChecked(!item->isChecked());
        (this->*handler)();
    });
}

void NvxMap::MirrorLayerButtons() {
    // Copies each menu tick onto its button for fifteen pairs; the three label buttons take their
    // state from the label flags instead, on for any nonzero flag.
    const std::pair<gui::ToggleButton*, QAction*> twins[] = {
        {btnAP, menuAirport},         {btnVor, MenuVOR},    {btnNdb, MenuNDB},     {btnIls, MenuILS},
        {btnInter, MenuIntersection}, {btnFix, MenuGPSFix}, {btnJet, MenuJet},     {btnVictor, MenuVictor},
        {btnCtrz, MenuCtrz},          {btnAir1, MenuCTA},   {btnAir2, menuFIR},    {btnMsa, MenuMSA},
        {btnMap, MenuCoastlines},     {btnAI, MenuAi},      {btnUser, MenuUserWP},
    };
    // setChecked raises no Click: the state is only copied.
    for (const auto& [button, menu] : twins)
        button->setChecked(menu->isChecked());
    btnIcao->setChecked(nvx::ShowIdentLabels != 0);
    btnName->setChecked(nvx::ShowNameLabels != 0);
    btnFreq->setChecked(nvx::ShowFreqLabels != 0);
}

void NvxMap::SyncMenuWithButton(gui::ToggleButton* button, QAction* menu) {
    // Focus and repaint wait for MapReady, so a button changed before the map exists only copies
    // its state to the tick.
    if (nvx::MapReady) nvx::FocusMapOrSkip();
    menu->setChecked(button->Value());
    if (nvx::MapReady) nvx::RedrawMap();
}

void NvxMap::SetAirspaceKindShown(int16_t kind, bool shown) {
    // The bound is inclusive, so records 0 to AirspaceCount are visited and the table must hold
    // AirspaceCount + 1 of them. Spare is the shown mark, -1 for shown and 0 for hidden; records
    // of other classes keep theirs.
    for (int32_t i = 0; i <= nvx::AirspaceCount; ++i) {
        nvx::AirspaceRecord& rec = nvx::AirspaceTable[i];
        if (rec.Kind == kind) rec.Spare = shown ? -1 : 0;
    }
}

void NvxMap::AirspaceButtonClick(gui::ToggleButton* button, QAction* menu, int16_t kind) {
    // The tick is copied first because the marks are taken from the tick, not from the button.
    SyncMenuWithButton(button, menu);
    SetAirspaceKindShown(kind, menu->isChecked());
    // A second focus and repaint follow the marks, because the repaint inside SyncMenuWithButton
    // ran before they changed.
    if (nvx::MapReady) {
        nvx::FocusMapOrSkip();
        nvx::RedrawMap();
    }
}

void NvxMap::AirspaceMenuClick(QAction* menu, gui::ToggleButton* button, int16_t kind) {
    // This inverts its own tick as well as the button, then marks the records from that tick and
    // repaints, so the marks do not wait on the button's handler.
    menu->setChecked(!menu->isChecked());
    button->SetValue(!button->Value());
    SetAirspaceKindShown(kind, menu->isChecked());
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}

void NvxMap::LabelButtonClick(gui::ToggleButton* button, int16_t& flag) {
    if (nvx::MapReady) nvx::FocusMapOrSkip();
    // The flag holds -1 for on and 0 for off; MirrorLayerButtons treats any nonzero value as on.
    flag = button->Value() ? -1 : 0;
    if (nvx::MapReady) nvx::RedrawMap();
}

// Point layers only copy their state to the twin tick and repaint; what to draw is read from the
// tick.
void NvxMap::btnAP_Click() {
    SyncMenuWithButton(btnAP, menuAirport);
}
void NvxMap::btnVor_Click() {
    SyncMenuWithButton(btnVor, MenuVOR);
}
void NvxMap::btnNdb_Click() {
    SyncMenuWithButton(btnNdb, MenuNDB);
}
void NvxMap::btnIls_Click() {
    SyncMenuWithButton(btnIls, MenuILS);
}
void NvxMap::btnInter_Click() {
    SyncMenuWithButton(btnInter, MenuIntersection);
}
void NvxMap::btnFix_Click() {
    SyncMenuWithButton(btnFix, MenuGPSFix);
}
void NvxMap::btnJet_Click() {
    SyncMenuWithButton(btnJet, MenuJet);
}
void NvxMap::btnVictor_Click() {
    SyncMenuWithButton(btnVictor, MenuVictor);
}
void NvxMap::btnMsa_Click() {
    SyncMenuWithButton(btnMsa, MenuMSA);
}
void NvxMap::btnMap_Click() {
    SyncMenuWithButton(btnMap, MenuCoastlines);
}
void NvxMap::btnAI_Click() {
    SyncMenuWithButton(btnAI, MenuAi);
}
void NvxMap::btnUser_Click() {
    SyncMenuWithButton(btnUser, MenuUserWP);
}

// The label buttons pair with a global flag rather than a menu item.
void NvxMap::btnIcao_Click() {
    LabelButtonClick(btnIcao, nvx::ShowIdentLabels);
}
void NvxMap::btnName_Click() {
    LabelButtonClick(btnName, nvx::ShowNameLabels);
}
void NvxMap::btnFreq_Click() {
    LabelButtonClick(btnFreq, nvx::ShowFreqLabels);
}

void NvxMap::btnCtrz_Click() {
    // Control zones are class 7, control areas 6 and FIRs 8; the menu twins below pass the same
    // codes.
    AirspaceButtonClick(btnCtrz, MenuCtrz, kKindControlZone);
}
void NvxMap::btnAir1_Click() {
    AirspaceButtonClick(btnAir1, MenuCTA, kKindControlArea);
}
void NvxMap::btnAir2_Click() {
    AirspaceButtonClick(btnAir2, menuFIR, kKindFir);
}

// Each twin only inverts its button; the button's Click sets the tick and repaints.
void NvxMap::menuAirport_Click() {
    btnAP->SetValue(!btnAP->Value());
}
void NvxMap::MenuVOR_Click() {
    btnVor->SetValue(!btnVor->Value());
}
void NvxMap::MenuNDB_Click() {
    btnNdb->SetValue(!btnNdb->Value());
}
void NvxMap::MenuILS_Click() {
    btnIls->SetValue(!btnIls->Value());
}
void NvxMap::MenuIntersection_Click() {
    btnInter->SetValue(!btnInter->Value());
}
void NvxMap::MenuGPSFix_Click() {
    btnFix->SetValue(!btnFix->Value());
}
void NvxMap::MenuJet_Click() {
    btnJet->SetValue(!btnJet->Value());
}
void NvxMap::MenuVictor_Click() {
    btnVictor->SetValue(!btnVictor->Value());
}
void NvxMap::MenuMSA_Click() {
    btnMsa->SetValue(!btnMsa->Value());
}
void NvxMap::MenuCoastlines_Click() {
    btnMap->SetValue(!btnMap->Value());
}
void NvxMap::MenuUserWP_Click() {
    btnUser->SetValue(!btnUser->Value());
}
void NvxMap::MenuAi_Click() {
    // The AI item also hands the focus back to the map after flipping its button.
    btnAI->SetValue(!btnAI->Value());
    nvx::FocusMapOrSkip();
}

void NvxMap::MenuCtrz_Click() {
    AirspaceMenuClick(MenuCtrz, btnCtrz, kKindControlZone);
}
void NvxMap::MenuCTA_Click() {
    AirspaceMenuClick(MenuCTA, btnAir1, kKindControlArea);
}
void NvxMap::menuFIR_Click() {
    AirspaceMenuClick(menuFIR, btnAir2, kKindFir);
}
