/*
 * Exercises the GUI services that the program reaches through swappable globals: message boxes,
 * file, colour and printer dialogs, and the system service for browser, cursor, beeps, clipboard,
 * help and clock. ServiceOverride installs a double for the length of a scope and restores the
 * previous service, so most tests run against fakes that record requests and answer from scripts.
 * The tests of real boxes open actual Qt message boxes and inspect them from timers, because
 * MsgBox blocks in a modal loop until a button is clicked.
 */
#include "platform/gui/services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/forms.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/error.h"
#include "tests/support/message_boxes.h"
#include "tests/support/text_fit.h"
#include "tests/support/user_input.h"

namespace {

using namespace gui;

TEST(MessageBoxes, TheDoubleRecordsTextsAndAnswersFromItsScript) {
    FakeMessageBoxes fake;
    ServiceOverride<MessageBoxService> use(&SetMessageBoxes, &fake);
    // Scripted answers are used in order, one per box; once they run out, the box gets its default
    // answer.
    fake.Script({vbNo, vbCancel});
    EXPECT_EQ(MsgBox("Save the flight plan?", vbYesNo + vbQuestion, "Norvane"), vbNo);
    EXPECT_EQ(MsgBox("Overwrite?", vbYesNoCancel, "Norvane"), vbCancel);
    // With the script empty, a box whose style carries only an icon answers with its OK button.
    EXPECT_EQ(MsgBox("Printer not ready!!", vbExclamation, "Norvane"), vbOK)
        << "script used up: default button";
    ASSERT_EQ(fake.shown.size(), 3u);
    EXPECT_EQ(ShownBox(fake).text, "Save the flight plan?");
    EXPECT_EQ(ShownBox(fake).style, vbYesNo + vbQuestion);
    EXPECT_EQ(ShownBox(fake, 2).title, "Norvane");
}

// The default answer is the first button of the set unless vbDefaultButton2 or vbDefaultButton3
// picks the second or third; icon flags such as vbExclamation do not change it.
TEST(MessageBoxes, DefaultAnswersFollowButtonSetAndDefaultButton) {
    struct Row {
        const char* name;
        int style;
        int answer;
    };
    const Row rows[] = {
        {"OK only", vbOKOnly, vbOK},
        {"OK/Cancel", vbOKCancel, vbOK},
        {"OK/Cancel, second default", vbOKCancel + vbDefaultButton2, vbCancel},
        {"Yes/No", vbYesNo + vbExclamation, vbYes},
        {"Yes/No, second default", vbYesNo + vbDefaultButton2, vbNo},
        {"Yes/No/Cancel, third default", vbYesNoCancel + vbDefaultButton3, vbCancel},
        {"Retry/Cancel", vbRetryCancel, vbRetry},
        {"Abort/Retry/Ignore, third", vbAbortRetryIgnore + vbDefaultButton3, vbIgnore},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DefaultAnswer(r.style), r.answer) << r.name;
}

// Leaving the scope destroys the override, which puts back the service that was installed before
// it.
TEST(MessageBoxes, TheRealServiceComesBackAfterTheScope) {
    MessageBoxService* real = &MessageBoxes();
    {
        FakeMessageBoxes fake;
        ServiceOverride<MessageBoxService> use(&SetMessageBoxes, &fake);
        EXPECT_EQ(&MessageBoxes(), &fake);
    }
    EXPECT_EQ(&MessageBoxes(), real);
}

// A box raised while a window kept above the others is shown (the plan file window, say) opens
// above that window too, and inside the screen although its owner sits in the screen's corner.
TEST(MessageBoxes, TheRealBoxOpensAboveAWindowKeptOnTopAndInsideTheScreen) {
    QWidget topmost;
    topmost.setWindowFlag(Qt::WindowStaysOnTopHint);
    topmost.resize(120, 60);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Placing the owner in the screen's bottom-right corner means a box centred on it would spill
    // off the screen unless it is moved inside.
    topmost.move(area.bottomRight() - QPoint(120, 60));
    ShowOnTop(&topmost);
    ASSERT_TRUE(testsupport::BecomesActive(&topmost));

    bool seen = false, onTop = false, inside = false;
    int tries = 0;
    // MsgBox blocks in a modal loop whose events still fire timers, so this lambda polls for the
    // box every 10 ms, giving up after 200 tries, about 2 seconds.
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++tries < 200) QTimer::singleShot(10, look);
            return;
        }
        seen = true;
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        inside =
            box->screen()->availableGeometry().contains(box->geometry().marginsAdded(FrameMargins(*box)));
        // Clicking OK ends the modal loop so MsgBox can return and the checks below run.
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, look);
    EXPECT_EQ(MsgBox("Please specify file name!", vbExclamation, "Norvane"), vbOK);
    ASSERT_TRUE(seen) << "no message box was shown";
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(inside);
}

