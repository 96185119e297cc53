// Map printing: the map shown is drawn again in black on white, printed on one page under a header
// naming the corners of the printed area, and drawn again in the screen colours.
#include <QAction>
#include <QMenu>

#include <array>
#include <optional>

#include "core/coord_text.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/ui_utils.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/services.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"

namespace {

// The colours the print replaces; ColorMapBackground and ColorLand get their own print values,
// the rest black. ColorStaticAircraft is not among them.
int32_t* const kPrintColours[] = {
    &ColorMapBackground, &ColorLand,         &ColorRiver,          &ColorCompass,       &ColorLatLon,
    &ColorCoast,         &ColorHighlight,    &ColorWind,           &ColorZoom,          &ColorMeasure,
    &ColorAirport,       &ColorRunway,       &ColorTaxiway,        &ColorParking,       &ColorVor,
    &ColorNdb,           &ColorIls,          &ColorIntersection,   &ColorFix,           &ColorUserWaypoint,
    &ColorAiTraffic,     &ColorAiFrequency,  &ColorTcasTraffic,    &ColorTcasAlert,     &ColorVictorAirway,
    &ColorJetAirway,     &ColorRoute,        &ColorOwnAircraft,    &ColorAirspace1,     &ColorAirspace2,
    &ColorMsa,           &ColorControlZone,  &ColorInControlZone,  &ColorAtControlZone, &ColorOnlineFir,
    &ColorOnlineTower,   &ColorOnlineGround, &ColorOnlineApproach, &ColorOnlineFss};
constexpr size_t kPrintColourCount = sizeof(kPrintColours) / sizeof(kPrintColours[0]);
static_assert(kPrintColourCount == 39);

constexpr int32_t kPrintWhite = 0xFFFFFF;
constexpr int32_t kPrintGrey = 0xAFAFAF; // RGB 175, 175, 175
constexpr int32_t kPrintBlack = 0;

// The printed area of the map picture, in map units.
constexpr float kPrintAreaWidth = 10000;
constexpr float kPrintAreaHeight = 14000;

struct ScreenColours {
    std::array<int32_t, kPrintColourCount> colours{};
    uint8_t fillLand = 0;

    static ScreenColours Save() {
        ScreenColours s;
        for (size_t i = 0; i < kPrintColourCount; ++i)
            s.colours[i] = *kPrintColours[i];
        s.fillLand = FillLand;
        return s;
    }
    void Restore() const {
        for (size_t i = 0; i < kPrintColourCount; ++i)
            *kPrintColours[i] = colours[i];
        FillLand = fillLand;
    }
};

void SetPrintColours(uint8_t fillLandBefore) {
    for (int32_t* c : kPrintColours)
        *c = kPrintBlack;
    ColorMapBackground = kPrintWhite;
    ColorLand = fillLandBefore == 1 ? kPrintWhite : kPrintGrey;
    FillLand = 0;
}

} // namespace

void NvxMap::menuPrintMap_Click() {
    if (!nvx::ShowPrinterDialog()) return;
    const ScreenColours screen = ScreenColours::Save();
    gui::Surface& printer = gui::Printer();
    std::optional<gui::WaitCursor> busy;
    auto restoreScreen = [&] {
        screen.Restore();
        Map->Surface().SetBackColor(static_cast<gui::Color>(ColorMapBackground));
    };
    try {
        busy.emplace();
        SetPrintColours(screen.fillLand);
        Map->Surface().SetBackColor(static_cast<gui::Color>(ColorMapBackground));
        nvx::RedrawMap();

        const float top = nvx::MapYToLat(0);
        const float left = nvx::MapXToLon(0, top);
        const float bottom = nvx::MapYToLat(kPrintAreaHeight);
        const float right = nvx::MapXToLon(kPrintAreaWidth, bottom);

        printer.SetFontName("Arial");
        printer.SetFontSize(10);
        if (isMaximized()) printer.SetOrientation(gui::kLandscape);
        printer.Print("Norvane: " + nvx::FormatLatitude(top) + "/" + nvx::FormatLongitude(left) + " - " +
                      nvx::FormatLatitude(bottom) + "/" + nvx::FormatLongitude(right));
        printer.Print(" ");
        printer.PaintPicture(Map->Surface(), printer.CurrentX(), printer.CurrentY());
        printer.EndDoc();
        printer.SetOrientation(gui::kPortrait);
        busy.reset();
        restoreScreen();
        nvx::RedrawMap();
        nvx::FocusMapOrSkip();
    } catch (const std::exception&) {
        try {
            printer.EndDoc();
        } catch (const std::exception&) {
        }
        // A failed landscape print must not leave the next print of a normal window in landscape.
        try {
            printer.SetOrientation(gui::kPortrait);
        } catch (const std::exception&) {
        }
        restoreScreen();
        nvx::RedrawMap();
        gui::MsgBox("Printer failure", gui::vbExclamation | gui::vbOKOnly, "Norvane");
        busy.reset();
        nvx::FocusMapOrSkip();
    }
}
