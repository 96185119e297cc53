// VOR/ILS records into the ILS table, markers into Marker.nvx after an accepted airport.
#include <gtest/gtest.h>

#include "dbm_test_util.h"
#include "dbmanager/bgl_ils.h"

using namespace testsupport;
using dbm::BglOutcome;
using dbmtest::Harness;
using dbmtest::Lat;
using dbmtest::Lon;

namespace {

// Builds an ILS navaid with kind 4, all five low ident bits set to 31 (the decoder must ignore
// them), 110300000 expected back as 110.3 MHz, and an elevation of 110500 expected back as 361 ft.
BglNavaid Ils(std::string ident) {
    BglNavaid n;
    n.kind = 4;
    n.ident = std::move(ident);
    n.identLowBits = 31;
    n.position = {50.03, 8.53};
    n.elevationMm = 110500;
    n.hz = 110300000;
    return n;
}

// Wraps the navaids in a file that has no name list and no airports.
BglFile Navaids(std::vector<BglNavaid> navaids) {
    BglFile f;
    f.navaids = std::move(navaids);
    return f;
}

} // namespace

// Four ILS records and one VOR carrying an unknown 0x77 child. A single read therefore covers a
// glide-slope ILS, a localizer-only one, a name with trailing blanks and a name padded with a NUL.
TEST(ReadIlsRecords, IlsValuesAndKinds) {
    BglNavaid full = Ils("IFRA");
    full.localizerHeading = 249.5f;
    full.glideSlope = BglGlideSlope{{50.04, 8.54}, 100000, 18520, 3.2f};
    full.dme = true;
    full.name = "FRANKFURT 25L ";
    BglNavaid locOnly = Ils("XLOCZ");
    locOnly.localizerHeading = 70.0f;
    locOnly.name = std::string("ABCD\0", 5);
    BglNavaid vor;
    vor.kind = 1;
    vor.ident = "FFM";
    vor.name = "FRANKFURT VOR";
    vor.extraChildren = {ChildRecord(0x77, "abc")};
    BglNavaid bare = Ils("IBAR"); // followed directly by the next record

    Harness h;
    h.run.CurrentBglName = "a_rather_long_file_name.bgl";
    // Five navaids go in and four rows come out: the VOR is dropped, and ILAST shows that the last
    // record of the subsection is still read.
    ASSERT_EQ(h.Read(BuildBgl(Navaids({full, vor, locOnly, bare, Ils("ILAST")}))), BglOutcome::Read);
    ASSERT_EQ(h.run.IlsTableCount(), 4) << "the VOR adds nothing";
    const auto& i = h.run.IlsTable[0];
    // raw() exposes the fixed width: four letters plus one blank make five.
    EXPECT_EQ(i.Ident.raw(), "IFRA ");
    EXPECT_EQ(i.Name.str(), "FRANKFURT 25L");
    EXPECT_EQ(i.Name.raw().substr(13, 2), "  ") << "trailing blanks of the name stay (then padding)";
    EXPECT_EQ(i.Lat, Lat(50.03));
    EXPECT_EQ(i.Lon, Lon(8.53));
    EXPECT_EQ(i.GsLat, Lat(50.04));
    EXPECT_EQ(i.GsLon, Lon(8.54));
    EXPECT_EQ(i.GsPitch, 3.2f);
    EXPECT_EQ(i.MHz, 110.3f);
    EXPECT_EQ(i.LocHeading, 249.5f);
    EXPECT_EQ(i.ElevationFt, 361);
    // The 27-character file name is cut to its first 15 characters.
    EXPECT_EQ(i.SourceFile.raw(), "a_rather_long_f");
    EXPECT_EQ(i.Kind.raw(), "I");
    // The read sets no airport or runway end: the index is 0, and both idents are five zero bytes.
    EXPECT_EQ(i.AirportIndex, 0);
    EXPECT_EQ(i.AirportIdent.raw(), std::string(5, '\0'));
    EXPECT_EQ(i.RunwayEnd.raw(), std::string(5, '\0'));

    const auto& l = h.run.IlsTable[1];
    EXPECT_EQ(l.Ident.raw(), "XLOCZ") << "a five-letter ident from X decodes fully";
    EXPECT_EQ(l.Kind.raw(), "L");
    EXPECT_EQ(l.LocHeading, 70.0f);
    // The embedded NUL ends the name at "ABCD".
    EXPECT_EQ(l.Name.str(), "ABCD");
    // IBAR has no children and is followed at once by ILAST, yet each still becomes its own row.
    EXPECT_EQ(h.run.IlsTable[2].Ident.str(), "IBAR");
    EXPECT_EQ(h.run.IlsTable[3].Ident.str(), "ILAST");
}

