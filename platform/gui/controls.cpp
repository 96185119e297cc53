#include "platform/gui/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/gui/keys.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace gui {

namespace {

constexpr int kDataRole = Qt::UserRole + 1;

QColor ToQColor(Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
Color FromQColor(const QColor& c) {
    return Color(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Where a new item goes in a sorted list: after every item that is not greater, ignoring case.
template <class Count, class TextAt> int SortedPlace(const QString& text, Count count, TextAt textAt) {
    int i = 0;
    while (i < count() && QString::compare(textAt(i), text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) rt::Raise(rt::kErrInvalidPropertyValue, "list index");
}

} // namespace

// --- CheckBox ------------------------------------------------------------------------------

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    setTristate(true);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (Click) Click();
    });
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CheckBox::SetValue(int value) {
    if (value < 0 || value > 2) rt::Raise(rt::kErrInvalidPropertyValue, "CheckBox.Value");
    if (value == Value()) return;
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    if (Click) Click();
}

// A user click only ticks and unticks; the greyed state is set by the program.
void CheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// --- ListBox -------------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!quiet_ && row >= 0 && Click) Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (DblClick) DblClick();
    });
}

void ListBox::AddItem(std::string_view text, int index) {
    const QString t = rt::ToUnicode(text);
    if (index < 0) {
        index = sorted_ ? SortedPlace(
                              t, [this] { return count(); }, [this](int i) { return item(i)->text(); })
                        : count();
    } else if (index > count()) {
        rt::Raise(rt::kErrInvalidCall, "AddItem index");
    }
    quiet_ = true;
    insertItem(index, t);
    quiet_ = false;
    newIndex_ = index;
}

void ListBox::RemoveItem(int index) {
    CheckIndex(index, count());
    quiet_ = true;
    delete takeItem(index);
    quiet_ = false;
}

void ListBox::Clear() {
    quiet_ = true;
    clear();
    quiet_ = false;
    newIndex_ = -1;
}

std::string ListBox::List(int index) const {
    CheckIndex(index, count());
    return rt::FromUnicode(item(index)->text());
}

int32_t ListBox::ItemData(int index) const {
    CheckIndex(index, count());
    return item(index)->data(kDataRole).toInt();
}

void ListBox::SetItemData(int index, int32_t data) {
    CheckIndex(index, count());
    item(index)->setData(kDataRole, data);
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= count()) rt::Raise(rt::kErrInvalidPropertyValue, "ListIndex");
    setCurrentRow(index); // the same signal as a user pick raises Click
    if (index == -1) clearSelection();
}

std::string ListBox::Text() const {
    const int row = currentRow();
    return row < 0 ? std::string() : rt::FromUnicode(item(row)->text());
}

// --- ComboBox ------------------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!quiet_ && index >= 0 && Click) Click();
    });
}

void ComboBox::AddItem(std::string_view text, int index) {
    const QString t = rt::ToUnicode(text);
    if (index < 0) {
        index = sorted_ ? SortedPlace(
                              t, [this] { return count(); }, [this](int i) { return itemText(i); })
                        : count();
    } else if (index > count()) {
        rt::Raise(rt::kErrInvalidCall, "AddItem index");
    }
    // Adding to a list keeps the original's "nothing selected" until the program or user picks.
    const int current = currentIndex();
    quiet_ = true;
    insertItem(index, t);
    if (current < 0) setCurrentIndex(-1);
    quiet_ = false;
    newIndex_ = index;
}

void ComboBox::RemoveItem(int index) {
    CheckIndex(index, count());
    quiet_ = true;
    removeItem(index);
    quiet_ = false;
}

void ComboBox::Clear() {
    quiet_ = true;
    clear();
    quiet_ = false;
    newIndex_ = -1;
}

std::string ComboBox::List(int index) const {
    CheckIndex(index, count());
    return rt::FromUnicode(itemText(index));
}

int32_t ComboBox::ItemData(int index) const {
    CheckIndex(index, count());
    return itemData(index, kDataRole).toInt();
}

void ComboBox::SetItemData(int index, int32_t data) {
    CheckIndex(index, count());
    setItemData(index, data, kDataRole);
}

void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= count()) rt::Raise(rt::kErrInvalidPropertyValue, "ListIndex");
    setCurrentIndex(index);
}

std::string ComboBox::Text() const {
    return rt::FromUnicode(currentText());
}

void ComboBox::SetText(std::string_view text) {
    if (isEditable())
        setEditText(rt::ToUnicode(text));
    else {
        const int i = findText(rt::ToUnicode(text), Qt::MatchFixedString);
        if (i < 0) rt::Raise(rt::kErrPropertyReadOnly, "Text is read-only"); // the original's "property is read-only"
        SetListIndex(i);
    }
}

// --- Grid ----------------------------------------------------------------------------------

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::cellClicked, this, [this] {
        if (Click) Click();
    });
}

void Grid::SetRows(int rows) {
    setRowCount(std::max(rows, 0));
}
void Grid::SetCols(int cols) {
    setColumnCount(std::max(cols, 0));
}

