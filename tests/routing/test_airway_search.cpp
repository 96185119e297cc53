// The airway route search on small hand-made networks (tie rules, classes, radius rules, entry
// fix and exit radius) and on a generated network against a plain reference search.
#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/load_airways.h"
#include "planning/airway_search.h"
#include "platform/gui/test_doubles.h"
#include "tests/support/message_boxes.h"
#include "tests/support/nav_writers.h"
#include "tools/sampleworld/world_model.h"

using namespace nvx;

namespace {

// Each test builds its network in the global IntersectionTable, so SetUp and TearDown both wipe
// it; no test sees another's intersections, links or search fields.
class AirwaySearchTest : public ::testing::Test {
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear() {
        // Entries 0 through 40000 are reset, link counts included; index 40001 serves below as a
        // start outside the table.
        for (int32_t i = 0; i <= 40000; ++i)
            IntersectionTable[i] = IntersectionEntry{};
        IntersectionCount = 0;
    }
    // Intersection i at lat/lon; class "V", "J" or "X".
    static void Node(int32_t i, float lat, float lon, const char* airwayClass = "X", const char* ident = "") {
        IntersectionEntry& e = IntersectionTable[i];
        e.Id = i;
        e.Latitude = lat;
        e.Longitude = lon;
        e.Flag1 = airwayClass;
        e.Ident = ident;
        // Only the link arrays are emptied here, not VictorLinkCount or JetLinkCount, so Node
        // relies on Clear having zeroed the entry first.
        e.VictorLinks.redim(0);
        e.JetLinks.redim(0);
        // IntersectionCount ends as the highest index given, not the number of nodes: Node 6, 7
        // and 8 after Clear leave it at 8.
        if (i > IntersectionCount) IntersectionCount = i;
    }
    // One-way link a -> b.
    static void Link(int32_t a, int32_t b, float lengthNm, bool victor, const char* airway = "V1",
                     const char* lower = "FL100", const char* upper = "FL200") {
        IntersectionEntry& e = IntersectionTable[a];
        auto& links = victor ? e.VictorLinks : e.JetLinks;
        uint8_t& count = victor ? e.VictorLinkCount : e.JetLinkCount;
        // Links are numbered from 1: the count is raised first and the array grown to it, so the
        // new link sits at index count, where the searches read links 1..count.
        ++count;
        links.redimPreserve(count);
        links[count].NeighbourId = b;
        links[count].Airway = airway;
        links[count].Length = lengthNm;
        links[count].Limit1 = lower;
        links[count].Limit2 = upper;
    }
    // Two one-way links with the same length and airway, both with the default limits FL100 to
    // FL200.
    static void Both(int32_t a, int32_t b, float lengthNm, bool victor, const char* airway = "V1") {
        Link(a, b, lengthNm, victor, airway);
        Link(b, a, lengthNm, victor, airway);
    }
    static std::vector<int32_t> Chain(int32_t end) {
        std::vector<int32_t> chain{end};
        // The walk stops at a predecessor of 0, so the list runs goal first and start last; index
        // 0 doubles as "no predecessor".
        while (IntersectionTable[chain.back()].SearchPredecessor != 0)
            chain.push_back(IntersectionTable[chain.back()].SearchPredecessor);
        return chain;
    }
};

TEST_F(AirwaySearchTest, HeapPopsEqualKeysInTheTieOrder) {
    // Keys 1, 2, 2, 3 pushed in that order: after the root goes, the last entry sifts down and
    // of the two equal children the right one rises, so node 3 comes before node 2.
    const float keys[] = {0, 1, 2, 2, 3};
    for (int32_t n = 1; n <= 4; ++n) Node(n, 0, 0);
    // SearchDistance is the heap key; keys[0] only pads the array so keys[n] belongs to node n.
    for (int32_t n = 1; n <= 4; ++n) IntersectionTable[n].SearchDistance = keys[n];
    AirwayHeapState& h = AirwayHeapData();
    // Setting the size to 0 empties the heap without clearing its slots.
    h.AirwayHeapSize = 0;
    for (int32_t n = 1; n <= 4; ++n) {
        // The push takes its node from AirwayHeapNode, not from an argument.
        h.AirwayHeapNode = n;
        AirwayHeapPush();
    }
    std::vector<int32_t> order;
    while (h.AirwayHeapSize > 0) {
        // The heap is 1-based, so AirwayHeap[1] is the current minimum.
        order.push_back(h.AirwayHeap[1]);
        AirwayHeapPopMin();
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 2, 4}));

    // Three equal keys: a pushed entry never rises above an equal one; the second pop finds the
    // moved last entry at the root with its equal left child and stops.
    for (int32_t n = 1; n <= 3; ++n) IntersectionTable[n].SearchDistance = 5;
    // The pop loop above left the size at 0, so these pushes start an empty heap.
    for (int32_t n = 1; n <= 3; ++n) {
        h.AirwayHeapNode = n;
        AirwayHeapPush();
    }
    order.clear();
    while (h.AirwayHeapSize > 0) {
        order.push_back(h.AirwayHeap[1]);
        AirwayHeapPopMin();
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 2}));
}

