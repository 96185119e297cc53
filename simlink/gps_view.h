// What the live steps (flight progress, autopilot steering, target waypoint) need of the GPS
// window frmGPSMM: its text lines, the deviation bar pctTrack with its needle, the button text
// colours that carry the on/off state, and its page drawing. The window installs an adapter while
// it exists; tests install a double. Without one, only the text lines are drawn (BlitLabelSprite).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace simlink {

inline constexpr int32_t kGpsRed = 255;
inline constexpr int32_t kGpsGreen = 65280;

enum class GpsButton : int { cmdAutoHdg, cmdDirTo, cmdGen, cmdWP, cmdWx, cmdArr, cmdILS, Count };

class GpsView {
 public:
  virtual ~GpsView() = default;
  // pctTrack: cleared, a text printed at (x, y) twips, the needle's x, shown or hidden.
  virtual void ClearTrack() = 0;
  virtual void PrintTrack(const std::string& text, int x, int y) = 0;
  virtual void SetNeedleX(int x) = 0;
  virtual void SetTrackVisible(bool visible) = 0;
  virtual int32_t ButtonColor(GpsButton b) const = 0;
  virtual void SetButtonColor(GpsButton b, int32_t color) = 0;
  // The window's own drawing cleared.
  virtual void ClearWindow() = 0;
  virtual void DrawGpsPage() = 0;
};

GpsView* GpsWin();
void SetGpsView(GpsView* view);

// One text line of the GPS window: BlitLabelSprite unless a test replaces it.
using GpsLineWriter = std::function<void(std::string_view text, double x, double y, int32_t fontSize,
                                         int32_t color, bool bold)>;
void GpsLine(std::string_view text, double x, double y, int32_t fontSize, int32_t color, bool bold);
void SetGpsLineWriter(GpsLineWriter writer);  // empty: back to BlitLabelSprite

}  // namespace simlink
