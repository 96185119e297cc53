/*
 * Draws the weather layer: for each METAR station in view, a weather icon and a filled wind arrow
 * coloured by wind speed. The icons are painted once, on first use, as a mask and image pair and
 * are combined on the map with an AND blit then an OR blit. The menu handlers keep the layer
 * switch and its two sub-items' check and enable states in step, and the download handler clears
 * them first so that the show handler switches the layer back on and rereads the reports.
 * DownloadWeather rejects answers that hold no METAR report or are cut short. It saves a copy as
 * .old before overwriting.
 */
#include "online/weather_layer.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/ui_utils.h"
#include "online/kept_copies.h"
#include "online/metar.h"
#include "online/online_menus.h"
#include "online/text_lines.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

constexpr int kIconSize = 24;
constexpr gui::Color kGreen = 0x00FF00;
constexpr gui::Color kOrange = 0x0080FF; // 0x00BBGGRR
constexpr gui::Color kRed = 0x0000FF;

// Each icon has a mask and an image of the same size: the mask is black where the icon is and
// white elsewhere, and the image holds the icon's colours on black.
struct IconPair {
    gui::ImageSurface mask{kIconSize, kIconSize};
    gui::ImageSurface image{kIconSize, kIconSize};
};

// Draws one icon twice: in black on the white mask, in its colours on the black image.
void Paint(IconPair& pair, WeatherIcon icon) {
    pair.mask.SetScaleMode(gui::kScalePixels);
    pair.image.SetScaleMode(gui::kScalePixels);
    pair.mask.SetBackColor(gui::kWhite);
    pair.image.SetBackColor(gui::kBlack);
    // Every shape is drawn on both surfaces, in black on the mask and in its colour on the image,
    // so the two always cover the same pixels.
    auto both = [&](auto&& draw) {
        draw(pair.mask, true);
        draw(pair.image, false);
    };
    auto disc = [&](float x, float y, float r, gui::Color c) {
        both([&](gui::ImageSurface& s, bool mask) {
            s.SetFillStyle(gui::kFillSolid);
            s.SetFillColor(mask ? gui::kBlack : c);
            s.Circle(x, y, r, mask ? gui::kBlack : c);
        });
    };
    auto line = [&](float x1, float y1, float x2, float y2, gui::Color c) {
        both([&](gui::ImageSurface& s, bool mask) {
            s.SetDrawWidth(2);
            s.Line(x1, y1, x2, y2, mask ? gui::kBlack : c);
            s.SetDrawWidth(1);
        });
    };
    const gui::Color grey = 0xC0C0C0, yellow = 0x00FFFF, blue = 0xFF8000, white = 0xFFFFFF;
    auto cloudShape = [&](float top) {
        disc(8, top + 6, 5, grey);
        disc(14, top + 4, 6, grey);
        disc(18, top + 7, 4, grey);
    };
    switch (icon) {
    case WeatherIcon::sun:
        disc(12, 12, 7, yellow);
        break;
    case WeatherIcon::cloud:
        cloudShape(6);
        break;
    case WeatherIcon::rain:
        cloudShape(1);
        for (float x : {7.0f, 12.0f, 17.0f}) line(x, 14, x - 2, 21, blue);
        break;
    case WeatherIcon::snow:
        cloudShape(1);
        for (float x : {7.0f, 12.0f, 17.0f}) disc(x, 18, 1.5f, white);
        break;
    case WeatherIcon::thunder:
        cloudShape(1);
        line(13, 12, 10, 17, yellow);
        line(10, 17, 14, 17, yellow);
        line(14, 17, 11, 22, yellow);
        break;
    case WeatherIcon::fog:
        for (float y : {6.0f, 11.0f, 16.0f}) line(3, y, 21, y, grey);
        break;
    case WeatherIcon::mist:
        for (float y : {8.0f, 14.0f}) line(5, y, 19, y, grey);
        break;
    }
}

IconPair& Icon(WeatherIcon icon) {
    // There are seven cache slots, one per WeatherIcon value, indexed by the enum's value; each
    // pair is created and painted only on its first request.
    static std::array<std::unique_ptr<IconPair>, 7> icons;
    auto& slot = icons[static_cast<size_t>(icon)];
    if (!slot) {
        slot = std::make_unique<IconPair>();
        Paint(*slot, icon);
    }
    return *slot;
}

gui::Color WindColour(int16_t knots) {
    // For example, 10 knots is green, 15 is orange and 21 is red.
    if (knots <= 10) return kGreen;
    if (knots <= 20) return kOrange;
    return kRed;
}

