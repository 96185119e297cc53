// Winding test: is a point inside a closed polygon? Works in plane coordinates (the map's control
// zone check passes projected pixel positions). All arithmetic in 32-bit floats.
#pragma once

#include <cstdint>
#include <span>

namespace nvx {

struct PolygonPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

float DotProduct(float Ax, float Ay, float Bx, float By, float Cx, float Cy);
float CrossProduct(float Ax, float Ay, float Bx, float By, float Cx, float Cy);
// Angle in -pi..pi from cross and dot; +-pi/2 when |dot| < 0.0001.
float SignedAngle(float cross, float dot);
// Signed angle at B from the ray toward A to the ray toward C, radians.
float VertexAngle(float Ax, float Ay, float Bx, float By, float Cx, float Cy);
// The polygon is polygon[1..n] of the caller's array (entry 0 is not read); vertex n joins back to
// vertex 1. An index beyond the array raises error 9.
bool PointInPolygon(float X, float Y, int16_t n, std::span<const PolygonPoint> polygon);

} // namespace nvx
