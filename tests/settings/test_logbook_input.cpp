// What reaches the logbook window from outside, opened as the user opens it: the texts a logbook
// file holds, shown as they are, and the keyboard on its command buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/globals.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "settings/logbook.h"
#include "settings/logbook_window.h"
#include "settings/settings_hooks.h"
#include "tests/support/logbook_writer.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/user_input.h"

namespace {

using namespace nvx;
using testsupport::LogbookFixture;

class LogbookInputTest : public ::testing::Test, public testsupport::FakeGuiServices {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Valid());
        rt::SetAppPathForTesting(dir.Root());
        AirportTable.redim(0);
        AirportTable[0].Ident = "EDDF";
        AirportTable[0].Name = "Frankfurt Main";
        AirportCount = 0;
        FillFuelUnitNames();
        FuelUnit = 0;
        ZoomLevel = 8;
        DirectMapStart = 0;
        MouseZoomMode = 0;
        InstallSettingsHooks();
        map = &MapWindow();
    }
    void TearDown() override {
        UnloadLogbookWindow();
        delete map;
        ForgetWindow("NvxMap");
        rt::SetAppPathForTesting("");
    }
    // Logbook > Show Logbook on the map window, with these flights in the logbook file.
    frmLogbook* OpenFromMenu(const std::vector<LogbookFixture>& flights) {
        dir.Put("user/Logbook.nvx", testsupport::LogbookFileBytes(flights));
        map->menuShowLogbook->trigger();
        return LogbookWindowIfLoaded();
    }

    ScratchFolder dir;
    NvxMap* map = nullptr;
};

// What label shows, as a picture, against a label of the same place told to show the same text
// as plain text.
bool ShownAsPlainText(QLabel* label) {
    QLabel plain(label->parentWidget());
    plain.setTextFormat(Qt::PlainText);
    plain.setText(label->text());
    plain.setAlignment(label->alignment());
    plain.setGeometry(label->geometry());
    plain.show();
    return label->grab().toImage() == plain.grab().toImage();
}

// Texts from the simulator and the network land in the logbook as they come; the window shows
// each of them character for character, never as markup.
TEST_F(LogbookInputTest, StoredTextsShowAsTheyAreNotAsMarkup) {
    const struct Row {
        const char* name;
        std::string flightNumber, airline, aircraft; // within the file's 10, 20 and 20 bytes
    } rows[] = {
        {"tags", "<b>x</b>", "<b>Bold</b> Air", "<i>A320</i> <u>neo"},
        {"a word in angle brackets", "<none>", "<none>", "Cessna <none>"},
        {"entities", "&amp;", "A &amp; B &lt;b&gt;", "&lt;i&gt;Jet&lt;/i"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LogbookFixture flight;
        flight.flightNumber = r.flightNumber;
        flight.airline = r.airline;
        flight.aircraft = r.aircraft;
        frmLogbook* w = OpenFromMenu({flight});
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(testsupport::BecomesActive(w));
        const struct {
            QLabel* label;
            const std::string& stored;
        } labels[] = {
            {w->lblFlightNo, r.flightNumber}, {w->lblAirline, r.airline}, {w->lblAircraft, r.aircraft}};
        for (const auto& l : labels) {
            const std::string text = rt::FromUnicode(l.label->text());
            EXPECT_NE(text.find(l.stored), std::string::npos)
                << l.label->objectName().toStdString() << ": " << text;
            EXPECT_TRUE(ShownAsPlainText(l.label)) << text << " is not shown as plain text";
        }
        UnloadLogbookWindow();
    }
}

// Line breaks in the stored texts (a simulator's or a hand-edited file's) show as spaces: every
// label stays on one line and the window keeps its size. The file is not changed.
TEST_F(LogbookInputTest, LineBreaksInStoredTextsShowOnOneLine) {
    frmLogbook* w = OpenFromMenu({LogbookFixture{}});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(testsupport::BecomesActive(w));
    auto sizeOf = [](const QWidget* w) {
        return std::to_string(w->width()) + "x" + std::to_string(w->height());
    };
    const std::string size = sizeOf(w);
    UnloadLogbookWindow();

    LogbookFixture flight;
    flight.departure = "ED\nF";
    flight.destination = "\r\nZZ";
    flight.flightNumber = "DLH\n123\n";
    flight.tail = "D-\r\nAIBA";
    flight.airline = "Luft\nhansa\nCity\n";
    flight.aircraft = "Airbus\r\nA320\r\nneo\n\n";
    flight.points = {{'V', "FF\nM", 610}};
    const std::string bytes = testsupport::LogbookFileBytes({flight});
    w = OpenFromMenu({flight});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(testsupport::BecomesActive(w));
    const struct {
        QLabel* label;
        std::string text;
    } rows[] = {
        {w->lblFlightNo, "Flight No:  DLH 123   "},
        {w->lblTailNo, "Tail No:     D-  AIBA  "},
        {w->lblAirline, "Airline:       Luft hansa City     "},
        {w->lblAircraft, "Aircraft:      Airbus  A320  neo   "},
        {w->lblDeparture, "Departure:   ED F"},
        {w->lblDestination, "Destination:   ZZ"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(rt::FromUnicode(r.label->text()), r.text);
    EXPECT_EQ(w->lstLogWP->List(0), "FF M     (10:10)");
    EXPECT_EQ(w->grdLogbook->TextMatrix(1, 1), "ED F");
    QApplication::processEvents();
    EXPECT_EQ(sizeOf(w), size);
    UnloadLogbookWindow();
    EXPECT_EQ(dir.Get("user/Logbook.nvx"), bytes);
}

// Enter on the command button that has the focus clicks it: Delete asks its question once, and
// Close, which the details give the focus, closes the window.
TEST_F(LogbookInputTest, EnterClicksTheFocusedButton) {
    LogbookFixture a, b;
    b.departure = "KSFO";
    frmLogbook* w = OpenFromMenu({a, b});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(testsupport::BecomesActive(w));
    ASSERT_EQ(w->focusWidget(), w->cmdClose);
    for (int tabs = 0; w->focusWidget() != w->cmdDelete && tabs < 20; ++tabs)
        testsupport::PressKeyInWindow(w, Qt::Key_Tab);
    ASSERT_EQ(w->focusWidget(), w->cmdDelete);
    boxes.Script({gui::vbYes});
    testsupport::PressKeyInWindow(w, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1u) << "one click, one question";
    EXPECT_EQ(ShownBox(boxes).text, "Are you sure you want to delete flight from EDDF to EDDM?");
    EXPECT_EQ(w->grdLogbook->Rows(), 2) << "one flight left";

    ASSERT_EQ(w->focusWidget(), w->cmdClose);
    testsupport::PressKeyInWindow(w, Qt::Key_Enter);
    EXPECT_EQ(LogbookWindowIfLoaded(), nullptr);
    EXPECT_EQ(ReadLogbook(dir.Get("user/Logbook.nvx")).size(), 1u) << "the deletion is written on close";
}

} // namespace
