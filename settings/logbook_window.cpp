#include "settings/logbook_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "core/db_tables.h"
#include "core/globals.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "core/ui_utils.h"
#include "core/units.h"
#include "platform/gui/forms.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/services.h"
#include "platform/rt/dates.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

frmLogbook* g_logbook = nullptr;
const char* const kTitle = "Norvane";

QString U(std::string_view s) {
    return rt::ToUnicode(s);
}

// A stored text as the window and the printout show it: on one line whatever bytes the file
// holds, a line break showing as a space, so a label keeps its height and a printed row its line.
std::string OneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::string Fit(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

std::string HoursAndMinutes(int64_t minutes) {
    return std::to_string(minutes / 60) + " hours " + std::to_string(minutes % 60) + " min";
}

// " (city,state country)" of an airport; the state only when it is not "0".
std::string AirportPlace(const AirportEntry& a) {
    std::string s = rt::Trim(a.Name.view()) + " (" + a.City;
    if (rt::Trim(a.State) != "0") s += "," + a.State;
    return s + " " + a.Country + ")";
}

// A value of a flight as text, or blank when it cannot be shown (a time beyond what the clock
// format takes, a date outside the calendar, a fuel amount beyond the unit's range): one odd
// value in the logbook spoils only its own cell or label.
template <class F> std::string Shown(F&& value) {
    std::string text;
    rt::SkipOnError([&] { text = value(); });
    return text;
}

std::string ClockText(int64_t minutes) {
    return Shown([&] { return FormatClockTime(static_cast<double>(minutes)); });
}

std::string DateShown(double oleDate) {
    return Shown([&] { return rt::DateText(oleDate); });
}

// The widest texts the window's formatting gives, measured, so that its labels, and with them
// the window, keep one size whatever flight is shown. In a pattern kDigit stands for any digit
// and kChar for any character a stored text can hold, each measured as the face's widest one.
constexpr char kDigit = '\x01';
constexpr char kChar = '\x02';

std::string Digits(size_t n) {
    return std::string(n, kDigit);
}
std::string Chars(size_t n) {
    return std::string(n, kChar);
}

class WidestTexts {
  public:
    explicit WidestTexts(const QFont& font) : fm_(font) {
        QString digits, printable;
        for (char c = '0'; c <= '9'; ++c)
            digits += QChar(c);
        // Every byte that shows as a character; control bytes have no glyph of their own.
        for (int b = 0x20; b <= 0xFF; ++b)
            if (b != 0x7F) printable += U(std::string(1, static_cast<char>(b)));
        digit_ = Widest(digits);
        char_ = Widest(printable);
    }
    int Width(std::string_view pattern) const {
        QString text = U(pattern);
        for (QChar& c : text)
            c = c == QChar(kDigit) ? digit_ : c == QChar(kChar) ? char_ : c;
        return fm_.horizontalAdvance(text);
    }

  private:
    QChar Widest(const QString& chars) const {
        QChar best = chars.at(0);
        for (const QChar c : chars)
            if (fm_.horizontalAdvance(c) > fm_.horizontalAdvance(best)) best = c;
        return best;
    }
    QFontMetrics fm_;
    QChar digit_, char_;
};

// The texts before the values of the detail labels.
constexpr const char* kFlightNoText = "Flight No:  ";
constexpr const char* kTailNoText = "Tail No:     ";
constexpr const char* kAirlineText = "Airline:       ";
constexpr const char* kAircraftText = "Aircraft:      ";
constexpr const char* kFobTakeoffText = "FOB at Takeoff:   ";
constexpr const char* kFobLandingText = "FOB at Landing:   ";
constexpr const char* kFuelUsedText = "Fuel Used:            ";
constexpr const char* kAverageFuelText = "Average Fuel:       ";
constexpr const char* kDistanceText = "Distance:         ";
constexpr const char* kAteText = "Time Enroute:   ";
constexpr const char* kMaxAltText = "Max Altitude:     ";
constexpr const char* kAverageGsText = "Average GS      ";
constexpr const char* kTotalText = "Total Flight Time: ";

// The text cut to the label's width with an ellipsis; the whole text is the label's tip.
void SetElidedText(QLabel* label, const QString& text) {
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
    label->setToolTip(label->text() == text ? QString() : text);
}

// amount * 60 / minutes, rounded half to even; 0 without minutes, as the window shows it.
int64_t PerHour(double amount, int64_t minutes) {
    if (minutes == 0) return 0;
    return static_cast<int64_t>(std::nearbyint(amount * 60.0 / static_cast<double>(minutes)));
}

} // namespace

