// Texts are drawn letter for letter in every face the program uses: no joined forms (the bitmap
// "MS Sans Serif" joins T and M into a trademark sign, Tahoma and DejaVu f and i), no kerned
// pairs, and a text as wide as its letters together; in the faces' glyphs, on pictures, on paper
// and in the windows.
#include <QApplication>
#include <QComboBox>
#include <QGlyphRun>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/controls.h"
#include "platform/gui/fonts.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "tests/support/text_fit.h"

namespace {

using namespace gui;

// The faces the program draws in, by the names it gives them.
struct FaceRow {
    const char* name;
    float points;
    bool bold;
};
constexpr FaceRow kFaces[] = {
    {"MS Sans Serif", 8.25f, false}, // the bitmap strike: the windows' face
    {"MS Sans Serif", 8.25f, true},  // Tahoma Bold
    {"Small Fonts", 7, false},       // the bitmap strike
    {"Small Fonts", 7, true},        // Tahoma Bold
    {"Tahoma", 9, false},
    {"Arial", 10, false},
    {"Courier New", 10, false},
    {"Times New Roman", 12, false},
    {"DejaVu Sans", 10, false}, // stands in for a missing face
};

std::string Named(const FaceRow& f) {
    return std::string(f.name) + " " + std::to_string(f.points) + (f.bold ? " bold" : "");
}

// Pairs that the faces join or kern: T and M, f and i, A and V, T and o, W and a.
constexpr const char* kText = "Hamburg TMA, ATM, UTM, HTML page, office, AVATAR, To Wa";

TEST(Letters, EveryFaceGivesEachLetterItsOwnGlyphAtWholePixelAdvances) {
    for (const FaceRow& f : kFaces) {
        SCOPED_TRACE(Named(f));
        const QFont font = FaceFont(f.name, f.points, f.bold);
        const QString text = kText;
        // The letters' glyphs from the face's character map, and their own advances.
        const QRawFont raw = QRawFont::fromFont(font);
        const QList<quint32> letters = raw.glyphIndexesForString(text);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(letters);
        ASSERT_EQ(letters.size(), text.size());

        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QList<quint32> shaped;
        QList<QPointF> at;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            shaped += run.glyphIndexes();
            at += run.positions();
        }
        EXPECT_EQ(shaped, letters) << "a joined form";
        if (at.size() != letters.size()) continue;
        qreal x = 0;
        for (qsizetype i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(advances[i].x(), std::round(advances[i].x())) << "'" << text[i].toLatin1() << "' is "
                                                                    << advances[i].x() << " px wide";
            EXPECT_EQ(at[i].x(), x) << "'" << text[i].toLatin1() << "' after a kerned pair";
            x += advances[i].x();
        }
    }
}

// TextWidth, the width the drawing code centres and places labels by.
TEST(Letters, ATextIsAsWideAsItsLettersOnEverySurface) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ImageSurface picture(200, 50);
    RecordingSurface recording;
    PrinterSurface paper;
    paper.SetPdfOutput(dir.filePath("widths.pdf").toStdString());
    const struct {
        const char* name;
        Surface& s;
    } surfaces[] = {{"picture", picture}, {"recording", recording}, {"paper", paper}};
    const std::string text = kText;
    for (const auto& on : surfaces) {
        on.s.SetScaleMode(kScalePixels);
        for (const FaceRow& f : kFaces) {
            SCOPED_TRACE(std::string(on.name) + ", " + Named(f));
            on.s.SetFontName(f.name);
            on.s.SetFontSize(f.points);
            on.s.SetFontBold(f.bold);
            float letters = 0;
            for (const char c : text)
                letters += on.s.TextWidth(std::string(1, c));
            EXPECT_EQ(on.s.TextWidth(text), letters);
        }
    }
}

// A picture read back pixel by pixel, in the bitmap faces the map's labels use.
TEST(Letters, APictureShowsTheLettersOfItsLabels) {
    const QString text = "Hamburg TMA: answered with an HTML page";
    for (const FaceRow& f : {kFaces[0], kFaces[2]}) {
        SCOPED_TRACE(Named(f));
        ImageSurface s(400, 40);
        s.SetScaleMode(kScalePixels);
        s.SetFontName(f.name);
        s.SetFontSize(f.points);
        s.SetCurrentX(5);
        s.SetCurrentY(5);
        s.Print(text.toStdString());
        EXPECT_TRUE(testsupport::ShowsLetterForLetter(*s.Image(), FaceFont(f.name, f.points), text));
    }
}

// A printed page read back as text: each face's letters, none joined into another character.
TEST(Letters, PaperCarriesTheLettersAsTyped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("letters.pdf");
    PrinterSurface p;
    p.SetPdfOutput(pdf.toStdString());
    for (const FaceRow& f : kFaces) {
        p.SetFontName(f.name);
        p.SetFontSize(f.points);
        p.SetFontBold(f.bold);
        p.Print(kText);
    }
    p.EndDoc();
    QProcess proc;
    proc.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(proc.readAllStandardOutput()).split('\n');
    int whole = 0;
    for (const QString& line : lines)
        if (line.trimmed() == kText) ++whole;
    EXPECT_EQ(whole, int(std::size(kFaces))) << lines.join('\n').toStdString();
}

// The windows' controls in the application's font, read back from their pictures.
TEST(Letters, ControlsShowTheLettersOfTheirTexts) {
    const QString text = "Hamburg TMA: answered with an HTML page";
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    } rows[] = {
        {"label", [&] { return std::make_unique<QLabel>(text); }},
        {"list",
         [&] {
             auto list = std::make_unique<ListBox>();
             list->AddItem(text.toStdString());
             return list;
         }},
        {"combo box",
         [&] {
             auto combo = std::make_unique<ComboBox>();
             combo->AddItem(text.toStdString());
             combo->SetListIndex(0);
             return combo;
         }},
        {"menu",
         [&] {
             auto menu = std::make_unique<QMenu>();
             menu->addAction(text);
             return menu;
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::unique_ptr<QWidget> w = r.make();
        w->resize(std::max(w->sizeHint().width(), 400), std::max(w->sizeHint().height(), 40));
        EXPECT_EQ(w->font(), QApplication::font());
        EXPECT_TRUE(testsupport::ShowsLetterForLetter(w->grab().toImage(), w->font(), text));
    }
}

} // namespace
