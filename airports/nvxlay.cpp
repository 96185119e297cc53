/*
 * Builds the runway window: two picture boxes for the departure and destination airport diagrams,
 * a radio pair choosing which one the zoom keys act on, and a wide box for the approach profile of
 * the destination runway end picked in ComboRwy. RunwayWindow creates the single instance lazily,
 * registers its unload, centres it and runs Form_Load, which sets the drawing scales, draws both
 * diagrams and fills the runway list. Choosing a list entry fills the approach fields from the
 * runway table and redraws the profile. The diagram centres kept by DrawDiagram are reused later
 * by the printed page.
 */
#include "airports/nvxlay.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "airports/airport_diagram.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

namespace {

// The single runway window, or null before first use and after unloading.
NvxLay* g_layout = nullptr;

// Nothing in the plan names a destination runway, so the approach caption ends in " Rwy ".
const std::string kDestinationRunway;

// AirportCount is inclusive here: valid indexes run from 0 through AirportCount.
bool ValidAirport(int32_t index) {
    return index >= 0 && index <= nvx::AirportCount;
}

} // namespace

NvxLay::NvxLay() {
    setObjectName("NvxLay");
    setWindowTitle("Norvane - Runway Window");
    setFixedSize(7425 / 15, 7575 / 15);
    // A fixed-size dialog with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    DepFrame = gui::PlaceTwips(new QGroupBox(this), "DepFrame", 0, 0, 3708, 3852);
    DepLayout = gui::PlaceTwips(new gui::PictureBox(DepFrame), "DepLayout", 120, 240, 3500, 3500);
    DestFrame = gui::PlaceTwips(new QGroupBox(this), "DestFrame", 3705, 0, 3705, 3855);
    DestLay = gui::PlaceTwips(new gui::PictureBox(DestFrame), "DestLay", 100, 250, 3500, 3500);
    OptionZoomDep =
        gui::PlaceTwips(new QRadioButton("Zoom Departure", this), "OptionZoomDep", 1320, 3960, 1500, 195);
    OptionZoomDestination = gui::PlaceTwips(new QRadioButton("Zoom Destination", this),
                                            "OptionZoomDestination", 4560, 3960, 1500, 200);
    gui::WidenToCaption(*OptionZoomDestination);
    OptionZoomDep->setChecked(true);
    AppFrame = gui::PlaceTwips(new QGroupBox(this), "AppFrame", 0, 4250, 7425, 2895);
    AppBox = gui::PlaceTwips(new gui::PictureBox(AppFrame), "AppBox", 120, 250, 7200, 2500);
    ComboRwy = gui::PlaceTwips(new gui::ComboBox(this), "ComboRwy", 150, 7200, 1200, 315);
    ButtonPrint = gui::PlaceTwips(new QPushButton("&Print", this), "ButtonPrint", 3480, 7200, 1200, 345);
    ButtonHelp = gui::PlaceTwips(new QPushButton("&Help", this), "ButtonHelp", 4800, 7200, 1200, 345);
    ButtonExit = gui::PlaceTwips(new QPushButton("&Close", this), "ButtonExit", 6120, 7200, 1200, 345);

    ComboRwy->Click = [this] { ComboRwy_Click(); };
    connect(ButtonPrint, &QPushButton::clicked, this, [this] { ButtonPrint_Click(); });
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelp_Click(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExit_Click(); });

    // Key preview: the zoom keys work whichever control has the focus, which still gets them.
    auto* keys = new gui::KeyPreview(this);
    keys->KeyDown = [this](int code, int) {
        Form_KeyDown(code);
        return false;
    };
}

NvxLay::~NvxLay() {
    if (g_layout == this) g_layout = nullptr;
}

