// From the Windows paths the program writes to host paths, and the program folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace rt {

// A path as the original writes it ("C:\x\database\FS09\Airport.nvx", "\database\vor.nvx" after
// the program folder, "database/x") to a host path: backslashes become '/', and each existing
// component is matched without regard to case when the exact spelling is missing. Components that
// do not exist keep the spelling given (so a new file takes that spelling). A relative path is
// resolved against the current folder. A drive path ("C:\...") is not resolved here: see ResolveDrivePath.
std::string ResolvePath(std::string_view path);

// Two names as ResolvePath matches them: without regard to case, by Unicode's rules beyond ASCII.
bool SameNameNoCase(std::string_view a, std::string_view b);

// Every entry of a host folder that answers to name as ResolvePath matches it, in byte order: more
// than one is one file under two spellings (copied from a system that tells them apart).
std::vector<std::string> EntriesNamedNoCase(const std::string& hostFolder, std::string_view name);
// When more than one entry of the host folder answers to any of names, what to tell of the first
// such name: both (or all) entries, and that only one may stay; empty when none does. The folder is
// read once.
std::string TwoSpellingsNote(const std::string& hostFolder, const std::vector<std::string>& names);

// program folder + relative Windows path ("\database\vor.nvx"), resolved.
std::string AppFile(std::string_view relative);

// A Windows drive path found in a simulator's own files ("C:\Program Files\...\Scenery\x").
// Looks for the Wine prefix that holds simFolder (the nearest ancestor with dosdevices/) and maps
// <drive>: through <prefix>/dosdevices/<drive>:. Returns nullopt when no prefix holds simFolder.
std::optional<std::string> ResolveDrivePath(std::string_view windowsPath, std::string_view simFolder);
bool IsDrivePath(std::string_view path);

// The program's text is Windows-1252; host names are UTF-8. ToHostBytes converts a program path for
// the host (text that is already valid UTF-8, such as a path ResolvePath returned, stays as it is);
// FromHostBytes converts a host name back (names with characters outside Windows-1252 stay UTF-8).
std::string ToHostBytes(std::string_view programText);
std::string FromHostBytes(std::string_view hostName);

// A path to and from the toolkit (file dialogs, the printer's PDF file, pictures, the help page):
// host paths are UTF-8, the one text that is not the program's Windows-1252; a program path is
// made a host path first. Every other text goes through ToUnicode and FromUnicode.
QString PathToUnicode(std::string_view path);
std::string PathFromUnicode(const QString& path);

// The program folder (App.Path): NVX_HOME when set, else the folder of the running executable.
// No trailing separator.
std::string AppPath();
// Tests set the program folder explicitly; an empty text returns to the rule above.
void SetAppPathForTesting(const std::string& path);

} // namespace rt
