// clsNavaid: the brush that draws one navigation symbol per call (airport, runway, apron,
// taxiway, VOR, NDB, ILS feather, intersection, reporting point, marker, ...) on whatever
// surface objTarget points at: the map picture Map, the layout and approach pictures, the
// briefing pictures or the printer. The program holds one shared instance, Nav; the repaint
// points it at Map at its start, other windows point it at their own surface before they draw.
//
// Protocol: set objTarget, then the properties the operation reads (colour first: lngColor
// colours the target at once), then call one DrawAs... operation. Properties keep their values
// between calls and callers. Failures (no target, a bad value for the target) go to the caller
// as rt::Error; what was drawn before stays drawn.
//
// R below is RangeNM() of the main map's zoom level, on whatever target is drawn.
// Integer properties are plain int16_t: a caller holding a Single rounds it itself (rt::CInt).
// lngColor, intFillStyle and sngFontSize read back by conversion (int32_t c = Nav.lngColor).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gui {
class Surface;
}

namespace nvx {

// A property whose assignment stores the value and then sets it on objTarget (ForeColor,
// FillStyle or FontSize). The value is stored before the target is touched, so after a failure
// (no target: error 91) reading the property gives the new value.
template <class T, void (*Apply)(gui::Surface*, T)> class TargetProperty {
  public:
    explicit TargetProperty(gui::Surface* const& target) : target_(target) {}
    TargetProperty(const TargetProperty&) = delete;
    TargetProperty& operator=(T v) {
        value_ = v;
        Apply(target_, v);
        return *this;
    }
    TargetProperty& operator=(const TargetProperty& other) { return *this = static_cast<T>(other); }
    operator T() const { return value_; }

  private:
    gui::Surface* const& target_;
    T value_{};
};

namespace navaid_detail {
void ApplyForeColor(gui::Surface* target, int32_t color);
void ApplyFillStyle(gui::Surface* target, int16_t style);
void ApplyFontSize(gui::Surface* target, float points);
} // namespace navaid_detail

class clsNavaid {
  public:
    clsNavaid() = default;
    clsNavaid(const clsNavaid&) = delete;
    clsNavaid& operator=(const clsNavaid&) = delete;

    // --- properties (declaration order) ---------------------------------------------------
    // The drawing surface; not owned, the caller keeps it alive while it is the target.
    gui::Surface* objTarget = nullptr;
    float sngCenterX = 0; // symbol centre, target units
    float sngCenterY = 0; // grows downwards
    // Also set the target's ForeColor / FillStyle / FontSize.
    TargetProperty<int32_t, navaid_detail::ApplyForeColor> lngColor{objTarget};
    TargetProperty<int16_t, navaid_detail::ApplyFillStyle> intFillStyle{objTarget};
    TargetProperty<float, navaid_detail::ApplyFontSize> sngFontSize{objTarget};
    int16_t intRadius = 0;      // VRP, active waypoint, marker, VOR and NDB sizes
    float sngFrequency = 0;     // PrintFrequency
    float sngMagVar = 0;        // turns the VOR rose
    std::string strCode;        // ident (ILS symbols)
    std::string strName;        // airport label
    std::string strRwyID;       // ILS label
    bool blnILSType = false;    // False adds the centre line to the ILS feather
    float sngCourse = 0;        // runway heading, localizer course (degrees)
    float sngILSGlideAngle = 0; // stored only
    float sngLength = 0;        // triangle half-size, runway length, feather length
    int16_t intWidth = 0;       // runway width

    // --- airport symbols: aprons, taxiways and their names (Map only), runway, airport -----
    // The three table walkers project with the map projection and so belong on Map.
    void DrawAsPolygon();
    void DrawAsTaxiway();           // skips failing statements
    void DrawAsTaxiwayDesignator(); // skips failing statements
    void DrawAsRwy();
    void DrawAsAirport();
    void DrawAsAirportCircle();

    // --- point symbols -------------------------------------------------------------------
    // Triangle (R <= 900; moves sngCenterY up 15, ends at the apex) or a dot of width 2.
    void DrawAsIntersection();
    // Triangle at every range; moves sngCenterY up 15.
    void DrawAsNatrackWP();
    // Triangle (moves sngCenterY up 15) and a dotted circle of radius intRadius / 2; the dotted
    // style is set on Map itself, not on objTarget.
    void DrawAsVRP();
    // Dotted circle of radius intRadius / 2 (style and width set on Map).
    void DrawAsActiveWP();
    void DrawAsMarker();
    void DrawAsStaticAC();
    // " " & Format(sngFrequency, "000.00") at the current point, ending the line.
    void PrintFrequency();

    // --- radio navaids -------------------------------------------------------------------
    // varNavaidType: the VOR type code (4 VOR-DME square, 2 VORTAC blocks, else hexagon alone);
    // as text it is trimmed and read as a number, and text that is no number is error 13.
    void DrawAsVOR(int32_t varNavaidType);
    void DrawAsVOR(std::string_view varNavaidType);
    void DrawAsVorSymbol(int32_t varNavaidType);
    void DrawAsVorSymbol(std::string_view varNavaidType);
    void DrawAsVorSquare(); // sets intRadius to 180 while R <= 900
    void DrawAsNDBSymbol();
    void DrawAsNDB();
    // Feather, then the trimmed ident at the feather corner T, line left open.
    void DrawAsShortILS();
    // Feather, centre line unless blnILSType, current point left at T; with varShowLabel the
    // label "Rwy <id> <code> <course>°" beside it (line left open). sngIlsLat/Lon are not read.
    void DrawAsILS(double varMagVar, bool varShowLabel, float sngIlsLat = 0, float sngIlsLon = 0);

  private:
    void DrawTriangle();
    void DrawVorRose();
    void DrawVorSymbol(double typeNumber);
    void DrawVorCentreDot();
    struct FeatherPoints; // defined where the feather is drawn
    FeatherPoints DrawFeather();
    gui::Surface& Target() const;
};

// The one shared instance.
extern clsNavaid Nav;

} // namespace nvx
