/*
 * Reads the sample world's real data files from a data directory and turns them into map shapes,
 * airport records and magnetic variation grids. Land rings from a text file pass through Unwrap.
 * RingToPolygons then clips them into one polygon per 360-degree strip, while RingToLines cuts
 * them at the antimeridian into coast lines. Airports come from a tab-separated file and are
 * sorted by ident. MagneticModel loads a coefficient file and sums a spherical harmonic series for
 * the declination, which MagVarGrid samples at each whole degree. Bad or incomplete input throws
 * std::runtime_error naming the file and, where it can, the line.
 */
#include "realworld.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#ifndef NVX_SAMPLEWORLD_DATA_DIR
// This relative default holds unless the build defines the macro.
#define NVX_SAMPLEWORLD_DATA_DIR "tools/sampleworld/data"
#endif

namespace realworld {

namespace {

using Pt = std::pair<double, double>; // latitude, longitude

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The file is read in binary, so CR bytes reach SplitLines, which strips them.
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

[[noreturn]] void Malformed(const std::string& path, size_t lineNo, const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + what);
}

// A final newline adds no empty line because the loop stops on empty text. Empty lines inside the
// text are kept, so line numbers in errors match the file.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Always returns at least one field, and an empty line gives one empty field. With ' ', a blank at
// the start or end still yields an empty field, which fails the field-count checks of the callers.
std::vector<std::string_view> SplitFields(std::string_view line, char sep) {
    std::vector<std::string_view> fields;
    while (true) {
        size_t end = line.find(sep);
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos) break;
        line.remove_prefix(end + 1);
        // Several blanks count as one separator; a tab always ends exactly one field.
        if (sep == ' ')
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
    }
    return fields;
}

template <typename T> std::optional<T> ParseNumber(std::string_view s) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be a number: "12x", "" or a leading blank give nullopt.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The data files are UTF-8 limited to U+0000..U+00FF, which maps one to one onto
// Windows-1252 bytes; anything else (never written by the converter) becomes '?'.
std::string Utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            // Two-byte sequence: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A code above 0xFF, such as
            // C4 80 = 0x100, becomes '?'.
            unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            out += code <= 0xFF ? static_cast<char>(code) : '?';
            i += 2;
        } else {
            out += '?';
            ++i;
            // Skips the continuation bytes, so a three- or four-byte character becomes a single
            // '?'. A lone lead byte at the end of the text also becomes '?'.
            while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

std::string Join(const std::string& dir, const char* name) {
    return dir + "/" + name;
}

// ---- Shapes ----------------------------------------------------------------------------------

struct Unwrapped {
    std::vector<Pt> pts; // closed; longitudes continuous, may leave -180..180
    int winding = 0;     // turns around the pole: 0 for an ordinary ring
};

// Starts the ring on a point off the antimeridian and makes each longitude the one nearest
// to the previous point, so a ring that crosses 180 runs on past it instead of jumping.
std::optional<Unwrapped> Unwrap(const std::vector<Pt>& ring) {
    // A repeated closing point is dropped first. Fewer than three distinct points cannot enclose
    // anything.
    size_t n = ring.size();
    if (n >= 2 && ring.front() == ring.back()) --n;
    if (n < 3) return std::nullopt;
    size_t start = n;
    // Starts on the first point strictly inside -180..180. A ring lying entirely on the
    // antimeridian is rejected.
    for (size_t i = 0; i < n; ++i)
        if (std::fabs(ring[i].second) < 180.0) {
            start = i;
            break;
        }
    if (start == n) return std::nullopt;
    Unwrapped u;
    u.pts.reserve(n + 4);
    double prevLon = ring[start].second;
    u.pts.push_back(ring[start]);
    // k runs up to n, so the start point is appended again at the end. For a ring round a pole,
    // its longitude differs from the first by 360 times the winding.
    for (size_t k = 1; k <= n; ++k) {
        const Pt& p = ring[(start + k) % n];
        // Picks the copy of the longitude within 180 of the previous one: previous 179 and p =
        // -179 give round(358 / 360) = 1, so -179 becomes 181.
        double lon = p.second + 360.0 * std::round((prevLon - p.second) / 360.0);
        u.pts.push_back({p.first, lon});
        prevLon = lon;
    }
    // An eastward ring round a pole ends 360 east of its start, giving winding 1. Westward gives
    // -1.
    u.winding = static_cast<int>(std::lround((u.pts.back().second - u.pts.front().second) / 360.0));
    return u;
}

Pt AtLongitude(const Pt& a, const Pt& b, double lon) {
    // Callers pass only edges whose ends lie on different sides of lon, so the longitudes differ
    // and t stays within 0..1.
    double t = (lon - a.second) / (b.second - a.second);
    return {a.first + (b.first - a.first) * t, lon};
}

int Strip(double lon) {
    // Strip 0 is -180 up to 180, with 180 itself falling in strip 1: 181 gives 1 and -181 gives
    // -1.
    return static_cast<int>(std::floor((lon + 180.0) / 360.0));
}

// Restarts an unwrapped ring that circles the pole where it first crosses the antimeridian
// and shifts it so that it runs from -180 to 180 (or back): one shape with the whole coast,
// not a main part and a sliver on the far side of 180.
std::vector<Pt> StartAtAntimeridian(const std::vector<Pt>& pts, int winding) {
    // Finds the first edge that leaves the start's strip.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        int stripA = Strip(pts[i].second), stripB = Strip(pts[i + 1].second);
        if (stripA == stripB) continue;
        double bound = 180.0 + 360.0 * std::min(stripA, stripB);
        Pt cut = AtLongitude(pts[i], pts[i + 1], bound);
        double turn = 360.0 * winding;
        // Moves the cut to -180 for an eastward ring and to 180 for a westward one. With winding 1
        // and a cut at 180, shift is -360, so the ring runs from -180 to 180.
        double shift = (winding > 0 ? -180.0 : 180.0) - bound;
        std::vector<Pt> out{{cut.first, cut.second + shift}};
        for (size_t k = i + 1; k < pts.size(); ++k)
            out.push_back({pts[k].first, pts[k].second + shift});
        // Index 0 is skipped because it equals the closing point already copied by the loop above.
        // Points 1..i come one turn on.
        for (size_t k = 1; k <= i; ++k)
            out.push_back({pts[k].first, pts[k].second + turn + shift});
        out.push_back({cut.first, cut.second + turn + shift});
        return out;
    }
    // A ring whose edges never change strip is kept as it is.
    return pts;
}

