// The original's key codes for the windows' key handlers: Windows virtual-key codes for
// KeyDown (33 Page Up, 34 Page Down, 107/109 keypad plus/minus, 187/189 main-keyboard =/-, ...),
// character codes for KeyPress (Ctrl+C is 3), and the Shift mask (1 Shift, 2 Ctrl, 4 Alt).
// Callers: the key and mouse handlers of the windows.
#pragma once

class QKeyEvent;

namespace gui {

// Qt key (Qt::Key) to virtual-key code; keypad tells a numeric-keypad key. 0 when unknown.
int VirtualKeyCode(int qtKey, bool keypad);
int VirtualKeyCode(const QKeyEvent& event);
// Character code of a key press (Ctrl+letter gives 1..26); 0 when the key gives no character,
// and for Tab and Delete, which never raise the original's KeyPress.
int KeyAscii(const QKeyEvent& event);
// Qt::KeyboardModifiers as the original's mask: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftMask(int qtModifiers);

} // namespace gui
