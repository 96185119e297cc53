#include "platform/gui/updown.h"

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

} // namespace gui
