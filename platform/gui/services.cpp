#include "platform/gui/services.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

#include "platform/gui/forms.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/dates.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace gui {

HttpService& RealHttp(); // http.cpp

namespace {

QString U(std::string_view bytes) {
    return rt::ToUnicode(bytes);
}

// "Desc|*.a;*.b|Desc2|*.c" -> "Desc (*.a *.b);;Desc2 (*.c)"
QString QtFilter(const std::string& filter, int index, QString* selected) {
    const QStringList parts = U(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
        if (i / 2 + 1 == index && selected) *selected = out.back();
    }
    return out.join(";;");
}

// A window manager's title bar holds, besides the title, the window's icon and up to three frame
// buttons (about 32 pixels each) with some room between them.
constexpr int kTitleBarRoomPx = 4 * 32 + 16;

// The width a title bar needs to show the title whole. Title bars draw in their own face, mostly a
// bold one near the application's size, which is not available to measure: the application's face
// made bold stands in for it.
int TitleBarWidth(const QString& title) {
    QFont face = QApplication::font();
    face.setBold(true);
    return QFontMetrics(face).horizontalAdvance(title) + kTitleBarRoomPx;
}

bool ReadsWellBrokenAfter(QChar c) {
    return c == '/' || c == '\\' || c == '.' || c == '_' || c == '-' || c == ',' || c == ';' || c == ':';
}

// Word wrap breaks lines only between words, so a word wider than the box (a long path) would run
// off its edge. Such a word is broken onto lines of its own: after the last folder separator or
// punctuation that keeps the piece within width, else before the character that would pass it.
QString BreakLongWords(const QString& text, const QFontMetrics& fm, int width) {
    constexpr QChar kBreak('\n');
    QString out;
    QString word;      // since the last blank or break
    int lastGood = -1; // in word: the last character after which a break reads well
    for (const QChar c : text) {
        if (c.isSpace()) {
            out += word;
            out += c;
            word.clear();
            lastGood = -1;
            continue;
        }
        word += c;
        while (word.size() > 1 && fm.horizontalAdvance(word) > width) {
            qsizetype keep = lastGood >= 0 ? lastGood + 1 : word.size() - 1;
            if (word[keep].isLowSurrogate() && keep > 1) --keep;
            out += word.left(keep);
            out += kBreak;
            word.remove(0, keep);
            lastGood = -1;
        }
        if (ReadsWellBrokenAfter(c) && word.size() > 0) lastGood = int(word.size()) - 1;
    }
    out += word;
    return out;
}

class QtMessageBoxes : public MessageBoxService {
  public:
    int Show(std::string_view text, int style, std::string_view title) override {
        QWidget* owner = QApplication::activeWindow();
        QMessageBox box(owner);
        const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        // The original breaks lines at CR as well as at CR LF; texts are never markup.
        QString shown = U(text);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
        box.setTextFormat(Qt::PlainText);
        // The box wraps its text at half the screen's width, at most 500 pixels (Qt's own bound),
        // less the icon and the margins: no word may be wider than that.
        const int wrapWidth = std::min(area.width() / 2, 500) - 120;
        box.setText(BreakLongWords(shown, QFontMetrics(box.font()), std::max(wrapWidth, 100)));
        box.setWindowTitle(U(title));
        // A box under a window kept above the others would hide its buttons behind that window.
        if (TopmostWindowShown()) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        switch (style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        struct B {
            QMessageBox::StandardButton button;
            int answer;
        };
        std::vector<B> buttons;
        switch (style & 0x0F) {
        case vbOKCancel:
            buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            buttons = {{QMessageBox::Ok, vbOK}};
            break;
        }
        QMessageBox::StandardButtons all;
        for (const B& b : buttons)
            all |= b.button;
        box.setStandardButtons(all);
        const size_t def = size_t((style & 0x300) >> 8);
        box.setDefaultButton(buttons[def < buttons.size() ? def : 0].button);
        // At least as wide as its title bar needs (the button row spans the box), within the screen.
        if (auto* row = box.findChild<QDialogButtonBox*>()) {
            const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
            const int frame = FrameMargins(box).left() + FrameMargins(box).right();
            const int wide = std::min(TitleBarWidth(box.windowTitle()), area.width() - frame);
            row->setMinimumWidth(wide - margins.left() - margins.right());
        }
        const int clicked = box.exec();
        for (const B& b : buttons)
            if (b.button == clicked) return b.answer;
        return DefaultAnswer(style);
    }
};

class QtDialogs : public DialogService {
  public:
    std::optional<std::string> OpenFile(const FileDialogRequest& r) override {
        QString selected;
        const QString filter = QtFilter(r.filter, r.filterIndex, &selected);
        const QString start = QDir(rt::PathToUnicode(r.initialDir)).filePath(U(r.fileName));
        const QString f =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), U(r.title), start, filter, &selected);
        if (f.isEmpty()) return std::nullopt;
        return rt::PathFromUnicode(f);
    }
    std::optional<std::string> SaveFile(const FileDialogRequest& r) override {
        QString selected;
        const QString filter = QtFilter(r.filter, r.filterIndex, &selected);
        const QString start = QDir(rt::PathToUnicode(r.initialDir)).filePath(U(r.fileName));
        const QString f =
            QFileDialog::getSaveFileName(QApplication::activeWindow(), U(r.title), start, filter, &selected);
        if (f.isEmpty()) return std::nullopt;
        return rt::PathFromUnicode(f);
    }
    std::optional<std::string> ChooseFolder(std::string_view title, std::string_view initialDir) override {
        const QString f = QFileDialog::getExistingDirectory(
            QApplication::activeWindow(), U(title),
            rt::PathToUnicode(initialDir));
        if (f.isEmpty()) return std::nullopt;
        return rt::PathFromUnicode(f);
    }
    std::optional<Color> ChooseColor(Color initial) override {
        const QColor c =
            QColorDialog::getColor(QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF),
                                   QApplication::activeWindow());
        if (!c.isValid()) return std::nullopt;
        return Color(c.red() | (c.green() << 8) | (c.blue() << 16));
    }
    bool PrinterSetup() override {
        PrinterSurface& printer = SystemPrinter();
        if (PrinterSurface::HasRealPrinter()) {
            QPrintDialog dialog(&printer.QtPrinter(), QApplication::activeWindow());
            return dialog.exec() == QDialog::Accepted;
        }
        const QString f =
            QFileDialog::getSaveFileName(QApplication::activeWindow(), "Print to PDF file",
                                         rt::PathToUnicode(printer.PdfOutput()), "PDF (*.pdf)");
        if (f.isEmpty()) return false;
        printer.SetPdfOutput(rt::PathFromUnicode(f));
        return true;
    }
};

