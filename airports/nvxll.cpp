#include "airports/nvxll.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/loaded_windows.h"
#include "core/startup_state.h"

namespace {
NvxLL* g_finder = nullptr;
} // namespace

NvxLL::NvxLL() {
    setObjectName("NvxLL");
    setWindowTitle("Norvane");
    auto* layout = new QVBoxLayout(this);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName("cmdClose");
    layout->addStretch();
    layout->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

NvxLL::~NvxLL() {
    if (g_finder == this) g_finder = nullptr;
}

void NvxLL::Form_Load() {
    cmdClose->setText(AirportListStartup ? "Exit" : "Close");
}

void NvxLL::Form_Unload() {}

void NvxLL::cmdClose_Click() {
    const bool startUp = AirportListStartup;
    UnloadNvxLL();
    // In start-up mode the start window goes too, which ends the program when nothing else is loaded.
    if (startUp) UnloadWindow("NvxIntro");
}

void NvxLL::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdClose_Click();
}

NvxLL& AirportFinder() {
    if (!g_finder) {
        g_finder = new NvxLL();
        WindowLoaded("NvxLL", [] { UnloadNvxLL(); });
        g_finder->Form_Load();
    }
    return *g_finder;
}

NvxLL* AirportFinderIfLoaded() {
    return g_finder;
}

void ShowNvxLL() {
    AirportFinder().show();
}

void UnloadNvxLL() {
    NvxLL* finder = g_finder;
    if (!finder) return;
    finder->Form_Unload();
    g_finder = nullptr;
    finder->hide();
    finder->deleteLater();
    WindowUnloaded("NvxLL");
}
