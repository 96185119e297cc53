/*
 * The options window: four tabs whose controls write each change straight into the program's
 * global settings, many of them redrawing the map or running a map hook at once. Form_Load sets
 * every control from the settings and runs its handler, so stored values come back normalized; it
 * also records the colours, the simulator choice and the database folder as they were at open.
 * Every close, by button or window frame, goes through ButtonExit_Click, which checks a changed
 * simulator choice and may end the program. One window is made on first use and only hidden on
 * close; ShowNvxPrefnew reloads it only when it is not already open.
 */
#include "settings/nvxprefnew.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/globals.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "mapwindow/map_hooks.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "simlink/recording_end.h"

namespace nvx {

// Simulator choice when the window was last loaded; ButtonExit_Click compares against it to detect
// a switch.
bool SimIsFsxAtOpen = false;
// Database folder when the window was last loaded, put back when a simulator switch is refused or
// kept from ending the program.
std::string DatabaseFolderAtOpen;
std::function<void(int32_t colour)> ApplyBackColorToMapExtras;

namespace {

// The one options window, made by OptionsWindow on first use and kept for later openings.
NvxPrefnew* g_options = nullptr;
// True from ShowNvxPrefnew's load until CloseNvxPrefnew; a show while it is true only raises the
// window and does not reload the values.
bool g_open = false;

// Caption of this file's message boxes.
const char* const kTitle = "Norvane";

// Narrow program text to a QString through rt::ToUnicode.
QString U(std::string_view s) {
    return rt::ToUnicode(s);
}

// Runs f; a failure is ignored, as the plan folder steps ask.
QColor ToQColor(int32_t c) {
    // The colour value holds red in its low byte, green in the next and blue in the third; e.g.
    // 0x0000FF gives pure red, and any bits above the third byte are dropped.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Keeps a value label and its up-down in the run of blanks of a label's caption ("every ...
// minutes"), wherever the face puts that run.
class InCaptionGap : public QObject {
  public:
    // Parented to the label, so it is destroyed with it and needs no owner; the filter reruns
    // Place whenever the label's size, visibility or font changes.
    InCaptionGap(QLabel* label, QLabel* value, QWidget* updown)
        : QObject(label), label_(label), value_(value), updown_(updown) {
        label->installEventFilter(this);
        // The label is made at least as tall as the arrows, so the up-down placed inside it is not
        // clipped.
        label->setMinimumHeight(std::max(label->sizeHint().height(), updown->sizeHint().height()));
        Place();
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::FontChange) Place();
        // Returning false lets the label still handle the event itself.
        return false;
    }

  private:
    void Place() {
        const QString text = label_->text();
        // Only the first run of two or more blanks counts; a caption without one leaves the value
        // and arrows where they are.
        const qsizetype gap = text.indexOf(QLatin1String("  "));
        if (gap < 0) return;
        qsizetype end = gap;
        while (end < text.size() && text[end] == ' ')
            ++end;
        const QFontMetrics fm(label_->font());
        const QRect inside = label_->contentsRect();
        // The value starts after the first blank of the run and ends one blank before the run's
        // end, leaving a blank of margin on each side; e.g. for "a   b" the run spans indexes 1 to
        // 3, so the span runs from the width of "a " to the width of "a  ", one blank wide.
        const int from = inside.left() + fm.horizontalAdvance(text.left(gap + 1));
        const int to = inside.left() + fm.horizontalAdvance(text.left(end)) - fm.horizontalAdvance(QLatin1Char(' '));
        const int arrows = updown_->sizeHint().width();
        // The arrows take their natural width at the right of the span and the value gets the
        // rest, never negative; a run too short for the arrows gives the value zero width.
        const int valueWidth = std::max(0, to - from - arrows);
        value_->setGeometry(from, inside.top(), valueWidth, inside.height());
        value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The arrows are centred vertically in the label's contents rectangle.
        updown_->setGeometry(from + valueWidth, inside.top() + (inside.height() - updown_->sizeHint().height()) / 2,
                             arrows, updown_->sizeHint().height());
    }
    QLabel* label_;
    QLabel* value_;
    QWidget* updown_;
};

} // namespace

// --- small controls ------------------------------------------------------------------------------

ColourBox::ColourBox(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    // 255 / 15 is 17, so the box is a fixed 17 by 17 pixels.
    setFixedSize(255 / 15, 255 / 15);
    setAutoFillBackground(true);
    // Each box starts black until Form_Load gives it its setting.
    SetBackColor(0);
}

void ColourBox::SetBackColor(int32_t colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    setPalette(p);
}

void ColourBox::mousePressEvent(QMouseEvent* e) {
    // Only a left press fires Click, and only when a handler is set.
    if (e->button() == Qt::LeftButton && Click) Click();
}

ArrowUpDown::ArrowUpDown(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Read-only, so only the arrows act; stepBy turns them into callbacks instead of changing a
    // shown value.
    setReadOnly(true);
    setFixedWidth(18);
}

void ArrowUpDown::stepBy(int steps) {
    // The size of the step is ignored: each call fires at most one callback, chosen by the step's
    // sign.
    if (steps < 0 && DownClick) DownClick();
    if (steps > 0 && UpClick) UpClick();
}

// --- the window ----------------------------------------------------------------------------------

NvxPrefnew::NvxPrefnew() {
    setObjectName("NvxPrefnew");
    setWindowTitle("Norvane - Options");
    auto* top = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    top->addWidget(SSTab1);

    auto* colors = new QWidget();
    BuildColorsPage(colors);
    SSTab1->addTab(colors, "Colors");

    // Display
    auto* display = new QWidget();
    auto* dg = new QGridLayout(display);
    SSFrame1 = new QGroupBox("Latitude/Longitude Lines", display);
    auto* lines = new QGridLayout(SSFrame1);
    // The style at each index is the one the grid option of the same index selects, since
    // OptionLine_Click stores the button's index as LatLonGridOption.
    const int16_t styles[4] = {gui::kDrawSolid, gui::kDrawDash, gui::kDrawDot, gui::kDrawDashDot};
    for (int i = 0; i < 4; ++i) {
        OptionLine[i] = new QRadioButton(SSFrame1);
        OptionLine[i]->setObjectName(QString("OptionLine%1").arg(i));
        lines->addWidget(OptionLine[i], i, 0);
        // The sample line in the style the map draws the grid with.
        auto* sample = new gui::PictureBox(SSFrame1);
        sample->setFixedSize(90, 12);
        gui::Surface& s = sample->Surface();
        s.SetBackColor(0xFFFFFF);
        s.SetDrawStyle(styles[i]);
        s.Line(0, 90, 1350, 90, gui::kBlack);
        lines->addWidget(sample, i, 1);
        connect(OptionLine[i], &QRadioButton::clicked, this, [this, i] { OptionLine_Click(i); });
    }
    dg->addWidget(SSFrame1, 0, 0, 3, 1);
    chckDecSec = new gui::CheckBox(display);
    chckDecSec->setText("Decimal seconds in coordinates");
    chckDistArc = new gui::CheckBox(display);
    chckDistArc->setText("Distance arc for autopilot");
    chckDirectConnect = new gui::CheckBox(display);
    chckDirectConnect->setText("Direct connection with FS");
    dg->addWidget(chckDecSec, 0, 1);
    dg->addWidget(chckDistArc, 1, 1);
    dg->addWidget(chckDirectConnect, 2, 1);

    // Builds a group box holding two radio buttons; radio buttons that share a parent are
    // exclusive in Qt, so each pair makes one choice.
    auto pair = [](QWidget* parent, const char* title, QRadioButton*& a, const char* ca, QRadioButton*& b,
                   const char* cb) {
        auto* f = new QGroupBox(title, parent);
        auto* l = new QVBoxLayout(f);
        a = new QRadioButton(ca, f);
        b = new QRadioButton(cb, f);
        l->addWidget(a);
        l->addWidget(b);
        return f;
    };
    dg->addWidget(pair(display, "Font Size", optSmall, "Small", optLarge, "Large"), 3, 0);
    auto* alt = pair(display, "Altitude Display", optAGL, "show altitude above ground level", optAlt,
                     "show altitude above sea level");
    auto* altRow = new QHBoxLayout();
    altRow->addWidget(new QLabel("Maximum display value", alt));
    lblTraceAlt = new QLabel(alt);
    lblTraceAlt->setObjectName("lblTraceAlt");
    updnTraceAlt = new ArrowUpDown(alt);
    altRow->addWidget(lblTraceAlt);
    altRow->addWidget(updnTraceAlt);
    altRow->addStretch(1);
    // The pair lambda gives its group box a QVBoxLayout, which makes this cast valid.
    static_cast<QVBoxLayout*>(alt->layout())->addLayout(altRow);
    dg->addWidget(alt, 3, 1);
    dg->addWidget(pair(display, "Land Area", optLandFill, "Filled", optLandNoFill, "Unfilled"), 4, 0);
    dg->addWidget(pair(display, "FS 2004 and FS X Choice", optFS2004, "Choose Data for FS2004", OptFSX,
                       "Choose Data for FS X"),
                  4, 1);
    SSTab1->addTab(display, "Display");

    // Flight
    auto* flight = new QWidget();
    auto* fg = new QGridLayout(flight);
    // Captures the page and its grid by reference, so it is only usable while the constructor
    // runs.
    auto spin = [&](int row, const char* caption, QLabel*& box, gui::UpDown*& updn, int min, int max,
                    int step) {
        fg->addWidget(new QLabel(caption, flight), row, 0);
        box = new QLabel(flight);
        updn = new gui::UpDown(flight);
        // Ranges with steps: runway fix 2 to 20, final fix 3 to 20, sector length 20 to 100 in
        // fives, sector width 20 to 80 in fives.
        updn->SetRange(min, max, step);
        // The value shows in its label, the arrows stand right beside it, at the same place in
        // every row: the labels take the widest value of the page, the sector length's 100.
        updn->ShowArrowsOnly();
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("100")));
        auto* value = new QHBoxLayout();
        value->setSpacing(2);
        value->addWidget(box);
        value->addWidget(updn);
        value->addStretch(1);
        fg->addLayout(value, row, 1, 1, 2);
    };
    spin(0, "Distance to Rwy Fix:", DEFDistBox, updnDistDEF, 2, 20, 1);
    spin(1, "Distance to Final Fix:", FAFDistBox, updnDistFF, 3, 20, 1);
    spin(2, "Sector Length:", SecLBox, updnSecL, 20, 100, 5);
    spin(3, "Sector Width:", SecWBox, updnSecW, 20, 80, 5);
    chckGC = new gui::CheckBox(flight);
    chckGC->setText("Great Circle Navigation");
    fg->addWidget(chckGC, 4, 0, 1, 3);
    Frame1 = new QGroupBox("Fuel in Flight Plan Table", flight);
    auto* fuel = new QHBoxLayout(Frame1);
    // The button's index becomes FuelUnit, so these names stand in the order of units 0 to 3.
    const char* const fuelNames[4] = {"gal", "lbs", "kg", "lit"};
    for (int i = 0; i < 4; ++i) {
        optFuelType[i] = new QRadioButton(fuelNames[i], Frame1);
        fuel->addWidget(optFuelType[i]);
        connect(optFuelType[i], &QRadioButton::clicked, this, [this, i] { optFuelType_Click(i); });
    }
    fg->addWidget(Frame1, 5, 0, 1, 3);
    auto* online = new QGroupBox("Online Download Settings IVAO + VATSIM", flight);
    auto* og = new QGridLayout(online);
    og->addWidget(new QLabel("User Callsign:", online), 0, 0);
    txtOnlUserCallsign = new QLineEdit(online);
    og->addWidget(txtOnlUserCallsign, 0, 1, 1, 2);
    chkAutoDL = new gui::CheckBox(online);
    chkAutoDL->setText("AutoDownload");
    chkManualDL = new gui::CheckBox(online);
    chkManualDL->setText("Manual Download");
    og->addWidget(chkAutoDL, 1, 0);
    og->addWidget(chkManualDL, 1, 1);
    // The value and its arrows stand in the blanks between "every" and "minutes".
    lblDownLoad = new QLabel("AutoDownload every              minutes", online);
    lblDownLoad->setObjectName("lblDownLoad");
    lblDLIntval = new QLabel(lblDownLoad);
    lblDLIntval->setObjectName("lblDLIntval");
    updnDLIntval = new gui::UpDown(lblDownLoad);
    updnDLIntval->setObjectName("updnDLIntval");
    // The control allows 1 to 15 minutes, but updnDLIntval_Change raises anything below 3 unless
    // the command line is exactly "1".
    updnDLIntval->SetRange(1, 15, 1);
    updnDLIntval->ShowArrowsOnly();
    // The placer is owned by the label through its parent, so the pointer need not be kept.
    new InCaptionGap(lblDownLoad, lblDLIntval, updnDLIntval);
    og->addWidget(lblDownLoad, 2, 0, 1, 3);
    fg->addWidget(online, 6, 0, 1, 3);
    auto* wheel = new QGroupBox("Mouse Wheel Zooming", flight);
    auto* wl = new QVBoxLayout(wheel);
    chckMouseZoom = new gui::CheckBox(wheel);
    chckMouseZoom->setText("Zoom with Mouse Wheel");
    lblMouseZoom = new QLabel(wheel);
    lblMouseZoom->setWordWrap(true);
    wl->addWidget(chckMouseZoom);
    wl->addWidget(lblMouseZoom);
    fg->addWidget(wheel, 7, 0, 1, 3);
    SSTab1->addTab(flight, "Flight");

    // Flight Plan
    auto* plan = new QWidget();
    auto* pg = new QGridLayout(plan);
    drvFPSetting = new gui::ComboBox(plan);
    // The drive list offers only the root.
    drvFPSetting->AddItem("/");
    dirFPSetting = new gui::DirListBox(plan);
    // The folder list starts in the program folder; a later load keeps the folder chosen.
    rt::SkipOnError([&] { dirFPSetting->SetPath(rt::AppPath()); });
    optSquawkBox = new QRadioButton("Folder SquawkBox", plan);
    optIvao = new QRadioButton("Folder Ivao", plan);
    // Not auto-exclusive, so both can stand unchecked; the two click handlers keep them exclusive
    // by hand, and with neither checked a folder change alters no setting.
    optSquawkBox->setAutoExclusive(false);
    optIvao->setAutoExclusive(false);
    lblSquawkBox = new QLabel(plan);
    lblIvao = new QLabel(plan);
    lblUserInfo = new QLabel(plan);
    lblUserInfo->setWordWrap(true);
    pg->addWidget(drvFPSetting, 0, 0);
    pg->addWidget(dirFPSetting, 1, 0, 4, 1);
    pg->addWidget(optSquawkBox, 0, 1);
    pg->addWidget(lblSquawkBox, 1, 1);
    pg->addWidget(optIvao, 2, 1);
    pg->addWidget(lblIvao, 3, 1);
    pg->addWidget(lblUserInfo, 4, 1);
    SSTab1->addTab(plan, "Flight Plan");

    auto* buttons = new QHBoxLayout();
    cmdRestore = new QPushButton("&Restore original colors", this);
    cmdUndo = new QPushButton("&Undo color selection", this);
    ButtonHelp = new QPushButton("&Help", this);
    ButtonExit = new QPushButton("&Close", this);
    for (QPushButton* b : {cmdRestore, cmdUndo, ButtonHelp, ButtonExit})
        buttons->addWidget(b);
    top->addLayout(buttons);

    chckDecSec->Click = [this] { chckDecSec_Click(); };
    chckDistArc->Click = [this] { chckDistArc_Click(); };
    chckDirectConnect->Click = [this] { chckDirectConnect_Click(); };
    connect(optSmall, &QRadioButton::clicked, this, [this] { optSmall_Click(); });
    connect(optLarge, &QRadioButton::clicked, this, [this] { optLarge_Click(); });
    connect(optAGL, &QRadioButton::clicked, this, [this] { optAGL_Click(); });
    connect(optAlt, &QRadioButton::clicked, this, [this] { optAlt_Click(); });
    updnTraceAlt->DownClick = [this] { updnTraceAlt_DownClick(); };
    updnTraceAlt->UpClick = [this] { updnTraceAlt_UpClick(); };
    connect(optLandFill, &QRadioButton::clicked, this, [this] { optLandFill_Click(); });
    connect(optLandNoFill, &QRadioButton::clicked, this, [this] { optLandNoFill_Click(); });
    connect(optFS2004, &QRadioButton::clicked, this, [this] { optFS2004_Click(); });
    connect(OptFSX, &QRadioButton::clicked, this, [this] { OptFSX_Click(); });
    // Each up-down's change stores its value in the setting and shows it in the box beside it; the
    // ranges fit the 16-bit settings.
    updnDistDEF->Change = [this] {
        DefDistance = static_cast<int16_t>(updnDistDEF->Value());
        DEFDistBox->setText(QString::number(DefDistance));
    };
    updnDistFF->Change = [this] {
        FafDistance = static_cast<int16_t>(updnDistFF->Value());
        FAFDistBox->setText(QString::number(FafDistance));
    };
    updnSecL->Change = [this] {
        SectorLength = static_cast<int16_t>(updnSecL->Value());
        SecLBox->setText(QString::number(SectorLength));
    };
    updnSecW->Change = [this] {
        SectorWidth = static_cast<int16_t>(updnSecW->Value());
        SecWBox->setText(QString::number(SectorWidth));
    };
    chckGC->Click = [this] { chckGC_Click(); };
    connect(txtOnlUserCallsign, &QLineEdit::textChanged, this, [this] { txtOnlUserCallsign_Change(); });
    chkAutoDL->Click = [this] { chkAutoDL_Click(); };
    chkManualDL->Click = [this] { chkManualDL_Click(); };
    updnDLIntval->Change = [this] { updnDLIntval_Change(); };
    chckMouseZoom->Click = [this] { chckMouseZoom_Click(); };
    // Choosing a drive moves the folder list to that drive.
    drvFPSetting->Click = [this] { drvFPSetting_Change(); };
    dirFPSetting->Change = [this] { dirFPSetting_Change(); };
    connect(optSquawkBox, &QRadioButton::clicked, this, [this] { optSquawkBox_Click(); });
    connect(optIvao, &QRadioButton::clicked, this, [this] { optIvao_Click(); });
    connect(cmdRestore, &QPushButton::clicked, this, [this] { cmdRestore_Click(); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelp_Click(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExit_Click(); });
    // Switching tabs enables the colour buttons only on the Colors tab.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
}

