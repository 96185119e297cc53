#include "platform/gui/updown.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace gui {

UpDown::UpDown(QWidget* parent) : QSpinBox(parent) {
    setKeyboardTracking(false);
    connect(this, &QSpinBox::valueChanged, this, [this](int) {
        if (Change) Change();
    });
}

void UpDown::SetRange(int min, int max, int increment) {
    const QSignalBlocker quiet(this);
    setRange(min, max);
    setSingleStep(increment);
}

void UpDown::SetValue(int v) {
    setValue(v);
}

void UpDown::ShowArrowsOnly() {
    arrowsOnly_ = true;
    // The box's own read-only, not the control's: a read-only control would not step either.
    lineEdit()->setReadOnly(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

// The frame and the arrow buttons of the style, with a box of no width between them.
int UpDown::ArrowsWidth() const {
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    opt.rect = QRect(0, 0, 200, QSpinBox::sizeHint().height());
    const QRect box = style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, this);
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, this);
    return box.left() + opt.rect.width() - up.left();
}

QSize UpDown::sizeHint() const {
    const QSize hint = QSpinBox::sizeHint();
    return arrowsOnly_ ? QSize(ArrowsWidth(), hint.height()) : hint;
}

QSize UpDown::minimumSizeHint() const {
    const QSize hint = QSpinBox::minimumSizeHint();
    return arrowsOnly_ ? QSize(ArrowsWidth(), hint.height()) : hint;
}

} // namespace gui
