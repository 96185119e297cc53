/*
 * Wraps Qt widgets as controls whose events are plain std::function members, with integer indexes,
 * 0x00BBGGRR colours and byte-string texts converted at each boundary. List and combo boxes raise
 * Click only for picks: a quiet_ flag is set around every programmatic insert, remove, clear and
 * focus change, so the current-row signals those cause are ignored. Indexes are checked before use
 * and bad ones raise runtime errors. When the grid has a fixed row, row 0 is kept hidden and its
 * text and alignment are copied into the horizontal header. The picture box and flood panel paint
 * their own contents.
 */
#include "platform/gui/controls.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

#include "platform/gui/keys.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace gui {

namespace {

// Item data and cell pictures live in their own roles, apart from the display text, so setting
// them never changes what the item shows.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kPictureRole = Qt::UserRole + 2;

// The low byte is red, so 0x0000FF converts to pure red.
QColor ToQColor(Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// Alpha is dropped, so an item colour read back is always opaque.
Color FromQColor(const QColor& c) {
    return Color(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Where a new item goes in a sorted list: after every item that is not greater, ignoring case.
template <class Count, class TextAt> int SortedPlace(const QString& text, Count count, TextAt textAt) {
    // Scans from the front and passes equal texts, so a duplicate goes after its equals. Example:
    // inserting "Abc" into "abc","ABD" compares equal to "abc", stops at "ABD" and returns 1.
    int i = 0;
    while (i < count() && QString::compare(textAt(i), text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

// Valid indexes are 0..count-1, so on an empty list every index raises.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) rt::Raise(rt::kErrInvalidPropertyValue, "list index");
}

} // namespace

// --- CheckBox ------------------------------------------------------------------------------

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    // Tristate is needed so the program can set the greyed state; nextCheckState below keeps user
    // clicks to two states.
    setTristate(true);
    // clicked comes only from user interaction, which is why SetValue calls Click itself.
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
    // Setting the value it already holds raises no Click.
    if (value == Value()) return;
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    if (Click) Click();
}

// A user click only ticks and unticks; the greyed state is set by the program.
void CheckBox::nextCheckState() {
    // A click from the greyed state goes to ticked.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// --- ListBox -------------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 (nothing picked) never raises Click, and changes made while quiet_ is set are not
        // picks.
        if (!quiet_ && row >= 0 && Click) Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (DblClick) DblClick();
    });
}

void ListBox::AddItem(std::string_view text, int index) {
    const QString t = rt::ToUnicode(text);
    // A negative index means append, or the sorted place; an index equal to count is allowed and
    // appends.
    if (index < 0) {
        index = sorted_ ? SortedPlace(
                              t, [this] { return count(); }, [this](int i) { return item(i)->text(); })
                        : count();
    } else if (index > count()) {
        rt::Raise(rt::kErrInvalidCall, "AddItem index");
    }
    // Inserting can move the current row and fire currentRowChanged; quiet_ keeps that from
    // looking like a pick.
    quiet_ = true;
    insertItem(index, t);
    quiet_ = false;
    // NewIndex reports the place actually used, including a computed sorted place.
    newIndex_ = index;
}

void ListBox::RemoveItem(int index) {
    CheckIndex(index, count());
    quiet_ = true;
    // takeItem only detaches the item from the widget; the delete frees it.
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
    // currentRowChanged fires only when the row really changes, so re-setting the same index
    // raises no Click.
    setCurrentRow(index); // the same signal as a user pick raises Click
    // Setting row -1 can leave a selection highlight behind, so the selection is cleared as well.
    if (index == -1) clearSelection();
}

// The toolkit makes the first item current when the focus arrives by the keyboard or with the
// window; the original's list keeps ListIndex -1 until the user picks.
void ListBox::focusInEvent(QFocusEvent* e) {
    const bool none = currentRow() < 0;
    quiet_ = true;
    QListWidget::focusInEvent(e);
    // If the base handler made a row current where none was, that row is dropped again; both
    // changes happen under quiet_, so neither raises Click.
    if (none && currentRow() >= 0) setCurrentRow(-1);
    quiet_ = false;
}

// Every click on an item is a pick, also on the item already picked (the row does not change, so
// the toolkit's signal does not come).
void ListBox::mousePressEvent(QMouseEvent* e) {
    const int before = currentRow();
    QListWidget::mousePressEvent(e);
    const QListWidgetItem* hit = itemAt(e->position().toPoint());
    // The extra Click fires only when the press landed on the row that was already current and the
    // row stayed put; a press that moves the row already raised Click through the signal, so it is
    // not raised twice. Only the left button counts.
    if (e->button() == Qt::LeftButton && hit && row(hit) == before && currentRow() == before && Click)
        Click();
}

std::string ListBox::Text() const {
    const int row = currentRow();
    // With nothing picked the text is empty.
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
    // Inserting into a combo with no current item makes the first item current; resetting to -1
    // keeps nothing selected, and quiet_ hides both index changes.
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
    // Click follows through currentIndexChanged, so it fires only when the index changes to an
    // item.
    setCurrentIndex(index);
}

std::string ComboBox::Text() const {
    return rt::FromUnicode(currentText());
}

void ComboBox::SetText(std::string_view text) {
    // In an editable combo the edit text is replaced without changing the index, so no Click is
    // raised.
    if (isEditable())
        setEditText(rt::ToUnicode(text));
    else {
        // MatchFixedString compares without case, so "abc" finds "ABC"; a match then picks that
        // item through SetListIndex.
        const int i = findText(rt::ToUnicode(text), Qt::MatchFixedString);
        if (i < 0) rt::Raise(rt::kErrPropertyReadOnly, "Text is read-only"); // the original's "property is read-only"
        SetListIndex(i);
    }
}

// --- Grid ----------------------------------------------------------------------------------

namespace {

// Draws a cell: without highlight in its own colours even when selected, and its picture centred.
class GridCellDelegate : public QStyledItemDelegate {
  public:
    explicit GridCellDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        // With HighLight off, the selected and focus flags are stripped before painting, so the
        // cell is drawn with its own brushes and no focus frame.
        if (!grid_->HighLight()) o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(p, o, index);
        const QVariant picture = index.data(kPictureRole);
        // Cells with no picture store an invalid variant (see SetCellPicture), so they skip the
        // image.
        if (!picture.isValid()) return;
        const QImage img = picture.value<QImage>();
        // The image is drawn after the cell's background and text, at its natural size, centred in
        // the cell.
        p->drawImage(QStyle::alignedRect(o.direction, Qt::AlignCenter, img.size(), o.rect), img);
    }

  private:
    Grid* grid_;
};

} // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is parented to the grid, so the grid owns and deletes it.
    setItemDelegate(new GridCellDelegate(this));
    // The original's grid leaves Tab to the window: it moves to the next control, not cell.
    setTabKeyNavigation(false);
    // Row 0 is the grid's own header (SetFixedRows keeps it above the rows): the toolkit's numbered
    // headers would take the room the columns were laid out with. A row is the face's height and
    // a little, as the original's.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Three pixels above the font height, so descenders are not clipped.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 3);
    connect(this, &QTableWidget::cellClicked, this, [this] {
        if (Click) Click();
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row) {
        // currentCellChanged gives row -1 when the current cell is cleared; that raises no
        // RowColChange.
        if (row >= 0 && RowColChange) RowColChange();
    });
}

