// Whether the texts of a window fit their controls, measured with the toolkit's metrics of the
// face each control really uses (QFontMetrics of its font, the style's content rectangles) and
// not by drawing the text again. Walks every shown control with a caption or text: labels,
// buttons, check boxes, option buttons, frames, combo boxes and the items of lists and grids.
// Also finds texts that lie over a grid of the window, labels and plain box shapes whose colour
// does not stand out from the pixels behind them on the window's picture, and controls that reach
// past the edge of the control that holds them.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

// One line per text that does not fit (window.control "text" needs W x H px, has W x H), lies over
// a grid or cannot be read on its background, and per control that leaves its parent. Brings the
// windows to rest first (settle.h), so that what it measures does not depend on the machine's
// speed.
std::vector<std::string> ClippedTexts(const QWidget& window);

// The width a title bar needs for title: the title in a bold face near the application's, beside
// the window's frame buttons.
int TitleBarNeeds(const QString& title);

// Whether the picture shows text letter for letter in font, dark on a light ground: each letter
// drawn alone and placed at the whole-pixel advances of the letters before it, so that a joined
// form (a ligature) or a kerned pair does not match.
bool ShowsLetterForLetter(const QImage& picture, const QFont& font, const QString& text);

} // namespace testsupport
