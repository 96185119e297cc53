/*
 * Drives the toolkit's control wrappers, the key-code helpers, the text-colour rule and caption
 * widening through their public calls, and checks each result against fixed expectations. Most
 * tests work on a lone control that is never shown. The focus, timer and caption tests run the
 * event loop, and the focus and caption tests show a real window and feed it input, so they need
 * an application whose platform can activate windows. Handlers are plain members such as Click,
 * and the tests count their calls to tell changes that raise an event from those that raise none.
 */
#include "platform/gui/controls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/gui/keys.h"
#include "platform/rt/error.h"
#include "tests/support/text_fit.h"

namespace {

using namespace gui;

// Value runs 0, 1 and 2. The four clicks counted at the end are SetValue(1), SetValue(2) and the
// two user clicks, which go from 2 to 1 and then from 1 to 0. The repeated SetValue(1) adds none.
TEST(CheckBox, ValuesZeroOneTwoAndClickOnChange) {
    CheckBox box;
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    EXPECT_EQ(box.Value(), 0);
    box.SetValue(1);
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(clicks, 1) << "setting the value raises Click";
    box.SetValue(1);
    EXPECT_EQ(clicks, 1) << "the same value raises nothing";
    box.SetValue(2);
    EXPECT_EQ(box.Value(), 2);
    box.click(); // the user
    EXPECT_EQ(box.Value(), 1) << "a user click on a greyed box ticks it";
    box.click();
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(clicks, 4);
    EXPECT_THROW(box.SetValue(3), rt::Error);
}

TEST(ListBox, SortedCaseInsensitiveWithItemData) {
    ListBox list;
    list.SetSorted(true);
    for (const char* t : {"b", "A", "c", "a"}) {
        list.AddItem(t);
        // With sorting on, NewIndex is where each item landed: b at 0, A at 0 before b, c at 2,
        // and a at 1 between A and b. So the data stored for a is 1*10+'a', which is read back at
        // index 1 below.
        list.SetItemData(list.NewIndex(), list.NewIndex() * 10 + t[0]);
    }
    ASSERT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.List(0), "A");
    EXPECT_EQ(list.List(1), "a") << "equal ignoring case: after the earlier one";
    EXPECT_EQ(list.List(2), "b");
    EXPECT_EQ(list.List(3), "c");
    EXPECT_EQ(list.NewIndex(), 1);
    EXPECT_EQ(list.ItemData(1), 10 + 'a');
    EXPECT_EQ(list.ListIndex(), -1) << "adding selects nothing";
    // ItemData takes indices 0 to ListCount()-1, so 4 is one past the end and throws.
    EXPECT_THROW(list.ItemData(4), rt::Error);
}

TEST(ListBox, ListIndexAssignmentRaisesClickLikeAUserPick) {
    ListBox list;
    int clicks = 0;
    std::string seen;
    list.Click = [&] {
        ++clicks;
        seen = list.Text();
    };
    list.AddItem("EDDF");
    list.AddItem("EDDM");
    EXPECT_EQ(clicks, 0);
    list.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, "EDDM") << "the handler sees the new selection";
    list.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    list.Clear();
    EXPECT_EQ(clicks, 1) << "clearing raises nothing";
    EXPECT_EQ(list.ListIndex(), -1);
    // Once the list is cleared, index 0 no longer exists, so setting it throws instead of
    // selecting.
    EXPECT_THROW(list.SetListIndex(0), rt::Error);
}

// The original's list: the focus alone picks nothing, and each click on an item is a pick.
TEST(ListBox, FocusPicksNothingAndEveryClickPicks) {
    QWidget window;
    auto* list = new ListBox(&window);
    list->setGeometry(0, 0, 200, 100);
    int clicks = 0;
    list->Click = [&] { ++clicks; };
    list->AddItem("EDDF");
    list->AddItem("EDDM");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    // Both clicks land on the centre of the first item's rectangle, in the coordinates of the
    // viewport, which is the widget the mouse events must be sent to.
    const QPoint first = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(clicks, 2) << "the second click on the same item is a pick too";
}

