// The departure, destination and alternate blocks and the two frequency lists.
#include <array>

#include "briefing/print_fp.h"
#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace {

// Indexed by frequency type 0 to 12. Type 0 has no label.
const char* const kFrequencyLabels[13] = {"",         "ATIS:",     "Multicom:", "Unicom:", "CTAF:",
                                          "Ground:",  "Tower:",    "Delivery:", "Approach:",
                                          "Departure:", "Center:", "FSS:",      "ASOS:"};

// Each type owns 100 slots at type × 100 + position, so the table holds slots up to 1299. For
// example, type 6, position 2 goes in slot 602.
constexpr int kSlotsPerType = 100;
constexpr int kLastSlot = 1300;

void AirportBlock(gui::Surface& p, const nvx::AirportEntry& a, const std::string& label,
                  const std::string& runwayColumn, float magVar) {
    p.SetFontSize(11);
    p.SetCurrentX(510);
    p.Print(label, false);
    p.Tab(22);
    p.Print(runwayColumn, false);
    p.Tab(35);
    p.Print(rt::Trim(a.Name.view()) + " (" + a.City + "/" + a.Country + ")");
    p.SetFontSize(10);
    p.SetCurrentY(p.CurrentY() + 50);
    p.Tab(24);
    p.Print(nvx::FormatLatitude(a.Lat) + "  " + nvx::FormatLongitude(a.Lon), false);
    p.Tab(54);
    p.Print("Elevation: " + std::to_string(a.ElevationFt), false);
    p.Tab(74);
    p.Print("Var: " + nvx::FormatMagVar(magVar), false);
    p.Tab(89);
    p.Print("ATIS: " + rt::Format(a.AtisMHz, "000.000"));
}

} // namespace

void PrintFP::PrintDepartureAirport() {
    gui::Surface& p = gui::Printer();
    AirportBlock(p, nvx::AirportTable[nvx::DepartureAirportIndex], "Departure: ", "Rwy " + rt::Trim(nvx::DepartureID),
                 nvx::DepartureMagVar);
    p.Print("");
}

void PrintFP::PrintDestinationAirport() {
    gui::Surface& p = gui::Printer();
    // The destination has no runway text, only blanks in that column, and ends with one more empty
    // line than the departure block.
    AirportBlock(p, nvx::AirportTable[nvx::DestinationAirportIndex], "Destination: ", "  ",
                 nvx::DestinationMagVar);
    p.Print("");
    p.Print("");
}

void PrintFP::PrintAlternate() {
    gui::Surface& p = gui::Printer();
    // Only airports farther than 20 nm and nearer than the best so far count, starting from 150
    // nm. An airport counts only with at least one runway as long as the aircraft's minimum.
    // Example: airports at 15, 60 and 40 nm with long runways end with the one at 40 nm.
    double best = 150;
    bool found = false;
    std::string ident, name;
    float lat = 0, lon = 0, atis = 0, course = 0;
    int32_t elevation = 0;
    // A broken entry (no runway list, ...) is passed over; the block always closes its box.
    rt::SkipOnError([&] {
        // The loop runs up to and including AirportCount. An entry that throws is skipped on its
        // own, and the search goes on.
        for (int32_t i = 0; i <= nvx::AirportCount; ++i) {
            rt::SkipOnError([&] {
                const nvx::AirportEntry& a = nvx::AirportTable[i];
                const double d = nvx::RhumbDistance(nvx::DestinationLat, nvx::DestinationLon, a.Lat, a.Lon);
                if (!(d < best && d > 20)) return;
                // Each long-enough runway writes the same airport values. The distance check is
                // made once per airport, before this loop.
                for (int32_t r = 0; r < a.RunwayCount; ++r) {
                    if (a.Runways[r].LengthFt < nvx::CurrentAircraft.MinRunway) continue;
                    ident = rt::Trim(a.Ident.view());
                    name = rt::Trim(a.Name.view());
                    lat = a.Lat;
                    lon = a.Lon;
                    elevation = a.ElevationFt;
                    atis = a.AtisMHz;
                    course = nvx::RhumbCourse(nvx::DestinationLat, nvx::DestinationLon, a.Lat, a.Lon);
                    found = true;
                    best = d;
                }
            });
        }
    });
    float distance = 0;
    // The distance is worked out again from the chosen position. When nothing was found the result
    // is not printed.
    rt::SkipOnError([&] {
        distance = rt::CSng(nvx::RhumbDistance(nvx::DestinationLat, nvx::DestinationLon, lat, lon));
    });

    rt::SkipOnError([&] { printout::SectionHeading(p, "   Alternate Airport:"); });
    if (found) {
        rt::SkipOnError([&] {
            p.Print("   " + ident + " " + name + " (" + nvx::FormatLatitude(lat) + " " + nvx::FormatLongitude(lon) +
                    ")");
        });
        rt::SkipOnError([&] {
            p.SetCurrentY(p.CurrentY() + 50);
            p.SetCurrentX(510);
            p.Print("   Distance: " + rt::Format(distance, "###") + "NM", false);
            p.Print("   -  Course: " + rt::Format(course, "000") + "\xB0", false);
            p.Print("   -  Elevation: " + std::to_string(elevation) + "ft", false);
            p.Print("   -  ATIS: " + rt::Format(atis, "000.000"));
        });
    } else {
        rt::SkipOnError([&] { p.Print("   no alternate airport available within 150 nm"); });
    }
    rt::SkipOnError([&] { p.Print(" "); });
    // Closes the box whose top PrintGeneralInformation stored in BoxTopY, so that section must be
    // printed first.
    rt::SkipOnError([&] { printout::CloseBox(p, BoxTopY); });
}