int Grid::ColWidthFor(std::string_view text) const {
    QStyleOptionViewItem opt;
    opt.initFrom(this);
    opt.font = font();
    opt.fontMetrics = fontMetrics();
    opt.text = rt::ToUnicode(text);
    opt.features = QStyleOptionViewItem::HasDisplay;
    // Measures the text with the same kind of style option the delegate paints from, so the width
    // includes the style's cell margins.
    const int cell = style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), this).width();
    // One more pixel for the grid line when grid lines are shown.
    return cell + (showGrid() ? 1 : 0);
}

void Grid::SetRows(int rows) {
    setRowCount(std::max(rows, 0));
    // Growing a grid from 0 rows creates a fresh row 0, which must be hidden again because the
    // header already shows its text.
    if (fixedRows_ && rowCount() > 0) setRowHidden(0, true);
}
void Grid::SetCols(int cols) {
    setColumnCount(std::max(cols, 0));
    // New columns need header items that copy row 0.
    if (fixedRows_)
        for (int c = 0; c < columnCount(); ++c)
            SyncHeader(c);
}

void Grid::SetFixedRows(int rows) {
    // Any positive count becomes 1; only one fixed row is supported.
    fixedRows_ = rows > 0 ? 1 : 0;
    horizontalHeader()->setVisible(fixedRows_ == 1);
    if (!fixedRows_) {
        // Without a fixed row, row 0 becomes an ordinary visible row again.
        if (rowCount() > 0) setRowHidden(0, false);
        return;
    }
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // The header is a static heading: it does not light up with the selection and clicks on it do
    // nothing.
    horizontalHeader()->setSectionsClickable(false);
    // A width of 1 twip hides a column: the header must let a section shrink to nothing.
    horizontalHeader()->setMinimumSectionSize(0);
    // Row 0 is hidden so its text is not shown twice, once in the header and once as a row.
    if (rowCount() > 0) setRowHidden(0, true);
    for (int c = 0; c < columnCount(); ++c)
        SyncHeader(c);
}

