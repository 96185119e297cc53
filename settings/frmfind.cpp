/*
 * Searches the loaded navigation tables for the object kind whose option is checked and lists each
 * hit with its position. Each list row carries its record's table index in its item data, or
 * kNoRecord for a "nothing found" line. A search also leaves its last hit in the shared
 * HighlightKind (1 airport, 2 VOR, 3 NDB, 4 ILS, 5 intersection, 6 GPS fix, 7 victor, 8 jet) and
 * HighlightIdent. lstFind_Click reads that kind to know which table the clicked row's index
 * belongs to, centres the map there, redraws it and drops the window. Cancel and the close button
 * both drop the window through UnloadFrmFind, and only Cancel clears the highlight.
 */
#include "settings/frmfind.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <exception>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/state/map_view.h"
#include "platform/gui/fonts.h"
#include "platform/gui/forms.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

// The window pointer shared by ShowFrmFind, UnloadFrmFind and FindWindowIfLoaded.
frmFind* g_find = nullptr;

// Both the search text and every stored identifier go through this, so matching ignores case and
// surrounding blanks: typed "ksea " matches a stored "KSEA  ".
std::string Key(std::string_view stored) {
    return rt::UCase(rt::Trim(stored));
}

std::string Where(float lat, float lon) {
    return FormatLatitude(lat) + " " + FormatLongitude(lon);
}

} // namespace

frmFind::frmFind() {
    setObjectName("frmFind");
    setWindowTitle("Norvane - Find Object");
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // The sizes are in twips divided by 15 per pixel, giving 300 by 203 pixels. The size is fixed
    // because the controls are placed by twips and do not follow a resize.
    setFixedSize(4500 / 15, 3045 / 15);
    txtFind = new QLineEdit(this);
    txtFind->setGeometry(gui::TwipsRect(1590, 120, 1500, 345));
    txtFind->setFont(gui::FaceFont("MS Sans Serif", 9.75f, /*bold=*/true));
    cmdFind = new QPushButton("&Find", this);
    cmdFind->setGeometry(gui::TwipsRect(90, 120, 1395, 345));
    lstFind = new gui::ListBox(this);
    lstFind->setGeometry(gui::TwipsRect(90, 600, 3000, 1815));
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setGeometry(gui::TwipsRect(105, 2595, 3000, 345));
    struct Opt {
        QRadioButton** member;
        const char* caption;
        int top, width;
    } opts[] = {{&optAP, "Airport", 200, 800},
                {&optVOR, "VOR", 550, 800},
                {&optNDB, "NDB", 900, 800},
                {&optILS, "ILS", 1250, 800},
                {&optInt, "Intersection", 1600, 1200},
                {&optFix, "GPS Fix", 1950, 900},
                {&optVictor, "Victorway", 2300, 1000},
                {&optJet, "Jetway", 2650, 800}};
    for (const Opt& o : opts) {
        *o.member = new QRadioButton(o.caption, this);
        // The toolkit's option mark takes a few pixels more than the original's: a caption that
        // needs them gets them, up to the window's edge.
        QRect r = gui::TwipsRect(3285, o.top, o.width, 255);
        // The width is the larger of the design width and the size hint, then cut to the room from
        // the button's left edge to the window's right edge. For example, with 81 pixels of room a
        // hint of 70 gives 70 and a hint of 90 gives 81.
        r.setWidth(std::min(std::max(r.width(), (*o.member)->sizeHint().width()), width() - r.x()));
        (*o.member)->setGeometry(r);
        // Selecting another kind empties the list, nothing else.
        connect(*o.member, &QRadioButton::toggled, this, [this](bool on) {
            if (on) lstFind->Clear();
        });
    }
    // Tab goes from the text box through the kinds and Cancel, then to the list, with Find last.
    gui::SetTabOrder({txtFind, optAP, optVOR, optNDB, optILS, optInt, optFix, optVictor, optJet, cmdCancel,
                      lstFind, cmdFind});
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // A click on a row acts at once: it centres the map and closes the window.
    lstFind->Click = [this] { lstFind_Click(); };
    // The window sees every key before its controls; Enter belongs to the search alone.
    auto* keys = new gui::KeyPreview(this);
    keys->KeyDown = [this](int code, int shift) {
        Form_KeyDown(code, shift);
        // Only code 13 returns true, so every other key still goes on to the focused control.
        return code == 13;
    };
}

void frmFind::Form_Load() {
    // Each kind can be chosen only while its layer is ticked in the map's menu. No option is
    // checked at start, so Find runs no search until a kind is chosen.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    optAP->setEnabled(MenuChecked(MapMenu::menuAirport));
    optVOR->setEnabled(MenuChecked(MapMenu::MenuVOR));
    optNDB->setEnabled(MenuChecked(MapMenu::MenuNDB));
    optILS->setEnabled(MenuChecked(MapMenu::MenuILS));
    optInt->setEnabled(MenuChecked(MapMenu::MenuIntersection));
    optFix->setEnabled(MenuChecked(MapMenu::MenuGPSFix));
    optVictor->setEnabled(MenuChecked(MapMenu::MenuVictor));
    optJet->setEnabled(MenuChecked(MapMenu::MenuJet));
    txtFind->setFocus();
}

