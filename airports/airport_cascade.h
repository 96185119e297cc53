// The airport search shared by the airport finder NvxLL and the airport information window:
// region, then country, then state or province, then city, giving the city's airports; or an
// identifier search that jumps the four lists to that airport. The window owns the controls and
// wires their Click handlers to the handlers here; the remembered positions are the settings
// RegionIndex, CountryIndex, StateIndex and CityIndex (core/settings.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/gui/controls.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace nvx {

// "There is 1 country", "There are 0 countries", ...
std::string CascadeCountMessage(int count, const char* singular, const char* plural);
// Name and identifier in brackets, each without surrounding blanks: "Frankfurt/Main (EDDF)".
std::string AirportItemText(int32_t airportIndex);

// One of the four cascade lists, placed in twips (315 high): sorted, its text part editable.
gui::ComboBox* CascadeBox(QWidget* parent, const char* name, int left, int top, int widthTwips);

class AirportCascade {
  public:
    struct Controls {
        QWidget *lblRegion = nullptr, *lblCountry = nullptr, *lblState = nullptr, *lblCity = nullptr;
        gui::ComboBox *cmbRegion = nullptr, *cmbCountry = nullptr, *cmbState = nullptr, *cmbCity = nullptr;
        gui::ListBox* lstAirport = nullptr;
    };
    explicit AirportCascade(const Controls& c) : c_(c) {}
    // The controls of a window that holds them under these names.
    template <class Window> static Controls ControlsOf(const Window& w) {
        return {w.lblRegion, w.lblCountry, w.lblState, w.lblCity, w.cmbRegion,
                w.cmbCountry, w.cmbState, w.cmbCity, w.lstAirport};
    }
    // Hands the four lists' Click, the identifier box's changes and the search button to the
    // handlers here.
    void Connect(QLineEdit* txtICAO, QAbstractButton* cmdSearch);

    // Where the windows differ. Null or empty: the window has no such part.
    QWidget* cmdSelect = nullptr;  // disabled when the user leaves the remembered choice
    QWidget* lblAirport = nullptr; // disabled with the airport list, enabled when it is filled
    bool fillWritesRegionMessage = true;
    // The airport's list text; nullopt leaves the airport out. Default: AirportItemText.
    std::function<std::optional<std::string>(int32_t airportIndex)> ItemText;
    // Runs at the end of every city click (the information window moves the focus).
    std::function<void()> AfterCityClick;

    bool UserChangedSelection = false;
    bool CascadeSuppressed = false;
    std::string SearchText;

    // The window's load: a fresh choice, then the region list at the remembered positions.
    void Open();
    void FillRegionList();
    void Region_Click();
    void Country_Click();
    void State_Click();
    void City_Click();
    // Click of cmdSearch (and Enter): false when no airport carries SearchText.
    bool Search();
    // Change of txtICAO.
    void SetSearchText(const std::string& boxText);

  private:
    std::optional<std::string> ListText(int32_t airportIndex) const;
    // Empties the four lists and the airport list, then lists every region (no position chosen).
    void ListRegionsOnly(bool enableRegion);
    static void SetEnabled(QWidget* w, bool on) {
        if (w) w->setEnabled(on);
    }
    // A remembered position outside the list is ignored, so the chain stops at that level.
    static void SelectRemembered(gui::ComboBox* box, int32_t position);

    Controls c_;
};

} // namespace nvx
