// The SID/STAR chooser LoadSID: the procedures of the plan's departure (SID) or destination (STAR)
// airport as a tree of runway groups, a preview of the chosen one, and OK to put it into the plan.
// Modeless and topmost; the map window's SID and STAR commands open it.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

#include "platform/gui/controls.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace nvx {

// Set by the map window's commands; one kind per opening (a STAR request wins).
extern bool SidRequested;
extern bool StarRequested;

class LoadSID : public QWidget {
  public:
    LoadSID();

    QLabel* lblAirportRwy = nullptr;
    QTreeWidget* tvwSidStar = nullptr;
    QLabel* lblSidStarName = nullptr;
    gui::PictureBox* pctSid = nullptr;
    gui::ListBox* lstSidStar = nullptr; // hidden, sorted: "group#name", item data the list index
    QPushButton *cmdZoom = nullptr, *cmdUnzoom = nullptr, *CancelButton = nullptr, *OKButton = nullptr;

    float PreviewCenterLat = 0;
    float PreviewCenterLon = 0;
    int32_t PreviewZoom = 4000; // twips per degree of latitude

    void Form_Load();
    void ListProcedures();
    void BuildProcedureTree();
    void DrawProcedurePreview(int16_t index);
    float SidScrLat(float lat) const;
    float SidScrLon(float lon, float lat) const;

    void tvwSidStar_NodeClick(QTreeWidgetItem* node);
    // Virtual key codes: 107, 34, 187 zoom in; 109, 33, 189 zoom out.
    void tvwSidStar_KeyDown(int keyCode);
    void cmdZoom_Click();
    void cmdUnzoom_Click();
    void OKButton_Click();
    void CancelButton_Click();

    // "Any Rwy", or "Rwy " and the trimmed runway.
    static std::string RunwayGroup(const std::string& runwayField);

  protected:
    void closeEvent(class QCloseEvent* e) override;
    bool eventFilter(QObject* watched, class QEvent* e) override;
};

LoadSID* LoadSIDIfLoaded();
// The map window's request: the flags passed True are set, the window loads (or, when open with
// the other kind, reads the airport of the requested kind anew) and shows.
void ShowLoadSID(bool sidRequested, bool starRequested);
void UnloadLoadSID();

// Installs the chooser into the map window's hooks.
void InstallSidStarChooserHooks();

} // namespace nvx
