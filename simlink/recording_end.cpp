#include "simlink/recording_end.h"

#include <optional>

#include "core/state/sim_state.h"
#include "platform/gui/services.h"
#include "platform/rt/dates.h"
#include "platform/rt/files.h"
#include "platform/rt/text.h"
#include "simlink/recording_dialogs.h"
#include "simlink/recording_file.h"
#include "simlink/replay.h"

namespace simlink {

namespace {

// The flight the end would drop: the one an open save dialog holds (with the samples taken since),
// else the live recording. A replayed recording was saved before; nothing is lost with it.
std::optional<RecordedFlight> FlightNotSaved() {
  if (frmSaveRec* d = SaveRecordingDialog()) return FlightToSave(d->flight);
  if (nvx::ReplayMode || nvx::RecordingCount <= 0) return std::nullopt;
  return CopyOfRecording();
}

// "Flight of UTC 14:32:10 - 14:46:50" when the first and last samples have their times.
std::string DescriptionOf(const RecordedFlight& f) {
  const auto time = [&f](int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(f.times.size()) ? rt::Trim(f.times[i]) : std::string();
  };
  const std::string first = time(0), last = time(f.count - 1);
  if (first.empty() || last.empty()) return "Flight recorded";
  return "Flight of UTC " + first + " - " + last;
}

}  // namespace

std::string FreeRecordingName(double oleNow) {
  const std::string base = "flight-" + rt::FormatDate(oleNow, "yyyymmdd-hhnnss");
  std::string name = base;
  for (int n = 2;; ++n) {
    const std::string path = RecordingPath(name + ".rcd");
    if (!rt::FileExists(path) && !rt::FolderExists(path)) return name;
    name = base + "-" + std::to_string(n);
  }
}

bool MayDropRecording() {
  const std::optional<RecordedFlight> asked = FlightNotSaved();
  if (!asked || asked->count <= 0) return true;
  const int answer = gui::MsgBox("Do you want to save the recording data?", gui::vbYesNoCancel, "Norvane");
  if (answer == gui::vbCancel) return false;
  if (answer == gui::vbYes) {
    // Taken again: samples the live link took while the question stood belong to the flight.
    const RecordedFlight flight = FlightNotSaved().value_or(*asked);
    const std::string name = FreeRecordingName(gui::System().Now());
    RecordingFileName = name;
    std::string description = DescriptionOf(flight);
    description.resize(40, ' ');
    RecordingDescription = description;
    if (!SaveRecord(flight)) return false;
    gui::MsgBox("The recording has been saved as " + name + ".rcd in the user folder; Blackbox > Flight Analysis "
                "lists it.",
                gui::vbOKOnly, "Norvane");
  }
  return true;
}

bool MayEndWithRecording() {
  if (!MayDropRecording()) return false;
  UnloadSaveRecordingDialog();
  return true;
}

}  // namespace simlink
