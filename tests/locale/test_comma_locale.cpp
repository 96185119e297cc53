// A desktop whose language writes numbers with a decimal comma (German): the plan, its exports and
// nvx.ini hold the bytes a C-locale run writes and read back to the same values, while the
// coordinates shown on screen take the comma.
#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/coord_text.h"
#include "core/globals.h"
#include "core/settings.h"
#include "planning/plan_exports.h"
#include "planning/plan_file.h"
#include "planning/plan_reader.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/program_start.h"
#include "tests/planfile/plan_file_fixture.h"
#include "tests/support/comma_locale.h"

namespace nvx::test {
namespace {

bool g_commaLocale = false;
std::string g_commaLocaleMissing;

// What a process started without a language gets; the comma locale again afterwards.
template <class Write>
auto InTheCLocale(Write write) {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    auto written = write();
    std::setlocale(LC_ALL, "");
    QLocale::setDefault(QLocale::system());
    return written;
}

class CommaLocale : public PlanFileFixture {
  protected:
    void SetUp() override {
        if (!g_commaLocale) GTEST_SKIP() << g_commaLocaleMissing;
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        ASSERT_EQ(QLocale().decimalPoint(), ",");
        rt::SetAppPathForTesting(folder.Root());
    }
    void TearDown() override {
        rt::CloseAll();
        rt::SetAppPathForTesting("");
    }

    // Every file of the plan, its exports and the settings, as written now (name, bytes).
    std::vector<std::pair<std::string, std::string>> WriteAll() {
        ThreePointPlan();
        std::vector<std::pair<std::string, std::string>> files;
        EXPECT_TRUE(SavePlanFile());
        files.emplace_back("plan", folder.Get("trip.pln"));
        files.emplace_back("SquawkBox old", SquawkBoxOldText());
        files.emplace_back("SquawkBox", SquawkBoxText());
        files.emplace_back("IVAO", IvaoText());
        files.emplace_back("Level-D", LevelDText(true));
        files.emplace_back("PMDG 737", Pmdg737Text(true));
        files.emplace_back("PMDG 747", Pmdg747Text(true));
        TraceAltitude = 3000;
        WriteIni();
        files.emplace_back("nvx.ini", folder.Get("nvx.ini"));
        return files;
    }
};

TEST_F(CommaLocale, PlanExportsAndSettingsAreWrittenAsInTheCLocaleAndReadBack) {
    const auto inC = InTheCLocale([&] { return WriteAll(); });
    const auto inComma = WriteAll();
    ASSERT_EQ(inComma.size(), inC.size());
    for (size_t i = 0; i < inC.size(); ++i) EXPECT_EQ(inComma[i].second, inC[i].second) << inC[i].first;
    EXPECT_NE(inComma[0].second.find("WP=1,VOR,SEA,\"Seattle, 'SEA'\",47.4354,-122.3096,116.80,"), std::string::npos)
        << inComma[0].second;

    NewPlan();
    ASSERT_TRUE(LoadPlanFile());
    EXPECT_EQ(PlanLastIndex, 4);
    EXPECT_FLOAT_EQ(PlanWaypoints[1].Latitude, 47.4354f);
    EXPECT_FLOAT_EQ(PlanWaypoints[1].Longitude, -122.3096f);
    EXPECT_FLOAT_EQ(PlanWaypoints[1].Frequency, 116.8f);
    EXPECT_FLOAT_EQ(PlanWaypoints[3].Latitude, 46.9999f);

    // The settings read back, and a hand-edited fraction of thousands.
    TraceAltitude = 0;
    ReadIni();
    EXPECT_EQ(TraceAltitude, 3000);
    std::string ini = folder.Get("nvx.ini");
    const std::string line = "TRACEALT=3\r\n";
    const size_t at = ini.find(line);
    ASSERT_NE(at, std::string::npos) << ini;
    folder.Put("nvx.ini", ini.replace(at, line.size(), "TRACEALT=2.5\r\n"));
    ReadIni();
    EXPECT_EQ(TraceAltitude, 2500);
    EXPECT_TRUE(msg.shown.empty()) << msg.shown.front().text;
}

TEST_F(CommaLocale, ShownCoordinatesTakeTheCommaWhileThePlanFileFormKeepsThePoint) {
    const int16_t kept = DecimalMinutes;
    DecimalMinutes = 1;
    EXPECT_EQ(FormatLatitude(47.25f), "N47\xB0" "15,00'");
    EXPECT_EQ(FormatLongitude(-122.375f), "W122\xB0" "22,50'");
    EXPECT_EQ(FormatPlnLatitude(47.25f), "N47* 15.00', ");
    DecimalMinutes = kept;
}

} // namespace
} // namespace nvx::test

// The process takes the comma locale before gtest and Qt start, as one started on such a desktop.
int main(int argc, char** argv) {
    rt::StartProgram();
    ::testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests))
        nvx::test::g_commaLocale = testsupport::UseCommaLocale(&nvx::test::g_commaLocaleMissing);
    return RUN_ALL_TESTS();
}
