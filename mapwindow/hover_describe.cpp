/*
 * Builds the hover box text from the map's tables: each describe step scans one table, every index
 * from 0 through its count inclusive. Hits go into the shared HoverLines, and the box width grows
 * to the widest measured line. Airports, NDBs and user waypoints stop at their first hit; the
 * other kinds list every hit. Each step also adds to the run's Description text, which the caller
 * uses to decide whether to draw. The run's Found flag puts a blank separator before every object
 * after the first. StartHoverRun must come first, because the line count and box width are kept
 * here and only it resets them.
 */
#include "mapwindow/hover_describe.h"

#include <cmath>
#include <cstdlib>

#include "core/approach_aids.h"
#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/name_tables.h"
#include "core/projection.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/airspace_shown.h"

namespace nvx {

std::vector<std::string> HoverLines;
int32_t HoverLineCount = 0;
// Widest measured line of the run in map units. It only grows during a run and never drops below
// 100.
int32_t HoverBoxWidth = 100;
bool HoverBoxShown = false;
bool HoverTrafficShown = false;
int16_t HoverLineHeight = 170;
HoveredList HoveredAirspaces{};
// Index of the last stored slot of the matching list; -1 means nothing hovered.
int32_t HoveredAirspaceLast = -1;
HoveredList HoveredIvaoSectors{};
int32_t HoveredIvaoSectorLast = -1;
HoveredList HoveredVatsimSectors{};
int32_t HoveredVatsimSectorLast = -1;

namespace {

constexpr char kCr = '\r';
// Parking hit distance in map units on each axis.
constexpr int32_t kParkingTolerance = 75;
// The only airspace kind described while online airspace is shown.
constexpr int16_t kControlZoneKind = 7;
// Network flag passed to the sector drawer for the table's own airspaces.
constexpr int16_t kAirspaceTable = 0;

template <size_t N>
std::string Trimmed(const rt::FixedText<N>& t) {
    return rt::Trim(t.view());
}

std::string Position(float lat, float lon, std::string_view gap) {
    return FormatLatitude(lat) + std::string(gap) + FormatLongitude(lon);
}

// A failing object is passed over and the scan goes on, as every hover step does.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// Resizing to count + 1 before writing drops lines left over from a longer earlier run. The caller
// advances the count.
void StoreLine(const std::string& text) {
    HoverLines.resize(static_cast<size_t>(HoverLineCount) + 1);
    HoverLines[static_cast<size_t>(HoverLineCount)] = text;
}

void DrawSector(const HoverRun& run, int32_t index, int16_t network) {
    if (run.drawSector) run.drawSector(index, network);
}

} // namespace

// HoverTrafficShown is cleared here because it moves the box 300 to the right in DrawHoverBox.
void StartHoverRun(HoverRun& run) {
    run.Found = false;
    run.RunwaysShown = false;
    run.InfoShown = false;
    run.Description.clear();
    HoverTrafficShown = false;
    HoverLineCount = 0;
    HoverBoxWidth = 100;
}

void AddHoverLine(HoverRun& run, const std::string& text) {
    AddHoverLine(run, text, text);
}

// The stored text and the measured text can differ. The width is rounded to nearest under the
// default rounding mode.
void AddHoverLine(HoverRun& run, const std::string& text, std::string_view widthText) {
    StoreLine(text);
    const float width = run.textWidth ? run.textWidth(widthText) : 0.0f;
    if (width > static_cast<float>(HoverBoxWidth))
        HoverBoxWidth = static_cast<int32_t>(std::nearbyint(width)); // halves to even
    ++HoverLineCount;
}

// Unmeasured lines, blanks and separators, never widen the box.
void AddHoverLineUnmeasured(const std::string& text) {
    StoreLine(text);
    ++HoverLineCount;
}

// No separator before the first object of the run.
void AddHoverSeparator(const HoverRun& run) {
    if (run.Found) AddHoverLineUnmeasured(" ");
}

std::function<void(HoverRun&)> HoverDescribeAiTraffic;

// Both map-distance tests are strict: a point exactly at the tolerance misses.
bool HoverHit(const HoverRun& run, float lat, float lon, int32_t tolX, int32_t tolY) {
    return std::fabs(LonToMapX(lon, lat) - run.mouseX) < tolX && std::fabs(LatToMapY(lat) - run.mouseY) < tolY;
}

// last advances on every hit, even past kHoveredListLast. Only the first kHoveredListLast + 1 hits
// are stored, so last can exceed the list.
void RememberHovered(HoveredList& list, int32_t& last, int32_t index) {
    ++last;
    if (last >= 0 && last <= kHoveredListLast) list[static_cast<size_t>(last)] = index;
}

void DescribeAirport(HoverRun& run) {
    for (int32_t i = 0; i <= AirportCount; ++i) {
        bool described = false;
        Guarded([&] {
            const AirportEntry& a = AirportTable[i];
            if (!HoverHit(run, a.Lat, a.Lon)) return;
            described = true;
            AddHoverSeparator(run);
            const std::string name = Trimmed(a.Name);
            const std::string city = rt::Trim(a.City);
            // The city is added in parentheses only when it differs from the trimmed name.
            const std::string line1 = city != name ? name + " (" + city + ")" : name;
            const std::string line2 = Trimmed(a.Ident) + " " + rt::CStr(a.ElevationFt) + " ft";
            const std::string line3 = Position(a.Lat, a.Lon, "  ") + kCr;
            AddHoverLine(run, line1);
            AddHoverLine(run, line2);
            AddHoverLine(run, line3);

            std::string runways;
            // Runway pairs are joined with " / " and the final separator is cut off, e.g. "09 - 27
            // / 04 - 22". An airport without runways shows "Rwy: " alone.
            for (int32_t k = 0; k <= a.RunwayCount - 1; ++k) {
                const RunwayEntry& r = a.Runways[k];
                runways += Trimmed(r.PrimaryEnd) + " - " + Trimmed(r.SecondaryEnd) + " / ";
            }
            if (!runways.empty()) runways.resize(runways.size() - 3);
            AddHoverLine(run, "Rwy: " + runways);
            AddHoverLineUnmeasured("");

            std::string lastIls;
            for (int32_t k = 0; k <= a.IlsCount - 1; ++k) {
                const IlsEntry& ils = a.IlsEntries[k];
                // Every ILS gets a line, but only the last one reaches the description.
                lastIls = Trimmed(ils.Name) + "      " + rt::Format(ils.RunwayLengthFt, "00000") + " ft  " +
                          rt::Format(static_cast<double>(ils.MHz), "000.00");
                AddHoverLine(run, lastIls);
            }

            std::string freq = AirportComText(i);
            // Frequency text of 7 characters or fewer adds no lines. Text after the last carriage
            // return is not added as a line.
            if (freq.size() > 7) {
                // Each line widens the box by the widest of the lines still to come.
                for (size_t cr = freq.find(kCr); cr != std::string::npos; cr = freq.find(kCr)) {
                    AddHoverLine(run, freq.substr(0, cr), freq);
                    freq.erase(0, cr + 1);
                }
            }
            // Replaces any earlier description. line3 already ends in a carriage return, so the
            // ILS text starts its own line.
            run.Description = line1 + kCr + line2 + kCr + line3 + lastIls;
            // Tests what is left of freq after the line loop, not the full frequency text.
            if (freq.size() > 7) run.Description += freq;
            run.Found = true;
        });
        if (described) return;
    }
}

void DescribeVors(HoverRun& run) {
    for (int32_t i = 0; i <= VorCount; ++i) {
        Guarded([&] {
            const VorEntry& v = VorTable[i];
            if (!HoverHit(run, v.Latitude, v.Longitude)) return;
            AddHoverSeparator(run);
            const std::string line1 =
                Trimmed(v.TypeText) + " " + Trimmed(v.Name) + " " + rt::CStr(v.Elevation) + " ft";
            const std::string line2 = Trimmed(v.Ident) + " " + rt::Format(static_cast<double>(v.Frequency), "###.00");
            const std::string line3 = Position(v.Latitude, v.Longitude, "  ");
            AddHoverLine(run, line1);
            AddHoverLine(run, line2);
            AddHoverLine(run, line3);
            // Every VOR under the mouse is listed. From the second hit on, a blank line separates
            // it in the description.
            if (run.Found) run.Description += std::string("  ") + kCr;
            run.Description += "VOR " + line1 + kCr + line2 + kCr + line3;
            run.Found = true;
        });
    }
}

void DescribeNdb(HoverRun& run) {
    for (int32_t i = 0; i <= NdbCount; ++i) {
        bool described = false;
        Guarded([&] {
            const NdbEntry& n = NdbTable[i];
            if (!HoverHit(run, n.Latitude, n.Longitude)) return;
            described = true;
            AddHoverSeparator(run);
            const std::string line1 = Trimmed(n.TypeText) + " " + Trimmed(n.Name);
            const std::string line2 = Trimmed(n.Ident) + " " + rt::Format(static_cast<double>(n.Frequency), "###.00");
            const std::string line3 = Position(n.Latitude, n.Longitude, "  ");
            AddHoverLine(run, line1);
            AddHoverLine(run, line2);
            AddHoverLine(run, line3);
            // Only the first NDB hit is described, because the scan returns after it.
            if (run.Found) run.Description += std::string("  ") + kCr + "  " + kCr;
            run.Description += "NDB " + line1 + " " + line2 + kCr + line3;
            run.Found = true;
        });
        if (described) return;
    }
}

namespace {

// One line per run of equal airway names in links 1..count.
void AddAirwayLines(HoverRun& run, const rt::Table<AirwayLinkRecord>& links, int count, const std::string& label) {
    if (count <= 0) return;
    // Each link is compared with the one before it, so link 0 only serves as the first reference.
    // Example: names V1, V1, V2 with count 2 add a line for V2 only.
    for (int k = 1; k <= count; ++k) {
        Guarded([&] {
            const std::string name = Trimmed(links[k].Airway);
            if (name != Trimmed(links[k - 1].Airway)) AddHoverLine(run, label + name + " ");
        });
    }
    run.Description = label;
}

} // namespace

void DescribeIntersections(HoverRun& run) {
    for (int32_t i = 0; i <= IntersectionCount; ++i) {
        Guarded([&] {
            const IntersectionEntry& x = IntersectionTable[i];
            if (!HoverHit(run, x.Latitude, x.Longitude)) return;
            AddHoverSeparator(run);
            const std::string ident = Trimmed(x.Ident);
            const std::string name = Trimmed(x.Name);
            // The name is shown only when it differs from the ident.
            const std::string line1 = ident != name ? "Int " + ident + " " + name : "Int " + ident;
            const std::string line2 = Position(x.Latitude, x.Longitude, " ");
            AddHoverLine(run, line1);
            AddHoverLine(run, line2);
            if (run.Found) run.Description += std::string("  ") + kCr + "  " + kCr;
            run.Description += line1 + kCr + line2;
            AddAirwayLines(run, x.VictorLinks, x.VictorLinkCount, "LowAlt: ");
            AddAirwayLines(run, x.JetLinks, x.JetLinkCount, "HighAlt: ");
            run.Found = true;
        });
    }
}

void DescribeFixes(HoverRun& run) {
    for (int32_t i = 0; i <= FixCount; ++i) {
        Guarded([&] {
            const FixRecord& f = FixTable[i];
            if (!HoverHit(run, f.Latitude, f.Longitude)) return;
            AddHoverSeparator(run);
            const std::string ident = Trimmed(f.Ident);
            const std::string name = Trimmed(f.Name);
            // When ident and name are equal, the name is shown once.
            const std::string line1 = ident != name ? "Fix " + ident + " " + name : "Fix " + name;
            const std::string line2 = Position(f.Latitude, f.Longitude, "  ");
            AddHoverLine(run, line1);
            AddHoverLine(run, line2);
            // Fix descriptions follow one another with no separator between them.
            run.Description += line1 + " " + kCr + line2;
            run.Found = true;
        });
    }
}

void DescribeUserWaypoint(HoverRun& run) {
    for (int32_t i = 0; i <= UserWaypointCount; ++i) {
        bool described = false;
        Guarded([&] {
            const UserWaypointRecord& u = UserWaypointTable[i];
            if (!HoverHit(run, u.Lat, u.Lon)) return;
            described = true;
            AddHoverSeparator(run);
            const std::string line1 = "User WP " + Trimmed(u.Name);
            const std::string line2 = Position(u.Lat, u.Lon, "  ");
            AddHoverLine(run, line1);
            AddHoverLine(run, line2);
            run.Description += line1 + " " + kCr + line2;
            run.Found = true;
        });
        if (described) return;
    }
}

void DescribeAirspaces(HoverRun& run, bool onlineAirspaceShown) {
    // Cleared on every run, so the list holds only this run's hovered airspaces.
    HoveredAirspaceLast = -1;
    for (int32_t i = 0; i <= AirspaceCount; ++i) {
        Guarded([&] {
            const AirspaceRecord& a = AirspaceTable[i];
            if (!AirspaceShown(a)) return;
            // With online airspace shown, only control zones are described.
            if (onlineAirspaceShown && a.Kind != kControlZoneKind) return;
            // Hits are tested against the airspace's reference point, not its outline.
            if (!HoverHit(run, a.RefLat, a.RefLon)) return;
            AddHoverSeparator(run);
            // Ident and name keep the blanks of their fixed widths.
            AddHoverLine(run, "Name: " + a.Text3);
            AddHoverLine(run, "Icao: " + a.Text1);
            AddHoverLine(run, "Ctr: " + rt::Trim(a.Text5));
            AddHoverLine(run, "Frq1: " + rt::Trim(a.Text7));
            AddHoverLine(run, "Frq2: " + rt::Trim(a.Text8));
            AddHoverLine(run, "Class: " + rt::Trim(a.Text9));
            AddHoverLine(run, "UpAlt: " + rt::Trim(a.Text11));
            const std::string lower = "LoAlt: " + rt::Trim(a.Text12);
            AddHoverLine(run, lower);
            run.Found = true;
            // Each hit replaces the description, so only the last lower-altitude text remains.
            run.Description = lower;
            DrawSector(run, i, kAirspaceTable);
            RememberHovered(HoveredAirspaces, HoveredAirspaceLast, i);
        });
    }
}

void DescribeParking(HoverRun& run) {
    for (int32_t i = 0; i <= AirportCount; ++i) {
        Guarded([&] {
            const AirportEntry& a = AirportTable[i];
            for (int32_t j = 0; j <= a.ParkingCount - 1; ++j) {
                // Each spot has its own guard, so one failing spot does not skip the rest of its
                // airport.
                Guarded([&] {
                    const ParkingEntry& p = a.ParkingSpots[j];
                    if (!HoverHit(run, p.Lat, p.Lon, kParkingTolerance, kParkingTolerance)) return;
                    // A code outside the name tables shows an empty name.
                    const std::string name = ParkingNames.inRange(p.NameCode) ? ParkingNames[p.NameCode] : "";
                    const std::string type = ParkingTypeNames.inRange(p.Type) ? ParkingTypeNames[p.Type] : "";
                    AddHoverLine(run, name + " " + rt::CStr(p.Number));
                    AddHoverLine(run, type);
                    // Parking adds no separator line between spots.
                    run.Found = true;
                    run.Description = type;
                });
            }
        });
    }
}

} // namespace nvx