TEST_F(AirwaySearchTest, OfTwoEqualPathsTheFirstFoundKeepsTheIntersection) {
    // 1 -> 2 -> 4 and 1 -> 3 -> 4, both 10 NM; the link to 2 is examined first.
    for (int32_t n = 1; n <= 4; ++n) Node(n, 50, 8 + 0.1f * n);
    Link(1, 2, 5, false, "J1");
    Link(1, 3, 5, false, "J2");
    Link(2, 4, 5, false, "J3", "FL245", "FL460");
    Link(3, 4, 5, false, "J4");
    // A successful search returns the goal's index.
    ASSERT_EQ(FindAirwayPathBetween(1, 4, "J"), 4);
    EXPECT_EQ(Chain(4), (std::vector<int32_t>{4, 2, 1}));
    const IntersectionEntry& goal = IntersectionTable[4];
    // SearchAirway keeps the airway of the link that reached the goal, padded to its stored width.
    EXPECT_EQ(goal.SearchAirway, "J3      ") << "all 8 characters as stored";
    // The limits come from that same link's texts: FL245 gives 24500 and FL460 gives 46000, not
    // the FL100 of the other path.
    EXPECT_EQ(goal.SearchLimit1, 24500);
    EXPECT_EQ(goal.SearchLimit2, 46000);
    EXPECT_EQ(goal.SearchDistance, 10.0f);
    EXPECT_EQ(IntersectionTable[1].SearchFlag, -1);
}

TEST_F(AirwaySearchTest, AClassFollowsOnlyItsOwnLinks) {
    for (int32_t n = 1; n <= 3; ++n) Node(n, 50, 8 + 0.1f * n);
    Both(1, 2, 10, /*victor=*/true);
    Both(2, 3, 10, /*victor=*/false);
    EXPECT_EQ(FindAirwayPathBetween(1, 2, "V"), 2);
    // A failed search returns the negated start, here -1 for start 1.
    EXPECT_EQ(FindAirwayPathBetween(1, 3, "V"), -1) << "3 is reached by a jet link only";
    EXPECT_EQ(FindAirwayPathBetween(2, 3, "J"), 3);
    // Start 2 gives -2 by the same rule; the generated test below also expects -start.
    EXPECT_EQ(FindAirwayPathBetween(2, 2, "J"), -2) << "the goal equal to the start is never taken";
}

TEST_F(AirwaySearchTest, RadiusSearchSkipsTheStartAndTakesTheFirstSettledWithinTheRadius) {
    // A line due north to the target at 51N: 1 at 50N, 2 at 50.5N (about 30 NM short), 3 on it.
    Node(1, 50.0f, 8);
    Node(2, 50.5f, 8);
    Node(3, 51.0f, 8);
    Both(1, 2, 30, false);
    Both(2, 3, 30, false);
    // d2 is the rhumb distance from node 2 to the target, about 30 NM; ceil gives a radius that
    // holds it, and floor of d2 minus a little gives one just short of it, even if d2 were a whole
    // number.
    const double d2 = RhumbDistance(50.5f, 8, 51.0f, 8);
    const auto within = static_cast<int16_t>(std::ceil(d2));
    const auto short_of = static_cast<int16_t>(std::floor(d2 - 1e-9));
    // The target is node 1's own position, so node 1 lies at 0 NM, yet the search moves on and
    // returns node 2 at about 30 NM.
    EXPECT_EQ(FindAirwayPath(1, "J", 50.0f, 8, 40), 2) << "the start inside the radius is not returned";
    EXPECT_EQ(FindAirwayPath(1, "J", 51.0f, 8, within), 2) << d2 << " NM at radius " << within;
    // Node 2 now lies just outside the radius, so the search settles on to node 3, which sits on
    // the target.
    EXPECT_EQ(FindAirwayPath(1, "J", 51.0f, 8, short_of), 3) << d2 << " NM at radius " << short_of;
    // Nothing lies within 29 NM of 60N, so the result is -start.
    EXPECT_EQ(FindAirwayPath(1, "J", 60.0f, 8, 29), -1);
}

