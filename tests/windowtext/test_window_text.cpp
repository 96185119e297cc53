// Every window of both programs opened the way the user opens it, on the sample world with a
// filed plan: every text in it measured against its control with the faces in use, and its frame
// checked against the screen's available area (CMakeLists.txt runs the walk again on screens of
// 1024x768 and 1280x1024); access keys that keep typed text; and the program's single-byte text
// through each kind of label.
// NVX_SCREENSHOT_DIR=DIR keeps a picture of each window there.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "airports/apprev.h"
#include "airports/frm_sel_parking.h"
#include "airports/nvxll.h"
#include "apps/nvx/program_hooks.h"
#include "apps/nvx/startup.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "dbmanager/frm_main.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "planning/aircraft_window.h"
#include "planning/save_route.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "procedures/edproc.h"
#include "procedures/proc_file.h"
#include "procedures/proc_windows.h"
#include "settings/logbook.h"
#include "settings/logbook_window.h"
#include "settings/nvxprefnew.h"
#include "simlink/live_window.h"
#include "simlink/recording_dialogs.h"
#include "tests/support/logbook_writer.h"
#include "tests/support/message_boxes.h"
#include "tests/support/sample_world_plan.h"
#include "tests/support/settle.h"
#include "tests/support/text_fit.h"
#include "tests/support/user_input.h"

namespace {

QWidget* TopLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && !w->testAttribute(Qt::WA_DeleteOnClose)) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

