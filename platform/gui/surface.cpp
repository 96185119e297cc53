#include "platform/gui/surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gui/fonts.h"
#include "platform/gui/gui_internal.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace gui {

namespace {

QColor ToQColor(Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// ToQColor(c).rgb() without making the colour: what a stamp writes.
QRgb RgbOf(Color c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Far beyond any device yet small enough for the rasteriser: a point thousands of screens away
// (a longitude difference taken the long way round) still gives the right direction on screen.
constexpr double kPixelLimit = 1 << 24;

int RoundPixel(double v) {
    if (!(v == v)) return 0;
    return int(std::floor(std::clamp(v, -kPixelLimit, kPixelLimit) + 0.5));
}

// The pen mixes as Qt raster operations (exact on images with antialiasing off).
QPainter::CompositionMode ModeFor(int16_t mode) {
    switch (mode) {
    case kModeBlackness:
        return QPainter::RasterOp_ClearDestination;
    case kModeNotMergePen:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case kModeMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case kModeNotCopyPen:
        return QPainter::RasterOp_NotSource;
    case kModeMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case kModeInvert:
        return QPainter::RasterOp_NotDestination;
    case kModeXorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case kModeNotMaskPen:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case kModeMaskPen:
        return QPainter::RasterOp_SourceAndDestination;
    case kModeNotXorPen:
        return QPainter::RasterOp_NotSourceXorDestination;
    case kModeNop:
        return QPainter::CompositionMode_Destination;
    case kModeMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case kModeMergePen:
        return QPainter::RasterOp_SourceOrDestination;
    case kModeMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case kModeWhiteness:
        return QPainter::RasterOp_SetDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

uint32_t ApplyRop(uint32_t rop, uint32_t s, uint32_t d) {
    switch (rop) {
    case kSrcCopy:
        return s;
    case kSrcPaint:
        return s | d;
    case kSrcAnd:
        return s & d;
    case kSrcInvert:
        return s ^ d;
    case kSrcErase:
        return s & ~d;
    case kNotSrcCopy:
        return ~s;
    case kNotSrcErase:
        return ~(s | d);
    case kMergePaint:
        return ~s | d;
    case kDstInvert:
        return ~d;
    case kBlackness:
        return 0;
    case kWhiteness:
        return 0xFFFFFF;
    default:
        rt::Raise(rt::kErrInvalidCall, "BitBlt: raster operation not supported");
    }
}

// The pen of a drawing state: styled pens exist only one pixel wide, wider pens draw solid with
// round ends and joins. Segment lengths are the Windows cosmetic pen's.
QPen PenFor(Color c, int16_t width, int16_t style) {
    QPen pen(ToQColor(c));
    pen.setWidth(width);
    if (width > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (style) {
    case kDrawDash:
        pen.setDashPattern({18, 6});
        break;
    case kDrawDot:
        pen.setDashPattern({3, 3});
        break;
    case kDrawDashDot:
        pen.setDashPattern({9, 6, 3, 6});
        break;
    case kDrawDashDotDot:
        pen.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
    default:
        break;
    }
    if (style >= kDrawDash && style <= kDrawDashDotDot) pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The pixels that the pen of width and style sets for a line from (0,0) to (dx,dy), as spans of
// rows relative to the line's start: drawn once by the toolkit and kept. A line with whole-pixel
// ends sets the same pixels wherever it lies inside a picture (a dashed one starts its pattern
// anew at every line), and a wide polyline sets exactly the pixels of its segments drawn one by
// one, so stamping gives the toolkit's own picture without stroking (checked on millions of
// random lines and runs, and by the stored map pictures).
struct StampSpan {
    int16_t row, left, length;
};
constexpr int kStampReach = 32; // lines up to this many pixels across either way
constexpr int kStampWidestPen = 3;

// The runs of one colour in a scratch picture, row by row, relative to (ox, oy).
void AppendSpans(const QImage& scratch, QRgb colour, int ox, int oy, std::vector<StampSpan>& spans) {
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            if (row[x] != colour) {
                ++x;
                continue;
            }
            int end = x;
            while (end < scratch.width() && row[end] == colour)
                ++end;
            spans.push_back({int16_t(y - oy), int16_t(x - ox), int16_t(end - x)});
            x = end;
        }
    }
}

const std::vector<StampSpan>& StampOf(int dx, int dy, int16_t width, int16_t style) {
    constexpr int kSide = 2 * kStampReach + 1;
    constexpr int kKinds = kDrawInsideSolid + 1;
    struct Kept {
        bool made = false;
        std::vector<StampSpan> spans;
    };
    static std::vector<Kept> stamps(size_t(kKinds * kStampWidestPen * kSide * kSide));
    const int16_t kind = width > 1 ? 0 : style; // wide pens draw solid whatever their style
    Kept& kept = stamps[size_t(((kind * kStampWidestPen + width - 1) * kSide + dx + kStampReach) * kSide +
                               dy + kStampReach)];
    if (kept.made) return kept.spans;
    kept.made = true;
    const int margin = width + 2;
    const int ox = margin + std::max(0, -dx), oy = margin + std::max(0, -dy);
    QImage scratch(std::abs(dx) + 2 * margin + 1, std::abs(dy) + 2 * margin + 1, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(PenFor(kBlack, width, kind));
        p.drawLine(QPoint(ox, oy), QPoint(ox + dx, oy + dy));
    }
    AppendSpans(scratch, qRgb(0, 0, 0), ox, oy, kept.spans);
    return kept.spans;
}

// A circle or ellipse of whole-pixel radii around a whole pixel, outlined with the thin solid
// pen and filled solid (or not filled): the toolkit draws it with whole numbers only, so its
// pixels move with its centre. The outline's and the filling's pixels relative to the centre,
// drawn once by the toolkit and kept.
struct CircleStamp {
    std::vector<StampSpan> outline, filling;
};
constexpr int kCircleStampLargest = 32;

const CircleStamp& CircleStampOf(int rx, int ry, bool filled) {
    static std::unordered_map<uint32_t, CircleStamp> stamps;
    const uint32_t key = uint32_t(rx) | uint32_t(ry) << 8 | uint32_t(filled) << 16;
    auto [it, added] = stamps.try_emplace(key);
    if (!added) return it->second;
    constexpr int kMargin = 3;
    constexpr QRgb kOutline = qRgb(255, 0, 0), kFilling = qRgb(0, 255, 0);
    QImage scratch(2 * rx + 2 * kMargin + 1, 2 * ry + 2 * kMargin + 1, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen = PenFor(kBlack, 1, kDrawSolid);
        pen.setColor(QColor(kOutline));
        p.setPen(pen);
        p.setBrush(filled ? QBrush(QColor(kFilling)) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRectF(kMargin, kMargin, 2 * rx, 2 * ry));
    }
    const int cx = kMargin + rx, cy = kMargin + ry;
    AppendSpans(scratch, kOutline, cx, cy, it->second.outline);
    AppendSpans(scratch, kFilling, cx, cy, it->second.filling);
    return it->second;
}

// A wide point is the round end of a wide pen: a disc width pixels across, built row by row from
// the pixel centres inside it (up to 3 pixels that is the full square); rows relative to its top
// left corner, kept per width.
const std::vector<StampSpan>& DotOf(int width) {
    static std::array<std::optional<std::vector<StampSpan>>, 16> narrow;
    static std::unordered_map<int, std::vector<StampSpan>> wide;
    if (width < int(narrow.size()) && narrow[size_t(width)]) return *narrow[size_t(width)];
    std::vector<StampSpan>& spans =
        width < int(narrow.size()) ? narrow[size_t(width)].emplace() : wide[width];
    if (!spans.empty() || width <= 0) return spans;
    const double r = width / 2.0;
    for (int row = 0; row < width; ++row) {
        const double dy = row + 0.5 - r;
        const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        const int first = int(std::ceil(r - half - 0.5)), last = int(std::floor(r + half - 0.5));
        if (last >= first) spans.push_back({int16_t(row), int16_t(first), int16_t(last - first + 1)});
    }
    return spans;
}

// A picture's rows as a stamp writes them, read from the picture once.
struct StampTarget {
    explicit StampTarget(QImage& image)
        : bits(image.bits()), stride(image.bytesPerLine()), right(image.width() - 1),
          bottom(image.height() - 1) {}
    uchar* bits;
    qsizetype stride;
    int64_t right, bottom;
};

// Sets the pixels of a stamp placed at (x0, y0) that lie inside the image.
void Stamp(const StampTarget& image, std::span<const StampSpan> spans, int x0, int y0, QRgb colour) {
    uchar* const bits = image.bits;
    const qsizetype stride = image.stride;
    const int64_t right = image.right, bottom = image.bottom;
    for (const StampSpan& s : spans) {
        const int64_t y = int64_t(y0) + s.row;
        if (y < 0 || y > bottom) continue;
        const int64_t from = std::max<int64_t>(0, int64_t(x0) + s.left);
        const int64_t to = std::min<int64_t>(right, int64_t(x0) + s.left + s.length - 1);
        if (from > to) continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + from, row + to + 1, colour);
    }
}

// The same for a stamp known to lie inside the picture (a line well inside it).
void StampInside(uchar* bits, qsizetype stride, std::span<const StampSpan> spans, int x0, int y0,
                 QRgb colour) {
    for (const StampSpan& s : spans) {
        auto* row = reinterpret_cast<QRgb*>(bits + qsizetype(y0 + s.row) * stride) + x0 + s.left;
        for (int k = 0; k < s.length; ++k)
            row[k] = colour;
    }
}

// Letter frequencies per thousand (a..z, then space): the weighting of the classic
// average character width that Tab columns are counted in.
constexpr int kCharWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                  56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

} // namespace

// Points become whole pixels at 96 dpi on pictures, at the printer's own resolution on paper.
QFont MakeFont(const DrawState& st, QPaintDevice* device, bool printer) {
    const int dpi = printer && device ? device->logicalDpiY() : 96;
    QFont f = FaceFont(st.fontName, st.fontSize, st.fontBold, dpi);
    if (!printer) f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoAntialias));
    return f;
}

struct Surface::FontCache {
    std::string name;
    float size = 0;
    bool bold = false;
    bool antialias = false;
    const QPaintDevice* device = nullptr;
    int dpi = 0;
    QFont font;
    QFontMetrics metrics{QFont()};
    // Advance widths of the texts measured in this font: labels are measured over and over.
    std::unordered_map<std::string, int> widths;
    // The glyphs of the texts printed in this font on a picture, placed on their baseline.
    std::unordered_map<std::string, QList<QGlyphRun>> glyphs;
};

// The fonts last used, each with what was measured and shaped in it: the layers switch between
// a few fonts all through a repaint.
constexpr size_t kFontsKept = 6;

Surface::FontCache& Surface::CurrentFont(QPaintDevice* device) {
    const int dpi = device ? device->logicalDpiY() : 96;
    const bool antialias = IsPrinter();
    for (size_t i = 0; i < fontCaches_.size(); ++i) {
        FontCache& c = *fontCaches_[i];
        if (c.name == st_.fontName && c.size == st_.fontSize && c.bold == st_.fontBold &&
            c.antialias == antialias && c.device == device && c.dpi == dpi) {
            if (i > 0)
                std::rotate(fontCaches_.begin(), fontCaches_.begin() + std::ptrdiff_t(i),
                            fontCaches_.begin() + std::ptrdiff_t(i) + 1);
            return *fontCaches_.front();
        }
    }
    if (fontCaches_.size() >= kFontsKept) fontCaches_.pop_back();
    fontCaches_.insert(fontCaches_.begin(), std::make_unique<FontCache>());
    FontCache* c = fontCaches_.front().get();
    c->name = st_.fontName;
    c->size = st_.fontSize;
    c->bold = st_.fontBold;
    c->antialias = antialias;
    c->device = device;
    c->dpi = dpi;
    c->font = MakeFont(st_, device, antialias);
    c->metrics = QFontMetrics(c->font, device);
    return *c;
}

// The glyphs of a text line as drawText would place them, with their baseline at y = 0.
const QList<QGlyphRun>& Surface::GlyphsOf(FontCache& font, std::string_view text) {
    if (font.glyphs.size() > 4096) font.glyphs.clear();
    auto [it, added] = font.glyphs.try_emplace(std::string(text));
    if (!added) return it->second;
    QTextLayout layout(rt::ToUnicode(text), font.font, MetricsDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return it->second;
    const qreal baseline = line.ascent();
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> at = run.positions();
        for (QPointF& p : at)
            p.ry() -= baseline;
        run.setPositions(at);
        it->second.push_back(run);
    }
    return it->second;
}

Surface::Surface() = default;
Surface::~Surface() = default;

// --- scale -------------------------------------------------------------------------------

float Surface::ScaleWidth() const {
    if (scaleMode_ == kScaleUser) return userWidth_;
    if (scaleMode_ == kScalePixels) return float(PixelWidth());
    return float(PixelWidth() * TwipsPerPixelX());
}

float Surface::ScaleHeight() const {
    if (scaleMode_ == kScaleUser) return userHeight_;
    if (scaleMode_ == kScalePixels) return float(PixelHeight());
    return float(PixelHeight() * TwipsPerPixelY());
}

// The current point is kept on the device, not in numbers: after "Print" and a new scale (the
// printer set-up does exactly that) printing goes on one line below the top, in the new units.
Surface::KeepCurrentPoint::KeepCurrentPoint(Surface& s)
    : s_(s), px_(s.DeviceX(s.st_.currentX)), py_(s.DeviceY(s.st_.currentY)) {}
Surface::KeepCurrentPoint::~KeepCurrentPoint() {
    s_.st_.currentX = s_.UserX(px_);
    s_.st_.currentY = s_.UserY(py_);
}

void Surface::SetScaleMode(int16_t mode) {
    OnCall("ScaleMode", {double(mode)});
    if (mode != kScaleTwips && mode != kScalePixels) rt::Raise(rt::kErrInvalidPropertyValue, "ScaleMode");
    KeepCurrentPoint keep(*this);
    scaleMode_ = mode;
    scaleLeft_ = scaleTop_ = 0;
}

void Surface::ResetScaleToDevice() {
    if (scaleMode_ == kScaleUser) return;
    scaleLeft_ = scaleTop_ = 0;
}

static void ToUserMode(int16_t& mode, float& uw, float& uh, float w, float h) {
    if (mode != kScaleUser) {
        uw = w;
        uh = h;
        mode = kScaleUser;
    }
}

void Surface::SetScaleLeft(float v) {
    OnCall("ScaleLeft", {v});
    KeepCurrentPoint keep(*this);
    ToUserMode(scaleMode_, userWidth_, userHeight_, ScaleWidth(), ScaleHeight());
    scaleLeft_ = v;
}
void Surface::SetScaleTop(float v) {
    OnCall("ScaleTop", {v});
    KeepCurrentPoint keep(*this);
    ToUserMode(scaleMode_, userWidth_, userHeight_, ScaleWidth(), ScaleHeight());
    scaleTop_ = v;
}
void Surface::SetScaleWidth(float v) {
    OnCall("ScaleWidth", {v});
    if (v == 0) rt::Raise(rt::kErrInvalidPropertyValue, "ScaleWidth");
    KeepCurrentPoint keep(*this);
    ToUserMode(scaleMode_, userWidth_, userHeight_, ScaleWidth(), ScaleHeight());
    userWidth_ = v;
}
void Surface::SetScaleHeight(float v) {
    OnCall("ScaleHeight", {v});
    if (v == 0) rt::Raise(rt::kErrInvalidPropertyValue, "ScaleHeight");
    KeepCurrentPoint keep(*this);
    ToUserMode(scaleMode_, userWidth_, userHeight_, ScaleWidth(), ScaleHeight());
    userHeight_ = v;
}

double Surface::UnitsToTwipsX(int16_t unit) const {
    switch (unit) {
    case kScaleUser: {
        float w = ScaleWidth();
        return w == 0 ? 0 : PixelWidth() * TwipsPerPixelX() / double(w);
    }
    case kScaleTwips:
        return 1;
    case kScalePoints:
        return 20;
    case kScalePixels:
        return TwipsPerPixelX();
    case kScaleInches:
        return 1440;
    case kScaleMillimetres:
        return 1440 / 25.4;
    case kScaleCentimetres:
        return 1440 / 2.54;
    default:
        rt::Raise(rt::kErrInvalidCall, "ScaleX: unit");
    }
}

double Surface::UnitsToTwipsY(int16_t unit) const {
    switch (unit) {
    case kScaleUser: {
        float h = ScaleHeight();
        return h == 0 ? 0 : PixelHeight() * TwipsPerPixelY() / double(h);
    }
    case kScalePixels:
        return TwipsPerPixelY();
    default:
        return UnitsToTwipsX(unit);
    }
}

float Surface::ScaleX(float value, int16_t from, int16_t to) const {
    double t = UnitsToTwipsX(to);
    return t == 0 ? 0.0f : float(value * UnitsToTwipsX(from) / t);
}

float Surface::ScaleY(float value, int16_t from, int16_t to) const {
    double t = UnitsToTwipsY(to);
    return t == 0 ? 0.0f : float(value * UnitsToTwipsY(from) / t);
}

// A user coordinate in device pixels along one axis: origin and extent in user units, the
// extent in pixels.
static double ToDevice(double v, double origin, double pixels, double user) {
    return user == 0 ? 0 : (v - origin) * pixels / user;
}

double Surface::DeviceX(float x) const {
    return ToDevice(x, scaleLeft_, PixelWidth(), ScaleWidth());
}
double Surface::DeviceY(float y) const {
    return ToDevice(y, scaleTop_, PixelHeight(), ScaleHeight());
}
float Surface::UserX(double px) const {
    return PixelWidth() == 0 ? scaleLeft_ : float(scaleLeft_ + px * double(ScaleWidth()) / PixelWidth());
}
float Surface::UserY(double py) const {
    return PixelHeight() == 0 ? scaleTop_ : float(scaleTop_ + py * double(ScaleHeight()) / PixelHeight());
}

int Surface::ToPixelX(float x) const {
    return RoundPixel(DeviceX(x));
}

int Surface::ToPixelY(float y) const {
    return RoundPixel(DeviceY(y));
}

// --- state -------------------------------------------------------------------------------

void Surface::SetForeColor(Color c) {
    OnCall("ForeColor", {double(c)});
    st_.foreColor = c;
}
void Surface::SetBackColor(Color c) {
    OnCall("BackColor", {double(c)});
    st_.backColor = c;
}
void Surface::SetFillColor(Color c) {
    OnCall("FillColor", {double(c)});
    st_.fillColor = c;
}
void Surface::SetFillStyle(int16_t s) {
    OnCall("FillStyle", {double(s)});
    if (s < 0 || s > 7) rt::Raise(rt::kErrInvalidPropertyValue, "FillStyle");
    st_.fillStyle = s;
}
void Surface::SetDrawWidth(int16_t w) {
    OnCall("DrawWidth", {double(w)});
    if (w < 1) rt::Raise(rt::kErrInvalidPropertyValue, "DrawWidth");
    st_.drawWidth = w;
}
void Surface::SetDrawStyle(int16_t s) {
    OnCall("DrawStyle", {double(s)});
    if (s < 0 || s > 6) rt::Raise(rt::kErrInvalidPropertyValue, "DrawStyle");
    st_.drawStyle = s;
}
void Surface::SetDrawMode(int16_t m) {
    OnCall("DrawMode", {double(m)});
    if (m < 1 || m > 16) rt::Raise(rt::kErrInvalidPropertyValue, "DrawMode");
    st_.drawMode = m;
}
void Surface::SetFontName(std::string_view name) {
    OnCall("FontName", {}, name);
    st_.fontName = std::string(name);
}
void Surface::SetFontSize(float points) {
    OnCall("FontSize", {points});
    if (!(points > 0)) rt::Raise(rt::kErrInvalidPropertyValue, "FontSize");
    st_.fontSize = points;
}
void Surface::SetFontBold(bool bold) {
    OnCall("FontBold", {double(bold)});
    st_.fontBold = bold;
}
void Surface::SetCurrentX(float x) {
    OnCall("CurrentX", {x});
    st_.currentX = x;
}
void Surface::SetCurrentY(float y) {
    OnCall("CurrentY", {y});
    st_.currentY = y;
}

void Surface::NewPage() {
    OnCall("NewPage", {});
    ++page_;
    st_.currentX = st_.currentY = 0;
}
void Surface::EndDoc() {
    OnCall("EndDoc", {});
    page_ = 1;
    st_.currentX = st_.currentY = 0;
}
void Surface::SetOrientation(int16_t o) {
    OnCall("Orientation", {double(o)});
    if (o != kPortrait && o != kLandscape) rt::Raise(rt::kErrInvalidPropertyValue, "Orientation");
    orientation_ = o;
}
void Surface::SetPaperSize(int code) {
    OnCall("PaperSize", {double(code)});
}

void Surface::SetClipRect(float x1, float y1, float x2, float y2) {
    OnCall("ClipRect", {x1, y1, x2, y2});
    const int ax = ToPixelX(x1), bx = ToPixelX(x2), ay = ToPixelY(y1), by = ToPixelY(y2);
    st_.clipOn = true;
    st_.clipLeft = std::min(ax, bx);
    st_.clipRight = std::max(ax, bx);
    st_.clipTop = std::min(ay, by);
    st_.clipBottom = std::max(ay, by);
}

void Surface::ClearClip() {
    OnCall("ClearClip", {});
    st_.clipOn = false;
}

bool Surface::InClip(int px, int py) const {
    return !st_.clipOn ||
           (px >= st_.clipLeft && px <= st_.clipRight && py >= st_.clipTop && py <= st_.clipBottom);
}

// --- painter set-up ----------------------------------------------------------------------

QPainter* Surface::ClippedPainter() {
    QPainter* p = Painter();
    if (!p) return p;
    if (st_.clipOn)
        p->setClipRect(QRect(QPoint(st_.clipLeft, st_.clipTop), QPoint(st_.clipRight, st_.clipBottom)),
                       Qt::ReplaceClip);
    else
        p->setClipping(false);
    return p;
}

void Surface::ApplyPen(QPainter& p, std::optional<Color> color) const {
    if (st_.drawStyle == kDrawInvisible) {
        p.setPen(Qt::NoPen);
        return;
    }
    // The pen of the last call, kept: a layer draws thousands of lines with one pen.
    struct LastPen {
        Color color = -1;
        int16_t width = 0, style = -1;
        QPen pen;
    };
    static LastPen last;
    const Color c = color.value_or(st_.foreColor);
    if (last.color == c && last.width == st_.drawWidth && last.style == st_.drawStyle) {
        if (p.pen() != last.pen) p.setPen(last.pen);
        return;
    }
    const QPen pen = PenFor(c, st_.drawWidth, st_.drawStyle);
    last.color = c;
    last.width = st_.drawWidth;
    last.style = st_.drawStyle;
    last.pen = pen;
    // Setting a pen makes the paint engine prepare it anew, even the same pen.
    if (p.pen() != pen) p.setPen(pen);
}

void Surface::ApplyBrush(QPainter& p) const {
    static constexpr Qt::BrushStyle kStyles[8] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                  Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                                  Qt::CrossPattern, Qt::DiagCrossPattern};
    const QBrush brush(ToQColor(st_.fillColor), kStyles[st_.fillStyle & 7]);
    if (p.brush() != brush) p.setBrush(brush);
    if (p.backgroundMode() != Qt::TransparentMode) p.setBackgroundMode(Qt::TransparentMode);
    if (p.brushOrigin() != QPoint(0, 0)) p.setBrushOrigin(0, 0);
}

