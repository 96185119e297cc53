/*
 * Checks the printer surface against the PDFs it writes, reading the text back with pdftotext to
 * compare page numbers and positions in points with the user-scale coordinates the test printed
 * at. Other tests cover writing a PDF whole or not at all under blocked saves, tab columns from
 * the font's average width, paper codes, orientation and scale conversion, one drawing routine run
 * on printer, image and recording surfaces, and swapping the global printer for a test double. The
 * PDF is only complete after EndDoc, so every read-back happens after it.
 */
#include "platform/gui/printer_surface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

#include "platform/gui/image_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/error.h"
#include "tests/support/message_boxes.h"
#include "tests/support/save_blockers.h"

namespace {

using namespace gui;

// One word from pdftotext's bounding-box output: its 1-based page and the top-left corner of its
// box in points.
struct Word {
    int page;
    double xMin, yMin;
    QString text;
};

// Words of a PDF with their boxes in points, through pdftotext -bbox.
std::vector<Word> PdfWords(const QString& pdf) {
    QProcess proc;
    proc.start("pdftotext", {"-bbox", pdf, "-"});
    // EXPECT rather than ASSERT, so a tool that times out after 30 seconds still lets the parse
    // run on whatever output came back, usually giving an empty list.
    EXPECT_TRUE(proc.waitForFinished(30000));
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    std::vector<Word> out;
    int page = 0;
    // The alternation matches either the opening of a page element or a whole word element, in
    // document order, so counting page openings numbers the words that follow them; groups 1 to 3
    // are xMin, yMin and the word's text.
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

// Returns the first word whose text matches exactly, or nullptr when none does.
const Word* Find(const std::vector<Word>& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

TEST(PrinterSurface, PdfPageWithTextAtUserScalePositions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("plan.pdf");

    PrinterSurface p;
    p.SetPdfOutput(pdf.toStdString());
    // Before any output the surface starts on Windows paper code 9, portrait, with no document
    // open.
    EXPECT_EQ(p.PaperSize(), 9) << "A4";
    EXPECT_EQ(p.Orientation(), kPortrait);
    EXPECT_FALSE(p.DocumentOpen());

    // As the flight plan print set-up does it.
    p.Print("");
    EXPECT_TRUE(p.DocumentOpen()) << "the first output starts the document";
    EXPECT_EQ(p.Page(), 1);
    const float lineTwips = p.CurrentY();
    ASSERT_GT(lineTwips, 0);
    p.SetScaleMode(kScalePixels);
    p.SetScaleHeight(10620);
    p.SetScaleWidth(7500);
    p.SetFontName("arial");
    p.SetFontSize(10);
    // The page heading starts one default-font line below the top, wherever the scale went.
    const double headingY = lineTwips / p.TwipsPerPixelY() * 10620 / p.PixelHeight();
    EXPECT_NEAR(p.CurrentY(), headingY, 0.5);
    p.SetCurrentX(510);
    p.Print("Heading");
    p.SetCurrentX(510);
    p.SetCurrentY(1000);
    p.Print("Norvane");
    p.SetCurrentX(3750);
    p.SetCurrentY(5310);
    p.Print("Centre", false);
    p.Line(510, 6000, 7020, 6000);
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    // A new page returns the pen to the top, which is why the "Second" row below expects y 0.
    EXPECT_FLOAT_EQ(p.CurrentY(), 0);
    p.SetCurrentX(510);
    p.Print("Second");
    p.EndDoc();
    // Ending the document resets the page count to 1.
    EXPECT_EQ(p.Page(), 1);
    EXPECT_FALSE(p.DocumentOpen());

    // The user scale of 7500 by 10620 spans the printable area, so positions are checked against
    // this rectangle in points rather than the whole sheet.
    const QRectF area = p.QtPrinter().pageLayout().paintRect(QPageLayout::Point);
    const auto words = PdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext found no text in " << pdf.toStdString();
    struct Row {
        const char* text;
        int page;
        double x, y; // user units
    };
    const Row rows[] = {{"Heading", 1, 510, headingY},
                        {"Norvane", 1, 510, 1000},
                        {"Centre", 1, 3750, 5310},
                        {"Second", 2, 510, 0}};
    for (const Row& r : rows) {
        const Word* w = Find(words, r.text);
        ASSERT_NE(w, nullptr) << r.text;
        EXPECT_EQ(w->page, r.page) << r.text;
        // Maps user units linearly onto the area; 3750 of 7500 lands at area.left() + area.width()
        // / 2.
        const double x = area.left() + r.x / 7500 * area.width();
        const double y = area.top() + r.y / 10620 * area.height();
        EXPECT_NEAR(w->xMin, x, 1.5) << r.text << ": left edge in points";
        // The top edge gets a wider margin than the left because pdftotext's box top depends on
        // the font's ascent.
        EXPECT_NEAR(w->yMin, y, 2.5) << r.text << ": top edge in points";
    }
}

QString PdfPlainText(const QString& pdf) {
    QProcess proc;
    proc.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(proc.waitForFinished(30000));
    return QString::fromUtf8(proc.readAllStandardOutput());
}

std::string ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

// A printout goes to its PDF only whole: one that cannot be written says which file and why, leaves
// an earlier file of that name as it was and no temporary file beside it.
TEST(PrinterSurface, PdfPrintoutIsWrittenWholeOrNotAtAllAndAFailureSaysWhy) {
    using testsupport::SaveBlock;
    struct Row {
        const char* name;
        SaveBlock block;
        bool earlier; // an earlier printout stands at the name
    };
    const Row rows[] = {
        {"new file", SaveBlock::kNone, false},
        {"over an earlier printout", SaveBlock::kNone, true},
        {"new file in a read-only folder", SaveBlock::kReadOnlyFolder, false},
        {"over an earlier printout in a read-only folder", SaveBlock::kReadOnlyFolder, true},
        {"new file on a full file system", SaveBlock::kFullDisk, false},
        {"over an earlier printout on a full file system", SaveBlock::kFullDisk, true},
        {"a folder at the PDF's name", SaveBlock::kFolderAtName, false},
    };
    // Fonts are loaded before any row runs as another user.
    PrinterSurface warmUp;
    warmUp.SetFontName("Arial");
    (void)warmUp.TextWidth("x");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        ::chmod(scratch.path().toLocal8Bit().constData(), 0755);
        const std::string folder = scratch.filePath("out").toStdString();
        ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
        const QString pdf = QString::fromStdString(folder) + "/Norvane.pdf";
        // An earlier printout of the usual size: a cut or empty file in its place is the fault.
        const std::string earlier =
            "%PDF-1.4\n% the earlier printout\n" + std::string(8192, 'e') + "\n%%EOF\n";
        if (r.earlier) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(earlier.data(), qint64(earlier.size()));
        }

        FakeMessageBoxes boxes;
        ServiceOverride<MessageBoxService> boxesOverride(&SetMessageBoxes, &boxes);
        PrinterSurface p;
        p.SetPdfOutput(pdf.toStdString());
        // The blocker is set up after SetPdfOutput and only acts inside During, so the surface is
        // configured before the save is obstructed.
        testsupport::SaveBlocker block(r.block, pdf.toStdString(), {.fileSizeLimit = 1024, .emptyFolder = true});
        block.During([&] {
            p.SetFontName("Arial");
            p.SetFontSize(12);
            p.Print("Alpha Bravo");
            p.NewPage();
            p.Print("Charlie Delta");
            // A failed save must not throw out of EndDoc; it is reported through a message box,
            // which the fake collects.
            EXPECT_NO_THROW(p.EndDoc()) << "the printer says it; the print command goes on";
        });
        EXPECT_FALSE(p.DocumentOpen());

        if (r.block == SaveBlock::kNone) {
            EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
            EXPECT_EQ(testsupport::FolderEntries(folder), QStringList{"Norvane.pdf"});
            const QString text = PdfPlainText(pdf);
            EXPECT_TRUE(text.contains("Alpha Bravo")) << text.toStdString();
            EXPECT_TRUE(text.contains("Charlie Delta")) << text.toStdString();
            // pdftotext -layout ends each page with a form feed, so two pages give two.
            EXPECT_EQ(text.count('\f'), 2) << "two pages";
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The message is the fixed heading, a carriage return as line break, then the path and the
        // system's text for the errno the blocker causes.
        EXPECT_EQ(ShownBox(boxes).text, "The printout could not be written!\r" + pdf.toStdString() + ": " +
                                            rt::SystemReason(testsupport::SaveBlockErrno(r.block)));
        EXPECT_EQ(ShownBox(boxes).style, vbExclamation | vbOKOnly);
        EXPECT_EQ(ShownBox(boxes).title, "Norvane");
        // A folder standing at the PDF's name must be left untouched and empty, with nothing
        // beside it.
        if (r.block == SaveBlock::kFolderAtName) {
            EXPECT_TRUE(QFileInfo(pdf).isDir());
            EXPECT_TRUE(QDir(pdf).isEmpty()) << "nothing written into the folder";
            EXPECT_EQ(testsupport::FolderEntries(folder), QStringList{"Norvane.pdf"})
                << "no temporary file left";
        } else if (r.earlier) {
            EXPECT_EQ(ReadBytes(pdf), earlier) << "the earlier printout stays whole";
            EXPECT_EQ(testsupport::FolderEntries(folder), QStringList{"Norvane.pdf"})
                << "no temporary file left";
        } else {
            // A failed new file leaves the folder with no entries at all.
            EXPECT_TRUE(testsupport::FolderEntries(folder).isEmpty())
                << "no empty or cut PDF, no temporary file";
        }
    }
}

TEST(PrinterSurface, TabColumnsUseTheWeightedAverageCharacterWidth) {
    PrinterSurface p;
    p.SetFontName("Arial");
    p.SetFontSize(10);
    // Arial's weighted average (a-z and space) is 904 units of its 2048-unit em.
    const double em = std::floor(10.0 * p.QtPrinter().resolution() / 72 + 0.5);
    // The column width is converted from user units to pixels so it can be compared with the em as
    // a fraction, within 0.004.
    const double col = p.ScaleX(p.TabColumnWidth(), kScaleUser, kScalePixels);
    EXPECT_NEAR(col / em, 904.0 / 2048, 0.004);
    p.SetScaleMode(kScalePixels);
    p.SetScaleWidth(7500);
    p.Tab(31);
    // Column 1 starts at x 0, so Tab(31) moves the pen 30 column widths across, measured in the
    // new user scale.
    EXPECT_NEAR(p.CurrentX(), 30 * p.TabColumnWidth(), 0.01);
}

TEST(PrinterSurface, PaperOrientationAndScale) {
    PrinterSurface p;
    struct Paper {
        int code;
        double widthMm;
    };
    // Each row pairs a Windows paper code with its sheet width in millimetres: 215.9, 182, 176 and
    // 210.
    for (const Paper paper : {Paper{1, 215.9}, Paper{13, 182}, Paper{34, 176}, Paper{9, 210}}) {
        p.SetPaperSize(paper.code);
        EXPECT_EQ(p.PaperSize(), paper.code);
        EXPECT_NEAR(p.QtPrinter().pageLayout().pageSize().size(QPageSize::Millimeter).width(), paper.widthMm,
                    0.5)
            << "Windows paper code " << paper.code;
    }
    p.SetPaperSize(9);
    const int portraitW = p.PixelWidth(), portraitH = p.PixelHeight();
    p.SetOrientation(kLandscape);
    EXPECT_EQ(p.Orientation(), kLandscape);
    // Landscape swaps the sides: the new width is at least the portrait height and the new height
    // at most the portrait width.
    EXPECT_GT(p.PixelWidth(), portraitH - 1);
    EXPECT_LT(p.PixelHeight(), portraitW + 1);
    p.SetOrientation(kPortrait);
    // An unknown paper code raises an rt::Error instead of keeping or guessing a size.
    EXPECT_THROW(p.SetPaperSize(12345), rt::Error);
    const double dpi = p.QtPrinter().resolution();
    // 1440 twips make one inch, so converting 1440 twips gives exactly the printer's dots per
    // inch.
    EXPECT_FLOAT_EQ(p.ScaleX(1440, kScaleTwips, kScalePixels), float(dpi));
}

// A symbol with its label as drawing code writes it, once for any surface.
void DrawSymbol(Surface& s) {
    // Every surface gets the same 7500 by 10620 user scale, so identical user coordinates land at
    // matching relative places on paper, picture and recorder.
    s.SetScaleMode(kScalePixels);
    s.SetScaleHeight(10620);
    s.SetScaleWidth(7500);
    s.SetForeColor(0x0000FF);
    s.SetFontName("Arial");
    s.SetFontSize(8);
    s.SetDrawWidth(1);
    // Line then two LineTo calls draw a closed triangle, each LineTo continuing from the previous
    // end point.
    s.Line(2500, 2160, 2460, 2240);
    s.LineTo(2540, 2240);
    s.LineTo(2500, 2160);
    s.SetFillStyle(kFillTransparent);
    s.Circle(2500, 2200, 300);
    s.SetCurrentX(2500 - s.TextWidth("ABC") / 4);
    s.SetCurrentY(2250);
    s.Print("ABC");
    s.SetFillStyle(kFillSolid);
    s.SetFillColor(0x808080);
    // Polygon takes pixel points, so the runway corners are converted from user units with ScaleX
    // and ScaleY first.
    const PixelPoint runway[] = {{int(s.ScaleX(3000)), int(s.ScaleY(3000))},
                                 {int(s.ScaleX(3300)), int(s.ScaleY(3000))},
                                 {int(s.ScaleX(3300)), int(s.ScaleY(3100))},
                                 {int(s.ScaleX(3000)), int(s.ScaleY(3100))}};
    s.Polygon(runway);
    // Ending the document finishes the PDF for the paper surface so pdftotext can read it
    // afterwards.
    s.EndDoc();
}

TEST(PrinterSurface, OneDrawingRoutineForPictureRecorderAndPaper) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("symbol.pdf");
    PrinterSurface paper;
    paper.SetPdfOutput(pdf.toStdString());
    // 500 by 708 pixels has the same proportions as the 7500 by 10620 scale, both about 0.706, so
    // the symbol is not stretched.
    ImageSurface picture(500, 708);
    RecordingSurface recorder(500, 708);
    DrawSymbol(paper);
    DrawSymbol(picture);
    DrawSymbol(recorder);

    const Word* label = Find(PdfWords(pdf), "ABC");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(recorder.CallsOf("Print").at(0).text, "ABC");
    EXPECT_EQ(recorder.CallsOf("Polygon").at(0).state.fillColor, 0x808080);
    // The recorder draws into its own image as well as logging calls, so its picture must equal
    // the image surface's pixel for pixel.
    EXPECT_TRUE(*recorder.Image() == *picture.Image()) << "the recorder draws what the picture draws";
    // Rounding hits the apex pixel exactly; the runway probe at 3150, 3050 is the middle of its
    // 3000-3300 by 3000-3100 rectangle, so truncation is enough there.
    EXPECT_EQ(picture.Pixel(int(std::lround(picture.ScaleX(2500))), int(std::lround(picture.ScaleY(2160)))),
              0x0000FF)
        << "triangle apex";
    EXPECT_EQ(picture.Pixel(int(picture.ScaleX(3150)), int(picture.ScaleY(3050))), 0x808080) << "runway";
}

TEST(PrinterSurface, ThePrinterCanBeReplacedForTests) {
    RecordingSurface recorder;
    // SetPrinter returns the surface it replaces, which is put back afterwards so later tests see
    // the usual printer.
    Surface* old = SetPrinter(&recorder);
    Printer().Print("x");
    Printer().NewPage();
    // The recorder keeps its own page count, so NewPage through Printer() is visible as page 2.
    EXPECT_EQ(Printer().Page(), 2);
    SetPrinter(old);
    EXPECT_EQ(recorder.CallsOf("Print").size(), 1u);
    EXPECT_EQ(recorder.CallsOf("NewPage").size(), 1u);
    EXPECT_NE(&Printer(), &recorder);
}

} // namespace
