// The start window NvxIntro: shows the intro picture, reads the settings, shows the navigation
// data cycle, loads the aircraft list, the IVAO server list and the database, then hides itself
// and opens the map window or the airport finder. It stays loaded, hidden, until the program ends;
// its unload closes the other windows in a fixed order.
#pragma once

#include <QWidget>

#include <string>

class QLabel;

class NvxIntro : public QWidget {
  public:
    NvxIntro();
    ~NvxIntro() override;

    QLabel* IntroPic = nullptr;    // the intro picture; holds the keyboard focus while loading
    QLabel* Airac = nullptr;       // the navigation data cycle, hidden until one was read
    QLabel* lblProgress = nullptr; // the loader's progress texts
    QLabel* lblNotice = nullptr;   // the product's notice with its version text

    void Form_Load();
    void Form_Unload();

  protected:
    void closeEvent(QCloseEvent* e) override;
};

// The one instance; the first use creates it and runs its load handling (the start-up).
NvxIntro& Intro();
// The instance when loaded, else nullptr.
NvxIntro* IntroIfLoaded();
// Runs the unload handling when loaded; nothing otherwise.
void UnloadNvxIntro();

// The command-line text before the start window loads: the arguments joined by one blank.
void SetCommandLineArguments(int argc, char** argv);

// Reads database\AIRAC.INI into AiracCycleText and shows it in the start window's Airac label.
void ShowAiracCycle();

// The notice of the start window.
std::string NvxNoticeText();