class QtSystem : public SystemService {
  public:
    bool OpenUrl(std::string_view url) override {
        if (!IsWebAddress(url)) return false;
        return QDesktopServices::openUrl(QUrl(U(url), QUrl::TolerantMode));
    }
    void ShowHelp(std::string_view helpFile) override {
        QFileInfo info(rt::PathToUnicode(rt::ResolvePath(helpFile)));
        const QString page = info.dir().filePath(info.completeBaseName() + ".html");
        if (!QFileInfo::exists(page)) {
            MsgBox("No help is available: " + rt::FromUnicode(info.completeBaseName()) + ".html was not found.",
                   vbExclamation, "Norvane");
            return;
        }
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(page))) return;
        // The page is there but nothing on the desktop opens web pages: say where it is.
        MsgBox("The help page " + rt::FromUnicode(QDir::toNativeSeparators(page)) +
                   " could not be opened: no program on this computer opens web pages.",
               vbExclamation, "Norvane");
    }
    void Beep() override { QApplication::beep(); }
    void SetBusyCursor(bool busy, BusyShape shape) override {
        if (busy)
            QApplication::setOverrideCursor(shape == BusyShape::ArrowHourglass ? Qt::BusyCursor : Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    std::string ClipboardText() override { return rt::FromUnicode(QApplication::clipboard()->text()); }
    void SetClipboardText(std::string_view text) override { QApplication::clipboard()->setText(U(text)); }
    double Now() override {
        const QDateTime now = QDateTime::currentDateTime();
        return rt::NowFromEpochMs(now.toMSecsSinceEpoch(), now.offsetFromUtc());
    }
    void DoEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void EndProgram() override {
        // The original's End stops at once; windows were closed by the caller where it mattered.
        std::exit(ExitStatus());
    }
};

MessageBoxService* g_msg = nullptr;
DialogService* g_dialogs = nullptr;
HttpService* g_http = nullptr;
SystemService* g_system = nullptr;
int g_busyDepth = 0;

template <class T> T* Swap(T*& slot, T* replacement) {
    T* old = slot;
    slot = replacement;
    return old;
}

} // namespace

int DefaultAnswer(int style) {
    static constexpr int kAnswers[6][3] = {{vbOK, vbOK, vbOK},           {vbOK, vbCancel, vbCancel},
                                           {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
                                           {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel}};
    const int set = style & 0x0F;
    const int def = (style & 0x300) >> 8;
    return kAnswers[set <= 5 ? set : 0][def <= 2 ? def : 0];
}

bool MayReplaceFile(std::string_view path) {
    if (!rt::FileExists(path)) return true;
    const std::string file = rt::ResolvePath(path);
    const std::string shown = rt::FromHostBytes(file.substr(file.find_last_of('/') + 1));
    return MsgBox(shown + " already exists. Replace it?", vbYesNo | vbExclamation | vbDefaultButton2,
                  "Norvane") == vbYes;
}

void ShowPrintoutNotWritten(const std::exception& why) {
    MsgBox(std::string("The printout could not be written!\r") + why.what(), vbExclamation | vbOKOnly,
           "Norvane");
}

bool IsWebAddress(std::string_view url) {
    return rt::StartsWithNoCase(url, "http://") || rt::StartsWithNoCase(url, "https://");
}

MessageBoxService& MessageBoxes() {
    static QtMessageBoxes real;
    return g_msg ? *g_msg : real;
}
MessageBoxService* SetMessageBoxes(MessageBoxService* r) {
    return Swap(g_msg, r);
}

DialogService& Dialogs() {
    static QtDialogs real;
    return g_dialogs ? *g_dialogs : real;
}
DialogService* SetDialogs(DialogService* r) {
    return Swap(g_dialogs, r);
}

bool PrinterSetupOrCancelError() {
    if (!Dialogs().PrinterSetup()) rt::Raise(rt::kErrCancel, "Cancel");
    return true;
}

HttpService& Http() {
    return g_http ? *g_http : RealHttp();
}
HttpService* SetHttp(HttpService* r) {
    return Swap(g_http, r);
}

SystemService& System() {
    static QtSystem real;
    return g_system ? *g_system : real;
}
SystemService* SetSystem(SystemService* r) {
    return Swap(g_system, r);
}

namespace {
int g_exitStatus = 0;
}
void SetExitStatus(int status) {
    g_exitStatus = status;
}
int ExitStatus() {
    return g_exitStatus;
}

WaitCursor::WaitCursor(BusyShape shape) {
    if (g_busyDepth++ == 0) System().SetBusyCursor(true, shape);
}
WaitCursor::~WaitCursor() {
    if (--g_busyDepth == 0) System().SetBusyCursor(false);
}

} // namespace gui
