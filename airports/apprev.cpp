/*
 * Builds the airport information window, with twip positions divided by 15 into pixels, and hands
 * its region, country, state and city boxes to an AirportCascade. It shows the chosen airport:
 * name and reference-point labels, frequency, parking and runway grids, and a diagram drawn by the
 * airport diagram routines. A click in the airport list reads the airport's table index from the
 * item data and refills every part, while the zoom keys redraw only the diagram. One window is
 * kept in g_info, and both the Close button and the window frame close it through UnloadAPPrev.
 */
#include "airports/apprev.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "airports/airport_diagram.h"
#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "platform/gui/fonts.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

namespace {

// The loaded window, or null; the destructor clears it when it points to this window.
APPrev* g_info = nullptr;

// A label that sizes itself to its text.
QLabel* AutoLabel(QWidget* parent, const char* name, int left, int top) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Only moved here: the text is set, and the size fitted with adjustSize, when an airport is
    // shown.
    l->move(left / 15, top / 15);
    return l;
}

struct Column {
    const char* header;
    int widthTwips;
};

// Row 0 is the grid's fixed header row.
template <size_t N> void SetUpGrid(gui::Grid* g, const Column (&cols)[N]) {
    // The column count comes from the array, so each header table sets its own column count and
    // widths.
    g->SetCols(static_cast<int>(N));
    // The header row has to exist before its text is written.
    if (g->Rows() < 1) g->SetRows(1);
    for (size_t c = 0; c < N; ++c) {
        g->setColumnWidth(static_cast<int>(c), cols[c].widthTwips / 15);
        g->SetTextMatrix(0, static_cast<int>(c), cols[c].header);
    }
}

constexpr int kFrequencyNameTwips = 2100;

gui::Grid* MakeGrid(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return gui::PlaceTwips(new gui::Grid(parent), name, left, top, width, height);
}

// Blanks every data row, then gives the grid its new row count (at least 8).
void ResetRows(gui::Grid* g, int rows) {
    // Old rows are blanked before the count changes, so rows kept from an earlier airport show no
    // stale text.
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            g->SetTextMatrix(r, c, "");
    // Example: three frequencies ask for 4 rows and get 8.
    g->SetRows(rows < 8 ? 8 : rows);
}

} // namespace