// A ring that circles the pole and lies entirely at it is the pole's own cap, which the
// TopoJSON carries as a hole of the Antarctic polygon; closing the coast along the pole
// already covers it.
bool IsPoleCap(const std::vector<Pt>& pts) {
    return std::all_of(pts.begin(), pts.end(), [](const Pt& p) { return std::fabs(p.first) > 89.9; });
}

// One half-plane step of Sutherland-Hodgman on an open point list (no repeated last point).
std::vector<Pt> ClipHalf(const std::vector<Pt>& in, double bound, bool keepEast) {
    std::vector<Pt> out;
    // Points exactly on the bound count as inside, so a ring touching a strip edge keeps its edge
    // points.
    auto inside = [&](const Pt& p) { return keepEast ? p.second >= bound : p.second <= bound; };
    for (size_t i = 0; i < in.size(); ++i) {
        const Pt& cur = in[i];
        const Pt& prev = in[(i + in.size() - 1) % in.size()];
        if (inside(cur)) {
            if (!inside(prev)) out.push_back(AtLongitude(prev, cur, bound));
            out.push_back(cur);
        } else if (inside(prev)) {
            out.push_back(AtLongitude(prev, cur, bound));
        }
    }
    return out;
}

// Shifts into -180..180, clamps at ±kShapeEdgeLon and rounds to float. Points that become equal to
// the one before are dropped, so a shape can end up shorter than pts. The bounds come from the
// float points; a shape without points keeps -inf north and east and +inf south and west.
Shape MakeShape(const std::vector<Pt>& pts, double lonShift) {
    Shape s;
    s.points.reserve(pts.size());
    for (const Pt& p : pts) {
        double lon = std::clamp(p.second + lonShift, -kShapeEdgeLon, kShapeEdgeLon);
        auto point = std::pair<float, float>(static_cast<float>(p.first), static_cast<float>(lon));
        if (s.points.empty() || s.points.back() != point) s.points.push_back(point);
    }
    s.north = s.east = -std::numeric_limits<float>::infinity();
    s.south = s.west = std::numeric_limits<float>::infinity();
    for (auto [lat, lon] : s.points) {
        s.north = std::max(s.north, lat);
        s.south = std::min(s.south, lat);
        s.east = std::max(s.east, lon);
        s.west = std::min(s.west, lon);
    }
    return s;
}

