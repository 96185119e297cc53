// Surface: the one drawing interface of the program (map picture, back buffer, other pictures,
// the printer, and a recording stand-in for tests). It keeps the original picture/printer model:
// - a user scale (ScaleLeft/Top/Width/Height) that maps coordinates only: pen widths stay in
//   device pixels and font sizes in points;
// - drawing state (colours 0x00BBGGRR, FillStyle, DrawWidth, DrawStyle, DrawMode, font, CurrentX/Y);
// - the operations Cls, Line, Circle, PSet, Print, Tab, TextWidth/TextHeight in user units, and
//   Polygon/Polyline/BitBlt in device pixels (what the original did through the hDC).
// Callers: the renderer's symbol class and layers, the map window, printing and briefing code.
// Implementations: ImageSurface, RecordingSurface (image_surface.h), PrinterSurface (printer_surface.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QImage;
class QPoint;
class QGlyphRun;
template <typename T> class QList;
class QPaintDevice;

namespace gui {

// 0x00BBGGRR, red in the low byte, as the colour settings hold it.
using Color = int32_t;
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

enum FillStyle : int16_t {
    kFillSolid = 0,
    kFillTransparent = 1,
    kFillHorizontal = 2,
    kFillVertical = 3,
    kFillUpwardDiagonal = 4,
    kFillDownwardDiagonal = 5,
    kFillCross = 6,
    kFillDiagonalCross = 7,
};

enum DrawStyle : int16_t {
    kDrawSolid = 0,
    kDrawDash = 1,
    kDrawDot = 2,
    kDrawDashDot = 3,
    kDrawDashDotDot = 4,
    kDrawInvisible = 5,
    kDrawInsideSolid = 6,
};

// The sixteen pen mixes (binary raster operations); the program uses copy pen, xor pen and invert.
enum DrawMode : int16_t {
    kModeBlackness = 1,
    kModeNotMergePen = 2,
    kModeMaskNotPen = 3,
    kModeNotCopyPen = 4,
    kModeMaskPenNot = 5,
    kModeInvert = 6,
    kModeXorPen = 7,
    kModeNotMaskPen = 8,
    kModeMaskPen = 9,
    kModeNotXorPen = 10,
    kModeNop = 11,
    kModeMergeNotPen = 12,
    kModeCopyPen = 13,
    kModeMergePenNot = 14,
    kModeMergePen = 15,
    kModeWhiteness = 16,
};

// Scale codes of ScaleX/ScaleY and ScaleMode.
enum ScaleUnit : int16_t {
    kScaleUser = 0, // the surface's current scale, whatever its mode
    kScaleTwips = 1,
    kScalePoints = 2,
    kScalePixels = 3,
    kScaleInches = 5,
    kScaleMillimetres = 6,
    kScaleCentimetres = 7,
};

// BitBlt raster operations (the Windows ternary codes).
enum RasterOp : uint32_t {
    kSrcCopy = 0x00CC0020,
    kSrcPaint = 0x00EE0086,  // S | D
    kSrcAnd = 0x008800C6,    // S & D
    kSrcInvert = 0x00660046, // S ^ D
    kSrcErase = 0x00440328,  // S & ~D
    kNotSrcCopy = 0x00330008,
    kNotSrcErase = 0x001100A6, // ~(S | D)
    kMergePaint = 0x00BB0226,  // ~S | D
    kDstInvert = 0x00550009,
    kBlackness = 0x00000042,
    kWhiteness = 0x00FF0062,
};

// Shapes of Line: a line, a box outlined with the pen and filled per FillStyle ("B"), a box
// filled with the line colour ("BF").
enum class LineShape { kLine, kBox, kFilledBox };

// Printer orientation codes.
constexpr int16_t kPortrait = 1;
constexpr int16_t kLandscape = 2;

// A device point, as the original's GDI point lists hold them.
struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The drawing state as one value (RecordingSurface logs it with every call).
struct DrawState {
    Color foreColor = kBlack;
    Color backColor = kWhite;
    Color fillColor = kBlack;
    int16_t fillStyle = kFillTransparent;
    int16_t drawWidth = 1;
    int16_t drawStyle = kDrawSolid;
    int16_t drawMode = kModeCopyPen;
    std::string fontName = "MS Sans Serif";
    float fontSize = 8.25f;
    bool fontBold = false;
    float currentX = 0;
    float currentY = 0;
    // Clip rectangle in device pixels, edges included; drawing outside it is dropped.
    bool clipOn = false;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

class Surface {
  public:
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // --- size and scale -------------------------------------------------------------------
    // Drawable size in device pixels, and twips per device pixel (15 on screen).
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;