bool Surface::OutsidePicture(int left, int top, int right, int bottom) const {
    return Reach().Outside(left, top, right, bottom);
}

Surface::PictureReach Surface::Reach() const {
    if (IsPrinter()) return {true, 0, 0, 0};
    // A wide pen reaches half its width past the box; keep a pixel or two more.
    return {false, st_.drawWidth + 2, PixelWidth(), PixelHeight()};
}

void Surface::ApplyMode(QPainter& p) const {
    // Pen mixes exist on pictures only; the printer always copies.
    const QPainter::CompositionMode mode =
        IsPrinter() ? QPainter::CompositionMode_SourceOver : ModeFor(st_.drawMode);
    if (p.compositionMode() != mode) p.setCompositionMode(mode);
}

void Surface::FillAll(Color c) {
    QPainter* p = Painter();
    if (!p) return;
    p->setClipping(false);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(0, 0, PixelWidth(), PixelHeight()), ToQColor(c));
    Changed();
}

// --- operations --------------------------------------------------------------------------

void Surface::Cls() {
    OnCall("Cls", {});
    if (!IsPrinter()) FillAll(st_.backColor);
    st_.currentX = st_.currentY = 0;
}

void Surface::Line(float x1, float y1, float x2, float y2, std::optional<Color> color, LineShape shape) {
    OnCall("Line", {x1, y1, x2, y2, color ? double(*color) : -1.0, double(int(shape))});
    DrawLine(x1, y1, x2, y2, color, shape);
}