struct LandRing {
    std::vector<Pt> pts;
    bool hole = false;
};

std::vector<LandRing> LoadLandRings(Resolution resolution, const std::string& dataDir) {
    // Each ring is a header "R <polygon> <ring> <points>" followed by that many "lat lon" lines.
    // Blank and '#' lines are skipped even inside a ring.
    std::string path = Join(dataDir, resolution == Resolution::Coarse ? "land-110m.txt" : "land-50m.txt");
    std::string text = ReadFile(path);
    auto lines = SplitLines(text);
    std::vector<LandRing> rings;
    size_t pending = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty() || line.front() == '#') continue;
        auto f = SplitFields(line, ' ');
        if (pending > 0) {
            auto lat = f.size() == 2 ? ParseNumber<double>(f[0]) : std::nullopt;
            auto lon = f.size() == 2 ? ParseNumber<double>(f[1]) : std::nullopt;
            if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180)
                Malformed(path, i + 1, "expected a latitude and a longitude");
            rings.back().pts.push_back({*lat, *lon});
            --pending;
            continue;
        }
        auto ringNo = f.size() == 4 && f[0] == "R" ? ParseNumber<int>(f[2]) : std::nullopt;
        auto count = f.size() == 4 && f[0] == "R" ? ParseNumber<size_t>(f[3]) : std::nullopt;
        if (!ringNo || !count) Malformed(path, i + 1, "expected a ring header R <polygon> <ring> <points>");
        // Ring number 0 is the outer ring and any later one is a hole. The polygon number is never
        // parsed.
        rings.push_back({{}, *ringNo > 0});
        rings.back().pts.reserve(*count);
        pending = *count;
    }
    // A count larger than the lines that follow is an error. A count of 0 gives an empty ring that
    // Unwrap later rejects.
    if (pending > 0) Malformed(path, lines.size(), "file ends inside a ring");
    return rings;
}

void AppendLinePiece(std::vector<Shape>& out, const std::vector<Pt>& piece, double lonShift) {
    if (piece.size() < 2) return;
    // Pieces longer than the map's point buffer continue in the next shape from the same point.
    for (size_t first = 0; first + 1 < piece.size(); first += kMaxShapePoints - 1) {
        // Consecutive shapes share one point. With M = kMaxShapePoints they cover points 0..M-1,
        // then M-1..2M-2 and so on, and the loop condition leaves each at least two points.
        size_t last = std::min(piece.size(), first + kMaxShapePoints);
        Shape s = MakeShape(std::vector<Pt>(piece.begin() + first, piece.begin() + last), lonShift);
        // MakeShape may merge duplicate points, so a piece can shrink below a drawable line.
        if (s.points.size() >= 2) out.push_back(std::move(s));
    }
}

} // namespace

std::string DefaultDataDir() {
    return NVX_SAMPLEWORLD_DATA_DIR;
}

// ---- Airports --------------------------------------------------------------------------------

std::vector<RealAirport> LoadRealAirports(const std::string& dataDir) {
    std::string path = Join(dataDir, "airports.txt");
    std::string text = ReadFile(path);
    auto lines = SplitLines(text);
    std::vector<RealAirport> airports;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty() || line.front() == '#') continue;
        auto f = SplitFields(line, '\t');
        if (f.size() != 12) Malformed(path, i + 1, "expected 12 tab-separated fields");
        auto lat = ParseNumber<double>(f[2]);
        auto lon = ParseNumber<double>(f[3]);
        auto elevation = ParseNumber<int>(f[4]);
        // Fields: ident (exactly 4 characters), size L or M, lat, lon, elevation in feet,
        // continent, country code, region code, country, region, city, name. Only the first five
        // are checked.
        if (f[0].size() != 4 || (f[1] != "L" && f[1] != "M") || !lat || !lon || !elevation ||
            std::fabs(*lat) > 90 || std::fabs(*lon) > 180)
            Malformed(path, i + 1, "bad ident, size, position or elevation");
        RealAirport a;
        a.ident = std::string(f[0]);
        a.large = f[1] == "L";
        a.lat = *lat;
        a.lon = *lon;
        a.elevationFt = *elevation;
        a.continent = std::string(f[5]);
        a.countryCode = std::string(f[6]);
        a.regionCode = std::string(f[7]);
        a.country = Utf8ToCp1252(f[8]);
        a.region = Utf8ToCp1252(f[9]);
        a.city = Utf8ToCp1252(f[10]);
        a.name = Utf8ToCp1252(f[11]);
        airports.push_back(std::move(a));
    }
    // Sorting by ident makes the result independent of line order. std::sort does not keep the
    // order of equal idents.
    std::sort(airports.begin(), airports.end(),
              [](const RealAirport& x, const RealAirport& y) { return x.ident < y.ident; });
    return airports;
}

