/*
 * Single About window. The constructor lays out a picture label, a text label and a web-site
 * button, and Form_Load fills the picture and keeps the window on top. ShowAbout loads the window
 * once into g_about, replaces its text and shows it. Closing is redirected to UnloadAbout.
 */
#include "settings/about.h"

#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/loaded_windows.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {
// The single instance, null until ShowAbout loads it; AboutIfLoaded returns it as is.
About* g_about = nullptr;
}

About::About() {
    setObjectName("About");
    setWindowTitle("Norvane");
    auto* l = new QVBoxLayout(this);
    IntroPic = new QLabel(this);
    IntroPic->setObjectName("IntroPic");
    IntroPic->setMinimumSize(400, 250);
    lblAbout2 = new QLabel(kAboutText, this);
    lblAbout2->setObjectName("lblAbout2");
    lblAbout2->setAlignment(Qt::AlignCenter);
    URLCommand = new QPushButton(kWebSite, this);
    URLCommand->setObjectName("URLCommand");
    l->addWidget(IntroPic);
    l->addWidget(lblAbout2);
    l->addWidget(URLCommand);
    connect(URLCommand, &QPushButton::clicked, this, [this] { URLCommand_Click(); });
}

void About::Form_Load() {
    // A missing or unreadable picture leaves the box empty, without a message.
    QImage picture;
    const std::string path = rt::AppFile("\\NVX_Intro.bmp");
    if (picture.load(rt::PathToUnicode(path)) && !picture.isNull()) {
        IntroPic->setPixmap(QPixmap::fromImage(picture));
        pictureLoaded = true;
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void About::URLCommand_Click() {
    // The button's own caption is the URL opened, so changing the caption changes the target.
    gui::System().OpenUrl(rt::FromUnicode(URLCommand->text()));
}

void About::closeEvent(QCloseEvent* e) {
    // The default close is ignored so that the window is dropped through UnloadAbout together with
    // g_about.
    e->ignore();
    UnloadAbout();
}

About* AboutIfLoaded() {
    return g_about;
}

void ShowAbout(const std::string& about2) {
    LoadWindowOnce(g_about, "About", [] { UnloadAbout(); });
    // Each call replaces the text that the constructor set.
    g_about->lblAbout2->setText(rt::ToUnicode(about2));
    gui::ShowOnTop(g_about);
}

void UnloadAbout() {
    DropWindow(g_about, "About");
}

} // namespace nvx
