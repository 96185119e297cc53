// What the original's windows ("forms") did for their controls, in one place for every window:
// - KeyPreview: the window sees each key before the control that has the focus, whatever kind of
//   control that is (list, tree, text box, button, picture, a control made later) and wherever
//   the focus went meanwhile (a print, a dialog, code that focused a picture). The control still
//   gets the key unless the window's handler consumes it.
// - FilterTypedCharacters: a text box's KeyPress, which sees the character keys only: Tab,
//   Delete and the arrows never reach it, so a filter cannot trap the focus in the box.
// - ShowOnTop: Show of a loaded window: shown, brought above the other windows and activated;
//   ShowBelowTopmost keeps the topmost windows above a window shown after them.
// - CentreOnScreen, SetTabOrder.
// - InstallWindowRules: what every window of a program does without asking, as on the original
//   platform: it opens at the same size on every screen and inside the screen's available area,
//   a button's access key moves the focus to the button before it clicks it, Enter clicks the
//   command button that has the focus, and a label shows its text as it is, never as markup.
// Callers: the windows of every subsystem; InstallWindowRules the programs' mains.
#pragma once

#include <QMargins>
#include <QObject>

#include <functional>
#include <initializer_list>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace gui {

class KeyPreview : public QObject {
  public:
    // Watches every key of window (a top-level widget) until the window goes.
    explicit KeyPreview(QWidget* window);
    ~KeyPreview() override;
    KeyPreview(const KeyPreview&) = delete;
    KeyPreview& operator=(const KeyPreview&) = delete;

    // The original's Form_KeyDown: virtual-key code and shift mask (keys.h). Returns true to
    // consume the key: the focused control then does not get it.
    std::function<bool(int keyCode, int shift)> KeyDown;
    // The original's Form_KeyPress: the character code of a character key (KeyAscii), after a
    // KeyDown that did not consume the key. Returns true to consume it.
    std::function<bool(int keyAscii)> KeyPress;
    // While a text box has the focus, the keys that type into it (characters, Backspace, Delete)
    // belong to the box and are not previewed; Enter, Esc and the paging keys still are.
    bool TextBoxesKeepTyping = false;

    // Runs the handlers for a key that reached the window's focused control; true when consumed.
    bool Preview(const QKeyEvent& e);

  private:
    QWidget* window_;
};

// The text box's KeyPress: filter gets the character code of each character key typed into box
// and returns it to keep it, another code to type that character instead, or 0 to drop the key.
void FilterTypedCharacters(QLineEdit* box, std::function<int(int keyAscii)> filter);

// Shows the window (not modal) and brings it above the other windows with the keyboard focus,
// also when it was shown already.
void ShowOnTop(QWidget* window);

// Shows a window that is not kept above the others: the shown windows that are (the original's
// topmost windows) are brought above it again, the last of them with the keyboard focus. A window
// system without a window manager would otherwise cover them.
void ShowBelowTopmost(QWidget* window);

// Places the window in the middle of its screen.
void CentreOnScreen(QWidget* window);

// Tab moves through the widgets in this order.
void SetTabOrder(std::initializer_list<QWidget*> order);

// True while a window kept above the others (the original's topmost windows) is shown.
bool TopmostWindowShown();

// The window system's frame around a top-level window: what Qt reports once the window manager
// has framed it, but never less than a title bar of 32 pixels and borders of 6 (before the window
// is first mapped nothing is known, and title bars of common window managers are 20 to 32 high).
// A frameless window has none.
QMargins FrameMargins(const QWidget& window);

// Moves the window so that its frame (FrameMargins) lies inside the available area of its screen;
// a window larger than that area starts at its top-left corner. A window that was never given a
// position is centred there first, as Qt asks the window system to, so that no window manager's
// own choice can put it past an edge. Maximised and minimised windows stay as they are.
void KeepOnScreen(QWidget* window);

// Installs, once for the running application, the rules every window follows:
// - a top-level window that the program did not size takes its layout's whole size (Qt would give
//   it at most two thirds of the screen), bounded only by the screen's available area;
// - a top-level window opens inside the screen (KeepOnScreen when it is shown);
// - an access key (Alt+letter) of a button moves the focus to the button, then clicks it, so that
//   a box that takes its text when it loses the focus has it before the button's handler runs;
// - Enter (either key) clicks the command button (QPushButton, toggle buttons included) that has
//   the focus, once, after the window's key preview, which may take the key; with the focus
//   elsewhere Enter goes where Qt sends it (a dialog's default button, a text box). Esc is left
//   as it is;
// - a label (a tool tip's too) shows its text as plain text, whatever markup it seems to hold,
//   unless the program made it rich text on purpose (Qt::RichText).
void InstallWindowRules();

} // namespace gui
