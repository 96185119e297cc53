// The GPS window frmGPSMM: a captionless, always-on-top panel of 152 x 158 pixels, green text on
// black, dragged from anywhere on its surface. Page buttons (text colour = state), the autopilot
// buttons, the tune buttons and << / >> to move the active waypoint. The live tick, the flight
// progress and the target display draw into it through GpsView.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <memory>

#include "platform/gui/controls.h"
#include "platform/gui/image_surface.h"
#include "simlink/gps_view.h"

namespace simlink {

// Stands in for the window procedure hook: raises WndProc for the hit test of a press on the
// window's own surface, whose answer "caption" (2) makes the press drag the window. Removed from
// the watched widgets when it is destroyed.
class Subclass : public QObject {
 public:
  static constexpr int kHitTest = 132;
  static constexpr int kHitClient = 1;
  static constexpr int kHitCaption = 2;
  explicit Subclass(QWidget* window);
  ~Subclass() override;
  void Watch(QWidget* w);
  // WndProc(Msg, Result): the owner's answer to a registered message; unset answers the default.
  std::function<int(int msg, int defaultResult)> WndProc;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::vector<QWidget*> watched_;
  bool dragging_ = false;
  QPoint grab_;
};

class frmGPSMM : public QWidget, public GpsView {
 public:
  explicit frmGPSMM(QWidget* parent = nullptr);
  ~frmGPSMM() override;

  gui::PictureBox* Display;  // the window's own drawing
  gui::PictureBox* pctTrack;
  std::array<gui::ImageSurface, 4> Pic1;
  QPushButton *cmddecr, *cmdincr, *cmdAutoHdg, *cmdDirTo, *cmdFreq, *cmdGen, *cmdWP, *cmdWx, *cmdArr, *cmdILS,
      *cmdIlsPage;
  std::array<QPushButton*, 6> cmdIlsLine{};
  int16_t IlsPage = 1, IlsPageCount = 1;
  bool BackgroundCaptured = false;
  std::unique_ptr<Subclass> GPSWindow;

  void Form_Load();
  void cmdGen_Click();
  void cmdWP_Click();
  void cmdWx_Click();
  void cmdArr_Click();
  void cmdILS_Click();
  void cmdIlsPage_Click();
  void cmdIlsLine_Click(int index);
  void cmdFreq_Click();
  void cmdincr_Click();
  void cmddecr_Click();

  // GpsView
  void ClearTrack() override;
  void PrintTrack(const std::string& text, int x, int y) override;
  void SetNeedleX(int x) override;
  void SetTrackVisible(bool visible) override;
  int32_t ButtonColor(GpsButton b) const override;
  void SetButtonColor(GpsButton b, int32_t color) override;
  void ClearWindow() override;
  void DrawGpsPage() override;

  int NeedleX() const { return needleX_; }

 private:
  void CaptureBackground();
  QPushButton* Button(GpsButton b) const;
  QPushButton* MakeButton(const char* caption, const char* tip, int x, int y, int w, int h);
  void SetColor(QPushButton* b, int32_t color);
  void DrawTrackScale();
  void DrawArrivalPage();
  void DrawWeatherPage();
  void DrawIlsPage();
  int needleX_ = 450;
};

// The GPS window while it exists (nullptr otherwise).
frmGPSMM* GpsWindow();
// Shows or hides it, creating it on first use; as the map window's frmGPSMM hook.
void ShowGpsWindow(bool visible);
void GpsWindowOnTop();

}  // namespace simlink