// ---- Land and coastlines ---------------------------------------------------------------------

std::vector<Shape> RingToPolygons(const std::vector<Pt>& ring, bool isHole) {
    auto u = Unwrap(ring);
    if (!u) return {};
    std::vector<Pt> pts = std::move(u->pts);
    // A non-zero winding means the ring goes round a pole and cannot close within one strip.
    bool polar = u->winding != 0;
    bool south = false;
    if (polar) {
        if (IsPoleCap(pts)) return {};
        double latSum = 0;
        for (const Pt& p : pts)
            latSum += p.first;
        // North or south is decided by the sign of the summed latitudes.
        south = latSum < 0;
        pts = StartAtAntimeridian(pts, u->winding);
        // The ring ends one turn east or west of its start: close it along the pole.
        double poleLat = south ? -90.0 : 90.0;
        // Two points at the pole join the end back to the start, one turn apart, which encloses
        // the polar area.
        pts.push_back({poleLat, pts.back().second});
        pts.push_back({poleLat, pts.front().second});
    } else {
        // The closing point is removed because ClipHalf expects an open list.
        pts.pop_back(); // open list for clipping
    }

    double minLon = pts.front().second, maxLon = minLon;
    for (const Pt& p : pts) {
        minLon = std::min(minLon, p.second);
        maxLon = std::max(maxLon, p.second);
    }
    // One piece per 360-degree strip the ring reaches, each shifted back into -180..180.
    std::vector<Shape> out;
    // A ring running from 170 to 190 gives strips floor(350 / 360) = 0 to ceil(10 / 360) = 1, so
    // two pieces. A polar ring from -180 to 180 gives strip 0 only.
    int firstStrip = static_cast<int>(std::floor((minLon + 180.0) / 360.0));
    int lastStrip = static_cast<int>(std::ceil((maxLon - 180.0) / 360.0));
    for (int k = firstStrip; k <= lastStrip; ++k) {
        double west = -180.0 + 360.0 * k, east = 180.0 + 360.0 * k;
        std::vector<Pt> piece =
            (minLon >= west && maxLon <= east)
                ? pts
                : ClipHalf(ClipHalf(pts, west, /*keepEast=*/true), east, /*keepEast=*/false);
        // What is left on the strip's edge alone is the cut itself, not land.
        bool onEdgeOnly = std::all_of(piece.begin(), piece.end(),
                                      [&](const Pt& p) { return p.second == west || p.second == east; });
        if (piece.size() < 3 || onEdgeOnly) continue;
        piece.push_back(piece.front());
        Shape s = MakeShape(piece, -360.0 * k);
        // After float rounding and duplicate removal, a closed ring needs at least three corners
        // plus its closing point.
        if (s.points.size() < 4) continue;
        s.water = isHole;
        out.push_back(std::move(s));
    }
    // Only the south polar piece with the most points gets the flag, which RealSources turns into
    // the fixed shape number.
    if (south && !out.empty()) {
        auto largest = std::max_element(out.begin(), out.end(), [](const Shape& a, const Shape& b) {
            return a.points.size() < b.points.size();
        });
        largest->southPolar = true;
    }
    return out;
}