// Where the window's frame (its client area with the toolkit's frame allowance) leaves the
// available area of its screen; empty when it does not. A window larger than the area starts at
// the area's edge.
std::string OutsideTheScreen(const QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.geometry().marginsAdded(gui::FrameMargins(window));
    const auto fits = [](int start, int length, int areaStart, int areaLength) {
        return length > areaLength ? start == areaStart
                                   : start >= areaStart && start + length <= areaStart + areaLength;
    };
    if (fits(frame.x(), frame.width(), area.x(), area.width()) &&
        fits(frame.y(), frame.height(), area.y(), area.height()))
        return {};
    return QString("frame %1,%2 %3x%4 on %5,%6 %7x%8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height())
        .toStdString();
}

// Searches a window's airport cascade for the ident and chooses that airport in its list, as the
// user types the ident, presses the search button and clicks the entry.
bool ChooseAirport(QLineEdit& ident, QPushButton& search, gui::ListBox& airports, const char* icao) {
    ident.setText(icao);
    search.click();
    const std::string entry = std::string("(") + icao + ")";
    for (int i = 0; i < airports.ListCount(); ++i)
        if (airports.List(i).find(entry) != std::string::npos) {
            airports.SetListIndex(i);
            return true;
        }
    return false;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

class WindowText : public ::testing::Test, protected testsupport::FakeGuiServices {
  protected:
    void SetUp() override {
        if (!testsupport::ToolBuilt("nvx-sampleworld") || !testsupport::ToolBuilt("nvx-import"))
            GTEST_SKIP() << "the sample world tools are not built";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::GenerateSampleWorld("region", dir.path()));
        ASSERT_TRUE(testsupport::ImportSampleWorld(dir.path()));
        const QString program = dir.path() + "/program";
        // The start-up opens the airport finder, as without a simulator to connect to.
        QFile ini(program + "/nvx.ini");
        ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
        const QByteArray settings = ini.readAll().replace("DIRCON=1", "DIRCON=0");
        ini.resize(0);
        ini.write(settings);
        ini.close();
        // One flight in the logbook, so that it opens.
        QFile logbook(program + "/user/logbook.nvx");
        ASSERT_TRUE(logbook.open(QIODevice::WriteOnly));
        const std::string bytes = testsupport::LogbookFileBytes({testsupport::LogbookFixture{}});
        logbook.write(bytes.data(), qint64(bytes.size()));
        logbook.close();
        rt::SetAppPathForTesting(program.toStdString());
        InstallProgramHooks();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QApplication::processEvents();
        rt::CloseAll();
        rt::SetAppPathForTesting("");
    }

    // Shows the window, keeps its picture when asked and adds what does not fit: texts in their
    // controls, the window on the screen.
    void Check(QWidget* window, const char* name) {
        if (!window) {
            ADD_FAILURE() << name << " did not open";
            return;
        }
        window->show();
        EXPECT_TRUE(testsupport::Settle()) << name << " never comes to rest";
        const QByteArray pictures = qgetenv("NVX_SCREENSHOT_DIR");
        if (!pictures.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(pictures));
            window->grab().save(QString::fromLocal8Bit(pictures) + "/" + name + ".png");
        }
        for (std::string& line : testsupport::ClippedTexts(*window))
            clipped.push_back(std::move(line));
        const std::string outside = OutsideTheScreen(*window);
        if (!outside.empty()) offScreen.push_back(std::string(name) + ": " + outside);
        // The client area, as the design counts it: a main window's menu bar lies above it.
        QSize client = window->size();
        if (const auto* main = qobject_cast<const QMainWindow*>(window); main && main->menuWidget())
            client.rheight() -= main->menuWidget()->height();
        sizes[name] = QString("%1x%2").arg(client.width()).arg(client.height());
    }
    void Check(const char* name) { Check(TopLevel(name), name); }

    // Each window takes the size it was designed for, whatever the screen: where the design gives
    // the client area, that area; and every window the size it takes on the other screen users
    // have (NVX_OTHER_SCREEN: the walk runs there in a second test process). Left to the toolkit,
    // a window gets at most two thirds of the screen, and a control that asks for room from a
    // wrong face metric makes its window grow until it meets that bound, at another size on each
    // screen.
    void CheckSizes() {
        const struct {
            const char* name;
            int widthTwips, heightTwips;
        } designed[] = {
            {"NvxMap", 9915, 7815}, {"NvxLL", 5640, 6495},   {"APPrev", 10830, 7185},        {"NvxLay", 7425, 7575},
            {"frmSID", 6270, 7515}, {"PrintFP", 2775, 1860}, {"frmSelParking", 4035, 4695}, {"LoadSID", 6720, 4185},
            {"frmSaveSegment", 6900, 7650},
        };
        std::vector<std::string> wrong;
        for (const auto& d : designed) {
            const QString want = QString("%1x%2").arg(d.widthTwips / 15).arg(d.heightTwips / 15);
            if (sizes.value(d.name) != want)
                wrong.push_back(QString("%1 %2, designed %3").arg(d.name, sizes.value(d.name), want).toStdString());
        }
        EXPECT_TRUE(wrong.empty()) << "not at their designed size:\n" << Lines(wrong);

        if (const QByteArray out = qgetenv("NVX_WINDOW_SIZES_OUT"); !out.isEmpty()) {
            QFile file(QString::fromLocal8Bit(out));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
                file.write((it.key() + " " + it.value() + "\n").toUtf8());
        }
        const QString otherScreen = qEnvironmentVariable("NVX_OTHER_SCREEN");
        if (otherScreen.isEmpty()) return;
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NVX_SCREEN", otherScreen);
        env.insert("NVX_WINDOW_SIZES_OUT", scratch.filePath("sizes"));
        env.remove("NVX_OTHER_SCREEN");
        env.remove("NVX_SCREENSHOT_DIR");
        QProcess walk;
        walk.setProcessEnvironment(env);
        walk.setStandardOutputFile(QProcess::nullDevice());
        walk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        walk.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=WindowText.EveryTextOfEveryWindowFitsItsControl"});
        ASSERT_TRUE(walk.waitForFinished(600000));
        QFile file(scratch.filePath("sizes"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the walk on " << otherScreen.toStdString() << " kept no sizes";
        QMap<QString, QString> there;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            there.insert(line.section(' ', 0, 0), line.section(' ', 1));
        std::vector<std::string> changed;
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            if (there.value(it.key()) != it.value())
                changed.push_back(
                    QString("%1 %2 here, %3 on %4").arg(it.key(), it.value(), there.value(it.key(), "none"), otherScreen).toStdString());
        EXPECT_TRUE(changed.empty()) << changed.size() << " windows change size with the screen:\n" << Lines(changed);
    }

    QTemporaryDir dir;
    std::vector<std::string> clipped;
    std::vector<std::string> offScreen;
    QMap<QString, QString> sizes; // "WxH" of each window checked, by the name it was checked under
};

TEST_F(WindowText, EveryTextOfEveryWindowFitsItsControl) {
    Intro();
    ASSERT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    Check("NvxIntro");
    IntroIfLoaded()->hide();
    Check("NvxLL");

    // The map window at its default size, then with a filed plan in its plan panel.
    NvxMap& map = MapWindow();
    map.show();
    Check(&map, "NvxMap");
    testsupport::SampleWorldPlan plan;
    ASSERT_TRUE(testsupport::FileSampleWorldPlan(plan));
    map.cmdShowFP->click();
    Check(&map, "NvxMap-plan");
    map.MenuShowPlan->trigger();
    map.pctVert->show();
    Check(&map, "NvxMap-profile");
    map.pctVert->hide();

    // The finder in plan mode, after the departure is chosen (both ends offered); then the plan
    // EDDF-LOWW along the high airways, whose table holds five-letter intersection idents.
    map.MenuNewFP->trigger();
    if (!map.pnlFlightplan->isVisible()) map.cmdShowFP->click();
    ASSERT_TRUE(map.cmdAirportList->isEnabled());
    map.cmdAirportList->click();
    NvxLL* finder = AirportFinderIfLoaded();
    ASSERT_NE(finder, nullptr);
    ASSERT_TRUE(ChooseAirport(*finder->txtICAO, *finder->cmdSearch, *finder->lstAirport, "EDDF"));
    finder->cmdSelect->click();
    ASSERT_EQ(AirportFinderIfLoaded(), finder) << "the finder stays open in plan mode";
    Check(finder, "NvxLL-plan");
    ASSERT_TRUE(ChooseAirport(*finder->txtICAO, *finder->cmdSearch, *finder->lstAirport, "LOWW"));
    finder->cmdSelect->click();
    finder->cmdClose->click();
    map.cmdHiAlt->click();
    ASSERT_GT(nvx::PlanLastIndex, 4) << "no airway route";
    if (!map.pnlFlightplan->isVisible()) map.cmdShowFP->click();
    Check(&map, "NvxMap-airways");

    map.cmdAPPreview->click();
    auto* info = static_cast<APPrev*>(TopLevel("APPrev"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(ChooseAirport(*info->txtICAO, *info->cmdSearch, *info->lstAirport, "EDDF"));
    Check(info, "APPrev");
    map.cmdLayout->click();
    Check("NvxLay");
    map.cmdAircraft->click();
    Check("Aircraft");
    map.cmdFuel->click();
    Check("Fuel");
    map.cmdSIDSTAR->click();
    Check("frmSID");
    map.cmdProcedure->click();
    Check("EdProc");
    nvx::ShowProcSave();
    Check("ProcSave");
    nvx::ShowProcLoad();
    Check("ProcLoad");
    map.MenuPrintPlan->trigger();
    Check("PrintFP");
    map.MenuSaveFPAs->trigger();
    Check("SaveRoute");
    map.menuSaveSegment->trigger();
    Check("frmSaveSegment");
    map.MenuOpenSid->trigger();
    Check("LoadSID");
    map.MenuFindObject->trigger();
    Check("frmFind");
    map.MenuEditUser->trigger();
    Check("frmUser");
    map.menuShowLogbook->trigger();
    Check("frmLogbook");
    map.MenuAbout->trigger();
    Check("About");
    map.MenuPref->trigger();
    if (auto* options = static_cast<nvx::NvxPrefnew*>(TopLevel("NvxPrefnew"))) {
        for (int i = 0; i < options->SSTab1->count(); ++i) {
            options->SSTab1->setCurrentIndex(i);
            Check(options, ("NvxPrefnew-" + std::to_string(i)).c_str());
        }
    } else {
        ADD_FAILURE() << "the options window did not open";
    }
    ShowFrmSelParking();
    Check("frmSelParking");
    nvx::Hooks().frmGPSMM(true);
    Check("frmGPSMM");
    simlink::ShowSaveRecordingDialog();
    Check("frmSaveRec");
    simlink::ShowLoadRecordingDialog();
    Check("frmLoadRec");

    // The database manager's window and its modal merge dialog.
    frmMain& manager = MainWindow();
    manager.Form_Load();
    Check(&manager, "frmMain");
    QTimer::singleShot(0, [this] {
        QWidget* dialog = QApplication::activeModalWidget();
        Check(dialog, "frmUserWP");
        if (dialog) dialog->close();
    });
    manager.cmdUserWP->click();

    EXPECT_TRUE(clipped.empty()) << clipped.size() << " texts do not fit:\n" << Lines(clipped);
    EXPECT_TRUE(offScreen.empty()) << offScreen.size() << " windows leave the screen:\n" << Lines(offScreen);
    CheckSizes();
}

// After "The logbook file is damaged and cannot be read!" the empty logbook window is no wider
// than with a flight in it, and opens inside the screen.
TEST_F(WindowText, AnUnreadableLogbookOpensAtItsNormalSize) {
    Intro();
    NvxMap& map = MapWindow();
    map.show();
    map.menuShowLogbook->trigger();
    ASSERT_NE(nvx::LogbookWindowIfLoaded(), nullptr);
    const int normalWidth = nvx::LogbookWindowIfLoaded()->width();
    nvx::LogbookWindowIfLoaded()->cmdClose->click();

    QFile logbook(dir.path() + "/program/user/logbook.nvx");
    ASSERT_TRUE(logbook.open(QIODevice::WriteOnly));
    logbook.write(QByteArray("\x05\x00 not a logbook", 17));
    logbook.close();
    map.menuShowLogbook->trigger();
    EXPECT_EQ(ShownBox(boxes, -1).text, nvx::kLogbookDamaged);
    nvx::frmLogbook* empty = nvx::LogbookWindowIfLoaded();
    ASSERT_NE(empty, nullptr);
    Check(empty, "frmLogbook-damaged");
    EXPECT_LE(empty->width(), normalWidth);
    EXPECT_TRUE(offScreen.empty()) << Lines(offScreen);
}

// An access key moves the focus to its button before the button acts, as on the original
// platform, so a box that takes its text when it loses the focus has it when the handler runs.
// These are the windows with such boxes: the holding save window's name, the aircraft name and the
// holding editor's up-down values (the options window's up-downs act only when it closes, and its
// closing takes them in any case).
TEST_F(WindowText, AnAccessKeyTakesTheTypedTextBeforeItsButtonActs) {
    Intro();
    NvxMap& map = MapWindow();
    map.show();
    map.cmdProcedure->click();
    nvx::EdProc* editor = nvx::EdProcIfLoaded();
    ASSERT_NE(editor, nullptr);
    map.cmdAircraft->click();
    Aircraft* aircraft = AircraftWindowIfLoaded();
    ASSERT_NE(aircraft, nullptr);
    const struct Case {
        const char* name;
        std::function<QWidget*()> box; // opens its window where needed
        const char* typed;
        Qt::Key key;
        std::function<std::string()> taken;
    } cases[] = {
        {"holding name, Alt+O of the save window",
         []() -> QWidget* {
             nvx::ShowProcSave();
             return nvx::ProcSaveIfLoaded()->ProcNameBox;
         },
         "Rhein Hold", Qt::Key_O,
         [] {
             const std::vector<nvx::UserProcedure> saved = nvx::ReadProcFile(nvx::ProcFilePath());
             return saved.empty() ? std::string("<nothing saved>") : rt::Trim(saved.back().Name.view());
         }},
        {"inbound heading, Alt+H of the holding editor", [&]() -> QWidget* { return editor->updnHeading; },
         "270", Qt::Key_H, [&] { return std::to_string(editor->updnHeading->Value()); }},
        {"aircraft name, Alt+S of the aircraft window",
         [&]() -> QWidget* {
             aircraft->MenuEdit->trigger();
             return aircraft->ACNameBox;
         },
         "Test Jet", Qt::Key_S,
         [&] {
             const QListWidgetItem* item = aircraft->AircraftList->currentItem();
             return item ? rt::FromUnicode(item->text()) : std::string("<no type chosen>");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* box = c.box();
        QWidget* window = box->window();
        gui::ShowOnTop(window);
        ASSERT_TRUE(testsupport::BecomesActive(window));
        // Tabbing into a box selects its text; what is typed replaces it.
        box->clearFocus();
        box->setFocus(Qt::TabFocusReason);
        for (const char* ch = c.typed; *ch; ++ch)
            QTest::keyClick(window->windowHandle(), *ch);
        testsupport::PressKeyInWindow(window, c.key, Qt::AltModifier);
        EXPECT_EQ(c.taken(), c.typed);
    }
}

// The program folder as shipped brings the help pages the Help commands open (the page beside the
// help file they name) and colour schemes to choose in the options window.
TEST_F(WindowText, TheProgramFolderBringsHelpAndColourSchemes) {
    Intro();
    NvxMap& map = MapWindow();
    map.MenuHelp->trigger();
    ASSERT_EQ(system.helpShown.size(), 1u);
    const QFileInfo help(rt::PathToUnicode(system.helpShown[0]));
    EXPECT_TRUE(QFile::exists(help.dir().filePath(help.completeBaseName() + ".html"))) << system.helpShown[0];
    EXPECT_TRUE(QFile::exists(rt::PathToUnicode(rt::AppPath() + "/nvxdb.html")));

    map.MenuPref->trigger();
    auto* options = static_cast<nvx::NvxPrefnew*>(TopLevel("NvxPrefnew"));
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->lstColor->ListCount(), 3);
    EXPECT_EQ(options->lstColor->List(0), "Standard");
    options->lstColor->SetListIndex(1);
    EXPECT_EQ(ColorMapBackground, 0) << "the night scheme's black map";
    options->lstColor->SetListIndex(2);
    EXPECT_EQ(ColorMapBackground, 15784112) << "the daylight scheme's pale blue sea";
}

// The height of the text in a control's picture: from the first to the last pixel row, inside its
// frame, that holds a pixel far from the control's face colour.
int InkHeight(QWidget& control) {
    const QImage picture = control.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    const QRect inside = picture.rect().adjusted(4, 4, -4, -4);
    std::vector<int> count(256);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++count[qGray(picture.pixel(x, y))];
    const int face = int(std::max_element(count.begin(), count.end()) - count.begin());
    int first = -1, last = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (std::abs(qGray(picture.pixel(x, y)) - face) > 40) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// Captions laid out as designed: the download interval's value and arrows stand in the blanks
// between "every" and "minutes"; the transfer button's caption shows on two lines.
TEST_F(WindowText, CaptionsStandWhereTheirDesignPutsThem) {
    Intro();
    NvxMap& map = MapWindow();
    map.MenuPref->trigger();
    auto* options = static_cast<nvx::NvxPrefnew*>(TopLevel("NvxPrefnew"));
    ASSERT_NE(options, nullptr);
    options->SSTab1->setCurrentIndex(2);
    options->show();
    ASSERT_TRUE(testsupport::Settle());
    const QLabel& line = *options->lblDownLoad;
    const QString text = line.text();
    ASSERT_TRUE(text.startsWith("AutoDownload every ") && text.endsWith(" minutes")) << text.toStdString();
    const QFontMetrics fm(line.font());
    const int every = line.contentsRect().left() + fm.horizontalAdvance("AutoDownload every");
    const int minutes = line.contentsRect().left() + fm.horizontalAdvance(text.left(text.indexOf("minutes")));
    for (QWidget* w : std::initializer_list<QWidget*>{options->lblDLIntval, options->updnDLIntval}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->isVisible());
        const QRect at(w->mapTo(options, QPoint(0, 0)) - line.mapTo(options, QPoint(0, 0)), w->size());
        EXPECT_GT(at.left(), every) << "after \"every\"";
        EXPECT_LT(at.right(), minutes) << "before \"minutes\"";
        EXPECT_TRUE(line.contentsRect().contains(at)) << "whole on the line";
    }
    EXPECT_EQ(options->lblDLIntval->text(), QString::number(options->updnDLIntval->Value()));

    map.MenuEditUser->trigger();
    QWidget* user = TopLevel("frmUser");
    ASSERT_NE(user, nullptr);
    user->show();
    ASSERT_TRUE(testsupport::Settle());
    auto* transfer = user->findChild<QPushButton*>("cmdFSPos");
    ASSERT_NE(transfer, nullptr);
    const QFontMetrics face(transfer->font());
    EXPECT_GT(InkHeight(*transfer), face.height() + face.ascent() / 2) << "two lines: " << transfer->text().toStdString();
}

// An up-down whose value a label beside it shows is only its two arrows, as the original's up-down
// beside its buddy label: no box shows the value a second time. Its arrow keys still step it.
TEST_F(WindowText, AnUpDownBesideItsValueShowsOnlyItsArrows) {
    Intro();
    NvxMap& map = MapWindow();
    map.MenuPref->trigger();
    auto* options = static_cast<nvx::NvxPrefnew*>(TopLevel("NvxPrefnew"));
    ASSERT_NE(options, nullptr);
    options->chkAutoDL->SetValue(1);
    gui::ShowOnTop(options);
    ASSERT_TRUE(testsupport::BecomesActive(options));
    const struct {
        const char* name;
        int page;
        QLabel* value;
        QAbstractSpinBox* updown;
        int step;
    } rows[] = {
        {"distance to runway fix", 2, options->DEFDistBox, options->updnDistDEF, 1},
        {"distance to final fix", 2, options->FAFDistBox, options->updnDistFF, 1},
        {"sector length", 2, options->SecLBox, options->updnSecL, 5},
        {"sector width", 2, options->SecWBox, options->updnSecW, 5},
        {"download interval", 2, options->lblDLIntval, options->updnDLIntval, 1},
        {"maximum display altitude", 1, options->lblTraceAlt, options->updnTraceAlt, 1000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        options->SSTab1->setCurrentIndex(r.page);
        ASSERT_TRUE(testsupport::Settle());
        ASSERT_TRUE(r.value->isVisible() && r.updown->isVisible());
        const auto* box = r.updown->findChild<QLineEdit*>();
        ASSERT_NE(box, nullptr);
        EXPECT_LT(box->isVisible() ? box->width() : 0, box->fontMetrics().horizontalAdvance(QLatin1Char('0')))
            << "the up-down's own box has room for its value";

        const int before = r.value->text().toInt();
        r.updown->setFocus(Qt::TabFocusReason);
        testsupport::PressKeyInWindow(options, Qt::Key_Up);
        EXPECT_EQ(r.value->text().toInt(), before + r.step) << "after the up arrow key";
        testsupport::PressKeyInWindow(options, Qt::Key_Down);
        EXPECT_EQ(r.value->text().toInt(), before) << "after the down arrow key";
    }
}

// Help of both programs' options, on a desktop where no program opens web pages: the message
// names the page that is there; "not found" only once the page is gone.
TEST_F(WindowText, HelpWithoutABrowserNamesThePage) {
    Intro();
    NvxMap& map = MapWindow();
    map.MenuPref->trigger();
    auto* options = static_cast<nvx::NvxPrefnew*>(TopLevel("NvxPrefnew"));
    ASSERT_NE(options, nullptr);
    frmMain& manager = MainWindow();
    manager.Form_Load();

    // The real desktop services, with nothing on the search path that could open a page.
    QTemporaryDir nothing;
    ASSERT_TRUE(nothing.isValid());
    struct KeepPath {
        QByteArray path = qgetenv("PATH");
        ~KeepPath() { qputenv("PATH", path); }
    } keep;
    qputenv("PATH", nothing.path().toLocal8Bit());
    qunsetenv("BROWSER");
    gui::ServiceOverride<gui::SystemService> real{&gui::SetSystem, nullptr};

    const QString program = rt::PathToUnicode(rt::AppPath());
    const struct {
        const char* name;
        QPushButton* help;
        const char* page;
    } rows[] = {{"map program", options->ButtonHelp, "nvx.html"}, {"database manager", manager.cmdHelp, "nvxdb.html"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString page = QDir(program).filePath(r.page);
        ASSERT_TRUE(QFile::exists(page));
        boxes.shown.clear();
        r.help->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(ShownBox(boxes).text, "The help page " + rt::FromUnicode(QDir::toNativeSeparators(page)) +
                                             " could not be opened: no program on this computer opens web pages.");
        EXPECT_EQ(ShownBox(boxes).title, "Norvane");

        ASSERT_TRUE(QFile::remove(page));
        boxes.shown.clear();
        r.help->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(ShownBox(boxes).text, std::string("No help is available: ") + r.page + " was not found.");
    }
}

// Answers the real message boxes the code under test shows with Enter (their default button),
// after measuring each: its texts in their controls, the box on the screen and wide enough for its
// title bar (the title in a bold face near the application's, beside the frame's buttons).
class RealBoxes {
  public:
    struct Seen {
        std::string title, text;
        std::vector<std::string> faults;
    };
    RealBoxes() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("measured").toBool()) return;
            box->setProperty("measured", true);
            Measure(*box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        timer_.start(10);
    }
    std::vector<Seen> seen;

  private:
    void Measure(QMessageBox& box) {
        Seen s{box.windowTitle().toStdString(), box.text().toStdString(), testsupport::ClippedTexts(box)};
        if (const std::string outside = OutsideTheScreen(box); !outside.empty()) s.faults.push_back(outside);
        const int title = testsupport::TitleBarNeeds(box.windowTitle());
        const int frame = gui::FrameMargins(box).left() + gui::FrameMargins(box).right();
        if (box.width() < std::min(title, box.screen()->availableGeometry().width() - frame))
            s.faults.push_back(
                QString("%1 px wide, the title needs %2").arg(box.width()).arg(title).toStdString());
        seen.push_back(std::move(s));
    }
    QTimer timer_;
};

// The real message boxes of the plan and recording windows show their titles and texts whole on
// the screen: a short text under the program's title, a question, and a failure naming a file
// whose name is too long for the system (and for any line of the box).
TEST_F(WindowText, MessageBoxesShowTheirTitlesAndTextsWhole) {
    Intro();
    NvxMap& map = MapWindow();
    map.show();
    testsupport::SampleWorldPlan plan;
    ASSERT_TRUE(testsupport::FileSampleWorldPlan(plan));
    gui::ServiceOverride<gui::MessageBoxService> real{&gui::SetMessageBoxes, nullptr};

    map.MenuSaveFPAs->trigger();
    nvx::SaveRoute* save = nvx::SaveRouteIfLoaded();
    ASSERT_NE(save, nullptr);
    // This world's plan folder, whichever an earlier test left in the settings.
    save->dirFplan->SetPath((dir.path() + "/program/dadadu").toStdString());
    save->txtFplan->clear();
    const std::string tooLong(300, 'n');
    std::vector<RealBoxes::Seen> seen;
    {
        RealBoxes boxes;
        QTest::mouseClick(save->RouteOKButton, Qt::LeftButton);
        save->txtFplan->setText(QString::fromStdString(tooLong));
        QTest::mouseClick(save->RouteOKButton, Qt::LeftButton);
        seen = boxes.seen;
    }
    simlink::ShowSaveRecordingDialog();
    simlink::frmSaveRec* recording = simlink::SaveRecordingDialog();
    ASSERT_NE(recording, nullptr);
    QFile(dir.path() + "/program/user/day1 EDDF-LSZH.rcd").open(QIODevice::WriteOnly);
    recording->txtFilename->clear();
    QTest::keyClicks(recording->txtFilename, "day1 EDDF-LSZH");
    {
        RealBoxes boxes;
        QTest::mouseClick(recording->cmdOK, Qt::LeftButton);
        seen.insert(seen.end(), boxes.seen.begin(), boxes.seen.end());
    }
    EXPECT_EQ(simlink::SaveRecordingDialog(), recording) << "Enter answered No";

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "Please specify file name!");
    EXPECT_EQ(seen[1].text.rfind("Error in writing NVX plan!\n", 0), 0u) << seen[1].text;
    EXPECT_NE(QString::fromStdString(seen[1].text)
                  .remove('\n')
                  .toStdString()
                  .find(tooLong + ".pln: File name too long"),
              std::string::npos)
        << seen[1].text;
    EXPECT_EQ(seen[2].text, "day1 EDDF-LSZH.rcd already exists. Replace it?");
    for (const RealBoxes::Seen& s : seen) {
        EXPECT_EQ(s.title, "Norvane");
        EXPECT_TRUE(s.faults.empty()) << s.text << ":\n" << Lines(s.faults);
    }
}

// The program's texts are Windows-1252 bytes: a degree sign, an accented airport name and a dash
// of the range where Windows-1252 and Latin-1 differ reach every kind of label as those characters
// and come back as the same bytes.
TEST(TextEncoding, ProgramTextReachesEveryLabelKindAsWritten) {
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> boxesOverride{&gui::SetMessageBoxes, &boxes};
    InstallProgramHooks();
    NvxMap& map = MapWindow();
    ASSERT_NE(simlink::LiveWin(), nullptr);
    simlink::LiveWindow& live = *simlink::LiveWin();
    gui::ComboBox combo;
    gui::Grid grid;
    grid.SetRows(1);
    grid.SetCols(3);
    const struct Kind {
        const char* name;
        std::function<void(const std::string&)> set;
        std::function<QString()> shown;
        std::function<std::string()> back; // empty: the control keeps no text to read back
    } kinds[] = {
        {"window caption", [&](const std::string& t) { live.SetCaption(t); }, [&] { return map.windowTitle(); }, {}},
        {"replay label", [&](const std::string& t) { live.SetReplayLabel(simlink::ReplayLabel::lblRecCourse, t); },
         [&] { return map.lblRecCourse->text(); }, {}},
        {"status panel", [&](const std::string& t) { map.SetStatusCaption(3, t); },
         [&] { return map.MapStatus[3]->text(); }, [&] { return map.StatusCaption(3); }},
        {"map label", [&](const std::string& t) { map.SetLabelCaption(nvx::MapLabel::TotDistanceBox, t); },
         [&] { return map.TotDistanceBox->text(); }, [&] { return map.LabelCaption(nvx::MapLabel::TotDistanceBox); }},
        {"list item",
         [&](const std::string& t) {
             map.lstWP->Clear();
             map.lstWP->AddItem(t);
         },
         [&] { return map.lstWP->item(0)->text(); }, [&] { return map.lstWP->List(0); }},
        {"combo item",
         [&](const std::string& t) {
             combo.Clear();
             combo.AddItem(t);
             combo.SetListIndex(0);
         },
         [&] { return combo.currentText(); }, [&] { return combo.Text(); }},
        {"grid cell", [&](const std::string& t) { grid.SetTextMatrix(0, 2, t); },
         [&] { return grid.item(0, 2)->text(); }, [&] { return grid.TextMatrix(0, 2); }},
    };
    const struct Text {
        std::string bytes;
        QString shown;
    } texts[] = {
        {"Course: 249\xB0", QString::fromUtf8("Course: 249\u00B0")},
        {"N50\xB0" "01.69'", QString::fromUtf8("N50\u00B001.69'")},
        {"Z\xFCrich-Kloten \x96 Terminal \x80", QString::fromUtf8("Z\u00FCrich-Kloten \u2013 Terminal \u20AC")},
    };
    for (const Kind& k : kinds) {
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(k.name) + ": " + t.shown.toStdString());
            k.set(t.bytes);
            EXPECT_EQ(k.shown(), t.shown);
            if (k.back) {
                EXPECT_EQ(k.back(), t.bytes);
            }
        }
    }
}

} // namespace