TEST(ComboBox, ListIndexDataAndSortedOrder) {
    ComboBox combo;
    int clicks = 0;
    combo.Click = [&] { ++clicks; };
    // Sorting is on before the adds, so Alpha lands before zulu, and NewIndex is 0 when its data
    // is set.
    combo.SetSorted(true);
    combo.AddItem("zulu");
    combo.AddItem("Alpha");
    combo.SetItemData(combo.NewIndex(), 42);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.List(0), "Alpha");
    EXPECT_EQ(combo.ItemData(0), 42);
    combo.SetListIndex(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.Text(), "Alpha");
}

TEST(ToggleButton, ProgrammaticSetRaisesClickOnce) {
    ToggleButton button;
    int clicks = 0;
    button.Click = [&] { ++clicks; };
    button.SetValue(true);
    EXPECT_TRUE(button.Value());
    EXPECT_EQ(clicks, 1);
    button.SetValue(true);
    EXPECT_EQ(clicks, 1);
    button.click(); // the user
    EXPECT_FALSE(button.Value());
    EXPECT_EQ(clicks, 2);
}

TEST(Grid, CellTextAndColours) {
    Grid grid;
    // Rows and columns count from 0, so with 3 rows, row 3 is out of range and throws. Cells start
    // empty, with a white background.
    grid.SetRows(3);
    grid.SetCols(4);
    grid.SetTextMatrix(2, 3, "EDDM");
    EXPECT_EQ(grid.TextMatrix(2, 3), "EDDM");
    EXPECT_EQ(grid.TextMatrix(0, 0), "");
    EXPECT_EQ(grid.CellBackColor(1, 1), kWhite);
    grid.SetCellColors(1, 1, 0x0000FF, 0xFFFFFF);
    EXPECT_EQ(grid.CellBackColor(1, 1), 0x0000FF);
    EXPECT_EQ(grid.CellForeColor(1, 1), 0xFFFFFF);
    EXPECT_THROW(grid.SetTextMatrix(3, 0, "x"), rt::Error);
}

TEST(Keys, VirtualKeyCodesOfTheOriginal) {
    struct Row {
        const char* name;
        int key;
        bool keypad;
        int code;
    };
    const Row rows[] = {
        {"Page Up", Qt::Key_PageUp, false, 33},
        {"Page Down", Qt::Key_PageDown, false, 34},
        {"keypad plus", Qt::Key_Plus, true, 107},
        {"keypad minus", Qt::Key_Minus, true, 109},
        {"main equals", Qt::Key_Equal, false, 187},
        {"main minus", Qt::Key_Minus, false, 189},
        {"main plus (shifted =)", Qt::Key_Plus, false, 187},
        {"Enter", Qt::Key_Return, false, 13},
        {"keypad Enter", Qt::Key_Enter, true, 13},
        {"Space", Qt::Key_Space, false, 32},
        {"Delete", Qt::Key_Delete, false, 46},
        {"Up", Qt::Key_Up, false, 38},
        {"Down", Qt::Key_Down, false, 40},
        {"I", Qt::Key_I, false, 73},
        {"Esc", Qt::Key_Escape, false, 27},
        {"keypad 5", Qt::Key_5, true, 101},
        {"F1", Qt::Key_F1, false, 112},
    };
    // Each row pairs a Qt key and its keypad flag with the expected code. The flag alone tells
    // apart keys that Qt names alike, such as minus, which is 109 on the keypad and 189 on the
    // main keys.
    for (const Row& r : rows)
        EXPECT_EQ(VirtualKeyCode(r.key, r.keypad), r.code) << r.name;

    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    // Control with C yields 3, the ASCII control character for that key.
    EXPECT_EQ(KeyAscii(ctrlC), 3);
    // Tab and Delete bring characters on some systems, but never a KeyPress.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(KeyAscii(tab), 0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    EXPECT_EQ(KeyAscii(del), 0);
    QKeyEvent padMinus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, "-");
    EXPECT_EQ(VirtualKeyCode(padMinus), 109);
    // Control alone gives 2 in the PictureBox test below, and Shift with Alt gives 5.
    EXPECT_EQ(ShiftMask(int(Qt::ShiftModifier | Qt::AltModifier)), 5);
}