TEST(ReadIlsRecords, NextRecordInsideTheDeclaredSizeEndsTheChildren) {
    // Two records in one: the first declares a size that covers the second.
    Bytes first = NavaidRecord(Ils("IONE")), second = NavaidRecord(Ils("ITWO"));
    // Offset 2 of a record holds its declared size. Enlarging it to span both records must not
    // hide ITWO, which is still taken as the next record rather than as a child.
    PutU32(first, 2, uint32_t(first.size() + second.size()));
    BglSection s{bgl::kSectionVorIls, {BglSubsection{2, first + second}}};
    Harness h;
    ASSERT_EQ(h.Read(AssembleBgl({s})), BglOutcome::Read);
    ASSERT_EQ(h.run.IlsTableCount(), 2);
    EXPECT_EQ(h.run.IlsTable[1].Ident.str(), "ITWO");
}

// The same file is read first as default scenery and then at layer 40. Unlike airports, ILS rows
// are not deduplicated, so both copies stay.
TEST(ReadIlsRecords, TheSameIlsInTwoFilesIsKeptTwice) {
    Harness h;
    const Bytes file = BuildBgl(Navaids({Ils("IFRA")}));
    h.run.InDefaultScenery = true;
    h.Read(file);
    h.run.InDefaultScenery = false;
    h.run.CurrentLayer = 40;
    h.Read(file);
    EXPECT_EQ(h.run.IlsTableCount(), 2);
}

// Types 0 to 3 map to IM, MM, OM and OM; type 3 shares the outer-marker label.
TEST(ReadMarkerRecords, TypesAndAltitude) {
    BglFile f;
    f.nameList = MakeNameList({dbmtest::Names("EDDF")});
    BglAirport a;
    a.ident = "EDDF";
    f.airports = {a};
    for (uint8_t t : {0, 1, 2, 3})
        f.markers.push_back({t, {50.0 + t, 8.0 + t}, 110500});
    Harness h;
    ASSERT_EQ(h.Read(BuildBgl(f)), BglOutcome::Read);
    auto m = dbmtest::MarkerRows(h.marker);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].type, "IM");
    EXPECT_EQ(m[1].type, "MM");
    EXPECT_EQ(m[2].type, "OM");
    EXPECT_EQ(m[3].type, "OM");
    EXPECT_EQ(m[1].lat, Lat(51.0));
    EXPECT_EQ(m[1].lon, Lon(9.0));
    EXPECT_EQ(m[0].altitudeFt, 361);
}

// Markers follow the flag that the last airport read left.
TEST(ReadMarkerRecords, OnlyAfterAnAcceptedAirport) {
    // Builds the same one-marker file, with or without an EDDF airport ahead of the marker.
    auto file = [](bool withAirport) {
        BglFile f;
        f.nameList = MakeNameList({dbmtest::Names("EDDF")});
        if (withAirport) {
            BglAirport a;
            a.ident = "EDDF";
            f.airports = {a};
        }
        f.markers = {{0, {50, 8}, 0}};
        return BuildBgl(f);
    };
    Harness h;
    h.Read(file(false));
    EXPECT_EQ(h.marker.size(), 0u) << "no airport read yet in the builder's lifetime";
    h.run.CurrentLayer = 40;
    h.Read(file(true));
    // One marker adds 14 to h.marker's size, so 14 and 28 mean one and two marker rows.
    EXPECT_EQ(h.marker.size(), 14u) << "after an accepted airport";
    h.Read(file(false));
    EXPECT_EQ(h.marker.size(), 28u) << "the flag stays from the previous file";
    h.run.CurrentLayer = 10;
    h.Read(file(true));
    // EDDF was already accepted at layer 40, so this layer-10 copy is skipped. The flag drops and
    // this file's marker is discarded.
    EXPECT_EQ(h.marker.size(), 28u) << "after an airport skipped by the layer rule";
}
