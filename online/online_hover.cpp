/*
 * Builds the hover text for online ATC stations, IVAO and VATSIM sectors, network pilots, oceanic
 * track points and weather reports under the mouse. Each function walks its table up to the
 * table's Last index, but never past its size, and tests each record's position with HoverHit. A
 * hit appends lines to the shared HoverRun through AddHoverSeparator and AddHoverLine, sets Found,
 * and leaves Description on the last line it set. Sector functions also draw the hovered sector
 * and record its index after resetting the hovered list's Last to -1. Most record visits run
 * inside rt::SkipOnError, so a record that fails is skipped and the walk goes on.
 */
#include "online/online_hover.h"

#include <cmath>

#include "core/db_tables.h"
#include "online/metar.h"
#include "online/oceanic_tracks.h"
#include "online/online_tables.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// Passed as the second argument of every drawSector call made here.
constexpr int16_t kOnlineSectors = 1;
// Pilots are hit-tested with these tolerances, passed explicitly to HoverHit; every other kind
// here uses its three-argument form.
constexpr int32_t kPilotToleranceX = 150;
constexpr int32_t kPilotToleranceY = 250;

// Formats with the pattern "000.000", so the text has three digits on each side of the point.
std::string Mhz(float f) {
    return rt::Format(static_cast<double>(f), "000.000");
}

// The wanted filter runs before the hit test. Each hit gets a separator before its description and
// sets Found. describe adds the lines itself.
void ForEachHit(HoverRun& run, const std::vector<OnlineAtcRecord>& table, int32_t last,
                const std::function<void(const OnlineAtcRecord&)>& describe,
                const std::function<bool(const OnlineAtcRecord&)>& wanted = {}) {
    for (int32_t i = 0; i <= last && i < static_cast<int32_t>(table.size()); ++i) {
        rt::SkipOnError([&] {
            const OnlineAtcRecord& s = table[static_cast<size_t>(i)];
            if (wanted && !wanted(s)) return;
            if (!HoverHit(run, s.Lat, s.Lon)) return;
            AddHoverSeparator(run);
            describe(s);
            run.Found = true;
        });
    }
}

// A run without a drawSector callback draws nothing.
void DrawSector(const HoverRun& run, int32_t index) {
    if (run.drawSector) run.drawSector(index, kOnlineSectors);
}

// Callers add the separator first. The sector index goes into the given hovered list through
// RememberHovered.
void SectorLine(HoverRun& run, const std::string& line, int32_t j, HoveredList& list, int32_t& last) {
    AddHoverLine(run, line);
    run.Found = true;
    DrawSector(run, j);
    RememberHovered(list, last, j);
    run.Description = line;
}

// The last matching entry wins because the scan never stops early. When no entry matches, the
// trimmed code is returned as given. For example, " eglL" is compared as "EGLL".
std::string AirportPlace(const std::string& code) {
    std::string text;
    const std::string want = rt::UCase(rt::Trim(code));
    for (int32_t i = 0; i <= AirportCount && i <= AirportTable.upperBound(); ++i) {
        const AirportEntry& a = AirportTable[i];
        if (rt::UCase(rt::Trim(a.Ident.view())) != want) continue;
        text = rt::Trim(a.Ident.view()) + "   " + rt::Trim(a.City) + " - " + rt::Trim(a.Country);
    }
    return text.empty() ? rt::Trim(code) : text;
}

} // namespace

