#include "apps/nvx/startup.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "airports/nvxll.h"
#include "core/aircraft_list.h"
#include "core/database_loader.h"
#include "core/loaded_windows.h"
#include "core/server_list.h"
#include "core/settings.h"
#include "core/startup_log.h"
#include "core/startup_state.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace {

NvxIntro* g_intro = nullptr;
std::string g_commandLine;

// The start window's own unload order; windows not loaded are skipped.
constexpr const char* kUnloadOrder[] = {
    "Aircraft",   "APPrev",     "EdProc", "NvxLay", "NvxLL",   "NvxMap",   "NvxPrefnew", "frmGPSMM",
    "frmLoadRec", "frmSaveRec", "frmSID", "Fuel",   "PrintFP", "ProcLoad", "ProcSave",   "SaveRoute",
};

// The loader's progress texts go to lblProgress, repainted at once since loading blocks the loop.
class IntroProgress : public nvx::LoadProgress {
  public:
    explicit IntroProgress(NvxIntro& intro) : intro_(intro) {}
    void show(const std::string& caption) override {
        intro_.lblProgress->setVisible(true);
        intro_.lblProgress->setText(rt::ToUnicode(caption));
        intro_.lblProgress->repaint();
    }
    void setVisible(bool visible) override { intro_.lblProgress->setVisible(visible); }
    void focusIntro() override { intro_.IntroPic->setFocus(); }
    // While the load waits for an import, the window still paints.
    void idle() override { gui::System().DoEvents(); }

  private:
    NvxIntro& intro_;
};

// The map window opens the airport finder, which sits above it, through its hooks: set before
// either window opens, since a failed start-up connection of the map opens the finder at once.
void InstallFinderHooks() {
    nvx::MapHooks& h = nvx::Hooks();
    h.NvxLL = ShowNvxLL;
    h.NvxLLForPlan = ShowNvxLLForPlan;
}

} // namespace

std::string NvxNoticeText() {
    return "Norvane NVX - flight planning and moving map for flight simulators. Version " + NvxVersionText();
}

void SetCommandLineArguments(int argc, char** argv) {
    g_commandLine.clear();
    for (int i = 1; i < argc; ++i) {
        if (i > 1) g_commandLine += ' ';
        g_commandLine += argv[i];
    }
}

NvxIntro::NvxIntro() {
    setObjectName("NvxIntro");
    setWindowTitle("Norvane");
    auto* layout = new QVBoxLayout(this);
    IntroPic = new QLabel(this);
    IntroPic->setObjectName("IntroPic");
    IntroPic->setMinimumSize(480, 300);
    IntroPic->setAlignment(Qt::AlignCenter);
    IntroPic->setFocusPolicy(Qt::StrongFocus);
    IntroPic->setStyleSheet("background-color: black;");
    Airac = new QLabel(this);
    Airac->setObjectName("Airac");
    Airac->setVisible(false);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName("lblProgress");
    lblNotice = new QLabel(this);
    lblNotice->setObjectName("lblNotice");
    lblNotice->setWordWrap(true);
    layout->addWidget(IntroPic);
    layout->addWidget(Airac);
    layout->addWidget(lblProgress);
    layout->addWidget(lblNotice);
}

NvxIntro::~NvxIntro() {
    if (g_intro == this) g_intro = nullptr;
}

