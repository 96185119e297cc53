// Mouse-wheel zoom of the map window: the hook on the map picture and its Before handler.
#include "mapwindow/map_wheel.h"

#include <QAction>
#include <QWheelEvent>

#include "core/settings.h"
#include "mapwindow/nvxmap.h"

MsgHook::~MsgHook() {
    Unhook();
}

void MsgHook::Hook(QWidget* window) {
    Unhook();
    window_ = window;
    if (window) window->installEventFilter(this);
}

void MsgHook::Unhook() {
    if (window_) window_->removeEventFilter(this);
    window_.clear();
}

bool MsgHook::eventFilter(QObject* watched, QEvent* e) {
    if (watched == window_ && e->type() == QEvent::Wheel) {
        // Only the vertical wheel is the message the zoom asks for; a tilt or a touchpad phase
        // without vertical travel is another message.
        const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
        if (delta != 0 && Before) Before(delta);
    }
    // Never cancelled: the picture still gets the wheel.
    return false;
}

void NvxMap::InstallWheelHook() {
    if (MouseZoomMode == 1) {
        Msg = std::make_unique<MsgHook>();
        Msg->Before = [this](int wheelDelta) { Msg_Before(wheelDelta); };
        Msg->Hook(Map);
    } else {
        Msg.reset();
    }
}

void NvxMap::Msg_Before(int wheelDelta) {
    // At either end of the table the wheel does nothing and shows nothing.
    if (wheelDelta >= 0) {
        if (ZoomLevel >= 1) SetZoom(ZoomLevel - 1, /*manual=*/true);
    } else if (ZoomLevel < 20) {
        SetZoom(ZoomLevel + 1, /*manual=*/true);
    }
}