// Delivery lines carry only the ident and frequency. Ground, tower and approach also show the
// sector text and the ATIS lines. The kinds are walked in the order listed.
void DescribeIvaoStations(HoverRun& run) {
    struct Kind {
        const std::vector<OnlineAtcRecord>* table;
        int32_t last;
        const char* prefix;
        bool atis;
        bool tower;
    };
    const Kind kinds[] = {{&IvaoDelStations, IvaoDelLast, "IVAO Del: ", false, false},
                          {&IvaoGndStations, IvaoGndLast, "IVAO Grnd: ", true, false},
                          {&IvaoTwrStations, IvaoTwrLast, "IVAO Twr: ", true, true},
                          {&IvaoAppStations, IvaoAppLast, "IVAO App: ", true, false}};
    for (const Kind& k : kinds) {
        ForEachHit(run, *k.table, k.last, [&](const OnlineAtcRecord& s) {
            std::string line = k.prefix + rt::Trim(s.Ident) + " ";
            if (k.atis) line += rt::Trim(s.SectorText) + " ";
            line += Mhz(s.Frequency);
            AddHoverLine(run, line);
            run.Description = line;
            if (!k.atis) return;
            auto add = [&](const std::string& text) {
                AddHoverLine(run, text);
                run.Description = text;
            };
            // The runway and information lines appear once per airport unless a tower repeats them.
            if (k.tower || !run.RunwaysShown) {
                // RunwaysShown is set only when a line is actually added, so a station with blank
                // runway texts does not hide the next station's. The flags live in the run, so
                // they hold across all four kinds.
                if (!rt::Trim(s.LandingText).empty()) {
                    add(s.LandingText);
                    run.RunwaysShown = true;
                }
                if (!rt::Trim(s.TakeoffText).empty()) {
                    add(s.TakeoffText);
                    run.RunwaysShown = true;
                }
            }
            if ((k.tower || !run.InfoShown) && !rt::Trim(s.InformationText).empty()) {
                add(s.InformationText);
                run.InfoShown = true;
            }
        });
    }
}

// Sectors are matched by reference point, and the scan stops at index 500 even when IvaoFirLast is
// larger. A station belongs to a sector when its Ident equals Text1 and its SectorCode equals
// Text6, both trimmed.
void DescribeIvaoCentreSectors(HoverRun& run) {
    HoveredIvaoSectorLast = -1;
    for (int32_t j = 0; j <= IvaoFirLast && j <= 500; ++j) {
        rt::SkipOnError([&] {
            const AirspaceRecord& rec = IvaoFirTable[j];
            if (!HoverHit(run, rec.RefLat, rec.RefLon)) return;
            const std::string icao = rt::Trim(rec.Text1);
            const std::string head = icao + " " + rt::Trim(rec.Text3);
            bool matched = false;
            // A sector staffed by several centres gets one line per matching station.
            for (int32_t i = 0; i <= IvaoCtrLast && i < static_cast<int32_t>(IvaoCtrStations.size()); ++i) {
                const OnlineAtcRecord& s = IvaoCtrStations[static_cast<size_t>(i)];
                if (rt::Trim(s.Ident) != icao || rt::Trim(s.SectorCode) != rt::Trim(rec.Text6)) continue;
                matched = true;
                AddHoverSeparator(run);
                SectorLine(run, "IVAO CTR: " + head + " " + rt::Trim(s.SectorText) + " " + Mhz(s.Frequency), j,
                           HoveredIvaoSectors, HoveredIvaoSectorLast);
            }
            // An unstaffed sector is still listed, with only its ident and Text3.
            if (!matched) {
                AddHoverSeparator(run);
                SectorLine(run, "IVAO CTR: " + head, j, HoveredIvaoSectors, HoveredIvaoSectorLast);
            }
        });
    }
    // The second pass adds FSS stations under the same match rule, but an unstaffed sector gets no
    // line here.
    for (int32_t j = 0; j <= IvaoFirLast && j <= 500; ++j) {
        rt::SkipOnError([&] {
            const AirspaceRecord& rec = IvaoFirTable[j];
            if (!HoverHit(run, rec.RefLat, rec.RefLon)) return;
            const std::string icao = rt::Trim(rec.Text1);
            for (int32_t i = 0; i <= IvaoFssLast && i < static_cast<int32_t>(IvaoFssStations.size()); ++i) {
                const OnlineAtcRecord& s = IvaoFssStations[static_cast<size_t>(i)];
                if (rt::Trim(s.Ident) != icao || rt::Trim(s.SectorCode) != rt::Trim(rec.Text6)) continue;
                AddHoverSeparator(run);
                SectorLine(run,
                           "IVAO FSS: " + icao + " " + rt::Trim(rec.Text3) + " " + rt::Trim(s.SectorText) + " " +
                               Mhz(s.Frequency),
                           j, HoveredIvaoSectors, HoveredIvaoSectorLast);
            }
        });
    }
}

