#include "platform/gui/forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QWidget>

#include <algorithm>

#include "platform/gui/keys.h"

namespace gui {

namespace {

// One filter on the application sees every key before any widget's own filters and handlers,
// and hands it to the preview of the window whose focused control receives it.
class PreviewDispatcher : public QObject {
  public:
    // The dispatcher of the running application, made on first use when create is set.
    static PreviewDispatcher* Instance(bool create) {
        static QPointer<PreviewDispatcher> instance;
        if (!instance && create && QCoreApplication::instance()) {
            // A child of the application: it goes with it, and a later application gets a new one.
            instance = new PreviewDispatcher(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(instance);
        }
        return instance;
    }
    void Add(QWidget* window, KeyPreview* preview) { previews_.insert(window, preview); }
    void Remove(QWidget* window, KeyPreview* preview) {
        if (previews_.value(window) == preview) previews_.remove(window);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        // A typed key comes through the window system's window first, then goes to the focus
        // widget and climbs to the parents that do not take it: the preview runs once, at the
        // first widget. A key sent to a widget directly counts where the focus is.
        if (watched->isWindowType()) {
            typed_ = e;
            return false;
        }
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        const bool typed = e == typed_;
        typed_ = nullptr;
        KeyPreview* preview = previews_.value(w->window());
        if (!preview) return false;
        if (!typed) {
            QWidget* focus = w->window()->focusWidget() ? w->window()->focusWidget() : w->window();
            if (w != focus) return false;
            // The handler moved the focus to a parent that the same key now climbs to.
            if (e == last_ && lastTarget_ && lastTarget_ != w && w->isAncestorOf(lastTarget_)) return false;
        }
        last_ = e;
        lastTarget_ = w;
        return preview->Preview(*static_cast<QKeyEvent*>(e));
    }

  private:
    using QObject::QObject;
    QHash<QWidget*, KeyPreview*> previews_;
    const QEvent* typed_ = nullptr;
    const QEvent* last_ = nullptr;
    QPointer<QWidget> lastTarget_;
};

// A key that edits the text of a line edit: a character, Backspace or Delete.
bool TypesIntoBox(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Backspace || e.key() == Qt::Key_Delete) return true;
    const QString t = e.text();
    return t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127;
}

class TypedCharacterFilter : public QObject {
  public:
    TypedCharacterFilter(QLineEdit* box, std::function<int(int)> filter)
        : QObject(box), box_(box), filter_(std::move(filter)) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int ascii = KeyAscii(*static_cast<QKeyEvent*>(e));
        if (ascii == 0) return false; // Tab, Delete, arrows: not a character
        const int kept = filter_(ascii);
        if (kept == ascii) return false;
        if (kept != 0) box_->insert(QString(QChar(kept)));
        return true;
    }

  private:
    QLineEdit* box_;
    std::function<int(int)> filter_;
};

// A window with a frame of its own, as opposed to a menu, tip or the desktop.
bool OwnWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// Qt gives a window that the program did not size its layout's size, but no more than two thirds
// of the screen, so a large window took another size on each screen. It takes its layout's size,
// as far as the screen's available area holds it. Called where Qt has just sized the window.
void TakeLayoutSize(QWidget* w) {
    if (w->testAttribute(Qt::WA_Resized) || !w->layout() ||
        (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    QSize want = w->sizeHint();
    if (!want.isValid()) return;
    if (w->layout()->hasHeightForWidth()) want.setHeight(w->layout()->totalHeightForWidth(want.width()));
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize room = screen->availableGeometry().size().shrunkBy(FrameMargins(*w));
    // Qt's own sizing only cut the layout's size down (and kept the window's minimum).
    want = w->size().expandedTo(want).boundedTo(w->maximumSize()).boundedTo(room.expandedTo(w->size()));
    if (want == w->size()) return;
    const QPoint centre = w->geometry().center();
    w->resize(want);
    // A dialog stays centred over its owner, as Qt placed it.
    if (qobject_cast<QDialog*>(w) && !w->testAttribute(Qt::WA_Moved)) {
        w->move(w->pos() + centre - w->geometry().center());
        w->setAttribute(Qt::WA_Moved, false);
    }
    // Sized again at the next showing, as Qt does.
    w->setAttribute(Qt::WA_Resized, false);
}

// Enter on a command button that has the focus clicks it, as Space does: the original platform
// gives Enter to the focused command button, and to the window's default button only when no
// other button has the focus. Qt clicks an auto-default or default button itself (every button
// of a dialog), so those are left to it and click once. Filters the buttons themselves, so the
// window's key preview sees the key first and may take it.
class EnterOnButton : public QObject {
  public:
    static EnterOnButton* Instance() {
        static QPointer<EnterOnButton> instance;
        if (!instance) instance = new EnterOnButton(QCoreApplication::instance());
        return instance;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button->autoDefault() || button->isDefault() || !button->isEnabled() ||
            button->window()->focusWidget() != button)
            return false;
        // The focus is on the button already: the control that had it has ended its input.
        button->click();
        return true;
    }

  private:
    using QObject::QObject;
};

// The rules of InstallWindowRules, seen by one filter on the application.
class WindowRules : public QObject {
  public:
    static void Install() {
        static QPointer<WindowRules> instance;
        if (instance || !QCoreApplication::instance()) return;
        // A child of the application: it goes with it, and a later application gets a new one.
        instance = new WindowRules(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instance);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // After the window's own show handling (Qt sizes a window, a dialog centres itself over its
        // owner, a message box takes its size) and before the window manager places it.
        if (e->type() == QEvent::ShowToParent && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && OwnWindow(w)) {
                TakeLayoutSize(w);
                KeepOnScreen(w);
            }
            return false;
        }
        if (e->type() == QEvent::Polish) {
            Polish(watched);
            return false;
        }
        if (e->type() == QEvent::Shortcut) return AccessKey(watched, *static_cast<QShortcutEvent*>(e));
        return false;
    }

  private:
    using QObject::QObject;

    // Before a control is first shown (a tool tip's label too).
    static void Polish(QObject* watched) {
        // Texts come from files, the simulator and the network: a label shows them as they are,
        // where Qt would take a text that starts like markup for rich text. A label that the
        // program made rich on purpose stays so.
        if (auto* label = qobject_cast<QLabel*>(watched)) {
            if (label->textFormat() == Qt::AutoText) label->setTextFormat(Qt::PlainText);
            return;
        }
        if (auto* button = qobject_cast<QPushButton*>(watched))
            button->installEventFilter(EnterOnButton::Instance());
    }

    // Qt clicks a button for its access key where the focus is; the original platform first
    // moves the focus to the button, so the control that had it ends its input (a box commits
    // its text on losing the focus). A key that two buttons share only moves the focus, as in Qt.
    static bool AccessKey(QObject* watched, const QShortcutEvent& e) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || e.isAmbiguous() || !button->isEnabled()) return false;
        QPointer<QAbstractButton> alive(button);
        if (button->focusPolicy() != Qt::NoFocus) button->setFocus(Qt::ShortcutFocusReason);
        // The lost-focus handler may have closed the window or disabled the button.
        if (alive && alive->isEnabled() && alive->isVisible()) alive->click();
        return true;
    }
};

} // namespace