// The header shows row 0's text and alignment.
void Grid::SyncHeader(int col) {
    QTableWidgetItem* h = horizontalHeaderItem(col);
    // Header items are created on demand for columns that have none.
    if (!h) {
        h = new QTableWidgetItem();
        setHorizontalHeaderItem(col, h);
    }
    const QTableWidgetItem* cell = rowCount() > 0 ? item(0, col) : nullptr;
    h->setText(cell ? cell->text() : QString());
    const int align = cell ? cell->textAlignment() : 0;
    // An item whose alignment was never set reports 0; the header then falls back to left and
    // vertically centred.
    h->setTextAlignment(align ? Qt::Alignment(QFlag(align)) : Qt::AlignLeft | Qt::AlignVCenter);
}

QTableWidgetItem* Grid::Cell(int row, int col) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        rt::Raise(rt::kErrInvalidPropertyIndex, "Grid cell"); // invalid index
    // Cells are created on first write, so the setters work on empty cells; the read-only getters
    // never create one.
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
    if (row == 0 && fixedRows_) SyncHeader(col);
}

void Grid::SetCellAlignment(int row, int col, int alignment) {
    Cell(row, col)->setTextAlignment(Qt::Alignment(QFlag(alignment)));
    if (row == 0 && fixedRows_) SyncHeader(col);
}

Color Grid::CellBackColor(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    const QBrush b = it ? it->background() : QBrush();
    // A cell with no item or no brush reads as white (foreground as black), the defaults it is
    // painted with.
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

void Grid::SetCellPicture(int row, int col, const QImage& picture) {
    QTableWidgetItem* it = Cell(row, col);
    // A null image is stored as an invalid variant, so the delegate's isValid test skips it.
    it->setData(kPictureRole, picture.isNull() ? QVariant() : QVariant(picture));
}

QImage Grid::CellPicture(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        rt::Raise(rt::kErrInvalidPropertyIndex, "Grid cell");
    const QTableWidgetItem* it = item(row, col);
    // value<QImage>() on an invalid variant gives a null image, so a cell without a picture reads
    // as null.
    return it ? it->data(kPictureRole).value<QImage>() : QImage();
}

void Grid::SetHighLight(bool on) {
    highLight_ = on;
    // The delegate reads HighLight at paint time, so the viewport must repaint for the change to
    // show.
    viewport()->update();
}

void Grid::SetRow(int row) {
    if (row < 0 || row >= rowCount()) rt::Raise(rt::kErrInvalidPropertyIndex, "Grid row");
    // The current column is kept; when there is none (-1), column 0 is used.
    setCurrentCell(row, std::max(currentColumn(), 0));
}

void Grid::mousePressEvent(QMouseEvent* e) {
    // The base handler runs first, so the current row has already moved when MouseDown runs.
    QTableWidget::mousePressEvent(e);
    if (!MouseDown) return;
    const Qt::MouseButton b = e->button();
    // Left, right and middle map to 1, 2 and 4; any other button gives 0.
    const int button = b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
    MouseDown(button, ShiftMask(int(e->modifiers())), rowAt(int(e->position().y())));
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
    // setChecked never emits clicked, so Click is raised once here, and only on a real change.
    setChecked(down);
    if (Click) Click();
}

// --- Timer ---------------------------------------------------------------------------------

Timer::Timer() : timer_(std::make_unique<QTimer>()) {
    // The lambda has no context object; it is safe to keep because the QTimer is owned by this
    // object and dies with it.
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
    // start restarts the count even while running. enabled_ starts true, so setting a positive
    // Interval alone starts the timer.
    if (enabled_ && interval_ > 0)
        timer_->start(interval_); // restarts the count, as the original
    else
        timer_->stop();
}

// --- PictureBox ----------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // The whole widget is covered by the image, so Qt need not clear the background first; mouse
    // tracking delivers MouseMove with no button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Any change to the surface schedules a repaint.
    surface_.SetChangedHandler([this] { update(); });
}