void frmFind::Form_KeyDown(int keyCode, int) {
    if (keyCode == 13) cmdFind_Click();
}

std::string frmFind::SearchText() const {
    return Key(rt::FromUnicode(txtFind->text()));
}

void frmFind::cmdFind_Click() {
    // A record that points outside its table (an airway end beyond the intersections) ends the
    // search there rather than the program.
    try {
        RunSearches();
    } catch (const std::exception&) {
    }
}

void frmFind::RunSearches() {
    // The radio buttons share one parent and so exclude each other, which means at most one of
    // these searches runs.
    if (optAP->isChecked()) FindAirport();
    if (optVOR->isChecked()) FindVor();
    if (optNDB->isChecked()) FindNdb();
    if (optILS->isChecked()) FindIls();
    if (optInt->isChecked()) FindIntersection();
    if (optFix->isChecked()) FindGpsFix();
    if (optVictor->isChecked()) FindVictorAirway();
    if (optJet->isChecked()) FindJetAirway();
}

namespace {

// The message line of a search that found nothing stands for no record.
constexpr int32_t kNoRecord = -1;

// A message line carries kNoRecord, so a click on it moves nothing.
void AddMessageLine(gui::ListBox& list, const char* text) {
    list.AddItem(text);
    list.SetItemData(list.NewIndex(), kNoRecord);
}

// The identifier searches share their walk: each record that matches becomes the highlight and a line.
template <class Rows> void IdentSearch(gui::ListBox& list, int16_t kind, const char* none, Rows&& rows) {
    // Rows is called once with the hit callback and walks its table itself. Each hit overwrites
    // HighlightKind and HighlightIdent, so the highlight ends on the last hit listed.
    list.Clear();
    bool found = false;
    rows([&](std::string_view stored, const std::string& line, int32_t item) {
        found = true;
        HighlightKind = kind;
        HighlightIdent = std::string(stored);
        list.AddItem(line);
        list.SetItemData(list.NewIndex(), item);
    });
    // The message line is added only when the walk reported no hit at all.
    if (!found) AddMessageLine(list, none);
}

} // namespace

void frmFind::FindAirport() {
    const std::string text = SearchText();
    IdentSearch(*lstFind, 1, "No Airport found", [&](auto hit) {
        // The tables are walked from index 0 through the count, inclusive.
        for (int32_t i = 0; i <= AirportCount; ++i) {
            const AirportEntry& a = AirportTable[i];
            if (Key(a.Ident.view()) != text) continue;
            hit(a.Ident.view(), a.Ident.raw() + " " + Where(a.Lat, a.Lon), i);
            return; // the first airport only
        }
    });
}

void frmFind::FindVor() {
    const std::string text = SearchText();
    IdentSearch(*lstFind, 2, "No VOR found", [&](auto hit) {
        for (int32_t i = 0; i <= VorCount; ++i) {
            const VorEntry& v = VorTable[i];
            if (Key(v.Ident.view()) == text)
                hit(v.Ident.view(), rt::Trim(v.Ident.view()) + "  " + Where(v.Latitude, v.Longitude), i);
        }
    });
}

void frmFind::FindNdb() {
    const std::string text = SearchText();
    IdentSearch(*lstFind, 3, "No NDB found", [&](auto hit) {
        for (int32_t i = 0; i <= NdbCount; ++i) {
            const NdbEntry& n = NdbTable[i];
            if (Key(n.Ident.view()) == text)
                hit(n.Ident.view(), rt::Trim(n.Ident.view()) + "  " + Where(n.Latitude, n.Longitude), i);
        }
    });
}

void frmFind::FindIls() {
    const std::string text = SearchText();
    IdentSearch(*lstFind, 4, "No ILS found", [&](auto hit) {
        for (int32_t i = 0; i <= AirportCount; ++i) {
            const AirportEntry& a = AirportTable[i];
            // ILS entries live inside their airports, so a hit stores the airport's index and
            // shows the airport's position. This is why lstFind_Click centres kinds 1 and 4 the
            // same way.
            for (int32_t k = 0; k < a.IlsCount; ++k) {
                const IlsEntry& ils = a.IlsEntries[k];
                if (Key(ils.Ident.view()) == text)
                    hit(ils.Ident.view(), rt::Trim(ils.Ident.view()) + "  " + Where(a.Lat, a.Lon), i);
            }
        }
    });
}

void frmFind::FindIntersection() {
    const std::string text = SearchText();
    IdentSearch(*lstFind, 5, "No intersection found", [&](auto hit) {
        for (int32_t i = 0; i <= IntersectionCount; ++i) {
            const IntersectionEntry& x = IntersectionTable[i];
            if (Key(x.Ident.view()) == text)
                hit(x.Ident.view(), rt::Trim(x.Ident.view()) + "  " + Where(x.Latitude, x.Longitude), i);
        }
    });
}