bool StationInView(const MetarReport& r) {
    // The view box is widened by 1.5 on each side, so stations just outside the edge still draw an
    // arrow that reaches into the view.
    constexpr float kMargin = 1.5f;
    if (!(r.Lat > ViewSouth - kMargin && r.Lat < ViewNorth + kMargin)) return false;
    if (!ViewCrossesDateLine) return r.Lon > ViewWest - kMargin && r.Lon < ViewEast + kMargin;
    // When the view spans the date line, West is east of East, so a station is in view if it lies
    // on either side. For example, with West 170 and East -170, longitude 175 passes because it is
    // greater than 168.5.
    return r.Lon > ViewWest - kMargin || r.Lon < ViewEast + kMargin;
}

constexpr char kTitle[] = "Norvane";
constexpr char kMetar[] = "\\database\\nvx_metar.txt";
constexpr char kMetarOld[] = "\\database\\nvx_metar.old";

} // namespace

bool WindArrowsShown() {
    return OnlineMenu(OnlineMenuItem::menuShowWa).checked;
}

bool WeatherSymbolsShown() {
    return OnlineMenu(OnlineMenuItem::MenuShowSym).checked;
}

const gui::ImageSurface& WeatherIconMask(WeatherIcon icon) {
    return Icon(icon).mask;
}

const gui::ImageSurface& WeatherIconImage(WeatherIcon icon) {
    return Icon(icon).image;
}

WeatherIcon IconFor(const MetarReport& r) {
    // The order sets which condition wins: a report with both snow and rain shows snow, and cloud
    // text counts only when no precipitation or obscuration is flagged.
    if (r.HasSnow) return WeatherIcon::snow;
    if (r.HasThunderstorm) return WeatherIcon::thunder;
    if (r.HasFog) return WeatherIcon::fog;
    if (r.HasMist) return WeatherIcon::mist;
    if (r.HasRain || r.HasDrizzle) return WeatherIcon::rain;
    if (r.CloudText.find("at") != std::string::npos) return WeatherIcon::cloud;
    return WeatherIcon::sun;
}

void DrawWeather() {
    const bool arrows = WindArrowsShown();
    const bool symbols = WeatherSymbolsShown();
    // With both sub-items unchecked, nothing is drawn and the map's pen and fill settings are not
    // touched.
    if (!arrows && !symbols) return;
    gui::Surface& map = MapSurface();
    // The map's colour and fill settings are saved here and restored after the loop, so the layers
    // drawn later are unaffected.
    const gui::Color fore = map.ForeColor();
    const gui::Color fill = map.FillColor();
    const int16_t fillStyle = map.FillStyle();
    map.SetForeColor(gui::kWhite);
    map.SetFillStyle(gui::kFillSolid);
    // On wide zooms, arrows are a third as long (100 map units instead of 300) and drawn with an
    // outline in the wind colour instead of white.
    const bool wide = ZoomEntryAt(ZoomLevel).RangeNM > 500;
    const int32_t last = MetarReportLast;
    for (int32_t i = 0; i <= last && i < static_cast<int32_t>(MetarReports.size()); ++i) {
        const MetarReport& r = MetarReports[static_cast<size_t>(i)];
        // A station with a negative wind direction is skipped entirely, so it gets no icon either.
        if (!StationInView(r) || r.WindFrom < 0) continue;
        const gui::Color colour = WindColour(r.WindKnots);
        map.SetFillColor(colour);
        double a = 300;
        if (wide) {
            map.SetForeColor(colour);
            a = 100;
        }
        const double x0 = std::nearbyint(LonToMapX(r.Lon, r.Lat));
        const double y0 = std::nearbyint(LatToMapY(r.Lat));
        auto at = [&](double length, double bearing) {
            const double rad = DegToRad(bearing);
            // A bearing of 0 points to smaller y (up), and 90 points to larger x.
            return std::pair<double, double>{std::nearbyint(x0 + length * std::sin(rad)),
                                             std::nearbyint(y0 - length * std::cos(rad))};
        };
        const double d = r.WindFrom;
        const auto tip = at(a, d);
        // Adding 350 degrees equals subtracting 10, so the two wings sit 10 degrees either side of
        // the wind direction and 100 units further out than the tip. For example, wind from 270
        // with a=300 puts the tip 300 units west and the wings 400 units out at 260 and 280.
        const auto w1 = at(a + 100, d + 350);
        const auto w2 = at(a + 100, d - 350);
        auto px = [&](std::pair<double, double> p) {
            return gui::PixelPoint{static_cast<int>(std::nearbyint(ScaleXToPixels(p.first, map))),
                                   static_cast<int>(std::nearbyint(ScaleYToPixels(p.second, map)))};
        };
        const gui::PixelPoint station = px({x0, y0});
        if (symbols) {
            const WeatherIcon icon = IconFor(r);
            // The 24-pixel icon is centred on the station by offsetting 12 pixels. The AND blit
            // clears the icon's pixels, and the OR blit then paints its colours there, leaving the
            // map around it as it was.
            map.BitBlt(station.x - 12, station.y - 12, kIconSize, kIconSize, WeatherIconMask(icon), 0, 0, gui::kSrcAnd);
            map.BitBlt(station.x - 12, station.y - 12, kIconSize, kIconSize, WeatherIconImage(icon), 0, 0,
                       gui::kSrcPaint);
        }
        if (arrows) {
            // The polygon runs from the station out to one wing, to the tip, then back along the
            // other wing, so the arrow points toward where the wind comes from.
            const gui::PixelPoint poly[] = {station, px(w1), px(tip), px(w2)};
            map.Polygon(poly);
        }
    }
    map.SetForeColor(fore);
    map.SetFillColor(fill);
    map.SetFillStyle(fillStyle);
}