// Shows a real box and hands it to look() once it is open; the box is then answered with its
// default button. False when no box came up.
bool WhileShown(std::string_view text, int style, std::string_view title,
                const std::function<void(QMessageBox&)>& look) {
    bool seen = false;
    int tries = 0;
    std::function<void()> find = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box that exists but is not yet visible has no final geometry, so polling continues
        // until it is shown, for up to 500 tries of 10 ms.
        if (!box || !box->isVisible()) {
            if (++tries < 500) QTimer::singleShot(10, find);
            return;
        }
        seen = true;
        look(*box);
        // The default button is clicked even when look() found faults, so MsgBox always returns
        // and the test can report them.
        box->defaultButton()->click();
    };
    QTimer::singleShot(0, find);
    MsgBox(text, style, title);
    return seen;
}


// Where the box's title or text is not shown whole: the box narrower than its title needs or
// off the screen, the text changed, or a line of it wider than its label or below its bottom.
std::vector<std::string> NotWhole(const QMessageBox& box, const QString& text) {
    std::vector<std::string> out;
    const QRect area = box.screen()->availableGeometry();
    // Margins are added so the window frame counts toward staying on the screen.
    if (!area.contains(box.geometry().marginsAdded(FrameMargins(box))))
        out.push_back(QString("box %1x%2 at %3,%4 leaves the screen %5x%6")
                          .arg(box.width())
                          .arg(box.height())
                          .arg(box.x())
                          .arg(box.y())
                          .arg(area.width())
                          .arg(area.height())
                          .toStdString());
    // A title wider than the screen only obliges the box to span the screen less 12 pixels.
    if (box.width() < std::min(testsupport::TitleBarNeeds(box.windowTitle()), area.width() - 12))
        out.push_back(QString("box %1 px wide cuts its title \"%2\", which needs %3 px")
                          .arg(box.width())
                          .arg(box.windowTitle())
                          .arg(testsupport::TitleBarNeeds(box.windowTitle()))
                          .toStdString());
    // QMessageBox gives its text label this object name; finding it by name reaches the label Qt
    // actually lays out.
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    // Without a label the other checks cannot run, so this single finding replaces any gathered so
    // far.
    if (!label) return {"no text label"};
    // Lines may break anywhere, but no character may go missing or change.
    if (QString(label->text()).remove('\n') != QString(text).remove('\n'))
        out.push_back("text shown: " + label->text().toStdString());
    if (!QRect(QPoint(0, 0), box.size()).contains(label->geometry()))
        out.push_back("the label leaves the box");
    // Laid out as the label lays it out: wrapped at its width when it wraps.
    const QRect room = label->contentsRect();
    // Newlines become QChar::LineSeparator, which QTextLayout takes as a forced break inside one
    // paragraph, matching how the label shows multi-line text.
    QTextLayout layout(QString(label->text()).replace('\n', QChar::LineSeparator), label->font());
    QTextOption wrap;
    // ManualWrap breaks only at the explicit separators, as a label without word wrap does.
    wrap.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(wrap);
    int lines = 0;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
        line.setLineWidth(room.width());
        height += line.height();
        // A line whose natural width exceeds the label's width holds a run the layout could not
        // break, such as a long path, so part of it would be cut off.
        if (line.naturalTextWidth() > room.width())
            out.push_back(QString("line \"%1\" needs %2 px, the label has %3")
                              .arg(label->text().mid(line.textStart(), line.textLength()))
                              .arg(line.naturalTextWidth())
                              .arg(room.width())
                              .toStdString());
    }
    layout.endLayout();
    // The summed line heights must fit the label's contents height, or the last lines fall below
    // its bottom.
    if (height > room.height())
        out.push_back(
            QString("%1 lines need more than the label's %2 px").arg(lines).arg(room.height()).toStdString());
    return out;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// Real boxes show their titles and texts whole: a short text under a long title, and texts with a