void NvxPrefnew::Form_Load() {
    // The window stays above the map while open.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Every control is set as the user would set it, so its handling writes the value back.
    for (const ColourCode& c : ColourCodes())
        ColourBoxes[c.code - 1]->SetBackColor(*c.setting);

    (MapFontLarge == 0 ? optSmall : optLarge)->setChecked(true);
    // Running the handler, not just checking the button, stores the value again and redraws the
    // map.
    MapFontLarge == 0 ? optSmall_Click() : optLarge_Click();
    (FillLand == 0 ? optLandFill : optLandNoFill)->setChecked(true);
    FillLand == 0 ? optLandFill_Click() : optLandNoFill_Click();
    (TraceAltitudeType ? optAlt : optAGL)->setChecked(true);
    TraceAltitudeType ? optAlt_Click() : optAGL_Click();
    // Any nonzero stored flag shows as checked and is written back as 1.
    chckDistArc->SetValue(ShowArc != 0 ? 1 : 0);
    chckDistArc_Click();
    chckDirectConnect->SetValue(DirectMapStart != 0 ? 1 : 0);
    chckDirectConnect_Click();

    DEFDistBox->setText(QString::number(DefDistance));
    FAFDistBox->setText(QString::number(FafDistance));
    SecLBox->setText(QString::number(SectorLength));
    SecWBox->setText(QString::number(SectorWidth));
    for (auto [updn, value] : {std::pair{updnDistFF, FafDistance}, std::pair{updnDistDEF, DefDistance},
                               std::pair{updnSecL, SectorLength}, std::pair{updnSecW, SectorWidth}}) {
        // The up-down's signals are blocked while it takes the stored value; any change is applied
        // by the checks below.
        const QSignalBlocker quiet(updn);
        updn->SetValue(value);
    }
    // A stored value outside a control's range is written back as the control shows it.
    if (updnDistFF->Value() != FafDistance) updnDistFF->Change();
    if (updnDistDEF->Value() != DefDistance) updnDistDEF->Change();
    if (updnSecL->Value() != SectorLength) updnSecL->Change();
    if (updnSecW->Value() != SectorWidth) updnSecW->Change();

    // A grid option outside 0 to 3 leaves all four buttons unchecked and the setting as stored.
    if (LatLonGridOption >= 0 && LatLonGridOption <= 3) {
        OptionLine[LatLonGridOption]->setChecked(true);
        OptionLine_Click(LatLonGridOption);
    }
    chckGC->SetValue(GreatCircleMode ? 1 : 0);
    chckGC_Click();
    // FuelUnit is unsigned, so only the upper bound needs checking; a unit above 3 leaves no unit
    // checked.
    if (FuelUnit <= 3) {
        optFuelType[FuelUnit]->setChecked(true);
        optFuelType_Click(FuelUnit);
    }
    // Clamped to 0 or 1 before it becomes the check box's value.
    if (DecimalMinutes > 1) DecimalMinutes = 1;
    if (DecimalMinutes < 0) DecimalMinutes = 0;
    chckDecSec->SetValue(DecimalMinutes);
    chckDecSec_Click();
    // Shown as stored; only the arrows hold it between 1000 and 50000.
    lblTraceAlt->setText(QString::number(TraceAltitude));
    FillSchemeList();
    lblMouseZoom->setText("Choosing the mouse wheel for zooming will "
                          "eliminate automatic return of focus to Flight Simulator. "
                          "You have to set focus on Flight Simulator manually! "
                          "IMPORTANT! This selection will be active only after"
                          " a restart of the program!!!");
    chckMouseZoom->SetValue(MouseZoomMode != 0 ? 1 : 0);
    chckMouseZoom_Click();

    UndoIndex = -1;
    // The first kRestoredCodes colours are recorded as they stand at this load.
    for (int code = 1; code <= kRestoredCodes; ++code)
        ColorsAtOpen[code - 1] = *ColourOf(code).setting;

    // Set without running the handlers: the choice at open is recorded, and only a change made
    // before closing is acted on.
    OptFSX->setChecked(SimIsFsx);
    optFS2004->setChecked(!SimIsFsx);
    SimIsFsxAtOpen = SimIsFsx;
    DatabaseFolderAtOpen = DatabaseFolder;

    // The two download boxes always show opposite states, matching AutoDownload.
    chkManualDL->SetValue(AutoDownload ? 0 : 1);
    chkAutoDL->SetValue(AutoDownload ? 1 : 0);
    SetDownloadControlsEnabled(AutoDownload);
    {
        const QSignalBlocker quiet(updnDLIntval);
        updnDLIntval->SetValue(DownloadInterval);
    }
    // Run once after the quiet set, so the minimum interval is enforced and the label shows the
    // value.
    updnDLIntval_Change();

    lblUserInfo->setText("Users who wish to select a drive "
                         "within a network must have previously "
                         "mounted that specific drive!!!");
    // Settled before the labels are filled, so they show the folders actually in use.
    SetDefaultPlanFolders();
    lblSquawkBox->setText(U(SquawkBoxFolder));
    lblIvao->setText(U(IvaoFolder));
    // Neither folder is chosen at load, so browsing the folder list changes nothing until the user
    // picks one.
    optSquawkBox->setChecked(false);
    optIvao->setChecked(false);
    txtOnlUserCallsign->setText(U(OnlineUserCallsign));
    txtOnlUserCallsign_Change();
    // Sets the colour buttons' state for whichever tab is current.
    SSTab1_Click();
}

