// The airport finder NvxLL: one instance, created on first use. Opened by the start-up (and by the
// map window when its start-up connection fails) in start-up mode, where its close button reads
// "Exit" and ends the program. The finder's own subsystem extends this class.
#pragma once

#include <QWidget>

class QPushButton;

class NvxLL : public QWidget {
  public:
    NvxLL();
    ~NvxLL() override;

    QPushButton* cmdClose = nullptr; // "Exit" in start-up mode, else "Close"

    void Form_Load();
    void Form_Unload();
    void cmdClose_Click();

  protected:
    void closeEvent(class QCloseEvent* e) override;
};

NvxLL& AirportFinder();
NvxLL* AirportFinderIfLoaded();
// Shows the finder, not modal (creating and loading it first when needed).
void ShowNvxLL();
// Runs the unload handling when loaded; nothing otherwise.
void UnloadNvxLL();
