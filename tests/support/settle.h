// Brings the windows to rest before a test measures them or reads what they show. A caption set
// by a timer, a shown or resized control, a queued call: each posts events (the layout of the
// control's parent, a queued slot) that the next pass of the event loop handles, and a test that
// looks before that pass sees the old geometry beside the new text. How many of those passes
// happen before the test looks depends on the machine's speed; after Settle none is pending.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace testsupport {

namespace settle_detail {

// Counts the events delivered anywhere (all), and those that can change what a window shows or
// where its controls lie (changes): all but timer ticks (what a tick changes posts events of its
// own) and painting.
class Deliveries : public QObject {
  public:
    Deliveries() { QCoreApplication::instance()->installEventFilter(this); }
    ~Deliveries() override { QCoreApplication::instance()->removeEventFilter(this); }
    Deliveries(const Deliveries&) = delete;
    Deliveries& operator=(const Deliveries&) = delete;
    int all = 0, changes = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        ++all;
        switch (e->type()) {
        case QEvent::Timer:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Expose:
        case QEvent::SockAct:
            break;
        default:
            ++changes;
        }
        return false;
    }
};

} // namespace settle_detail

// Runs the event loop until nothing that changes a window is pending. A round: the window
// system's events and the timers that are due, then the posted events (layout requests, queued
// calls) pass after pass, since a pass leaves what its own handlers post to the next one, until a
// pass delivers nothing. Rounds follow until one changes nothing. The passes run no timer, so no
// caption changes between the return and the measurement: the test measures the layout of the
// captions as they stand. False when the windows never come to rest (something posts without
// end); the caller fails then.
inline bool Settle() {
    settle_detail::Deliveries seen;
    for (int round = 0; round < 200; ++round) {
        seen.changes = 0;
        QCoreApplication::processEvents();
        for (int pass = 0; pass < 1000; ++pass) {
            const int before = seen.all;
            QCoreApplication::sendPostedEvents();
            if (seen.all == before) break;
        }
        if (seen.changes == 0) return true;
    }
    return false;
}

} // namespace testsupport
