/*
 * Keeps drawing in a QImage that this surface owns, with a QPainter made on first use and ended
 * before any direct access to the pixels (Image, MutableImage, Resize, destruction), so painted
 * strokes are always flushed first. Pixel reads go through Image(), so they see everything drawn
 * so far. Resize copies the old pixels into a new image whose new area is filled with the back
 * colour, then reports the change. RecordingSurface adds a log of every call, each with a copy of
 * the drawing state at that moment.
 */
#include "platform/gui/image_surface.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <sstream>

namespace gui {

namespace {

constexpr int kDotsPerMeter96Dpi = 3780; // 96 dpi: 15 twips per pixel

// Sizes below 1 become 1. Color is unpacked with red in the low byte, so a fill of 0x0000FF gives
// pure red.
QImage NewImage(int w, int h, Color fill) {
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMeter96Dpi);
    img.setDotsPerMeterY(kDotsPerMeter96Dpi);
    img.fill(QColor(fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF));
    return img;
}

} // namespace

ImageSurface::ImageSurface(int widthPx, int heightPx)
    : image_(std::make_unique<QImage>(NewImage(widthPx, heightPx, kWhite))) {}

// Ends an active painter so its drawing is completed on the image before either is destroyed.
ImageSurface::~ImageSurface() {
    EndPainting();
}

int ImageSurface::PixelWidth() const {
    return image_->width();
}
int ImageSurface::PixelHeight() const {
    return image_->height();
}

// Const so that the const Image() can flush drawing; painter_ is mutable for this.
void ImageSurface::EndPainting() const {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

// A painter ended by EndPainting is dropped, so the next drawing call makes a fresh one with
// antialiasing off again.
QPainter* ImageSurface::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(image_.get());
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return painter_.get();
}

QPaintDevice* ImageSurface::MetricsDevice() {
    return image_.get();
}

// Painting is ended first, so direct pixel writes never race an open painter.
QImage* ImageSurface::MutableImage() {
    EndPainting();
    return image_.get();
}

// Only while no copy shares the pixels: writing then stays in the buffer the painter draws to.
QImage* ImageSurface::PixelsWhilePainting() {
    return image_->isDetached() ? image_.get() : nullptr;
}

const QImage* ImageSurface::Image() const {
    EndPainting();
    return image_.get();
}

void ImageSurface::Resize(int widthPx, int heightPx) {
    // Logged before the size check, so a recording surface records even a resize that changes
    // nothing.
    OnCall("Resize", {double(widthPx), double(heightPx)});
    EndPainting();
    widthPx = std::max(widthPx, 1);
    heightPx = std::max(heightPx, 1);
    // Example: Resize(0, -5) on a 1 x 1 picture becomes 1 x 1 and returns here without Changed.
    if (widthPx == image_->width() && heightPx == image_->height()) return;
    QImage bigger = NewImage(widthPx, heightPx, st_.backColor);
    {
        QPainter p(&bigger);
        // Source mode copies the old pixels as they are instead of blending them over the fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, *image_);
    }
    *image_ = std::move(bigger);
    ResetScaleToDevice();
    Changed();
}

void ImageSurface::SetSizeTwips(float width, float height) {
    // Example: 10000 x 7000 twips at 15 twips per pixel rounds to 667 x 467 pixels.
    Resize(int(std::lround(width / TwipsPerPixelX())), int(std::lround(height / TwipsPerPixelY())));
}

void ImageSurface::SetBackColor(Color c) {
    Surface::SetBackColor(c);
    FillAll(c);
}

Color ImageSurface::Pixel(int x, int y) const {
    const QImage* img = Image();
    // Bounds are checked against the flushed image, so a pixel just drawn is seen.
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return -1;
    const QRgb v = img->pixel(x, y);
    return Color(qRed(v) | (qGreen(v) << 8) | (qBlue(v) << 16));
}

void RecordingSurface::OnCall(const char* op, std::initializer_list<double> args, std::string_view text) {
    // State is copied per call, so later changes never alter earlier entries.
    calls_.push_back(Call{op, std::vector<double>(args), std::string(text), st_});
}

std::vector<RecordingSurface::Call> RecordingSurface::CallsOf(std::string_view op) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

std::string RecordingSurface::Dump() const {
    std::ostringstream os;
    for (const Call& c : calls_) {
        os << c.op;
        for (double a : c.args)
            os << ' ' << a;
        if (!c.text.empty()) os << " \"" << c.text << '"';
        const DrawState& s = c.state;
        os << " | fore=" << s.foreColor << " fill=" << s.fillColor << '/' << s.fillStyle
           << " width=" << s.drawWidth << " style=" << s.drawStyle << " mode=" << s.drawMode
           << " font=" << s.fontName << ' ' << s.fontSize << (s.fontBold ? " bold" : "")
           << " at=" << s.currentX << ',' << s.currentY << '\n';
    }
    return os.str();
}

} // namespace gui
