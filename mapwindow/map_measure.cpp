// Measuring: the ruler line with its length and course label (no simulator), the readout from the
// aircraft to a clicked point (simulator connected), the cursor readouts of MapStatus(5) and the
// clicks on the status panels. Distances and courses are rhumb-line; the courses shown are
// magnetic (map variation), cut to whole degrees.
#include "mapwindow/map_measure.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>

#include <cmath>

#include "core/coord_text.h"
#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/image_surface.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

namespace nvx {
// Cycled 0 → 1 → 2 → 0 by left clicks on MapStatus(5) in MapStatus_MouseDown and read on each
// mouse move by ShowCursorReadout. Any nonzero value other than 2 is treated like 1 there.
int16_t MeasurePanelMode = 0;
// Only flipped here, by a left click on MapStatus(0).
int16_t ClockShowsLocal = 0;
} // namespace nvx

namespace {

// Map units between the two lines of the aircraft readout.
constexpr float kReadoutLineStep = 160;
// gui::Color packs red in the low byte, green in the next and blue in the third, as ToQColor
// unpacks it. So 0 is black, 0xFF is pure red and 0xFF0000 is pure blue.
constexpr gui::Color kPanelBlack = 0;
constexpr gui::Color kPanelRed = 0xFF;
constexpr gui::Color kPanelBlue = 0xFF0000;

// A true course as the map shows it: magnetic, brought into 0..360 once, cut to whole degrees.
std::string MagneticText(float trueCourse) {
    // The map variation is subtracted from the true course before the heading is normalised. floor
    // then cuts rather than rounds, so 354.7 is shown as 354.
    const float magnetic = nvx::NormalizeHeading(static_cast<float>(trueCourse - nvx::MapMagVar));
    return std::to_string(static_cast<int32_t>(std::floor(magnetic))) + "\xB0";
}

// Qt widgets and QPainter work in pixels, while the map's coordinates are in the surface's user
// scale. Each axis is converted through the surface and rounded to the nearest pixel.
QPoint ToPixels(const gui::Surface& s, float x, float y) {
    return {static_cast<int>(std::lround(s.ScaleX(x, gui::kScaleUser, gui::kScalePixels))),
            static_cast<int>(std::lround(s.ScaleY(y, gui::kScaleUser, gui::kScalePixels)))};
}

// Bits above the third byte are ignored, and alpha stays opaque.
QColor ToQColor(gui::Color c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Filters presses on the status panels into MapStatus_MouseDown.
class PanelClicks : public QObject {
  public:
    // One filter is shared by all status panels. It is parented to the map, so Qt deletes it with
    // the window.
    PanelClicks(NvxMap* map) : QObject(map), map_(map) {}

  protected:
    // Only presses are handled; every other event, and presses on objects that are not status
    // panels, pass through with false. A press on a panel is consumed with true, so the label
    // itself never sees it.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress) return false;
        for (size_t i = 0; i < map_->MapStatus.size(); ++i) {
            if (watched != map_->MapStatus[i]) continue;
            const auto* me = static_cast<QMouseEvent*>(e);
            // Buttons other than left, right and middle become 0. That value matches no branch of
            // MapStatus_MouseDown and only refocuses the map.
            const int button = me->button() == Qt::LeftButton     ? 1
                               : me->button() == Qt::RightButton  ? 2
                               : me->button() == Qt::MiddleButton ? 4
                                                                  : 0;
            map_->MapStatus_MouseDown(static_cast<int>(i), button);
            return true;
        }
        return false;
    }

  private:
    NvxMap* map_;
};

} // namespace