// Walks the unwrapped ring and cuts it wherever it crosses a strip boundary. Each piece remembers
// its strip, so it can be shifted back into -180..180.
std::vector<Shape> RingToLines(const std::vector<Pt>& ring) {
    auto u = Unwrap(ring);
    if (!u) return {};
    const std::vector<Pt>& pts = u->pts;
    if (u->winding != 0 && IsPoleCap(pts)) return {};

    struct Piece {
        std::vector<Pt> pts;
        int strip = 0; // 360-degree strip the points lie in; shifted back by -360 * strip
    };
    std::vector<Piece> pieces;
    int k = 0; // the start lies off the antimeridian, in strip 0
    auto west = [&] { return -180.0 + 360.0 * k; };
    auto east = [&] { return 180.0 + 360.0 * k; };
    Piece piece{{pts.front()}, 0};
    // A piece with only its starting point is dropped. The next piece starts at next in the
    // current strip.
    auto flush = [&](Pt next) {
        if (piece.pts.size() >= 2) pieces.push_back(std::move(piece));
        piece = Piece{{next}, k};
    };
    for (size_t i = 1; i < pts.size(); ++i) {
        const Pt& a = pts[i - 1];
        const Pt& b = pts[i];
        // An edge running along the antimeridian is where the source cut a shape: no coast.
        if (a.second == b.second && (a.second == west() || a.second == east())) {
            flush(b);
            continue;
        }
        // A crossing ends the current piece at the cut point, and the next piece starts there in
        // the new strip. The loops handle an edge that crosses more than one boundary.
        while (b.second > east()) {
            Pt cut = AtLongitude(a, b, east());
            piece.pts.push_back(cut);
            ++k;
            flush(cut);
        }
        while (b.second < west()) {
            Pt cut = AtLongitude(a, b, west());
            piece.pts.push_back(cut);
            --k;
            flush(cut);
        }
        piece.pts.push_back(b);
    }
    flush(pts.back());
    // A ring that came back to its start unbroken continues in its first piece.
    if (pieces.size() >= 2) {
        Piece& last = pieces.back();
        const Piece& first = pieces.front();
        double shift = 360.0 * (last.strip - first.strip);
        Pt end = last.pts.back();
        if (end.first == first.pts.front().first &&
            std::fabs(end.second - shift - first.pts.front().second) < 1e-9) {
            for (size_t i = 1; i < first.pts.size(); ++i)
                last.pts.push_back({first.pts[i].first, first.pts[i].second + shift});
            pieces.erase(pieces.begin());
        }
    }
    std::vector<Shape> out;
    for (const Piece& p : pieces)
        AppendLinePiece(out, p.pts, -360.0 * p.strip);
    return out;
}

std::vector<Shape> LoadLandPolygons(Resolution resolution, const std::string& dataDir) {
    std::vector<Shape> land, water;
    for (const LandRing& ring : LoadLandRings(resolution, dataDir)) {
        auto pieces = RingToPolygons(ring.pts, ring.hole);
        auto& dest = ring.hole ? water : land;
        for (Shape& s : pieces)
            dest.push_back(std::move(s));
    }
    // Water is painted over the land it lies in, so it comes after all of it.
    for (Shape& s : water)
        land.push_back(std::move(s));
    // Water shapes follow all land shapes in the result, so indexes of land shapes come first.
    return land;
}

std::vector<Shape> LoadCoastlines(Resolution resolution, size_t maxShapes, const std::string& dataDir) {
    std::vector<Shape> lines;
    for (const LandRing& ring : LoadLandRings(resolution, dataDir))
        for (Shape& s : RingToLines(ring.pts))
            lines.push_back(std::move(s));
    // Above maxShapes, only the shapes with the most points are kept. The stable sort lets the
    // earlier shape win a tie, and the kept shapes stay in file order.
    if (lines.size() <= maxShapes) return lines;

    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return lines[a].points.size() > lines[b].points.size(); });
    std::vector<bool> keep(lines.size(), false);
    for (size_t i = 0; i < maxShapes; ++i)
        keep[order[i]] = true;
    std::vector<Shape> kept;
    kept.reserve(maxShapes);
    for (size_t i = 0; i < lines.size(); ++i)
        if (keep[i]) kept.push_back(std::move(lines[i]));
    return kept;
}

// ---- Magnetic variation ----------------------------------------------------------------------