// path too long for any line (with folders and without a break anywhere).
TEST(MessageBoxes, TheRealBoxShowsItsTitleAndTextWhole) {
    // The path has 60-, 70- and 160-character components, far wider than any box line, so it must
    // wrap inside components.
    const std::string longFolder = "/home/pilot/norvane/" + std::string(60, 'f') + "/" +
                                   std::string(70, 'g') + "/" + std::string(160, 'p') + ".pln";
    const struct {
        const char* name;
        std::string text;
        int style;
        std::string title;
    } rows[] = {
        {"short text, program title", "OK", vbOKOnly, "Norvane"},
        {"short text, short title", "Stop!", vbCritical, "Danger"},
        {"short text, long title", "Done.", vbInformation, "Print to PDF file"},
        {"question", "day1 EDDF-LSZH.rcd already exists. Replace it?",
         vbYesNo | vbExclamation | vbDefaultButton2, "Norvane"},
        {"a long path", "Error in writing NVX plan!\r" + longFolder + ": File name too long", vbExclamation,
         "Norvane"},
        {"a long word without a break", std::string(300, 'W') + " and after it", vbOKOnly, "Norvane"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // MsgBox shows carriage returns as line breaks, so the expected label text has newlines in
        // their place.
        QString shown = QString::fromStdString(r.text).replace('\r', '\n');
        std::vector<std::string> faults;
        ASSERT_TRUE(WhileShown(r.text, r.style, r.title, [&](QMessageBox& box) {
            faults = NotWhole(box, shown);
        })) << "no message box was shown";
        EXPECT_TRUE(faults.empty()) << Lines(faults);
    }
}

// The box's text in the application's face, read back from its picture: the face once drew the T
// and M of "HTML" as one trademark sign.
TEST(MessageBoxes, TheRealBoxDrawsItsTextLetterForLetter) {
    const QString text = "The download was answered with an HTML page.";
    bool letters = false;
    ASSERT_TRUE(WhileShown(text.toStdString(), vbExclamation, "Norvane", [&](QMessageBox& box) {
        auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        // The label is grabbed as a picture and read back glyph by glyph, so a font that merges
        // letters is caught, not just a wrong string.
        letters = testsupport::ShowsLetterForLetter(label->grab().toImage(), label->font(), text);
    })) << "no message box was shown";
    EXPECT_TRUE(letters);
}

TEST(Dialogs, CancelRaisesError32755WhereAskedFor) {
    FakeDialogs fake;
    ServiceOverride<DialogService> use(&SetDialogs, &fake);
    // Answers are used in order: the first open returns a path, the second returns nullopt, which
    // stands for a cancelled dialog.
    fake.openAnswers = {std::string("/tmp/a.pln"), std::nullopt};
    FileDialogRequest req;
    req.filter = "Flight plans (*.pln)|*.pln";
    // OrCancelError passes a chosen path through unchanged and raises rt::kErrCancel on nullopt.
    EXPECT_EQ(OrCancelError(Dialogs().OpenFile(req)), "/tmp/a.pln");
    try {
        OrCancelError(Dialogs().OpenFile(req));
        FAIL() << "cancel did not raise";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrCancel);
    }
    EXPECT_EQ(fake.openRequests.size(), 2u);
    EXPECT_EQ(fake.openRequests[0].filter, "Flight plans (*.pln)|*.pln");

    fake.colorAnswers = {std::nullopt};
    // ChooseColor reports a cancel as an empty optional and does not raise; the fake records the
    // starting colour it was given.
    EXPECT_FALSE(Dialogs().ChooseColor(0x400000).has_value());
    EXPECT_EQ(fake.colorRequests, std::vector<Color>{0x400000});

    fake.printerAnswers = {false, true};
    // A printer setup answered false raises an error, and one answered true returns true; both
    // count as setups.
    EXPECT_THROW(PrinterSetupOrCancelError(), rt::Error);
    EXPECT_TRUE(PrinterSetupOrCancelError());
    EXPECT_EQ(fake.printerSetups, 2);
}

