// Post-processing of the builder's tables: ILS to runway ends, the three-states rule, repeated ILS
// and airports that one layer defines twice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dbmanager/db_writers.h"
#include "dbmanager/postprocess.h"
#include "import_test_util.h"
#include "platform/rt/error.h"

using namespace importtest;

namespace {

// Adding k * kNmDeg to a latitude moves a point k nautical miles due north, which is how the ILS
// tests below place an ILS at a chosen distance from its runway.
constexpr float kNmDeg = 1.0f / 60.0f; // one NM of latitude

// Collects every chunk written through the returned sink into one string, so a test can check
// record sizes and fields; the lambda captures this, so the Captured must outlive each call that
// uses its sink.
struct Captured {
    std::string bytes;
    dbm::ByteSink sink() {
        return [this](std::string_view b) { bytes += b; };
    }
};

// Lists each attached ILS as ident/runway end with a trailing space, in list order, so a single
// string comparison checks both which ILS attached and to which end; str() yields the text without
// its padding, as the expected strings show.
std::string RunwayEnds(const dbm::BuilderAirport& a) {
    std::string s;
    for (const auto& i : a.Ils)
        s += i.Ident.str() + "/" + i.RunwayEnd.str() + " ";
    return s;
}

} // namespace

TEST(RhumbDistance, WorkedValues) {
    struct Row {
        const char* name;
        float lat1, lon1, lat2, lon2;
        double nm;
    };
    const Row rows[] = {
        {"one degree along a meridian", 50, 8, 51, 8, 60},
        {"one degree back", 51, 8, 50, 8, 60},
        {"one degree along the equator", 0, 0, 0, 1, 60},
        {"across the date line the short way", 10, 179.5f, 10, -179.5f, 60 * std::cos(10 * M_PI / 180)},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(dbm::RhumbDistance(r.lat1, r.lon1, r.lat2, r.lon2), r.nm, 0.05) << r.name;
}

TEST(RhumbDistance, PoleFailsWithInvalidCall) {
    // Each pole is tried as the first point and as the second; only the first form also checks the
    // error number.
    for (float lat : {90.0f, -90.0f}) {
        try {
            dbm::RhumbDistance(lat, 8, 47, 8);
            ADD_FAILURE() << "no failure at latitude " << lat;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), rt::kErrInvalidCall);
        }
        EXPECT_THROW(dbm::RhumbDistance(47, 8, lat, 8), rt::Error);
    }
}

TEST(AssignIls2Airport, AttachesWithinRangeAndWritesTheRest) {
    dbm::RunState run;
    auto a0 = Airport("EDDF");
    a0.AppendRunway(Runway("09L", "27R", 50, 8, "IFRA"));
    auto a1 = Airport("EDDK");
    a1.AppendRunway(Runway("14L", "32R", 51, 7, "IKOE"));
    run.BuilderAirports = {a0, a1};
    // ifra matches the runway's IFRA, so the ident comparison ignores case. IKOE is 25 NM from its
    // runway, beyond the 20 NM range, and no runway names INON.
    run.IlsTable = {Ils("ifra", 50 + 3 * kNmDeg, 8),  // 3 NM: attached (ident compared upper-cased)
                    Ils("IKOE", 51 + 25 * kNmDeg, 7), // 25 NM: not attached
                    Ils("INON", 50, 8)};              // no runway names it
    Captured ils;
    // The call returns 0 here, while the pole case below, where one distance cannot be measured,
    // returns 1.
    EXPECT_EQ(dbm::AssignIls2Airport(run, ils.sink(), nullptr), 0);

    ASSERT_EQ(run.BuilderAirports[0].Rec.IlsCount, 1);
    const dbm::IlsRecord& copy = run.BuilderAirports[0].Ils[0];
    EXPECT_EQ(copy.RunwayEnd.raw(), Blank("09L", 5));
    // The ILS table entry itself is updated to the airport's index (checked on the next line), but
    // the copy on the airport was taken before that update.
    EXPECT_EQ(copy.AirportIndex, -1) << "the first copy carries the index before its attachment";
    EXPECT_EQ(run.IlsTable[0].AirportIndex, 0);
    EXPECT_EQ(run.BuilderAirports[1].Rec.IlsCount, 0);

    // Ils.nvx: the two ILS no end took, in table order, index -1, runway end zero bytes.
    ASSERT_EQ(ils.bytes.size(), 2 * dbm::kIlsRecordBytes);
    for (size_t k = 0; k < 2; ++k) {
        // Each record is kIlsRecordBytes long (107, as the assertion above shows). The airport
        // index sits at offset 0, the 5-byte ident at 4 and the 5-byte runway end at 101.
        const std::string rec = ils.bytes.substr(k * 107, 107);
        EXPECT_EQ(GetI32(rec, 0), -1);
        EXPECT_EQ(Field(rec, 4, 5), Blank(k == 0 ? "IKOE" : "INON", 5));
        EXPECT_EQ(Field(rec, 101, 5), Zeros(5));
    }
}