void Surface::LineTo(float x2, float y2, std::optional<Color> color, LineShape shape) {
    OnCall("LineTo", {x2, y2, color ? double(*color) : -1.0, double(int(shape))});
    DrawLine(st_.currentX, st_.currentY, x2, y2, color, shape);
}

void Surface::DrawLine(float x1, float y1, float x2, float y2, std::optional<Color> color, LineShape shape) {
    if (QPainter* p = ClippedPainter()) {
        QPoint a(ToPixelX(x1), ToPixelY(y1)), b(ToPixelX(x2), ToPixelY(y2));
        if (OutsidePicture(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                           std::max(a.y(), b.y()))) {
            st_.currentX = x2;
            st_.currentY = y2;
            return;
        }
        ApplyMode(*p);
        if (shape == LineShape::kFilledBox) {
            p->fillRect(QRect(a, b).normalized(), ToQColor(color.value_or(st_.foreColor)));
        } else if (shape == LineShape::kBox) {
            ApplyPen(*p, color);
            ApplyBrush(*p);
            QRect r = QRect(a, b).normalized();
            p->drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
        } else if (!StampLine(a, b, color)) {
            ApplyPen(*p, color);
            p->drawLine(a, b);
        }
        Changed();
    }
    st_.currentX = x2;
    st_.currentY = y2;
}