MagneticModel MagneticModel::Load(const std::string& path) {
    // The header is "epoch name". Each later line is "n m g h g-dot h-dot" with 1 <= n <= kDegree
    // and 0 <= m <= n.
    std::string text = ReadFile(path);
    auto lines = SplitLines(text);
    MagneticModel model;
    bool haveHeader = false;
    int terms = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty() || line.front() == '#') continue;
        auto f = SplitFields(line, ' ');
        if (!haveHeader) {
            auto epoch = f.size() == 2 ? ParseNumber<double>(f[0]) : std::nullopt;
            if (!epoch) Malformed(path, i + 1, "expected the epoch and the model name");
            model.epoch_ = *epoch;
            model.name_ = std::string(f[1]);
            haveHeader = true;
            continue;
        }
        auto n = f.size() == 6 ? ParseNumber<int>(f[0]) : std::nullopt;
        auto m = f.size() == 6 ? ParseNumber<int>(f[1]) : std::nullopt;
        double values[4];
        bool ok = n && m && *n >= 1 && *n <= kDegree && *m >= 0 && *m <= *n;
        for (int j = 0; ok && j < 4; ++j) {
            auto v = ParseNumber<double>(f[2 + j]);
            ok = v.has_value();
            if (ok) values[j] = *v;
        }
        if (!ok) Malformed(path, i + 1, "expected n m g h g-dot h-dot");
        model.g_[*n][*m] = values[0];
        model.h_[*n][*m] = values[1];
        model.gDot_[*n][*m] = values[2];
        model.hDot_[*n][*m] = values[3];
        ++terms;
    }
    // (kDegree + 1)(kDegree + 2) / 2 - 1 is the number of (n, m) pairs with n >= 1, so the file
    // must supply exactly one line per term.
    if (!haveHeader || terms != (kDegree + 1) * (kDegree + 2) / 2 - 1)
        throw std::runtime_error(path + ": incomplete coefficient set");
    return model;
}

double MagneticModel::Declination(double latDeg, double lonDeg, double altKm, double decimalYear) const {
    // WGS 84 ellipsoid and the model's reference radius, km.
    constexpr double kA = 6378.137;
    constexpr double kF = 1.0 / 298.257223563;
    constexpr double kE2 = kF * (2.0 - kF);
    constexpr double kRefRadius = 6371.2;

    // At the pole itself the east component divides by cos(latitude); just off it the field
    // keeps its limit along the meridian asked for.
    latDeg = std::clamp(latDeg, -89.9999, 89.9999);
    double phi = latDeg * kDeg;
    double lambda = lonDeg * kDeg;

    // Geodetic to geocentric spherical coordinates.
    double sinPhi = std::sin(phi);
    // rc is the radius of curvature in the prime vertical. p and z are the distance from the axis
    // and the height above the equator, in km.
    double rc = kA / std::sqrt(1.0 - kE2 * sinPhi * sinPhi);
    double p = (rc + altKm) * std::cos(phi);
    double z = (rc * (1.0 - kE2) + altKm) * sinPhi;
    double r = std::sqrt(p * p + z * z);
    // phiC is the geocentric latitude, which differs from the geodetic phi except at the equator
    // and the poles.
    double phiC = std::asin(z / r);

    // Associated Legendre functions of cos(colatitude) and their colatitude derivatives,
    // first Gauss-normalised by recursion, then scaled to Schmidt semi-normalisation.
    double cosT = std::sin(phiC), sinT = std::cos(phiC);
    double P[kDegree + 1][kDegree + 1] = {};
    double dP[kDegree + 1][kDegree + 1] = {};
    P[0][0] = 1.0;
    for (int n = 1; n <= kDegree; ++n) {
        for (int m = 0; m <= n; ++m) {
            if (m == n) {
                // The diagonal terms come from the previous diagonal alone. Each later term of a
                // column needs the two terms above it.
                P[n][m] = sinT * P[n - 1][m - 1];
                dP[n][m] = sinT * dP[n - 1][m - 1] + cosT * P[n - 1][m - 1];
            } else if (n == 1) {
                P[n][m] = cosT * P[n - 1][m];
                dP[n][m] = cosT * dP[n - 1][m] - sinT * P[n - 1][m];
            } else {
                // For n = 2, m = 0: k = (1 - 0) / (3 * 1) = 1/3.
                double k = double((n - 1) * (n - 1) - m * m) / double((2 * n - 1) * (2 * n - 3));
                P[n][m] = cosT * P[n - 1][m] - k * P[n - 2][m];
                dP[n][m] = cosT * dP[n - 1][m] - sinT * P[n - 1][m] - k * dP[n - 2][m];
            }
        }
    }
    double schmidt[kDegree + 1][kDegree + 1] = {};
    schmidt[0][0] = 1.0;
    for (int n = 1; n <= kDegree; ++n) {
        // For example, schmidt[1][0] = 1, schmidt[1][1] = 1 * sqrt(1 * 2 / 2) = 1, and
        // schmidt[2][0] = 1 * 3 / 2 = 1.5.
        schmidt[n][0] = schmidt[n - 1][0] * double(2 * n - 1) / double(n);
        for (int m = 1; m <= n; ++m)
            schmidt[n][m] =
                schmidt[n][m - 1] * std::sqrt(double((n - m + 1) * (m == 1 ? 2 : 1)) / double(n + m));
    }

    // Field in the geocentric frame: north, east, down.
    double dt = decimalYear - epoch_;
    double north = 0, east = 0, down = 0;
    double ratio = kRefRadius / r;
    double radial = ratio * ratio; // (a/r)^(n+2) after the first multiply
    for (int n = 1; n <= kDegree; ++n) {
        radial *= ratio;
        for (int m = 0; m <= n; ++m) {
            double g = g_[n][m] + dt * gDot_[n][m];
            double h = h_[n][m] + dt * hDot_[n][m];
            double cosM = std::cos(m * lambda), sinM = std::sin(m * lambda);
            double pnm = schmidt[n][m] * P[n][m];
            double dpnm = schmidt[n][m] * dP[n][m];
            north += radial * (g * cosM + h * sinM) * dpnm;
            east += radial * m * (g * sinM - h * cosM) * pnm;
            down -= (n + 1) * radial * (g * cosM + h * sinM) * pnm;
        }
    }
    // Dividing by sinT, which is cos(phiC), is why the latitude is clamped off the poles.
    east /= sinT;

    // Rotate north into the geodetic frame; east does not change.
    double psi = phiC - phi;
    double northGeodetic = north * std::cos(psi) - down * std::sin(psi);
    // Degrees, east positive, within -180..180.
    return std::atan2(east, northGeodetic) / kDeg;
}

