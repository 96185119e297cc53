// The editor's schematic picture of the holding pattern (PicMap, 4000 x 4000 units): the
// racetrack at a fixed size turned to the inbound heading, the procedure position at the centre,
// the reference's symbol on the side the radial comes from and a dotted line joining them.
// Not to scale. EdProc redraws it whenever heading, reference point, radial, distance or
// reference changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gui {
class Surface;
}

namespace nvx {

// optType's elements.
enum ProcRefKind : int { kRefVor = 0, kRefNdb = 1, kRefInt = 2, kRefRoute = 3 };

struct PreviewInputs {
    int headingDeg = 90;      // updnHeading
    int radialDeg = 270;      // updnRadial
    bool atReference = false; // updnVORDist is 0
    int refKind = kRefVor;    // optType
};

// The window variables the picture keeps between redraws.
class ProcPreview {
  public:
    // Element 1 the procedure position; 0 unused.
    std::array<int16_t, 7> PreviewX{}, PreviewY{};
    int16_t RefSymbolX = 0, RefSymbolY = 0;
    std::string RefWaypointKind;

    // DrawProcedure, SetWP_XY, DrawWP, then the dotted connector.
    void RedrawProcedure(gui::Surface& pic, const PreviewInputs& in);
    void DrawProcedure(gui::Surface& pic, const PreviewInputs& in);
    void SetWP_XY(const PreviewInputs& in);
    void DrawWP(gui::Surface& pic, const PreviewInputs& in);
};

// Arc angles (radians, counter-clockwise from east) of the half circle bulging toward bearing.
float ConvertCircle1(int16_t bearing);
float ConvertCircle2(int16_t bearing);

} // namespace nvx
