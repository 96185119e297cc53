// Controls of the map window besides the map, the layer column and the status panels: the command
// bar, the flight plan panel, the vertical profile, the overlays on the map and the timers.
// Positions are the design's twips at 15 twips per pixel.
#include "mapwindow/map_controls.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/settings.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/map_measure.h"
#include "mapwindow/nvxmap.h"
#include "mapwindow/plan_icons.h"
#include "platform/rt/text.h"
#include "simlink/live_link.h"

namespace {

// This tool button reports each release with its mouse position. The button code is 2 for the
// right button and 1 for any other, and the shift value is always 0.
class ArrowButton : public QToolButton {
  public:
    using QToolButton::QToolButton;
    std::function<void(int, int, float, float)> Released;

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The base handler runs first, so the clicked signal of this release, and with it ClickUp
        // or ClickDown, fires before Released.
        QToolButton::mouseReleaseEvent(e);
        // The x and y passed on are the event position in the button's own coordinates, converted
        // to float.
        if (Released) Released(e->button() == Qt::RightButton ? 2 : 1, 0, float(e->position().x()),
                               float(e->position().y()));
    }
};

} // namespace

// The two arrow buttons are stacked without margins or spacing. Both forward their releases to the
// one MouseUp callback, and each click moves the value by Increment in its own direction.
UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* up = new ArrowButton(this);
    auto* down = new ArrowButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (ArrowButton* b : {up, down}) {
        // The arrows take no focus, so clicking them leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->Released = [this](int button, int shift, float x, float y) {
            if (MouseUp) MouseUp(button, shift, x, y);
        };
        column->addWidget(b);
    }
    up_ = up;
    down_ = down;
    connect(up_, &QToolButton::clicked, this, [this] { ClickUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { ClickDown(); });
}

// Every change is clamped to Min..Max before the buddy label shows it. For example, the flight
// level at 500 with Increment 10 asks for 510 and stays at 500.
void UpDown::SetValue(int32_t value) {
    value_ = std::clamp(value, Min, Max);
    if (Buddy) Buddy->setText(QString::number(value_));
}

void UpDown::ClickUp() {
    // The click callback runs even when clamping left the value unchanged.
    SetValue(value_ + Increment);
    if (UpClick) UpClick();
}

void UpDown::ClickDown() {
    SetValue(value_ - Increment);
    if (DownClick) DownClick();
}