void NvxPrefnew::SetDefaultPlanFolders() {
    auto settle = [](std::string& folder, const char* fallback) {
        // A folder that is set and exists is kept; an empty or missing one falls back to the
        // folder under the program folder.
        if (!folder.empty() && rt::FolderExists(folder)) return;
        folder = rt::AppFile(fallback);
        // Only the last folder is made; a missing "DAdadu" stays missing.
        rt::SkipOnError([&] { rt::MkDir(folder); });
    };
    settle(SquawkBoxFolder, "\\DAdadu\\SquawkBox");
    settle(IvaoFolder, "\\DAdadu\\Ivao");
}

void NvxPrefnew::OptionLine_Click(int index) {
    LatLonGridOption = static_cast<int16_t>(index);
    RedrawMap();
}

void NvxPrefnew::chckDecSec_Click() {
    DecimalMinutes = static_cast<int16_t>(chckDecSec->Value());
}

void NvxPrefnew::chckDistArc_Click() {
    ShowArc = static_cast<uint8_t>(chckDistArc->Value());
}

void NvxPrefnew::chckDirectConnect_Click() {
    DirectMapStart = static_cast<uint8_t>(chckDirectConnect->Value());
}

void NvxPrefnew::optSmall_Click() {
    MapFontLarge = 0;
    // A failure to set the label font is ignored; the map is redrawn either way.
    rt::SkipOnError([] { SetMapLabelFont(); });
    RedrawMap();
}

