// MsgHook: watches the mouse wheel of one window and raises Before for each wheel message, before
// the window handles it: a wheel turned over any of its controls that does not scroll itself. The
// map window owns one in its field Msg, created at load only when MZOOM= is 1; dropping it (or
// Unhook) removes the watch. The wheel message is never cancelled: the window still receives it
// after Before.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class MsgHook : public QObject {
  public:
    MsgHook() = default;
    ~MsgHook() override;
    MsgHook(const MsgHook&) = delete;
    MsgHook& operator=(const MsgHook&) = delete;

    // Watches the widget's wheel; a hook already in place is removed first.
    void Hook(QWidget* window);
    void Unhook();
    bool Hooked() const { return !window_.isNull(); }

    // Signed vertical wheel delta, 120 per notch, positive when turned away from the user.
    std::function<void(int wheelDelta)> Before;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QPointer<QWidget> window_;
};
