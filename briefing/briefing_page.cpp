/*
 * Places map coordinates on the printed page and composes the briefing page on the printer
 * surface. Each degree away from a map centre moves a point scale × 0.666 page units, with
 * longitude narrowed by the cosine of the centre latitude. PrintBriefingPage sets up the page and
 * lets the window draw both maps. It then has the window word both sentences and prints them under
 * the frames, running each step through one guard that swallows errors.
 */
#include "briefing/briefing_page.h"

#include <cmath>

#include "briefing/frmsid.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "render/navaid.h"

namespace nvx {

// A latitude north of the centre gives a negative difference and so a smaller y. Example: scale
// 1000, centre 50, lat 51 and yOffset 2000 give floor(2000 - 666) = 1334.
double BriefPageY(float lat, float centreLat, double yOffset, double scale) {
    const float d = centreLat - lat;
    return std::floor(yOffset + static_cast<double>(d) * (scale * 0.666));
}

// At centre latitude 0 the cosine is 1, so with scale 1000 a longitude 1 degree east of the centre
// at xOffset 2500 lands at floor(2500 + 666) = 3166. Nearer the poles the same step shrinks.
double BriefPageX(float lon, float centreLat, float centreLon, double xOffset, double scale) {
    const float c = static_cast<float>(std::cos(DegToRad(centreLat)));
    const float sc = static_cast<float>(scale) * c;
    const float d = centreLon - lon;
    return std::floor(xOffset - static_cast<double>(d) * (static_cast<double>(sc) * 0.666));
}

void PrintBriefingPage(frmSID& w) {
    gui::Surface& p = gui::Printer();
    // From here on a failing step is skipped and the page is still finished; only a printer that
    // cannot start the page ends the command, with the message the plan print gives.
    bool printerNotReady = false;
    // After a printer error, every later step returns at once. The flag can only turn true,
    // because a step that reaches the assignment found it false. Any other error skips just its
    // own step.
    auto step = [&printerNotReady](auto&& f) {
        if (printerNotReady) return;
        try {
            f();
        } catch (const rt::Error& e) {
            printerNotReady = e.number() == rt::kErrPrinter;
        } catch (const std::exception&) {
        }
    };
    // Points the shared symbol drawer at the printer so the map drawing lands on the page.
    step([&] { nvx::Nav.objTarget = &p; });
    step([&] { p.SetScaleMode(gui::kScalePixels); });
    step([&] { p.SetScaleHeight(10620); });
    step([&] { p.SetScaleWidth(7500); });
    step([&] { p.SetDrawWidth(1); });
    step([&] { p.SetDrawStyle(gui::kDrawSolid); });
    step([&] { p.SetFillColor(static_cast<gui::Color>(ColorRunway)); });
    step([&] { p.SetFillStyle(0); });
    step([&] {
        p.SetFontName("Arial");
        p.SetFontSize(11);
        p.SetCurrentX(500);
        p.Print("Norvane Departure and Arrival Routes");
        p.Print("");
    });
    // Two frames 4000 units wide: the upper one spans y 200 to 4200 and the lower one 4500 to
    // 8500.
    step([&] {
        p.Line(500, 200, 4500, 200);
        p.Line(4500, 200, 4500, 4200);
        p.Line(4500, 4200, 500, 4200);
        p.Line(500, 4200, 500, 200);
        p.Line(500, 4500, 4500, 4500);
        p.Line(4500, 4500, 4500, 8500);
        p.Line(4500, 8500, 500, 8500);
        p.Line(500, 8500, 500, 4500);
    });
    step([&] { p.SetFontSize(8); });
    // Each map and its route inside its own frame; nothing is masked afterwards.
    step([&] { w.PrintBriefingMaps(); });
    step([&] { p.SetDrawStyle(gui::kDrawSolid); });
    step([&] { p.SetFillStyle(gui::kFillTransparent); });

    std::string depDesignator, arrDesignator;
    // An airport without runways leaves its heading line without a designator and its sentence as it was.
    step([&] {
        if (auto e = frmSID::RunwayEndOf(DepartureAirportIndex, w.DepartureRunwayItem)) {
            depDesignator = e->Designator;
            // With draw false only the sentence is rewritten, so the turn fields of the screen
            // view stay as they were.
            if (PlanLastIndex >= 1) w.BriefDeparture(e->Designator, e->Lat, e->Lon, e->Heading, false);
        }
    });
    step([&] {
        if (auto e = frmSID::RunwayEndOf(DestinationAirportIndex, w.ArrivalRunwayItem)) {
            arrDesignator = e->Designator;
            if (PlanLastIndex >= 1) w.BriefArrival(e->IlsIdent, e->Designator, e->Lat, e->Lon, e->Heading, false);
        }
    });
    step([&] {
        p.SetFontName("Arial");
        p.SetFontSize(8);
        p.SetCurrentX(500);
        // The text starts below the lower frame. Empty designators leave the headings ending in
        // "Rwy ".
        p.SetCurrentY(8700);
        p.Print("Departure for Rwy " + depDesignator);
        p.SetCurrentX(500);
        p.Print(w.DepartureBriefText);
        p.Print("");
        p.SetCurrentX(500);
        p.Print("Arrival for Rwy " + arrDesignator);
        p.SetCurrentX(500);
        p.Print(w.ArrivalBriefText);
    });
    if (printerNotReady) {
        rt::SkipOnError([&] { p.EndDoc(); });
        gui::MsgBox("Printer not ready!!", gui::vbExclamation | gui::vbOKOnly, "Norvane");
        return;
    }
    step([&] { p.EndDoc(); });
}

} // namespace nvx