void NvxPrefnew::optLarge_Click() {
    MapFontLarge = 1;
    rt::SkipOnError([] { SetMapLabelFont(); });
    RedrawMap();
}

void NvxPrefnew::optAGL_Click() {
    TraceAltitudeType = false;
    RedrawMap();
}

void NvxPrefnew::optAlt_Click() {
    TraceAltitudeType = true;
    RedrawMap();
}

void NvxPrefnew::updnTraceAlt_DownClick() {
    // Steps of 1000 with a floor of 1000; e.g. 1500 goes to 1000, not 500.
    TraceAltitude = std::max<int32_t>(TraceAltitude - 1000, 1000);
    lblTraceAlt->setText(QString::number(TraceAltitude));
}

void NvxPrefnew::updnTraceAlt_UpClick() {
    // Capped at 50000; e.g. 49500 goes to 50000.
    TraceAltitude = std::min<int32_t>(TraceAltitude + 1000, 50000);
    lblTraceAlt->setText(QString::number(TraceAltitude));
}

void NvxPrefnew::optLandFill_Click() {
    FillLand = 0;
    RedrawMap();
}

void NvxPrefnew::optLandNoFill_Click() {
    FillLand = 1;
    RedrawMap();
}

void NvxPrefnew::optFS2004_Click() {
    // Only stored; ButtonExit_Click acts on a changed choice when the window closes.
    SimIsFsx = false;
}

