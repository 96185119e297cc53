/*
 * Drives four linked combo boxes and an airport list from the region, country, state and city
 * tables. Each level's click empties the levels below, fills the next level with entries whose
 * parent field matches the chosen text, and writes a count message into that box's text part.
 * City_Click lists the matching airports and, when it finds any, stores the four list positions as
 * the remembered settings. A click at a level whose position equals the remembered one, before the
 * user has moved away, reselects the remembered position one level down, so opening the window
 * replays the last choice. Search finds an airport by identifier and picks its entry at every
 * level while CascadeSuppressed makes the upper click handlers return at once;
 * UserChangedSelection, once set, stops further restoring.
 */
#include "airports/airport_cascade.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include "core/db_tables.h"
#include "core/settings.h"
#include "platform/gui/services.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// The cascade's text rule: equal, case-sensitive, after trimming both sides.
bool Matches(std::string_view tableText, const gui::ComboBox* box) {
    return rt::Trim(tableText) == rt::Trim(box->Text());
}

// Adds to `to` the trimmed `name` of every entry whose `key` matches the box `by`; how many.
template <class Entry>
int AddMatching(const rt::Table<Entry>& table, int32_t last, std::string Entry::*key, const gui::ComboBox* by,
                std::string Entry::*name, gui::ComboBox* to) {
    int added = 0;
    // last is the highest index, not a count, and the loop includes it: a table whose last index
    // is 4 has five entries examined.
    for (int32_t i = 0; i <= last; ++i) {
        const Entry& e = table[i];
        if (!Matches(e.*key, by)) continue;
        // A name is added once per matching entry, so duplicates can appear; the box sorts them.
        to->AddItem(rt::Trim(e.*name));
        ++added;
    }
    return added;
}

// Clears the combo box's list and its text part.
void ClearBox(gui::ComboBox* box) {
    box->Clear();
    box->SetText("");
}

// Sets the box's position to the first item equal to text without regard to case; -1 when none.
int SelectFirstNoCase(gui::ComboBox* box, std::string_view text) {
    // The first match in list order wins, and list order is the box's sort order.
    for (int i = 0; i < box->ListCount(); ++i) {
        if (rt::EqualsNoCase(box->List(i), text)) {
            box->SetListIndex(i);
            return i;
        }
    }
    return -1;
}

// Clears CascadeSuppressed and the wait cursor however the search ends.
class SuppressScope {
  public:
    // The flag is set for the lifetime of the scope, and the cursor member lives just as long; the
    // destructor clears the flag even when the search leaves by an exception.
    explicit SuppressScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~SuppressScope() { flag_ = false; }
    SuppressScope(const SuppressScope&) = delete;
    SuppressScope& operator=(const SuppressScope&) = delete;

  private:
    bool& flag_;
    gui::WaitCursor cursor_;
};

} // namespace

std::string CascadeCountMessage(int count, const char* singular, const char* plural) {
    // singular and plural carry their own leading space: (1, " city", " cities") gives "There is 1
    // city" and (3, ...) gives "There are 3 cities"; zero takes the plural.
    if (count == 1) return std::string("There is 1") + singular;
    return "There are " + std::to_string(count) + plural;
}

std::string AirportItemText(int32_t airportIndex) {
    const AirportEntry& a = AirportTable[airportIndex];
    return rt::Trim(a.Name.view()) + " (" + rt::Trim(a.Ident.view()) + ")";
}

gui::ComboBox* CascadeBox(QWidget* parent, const char* name, int left, int top, int widthTwips) {
    auto* box = gui::PlaceTwips(new gui::ComboBox(parent), name, left, top, widthTwips, 315);
    // The text part shows the count messages; typing there changes nothing.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Because the box is sorted, list positions follow sort order, not table order, and the
    // remembered indexes are these sorted positions.
    box->SetSorted(true);
    return box;
}

