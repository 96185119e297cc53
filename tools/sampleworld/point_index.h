// Points of the sample world in 1-degree bins, for neighbour searches while it is built.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/sampleworld/geo.h"

namespace sampleworld {

class PointIndex {
  public:
    PointIndex() : bins_(180 * 360) {}
    void add(LatLon p, uint32_t id) { bins_[bin(p.lat, p.lon)].push_back(id); }
    // Calls f(id) for every point in the bins within `degrees` of p.
    template <typename F> void near(LatLon p, int degrees, F f) const {
        int la = static_cast<int>(std::floor(p.lat)), lo = static_cast<int>(std::floor(p.lon));
        double c = std::max(0.2, std::cos(Rad(p.lat)));
        int dLon = std::min(179, static_cast<int>(std::ceil(degrees / c)));
        for (int y = std::max(-90, la - degrees); y <= std::min(89, la + degrees); ++y)
            for (int x = lo - dLon; x <= lo + dLon; ++x)
                for (uint32_t id : bins_[bin(y + 0.5, x + 0.5)])
                    f(id);
    }

  private:
    static size_t bin(double lat, double lon) {
        int y = std::clamp(static_cast<int>(std::floor(lat)) + 90, 0, 179);
        int x = static_cast<int>(std::floor(WrapLon(lon))) + 180;
        return static_cast<size_t>(y * 360 + std::clamp(x, 0, 359));
    }
    std::vector<std::vector<uint32_t>> bins_;
};

} // namespace sampleworld