void NvxPrefnew::OptFSX_Click() {
    SimIsFsx = true;
}

void NvxPrefnew::chckGC_Click() {
    GreatCircleMode = chckGC->Value() == 1;
}

void NvxPrefnew::optFuelType_Click(int index) {
    FuelUnit = static_cast<uint8_t>(index);
    // The fuel header is redrawn in the new unit through the map hook.
    RunHook(Hooks().ShowFuelHeader);
}

void NvxPrefnew::txtOnlUserCallsign_Change() {
    // Stored trimmed and upper-cased; e.g. " ab12 " becomes "AB12".
    OnlineUserCallsign = rt::UCase(rt::Trim(rt::FromUnicode(txtOnlUserCallsign->text())));
}

void NvxPrefnew::SetDownloadControlsEnabled(bool on) {
    lblDownLoad->setEnabled(on);
    lblDLIntval->setEnabled(on);
    updnDLIntval->setEnabled(on);
}

void NvxPrefnew::chkAutoDL_Click() {
    // The two check boxes act as one choice: ticking either sets the other to the opposite and
    // enables or disables the interval controls.
    const bool on = chkAutoDL->Value() == 1;
    AutoDownload = on;
    chkManualDL->SetValue(on ? 0 : 1);
    SetDownloadControlsEnabled(on);
}