void Surface::Circle(float x, float y, float radius, std::optional<Color> color, std::optional<double> start,
                     std::optional<double> end, std::optional<double> aspect) {
    OnCall("Circle", {x, y, radius, color ? double(*color) : -1.0, start.value_or(NAN), end.value_or(NAN),
                      aspect.value_or(NAN)});
    if (QPainter* p = ClippedPainter()) {
        const double cx = ToPixelX(x), cy = ToPixelY(y);
        const double r = std::fabs(double(ScaleX(radius, kScaleUser, kScalePixels)));
        const double a = aspect.value_or(1.0);
        double rx = r, ry = r;
        if (a > 0 && a < 1)
            ry = r * a;
        else if (a > 1)
            rx = r / a;
        const QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
        if (OutsidePicture(RoundPixel(cx - rx) - 1, RoundPixel(cy - ry) - 1, RoundPixel(cx + rx) + 1,
                           RoundPixel(cy + ry) + 1)) {
            st_.currentX = x;
            st_.currentY = y;
            return;
        }
        const bool whole = !start && !end;
        const bool stamped = whole && StampCircle(int(cx), int(cy), rx, ry, color);
        // The pen and mix are set only for what the toolkit draws.
        if (!stamped) {
            ApplyMode(*p);
            ApplyPen(*p, color);
        }
        if (whole) {
            if (!stamped) {
                ApplyBrush(*p);
                p->drawEllipse(box);
            }
        } else {
            constexpr double kTwoPi = 2 * std::numbers::pi;
            double s = start.value_or(0), e = end.value_or(kTwoPi);
            const bool sLine = s < 0, eLine = e < 0;
            s = std::fmod(std::fabs(s), kTwoPi);
            e = std::fabs(e);
            if (e > kTwoPi) e = std::fmod(e, kTwoPi);
            double span = e - s;
            if (span < 0) span += kTwoPi;
            if (span == 0) span = kTwoPi; // equal ends: the whole ellipse, as GDI's Arc draws it
            const int s16 = int(std::lround(s * 180 / std::numbers::pi * 16));
            const int span16 = int(std::lround(span * 180 / std::numbers::pi * 16));
            if (sLine && eLine) {
                ApplyBrush(*p);
                p->drawPie(box, s16, span16);
            } else {
                p->setBrush(Qt::NoBrush);
                p->drawArc(box, s16, span16);
                auto spoke = [&](double ang) {
                    p->drawLine(QPoint(int(cx), int(cy)), QPoint(RoundPixel(cx + rx * std::cos(ang)),
                                                                 RoundPixel(cy - ry * std::sin(ang))));
                };
                if (sLine) spoke(s);
                if (eLine) spoke(e);
            }
        }
        Changed();
    }
    st_.currentX = x;
    st_.currentY = y;
}

