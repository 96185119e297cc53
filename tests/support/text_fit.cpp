#include "tests/support/text_fit.h"
#include "tests/support/settle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <vector>
#include <cmath>

namespace testsupport {

namespace {

// Items and cells looked at in a list or grid: the first screenfuls of real contents.
constexpr int kRowsLooked = 60;

struct Room {
    int needWidth = 0, needHeight = 0, width = 0, height = 0;
    bool Fits() const { return needWidth <= width && needHeight <= height; }
};

// The text as shown: "&x" underlines x, "&&" is one ampersand.
QString Shown(const QString& text, bool mnemonic) {
    if (!mnemonic) return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// The text without the blanks at its end, which show nothing.
QString Visible(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// Widest line and the height of all lines.
Room Need(const QFontMetrics& fm, const QString& text) {
    Room r;
    const QStringList lines = text.split('\n');
    for (const QString& line : lines)
        r.needWidth = std::max(r.needWidth, fm.horizontalAdvance(Visible(line)));
    r.needHeight = fm.height() * int(lines.size());
    return r;
}

QString Name(const QWidget& control) {
    return control.objectName().isEmpty() ? QString::fromLatin1(control.metaObject()->className())
                                          : control.objectName();
}

std::string Describe(const QWidget& window, const QWidget& control, const QString& text, const Room& r,
                     const QString& where = {}) {
    return QString("%1.%2%3 \"%4\" needs %5 x %6 px, has %7 x %8")
        .arg(window.objectName(), Name(control), where, text)
        .arg(r.needWidth)
        .arg(r.needHeight)
        .arg(r.width)
        .arg(r.height)
        .toStdString();
}

Room LabelRoom(const QLabel& l, QString& text) {
    text = l.text();
    // The window rules show every label as plain text unless it was made rich on purpose.
    if (text.isEmpty() || l.textFormat() == Qt::RichText) return {};
    const QFontMetrics fm(l.font());
    text = Shown(text, l.buddy() != nullptr);
    const QRect c = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
    int indent = l.indent();
    if (indent < 0) indent = l.frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    Room r;
    r.width = c.width() - ((l.alignment() & Qt::AlignHCenter) ? 0 : indent);
    r.height = c.height();
    if (!l.wordWrap()) {
        const Room need = Need(fm, text);
        r.needWidth = need.needWidth;
        r.needHeight = need.needHeight;
        return r;
    }
    // A wrapped label needs its widest word on a line and all its lines in its height.
    for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        r.needWidth = std::max(r.needWidth, fm.horizontalAdvance(word));
    QTextLayout layout(text, l.font());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
        line.setLineWidth(r.width);
    layout.endLayout();
    r.needHeight = lines * fm.height() + (lines - 1) * std::max(0, fm.leading());
    return r;
}

Room ButtonRoom(const QAbstractButton& b, QString& text) {
    text = Shown(b.text(), true);
    if (text.isEmpty()) return {};
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.icon = b.icon();
    opt.iconSize = b.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&b)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&b)) contents = QStyle::SE_RadioButtonContents;
    if (const auto* push = qobject_cast<const QPushButton*>(&b)) {
        if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
    }
    QRect c = b.style()->subElementRect(contents, &opt, &b);
    if (!b.icon().isNull()) c.setLeft(c.left() + b.iconSize().width() + 4);
    const Room need = Need(QFontMetrics(b.font()), text);
    return {need.needWidth, need.needHeight, c.width(), c.height()};
}

Room GroupRoom(const QGroupBox& g, QString& text) {
    text = Shown(g.title(), true);
    if (text.isEmpty()) return {};
    QStyleOptionGroupBox opt;
    opt.initFrom(&g);
    opt.text = g.title();
    opt.lineWidth = 1;
    opt.textAlignment = g.alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g.isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
    // The style draws the title bold in its own rectangle; it must lie inside the frame.
    QFont bold = g.font();
    bold.setBold(true);
    const Room need = Need(QFontMetrics(bold), text);
    return {label.left() + need.needWidth, need.needHeight, g.width() - 1, label.height()};
}

Room ComboRoom(const QComboBox& c, QString& text) {
    text = c.currentText();
    if (text.isEmpty()) return {};
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.editable = c.isEditable();
    opt.frame = c.hasFrame();
    opt.currentText = text;
    const QRect field = c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
    const Room need = Need(QFontMetrics(c.font()), text);
    return {need.needWidth, need.needHeight, field.width(), field.height()};
}

// The room of an item view's text in a cell of that rectangle, as the style lays the cell out.
Room ItemRoom(const QAbstractItemView& view, const QRect& cell, const QString& text, const QFont& font,
              Qt::Alignment align) {
    QStyleOptionViewItem opt;
    opt.initFrom(&view);
    opt.rect = cell;
    opt.font = font;
    opt.text = text;
    opt.features = QStyleOptionViewItem::HasDisplay;
    opt.displayAlignment = align;
    opt.textElideMode = view.textElideMode();
    const QRect textRect = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, &view);
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, &view) + 1;
    const Room need = Need(QFontMetrics(font), text);
    return {need.needWidth, need.needHeight, textRect.width() - 2 * margin, textRect.height()};
}