void NvxPrefnew::chkManualDL_Click() {
    const bool manual = chkManualDL->Value() == 1;
    AutoDownload = !manual;
    chkAutoDL->SetValue(manual ? 0 : 1);
    SetDownloadControlsEnabled(!manual);
}

void NvxPrefnew::updnDLIntval_Change() {
    DownloadInterval = static_cast<int16_t>(updnDLIntval->Value());
    // Below 3 minutes is raised to 3, and the control with it, unless the command line is exactly
    // "1"; e.g. 1 becomes 3.
    if (CommandLine != "1" && DownloadInterval < 3) {
        DownloadInterval = 3;
        updnDLIntval->SetValue(3);
    }
    // The label shows the control's value, so it matches any raise above.
    lblDLIntval->setText(QString::number(updnDLIntval->Value()));
}

void NvxPrefnew::chckMouseZoom_Click() {
    // Any nonzero check state is stored as 1.
    MouseZoomMode = static_cast<uint8_t>(chckMouseZoom->Value() != 0 ? 1 : 0);
}

void NvxPrefnew::drvFPSetting_Change() {
    // The path is upper-cased before the folder list takes it; a failure to change folder is
    // ignored.
    rt::SkipOnError([&] { dirFPSetting->SetPath(rt::UCase(drvFPSetting->Text())); });
}

