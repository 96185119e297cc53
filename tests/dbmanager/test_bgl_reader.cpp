// The file walk, the name list and the decoding of packed values; corrupt files cost only themselves.
#include <gtest/gtest.h>

#include "dbm_test_util.h"
#include "dbmanager/bgl_reader.h"

using namespace testsupport;
using dbm::BglOutcome;
using dbmtest::Harness;

namespace {

// Mirrors the packed-latitude formula, 90 minus r times 180 over 2^29: r = 2^28 gives 0, and r =
// 2^29 gives -90.
double ExpectedLat(uint32_t r) {
    return 90.0 - double(r) * 180.0 / 536870912.0;
}
// Packed longitude is r times 120 over 2^28, minus 180: r = 3·2^27 gives 180 - 180 = 0.
double ExpectedLon(uint32_t r) {
    return double(r) * 120.0 / 268435456.0 - 180.0;
}

// An airport with position, tower and elevation but no runways or children, used wherever a valid
// airport is needed.
BglAirport Fs9Airport(const std::string& ident) {
    BglAirport a;
    a.ident = ident;
    a.position = {50.0333, 8.5705};
    a.tower = {50.04, 8.58};
    a.elevationMm = 110500;
    return a;
}

// The name list calls the airport "Name <ident>", so a resolved name can be told apart from an
// unresolved one.
BglFile OneAirport(const std::string& ident) {
    BglFile f;
    f.nameList = MakeNameList({dbmtest::Names(ident, "Name " + ident)});
    f.airports.push_back(Fs9Airport(ident));
    return f;
}

} // namespace

// The shifted form is the plain value times 32 (900199 × 32 = 28806368). That is why adding 31 to
// it must leave the ident unchanged.
TEST(DecodeIdent, PackedIdents) {
    struct Row {
        const char* name;
        int64_t value;
        bool shifted;
        std::string expected;
    } rows[] = {
        {"EDDF shifted", 28806368, true, "EDDF"},
        {"EDDF plain", 900199, false, "EDDF"},
        {"zero is empty", 0, false, ""},
        {"low five bits of the shifted form ignored", 28806368 + 31, true, "EDDF"},
        {"digits and letters", EncodeIdent("K1A9", true), true, "K1A9"},
        {"five letters from V read unsigned", EncodeIdent("VOBLR", true), true, "VOBLR"},
        {"five letters ZZZZZ read unsigned", EncodeIdent("ZZZZZ", true), true, "ZZZZZ"},
        {"five characters below 2^31", EncodeIdent("UUEEZ", true), true, "UUEEZ"},
        {"negative plain value has no digits", -1, false, ""},
    };
    EXPECT_GE(EncodeIdent("VOBLR", true), 0x80000000u) << "the V row must test the unsigned range";
    for (const auto& r : rows)
        EXPECT_EQ(dbm::DecodeIdent(r.value, r.shifted), r.expected) << r.name;
}

// First the exact ends and midpoints of both packed scales, then a round trip of an encoded
// position against the mirrored formulas.
TEST(BglCoordinates, PackedValues) {
    EXPECT_EQ(dbm::BglLatitude(0), 90.0);
    EXPECT_EQ(dbm::BglLatitude(1 << 28), 0.0);
    EXPECT_EQ(dbm::BglLatitude(1 << 29), -90.0);
    EXPECT_EQ(dbm::BglLongitude(0), -180.0);
    EXPECT_EQ(dbm::BglLongitude(3 << 27), 0.0);
    const uint32_t lat = EncodeBglLatitude(50.0333), lon = EncodeBglLongitude(8.5705);
    EXPECT_EQ(dbm::BglLatitude(int32_t(lat)), ExpectedLat(lat));
    EXPECT_EQ(dbm::BglLongitude(int32_t(lon)), ExpectedLon(lon));
}

// The first two bytes mark a BGL file. Swapping them, or passing no bytes, yields NotBgl with no
// airport stored and no log line.
TEST(ReadBglFile, FileKind) {
    Bytes bgl = BuildBgl(OneAirport("EDDF"));
    ASSERT_EQ(uint8_t(bgl[0]), 0x01);
    ASSERT_EQ(uint8_t(bgl[1]), 0x02);
    Harness h;
    EXPECT_EQ(h.Read(bgl), BglOutcome::Read);
    // LastAirportIndex counts from 0: 0 means one airport stored, -1 means none.
    EXPECT_EQ(h.run.LastAirportIndex(), 0);

    Harness swapped;
    Bytes other = bgl;
    std::swap(other[0], other[1]);
    EXPECT_EQ(swapped.Read(other), BglOutcome::NotBgl);
    EXPECT_EQ(swapped.run.LastAirportIndex(), -1);
    EXPECT_TRUE(swapped.log.empty());

    Harness empty;
    EXPECT_EQ(empty.Read(""), BglOutcome::NotBgl);
    EXPECT_TRUE(empty.log.empty());
}

