// Shared pieces of the live flight tests: a map window double for the live code, and the stand-in
// simulator served on a socket of its own in a thread, reached through the real transport.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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
  void SetZoom(int level, bool manual) override;
  void ShowGpsWindow(bool) override { gpsWindow = true; }
  void UnloadGpsWindow() override { gpsWindow = false; }
  void ActivateSimWindow() override {}
  void SetProfileVisible(bool v) override { profile = v; }
};

// The stand-in on its own socket, serving from a thread; the program's client talks to it through
// the socket transport. Stopped and joined on destruction.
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
  // Waits (bounded) until the serving thread has taken a queued action.
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }
};

}  // namespace simlink
