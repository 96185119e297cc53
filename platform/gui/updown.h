// An up-down control with the box that shows its value: whole numbers within Min..Max in steps
// of Increment, stopping at the ends. Setting Value from code raises Change as a user's change
// does (windows rely on it to recompute what depends on the value); a value it already holds
// raises nothing. Where a window shows the value in a label of its own beside the control, the
// control shows only its two arrows. Callers: the windows with up-down controls.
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

    // Only the two arrows, no box: the value shows in the window's own label beside them. The
    // arrows and the keyboard's arrow keys still step the value; nothing can be typed.
    void ShowArrowsOnly();
    bool ArrowsOnly() const { return arrowsOnly_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    int ArrowsWidth() const;
    bool arrowsOnly_ = false;
};

} // namespace gui