// VATSIM stations show only their ident and frequency, with no ATIS lines, in the order listed.
void DescribeVatsimStations(HoverRun& run) {
    struct Kind {
        const std::vector<OnlineAtcRecord>* table;
        int32_t last;
        const char* prefix;
    };
    const Kind kinds[] = {{&VatsimDelStations, VatsimDelLast, "VATSIM Del: "},
                          {&VatsimGndStations, VatsimGndLast, "VATSIM Grnd: "},
                          {&VatsimTwrStations, VatsimTwrLast, "VATSIM Twr: "},
                          {&VatsimAppStations, VatsimAppLast, "VATSIM App: "},
                          {&VatsimFssStations, VatsimFssLast, "VATSIM FSS: "}};
    for (const Kind& k : kinds) {
        ForEachHit(run, *k.table, k.last, [&](const OnlineAtcRecord& s) {
            const std::string line = k.prefix + rt::Trim(s.Ident) + " " + Mhz(s.Frequency);
            AddHoverLine(run, line);
            run.Description = line;
        });
    }
}

void DescribeVatsimCentres(HoverRun& run) {
    HoveredVatsimSectorLast = -1;
    for (int32_t j = 0; j <= VatsimFirLast && j <= 500; ++j) {
        rt::SkipOnError([&] {
            const AirspaceRecord& rec = VatsimFirTable[j];
            if (!HoverHit(run, rec.RefLat, rec.RefLon)) return;
            AddHoverSeparator(run);
            std::string line = "VATSIM CTR: " + rt::Trim(rec.Text1) + " " + rt::Trim(rec.Text3);
            if (!rec.Text4.empty()) {
                // The claiming centre's ident; an empty or non-numeric index counts as 0.
                const double c = rt::Val(rec.Text10);
                // The index must lie within 0..VatsimCtrLast and the vector's size. A fractional
                // value is truncated by the cast, so 2.7 names station 2.
                if (c >= 0 && c <= VatsimCtrLast && c < static_cast<double>(VatsimCtrStations.size()))
                    line += " (" + VatsimCtrStations[static_cast<size_t>(c)].Ident + ")";
            }
            // A Text8 of exactly "-500" adds nothing. Any other Text8, even an empty one, is
            // appended after a space.
            if (rec.Text8 != "-500") line += " " + rec.Text8;
            SectorLine(run, line, j, HoveredVatsimSectors, HoveredVatsimSectorLast);
        });
    }
    // Centres whose SectorText is exactly "##" have no sector to hover, so they are matched by
    // their own position instead.
    ForEachHit(
        run, VatsimCtrStations, VatsimCtrLast,
        [&](const OnlineAtcRecord& s) {
            const std::string line = "VATSIM CTR: " + rt::Trim(s.Ident) + " " + Mhz(s.Frequency);
            AddHoverLine(run, line);
            run.Description = line;
        },
        [](const OnlineAtcRecord& s) { return s.SectorText == "##"; });
}