void ListItems(const QWidget& window, const QListWidget& list, std::vector<std::string>& out) {
    // A list that scrolls sideways shows every item whole to the user who scrolls.
    if (list.horizontalScrollBar()->isVisible()) return;
    const int width = list.viewport()->width();
    for (int i = 0; i < std::min(list.count(), kRowsLooked); ++i) {
        const QListWidgetItem* it = list.item(i);
        if (Visible(it->text()).isEmpty()) continue;
        QRect cell = list.visualItemRect(it);
        cell.setLeft(0);
        cell.setWidth(width);
        const Room r = ItemRoom(list, cell, it->text(), it->font(), Qt::Alignment(it->textAlignment()));
        if (!r.Fits()) out.push_back(Describe(window, list, it->text(), r, QString("[%1]").arg(i)));
    }
}

// The header row a grid keeps above its scrolling rows.
void HeaderSections(const QWidget& window, const QTableWidget& grid, std::vector<std::string>& out) {
    const QHeaderView& h = *grid.horizontalHeader();
    if (!h.isVisibleTo(&window)) return;
    for (int col = 0; col < grid.columnCount(); ++col) {
        const QString text = grid.model()->headerData(col, Qt::Horizontal).toString();
        if (Visible(text).isEmpty() || h.isSectionHidden(col) || h.sectionSize(col) <= 1) continue;
        QStyleOptionHeader opt;
        opt.initFrom(&h);
        opt.rect = QRect(0, 0, h.sectionSize(col), h.height());
        opt.section = col;
        opt.text = text;
        const QRect label = h.style()->subElementRect(QStyle::SE_HeaderLabel, &opt, &h);
        const Room need = Need(QFontMetrics(h.font()), text);
        const Room r{need.needWidth, need.needHeight, label.width(), label.height()};
        if (!r.Fits()) out.push_back(Describe(window, grid, text, r, QString("(header,%1)").arg(col)));
    }
}

void GridCells(const QWidget& window, const QTableWidget& grid, std::vector<std::string>& out) {
    HeaderSections(window, grid, out);
    for (int row = 0; row < std::min(grid.rowCount(), kRowsLooked); ++row) {
        if (grid.isRowHidden(row) || grid.rowHeight(row) == 0) continue;
        for (int col = 0; col < grid.columnCount(); ++col) {
            const QTableWidgetItem* it = grid.item(row, col);
            if (!it || Visible(it->text()).isEmpty() || grid.isColumnHidden(col) || grid.columnWidth(col) == 0) continue;
            // The grid line takes the last pixel of the cell; a column reaching past the edge of a
            // grid that cannot scroll sideways shows only its part inside.
            const int line = grid.showGrid() ? 1 : 0;
            const int shown = grid.horizontalScrollBar()->isVisible()
                                  ? grid.columnWidth(col) - line
                                  : std::min(grid.columnWidth(col) - line,
                                             grid.viewport()->width() - grid.columnViewportPosition(col));
            const QRect cell(0, 0, shown, grid.rowHeight(row) - line);
            const Room r = ItemRoom(grid, cell, it->text(), it->font(), Qt::Alignment(it->textAlignment()));
            if (!r.Fits()) out.push_back(Describe(window, grid, it->text(), r, QString("(%1,%2)").arg(row).arg(col)));
        }
    }
}