APPrev::APPrev() {
    setObjectName("APPrev");
    setWindowTitle("Norvane - Airport Information");
    // 10830 by 7185 twips is 722 by 479 pixels; the size is fixed.
    setFixedSize(10830 / 15, 7185 / 15);

    cmdSearch = gui::PlaceTwips(new QPushButton("Search by ICAO", this), "cmdSearch", 120, 420, 1335, 300);
    txtICAO = gui::PlaceTwips(new QLineEdit(this), "txtICAO", 1600, 420, 900, 300);
    lblRegion = gui::PlaceTwips(new QLabel("Global Region:", this), "lblRegion", 120, 850, 2400, 240);
    cmbRegion = nvx::CascadeBox(this, "cmbRegion", 120, 1100, 2400);
    lblCountry = gui::PlaceTwips(new QLabel("Country:", this), "lblCountry", 120, 1450, 2400, 240);
    cmbCountry = nvx::CascadeBox(this, "cmbCountry", 120, 1700, 2400);
    lblState = gui::PlaceTwips(new QLabel("State/Province:", this), "lblState", 120, 2050, 2400, 240);
    cmbState = nvx::CascadeBox(this, "cmbState", 120, 2300, 2400);
    lblCity = gui::PlaceTwips(new QLabel("City:", this), "lblCity", 120, 2650, 2400, 240);
    cmbCity = nvx::CascadeBox(this, "cmbCity", 120, 2900, 2400);
    lstAirport = gui::PlaceTwips(new gui::ListBox(this), "lstAirport", 120, 3400, 2400, 1035);
    lstAirport->SetSorted(true);

    picLayout = gui::PlaceTwips(new gui::PictureBox(this), "picLayout", 2700, 420, 4000, 4000);
    // Focusable so the diagram can take the focus after list clicks.
    picLayout->setFocusPolicy(Qt::StrongFocus);
    lblTrueNorth = new QLabel("True North", picLayout);
    lblTrueNorth->setObjectName("lblTrueNorth");
    lblTrueNorth->adjustSize();
    // Centred on the top edge of the picture once the label has its natural size.
    lblTrueNorth->move((picLayout->width() - lblTrueNorth->width()) / 2, 0);

    lblAPName = AutoLabel(this, "lblAPName", 120, 4500);
    lblAPName->setFont(gui::FaceFont("MS Sans Serif", 8.25f, /*bold=*/true));
    lblARP = AutoLabel(this, "lblARP", 120, 4800);

    grdRunways = MakeGrid(this, "grdRunways", 120, 5100, 7320, 1950);
    grdFrequency = MakeGrid(this, "grdFrequency", 6840, 420, 3855, 1935);
    grdParking = MakeGrid(this, "grdParking", 6840, 2475, 3855, 1935);

    SSFrame1 = gui::PlaceTwips(new QGroupBox("Print Options", this), "SSFrame1", 8160, 5280, 2535, 1215);
    chckAPInfo = gui::PlaceTwips(new gui::CheckBox(SSFrame1), "chckAPInfo", 360, 360, 2000, 255);
    chckAPInfo->setText("Airport Information");
    // Airport information is checked at start; parking position is not.
    chckAPInfo->SetValue(1);
    chckParkPos = gui::PlaceTwips(new gui::CheckBox(SSFrame1), "chckParkPos", 360, 720, 2000, 255);
    chckParkPos->setText("Parking Position");
    cmdPrint = gui::PlaceTwips(new QPushButton("&Print", this), "cmdPrint", 8160, 6720, 1200, 345);
    cmdClose = gui::PlaceTwips(new QPushButton("&Close", this), "cmdClose", 9480, 6720, 1200, 345);

    cascade_ = std::make_unique<nvx::AirportCascade>(nvx::AirportCascade::ControlsOf(*this));
    // With false, the cascade's region fill neither enables the region box nor writes a region
    // count into it.
    cascade_->fillWritesRegionMessage = false;
    // After each city click the focus moves to the diagram.
    cascade_->AfterCityClick = [this] { picLayout->setFocus(); };

    cascade_->Connect(txtICAO, cmdSearch);
    lstAirport->Click = [this] { lstAirport_Click(); };
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    // The window sees every key before its controls; Enter belongs to the search alone.
    auto* keys = new gui::KeyPreview(this);
    // Form_KeyDown runs for every key; returning true for code 13 keeps Enter from reaching the
    // focused control, while other keys go on.
    keys->KeyDown = [this](int code, int) {
        Form_KeyDown(code);
        return code == 13;
    };
}

APPrev::~APPrev() {
    if (g_info == this) g_info = nullptr;
}

void APPrev::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    gui::System().SetBusyCursor(true);
    // Each load starts at the initial zoom.
    DiagramZoom = nvx::kDiagramStartZoom;
    gui::ImageSurface& pic = picLayout->Surface();
    // 3500 user units each way, so the diagram's default offsets of 1750 fall on the picture's
    // centre.
    pic.SetScaleWidth(3500);
    pic.SetScaleHeight(3500);
    pic.SetBackColor(ColorMapBackground);
    gui::SetLabelColors(*lblTrueNorth, static_cast<gui::Color>(ColorMapBackground), /*filled=*/false);
    SetUpGrid(grdRunways, {{"ID", 800},
                           {"Hdg", 650},
                           {"Length", 750},
                           {"Width", 750},
                           {"Surface", 750},
                           {"ILS", 1250},
                           {"GSlope", 650},
                           {"NDB", 1200}});
    SetUpGrid(grdFrequency, {{"Type", 700}, {"Freq", 700}, {"Name", kFrequencyNameTwips}});
    // The design's type column was drawn for a narrower face: it takes the widest type name.
    for (int t = 0; t <= 12; ++t)
        grdFrequency->setColumnWidth(0, std::max(grdFrequency->columnWidth(0),
                                                 grdFrequency->ColWidthFor(nvx::ComTypeNames[t])));
    // A parking name with its number ("NW Parking 999") needs more than the design's 1000 with this
    // style's cell margins; the type column, far wider than its longest type, gives the room.
    SetUpGrid(grdParking, {{"Name", 1300}, {"Type", 2200}});
    // The cascade restores the remembered region, country, state and city once the window is set
    // up.
    cascade_->Open();
    gui::System().SetBusyCursor(false);
}

