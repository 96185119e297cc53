// A flight recorded with the stand-in simulator is never dropped without the user's word: the map
// window of the program over the tiny sample world, connected through its GPS menu, the stand-in's
// aircraft flying and the live ticks sampling it; then the flight plan's New, an Open through the
// Save/Load window, a lost link with Show Track ticked and unticked, Flight Analysis, and the
// program's end by Exit and by the window's close box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/nvx/program_hooks.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/ui_utils.h"
#include "mapwindow/nvxmap.h"
#include "planning/save_route.h"
#include "platform/gui/controls.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/dates.h"
#include "platform/rt/paths.h"
#include "simlink/live_link.h"
#include "simlink/recording_dialogs.h"
#include "simlink/replay.h"
#include "tests/simlink/live_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/rcd_writer.h"
#include "tests/support/sample_world_plan.h"
#include "tests/support/settle.h"
#include "tools/simpeer/flight.h"

namespace {

using nvx::RecordingCount;
using nvx::RecordingSamples;
using nvx::RecordingTimes;

class RecordingKept : public ::testing::Test, protected testsupport::FakeGuiServices {
  protected:
    void SetUp() override {
        if (!testsupport::ToolBuilt("nvx-sampleworld") || !testsupport::ToolBuilt("nvx-import"))
            GTEST_SKIP() << "the sample world tools are not built";
        std::error_code ec;
        cwd_ = std::filesystem::current_path(ec);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::LoadSampleWorld("tiny", dir.path()));
        program = dir.path().toStdString() + "/program";
        InstallProgramHooks();
        DirectMapStart = 0;
        nvx::SimConnected = nvx::SimLinkOpen = nvx::ReplayMode = false;
        simlink::EraseRecording();
        simlink::TraceTickCount = 0;
        nvx::CurrentAircraft.CruiseSpeed = 300; // a sample every sixth tick
        system.now = rt::ToOleDate({2024, 5, 6, 14, 37, 6});
        OpenMap();
        ASSERT_TRUE(testsupport::FileSampleWorldPlan(plan));
        // The other plan, to be opened in flight.
        TypeAndPress(map->MenuSaveFPAs, "other");
        ASSERT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;