// Most controls are placed in twips through PlaceTwips. The command bar and the layer column
// buttons are arranged by layouts instead.
void NvxMap::CreateControls() {
    // This helper places a caption at the given twips with the fixed height of 255 twips, which is
    // 17 pixels, and hides it when visible is false.
    auto label = [](QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                    bool visible = true) {
        auto* l = gui::PlaceTwips(new QLabel(rt::ToUnicode(caption), parent), name, left, top, width, 255);
        l->setVisible(visible);
        return l;
    };

    // Command bar.
    auto* bar = new QHBoxLayout(pnlButton);
    bar->setContentsMargins(2, 1, 2, 1);
    bar->setSpacing(1);
    // Each bar button calls its member function through the pointer passed in. The minimum width
    // taken from its caption keeps the layout from cutting the text short.
    auto command = [&](const char* name, const char* caption, const char* tip, void (NvxMap::*click)()) {
        auto* b = new QPushButton(rt::ToUnicode(caption), pnlButton);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(rt::ToUnicode(tip));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        b->setMinimumWidth(gui::CaptionWidth(*b));
        bar->addWidget(b);
        return b;
    };
    // Buttons without a caption show a picture in the design; a short word stands in for it.
    cmdAPPreview = command("cmdAPPreview", "Info", "Airport Information", &NvxMap::cmdAPPreview_Click);
    cmdSelectAP = command("cmdSelectAP", "Go", "Go to Airport", &NvxMap::cmdSelectAP_Click);
    cmdAircraft = command("cmdAircraft", "Acft", "Select Aircraft", &NvxMap::cmdAircraft_Click);
    cmdProcedure = command("cmdProcedure", "Proc", "Define Procedure", &NvxMap::cmdProcedure_Click);
    cmdFuel = command("cmdFuel", "Fuel", "Show Fuel ", &NvxMap::cmdFuel_Click);
    cmdSIDSTAR = command("cmdSIDSTAR", "S/S", "Show Departure and Arrival Route", &NvxMap::cmdSIDSTAR_Click);
    cmdLayout = command("cmdLayout", "Chart", "Airport Approach Chart", &NvxMap::cmdLayout_Click);
    cmdParking = command("cmdParking", "Park", "Select Parking", &NvxMap::cmdParking_Click);
    cmdLogBook = command("cmdLogBook", "L", "Activate Logbook", &NvxMap::cmdLogBook_Click);
    cmdTracing = command("cmdTracing", "T", "Show Track", &NvxMap::cmdTracing_Click);
    cmdShowFP = command("cmdShowFP", "Plan", "Show Flight Plan ", &NvxMap::cmdShowFP_Click);
    cmdAirportList = command("cmdAirportList", "Select Airport", "Select Departure and Destination",
                             &NvxMap::cmdAirportList_Click);
    cmdCreateFP = command("cmdCreateFP", "Navaid Plan", "Create Flight Plan from Navaid to Navaid",
                          &NvxMap::cmdCreateFP_Click);
    cmdLoAlt = command("cmdLoAlt", "Low Alt Plan", "Create Flight Plan for Low Altitude Airways",
                       &NvxMap::cmdLoAlt_Click);
    cmdHiAlt = command("cmdHiAlt", "High Alt Plan", "Create Flight Plan for High Altitude Airways",
                       &NvxMap::cmdHiAlt_Click);
    // The measure radio button joins the same bar after the commands. The trailing stretch keeps
    // every item packed to the left.
    rbnMeasure->setParent(pnlButton);
    rbnMeasure->setFocusPolicy(Qt::NoFocus);
    rbnMeasure->setMinimumWidth(gui::CaptionWidth(*rbnMeasure));
    bar->addWidget(rbnMeasure);
    bar->addStretch(1);

    // Layer column additions.
    btnReducedWindow = new gui::ToggleButton(pnlToggleButtons);
    btnReducedWindow->setObjectName("btnReducedWindow");
    btnReducedWindow->setToolTip("toggle reduced window");
    btnReducedWindow->setText("RED");
    btnReducedWindow->setFocusPolicy(Qt::NoFocus);
    btnReducedWindow->Click = [this] { btnReducedWindow_Click(); };
    cmdApproach = new QPushButton("App", pnlToggleButtons);
    cmdApproach->setObjectName("cmdApproach");
    cmdApproach->setToolTip("show approach route");
    cmdApproach->setFocusPolicy(Qt::NoFocus);
    cmdApproach->setEnabled(false);
    connect(cmdApproach, &QPushButton::clicked, this, [this] { cmdApproach_Click(); });

    // Flight plan panel.
    pnlFlightplan = new QFrame(Map);
    pnlFlightplan->setObjectName("pnlFlightplan");
    static_cast<QFrame*>(pnlFlightplan)->setFrameShape(QFrame::Panel);
    pnlFlightplan->setAutoFillBackground(true);
    // The panel measures 9440 by 2183 twips, about 629 by 145 pixels, in the map's top left
    // corner, and stays hidden until MenuShowPlan_Click shows it.
    pnlFlightplan->setGeometry(gui::TwipsRect(0, 0, 9440, 2183));
    pnlFlightplan->hide();
    // The table ends above the panel's bottom line, where the plan totals stand below it.
    WPTable = gui::PlaceTwips(new gui::Grid(pnlFlightplan), "WPTable", 2700, 50, 6690, 1900);
    // The plan table's own header row stays above the rows; a chosen row shows the colours the
    // plan gives it, not the toolkit's highlight.
    WPTable->SetFixedRows(1);
    WPTable->SetHighLight(false);
    // Mouse presses on the plan table reach the WPTable_MouseDown hook only when that hook is
    // installed.
    WPTable->MouseDown = [](int button, int shift, int row) {
        if (nvx::Hooks().WPTable_MouseDown) nvx::Hooks().WPTable_MouseDown(button, shift, row);
    };
    lblManWP = label(pnlFlightplan, "lblManWP", "Waypoints:", 50, 50, 1100);
    txtManWP = gui::PlaceTwips(new QLineEdit(pnlFlightplan), "txtManWP", 1150, 50, 1450, 285);
    // Input is limited to 15 characters, and every change of text runs the txtManWP_Change hook.
    txtManWP->setMaxLength(15);
    connect(txtManWP, &QLineEdit::textChanged, this, [] { nvx::RunHook(nvx::Hooks().txtManWP_Change); });
    lstWP = gui::PlaceTwips(new gui::ListBox(pnlFlightplan), "lstWP", 50, 380, 2550, 800);
    lstWP->Click = [] { nvx::RunHook(nvx::Hooks().lstWP_Click); };
    lstWP->DblClick = [] { nvx::RunHook(nvx::Hooks().lstWP_DblClick); };
    Label2 = label(pnlFlightplan, "Label2", "Departure:", 50, 1220, 1000);
    lstDep = gui::PlaceTwips(new gui::ListBox(pnlFlightplan), "lstDep", 1050, 1220, 1550, 500);
    lstDep->Click = [] { nvx::RunHook(nvx::Hooks().lstDep_Click); };
    Label4 = label(pnlFlightplan, "Label4", "SID:", 50, 1760, 450);
    lblSid = label(pnlFlightplan, "lblSid", "", 500, 1760, 800);
    Label1 = label(pnlFlightplan, "Label1", "STAR:", 1350, 1760, 550);
    lblSTAR = label(pnlFlightplan, "lblSTAR", "", 1900, 1760, 750);
    FLLabel = label(pnlFlightplan, "FLLabel", "FL:", 50, 1950, 350);
    FLBox = label(pnlFlightplan, "FLBox", "000", 400, 1950, 450);
    updnFL = gui::PlaceTwips(new UpDown(pnlFlightplan), "updnFL", 850, 1930, 255, 255);
    // The flight level runs from 40 to 500 in steps of 10 and starts at 40.
    updnFL->Min = 40;
    updnFL->Max = 500;
    updnFL->Increment = 10;
    updnFL->SetValue(40);
    updnFL->UpClick = [this] { updnFL_UpClick(); };
    updnFL->DownClick = [this] { updnFL_DownClick(); };
    CrSpeedLabel = label(pnlFlightplan, "CrSpeedLabel", "Speed:", 1150, 1950, 600);
    CrSpeedBox = label(pnlFlightplan, "CrSpeedBox", "000", 1750, 1950, 450);
    TotDistanceLabel = label(pnlFlightplan, "TotDistanceLabel", "Dist: ", 2200, 1950, 450);
    // The distance and time boxes already exist before this call. They are only moved into the
    // panel and given their design position and starting text.
    TotDistanceBox->setParent(pnlFlightplan);
    TotDistanceBox->setText("0000");
    TotDistanceBox->setGeometry(gui::TwipsRect(2650, 1950, 500, 255));
    TotTimeLabel = label(pnlFlightplan, "TotTimeLabel", "ETE: ", 3200, 1950, 450);
    TotTimeBox->setParent(pnlFlightplan);
    TotTimeBox->setText("00:00");
    TotTimeBox->setGeometry(gui::TwipsRect(3650, 1950, 600, 255));
    lblTKTime = label(pnlFlightplan, "lblTKTime", "Takeoff Time:", 4300, 1950, 2200, false);
    lblArrivalTime = label(pnlFlightplan, "lblArrivalTime", "Arrival Time:", 6550, 1950, 2200, false);
    // The two bottom rows draw their text from the top of their labels, as the design's labels do:
    // centred, each line would stand two pixels lower and the last row on the panel's bottom
    // edge (2183), which cuts that row's labels short of their 255 twips.
    for (QLabel* l : {Label4, lblSid, Label1, lblSTAR, FLLabel, FLBox, CrSpeedLabel, CrSpeedBox, TotDistanceLabel,
                      TotDistanceBox, TotTimeLabel, TotTimeBox, lblTKTime, lblArrivalTime}) {
        l->setAlignment((l->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        // Each label is cut at the panel's bottom. 2183/15 gives 145 pixels, so the row at 1950
        // twips (y 130) keeps min(17, 145 - 130) = 15 pixels.
        l->resize(l->width(), std::min(l->height(), 2183 / 15 - l->y()));
    }
    lblRoute = label(pnlFlightplan, "lblRoute", "", 50, 2200, 9340, false);
    lblCourseRadial = label(pnlFlightplan, "lblCourseRadial", "CourseRadial", 50, 1500, 2500, false);

    // Vertical profile with the replay labels.
    pctVert = gui::PlaceTwips(new gui::PictureBox(Map), "pctVert", 0, 0, 9000, 1800);
    pctVert->hide();
    updnMaxVert = gui::PlaceTwips(new UpDown(pctVert), "updnMaxVert", 8700, 50, 255, 400);
    lblMaxVert = label(pctVert, "lblMaxVert", "10000", 8050, 120, 650);
    // With lblMaxVert as the buddy, each SetValue writes the new profile top into that label.
    updnMaxVert->Buddy = lblMaxVert;
    // A top of 0 would divide the profile by zero: the lowest top is one step.
    updnMaxVert->Min = 1000;
    updnMaxVert->Max = 70000;
    updnMaxVert->Increment = 1000;
    // The profile top starts at 10000, stays within 1000..70000 and moves by 1000 per click. Its
    // releases go to updnMaxVert_MouseUp.
    updnMaxVert->SetValue(10000);
    updnMaxVert->MouseUp = [this](int b, int sh, float x, float y) { updnMaxVert_MouseUp(b, sh, x, y); };
    shpPlane = gui::PlaceTwips(new QFrame(pctVert), "shpPlane", 0, 0, 120, 120);
    shpPlane->setFrameShape(QFrame::Box);
    const std::pair<QLabel**, std::pair<const char*, const char*>> rec[] = {
        {&lblRecAlt, {"lblRecAlt", "Alt: 00000"}},       {&lblRecAGL, {"lblRecAGL", "AGL: 00000"}},
        {&lblRecSpeed, {"lblRecSpeed", "TAS: 000"}},     {&lblRecPitch, {"lblRecPitch", "Pitch: -10"}},
        {&lblRecBank, {"lblRecBank", "Bank: -10"}},      {&lblRecCourse, {"lblRecCourse", "Course: 000"}},
        {&lblRecTime, {"lblRecTime", "UTC: 06:35:00"}}, {&lblRecLat, {"lblRecLat", ""}},
        {&lblRecLon, {"lblRecLon", ""}}};
    // One line of text each, as high as the face's line, so that none covers the one below.
    int top = 30;
    // Nine labels are stacked at 195-twip steps starting from 30. The last one starts at 30 + 8 ×
    // 195 = 1590 and ends at 1785, inside the profile's 1800 twips.
    for (const auto& [member, text] : rec) {
        *member = label(pctVert, text.first, text.second, 50, top, 1500);
        (*member)->resize((*member)->width(), 195 / 15);
        top += 195;
    }

    // Overlays.
    lblDownLoad = label(Map, "lblDownLoad", "Downloading file from Server: ", 3000, 3300, 4000, false);
    ShowBar = gui::PlaceTwips(new gui::FloodPanel(Map), "ShowBar", 3000, 3550, 3000, 240);
    ShowBar->hide();
    // lnWind is indexed from its own lower to its upper bound, both included. Each slot gets one
    // hidden measure line named after its index.
    for (long long i = lnWind.lower; i <= lnWind.upper; ++i) {
        lnWind[i] = new MeasureLine(Map);
        lnWind[i]->setObjectName(QString("lnWind_%1").arg(i));
        lnWind[i]->hide();
    }
    for (size_t i = 0; i < Nicon.size(); ++i) {
        Nicon[i] = new QLabel(Map);
        Nicon[i]->setObjectName(QString("Nicon_%1").arg(i));
        // Each icon label shows the plan icon of its own index and starts hidden.
        Nicon[i]->setPixmap(QPixmap::fromImage(nvx::PlanIcon(static_cast<int>(i))));
        Nicon[i]->hide();
    }
    // Every surface of the seven weather symbol sets is sized to 24 by 24.
    for (auto* symbol : {&fog, &mist, &thunder, &snow, &rain, &sun, &cloud})
        for (gui::ImageSurface& s : *symbol) s.Resize(24, 24);

    // Timers.
    clockTimer_ = std::make_unique<gui::Timer>();
    Clock = clockTimer_.get();
    // The clock ticks once a second into the Clock_Timer hook.
    Clock->SetInterval(1000);
    Clock->OnTimer = [] { nvx::RunHook(nvx::Hooks().Clock_Timer); };
    gpsTimer_ = std::make_unique<gui::Timer>();
    tmGPS = gpsTimer_.get();
    tmGPS->SetInterval(500);
    // The GPS and autopilot timers tick every 500 ms but are created disabled, so their handlers
    // run only once they are enabled.
    tmGPS->SetEnabled(false);
    tmGPS->OnTimer = [] { simlink::tmGPS_Timer(); };
    autoPilotTimer_ = std::make_unique<gui::Timer>();
    tmAutoPilot = autoPilotTimer_.get();
    tmAutoPilot->SetInterval(500);
    tmAutoPilot->SetEnabled(false);
    tmAutoPilot->OnTimer = [] { nvx::RunHook(nvx::Hooks().tmAutoPilot_Timer); };
}
