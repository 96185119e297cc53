// What every window does without asking: it opens inside the screen's available area, whatever
// position it asked for; Enter clicks the command button that has the focus; a tool tip shows its
// text as it is.
#include "platform/gui/forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "platform/gui/controls.h"
#include "tests/support/user_input.h"

namespace {

// Along one axis: inside the area, or at its start for a window longer than the area.
bool Fits(int start, int length, int areaStart, int areaLength) {
    return length > areaLength ? start == areaStart
                               : start >= areaStart && start + length <= areaStart + areaLength;
}

// The frame is the window's client area with the window system's frame round it. The offscreen
// platform reports a frame thinner than any window manager draws, so a framed window must leave
// room for the least one: a title bar of 32 pixels and borders of 6; a frameless window needs none.
TEST(Windows, AWindowOpensInsideTheScreenWhereverItAskedToBe) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins leastFrame(6, 32, 6, 6);
    enum class Ends { AtBottomRight, AtTopLeft, WhereAsked, Centred };
    const struct Row {
        const char* name;
        Qt::WindowFlags flags;
        QSize size;
        std::optional<QPoint> asked; // none: the window asks for no position
        Ends ends;
    } rows[] = {
        {"past the right and bottom edges",
         Qt::Window,
         {185, 124},
         area.bottomRight() - QPoint(90, 5),
         Ends::AtBottomRight},
        {"past the left and top edges",
         Qt::Window,
         {300, 200},
         area.topLeft() - QPoint(50, 50),
         Ends::AtTopLeft},
        {"inside", Qt::Window, {300, 200}, area.topLeft() + QPoint(100, 90), Ends::WhereAsked},
        {"larger than the screen", Qt::Window, area.size() + QSize(100, 100), area.topLeft() + QPoint(20, 20),
         Ends::AtTopLeft},
        {"no position", Qt::Window, {300, 200}, std::nullopt, Ends::Centred},
        {"frameless, inside",
         Qt::Tool | Qt::FramelessWindowHint,
         {152, 158},
         QPoint(33, 80),
         Ends::WhereAsked},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget w(nullptr, r.flags);
        w.resize(r.size);
        if (r.asked) w.move(*r.asked);
        w.show();
        const bool framed = !r.flags.testFlag(Qt::FramelessWindowHint);
        const QRect frame = w.geometry().marginsAdded(framed ? leastFrame : QMargins());
        EXPECT_TRUE(Fits(frame.x(), frame.width(), area.x(), area.width()) &&
                    Fits(frame.y(), frame.height(), area.y(), area.height()))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        switch (r.ends) {
        case Ends::AtBottomRight:
            EXPECT_EQ(frame.bottomRight(), area.bottomRight());
            break;
        case Ends::AtTopLeft:
            EXPECT_EQ(frame.topLeft(), area.topLeft());
            break;
        case Ends::WhereAsked:
            EXPECT_EQ(w.pos(), *r.asked) << "not moved";
            break;
        case Ends::Centred:
            EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
            EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
            break;
        }
    }
}

// A window of a text box and buttons, laid out in the tab order.
QWidget* Window(QWidget* window, std::initializer_list<QWidget*> controls) {
    auto* layout = new QVBoxLayout(window);
    for (QWidget* c : controls)
        layout->addWidget(c);
    return window;
}

