// Where the toolkit opens a window: inside the screen's available area, whatever position the
// window asked for.
#include "platform/gui/forms.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <optional>

namespace {

// Along one axis: inside the area, or at its start for a window longer than the area.
bool Fits(int start, int length, int areaStart, int areaLength) {
    return length > areaLength ? start == areaStart
                               : start >= areaStart && start + length <= areaStart + areaLength;
}

TEST(Windows, AWindowOpensInsideTheScreenWhereverItAskedToBe) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    enum class Ends { AtBottomRight, AtTopLeft, WhereAsked, Centred };
    const struct Row {
        const char* name;
        Qt::WindowFlags flags;
        QSize size;
        std::optional<QPoint> asked; // none: the window asks for no position
        Ends ends;
    } rows[] = {
        {"past the right and bottom edges",
         Qt::Window,
         {185, 124},
         area.bottomRight() - QPoint(90, 5),
         Ends::AtBottomRight},
        {"past the left and top edges",
         Qt::Window,
         {300, 200},
         area.topLeft() - QPoint(50, 50),
         Ends::AtTopLeft},
        {"inside", Qt::Window, {300, 200}, area.topLeft() + QPoint(100, 90), Ends::WhereAsked},
        {"larger than the screen", Qt::Window, area.size() + QSize(100, 100), area.topLeft() + QPoint(20, 20),
         Ends::AtTopLeft},
        {"no position", Qt::Window, {300, 200}, std::nullopt, Ends::Centred},
        {"frameless, inside",
         Qt::Tool | Qt::FramelessWindowHint,
         {152, 158},
         QPoint(33, 80),
         Ends::WhereAsked},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget w(nullptr, r.flags);
        w.resize(r.size);
        if (r.asked) w.move(*r.asked);
        w.show();
        const QRect frame = w.geometry().marginsAdded(gui::FrameMargins(w));
        EXPECT_TRUE(Fits(frame.x(), frame.width(), area.x(), area.width()) &&
                    Fits(frame.y(), frame.height(), area.y(), area.height()))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        switch (r.ends) {
        case Ends::AtBottomRight:
            EXPECT_EQ(frame.bottomRight(), area.bottomRight());
            break;
        case Ends::AtTopLeft:
            EXPECT_EQ(frame.topLeft(), area.topLeft());
            break;
        case Ends::WhereAsked:
            EXPECT_EQ(w.pos(), *r.asked) << "not moved";
            break;
        case Ends::Centred:
            EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
            EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
            break;
        }
    }
}

} // namespace
