// The About box: the intro picture, an invitation to the product's web site and a button that
// opens it in the browser. Opened modeless from the map window's About command.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QPushButton;

namespace nvx {

inline constexpr const char* kAboutText = "Visit our Website for further Information and Updates";
inline constexpr const char* kWebSite = "https://www.norvane.org";

class About : public QWidget {
  public:
    About();
    QLabel* IntroPic = nullptr; // the intro picture
    QLabel* lblAbout2 = nullptr;
    QPushButton* URLCommand = nullptr;
    bool pictureLoaded = false;

    void Form_Load();
    void URLCommand_Click();

  protected:
    void closeEvent(class QCloseEvent* e) override;
};

About* AboutIfLoaded();
// Shows the box (loading it first) and sets the caption of its label.
void ShowAbout(const std::string& about2 = kAboutText);
void UnloadAbout();

} // namespace nvx