    int16_t ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int16_t mode); // kScaleTwips or kScalePixels (others: error 380)
    float ScaleLeft() const { return scaleLeft_; }
    float ScaleTop() const { return scaleTop_; }
    float ScaleWidth() const;
    float ScaleHeight() const;
    // Each of these switches to a user scale (mode 0), keeping the other three values. Every scale
    // change keeps the current point where it is on the device (CurrentX/Y change their numbers).
    void SetScaleLeft(float v);
    void SetScaleTop(float v);
    void SetScaleWidth(float v);  // 0: error 380
    void SetScaleHeight(float v); // 0: error 380
    // Outer size in twips (no border here, so the drawable size).
    float Width() const { return float(PixelWidth() * TwipsPerPixelX()); }
    float Height() const { return float(PixelHeight() * TwipsPerPixelY()); }

    // Converts a horizontal (vertical) length between units; kScaleUser is this surface's scale.
    float ScaleX(float value, int16_t from = kScaleUser, int16_t to = kScalePixels) const;
    float ScaleY(float value, int16_t from = kScaleUser, int16_t to = kScalePixels) const;
    // Twips per unit: ScaleX(v, from, to) is float(v * UnitsToTwipsX(from) / UnitsToTwipsX(to)),
    // or 0 where the second is 0.
    double UnitsToTwipsX(int16_t unit) const;
    double UnitsToTwipsY(int16_t unit) const;

    // --- drawing state --------------------------------------------------------------------
    const DrawState& State() const { return st_; }
    Color ForeColor() const { return st_.foreColor; }
    Color BackColor() const { return st_.backColor; }
    Color FillColor() const { return st_.fillColor; }
    int16_t FillStyle() const { return st_.fillStyle; }
    int16_t DrawWidth() const { return st_.drawWidth; }
    int16_t DrawStyle() const { return st_.drawStyle; }
    int16_t DrawMode() const { return st_.drawMode; }
    const std::string& FontName() const { return st_.fontName; }
    float FontSize() const { return st_.fontSize; }
    bool FontBold() const { return st_.fontBold; }
    float CurrentX() const { return st_.currentX; }
    float CurrentY() const { return st_.currentY; }

    void SetForeColor(Color c);
    // On a picture, a new BackColor also clears it (as the original's pictures did).
    virtual void SetBackColor(Color c);
    void SetFillColor(Color c);
    void SetFillStyle(int16_t s); // 0..7, else error 380
    void SetDrawWidth(int16_t w); // at least 1, else error 380
    void SetDrawStyle(int16_t s); // 0..6, else error 380
    void SetDrawMode(int16_t m);  // 1..16, else error 380
    void SetFontName(std::string_view name);
    void SetFontSize(float points); // > 0, else error 380
    void SetFontBold(bool bold);
    void SetCurrentX(float x);
    void SetCurrentY(float y);
    // Limits later drawing (lines, circles, points, text, polygons, pictures, blits) to the
    // rectangle between two corners in user units, edges included; Cls still clears everything.
    // Held in device pixels, so a later scale change does not move it.
    void SetClipRect(float x1, float y1, float x2, float y2);
    void ClearClip();

