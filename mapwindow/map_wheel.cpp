// Mouse-wheel zoom of the map window: the hook on the whole window and its Before handler.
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
        // Only the vertical wheel is the message the zoom asks for: a tilt, or the start or end
        // of a touchpad gesture without vertical travel, is another message.
        const auto* wheel = static_cast<QWheelEvent*>(e);
        const QPoint angle = wheel->angleDelta();
        const bool tilt = angle.x() != 0 && angle.y() == 0;
        const bool gestureEdge = wheel->phase() != Qt::NoScrollPhase && angle.y() == 0;
        if (!tilt && !gestureEdge && Before) Before(angle.y());
    }
    // Never cancelled: the window still gets the wheel.
    return false;
}

void NvxMap::InstallWheelHook() {
    if (MouseZoomMode == 1) {
        Msg = std::make_unique<MsgHook>();
        Msg->Before = [this](int wheelDelta) { Msg_Before(wheelDelta); };
        // The window, not the picture: a wheel turned over the command bar or the status bar
        // climbs to the window as well.
        Msg->Hook(this);
    } else {
        Msg.reset();
    }
}

void NvxMap::Msg_Before(int wheelDelta) {
    // A message without travel zooms in, as a notch away from the user does.
    if (wheelDelta == 0) {
        WheelStep(/*zoomIn=*/true);
        return;
    }
    // A fine wheel or touchpad sends parts of a notch: one level per full notch of 120, and a
    // turn back starts counting afresh.
    if ((wheelDelta > 0) != (wheelTravel_ > 0)) wheelTravel_ = 0;
    wheelTravel_ += wheelDelta;
    while (wheelTravel_ >= kWheelNotch) {
        wheelTravel_ -= kWheelNotch;
        WheelStep(/*zoomIn=*/true);
    }
    while (wheelTravel_ <= -kWheelNotch) {
        wheelTravel_ += kWheelNotch;
        WheelStep(/*zoomIn=*/false);
    }
}

void NvxMap::WheelStep(bool zoomIn) {
    // At either end of the table the wheel does nothing and shows nothing.
    if (zoomIn) {
        if (ZoomLevel >= 1) SetZoom(ZoomLevel - 1, /*manual=*/true);
    } else if (ZoomLevel < 20) {
        SetZoom(ZoomLevel + 1, /*manual=*/true);
    }
}