// Each pilot gives a callsign line and an altitude and speed line, plus departure and destination
// lines when both are known.
void DescribeOnlinePilots(HoverRun& run) {
    for (int32_t i = 0; i <= OnlinePilotLast && i < static_cast<int32_t>(OnlinePilots.size()); ++i) {
        rt::SkipOnError([&] {
            const OnlinePilotRecord& p = OnlinePilots[static_cast<size_t>(i)];
            if (!HoverHit(run, p.Lat, p.Lon, kPilotToleranceX, kPilotToleranceY)) return;
            // The speed check comes after the hit test, so a pilot at 50 kt or less is skipped
            // even when under the mouse.
            if (p.GroundSpeed <= 50) return;
            // An empty slot, not a blank line, separates traffic entries.
            if (run.Found) {
                // The slot is cleared only if the line storage already reaches it, but the count
                // advances either way.
                if (static_cast<int32_t>(HoverLines.size()) > HoverLineCount) HoverLines[HoverLineCount].clear();
                ++HoverLineCount;
            }
            AddHoverLine(run, rt::Trim(p.Callsign));
            // Below 10000 ft the altitude is shown in feet, such as "9500ft". Otherwise it becomes
            // a truncated flight level of (altitude + 1) / 100, so 34999 gives FL350 and 34950
            // gives FL349. The 64-bit sum keeps the + 1 from overflowing.
            const std::string altitude =
                p.Altitude < 10000 ? rt::CStr(p.Altitude) + "ft" : "FL" + rt::CStr(static_cast<int32_t>((static_cast<int64_t>(p.Altitude) + 1) / 100));
            std::string last = altitude + " - " + rt::CStr(p.GroundSpeed) + "kt";
            AddHoverLine(run, last);
            // Description ends on the destination's place when both airports are given, and on the
            // altitude line otherwise.
            if (!rt::Trim(p.Departure).empty() && !rt::Trim(p.Destination).empty()) {
                AddHoverLine(run, AirportPlace(p.Departure));
                last = AirportPlace(p.Destination);
                AddHoverLine(run, last);
            }
            HoverTrafficShown = true;
            run.Found = true;
            run.Description = last;
        });
    }
}

} // namespace nvx