        peer = std::make_unique<simlink::PeerHarness>();
        simpeer::Scenario s;
        std::string error;
        // From the departure eastwards, landing two degrees on.
        // The scenario's numbers take a point whatever the locale.
        const auto number = [](double v) { return QString::number(v, 'f', 6).toStdString(); };
        const std::string lat = number(nvx::DepartureLat);
        const std::string start = "start " + lat + " " + number(nvx::DepartureLon) + " 400 90 0\n";
        const std::string land = "land " + lat + " " + number(nvx::DepartureLon + 2) + " 400\n";
        ASSERT_TRUE(
            simpeer::ParseScenario(start + land + "rotate 60\ncruise 6000 300\nclimb 3000\n", s, error))
            << error;
        flight = std::make_unique<simpeer::Flight>(peer->peer, s);
    }
    void TearDown() override {
        flight.reset();
        peer.reset();
        nvx::UnloadSaveRoute();
        try {
            if (MapIfLoaded()) UnloadNvxMap();
        } catch (const gui::ProgramEnded&) {
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        nvx::SimConnected = nvx::SimLinkOpen = nvx::ReplayMode = false;
        simlink::EraseRecording();
        rt::CloseAll();
        rt::SetAppPathForTesting("");
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
    }

    void OpenMap() {
        map = &MapWindow();
        map->resize(1000, 700);
        map->show();
        ASSERT_TRUE(testsupport::Settle());
    }
    // GPS > Connect to FS. The live ticks are then run here, one by one, as the timer runs them.
    void Connect() {
        map->MenuLocal->trigger();
        ASSERT_TRUE(nvx::SimConnected) << (boxes.shown.empty() ? "" : ShownBox(boxes, -1).text);
        map->tmGPS->SetEnabled(false);
    }
    void Tick() {
        flight->Advance(5);
        map->tmGPS->OnTimer();
    }
    // Flies until the recording holds `samples` samples (a bounded number of ticks).
    void FlyUntil(int samples) {
        for (int tick = 0; tick < 600 && RecordingCount < samples; ++tick)
            Tick();
        ASSERT_GE(RecordingCount, samples) << "the aircraft at " << flight->Lat() << " " << flight->Lon();
    }
    std::vector<nvx::RecordingSample> Samples() const {
        std::vector<nvx::RecordingSample> out;
        for (int i = 0; i < RecordingCount; ++i)
            out.push_back(RecordingSamples[i]);
        return out;
    }
    std::vector<testsupport::RcdSample> Taken() const {
        std::vector<testsupport::RcdSample> out;
        for (int i = 0; i < RecordingCount; ++i) {
            const nvx::RecordingSample& s = RecordingSamples[i];
            out.push_back({s.Lat, s.Lon, s.Altitude, s.HeightAgl, s.Heading, s.Pitch, s.Bank, s.Tas,
                           RecordingTimes[i]});
        }
        return out;
    }
    void TypeAndPress(QAction* item, const char* name) {
        item->trigger();
        nvx::SaveRoute* w = nvx::SaveRouteIfLoaded();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QTest::keyClicks(w->txtFplan, name);
        QTest::mouseClick(w->RouteOKButton, Qt::LeftButton);
        ASSERT_EQ(nvx::SaveRouteIfLoaded(), nullptr) << "the window closes";
    }
    // Whether the map picture shows a trace dot, in the own aircraft's colour, at the sample.
    bool TraceDotAt(const nvx::RecordingSample& s) const {
        const gui::Surface& pic = map->Map->Surface();
        const QImage img = pic.Image()->convertToFormat(QImage::Format_RGB32);
        const int x = static_cast<int>(nvx::ScaleXToPixels(nvx::LonToMapX(s.Lon, s.Lat), pic));
        const int y = static_cast<int>(nvx::ScaleYToPixels(nvx::LatToMapY(s.Lat), pic));
        const QRgb own =
            qRgb(ColorOwnAircraft & 0xFF, (ColorOwnAircraft >> 8) & 0xFF, (ColorOwnAircraft >> 16) & 0xFF);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (img.valid(x + dx, y + dy) && img.pixel(x + dx, y + dy) == own) return true;
        return false;
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(program + "/" + relative);
    }
    std::string Read(const std::string& relative) const {
        QFile f(QString::fromStdString(program + "/" + relative));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    }

    QTemporaryDir dir;
    std::string program;
    NvxMap* map = nullptr;
    testsupport::SampleWorldPlan plan;
    std::unique_ptr<simlink::PeerHarness> peer;
    std::unique_ptr<simpeer::Flight> flight;

  private:
    std::filesystem::path cwd_;
};

// Flight Plan > New and Flight Plan > Open in the Save/Load window during the flight keep every
// sample, ask nothing, keep the trace on the map, and the recording goes on.
TEST_F(RecordingKept, ThePlansNewAndOpenKeepTheFlightsRecording) {
    map->MenuTraceActive->trigger();
    ASSERT_TRUE(map->MenuTraceActive->isChecked());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(FlyUntil(4));
    const std::vector<nvx::RecordingSample> flown = Samples();

    // The view on an early sample, away from the aircraft: its dot is on the map.
    int tenNm = 0;
    while (nvx::ZoomTable[tenNm].RangeNM != 10)
        ++tenNm;
    nvx::MapCenterLat = flown[1].Lat;
    nvx::MapCenterLon = flown[1].Lon;
    map->SetZoom(tenNm, /*manual=*/true);
    ASSERT_TRUE(TraceDotAt(flown[1])) << "the trace is drawn";

    boxes.shown.clear();
    map->MenuNewFP->trigger();
    EXPECT_FALSE(nvx::FlightPlanFiled);
    EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    EXPECT_EQ(Samples(), flown) << "New keeps the flight's samples";
    EXPECT_TRUE(TraceDotAt(flown[1])) << "and its trace";
    EXPECT_TRUE(map->MenuTraceReset->isEnabled());

    ASSERT_NO_FATAL_FAILURE(FlyUntil(static_cast<int>(flown.size()) + 1));
    const std::vector<nvx::RecordingSample> beforeOpen = Samples();
    EXPECT_TRUE(std::equal(flown.begin(), flown.end(), beforeOpen.begin())) << "the recording goes on";

    TypeAndPress(map->MenuOpenFP, "other");
    EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    EXPECT_TRUE(nvx::FlightPlanFiled) << "the plan was opened";
    EXPECT_EQ(nvx::PlanLastIndex, 2);
    EXPECT_EQ(Samples(), beforeOpen) << "Open keeps the flight's samples";
    ASSERT_NO_FATAL_FAILURE(FlyUntil(static_cast<int>(beforeOpen.size()) + 1));
    EXPECT_TRUE(std::equal(beforeOpen.begin(), beforeOpen.end(), Samples().begin()));
}

// The simulator lost: the message, and Show Track as the user had it, ticked or not; once GPS >
// Connect to FS links again, the same recording goes on.
TEST_F(RecordingKept, ALostLinkKeepsShowTrackAndTheRecordingGoesOn) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "Show Track ticked" : "Show Track unticked");
        if (map->MenuTraceActive->isChecked() != shown) map->MenuTraceActive->trigger();
        ASSERT_EQ(map->MenuTraceActive->isChecked(), shown);
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(FlyUntil(RecordingCount + 2));
        const std::vector<nvx::RecordingSample> before = Samples();

        ASSERT_TRUE(peer->CloseListener());
        boxes.shown.clear();
        map->tmGPS->OnTimer();
        ASSERT_FALSE(nvx::SimConnected);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(ShownBox(boxes).text, "Connection to Flight Simulator terminated!");
        EXPECT_EQ(map->MenuTraceActive->isChecked(), shown) << "Show Track stays as it was";
        EXPECT_EQ(map->MenuReplay->isEnabled(), !shown);
        EXPECT_EQ(Samples(), before);

        ASSERT_TRUE(peer->Reopen());
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(FlyUntil(static_cast<int>(before.size()) + 1));
        EXPECT_TRUE(std::equal(before.begin(), before.end(), Samples().begin()))
            << "the same recording goes on";
        EXPECT_EQ(map->MenuTraceActive->isChecked(), shown);
        map->MenuLocal->trigger(); // disconnect
        ASSERT_FALSE(nvx::SimConnected);
    }
}