void APPrev::Form_KeyDown(int KeyCode) {
    // Code 13 runs the identifier search; the other two groups of codes step the zoom in and out.
    if (KeyCode == 13) cascade_->Search();
    if (KeyCode == 107 || KeyCode == 187 || KeyCode == 34) {
        // Zooming in works while the zoom is below 224001: from 56000 in steps of 14000 it reaches
        // at most 238000.
        if (DiagramZoom < 224001) {
            DiagramZoom += nvx::kDiagramZoomStep;
            rt::SkipOnError([this] { DrawAirport(); });
        }
    }
    if (KeyCode == 109 || KeyCode == 189 || KeyCode == 33) {
        // Zooming out stops at 14000: 28000 goes to 14000, and 14000 stays.
        if (DiagramZoom > 14000) {
            DiagramZoom -= nvx::kDiagramZoomStep;
            rt::SkipOnError([this] { DrawAirport(); });
        }
    }
}

void APPrev::lstAirport_Click() {
    // A failure while showing the airport is skipped; the diagram takes the focus either way.
    rt::SkipOnError([this] { ShowAirport(); });
    picLayout->setFocus();
}

void APPrev::ShowAirport() {
    gui::System().SetBusyCursor(true);
    // Restores the normal pointer on every return, including when no airport is chosen.
    struct NormalPointer {
        ~NormalPointer() { gui::System().SetBusyCursor(false); }
    } normal;
    const int chosen = lstAirport->ListIndex();
    if (chosen < 0) return;
    // The item data holds the AirportTable index stored by the cascade, since the sorted list
    // positions do not follow table order.
    ShownAirportIndex = lstAirport->ItemData(chosen);
    const nvx::AirportEntry& a = nvx::AirportTable[ShownAirportIndex];
    lblAPName->setText(rt::ToUnicode(rt::Trim(a.Ident.view()) + "   " + rt::Trim(a.Name.view())));
    lblAPName->adjustSize();
    lblARP->setText(rt::ToUnicode(nvx::FormatLatitude(a.Lat) + " - " + nvx::FormatLongitude(a.Lon) +
                                  "    Elevation:" + std::to_string(a.ElevationFt) + "       Var:" +
                                  nvx::FormatMagVar(a.MagVar)));
    lblARP->adjustSize();
    // Labels first, then the grids and the diagram; DrawAirport also recomputes the diagram centre
    // for this airport.
    FillFrequencyGrid();
    FillParkingGrid();
    DrawAirport();
    FillRunwayGrid();
}

void APPrev::FillFrequencyGrid() {
    const nvx::AirportEntry& a = nvx::AirportTable[ShownAirportIndex];
    // A negative count is treated as no frequencies.
    const int n = a.FrequencyCount > 0 ? a.FrequencyCount : 0;
    ResetRows(grdFrequency, n + 1);
    for (int i = 0; i < n; ++i) {
        const nvx::ComEntry& f = a.Frequencies[i];
        grdFrequency->SetTextMatrix(i + 1, 0, NameOrEmpty(nvx::ComTypeNames, f.Type));
        // Three digits before and after the point: 118.1 shows as 118.100.
        grdFrequency->SetTextMatrix(i + 1, 1, rt::Format(f.MHz, "000.000"));
        grdFrequency->SetTextMatrix(i + 1, 2, rt::Trim(f.Name.view()));
    }
    // A frequency name (30 free characters) can need more than the design's column: the column
    // then widens to the longest name and the grid scrolls sideways; it never gets narrower.
    grdFrequency->resizeColumnToContents(2);
    // One extra pixel for the grid line when grid lines show; the width never drops below the
    // design's 2100 twips, 140 pixels.
    const int need = grdFrequency->columnWidth(2) + (grdFrequency->showGrid() ? 1 : 0);
    grdFrequency->setColumnWidth(2, std::max(kFrequencyNameTwips / 15, need));
}

