/*
 * Draws on a QPrinter, opening a document on the first Painter() call and closing it at EndDoc.
 * When the output is a PDF file, StartPdf swaps in a QPdfWriter that writes into an in-memory
 * buffer, and Device() returns that writer until FinishPdf writes the bytes atomically to the
 * target or shows a message. Orientation and paper size are set on the printer and, while a PDF is
 * open, on the writer too. Printer() hands out a test replacement when one is set, else the one
 * system printer.
 */
#include "platform/gui/printer_surface.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <string_view>

#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"

namespace gui {

namespace {

struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
};
// Windows paper codes of the sizes a user can pick here.
constexpr PaperCode kPapers[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {7, QPageSize::Executive}, {8, QPageSize::A3},
    {9, QPageSize::A4},     {11, QPageSize::A5},   {13, QPageSize::JisB5},    {20, QPageSize::Envelope10},
    {34, QPageSize::B5}, // ISO B5; code 13 is the Japanese B5 (182 x 257 mm)
};

// Falls back to the home folder when there is no documents folder or it does not exist.
std::string DefaultPdfPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
    return rt::PathFromUnicode(QDir(dir).filePath("Norvane.pdf"));
}

// Not owned: whoever sets it keeps it alive and clears it with SetPrinter(nullptr).
Surface* g_printerReplacement = nullptr;

} // namespace

// With no printer installed, output defaults to an A4 PDF, so print commands still work.
PrinterSurface::PrinterSurface() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    st_.fontName = "Arial";
    st_.fontSize = 10;
    if (!HasRealPrinter()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(rt::PathToUnicode(DefaultPdfPath()));
        printer_->setPageSize(QPageSize(QPageSize::A4));
        // A quarter inch all round, like a real printer's unprintable edge.
        printer_->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    }
}

PrinterSurface::~PrinterSurface() {
    // A document never ended is dropped: no message from a destructor.
    if (painter_ && painter_->isActive()) painter_->end();
}

bool PrinterSurface::HasRealPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void PrinterSurface::SetPdfOutput(const std::string& path) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(rt::PathToUnicode(path));
}

std::string PrinterSurface::PdfOutput() const {
    return rt::PathFromUnicode(printer_->outputFileName());
}

bool PrinterSurface::DocumentOpen() const {
    return painter_ && painter_->isActive();
}

// The paint rectangle excludes the margins, so sizes start at the printable area's top left.
int PrinterSurface::PixelWidth() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}
int PrinterSurface::PixelHeight() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}
double PrinterSurface::TwipsPerPixelX() const {
    // Example: at 1200 dpi one pixel is 1440 / 1200 = 1.2 twips.
    return 1440.0 / printer_->resolution();
}
double PrinterSurface::TwipsPerPixelY() const {
    return 1440.0 / printer_->resolution();
}

bool PrinterSurface::ToPdfFile() const {
    // Both a PDF format and a file name are needed; otherwise the document goes to the printer
    // itself.
    return printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty();
}

QPagedPaintDevice& PrinterSurface::Device() const {
    if (pdf_) return *pdf_;
    return *printer_;
}

void PrinterSurface::StartPdf() {
    // QPrinter writes its PDF straight into the target and drops write errors: the document is
    // made here instead, with the printer's page set-up, and written out whole at its end.
    pdfBytes_ = std::make_unique<QBuffer>();
    pdfBytes_->open(QIODevice::WriteOnly);
    // The buffer must outlive the writer that draws into it; FinishPdf destroys the writer first.
    pdf_ = std::make_unique<QPdfWriter>(pdfBytes_.get());
    pdf_->setResolution(printer_->resolution());
    pdf_->setPageLayout(printer_->pageLayout());
    pdf_->setPdfVersion(printer_->pdfVersion());
    if (!printer_->docName().isEmpty()) pdf_->setTitle(printer_->docName());
    if (!printer_->creator().isEmpty()) pdf_->setCreator(printer_->creator());
}