// Blackbox > Flight Analysis with Show Track unticked, as nvx starts, while the live link takes
// its samples: a flight not saved is asked about first. Cancel leaves everything as it was (no
// replay, the link, the menus, the samples, and the recording goes on); Yes saves it in the user
// folder under a name of its own, says which, and the replay starts with it listed; No drops it
// and the replay starts. With nothing recorded nothing is asked. A replay of the saved flight is
// left again without a question.
TEST_F(RecordingKept, FlightAnalysisAsksBeforeTheRecordingIsDropped) {
    const std::string kQuestion = "Do you want to save the recording data?";
    const std::string kName = "flight-20240506-143706.rcd";
    const struct {
        const char* name;
        bool recorded;
        int answer; // 0: nothing asked
    } rows[] = {
        {"Cancel", true, gui::vbCancel},
        {"Yes", true, gui::vbYes},
        {"No", true, gui::vbNo},
        {"nothing recorded", false, 0},
    };
    ASSERT_FALSE(map->MenuTraceActive->isChecked());
    std::string saved;
    size_t savedCount = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (!nvx::SimConnected) ASSERT_NO_FATAL_FAILURE(Connect());
        simlink::EraseRecording();
        if (r.recorded) ASSERT_NO_FATAL_FAILURE(FlyUntil(3));
        const std::vector<testsupport::RcdSample> taken = Taken();
        const std::vector<nvx::RecordingSample> flown = Samples();
        ASSERT_TRUE(map->MenuReplay->isEnabled());

        boxes.shown.clear();
        if (r.answer) boxes.Script({r.answer});
        map->MenuReplay->trigger();
        if (r.answer) {
            ASSERT_GE(boxes.shown.size(), 1u);
            EXPECT_EQ(ShownBox(boxes, 0).text, kQuestion);
            EXPECT_EQ(ShownBox(boxes, 0).style, gui::vbYesNoCancel);
        }
        EXPECT_EQ(boxes.shown.size(), (r.answer ? 1u : 0u) + (r.answer == gui::vbYes ? 1u : 0u))
            << ShownBox(boxes, -1).text;

        if (r.answer == gui::vbCancel) {
            EXPECT_EQ(simlink::LoadRecordingDialog(), nullptr) << "no replay";
            EXPECT_FALSE(map->MenuReplay->isChecked());
            EXPECT_TRUE(map->MenuReplay->isEnabled());
            EXPECT_FALSE(nvx::ReplayMode);
            EXPECT_TRUE(nvx::SimConnected) << "the link stays";
            EXPECT_TRUE(map->MenuLocal->isChecked());
            EXPECT_FALSE(map->MenuTraceActive->isChecked());
            EXPECT_TRUE(map->MenuTraceActive->isEnabled());
            EXPECT_FALSE(Exists("user/" + kName));
            EXPECT_EQ(Samples(), flown);
            ASSERT_NO_FATAL_FAILURE(FlyUntil(static_cast<int>(flown.size()) + 1));
            EXPECT_TRUE(std::equal(flown.begin(), flown.end(), Samples().begin())) << "the recording goes on";
            continue;
        }
        if (r.answer == gui::vbYes) {
            EXPECT_EQ(ShownBox(boxes, -1).text,
                      "The recording has been saved as " + kName +
                          " in the user folder; Blackbox > Flight Analysis lists it.");
            saved = testsupport::WriteRcd("Flight of UTC " + taken.front().time + " - " + taken.back().time,
                                          taken);
            EXPECT_EQ(Read("user/" + kName), saved);
            savedCount = taken.size();
        }
        if (r.answer == gui::vbNo)
            EXPECT_EQ(Read("user/" + kName), saved) << "the file of the Yes, as it was";
        // The replay has started.
        EXPECT_TRUE(map->MenuReplay->isChecked());
        EXPECT_TRUE(nvx::ReplayMode);
        EXPECT_FALSE(nvx::SimConnected);
        EXPECT_EQ(RecordingCount, 0);
        simlink::frmLoadRec* d = simlink::LoadRecordingDialog();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        ASSERT_EQ(d->flstFiles->ListCount(), 1);
        EXPECT_EQ(d->flstFiles->List(0), kName);

        // The saved flight replayed, then Flight Analysis again leaves the replay without a word.
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        ASSERT_EQ(simlink::LoadRecordingDialog(), nullptr) << ShownBox(boxes, -1).text;
        ASSERT_TRUE(testsupport::Settle());
        ASSERT_EQ(static_cast<size_t>(RecordingCount), savedCount) << "the flight saved by the Yes";
        boxes.shown.clear();
        map->MenuReplay->trigger();
        EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
        EXPECT_FALSE(map->MenuReplay->isChecked());
        EXPECT_FALSE(nvx::ReplayMode);
        EXPECT_EQ(RecordingCount, 0);
        EXPECT_EQ(Read("user/" + kName), saved);
    }
}

