// The export files of one plan with a SID, an airway stretch, a map point, a direct leg and a STAR.
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "planning/plan_exports.h"
#include "platform/rt/paths.h"
#include "tests/planning/plan_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_folder.h"

namespace nvx::test {
namespace {

// A line ending in ':' is matched as the start of a line.
bool Has(const std::string& text, const std::string& line) {
    // Any other line must be followed by CRLF, so a line that is only the start of a longer one
    // does not match. Nothing before the match is checked.
    if (!line.empty() && line.back() == ':') return text.find(line) != std::string::npos;
    return text.find(line + "\r\n") != std::string::npos;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search restarts one character past each find, so overlapping occurrences each count.
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

// The plan has eleven rows: EDDF, the SID points ANEKI and FFM, the map point Fix 03, A to C on
// UL607, D, the NDB XYZ south and west of zero, the STAR point STR, and LOWW.
class ExportTest : public PlanFixture {
  protected:
    ExportTest() {
        AirportTable.redim(1);
        AirportTable[0].Ident = "EDDF";
        AirportTable[0].Lat = 50.0333f;
        AirportTable[0].Lon = 8.5706f;
        AirportTable[0].ElevationFt = 364;
        AirportTable[1].Ident = "LOWW";
        AirportCount = 1;
        PlanWaypoint ffm = Wpt("VOR", "FFM", 50.0534f, 8.637f, kRoleSid);
        ffm.Frequency = 114.2f;
        PlanWaypoint map = Wpt("Fix", "Fix 03", 49.5f, 9.0f);
        PlanWaypoint a = Wpt("Int", "A", 49.4f, 9.5f), b = Wpt("Int", "B", 49.3f, 10.0f), c = Wpt("Int", "C", 49.2f, 11.0f);
        a.Airway = b.Airway = c.Airway = "UL607";
        PlanWaypoint xyz = Wpt("NDB", "XYZ", -0.25f, -8.5f);
        xyz.Frequency = 400;
        SetPlan({Wpt("", "EDDF", 50.0333f, 8.5706f), Wpt("Int", "ANEKI", 50.0f, 8.6f, kRoleSid), ffm, map, a, b, c,
                 Wpt("Int", "D", 48.5f, 14.0f), xyz, Wpt("Int", "STR", 48.2f, 16.4f, kRoleStar),
                 Wpt("", "LOWW", 48.11f, 16.57f)});
        // Row 3 is the map point, Fix 03.
        PlanWaypoints[3].LegCourse = 125;
        PlanWaypoints[3].MagVar = 2;
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        DepartureID = "25R";
        SidPointCount = 2;
        StarPointCount = 1;
        CurrentAircraft.CruiseSpeed = 450;
        CruiseFlightLevel = 350;
        RouteTotalTime = 1510;
        panel.caption[static_cast<int>(PlanControl::lblSid)] = "KEDDF.ANEK1L";
        panel.caption[static_cast<int>(PlanControl::lblSTAR)] = "STAR1A";
        rt::SetAppPathForTesting(folder.Root());
    }
    ScratchFolder folder;
};

TEST_F(ExportTest, GoldenLinesPerFormat) {
    struct Case {
        const char* format;
        std::string text;
        std::vector<std::string> lines;
    };
    // Traced from the lines: the SID name is the caption after its dot, and an airway stretch is
    // written as the airway followed by its last point, C. The IVAO route puts DCT between points
    // with no airway, and map points become FIX 03 or FIX03. A value between -1 and 0 loses its
    // leading zero in the sbp and Level-D lines.
    const Case cases[] = {
        {"sbp", SquawkBoxOldText(),
         {"EDDF:LOWW:450", "V:FFM:50.053400:8.637000:0:0:0:123", "I:FIX 03:49.500000:9.000000:0:0:0:",
          "N:XYZ:-.250000:-8.500000:0:0:0:"}},
        {"sfp", SquawkBoxText(),
         {"[SBFlightPlan]", "Departure: EDDF", "FlightHours: 1", "FlightMinutes: 10", "Altitude: 35000",
          "Route: ANEK1L FFM UL607 C D XYZ STAR1A "}},
        {"fpl", IvaoText(), {"DEPICAO=EDDF", "ROUTE=ANEK1L FFM UL607 C DCT D DCT XYZ STAR1A ", "ALTICAO="}},
        {"Level-D", LevelDText(true),
         {"H,EDDF,LOWW,25R,", "W,FFM,,0,50.0534,8.637,114.2,0.000000,0,0,0", "W,C,UL607,0,49.2,11,0.000000,0.000000,0,0,0",
          "W,XYZ,,0,-.25,-8.5,0.000000,0.000000,0,0,0"}},
        {"PMDG 737", Pmdg737Text(false),
         {"8", "DIRECT", "1 N 50.0333 E 8.5706 364", "FIX03", "1 S 0.2500 W 8.5000 0"}},
        {"PMDG 747", Pmdg747Text(false), {"7", "25R", "UL607", "-", "D", "LOWW"}},
    };
    for (const Case& c : cases)
        for (const std::string& line : c.lines) EXPECT_TRUE(Has(c.text, line)) << c.format << ": " << line << "\n" << c.text;
    // Map points are dropped from Level-D and the 747 file, kept by the 737.
    EXPECT_EQ(LevelDText(true).find("Fix 03"), std::string::npos);
    EXPECT_EQ(Pmdg747Text(true).find("FIX"), std::string::npos);
    // Without procedures, five W lines remain: the nine route points less the two SID points, the
    // STAR point and the map point.
    EXPECT_EQ(Count(LevelDText(false), "\r\nW,"), 5);

    // The Level-D frequency field: a VOR frequency from 108.8 to 117.95 MHz inclusive, else zero.
    const struct {
        float mhz;
        const char* field;
    } band[] = {{117.95f, "117.95"}, {108.8f, "108.8"},    {108.75f, "0.000000"}, {108.4f, "0.000000"},
                {108.0f, "0.000000"}, {118.0f, "0.000000"}, {0.0f, "0.000000"}};
    // Row 2 is FFM, so each pass rewrites its frequency and looks for the field it gives. The
    // values 108.8 and 117.95 are kept, while 108.75 and 118.0, just outside the range, fall to
    // zero.
    for (const auto& b : band) {
        PlanWaypoints[2].Frequency = b.mhz;
        const std::string line = std::string("W,FFM,,0,50.0534,8.637,") + b.field + ",0.000000,0,0,0";
        EXPECT_TRUE(Has(LevelDText(true), line)) << line;
    }
}

TEST_F(ExportTest, RouteTextsForTracksAndBarePlans) {
    // Rows 4 and 5 on "Track A" give NATA in the route, followed by C.
    for (int i : {4, 5}) PlanWaypoints[i].Airway = "Track A";
    PlanWaypoints[6].Airway = "";
    EXPECT_EQ(RouteText(false), "ANEK1L FFM NATA C D XYZ STAR1A ");
    panel.caption[static_cast<int>(PlanControl::lblSid)] = "";
    panel.caption[static_cast<int>(PlanControl::lblSTAR)] = "";
    SidPointCount = StarPointCount = 0;
    // A plan of two airports gives the route DCT, and the old SquawkBox file is then only its
    // header line.
    SetPlan({Wpt("", "EDDF", 50, 8), Wpt("", "LOWW", 48, 16)});
    EXPECT_EQ(RouteText(true), "DCT");
    EXPECT_TRUE(Has(IvaoText(), "ROUTE=DCT"));
    EXPECT_EQ(SquawkBoxOldText(), "EDDF:LOWW:450\r\n");
}

TEST_F(ExportTest, BlockCountsMatchTheBlocksWritten) {
    // For both procedure settings, the 737 file's first line is followed by an empty line and then
    // the number of coordinate blocks written. The 747 file's second line holds the line count
    // less ten, halved, plus two.
    for (bool procedures : {false, true}) {
        const std::string t737 = Pmdg737Text(procedures);
        const int blocks = Count(t737, "\r\n1 N ") + Count(t737, "\r\n1 S ");
        EXPECT_EQ(t737.find("\r\n\r\n" + std::to_string(blocks) + "\r\n"), t737.find("\r\n")) << procedures;
        const std::string t747 = Pmdg747Text(procedures);
        const int pairs = (Count(t747, "\r\n") - 10) / 2;
        const size_t start = t747.find("\r\n") + 2;
        EXPECT_EQ(t747.substr(start, t747.find("\r\n", start) - start), std::to_string(pairs + 2)) << procedures;
    }
}

TEST_F(ExportTest, LoadedPlanStillAsksAboutItsProcedures) {
    // A plan read from a file has no applied SID or STAR, only the roles.
    SidPointCount = StarPointCount = 0;
    SimFolder = folder.Root();
    ExportFileNames[4] = "trip.rte";
    // Answering No to the procedures question still writes the file, but without the SID point
    // ANEKI.
    msg.Script({gui::vbNo});
    ExportPmdg737();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(ShownBox(msg).text, "Saving Flightplan include SID's and Star's?");
    const std::string t = folder.Get("PMDG/FLIGHTPLANS/trip.rte");
    EXPECT_TRUE(Has(t, "8")) << t;
    EXPECT_EQ(t.find("ANEKI"), std::string::npos);
}

TEST_F(ExportTest, FoldersAndFailedWrites) {
    // A setting naming nothing falls back below the program folder, as a host path, and the
    // missing levels are made; a plan folder already there is found whatever its letter case.
    const struct {
        const char* name;
        const char* planFolder; // made first; nullptr: the program folder has none
        const char* landsIn;
    } rows[] = {
        {"no plan folder", nullptr, "DAdadu/SquawkBox"},
        {"the installed plan folder", "dadadu", "dadadu/SquawkBox"},
    };
    // Each row gets a fresh program folder while SquawkBoxFolder names a missing path. The export
    // returns an empty string, shows nothing and writes under the program folder, and the setting
    // is rewritten to that folder.
    for (const auto& r : rows) {
        ScratchFolder program;
        rt::SetAppPathForTesting(program.Root());
        if (r.planFolder) program.MakeFolder(r.planFolder);
        SquawkBoxFolder = folder.Path("gone/away");
        ExportFileNames[0] = "trip.sbp";
        msg.shown.clear();
        EXPECT_EQ(ExportSquawkBoxOld(), "") << r.name;
        EXPECT_TRUE(msg.shown.empty()) << r.name;
        EXPECT_EQ(program.Get(std::string(r.landsIn) + "/trip.sbp").substr(0, 13), "EDDF:LOWW:450") << r.name;
        EXPECT_EQ(SquawkBoxFolder, program.Path(r.landsIn)) << r.name << ": kept for nvx.ini, one separator style";
    }
    rt::SetAppPathForTesting(folder.Root());

    // A target that cannot be replaced keeps what was there and says so.
    IvaoFolder = folder.Root();
    ExportFileNames[2] = "busy.fpl";
    folder.Put("busy.fpl/keep", "old");
    // The error text is returned rather than shown, and the directory under the target name keeps
    // its file.
    EXPECT_EQ(ExportIvao(), "Error in writing IVAO plan!\r" + folder.Path("busy.fpl") + ": Is a directory");
    EXPECT_TRUE(msg.shown.empty()) << "the plan file window shows the failures of a save together";
    EXPECT_EQ(folder.Get("busy.fpl/keep"), "old");
}

} // namespace
} // namespace nvx::test