    // --- operations in user units ---------------------------------------------------------
    void Cls();
    // Line (x1,y1)-(x2,y2) [, colour] [, B | BF]; the current point ends at (x2, y2).
    void Line(float x1, float y1, float x2, float y2, std::optional<Color> color = {},
              LineShape shape = LineShape::kLine);
    // Line -(x2,y2): from the current point.
    void LineTo(float x2, float y2, std::optional<Color> color = {}, LineShape shape = LineShape::kLine);
    // Line from each point to the next in the current colour: the pixels, the current point and
    // the calls of those Lines (or LineTo from the current point, as the run says), the pen set
    // up once.
    struct UserPoint {
        float x = 0, y = 0;
    };
    enum class RunCalls { kLines, kLastLineTo, kLineToAfterFirst };
    void LineRun(std::span<const UserPoint> points, RunCalls calls = RunCalls::kLines);
    // Circle (x,y), radius [, colour] [, start, end [, aspect]]: a full circle (filled per
    // FillStyle) when neither angle is given, else an arc counter-clockwise from start to end
    // (radians, 0 east); a negative angle also draws the radius line to that end, and two negative
    // angles make a filled pie; equal angles give the whole ellipse. The radius is in horizontal
    // units. The current point ends at the centre.
    void Circle(float x, float y, float radius, std::optional<Color> color = {},
                std::optional<double> start = {}, std::optional<double> end = {},
                std::optional<double> aspect = {});
    // A round dot DrawWidth pixels across (up to 3 pixels a square).
    void PSet(float x, float y, std::optional<Color> color = {});
    // Text (Windows-1252 bytes) with its top left corner at the current point. With lineEnd the
    // current point moves to the left edge, one line lower; without, right behind the text.
    // DrawMode does not apply to text.
    void Print(std::string_view text, bool lineEnd = true);
    // Tab(n): to text column n (column 1 at the left edge), columns one weighted average
    // character width of the current font apart; to the next line when already beyond it.
    void Tab(int column);
    float TextWidth(std::string_view text);  // widest line
    float TextHeight(std::string_view text); // lines x line height; "" gives one line
    // The width of one Tab column in user units.
    float TabColumnWidth();

    // --- operations in device pixels ------------------------------------------------------
    // Filled (alternate rule) and outlined with the current pen and brush.
    void Polygon(std::span<const PixelPoint> points);
    void Polyline(std::span<const PixelPoint> points);
    // Copies w x h pixels from src (an image surface) at (sx, sy) to (x, y) with a raster operation;
    // destination pixels whose source lies outside src stay unchanged.
    // On the printer only kSrcCopy is possible (others: error 5).
    void BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, uint32_t rop);
    // Paints src at (x, y) in user units, at its own size (twip for twip) unless w and h are given.
    void PaintPicture(const Surface& src, float x, float y, std::optional<float> w = {},
                      std::optional<float> h = {});

    // --- printer-only members (no effect on pictures) -------------------------------------
    virtual void NewPage();
    virtual void EndDoc();
    virtual int Page() const { return page_; }
    virtual int16_t Orientation() const { return orientation_; }
    virtual void SetOrientation(int16_t o);
    virtual int PaperSize() const { return 9; } // the Windows paper code (A4 = 9, Letter = 1)
    virtual void SetPaperSize(int code);

    // The pixels of an image surface (flushes pending drawing); nullptr for the printer.
    virtual const QImage* Image() const { return nullptr; }

  protected:
    Surface();
    // The painter for the next drawing call, with no state applied; nullptr: draw nothing.
    virtual QPainter* Painter() = 0;
    // Device whose font metrics apply (the image or the printer).
    virtual QPaintDevice* MetricsDevice() = 0;
    // For raster work on an image: the pixels, with no painter active. nullptr when not an image.
    virtual QImage* MutableImage() { return nullptr; }
    // The pixels of an image surface with its painter left active (the raster painter draws
    // straight into them, so both may write in turn). nullptr when not an image.
    virtual QImage* PixelsWhilePainting() { return nullptr; }
    virtual bool IsPrinter() const { return false; }
    // Called first by every public member that changes something (RecordingSurface logs it).
    virtual void OnCall(const char* op, std::initializer_list<double> args, std::string_view text = {}) {}
    // Called when pixels changed (a picture box repaints).
    virtual void Changed() {}
    // Fills the whole drawable area with a colour.
    void FillAll(Color c);
    void ResetScaleToDevice();