// The airport section sits first in the section table, yet its name must resolve. So the name list
// is read before any airport record.
TEST(ReadBglFile, NameListReadBeforeAnAirportSectionThatComesFirst) {
    BglFile f = OneAirport("EDDF");
    f.airportSectionFirst = true;
    Bytes bgl = BuildBgl(f);
    ASSERT_EQ(GetU32(bgl, BglSectionEntryOffset(0)), bgl::kSectionAirport);
    Harness h;
    ASSERT_EQ(h.Read(bgl), BglOutcome::Read);
    ASSERT_EQ(h.run.LastAirportIndex(), 0);
    EXPECT_EQ(h.Airport(0).Rec.Name.str(), "Name EDDF");
}

// Worked indexes: 0x130 = 304, /16 = 19. 0x128 = 296, /16 = 18.5, to even 18. 0x118 = 280, /16 =
// 17.5, to 18. 0x11C = 284, /16 = 17.75, to 18. 5 lies within the 20 states and stays. 20 does
// not, and 20/16 = 1.25 gives 1.
TEST(ReadNameList, IndexesBeyondTheirListAreDividedBy16) {
    BglNameList list;
    list.regions = {""};
    list.countries = {"Germany"};
    for (int i = 0; i < 20; ++i)
        list.states.push_back("S" + std::to_string(i));
    list.cities = {"", "Frankfurt"};
    list.airportNames = {"A0", "A1"};
    // state index, expected state
    struct Row {
        const char* name;
        int16_t state;
        const char* expected;
    } rows[] = {{"0x130 of 20 gives 19", 0x130, "S19"},
                {"0x128 of 20 gives 18 (half to even)", 0x128, "S18"},
                {"0x118 of 20 gives 18 (17.5, half to even)", 0x118, "S18"},
                {"0x11C of 20 gives 18 (17.75, to the nearest)", 0x11C, "S18"},
                {"5 stays 5", 5, "S5"},
                {"20 (one past) divides to 1", 20, "S1"}};
    for (const auto& r : rows)
        list.entries.push_back({0, 0, r.state, 1, 1, "EDDF"});
    // An all-zero entry, added last, checks index 0 against lists whose first element is empty.
    list.entries.push_back({0, 0, 0, 0, 0, "ZZZZ"});

    BglFile f;
    f.nameList = list;
    Harness h;
    ASSERT_EQ(h.Read(BuildBgl(f)), BglOutcome::Read);
    const auto& names = h.run.Names;
    const size_t zzzz = std::size(rows);
    // One entry per row, plus ZZZZ.
    ASSERT_EQ(names.IcaoEntryCount, static_cast<int>(zzzz) + 1);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(names.IcaoEntries[i].State, rows[i].expected) << rows[i].name;
    EXPECT_EQ(names.IcaoEntries[zzzz].Region, " ") << "an empty region name is kept as one blank";
    EXPECT_EQ(names.IcaoEntries[zzzz].City, "") << "an empty city name stays empty";
    EXPECT_EQ(names.IcaoEntries[0].City, "Frankfurt");
    EXPECT_EQ(names.IcaoEntries[0].Ident, "EDDF");
    // Six entries share EDDF; Find upper-cases and trims the query, then returns the first match.
    EXPECT_EQ(names.Find("eddf "), 0) << "the first of equal idents, compared upper-cased and trimmed";
    EXPECT_EQ(names.Find("ZZZZ"), static_cast<int>(zzzz));
    EXPECT_FALSE(names.Find("EDDM"));
}

// The state names are cleared and the offset of that empty list is pointed far past the file. The
// read must still succeed.
TEST(ReadNameList, AnEmptyListIsNotVisitedWhereverItsOffsetPoints) {
    BglFile f = OneAirport("EDDF");
    f.nameList->states.clear();
    Bytes bgl = BuildBgl(f);
    const size_t nameListAt = GetU32(bgl, BglSubsectionEntryOffset(bgl, 0, 0) + 8);
    PutU32(bgl, nameListAt + 26, 0x00FFFFFF); // offset of the (empty) state name list
    Harness h;
    ASSERT_EQ(h.Read(bgl), BglOutcome::Read);
    ASSERT_EQ(h.run.LastAirportIndex(), 0);
    EXPECT_EQ(h.run.Names.IcaoEntries[0].State, "") << "index 0 of an empty list is its extra empty element";
    // The airport's State field reads "0" even though the resolved state name is empty.
    EXPECT_EQ(h.Airport(0).Rec.State.str(), "0");
}