void NvxIntro::Form_Load() {
    // Up to the intro picture a failing statement is skipped.
    rt::SkipOnError([&] { CommandLine = g_commandLine; });
    rt::SkipOnError([&] { show(); });
    rt::SkipOnError([&] {
        QPixmap picture;
        if (picture.load(rt::PathToUnicode(rt::AppFile("\\NVX_Intro.bmp")), "BMP"))
            IntroPic->setPixmap(picture);
    });

    lblNotice->setText(rt::ToUnicode(NvxNoticeText()));
    // The window is mapped and painted before the loading blocks the event loop.
    gui::System().DoEvents();
    gui::System().SetBusyCursor(true);
    ReadIni();
    ShowAiracCycle();
    LoadAircraftList();
    LoadIvaoUrlList();
    {
        IntroProgress progress(*this);
        nvx::GuiLoadFailure failure;
        failure.unloadWindows = [] {
            UnloadNvxMap();
            UnloadNvxIntro();
        };
        nvx::LoadDatabase(progress, failure);
    }
    gui::System().SetBusyCursor(false);
    IntroPic->setFocus();
    hide();

    InstallFinderHooks();
    if (DirectMapStart == 1) {
        ShowNvxMap();
    } else {
        AirportListStartup = true;
        ShowNvxLL();
    }
}

void NvxIntro::Form_Unload() {
    for (const char* name : kUnloadOrder)
        UnloadWindow(name);
}

void NvxIntro::closeEvent(QCloseEvent* e) {
    // The start window is only hidden by the user; it unloads at the end of the program.
    e->ignore();
    hide();
}

NvxIntro& Intro() {
    if (!g_intro) {
        g_intro = new NvxIntro();
        WindowLoaded("NvxIntro", [] { UnloadNvxIntro(); });
        try {
            g_intro->Form_Load();
        } catch (const rt::Error& e) {
            // A failure that escapes a start-up step: tell the user, start-up does not go on. A
            // file that could not be written is named with the system's reason ("File too large").
            const std::string detail =
                e.what() == rt::ErrorText(e.number()) ? "" : std::string("\r") + e.what();
            gui::MsgBox("Error " + std::to_string(e.number()) + ": " + rt::ErrorText(e.number()) + detail,
                        gui::vbCritical, "Norvane");
            rt::CloseAll();
            gui::System().EndProgram();
        } catch (const std::exception& e) {
            gui::MsgBox(std::string("Error: ") + e.what(), gui::vbCritical, "Norvane");
            rt::CloseAll();
            gui::System().EndProgram();
        }
    }
    return *g_intro;
}

NvxIntro* IntroIfLoaded() {
    return g_intro;
}

void UnloadNvxIntro() {
    static bool unloading = false;
    NvxIntro* intro = g_intro;
    // Unloading the map window ends the program from inside this unload; it asks for this window
    // again on its way, which must not start a second round.
    if (!intro || unloading || !IsWindowLoaded("NvxIntro")) return;
    unloading = true;
    auto forget = [intro] {
        unloading = false;
        if (g_intro == intro) g_intro = nullptr;
        intro->hide();
        intro->deleteLater();
    };
    try {
        intro->Form_Unload();
    } catch (...) {
        // The map window's unload ended the program on the way; where the end is only recorded
        // (tests), this window still goes.
        forget();
        ForgetWindow("NvxIntro");
        throw;
    }
    forget();
    // The map window's unload ends the program; here only when it was not loaded.
    WindowUnloaded("NvxIntro");
}

void ShowAiracCycle() {
    rt::SkipOnError([] { AiracCycleText = ""; });
    int fileNo = 0;
    rt::SkipOnError([&] {
        fileNo = rt::FreeFile();
        rt::File& f = rt::Open(fileNo, rt::AppFile("\\database\\AIRAC.INI"), rt::OpenMode::Input);
        if (f.Lof() < 1) return;
        while (!f.Eof())
            AiracCycleText += rt::Trim(f.InputValue()) + " - ";
    });
    rt::SkipOnError([&] {
        if (AiracCycleText.empty()) return;
        AiracCycleText = AiracCycleText.substr(0, AiracCycleText.size() - 3);
        if (!g_intro) return;
        g_intro->Airac->setVisible(true);
        g_intro->Airac->setStyleSheet("color: rgb(0, 128, 0);");
        g_intro->Airac->setText(rt::ToUnicode(AiracCycleText));
    });
    rt::SkipOnError([&] {
        if (fileNo != 0 && rt::IsOpen(fileNo)) rt::Close(fileNo);
    });
}