TEST(System, OnlyWebAddressesOpenInTheBrowser) {
    struct Row {
        const char* url;
        bool web;
    };
    // Only http and https addresses count as web addresses, in either case; other schemes, local
    // paths, the empty string and look-alike schemes do not.
    const Row rows[] = {
        {"http://example.org/nat", true},
        {"HTTPS://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"C:\\nvx\\page.htm", false},
        {"ftp://example.org", false},
        {"", false},
        {"httpx://example.org", false},
    };
    FakeSystem fake;
    ServiceOverride<SystemService> use(&SetSystem, &fake);
    for (const Row& r : rows) {
        EXPECT_EQ(IsWebAddress(r.url), r.web) << r.url;
        EXPECT_EQ(System().OpenUrl(r.url), r.web) << r.url;
    }
    // Only the two web rows reach the fake's opened list, so refused addresses never get to the
    // service.
    EXPECT_EQ(fake.openedUrls.size(), 2u);
}

TEST(System, TheRealBrowserServiceRefusesOtherSchemes) {
    // The real service refuses both a file URL and a bare program path.
    EXPECT_FALSE(System().OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(System().OpenUrl("/usr/bin/xterm"));
}

TEST(System, WaitCursorNestsAndBeepsCount) {
    FakeSystem fake;
    ServiceOverride<SystemService> use(&SetSystem, &fake);
    {
        WaitCursor outer;
        EXPECT_TRUE(fake.busy);
        { WaitCursor inner; }
        EXPECT_TRUE(fake.busy) << "the inner scope does not end the outer wait";
    }
    EXPECT_FALSE(fake.busy);
    // Nested wait cursors switch busy on once and off once: only the outermost WaitCursor changes
    // the state.
    EXPECT_EQ(fake.busyChanges, 2);
    System().Beep();
    System().Beep();
    EXPECT_EQ(fake.beeps, 2);
    System().SetClipboardText("EDDF DCT EDDM");
    EXPECT_EQ(System().ClipboardText(), "EDDF DCT EDDM");
    // EndProgram throws ProgramEnded, so a test can observe the end without the process exiting.
    EXPECT_THROW(System().EndProgram(), ProgramEnded);
}

TEST(System, MissingHelpPageGivesAMessage) {
    FakeMessageBoxes boxes;
    ServiceOverride<MessageBoxService> use(&SetMessageBoxes, &boxes);
    // A help file in a missing folder produces a message naming the .html help page instead of
    // opening anything.
    System().ShowHelp("/nonexistent-folder/nvx.hlp");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(ShownBox(boxes).text.find("nvx.html"), std::string::npos) << ShownBox(boxes).text;
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
}

TEST(System, TheRealClockAndClipboardWork) {
    const double now = System().Now();
    EXPECT_GT(now, 45000.0) << "an OLE date after 2023";
    // A non-ASCII byte must come back from the real clipboard unchanged.
    System().SetClipboardText("N47\xB0");
    EXPECT_EQ(System().ClipboardText(), "N47\xB0") << "Windows-1252 text survives the clipboard";
}

} // namespace