void APPrev::FillParkingGrid() {
    const nvx::AirportEntry& a = nvx::AirportTable[ShownAirportIndex];
    const int m = a.ParkingCount > 0 ? a.ParkingCount : 0;
    // One row for the header and one spare row beyond the spots; ResetRows then raises the count
    // to at least 8.
    ResetRows(grdParking, m + 2);
    for (int i = 0; i < m; ++i) {
        const nvx::ParkingEntry& p = a.ParkingSpots[i];
        // The name text, a space and the spot's number.
        grdParking->SetTextMatrix(i + 1, 0, NameOrEmpty(nvx::ParkingNames, p.NameCode) + " " + std::to_string(p.Number));
        grdParking->SetTextMatrix(i + 1, 1, NameOrEmpty(nvx::ParkingTypeNames, p.Type));
    }
}

void APPrev::DrawAirport() {
    gui::ImageSurface& pic = picLayout->Surface();
    rt::SkipOnError([&] {
        // The centre is recomputed from the runways on each draw; if that fails, the previous
        // centre is kept.
        const nvx::DiagramCentre c = nvx::RunwayBoxCentre(ShownAirportIndex);
        DiagramCenterLat = c.Lat;
        DiagramCenterLon = c.Lon;
    });
    rt::SkipOnError([&] { pic.Cls(); });
    nvx::ScreenDiagram d;
    d.Picture = &pic;
    // The picture converts its own polygon vertices to pixels.
    d.PixelScale = &pic;
    d.CentreLat = DiagramCenterLat;
    d.CentreLon = DiagramCenterLon;
    d.Zoom = DiagramZoom;
    // Drawn in this order, so aprons cover taxiways, and runways and parking lie on top.
    if (nvx::TaxiCount > 0) rt::SkipOnError([&] { nvx::DrawDiagramTaxiways(d); });
    if (nvx::ApronCount > 0) rt::SkipOnError([&] { nvx::DrawDiagramAprons(d); });
    // Runways are outlined in the taxiway colour, and Nav's fill style is left unchanged.
    rt::SkipOnError(
        [&] { nvx::DrawDiagramRunways(d, ShownAirportIndex, ColorTaxiway, /*setFillStyle=*/false); });
    rt::SkipOnError([&] { nvx::DrawDiagramParking(d, ShownAirportIndex); });
}

void APPrev::cmdClose_Click() {
    // The window is unloaded before the focus goes back to the map.
    UnloadAPPrev();
    nvx::FocusMapOrSkip();
}

void APPrev::closeEvent(QCloseEvent* e) {
    // The frame's close is refused and handled like the Close button, so the window is unloaded
    // through UnloadAPPrev.
    e->ignore();
    cmdClose_Click();
}

APPrev& AirportInformation() {
    // Loads the window only when none is loaded, then returns it.
    LoadWindowOnce(g_info, "APPrev", [] { UnloadAPPrev(); });
    return *g_info;
}

APPrev* AirportInformationIfLoaded() {
    // Null when the window is not loaded; this call never loads it.
    return g_info;
}

void ShowAPPrev() {
    // Loads the window on demand and brings it to the top.
    gui::ShowOnTop(&AirportInformation());
}

void UnloadAPPrev() {
    // Unloads the window held in g_info.
    DropWindow(g_info, "APPrev");
}