// Where a shown label or button draws its text, in its parent's coordinates; empty for others.
QRect TextRect(const QWidget& window, const QWidget& w) {
    if (!w.isVisibleTo(&window)) return {};
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (Visible(l->text()).isEmpty()) return {};
        const QRect text = l->style()->itemTextRect(QFontMetrics(l->font()), l->contentsRect(), int(l->alignment()),
                                                    l->isEnabled(), l->text());
        return text.translated(l->pos());
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        return Visible(b->text()).isEmpty() ? QRect() : b->geometry();
    return {};
}

// What a shown sibling hides of what lies under it: all of itself when it paints its background,
// else only its own text.
QRect CoverRect(const QWidget& window, const QWidget& w) {
    if (!w.isVisibleTo(&window)) return {};
    if (w.autoFillBackground() || qobject_cast<const QAbstractButton*>(&w)) return w.geometry();
    return TextRect(window, w);
}

// A shown label or button whose text lies over a grid of the window hides the grid's rows, or is
// hidden by them.
void OverGrids(const QWidget& window, const QList<const QWidget*>& controls, std::vector<std::string>& out) {
    for (const QWidget* g : controls) {
        if (!qobject_cast<const QTableWidget*>(g) || !g->isVisibleTo(&window)) continue;
        const QRect grid(g->mapTo(&window, QPoint(0, 0)), g->size());
        for (const QWidget* w : controls) {
            if (g->isAncestorOf(w) || !w->parentWidget()) continue;
            const QRect text = TextRect(window, *w);
            if (text.isEmpty()) continue;
            const QRect onWindow(w->parentWidget()->mapTo(&window, text.topLeft()), text.size());
            if (onWindow.intersects(grid))
                out.push_back(QString("%1.%2 lies over the grid %3").arg(window.objectName(), Name(*w), Name(*g)).toStdString());
        }
    }
}

// Relative luminance of a colour, as the contrast measure of the web's accessibility rules.
double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of that part of the picture have: the background behind a text or line.
QRgb Background(const QImage& picture, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) best = it.key(), most = it.value();
    return best;
}

// Shown, enabled labels and plain box shapes draw their text or lines in their foreground colour:
// against the pixels behind them on the window's picture it must stand out. (A box that fills
// itself, a colour sample, shows its outline against what surrounds it.) A contrast ratio of 3
// is the least the accessibility rules allow for large text; black on navy has 1.5.
constexpr double kLeastContrast = 3.0;

void Unreadable(const QWidget& window, const QList<const QWidget*>& controls, std::vector<std::string>& out) {
    QImage picture;
    for (const QWidget* w : controls) {
        if (!w->isVisibleTo(&window) || !w->isEnabled() || !w->parentWidget()) continue;
        QRect area;
        if (qobject_cast<const QLabel*>(w)) {
            area = TextRect(window, *w);
        } else if (const auto* f = qobject_cast<const QFrame*>(w);
                   f && f->metaObject() == &QFrame::staticMetaObject && f->frameShape() == QFrame::Box &&
                   f->frameShadow() == QFrame::Plain && !f->autoFillBackground()) {
            area = f->geometry();
        }
        if (area.isEmpty()) continue;
        if (picture.isNull()) picture = const_cast<QWidget&>(window).grab().toImage();
        const QRect onPicture(w->parentWidget()->mapTo(&window, area.topLeft()) * picture.devicePixelRatio(),
                              area.size() * picture.devicePixelRatio());
        const QRgb fore = w->palette().color(QPalette::Active, w->foregroundRole()).rgb();
        const QRgb back = Background(picture, onPicture);
        const double contrast = Contrast(fore, back);
        if (contrast < kLeastContrast)
            out.push_back(QString("%1.%2 is drawn in %3 on %4 (contrast %5)")
                              .arg(window.objectName(), Name(*w), QColor(fore).name(), QColor(back).name())
                              .arg(contrast, 0, 'f', 1)
                              .toStdString());
    }
}

