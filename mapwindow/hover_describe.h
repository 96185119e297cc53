// The hover description of the map window: the box lines that the resting mouse collects, and one
// describing function per object kind. Each function scans its table with the hover hit test and
// adds its lines through AddHoverLine; the timer in hover.cpp gates the kinds and calls them in
// their fixed order. The functions read the tables and the projection only, so tests call them
// directly with a stand-in text measure.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nvx {

// --- window-level hover fields (also read by the live tick) ---------------------------------

extern std::vector<std::string> HoverLines; // print order; slots beyond the size print empty
extern int32_t HoverLineCount;              // lines stored; the next free index
extern int32_t HoverBoxWidth;               // widest line in map units, 100 at a run's start
extern bool HoverBoxShown;
extern bool HoverTrafficShown; // shifts the box 300 units right
extern int16_t HoverLineHeight; // 170, or 200 with MapFontLarge

// Indices highlighted by the last description; positions 0..50, the last index -1 when empty.
// A 52nd and later entry is counted but not stored.
constexpr int kHoveredListLast = 50;
using HoveredList = std::array<int32_t, kHoveredListLast + 1>;
extern HoveredList HoveredAirspaces;
extern int32_t HoveredAirspaceLast;
extern HoveredList HoveredIvaoSectors;
extern int32_t HoveredIvaoSectorLast;
extern HoveredList HoveredVatsimSectors;
extern int32_t HoveredVatsimSectorLast;

// --- one description run ------------------------------------------------------------------

struct HoverRun {
    int32_t mouseX = 0; // map units
    int32_t mouseY = 0;
    bool Found = false;
    bool RunwaysShown = false;
    bool InfoShown = false;
    // Only decides whether the box is drawn (longer than two characters).
    std::string Description;
    // Width of a text in the map's label font, map units (widest line). Unset: 0.
    std::function<float(std::string_view)> textWidth;
    // DrawAtcSector(index, network flag): 1 the online sector tables, 0 AirspaceTable. Unset: none.
    std::function<void(int32_t, int16_t)> drawSector;
};

// Default hit tolerance, map units (strictly less).
constexpr int32_t kHoverTolerance = 100;

// Start of a run: the run's flags and text, HoverTrafficShown, HoverLineCount 0, HoverBoxWidth 100.
void StartHoverRun(HoverRun& run);
// The text as the next line; the box widens to the width of widthText (the text itself when
// widthText is not given).
void AddHoverLine(HoverRun& run, const std::string& text);
void AddHoverLine(HoverRun& run, const std::string& text, std::string_view widthText);
// A line stored without the width step (the blank separator " ", the empty line after runways).
void AddHoverLineUnmeasured(const std::string& text);
// The blank separator " " when an object was described before in this run.
void AddHoverSeparator(const HoverRun& run);
// True when the point lies within the tolerances of the mouse (the point's own latitude is
// passed to LonToMapX).
bool HoverHit(const HoverRun& run, float lat, float lon, int32_t tolX = kHoverTolerance,
              int32_t tolY = kHoverTolerance);
// Raises list's last index and stores index there when the position exists.
void RememberHovered(HoveredList& list, int32_t& last, int32_t index);

// --- the kinds, in the timer's order -----------------------------------------------------

void DescribeAirport(HoverRun& run);       // the first airport
void DescribeVors(HoverRun& run);          // every VOR
void DescribeNdb(HoverRun& run);           // the first NDB
void DescribeIntersections(HoverRun& run); // every intersection with its airways
void DescribeFixes(HoverRun& run);         // every fix
void DescribeUserWaypoint(HoverRun& run);  // the first user waypoint
// Every shown airspace by reference point; with an online airspace display on, control zones only.
void DescribeAirspaces(HoverRun& run, bool onlineAirspaceShown);
void DescribeParking(HoverRun& run); // every parking position (tolerance 75)
// The simulator's AI traffic, installed by the simulator link; unset: not described.
extern std::function<void(HoverRun&)> HoverDescribeAiTraffic;

} // namespace nvx