int64_t EnrouteMinutes(const LogbookEntry& e) {
    int64_t m = int64_t{e.LandingMinute} - e.TakeoffMinute;
    if (m < 0) m += 1440;
    return m;
}

frmLogbook::frmLogbook() {
    setObjectName("frmLogbook");
    setWindowTitle("Norvane - Logbook");
    auto* g = new QGridLayout(this);
    grdLogbook = new gui::Grid(this);
    grdLogbook->setObjectName("grdLogbook");
    grdLogbook->SetFixedRows(1);
    grdLogbook->setFixedWidth(4100 / 15 + 20);
    g->addWidget(grdLogbook, 0, 0, 4, 1);
    lblDeparture = new QLabel("Departure:", this);
    lblDestination = new QLabel("Destination:", this);
    lblTotalFlightTime = new QLabel("Total Flight Time:", this);
    g->addWidget(lblDeparture, 4, 0, 1, 2);
    g->addWidget(lblDestination, 5, 0, 1, 2);
    g->addWidget(lblTotalFlightTime, 6, 0, 1, 2);

    auto frame = [this](const char* title, std::initializer_list<QLabel**> labels) {
        auto* f = new QGroupBox(title, this);
        auto* l = new QVBoxLayout(f);
        // Narrow sides: with labels that take the widest texts the window still fits a screen
        // 800 pixels wide.
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(6, m.top(), 6, m.bottom());
        for (QLabel** label : labels) {
            *label = new QLabel(f);
            l->addWidget(*label);
        }
        return f;
    };
    Frame1 = frame("Aircraft", {&lblFlightNo, &lblTailNo, &lblAirline, &lblAircraft});
    Frame2 = frame("Fuel", {&lblFOBTakeoff, &lblFOBLanding, &lblFuelUsed, &lblAverageFuel});
    Frame3 = frame("Flight", {&lblDistance, &lblATE, &lblMaxAlt, &lblAverageGS});
    g->addWidget(Frame1, 0, 1);
    g->addWidget(Frame2, 1, 1);
    g->addWidget(Frame3, 2, 1);
    lstLogWP = new gui::ListBox(this);
    g->addWidget(lstLogWP, 0, 2, 4, 1);
    auto* buttons = new QHBoxLayout();
    cmdClose = new QPushButton("&Close", this);
    cmdDelete = new QPushButton("&Delete", this);
    cmdPrintLogBook = new QPushButton("&Print Logbook", this);
    for (QPushButton* b : {cmdClose, cmdDelete, cmdPrintLogBook})
        buttons->addWidget(b);
    g->addLayout(buttons, 7, 0, 1, 3);
    FixWidths();
    // A row chosen with the mouse or the arrow keys shows its flight; the whole row is marked.
    grdLogbook->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLogbook->RowColChange = [this] {
        if (!showingDetails_) ShowFlightDetails();
    };
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdPrintLogBook, &QPushButton::clicked, this, [this] { cmdPrintLogBook_Click(); });
}