// airportIndex is only read. Its value decides which column is printed.
void PrintFP::PrintFrequencies(int32_t& airportIndex) {
    gui::Surface& p = gui::Printer();
    // The table starts zeroed, so any slot without a frequency, or with a value of zero or less,
    // is passed over below.
    std::array<float, kLastSlot + 1> slotTable{};
    const nvx::AirportEntry& a = nvx::AirportTable[airportIndex];
    for (int32_t pos = 0; pos < a.FrequencyCount; ++pos) {
        const nvx::ComEntry& c = a.Frequencies[pos];
        // Positions past 99 of a type, and unknown types, have no slot; they are left out.
        if (pos >= kSlotsPerType || c.Type > 12) continue;
        slotTable[c.Type * kSlotsPerType + pos] = c.MHz;
    }
    p.Print("");
    float x0;
    // The departure list must be printed first. It records its top in frequencyListTop_, and the
    // arrival list at x 4000 starts at that same y to sit beside it.
    if (airportIndex == nvx::DepartureAirportIndex) {
        x0 = 510;
        frequencyListTop_ = rt::CInt(p.CurrentY());
        p.SetCurrentX(510);
        p.Print("Departure Frequencies:");
    } else {
        x0 = 4000;
        p.SetCurrentY(frequencyListTop_);
        p.SetCurrentX(4000);
        p.Print("Arrival Frequencies:");
    }
    // Starts 100 above the current line, so the first type lands 100 below it (lineY + 200).
    int32_t lineY = rt::CLng(p.CurrentY() - 100);
    bool started = false;
    int count = 0;
    // Starts at type 1, so type 0 slots are never printed.
    for (int k = kSlotsPerType; k <= kLastSlot; ++k) {
        // Each new type starts 200 below the last line used. A type without frequencies leaves
        // lineY unchanged, so it adds no space.
        if (k % kSlotsPerType == 0) {
            started = false;
            p.SetCurrentY(static_cast<float>(lineY + 200));
            count = 0;
        }
        if (!(slotTable[k] > 0)) continue;
        if (!started) {
            p.SetCurrentX(x0);
            lineY = rt::CLng(p.CurrentY());
            p.Print(kFrequencyLabels[k / kSlotsPerType], false);
            p.SetCurrentX(x0 + 800);
            started = true;
        }
        if (count > 0 && count % 4 == 0) {
            p.SetCurrentX(x0 + 800);
            p.SetCurrentY(p.CurrentY() + 150);
            lineY = rt::CLng(p.CurrentY());
        }
        p.Print(" " + rt::Format(slotTable[k], "000.000"), false);
        ++count;
    }
}