QTableWidgetItem* Grid::Cell(int row, int col) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        rt::Raise(rt::kErrInvalidPropertyIndex, "Grid cell"); // invalid index
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem();
        setItem(row, col, it);
    }
    return it;
}

std::string Grid::TextMatrix(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) rt::Raise(rt::kErrInvalidPropertyIndex, "Grid cell");
    const QTableWidgetItem* it = item(row, col);
    return it ? rt::FromUnicode(it->text()) : std::string();
}

void Grid::SetTextMatrix(int row, int col, std::string_view text) {
    Cell(row, col)->setText(rt::ToUnicode(text));
}

Color Grid::CellBackColor(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    const QBrush b = it ? it->background() : QBrush();
    return b.style() == Qt::NoBrush ? kWhite : FromQColor(b.color());
}

Color Grid::CellForeColor(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    const QBrush b = it ? it->foreground() : QBrush();
    return b.style() == Qt::NoBrush ? kBlack : FromQColor(b.color());
}

void Grid::SetCellColors(int row, int col, Color back, Color fore) {
    QTableWidgetItem* it = Cell(row, col);
    it->setBackground(ToQColor(back));
    it->setForeground(ToQColor(fore));
}

void Grid::SetRow(int row) {
    if (row < 0 || row >= rowCount()) rt::Raise(rt::kErrInvalidPropertyIndex, "Grid row");
    setCurrentCell(row, std::max(currentColumn(), 0));
}

// --- ToggleButton --------------------------------------------------------------------------

ToggleButton::ToggleButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
    // clicked comes only from the user (and click()), never from setChecked.
    connect(this, &QPushButton::clicked, this, [this] {
        if (Click) Click();
    });
}

void ToggleButton::SetValue(bool down) {
    if (down == isChecked()) return;
    setChecked(down);
    if (Click) Click();
}

// --- Timer ---------------------------------------------------------------------------------

Timer::Timer() : timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (OnTimer) OnTimer();
    });
}

Timer::~Timer() = default;

void Timer::SetInterval(int ms) {
    if (ms < 0) rt::Raise(rt::kErrInvalidPropertyValue, "Interval");
    interval_ = ms;
    Apply();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Apply();
}

void Timer::Apply() {
    if (enabled_ && interval_ > 0)
        timer_->start(interval_); // restarts the count, as the original
    else
        timer_->stop();
}

// --- PictureBox ----------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    surface_.SetChangedHandler([this] { update(); });
}

ImageSurface& PictureBox::Surface() {
    SyncSize();
    return surface_;
}

// A widget resized before it is shown gets its resize event only when shown; drawing code may
// run before that.
void PictureBox::SyncSize() {
    if (surface_.PixelWidth() != width() || surface_.PixelHeight() != height())
        surface_.Resize(width(), height());
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, *surface_.Image());
}

void PictureBox::resizeEvent(QResizeEvent*) {
    SyncSize();
    if (Resized) Resized();
}

void PictureBox::Mouse(const MouseHandler& h, QMouseEvent* e, bool move) {
    if (!h) return;
    const Qt::MouseButtons b = move ? e->buttons() : Qt::MouseButtons(e->button());
    const int button =
        (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
    SyncSize();
    const QPointF pos = e->position();
    const float x = surface_.ScaleLeft() + surface_.ScaleX(float(pos.x()), kScalePixels, kScaleUser);
    const float y = surface_.ScaleTop() + surface_.ScaleY(float(pos.y()), kScalePixels, kScaleUser);
    h(button, ShiftMask(int(e->modifiers())), x, y);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    Mouse(MouseDown, e, false);
}
void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    Mouse(MouseMove, e, true);
}
void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    Mouse(MouseUp, e, false);
}
void PictureBox::mouseDoubleClickEvent(QMouseEvent*) {
    if (DblClick) DblClick();
}

FloodPanel::FloodPanel(QWidget* parent) : QWidget(parent) {}

void FloodPanel::SetFloodPercent(float percent) {
    const float p = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (p == percent_) return;
    percent_ = p;
    update();
}

void FloodPanel::SetBackColor(Color back) {
    back_ = back;
    update();
}

void FloodPanel::SetFloodColor(Color flood) {
    flood_ = flood;
    update();
}

void FloodPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect();
    // Sunken edge: dark above and left, light below and right.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(all.topLeft(), all.topRight());
    p.drawLine(all.topLeft(), all.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(all.bottomLeft(), all.bottomRight());
    p.drawLine(all.topRight(), all.bottomRight());
    const QRect inside = all.adjusted(1, 1, -1, -1);
    p.fillRect(inside, ToQColor(back_));
    const int filled = static_cast<int>(inside.width() * percent_ / 100 + 0.5f);
    if (filled > 0) p.fillRect(QRect(inside.left(), inside.top(), filled, inside.height()), ToQColor(flood_));
}

} // namespace gui