void NvxPrefnew::dirFPSetting_Change() {
    // The folder goes to whichever plan folder is chosen, none when neither is; failures are
    // ignored and leave the settings as they were.
    rt::SkipOnError([&] {
        if (optSquawkBox->isChecked()) {
            SquawkBoxFolder = rt::FromHostBytes(dirFPSetting->Path());
            lblSquawkBox->setText(U(SquawkBoxFolder));
        } else if (optIvao->isChecked()) {
            IvaoFolder = rt::FromHostBytes(dirFPSetting->Path());
            lblIvao->setText(U(IvaoFolder));
        }
    });
}

void NvxPrefnew::optSquawkBox_Click() {
    optSquawkBox->setChecked(true);
    optIvao->setChecked(false);
}

void NvxPrefnew::optIvao_Click() {
    optIvao->setChecked(true);
    optSquawkBox->setChecked(false);
}

void NvxPrefnew::ButtonHelp_Click() {
    gui::System().ShowHelp(rt::AppPath() + "/nvx.hlp");
}

void NvxPrefnew::SSTab1_Click() {
    // The colour buttons work only on the Colors tab, index 0.
    const bool colours = SSTab1->currentIndex() == 0;
    cmdRestore->setEnabled(colours);
    cmdUndo->setEnabled(colours);
}