// The first file holds only a name list and the second only an airport. The airport can be named
// solely through the list kept from the first file.
TEST(ReadNameList, ANameListStaysForLaterFilesOfTheRunButNotForTheNextRun) {
    BglFile named = OneAirport("EDDF");
    named.airports.clear();
    BglFile unnamed;
    unnamed.airports.push_back(Fs9Airport("EDDF"));
    const Bytes first = BuildBgl(named), second = BuildBgl(unnamed);

    Harness sameRun;
    sameRun.Read(first);
    sameRun.Read(second);
    ASSERT_EQ(sameRun.run.LastAirportIndex(), 0);
    EXPECT_EQ(sameRun.Airport(0).Rec.Name.str(), "Name EDDF");

    Harness nextRun;
    nextRun.Read(first);
    // ResetForRun drops the kept name list, so the airport is logged as blind and not stored.
    nextRun.run.ResetForRun();
    nextRun.Read(second);
    EXPECT_EQ(nextRun.run.LastAirportIndex(), -1)
        << "a name list of an earlier run must not name this run's airports";
    EXPECT_EQ(nextRun.log.back(), "Blind Airport found at: 0");
}

// Every corrupt variant is abandoned with one log line naming it; the next file reads normally.
TEST(ReadBglFile, CorruptFilesCostOnlyThemselves) {
    BglAirport airport = Fs9Airport("EDDF");
    BglRunway rw;
    rw.lengthM = 3000;
    rw.widthM = 45;
    airport.runways.push_back(rw);
    airport.taxiPoints = {{50, 8}, {50.1, 8.1}};
    BglFile good;
    good.nameList = MakeNameList({dbmtest::Names("EDDF")});
    good.airports.push_back(airport);
    const Bytes base = BuildBgl(good);
    // The airport subsection's record offset sits at +8 of its entry; the name list's offset is
    // found the same way in section 0.
    const size_t airportSub = BglSubsectionEntryOffset(base, 1, 0);
    const size_t airportAt = GetU32(base, airportSub + 8);
    const size_t nameListAt = GetU32(base, BglSubsectionEntryOffset(base, 0, 0) + 8);

    auto withChild = [&](const Bytes& child) {
        BglFile f = good;
        f.airports[0].extraChildren.push_back(child);
        return BuildBgl(f);
    };
    // Each patched variant copies base and overwrites one 32-bit field, leaving the rest of the
    // file valid.
    auto patched32 = [&](size_t at, uint32_t v) {
        Bytes b = base;
        PutU32(b, at, v);
        return b;
    };
    BglRunway longRunway = rw;
    longRunway.lengthM = 10000; // 32809 ft does not fit 16 bits
    BglFile longFile = good;
    longFile.airports[0].runways = {longRunway};
    BglRunway rwBadChild = rw;
    rwBadChild.children = {ChildRecordSized(0x05, 3, "")};
    BglFile rwChildFile = good;
    rwChildFile.airports[0].runways = {rwBadChild};

    // Only the huge-record-count row keeps an airport (lastIndex 0): the one real record is
    // complete before the count runs past it.
    struct Row {
        const char* name;
        Bytes file;
        int32_t lastIndex = -1; // airports read completely before the failure stay
    } rows[] = {
        {"child of size 0", withChild(ChildRecordSized(0x12, 0, ""))},
        {"child of size 5", withChild(ChildRecordSized(0x99, 5, ""))},
        {"child running past its airport", withChild(ChildRecordSized(0x12, 100000, "ab"))},
        {"child too short for its content", withChild(ChildRecord(bgl::kChildRunway, "short"))},
        {"taxi point count beyond its child", withChild(ChildRecord(bgl::kChildTaxiPoints, "\xff\xff"))},
        {"apron vertex count beyond its child", withChild(ChildRecord(bgl::kChildApron, "\x01\xff\xff"))},
        {"runway child of size 3", BuildBgl(rwChildFile)},
        {"runway longer than 32767 feet", BuildBgl(longFile)},
        {"truncated in the middle", base.substr(0, base.size() / 2)},
        {"truncated in the header", base.substr(0, 30)},
        {"huge section count", patched32(20, 0x7FFFFFFF)},
        {"negative section count", patched32(20, 0x80000000)},
        {"huge subsection count", patched32(BglSectionEntryOffset(1) + 8, 0xFFFFFFFF)},
        {"subsection table beyond the file", patched32(BglSectionEntryOffset(1) + 12, 0x7FFFFFF0)},
        {"record offset beyond the file", patched32(airportSub + 8, 0x7FFFFFF0)},
        {"huge record count", patched32(airportSub + 4, 0x7FFFFFFF), 0},
        {"airport size beyond the file", patched32(airportAt + 2, 0x10000000)},
        {"airport size below its head", patched32(airportAt + 2, 20)},
        {"name list size beyond the file", patched32(nameListAt + 2, 0x10000000)},
        {"name list count beyond its record", patched32(nameListAt + 6, 0xFFFF)},
        {"name string offset beyond its record", patched32(nameListAt + 42, 0x00FFFFFF)},
        {"name index beyond its list after /16",
         patched32(GetU32(base, nameListAt + 38) + nameListAt + 2, 0x7000)},
    };
    // Each row gets a fresh harness. After the abandon, the good base file must still read and add
    // exactly one airport.
    for (const auto& r : rows) {
        Harness h;
        EXPECT_EQ(h.Read(r.file, "bad.bgl"), BglOutcome::Abandoned) << r.name;
        ASSERT_FALSE(h.log.empty()) << r.name;
        EXPECT_EQ(h.log.back().rfind("Corrupt file abandoned: bad.bgl - ", 0), 0u)
            << r.name << ": " << h.log.back();
        // The corrupt line is preceded at most by the airport's own line, when the airport got
        // that far.
        EXPECT_LE(h.log.size(), 2u) << r.name << ": at most the airport's own line before it";
        EXPECT_EQ(h.run.LastAirportIndex(), r.lastIndex)
            << r.name << ": a half-read airport is not committed";
        h.log.clear();
        EXPECT_EQ(h.Read(base, "good.bgl"), BglOutcome::Read) << r.name;
        EXPECT_EQ(h.run.LastAirportIndex(), r.lastIndex + 1) << r.name;
    }
}

