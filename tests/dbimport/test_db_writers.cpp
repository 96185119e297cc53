// The bytes of Airport.nvx and the four name files, against bytes laid out here from the file
// layout with the fixture writers' byte builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbmanager/db_writers.h"
#include "import_test_util.h"

using namespace importtest;
using testsupport::LeBytes;

namespace {

// One buffer per file; the sink made in WriteAll appends each chunk a writer passes, in the order
// it passes them.
struct Files {
    std::string airport, region, country, state, city;
};

Files WriteAll(dbm::RunState& run) {
    Files f;
    auto to = [](std::string& s) { return [&s](std::string_view b) { s += b; }; };
    dbm::WriteAirports2File(run, to(f.airport));
    dbm::FillRegionTable(to(f.region));
    dbm::FillCountryTable(run, to(f.country), nullptr);
    dbm::FillStateTable(run, to(f.state), nullptr);
    dbm::FillCityTable(run, to(f.city), nullptr);
    return f;
}

dbm::BuilderAirport Placed(std::string_view ident, std::string_view city, std::string_view state,
                           std::string_view country) {
    auto a = Airport(ident);
    a.Rec.City = city;
    a.Rec.State = state;
    a.Rec.Country = country;
    return a;
}

} // namespace

// Layout of one airport with one entry in each list: a leading Long, the 224-byte airport record,
// then runway, frequency, parking and ILS records of 48, 58, 29 and 107 bytes, 470 bytes in all.
TEST(WriteAirports2File, OneAirportWithEveryListByteForByte) {
    auto a = Airport("EDDF", 50.0333f, 8.5706f);
    a.Rec.Id = 7; // replaced by the position among the written entries
    a.Rec.Name = "Frankfurt Main";
    a.Rec.Country = "Germany";
    a.Rec.State = "Hessen";
    a.Rec.City = "Frankfurt";
    a.Rec.TowerLat = 50.04f;
    a.Rec.TowerLon = 8.58f;
    a.Rec.AtisMHz = 118.02f;
    a.Rec.ElevationFt = 364;
    a.Rec.SourceFile = "eddf.bgl";
    dbm::RunwayRecord r = Runway("07L", "25R", 50.03f, 8.55f, "IFRA", "");
    r.AirportIdent = "EDDF";
    r.Heading = 69.5f;
    r.ElevationFt = 364;
    r.LengthFt = 13123;
    r.WidthFt = 197;
    r.Surface = 4;
    a.AppendRunway(r);
    dbm::FrequencyRecord f; // no name: the field is never assigned
    f.AirportIdent = "EDDF";
    f.Lat = 50.0333f;
    f.Lon = 8.5706f;
    f.MHz = 121.9f;
    f.Type = 5;
    a.AppendFrequency(f);
    dbm::ParkingRecord p;
    p.AirportIdent = "EDDF";
    p.Lat = 50.05f;
    p.Lon = 8.59f;
    p.Number = 12;
    p.Type = 9;
    p.NameCode = 3;
    p.RadiusM = 45.5f;
    a.AppendParking(p);
    dbm::IlsRecord i = Ils("IFRA", 50.02f, 8.6f, "07L");
    i.AirportIndex = -1;
    i.Name = "ILS 07L";
    i.GsLat = 50.025f;
    i.GsLon = 8.52f;
    i.GsPitch = 3;
    i.MHz = 110.1f;
    i.LocHeading = 69.5f;
    i.ElevationFt = 364;
    i.SourceFile = "eddf.bgl";
    a.AppendIls(i);
    dbm::RunState run;
    run.BuilderAirports = {a};
    const std::string bytes = WriteAll(run).airport;

    LeBytes e;
    // The leading Long is the last airport index: 0 for one airport, -1 with no airport and 2 with
    // three written.
    e.i32(0);
    e.i32(0)
        .text("EDDF", 5)
        .text("Frankfurt Main", 40)
        .text("Germany", 40)
        .text("Hessen", 40)
        .text("Frankfurt", 40);
    e.f32(50.0333f).f32(8.5706f).f32(50.04f).f32(8.58f).f32(118.02f).i32(364).text("eddf.bgl", 15);
    // Four counts of 1 end the airport record; the first, at 4 + 208, is the runway count read
    // below.
    e.i32(1).i32(1).i32(1).i32(1);
    e.text("EDDF", 5).text("07L", 5).text("25R", 5).f32(50.03f).f32(8.55f).f32(69.5f).i32(364);
    e.i16(13123).i16(197).i16(4).text("IFRA", 5).text("", 5).text("R", 1);
    // The frequency name was never assigned, so its 40 bytes are zeros, not blanks; the type is
    // the record's last byte, at offset 57.
    e.text("EDDF", 5).fill(40, 0).f32(50.0333f).f32(8.5706f).f32(121.9f).u8(5);
    e.text("EDDF", 5).f32(50.05f).f32(8.59f).i32(12).i32(9).i32(3).f32(45.5f);
    // The ILS record starts with its airport index, -1 as given, and has 5 zero bytes after the
    // name, at offset 49.
    e.i32(-1).text("IFRA", 5).text("ILS 07L", 40).fill(5, 0).f32(50.02f).f32(8.6f).f32(50.025f).f32(8.52f);
    e.f32(3).f32(110.1f).f32(69.5f).i32(364).text("eddf.bgl", 15).text("07L", 5).text("I", 1);
    ASSERT_EQ(bytes.size(), 4 + 224 + 48 + 58 + 29 + 107u);
    EXPECT_EQ(bytes, e.bytes());

    // A few fields by offset, as NVX's loader finds them.
    EXPECT_EQ(GetI32(bytes, 4 + 208), 1) << "runway count";
    EXPECT_FLOAT_EQ(GetF32(bytes, 4 + 185), 118.02f) << "ATIS";
    // Record starts follow from the sizes: runway at 228, frequency at 276, parking at 334 and ILS
    // at 363.
    const size_t rw = 4 + 224, fq = rw + 48, pk = fq + 58, il = pk + 29;
    EXPECT_EQ(Field(bytes, rw + 37, 5), "IFRA ");
    EXPECT_EQ(Field(bytes, rw + 47, 1), "R");
    EXPECT_EQ(Field(bytes, fq + 5, 40), Zeros(40));
    EXPECT_EQ(static_cast<uint8_t>(bytes[fq + 57]), 5);
    EXPECT_EQ(GetI32(bytes, pk + 13), 12);
    EXPECT_FLOAT_EQ(GetF32(bytes, pk + 25), 45.5f);
    EXPECT_EQ(Field(bytes, il + 49, 5), Zeros(5));
    // The 5-byte runway end at offset 101 is padded with blanks, and the one-byte kind follows it.
    EXPECT_EQ(Field(bytes, il + 101, 6), "07L  I");
}