void menuShowWx_Click() {
    gui::WaitCursor wait;
    WeatherShown = !WeatherShown;
    FocusMapOrSkip();
    SetMenuChecked(OnlineMenuItem::menuShowWx, WeatherShown);
    // Both sub-items follow the layer switch: turning the layer on checks and enables them, and
    // turning it off unchecks and greys them.
    SetMenuChecked(OnlineMenuItem::menuShowWa, WeatherShown);
    SetMenuChecked(OnlineMenuItem::MenuShowSym, WeatherShown);
    SetMenuEnabled(OnlineMenuItem::menuShowWa, WeatherShown);
    SetMenuEnabled(OnlineMenuItem::MenuShowSym, WeatherShown);
    if (WeatherShown) ReadMetarData();
    rt::SkipOnError([] { RedrawMap(); });
}

void menuDownloadWx_Click() {
    const int answer = gui::MsgBox(
        "   Make sure that you are connected with the Internet!\rAre you sure you want to download the current "
        "Weather data?",
        gui::vbYesNo, kTitle);
    if (answer != gui::vbYes) {
        FocusMapOrSkip();
        return;
    }
    // The layer is switched off here so that the menuShowWx_Click call at the end toggles it back
    // on and rereads the reports, whether or not the download succeeded.
    WeatherShown = false;
    SetMenuChecked(OnlineMenuItem::menuShowWx, false);
    SetMenuChecked(OnlineMenuItem::menuShowWa, false);
    SetMenuEnabled(OnlineMenuItem::menuShowWa, false);
    SetMenuChecked(OnlineMenuItem::MenuShowSym, false);
    SetMenuEnabled(OnlineMenuItem::MenuShowSym, false);
    DownloadWeather();
    menuShowWx_Click();
}

void DownloadWeather() {
    const std::string metar = rt::AppFile(kMetar);
    const std::string metarOld = rt::AppFile(kMetarOld);
    // The flag stays true unless StoreDownload succeeds, so an empty answer also counts as a
    // failure, with the reason FetchDownload gave.
    bool failed = true;
    std::string why;
    {
        gui::WaitCursor wait;
        ShowDownloadProgress("Downloading file from Server");
        const std::optional<std::string> answer = FetchDownload(WeatherUrl, &why);
        if (answer && !HoldsMetarReport(*answer)) {
            // An error or maintenance page sent as a success, or junk: the reports stay.
            why = WeatherUrl + " answered with " + WhatWasSent(*answer) + ", no METAR report";
        } else if (answer && !IsWholeMetarFile(*answer)) {
            // The stations up to the cut are not the weather: the reports stay.
            why = WeatherUrl + " answered with a METAR file cut short (" + std::to_string(answer->size()) +
                  " bytes)";
        } else if (answer) {
            // .old is only ever made of a whole file with reports, so it always holds the last good one.
            rt::SkipOnError([&] {
                if (!rt::FileExists(metar)) return;
                const std::string present = rt::ReadWholeFile(metar);
                // The present file becomes .old only if it is itself whole and holds a report;
                // otherwise the older .old is kept.
                if (HoldsMetarReport(present) && IsWholeMetarFile(present))
                    CopyWholeIgnoringErrors(metar, metarOld);
            });
            failed = !StoreDownload(metar, *answer, &why);
        }
        // The progress display is hidden, and the wait cursor's scope ends, before any message box
        // is shown.
        HideDownloadProgress();
    }
    if (failed) {
        gui::MsgBox("Error downloading Weather file!\r" + why, gui::vbOKOnly, kTitle);
        FocusMapOrSkip();
        // A failed download left the file as it was; only a missing one is taken from the copy.
        RestoreMissingFromOld(metar, metarOld);
        return;
    }
    FocusMapOrSkip();
    rt::SkipOnError([] { RedrawMap(); });
}

} // namespace nvx
