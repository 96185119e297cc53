/*
 * Finds routes through the intersection table along victor or jet airway links with a
 * shortest-distance-first search, and picks the intersections where a route enters and leaves the
 * network. Search starts with BeginSearch, then repeatedly lets Expand relax the links of the
 * latest settled intersection, pushing improved neighbours onto the shared 1-based min-heap, and
 * pops the nearest until a target test accepts one. Results live in IntersectionTable's search
 * fields, which count only while SearchMarks stamps them with the current epoch. The entry and
 * exit helpers scan the table directly over widening radii.
 */
#include "planning/airway_search.h"

#include <cmath>
#include <string>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// Distance of an intersection not reached in this search; Distance returns it for unstamped
// entries, so any relaxed distance below it counts as an improvement.
constexpr float kUnreached = 2147483648.0f;

// Which intersections the current search has touched: a record's search fields count only when
// its stamp is the current epoch, so a new search resets just what the last one touched.
struct SearchMarks {
    // One stamp per table index 0..40000; a stamp equal to epoch means that intersection's search
    // fields belong to the current search.
    std::vector<uint32_t> stamp;
    std::vector<int32_t> touched;
    uint32_t epoch = 0;
    // Starting at -1 forces a full reset on the first search.
    int32_t resetCount = -1; // table size of the last full reset
};

SearchMarks& Marks() {
    static SearchMarks m;
    return m;
}

void ResetFields(IntersectionEntry& e) {
    e.SearchPredecessor = 0;
    e.SearchDistance = kUnreached;
    e.SearchFlag = 0;
    e.SearchAirway.clear();
    e.SearchLimit1 = 0;
    e.SearchLimit2 = 0;
}

// Step 1 of both searches: every entry 0..IntersectionCount back to its reset values.
void BeginSearch() {
    // A changed IntersectionCount, or the first call, resets entries 0..count (capped at 40000)
    // and clears every stamp; otherwise only the touched list is reset. The epoch then advances,
    // so after a full reset it is 1 and every zero stamp is stale.
    SearchMarks& m = Marks();
    const int32_t count = IntersectionCount;
    if (m.resetCount != count) {
        for (int32_t i = 0; i <= count && i <= 40000; ++i)
            ResetFields(IntersectionTable[i]);
        m.resetCount = count;
        m.stamp.assign(40001, 0);
        m.epoch = 0;
    } else {
        for (int32_t i : m.touched)
            ResetFields(IntersectionTable[i]);
    }
    m.touched.clear();
    if (++m.epoch == 0) { // wrapped: every stamp is stale again
        m.stamp.assign(40001, 0);
        m.epoch = 1;
    }
    AirwayHeapData().AirwayHeapSize = 0;
}

// Needs a preceding BeginSearch and i in 0..40000. Only the first touch in an epoch resets the
// fields, so values from an older search never mix with new writes.
void Touch(int32_t i) {
    SearchMarks& m = Marks();
    if (m.stamp[static_cast<size_t>(i)] != m.epoch) {
        m.stamp[static_cast<size_t>(i)] = m.epoch;
        m.touched.push_back(i);
        ResetFields(IntersectionTable[i]);
    }
}

// The heap stores intersection indices only; its keys are read from the table at each comparison.
float Key(int32_t heapEntry) {
    return IntersectionTable[AirwayHeapData().AirwayHeap[static_cast<size_t>(heapEntry)]].SearchDistance;
}

// A SearchFlag left by an earlier search does not count, because the stamp must also match the
// current epoch.
bool Settled(int32_t i) {
    const SearchMarks& m = Marks();
    return m.stamp[static_cast<size_t>(i)] == m.epoch && IntersectionTable[i].SearchFlag != 0;
}

float Distance(int32_t i) {
    const SearchMarks& m = Marks();
    return m.stamp[static_cast<size_t>(i)] == m.epoch ? IntersectionTable[i].SearchDistance : kUnreached;
}

