// The collection of loaded windows: each window adds itself when it loads and leaves when it
// unloads, so that code can unload a window by name only when it is loaded (an unloaded window is
// never created just to be unloaded). When the last window leaves, the program ends.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// unload runs the window's own unload handling; the window then calls WindowUnloaded itself.
void WindowLoaded(const std::string& name, std::function<void()> unload);
// Removes the window; ends the program (gui System().EndProgram) when no window is left.
void WindowUnloaded(std::string_view name);
// Removes the window without ending the program (a window whose unload already ended it).
void ForgetWindow(std::string_view name);
// Names compare without regard to case.
bool IsWindowLoaded(std::string_view name);
// Runs the unload handling of a loaded window; nothing when it is not loaded.
void UnloadWindow(std::string_view name);
size_t LoadedWindowCount();

// Makes the one instance of a window kept in slot on first use: created, added to the collection
// with its unload handling, then loaded (Form_Load). True when it was made now.
template <class Window> bool LoadWindowOnce(Window*& slot, const std::string& name, std::function<void()> unload) {
    if (slot) return false;
    slot = new Window();
    WindowLoaded(name, std::move(unload));
    slot->Form_Load();
    return true;
}

// Ends the one instance of a window kept in slot: the slot is emptied first, so that nothing
// reaches the window while it goes; it is hidden, deleted once its events are done, and leaves
// the collection last, which ends the program when it was the last one unless mayEndProgram is
// false (ForgetWindow). Nothing when the slot is empty.
template <class Window> void DropWindow(Window*& slot, std::string_view name, bool mayEndProgram = true) {
    Window* w = slot;
    if (!w) return;
    slot = nullptr;
    w->hide();
    w->deleteLater();
    if (mayEndProgram)
        WindowUnloaded(name);
    else
        ForgetWindow(name);
}

// The same for a window its slot owns.
template <class Window>
void DropWindow(std::unique_ptr<Window>& slot, std::string_view name, bool mayEndProgram = true) {
    Window* w = slot.release();
    DropWindow(w, name, mayEndProgram);
}