    DrawState st_;
    int page_ = 1;
    int16_t orientation_ = kPortrait;

  private:
    // Keeps the current point where it is on the device while the scale changes.
    class KeepCurrentPoint {
      public:
        explicit KeepCurrentPoint(Surface& s);
        ~KeepCurrentPoint();

      private:
        Surface& s_;
        double px_, py_;
    };
    double DeviceX(float x) const; // user units to device pixels, unrounded
    double DeviceY(float y) const;
    float UserX(double px) const;
    float UserY(double py) const;
    int ToPixelX(float x) const;
    int ToPixelY(float y) const;
    void ApplyPen(QPainter& p, std::optional<Color> color) const;
    void ApplyBrush(QPainter& p) const;
    void ApplyMode(QPainter& p) const;
    // Painter() with the clip rectangle applied (or clipping off).
    QPainter* ClippedPainter();
    bool InClip(int px, int py) const;
    void DrawLine(float x1, float y1, float x2, float y2, std::optional<Color> color, LineShape shape);
    void PrintLine(std::string_view text);
    // True when a device-pixel box lies so far outside a picture that the current pen cannot
    // reach it (never on the printer, whose page the painter may map differently).
    bool OutsidePicture(int left, int top, int right, int bottom) const;
    // OutsidePicture with the picture's size read once, for a run of many tests.
    struct PictureReach {
        bool printer;
        int margin, width, height;
        bool Outside(int left, int top, int right, int bottom) const {
            return !printer &&
                   (right < -margin || bottom < -margin || left > width + margin || top > height + margin);
        }
    };
    PictureReach Reach() const;
    static bool SegmentOutside(const PictureReach& reach, const PixelPoint& a, const PixelPoint& b);
    bool WidePen() const;
    static std::span<const PixelPoint> WithoutRepeats(std::span<const PixelPoint> points,
                                                      std::vector<PixelPoint>& store);
    void StrokeVisibleRuns(QPainter& p, std::span<const PixelPoint> points);
    void DrawPolylineRun(QPainter& p, std::span<const PixelPoint> points);
    // A wide solid run (closed: also back to its first point) written straight into the pixels
    // from stamps the toolkit's stroker made once; false when this surface or pen cannot.
    bool StampWideRun(QPainter& p, std::span<const PixelPoint> points, bool closed);
    // One line from a stamp when it is short and well inside the picture; false otherwise.
    bool StampLine(const QPoint& a, const QPoint& b, std::optional<Color> color);
    // A picture's pixels as a line stamp writes them.
    struct LinePixels {
        explicit LinePixels(QImage& image);
        unsigned char* bits;
        std::ptrdiff_t stride;
        int width, height;
    };
    bool StampLineInto(const LinePixels& image, const QPoint& a, const QPoint& b, uint32_t colour) const;
    // A whole circle from a stamp when its radii are whole pixels; false otherwise.
    bool StampCircle(int cx, int cy, double rx, double ry, std::optional<Color> color);
    // The pixels to stamp into with the current state, or nullptr when stamping cannot give the
    // toolkit's pixels (not an image of 32-bit pixels, a clip rectangle, a pen mix, a wide pen).
    QImage* StampImage();
    // The pixels to set directly with the copy mix and no clip rectangle, or nullptr.
    QImage* DirectPixels();

    // The font of the drawing state and its metrics, made again only when the state changes.
    struct FontCache;
    FontCache& CurrentFont(QPaintDevice* device);
    std::vector<std::unique_ptr<FontCache>> fontCaches_;
    const QList<QGlyphRun>& GlyphsOf(FontCache& font, std::string_view text);

    int16_t scaleMode_ = kScaleTwips;
    float scaleLeft_ = 0, scaleTop_ = 0;
    // Width and height of the user scale when scaleMode_ is 0; otherwise derived from the device.
    float userWidth_ = 0, userHeight_ = 0;
};

} // namespace gui
