// What the live flight needs of the map window NvxMap beyond the renderer's view: the menu items
// and buttons it ticks, enables and colours, the two live timers, the caption, the plan panel and
// profile picture, the zoom, and the GPS window it opens and closes. NvxMap installs an adapter;
// tests install a double. Without one installed the live code does nothing visible.
#pragma once

#include <cstdint>
#include <string>

namespace gui {
class Surface;
}

namespace simlink {

// The replay labels inside the profile picture.
enum class ReplayLabel : int { lblRecLat, lblRecLon, lblRecCourse, lblRecPitch, lblRecBank, lblRecAlt, lblRecAGL,
                               lblRecTime, lblRecSpeed, Count };

enum class LiveItem : int {
  MenuLocal,
  MenuTraceActive,
  menuShowAlt,
  MenuReplay,
  MenuTraceReset,
  MenuSelParking,
  MenuGPSWindow,
  MenuAoM,
  menuAutozoom,
  MenuCtrz,
  MenuViolation,
  MenuAi,      // AI traffic shown (menu of the GPS menu)
  btnAI,       // checked = the button is down
  cmdTracing,  // enabled state only; its colour is set apart
  Count
};

class LiveWindow {
 public:
  virtual ~LiveWindow() = default;
  virtual bool Checked(LiveItem item) const = 0;
  virtual void SetChecked(LiveItem item, bool checked) = 0;
  virtual bool Enabled(LiveItem item) const = 0;
  virtual void SetEnabled(LiveItem item, bool enabled) = 0;
  // Text colour of cmdTracing: 255 red while the trace is shown, 0 black otherwise.
  virtual void SetTracingColor(int32_t color) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetGpsTimer(bool enabled) = 0;  // tmGPS
  virtual bool GpsTimerEnabled() const = 0;
  virtual void SetAutopilotTimer(bool enabled) = 0;  // tmAutoPilot
  virtual bool Minimized() const = 0;
  // pnlFlightplan: its height in map units while visible, else 0.
  virtual float FlightPlanPanelTop() const = 0;
  // The plan grid's current row is set back to 0 when it lies beyond the plan.
  virtual void ResetPlanRowBeyondPlan() = 0;
  virtual void SetZoom(int level, bool manual) = 0;
  // The GPS window frmGPSMM: shown (visible when MenuGPSWindow is ticked) and unloaded.
  virtual void ShowGpsWindow(bool visible) = 0;
  virtual void UnloadGpsWindow() = 0;
  // The simulator's main window gets the focus (SetActiveWindow, SetForegroundWindow).
  virtual void ActivateSimWindow() = 0;
  // A zoom rectangle is being dragged on the map: the live tick does nothing.
  virtual bool ZoomBoxActive() const { return false; }
  // The measuring readout from the aircraft to a point, reprinted by every tick while shown.
  virtual void PrintAircraftReadout() {}
  // The vertical profile pctVert of a replay, its marker shpPlane, the ceiling spinner updnMaxVert
  // and the replay labels.
  virtual void SetProfileVisible(bool) {}
  virtual gui::Surface* ProfilePicture() { return nullptr; }
  // Centred horizontally over the map, 100 units above its bottom.
  virtual void PlaceProfile() {}
  virtual void SetProfileMarker(float left, float top) {}
  virtual void SetProfileMarkerTop(float top) {}
  virtual float ProfileMarkerHeight() const { return 0; }
  // Sets the spinner and returns the value it took (it may limit it).
  virtual int32_t SetMaxVert(int32_t feet) { return feet; }
  virtual int32_t MaxVert() const { return 10000; }
  virtual void SetReplayLabel(ReplayLabel, const std::string&) {}
  // One Up-arrow key press posted to the window and processed; false when the window cannot, and
  // the replay then takes the key's steps itself.
  virtual bool PostUpKey() { return false; }
};

LiveWindow* LiveWin();
void SetLiveWindow(LiveWindow* window);

}  // namespace simlink