void NvxLay::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    for (gui::PictureBox* p : {DepLayout, DestLay, AppBox})
        p->Surface().SetBackColor(ColorMapBackground);
    DepZoom = nvx::kDiagramStartZoom;
    DestZoom = nvx::kDiagramStartZoom;
    for (gui::PictureBox* p : {DepLayout, DestLay}) {
        // Both diagrams use a 3500 x 3500 user scale, the same figure as their 3500-twip picture
        // size.
        p->Surface().SetScaleWidth(3500);
        p->Surface().SetScaleHeight(3500);
    }
    gui::ImageSurface& app = AppBox->Surface();
    // The profile box works in pixel mode with a 7000 x 2400 scale, which the profile drawing in
    // DrawApproach uses.
    app.SetScaleMode(gui::kScalePixels);
    app.SetScaleHeight(2400);
    app.SetScaleWidth(7000);
    DrawDepAirport();
    DrawDestAirport();

    // The list comes from the destination index even while no destination is set.
    if (!ValidAirport(nvx::DestinationAirportIndex)) return;
    const nvx::AirportEntry& a = nvx::AirportTable[nvx::DestinationAirportIndex];
    // Each runway adds two entries, primary end first and then secondary end, so entry i belongs
    // to runway i / 2; ComboRwy_Click depends on this order.
    for (int32_t r = 0; r < a.RunwayCount; ++r) {
        ComboRwy->AddItem("Rwy " + rt::Trim(a.Runways[r].PrimaryEnd.view()));
        ComboRwy->AddItem("Rwy " + rt::Trim(a.Runways[r].SecondaryEnd.view()));
    }
    // An airport without runways leaves the list empty: no runway choice can run.
    if (ComboRwy->ListCount() == 0) return;
    const bool firstIsPlanned = rt::Trim(ComboRwy->List(0)) == "Rwy " + rt::Trim(kDestinationRunway);
    // Entries come in pairs, so a non-empty list holds at least two and index 1 (the first
    // runway's secondary end) always exists.
    ComboRwy->SetListIndex(firstIsPlanned ? 0 : 1);
}

void NvxLay::Form_KeyDown(int KeyCode) {
    const bool in = KeyCode == 107 || KeyCode == 187 || KeyCode == 34;
    const bool out = KeyCode == 109 || KeyCode == 189 || KeyCode == 33;
    if (!in && !out) return;
    const bool dep = OptionZoomDep->isChecked();
    // A reference to the zoom of the picture chosen by the radio pair, so one branch serves both
    // diagrams.
    int32_t& zoom = dep ? DepZoom : DestZoom;
    // Zoom stops at its bounds: zooming in works only below 224001 and zooming out only above
    // 14000; a key at a bound returns without a redraw.
    if (in && zoom < 224001)
        zoom += nvx::kDiagramZoomStep;
    else if (out && zoom > 14000)
        zoom -= nvx::kDiagramZoomStep;
    else
        return;
    if (dep)
        DrawDepAirport();
    else
        DrawDestAirport();
}

void NvxLay::ComboRwy_Click() {
    // Without a destination the table index is not used, even when the list was filled.
    if (!nvx::DestinationSet) return;
    const int i = ComboRwy->ListIndex();
    if (i < 0) return;
    const nvx::AirportEntry& a = nvx::AirportTable[nvx::DestinationAirportIndex];
    const bool primary = i % 2 == 0;
    // Even entries are primary ends and odd ones secondary: entry 3 gives runway (3 - 1) / 2 = 1,
    // secondary end.
    ApproachRunwayIndex = primary ? i / 2 : (i - 1) / 2;
    const nvx::RunwayEntry& r = a.Runways[ApproachRunwayIndex];
    if (primary) {
        FinalCourse = r.Heading;
        ApproachRunwayDesignator = r.PrimaryEnd.raw();
    } else {
        // The secondary end takes the reciprocal course: heading 270 gives 450, wrapped to 90;
        // heading 180 gives exactly 360, which stays as it is.
        FinalCourse = r.Heading + 180.0f;
        if (FinalCourse > 360) FinalCourse -= 360;
        ApproachRunwayDesignator = r.SecondaryEnd.raw();
    }
    ApproachRunwayLat = r.Lat;
    ApproachRunwayLon = r.Lon;
    RunwayElevation = r.ElevationFt;
    RunwayLength = r.LengthFt;
    // The ILS is looked up through the chosen end's own ILS field; the NDB and markers are
    // searched along the final course from the runway position.
    ApproachIls = nvx::FindRunwayIls(nvx::DestinationAirportIndex, primary ? r.PrimaryIls.raw() : r.SecondaryIls.raw());
    ApproachNdb = nvx::FindApproachNdb(FinalCourse, ApproachRunwayLat, ApproachRunwayLon);
    ApproachMarkers = nvx::FindApproachMarkers(FinalCourse, ApproachRunwayLat, ApproachRunwayLon);
    // Each end measures its own NDB; an earlier choice's distance must not decide the locators.
    NdbDistance = 0;
    AppFrame->setTitle(rt::ToUnicode(rt::Trim(a.Name.view()) + " Rwy " + ApproachRunwayDesignator));
    DrawApproach();
}

