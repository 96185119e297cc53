// Keyboard focus after a command (FocusMap: back to Map, or to the simulator's window while
// connected) and the font of the map labels (SetMapLabelFont, from FONTSIZE=). Called by the
// command handlers of every window and by the map window's load and the options dialog.
#pragma once

namespace nvx {

// A failing SetFocus (no map window, window hidden) goes to the caller.
void FocusMap();
// FocusMap as the command handlers call it: a failure to move the focus is skipped.
void FocusMapOrSkip();
// "Small Fonts" 7 points when MapFontLarge is 0, else "MS Sans Serif" 8 points, on Map.
void SetMapLabelFont();

} // namespace nvx
