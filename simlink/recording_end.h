// A flight recorded and not saved is asked about before it is dropped: at the program's end (the
// user's Exit, the close of the map window) and when Flight Analysis starts a replay. A Yes saves
// it in the user folder under a name of its own.
#pragma once

#include <string>

namespace simlink {

// True when nvx may end: nothing recorded waits to be saved (a replay never does), or the user
// answered "Do you want to save the recording data?" with No, or with Yes and the flight was saved
// (the user is then told the file's name). False on Cancel and when the save failed (its message
// shown): nvx goes on, and so does the recording. An open save dialog's flight is the one asked
// about; once answered the dialog goes without a word.
bool MayEndWithRecording();

// The same question before something else drops the live recording (a replay started): true when
// nothing waits to be saved, or on No, or on Yes once the flight is saved (the user told its name).
// False on Cancel and when the save failed (its message shown). The recording itself is left as
// it is.
bool MayDropRecording();

// The name (without folder and extension) a flight saved at the end gets: "flight-" and the local
// date and time of oleNow as yyyymmdd-hhnnss, followed by "-2", "-3", ... while the user folder
// holds anything of that name.
std::string FreeRecordingName(double oleNow);

}  // namespace simlink