// The widget is transparent for the mouse, so drags keep reaching the map underneath. It is hidden
// until MeasureStart shows it for a ruler.
MeasureLine::MeasureLine(QWidget* map) : QWidget(map) {
    setObjectName("lnMeasure");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

// The ends are stored in map units, not pixels. The widget is stretched over the whole parent on
// each call, so a line anywhere on the map, even after a resize, falls inside its area.
void MeasureLine::SetEnds(float x1, float y1, float x2, float y2) {
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    update();
}

// The ends are converted through the parent picture's current scale at paint time. A zoom or
// scroll is therefore reflected at once, and nothing is drawn when the parent is not a PictureBox.
void MeasureLine::paintEvent(QPaintEvent*) {
    auto* picture = dynamic_cast<gui::PictureBox*>(parentWidget());
    if (!picture) return;
    const gui::Surface& s = picture->Surface();
    QPainter p(this);
    p.setPen(ToQColor(static_cast<gui::Color>(ColorMeasure)));
    p.drawLine(ToPixels(s, X1, Y1), ToPixels(s, X2, Y2));
}

// kPanelTips holds seven tips indexed by panel number, so MapStatus must hold no more than seven
// panels. Map and MapStatus must exist before this runs, since the ruler and label are made
// children of Map.
void NvxMap::CreateMeasureControls() {
    static const char* const kPanelTips[7] = {"Click UTC / LOCAL",
                                              "LeftClick Zoom IN/RightClick Zoom OUT",
                                              "Magnetic Variation",
                                              "Aircraft Coordinates",
                                              "Selected Aircraft",
                                              "Click Coordinates / Inbound / Outbound",
                                              " Fuel "};
    auto* clicks = new PanelClicks(this);
    for (size_t i = 0; i < MapStatus.size(); ++i) {
        MapStatus[i]->setToolTip(kPanelTips[i]);
        MapStatus[i]->installEventFilter(clicks);
    }
    rbnMeasure = new gui::ToggleButton(this);
    rbnMeasure->setObjectName("rbnMeasure");
    rbnMeasure->setText("Measure");
    rbnMeasure->setToolTip("Measure Distance");
    // The toggle's new value is passed on, so rbnMeasure_Click knows whether measuring was
    // switched on or off.
    rbnMeasure->Click = [this] { rbnMeasure_Click(rbnMeasure->Value()); };
    statusBar()->addPermanentWidget(rbnMeasure);
    // The line and label are children of Map so that they float over the picture, not over the
    // whole window.
    lnMeasure = new MeasureLine(Map);
    MeasureLabel = new QLabel(Map);
    MeasureLabel->setObjectName("MeasureLabel");
    MeasureLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    MeasureLabel->hide();
}

// The panel's palette is copied, its text colour is changed and it is assigned back. Only the
// foreground changes.
void NvxMap::SetPanelForeColor(int index, gui::Color color) {
    QPalette p = MapStatus[size_t(index)]->palette();
    p.setColor(QPalette::WindowText, ToQColor(color));
    MapStatus[size_t(index)]->setPalette(p);
}

// The distance is formatted with one decimal and the course is made magnetic through MagneticText.
// PrintAircraftReadout and MeasureStart both use this, so the printed first line is identical in
// the two paths.
std::string NvxMap::AircraftReadoutLine() const {
    return rt::Format(AircraftReadoutDistance, "###0.0") + " NM / " + MagneticText(AircraftReadoutCourse);
}

// The readout is reprinted from the values MeasureStart stored, so it is only meaningful once a
// click with the simulator connected has filled them. The second line sits kReadoutLineStep map
// units below the first.
void NvxMap::PrintAircraftReadout() {
    gui::Surface& s = Map->Surface();
    s.SetForeColor(static_cast<gui::Color>(ColorMeasure));
    s.SetCurrentX(float(AircraftReadoutX));
    s.SetCurrentY(float(AircraftReadoutY));
    s.Print(AircraftReadoutLine());
    s.SetCurrentX(float(AircraftReadoutX));
    s.SetCurrentY(float(AircraftReadoutY) + kReadoutLineStep);
    s.Print(AircraftReadoutEte);
}

// With the simulator connected, a click prints the rhumb distance, course and time from the
// aircraft to the clicked point, and no ruler is started. Without it, the click anchors a
// zero-length ruler that MeasureMouseMove then stretches.
void NvxMap::MeasureStart(float X, float Y) {
    if (nvx::SimConnected) {
        MeasureLabel->hide();
        // The longitude conversion needs the latitude, so Y is converted first.
        const float lat = nvx::MapYToLat(Y);
        const float lon = nvx::MapXToLon(X, lat);
        AircraftReadoutDistance =
            static_cast<float>(nvx::RhumbDistance(nvx::AircraftLat, nvx::AircraftLon, lat, lon));
        AircraftReadoutCourse = nvx::RhumbCourse(nvx::AircraftLat, nvx::AircraftLon, lat, lon);
        // The time is distance × 60 / ground speed, so 30 NM at a ground speed of 120 gives 15. A
        // zero or negative speed shows "unknown" instead of dividing by zero.
        AircraftReadoutEte =
            nvx::AircraftGroundSpeed > 0
                ? nvx::FormatClockTime(double(AircraftReadoutDistance) * 60 / nvx::AircraftGroundSpeed)
                : "unknown";
        // The click is stored as integers so the periodic reprint can place the readout again.
        AircraftReadoutX = rt::CLng(X);
        AircraftReadoutY = rt::CLng(Y);
        // The readout is printed at the click itself, the stored position only serves the tick.
        gui::Surface& s = Map->Surface();
        s.SetCurrentX(X);
        s.SetCurrentY(Y);
        s.SetForeColor(static_cast<gui::Color>(ColorMeasure));
        s.Print(AircraftReadoutLine());
        s.SetCurrentX(X);
        s.SetCurrentY(Y + kReadoutLineStep);
        s.Print(AircraftReadoutEte);
        AircraftReadoutShown = true;
        // Clearing MeasureLineActive keeps mouse moves from dragging a ruler while the aircraft
        // readout is shown.
        MeasureLineActive = false;
        nvx::FocusMapOrSkip();
        return;
    }
    lnMeasure->SetEnds(X, Y, X, Y);
    lnMeasure->show();
    MeasureLineActive = true;
    MeasureLabel->hide();
}

// X1, Y1 stay at the anchor and only the free end follows the cursor. Both ends are also stored as
// latitude and longitude, so RepositionMeasureLine can put the line back after the map is moved or
// zoomed.
void NvxMap::MeasureLineMove(float X, float Y) {
    lnMeasure->SetEnds(lnMeasure->X1, lnMeasure->Y1, X, Y);
    MeasureEndLat = nvx::MapYToLat(Y);
    MeasureEndLon = nvx::MapXToLon(X, MeasureEndLat);
    MeasureStartLat = nvx::MapYToLat(lnMeasure->Y1);
    MeasureStartLon = nvx::MapXToLon(lnMeasure->X1, MeasureStartLat);
    const float distance = static_cast<float>(
        nvx::RhumbDistance(MeasureStartLat, MeasureStartLon, MeasureEndLat, MeasureEndLon));
    const float course = nvx::RhumbCourse(MeasureStartLat, MeasureStartLon, MeasureEndLat, MeasureEndLon);
    MeasureLabel->setText(rt::ToUnicode(rt::Format(distance, "###0.0") + "NM/" + MagneticText(course)));
    MeasureLabel->adjustSize();
    // The label is placed at the anchored end, not at the cursor.
    MeasureLabel->move(ToPixels(Map->Surface(), lnMeasure->X1, lnMeasure->Y1));
    MeasureLabel->show();
}

// The return value is true only when the move was used to stretch the ruler.
bool NvxMap::MeasureMouseMove(float X, float Y) {
    try {
        ShowCursorReadout(X, Y);
    } catch (const std::exception&) {
        // A cursor past a pole has no rhumb line: the panel keeps its last text.
    }
    // The ruler follows the cursor only while the Measure toggle is on and MeasureStart has begun
    // a line without the simulator.
    if (!rbnMeasure->Value() || !MeasureLineActive) return false;
    MeasureLineMove(X, Y);
    return true;
}

// Mode 0 shows the cursor's coordinates in black. Otherwise the readout is measured from the
// aircraft when the simulator is connected, or from the map centre when it is not.
void NvxMap::ShowCursorReadout(float X, float Y) {
    const float lat = nvx::MapYToLat(Y);
    const float lon = nvx::MapXToLon(X, lat);
    if (nvx::MeasurePanelMode == 0) {
        SetPanelForeColor(5, kPanelBlack);
        SetStatusCaption(5, nvx::FormatLatitude(lat) + " - " + nvx::FormatLongitude(lon));
        return;
    }
    const float refLat = nvx::SimConnected ? nvx::AircraftLat : nvx::MapCenterLat;
    const float refLon = nvx::SimConnected ? nvx::AircraftLon : nvx::MapCenterLon;
    const float distance = static_cast<float>(nvx::RhumbDistance(refLat, refLon, lat, lon));
    float course = nvx::RhumbCourse(refLat, refLon, lat, lon);
    const char* title = "Inbound: ";
    gui::Color color = kPanelRed;
    if (nvx::MeasurePanelMode == 2) {
        // Outbound reverses the course from the reference to the cursor: 45° inbound becomes 225°.
        // The result is normalised, so 200° becomes 20°.
        course = nvx::NormalizeHeading(course - 180.0f);
        title = "Outbound: ";
        color = kPanelBlue;
    }
    SetPanelForeColor(5, color);
    SetStatusCaption(5, title + rt::Format(distance, " ###0.0") + " NM / " + MagneticText(course));
}

// The pixel ends are rebuilt from the stored latitudes and longitudes, so the line stays on the
// same ground points under a new projection. This relies on MeasureLineMove having set them.
void NvxMap::RepositionMeasureLine() {
    const float x1 = float(nvx::LonToMapX(MeasureStartLon, MeasureStartLat));
    const float y1 = float(nvx::LatToMapY(MeasureStartLat));
    const float x2 = float(nvx::LonToMapX(MeasureEndLon, MeasureEndLat));
    const float y2 = float(nvx::LatToMapY(MeasureEndLat));
    lnMeasure->SetEnds(x1, y1, x2, y2);
    MeasureLabel->move(ToPixels(Map->Surface(), x1, y1));
}

// Switching off hides the ruler and label, then wipes the printed aircraft readout. Switching on
// only returns focus to the map, because the ruler begins with the next MeasureStart.
void NvxMap::rbnMeasure_Click(bool Value) {
    if (!Value) {
        MeasureLabel->hide();
        lnMeasure->hide();
        // The back buffer holds the map without any printed readout.
        gui::Surface& s = Map->Surface();
        // BitBlt takes pixels, so the surface's user-scale width and height are converted first.
        const int w = static_cast<int>(s.ScaleX(s.ScaleWidth(), gui::kScaleUser, gui::kScalePixels));
        const int h = static_cast<int>(s.ScaleY(s.ScaleHeight(), gui::kScaleUser, gui::kScalePixels));
        // VMap[0] is copied over the visible surface, which removes text printed by MeasureStart
        // and PrintAircraftReadout.
        s.BitBlt(0, 0, w, h, VMap[0], 0, 0, gui::kSrcCopy);
        Map->update();
        AircraftReadoutShown = false;
    }
    Map->setFocus(Qt::OtherFocusReason);
    nvx::FocusMapOrSkip();
}

// Unlike rbnMeasure_Click, this does not copy the back buffer over the surface or clear
// AircraftReadoutShown.
void NvxMap::EndMeasureMode() {
    rbnMeasure->SetValue(false);
    lnMeasure->hide();
    MeasureLabel->hide();
}

void NvxMap::MapStatus_MouseDown(int index, int Button) {
    // The range panel zooms as the paging keys do, through the key handler: a replayed aircraft
    // is drawn again after the repaint.
    constexpr int kKeyPageUp = 33, kKeyPageDown = 34;
    // Panel 1 maps a left click to PageDown and a right click to PageUp. The tooltip pairs these
    // with zoom in and zoom out.
    if (index == 1 && Button == 1) {
        Form_KeyDown(kKeyPageDown, 0);
    } else if (index == 1 && Button == 2) {
        Form_KeyDown(kKeyPageUp, 0);
    } else if (Button == 1 && index == 0) {
        nvx::ClockShowsLocal = nvx::ClockShowsLocal == 0 ? 1 : 0;
    } else if (Button == 1 && index == 3) {
        // The panel is redrawn at once in the new form, from the same reference point
        // ShowCursorReadout uses: the aircraft when connected, otherwise the map centre.
        nvx::CoordinateFormatToggle = nvx::CoordinateFormatToggle == 0 ? 1 : 0;
        const float lat = nvx::SimConnected ? nvx::AircraftLat : nvx::MapCenterLat;
        const float lon = nvx::SimConnected ? nvx::AircraftLon : nvx::MapCenterLon;
        if (nvx::CoordinateFormatToggle == 0) {
            SetPanelForeColor(3, kPanelBlack);
            SetStatusCaption(3, nvx::FormatLatitude(lat) + " - " + nvx::FormatLongitude(lon));
        } else {
            SetPanelForeColor(3, kPanelRed);
            SetStatusCaption(3, rt::Format(lat, "00.0000") + " / " + rt::Format(lon, "000.0000"));
        }
    } else if (Button == 1 && index == 5) {
        // Mode 2 wraps back to 0. The caption names the new mode only until the next mouse move
        // replaces it with a readout.
        nvx::MeasurePanelMode =
            static_cast<int16_t>(nvx::MeasurePanelMode == 2 ? 0 : nvx::MeasurePanelMode + 1);
        static const char* const kCaptions[3] = {"Coordinates", "Inbound", "Outbound"};
        static const gui::Color kColors[3] = {kPanelBlack, kPanelRed, kPanelBlue};
        SetPanelForeColor(5, kColors[nvx::MeasurePanelMode]);
        SetStatusCaption(5, kCaptions[nvx::MeasurePanelMode]);
    }
    // This check stands apart from the chain above, so a right click on panel 4 opens the aircraft
    // window.
    if (index == 4 && Button == 2) MenuAircraft_Click();
    nvx::FocusMapOrSkip();
}