TEST(AssignIls2Airport, BothEndsNamingOneIlsGetACopyEach) {
    dbm::RunState run;
    auto a = Airport("EDDF");
    a.AppendRunway(Runway("09L", "27R", 50, 8, "IFRA", "IFRA"));
    // EDDS has no runways and sits at index 0, so EDDF is at index 1. This makes the second copy's
    // AirportIndex of 1 differ from the -1 default.
    run.BuilderAirports = {Airport("EDDS"), a};
    run.IlsTable = {Ils("IFRA", 50, 8.01f)};
    dbm::AssignIls2Airport(run, {}, nullptr);
    const auto& list = run.BuilderAirports[1].Ils;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(RunwayEnds(run.BuilderAirports[1]), "IFRA/09L IFRA/27R ");
    EXPECT_EQ(list[0].AirportIndex, -1);
    EXPECT_EQ(list[1].AirportIndex, 1) << "a further copy carries the previous attachment's airport";
}

// The range is open at 20 NM; a distance function reaches the boundary exactly.
TEST(AssignIls2Airport, TwentyMilesDoNotAttach) {
    struct Row {
        const char* name;
        double nm;
        bool attached;
    };
    // Static, so the capture-less lambda below can read the value set for each row.
    static double distance = 0;
    const Row rows[] = {
        {"19.99 NM", 19.99, true}, {"exactly 20 NM", 20.0, false}, {"20.01 NM", 20.01, false}};
    for (const Row& r : rows) {
        dbm::RunState run;
        auto a = Airport("EDDF");
        a.AppendRunway(Runway("09L", "27R", 50, 8, "IFRA"));
        run.BuilderAirports = {a};
        run.IlsTable = {Ils("IFRA", 50, 8)};
        distance = r.nm;
        // This fourth argument takes the place of the real distance and returns the row's value
        // whatever the positions are, so the 20 NM comparison is tested exactly at the boundary.
        dbm::AssignIls2Airport(run, {}, nullptr, [](float, float, float, float) { return distance; });
        EXPECT_EQ(run.BuilderAirports[0].Rec.IlsCount, r.attached ? 1 : 0) << r.name;
    }
    // And with the real distance on either side of 20 NM.
    dbm::RunState run;
    auto a = Airport("EDDF");
    a.AppendRunway(Runway("09L", "27R", 50, 8, "INEAR"));
    a.AppendRunway(Runway("09R", "27L", 50, 8, "IFAR"));
    run.BuilderAirports = {a};
    // Both runways lie at the same point; INEAR is 19.9 NM north of it and IFAR 20.1 NM, so only
    // INEAR attaches, to end 09L.
    run.IlsTable = {Ils("INEAR", 50 + 19.9f * kNmDeg, 8), Ils("IFAR", 50 + 20.1f * kNmDeg, 8)};
    dbm::AssignIls2Airport(run, {}, nullptr);
    EXPECT_EQ(RunwayEnds(run.BuilderAirports[0]), "INEAR/09L ");
}

