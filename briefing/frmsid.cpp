/*
 * Runs the single briefing window, whose pointer gWindow is cleared when the widget is destroyed.
 * Form_Load sets the defaults and fills the runway list for the departure airport. Each list
 * choice copies one runway end into the BriefingRunway fields, which ShowDeparture and ShowArrival
 * then read to draw the map, word the sentence and draw the route. The toggle button switches
 * BriefMode and refills the list from the other airport's saved item. Zoom keys change
 * BriefMapScale and redraw. Every view first points the shared Nav drawer at this window's
 * picture.
 */
#include "briefing/frmsid.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "briefing/brief_map.h"
#include "briefing/briefing_page.h"
#include "briefing/route_wording.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/ui_utils.h"
#include "mapwindow/map_hooks.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/navaid.h"

using namespace nvx;

namespace {

frmSID* gWindow = nullptr;

// Takes the smaller of the stated count and the stored list, so a count larger than the list
// cannot index past it. An invalid airport gives 0.
int RunwayCountOf(int32_t airportIndex) {
    if (!BriefAirportValid(airportIndex)) return 0;
    const AirportEntry& a = AirportTable[airportIndex];
    return std::max(0, std::min<int>(a.RunwayCount, static_cast<int>(a.Runways.size())));
}

std::string AirportName(int32_t index) {
    return BriefAirportValid(index) ? rt::Trim(AirportTable[index].Name.raw()) : std::string();
}

} // namespace

frmSID::frmSID() {
    setObjectName("frmSID");
    setWindowTitle(" Norvane - Departure/Arrival");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    // The fixed size is the twip size divided by 15: 6270 / 15 = 418 wide and 7515 / 15 = 501
    // high.
    setFixedSize(6270 / 15, 7515 / 15);
    SIDFrame = new QGroupBox(this);
    SIDFrame->setGeometry(gui::TwipsRect(0, 0, 6250, 6400));
    SIDMap = new gui::PictureBox(SIDFrame);
    SIDMap->setGeometry(gui::TwipsRect(100, 250, 6000, 6000));
    lblMessage = new QLabel(this);
    // Two lines of the sentence: a little taller than the design's 400, which the original's
    // face filled to the last pixel.
    lblMessage->setGeometry(gui::TwipsRect(0, 6480, 6250, 420));
    lblMessage->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lstRwy = new QListWidget(this);
    lstRwy->setGeometry(gui::TwipsRect(0, 6960, 2235, 450));
    cmdSIDSTAR = new QPushButton("&Arrival", this);
    cmdSIDSTAR->setGeometry(gui::TwipsRect(2400, 7005, 1200, 405));
    cmdPrint = new QPushButton("&Print", this);
    cmdPrint->setGeometry(gui::TwipsRect(3720, 7005, 1200, 405));
    cmdExit = new QPushButton("&Close", this);
    cmdExit->setGeometry(gui::TwipsRect(5040, 7005, 1200, 405));
    setTabOrder(cmdExit, cmdSIDSTAR);
    setTabOrder(cmdSIDSTAR, cmdPrint);
    setTabOrder(cmdPrint, lstRwy);
    // Key preview: the zoom keys work whichever control has the focus (also the map picture,
    // which a print gives it), and that control still gets them.
    auto* keys = new gui::KeyPreview(this);
    keys->KeyDown = [this](int code, int) {
        Form_KeyDown(code);
        return false;
    };
    connect(cmdSIDSTAR, &QPushButton::clicked, this, [this] { cmdSIDSTAR_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(lstRwy, &QListWidget::itemClicked, this, [this] { lstRwy_Click(); });
    // Moving through the list with the keyboard also chooses a runway end. A row equal to the item
    // already stored for the current mode is not shown again.
    connect(lstRwy, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != (BriefMode ? DepartureRunwayItem : ArrivalRunwayItem)) lstRwy_Click();
    });
}

frmSID::~frmSID() {
    // The shared symbol drawer must not keep pointing at the picture that goes with the window.
    if (Nav.objTarget == &SIDMap->Surface()) Nav.objTarget = nullptr;
}

// Must run after construction and before the window is shown. ShowBriefingWindow calls it once.
// The list is filled before ShowDeparture because filling sets RunwayChosen and the runway fields
// that the view reads.
void frmSID::Form_Load() {
    SIDMap->Surface().SetBackColor(static_cast<gui::Color>(ColorMapBackground));
    Nav.objTarget = &SIDMap->Surface();
    BriefMode = true;
    BriefMapScale = 10000;
    DepartureRunwayItem = 0;
    ArrivalRunwayItem = 0;
    FillBriefingRunways(DepartureAirportIndex);
    ShowDeparture();
}

