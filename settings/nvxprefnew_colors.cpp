// The options window's page "Colors": the 40 colour boxes, the undo ring, Restore and the colour
// schemes of nvxcolor.ini.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <exception>
#include <map>

#include "core/settings.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "settings/colour_schemes.h"
#include "settings/nvxprefnew.h"

namespace nvx {

namespace {

// The single entry the scheme list shows when the colour file is absent; lstColor_Click returns
// before applying anything when the file does not exist, so choosing it does nothing.
constexpr const char* kMissing = "NVXColor.ini missing!";

// Frames of the page in the order they appear.
const char* const kFrames[] = {
    "General",  "Airport",       "Navaids && Waypoints", "AI Traffic", "Airspaces && Routes",
    "Aircraft", "IVAO / VATSIM "};

} // namespace

void NvxPrefnew::BuildColorsPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    std::map<std::string, QGridLayout*> frames;
    int slot = 0;
    for (const char* title : kFrames) {
        auto* f = new QGroupBox(rt::ToUnicode(title), page);
        frames[title] = new QGridLayout(f);
        grid->addWidget(f, slot / 3, slot % 3);
        ++slot;
    }
    std::map<std::string, int> rows;
    for (const ColourCode& c : ColourCodes()) {
        QGridLayout* frame = frames.at(c.frame);
        const int row = rows[c.frame]++;
        auto* box = new ColourBox(frame->parentWidget());
        box->setObjectName(c.box);
        frame->addWidget(box, row % 5, (row / 5) * 2);
        frame->addWidget(new QLabel(c.caption, frame->parentWidget()), row % 5, (row / 5) * 2 + 1);
        const int code = c.code;
        box->Click = [this, code] { ColourBox_Click(code); };
        // ColourBoxes is indexed by code - 1, so the codes must run from 1 to kColourCodes.
        ColourBoxes[code - 1] = box;
    }
    auto* themes = new QGroupBox("Color Themes", page);
    auto* tl = new QGridLayout(themes);
    lstColor = new gui::ListBox(themes);
    lstColor->setObjectName("lstColor");
    tl->addWidget(lstColor, 0, 0);
    grid->addWidget(themes, slot / 3, slot % 3);
    lstColor->Click = [this] { lstColor_Click(); };
}

void NvxPrefnew::FillSchemeList() {
    lstColor->Clear();
    const std::string path = ColourFilePath();
    if (!rt::FileExists(path)) {
        lstColor->AddItem(kMissing);
        return;
    }
    try {
        for (const std::string& name : SchemeNames(rt::ReadWholeFile(path)))
            lstColor->AddItem(name);
    } catch (const std::exception&) {
        // An unreadable file lists nothing.
    }
}

void NvxPrefnew::ApplyMapBackColor() {
    try {
        MapSurface().SetBackColor(ColorMapBackground);
    } catch (const std::exception&) {
        // No map window yet.
    }
    if (ApplyBackColorToMapExtras) ApplyBackColorToMapExtras(ColorMapBackground);
}

void NvxPrefnew::SetColour(int code, int32_t colour) {
    *ColourOf(code).setting = colour;
    ColourBoxes[code - 1]->SetBackColor(colour);
}

// Every click fills a slot of the ten-slot undo ring, even when the chooser is cancelled.
// UndoIndex moves from -1 to 0 and wraps from 9 back to 0, overwriting the oldest slot. Code 1
// also recolours the map background.
void NvxPrefnew::ColourBox_Click(int code) {
    int32_t& setting = *ColourOf(code).setting;
    const int32_t before = setting;
    // Cancel returns the colour the chooser started with.
    const int32_t chosen = gui::Dialogs().ChooseColor(before).value_or(before);
    UndoIndex = static_cast<int16_t>(UndoIndex + 1 > 9 ? 0 : UndoIndex + 1);
    UndoColors[UndoIndex] = before;
    UndoCodes[UndoIndex] = code;
    SetColour(code, chosen);
    if (code == 1) ApplyMapBackColor();
    RedrawMap();
}

// Restores the slot at UndoIndex, then steps back, stopping at 0 rather than returning to -1.
// Example: two changes leave UndoIndex 1; one undo restores slot 1 and leaves 0, and the next
// restores slot 0.
void NvxPrefnew::cmdUndo_Click() {
    if (UndoIndex != -1) {
        const int32_t code = UndoCodes[UndoIndex];
        // Slots never written hold code 0 and fail this test, so undoing them changes no colour.
        if (code >= 1 && code <= kColourCodes) {
            SetColour(code, UndoColors[UndoIndex]);
            if (code == 1) ApplyMapBackColor();
        }
    }
    UndoIndex = static_cast<int16_t>(UndoIndex - 1 < 0 ? 0 : UndoIndex - 1);
    RedrawMap();
}

// Resets only codes 1..kRestoredCodes to ColorsAtOpen; the background is reapplied without
// checking which codes changed.
void NvxPrefnew::cmdRestore_Click() {
    for (int code = 1; code <= kRestoredCodes; ++code)
        SetColour(code, ColorsAtOpen[code - 1]);
    ApplyMapBackColor();
    RedrawMap();
}

// Returns without a colour file or without a selected scheme (ListIndex below 0).
void NvxPrefnew::lstColor_Click() {
    const std::string path = ColourFilePath();
    if (!rt::FileExists(path) || lstColor->ListIndex() < 0) return;
    // The whole scheme is read before any colour changes: a file that cannot be read changes none.
    std::vector<SchemeColour> colours;
    try {
        colours = SchemeColours(rt::ReadWholeFile(path), lstColor->Text());
    } catch (const std::exception&) {
        return;
    }
    for (const SchemeColour& c : colours) {
        SetColour(c.code, c.colour);
        if (c.code == 1) ApplyMapBackColor();
    }
    RedrawMap();
}

} // namespace nvx
