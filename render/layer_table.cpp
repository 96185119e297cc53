/*
 * Keeps the slot-to-body table that the repaint runs, plus the one body that points Nav at Map.
 * Slot numbers outside 1..kLayerSlotLast raise a subscript error, and array index 0 is never
 * filled.
 */
#include "render/layer_table.h"

#include <array>

#include "platform/rt/table.h"

namespace nvx {

namespace {
std::array<LayerBody, kLayerSlotLast + 1> g_bodies{};
NavTargetBody g_navTarget = nullptr;

void CheckSlot(int slot) {
    if (slot < 1 || slot > kLayerSlotLast) rt::RaiseSubscript(slot, 1, kLayerSlotLast);
}
} // namespace

void SetLayerBody(int slot, LayerBody draw) {
    CheckSlot(slot);
    // Binding the status panel slot is ignored without an error, so that slot's entry stays null.
    if (slot == kLayerStatusPanels) return;
    g_bodies[static_cast<size_t>(slot)] = draw;
}

LayerBody GetLayerBody(int slot) {
    CheckSlot(slot);
    return g_bodies[static_cast<size_t>(slot)];
}

void ClearLayerBodies() {
    g_bodies.fill(nullptr);
}

void SetNavTargetBody(NavTargetBody pointAt) {
    g_navTarget = pointAt;
}

NavTargetBody GetNavTargetBody() {
    return g_navTarget;
}

} // namespace nvx