// Each runway gives two items, so item / 2 picks the runway and the item's own value tells the
// end. Example: item 3 is runway 1, secondary end. With two runways, item 7 is clamped to 3.
std::optional<frmSID::RunwayEnd> frmSID::RunwayEndOf(int32_t airportIndex, int item) {
    const int ends = RunwayCountOf(airportIndex) * 2;
    if (ends == 0) return std::nullopt;
    // The plan's airports may have changed while the window stayed open: clamp to the list.
    item = std::clamp(item, 0, ends - 1);
    return nvx::RunwayEndOf(AirportTable[airportIndex].Runways[item / 2], item);
}

void frmSID::ChooseRunwayEnd(int32_t airportIndex, int item) {
    const auto e = RunwayEndOf(airportIndex, item);
    // With no runway the BriefingRunway fields keep their old values. Only RunwayChosen tells the
    // views not to use them.
    RunwayChosen = e.has_value();
    if (!e) return;
    BriefingRunwayIndex = e->Index;
    BriefingRunwayLat = e->Lat;
    BriefingRunwayLon = e->Lon;
    BriefingRunwayHeading = e->Heading;
    BriefingRunwayDesignator = e->Designator;
    BriefingRunwayIlsIdent = e->IlsIdent;
}

void frmSID::FillBriefingRunways(int32_t airportIndex) {
    // Signals are blocked so that clearing and refilling the list does not call lstRwy_Click
    // through the row-change handler.
    lstRwy->blockSignals(true);
    lstRwy->clear();
    const int runways = RunwayCountOf(airportIndex);
    for (int i = 0; i < runways; ++i) {
        const AirportEntry& a = AirportTable[airportIndex];
        const RunwayEntry& r = a.Runways[i];
        const std::string head = rt::Trim(a.Ident.raw()) + "  ";
        // The primary end comes first and then the secondary end, the order RunwayEndOf expects. A
        // length of 4500 prints as "(04500ft)".
        const std::string tail = "  (" + rt::Format(r.LengthFt, "00000") + "ft)";
        lstRwy->addItem(rt::ToUnicode(head + rt::Trim(r.PrimaryEnd.raw()) + tail));
        lstRwy->addItem(rt::ToUnicode(head + rt::Trim(r.SecondaryEnd.raw()) + tail));
    }
    int item = BriefMode ? DepartureRunwayItem : ArrivalRunwayItem;
    if (runways > 0) {
        // The clamped row is used for display and the choice only. The saved item keeps its value
        // until the user picks a row.
        item = std::clamp(item, 0, runways * 2 - 1);
        lstRwy->setCurrentRow(item);
    }
    lstRwy->blockSignals(false);
    ChooseRunwayEnd(airportIndex, item);
}

// If the wording gives nothing, the text and the turn stay unchanged. With draw false, which the
// printed page uses, only the sentence is set.
void frmSID::BriefDeparture(const std::string& /*designator*/, float lat, float lon, float heading, bool draw) {
    try {
        const auto w = WordDeparture(lat, lon, heading, WordingVariant::Briefing);
        if (!w) return;
        DepartureBriefText = w->Sentence;
        if (draw) {
            DepartureTurn = w->Turn;
            DepartureStraight = w->OnTrack;
        }
    } catch (const rt::Error&) {
        // Keeps the previous sentence, as a failed wording writes nothing.
    }
}

void frmSID::BriefArrival(const std::string& ilsIdent, const std::string& designator, float lat, float lon,
                          float heading, bool draw) {
    try {
        // The ILS ident is turned into the destination's frequency before wording.
        const auto w = WordArrival(DestinationIlsFrequency(ilsIdent), designator, lat, lon, heading,
                                   WordingVariant::Briefing);
        if (!w) return;
        ArrivalBriefText = w->Sentence;
        if (draw) {
            ArrivalTurn = w->Turn;
            ArrivalStraight = w->StraightIn;
        }
    } catch (const rt::Error&) {
    }
}

