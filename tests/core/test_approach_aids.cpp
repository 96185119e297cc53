/*
 * Tests the lookups that pick approach aids for a runway threshold: the NDB and marker beacons on
 * the final course, a runway's ILS by ident, and an airport's radio frequency text. The helpers
 * fill the global NdbTable, MarkerTable and AirportTable and set their counts, and only then are
 * the lookups called, so every test rebuilds the tables it reads. Aid positions come from
 * projecting back from the threshold, so each aid's distance and course to it are known exactly.
 */
#include <gtest/gtest.h>

#include "core/approach_aids.h"
#include "core/db_tables.h"
#include "core/geodesy.h"

using namespace nvx;

namespace {

// Runway threshold at (47, 8); the final course is the course from the aid to that point.
constexpr float kLat = 47, kLon = 8;

NdbEntry Ndb(const char* ident, float freq, GeoPoint p) {
    NdbEntry n;
    n.Ident = ident;
    n.Frequency = freq;
    n.Latitude = p.Lat;
    n.Longitude = p.Lon;
    return n;
}

MarkerRecord Marker(const char* type, GeoPoint p, int32_t alt) {
    MarkerRecord m;
    m.Type = type;
    m.Lat = p.Lat;
    m.Lon = p.Lon;
    m.AltitudeFt = alt;
    return m;
}

// A position distance NM before the threshold on final course course.
GeoPoint Before(double course, double distance) {
    return ProjectPositionBack(kLat, kLon, course, distance);
}

// NdbCount starts at -1 and is pre-incremented, so it ends as the last used index: two NDBs leave
// it at 1.
void SetNdbs(std::initializer_list<NdbEntry> ndbs) {
    NdbTable.redim(static_cast<long long>(ndbs.size()) + 1);
    NdbCount = -1;
    for (const auto& n : ndbs)
        NdbTable[++NdbCount] = n;
}

void SetMarkers(std::initializer_list<MarkerRecord> markers) {
    MarkerTable.redim(static_cast<long long>(markers.size()) + 1);
    MarkerCount = -1;
    for (const auto& m : markers)
        MarkerTable[++MarkerCount] = m;
}

// The rows bracket each limit. 10.9 NM is found and 11.1 NM is not. 2.9 degrees off is found and 5
// degrees off is not. Courses 359 and 1 count as 2 degrees apart, not 358.
TEST(FindApproachNdb, LimitsTable) {
    struct Row {
        const char* name;
        NdbEntry ndb;
        double course;
        bool found;
    } rows[] = {
        {"on final, 5 NM out", Ndb("AB", 350, Before(90, 5)), 90, true},
        {"10.9 NM out", Ndb("AB", 350, Before(90, 10.9)), 90, true},
        {"11.1 NM out", Ndb("AB", 350, Before(90, 11.1)), 90, false},
        {"2.9 degrees off", Ndb("AB", 350, Before(90, 5)), 92.9, true},
        {"5 degrees off", Ndb("AB", 350, Before(90, 5)), 95, false},
        {"course 359 against final 001 (folded at 360)", Ndb("AB", 350, Before(359, 5)), 1, true},
        {"course 001 against final 359 (folded at 360)", Ndb("AB", 350, Before(1, 5)), 359, true},
    };
    for (const auto& r : rows) {
        SetNdbs({r.ndb});
        ApproachNdb got = FindApproachNdb(r.course, kLat, kLon);
        EXPECT_EQ(got.NdbFrequency != 0, r.found) << r.name;
    }
}

// With the aid due west on the equator, a final of 93 or 87 is exactly 3 degrees off, and the test
// expects that to be rejected.
TEST(FindApproachNdb, ExactlyThreeDegreesIsNotTaken) {
    // On the equator the course from the aid is exactly 90.
    SetNdbs({Ndb("EQ", 300, {0, -0.1f})});
    EXPECT_EQ(FindApproachNdb(90, 0, 0).NdbFrequency, 300);
    EXPECT_EQ(FindApproachNdb(93, 0, 0).NdbFrequency, 0);
    EXPECT_EQ(FindApproachNdb(87, 0, 0).NdbFrequency, 0);
}

// FAR, at 30 NM, fails the distance limit, so FIRSTNDB is the first match and wins over SECOND.
// Its ident comes back cut to five characters. With no match, the ident is five blanks and the
// frequency is 0.
TEST(FindApproachNdb, FirstQualifyingWinsAndFieldsAreFilled) {
    GeoPoint p = Before(90, 5);
    SetNdbs({Ndb("FAR", 1, Before(90, 30)), Ndb("FIRSTNDB", 2, p), Ndb("SECOND", 3, Before(90, 4))});
    ApproachNdb got = FindApproachNdb(90, kLat, kLon);
    EXPECT_EQ(got.NdbIdent, "FIRST");
    EXPECT_EQ(got.NdbFrequency, 2);
    EXPECT_EQ(got.NdbLat, p.Lat);
    EXPECT_EQ(got.NdbLon, p.Lon);
    SetNdbs({Ndb("FAR", 1, Before(90, 30))});
    ApproachNdb none = FindApproachNdb(90, kLat, kLon);
    EXPECT_EQ(none.NdbIdent, "     ");
    EXPECT_EQ(none.NdbFrequency, 0);
}

// om2 replaces om1 because it comes later in the table. The "XX" type is ignored. The last OM lies
// on course 180, so it fails the course test and cannot win despite its place.
TEST(FindApproachMarkers, LastOfATypeWinsAndOthersStayUnfound) {
    GeoPoint om1 = Before(90, 6), om2 = Before(90, 4), mm = Before(90, 0.6), im = Before(90, 0.2);
    SetMarkers({Marker("OM", om1, 2000), Marker("XX", Before(90, 3), 1), Marker("OM", om2, 1800),
                Marker("MM", mm, 700), Marker("IM", im, 300), Marker("OM", Before(180, 5), 99)});
    ApproachMarkers got = FindApproachMarkers(90, kLat, kLon);
    EXPECT_EQ(got.OuterAltitude, 1800);
    EXPECT_EQ(got.OuterLat, om2.Lat);
    EXPECT_EQ(got.MiddleAltitude, 700);
    EXPECT_EQ(got.InnerAltitude, 300);
    EXPECT_EQ(got.InnerLon, im.Lon);

    SetMarkers({Marker("OM", Before(90, 30), 2000)});
    ApproachMarkers none = FindApproachMarkers(90, kLat, kLon);
    // A marker type that is not found reports altitude -500 and position 0/0.
    EXPECT_EQ(none.OuterAltitude, -500);
    EXPECT_EQ(none.MiddleAltitude, -500);
    EXPECT_EQ(none.InnerAltitude, -500);
    EXPECT_EQ(none.OuterLat, 0);
    EXPECT_EQ(none.InnerLon, 0);

    // Folded at 360 as for the NDB.
    SetMarkers({Marker("MM", Before(359, 0.6), 500)});
    EXPECT_EQ(FindApproachMarkers(1, kLat, kLon).MiddleAltitude, 500);
}

// Each test works on airport 0 of a fresh 50-entry table. The Add helpers append an entry and bump
// the matching count together.
class AirportFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        AirportTable.redim(50);
        AirportCount = 0;
    }
    AirportEntry& airport() { return AirportTable[0]; }
    void AddIls(const char* ident, float mhz, float gs) {
        IlsEntry e;
        e.Ident = ident;
        e.MHz = mhz;
        e.GsPitch = gs;
        airport().IlsEntries.push_back(e);
        airport().IlsCount++;
    }
    void AddCom(uint8_t type, float mhz) {
        ComEntry c;
        c.Type = type;
        c.MHz = mhz;
        airport().Frequencies.push_back(c);
        airport().FrequencyCount++;
    }
};