void frmLogbook::FixWidths() {
    // Each detail label as wide as the widest text its value can give: a stored text of the
    // face's widest characters, a number at the ends of its range. A text beyond that (one with
    // control bytes) is cut at the label's edge; the window keeps its size.
    const WidestTexts widest(lblFlightNo->font());
    const std::string any32 = "-" + Digits(10);            // a 32-bit number, or two of them apart
    const std::string perHour = "-" + Digits(12);          // such a number times 60
    const std::string clock = Digits(3) + ":" + Digits(2); // the longest time enroute shown
    auto fuel = [&](const char* prefix, const std::string& amount, const char* per) {
        int w = 0;
        for (int u = 0; u <= 3; ++u)
            w = std::max(w, widest.Width(prefix + amount + " " + FuelUnitNames[u] + per));
        return w;
    };
    // The three frames share their column: all their labels take the widest of these.
    const int frameLabels = std::max({
        widest.Width(kFlightNoText + Chars(10)),
        widest.Width(kTailNoText + Chars(10)),
        widest.Width(kAirlineText + Chars(20)),
        widest.Width(kAircraftText + Chars(20)),
        fuel(kFobTakeoffText, any32, ""),
        fuel(kFobLandingText, any32, ""),
        fuel(kFuelUsedText, any32, ""),
        fuel(kAverageFuelText, perHour, "/h"),
        widest.Width(kDistanceText + any32),
        widest.Width(kAteText + clock),
        widest.Width(kMaxAltText + any32),
        widest.Width(kAverageGsText + perHour + "kn"),
    });
    for (QLabel* l : {lblFlightNo, lblTailNo, lblAirline, lblAircraft, lblFOBTakeoff, lblFOBLanding,
                      lblFuelUsed, lblAverageFuel, lblDistance, lblATE, lblMaxAlt, lblAverageGS})
        l->setFixedWidth(frameLabels);
    // The total flight time of any sum of 64-bit minutes, and the passed waypoints with their
    // times.
    const int total = widest.Width(kTotalText + Digits(18) + " hours " + Digits(2) + " min");
    lblTotalFlightTime->setFixedWidth(total);
    const int point = widest.Width(Chars(8) + " (-" + Digits(3) + ":-" + Digits(2) + ")");
    const int itemMargins = 4 * (lstLogWP->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    lstLogWP->setFixedWidth(point + itemMargins + 2 * lstLogWP->frameWidth() +
                            lstLogWP->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    lstLogWP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The airports' names and places have no useful bound: they take the room under the grid
    // and the frames and end in an ellipsis beyond it.
    auto* g = static_cast<QGridLayout*>(layout());
    int frames = 0;
    for (QGroupBox* f : {Frame1, Frame2, Frame3})
        frames = std::max(frames, f->sizeHint().width());
    const int under = std::max(total, grdLogbook->width() + g->horizontalSpacing() + frames);
    lblDeparture->setFixedWidth(under);
    lblDestination->setFixedWidth(under);
    g->setSizeConstraint(QLayout::SetFixedSize);
}

void frmLogbook::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    LogChanged = false;
    grdLogbook->SetCols(5);
    grdLogbook->SetRows(1);
    // The date column holds a whole date ("2025-12-09") with this style's cell margins.
    const int widths[5] = {915, 650, 650, 750, 750};
    const char* const heads[5] = {"Date", "From", "To", "Takeoff", "Landing"};
    for (int c = 0; c < 5; ++c) {
        grdLogbook->setColumnWidth(c, widths[c] / 15);
        grdLogbook->SetTextMatrix(0, c, heads[c]);
        grdLogbook->SetCellAlignment(0, c, Qt::AlignCenter);
    }
    LoadLogbook();
    FillLogbookGrid();
    if (LogCount >= 1) {
        grdLogbook->SetRow(1);
        ShowFlightDetails();
    }
}

void frmLogbook::LoadLogbook() {
    LogEntries.clear();
    LogCount = 0;
    loadedFromFile_ = 0;
    const std::string path = LogbookPath();
    try {
        LogEntries = ReadLogbook(rt::ReadWholeFile(path));
    } catch (const std::exception&) {
        LogEntries.clear();
        if (rt::FileExists(path) && rt::FileLen(path) > 0)
            gui::MsgBox(kLogbookDamaged, gui::vbExclamation, kTitle);
    }
    LogCount = static_cast<int32_t>(LogEntries.size());
    loadedFromFile_ = LogCount;
}

void frmLogbook::FillLogbookGrid() {
    grdLogbook->SetRows(LogCount + 1);
    for (int32_t i = 1; i <= LogCount; ++i) {
        const LogbookEntry& e = LogEntries[static_cast<size_t>(i - 1)];
        grdLogbook->SetTextMatrix(i, 0, DateShown(e.FlightDate));
        grdLogbook->SetTextMatrix(i, 1, OneLine(e.Departure.raw()));
        grdLogbook->SetTextMatrix(i, 2, OneLine(e.Destination.raw()));
        grdLogbook->SetTextMatrix(i, 3, ClockText(e.TakeoffMinute));
        grdLogbook->SetTextMatrix(i, 4, ClockText(e.LandingMinute));
        for (int c = 0; c < 5; ++c)
            if (QTableWidgetItem* item = grdLogbook->item(i, c)) item->setTextAlignment(Qt::AlignCenter);
    }
    ShowTotalFlightTime();
}

void frmLogbook::ShowTotalFlightTime() {
    TotalMinutes = 0;
    for (int32_t i = 0; i < LogCount; ++i)
        TotalMinutes += EnrouteMinutes(LogEntries[static_cast<size_t>(i)]);
    lblTotalFlightTime->setText(U(kTotalText + HoursAndMinutes(TotalMinutes)));
}

void frmLogbook::ShowFlightDetails() {
    const int r = grdLogbook->Row();
    if (r < 1 || r > LogCount) return;
    const LogbookEntry& e = LogEntries[static_cast<size_t>(r - 1)];
    // Marking the row moves the current cell, which must not show the flight again.
    showingDetails_ = true;
    rt::SkipOnError([&] { grdLogbook->selectRow(r); });
    showingDetails_ = false;
    const int64_t m = EnrouteMinutes(e);
    // The averages show 0 when they cannot be worked out (no minutes, a fuel amount that has no
    // value in the unit); every other value is shown blank then, never another flight's.
    const int64_t averageGs = PerHour(e.DistanceNm, m);
    lblFlightNo->setText(U(OneLine(kFlightNoText + e.FlightNumber.raw())));
    lblTailNo->setText(U(OneLine(kTailNoText + e.TailNumber.raw())));
    lblAirline->setText(U(OneLine(kAirlineText + e.Airline.raw())));
    lblAircraft->setText(U(OneLine(kAircraftText + e.Aircraft.raw())));
    std::optional<int64_t> T, L;
    rt::SkipOnError([&] { T = ConvertFuelUnits(e.FuelAtTakeoffGal); });
    rt::SkipOnError([&] { L = ConvertFuelUnits(e.FuelAtLandingGal); });
    const int64_t averageFuel = T && L ? PerHour(static_cast<double>(*T - *L), m) : 0;
    std::string unit;
    const bool hasUnit = rt::SkipOnError([&] { unit = FuelUnitNames[FuelUnit]; });
    auto fuel = [&](const char* prefix, std::optional<int64_t> amount, const char* per) {
        const std::string value = amount && hasUnit ? std::to_string(*amount) + " " + unit + per : "";
        return U(prefix + value);
    };
    lblFOBTakeoff->setText(fuel(kFobTakeoffText, T, ""));
    lblFOBLanding->setText(fuel(kFobLandingText, L, ""));
    lblFuelUsed->setText(fuel(kFuelUsedText, T && L ? std::optional(*T - *L) : std::nullopt, ""));
    lblAverageFuel->setText(fuel(kAverageFuelText, averageFuel, "/h"));
    lblDistance->setText(U(kDistanceText + std::to_string(e.DistanceNm)));
    lblATE->setText(U(kAteText + ClockText(m)));
    lblMaxAlt->setText(U(kMaxAltText + std::to_string(e.MaxAltitudeFt)));
    lblAverageGS->setText(U(kAverageGsText + std::to_string(averageGs) + "kn"));

    lstLogWP->Clear();
    for (const LogbookPoint& p : e.Points)
        lstLogWP->AddItem(OneLine(p.Ident.raw()) + " (" + ClockText(p.PassedMinute) + ")");

    // An airport the database does not know shows its identifier alone, never the airport of the
    // flight shown before.
    const std::string dep = rt::UCase(rt::Trim(e.Departure.view()));
    const std::string dest = rt::UCase(rt::Trim(e.Destination.view()));
    std::string departure = "Departure:   " + e.Departure.raw();
    std::string destination = "Destination: " + e.Destination.raw();
    rt::SkipOnError([&] {
        for (int32_t i = 0; i <= AirportCount; ++i) {
            const AirportEntry& a = AirportTable[i];
            const std::string id = rt::UCase(rt::Trim(a.Ident.view()));
            if (id == dep) departure = "Departure:   " + AirportPlace(a);
            if (id == dest) destination = "Destination: " + AirportPlace(a);
        }
    });
    SetElidedText(lblDeparture, U(OneLine(departure)));
    SetElidedText(lblDestination, U(OneLine(destination)));
    cmdClose->setFocus();
}

void frmLogbook::cmdDelete_Click() {
    const int r = grdLogbook->Row();
    if (r < 1 || r > LogCount) return;
    const LogbookEntry& e = LogEntries[static_cast<size_t>(r - 1)];
    if (gui::MsgBox("Are you sure you want to delete flight from " + e.Departure.raw() + " to " +
                        e.Destination.raw() + "?",
                    gui::vbYesNo, kTitle) != gui::vbYes)
        return;
    LogChanged = true;
    // The only flight stays: the logbook never becomes empty this way.
    if (LogCount > 1) {
        LogEntries.erase(LogEntries.begin() + (r - 1));
        LogCount -= 1;
    }
    FillLogbookGrid();
    grdLogbook->SetRow(std::min(r, static_cast<int>(LogCount)));
    ShowFlightDetails();
}

void frmLogbook::PrintPageHead(gui::Surface& p) {
    const std::string rule(90, '-');
    p.Print("Norvane Logbook");
    p.Print("");
    p.Print("");
    p.Print(rule);
    p.Print("       Date        Departure                 Destination               ATD    ATA   Total ");
    p.Print(rule);
}

void frmLogbook::cmdPrintLogBook_Click() {
    hide();
    const bool confirmed = ShowPrinterDialog();
    show();
    if (!confirmed) return;
    gui::Surface& p = gui::Printer();
    try {
        p.SetCurrentX(50);
        p.SetCurrentY(50);
        p.SetFontName("Courier New");
        p.SetFontSize(10);
        PrintPageHead(p);
        int64_t running = 0;
        for (int i = 1; i <= grdLogbook->Rows() - 1; ++i) {
            const LogbookEntry& e = LogEntries[static_cast<size_t>(i - 1)];
            // Each row starts from its own flight: an airport the database does not know prints
            // its identifier as stored and no name, never the previous row's.
            std::string depName, destName;
            std::string depIdent = OneLine(e.Departure.raw());
            std::string destIdent = OneLine(e.Destination.raw());
            const std::string dep = rt::UCase(rt::Trim(e.Departure.view()));
            const std::string dest = rt::UCase(rt::Trim(e.Destination.view()));
            for (int32_t k = 0; k <= AirportCount; ++k) {
                const AirportEntry& a = AirportTable[k];
                const std::string id = rt::UCase(rt::Trim(a.Ident.view()));
                if (id == dep) {
                    depName = rt::Trim(a.Name.view());
                    depIdent = dep;
                }
                if (id == dest) {
                    destName = rt::Trim(a.Name.view());
                    destIdent = dest;
                }
            }
            const int64_t m = EnrouteMinutes(e);
            running += m;
            const std::string line =
                Fit(rt::Format(i, "000#"), 5) + " " + Fit(DateShown(e.FlightDate), 10) + "  " +
                Fit(depIdent, 4) + " " + Fit(depName, 20) + " " + Fit(destIdent, 4) + " " +
                Fit(destName, 20) + " " + Fit(ClockText(e.TakeoffMinute), 5) + "  " +
                Fit(ClockText(e.LandingMinute), 5) + "  " + Fit(ClockText(m), 5);
            p.SetCurrentX(50);
            p.Print(line);
            p.Print("");
            if (i % 30 == 0) {
                p.NewPage();
                PrintPageHead(p);
            }
        }
        p.Print(std::string(53, ' ') + "Total Flight Time: " + HoursAndMinutes(running));
        p.Print("");
        p.Print("");
        p.SetFontName("Arial");
        p.EndDoc();
    } catch (const std::exception& ex) {
        gui::MsgBox(std::string("Error printing the logbook!\r") + ex.what(), gui::vbExclamation, kTitle);
    }
}

std::string frmLogbook::WriteChanges() {
    if (!LogChanged) return {};
    const std::string path = LogbookPath();
    std::vector<LogbookEntry> entries(LogEntries.begin(), LogEntries.begin() + LogCount);
    try {
        // Flights logged while the window was open come after the ones it loaded.
        if (rt::FileExists(path)) {
            const std::vector<LogbookEntry> now = ReadLogbook(rt::ReadWholeFile(path));
            for (size_t i = static_cast<size_t>(loadedFromFile_); i < now.size(); ++i)
                entries.push_back(now[i]);
        }
    } catch (const std::exception&) {
    }
    try {
        WriteLogbookWithUnlogged(path, std::move(entries));
    } catch (const std::exception& ex) {
        return ex.what();
    }
    LogChanged = false;
    return {};
}

bool frmLogbook::Form_Unload() {
    const std::string failure = WriteChanges();
    if (failure.empty()) return true;
    gui::MsgBox("The logbook could not be written!\r" + failure +
                    "\rThe window stays open with your changes: close it again once the file can be written.",
                gui::vbExclamation, kTitle);
    return false;
}

void frmLogbook::cmdClose_Click() {
    UnloadLogbookWindow();
}

void frmLogbook::closeEvent(QCloseEvent* e) {
    e->ignore();
    UnloadLogbookWindow();
}

void ShowLogbookWindow() {
    const std::string path = LogbookPath();
    if (!rt::FileExists(path) || rt::FileLen(path) == 0) {
        std::string text = "Logbook is still empty!";
        // Flights AutoLog could not write yet are not lost: the user hears where they are.
        if (const size_t n = UnloggedFlights().size(); n > 0)
            text += "\rAutoLog keeps " +
                    (n == 1 ? std::string("a flight it could not write yet; it goes")
                            : std::to_string(n) + " flights it could not write yet; they go") +
                    " into the logbook with its next entry or when Norvane ends.";
        gui::MsgBox(text, gui::vbOKOnly, kTitle);
        return;
    }
    LoadWindowOnce(g_logbook, "frmLogbook", [] { UnloadLogbookWindow(); });
    gui::ShowOnTop(g_logbook);
}

frmLogbook* LogbookWindowIfLoaded() {
    return g_logbook;
}

void UnloadLogbookWindow() {
    // A save that failed keeps the window and its changes for another try.
    if (g_logbook && !g_logbook->Form_Unload()) return;
    DropWindow(g_logbook, "frmLogbook");
}

void WriteLogbookAtProgramEnd() {
    for (;;) {
        frmLogbook* w = g_logbook;
        const bool changed = w && w->LogChanged;
        std::string lost = changed ? "the deletions made in the logbook window" : "";
        if (!UnloggedFlights().empty())
            lost += (lost.empty() ? "" : " and ") + std::string("the flights AutoLog kept");
        const std::string failure = changed ? w->WriteChanges() : WriteUnloggedFlights();
        if (failure.empty()) return;
        if (!RetrySaveAtProgramEnd("The logbook could not be written!\r" + failure, lost)) return;
    }
}

} // namespace nvx