void Surface::PSet(float x, float y, std::optional<Color> color) {
    OnCall("PSet", {x, y, color ? double(*color) : -1.0});
    if (QPainter* p = ClippedPainter()) {
        const int w = st_.drawWidth;
        const int px = ToPixelX(x) - (w - 1) / 2, py = ToPixelY(y) - (w - 1) / 2;
        const Color c = color.value_or(st_.foreColor);
        const std::vector<StampSpan>& dot = DotOf(w);
        // With the copy mix the rows are set straight into a picture's pixels; the mix is set only
        // for what the toolkit draws.
        if (QImage* direct = DirectPixels()) {
            Stamp(StampTarget(*direct), dot, px, py, RgbOf(c));
        } else {
            ApplyMode(*p);
            const QColor colour = ToQColor(c);
            for (const StampSpan& s : dot)
                p->fillRect(QRect(px + s.left, py + s.row, s.length, 1), colour);
        }
        Changed();
    }
    st_.currentX = x;
    st_.currentY = y;
}

void Surface::PrintLine(std::string_view text) {
    QPainter* p = ClippedPainter();
    if (!p || text.empty()) return;
    // Text is always copied: the pen mixes of DrawMode apply to lines and fills only (GDI text
    // output ignores them), so labels printed while a rubber band is in xor mode stay readable.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FontCache& font = CurrentFont(p->device());
    p->setFont(font.font);
    p->setRenderHint(QPainter::TextAntialiasing, IsPrinter());
    p->setPen(ToQColor(st_.foreColor));
    const QPoint baseline(ToPixelX(st_.currentX), ToPixelY(st_.currentY) + font.metrics.ascent());
    if (IsPrinter()) {
        p->drawText(baseline, rt::ToUnicode(text));
    } else {
        // On a picture the glyphs of a label are shaped once and kept (the same glyphs at the same
        // places as drawText's).
        for (const QGlyphRun& run : GlyphsOf(font, text))
            p->drawGlyphRun(baseline, run);
    }
    Changed();
}