// A shown control that reaches past an edge of the control that holds it, which cuts off the part
// outside (a list's last rows and scroll arrow, the lower part of a line of text).
void OutsideTheirParents(const QWidget& window, const QList<const QWidget*>& controls, std::vector<std::string>& out) {
    for (const QWidget* w : controls) {
        const QWidget* parent = w->parentWidget();
        if (!parent || w->isWindow() || !w->isVisibleTo(&window) || w->size().isEmpty()) continue;
        const QRect inside = parent->rect();
        const QRect at = w->geometry();
        if (inside.contains(at)) continue;
        out.push_back(QString("%1.%2 (%3,%4 %5x%6) leaves %7 (%8x%9)")
                          .arg(window.objectName(), Name(*w))
                          .arg(at.x())
                          .arg(at.y())
                          .arg(at.width())
                          .arg(at.height())
                          .arg(Name(*parent))
                          .arg(inside.width())
                          .arg(inside.height())
                          .toStdString());
    }
}

} // namespace

std::vector<std::string> ClippedTexts(const QWidget& window) {
    std::vector<std::string> out;
    // Measured at rest: a caption just set has its control laid out for it.
    if (!Settle()) out.push_back(window.objectName().toStdString() + " never comes to rest");
    QList<const QWidget*> controls = window.findChildren<const QWidget*>();
    OutsideTheirParents(window, controls, out);
    OverGrids(window, controls, out);
    Unreadable(window, controls, out);
    for (const QWidget* w : controls) {
        if (!w->isVisibleTo(&window) || w->width() <= 0 || w->height() <= 0) continue;
        // A sibling drawn later must not hide this control's text.
        const QRect drawn = TextRect(window, *w);
        if (!drawn.isEmpty() && w->parentWidget()) {
            const QObjectList& siblings = w->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
                const auto* s = qobject_cast<const QWidget*>(siblings[i]);
                if (s && CoverRect(window, *s).intersects(drawn))
                    out.push_back(
                        QString("%1.%2 is covered by %3").arg(window.objectName(), Name(*w), Name(*s)).toStdString());
            }
        }
        QString text;
        Room r;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            r = LabelRoom(*l, text);
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            r = ButtonRoom(*b, text);
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            r = GroupRoom(*g, text);
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            r = ComboRoom(*c, text);
        } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            ListItems(window, *list, out);
        } else if (const auto* grid = qobject_cast<const QTableWidget*>(w)) {
            GridCells(window, *grid, out);
        }
        if (!text.isEmpty() && !r.Fits()) out.push_back(Describe(window, *w, text, r));
    }
    return out;
}

int TitleBarNeeds(const QString& title) {
    QFont face = QApplication::font();
    face.setBold(true);
    return QFontMetrics(face).horizontalAdvance(title) + 3 * 32;
}

namespace {

// Ink: the dark pixels of text drawn dark on a light ground.
bool Ink(QRgb pixel) { return qGray(pixel) < 128; }

} // namespace

bool ShowsLetterForLetter(const QImage& picture, const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    std::vector<int> at{0};
    for (const QChar c : text)
        at.push_back(at.back() + fm.horizontalAdvance(c));
    QImage letters(std::max(at.back(), 1), fm.height(), QImage::Format_RGB32);
    letters.fill(Qt::white);
    {
        QPainter p(&letters);
        p.setFont(font);
        p.setPen(Qt::black);
        for (qsizetype i = 0; i < text.size(); ++i)
            p.drawText(at[size_t(i)], fm.ascent(), QString(text[i]));
    }
    // Only the box the letters' ink covers: a control may draw its line in less than the face's
    // whole height.
    QRect box;
    for (int y = 0; y < letters.height(); ++y)
        for (int x = 0; x < letters.width(); ++x)
            if (Ink(letters.pixel(x, y))) box |= QRect(x, y, 1, 1);
    if (box.isEmpty()) return false;
    const QImage want = letters.copy(box);
    const QImage seen = picture.convertToFormat(QImage::Format_RGB32);
    for (int y0 = 0; y0 + want.height() <= seen.height(); ++y0) {
        for (int x0 = 0; x0 + want.width() <= seen.width(); ++x0) {
            bool same = true;
            for (int y = 0; same && y < want.height(); ++y) {
                const auto* w = reinterpret_cast<const QRgb*>(want.constScanLine(y));
                const auto* g = reinterpret_cast<const QRgb*>(seen.constScanLine(y0 + y)) + x0;
                for (int x = 0; same && x < want.width(); ++x)
                    same = Ink(w[x]) == Ink(g[x]);
            }
            if (same) return true;
        }
    }
    return false;
}

} // namespace testsupport