namespace nvx {

namespace {

// Visits each point of tracks 0..last, capped at kTrackTableLast and at each track's LastPoint and
// point count. A point shared by several tracks is visited once per track.
template <class F>
void EachTrackPoint(const rt::FixedTable<OceanicTrack, 0, kTrackTableLast>& tracks, int16_t last, F&& f) {
    for (int16_t i = 0; i <= last && i <= kTrackTableLast; ++i) {
        const OceanicTrack& t = tracks[i];
        for (int16_t j = 0; j <= t.LastPoint && j < static_cast<int16_t>(t.Points.size()); ++j)
            f(t, t.Points[static_cast<size_t>(j)]);
    }
}

} // namespace

// Levels are shown in hundreds with integer division: levels 31000 and 39000 give "(FL310-390)".
void DescribeNatTrackPoints(HoverRun& run) {
    EachTrackPoint(NatTracks, NatTrackLast, [&](const OceanicTrack& t, const TrackPoint& p) {
        rt::SkipOnError([&] {
            if (!HoverHit(run, p.Lat, p.Lon)) return;
            AddHoverSeparator(run);
            AddHoverLine(run, rt::Trim(t.Name) + " " + rt::Trim(p.Ident.view()));
            const std::string levels =
                "(FL" + rt::CStr(t.LowestLevel / 100) + "-" + rt::CStr(t.HighestLevel / 100) + ")";
            AddHoverLine(run, levels);
            run.Found = true;
            run.Description = levels;
        });
    });
}

// PACOT points give one line, with the track name and the point's name.
void DescribePacotTrackPoints(HoverRun& run) {
    EachTrackPoint(PacotTracks, PacotTrackLast, [&](const OceanicTrack& t, const TrackPoint& p) {
        rt::SkipOnError([&] {
            if (!HoverHit(run, p.Lat, p.Lon)) return;
            AddHoverSeparator(run);
            const std::string line = "Track " + rt::Trim(t.Name) + " - " + rt::Trim(p.Name.view());
            AddHoverLine(run, line);
            run.Found = true;
            run.Description = line;
        });
    });
}

// A WindFrom of -2 marks a report without data. It shows the ident and a notice, and the walk
// stops after that report, so later reports are not described.
void DescribeWeather(HoverRun& run) {
    for (int32_t i = 0; i <= MetarReportLast && i < static_cast<int32_t>(MetarReports.size()); ++i) {
        const MetarReport& r = MetarReports[static_cast<size_t>(i)];
        bool noData = false;
        rt::SkipOnError([&] {
            if (!HoverHit(run, r.Lat, r.Lon)) return;
            AddHoverSeparator(run);
            if (r.WindFrom == -2) {
                noData = true;
                AddHoverLine(run, rt::Trim(r.Ident));
                AddHoverLine(run, "No weatherdata available");
                AddHoverLineUnmeasured(" ");
                run.Description = "No weatherdata available";
                return;
            }
            std::string wind = "Wx: " + rt::Trim(r.Ident) + " - Wind: ";
            // A WindFrom of -1 means variable wind. Otherwise the direction precedes the speed, as
            // in 270 then 15.
            if (r.WindFrom == -1)
                wind += "variable/ " + rt::CStr(static_cast<int32_t>(r.WindKnots));
            else
                wind += rt::CStr(static_cast<int32_t>(r.WindFrom)) + "\xB0/ " + rt::CStr(static_cast<int32_t>(r.WindKnots));
            if (r.GustKnots > 0) wind += "/gusts: " + rt::CStr(static_cast<int32_t>(r.GustKnots));
            AddHoverLine(run, wind);
            // A Visibility of -2 drops this line and shows CAVOK as the cloud text. -1 shows
            // ">10km" and 0 shows "N/A". Values below 10000 are kilometres. From 10000 up, the
            // value holds miles offset by 10000, so 10003 shows "3nm", unless VisibilityMiles has
            // a fraction, which is shown as reported.
            if (r.Visibility != -2) {
                std::string vis = "Visibility: ";
                if (r.Visibility == -1)
                    vis += ">10km";
                else if (r.Visibility == 0)
                    vis += "N/A";
                else if (r.Visibility < 10000)
                    vis += rt::CStr(static_cast<int32_t>(r.Visibility)) + "km";
                else if (r.VisibilityMiles != 0 && r.VisibilityMiles != std::floor(r.VisibilityMiles))
                    vis += rt::CStrSingle(r.VisibilityMiles) + "nm"; // fractions as reported
                else
                    vis += rt::CStr(static_cast<int32_t>(r.Visibility - 10000)) + "nm";
                AddHoverLine(run, vis);
            }
            std::string weather;
            const std::pair<bool, const char*> words[] = {
                {r.HasRain, "rain "}, {r.HasDrizzle, "drizzle "}, {r.HasSnow, "snow "}, {r.HasIcePellets, "ice pellets "},
                {r.HasHail, "hail "}, {r.HasFog, "fog "},         {r.HasHaze, "haze "}, {r.HasMist, "mist "},
                {r.HasFume, "fume "}, {r.HasCumulonimbus, "cumulonimbus "}, {r.HasThunderstorm, "thunderstorm "}};
            for (const auto& [set, word] : words)
                if (set) weather += word;
            if (!weather.empty())
                AddHoverLine(run, weather);
            else
                run.Description = "   ";
            const std::string clouds = r.Visibility == -2 ? "CAVOK" : r.CloudText;
            if (!clouds.empty())
                AddHoverLine(run, clouds);
            else
                run.Description = "   ";
            AddHoverLine(run, "Temp: " + rt::CStr(static_cast<int32_t>(r.Temperature)) +
                                  "  Dewpoint: " + rt::CStr(static_cast<int32_t>(r.DewPoint)));
            // A pressure of zero or below holds the negated value in hundredths, so -2992 shows
            // "29.92". A positive pressure is shown as a whole number, such as 1013.
            const std::string qnh =
                "QNH: " + (r.Pressure <= 0 ? rt::Format(-r.Pressure / 100.0, "00.00")
                                           : rt::CStr(static_cast<int32_t>(r.Pressure)));
            AddHoverLine(run, qnh);
            run.Found = true;
            run.Description = qnh;
        });
        // The check sits outside SkipOnError, so it ends the walk only after a no-data report was
        // hit and shown.
        if (noData) return;
    }
}

} // namespace nvx
