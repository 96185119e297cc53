// The faces the windows and pictures were laid out for. The program names Windows families ("MS
// Sans Serif", "Small Fonts", "Tahoma", "Arial", "Courier New", "Times New Roman"); each maps to
// the face with the same metrics: the Wine twins (loaded from the Wine font folder as application
// fonts) and the Liberation faces. A point size becomes a whole-pixel em height at 96 dpi on the
// screen and on pictures, at the printer's resolution on the printer. DejaVu stands in, with a
// log line, when a face is missing.
// Callers: the programs' mains and the test application (LoadFaces), the surfaces, and windows
// that give a control a face of its own (FaceFont).
#pragma once

#include <QFont>

#include <string>
#include <string_view>

namespace gui {

// Where Debian's fonts-wine puts its faces.
inline constexpr const char* kWineFontFolder = "/usr/share/wine/fonts";

// Loads the Wine faces found in folder (logging each one missing) and makes "MS Sans Serif"
// 8.25 points the windows' face. Call once the QApplication exists.
void LoadFaces(const std::string& folder = kWineFontFolder);

// The em height in whole pixels that a point size asks for at dpi.
int FontPixelSize(float points, int dpi = 96);

struct Face {
    std::string family;
    int pixelSize = 0;
    bool bold = false;
};
// The face that stands for a named family at an em height. The bitmap twins ("MS Sans Serif",
// "Small Fonts") serve the size their strike was drawn for; other sizes and bold take Tahoma,
// their scalable sibling, as Windows' font mapper takes a scalable face where a bitmap one has no
// such size.
Face MapFace(std::string_view name, int pixelSize, bool bold);

// The Qt font of MapFace for a point size on a device of that resolution, drawing letter for
// letter: no joined forms, no kerning, whole-pixel advances.
QFont FaceFont(std::string_view name, float points, bool bold = false, int dpi = 96);

} // namespace gui
