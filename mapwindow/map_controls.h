// Controls of the map window that the toolkit layer does not have: the spinner (up-down control).
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QToolButton;

// Two arrow buttons stepping Value by Increment within Min..Max; a buddy label shows the value.
// UpClick/DownClick run after the value changed (also at a limit, where it stays); MouseUp after
// a button is released.
class UpDown : public QWidget {
  public:
    explicit UpDown(QWidget* parent = nullptr);
    int32_t Value() const { return value_; }
    void SetValue(int32_t value); // kept within Min..Max; shown in the buddy
    int32_t Min = 0;
    int32_t Max = 100;
    int32_t Increment = 1;
    QLabel* Buddy = nullptr;
    std::function<void()> UpClick;
    std::function<void()> DownClick;
    std::function<void(int button, int shift, float x, float y)> MouseUp;
    // The arrows as a click would press them.
    void ClickUp();
    void ClickDown();

  private:
    int32_t value_ = 0;
    QToolButton* up_;
    QToolButton* down_;
};
