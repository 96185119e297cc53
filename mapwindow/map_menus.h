// The menu tree of the map window as one table, in the order the menu bar shows it. The window
// builds its menus from it (map_menus.cpp); each row names the member that holds the item and the
// handler its choice runs.
#pragma once

#include <cstdint>
#include <vector>

class NvxMap;
class QAction;
class QMenu;

namespace nvx {

enum class MenuKind : uint8_t { Submenu, Command, Separator };

enum MenuFlag : uint8_t {
    kMenuTicked = 1,
    kMenuDisabled = 2,
    kMenuHidden = 4,
    // The item carries a tick; its handler sets it (never Qt on its own).
    kMenuTick = 8,
};

struct MapMenuEntry {
    int depth; // 0 = on the menu bar
    MenuKind kind;
    const char* name;
    const char* caption;
    uint8_t flags;
    const char* shortcut; // "" = none
    QMenu* NvxMap::*menu;
    QAction* NvxMap::*action;
    void (NvxMap::*click)(); // nullptr: connected by the unit that owns the item
};

const std::vector<MapMenuEntry>& MapMenuTable();

} // namespace nvx