ImageSurface& PictureBox::Surface() {
    // Resizes first, so drawing done before the first show lands on a surface of the right size.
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
    // A move reports every button held (left and right together give 3); a press or release
    // reports only the button that changed.
    const Qt::MouseButtons b = move ? e->buttons() : Qt::MouseButtons(e->button());
    const int button =
        (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
    SyncSize();
    const QPointF pos = e->position();
    // The pixel offset is converted to user units and added to the surface's left and top origin.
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
    // Clamping comes first, so setting 150 when already at 100 repaints nothing.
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
    // The inside leaves out the one-pixel edge on each side.
    const QRect inside = all.adjusted(1, 1, -1, -1);
    p.fillRect(inside, ToQColor(back_));
    // Rounded to whole pixels: an inside 98 px wide at 33.3% fills 98*0.333+0.5 = 33.1, so 33 px.
    const int filled = static_cast<int>(inside.width() * percent_ / 100 + 0.5f);
    if (filled > 0) p.fillRect(QRect(inside.left(), inside.top(), filled, inside.height()), ToQColor(flood_));
}

// --- captions ------------------------------------------------------------------------------

int CaptionWidth(const QWidget& control) {
    const QFontMetrics fm(control.font());
    if (const auto* l = qobject_cast<const QLabel*>(&control)) {
        // Word-wrapped and empty labels report 0, so WidenToCaption leaves them alone.
        if (l->wordWrap() || l->text().isEmpty()) return 0;
        return l->sizeHint().width();
    }
    // The size hint already includes the tick box or the round button indicator.
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control))
        return control.sizeHint().width();
    if (const auto* b = qobject_cast<const QPushButton*>(&control)) {
        if (b->text().isEmpty()) return 0;
        // The frame the style draws round the caption, and a pixel on either side of it.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = QRect(0, 0, 100, 30);
        // The style's frame is measured by asking for the contents rectangle of a 100x30 button:
        // if that rectangle is 88 wide, the frame takes 12.
        const int frame = 100 - b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
        // TextShowMnemonic keeps an '&' marker out of the measured width.
        return fm.size(Qt::TextShowMnemonic, b->text()).width() + frame + 2;
    }
    return 0;
}

void WidenToCaption(QWidget& control) {
    const int need = CaptionWidth(control);
    // Only widens; a control already wide enough keeps its width.
    if (need > control.width()) control.resize(need, control.height());
}

Color TextColorOn(Color back) {
    // Weighted brightness of red, green and blue. 0x800000 (blue 128) gives 14, so white text;
    // 0xFFFF80 gives (299*128+587*255+114*255)/1000 = 217, so black.
    const int luma = (299 * int(back & 0xFF) + 587 * int((back >> 8) & 0xFF) + 114 * int((back >> 16) & 0xFF)) / 1000;
    return luma < 128 ? kWhite : kBlack;
}

void SetLabelColors(QWidget& label, Color back, bool filled) {
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, ToQColor(TextColorOn(back)));
    if (filled) p.setColor(QPalette::Window, ToQColor(back));
    label.setPalette(p);
    // The background is filled only when asked; otherwise whatever is behind the label shows
    // through, and only the text colour changes.
    label.setAutoFillBackground(filled);
}

} // namespace gui