MagneticModel ModelForYear(double decimalYear, const std::string& dataDir) {
    // Years from 2025 use wmm2025.cof, years from 2020 use wmm2020.cof, and every earlier year
    // uses wmm2015.cof.
    const char* file = decimalYear >= 2025.0   ? "wmm2025.cof"
                       : decimalYear >= 2020.0 ? "wmm2020.cof"
                                               : "wmm2015.cof";
    return MagneticModel::Load(Join(dataDir, file));
}

double WmmDeclination(double latDeg, double lonDeg, double altKm, double decimalYear,
                      const std::string& dataDir) {
    // Loads the coefficient file again on every call.
    return ModelForYear(decimalYear, dataDir).Declination(latDeg, lonDeg, altKm, decimalYear);
}

std::vector<int16_t> MagVarGrid(double decimalYear, const std::string& dataDir) {
    MagneticModel model = ModelForYear(decimalYear, dataDir);
    std::vector<int16_t> cells;
    cells.reserve(kMagVarCells);
    // Longitude-major layout: 360 columns of 181 latitudes each. The cell for lon 10, lat 0 is at
    // index 10 * 181 + 90 = 1900.
    for (int lon = 0; lon < 360; ++lon) {
        for (int lat = -90; lat <= 90; ++lat) {
            double units = std::round(model.Declination(lat, lon, 0.0, decimalYear) * kMagVarUnitsPerDegree);
            // Rounded to whole units and clamped so the value fits int16_t.
            cells.push_back(static_cast<int16_t>(std::clamp(units, -32768.0, 32767.0)));
        }
    }
    return cells;
}

std::vector<uint8_t> MagVarGridFile(double decimalYear, const std::string& dataDir) {
    std::vector<int16_t> cells = MagVarGrid(decimalYear, dataDir);
    // Eight zero bytes come before the cells.
    std::vector<uint8_t> bytes(8, 0);
    bytes.reserve(kMagVarFileBytes);
    for (int16_t cell : cells) {
        // Each cell is written in two's complement, low byte first: -1 gives FF FF, and 300 gives
        // 2C 01.
        auto u = static_cast<uint16_t>(cell);
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

} // namespace realworld