void Surface::Print(std::string_view text, bool lineEnd) {
    OnCall("Print", {double(lineEnd)}, text);
    if (text.empty()) Painter(); // an empty line still starts a printer document
    // Embedded line ends start new lines at the left edge, as the original's Print did.
    size_t pos = 0;
    while (true) {
        size_t nl = text.find_first_of("\r\n", pos);
        std::string_view piece =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        PrintLine(piece);
        if (nl == std::string_view::npos) {
            if (lineEnd) {
                st_.currentY += TextHeight("");
                st_.currentX = scaleLeft_;
            } else {
                st_.currentX += TextWidth(piece);
            }
            break;
        }
        st_.currentY += TextHeight("");
        st_.currentX = scaleLeft_;
        pos = nl + ((text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ? 2 : 1);
    }
}

float Surface::TextWidth(std::string_view text) {
    FontCache& font = CurrentFont(MetricsDevice());
    const auto advance = [&font](std::string_view piece) {
        if (font.widths.size() > 4096) font.widths.clear();
        auto [it, added] = font.widths.try_emplace(std::string(piece), 0);
        if (added) it->second = font.metrics.horizontalAdvance(rt::ToUnicode(piece));
        return it->second;
    };
    int widest = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find_first_of("\r\n", pos);
        std::string_view piece =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        widest = std::max(widest, advance(piece));
        if (nl == std::string_view::npos) break;
        pos = nl + ((text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ? 2 : 1);
    }
    return ScaleX(float(widest), kScalePixels, kScaleUser);
}

float Surface::TextHeight(std::string_view text) {
    const QFontMetrics& fm = CurrentFont(MetricsDevice()).metrics;
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++lines;
    }
    return ScaleY(float(fm.height() * lines), kScalePixels, kScaleUser);
}

float Surface::TabColumnWidth() {
    QFontMetricsF fm(MakeFont(st_, MetricsDevice(), IsPrinter()), MetricsDevice());
    double sum = 0;
    for (int i = 0; i < 26; ++i)
        sum += kCharWeights[i] * fm.horizontalAdvance(QChar('a' + i));
    sum += kCharWeights[26] * fm.horizontalAdvance(QChar(' '));
    return ScaleX(float(sum / 1000.0), kScalePixels, kScaleUser);
}

void Surface::Tab(int column) {
    OnCall("Tab", {double(column)});
    const float x = scaleLeft_ + float(std::max(column, 1) - 1) * TabColumnWidth();
    if (st_.currentX > x) {
        st_.currentY += TextHeight("");
    }
    st_.currentX = x;
}

void Surface::Polygon(std::span<const PixelPoint> points) {
    OnCall("Polygon", {double(points.size())});
    QPainter* p = ClippedPainter();
    if (!p || points.empty()) return;
    int left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const PixelPoint& pt : points) {
        left = std::min(left, pt.x);
        right = std::max(right, pt.x);
        top = std::min(top, pt.y);
        bottom = std::max(bottom, pt.y);
    }
    if (OutsidePicture(left, top, right, bottom)) return;
    std::vector<PixelPoint> distinct;
    if (WidePen()) points = WithoutRepeats(points, distinct);
    // An unfilled polygon is its closed outline: when part of it cannot reach the picture, the
    // ring is opened at such a part and only the rest is stroked.
    if (st_.fillStyle == kFillTransparent && WidePen()) {
        const size_t n = points.size();
        size_t hidden = n;
        const PictureReach reach = Reach();
        for (size_t i = 0; i < n && hidden == n; ++i)
            if (SegmentOutside(reach, points[i], points[(i + 1) % n])) hidden = i;
        if (hidden < n) {
            std::vector<PixelPoint> ring;
            ring.reserve(n + 1);
            for (size_t k = 1; k <= n + 1; ++k)
                ring.push_back(points[(hidden + k) % n]);
            StrokeVisibleRuns(*p, ring);
            return;
        }
    }
    if (st_.fillStyle == kFillTransparent && WidePen() && StampWideRun(*p, points, /*closed=*/true)) {
        Changed();
        return;
    }
    QPolygon poly;
    poly.reserve(int(points.size()));
    for (const PixelPoint& pt : points)
        poly << QPoint(pt.x, pt.y);
    ApplyMode(*p);
    ApplyPen(*p, {});
    ApplyBrush(*p);
    p->drawPolygon(poly, Qt::OddEvenFill);
    Changed();
}

QImage* Surface::DirectPixels() {
    QImage* image = PixelsWhilePainting();
    if (!image || image->format() != QImage::Format_RGB32 || st_.clipOn || st_.drawMode != kModeCopyPen)
        return nullptr;
    return image;
}

QImage* Surface::StampImage() {
    if (st_.drawStyle == kDrawInvisible || st_.drawWidth > kStampWidestPen) return nullptr;
    return DirectPixels();
}

