// Simulator traffic on the map: airborne and ground silhouettes with their labels, and the simple
// traffic-collision check with its "TRAFFIC TRAFFIC" alert. Called by the traffic readers of the
// simulator link once per occupied slot; drawn on Map over the repainted picture.
#pragma once

#include <cstdint>
#include <string>

namespace nvx {

void DrawAITraffic(int32_t slot, float latitude, float longitude, int32_t headingDeg,
                   const std::string& callSign, const std::string& altitudeText, float altitudeFt,
                   int16_t groundSpeedKt, bool emptySlot, bool sameFrequency, const std::string& route);
void DrawAIGroundTraffic(int32_t slot, float latitude, float longitude, int32_t headingDeg,
                         const std::string& callSign, bool emptySlot, bool sameFrequency,
                         const std::string& route);
// Filled silhouette with its nose at (x, y) map units, rotated by the heading.
void DrawAircraftSymbol(float x, float y, float headingDeg, int32_t fillColor);
void ShowTcasAlert();

// The alert counter (0..10); the beep sounds when it is 3. Exposed for tests.
uint8_t TcasAlertCounter();
void SetTcasAlertCounter(uint8_t value);

} // namespace nvx