void AirportCascade::Connect(QLineEdit* txtICAO, QAbstractButton* cmdSearch) {
    // The handlers capture this, so the cascade has to stay alive as long as the controls can
    // raise events.
    c_.cmbRegion->Click = [this] { Region_Click(); };
    c_.cmbCountry->Click = [this] { Country_Click(); };
    c_.cmbState->Click = [this] { State_Click(); };
    c_.cmbCity->Click = [this] { City_Click(); };
    // Every edit stores the upper-cased text at once, so Search reads SearchText and never the
    // box.
    QObject::connect(txtICAO, &QLineEdit::textChanged, txtICAO,
                     [this](const QString& t) { SetSearchText(rt::FromUnicode(t)); });
    QObject::connect(cmdSearch, &QAbstractButton::clicked, cmdSearch, [this] { Search(); });
}

void AirportCascade::Open() {
    // Both flags start cleared, so the remembered region position can start the restoring chain.
    UserChangedSelection = false;
    CascadeSuppressed = false;
    FillRegionList();
}

std::optional<std::string> AirportCascade::ListText(int32_t airportIndex) const {
    // A window-supplied ItemText takes precedence and may return nullopt to leave the airport out
    // of the list.
    if (ItemText) return ItemText(airportIndex);
    return AirportItemText(airportIndex);
}

void AirportCascade::SelectRemembered(gui::ComboBox* box, int32_t position) {
    // Setting a valid index raises the box's click, which carries the restore down one more level.
    if (position >= 0 && position < box->ListCount()) box->SetListIndex(position);
}

void AirportCascade::ListRegionsOnly(bool enableRegion) {
    ClearBox(c_.cmbRegion);
    ClearBox(c_.cmbCountry);
    ClearBox(c_.cmbState);
    ClearBox(c_.cmbCity);
    c_.lstAirport->Clear();
    if (enableRegion) {
        SetEnabled(c_.lblRegion, true);
        SetEnabled(c_.cmbRegion, true);
    }
    for (int32_t i = 0; i <= RegionCount; ++i)
        c_.cmbRegion->AddItem(rt::Trim(RegionTable[i]));
}

void AirportCascade::FillRegionList() {
    // With fillWritesRegionMessage false, the region label and box keep their current enabled
    // state and no region message is written.
    ListRegionsOnly(/*enableRegion=*/fillWritesRegionMessage);
    if (fillWritesRegionMessage)
        c_.cmbRegion->SetText(CascadeCountMessage(RegionCount + 1, " region", " regions"));
    SelectRemembered(c_.cmbRegion, RegionIndex);
}

void AirportCascade::Region_Click() {
    // Search sets CascadeSuppressed while it picks entries itself; the early return keeps those
    // picks from clearing the lower lists.
    if (CascadeSuppressed) return;
    ClearBox(c_.cmbCountry);
    ClearBox(c_.cmbState);
    ClearBox(c_.cmbCity);
    c_.lstAirport->Clear();
    const int added = AddMatching(CountryTable, CountryCount, &CountryEntry::Region, c_.cmbRegion,
                                  &CountryEntry::Country, c_.cmbCountry);
    c_.cmbCountry->SetText(CascadeCountMessage(added, " country", " countries"));
    SetEnabled(c_.cmbCountry, true);
    SetEnabled(c_.lblCountry, true);
    SetEnabled(c_.cmbState, false);
    SetEnabled(c_.lblState, false);
    SetEnabled(c_.cmbCity, false);
    SetEnabled(c_.lblCity, false);
    SetEnabled(c_.lstAirport, false);
    // A position other than the remembered one counts as a user change, and the select button
    // stays disabled until a city click lists airports; otherwise, while no change has happened,
    // the remembered country is reselected, which raises Country_Click.
    if (c_.cmbRegion->ListIndex() != RegionIndex) {
        UserChangedSelection = true;
        SetEnabled(cmdSelect, false);
    } else if (!UserChangedSelection) {
        SelectRemembered(c_.cmbCountry, CountryIndex);
    }
}

