// An up-down control with the box that shows its value: whole numbers within Min..Max in steps
// of Increment, stopping at the ends. Setting Value from code raises Change as a user's change
// does (windows rely on it to recompute what depends on the value); a value it already holds
// raises nothing. Callers: the windows with up-down controls.
#pragma once

#include <QSpinBox>

#include <functional>

namespace gui {

class UpDown : public QSpinBox {
  public:
    explicit UpDown(QWidget* parent = nullptr);
    void SetRange(int min, int max, int increment = 1);
    int Value() const { return value(); }
    void SetValue(int v); // clamped into Min..Max
    std::function<void()> Change;
};

} // namespace gui