// A record count of 0 whose offset points far past the file is passed over silently. The airport
// is neither read nor logged, and the outcome is still Read.
TEST(ReadBglFile, ASubsectionOfNoRecordsIsPassedOverWhereverItPoints) {
    BglFile f = OneAirport("EDDF");
    f.markers = {{0, {50, 8}, 0}};
    Bytes bgl = BuildBgl(f);
    const size_t airportSub = BglSubsectionEntryOffset(bgl, 1, 0);
    PutU32(bgl, airportSub + 4, 0);
    PutU32(bgl, airportSub + 8, 0x7FFFFFF0);
    Harness h;
    EXPECT_EQ(h.Read(bgl), BglOutcome::Read);
    EXPECT_EQ(h.run.LastAirportIndex(), -1);
    EXPECT_TRUE(h.log.empty());
}

// EDDF is complete before EDDM's zero-size child ends the file. EDDF stays; EDDM is neither stored
// nor added to the seen list.
TEST(ReadBglFile, AirportsBeforeTheCorruptOneStay) {
    BglFile f;
    f.nameList = MakeNameList({dbmtest::Names("EDDF"), dbmtest::Names("EDDM")});
    f.airports = {Fs9Airport("EDDF"), Fs9Airport("EDDM")};
    f.airports[1].extraChildren.push_back(ChildRecordSized(0x04, 0, ""));
    Harness h;
    EXPECT_EQ(h.Read(BuildBgl(f), "bad.bgl"), BglOutcome::Abandoned);
    ASSERT_EQ(h.run.LastAirportIndex(), 0);
    EXPECT_EQ(h.Airport(0).Rec.Ident.str(), "EDDF");
    EXPECT_EQ(h.run.SeenCount(), 1) << "the half-read EDDM must not block a lower layer's definition";
    // Three lines: EDDF's, EDDM's (written before its child failed), then the corrupt line.
    ASSERT_EQ(h.log.size(), 3u);
    EXPECT_EQ(h.log[1], "00001 , 0001 , EDDM  - Airport") << "lines written before the failure stay";
}

// b.bgl is plain text, so it yields NotBgl and writes nothing. a.bgl logs its airport line, its
// path and an empty line.
TEST(ProcessBglFile, LogsThePathOfAReadFileOnly) {
    dbmtest::ScratchDir dir;
    WriteFile(dir.path() / "a.bgl", BuildBgl(OneAirport("EDDF")));
    WriteFile(dir.path() / "b.bgl", "not a compiled scenery file");
    Harness h;
    const std::string a = (dir.path() / "a.bgl").string(), b = (dir.path() / "b.bgl").string();
    EXPECT_EQ(dbm::ProcessBglFile(h.run, a), BglOutcome::Read);
    EXPECT_EQ(dbm::ProcessBglFile(h.run, b), BglOutcome::NotBgl);
    EXPECT_EQ(h.log, (std::vector<std::string>{"00000 , 0001 , EDDF  - Name EDDF", a, ""}));
}