void AirportCascade::Country_Click() {
    if (CascadeSuppressed) return;
    c_.lstAirport->Clear();
    ClearBox(c_.cmbState);
    ClearBox(c_.cmbCity);
    const int states = AddMatching(StateTable, StateCount, &StateEntry::Country, c_.cmbCountry,
                                   &StateEntry::State, c_.cmbState);
    // Worked out before the branches so both the state path and the direct-city path treat a
    // country other than the remembered one as a user change.
    const bool remembered = c_.cmbCountry->ListIndex() == CountryIndex;
    if (states > 0) {
        c_.cmbState->SetText(CascadeCountMessage(states, " state", " states"));
        SetEnabled(c_.cmbState, true);
        SetEnabled(c_.lblState, true);
        if (!remembered) {
            UserChangedSelection = true;
            SetEnabled(c_.cmbCity, false);
            SetEnabled(c_.lblCity, false);
            SetEnabled(c_.lstAirport, false);
            SetEnabled(cmdSelect, false);
            SetEnabled(lblAirport, false);
        } else if (!UserChangedSelection) {
            SelectRemembered(c_.cmbState, StateIndex);
        }
        return;
    }
    // A country without states lists its cities directly.
    const int cities =
        AddMatching(CityTable, CityCount, &CityEntry::Country, c_.cmbCountry, &CityEntry::City, c_.cmbCity);
    c_.cmbCity->SetText(CascadeCountMessage(cities, " city", " cities"));
    // Unlike the state path, the city is restored only for the remembered country with no change
    // so far; a remembered country after a user change leaves the city list unselected.
    if (remembered && !UserChangedSelection) {
        SelectRemembered(c_.cmbCity, CityIndex);
    } else if (!remembered) {
        UserChangedSelection = true;
        SetEnabled(cmdSelect, false);
    }
    SetEnabled(c_.cmbState, false);
    SetEnabled(c_.lblState, false);
    SetEnabled(c_.cmbCity, true);
    SetEnabled(c_.lblCity, true);
}

void AirportCascade::State_Click() {
    if (CascadeSuppressed) return;
    ClearBox(c_.cmbCity);
    c_.lstAirport->Clear();
    // Only the state name counts here, not the country.
    const int cities =
        AddMatching(CityTable, CityCount, &CityEntry::State, c_.cmbState, &CityEntry::City, c_.cmbCity);
    c_.cmbCity->SetText(CascadeCountMessage(cities, " city", " cities"));
    // A state other than the remembered one disables the airport list and the select button;
    // otherwise the remembered city is reselected, which raises City_Click.
    if (c_.cmbState->ListIndex() != StateIndex) {
        UserChangedSelection = true;
        SetEnabled(c_.lstAirport, false);
        SetEnabled(cmdSelect, false);
        SetEnabled(lblAirport, false);
    } else if (!UserChangedSelection) {
        SelectRemembered(c_.cmbCity, CityIndex);
    }
    SetEnabled(c_.cmbCity, true);
    SetEnabled(c_.lblCity, true);
}

void AirportCascade::City_Click() {
    // There is no CascadeSuppressed check here, so the city picks made by Search still fill the
    // airport list.
    c_.lstAirport->Clear();
    const std::string country = rt::Trim(c_.cmbCountry->Text());
    for (int32_t i = 0; i <= AirportCount; ++i) {
        const AirportEntry& a = AirportTable[i];
        if (!Matches(a.City, c_.cmbCity)) continue;
        // An airport whose State is "0" has no state and passes whatever the state box shows; the
        // country must equal the trimmed country box text.
        if (!Matches(a.State, c_.cmbState) && a.State != "0") continue;
        if (a.Country != country) continue;
        const std::optional<std::string> text = ListText(i);
        if (!text) continue;
        c_.lstAirport->AddItem(*text);
        // NewIndex is the sorted position where the item landed; storing the table index there
        // lets the window map a chosen row back to AirportTable.
        c_.lstAirport->SetItemData(c_.lstAirport->NewIndex(), i);
    }
    // Positions are remembered only when at least one airport is listed, and the first airport is
    // preselected.
    if (c_.lstAirport->ListCount() > 0) {
        SetEnabled(c_.lstAirport, true);
        SetEnabled(lblAirport, true);
        c_.lstAirport->SetListIndex(0);
        SetEnabled(cmdSelect, true);
        RegionIndex = c_.cmbRegion->ListIndex();
        CountryIndex = c_.cmbCountry->ListIndex();
        StateIndex = c_.cmbState->ListIndex();
        CityIndex = c_.cmbCity->ListIndex();
    }
    // Runs whether or not any airports were found.
    if (AfterCityClick) AfterCityClick();
}

