// Measuring on the map window: the ruler line lnMeasure and the readout globals of the status
// panels. The handlers are members of NvxMap (map_measure.cpp); the mouse handlers call them.
#pragma once

#include <QWidget>

#include <cstdint>

namespace nvx {

// What MapStatus(5) shows on mouse moves: 0 cursor position, 1 inbound, 2 outbound readout.
extern int16_t MeasurePanelMode;
// CoordinateFormatToggle (the form of MapStatus(3)) lives with the view state, map_view.h.
// The clock panel MapStatus(0): 0 UTC, 1 local time.
extern int16_t ClockShowsLocal;

} // namespace nvx

// The line control on Map: ends in map units (X1, Y1 anchored, X2, Y2 free), drawn over the
// picture in the MEASURE= colour. It lets the mouse through to the map.
class MeasureLine : public QWidget {
  public:
    explicit MeasureLine(QWidget* map);
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // Moves the ends and redraws.
    void SetEnds(float x1, float y1, float x2, float y2);

  protected:
    void paintEvent(QPaintEvent* e) override;
};