bool Surface::StampWideRun(QPainter& p, std::span<const PixelPoint> points, bool closed) {
    QImage* image = StampImage();
    if (!image || points.size() < 2) return false;
    const QRgb colour = RgbOf(st_.foreColor);
    const StampTarget target(*image);
    const size_t n = points.size();
    bool drawn = false;
    for (size_t i = 0; i < (closed ? n : n - 1); ++i) {
        const PixelPoint& a = points[i];
        const PixelPoint& b = points[(i + 1) % n];
        const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        if (dx == 0 && dy == 0) continue;
        drawn = true;
        if (std::abs(dx) <= kStampReach && std::abs(dy) <= kStampReach) {
            Stamp(target, StampOf(int(dx), int(dy), st_.drawWidth, st_.drawStyle), a.x, a.y, colour);
        } else {
            ApplyMode(p);
            ApplyPen(p, {});
            p.drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y));
        }
    }
    // A run of one repeated point is a round dot.
    if (!drawn) Stamp(target, StampOf(0, 0, st_.drawWidth, st_.drawStyle), points[0].x, points[0].y, colour);
    return true;
}

bool Surface::StampCircle(int cx, int cy, double rx, double ry, std::optional<Color> color) {
    QImage* image = StampImage();
    if (!image || st_.drawWidth != 1 || st_.drawStyle != kDrawSolid ||
        (st_.fillStyle != kFillSolid && st_.fillStyle != kFillTransparent))
        return false;
    if (!(rx >= 1 && ry >= 1 && rx <= kCircleStampLargest && ry <= kCircleStampLargest) ||
        rx != std::floor(rx) || ry != std::floor(ry))
        return false;
    const int irx = int(rx), iry = int(ry);
    if (cx - irx < 3 || cy - iry < 3 || cx + irx >= image->width() - 3 || cy + iry >= image->height() - 3)
        return false;
    const CircleStamp& stamp = CircleStampOf(irx, iry, st_.fillStyle == kFillSolid);
    const StampTarget target(*image);
    Stamp(target, stamp.filling, cx, cy, RgbOf(st_.fillColor));
    Stamp(target, stamp.outline, cx, cy, RgbOf(color.value_or(st_.foreColor)));
    return true;
}

bool Surface::StampLine(const QPoint& a, const QPoint& b, std::optional<Color> color) {
    QImage* image = StampImage();
    return image && StampLineInto(LinePixels(*image), a, b, RgbOf(color.value_or(st_.foreColor)));
}

Surface::LinePixels::LinePixels(QImage& image)
    : bits(image.bits()), stride(image.bytesPerLine()), width(image.width()), height(image.height()) {}

bool Surface::StampLineInto(const LinePixels& image, const QPoint& a, const QPoint& b,
                            uint32_t colour) const {
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    if (std::abs(dx) > kStampReach || std::abs(dy) > kStampReach) return false;
    // Well inside the picture: the toolkit cuts a thin line at the picture's edge on its own terms.
    const int m = st_.drawWidth + 2;
    if (std::min(a.x(), b.x()) < m || std::min(a.y(), b.y()) < m ||
        std::max(a.x(), b.x()) >= image.width - m || std::max(a.y(), b.y()) >= image.height - m)
        return false;
    StampInside(image.bits, image.stride, StampOf(dx, dy, st_.drawWidth, st_.drawStyle), a.x(), a.y(),
                colour);
    return true;
}

void Surface::LineRun(std::span<const UserPoint> points, RunCalls calls) {
    if (points.size() < 2) return;
    QPainter* p = ClippedPainter();
    QImage* image = p ? StampImage() : nullptr;
    const std::optional<LinePixels> pixels =
        image ? std::optional<LinePixels>(LinePixels(*image)) : std::nullopt;
    const QRgb colour = RgbOf(st_.foreColor);
    const PictureReach reach = Reach();
    // ToPixelX / ToPixelY with the scale read once: the same numbers.
    const double userW = ScaleWidth(), userH = ScaleHeight(), deviceW = PixelWidth(), deviceH = PixelHeight();
    const auto pixel = [&](const UserPoint& u) {
        return QPoint(RoundPixel(ToDevice(u.x, scaleLeft_, deviceW, userW)),
                      RoundPixel(ToDevice(u.y, scaleTop_, deviceH, userH)));
    };
    QPoint a = pixel(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const UserPoint& from = points[i - 1];
        const UserPoint& to = points[i];
        const bool lineTo = (calls == RunCalls::kLastLineTo && i + 1 == points.size()) ||
                            (calls == RunCalls::kLineToAfterFirst && i > 1);
        if (lineTo)
            OnCall("LineTo", {to.x, to.y, -1.0, 0.0});
        else
            OnCall("Line", {from.x, from.y, to.x, to.y, -1.0, 0.0});
        const QPoint b = pixel(to);
        if (p && !reach.Outside(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                                std::max(a.y(), b.y()))) {
            if (!pixels || !StampLineInto(*pixels, a, b, colour)) {
                ApplyMode(*p);
                ApplyPen(*p, {});
                p->drawLine(a, b);
            }
            Changed();
        }
        st_.currentX = to.x;
        st_.currentY = to.y;
        a = b;
    }
}

// A solid pen two or more pixels wide goes through the stroker, by far the dearest drawing: the
// same pixels come out of a line without its repeated points, and of the parts of a line that
// can reach the picture, stroked each on its own (with the copy mix; other mixes would apply twice
// where the parts overlap). Thinner pens are drawn whole, as their last-pixel rule differs.
bool Surface::WidePen() const {
    return st_.drawWidth >= 2 && st_.drawStyle != kDrawInvisible && st_.drawMode == kModeCopyPen &&
           !IsPrinter();
}

std::span<const PixelPoint> Surface::WithoutRepeats(std::span<const PixelPoint> points,
                                                    std::vector<PixelPoint>& store) {
    size_t i = 1;
    while (i < points.size() && (points[i].x != points[i - 1].x || points[i].y != points[i - 1].y))
        ++i;
    if (i >= points.size()) return points;
    store.assign(points.begin(), points.begin() + std::ptrdiff_t(i));
    for (; i < points.size(); ++i)
        if (points[i].x != store.back().x || points[i].y != store.back().y) store.push_back(points[i]);
    // A line of one repeated point is a dot: left as it is.
    if (store.size() < 2) return points;
    return store;
}