// Relaxes links 1..count of current. A neighbour changes only on a strictly shorter distance, so
// of two equal routes the one found first keeps its predecessor, airway and limits. Example:
// current at 12.5 NM and a 30 NM link give 42.5, which replaces a neighbour still at kUnreached.
void Expand(int32_t current, bool victor) {
    IntersectionEntry& cur = IntersectionTable[current];
    const auto& links = victor ? cur.VictorLinks : cur.JetLinks;
    const int count = victor ? cur.VictorLinkCount : cur.JetLinkCount;
    for (int k = 1; k <= count; ++k) {
        const AirwayLinkRecord& link = links[k];
        const int32_t n = link.NeighbourId;
        if (!rt::FixedTable<IntersectionEntry, 0, 40000>::inRange(n)) continue; // a damaged link
        if (Settled(n)) continue;
        const float d = static_cast<float>(static_cast<double>(link.Length) + cur.SearchDistance);
        if (d < Distance(n)) {
            Touch(n);
            IntersectionEntry& e = IntersectionTable[n];
            e.SearchPredecessor = current;
            e.SearchDistance = d;
            e.SearchAirway = link.Airway.raw();
            ParseAltitudeText(link.Limit1.raw(), e.SearchLimit1);
            ParseAltitudeText(link.Limit2.raw(), e.SearchLimit2);
            AirwayHeapData().AirwayHeapNode = n;
            AirwayHeapPush();
        }
    }
}

// The common loop; isTarget decides the end.
template <class IsTarget>
int32_t Search(int32_t start, std::string_view airwayClass, int32_t cap, IsTarget isTarget) {
    // The start is settled at distance 0 before the loop, so it is never offered to isTarget. Each
    // pass expands current, then settles the heap's minimum; an empty heap, or more than cap
    // settled entries, returns -start. Example: with cap 50000 the 50001st pop fails.
    BeginSearch();
    // A start outside the table (a track point carries -500) fails like any other search, with a
    // negative value also when the start itself is negative.
    if (!rt::FixedTable<IntersectionEntry, 0, 40000>::inRange(start)) return start < 0 ? start : -start;
    // Only a class read as low follows victor links; every other class follows jet links.
    const bool victor = AirwayLevelOf(airwayClass) == AirwayLevel::Low;
    Touch(start);
    IntersectionTable[start].SearchDistance = 0;
    IntersectionTable[start].SearchFlag = -1;
    int32_t taken = 0;
    int32_t current = start;
    AirwayHeapState& h = AirwayHeapData();
    for (;;) {
        Expand(current, victor);
        if (h.AirwayHeapSize < 1) return -start;
        // Entry 1 is read before the pop because AirwayHeapPopMin overwrites the root.
        current = h.AirwayHeap[1];
        AirwayHeapPopMin();
        IntersectionTable[current].SearchFlag = -1;
        if (++taken > cap) return -start;
        if (isTarget(current)) return current;
    }
}

// A class "X" or equal to the one asked for, in either spelling.
bool ClassMatches(AirwayLevel level, const std::string& airwayClass) {
    // Both matches any requested class; None matches nothing.
    return level == AirwayLevel::Both || (level != AirwayLevel::None && level == AirwayLevelOf(airwayClass));
}

bool ClassMatches(const IntersectionEntry& e, const std::string& airwayClass) {
    return ClassMatches(AirwayLevelOf(e), airwayClass);
}

} // namespace

AirwayHeapState& AirwayHeapData() {
    static AirwayHeapState s;
    return s;
}