// A pole cannot be measured: that ILS and end are no match, and the ILS after it still attach.
TEST(AssignIls2Airport, PoleIsNoMatchAndTheRunGoesOn) {
    dbm::RunState run;
    auto pole = Airport("NPOL", 90, 0);
    pole.AppendRunway(Runway("01", "19", 90, 0, "IPOL"));
    auto a = Airport("EDDF");
    a.AppendRunway(Runway("09L", "27R", 50, 8, "IFRA"));
    run.BuilderAirports = {pole, a};
    // RhumbDistance throws at latitude 90 (see PoleFailsWithInvalidCall), so measuring from the
    // pole runway fails. IPOL then stays unattached and is written to the sink as the only
    // 107-byte record.
    run.IlsTable = {Ils("IPOL", 89.99f, 0), Ils("IFRA", 50, 8.01f)};
    Captured ils;
    EXPECT_EQ(dbm::AssignIls2Airport(run, ils.sink(), nullptr), 1);
    EXPECT_EQ(run.BuilderAirports[0].Rec.IlsCount, 0);
    EXPECT_EQ(RunwayEnds(run.BuilderAirports[1]), "IFRA/09L ");
    ASSERT_EQ(ils.bytes.size(), 107u);
    EXPECT_EQ(Field(ils.bytes, 4, 5), Blank("IPOL", 5));
}

TEST(RemoveIllegalState, StatesOnlyWhereTheThreeStatesOccur) {
    struct Row {
        const char* state;
        const char* country;
        const char* after;
    };
    const Row rows[] = {
        {"Queensland", "Australia", "Queensland"},
        {"Victoria", "AUSTRALIA ", "Victoria"}, // country compared trimmed, upper-cased
        {"Ontario", "Canada", "Ontario"},
        {"Maine", "United States", "Maine"},
        {"Texas", "United States", "Texas"},
        {"Bavaria", "Germany", "0"},
        {"QUEENSLAND", "Nowhere", "QUEENSLAND"}, // the later QUEENSLAND wins the slot ...
    };
    // All rows go into one run, so a state named in one row affects how the other rows are judged.
    dbm::RunState run;
    for (const Row& r : rows) {
        auto a = Airport("X");
        a.Rec.State = r.state;
        a.Rec.Country = r.country;
        run.BuilderAirports.push_back(a);
    }
    dbm::RemoveIllegalState(run);
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string expected = rows[i].after;
        // ... so Australia has no state slot any more.
        if (i < 2) expected = "0";
        // State is a 40-character field padded with blanks, so the raw text is compared with a
        // padded expectation; removed states become "0".
        EXPECT_EQ(run.BuilderAirports[i].Rec.State.raw(), Blank(expected, 40)) << rows[i].state;
    }
}

TEST(Check4ILSDoubles, RepeatsOfIdentAndRunwayEndGo) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> in;
        const char* out;
    };
    const std::vector<Row> rows = {
        {"A A B", {{"IAAA", "09L"}, {"IAAA", "09L"}, {"IBBB", "27R"}}, "IAAA/09L IBBB/27R "},
        {"A A A", {{"IAAA", "09L"}, {"IAAA", "09L"}, {"IAAA", "09L"}}, "IAAA/09L "},
        {"two ends", {{"IAAA", "09L"}, {"IAAA", "27R"}}, "IAAA/09L IAAA/27R "},
        {"ident upper-cased", {{"iaaa", "09L"}, {"IAAA", "09L"}}, "iaaa/09L "},
        {"runway end exact", {{"IAAA", "09l"}, {"IAAA", "09L"}}, "IAAA/09l IAAA/09L "},
    };
    for (const Row& r : rows) {
        dbm::RunState run;
        auto a = Airport("EDDF");
        // The fourth argument is the runway end of the ILS. Rows show that a later ILS is dropped
        // when its ident matches an earlier one ignoring case and its runway end matches exactly;
        // the first one is kept.
        for (auto [ident, end] : r.in)
            a.AppendIls(Ils(ident, 50, 8, end));
        run.BuilderAirports = {a};
        dbm::Check4ILSDoubles(run);
        EXPECT_EQ(RunwayEnds(run.BuilderAirports[0]), r.out) << r.name;
        // The record's IlsCount must follow the shortened list.
        EXPECT_EQ(run.BuilderAirports[0].Rec.IlsCount,
                  static_cast<int32_t>(run.BuilderAirports[0].Ils.size()));
    }
}

