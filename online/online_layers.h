// The online controller and pilot layers (slots 26 and 27) and the handlers of the online menu.
#pragma once

#include <cstdint>

namespace nvx {

// Circle radii and the centre box half size of the controller layers, map units.
struct AtcSizes {
    int32_t ApproachCircleRadius = 350;
    int32_t TowerCircleRadius = 300;
    int32_t GroundCircleRadius = 230;
    int32_t DeliveryCircleRadius = 170;
    int32_t CentreBoxHalfSize = 800;
};
extern AtcSizes AtcCircleSizes;
// The sizes at the present zoom level (levels 13..20 shrink them).
void SetAtcCircleRadii();

void DrawIvaoAtc();
void DrawVatsimAtc();
void DrawOnlinePilots();

void menuIvaoAirspace_Click();
void menuVatsimAirspace_Click();
void menuVatsimAircraft_Click();
void menuShowAll_Click();
void menuShowApproach_Click();
void menuShowTower_Click();
void menuShowGround_Click();
void menuShowDelivery_Click();
void menuShowFSS_Click();

} // namespace nvx
