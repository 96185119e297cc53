#include "mapwindow/map_hooks.h"

#include <QCloseEvent>
#include <QWidget>

#include <map>

#include "core/loaded_windows.h"
#include "platform/gui/forms.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// A window of another subsystem that is not built yet: it opens and closes, nothing more.
class StandInWindow : public QWidget {
  public:
    explicit StandInWindow(const std::string& name) : name_(name) {
        setObjectName(rt::ToUnicode(name));
        setWindowTitle(rt::ToUnicode(name));
        resize(320, 200);
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        e->accept();
        ForgetWindow(name_);
    }

  private:
    std::string name_;
};

std::map<std::string, QWidget*, std::less<>>& StandIns() {
    static std::map<std::string, QWidget*, std::less<>> windows;
    return windows;
}

} // namespace

MapHooks& Hooks() {
    static MapHooks hooks;
    return hooks;
}

void RunHook(const std::function<void()>& hook) {
    if (hook) hook();
}

void ShowWindowHook(const std::function<void()>& hook, std::string_view name) {
    if (hook)
        hook();
    else
        ShowStandIn(name);
}

void ShowStandIn(std::string_view name) {
    auto& windows = StandIns();
    auto it = windows.find(name);
    if (it == windows.end()) {
        const std::string key(name);
        auto* w = new StandInWindow(key);
        // Erasing on destroyed means a later find never returns a pointer to a deleted widget.
        QObject::connect(w, &QObject::destroyed, [key] { StandIns().erase(key); });
        it = windows.emplace(key, w).first;
    }
    // Registration is renewed whenever the name is not listed as loaded, as after the close box
    // forgot it; the callback hides the window and forgets it.
    if (!IsWindowLoaded(name)) {
        const std::string key(name);
        WindowLoaded(key, [key] {
            auto found = StandIns().find(key);
            if (found != StandIns().end()) found->second->hide();
            ForgetWindow(key);
        });
    }
    gui::ShowOnTop(it->second);
}

void HideStandIn(std::string_view name) {
    auto it = StandIns().find(name);
    if (it != StandIns().end()) it->second->hide();
}

} // namespace nvx