// A painter that failed to end, or an empty buffer, counts as a failure; every failure, including
// a write error, is shown in a message box and never passed on to the caller.
void PrinterSurface::FinishPdf(bool ended) {
    // The writer is destroyed before its buffer is taken, since it points at that buffer.
    pdf_.reset();
    const std::unique_ptr<QBuffer> bytes = std::move(pdfBytes_);
    const std::string target = PdfOutput();
    try {
        if (!ended || bytes->buffer().isEmpty())
            throw rt::Error(rt::kErrIo,
                            rt::FromHostBytes(target) + ": the PDF document could not be completed");
        // The exact host path the user chose: no lookup without regard to case that could land on
        // another file; a failure names the PDF, never the temporary file.
        const QByteArray& pdf = bytes->buffer();
        rt::WriteHostFileAtomic(target, std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())),
                                rt::FromHostBytes(target));
    } catch (const std::exception& e) {
        ShowPrintoutNotWritten(e);
    }
}

QPainter* PrinterSurface::Painter() {
    if (!DocumentOpen()) {
        if (!painter_) painter_ = std::make_unique<QPainter>();
        if (ToPdfFile()) StartPdf();
        // On failure the PDF members are dropped so the next call starts over cleanly, then a
        // printer error is raised.
        if (!painter_->begin(&Device())) {
            pdf_.reset();
            pdfBytes_.reset();
            rt::Raise(rt::kErrPrinter, "the printer cannot start a document");
        }
        // Each new document starts at page 1.
        page_ = 1;
    }
    return painter_.get();
}

QPaintDevice* PrinterSurface::MetricsDevice() {
    return &Device();
}

void PrinterSurface::NewPage() {
    OnCall("NewPage", {});
    // Opens the document first, so a NewPage before any output gives page 2.
    Painter();
    if (!Device().newPage()) rt::Raise(rt::kErrPrinter, "the printer cannot start a page");
    ++page_;
    st_.currentX = st_.currentY = 0;
}

void PrinterSurface::EndDoc() {
    OnCall("EndDoc", {});
    // With no open document this only resets the page count and the position.
    if (DocumentOpen()) {
        const bool ended = painter_->end();
        if (pdf_) FinishPdf(ended);
    }
    page_ = 1;
    st_.currentX = st_.currentY = 0;
}

int16_t PrinterSurface::Orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void PrinterSurface::SetOrientation(int16_t o) {
    OnCall("Orientation", {double(o)});
    // The call is logged before validation, so invalid values are recorded too.
    if (o != kPortrait && o != kLandscape) rt::Raise(rt::kErrInvalidPropertyValue, "Orientation");
    // Takes effect from the next page when a document is open.
    const auto orientation = o == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    printer_->setPageOrientation(orientation);
    if (pdf_) pdf_->setPageOrientation(orientation);
}

int PrinterSurface::PaperSize() const {
    const QPageSize::PageSizeId id = printer_->pageLayout().pageSize().id();
    // The first entry with a matching id gives the code.
    for (const PaperCode& p : kPapers)
        if (p.id == id) return p.code;
    return 256; // a user-defined size
}

void PrinterSurface::SetPaperSize(int code) {
    OnCall("PaperSize", {double(code)});
    for (const PaperCode& p : kPapers) {
        if (p.code == code) {
            printer_->setPageSize(QPageSize(p.id));
            if (pdf_) pdf_->setPageSize(QPageSize(p.id));
            return;
        }
    }
    // Reached only when no entry matches; the page size stays as it was.
    rt::Raise(rt::kErrInvalidPropertyValue, "PaperSize");
}

PrinterSurface& SystemPrinter() {
    static PrinterSurface* printer = new PrinterSurface(); // lives to the end of the program
    return *printer;
}

Surface& Printer() {
    // A replacement, when set, takes every print command away from the real printer.
    return g_printerReplacement ? *g_printerReplacement : SystemPrinter();
}

Surface* SetPrinter(Surface* replacement) {
    Surface* old = g_printerReplacement;
    g_printerReplacement = replacement;
    return old;
}

} // namespace gui