void NvxLay::DrawDepAirport() {
    DrawDiagram(/*departure=*/true);
}

void NvxLay::DrawDestAirport() {
    DrawDiagram(/*departure=*/false);
}

void NvxLay::DrawDiagram(bool departure) {
    gui::ImageSurface& pic = (departure ? DepLayout : DestLay)->Surface();
    // Cleared first, so the diagram of an unset airport stays blank.
    pic.Cls();
    if (!(departure ? nvx::DepartureSet : nvx::DestinationSet)) return;
    const int32_t index = departure ? nvx::DepartureAirportIndex : nvx::DestinationAirportIndex;
    const nvx::AirportEntry& a = nvx::AirportTable[index];
    const QString name = rt::ToUnicode(rt::Trim(a.Name.view()));
    if (departure) {
        DepFrame->setTitle(name);
    } else {
        DestFrame->setTitle(name);
        // Drawing the destination resets the approach caption to its name; ComboRwy_Click later
        // writes the chosen designator into it.
        AppFrame->setTitle(name + " Rwy " + rt::ToUnicode(kDestinationRunway));
    }
    // The runway box centre is kept per side, and ButtonPrint_Click centres the printed diagrams
    // on it.
    const nvx::DiagramCentre c = nvx::RunwayBoxCentre(index);
    (departure ? DepCenterLat : DestCenterLat) = c.Lat;
    (departure ? DepCenterLon : DestCenterLon) = c.Lon;

    nvx::ScreenDiagram d;
    d.Picture = &pic;
    d.PixelScale = &DepLayout->Surface(); // both pictures share the departure picture's scale
    d.CentreLat = c.Lat;
    d.CentreLon = c.Lon;
    d.Zoom = departure ? DepZoom : DestZoom;
    // Aprons go first, then taxiways, and runways last so they lie on top; the first two are
    // skipped when their tables are empty.
    if (nvx::ApronCount > 0) nvx::DrawDiagramAprons(d);
    if (nvx::TaxiCount > 0) nvx::DrawDiagramTaxiways(d);
    nvx::DrawDiagramRunways(d, index, ColorRunway, /*setFillStyle=*/true);
}

void NvxLay::ButtonHelp_Click() {
    gui::System().ShowHelp(rt::AppPath() + "/nvx.hlp");
}

void NvxLay::ButtonExit_Click() {
    UnloadNvxLay();
    nvx::FocusMapOrSkip();
}

void NvxLay::closeEvent(QCloseEvent* e) {
    // The close request goes through ButtonExit_Click, so the window is dropped the same way and
    // the map regains focus.
    e->ignore();
    ButtonExit_Click();
}

NvxLay& RunwayWindow() {
    if (!g_layout) {
        g_layout = new NvxLay();
        // The unload callback is registered and the window centred before Form_Load fills and
        // draws it.
        WindowLoaded("NvxLay", [] { UnloadNvxLay(); });
        gui::CentreOnScreen(g_layout);
        g_layout->Form_Load();
    }
    return *g_layout;
}

NvxLay* RunwayWindowIfLoaded() {
    return g_layout;
}

void ShowNvxLay() {
    gui::ShowOnTop(&RunwayWindow());
}

void UnloadNvxLay() {
    DropWindow(g_layout, "NvxLay");
}
