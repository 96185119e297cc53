// PrinterSurface: the printer as a Surface (the original's Printer object). The first output
// starts a document and page 1; NewPage and EndDoc as the original's; Page counts the pages of the
// open document. Coordinates start at the top left corner of the printable area. With no real
// printer on the machine (or after SetPdfOutput) the document goes to a PDF file: it is made in
// memory and written at EndDoc through a temporary file beside the target, so a printout that
// cannot be written leaves an earlier file of that name whole; EndDoc then says so (the file and
// the system's reason) instead of passing an error to the print command.
// Printer() is the one printer every print command draws on; tests may put a RecordingSurface
// in its place with SetPrinter.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/surface.h"

class QBuffer;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace gui {

class PrinterSurface : public Surface {
  public:
    PrinterSurface();
    ~PrinterSurface() override;

    int PixelWidth() const override;
    int PixelHeight() const override;
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;

    void NewPage() override;
    void EndDoc() override;
    int Page() const override { return page_; }
    int16_t Orientation() const override;
    void SetOrientation(int16_t o) override;
    int PaperSize() const override;
    void SetPaperSize(int code) override; // unknown codes: error 380

    // Sends the next documents to a PDF file (also the default when there is no printer).
    void SetPdfOutput(const std::string& path);
    std::string PdfOutput() const;
    bool DocumentOpen() const;
    static bool HasRealPrinter();

    // The Qt printer behind it (the printer dialog configures it).
    QPrinter& QtPrinter() { return *printer_; }

  protected:
    QPainter* Painter() override;
    QPaintDevice* MetricsDevice() override;
    bool IsPrinter() const override { return true; }

  private:
    bool ToPdfFile() const;
    QPagedPaintDevice& Device() const; // the one the open document is drawn on
    void StartPdf();
    void FinishPdf(bool ended);

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    // While a PDF document is open: the writer and the bytes it has made so far.
    std::unique_ptr<QBuffer> pdfBytes_;
    std::unique_ptr<QPdfWriter> pdf_;
};

// The printer print commands draw on, and its replacement for tests (nullptr restores the real
// one). Returns the previous replacement.
Surface& Printer();
Surface* SetPrinter(Surface* replacement);
// The real printer (created on first use).
PrinterSurface& SystemPrinter();

} // namespace gui
