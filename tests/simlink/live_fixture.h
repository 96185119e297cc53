// Shared pieces of the live flight tests: a map window double for the live code, and the stand-in
// simulator served on a socket of its own in a thread, reached through the real transport.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/settings.h"
#include "core/state/map_view.h"
#include "platform/gui/image_surface.h"
#include "simlink/ipc_transport.h"
#include "simlink/live_window.h"
#include "simlink/sim_values.h"
#include "tools/simpeer/flight.h"
#include "tools/simpeer/peer.h"

namespace simlink {

struct FakeLiveWindow : LiveWindow {
  std::array<bool, static_cast<int>(LiveItem::Count)> checked{}, enabled{};
  int32_t tracingColor = 0;
  std::string caption;
  bool gpsTimer = false, autopilotTimer = false, minimized = false, gpsWindow = false, profile = false;
  float planPanelTop = 0;
  std::vector<std::pair<int, bool>> zooms;
  gui::RecordingSurface profileSurface{300, 100};
  int32_t maxVert = 10000;
  std::vector<std::pair<float, float>> markers;  // left, top; a top-only move keeps the left at -1
  std::array<std::string, static_cast<int>(ReplayLabel::Count)> labels{};

  void Reset() {
    checked = {};
    enabled = {};
    tracingColor = 0;
    caption.clear();
    gpsTimer = autopilotTimer = minimized = gpsWindow = profile = false;
    zooms.clear();
    markers.clear();
    maxVert = 10000;
  }

  bool Checked(LiveItem i) const override { return checked[static_cast<int>(i)]; }
  void SetChecked(LiveItem i, bool c) override { checked[static_cast<int>(i)] = c; }
  bool Enabled(LiveItem i) const override { return enabled[static_cast<int>(i)]; }
  void SetEnabled(LiveItem i, bool e) override { enabled[static_cast<int>(i)] = e; }
  void SetTracingColor(int32_t c) override { tracingColor = c; }
  void SetCaption(const std::string& c) override { caption = c; }
  void SetGpsTimer(bool on) override { gpsTimer = on; }
  bool GpsTimerEnabled() const override { return gpsTimer; }
  void SetAutopilotTimer(bool on) override { autopilotTimer = on; }
  bool Minimized() const override { return minimized; }
  float FlightPlanPanelTop() const override { return planPanelTop; }
  void ResetPlanRowBeyondPlan() override {}
  void SetZoom(int level, bool manual) override {
    zooms.emplace_back(level, manual);
    ::ZoomLevel = static_cast<int16_t>(level);
    nvx::MapScale = nvx::ZoomTable[level].Scale;
  }
  void ShowGpsWindow(bool) override { gpsWindow = true; }
  void UnloadGpsWindow() override { gpsWindow = false; }
  void ActivateSimWindow() override {}
  void SetProfileVisible(bool v) override { profile = v; }
  gui::Surface* ProfilePicture() override { return &profileSurface; }
  void SetProfileMarker(float left, float top) override { markers.emplace_back(left, top); }
  void SetProfileMarkerTop(float top) override { markers.emplace_back(-1.0f, top); }
  float ProfileMarkerHeight() const override { return 8; }
  int32_t SetMaxVert(int32_t feet) override { return maxVert = std::clamp(feet, 0, 70000); }
  int32_t MaxVert() const override { return maxVert; }
  void SetReplayLabel(ReplayLabel l, const std::string& t) override { labels[static_cast<int>(l)] = t; }
};

// The stand-in on its own socket, serving from a thread; the program's client talks to it through
// the socket transport. Stopped and joined on destruction.
// A connected socket to the Unix socket at path, or -1.
inline int ConnectUnix(const std::string& path, bool nonBlocking = false) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  ::close(fd);
  return -1;
}

struct PeerHarness {
  std::string path = "/tmp/nvx-live-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sock";
  simpeer::SimPeer peer;
  simpeer::PeerServer server{peer, path};
  std::unique_ptr<SocketTransport> transport = std::make_unique<SocketTransport>(path);
  std::thread thread;
  static inline int counter = 0;

  explicit PeerHarness(bool listen = true) {
    server.idleTimeout = std::chrono::milliseconds(5000);
    if (listen) Start();
    SetLinkTransport(transport.get());
  }
  void Start() {
    std::string error;
    if (server.Listen(error)) thread = std::thread([this] { server.Serve(); });
  }
  ~PeerHarness() {
    SetLinkTransport(nullptr);
    server.Stop();
    if (thread.joinable()) thread.join();
  }
  // The fault actions, each taken by the serving thread on its next round: these return once it
  // has (false when it has not within a bound meant for a busy machine).
  bool DropClients() {
    server.DropClients();
    return WaitFor([this] { return server.ClientCount() == 0; });
  }
  bool CloseListener() {
    server.CloseListener();
    return WaitFor([this] { return server.ClientCount() == 0 && !Listening(); });
  }
  bool Reopen() {
    server.Reopen();
    return WaitFor([this] { return Listening(); });
  }

 private:
  // Whether a connection to the socket is taken (the probe hangs up at once).
  bool Listening() const {
    const int fd = ConnectUnix(path);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  }
  static bool WaitFor(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

}  // namespace simlink
