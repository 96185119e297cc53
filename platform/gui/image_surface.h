// ImageSurface: a picture that keeps what is drawn on it (the original's auto-redraw pictures:
// the map picture, its back buffer, the layout and briefing pictures). Pixels at 96 dpi
// (15 twips per pixel), antialiasing off, so raster operations and pixel tests are exact.
// RecordingSurface: an ImageSurface that also logs every call with its arguments and the drawing
// state at the time of the call, for tests of drawing code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/surface.h"

namespace gui {

class ImageSurface : public Surface {
  public:
    explicit ImageSurface(int widthPx = 1, int heightPx = 1);
    ~ImageSurface() override;

    int PixelWidth() const override;
    int PixelHeight() const override;
    double TwipsPerPixelX() const override { return 15; }
    double TwipsPerPixelY() const override { return 15; }

    // New pixel size; the picture keeps its top left part, new area in BackColor. A twips or
    // pixel scale follows the new size; a user scale stays as set.
    void Resize(int widthPx, int heightPx);
    // The same in twips (the original sets Width and Height of a picture in twips).
    void SetSizeTwips(float width, float height);

    // A new BackColor clears the picture, as the original's did.
    void SetBackColor(Color c) override;

    // The colour of one pixel (0x00BBGGRR), -1 outside the picture.
    Color Pixel(int x, int y) const;

    const QImage* Image() const override;
    // Called after pixels change (a picture box schedules its repaint).
    void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    // While held, changes are only noted; the end of the hold reports them once (a repaint of
    // thousands of primitives asks its picture box for one update).
    void HoldChanges(bool hold) {
        held_ = hold;
        if (!hold && pending_) {
            pending_ = false;
            Changed();
        }
    }

  protected:
    QPainter* Painter() override;
    QPaintDevice* MetricsDevice() override;
    QImage* MutableImage() override;
    QImage* PixelsWhilePainting() override;
    void Changed() override {
        if (held_) {
            pending_ = true;
            return;
        }
        if (changed_) changed_();
    }

  private:
    void EndPainting() const;

    std::unique_ptr<QImage> image_;
    mutable std::unique_ptr<QPainter> painter_;
    std::function<void()> changed_;
    bool held_ = false;
    bool pending_ = false;
};

class RecordingSurface : public ImageSurface {
  public:
    struct Call {
        std::string op;           // "Line", "Circle", "Print", "ForeColor", ...
        std::vector<double> args; // as passed; a missing optional is -1 (colour) or NaN
        std::string text;         // Print text, FontName
        DrawState state;          // drawing state when the call was made
    };

    // 10000 x 7000 twips by default, the map picture's design size.
    explicit RecordingSurface(int widthPx = 667, int heightPx = 467) : ImageSurface(widthPx, heightPx) {}

    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(std::string_view op) const;
    void ClearCalls() { calls_.clear(); }
    // One line per call ("Line 0 0 100 100 -1 0 | fore=255 ..."), for failure messages.
    std::string Dump() const;

  protected:
    void OnCall(const char* op, std::initializer_list<double> args, std::string_view text) override;

  private:
    std::vector<Call> calls_;
};

} // namespace gui