TEST_F(AirwaySearchTest, ANewSearchResetsWhatTheLastOneTouched) {
    for (int32_t n = 1; n <= 4; ++n) Node(n, 50, 8 + 0.1f * n);
    Both(1, 2, 5, false);
    Both(3, 4, 5, false);
    ASSERT_EQ(FindAirwayPathBetween(1, 2, "J"), 2);
    ASSERT_EQ(FindAirwayPathBetween(3, 4, "J"), 4);
    // Nodes 1 and 2 are not reachable from 3, yet the second search has put them back to their
    // initial values, so stale predecessors never leak into a new chain.
    for (int32_t n : {1, 2}) {
        EXPECT_EQ(IntersectionTable[n].SearchPredecessor, 0);
        // 2147483648 is 2^31, the distance an untouched intersection starts with.
        EXPECT_EQ(IntersectionTable[n].SearchDistance, 2147483648.0f);
        EXPECT_EQ(IntersectionTable[n].SearchFlag, 0);
        EXPECT_EQ(IntersectionTable[n].SearchAirway, "");
    }
    EXPECT_EQ(IntersectionTable[4].SearchPredecessor, 3);
}

TEST_F(AirwaySearchTest, AltitudeTexts) {
    const struct {
        const char* text;
        int32_t feet;
    } rows[] = {{"FL180", 18000}, {"FL 80", 8000}, {"5000", 5000}, {"FL", 0},    {"fl180", 0},
                {"n/a", 0},       {"     ", 0},    {"2500.5", 2500}, {"FL1.5", 150}};
    for (const auto& r : rows) {
        // feet starts at -1, so each row proves the parser writes a value, 0 for text it cannot
        // read.
        int32_t feet = -1;
        ParseAltitudeText(r.text, feet);
        EXPECT_EQ(feet, r.feet) << r.text;
    }
}