void frmSID::ShowDeparture() {
    // When no runway is chosen the title ends in "Rwy " with no designator.
    SIDFrame->setTitle(rt::ToUnicode("Departure for " + AirportName(DepartureAirportIndex) + " Rwy " +
                                     (RunwayChosen ? BriefingRunwayDesignator : std::string())));
    // Other windows point the shared symbol drawer at their own pictures between two views.
    Nav.objTarget = &SIDMap->Surface();
    DrawDepartureMap();
    // No runway or no filed plan: the view stays without route and sentence rather than reading
    // outside them.
    if (!RunwayChosen || PlanLastIndex < 1) {
        lblMessage->clear();
        return;
    }
    BriefDeparture(BriefingRunwayDesignator, BriefingRunwayLat, BriefingRunwayLon, BriefingRunwayHeading, true);
    // A route that cannot be drawn costs only the route lines, not the sentence.
    rt::SkipOnError([&] { DrawDepartureRoute(DepartureTurn, DepartureStraight); });
    lblMessage->setText(rt::ToUnicode(DepartureBriefText));
}

void frmSID::ShowArrival() {
    SIDFrame->setTitle(rt::ToUnicode("Arrival for " + AirportName(DestinationAirportIndex) + " Rwy " +
                                     (RunwayChosen ? BriefingRunwayDesignator : std::string())));
    Nav.objTarget = &SIDMap->Surface();
    DrawArrivalMap();
    if (!RunwayChosen || PlanLastIndex < 1) {
        lblMessage->clear();
        return;
    }
    BriefArrival(BriefingRunwayIlsIdent, BriefingRunwayDesignator, BriefingRunwayLat, BriefingRunwayLon,
                 BriefingRunwayHeading, true);
    rt::SkipOnError([&] { DrawArrivalRoute(ArrivalTurn, ArrivalStraight); });
    lblMessage->setText(rt::ToUnicode(ArrivalBriefText));
}

void frmSID::ShowCurrentView() {
    if (BriefMode)
        ShowDeparture();
    else
        ShowArrival();
}

// The button caption names the view it switches to, so "Departure" means the arrival view is
// showing. BriefMode must change before the list is refilled, because the fill picks the saved
// item by mode.
void frmSID::cmdSIDSTAR_Click() {
    if (cmdSIDSTAR->text() != "Departure") {
        cmdSIDSTAR->setText("Departure");
        BriefMode = false;
        FillBriefingRunways(DestinationAirportIndex);
        ShowArrival();
    } else {
        cmdSIDSTAR->setText("Arrival");
        BriefMode = true;
        FillBriefingRunways(DepartureAirportIndex);
        ShowDeparture();
    }
}

void frmSID::lstRwy_Click() {
    const int row = lstRwy->currentRow();
    if (row < 0) return;
    (BriefMode ? DepartureRunwayItem : ArrivalRunwayItem) = static_cast<int16_t>(row);
    ChooseRunwayEnd(BriefMode ? DepartureAirportIndex : DestinationAirportIndex, row);
    ShowCurrentView();
}

// The scale moves in steps of 1000 between 2000 and 16000. Example: at 15000 one zoom-in step
// gives 16000, and a further one is ignored because of the 15000 check.
void frmSID::Form_KeyDown(int keyCode) {
    if (keyCode == 107 || keyCode == 187 || keyCode == 34) {
        if (BriefMapScale <= 15000) {
            BriefMapScale += 1000;
            ShowCurrentView();
        }
    } else if (keyCode == 109 || keyCode == 189 || keyCode == 33) {
        if (BriefMapScale > 2000) {
            BriefMapScale -= 1000;
            ShowCurrentView();
        }
    }
}

void frmSID::cmdPrint_Click() {
    // The window stays on top, so it is hidden while the printer dialog is open. A cancelled
    // dialog prints nothing.
    hide();
    const bool confirmed = ShowPrinterDialog();
    show();
    if (!confirmed) return;
    SIDMap->setFocus();
    PrintBriefingPage(*this);
}

void frmSID::cmdExit_Click() {
    // The window deletes itself on close, and the destroyed handler then clears gWindow.
    close();
    FocusMap();
}

namespace nvx {

void ShowBriefingWindow() {
    // The window is built only once. After it is destroyed, gWindow is null again and the next
    // call builds and loads a fresh one.
    if (!gWindow) {
        gWindow = new frmSID();
        QObject::connect(gWindow, &QObject::destroyed, [] { gWindow = nullptr; });
        gWindow->Form_Load();
        gui::CentreOnScreen(gWindow);
    }
    gui::ShowOnTop(gWindow);
}

frmSID* BriefingWindowIfLoaded() {
    return gWindow;
}

void UnloadBriefingWindow() {
    // Deleting also fires the destroyed handler. Deleting a null pointer does nothing.
    delete gWindow;
    gWindow = nullptr;
}

void InstallBriefingWindowHooks() {
    Hooks().frmSID = [] { ShowBriefingWindow(); };
}

} // namespace nvx