// Exit and the close box ask before a flight recorded and not saved is lost: Cancel keeps nvx
// running with the recording, No ends without a file, Yes saves it in the user folder under a name
// of its own and says which. Nothing recorded: nothing more is asked.
TEST_F(RecordingKept, ExitAndTheCloseBoxAskBeforeTheRecordingIsLost) {
    const std::string kQuestion = "Do you want to save the recording data?";
    const std::string kFile = "user/flight-20240506-143706.rcd";
    const struct {
        const char* name;
        bool byExit;
        bool recorded;
        std::vector<int> answers;
        bool ends;
        bool saved;
    } rows[] = {
        {"Exit, Cancel", true, true, {gui::vbYes, gui::vbCancel}, false, false},
        {"close box, Cancel", false, true, {gui::vbCancel}, false, false},
        {"Exit, No", true, true, {gui::vbYes, gui::vbNo}, true, false},
        {"close box, Yes", false, true, {gui::vbYes}, true, true},
        {"Exit, nothing recorded", true, false, {gui::vbYes}, true, false},
        {"close box, nothing recorded", false, false, {}, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (!MapIfLoaded()) OpenMap();
        if (!nvx::SimConnected) ASSERT_NO_FATAL_FAILURE(Connect());
        simlink::EraseRecording();
        if (r.recorded) ASSERT_NO_FATAL_FAILURE(FlyUntil(3));
        const std::vector<testsupport::RcdSample> taken = Taken();
        const size_t exitQuestion = r.byExit ? 1 : 0;

        boxes.shown.clear();
        for (const int answer : r.answers)
            boxes.Script({answer});
        bool ended = false;
        try {
            if (r.byExit)
                map->MenuExit->trigger();
            else
                map->close();
        } catch (const gui::ProgramEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, r.ends);
        EXPECT_EQ(MapIfLoaded() != nullptr, !r.ends);
        if (r.recorded) {
            ASSERT_GE(boxes.shown.size(), exitQuestion + 1);
            EXPECT_EQ(ShownBox(boxes, static_cast<int>(exitQuestion)).text, kQuestion);
            EXPECT_EQ(ShownBox(boxes, static_cast<int>(exitQuestion)).style, gui::vbYesNoCancel);
        }
        const size_t expected = exitQuestion + (r.recorded ? 1 : 0) + (r.saved ? 1 : 0);
        EXPECT_EQ(boxes.shown.size(), expected) << ShownBox(boxes, -1).text;
        if (r.saved) {
            EXPECT_EQ(ShownBox(boxes, -1).text,
                      "The recording has been saved as flight-20240506-143706.rcd in the "
                      "user folder; Blackbox > Flight Analysis lists it.");
            EXPECT_EQ(Read(kFile),
                      testsupport::WriteRcd("Flight of UTC " + taken.front().time + " - " + taken.back().time,
                                            taken));
            std::filesystem::remove(program + "/" + kFile);
        } else {
            EXPECT_FALSE(Exists(kFile));
        }
        if (!r.ends)
            EXPECT_EQ(static_cast<size_t>(RecordingCount), taken.size())
                << "nvx goes on, and so does the recording";
        if (r.ends) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            nvx::SimConnected = nvx::SimLinkOpen = false;
        }
    }
}

} // namespace