// The query " iabc " matches IABC. The returned ident is the query's first five characters, "
// iabc". The later IABC then overrides the earlier one.
TEST_F(AirportFixture, FindRunwayIlsIgnoresCaseAndBlanksAndTakesTheLastMatch) {
    AddIls("IABC", 110.3f, 3);
    AddIls("IXYZ", 111.1f, 2.5f);
    RunwayIlsInfo got = FindRunwayIls(0, " iabc ");
    EXPECT_EQ(got.IlsIdent, " iabc");
    EXPECT_EQ(got.IlsFrequency, 110.3f);
    EXPECT_EQ(got.GlideSlope, 3.0f);
    AddIls("IABC", 109.9f, 3.2f);
    EXPECT_EQ(FindRunwayIls(0, "IABC").IlsFrequency, 109.9f);
    RunwayIlsInfo none = FindRunwayIls(0, "INOP");
    EXPECT_EQ(none.IlsIdent, "     ");
    EXPECT_EQ(none.IlsFrequency, 0);
    EXPECT_EQ(none.GlideSlope, 0);
}

// The output order is fixed as ATIS, then Grnd, then Twr, whatever the insertion order. Both tower
// frequencies share one line, and each line ends in a carriage return.
TEST_F(AirportFixture, AirportComTextExampleAndFixedOrder) {
    AddCom(6, 118.3f);
    AddCom(5, 121.9f);
    AddCom(1, 127.25f);
    AddCom(6, 118.7f);
    EXPECT_EQ(AirportComText(0), "ATIS: 127.25 \rGrnd: 121.9 \rTwr:  118.3 118.7 \r");
}

// Types 13 and 0 give no text. Frequency 121.0 is printed as "121".
TEST_F(AirportFixture, AirportComTextWithoutUsableFrequencies) {
    EXPECT_EQ(AirportComText(0), "");
    AddCom(13, 122.8f);
    AddCom(0, 123.4f);
    EXPECT_EQ(AirportComText(0), "");
    AddCom(2, 122.9f);
    AddCom(4, 121.0f);
    EXPECT_EQ(AirportComText(0), "Multi: 122.9 \rCTAF  121 \r");
}

} // namespace