void frmFind::FindGpsFix() {
    const std::string text = SearchText();
    IdentSearch(*lstFind, 6, "No GPS Fix found", [&](auto hit) {
        for (int32_t i = 0; i <= FixCount; ++i) {
            const FixRecord& f = FixTable[i];
            if (Key(f.Ident.view()) == text)
                hit(f.Ident.view(), rt::Trim(f.Ident.view()) + "  " + Where(f.Latitude, f.Longitude), i);
        }
    });
}

void frmFind::FindAirway(bool jet) {
    // Both airway tables use the same segment record, so one walk serves either kind.
    const auto& table = jet ? JetTable : VictorTable;
    const int32_t last = jet ? JetCount : VictorCount;
    const std::string text = SearchText();
    lstFind->Clear();
    bool found = false;
    std::string previous;
    for (int32_t i = 0; i <= last; ++i) {
        const AirwaySegmentRecord& s = table[i];
        const std::string name = Key(s.Airway.view());
        const size_t at = name.find(text);
        // An airway matches by the beginning of its upper-cased name, or just after a leading
        // "<<". A search for J5 matches J5, J52 and <<J5 but not AJ5. An empty search text is
        // found at position 0 of every name, so it lists every airway.
        const bool match = at == 0 || (at == 2 && s.Airway.view().substr(0, 2) == "<<");
        if (!match) continue;
        found = true;
        HighlightKind = jet ? 8 : 7;
        HighlightIdent = s.Airway.raw();
        // A run of consecutive segments of one airway gives a single line, carrying the index of
        // the run's first segment. The same airway appearing again after another one gets a line
        // of its own.
        if (s.Airway.raw() != previous) {
            const IntersectionEntry& first = IntersectionTable[s.FirstId];
            lstFind->AddItem(s.Airway.raw() + "  " + Where(first.Latitude, first.Longitude));
            lstFind->SetItemData(lstFind->NewIndex(), i);
        }
        previous = s.Airway.raw();
    }
    if (!found) AddMessageLine(*lstFind, jet ? "No jet airway found" : "No victor airway found");
}

void frmFind::FindVictorAirway() {
    FindAirway(false);
}

void frmFind::FindJetAirway() {
    FindAirway(true);
}

void frmFind::lstFind_Click() {
    const int row = lstFind->ListIndex();
    if (row < 0) return;
    const int32_t i = lstFind->ItemData(row);
    // A row carrying kNoRecord skips the centring, but the map is still redrawn, the window
    // dropped and the focus moved.
    const bool record = i != kNoRecord;
    auto centre = [](float lat, float lon) {
        MapCenterLat = lat;
        MapCenterLon = lon;
    };
    if (record) try {
            // HighlightKind still holds the kind of the last search. That is the kind of every row
            // in the list, since each search and each change of kind empties the list first.
            switch (HighlightKind) {
            case 1:
            case 4:
                centre(AirportTable[i].Lat, AirportTable[i].Lon);
                break;
            case 2:
                centre(VorTable[i].Latitude, VorTable[i].Longitude);
                break;
            case 3:
                centre(NdbTable[i].Latitude, NdbTable[i].Longitude);
                break;
            case 5:
                centre(IntersectionTable[i].Latitude, IntersectionTable[i].Longitude);
                break;
            case 6:
                centre(FixTable[i].Latitude, FixTable[i].Longitude);
                break;
            case 7:
            case 8: {
                // The highlight is set to the clicked row's airway, replacing the last hit of the
                // search.
                const AirwaySegmentRecord& s = (HighlightKind == 8 ? JetTable : VictorTable)[i];
                const IntersectionEntry& first = IntersectionTable[s.FirstId];
                centre(first.Latitude, first.Longitude);
                HighlightIdent = s.Airway.raw();
                break;
            }
            default:
                break;
            }
        } catch (const std::exception&) {
            // No position for a damaged record: the map stays where it is.
        }
    RedrawMap();
    UnloadFrmFind();
    FocusMapOrSkip();
}

void frmFind::cmdCancel_Click() {
    UnloadFrmFind();
    // Unlike a choice from the list, Cancel also clears the highlight left by the searches, so the
    // map shows none.
    HighlightKind = 0;
    HighlightIdent.clear();
    FocusMapOrSkip();
}

void frmFind::closeEvent(QCloseEvent* e) {
    // The close button does not close the widget by itself. The event is ignored and the window
    // dropped the same way as with Cancel, except that the highlight is kept.
    e->ignore();
    UnloadFrmFind();
}

frmFind* FindWindowIfLoaded() {
    return g_find;
}

void ShowFrmFind() {
    // UnloadFrmFind is passed as the window's unload action.
    LoadWindowOnce(g_find, "frmFind", [] { UnloadFrmFind(); });
    gui::ShowOnTop(g_find);
}

void UnloadFrmFind() {
    DropWindow(g_find, "frmFind");
}

} // namespace nvx
