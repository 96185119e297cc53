/*
 * Decides whether a point lies inside a polygon by summing the signed angles that its edges
 * subtend at the point. Dot and cross products of the two rays feed SignedAngle, VertexAngle
 * combines them for one vertex pair, and PointInPolygon adds one angle per edge, closing edge
 * included.
 */
#include "core/polygon.h"

#include <cmath>

#include "core/geodesy.h"
#include "platform/rt/table.h"

namespace nvx {

float DotProduct(float Ax, float Ay, float Bx, float By, float Cx, float Cy) {
    float BAx = Ax - Bx, BAy = Ay - By;
    float BCx = Cx - Bx, BCy = Cy - By;
    return BCx * BAx + BCy * BAy;
}

float CrossProduct(float Ax, float Ay, float Bx, float By, float Cx, float Cy) {
    float BAx = Ax - Bx, BAy = Ay - By;
    float BCx = Cx - Bx, BCy = Cy - By;
    return BCy * BAx - BCx * BAy;
}

// The arctangent of |cross/dot| gives 0..pi/2. A negative dot moves it to pi/2..pi, and a negative
// cross negates it.
float SignedAngle(float cross, float dot) {
    float a;
    // The quotient is a 32-bit float like every value here; only the arctangent runs in 64 bits.
    if (std::fabs(dot) < 0.0001)
        a = static_cast<float>(kPi / 2);
    else
        a = static_cast<float>(std::fabs(std::atan(static_cast<double>(cross / dot))));
    if (dot < 0) a = static_cast<float>(kPi - a);
    if (cross < 0) a = -a;
    return a;
}

float VertexAngle(float Ax, float Ay, float Bx, float By, float Cx, float Cy) {
    return SignedAngle(CrossProduct(Ax, Ay, Bx, By, Cx, Cy), DotProduct(Ax, Ay, Bx, By, Cx, Cy));
}

bool PointInPolygon(float X, float Y, int16_t n, std::span<const PolygonPoint> polygon) {
    // Entries 1..n of the caller's array, bounds-checked like the original's array.
    auto P = [&](long long i) -> const PolygonPoint& {
        if (i < 0 || i >= static_cast<long long>(polygon.size()))
            rt::RaiseSubscript(i, 0, static_cast<long long>(polygon.size()) - 1);
        return polygon[static_cast<size_t>(i)];
    };
    auto fx = [](int32_t v) { return static_cast<float>(v); };
    float total = VertexAngle(fx(P(n).X), fx(P(n).Y), X, Y, fx(P(1).X), fx(P(1).Y));
    for (long long i = 1; i <= n - 1; ++i)
        total = total + VertexAngle(fx(P(i).X), fx(P(i).Y), X, Y, fx(P(i + 1).X), fx(P(i + 1).Y));
    // Inside the polygon the angles sum to about +-2 pi; outside they cancel to about 0. So any
    // sum above this small threshold counts as inside.
    return std::fabs(total) > 0.000001;
}

} // namespace nvx
