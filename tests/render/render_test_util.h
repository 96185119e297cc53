// Small helpers shared by the layer tests.
#pragma once

#include <gtest/gtest.h>

#include "core/state/map_view.h"
#include "platform/gui/surface.h"

namespace nvx {

// The projection reads the size of the test picture.
class PictureScaleOf : public MapPictureScale {
  public:
    explicit PictureScaleOf(const gui::Surface& s) : s_(s) {}
    float ScaleWidth() const override { return s_.ScaleWidth(); }
    float ScaleHeight() const override { return s_.ScaleHeight(); }

  private:
    const gui::Surface& s_;
};

inline int ZoomLevelOfRange(int rangeNm) {
    for (int i = 0; i < kZoomLevels; ++i)
        if (ZoomTable[i].RangeNM == rangeNm) return i;
    ADD_FAILURE() << "no zoom level of " << rangeNm << " NM";
    return 0;
}

} // namespace nvx