// The caller sets AirwayHeapNode first. Doubling once the new size reaches the vector's length
// keeps index AirwayHeapSize valid: with 23001 slots, size 23001 grows it to 46002.
void AirwayHeapPush() {
    AirwayHeapState& h = AirwayHeapData();
    ++h.AirwayHeapSize;
    // The original's fixed 23000 entries overflowed on a large network: the heap grows instead.
    if (static_cast<size_t>(h.AirwayHeapSize) >= h.AirwayHeap.size()) h.AirwayHeap.resize(h.AirwayHeap.size() * 2);
    auto& a = h.AirwayHeap;
    a[static_cast<size_t>(h.AirwayHeapSize)] = h.AirwayHeapNode;
    int32_t i = h.AirwayHeapSize;
    // Sift-up stops at a parent with a smaller or equal key, so a new entry never rises above an
    // equal one.
    while (i != 1) {
        const int32_t p = i / 2;
        if (Key(p) <= Key(i)) return;
        std::swap(a[static_cast<size_t>(p)], a[static_cast<size_t>(i)]);
        i = p;
    }
}

// Moves the last entry to the root and sifts it down; with one entry left or none, size/2 is 0 and
// nothing is compared.
void AirwayHeapPopMin() {
    AirwayHeapState& h = AirwayHeapData();
    auto& a = h.AirwayHeap;
    if (h.AirwayHeapSize < 1) return;
    a[1] = a[static_cast<size_t>(h.AirwayHeapSize)];
    --h.AirwayHeapSize;
    const int32_t size = h.AirwayHeapSize;
    if (size / 2 < 1) return;
    int32_t i = 1;
    for (;;) {
        const float x = Key(i);
        const float l = Key(2 * i);
        const bool hasRight = 2 * i + 1 <= size;
        int32_t c;
        // A root above only the right child swaps with it; with two equal smaller children, l <
        // right fails and the right one moves up: root 5 over children 3 and 3 chooses 2*i+1.
        if (x <= l) {
            if (!hasRight || x <= Key(2 * i + 1)) return;
            c = 2 * i + 1;
        } else if (hasRight && x > Key(2 * i + 1)) {
            c = l < Key(2 * i + 1) ? 2 * i : 2 * i + 1;
        } else {
            c = 2 * i;
        }
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(c)]);
        i = c;
        if (i > size / 2) return;
    }
}

int32_t FindAirwayPath(int32_t start, std::string_view airwayClass, float targetLat, float targetLon,
                       int16_t radius) {
    // The result is the first intersection, in settle order, within radius NM of the target on a
    // rhumb line.
    return Search(start, airwayClass, kRadiusSearchCap, [&](int32_t current) {
        const IntersectionEntry& e = IntersectionTable[current];
        return RhumbDistance(e.Latitude, e.Longitude, targetLat, targetLon) <= radius;
    });
}

int32_t FindAirwayPathBetween(int32_t start, int32_t goal, std::string_view airwayClass) {
    return Search(start, airwayClass, kGoalSearchCap, [&](int32_t current) { return current == goal; });
}

// An upper-case "FL" prefix scales the rest by 100: "FL180" reads 180 and gives 18000.
void ParseAltitudeText(const std::string& text, int32_t& feet) {
    // Val reads blanks anywhere and stops at the first character that cannot continue a number.
    if (text.size() >= 2 && text[0] == 'F' && text[1] == 'L')
        feet = rt::CLng(rt::Val(std::string_view(text).substr(2)) * 100);
    else
        feet = rt::CLng(rt::Val(text));
}

