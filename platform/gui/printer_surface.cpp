#include "platform/gui/printer_surface.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/rt/error.h"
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

std::string DefaultPdfPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
    return rt::PathFromUnicode(QDir(dir).filePath("Norvane.pdf"));
}

Surface* g_printerReplacement = nullptr;

} // namespace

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

int PrinterSurface::PixelWidth() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}
int PrinterSurface::PixelHeight() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}
double PrinterSurface::TwipsPerPixelX() const {
    return 1440.0 / printer_->resolution();
}
double PrinterSurface::TwipsPerPixelY() const {
    return 1440.0 / printer_->resolution();
}

QPainter* PrinterSurface::Painter() {
    if (!DocumentOpen()) {
        if (!painter_) painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(printer_.get()))
            rt::Raise(rt::kErrPrinter, "the printer cannot start a document");
        page_ = 1;
    }
    return painter_.get();
}

QPaintDevice* PrinterSurface::MetricsDevice() {
    return printer_.get();
}

void PrinterSurface::NewPage() {
    OnCall("NewPage", {});
    Painter();
    if (!printer_->newPage()) rt::Raise(rt::kErrPrinter, "the printer cannot start a page");
    ++page_;
    st_.currentX = st_.currentY = 0;
}

void PrinterSurface::EndDoc() {
    OnCall("EndDoc", {});
    if (DocumentOpen()) painter_->end();
    page_ = 1;
    st_.currentX = st_.currentY = 0;
}

int16_t PrinterSurface::Orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void PrinterSurface::SetOrientation(int16_t o) {
    OnCall("Orientation", {double(o)});
    if (o != kPortrait && o != kLandscape) rt::Raise(rt::kErrInvalidPropertyValue, "Orientation");
    // Takes effect from the next page when a document is open.
    printer_->setPageOrientation(o == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrinterSurface::PaperSize() const {
    const QPageSize::PageSizeId id = printer_->pageLayout().pageSize().id();
    for (const PaperCode& p : kPapers)
        if (p.id == id) return p.code;
    return 256; // a user-defined size
}

void PrinterSurface::SetPaperSize(int code) {
    OnCall("PaperSize", {double(code)});
    for (const PaperCode& p : kPapers) {
        if (p.code == code) {
            printer_->setPageSize(QPageSize(p.id));
            return;
        }
    }
    rt::Raise(rt::kErrInvalidPropertyValue, "PaperSize");
}

PrinterSurface& SystemPrinter() {
    static PrinterSurface* printer = new PrinterSurface(); // lives to the end of the program
    return *printer;
}

Surface& Printer() {
    return g_printerReplacement ? *g_printerReplacement : SystemPrinter();
}

Surface* SetPrinter(Surface* replacement) {
    Surface* old = g_printerReplacement;
    g_printerReplacement = replacement;
    return old;
}

} // namespace gui