TEST(DatabaseWriters, NoAirportGivesTheEmptyFiles) {
    dbm::RunState run;
    const Files f = WriteAll(run);
    // With nothing to write, each airport-derived file is just the Long -1, four 0xFF bytes, while
    // the region file still holds its World entry.
    EXPECT_EQ(f.airport, std::string(4, '\xFF'));
    EXPECT_EQ(f.region, LeBytes().i32(1).text("World", 30).bytes());
    EXPECT_EQ(f.country, std::string(4, '\xFF'));
    EXPECT_EQ(f.state, std::string(4, '\xFF'));
    EXPECT_EQ(f.city, std::string(4, '\xFF'));
}

TEST(DatabaseWriters, NameFilesFromEveryEntryFoldedOnesToo) {
    dbm::RunState run;
    run.BuilderAirports = {
        Placed("EDDF", "Frankfurt", "Bavaria", "Germany"),
        Placed("#EDDM", "Munich", "0", "GERMANY "), // folded: in the name files, not in Airport.nvx
        Placed("LFPG", "Paris", "0", "France"),
        Placed("LFPO", "Paris", "0", "France"),
    };
    const Files f = WriteAll(run);

    // Four airports, one of them folded by its # prefix, leave three records, so the Long is 2 and
    // the file is 4 + 672 bytes.
    EXPECT_EQ(GetI32(f.airport, 0), 2);
    EXPECT_EQ(f.airport.size(), 4 + 3 * 224u);

    // Germany and "GERMANY " are one country, the first field kept.
    EXPECT_EQ(
        f.country,
        LeBytes().i32(1).text("Germany", 40).text("World", 30).text("France", 40).text("World", 30).bytes());

    // Three pairs (Bavaria, Germany), (0, Germany), (0, France): the Long counts them all.
    EXPECT_EQ(f.state, LeBytes().i32(2).text("Bavaria", 40).text("Germany", 40).bytes());

    // Sorted keys, equal neighbours once; the Long is the last airport index.
    LeBytes city;
    city.i32(3);
    city.text("Frankfurt", 40).text("Bavaria", 40).text("Germany", 40);
    // Munich's row keeps its country as 'GERMANY ', as given, unlike the merged country entry
    // above; the two Paris airports give one row.
    city.text("Munich", 40).text("0", 40).text("GERMANY ", 40);
    city.text("Paris", 40).text("0", 40).text("France", 40);
    EXPECT_EQ(f.city, city.bytes());
}

// The walks over the airport table show 100 / (LastAirportIndex / i) at every tenth entry; the city
// writer hides the bar at its end.
TEST(DatabaseWriters, ProgressOfTheTableWalks) {
    struct Ui : dbm::ImportUi {
        std::vector<double> progress;
        bool visible = true;
        void SetProgress(double p) override { progress.push_back(p); }
        void SetProgressVisible(bool v) override { visible = v; }
    } ui;
    dbm::RunState run;
    for (int i = 0; i <= 20; ++i)
        run.BuilderAirports.push_back(Placed("X" + std::to_string(i), "C", "0", "D"));
    // With 21 airports the last index is 20: entry 10 shows 100 / (20 / 10) = 50 and entry 20
    // shows 100.
    const std::vector<double> tenthAndTwentieth = {50, 100};
    // An empty sink: only the progress reports are examined.
    dbm::FillCountryTable(run, {}, &ui);
    EXPECT_EQ(ui.progress, tenthAndTwentieth) << "countries";
    ui.progress.clear();
    dbm::FillStateTable(run, {}, &ui);
    EXPECT_EQ(ui.progress, tenthAndTwentieth) << "states";
    ui.progress.clear();
    dbm::FillCityTable(run, {}, &ui);
    EXPECT_EQ(ui.progress, tenthAndTwentieth) << "cities";
    EXPECT_FALSE(ui.visible);
}
