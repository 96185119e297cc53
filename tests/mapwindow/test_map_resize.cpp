// Maximising, restoring and resizing the map window at the widest zooms and in the reduced
// window: the program runs on, each message the resize gives is shown once, after the resize, and
// the picture is drawn anew at the window's size with the scale and range panel of its level.
#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/state/map_view.h"
#include "map_fixture.h"
#include "platform/rt/numbers.h"
#include "tests/support/message_boxes.h"
#include "tests/support/user_input.h"

namespace {

// A box as the user meets it: modal, so its own event loop runs (here until the windows have come
// to rest) before the scripted answer is given. Notes the boxes shown while the map's resize
// handling was under way.
class ModalBoxes : public gui::FakeMessageBoxes {
  public:
    int Show(std::string_view text, int style, std::string_view title) override {
        if (resizeDepth > 0) shownInsideResize.emplace_back(text);
        const int answer = FakeMessageBoxes::Show(text, style, title);
        testsupport::Settle();
        return answer;
    }
    int resizeDepth = 0;
    int resizes = 0;
    std::vector<std::string> shownInsideResize;
};

class ResizeTest : public MapWindowTest {
  protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        // The map's own resize handling, counted while it runs.
        map->Map->Resized = [this, handle = map->Map->Resized] {
            ++modal.resizeDepth;
            ++modal.resizes;
            handle();
            --modal.resizeDepth;
        };
    }

    ModalBoxes modal;
    gui::ServiceOverride<gui::MessageBoxService> modalOverride{&gui::SetMessageBoxes, &modal};

    // A colour the map's repaint never uses; a picture still holding it was not drawn again.
    static constexpr QRgb kStale = 0xFF123456;

    void MarkPictureStale() {
        gui::Surface& picture = map->Map->Surface();
        picture.Line(0, 0, picture.ScaleWidth(), picture.ScaleHeight(), gui::Color(0x563412),
                     gui::LineShape::kFilledBox);
    }

    // What the user sees of the map: the whole map area drawn anew when the map was resized, at
    // the scale of the level for this window's height, with that level's range in the panel.
    void ExpectPictureOfTheLevel(int level, bool resized) {
        const QImage seen = map->Map->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(map->Map->Surface().Image()->size(), map->Map->size()) << "picture and map area";
        int stale = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                stale += seen.pixel(x, y) == kStale;
        if (resized) {
            EXPECT_EQ(stale, 0) << "pixels of the picture before the resize";
        }
        EXPECT_EQ(ZoomLevel, level);
        EXPECT_FLOAT_EQ(map->MapWidthFactor, map->WindowHeight() / 8535.0f);
        const nvx::ZoomEntry& entry = nvx::ZoomEntryAt(level);
        EXPECT_EQ(nvx::MapScale, rt::CLng(double(map->MapWidthFactor) * entry.Scale));
        EXPECT_EQ(map->MapStatus[1]->text().toStdString(), rt::Format(entry.RangeNM, "####") + "NM");
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& b : modal.shown) {
            EXPECT_EQ(b.style, gui::vbExclamation) << b.text;
            EXPECT_EQ(b.title, "Norvane") << b.text;
            texts.push_back(b.text);
        }
        return texts;
    }
};

struct ResizeRow {
    const char* name;
    float centreLat;
    int level;   // 19 by the 2000NM menu, 20 by Page Up after it
    bool pageUp; // false: level 20 as a rubber-band zoom leaves it (Page Up is refused there)
    bool reduced;
    std::vector<std::string> messages; // each once, in this order
};

TEST_F(ResizeTest, MaximiseRestoreAndResizeAtTheWidestZooms) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize small(screen.width() * 4 / 5, screen.height() * 4 / 5);
    const ResizeRow rows[] = {
        {"2000 NM", 55, 19, false, false, {}},
        {"4000 NM reached by Page Up", 55, 20, true, false, {"Minimum zoom!"}},
        {"2000 NM near the pole", 85, 19, false, false, {}},
        {"4000 NM near the pole", 85, 20, false, false, {"Minimum zoom!"}},
        {"2000 NM south of the equator", -50, 19, false, false, {}},
        {"4000 NM south of the equator", -50, 20, false, false, {"Minimum zoom!"}},
        {"reduced window at 2000 NM", 55, 19, false, true, {"You cannot maximize the reduced window!"}},
    };
    for (const ResizeRow& r : rows) {
        SCOPED_TRACE(r.name);
        map->showNormal();
        map->resize(small);
        ASSERT_TRUE(testsupport::Settle());
        if (r.reduced) QTest::mouseClick(map->btnReducedWindow, Qt::LeftButton);
        nvx::MapCenterLat = r.centreLat;
        map->Menu2000NM->trigger();
        if (r.level == 20 && r.pageUp) {
            testsupport::PressKey(map->Map, Qt::Key_PageUp);
        } else if (r.level == 20) {
            ZoomLevel = 20;
            map->ApplyZoomScale(/*withFactor=*/true);
            nvx::RedrawMap();
        }
        ASSERT_TRUE(testsupport::Settle());
        ASSERT_EQ(ZoomLevel, r.level);
        ASSERT_TRUE(r.level == 19 || nvx::ViewNorth > 80 || nvx::ViewNorth < 0) << "the polar limit applies";
        modal.shown.clear();

        const std::pair<const char*, std::function<void()>> steps[] = {
            {"maximised", [&] { map->showMaximized(); }},
            {"normal again", [&] { map->showNormal(); }},
            {"resized to the screen", [&] { map->resize(screen); }},
            {"resized back", [&] { map->resize(small); }},
        };
        for (const auto& [step, act] : steps) {
            SCOPED_TRACE(step);
            MarkPictureStale();
            const int resizes = modal.resizes;
            act();
            ASSERT_TRUE(testsupport::Settle());
            ExpectPictureOfTheLevel(19, /*resized=*/modal.resizes != resizes);
            if (r.reduced) {
                EXPECT_FALSE(map->isMaximized()) << "the reduced window stays normal";
            }
        }
        EXPECT_TRUE(map->isVisible());
        EXPECT_EQ(Texts(), r.messages);
        for (const std::string& text : modal.shownInsideResize)
            ADD_FAILURE() << "\"" << text << "\" ran its event loop inside the resize";
        modal.shownInsideResize.clear();
        if (!r.reduced) continue;

        // Out of the reduced window the refusal is over: a maximise holds, also when its resize
        // queues a message of its own (at 4000 NM "Minimum zoom!") and the queue is shown after it.
        QTest::mouseClick(map->btnReducedWindow, Qt::LeftButton);
        ZoomLevel = 20;
        map->ApplyZoomScale(/*withFactor=*/true);
        nvx::RedrawMap();
        ASSERT_TRUE(testsupport::Settle());
        ASSERT_FALSE(map->btnReducedWindow->Value());
        modal.shown.clear();
        MarkPictureStale();
        map->showMaximized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return map->isMaximized(); })) << "maximised";
        ASSERT_TRUE(testsupport::Settle());
        EXPECT_TRUE(map->isMaximized()) << "and stays so once the resize's messages were shown";
        EXPECT_EQ(Texts(), std::vector<std::string>{"Minimum zoom!"});
        ExpectPictureOfTheLevel(19, /*resized=*/true);
    }
}

} // namespace
