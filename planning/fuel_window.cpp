/*
 * Runs the single Fuel window: ShowFuelWindow checks the filed plan and FuelRefusal, creates the
 * window once and calls Form_Load, which computes the figures once per load and fills the labels.
 * The unit radio buttons store Unit and redisplay every figure through ShowFuelFigures. Print
 * grabs the window's own image. The Close button and the title-bar close both end in
 * UnloadFuelWindow and then focus the map.
 */
#include "planning/fuel_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

#include "core/globals.h"
#include "core/loaded_windows.h"
#include "core/state/plan_table.h"
#include "core/ui_utils.h"
#include "planning/plan_view.h"
#include "platform/gui/forms.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/map_focus.h"

namespace {

// The name under which WindowLoaded registers the window and DropWindow removes it.
constexpr const char* kWindowName = "Fuel";
// Owns the only Fuel window; null while none is loaded.
std::unique_ptr<Fuel> g_window;

// A picture of the window for the printer.
class WindowPicture : public gui::ImageSurface {
  public:
    // The grabbed image is converted into the surface's own pixel format before printing.
    explicit WindowPicture(const QImage& image) : gui::ImageSurface(image.width(), image.height()) {
        *MutableImage() = image.convertToFormat(MutableImage()->format());
    }
};

} // namespace