void NvxPrefnew::ButtonExit_Click() {
    if (SimIsFsx != SimIsFsxAtOpen) {
        // A changed simulator needs that simulator's database; the folder is chosen from the
        // choice and checked for its airport file.
        DatabaseFolder = SimIsFsx ? "\\database\\FS10\\" : "\\database\\FS09\\";
        if (!rt::FileExists(rt::AppFile(DatabaseFolder + "airport.nvx"))) {
            gui::MsgBox("You have to run the Database Manager first!!!", gui::vbOKOnly, kTitle);
            DatabaseFolder = DatabaseFolderAtOpen;
            // Without the database, the choice is turned back by inverting the checked button and
            // the buttons are reset to it; execution then falls through to the ordinary close
            // below.
            SimIsFsx = !OptFSX->isChecked();
            OptFSX->setChecked(SimIsFsx);
            optFS2004->setChecked(!SimIsFsx);
        } else if (!simlink::MayEndWithRecording()) {
            // The switch ends nvx; kept from ending, it keeps the simulator it runs on, shown as
            // chosen again in the still open window.
            DatabaseFolder = DatabaseFolderAtOpen;
            SimIsFsx = SimIsFsxAtOpen;
            OptFSX->setChecked(SimIsFsx);
            optFS2004->setChecked(!SimIsFsx);
            return;
        } else {
            gui::MsgBox(SimIsFsx ? "You have to start Norvane again!!!"
                                 : "You have to start the Norvane again!!!",
                        gui::vbOKOnly, kTitle);
            // The options window is closed before the map window, so it is not left loaded while
            // the program ends.
            CloseNvxPrefnew();
            // Closing the map window writes nvx.ini with the new simulator and ends the program.
            UnloadWindow("NvxMap");
            return;
        }
    }
    // No switch, or a refused one with its database missing: the window hides, focus returns to
    // the map and the map is redrawn.
    CloseNvxPrefnew();
    FocusMapOrSkip();
    RedrawMap();
}

void NvxPrefnew::closeEvent(QCloseEvent* e) {
    // Qt's own close is refused; ButtonExit_Click decides, hiding the window or leaving it open
    // when the switch is kept from ending the program.
    e->ignore();
    ButtonExit_Click();
}

NvxPrefnew& OptionsWindow() {
    // Created on first call and reused afterwards.
    if (!g_options) g_options = new NvxPrefnew();
    return *g_options;
}

bool OptionsWindowOpen() {
    return g_open;
}

void ShowNvxPrefnew() {
    NvxPrefnew& w = OptionsWindow();
    if (!g_open) {
        g_open = true;
        // Registers the window as loaded with a closer that hides it, then loads the values; a
        // show while already open skips both.
        WindowLoaded("NvxPrefnew", [] { CloseNvxPrefnew(); });
        w.Form_Load();
    }
    gui::ShowOnTop(&w);
}

void CloseNvxPrefnew() {
    // A second call does nothing; the window is hidden, not destroyed, so the next ShowNvxPrefnew
    // reloads the same widgets.
    if (!g_open) return;
    g_open = false;
    if (g_options) g_options->hide();
    WindowUnloaded("NvxPrefnew");
}

} // namespace nvx