TEST_F(AirwaySearchTest, EntryFixRules) {
    gui::FakeMessageBoxes boxes;
    // While o lives, message boxes go to the fake, which records each in boxes.shown.
    gui::ServiceOverride<gui::MessageBoxService> o(&gui::SetMessageBoxes, &boxes);
    // The leg runs due east from 50N 8E.
    RouteLegEnd w{"VOR", "FFM", 50.0f, 8.0f, 0, ""};
    // v is the far end of the leg; only its position and the bearing from w matter here.
    const RouteLegEnd v{"Int", "DEST", 50.0f, 10.0f, 0, "X"};
    Node(1, 50.0f, 8.2f, "J");       // ahead, leads east
    Node(2, 50.0f, 8.3f, "J");
    Node(3, 50.0f, 8.0083f, "X", "FFM"); // the VOR's namesake, 0.32 NM away
    Node(4, 50.0f, 7.8f, "J");           // behind, leads only back west
    Node(5, 50.0f, 7.7f, "J");
    Both(1, 2, 4, false);
    // The namesake leads on to node 1, so it has a link of the class.
    Link(3, 1, 8, false);
    Link(4, 5, 4, false);
    EXPECT_EQ(FindEntryFixFor(w, v, "J"), 3) << "a VOR's namesake intersection of the class";
    IntersectionTable[3].Flag1 = "V";
    EXPECT_EQ(FindEntryFixFor(w, v, "J"), 1) << "namesake of the other class: nearest ahead";

    // An intersection waypoint carries its own table index (4) and class (V).
    RouteLegEnd intWp{"Int", "X", 50.0f, 8.0f, 4, "V"};
    EXPECT_EQ(FindEntryFixFor(intWp, v, "J"), 1) << "an intersection waypoint of the other class falls through";
    intWp.AirwayClass = "J";
    // With the waypoint's class equal to the search class, its own index is returned even though
    // node 4 lies behind and leads west.
    EXPECT_EQ(FindEntryFixFor(intWp, v, "J"), 4);

    // Equal deviations: the lower index wins. 6 and 7 lie at the same bearing, both lead east.
    Clear();
    Node(6, 50.0f, 8.25f, "J");
    Node(7, 50.0f, 8.25f, "J");
    Node(8, 50.0f, 8.6f, "J");
    // 7's link is added before 6's, so link order cannot explain 6 winning.
    Link(7, 8, 10, false);
    Link(6, 8, 10, false);
    EXPECT_EQ(FindEntryFixFor(w, v, "J"), 6);

    Clear();
    // The only intersection is far from the leg; its self-links give it links of the class, but no
    // candidate is found, a single message is shown and -1 is returned.
    Node(1, 10.0f, 100.0f, "J");
    Both(1, 1, 1, false);
    boxes.shown.clear();
    EXPECT_EQ(FindEntryFixFor(w, v, "J"), -1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Entry candidates are looked for within 300 NM of the leg's first end.
    EXPECT_EQ(ShownBox(boxes).text, "No fix found within 300nm of insertion waypoint!");
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
}

TEST_F(AirwaySearchTest, EntryFixReadsTheClassInEitherSpelling) {
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> o(&gui::SetMessageBoxes, &boxes);
    // One intersection ahead of a leg due east, with a victor and a jet link leading on east.
    const RouteLegEnd w{"", "EDDF", 50.0f, 8.0f, 0, ""};
    const RouteLegEnd v{"", "EDDM", 50.0f, 10.0f, 0, ""};
    const struct {
        const char* flag1;
        bool low, high;
    } rows[] = {{"V", true, false}, {"L", true, false}, {"J", false, true}, {"H", false, true},
                {"X", true, true},  {"B", true, true},  {" ", false, false}};
    for (const auto& r : rows) {
        Clear();
        Node(1, 50.0f, 8.2f, r.flag1);
        Node(2, 50.0f, 8.6f, "X");
        // A victor and a jet link both lead east, so only the letter in Flag1 decides which class
        // may use node 1.
        Link(1, 2, 20, /*victor=*/true);
        Link(1, 2, 20, /*victor=*/false);
        IntersectionTable[1].Flag2 = "X"; // the second flag is no class
        for (const char* cls : {"V", "J"}) {
            // V searches need a low letter (V, L, X, B) and J searches a high one (J, H, X, B); a
            // blank suits neither.
            const bool usable = *cls == 'V' ? r.low : r.high;
            boxes.shown.clear();
            // A usable node gives 1 and no message; an unusable one gives -1 with exactly one
            // message.
            EXPECT_EQ(FindEntryFixFor(w, v, cls), usable ? 1 : -1) << "'" << r.flag1 << "' for " << cls;
            EXPECT_EQ(boxes.shown.size(), usable ? 0u : 1u) << "'" << r.flag1 << "' for " << cls;
            // The same letter on an intersection waypoint of the plan.
            const RouteLegEnd atIntersection{"Int", "A", 50.0f, 8.0f, 7, r.flag1};
            // Clear left index 7 empty, so a returned 7 comes from the waypoint itself, not from
            // any table entry.
            EXPECT_EQ(FindEntryFixFor(atIntersection, v, cls), usable ? 7 : -1) << "waypoint '" << r.flag1 << "'";
        }
    }
}

TEST_F(AirwaySearchTest, AStartOutsideTheTableFails) {
    // Oceanic track points carry -500; -(-500) would read as a found intersection.
    Node(1, 50, 8);
    Node(2, 50, 8.5f);
    Both(1, 2, 20, false);
    // -1 and 40001 lie just outside 0..40000 on either side; each must give a negative result from
    // both searches.
    for (int32_t start : {-500, -1, 40001}) {
        EXPECT_LT(FindAirwayPathBetween(start, 2, "J"), 0) << start;
        EXPECT_LT(FindAirwayPath(start, "J", 50, 8.5f, 10), 0) << start;
    }
}

TEST_F(AirwaySearchTest, ExitRadiusGrowsPastIntersectionsOnTopOfTheWaypoint) {
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> o(&gui::SetMessageBoxes, &boxes);
    const RouteLegEnd v{"AP", "EDDF", 50.0f, 8.0f, 0, ""};
    // 4.9/60 degree of latitude is 4.9 NM north of the waypoint.
    Node(1, 50.0f + 4.9f / 60, 8.0f, "J"); // on top of the waypoint
    Node(2, 50.0f + 50.0f / 60, 8.0f, "V"); // other class
    // Node 1 is of the class but on top of the waypoint, and node 2 is of the other class, so no
    // radius up to 500 NM finds anything usable.
    EXPECT_EQ(FindExitRadiusFor(v, "J"), -1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "No fix found within 500nm of destination waypoint!");
    Node(3, 50.0f + 50.0f / 60, 8.0f, "X");
    // Class X suits a J search, so node 3 at 50 NM ends the growth at a radius of 60.
    EXPECT_EQ(FindExitRadiusFor(v, "J"), 60) << "35 holds nothing usable, 60 holds 3 at 50 NM";
    // For V both node 2 and node 3 lie at 50 NM, so the radius is again 60.
    EXPECT_EQ(FindExitRadiusFor(v, "V"), 60);
}

// A plain Dijkstra over the same links with the same float sums.
std::vector<float> ReferenceDistances(int32_t start, bool victor) {
    // Indices run 1..IntersectionCount; INFINITY marks intersections not reached.
    std::vector<float> dist(static_cast<size_t>(IntersectionCount) + 1, INFINITY);
    using Item = std::pair<float, int32_t>;
    // std::greater turns the queue into a min-heap on distance.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
    dist[static_cast<size_t>(start)] = 0;
    q.push({0, start});
    while (!q.empty()) {
        auto [d, u] = q.top();
        q.pop();
        // Stale queue entries, pushed before a shorter distance was found, are skipped.
        if (d > dist[static_cast<size_t>(u)]) continue;
        const IntersectionEntry& e = IntersectionTable[u];
        const auto& links = victor ? e.VictorLinks : e.JetLinks;
        for (int k = 1; k <= (victor ? e.VictorLinkCount : e.JetLinkCount); ++k) {
            const int32_t n = links[k].NeighbourId;
            // The sum is taken in double and rounded to float, the same arithmetic as the search,
            // so distances can be compared with exact equality.
            const float nd = static_cast<float>(static_cast<double>(links[k].Length) + d);
            // Strict less-than keeps the first of two equal distances.
            if (nd < dist[static_cast<size_t>(n)]) {
                dist[static_cast<size_t>(n)] = nd;
                q.push({nd, n});
            }
        }
    }
    return dist;
}

TEST_F(AirwaySearchTest, GeneratedNetworkRoutesAreShortestPaths) {
    sampleworld::WorldOptions options;
    options.size = sampleworld::WorldSize::Region;
    // The region sample is written in the intersection file format and read back through the
    // program's own loader.
    const sampleworld::WorldModel world = sampleworld::BuildWorld(options, sampleworld::SyntheticSources(options));
    const testsupport::Bytes file = testsupport::IntersectionFile(world.intersections);
    LoadIntersectionRecords(std::string_view(file.data(), file.size()));
    ASSERT_GT(IntersectionCount, 100);

    // Seed 7 makes the 200 trials the same on every run.
    std::mt19937 rng(7);
    int routes = 0;
    for (int trial = 0; trial < 200; ++trial) {
        // Even trials search victor links, odd ones jet links.
        const bool victor = trial % 2 == 0;
        const int32_t start = 1 + int32_t(rng() % uint32_t(IntersectionCount));
        const std::vector<float> ref = ReferenceDistances(start, victor);
        std::vector<int32_t> reachable;
        for (int32_t n = 1; n <= IntersectionCount; ++n)
            if (n != start && !std::isinf(ref[static_cast<size_t>(n)])) reachable.push_back(n);
        // A start with no reachable intersection must fail for any other goal, returning -start.
        if (reachable.empty()) {
            EXPECT_EQ(FindAirwayPathBetween(start, start == 1 ? 2 : 1, victor ? "V" : "J"), -start);
            continue;
        }
        const int32_t goal = reachable[rng() % reachable.size()];
        const int32_t found = FindAirwayPathBetween(start, goal, victor ? "V" : "J");
        ASSERT_EQ(found, goal);
        EXPECT_EQ(IntersectionTable[goal].SearchDistance, ref[static_cast<size_t>(goal)]);
        // The chain back to the start adds up to the same length, link by link.
        float sum = 0;
        std::vector<int32_t> chain = Chain(goal);
        ASSERT_EQ(chain.back(), start);
        // The chain is walked from the start (its last entry) towards the goal, adding each hop's
        // link in the same double-then-float way.
        for (size_t i = chain.size() - 1; i > 0; --i) {
            const IntersectionEntry& from = IntersectionTable[chain[i]];
            const auto& links = victor ? from.VictorLinks : from.JetLinks;
            float best = INFINITY;
            for (int k = 1; k <= (victor ? from.VictorLinkCount : from.JetLinkCount); ++k)
                if (links[k].NeighbourId == chain[i - 1]) best = std::min(best, links[k].Length);
            sum = static_cast<float>(static_cast<double>(best) + sum);
        }
        EXPECT_EQ(sum, IntersectionTable[goal].SearchDistance);
        ++routes;
    }
    // At least 21 of the 200 trials must have had a reachable goal.
    EXPECT_GT(routes, 20) << "the generated network should connect most pairs";
}

} // namespace