// Enter on the command button that has the focus clicks it, once, as Space does and as a mouse
// click does (a toggle button changes its state); with the focus in a text box Enter goes where
// it went before (the box, a dialog's default button); Esc still closes a dialog. A window's key
// preview sees Enter first: when it takes the key, the button does not get it.
TEST(Buttons, EnterClicksTheCommandButtonThatHasTheFocus) {
    QWidget plain;
    auto* plainBox = new QLineEdit(&plain);
    auto* first = new QPushButton("&First", &plain);
    auto* toggle = new gui::ToggleButton(&plain);
    toggle->setText("&Toggle");
    auto* second = new QPushButton("&Second", &plain);
    Window(&plain, {plainBox, first, toggle, second});

    QDialog dialog;
    auto* dialogBox = new QLineEdit(&dialog);
    auto* ok = new QPushButton("&OK", &dialog);
    ok->setDefault(true);
    auto* other = new QPushButton("O&ther", &dialog);   // auto-default, as Qt makes a dialog's buttons
    auto* manual = new QPushButton("&Manual", &dialog); // a plain button
    manual->setAutoDefault(false);
    Window(&dialog, {dialogBox, other, manual, ok});

    int previews = 0;
    QWidget passing;
    auto* passingBox = new QLineEdit(&passing);
    auto* passingButton = new QPushButton("&Pass", &passing);
    Window(&passing, {passingBox, passingButton});
    auto* sees = new gui::KeyPreview(&passing);
    sees->KeyDown = [&](int code, int) {
        previews += code == 13;
        return false;
    };
    QWidget taking;
    auto* takingBox = new QLineEdit(&taking);
    auto* takingButton = new QPushButton("T&ake", &taking);
    Window(&taking, {takingBox, takingButton});
    auto* takes = new gui::KeyPreview(&taking);
    takes->KeyDown = [&](int code, int) {
        previews += code == 13;
        return code == 13;
    };

    std::map<std::string, int> clicks; // by caption
    for (QPushButton* b :
         {first, static_cast<QPushButton*>(toggle), second, ok, other, manual, passingButton, takingButton})
        QObject::connect(b, &QPushButton::clicked, b, [&clicks, b] { ++clicks[b->text().toStdString()]; });
    int boxEnters = 0;
    QObject::connect(plainBox, &QLineEdit::returnPressed, plainBox, [&] { ++boxEnters; });

    const struct Row {
        const char* name;
        QWidget* focus; // reached with Tab from the window's first control
        Qt::Key key;
        std::map<std::string, int> clicks;
        int boxEnters, previews;
        bool closes;
    } rows[] = {
        {"window: Enter on a button", first, Qt::Key_Return, {{"&First", 1}}, 0, 0, false},
        {"window: keypad Enter on a button", second, Qt::Key_Enter, {{"&Second", 1}}, 0, 0, false},
        {"window: Enter on a toggle button", toggle, Qt::Key_Return, {{"&Toggle", 1}}, 0, 0, false},
        {"window: Space on a button, as before", first, Qt::Key_Space, {{"&First", 1}}, 0, 0, false},
        {"window: Enter in a text box stays with the box", plainBox, Qt::Key_Return, {}, 1, 0, false},
        {"dialog: Enter in a box: the default", dialogBox, Qt::Key_Return, {{"&OK", 1}}, 0, 0, false},
        {"dialog: Enter on an auto-default button", other, Qt::Key_Return, {{"O&ther", 1}}, 0, 0, false},
        {"dialog: Enter on a plain button", manual, Qt::Key_Return, {{"&Manual", 1}}, 0, 0, false},
        {"dialog: Esc closes it, as before", manual, Qt::Key_Escape, {}, 0, 0, true},
        {"preview that passes Enter on", passingButton, Qt::Key_Return, {{"&Pass", 1}}, 0, 1, false},
        {"preview that takes Enter", takingButton, Qt::Key_Return, {}, 0, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget* window = r.focus->window();
        gui::ShowOnTop(window);
        ASSERT_TRUE(testsupport::BecomesActive(window));
        window->findChild<QLineEdit*>()->setFocus(Qt::OtherFocusReason);
        for (int tabs = 0; window->focusWidget() != r.focus && tabs < 8; ++tabs)
            testsupport::PressKeyInWindow(window, Qt::Key_Tab);
        ASSERT_EQ(window->focusWidget(), r.focus);
        clicks.clear();
        boxEnters = previews = 0;
        const bool wasDown = toggle->Value();
        testsupport::PressKeyInWindow(window, r.key);
        EXPECT_EQ(clicks, r.clicks);
        EXPECT_EQ(boxEnters, r.boxEnters);
        EXPECT_EQ(previews, r.previews);
        EXPECT_EQ(window->isVisible(), !r.closes);
        if (r.focus == toggle) {
            EXPECT_NE(toggle->Value(), wasDown) << "the toggle button changes as by a click";
        }
    }
}

// A tool tip shows its text as it is, also a text that looks like markup (a folder's path, say):
// all of it fits in the tip, where rich text would show only "x & y".
TEST(Labels, AToolTipShowsItsTextAsItIs) {
    const QString text = "<b>x</b> &amp; y";
    QWidget w;
    w.resize(200, 100);
    w.setToolTip(text);
    gui::ShowOnTop(&w);
    ASSERT_TRUE(testsupport::BecomesActive(&w));
    QTest::mouseMove(&w, QPoint(20, 20));
    QTest::mouseMove(&w, QPoint(30, 30));
    QLabel* tip = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->inherits("QTipLabel")) tip = qobject_cast<QLabel*>(t);
            return tip != nullptr;
        },
        10000);
    ASSERT_TRUE(shown) << "no tool tip shown";
    EXPECT_EQ(tip->text(), text);
    EXPECT_GE(tip->contentsRect().width(), tip->fontMetrics().horizontalAdvance(text));
    QToolTip::hideText();
}

} // namespace