KeyPreview::KeyPreview(QWidget* window) : QObject(window), window_(window) {
    if (PreviewDispatcher* d = PreviewDispatcher::Instance(/*create=*/true)) d->Add(window, this);
}

KeyPreview::~KeyPreview() {
    if (PreviewDispatcher* d = PreviewDispatcher::Instance(/*create=*/false)) d->Remove(window_, this);
}

bool KeyPreview::Preview(const QKeyEvent& e) {
    if (TextBoxesKeepTyping && qobject_cast<QLineEdit*>(window_->focusWidget()) && TypesIntoBox(e))
        return false;
    // A handler may close the window and so end this object.
    QPointer<KeyPreview> alive(this);
    const int code = VirtualKeyCode(e);
    if (code != 0 && KeyDown && KeyDown(code, ShiftMask(static_cast<int>(e.modifiers())))) return true;
    if (!alive || !KeyPress) return false;
    const int ascii = KeyAscii(e);
    return ascii != 0 && KeyPress(ascii);
}

void FilterTypedCharacters(QLineEdit* box, std::function<int(int keyAscii)> filter) {
    new TypedCharacterFilter(box, std::move(filter));
}

void ShowOnTop(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowBelowTopmost(QWidget* window) {
    window->show();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && OwnWindow(w) && w->isVisible() &&
            w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            ShowOnTop(w);
    }
}

bool TopmostWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (OwnWindow(w) && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

QMargins FrameMargins(const QWidget& window) {
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    const QMargins reported(client.left() - frame.left(), client.top() - frame.top(),
                            frame.right() - client.right(), frame.bottom() - client.bottom());
    if (window.windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)) return reported;
    constexpr int kTitleBar = 32;
    constexpr int kBorder = 6;
    return QMargins(std::max(reported.left(), kBorder), std::max(reported.top(), kTitleBar),
                    std::max(reported.right(), kBorder), std::max(reported.bottom(), kBorder));
}

void KeepOnScreen(QWidget* window) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QRect client = window->geometry();
    const QScreen* screen = QGuiApplication::screenAt(client.center());
    if (!screen) screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = FrameMargins(*window);
    QRect frame = client.marginsAdded(margins);
    // A dialog was placed over its owner by Qt; another window without a position of its own
    // would be left to the window manager.
    const bool placed = window->testAttribute(Qt::WA_Moved) || qobject_cast<QDialog*>(window);
    if (!placed) frame.moveCenter(area.center());
    // Right and bottom first, so that a window larger than the area keeps its top-left corner.
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    const QPoint target = frame.marginsRemoved(margins).topLeft();
    if (target == client.topLeft() && placed) return;
    // move() sets the corner of the frame as Qt knows it (none before the window is mapped).
    window->move(target - (client.topLeft() - window->pos()));
}

void InstallWindowRules() {
    WindowRules::Install();
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    window->move(screen->geometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

void SetTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace gui