// Rows 0..6 pair a caption with a right-aligned value; row 7 gives the trip line both columns.
// Every widget is parented to the frame or window, which owns it. Each radio button passes its
// index 0..3, the unit numbering of FuelFigureText.
Fuel::Fuel() {
    setObjectName("Fuel");
    setWindowTitle("Norvane - Fuel Window");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* outer = new QVBoxLayout(this);
    FuelCalcFrame = new QGroupBox("Fuel Calculation", this);
    outer->addWidget(FuelCalcFrame);
    auto* g = new QGridLayout(FuelCalcFrame);
    auto row = [&](int r, const char* caption, QLabel*& label, QLabel*& box) {
        label = new QLabel(caption, FuelCalcFrame);
        box = new QLabel(FuelCalcFrame);
        box->setAlignment(Qt::AlignRight);
        g->addWidget(label, r, 0);
        g->addWidget(box, r, 1);
    };
    row(0, "Climb:", ClimbFuelLabel, ClimbFuelBox);
    row(1, "Cruise:", CruiseFuelLabel, CruiseFuelBox);
    row(2, "Descent:", DescentFuelLabel, DescentFuelBox);
    row(3, "Approach:", ApproachFuelLabel, ApproachFuelBox);
    row(4, "Contingency:", ContFuelLabel, ContFuelBox);
    row(5, "Holding:", HoldFuelLabel, HoldFuelBox);
    row(6, "Alternate:", AltFuelLabel, AltFuelBox);
    TripFuelLabel = new QLabel("Trip fuel:", FuelCalcFrame);
    TotVFRLabel = new QLabel("VFR:", FuelCalcFrame);
    VFRStop = new QLabel(FuelCalcFrame);
    TotIFRLabel = new QLabel("IFR:", FuelCalcFrame);
    IFRStop = new QLabel(FuelCalcFrame);
    g->addWidget(TripFuelLabel, 7, 0, 1, 2);
    g->addWidget(TotVFRLabel, 8, 0);
    g->addWidget(VFRStop, 8, 1);
    g->addWidget(TotIFRLabel, 9, 0);
    g->addWidget(IFRStop, 9, 1);

    auto* units = new QHBoxLayout;
    outer->addLayout(units);
    const char* captions[] = {"Gal", "lbs", "kg", "lit"};
    for (int i = 0; i < 4; ++i) {
        optFuelType[static_cast<size_t>(i)] = new QRadioButton(captions[i], this);
        units->addWidget(optFuelType[static_cast<size_t>(i)]);
        connect(optFuelType[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { optFuelType_Click(i); });
    }

    AltAFrame = new QGroupBox("Alternate Airport", this);
    outer->addWidget(AltAFrame);
    auto* a = new QVBoxLayout(AltAFrame);
    AltAirLabel = new QLabel(AltAFrame);
    AltAirDistLabel = new QLabel("Distance:", AltAFrame);
    AltAirCourseLabel = new QLabel("Course:", AltAFrame);
    for (QLabel* l : {AltAirLabel, AltAirDistLabel, AltAirCourseLabel}) a->addWidget(l);
    Warning = new QLabel("NOT TO BE USED FOR REAL-LIFE NAVIGATION", this);
    outer->addWidget(Warning);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    ButtonPrint = new QPushButton("&Print", this);
    ButtonExit = new QPushButton("&Close", this);
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonExit);
    connect(ButtonPrint, &QPushButton::clicked, this, [this] { ButtonPrint_Click(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExit_Click(); });
}

// Figures are computed only here, so a shown window keeps the figures of its load until it is
// unloaded.
void Fuel::Form_Load() {
    FuelCalcFrame->setTitle("Fuel Calculation for FL " + QString::number(nvx::CruiseFlightLevel));
    Figures = nvx::ComputeFuel();
    const bool alternate = Figures.AlternateText != "none";
    if (alternate) {
        AltAirLabel->setText(rt::ToUnicode(Figures.AlternateText));
        AltAirDistLabel->setText(rt::ToUnicode("Distance: " + rt::Format(Figures.AlternateDistance, "###") + "NM"));
        AltAirCourseLabel->setText(rt::ToUnicode("Course: " + rt::Format(Figures.AlternateCourse, "000") + "\xB0"));
    } else {
        AltAirLabel->setText("no alternate airport available within 150 nm");
    }
    // Without an alternate, its distance, course and fuel rows are hidden.
    for (QLabel* l : {AltAirDistLabel, AltAirCourseLabel, AltFuelLabel, AltFuelBox}) l->setVisible(alternate);
    VFRStop->setText(QString::number(Figures.VfrStops) + " fuel stop(s)");
    IFRStop->setText(QString::number(Figures.IfrStops) + " fuel stop(s)");
    // A stored unit above 3 falls back to gallons. setChecked does not emit clicked, so the
    // handler is called directly to fill the figures.
    const int unit = nvx::FuelUnit <= 3 ? nvx::FuelUnit : 0;
    optFuelType[static_cast<size_t>(unit)]->setChecked(true);
    optFuelType_Click(unit);
    WindowLoaded(kWindowName, [] { UnloadFuelWindow(); });
}

void Fuel::optFuelType_Click(int index) {
    Unit = index;
    ShowFuelFigures();
}

// The VFR total is the trip fuel itself; IFR adds the reserves.
void Fuel::ShowFuelFigures() {
    auto text = [&](double gallons) { return rt::ToUnicode(nvx::FuelFigureText(gallons, Unit)); };
    TripFuelLabel->setText("Trip: " + text(Figures.TripFuel));
    ClimbFuelBox->setText(text(Figures.ClimbFuel));
    CruiseFuelBox->setText(text(Figures.CruiseFuel));
    DescentFuelBox->setText(text(Figures.DescentFuel));
    ApproachFuelBox->setText(text(Figures.ApproachFuel));
    ContFuelBox->setText(text(Figures.ContingencyFuel));
    HoldFuelBox->setText(text(Figures.HoldingFuel));
    AltFuelBox->setText(text(Figures.AlternateFuel));
    TotVFRLabel->setText("VFR: " + text(Figures.TripFuel));
    TotIFRLabel->setText("IFR: " + text(Figures.IfrFuel));
}

void Fuel::ButtonPrint_Click() {
    // Nothing is printed when the printer dialog returns false.
    if (!nvx::ShowPrinterDialogOver(*this)) return;
    // The printout is the window as it looks.
    const WindowPicture image(grab().toImage());
    // A printing failure is skipped and the map still gets focus.
    rt::SkipOnError([&] {
        gui::Printer().PaintPicture(image, 0, 0);
        gui::Printer().EndDoc();
    });
    nvx::FocusMapOrSkip();
}

void Fuel::ButtonExit_Click() {
    UnloadFuelWindow();
    nvx::FocusMapOrSkip();
}

// The close is refused so that closing goes through the same unload and map focus as the Close
// button.
void Fuel::closeEvent(QCloseEvent* e) {
    e->ignore();
    ButtonExit_Click();
}

void ShowFuelWindow(bool fromButton) {
    nvx::FocusMapOrSkip();
    // From the button, fewer than four rows in the waypoint table count as no plan.
    if (!nvx::FlightPlanFiled || (fromButton && nvx::PlanView().WPTable().Rows() < 4)) {
        gui::MsgBox("You have to file a flight plan first!!", gui::vbExclamation, "Norvane");
        return;
    }
    // An already loaded window is only raised again, with its earlier figures; the refusal check
    // runs only before one is created.
    if (!g_window) {
        // The figures divide by the route's totals and the aircraft's speed, range and fuel.
        const std::string refusal = nvx::FuelRefusal();
        if (!refusal.empty()) {
            gui::MsgBox(refusal, gui::vbExclamation, "Norvane");
            return;
        }
        g_window = std::make_unique<Fuel>();
        g_window->Form_Load();
    }
    gui::ShowOnTop(g_window.get());
}

Fuel* FuelWindowIfLoaded() {
    return g_window.get();
}

void UnloadFuelWindow() {
    DropWindow(g_window, kWindowName, /*mayEndProgram=*/false);
}
