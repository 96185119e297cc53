// The final approach profile of the runway window, shared by the screen view (AppBox) and the
// printed page: level segment to the final approach fix, glide path, ILS wedge, NDB and marker
// symbols with their distances and crossing altitudes, and the DME label of a nearby VOR. Only
// the geometry differs between the two; the callers fill it from the window variables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/approach_aids.h"
#include "core/geodesy.h"

namespace gui {
class Surface;
}

namespace nvx {

struct ApproachProfile {
    gui::Surface* Target = nullptr;
    bool FromLeft = true; // final course at most 180: the runway at the right
    float FixX = 0, FixY = 0;
    float RunwayEndX = 0;
    float LevelEndX = 0;
    float TouchdownY = 0;
    float SymbolBaseY = 0;
    float DistanceLabelY = 0;
    double UnitsPerNm = 0;
    // Label offsets from FixY that differ between screen and paper.
    float CourseLabelDy = -200, NdbAltitudeDy = 50, MiddleLabelDy = -100, OuterLabelDy = -100, MarkerAltitudeDy = 100;
    bool SetPenColour = true; // the screen draws in ColorRunway, paper in the printer's colour
    std::function<void(float x, float y)> DrawNdb, DrawMarker;
};

// Inputs: what the runway choice and the NDB and VOR lookups left.
struct ApproachInputs {
    float FinalCourse = 0;
    float RunwayLat = 0, RunwayLon = 0;
    int32_t RunwayElevation = 0;
    int16_t RunwayLength = 0;
    RunwayIlsInfo Ils;
    ApproachNdb Ndb;
    ApproachMarkers Markers;
    float NdbDistance = 0;
    bool VorFound = false;
    std::string VorIdent;
    float VorDme = 0;
    float MagVar = 0; // at the destination
};

// The layouts of the view (7000 x 2400 units) and of the page's approach frame. The symbol
// drawers are left for the caller.
ApproachProfile ScreenApproachProfile(gui::Surface& view, float finalCourse);
ApproachProfile PaperApproachProfile(gui::Surface& page, float finalCourse, int32_t left, int32_t right,
                                     int32_t top, int32_t bottom);

// FAFDIST= as the profile uses it: at least 1 NM, so the horizontal scale is defined.
int FinalFixDistanceNm();
// The glide-slope angle of the profile: the ILS's when above 0 and not above 20, else 3.
double ProfileGlideSlope(const RunwayIlsInfo& ils);
// Feet at d NM from the threshold on that slope.
double CrossingAltitude(double glideSlopeDeg, double distanceNm, int32_t elevationFt);
// Half the runway length back from its centre against the landing direction.
GeoPoint ThresholdOf(const ApproachInputs& in);
// Draws everything of the profile but the runway symbol. Failing steps are passed over.
void DrawApproachProfile(const ApproachProfile& g, const ApproachInputs& in);

// An NDB mast or a marker bar of the profile in device pixels: its tip at `tip`, a foot rising
// `foot` pixels to a bar `halfWidth` pixels to each side, `mast` pixels tall, filled in ColorRunway
// with `fillStyle` under a solid pen. Screen and paper differ only in the sizes. Failing steps are
// passed over.
struct ProfileSymbolSize {
    int32_t halfWidth, foot, mast;
};
void DrawProfileSymbol(gui::Surface& s, int32_t tipX, int32_t tipY, ProfileSymbolSize size, int16_t fillStyle);

} // namespace nvx
