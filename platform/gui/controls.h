// Controls where Qt's widgets differ from what the windows rely on:
// - CheckBox: values 0 unticked, 1 ticked, 2 greyed; setting the value raises Click.
// - ListBox, ComboBox: per-item data, ListIndex whose assignment raises Click as a user pick
//   does, and the original's sorted order (case-insensitive). A list box that gets the focus
//   picks no item by itself, and a click on the item already picked raises Click again.
// - Grid: cell text, colours and pictures by row and column; row 0 may be the grid's own header
//   row that stays when the rows scroll; a grid without highlight shows selected cells in their
//   own colours; MouseDown reports the button, the Shift mask and the row pressed; Tab leaves
//   the grid for the next control. The toolkit's numbered headers are never shown.
// - ToggleButton: a two-state button whose programmatic set raises Click once.
// - Timer: calls its handler every Interval ms while Enabled.
// - PictureBox: shows an ImageSurface and reports the mouse in the surface's user units.
// - FloodPanel: the 3-D panel used as a progress bar: a fill percentage in a fill colour.
// - PlaceTwips: a control's name and its place in twips, as the windows lay them out.
// Handlers are plain std::function members named as the original's events. A value set to what
// it already holds raises nothing. Texts are Windows-1252 bytes.
// Callers: the windows of every subsystem. Include only in window code (it pulls in QtWidgets).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/image_surface.h"

class QLabel;
class QTimer;

namespace gui {

class CheckBox : public QCheckBox {
  public:
    explicit CheckBox(QWidget* parent = nullptr);
    int Value() const;
    void SetValue(int value); // 0, 1 or 2; raises Click when it changes
    std::function<void()> Click;

  protected:
    void nextCheckState() override;
};

class ListBox : public QListWidget {
  public:
    explicit ListBox(QWidget* parent = nullptr);
    // At the end, or at its sorted place when Sorted; index >= 0 inserts there. NewIndex tells where.
    void AddItem(std::string_view text, int index = -1);
    void RemoveItem(int index);
    void Clear(); // raises nothing
    int ListCount() const { return count(); }
    std::string List(int index) const;
    int32_t ItemData(int index) const;
    void SetItemData(int index, int32_t data);
    int NewIndex() const { return newIndex_; }
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index); // -1 selects nothing; raises Click when it changes to an item
    std::string Text() const;     // the selected item's text
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    std::function<void()> Click;
    std::function<void()> DblClick;

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    bool sorted_ = false;
    bool quiet_ = false;
    int newIndex_ = -1;
};

class ComboBox : public QComboBox {
  public:
    explicit ComboBox(QWidget* parent = nullptr);
    void AddItem(std::string_view text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    std::string List(int index) const;
    int32_t ItemData(int index) const;
    void SetItemData(int index, int32_t data);
    int NewIndex() const { return newIndex_; }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index);
    std::string Text() const;
    void SetText(std::string_view text);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    std::function<void()> Click;

  private:
    bool sorted_ = false;
    bool quiet_ = false;
    int newIndex_ = -1;
};

class Grid : public QTableWidget {
  public:
    explicit Grid(QWidget* parent = nullptr);
    int Rows() const { return rowCount(); }
    int Cols() const { return columnCount(); }
    void SetRows(int rows);
    void SetCols(int cols);
    // 1: row 0 is the fixed header row, shown above the others and never scrolled away (the
    // toolkit's numbered headings are gone); 0: every row scrolls, as before.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::string_view text);
    // The column width in pixels that shows text whole in a cell: the grid's face, the style's
    // cell margins and the grid line.
    int ColWidthFor(std::string_view text) const;
    // Qt alignment flags of one cell's text (the header's too for row 0).
    void SetCellAlignment(int row, int col, int alignment);
    Color CellBackColor(int row, int col) const;
    Color CellForeColor(int row, int col) const;
    void SetCellColors(int row, int col, Color back, Color fore);
    // A picture drawn centred in the cell; a null image removes it.
    void SetCellPicture(int row, int col, const QImage& picture);
    QImage CellPicture(int row, int col) const;
    // False: a selected cell keeps its own colours and no focus frame (the grid shows its
    // selection only through the colours the program gives the cells).
    bool HighLight() const { return highLight_; }
    void SetHighLight(bool on);
    int Row() const { return currentRow(); }
    void SetRow(int row);
    std::function<void()> Click; // a mouse click on a cell
    // The current cell moved: by a click, the arrow and paging keys, or SetRow.
    std::function<void()> RowColChange;
    // A button pressed over the cells, after the grid has moved its current row there: button 1
    // left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; row -1 below the last row.
    std::function<void(int button, int shift, int row)> MouseDown;

  protected:
    void mousePressEvent(QMouseEvent* e) override;

  private:
    QTableWidgetItem* Cell(int row, int col);
    void SyncHeader(int col);
    int fixedRows_ = 0;
    bool highLight_ = true;
};

class ToggleButton : public QPushButton {
  public:
    explicit ToggleButton(QWidget* parent = nullptr);
    bool Value() const { return isChecked(); }
    void SetValue(bool down); // raises Click once when it changes
    std::function<void()> Click;
};

class Timer {
  public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    int Interval() const { return interval_; }
    void SetInterval(int ms); // 0 stops it
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    std::function<void()> OnTimer;

  private:
    void Apply();
    std::unique_ptr<QTimer> timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

class PictureBox : public QWidget {
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    // The picture, sized to the widget (also before the widget is first shown).
    ImageSurface& Surface();
    // button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; position in user units.
    using MouseHandler = std::function<void(int button, int shift, float x, float y)>;
    MouseHandler MouseDown, MouseMove, MouseUp;
    std::function<void()> DblClick;
    std::function<void()> Resized;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void Mouse(const MouseHandler& h, QMouseEvent* e, bool move);
    void SyncSize();
    ImageSurface surface_;
};

// A sunken panel whose left FloodPercent of the inside is painted in the flood colour, the rest in
// the back colour. Colours are 0x00BBGGRR.
class FloodPanel : public QWidget {
  public:
    explicit FloodPanel(QWidget* parent = nullptr);
    float FloodPercent() const { return percent_; }
    void SetFloodPercent(float percent); // clamped to 0..100
    void SetBackColor(Color back);
    void SetFloodColor(Color flood);
    Color BackColor() const { return back_; }
    Color FloodColor() const { return flood_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    float percent_ = 0;
    Color back_ = 0xC0C0C0;
    Color flood_ = 0xFF0000;
};

// A place given in the window designer's twips (15 to a pixel), in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Names a control and places it by twips; returns it.
template <class W> W* PlaceTwips(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(TwipsRect(left, top, width, height));
    return w;
}

// The width a control needs to show its whole caption with the face and style in use: labels,
// check boxes, option buttons and command buttons; 0 for other controls. Where the design's
// width was drawn for the original's narrower faces, the window widens that control to it.
int CaptionWidth(const QWidget& control);
// Widens a control whose caption does not fit to CaptionWidth, keeping its place.
void WidenToCaption(QWidget& control);

// The text colour that reads on a background: black on a light one, white on a dark one.
Color TextColorOn(Color back);
// A label (or a line shape) on a picture or over the map: its text or line in the colour that
// reads on back, and back behind it when filled (otherwise the picture shows through).
void SetLabelColors(QWidget& label, Color back, bool filled);

} // namespace gui
