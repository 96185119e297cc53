// The oceanic tracks read from the saved North Atlantic and Pacific track pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/table.h"
#include "platform/rt/text.h"

namespace nvx {

// One point slot of a track: the fields of a plan waypoint that the readers fill.
struct TrackPoint {
    rt::FixedText<10> Ident; // North Atlantic: the token as the message gives it
    rt::FixedText<70> Name;  // the fix's name, or the token
    float Lat = -500;
    float Lon = -500;
    float MagVar = 0;
};

struct OceanicTrack {
    std::string Name; // "Track A" (North Atlantic) or the Pacific designator ("11", "A")
    float Lat = 0;    // label point: the position held in point slot 1
    float Lon = 0;
    std::string EastText; // "East Lvls Nil", "East Lvls 310 320"; Pacific "East" or "Nil"
    std::string WestText;
    std::string EurText; // North Atlantic only
    std::string NarText;
    int32_t LowestLevel = 0; // feet, North Atlantic only
    int32_t HighestLevel = 0;
    int16_t LastPoint = -1;
    std::vector<TrackPoint> Points; // slots 0..LastPoint
};

constexpr int kTrackTableLast = 50;
extern rt::FixedTable<OceanicTrack, 0, kTrackTableLast> NatTracks;
extern int16_t NatTrackLast;
extern rt::FixedTable<OceanicTrack, 0, kTrackTableLast> PacotTracks;
extern int16_t PacotTrackLast;
extern std::string NatTracksUpdated;
extern std::string PacotTracksUpdated;

// A track holds at most this many points; further tokens of an over-long line are not read.
constexpr int16_t kTrackPointLast = 199;

// \Database\North Atlantic Tracks.htm into NatTracks. A missing page or a failed read switches the
// layer off again with a message (a page without active tracks offers the previous page).
void ReadNatTracks();
// \database\United States NOTAM Office.htm into PacotTracks.
void ReadPacotTracks();

struct PacificFix {
    float Lat = -500;
    float Lon = 0;
    float MagVar = 0;
};
// A named fix inside the Pacific window (intersections first, then GPS fixes).
PacificFix FindPacificFix(std::string_view name);

// The page rules on lines already split; used by the readers and the fuzz targets.
enum class TrackParse { Ok, NoData, Failed };
TrackParse ParseNatTrackLines(const std::vector<std::string>& lines);
TrackParse ParsePacotTrackLines(const std::vector<std::string>& lines);
// Names of the tracks the last parse left out because none of their points could be placed; the
// readers write one log line for each.
extern std::vector<std::string> TracksLeftOut;

// The date a saved page states after "Data", "as of" or "updated" ("Data Current as of Wed, 05 Mar
// 2008 14:32:10 UTC" gives "05 Mar 2008 14:32:10 UTC"), markup passed over; empty when the page
// states none.
std::string StatedPageDate(std::string_view page);

} // namespace nvx