TEST(MergeDoubleAirports, DefinitionsFoldIntoOneNewEntry) {
    dbm::RunState run;
    auto first = Airport("EDDF", 50.03f, 8.57f);
    first.Rec.Name = "Frankfurt One";
    first.Rec.ElevationFt = 300;
    first.Rec.AtisMHz = 118.02f;
    first.AppendRunway(Runway("07L", "25R", 50, 8));
    first.AppendRunway(Runway("07R", "25L", 50, 8));
    first.AppendIls(Ils("IFRA", 50, 8, "07L"));
    auto second = Airport("EDDF", 0, 0); // no position: the first one's stays
    second.Rec.Name = "Frankfurt Two";
    second.Rec.ElevationFt = 310;
    for (const char* end : {"18", "07C", "36"})
        second.AppendRunway(Runway(end, "xx", 50, 8));
    dbm::FrequencyRecord f;
    f.MHz = 121.9f;
    second.AppendFrequency(f);
    run.BuilderAirports = {first, Airport("EDDK"), second};
    // DoubledIdents holds the 5-character padded ident, as the trailing blank shows.
    run.DoubledIdents = {"EDDF "};

    dbm::MergeDoubleAirports(run);
    ASSERT_EQ(run.LastAirportIndex(), 3);
    // The merged entry is appended after the three existing ones, and its Id equals its index, 3.
    // Name and elevation come from the later definition. Position and ATIS come from the first,
    // because the second has a zero position and no ATIS.
    const dbm::BuilderAirport& n = run.BuilderAirports[3];
    EXPECT_EQ(n.Rec.Id, 3);
    EXPECT_EQ(n.Rec.Ident.raw(), "EDDF ");
    EXPECT_EQ(n.Rec.Name.str(), "Frankfurt Two");
    EXPECT_EQ(n.Rec.ElevationFt, 310);
    EXPECT_FLOAT_EQ(n.Rec.Lat, 50.03f);
    EXPECT_FLOAT_EQ(n.Rec.AtisMHz, 118.02f);
    EXPECT_EQ(n.Rec.TowerLat, 0);
    // The merged entry has the first definition's two runways followed by the second's three,
    // giving five.
    ASSERT_EQ(n.Rec.RunwayCount, 5);
    EXPECT_EQ(n.Runways[0].PrimaryEnd.str(), "07L");
    EXPECT_EQ(n.Runways[1].PrimaryEnd.str(), "07R");
    EXPECT_EQ(n.Runways[2].PrimaryEnd.str(), "18");
    EXPECT_EQ(n.Rec.IlsCount, 1);
    EXPECT_EQ(n.Rec.FrequencyCount, 1);
    EXPECT_EQ(n.Rec.ParkingCount, 0);
    // The folded definitions stay in the table, with their ident overwritten by "#EDDF"; EDDK is
    // left as it was.
    EXPECT_EQ(run.BuilderAirports[0].Rec.Ident.raw(), "#EDDF");
    EXPECT_EQ(run.BuilderAirports[2].Rec.Ident.raw(), "#EDDF");
    EXPECT_EQ(run.BuilderAirports[1].Rec.Ident.raw(), "EDDK ");

    // The folded entries are not written; the merged one is, with its new position as Id.
    std::string bytes;
    dbm::WriteAirports2File(run, [&](std::string_view b) { bytes += b; });
    // Only two 224-byte airport records appear, EDDK starting at offset 4 and the merged EDDF
    // directly after it, so the #EDDF entries are left out of the output.
    EXPECT_EQ(GetI32(bytes, 0), 1);
    EXPECT_EQ(Field(bytes, 4 + 4, 5), "EDDK ");
    const size_t second224 = 4 + 224;
    EXPECT_EQ(GetI32(bytes, second224), 1);
    EXPECT_EQ(Field(bytes, second224 + 4, 5), "EDDF ");
    EXPECT_EQ(bytes.size(), 4 + 224 + 224 + 5 * 48 + 58 + 107u);
}

TEST(MergeDoubleAirports, NoDefinitionLeavesAnEmptyEntryAtMinus500Feet) {
    dbm::RunState run;
    // No airport carries the doubled ident XXXX, yet an entry is still appended at index 1, with
    // elevation -500, zero bytes for the name and a zero position.
    run.BuilderAirports = {Airport("EDDK")};
    run.DoubledIdents = {"XXXX "};
    dbm::MergeDoubleAirports(run);
    ASSERT_EQ(run.LastAirportIndex(), 1);
    const auto& n = run.BuilderAirports[1].Rec;
    EXPECT_EQ(n.ElevationFt, -500);
    EXPECT_EQ(n.Name.raw(), Zeros(40)) << "never assigned: zero bytes";
    EXPECT_EQ(n.Lat, 0);
}
