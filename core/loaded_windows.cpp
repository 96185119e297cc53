/*
 * Keeps the loaded windows in a function-local static vector of names and unload handlers,
 * searched by name without regard to case. Loading a name already present replaces its handler
 * instead of adding a second entry.
 */
#include "core/loaded_windows.h"

#include <vector>

#include "platform/gui/services.h"
#include "platform/rt/text.h"

namespace {

struct Entry {
    std::string name;
    std::function<void()> unload;
};

std::vector<Entry>& Windows() {
    static std::vector<Entry> windows;
    return windows;
}

std::vector<Entry>::iterator Find(std::string_view name) {
    auto& w = Windows();
    for (auto it = w.begin(); it != w.end(); ++it)
        if (rt::EqualsNoCase(it->name, name)) return it;
    return w.end();
}

} // namespace

void WindowLoaded(const std::string& name, std::function<void()> unload) {
    auto it = Find(name);
    if (it != Windows().end())
        it->unload = std::move(unload);
    else
        Windows().push_back({name, std::move(unload)});
}

void WindowUnloaded(std::string_view name) {
    auto it = Find(name);
    if (it == Windows().end()) return;
    Windows().erase(it);
    // Only this path ends the program, so ForgetWindow can drop the last entry without ending it.
    if (Windows().empty()) gui::System().EndProgram();
}

void ForgetWindow(std::string_view name) {
    auto it = Find(name);
    if (it != Windows().end()) Windows().erase(it);
}

bool IsWindowLoaded(std::string_view name) {
    return Find(name) != Windows().end();
}

void UnloadWindow(std::string_view name) {
    auto it = Find(name);
    if (it == Windows().end()) return;
    std::function<void()> unload = it->unload; // the handler removes the entry
    unload();
}

size_t LoadedWindowCount() {
    return Windows().size();
}