bool Surface::SegmentOutside(const PictureReach& reach, const PixelPoint& a, const PixelPoint& b) {
    return reach.Outside(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Only the runs of segments that can reach the picture are stroked: a run ends at a point
// outside the picture, so its cap and the missing join stay out of sight.
void Surface::StrokeVisibleRuns(QPainter& p, std::span<const PixelPoint> points) {
    size_t runStart = 0;
    bool inRun = false;
    const PictureReach reach = Reach();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const bool reaches = !SegmentOutside(reach, points[i], points[i + 1]);
        if (reaches && !inRun) {
            runStart = i;
            inRun = true;
        } else if (!reaches && inRun) {
            DrawPolylineRun(p, points.subspan(runStart, i + 1 - runStart));
            inRun = false;
        }
    }
    if (inRun) DrawPolylineRun(p, points.subspan(runStart));
}

void Surface::Polyline(std::span<const PixelPoint> points) {
    OnCall("Polyline", {double(points.size())});
    QPainter* p = ClippedPainter();
    if (!p || points.size() < 2) return;
    if (!WidePen()) {
        DrawPolylineRun(*p, points);
        return;
    }
    std::vector<PixelPoint> distinct;
    StrokeVisibleRuns(*p, WithoutRepeats(points, distinct));
}

void Surface::DrawPolylineRun(QPainter& p, std::span<const PixelPoint> points) {
    if (WidePen() && StampWideRun(p, points, /*closed=*/false)) {
        Changed();
        return;
    }
    QPolygon poly;
    poly.reserve(int(points.size()));
    for (const PixelPoint& pt : points)
        poly << QPoint(pt.x, pt.y);
    ApplyMode(p);
    ApplyPen(p, {});
    p.drawPolyline(poly);
    Changed();
}

void Surface::BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, uint32_t rop) {
    OnCall("BitBlt", {double(x), double(y), double(w), double(h), double(sx), double(sy), double(rop)});
    const QImage* srcImage = src.Image();
    const bool needsSource = rop != kDstInvert && rop != kBlackness && rop != kWhiteness;
    if (needsSource && !srcImage) rt::Raise(rt::kErrInvalidCall, "BitBlt: source is not a picture");
    if (w <= 0 || h <= 0) return;
    if (IsPrinter()) {
        if (rop != kSrcCopy) rt::Raise(rt::kErrInvalidCall, "BitBlt: the printer only copies");
        if (QPainter* p = ClippedPainter()) {
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
            p->drawImage(QPoint(x, y), *srcImage, QRect(sx, sy, w, h));
        }
        return;
    }
    // A plain copy of whole rows: the part of the block inside both pictures. Where the block
    // reaches past the source picture there is nothing to copy and the destination stays as it is.
    const auto copyRows = [&](QImage& dst, const QImage& from, int fromX, int fromY) {
        const int left = std::max({0, x, x - sx}),
                  right = std::min({dst.width(), x + w, x - sx + srcImage->width()});
        const int top = std::max({0, y, y - sy}),
                  bottom = std::min({dst.height(), y + h, y - sy + srcImage->height()});
        if (right <= left) return;
        const size_t bytes = size_t(right - left) * sizeof(uint32_t);
        for (int dy = top; dy < bottom; ++dy)
            std::memcpy(reinterpret_cast<uint32_t*>(dst.scanLine(dy)) + left,
                        reinterpret_cast<const uint32_t*>(from.constScanLine(dy - y + fromY)) +
                            (left - x + fromX),
                        bytes);
    };
    // From another picture of the same pixel format the rows go straight across: the map's
    // repaint copies a whole picture this way, and a copy in between costs as much again.
    if (rop == kSrcCopy && srcImage && &src != this && srcImage->format() == QImage::Format_RGB32) {
        QImage* dst = MutableImage();
        if (!dst) return;
        if (dst->constBits() != srcImage->constBits()) {
            copyRows(*dst, *srcImage, sx, sy);
            Changed();
            return;
        }
    }
    // Otherwise copy the source block first: source and destination may be the same picture.
    QImage block = srcImage ? srcImage->copy(sx, sy, w, h).convertToFormat(QImage::Format_RGB32) : QImage();
    const QRect inSource = srcImage ? QRect(0, 0, srcImage->width(), srcImage->height()) : QRect();
    QImage* dst = MutableImage();
    if (!dst) return;
    if (rop == kSrcCopy && !block.isNull()) {
        copyRows(*dst, block, 0, 0);
        Changed();
        return;
    }
    for (int row = 0; row < h; ++row) {
        const int dy = y + row;
        if (dy < 0 || dy >= dst->height()) continue;
        auto* d = reinterpret_cast<uint32_t*>(dst->scanLine(dy));
        const uint32_t* s =
            block.isNull() ? nullptr : reinterpret_cast<const uint32_t*>(block.constScanLine(row));
        for (int col = 0; col < w; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dst->width() || !InClip(dx, dy)) continue;
            if (s && !inSource.contains(sx + col, sy + row)) continue;
            const uint32_t sv = s ? (s[col] & 0xFFFFFF) : 0;
            d[dx] = 0xFF000000u | (ApplyRop(rop, sv, d[dx] & 0xFFFFFF) & 0xFFFFFF);
        }
    }
    Changed();
}

void Surface::PaintPicture(const Surface& src, float x, float y, std::optional<float> w,
                           std::optional<float> h) {
    OnCall("PaintPicture", {x, y, w.value_or(NAN), h.value_or(NAN)});
    const QImage* img = src.Image();
    if (!img) rt::Raise(rt::kErrInvalidCall, "PaintPicture: source is not a picture");
    QPainter* p = ClippedPainter();
    if (!p) return;
    const int px = ToPixelX(x), py = ToPixelY(y);
    // Twip for twip unless a size is given.
    const int pw = w ? RoundPixel(ScaleX(*w, kScaleUser, kScalePixels))
                     : RoundPixel(img->width() * src.TwipsPerPixelX() / TwipsPerPixelX());
    const int ph = h ? RoundPixel(ScaleY(*h, kScaleUser, kScalePixels))
                     : RoundPixel(img->height() * src.TwipsPerPixelY() / TwipsPerPixelY());
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(QRect(px, py, pw, ph), *img);
    Changed();
}

} // namespace gui