// A VOR waypoint takes the first intersection, from index 0, with the same trimmed ident within 1
// NM and a matching class; an "Int" waypoint of a matching class gives its own TableIndex;
// otherwise rings of 30, 50, ... 290 NM around w are searched.
int32_t EntryFixOrNone(const RouteLegEnd& w, const RouteLegEnd& v, const std::string& airwayClass) {
    const std::string kind = rt::Trim(w.Kind);
    if (kind == "VOR") {
        const std::string ident = rt::Trim(w.Ident);
        for (int32_t i = 0; i <= IntersectionCount; ++i) {
            const IntersectionEntry& e = IntersectionTable[i];
            if (rt::Trim(e.Ident.str()) == ident &&
                RhumbDistance(e.Latitude, e.Longitude, w.Latitude, w.Longitude) < 1 && ClassMatches(e, airwayClass))
                return i;
        }
    }
    if (kind == "Int" && ClassMatches(AirwayLevelOf(w.AirwayClass), airwayClass)) return w.TableIndex;

    const bool victor = AirwayLevelOf(airwayClass) == AirwayLevel::Low;
    const float legCourse = GreatCircleCourse(w.Latitude, w.Longitude, v.Latitude, v.Longitude);
    std::vector<int32_t> candidates;
    // A ring keeps class-matching intersections, from index 1, having a link whose rhumb course
    // lies within 60 degrees of the w-to-v course; the first ring with any candidate decides.
    for (int32_t r = 30; r < 300; r += 20) {
        candidates.clear();
        for (int32_t i = 1; i <= IntersectionCount; ++i) {
            const IntersectionEntry& e = IntersectionTable[i];
            if (!ClassMatches(e, airwayClass)) continue;
            if (GreatCircleDistance(w.Latitude, w.Longitude, e.Latitude, e.Longitude) > r) continue;
            const auto& links = victor ? e.VictorLinks : e.JetLinks;
            const int count = victor ? e.VictorLinkCount : e.JetLinkCount;
            for (int k = 1; k <= count; ++k) {
                const int32_t n = links[k].NeighbourId;
                if (!rt::FixedTable<IntersectionEntry, 0, 40000>::inRange(n)) continue;
                const IntersectionEntry& o = IntersectionTable[n];
                if (AngleDifference(legCourse, RhumbCourse(e.Latitude, e.Longitude, o.Latitude, o.Longitude)) <= 60) {
                    candidates.push_back(i);
                    break;
                }
            }
        }
        if (candidates.empty()) continue;
        // The candidate whose course from w deviates least from the leg course wins; strict <
        // keeps the earlier index on a tie.
        int32_t best = candidates[0];
        float bestDeviation = 1000;
        for (int32_t c : candidates) {
            const IntersectionEntry& e = IntersectionTable[c];
            const float deviation =
                AngleDifference(legCourse, GreatCircleCourse(w.Latitude, w.Longitude, e.Latitude, e.Longitude));
            if (deviation < bestDeviation) {
                bestDeviation = deviation;
                best = c;
            }
        }
        return best;
    }
    return -1;
}

int32_t FindEntryFixFor(const RouteLegEnd& w, const RouteLegEnd& v, const std::string& airwayClass) {
    const int32_t entry = EntryFixOrNone(w, v, airwayClass);
    if (entry == -1) gui::MsgBox(kNoEntryFixMessage, gui::vbExclamation | gui::vbOKOnly, kMessageTitle);
    return entry;
}

int32_t ExitRadiusOrNone(const RouteLegEnd& v, const std::string& airwayClass) {
    // Rings of 35, 60, ... 485 NM, checked from index 1. Example: a nearest usable intersection at
    // 40 NM fails the 35 ring and returns 60.
    for (int32_t r = 35; r < 500; r += 25) {
        for (int32_t i = 1; i <= IntersectionCount; ++i) {
            const IntersectionEntry& e = IntersectionTable[i];
            if (!ClassMatches(e, airwayClass)) continue;
            const double d = GreatCircleDistance(v.Latitude, v.Longitude, e.Latitude, e.Longitude);
            if (d > 5 && d <= r) return r;
        }
    }
    return -1;
}

int32_t FindExitRadiusFor(const RouteLegEnd& v, const std::string& airwayClass) {
    const int32_t radius = ExitRadiusOrNone(v, airwayClass);
    if (radius == -1) gui::MsgBox(kNoExitFixMessage, gui::vbExclamation | gui::vbOKOnly, kMessageTitle);
    return radius;
}

size_t AirwaySearchTouchedCount() {
    return Marks().touched.size();
}

} // namespace nvx
