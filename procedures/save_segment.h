// The route segment window frmSaveSegment: in save mode a run of plan waypoints is saved as an
// enroute, departure or arrival segment; in open mode a saved segment is listed, shown (a list of
// waypoints, or a small preview map for departure and arrival segments) and inserted into the
// plan. Modeless and topmost; the map window's segment commands open it.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/controls.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nvx {

// True while the window saves, False while it opens segments; set by the map window.
extern bool SegmentSaveMode;

class frmSaveSegment : public QWidget {
  public:
    frmSaveSegment();

    QGroupBox *fraType = nullptr, *fraFiles = nullptr, *fraWaypoints = nullptr;
    std::array<QRadioButton*, 3> optSegmentType{}; // 0 Enroute, 1 Departure, 2 Arrival
    QLabel* lblAirport = nullptr;
    gui::ListBox* lstRwys = nullptr;
    QLineEdit* txtSegFilename = nullptr;
    gui::ListBox* lstFiles = nullptr;
    gui::ListBox* lstFpWaypoints = nullptr;
    QLabel* lblArrow = nullptr;
    gui::ListBox* lstSegments = nullptr;
    gui::PictureBox* pctSid = nullptr;
    QLabel* lblZoomHint = nullptr;
    QLineEdit* txtSegments = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

    int16_t SegmentType = 0;
    int16_t SegmentInsertIndex = 0;
    std::string SegmentFolder;
    struct SegmentPoint {
        std::string Ident, Name;
        float Lat = 0, Lon = 0;
    };
    std::vector<SegmentPoint> SegmentPoints;
    int32_t SegmentPointCount = 0;
    float SegmentCenterLat = 0, SegmentCenterLon = 0;
    int32_t SegmentZoom = 4000;

    void Form_Load();
    void SetSegmentDialogMode();
    void ShowSegmentAirport(int16_t type);
    void FillRunwayList(int32_t airport);
    void optSegmentType_Click(int16_t index);
    void lstFpWaypoints_Click();
    void txtSegments_Change();
    // Virtual key codes: 46 Delete, the zoom keys 107/187/34 and 109/189/33.
    void Form_KeyDown(int keyCode);
    void cmdOK_Click();
    void cmdCancel_Click();
    // Save mode. False (after a message) when the file could not be written.
    bool WriteEnrouteSegment(std::string& folder, std::string& name);
    bool WriteTerminalSegment(std::string& folder, std::string& name);
    // Open mode.
    void FillSegmentFileList(int16_t type);
    void FillEnrouteSegmentList();
    void FillTerminalSegmentList(bool departure);
    void lstFiles_Click();
    void lstRwys_Click();
    void ReadEnrouteSegment();
    void ReadTerminalSegment(bool departure);
    void DrawSegmentPreview();
    float SegScrLat(float lat) const;
    float SegScrLon(float lon, float lat) const;
    void InsertEnrouteSegment(const std::string& folder, const std::string& name, int16_t index);
    void InsertTerminalSegment(const std::string& folder, const std::string& name, bool departure);

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    bool settingType_ = false;
    bool IsDeparture() const { return SegmentType == 1; }
    std::string TerminalFileName(bool departure) const;
};

frmSaveSegment* SaveSegmentIfLoaded();
void ShowSaveSegment(bool saveMode);
void UnloadSaveSegment();
void InstallSegmentHooks();

} // namespace nvx
