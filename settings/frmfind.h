// The object search frmFind: finds airports, VORs, NDBs, ILS, intersections, GPS fixes (by
// identifier) and victor and jet airways (by the beginning of their name) in the loaded tables,
// lists the hits with their positions, and on a choice centres the map on the object, redraws it
// with the object highlighted (HighlightKind/HighlightIdent) and closes. Modeless and topmost,
// opened from the map window's "Find &Object".
#pragma once

#include <QWidget>

#include <array>

#include "platform/gui/controls.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nvx {

class frmFind : public QWidget {
  public:
    frmFind();
    QPushButton *cmdFind = nullptr, *cmdCancel = nullptr;
    QLineEdit* txtFind = nullptr;
    gui::ListBox* lstFind = nullptr;
    QRadioButton *optAP = nullptr, *optVOR = nullptr, *optNDB = nullptr, *optILS = nullptr, *optInt = nullptr,
                 *optFix = nullptr, *optVictor = nullptr, *optJet = nullptr;

    void Form_Load();
    void Form_KeyDown(int keyCode, int shift);
    void cmdFind_Click();
    void cmdCancel_Click();
    void lstFind_Click();
    void FindAirport();
    void FindVor();
    void FindNdb();
    void FindIls();
    void FindIntersection();
    void FindGpsFix();
    void FindVictorAirway();
    void FindJetAirway();

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    void RunSearches();
    std::string SearchText() const;
    void FindAirway(bool jet);
};

frmFind* FindWindowIfLoaded();
void ShowFrmFind();
void UnloadFrmFind();

} // namespace nvx