TEST(Timer, CallsItsHandlerWhileEnabled) {
    Timer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    // A 5 ms interval makes the timer tick without any call to SetEnabled(true). The loop waits
    // for two ticks but gives up after 5 s, so a stalled timer fails the test instead of hanging
    // it.
    t.SetInterval(5);
    QElapsedTimer clock;
    clock.start();
    while (ticks < 2 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 2);
    t.SetEnabled(false);
    const int stopped = ticks;
    // Events are processed for 30 ms after disabling, and no further tick may arrive in that time.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_EQ(ticks, stopped);
}

TEST(PictureBox, MouseInUserUnits) {
    PictureBox box;
    box.resize(200, 100);
    // The 200 by 100 pixel box is scaled to 1000 by 500 user units, five units per pixel. A press
    // at pixel (50, 20) therefore reads as (250, 100).
    box.Surface().SetScaleWidth(1000);
    box.Surface().SetScaleHeight(500);
    int button = 0, shift = 0;
    float x = 0, y = 0;
    box.MouseDown = [&](int b, int s, float px, float py) {
        button = b;
        shift = s;
        x = px;
        y = py;
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 20), QPointF(50, 20), Qt::RightButton,
                      Qt::RightButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&box, &press);
    // The right button is reported as 2, and Control as the shift state 2.
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 2);
    EXPECT_FLOAT_EQ(x, 250);
    EXPECT_FLOAT_EQ(y, 100);
}

// A control widened to CaptionWidth shows its whole caption as the toolkit lays it out: the
// style's frame and indicator included, the access key's ampersand not.
TEST(Captions, WidenedControlsShowTheirWholeCaption) {
    QWidget window;
    window.setObjectName("window");
    auto* button = new QPushButton("&Restore original colors", &window);
    auto* fallback = new QPushButton("&Close", &window);
    fallback->setDefault(true);
    auto* check = new QCheckBox("Decimal seconds in coordinates", &window);
    auto* option = new QRadioButton("Destination", &window);
    auto* label = new QLabel("Maximum display value", &window);
    int top = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{button, fallback, check, option, label}) {
        // Each widget starts 10 pixels wide, far too narrow for its caption, on its own 30-pixel
        // row. So only WidenToCaption sets the width that CaptionWidth must match.
        w->setGeometry(0, top, 10, 30);
        top += 30;
        WidenToCaption(*w);
        EXPECT_EQ(w->width(), CaptionWidth(*w)) << w->metaObject()->className();
        // Inside the frame the style draws, a button keeps a pixel clear on either side of its
        // caption, so that no letter touches the frame.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            // The option is marked as a default button when the button is one, so the contents
            // rectangle is measured with the same frame the style uses for it.
            if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
            const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            EXPECT_GE(inside.width(), b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + 2)
                << b->text().toStdString();
        }
    }
    // The window is wider than any caption and exactly as tall as the stacked rows, so only a
    // widget's own width can clip its text. ClippedTexts then reports each text that does not fit.
    window.resize(800, top);
    window.show();
    std::string clipped;
    for (const std::string& line : testsupport::ClippedTexts(window))
        clipped += line + "\n";
    EXPECT_TRUE(clipped.empty()) << clipped;
}

// Black on a light background, white on a dark one, lightness weighted 0.299 red, 0.587 green,
// 0.114 blue. Colours are 0x00BBGGRR.
TEST(Captions, TextColourReadsOnItsBackground) {
    // Worked through the weights: orange gives 0.299*255 + 0.587*128, about 151, and reads as
    // light. Azure gives 0.587*128 + 0.114*255, about 104, and reads as dark. The two greys put
    // the cut between 127 and 128.
    const struct {
        const char* name;
        Color back, text;
    } rows[] = {
        {"navy map", 0x800000, kWhite},
        {"black night scheme", 0x000000, kWhite},
        {"white", 0xFFFFFF, kBlack},
        {"daylight scheme's pale blue sea", 15784112, kBlack},
        {"orange map R255 G128 B0: light by its red", 0x0080FF, kBlack},
        {"azure R0 G128 B255: dark, its blue weighs little", 0xFF8000, kWhite},
        {"grey 128 is light", 0x808080, kBlack},
        {"grey 127 is dark", 0x7F7F7F, kWhite},
    };
    for (const auto& r : rows)
        EXPECT_EQ(TextColorOn(r.back), r.text) << r.name;
}

} // namespace
