// Keys, wheel turns and the window order as a user meets them, for tests of real windows under the
// offscreen platform. Keys go through the window system (QTest on the window), so they reach the
// window's focus widget and climb from there as typed keys do; a wheel turn goes, spontaneous, to
// the widget under the pointer and climbs as a real one does. WindowStack records the stacking
// order of the top-level windows that the offscreen platform does not keep: a window shown or
// raised goes on top, as on an X server without a window manager.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <initializer_list>

namespace testsupport {

// Shows the window of w when it is hidden; the window system delivers keys only to shown windows.
inline QWidget* ShownWindowOf(QWidget* w) {
    QWidget* window = w->window();
    if (!window->isVisible()) window->show();
    return window;
}

// Types key into the window of focus after giving focus the keyboard focus of its window.
inline void PressKey(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = ShownWindowOf(focus);
    focus->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// Types key into window, to whichever of its controls has the focus.
inline void PressKeyInWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(ShownWindowOf(window)->windowHandle(), key, modifiers);
}

// A key typed with the focus on a control, and what the window's value reads afterwards.
struct KeyCase {
    const char* name;
    QWidget* focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expected;
};

// Types the cases' keys in order and compares value() after each; alsoAfterEach checks more.
inline void ExpectKeyCases(std::initializer_list<KeyCase> cases, const std::function<int()>& value,
                           const std::function<void(const KeyCase&)>& alsoAfterEach = {}) {
    for (const KeyCase& c : cases) {
        PressKey(c.focus, c.key, c.modifiers);
        EXPECT_EQ(value(), c.expected) << c.name;
        if (alsoAfterEach) alsoAfterEach(c);
    }
}

// The widget that has the focus of box's window after Tab was pressed in box.
inline QWidget* FocusAfterTab(QWidget* box) {
    PressKey(box, Qt::Key_Tab);
    return box->window()->focusWidget();
}

// Turns the wheel over point pos of over (its own coordinates): angle 120 is one notch away from
// the user.
inline void TurnWheel(QWidget* over, QPoint pos, QPoint angle) {
    QWidget* window = ShownWindowOf(over);
    const QPoint inWindow = over->mapTo(window, pos);
    QWidget* target = window->childAt(inWindow);
    if (!target) target = window;
    const QPointF local = target->mapFrom(window, inWindow);
    QWheelEvent e(local, target->mapToGlobal(local), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(target, &e);
}

inline void TurnWheel(QWidget* over, int delta) {
    TurnWheel(over, over->rect().center(), QPoint(0, delta));
}

class WindowStack : public QObject {
  public:
    WindowStack() { QApplication::instance()->installEventFilter(this); }

    // The shown window that was shown or raised last; nullptr when none is shown.
    QWidget* Top() const {
        for (auto it = order_.crbegin(); it != order_.crend(); ++it)
            if (*it && (*it)->isVisible()) return *it;
        return nullptr;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::Show || e->type() == QEvent::ZOrderChange) && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) {
                order_.removeAll(w);
                order_.append(w);
            }
        }
        return false;
    }

  private:
    QList<QPointer<QWidget>> order_;
};

// True when window becomes the active window (the one the keyboard goes to); the bound is for a
// machine busy with other work, a window that becomes active returns at once.
inline bool BecomesActive(QWidget* window) {
    return QTest::qWaitForWindowActive(window, 20000) && QApplication::activeWindow() == window;
}

} // namespace testsupport