void AirportCascade::SetSearchText(const std::string& boxText) {
    // Search compares trimmed identifiers exactly, so an identifier in the table matches only when
    // it is stored in upper case.
    SearchText = rt::UCase(boxText);
}

bool AirportCascade::Search() {
    int32_t found = -1;
    // The first airport in table order with that identifier wins.
    for (int32_t i = 0; i <= AirportCount; ++i) {
        if (rt::Trim(AirportTable[i].Ident.view()) == SearchText) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        // When no airport matches, the lists stay as they were.
        gui::MsgBox("No airport for this ICAO code found!!", gui::vbExclamation | gui::vbOKOnly, "Norvane");
        return false;
    }
    const AirportEntry& a = AirportTable[found];
    // From here until Search returns, the region, country and state click handlers return at once,
    // and a wait cursor shows.
    SuppressScope suppress(CascadeSuppressed);

    std::string region;
    // The region comes from the first country entry whose name matches without regard to case;
    // with no match it stays empty and no region is picked.
    for (int32_t i = 0; i <= CountryCount; ++i) {
        if (rt::EqualsNoCase(rt::Trim(CountryTable[i].Country), rt::Trim(a.Country))) {
            region = rt::Trim(CountryTable[i].Region);
            break;
        }
    }

    // The region box is enabled here even when the window's own fill leaves it alone.
    ListRegionsOnly(/*enableRegion=*/true);
    // Each remembered index is updated only when its entry is found, so a miss keeps the previous
    // setting.
    if (const int pos = SelectFirstNoCase(c_.cmbRegion, region); pos >= 0) RegionIndex = pos;

    AddMatching(CountryTable, CountryCount, &CountryEntry::Region, c_.cmbRegion, &CountryEntry::Country,
                c_.cmbCountry);
    if (const int pos = SelectFirstNoCase(c_.cmbCountry, a.Country); pos >= 0) CountryIndex = pos;

    const std::string state = rt::Trim(a.State);
    // "0" marks an airport without a state, the same rule City_Click applies.
    const bool hasState = state != "0";
    if (hasState) {
        AddMatching(StateTable, StateCount, &StateEntry::Country, c_.cmbCountry, &StateEntry::State,
                    c_.cmbState);
        if (const int pos = SelectFirstNoCase(c_.cmbState, state); pos >= 0) StateIndex = pos;
        SetEnabled(c_.cmbState, true);
        SetEnabled(c_.lblState, true);
    } else {
        SetEnabled(c_.cmbState, false);
        SetEnabled(c_.lblState, false);
    }

    // Cities come from the state when there is one, else from the country, matching the two paths
    // of Country_Click.
    if (hasState)
        AddMatching(CityTable, CityCount, &CityEntry::State, c_.cmbState, &CityEntry::City, c_.cmbCity);
    else
        AddMatching(CityTable, CityCount, &CityEntry::Country, c_.cmbCountry, &CityEntry::City, c_.cmbCity);
    // Every matching item, not only the first; each pick raises the city click.
    for (int i = 0; i < c_.cmbCity->ListCount(); ++i) {
        // When several cities match, each selection refills the airport list, and the last one is
        // left as CityIndex.
        if (!rt::EqualsNoCase(c_.cmbCity->List(i), a.City)) continue;
        CityIndex = i;
        c_.cmbCity->SetListIndex(i);
    }
    return true;
}

} // namespace nvx
