// Map printing: a confirmed print writes a page with the corner header and the map, drawn in the
// print colours; a cancel changes nothing; a failure reports "Printer failure"; every way out
// leaves the screen colours, the land fill and the map as they were.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/coord_text.h"
#include "core/projection.h"
#include "map_fixture.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/error.h"
#include "tests/support/message_boxes.h"

namespace {

// Records the print and the colours in force when the map picture goes to paper; can fail at a
// chosen operation as a refusing printer would.
class ProbePrinter : public gui::RecordingSurface {
  public:
    std::string failOn;
    int32_t background = -1, land = -1, route = -1, staticAircraft = -1;
    int fillLand = -1;

  protected:
    void OnCall(const char* op, std::initializer_list<double> args, std::string_view text) override {
        RecordingSurface::OnCall(op, args, text);
        if (std::string_view(op) == "PaintPicture") {
            background = ColorMapBackground;
            land = ColorLand;
            route = ColorRoute;
            staticAircraft = ColorStaticAircraft;
            fillLand = FillLand;
        }
        if (failOn == op) rt::Raise(rt::kErrPrinter, "refused");
    }
};

class PrintTest : public MapWindowTest {
  protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        ColorMapBackground = 0x400000;
        ColorLand = 0x008000;
        ColorRoute = 0x0000FF;
        ColorStaticAircraft = 0x00FFFF;
        FillLand = 1;
        // The screen state a window loaded with these colours has.
        map->Map->Surface().SetBackColor(static_cast<gui::Color>(ColorMapBackground));
        system.busy = false;
    }
    void TearDown() override {
        gui::SetPrinter(nullptr);
        MapWindowTest::TearDown();
    }
    void ExpectScreenColours() {
        EXPECT_EQ(ColorMapBackground, 0x400000);
        EXPECT_EQ(ColorLand, 0x008000);
        EXPECT_EQ(ColorRoute, 0x0000FF);
        EXPECT_EQ(ColorStaticAircraft, 0x00FFFF);
        EXPECT_EQ(FillLand, 1);
        EXPECT_EQ(map->Map->Surface().BackColor(), static_cast<gui::Color>(0x400000));
        EXPECT_FALSE(system.busy);
    }
    std::vector<double> Orientations(const ProbePrinter& p) {
        std::vector<double> o;
        for (const auto& c : p.CallsOf("Orientation"))
            o.push_back(c.args.at(0));
        return o;
    }

    gui::FakeDialogs dialogs;
    gui::ServiceOverride<gui::DialogService> dialogsOverride{&gui::SetDialogs, &dialogs};
};

TEST_F(PrintTest, WritesHeaderAndMapToPdfAndRestoresTheScreen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = QDir(dir.path()).filePath("map.pdf").toStdString();
    // A printer of the test's own, so that no printer outlives the application.
    gui::PrinterSurface paper;
    paper.SetPdfOutput(pdf);
    gui::SetPrinter(&paper);
    dialogs.printerAnswers = {true};
    // A small picture: Qt converts a large one for the PDF in pool threads, which trips the leak
    // checker's thread scan at exit (reported, not ours to fix here).
    map->resize(200, 150);
    ASSERT_TRUE(testsupport::Settle());
    ForgetRepaint();

    map->menuPrintMap_Click();

    gui::SetPrinter(nullptr);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_TRUE(boxes.shown.empty());
    ExpectScreenColours();
    EXPECT_TRUE(Repainted());

    QProcess text;
    text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    const float top = nvx::MapYToLat(0);
    const float bottom = nvx::MapYToLat(14000);
    const std::string header =
        "Norvane: " + nvx::FormatLatitude(top) + "/" + nvx::FormatLongitude(nvx::MapXToLon(0, top)) + " - " +
        nvx::FormatLatitude(bottom) + "/" + nvx::FormatLongitude(nvx::MapXToLon(10000, bottom));
    EXPECT_TRUE(printed.contains(QString::fromLatin1(header.c_str()))) << printed.toStdString();
}

TEST_F(PrintTest, PrintsInPrintColoursAndOrientationFollowsTheWindow) {
    struct Case {
        const char* name;
        bool maximised;
        uint8_t fillLand;
        int32_t landInPrint;
        std::vector<double> orientations;
    } const cases[] = {
        {"normal window, land filled", false, 1, 0xFFFFFF, {1}},
        {"maximised window, land not filled", true, 0, 0xAFAFAF, {2, 1}},
        {"normal again after a maximised print", false, 1, 0xFFFFFF, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbePrinter printer;
        gui::SetPrinter(&printer);
        FillLand = c.fillLand;
        map->setWindowState(c.maximised ? Qt::WindowMaximized : Qt::WindowNoState);
        dialogs.printerAnswers = {true};
        map->menuPrintMap_Click();
        EXPECT_EQ(printer.background, 0xFFFFFF);
        EXPECT_EQ(printer.land, c.landInPrint);
        EXPECT_EQ(printer.route, 0);
        EXPECT_EQ(printer.staticAircraft, 0x00FFFF);
        EXPECT_EQ(printer.fillLand, 0);
        EXPECT_EQ(Orientations(printer), c.orientations);
        const auto prints = printer.CallsOf("Print");
        ASSERT_EQ(prints.size(), 2u);
        EXPECT_EQ(prints[0].state.fontName, "Arial");
        EXPECT_EQ(prints[0].state.fontSize, 10);
        EXPECT_EQ(prints[1].text, " ");
        EXPECT_EQ(printer.CallsOf("EndDoc").size(), 1u);
        EXPECT_EQ(FillLand, c.fillLand);
        gui::SetPrinter(nullptr);
    }
    map->setWindowState(Qt::WindowNoState);
}

TEST_F(PrintTest, CancelChangesNothing) {
    ProbePrinter printer;
    gui::SetPrinter(&printer);
    ForgetRepaint();
    map->menuPrintMap_Click();
    EXPECT_EQ(dialogs.printerSetups, 1);
    EXPECT_TRUE(printer.Calls().empty());
    EXPECT_FALSE(Repainted());
    ExpectScreenColours();
}

TEST_F(PrintTest, FailureReportsAndRestoresTheScreen) {
    ProbePrinter printer;
    printer.failOn = "PaintPicture";
    gui::SetPrinter(&printer);
    map->setWindowState(Qt::WindowMaximized);
    dialogs.printerAnswers = {true};
    ForgetRepaint();
    map->menuPrintMap_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "Printer failure");
    EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    EXPECT_EQ(printer.CallsOf("EndDoc").size(), 1u);
    EXPECT_EQ(Orientations(printer), (std::vector<double>{2, 1}));
    EXPECT_TRUE(Repainted());
    ExpectScreenColours();
    map->setWindowState(Qt::WindowNoState);
}

} // namespace
